#pragma once
// The add-in's sections of the option key (HKCU\software\Velmora\VelmoraQNV8i)
// and the CAD command states it reads from "FuncState".
inline constexpr char kMainSection[] = "Gridora";
inline constexpr char kCurrentOptionsSection[] = "Gridora\\CurrentOptions";
inline constexpr char kAutoOptionsSection[] = "Gridora\\AutoOptions";

inline constexpr int kFuncStateCreate = 0;
inline constexpr int kFuncStateEdit = 1;
inline constexpr int kFuncStateUpdate = 2;

// Settings of the main section that decide the sections and the automatic
// template.
inline constexpr char kUseGlobalOption[] = "UseGlobalOption";
inline constexpr char kAutoLoadOptTemplate[] = "AutoLoadOptTemplate";
inline constexpr char kGridoraOptFile[] = "GridoraOptFile";
