// The simulated client's deletes and read markers, its queries, attachment content and thumbnails.

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/api/Utils/Translate.h"
#include "messaging/test/KrMessagingClientTest.h"
#include "messaging/test/KrMessagingClientTestHelper.h"

#include <Poco/Exception.h>
#include <Poco/File.h>

#include <algorithm>
#include <ctime>
#include <set>
#include <stdexcept>

namespace KorvelMessaging {

namespace {
const std::string Prefix = "KrMessagingClientTest::";

using Utils::Logger;

const char* flag(bool value)
{
    return value ? "1" : "0";
}

// Turns {true, false, true} into "1,0,1" for the log; an empty list gives an empty text.
std::string flags(const std::vector<bool>& values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
        text += std::string(i ? "," : "") + flag(values[i]);
    return text;
}

uint64_t nowSecs()
{
    return static_cast<uint64_t>(std::time(nullptr));
}

// The message a Delete event carries: identity, participants and conversation of the stored one.
Data::KrMessage deleteCopy(const Data::KrMessage& stored)
{
    // The unread flag has to be carried over because the Delete trigger uses it to decide whether
    // the conversation's unread count goes down. Send state and delivery status are not copied.
    Data::KrMessage copy(stored.getId(), stored.getSubject(), stored.getText(), stored.getFromEndpoint(),
                         stored.getToEndpoints(), stored.getConversationId());
    copy.setUpdateTimeSecs(stored.getUpdateTimeSecs());
    copy.setAttachmentIds(stored.getAttachmentIds());
    copy.setUnreadFlag(stored.isUnreadFlag());
    return copy;
}

// Takes the message by value, so the caller's record keeps its flag. The store is not touched
// here; the result is meant for an Update event.
Data::KrMessage readCopy(Data::KrMessage stored, uint64_t now)
{
    stored.setUnreadFlag(false);
    stored.setUpdateTimeSecs(now);
    return stored;
}

// The window and limit rule shared by both queries, over records already sorted.
template <class Record, class TimeOf>
std::vector<Record> takeWindow(const std::vector<const Record*>& sorted, uint64_t notBefore, uint64_t notAfter,
                               int32_t limit, TimeOf timeOf)
{
    std::vector<Record> result;
    int32_t count = 0;
    uint64_t last = 0;
    for (const Record* record : sorted) {
        const uint64_t t = timeOf(*record);
        // Both bounds are inclusive. A record outside the window is skipped and does not count
        // towards the limit, and the walk goes on, so the same loop serves ascending and
        // descending order.
        if (t < notBefore || t > notAfter)
            continue;
        // Records with the same time as the last one taken are still added after the limit is
        // reached. With limit 2 and times 100, 200, 200, 300 the result has three records and
        // stops at 300. A limit of 0 means no limit.
        if (limit != 0 && count >= limit && t != last)
            break;
        result.push_back(*record);
        ++count;
        last = t;
    }
    return result;
}

// The stored record an operation works on, logged as "id = <id>, <tag> = <record>"; a missing one
// is logged as "<tag> = Not Found" and its std::logic_error passed on.
template <class Lookup>
auto requireLogged(const std::string& op, const char* tag, const std::string& id, Lookup lookup)
{
    Logger& log = Logger::getInstance();
    // Declared outside the try block so the record can be logged after it. The type is whatever
    // the lookup returns, which must be default-constructible and offer toString().
    decltype(lookup(id)) record;
    try {
        record = lookup(id);
    } catch (const std::logic_error&) {
        log.error(Prefix + op + ": id = " + id + ", " + tag + " = Not Found");
        throw;
    }
    log.debug(Prefix + op + ": id = " + id + ", " + tag + " = " + record.toString());
    return record;
}

Data::KrConversation requireConversation(KrMessagingClientTest& client, const std::string& op, const std::string& id)
{
    return requireLogged(op, "krc", id, [&client](const std::string& key) { return client.requireTestConversation(key); });
}

Data::KrMessage requireMessage(KrMessagingClientTest& client, const std::string& op, const std::string& id)
{
    return requireLogged(op, "krm", id, [&client](const std::string& key) { return client.requireTestMessage(key); });
}

// The stored attachment; a missing one is logged under p and its std::logic_error passed on.
Data::KrAttachment requireAttachment(KrMessagingClientTest& client, const std::string& p, const std::string& id)
{
    // The exception's own text already names the id, so it is logged as it stands.
    try {
        return client.getTestAttachment(id);
    } catch (const std::logic_error& e) {
        Logger::getInstance().error(p + ": " + e.what());
        throw;
    }
}

// Schedules the Delete event of each of the conversation's messages, from delay on, 500 ms apart;
// returns the delay after the last one.
long scheduleConversationDelete(KrMessagingClientTest& client, const std::string& op,
                                const std::string& conversationId, long delay)
{
    // With three messages and a starting delay of 500 the events fall at 500, 1000 and 1500, and
    // 2000 is returned, ready for the next conversation. The conversation itself gets no event
    // here: the Delete trigger removes it with its last message. Without messages nothing is
    // scheduled and the delay comes back unchanged.
    for (const Data::KrMessage& message : client.getTestMessagesForConversation(conversationId)) {
        Logger::getInstance().debug(Prefix + op + ": krm = " + message.toString());
        client.scheduleMessageDelete(deleteCopy(message), delay);
        delay += 500;
    }
    return delay;
}

template <class Record>
void sortByUpdateTime(std::vector<const Record*>& records, Enums::OrderByType order)
{
    // An order other than Descending sorts ascending.
    const bool descending = order == Enums::OrderByType::Descending;
    // The sort is stable, so records with equal update times keep the order in which they were
    // collected, in either direction. Sorting pointers avoids moving whole records about.
    std::stable_sort(records.begin(), records.end(), [descending](const Record* a, const Record* b) {
        return descending ? a->getUpdateTimeSecs() > b->getUpdateTimeSecs()
                          : a->getUpdateTimeSecs() < b->getUpdateTimeSecs();
    });
}
} // namespace

// --- Lookups ---------------------------------------------------------------------------------------

Data::KrConversation KrMessagingClientTest::requireTestConversation(const std::string& conversationId)
{
    // Returns a copy made under the lock, so the caller can work on it while events change the
    // store. An unknown id throws, which lets the asynchronous operations report it as a failure.
    std::lock_guard<std::mutex> lock(testConversationsMutex);
    const auto found = testConversations.find(conversationId);
    if (found == testConversations.end())
        throw std::logic_error("ConversationId Not Found [" + conversationId + "]");
    return found->second;
}

Data::KrMessage KrMessagingClientTest::requireTestMessage(const std::string& messageId)
{
    // Same contract as for conversations, but under the messages' own mutex. Neither lookup holds
    // both locks at once.
    std::lock_guard<std::mutex> lock(testMessagesMutex);
    const auto found = testMessages.find(messageId);
    if (found == testMessages.end())
        throw std::logic_error("MessageId Not Found [" + messageId + "]");
    return found->second;
}

Data::KrAttachment KrMessagingClientTest::getTestAttachment(const std::string& attachmentId)
{
    // Throws for an unknown id as well; the text is what requireAttachment writes to the log.
    std::lock_guard<std::mutex> lock(testAttachmentsMutex);
    const auto found = testAttachments.find(attachmentId);
    if (found == testAttachments.end())
        throw std::logic_error("AttachmentId Not Found [" + attachmentId + "]");
    return found->second;
}

int KrMessagingClientTest::countUnreadTestMessages()
{
    // Counts the flags of the stored messages over all conversations and does not use the unread
    // counters that conversations keep.
    std::lock_guard<std::mutex> lock(testMessagesMutex);
    return static_cast<int>(std::count_if(testMessages.begin(), testMessages.end(),
                                          [](const auto& entry) { return entry.second.isUnreadFlag(); }));
}

std::vector<Data::KrConversation> KrMessagingClientTest::queryTestConversations(uint64_t notBefore, uint64_t notAfter,
                                                                                Enums::OrderByType order,
                                                                                int32_t limit)
{
    // Held until the result is built, because sorted holds pointers into the map. takeWindow
    // copies the chosen records before the lock is released.
    std::lock_guard<std::mutex> lock(testConversationsMutex);
    std::vector<const Data::KrConversation*> sorted;
    for (const auto& entry : testConversations)
        sorted.push_back(&entry.second);
    sortByUpdateTime(sorted, order);
    return takeWindow(sorted, notBefore, notAfter, limit,
                      [](const Data::KrConversation& c) { return c.getUpdateTimeSecs(); });
}

std::vector<Data::KrMessage> KrMessagingClientTest::queryTestMessages(const std::string& conversationId,
                                                                      uint64_t notBefore, uint64_t notAfter,
                                                                      Enums::TimestampType timestampType,
                                                                      Enums::OrderByType order, int32_t limit)
{
    // The pointers collected below are valid while this lock is held. An unknown conversation id
    // simply matches no message and gives an empty result, not an exception.
    std::lock_guard<std::mutex> lock(testMessagesMutex);
    std::vector<const Data::KrMessage*> sorted;
    for (const auto& entry : testMessages)
        if (entry.second.getConversationId() == conversationId)
            sorted.push_back(&entry.second);
    sortByUpdateTime(sorted, order);
    // The timestamp type selects the time that is compared with the window and the limit; the sort
    // above goes by update time for both types.
    const bool initial = timestampType == Enums::TimestampType::Initial;
    return takeWindow(sorted, notBefore, notAfter, limit, [initial](const Data::KrMessage& m) {
        return initial ? m.getInitialTimeSecs() : m.getUpdateTimeSecs();
    });
}

// --- Deleting and marking read ---------------------------------------------------------------------

std::future<bool> KrMessagingClientTest::deleteConversationAsync(const std::string& conversationId)
{
    const std::string op = "deleteConversationAsync";
    Logger::getInstance().infoWithVersion(Prefix + op + ": conversationId = " + conversationId);
    // The state and id checks run in the caller's own call, before the work is handed over.
    checkOperationState(op);
    requireId(op, "ConversationId", conversationId);
    auto ret = loggedAnswer(op);
    // Everything is captured by value, since the work may run after this method has returned and
    // its arguments are gone.
    auto work = [this, op, conversationId, ret] {
        // Called for its exception: an unknown conversation fails the operation before anything is
        // scheduled.
        requireConversation(*this, op, conversationId);
        // The answer true means that the deletes have been scheduled. The first one falls 500 ms
        // later, and until then the messages are still in the store.
        scheduleConversationDelete(*this, op, conversationId, 500);
        return ret(true);
    };
    return startScripted<bool>(op, getActionResult("DC"), work, [ret] { return ret(false); });
}

std::future<std::vector<bool>>
KrMessagingClientTest::deleteConversationsAsync(const std::vector<std::string>& conversationIds)
{
    const std::string op = "deleteConversationsAsync";
    Logger& log = Logger::getInstance();
    log.infoWithVersion(Prefix + op + ": conversationIdList = " + MessagingUtils::Join(conversationIds, ","));
    checkOperationState(op);
    // Bad arguments throw straight from this call instead of through the future.
    if (conversationIds.empty()) {
        log.error(Prefix + "deleteConversationAsync: ConversationIdList Empty");
        throw std::invalid_argument("ConversationIdList Empty");
    }
    const auto invalid = std::count(conversationIds.begin(), conversationIds.end(), std::string());
    if (invalid > 0) {
        // The text shows one comma fewer than there are empty ids: three give "ConversationIds
        // Invalid [,,]" and a single one gives "ConversationId Invalid []". The check above keeps
        // the subtraction from going below zero.
        const std::string what = std::string("ConversationId") + (invalid > 1 ? "s" : "") + " Invalid [" +
                                 std::string(static_cast<size_t>(invalid - 1), ',') + "]";
        log.error(Prefix + "deleteConversationAsync: " + what);
        throw std::invalid_argument(what);
    }
    // Logs the answer and hands it on, so the work and the fallback report their results in the
    // same form.
    auto ret = [op](std::vector<bool> result) {
        Logger::getInstance().infoWithVersion(Prefix + op + ": ret = " + flags(result));
        return result;
    };
    auto work = [this, op, conversationIds, ret] {
        Logger& log = Logger::getInstance();
        // The set removes repeated ids, which would otherwise have their messages scheduled for
        // deletion twice. It also fixes the processing order as the sorted one, not the caller's.
        const std::set<std::string> distinct(conversationIds.begin(), conversationIds.end());
        std::vector<std::string> missing;
        // All ids are looked up before anything is scheduled, so one unknown id fails the whole
        // request and leaves every conversation untouched. The loop goes on after a miss in order
        // to name all missing ids in one error, such as "ConversationIds Not Found [x,y]".
        for (const std::string& id : distinct) {
            try {
                log.debug(Prefix + op + ": id = " + id + ", krc = " + requireTestConversation(id).toString());
            } catch (const std::logic_error&) {
                missing.push_back(id);
                log.error(Prefix + op + ": id = " + id + ", krc = Not Found");
            }
        }
        if (!missing.empty()) {
            const std::string what = std::string("ConversationId") + (missing.size() > 1 ? "s" : "") +
                                     " Not Found [" + MessagingUtils::Join(missing, ",") + "]";
            log.error(Prefix + op + ": " + what);
            throw std::logic_error(what);
        }
        // One entry for each requested id, at the same position, repeated ids included.
        std::vector<bool> result(conversationIds.size(), false);
        // The delay runs on across conversations, so their deletes do not overlap. If the first
        // has two messages and the second has one, the events fall at 500, 1000 and 1500.
        long delay = 500;
        for (const std::string& id : distinct) {
            log.debug(Prefix + op + ": processing = " + id);
            delay = scheduleConversationDelete(*this, op, id, delay);
            // For the request "b", "a", "b" the pass for "b" sets positions 0 and 2 and the pass
            // for "a" sets position 1.
            for (size_t i = 0; i < conversationIds.size(); ++i)
                if (conversationIds[i] == id)
                    result[i] = true;
        }
        return ret(result);
    };
    // Kept for the fallback, whose list of false values must be as long as the request.
    const size_t count = conversationIds.size();
    return startScripted<std::vector<bool>>(op, getActionResult("DC"), work,
                                            [ret, count] { return ret(std::vector<bool>(count, false)); });
}

std::future<bool> KrMessagingClientTest::deleteMessageAsync(const std::string& messageId)
{
    const std::string op = "deleteMessageAsync";
    Logger::getInstance().infoWithVersion(Prefix + op + ": messageId = " + messageId);
    checkOperationState(op);
    requireId(op, "MessageId", messageId);
    auto ret = loggedAnswer(op);
    auto work = [this, op, messageId, ret] {
        const Data::KrMessage message = requireMessage(*this, op, messageId);
        // The event carries a copy of the message as it is now; the stored message stays until the
        // event fires. True therefore reports a scheduled delete, not a finished one.
        scheduleMessageDelete(deleteCopy(message), 500);
        return ret(true);
    };
    return startScripted<bool>(op, getActionResult("DM"), work, [ret] { return ret(false); });
}

std::future<bool> KrMessagingClientTest::markMessageReadAsync(const std::string& messageId)
{
    const std::string op = "markMessageReadAsync";
    Logger::getInstance().infoWithVersion(Prefix + op + ": messageId = " + messageId);
    checkOperationState(op);
    requireId(op, "MessageId", messageId);
    auto ret = loggedAnswer(op);
    auto work = [this, op, messageId, ret] {
        Logger& log = Logger::getInstance();
        Data::KrMessage message = requireMessage(*this, op, messageId);
        const uint64_t now = nowSecs();
        try {
            // Looked up a second time so that the copy sent with the event is built from the
            // newest record and not from the one fetched for the log.
            message = requireTestMessage(messageId);
        } catch (const std::logic_error&) {
            // Deleted in between: nothing is left to mark.
            return ret(false);
        }
        log.debug(Prefix + op + ": krm = " + message.toString());
        // Marking a message that is already read succeeds without an event.
        if (message.isUnreadFlag())
            scheduleMessageUpdate(readCopy(message, now), 500);
        return ret(true);
    };
    return startScripted<bool>(op, getActionResult("MR"), work, [ret] { return ret(false); });
}

std::future<bool> KrMessagingClientTest::markAllMessagesReadForConversationAsync(const std::string& conversationId)
{
    const std::string op = "markAllMessagesReadForConversationAsync";
    Logger::getInstance().infoWithVersion(Prefix + op + ": messageconversationIdId = " + conversationId);
    checkOperationState(op);
    requireId(op, "ConversationId", conversationId);
    auto ret = loggedAnswer(op);
    auto work = [this, op, conversationId, ret] {
        Logger& log = Logger::getInstance();
        requireConversation(*this, op, conversationId);
        // One time for the whole batch, so the copies agree on when they were read.
        const uint64_t now = nowSecs();
        long delay = 500;
        // Iterates over the list returned by the lookup. The updates are merely scheduled here, so
        // the loop does not alter the messages it walks through.
        for (const Data::KrMessage& message : getTestMessagesForConversation(conversationId)) {
            log.debug(Prefix + op + ": krm = " + message.toString());
            if (message.isUnreadFlag())
                scheduleMessageUpdate(readCopy(message, now), delay);
            // The delay grows for messages that are already read too. With unread, read, unread
            // the events fall at 500 and 1500, leaving a gap where the read one stands.
            delay += 500;
        }
        return ret(true);
    };
    return startScripted<bool>(op, getActionResult("AR"), work, [ret] { return ret(false); });
}

// --- Queries -----------------------------------------------------------------------------------------

std::future<std::vector<Data::KrConversation>>
KrMessagingClientTest::getConversationsAsync(std::uint64_t notBefore, std::uint64_t notAfter,
                                             Enums::OrderByType order, std::int32_t limit)
{
    using Result = std::vector<Data::KrConversation>;
    const std::string op = "getConversationsAsync";
    Logger::getInstance().infoWithVersion(
        Prefix + op + ": notBeforeTimestampSec = " + std::to_string(notBefore) + ", notAfterTimestampSec = " +
        std::to_string(notAfter) + ", orderByType = " + Utils::Translate::OrderByTypeToString(order) +
        ", limit = " + std::to_string(limit));
    // Logs the list on its way out; it is shared by the real query and the empty fallback.
    auto ret = [op](Result result) {
        Logger::getInstance().infoWithVersion(Prefix + op + ": ret = " + MessagingUtils::JoinConversations(result, ","));
        return result;
    };
    // The query is run inside the work, so it sees the store as it is at that moment and not as it
    // was when the caller asked.
    return startScripted<Result>(
        op, getActionResult("GC"),
        [this, notBefore, notAfter, order, limit, ret] {
            return ret(queryTestConversations(notBefore, notAfter, order, limit));
        },
        [ret] { return ret(Result()); });
}

std::future<std::vector<Data::KrMessage>>
KrMessagingClientTest::getMessagesForConversationAsync(const std::string& conversationId, std::uint64_t notBefore,
                                                       std::uint64_t notAfter, Enums::TimestampType timestampType,
                                                       Enums::OrderByType order, std::int32_t limit)
{
    using Result = std::vector<Data::KrMessage>;
    const std::string op = "getMessagesForConversationAsync";
    Logger::getInstance().infoWithVersion(
        Prefix + op + ": conversationId = " + conversationId + ", notBeforeTimestampSec = " +
        std::to_string(notBefore) + ", notAfterTimestampSec = " + std::to_string(notAfter) +
        ", timestampType = " + Utils::Translate::TimestampTypeToString(timestampType) +
        ", orderByType = " + Utils::Translate::OrderByTypeToString(order) + ", limit = " + std::to_string(limit));
    // Checks the id itself, not whether such a conversation exists; an unknown one ends as an
    // empty list.
    requireId(op, "ConversationId", conversationId);
    auto ret = [op](Result result) {
        Logger::getInstance().infoWithVersion(Prefix + op + ": ret = " + MessagingUtils::JoinMessages(result, ","));
        return result;
    };
    return startScripted<Result>(
        op, getActionResult("GM"),
        [this, conversationId, notBefore, notAfter, timestampType, order, limit, ret] {
            return ret(queryTestMessages(conversationId, notBefore, notAfter, timestampType, order, limit));
        },
        [ret] { return ret(Result()); });
}

std::future<Data::KrAttachment> KrMessagingClientTest::getAttachmentAsync(const std::string& attachmentId)
{
    const std::string op = "getAttachmentAsync";
    Logger::getInstance().infoWithVersion(Prefix + op + ": attachmentId = " + attachmentId);
    requireId(op, "AttachmentId", attachmentId);
    // An unknown attachment fails with an exception, whereas the scripted fallback below answers
    // with a default-constructed attachment.
    auto work = [this, op, attachmentId] {
        const Data::KrAttachment attachment = requireAttachment(*this, Prefix + op, attachmentId);
        Logger::getInstance().infoWithVersion(Prefix + op + ": ret = " + attachment.toString());
        return attachment;
    };
    return startScripted<Data::KrAttachment>(op, getActionResult("GA"), work, [] { return Data::KrAttachment(); });
}

std::future<std::int32_t> KrMessagingClientTest::getUnreadMessageCountAsync()
{
    const std::string op = "getUnreadMessageCountAsync";
    Logger::getInstance().infoWithVersion(Prefix + op + ":");
    auto ret = [op](int32_t count) {
        Logger::getInstance().infoWithVersion(Prefix + op + ": ret = " + std::to_string(count));
        return count;
    };
    // The count comes from the messages' own flags, so it is right even while a conversation's
    // counter waits for its update.
    return startScripted<int32_t>(
        op, getActionResult("UM"), [this, ret] { return ret(countUnreadTestMessages()); }, [ret] { return ret(0); });
}

std::future<std::int32_t> KrMessagingClientTest::getUnreadMessageCountForConversationAsync(const std::string& conversationId)
{
    const std::string op = "getUnreadMessageCountForConversationAsync";
    Logger::getInstance().infoWithVersion(Prefix + op + ": conversationId = " + conversationId);
    requireId(op, "ConversationId", conversationId);
    auto ret = [op](int32_t count) {
        Logger::getInstance().infoWithVersion(Prefix + op + ": ret = " + std::to_string(count));
        return count;
    };
    return startScripted<int32_t>(
        op, getActionResult("UC"),
        [this, conversationId, ret] {
            // The lookup is there to reject an unknown conversation with an exception; without it
            // the answer would be 0, the same as for a conversation that has been read completely.
            const Data::KrConversation conversation = requireTestConversation(conversationId);
            return ret(countUnreadTestMessagesForConversation(conversation.getId()));
        },
        [ret] { return ret(0); });
}

// --- Attachment files ------------------------------------------------------------------------------

std::future<bool> KrMessagingClientTest::storeAttachmentThumbnailAsync(const std::string& attachmentId,
                                                                       const AttachmentDescription& thumbnail)
{
    // Replaces the thumbnail file in steps that can be undone: move the old file aside, copy the
    // new one in, then delete the old one. The changed record is passed on through a scheduled
    // Update event.
    const std::string op = "storeAttachmentThumbnailAsync";
    const std::string p = Prefix + op;
    Logger::getInstance().infoWithVersion(p + ": attachmentId = " + attachmentId +
                                          ", thumbnailMap = " + MessagingUtils::MapToString(thumbnail, ","));
    requireId(op, "AttachmentId", attachmentId);
    auto work = [this, p, attachmentId, thumbnail] {
        Logger& log = Logger::getInstance();
        const Data::KrAttachment attachment = requireAttachment(*this, p, attachmentId);
        // Validated before the first file is moved, so a rejected thumbnail leaves the existing
        // one in place.
        const Data::KrAttach th = helper->validateThumbnail(thumbnail);
        if (attachmentDirectory.empty()) {
            // Without a directory the new thumbnail would land in the root folder.
            log.error(p + ": AttachmentDirectory Not Set");
            throw std::logic_error("AttachmentDirectory Not Set");
        }
        std::string current;
        std::string backup;
        // All three parts are needed to name an existing file. If one is empty there is nothing to
        // move, and backup stays empty.
        if (!attachment.getThumbnailContentType().empty() && !attachment.getThumbnailFilename().empty() &&
            !attachment.getThumbnailPath().empty()) {
            current = attachment.getThumbnailPath() + "/" + attachment.getThumbnailFilename();
            try {
                // The old file has to make way because the new name is built from the same
                // attachment id and may be identical. A failure here stops the operation before
                // anything is copied.
                Poco::File(current).moveTo(current + ".del");
                // Set after the move has succeeded, so a non-empty backup means that a file is
                // waiting to be put back or deleted.
                backup = current + ".del";
            } catch (const Poco::Exception& e) {
                log.error(p + ": Exception while moving existing thumbnail file: " + e.what());
                throw std::logic_error(std::string("Exception while moving existing thumbnail file: ") + e.what());
            }
        }
        // Puts the old file back after a failed copy. Its own failure is only logged, so the
        // caller still gets the outcome of the copy. The captures are references to locals, so it
        // must not be used beyond this work.
        auto restore = [&] {
            if (backup.empty())
                return;
            try {
                Poco::File(backup).moveTo(current);
            } catch (const Poco::Exception& e) {
                log.warn(p + ": Exception while restoring existing thumbnail file: " + e.what());
            }
        };
        const std::string name = attachment.getId() + fileNameEnding(th.getThumbnailContentType(), true);
        bool copied = false;
        // The copy can fail in two ways: an exception becomes a std::logic_error, while a false
        // result becomes the answer false. Both restore the old file first.
        try {
            copied = MessagingUtils::CopyFileToDirectory(th.getThumbnailPath(), th.getThumbnailFilename(),
                                                         attachmentDirectory, name);
        } catch (const Poco::Exception& e) {
            restore();
            log.error(p + ": Exception while reading thumbnail file: " + e.what());
            throw std::logic_error(std::string("Exception while reading thumbnail file: ") + e.what());
        }
        if (!copied) {
            restore();
            log.infoWithVersion(p + ": ret = 0");
            return false;
        }
        // Runs once the new file is in place. A leftover that cannot be deleted costs a warning
        // and does not turn the success into a failure.
        if (!backup.empty()) {
            try {
                Poco::File(backup).remove();
            } catch (const Poco::Exception& e) {
                log.warn(p + ": Exception while deleting existing thumbnail file: " + e.what());
            }
        }
        // Just the thumbnail fields are new: the directory is now the client's attachment
        // directory and the name the one made above. The attachment's own file data and its
        // message id are carried over.
        const Data::KrAttachment updated(attachment.getId(), attachment.getPath(), attachment.getFilename(),
                                         attachment.getContentType(), attachment.getSize(), attachmentDirectory,
                                         name, th.getThumbnailContentType(), th.getThumbnailSize(),
                                         attachment.getMessageId());
        // True means that the new file has been copied and the update scheduled; the stored record
        // is not written here.
        scheduleAttachmentUpdate(updated, 500);
        log.infoWithVersion(p + ": ret = 1");
        return true;
    };
    return startScripted<bool>(op, getActionResult("SA"), work, [] { return false; });
}

std::future<std::vector<std::uint8_t>> KrMessagingClientTest::getAttachmentContentAsync(const std::string& attachmentId)
{
    // Shares its implementation with the thumbnail variant below; the flag selects the file, the
    // log texts and the scripted result.
    return readAttachmentFileAsync(attachmentId, false);
}

std::future<std::vector<std::uint8_t>>
KrMessagingClientTest::getAttachmentThumbnailContentAsync(const std::string& attachmentId)
{
    return readAttachmentFileAsync(attachmentId, true);
}

std::future<std::vector<std::uint8_t>> KrMessagingClientTest::readAttachmentFileAsync(const std::string& attachmentId,
                                                                                      bool thumbnail)
{
    // Carries the name of the public method that was called, so the log does not show this shared
    // one.
    const std::string op = thumbnail ? "getAttachmentThumbnailContentAsync" : "getAttachmentContentAsync";
    const std::string p = Prefix + op;
    Logger::getInstance().infoWithVersion(p + ": attachmentId = " + attachmentId);
    requireId(op, "AttachmentId", attachmentId);
    auto work = [this, p, attachmentId, thumbnail] {
        Logger& log = Logger::getInstance();
        const Data::KrAttachment attachment = requireAttachment(*this, p, attachmentId);
        const std::string kind = thumbnail ? "Attachment Thumbnail" : "Attachment";
        // attachment is a local copy that lives to the end of the work, so both references stay
        // valid while the file is read.
        const std::string& path = thumbnail ? attachment.getThumbnailPath() : attachment.getPath();
        const std::string& name = thumbnail ? attachment.getThumbnailFilename() : attachment.getFilename();
        // An attachment without a file name, or one that has no thumbnail yet, is rejected before
        // the disk is touched. std::invalid_argument derives from std::logic_error, so a handler
        // for the latter catches all the failures thrown here.
        if (name.empty()) {
            log.error(p + ": " + kind + " Not Valid [" + attachmentId + "]");
            throw std::invalid_argument(kind + " Not Valid [" + attachmentId + "]");
        }
        std::vector<uint8_t> data;
        try {
            data = MessagingUtils::ReadFileContent(path, name);
        } catch (const Poco::Exception& e) {
            // An unreadable file is a failure, never an empty success.
            const std::string what = std::string("Exception while accessing attachment ") +
                                     (thumbnail ? "thumbnail " : "") + "file: " + e.what();
            log.error(p + ": " + what);
            throw std::logic_error(what);
        }
        // An empty file is reported as not found, so a successful read has at least one byte. The
        // empty list of the scripted fallback can thus be told from real content.
        if (data.empty()) {
            log.error(p + ": " + kind + " Not Found [" + attachmentId + "]");
            throw std::invalid_argument(kind + " Not Found [" + attachmentId + "]");
        }
        log.infoWithVersion(p + ": ret size = " + std::to_string(data.size()));
        return data;
    };
    return startScripted<std::vector<uint8_t>>(op, getActionResult(thumbnail ? "TC" : "AC"), work,
                                               [] { return std::vector<uint8_t>(); });
}

} // namespace KorvelMessaging
