#pragma once

#include "messaging/nim/ChangesSinceData.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/nim/NimCommand.h"

#include <vector>

namespace KorvelMessaging {
namespace Nim {

// Change entries of one kind for the get-messages agent: messages to fetch whole, statuses,
// conversation reads or deletions, or entries that need nothing.
class NimGetMessagesCommand : public NimCommand {
public:
    explicit NimGetMessagesCommand(Enums::NimCommandType type) : NimCommand(type) {}

    void setItems(const std::vector<ChangesSinceData>& list) { items = list; }
    const std::vector<ChangesSinceData>& getItems() const { return items; }
    // The change list's last event time that becomes the stored one once this command was handled,
    // that is once every command of its batch queued before it was applied; -1 for none. It is
    // stored only over the time the batch started from, so a batch that failed holds back the
    // times of the batches after it.
    void setLastEventTime(int64_t previous, int64_t time)
    {
        previousEventTime = previous;
        lastEventTime = time;
    }
    int64_t getPreviousEventTime() const { return previousEventTime; }
    int64_t getLastEventTime() const { return lastEventTime; }
    std::string toString() const override
    {
        std::string text;
        for (const ChangesSinceData& item : items)
            text += (text.empty() ? "" : ",") + item.toString();
        return NimCommand::toString() + "[items={" + text + "}]" +
            (lastEventTime >= 0 ? "[lastEventTime=" + std::to_string(lastEventTime) + "]" : "");
    }

protected:
    ~NimGetMessagesCommand() override = default;

private:
    std::vector<ChangesSinceData> items;
    int64_t previousEventTime = -1;
    int64_t lastEventTime = -1;
};

// Asks the download agent for the content of the attachment with this download URL.
class NimDownloadUrlCommand : public NimCommand {
public:
    explicit NimDownloadUrlCommand(const std::string& url) : NimCommand(Enums::NimCommandType::DownloadUrl), url(url) {}

    NimDownloadUrlCommand() : NimCommand(Enums::NimCommandType::DownloadUrl) {}

    const std::string& getUrl() const { return url; }
    void setUrl(const std::string& value) { url = value; }
    std::string toString() const override { return NimCommand::toString() + "[url=" + MessagingUtils::UrlForLog(url) + "]"; }

protected:
    ~NimDownloadUrlCommand() override = default;

private:
    std::string url;
};

} // namespace Nim
} // namespace KorvelMessaging
