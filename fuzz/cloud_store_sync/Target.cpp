// The cloud store's synchronisation answers as the messaging library reads them: the change list
// after a time (its events and times) and the messages asked for by id, in full or as status, each
// turned into a message record with its recipients, statuses and payloads. The input's first byte
// picks the answer kind, the rest is its body. The store behind the record holds no cloud-store
// account, so a status naming an unknown subscriber is looked up nowhere.

#include "messaging/api/Enums.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/SyncResponses.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using KorvelMessaging::Db::DbManager;
using KorvelMessaging::Response::ChangesSinceResponse;
using KorvelMessaging::Response::GetMessagesResponse;

// A store of its own for the run, removed when the program ends.
class StoreFolder {
public:
    StoreFolder() : path(fs::temp_directory_path() / ("tessel-fuzz-sync-" + std::to_string(::getpid())))
    {
        fs::create_directories(path);
        KorvelMessaging::Utils::Logger::getInstance().setLogLevel(KorvelMessaging::Enums::LogLevel::Fatal);
        if (!DbManager::getInstance()->init(path.string(), "fuzz")) {
            std::fprintf(stderr, "the store did not open in %s\n", path.c_str());
            std::abort();
        }
    }
    ~StoreFolder()
    {
        DbManager::deleteInstance();
        std::error_code error;
        fs::remove_all(path, error);
    }
    const fs::path path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const StoreFolder store;
    if (size == 0)
        return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        ChangesSinceResponse changes;
        changes.parse(body);
        if (changes.getEvents().size() > ChangesSinceResponse::MaxEvents)
            std::abort();
        (void)changes.toString();
    } else {
        GetMessagesResponse messages;
        messages.parse(body);
        if (messages.getMessages().size() > GetMessagesResponse::MaxMessages)
            std::abort();
        for (const auto& message : messages.getMessages())
            (void)message.toString();
        (void)messages.toString();
    }
    return 0;
}
