#pragma once
// Opening and closing an Excel session of the table commands: the registry
// handshake the add-in reads, the add-in's registration with COM and Excel,
// the receiver window, and the shared mapping "DgnContextMapping" that tells
// the add-in's option pages the active model's levels and colours.
//
// The mapping's text (8-bit, then one NUL byte):
//   <LevelListKey>|[*]<level>|[*]<level>|...\n     "*" marks the active level
//   <ColorTableKey>|<rgb 0>|<rgb 1>|...|<rgb 255>|\n  rgb = r + g*256 + b*65536
#include <cstdint>
#include <string>

#include "common/dgn_context_mapping.h"
#include "platform/core/wintypes.h"

class CGridora;

// 0 while a session is open: the edit command's locate ignores data points.
extern std::int32_t LocateEnabled;
// 1 while the multi-table import runs its session.
extern std::int32_t MultiImportMode;
// The open handle of "DgnContextMapping"; null when there is none.
extern HANDLE ContextMappingHandle;

// The add-in's COM class and its library's base name.
inline constexpr char kAddinClsidKey[] = "CLSID\\{E6857144-E272-44dc-A20B-6CEAA62B903E}";
inline constexpr char kAddinName[] = "qnGridoraV8i";
// Excel's add-in key: HKCU\software\<kExcelAddinsCompany>\<kExcelAddinSection>.
inline constexpr char kExcelAddinsCompany[] = "Microsoft\\Office\\Excel\\Addins";
inline constexpr char kExcelAddinSection[] = "Gridora.qnGridoraV8i";
// The product's own registry path and section of the handshake.
inline constexpr char kProductCompany[] = "Velmora\\VelmoraQNV8i";
inline constexpr char kProductSection[] = "Gridora";

// Starts a session for the table command whose FuncState is set: writes the
// handshake, makes sure the add-in is registered, creates the receiver window
// when there is none, hands it the table (null: the update command, no
// automatic output) and writes the mapping. 1 ready; 0 when the add-in could
// not be registered (the caller then calls ReleaseEnvironment).
int InitEnvironment(CGridora* table);
// Ends a session, open or half-open or none: clears the command table, quits
// the connection's Excel and destroys the receiver window, closes the
// mapping, frees the placement descriptor, turns the add-in's load behaviour
// off and puts the command state back. Never stops part-way. Always 1.
int ReleaseEnvironment();

// 1 when the add-in's class is registered (registering it from the common
// add-ins folder when needed) and Excel's add-in key is written; 0 otherwise,
// with a message box except when the library is missing.
int EnsureAddinRegistered();
// Deletes every value of Excel's Resiliency keys whose data names the add-in.
void ClearExcelResiliency(const char* addinName);
// (Re)creates the mapping for the active model, except during an update.
void WriteDgnContextMapping();
// Closes ContextMappingHandle when open; the mapping goes unless the add-in
// still holds it.
void CloseContextMapping();
// The level line and the colour line of the mapping, each ended by "\n".
std::string BuildLevelList();
std::string BuildColorTable();
// <common add-ins folder>qnGridoraV8i.dll; empty when the folder is unknown.
std::string GetAddinDllPath();
// The common application data folder + "Microsoft\AddIns\"; 1, or 0 with
// `folder` unchanged.
int GetCommonAddinsFolder(std::string& folder);
