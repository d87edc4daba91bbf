#pragma once
// Symbol visibility. Every library is built with hidden symbols; what crosses a
// library boundary must be marked, or its type information stays private and a
// library that catches or casts it fails to load.
//
// PLATFORM_API   - functions, classes and exception types of the stand-in platform.
// GRIDORA_EXPORT - the C entry points of a deliverable (what the desktop calls by name).
#define PLATFORM_API __attribute__((visibility("default")))
#define GRIDORA_EXPORT extern "C" __attribute__((visibility("default")))
