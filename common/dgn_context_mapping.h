#pragma once
// The text block in which the CAD library hands the add-in its level names
// and colour table: a named file mapping holding lines "<key>|<fields>",
// ended by a zero.
inline constexpr char kContextMappingName[] = "44B6A251-3F73-4f4b-8A23-F17A5E2A3C5D";
inline constexpr char kLevelListKey[] = "9E8AD1F9-1A5E-48c9-BB9E-20FBA39AA9DB";
inline constexpr char kColorTableKey[] = "0D48CF1C-0FF1-4e58-B770-C6D63E9BF408";
// Ends the name of the active level in the level list.
inline constexpr char kActiveLevelMark = '*';
