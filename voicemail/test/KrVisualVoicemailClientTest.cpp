#include "voicemail/test/KrVisualVoicemailClientTest.h"

#include "voicemail/api/Logger.h"

#include <stdexcept>

namespace KorvelVisualVoicemail {

using Utils::Logger;

namespace {

const std::string P = "KrVisualVoicemailClientTest::";

std::mutex instanceMutex;
KrVisualVoicemailClientTest* instance = nullptr;

} // namespace

KrVisualVoicemailClientTest* KrVisualVoicemailClientTest::getInstance(ConfigMap configMap)
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        instance = new KrVisualVoicemailClientTest(std::move(configMap));
    return instance;
}

KrVisualVoicemailClientTest* KrVisualVoicemailClientTest::getInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    return instance;
}

void KrVisualVoicemailClientTest::deleteInstance()
{
    KrVisualVoicemailClientTest* client = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        if (!instance)
            throw std::logic_error("Test VisualVoicemail Test Client not already created");
        Logger::getInstance().info(P + "deleteInstance:");
        client = instance;
        instance = nullptr;
    }
    delete client;
}

KrVisualVoicemailClientTest::KrVisualVoicemailClientTest(ConfigMap configMap)
    : configMap(std::move(configMap)),
      helper(std::make_unique<KrVisualVoicemailClientTestHelper>([this] {
          std::lock_guard<std::mutex> lock(mutex);
          return statusConfig;
      }))
{
    Logger::logOrDefer(Enums::LogLevel::Info, P + "ctor:", true);
}

KrVisualVoicemailClientTest::~KrVisualVoicemailClientTest()
{
    Logger::getInstance().infoWithVersion(P + "dtor:");
}

Enums::ClientType KrVisualVoicemailClientTest::getClientType() { return Enums::ClientType::Test; }

void KrVisualVoicemailClientTest::registerLoggingEvents(Events::ILogging* listener)
{
    Logger::getInstance().registerLoggingEvents(listener, P);
}

void KrVisualVoicemailClientTest::unregisterLoggingEvents(Events::ILogging* listener)
{
    Logger::getInstance().unregisterLoggingEvents(listener, P);
}

void KrVisualVoicemailClientTest::setLoggingLevel(Enums::LogLevel level)
{
    Logger::getInstance().setLoggingLevel(level, P);
}

Enums::LogLevel KrVisualVoicemailClientTest::getLoggingLevel() { return Logger::getInstance().getLoggingLevel(); }

} // namespace KorvelVisualVoicemail
