#pragma once

#include "messaging/api/Events/ILogging.h"
#include "tests/support/LogRecorder.h"

namespace MessagingTest {

// A host's logging listener that keeps what it receives and lets a test wait for it.
using LogRecorder = TestSupport::LogRecorder<KorvelMessaging::Library>;

} // namespace MessagingTest
