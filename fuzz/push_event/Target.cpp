// The events the cloud store pushes on the MQTT channel as the messaging library applies them: the
// JSON of one event (messages, receipts, read marks, deletions, system messages) read and applied
// to a store of the run's own. The agent has no broker, so nothing leaves the process.

#include "messaging/api/Enums.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/NimMqttAgent.h"

#include <Poco/PriorityNotificationQueue.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using KorvelMessaging::Db::DbManager;
using KorvelMessaging::Nim::NimMqttAgent;

// A store of its own for the run with a cloud-store account but no broker, removed at the end.
class Store {
public:
    Store() : path(fs::temp_directory_path() / ("tessel-fuzz-push-" + std::to_string(::getpid())))
    {
        fs::create_directories(path);
        KorvelMessaging::Utils::Logger::getInstance().setLogLevel(KorvelMessaging::Enums::LogLevel::Fatal);
        DbManager* db = DbManager::getInstance();
        if (!db->init(path.string(), "fuzz")) {
            std::fprintf(stderr, "the store did not open in %s\n", path.c_str());
            std::abort();
        }
        db->updateQroConfigMdnLoginToken("5551234567", "a_b_c");
        db->updateQroConfigId("own1", "dev1", "pw", 0);
        db->updateQroConfigStorage("NIM", 1, "");
        agent = std::make_unique<NimMqttAgent>(KorvelMessaging::Enums::NimAgentType::Mqtt, &queue);
    }
    ~Store()
    {
        agent.reset();
        DbManager::deleteInstance();
        std::error_code error;
        fs::remove_all(path, error);
    }
    const fs::path path;
    Poco::PriorityNotificationQueue queue;
    std::unique_ptr<NimMqttAgent> agent;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Store store;
    store.agent->applyPushedEvent(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
