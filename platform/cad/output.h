#pragma once
// The CAD host's message fields and message centre. Every text is kept in the
// transcript (platform/cad/transcript.h); each field also shows its last text.
#include <string>

#include "platform/cad/mdl_types.h"

// Message fields of mdlOutput_printf.
inline constexpr int MSG_MESSAGE = 0;
inline constexpr int MSG_ERROR = 1;
inline constexpr int MSG_PROMPT = 2;
inline constexpr int MSG_STATUS = 3;
inline constexpr int MSG_COMMAND = 4;
inline constexpr int MSG_KEYIN = 5;

// Priorities of the message centre.
inline constexpr int OutputMessagePriority_Error = 10;
inline constexpr int OutputMessagePriority_Warning = 11;
inline constexpr int OutputMessagePriority_Info = 12;
inline constexpr int OutputMessagePriority_Debug = 13;

// Formats into a field; SUCCESS, or ERROR for an unknown field or a null format
// (nothing shown).
PLATFORM_API int mdlOutput_printf(int field, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
PLATFORM_API void mdlOutput_prompt(const char* text);
PLATFORM_API void mdlOutput_message(const char* text);
PLATFORM_API void mdlOutput_error(const char* text);
PLATFORM_API void mdlOutput_status(const char* text);
PLATFORM_API void mdlOutput_command(const char* text);
// A message centre entry; with openAlertBox the host also shows it in a modal
// alert box, which the user driver dismisses (the entry's alert flag records
// it). Null texts count as empty.
PLATFORM_API void mdlOutput_messageCenter(int priority, const char* brief, const char* detailed,
                                          bool openAlertBox);

namespace plat::cad {
// The text a field shows now (empty for an unknown field).
PLATFORM_API std::string FieldText(int field);
}  // namespace plat::cad
