#pragma once

#include "common/StoreLog.h"
#include "messaging/db/DbManager.h"
#include "tests/support/TempDir.h"

#include <Poco/Data/Session.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace KorvelMessaging::Db {
// Readable results in test failures.
inline void PrintTo(DbEncryptResult result, std::ostream* out)
{
    *out << DbEncryptResultToString(result);
}
} // namespace KorvelMessaging::Db

namespace StoreTest {

// Output (stdout and stderr) of a shell command.
std::string runTool(const std::string& command);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool startsWithPlainHeader(const std::string& path);
// The permission bits of a file (for example 0600).
unsigned fileMode(const std::string& path);

// A session on a database file outside the store's code, keyed when key is not empty.
Poco::Data::Session openSession(const std::string& path, const std::string& key = "");
void exec(const std::string& path, const std::vector<std::string>& statements, const std::string& key = "");
std::vector<std::string> tableNames(const std::string& path, const std::string& key = "");

// Every line the store logs while the object lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;
    bool contains(const std::string& text) const;

private:
    Korvel::Shared::StoreLog::Sink mPrevious = nullptr;
    static void sink(Korvel::Shared::StoreLog::Level level, const std::string& text, bool deferred);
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
