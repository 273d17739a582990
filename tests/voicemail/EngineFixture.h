#pragma once

// What the engine's tests share: voicemail and greeting messages as a carrier's server holds them,
// a recorder of the client's events, and a real client provisioned for a given server.
#include "voicemail/api/CryptoUtils.h"
#include "voicemail/api/IVoicemailManagement.h"
#include "voicemail/api/IVoicemailServerConnection.h"
#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/KrVisualVoicemailClientFactory.h"
#include "voicemail/api/Translate.h"
#include "voicemail/db/DbManager.h"
#include "voicemail/imap/ImapConnectionManager.h"
#include "tests/support/SecretSearch.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace EngineTest {

using namespace KorvelVisualVoicemail;
using namespace std::chrono_literals;

inline std::string base64Lines(const std::string& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
            (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    if (i < bytes.size()) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
            (i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    std::string lines;
    for (std::size_t at = 0; at < out.size(); at += 76)
        lines += out.substr(at, 76) + "\r\n";
    return lines;
}

// Audio bytes that differ per seed.
inline std::string audio(int seed, std::size_t size = 3000)
{
    std::string bytes = "#!AMR\n";
    for (std::size_t i = 0; bytes.size() < size; ++i)
        bytes += static_cast<char>((i * 37 + static_cast<std::size_t>(seed) * 101 + 11) % 256);
    return bytes;
}

// A voicemail; originalUid: its X-Original-Msg-UID header (empty: none); transcription empty: no
// transcription part.
inline std::string voicemailMessage(const std::string& audio, const std::string& contentType = "audio/amr",
                                    const std::string& transcription = "", const std::string& originalUid = "")
{
    struct {
        const std::string& audio;
        const std::string& contentType;
        const std::string& transcription;
        const std::string& originalUid;
        std::string date = "Tue, 15 Dec 2026 10:20:30 +0000";
    } v{audio, contentType, transcription, originalUid};
    std::string text = "From: +15551234567@vm.example\r\nTo: +12125550100@vm.example\r\nDate: " + v.date +
        "\r\nSubject: voice mail\r\nContent-Duration: 12\r\n";
    if (!v.originalUid.empty())
        text += "X-Original-Msg-UID: " + v.originalUid + "\r\n";
    if (!v.transcription.empty())
        text += "X-Transcription-State: Ready\r\n";
    text += "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"----=_Part_77_88\"\r\n\r\n"
            "------=_Part_77_88\r\nContent-Type: " + v.contentType +
        "\r\nContent-Transfer-Encoding: base64\r\nContent-ID: <vm-audio>\r\n\r\n" + base64Lines(v.audio);
    if (!v.transcription.empty())
        text += "------=_Part_77_88\r\nContent-Type: text/plain; charset=utf-8\r\n"
                "Content-Transfer-Encoding: 8bit\r\nX-Transcription-result: Successful\r\n\r\n" +
            v.transcription + "\r\n";
    return text + "------=_Part_77_88--\r\n";
}

// A greeting; type empty: no X-CNS-Greeting-Type header.
inline std::string greetingMessage(const std::string& type, const std::string& audioBytes)
{
    std::string text = "From: +12125550100@vm.example\r\nDate: Tue, 15 Dec 2026 09:00:00 +0000\r\n"
                       "Subject: greeting\r\nContent-Duration: 5\r\n";
    if (!type.empty())
        text += "X-CNS-Greeting-Type: " + type + "\r\n";
    return text + "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
                  "--b1\r\nContent-Type: audio/amr\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
        base64Lines(audioBytes) + "--b1--\r\n";
}

// The client's events in the order they arrived, as short texts:
//   "vm <type> <id>", "greeting <type> <id> active=<0|1>", "att <type> <id>" (Progress events are
//   counted, not listed), "conn <type> <task>" and, for Error, " <text>|<description>".
class Recorder : public Events::IVoicemailManagement, public Events::IVoicemailServerConnection {
public:
    void handleVoicemailMessageEvent(const void*, Events::VoicemailManagementMessageEventArgs& args) override
    {
        add("vm " + type(args.getType()) + " " + args.getVoicemail().getId());
    }
    void handleVoicemailGreetingEvent(const void*, Events::VoicemailManagementGreetingEventArgs& args) override
    {
        add("greeting " + type(args.getType()) + " " + args.getGreeting().getId() +
            " active=" + (args.getGreeting().getActiveFlag() ? "1" : "0"));
    }
    void handleVoicemailAttachmentEvent(const void*, Events::VoicemailManagementAttachmentEventArgs& args) override
    {
        if (args.getType() == Enums::VoicemailMessageManagementType::Progress) {
            std::lock_guard<std::mutex> lock(mutex);
            ++progress;
            ++added;
            changed.notify_all();
            return;
        }
        add("att " + type(args.getType()) + " " + args.getAttachment().getId());
    }
    void handleVoicemailServerConnectionEvent(const void*, Events::VoicemailServerConnectionEventArgs& args) override
    {
        std::string text = "conn " +
            Utils::Translate::VoicemailServerConnectionEventTypeToString(args.getVoicemailServerConnectionEventType()) +
            " " + Utils::Translate::ServerTaskToString(args.getVoicemailServerTask());
        if (args.getVoicemailServerConnectionEventType() == Enums::VoicemailServerConnectionEventType::Error)
            text += " " + args.getErrorText() + "|" + args.getErrorDescription();
        add(text);
    }

    std::vector<std::string> all()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    std::size_t count(const std::string& prefix)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<std::size_t>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
            return e.rfind(prefix, 0) == 0;
        }));
    }
    int progressEvents()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return progress;
    }
    // Waits (60 s at most) until n events begin with prefix.
    bool waitFor(const std::string& prefix, std::size_t n = 1)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 60s, [&] {
            return static_cast<std::size_t>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
                       return e.rfind(prefix, 0) == 0;
                   })) >= n;
        });
    }
    // Forgets what was recorded. Each event is delivered on a thread of its own, so events of an
    // operation that has ended can still arrive: clear() first waits until none has come for half a
    // second (ten seconds at most), so a late one is not counted against what follows.
    void clear()
    {
        settle();
        std::lock_guard<std::mutex> lock(mutex);
        events.clear();
        progress = 0;
    }
    // Waits until no event has come for half a second (ten seconds at most).
    void settle()
    {
        std::unique_lock<std::mutex> lock(mutex);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            const std::size_t seen = added;
            if (changed.wait_for(lock, 500ms, [&] { return added != seen; }) == false)
                break;
            if (std::chrono::steady_clock::now() > deadline)
                break;
        }
    }

