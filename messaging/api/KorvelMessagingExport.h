#pragma once

// Marks the classes and functions that the messaging library offers to its host.
#if defined(KORVEL_MESSAGING_BUILD)
#define KORVEL_MESSAGING_API __attribute__((visibility("default")))
#else
#define KORVEL_MESSAGING_API
#endif
