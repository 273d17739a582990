#pragma once

// Marks the classes and functions that the visual-voicemail library offers to its host.
#if defined(KORVEL_VVM_BUILD)
#define KORVEL_VVM_API __attribute__((visibility("default")))
#else
#define KORVEL_VVM_API
#endif