private:
    static std::string type(Enums::VoicemailMessageManagementType t)
    {
        return Utils::Translate::VoicemailMessageManagementTypeToString(t);
    }
    void add(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(text);
        ++added;
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events;
    int progress = 0;
    std::size_t added = 0; // every delivery, progress included
};

// Waits (60 s at most) until no fire-and-forget request of the engine runs any more.
inline bool engineIdle()
{
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Imap::ImapConnectionManager::getInstance()->submittedTaskCount() == 0)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Waits (60 s at most) until check() holds.
inline bool eventually(const std::function<bool()>& check)
{
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (check())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return check();
}

// A real client on a store of its own (with a key), provisioned for the given IMAP server.
class ClientOnServer {
public:
    static constexpr const char* StoreKey = "engine-k3y";

    // extra: further configuration keys (an environment type, say).
    ClientOnServer(const std::string& caFile, const std::string& host, unsigned short port, const std::string& user,
                   const std::string& password, const TestSupport::TempDir& dir,
                   const std::map<Enums::ConfigKey, std::string>& extra = {})
        : dir(dir)
    {
        TestSupport::SecretSearch::remember(password);
        TestSupport::SecretSearch::remember(StoreKey);
        std::filesystem::create_directories(dir / "attachments");
        std::map<Enums::ConfigKey, std::string> config{{Enums::ConfigKey::DbDirectory, dir.str()},
                                                       {Enums::ConfigKey::AttachmentDirectory, attachments()},
                                                       {Enums::ConfigKey::CertAuthLocation, caFile},
                                                       {Enums::ConfigKey::CryptoKey, StoreKey}};
        for (const auto& [key, value] : extra)
            config[key] = value;
        client = dynamic_cast<KrVisualVoicemailClient*>(
            factory.createKrVisualVoicemailClient(Enums::ClientType::Real, config));
        EXPECT_NE(client, nullptr);
        client->registerVoicemailManagementEvents(&recorder);
        client->registerVoicemailServerConnectionEvents(&recorder);
        const std::string status = "//KRWVVM:STATUS:st=R;rc=0;dev_t=6;srv=" + host + ";ipt=" + std::to_string(port) +
            ";u=" + user + ";pw=" + password + ";smtp_u=" + user + ";smtp_pw=" + password + ";g_len=90;vs_len=8";
        EXPECT_TRUE(client->submitSetIncomingMessageAsync(status).get().isConsumed());
        EXPECT_EQ(client->getProvisioningState(), Enums::ProvisioningState::Provisioned);
    }
    ~ClientOnServer()
    {
        EXPECT_TRUE(engineIdle());
        if (KrVisualVoicemailClient::getInstance())
            KrVisualVoicemailClient::deleteInstance();
    }

    std::string attachments() const { return (dir / "attachments").string(); }
    Db::DbManager& store() { return *Db::DbManager::getInstance(); }

    // The audio of a stored voicemail or greeting, as its attachment file decrypts.
    std::string audioOf(const std::string& attachmentId)
    {
        const Data::KrAttachmentInternal attachment = store().getAttachment(attachmentId);
        if (!attachment.hasId())
            return "<no attachment row>";
        const auto bytes = Utils::CryptoUtils::DecryptFile(attachment.getPath(), attachment.getFilename(), StoreKey);
        return std::string(bytes.begin(), bytes.end());
    }

    // Files in the attachment directory.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "attachments"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const TestSupport::TempDir& dir;
    KrVisualVoicemailClientFactory factory;
    KrVisualVoicemailClient* client = nullptr;
    Recorder recorder;
};

} // namespace EngineTest
