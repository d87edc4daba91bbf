#pragma once
// The CAD host's running command: the default command (nothing to do), a
// primitive command (data points and resets go to its functions) or a modify
// command (data points locate an element, then accept it; see locate.h).
// Starting a command ends the running one first: its clean-up function runs
// once, after the command has been detached (so it may start a command itself;
// that one is ended in turn before the new command is installed).
#include "platform/cad/mdl_types.h"

// Callbacks of a command. Data point and accept: (point in UORs, view).
using MdlDataPointFunc = int (*)(const DPoint3d* point, int view);
// Reset and clean-up.
using MdlResetFunc = int (*)();
// Dynamics: (cursor point in UORs, view, draw mode to display with).
using MdlDynamicsFunc = void (*)(const DPoint3d* point, int view, int drawMode);

// Types of mdlState_setFunction.
inline constexpr int STATE_RESET = 2;
inline constexpr int STATE_DYNAMICS = 4;
inline constexpr int STATE_COMMAND_CLEANUP = 5;

// Starts a primitive command. commandName and prompt are message numbers the
// stand-in ignores. SUCCESS.
PLATFORM_API int mdlState_startPrimitive(MdlDataPointFunc dataPoint, MdlResetFunc reset,
                                         int commandName, int prompt);
// Starts a modify command: data points locate, the next one calls accept.
// The further arguments are the host's options, ignored. SUCCESS.
PLATFORM_API int mdlState_startModifyCommand(MdlResetFunc reset, MdlDataPointFunc accept,
                                             MdlDynamicsFunc dynamics = nullptr,
                                             MdlResetFunc show = nullptr,
                                             MdlResetFunc clean = nullptr, int commandName = 0,
                                             int prompt = 0, int useSelection = 0,
                                             int elementCount = 0);
// Ends the running command; the default command runs.
PLATFORM_API void mdlState_startDefaultCommand();
// Sets a function of the running command: the reset and clean-up types take a
// reset-shaped function, the dynamics type a dynamics function. Any other type
// (or a function of the wrong shape for the type) is logged and gives ERROR.
PLATFORM_API int mdlState_setFunction(int type, MdlResetFunc function);
PLATFORM_API int mdlState_setFunction(int type, MdlDynamicsFunc function);

// Recorded only (the stand-in has no snapping or auto-locate display).
PLATFORM_API int mdlAccuSnap_enableSnap(int enable);
PLATFORM_API void mdlAutoLocate_enable(int enable, int showPrompt, int showStatus);

namespace plat::cad {

enum class CommandKind { Default, Primitive, Modify };
PLATFORM_API CommandKind RunningCommand();
// How many command clean-up functions have run since the machine was reset.
PLATFORM_API int CleanupCount();
PLATFORM_API bool AccuSnapEnabled();
// Whether the last mdlAutoLocate_enable enabled it (false before any).
PLATFORM_API bool AutoLocateEnabled();

}  // namespace plat::cad
