#pragma once

// A cloud store on the scripted HTTPS server: a change list of events with times, messages by id
// (answered whole or as status) and subscribers by id; and a host listener that records the
// message, conversation and attachment events that reach it.

#include "tests/messaging/internal/CloudStoreTestSupport.h"

#include "messaging/api/Events/IMessageManagement.h"
#include "messaging/api/Utils/MessagingUtils.h"

#include <Poco/JSON/Array.h>
#include <Poco/JSON/Object.h>
#include <Poco/JSON/Parser.h>
#include <Poco/JSON/Stringifier.h>

#include <map>
#include <set>
#include <sstream>

namespace CloudStoreTest {

inline const std::string NimId = "nimOwn1";
inline const std::string SyncPath = "/nim/sync";

// "message:Add:<MessageId>", "conversation:Update:<GroupId>", "attachment:Delete:<Aid>", in arrival order.
class ManagementEvents : public KorvelMessaging::Events::IMessageManagement {
public:
    void handleMessageEvent(const void*, KorvelMessaging::Events::MessageManagementMessageEventArgs& a) override
    {
        add("message:" + type(a.getType()) + ":" + a.getMessage().getId());
    }
    void handleConversationEvent(const void*, KorvelMessaging::Events::MessageManagementConversationEventArgs& a) override
    {
        add("conversation:" + type(a.getType()) + ":" + a.getConversation().getId());
    }
    void handleAttachmentEvent(const void*, KorvelMessaging::Events::MessageManagementAttachmentEventArgs& a) override
    {
        add("attachment:" + type(a.getType()) + ":" + a.getAttachment().getId() + ":" +
            std::to_string(a.getProgressPercent()) + ":" + a.getAttachment().getFilename() + ":" +
            std::to_string(a.getAttachment().getSize()));
    }
    // Waits for count events, then a moment for any that should not come.
    std::multiset<std::string> await(size_t count, std::chrono::milliseconds quiet = 150ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, 60s, [&] { return received.size() >= count; });
        changed.wait_for(lock, quiet, [&] { return received.size() > count; });
        return received;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        received.clear();
    }
    // Forgets what arrived once nothing more arrived for the quiet time: the events of earlier
    // steps, each delivered on a thread of its own, are all in.
    void settleAndClear(std::chrono::milliseconds quiet = 300ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        size_t seen = received.size();
        while (changed.wait_for(lock, quiet, [&] { return received.size() != seen; }))
            seen = received.size();
        received.clear();
    }

private:
    static std::string type(KorvelMessaging::Enums::MessageManagementType t)
    {
        return KorvelMessaging::Utils::Translate::MessageManagementTypeToString(t);
    }
    void add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        received.insert(event);
        // Under the lock: a waiter that sees the change may destroy this at once.
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::multiset<std::string> received;
};

// What the scripted cloud store holds. Thread-safe: the handlers run on the server's threads.
class CloudStore {
public:
    struct Event {
        int64_t time;
        std::string json; // the event object without its time
    };

    CloudStore() = default;
    CloudStore(const CloudStore&) = delete;
    CloudStore& operator=(const CloudStore&) = delete;
    // The server's threads answered from this store until the server stopped: taking the lock once
    // orders their last reads before the store goes.
    ~CloudStore() { std::lock_guard<std::mutex> lock(mutex); }

    void addEvent(int64_t time, const std::string& json)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back({time, json});
    }
    // The entry {"type":…,"id":…,"object":…} answered for "all", and the status entry for "status".
    void putMessage(const std::string& id, const std::string& entry, const std::string& status = "")
    {
        std::lock_guard<std::mutex> lock(mutex);
        messages[id] = entry;
        if (!status.empty())
            statuses[id] = status;
    }

    // Changes with a time at or after since, at most count, in time order.
    TestSupport::HttpsResponse changeSince(const std::string& path)
    {
        // …/changeSince/<since>[/<count>]
        const auto parts = KorvelMessaging::MessagingUtils::Split(path.substr(path.find("/changeSince/") + 13), "/");
        const int64_t since = std::stoll(parts.at(0));
        const size_t count = parts.size() > 1 ? std::stoul(parts[1]) : 1000;
        std::lock_guard<std::mutex> lock(mutex);
        std::string list;
        int64_t last = -1;
        size_t taken = 0;
        for (const Event& e : events) {
            if (e.time < since || taken == count)
                continue;
            list += (taken ? "," : "") + e.json;
            last = e.time;
            ++taken;
        }
        std::string body = "{\"events\":[" + list + "]";
        if (last >= 0)
            body += ",\"lastEventTimeStr\":" + std::to_string(last);
        return {200, {{"Content-Type", "application/json"}}, body + "}"};
    }

    TestSupport::HttpsResponse getMessages(const std::string& body)
    {
        Poco::JSON::Parser parser;
        const auto request = parser.parse(body).extract<Poco::JSON::Object::Ptr>();
        const auto list = request->getArray("messages");
        std::string answer;
        std::lock_guard<std::mutex> lock(mutex);
        for (unsigned i = 0; i < list->size(); ++i) {
            const auto item = list->getObject(i);
            const std::string id = item->getValue<std::string>("messageId");
            const bool full = item->getValue<std::string>("content") == "all";
            const auto& from = full ? messages : statuses;
            const auto found = from.find(id);
            if (found != from.end())
                answer += (answer.empty() ? "" : ",") + found->second;
        }
        return {200, {{"Content-Type", "application/json"}}, "[" + answer + "]"};
    }

    void serve(TestSupport::HttpsServer& server)
    {
        server.on("GET", SyncPath + "/changeSince/*", [this](const TestSupport::HttpsRequest& r) { return changeSince(r.path); });
        server.on("POST", SyncPath + "/getMessages",
                  [this](const TestSupport::HttpsRequest& r) { return getMessages(r.body); });
    }

private:
    std::mutex mutex;
    std::vector<Event> events;
    std::map<std::string, std::string> messages;
    std::map<std::string, std::string> statuses;
};

inline std::string base64(const std::string& text) { return KorvelMessaging::MessagingUtils::Base64Encode(text); }

// The get-messages entry of a text message.
inline std::string smsEntry(const std::string& id, const std::string& from, const std::vector<std::string>& to,
                            int64_t createdTime, const std::string& text, const std::string& groupId = "",
                            const std::string& extra = "")
{
    std::string recipients;
    for (const std::string& r : to)
        recipients += (recipients.empty() ? "\"" : ",\"") + r + "\"";
    return R"({"type":"SmsMessage","id":")" + id + R"(","object":{"id":")" + id + R"(","senderMdn":")" + from +
        R"(","recipientMdns":[)" + recipients + R"(],"createdTime":)" + std::to_string(createdTime) +
        R"(,"source":"MQTT","text":")" + base64(text) + "\"" +
        (groupId.empty() ? "" : R"(,"groupId":")" + groupId + "\"") + extra + "}}";
}

} // namespace CloudStoreTest
