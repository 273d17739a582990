#include "tests/messaging/internal/StoreTestSupport.h"

#include "messaging/api/Utils/Logger.h"

using KorvelMessaging::Utils::Logger;

namespace StoreTest {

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
