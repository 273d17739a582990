#pragma once

#include "voicemail/api/Logger.h"
#include "tests/support/LogCapture.h"

namespace VoiceTest {

// Registers a recorder with the voicemail library's logger (at the Debug level unless told) for
// the life of the object, and hands out what arrived.
class VoicemailLogCapture : public TestSupport::LogCapture<KorvelVisualVoicemail::Utils::Logger> {
public:
    explicit VoicemailLogCapture(LogLevel level = LogLevel::Debug)
        : LogCapture(level)
    {
    }
};

} // namespace VoiceTest
