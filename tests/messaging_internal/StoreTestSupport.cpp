/*
 * Gives the store tests shell, file, SQLite and log helpers, plus the fixture steps that start the
 * store again in the temp folder. The SQLite helpers open their own session from a path and key,
 * so they work on a database without going through the manager. LogCapture's static sink fills one
 * mutex-guarded list, so captures that overlap share lines and building a new one empties the
 * list.
 */
#include "tests/messaging_internal/StoreTestSupport.h"

#include "common/DbSessionPool.h"

#include <Poco/Data/SQLite/Connector.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>

using namespace Poco::Data::Keywords;

namespace StoreTest {

std::string runTool(const std::string& command)
{
    std::string output;
    // The exit status is dropped, so a failing command shows only through its text, and a failed
    // popen gives an empty string.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>&1").c_str(), "r"), ::pclose);
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        output += buffer;
    return output;
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

bool startsWithPlainHeader(const std::string& path)
{
    // The header's 16 bytes include the closing NUL, hence the explicit length. A missing or
    // shorter file compares unequal.
    return readFile(path).compare(0, 16, std::string("SQLite format 3\0", 16)) == 0;
}

unsigned fileMode(const std::string& path)
{
    // Zeroed first, so a failed stat gives mode 0.
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

Poco::Data::Session openSession(const std::string& path, const std::string& key)
{
    Poco::Data::SQLite::Connector::registerConnector();
    Poco::Data::Session session("SQLite", path);
    Korvel::Shared::DbSessionPool::applyKey(session, key);
    return session;
}

void exec(const std::string& path, const std::vector<std::string>& statements, const std::string& key)
{
    Poco::Data::Session session = openSession(path, key);
    for (const std::string& statement : statements)
        session << statement, now;
}

std::vector<std::string> tableNames(const std::string& path, const std::string& key)
{
    std::vector<std::string> names;
    openSession(path, key) << "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", into(names), now;
    return names;
}

namespace {
std::mutex gLogMutex;
std::vector<std::string> gLogLines;
} // namespace

LogCapture::LogCapture()
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    gLogLines.clear();
    // The sink replaced here returns in the destructor, so nested captures must end in reverse
    // order.
    mPrevious = Korvel::Shared::StoreLog::setSink(&LogCapture::sink);
}

LogCapture::~LogCapture()
{
    Korvel::Shared::StoreLog::setSink(mPrevious);
}

void LogCapture::sink(Korvel::Shared::StoreLog::Level, const std::string& text, bool)
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    gLogLines.push_back(text);
}

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    return gLogLines;
}

bool LogCapture::contains(const std::string& text) const
{
    // lines() returns a copy, so the search runs without the lock.
    for (const std::string& line : lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

KorvelMessaging::Db::DbEncryptResult StoreFixture::openStore(const std::string& key, bool* initResult)
{
    // Drops any manager left from an earlier open, so db() makes a new one. That one stays for the
    // test until the next open or TearDown().
    KorvelMessaging::Db::DbManager::deleteInstance();
    const bool result = db()->init(dir.str(), key);
    if (initResult)
        *initResult = result;
    return db()->getDbEncryptResult();
}

bool StoreFixture::reopen(const std::string& key)
{
    bool result = false;
    openStore(key, &result);
    return result;
}

} // namespace StoreTest
