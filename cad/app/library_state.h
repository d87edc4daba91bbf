#pragma once
// The CAD library's process-wide state is defined in one place
// (library_state.cpp): the running table command `FuncState`, the crash and
// error trace points, the session state `LocateEnabled`, `MultiImportMode` and
// `ContextMappingHandle`, the receiver window `ReceiverWindow`, the Excel
// utilities' connection, the command table `CommandTable`, the writer's
// `PlacementDescriptor`, `DataPointView`, picture tag counter and hatch
// template element, and the current setup. Each stays declared in the header
// of the code that uses it.
//
// A machine reset gives them their starting values again, as a fresh load of
// the library would; the library registers that with the platform while it is
// loaded and takes it back when it is unloaded.

// Puts every value above back to its starting value; frees the receiver
// window, the tables it queued and a table cell waiting for placement.
void ResetLibraryState();
