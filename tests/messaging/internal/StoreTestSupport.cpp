#include "tests/messaging/internal/StoreTestSupport.h"

#include "common/DbSessionPool.h"
#include "messaging/api/Utils/Logger.h"

#include <Poco/Data/SQLite/Connector.h>

#include <sys/stat.h>

using namespace Poco::Data::Keywords;
using KorvelMessaging::Utils::Logger;

namespace StoreTest {

bool startsWithPlainHeader(const std::string& path)
{
    return readTextFile(path).compare(0, 16, std::string("SQLite format 3\0", 16)) == 0;
}

unsigned fileMode(const std::string& path)
{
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

LogCapture::LogCapture()
{
    Logger& logger = Logger::getInstance();
    mLevel = logger.getLogLevel();
    logger.replayPending(); // with no listener yet: drops what earlier steps kept
    logger.setLogLevel(KorvelMessaging::Enums::LogLevel::Debug);
    logger.start(&mRecorder);
}

LogCapture::~LogCapture()
{
    Logger& logger = Logger::getInstance();
    logger.stop(&mRecorder);
    logger.setLogLevel(mLevel);
}

std::vector<std::string> LogCapture::lines()
{
    const std::string marker = "LogCapture: marker " + std::to_string(++mMarkers);
    Logger::getInstance().fatal(marker);
    EXPECT_TRUE(mRecorder.waitFor(marker));
    std::vector<std::string> texts;
    for (const std::string& text : mRecorder.texts())
        if (text.rfind("LogCapture: marker ", 0) != 0)
            texts.push_back(text);
    return texts;
}

bool LogCapture::contains(const std::string& text)
{
    for (const std::string& line : lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

KorvelMessaging::Db::DbEncryptResult StoreFixture::openStore(const std::string& key, bool* initResult)
{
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
