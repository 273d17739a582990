// The simulated voicemail client's inputs from the host: the test configuration (the input's first
// line) and its test database file "testvvmdb.xml" (the rest), read when the client starts. Each input
// gets a client of its own, whose queries then walk what was loaded; deleting it drops every event
// not yet fired.

#include "voicemail/api/Enums.h"
#include "voicemail/test/KrVisualVoicemailClientTest.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using KorvelVisualVoicemail::KrVisualVoicemailClientTest;
using KorvelVisualVoicemail::Enums::ConfigKey;
using KorvelVisualVoicemail::Enums::LogLevel;

// The attachment folder of the clients, removed when the program ends.
class AttachmentFolder {
public:
    AttachmentFolder() : path(fs::temp_directory_path() / ("tessel-fuzz-vvmdb-" + std::to_string(::getpid())))
    {
        fs::create_directories(path);
    }
    ~AttachmentFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
    const fs::path path;
};

const AttachmentFolder& attachmentFolder()
{
    static const AttachmentFolder folder;
    return folder;
}

template <class Future>
void settle(Future&& future)
{
    try {
        future.get();
    } catch (const std::exception&) {
        // Refusals of records that are missing or unfit are answers too.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string configuration = input.substr(0, lineEnd);
    const std::string xml = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);

    const AttachmentFolder& folder = attachmentFolder();
    {
        std::ofstream file(folder.path / "testvvmdb.xml", std::ios::binary | std::ios::trunc);
        file << xml;
    }
    KrVisualVoicemailClientTest* client =
        KrVisualVoicemailClientTest::getInstance({{ConfigKey::AttachmentDirectory, folder.path.string()},
                                                  {ConfigKey::LogLevel, "Fatal"},
                                                  {ConfigKey::CertAuthLocation, configuration}});
    client->setLoggingLevel(LogLevel::Fatal);
    // The list queries run when the configuration lets them answer at once.
    if (client->getTestActionConfig("VG").delayMs <= 0 && client->getTestActionConfig("VM").delayMs <= 0) {
        settle(client->getVoicemailGreetingsAsync());
        settle(client->getVoicemailMessagesAsync(0, UINT64_MAX, KorvelVisualVoicemail::Enums::TimestampType::Update,
                                                 KorvelVisualVoicemail::Enums::OrderByType::Ascending));
    }
    client->printTestDb();
    (void)client->getTestServerUsage();
    KrVisualVoicemailClientTest::deleteInstance();
    return 0;
}
