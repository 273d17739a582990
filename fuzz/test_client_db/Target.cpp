// The simulated messaging client's inputs from the host: the provision token that scripts each
// operation's outcome (the input's first line) and the test database (the rest of it), loaded into the
// store and turned into timed receive events, attachment files copied into a fresh attachment folder.
// Each input gets a client of its own; deleting it drops every event not yet fired.

#include "messaging/api/Enums.h"
#include "messaging/test/KrMessagingClientTest.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using KorvelMessaging::KrMessagingClientTest;
using KorvelMessaging::Enums::ConfigKey;
using KorvelMessaging::Enums::LogLevel;

// The own number of the sample database: messages from it are not received.
const char* const OwnMdn = "2125550100";

// The attachment folder of the clients, emptied after each input and removed when the program ends.
class AttachmentFolder {
public:
    AttachmentFolder() : path(fs::temp_directory_path() / ("tessel-fuzz-testdb-" + std::to_string(::getpid())))
    {
        fs::create_directories(path);
    }
    ~AttachmentFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
    void empty() const
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(path, error))
            fs::remove_all(entry.path(), error);
    }
    const fs::path path;
};

const AttachmentFolder& attachmentFolder()
{
    static const AttachmentFolder folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string token = input.substr(0, lineEnd);
    const std::string xml = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);

    const AttachmentFolder& folder = attachmentFolder();
    KrMessagingClientTest* client =
        KrMessagingClientTest::getInstance({{ConfigKey::AttachmentDirectory, folder.path.string()}});
    client->setLoggingLevel(LogLevel::Fatal);
    client->parseToken(token);
    try {
        client->loadTestDbText(xml);
        client->setMdn(OwnMdn);
        client->loadReceiveDb();
    } catch (const std::exception&) {
        // A document that is not well formed is refused as a whole.
    }
    KrMessagingClientTest::deleteInstance();
    folder.empty();
    return 0;
}
