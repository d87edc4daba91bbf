#pragma once
// The dialog and menu resources of the options sheet, its pages and the size
// dialogs. Registered once, by the first dialog of them that is made (the
// library's resources exist before any window asks for them).
void RegisterOptionDialogTemplates();

// Template names of the five pages.
inline constexpr char kBorderPageTemplate[] = "IDD_GRIDORA_V8I_PAGE_BORDER";
inline constexpr char kTextPageTemplate[] = "IDD_GRIDORA_V8I_PAGE_TEXT";
inline constexpr char kScalePageTemplate[] = "IDD_C6490801_37B6_4520_B168_398E08615BCF";
inline constexpr char kObjectPageTemplate[] = "BE29A112-E337-44f9-B850-1574A9C68CD4";
inline constexpr char kOtherPageTemplate[] = "E801CC5F-DFC6-4A46-AEBC-7F5BE9ADC46A";

// The size dialogs' templates and the Template button's menu.
inline constexpr unsigned kTableSizeDialogId = 216;
inline constexpr unsigned kFontSizesDialogId = 217;
inline constexpr unsigned kTemplateMenuId = 216;
inline constexpr unsigned kLoadFromFileCommand = 32768;
inline constexpr unsigned kSaveToFileCommand = 32769;
