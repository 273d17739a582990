#pragma once

#include "messaging/db/DbManager.h"
#include "messaging/api/Utils/Logger.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RunTool.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFile.h"

#include <Poco/Data/Session.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace Korvel::Shared {
// Readable results in test failures (the message store's result is the shared state).
inline void PrintTo(StoreEncryptionState result, std::ostream* out)
{
    *out << KorvelMessaging::Db::DbEncryptResultToString(result);
}
} // namespace Korvel::Shared

namespace StoreTest {

using TestSupport::readTextFile;
using TestSupport::runTool;
using TestSupport::writeTextFile;

using TestSupport::exec;
using TestSupport::fileMode;
using TestSupport::openSession;
using TestSupport::startsWithPlainHeader;
using TestSupport::tableNames;

// Every line the library logs (from Debug up) while the object lives, received as the host's
// logging listener. Lines kept from before are dropped first.
class LogCapture : public TestSupport::LogCapture<KorvelMessaging::Utils::Logger> {
public:
    LogCapture()
        : TestSupport::LogCapture<KorvelMessaging::Utils::Logger>(LogLevel::Debug)
    {
    }
    // Waits until everything logged so far has arrived.
    std::vector<std::string> lines() { return texts(); }
};

// A temp folder holding the store; the manager is deleted at the end of each test.
class StoreFixture : public ::testing::Test {
protected:
    void TearDown() override { KorvelMessaging::Db::DbManager::deleteInstance(); }

    KorvelMessaging::Db::DbManager* db() { return KorvelMessaging::Db::DbManager::getInstance(); }
    // Opens the store as the client does, then forgets the manager so the next open is a new start.
    KorvelMessaging::Db::DbEncryptResult openStore(const std::string& key, bool* initResult = nullptr);
    bool reopen(const std::string& key);

    std::string dbFile() const { return (dir / "krm.db").string(); }

    TestSupport::TempDir dir{"tessel-store"};
};

} // namespace StoreTest
