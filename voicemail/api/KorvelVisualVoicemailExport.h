#pragma once

// Marks the classes and functions that the visual-voicemail library offers to its host.
#if defined(KORVEL_VVM_BUILD)
#define KORVEL_VVM_API __attribute__((visibility("default")))
#else
#define KORVEL_VVM_API
#endif

// Marks classes that stay inside the library but that its own test program calls directly (rows,
// utilities). They are visible in the library's symbol table, so the tests drive the library's one
// copy of them and of the state behind them; hosts are not offered their headers.
#define KORVEL_VVM_INTERNAL_API KORVEL_VVM_API
