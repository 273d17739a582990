// The simulated client's sends: checks, attachment copies, and the timed life of each message.

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/api/Utils/Translate.h"
#include "messaging/test/KrMessagingClientTest.h"
#include "messaging/test/KrMessagingClientTestHelper.h"

#include <Poco/Exception.h>

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <thread>

namespace KorvelMessaging {

namespace {
const std::string Prefix = "KrMessagingClientTest::";

using Enums::MessageDeliveryStatus;
using Enums::SendMessageState;
using Utils::Logger;

// One outgoing message and the attachment record it carries, if the attachment was copied.
struct Outgoing {
    Data::KrMessage message;
    bool hasAttachment = false;
    Data::KrAttachment attachment;
};

// Copies one file of an attachment into the attachment directory; a file that went away since
// the check fails the send (a message must not name an attachment that never arrives).
void copyAttachmentFile(const std::string& directory, const std::string& name, const std::string& targetDirectory,
                        const std::string& targetName, const std::string& what)
{
    auto fail = [&what](const std::string& reason) {
        const std::string text = "Exception while reading " + what + " file: " + reason;
        Logger::getInstance().error(Prefix + "sendMessageInternal: " + text);
        throw std::logic_error(text);
    };
    bool copied = false;
    try {
        copied = MessagingUtils::CopyFileToDirectory(directory, name, targetDirectory, targetName);
    } catch (const Poco::Exception& e) {
        fail(e.what());
    }
    if (!copied)
        fail("File not found: " + directory + "/" + name);
}

std::vector<MessageDeliveryStatus> allStatuses(size_t count, MessageDeliveryStatus status)
{
    return std::vector<MessageDeliveryStatus>(count, status);
}
} // namespace

std::vector<std::string> KrMessagingClientTest::sendMessage(const std::string& messageText,
                                                            const std::vector<std::string>& recipients,
                                                            const std::string& subject,
                                                            const AttachmentDescriptions& attachments)
{
    Logger::getInstance().infoWithVersion(Prefix + "sendMessage: messageText = " + messageText + ", recipients = " +
                                          MessagingUtils::Join(recipients, ",") + ", subject = " + subject +
                                          ", attachments = " + MessagingUtils::MapListToString(attachments, ","));
    return sendMessageInternal(messageText, recipients, &subject, &attachments);
}

std::vector<std::string> KrMessagingClientTest::sendMessage(const std::string& messageText,
                                                            const std::vector<std::string>& recipients,
                                                            const AttachmentDescriptions& attachments)
{
    Logger::getInstance().infoWithVersion(Prefix + "sendMessage: messageText = " + messageText + ", recipients = " +
                                          MessagingUtils::Join(recipients, ",") + ", attachments = " +
                                          MessagingUtils::MapListToString(attachments, ","));
    return sendMessageInternal(messageText, recipients, nullptr, &attachments);
}

std::vector<std::string> KrMessagingClientTest::sendMessage(const std::vector<std::string>& recipients,
                                                            const AttachmentDescriptions& attachments)
{
    Logger::getInstance().infoWithVersion(Prefix + "sendMessage: recipients = " + MessagingUtils::Join(recipients, ",") +
                                          ", attachments = " + MessagingUtils::MapListToString(attachments, ","));
    return sendMessageInternal("", recipients, nullptr, &attachments);
}

std::string KrMessagingClientTest::sendMessage(const std::string& messageText,
                                               const std::vector<std::string>& recipients, const std::string& subject)
{
    Logger::getInstance().infoWithVersion(Prefix + "sendMessage: messageText = " + messageText + ", recipients = " +
                                          MessagingUtils::Join(recipients, ",") + ", subject = " + subject);
    return sendMessageInternal(messageText, recipients, &subject, nullptr).at(0);
}

std::string KrMessagingClientTest::sendMessage(const std::string& messageText,
                                               const std::vector<std::string>& recipients)
{
    Logger::getInstance().infoWithVersion(Prefix + "sendMessage: messageText = " + messageText + ", recipients = " +
                                          MessagingUtils::Join(recipients, ","));
    return sendMessageInternal(messageText, recipients, nullptr, nullptr).at(0);
}

std::vector<std::string> KrMessagingClientTest::sendMessageInternal(const std::string& messageText,
                                                                    const std::vector<std::string>& recipients,
                                                                    const std::string* subject,
                                                                    const AttachmentDescriptions* attachments)
{
    const std::string p = Prefix + "sendMessageInternal: ";
    Logger& log = Logger::getInstance();
    checkOperationState("sendMessageInternal");
    const ActionResult outcome = getActionResult("SM");
    const std::string own = getMdn();
    std::vector<std::string> ids;

    if (outcome.status == "F") {
        const std::string id = MessagingUtils::GenerateMessageId(std::time(nullptr));
        scheduleSendMessage(id, SendMessageState::Sending, nullptr, 0);
        scheduleSendMessage(id, SendMessageState::Failed, nullptr, outcome.delay);
        log.infoWithVersion(Prefix + "sendMessage: ret = " + id);
        return {id};
    }
    if (outcome.status != "S") {
        if (outcome.delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(outcome.delay));
        log.error(p + "Exception during sendMessage");
        throw std::logic_error("Exception during sendMessage");
    }

    if (messageText.empty() && !attachments) {
        log.error(p + "At least one of [MessageText or Attachments] must be specified");
        throw std::invalid_argument("At least one of [MessageText or Attachments] must be specified");
    }
    const KrMessagingClientBase::ValidatedRecipients checked = helper->validateRecipients(own, recipients);
    const std::vector<Data::KrAttach> rows = helper->validateAttachment(attachments);
    if (!rows.empty() && attachmentDirectory.empty()) {
        // Without a directory the copies would land in the root folder.
        log.error(p + "AttachmentDirectory Not Set");
        throw std::logic_error("AttachmentDirectory Not Set");
    }
    std::vector<MessageDeliveryStatus> unknown;
    for (uint32_t status : checked.statuses)
        unknown.push_back(static_cast<MessageDeliveryStatus>(status));

    std::vector<Outgoing> outgoing;
    auto newMessage = [&](const std::string& text, const std::string* withSubject) {
        const std::string id = MessagingUtils::GenerateMessageId(std::time(nullptr));
        ids.push_back(id);
        Outgoing out;
        out.message = withSubject ? Data::KrMessage(id, *withSubject, text, own, checked.recipients)
                                  : Data::KrMessage(id, text, own, checked.recipients);
        outgoing.push_back(std::move(out));
    };
    if (!messageText.empty())
        newMessage(messageText, subject);
    for (size_t a = 0; a < rows.size(); ++a) {
        const Data::KrAttach& row = rows[a];
        if (a > 0 || messageText.empty())
            newMessage("", nullptr);
        Outgoing& carrier = outgoing.back();
        carrier.message.addAttachmentId(row.getId());

        const std::string name = row.getId() + fileNameEnding(row.getContentType(), false);
        copyAttachmentFile(row.getPath(), row.getFilename(), attachmentDirectory, name, "attachment");
        const bool withThumbnail = !row.getThumbnailContentType().empty() && !row.getThumbnailFilename().empty() &&
                                   !row.getThumbnailPath().empty();
        std::string thumbnailName;
        if (withThumbnail) {
            thumbnailName = row.getId() + fileNameEnding(row.getThumbnailContentType(), true);
            copyAttachmentFile(row.getThumbnailPath(), row.getThumbnailFilename(), attachmentDirectory, thumbnailName,
                               "thumbnail");
        }
        carrier.hasAttachment = true;
        carrier.attachment =
            withThumbnail ? Data::KrAttachment(row.getId(), attachmentDirectory, name, row.getContentType(),
                                               row.getSize(), attachmentDirectory, thumbnailName,
                                               row.getThumbnailContentType(), row.getThumbnailSize(),
                                               carrier.message.getId())
                          : Data::KrAttachment(row.getId(), attachmentDirectory, name, row.getContentType(),
                                               row.getSize(), carrier.message.getId());
    }

    const uint64_t now = static_cast<uint64_t>(std::time(nullptr));
    const long d = outcome.delay;
    const long n = static_cast<long>(outgoing.size());
    auto copyOf = [&](const Outgoing& out, SendMessageState state, std::vector<MessageDeliveryStatus> statuses,
                      uint64_t updateTime) {
        Data::KrMessage copy(out.message.getId(), out.message.getSubject(), out.message.getText(),
                             out.message.getFromEndpoint(), out.message.getToEndpoints());
        copy.setAttachmentIds(out.message.getAttachmentIds());
        copy.setUnreadFlag(false);
        copy.setInitialTimeSecs(now);
        copy.setSendMessageState(state);
        copy.setDeliveryStatus(std::move(statuses));
        copy.setUpdateTimeSecs(updateTime);
        return copy;
    };
    for (long i = 0; i < n; ++i) {
        const Outgoing& out = outgoing[static_cast<size_t>(i)];
        const long t = 200 + 400 * i;
        scheduleSendMessage(out.message.getId(), SendMessageState::Sending, nullptr, t);
        scheduleSendMessage(out.message.getId(), SendMessageState::Sent, nullptr, d + t + 200);
        scheduleMessageAdd(copyOf(out, SendMessageState::Sending, unknown, now), t + 400);
        if (out.hasAttachment) {
            scheduleAttachmentAdd(out.attachment, t + 500);
            for (int step = 0; step <= 5; ++step)
                scheduleAttachmentProgress(out.attachment, step * 20, t + 510 + 10 * step);
        }
    }
    const size_t recipientCount = checked.recipients.size();
    for (long i = 0; i < n; ++i) {
        const long at = d + 1200 + 400 * n + 200 * i;
        scheduleMessageUpdate(copyOf(outgoing[static_cast<size_t>(i)], SendMessageState::Sent,
                                     allStatuses(recipientCount, MessageDeliveryStatus::Sent),
                                     now + static_cast<uint64_t>((1200 + 400 * n + 200 * i) / 1000)),
                              at);
    }
    for (long i = 0; i < n; ++i) {
        const long at = d + 2200 + 600 * n + 200 * i;
        scheduleMessageUpdate(copyOf(outgoing[static_cast<size_t>(i)], SendMessageState::Sent,
                                     allStatuses(recipientCount, MessageDeliveryStatus::Delivered),
                                     now + static_cast<uint64_t>((2200 + 600 * n + 200 * i) / 1000)),
                              at);
    }
    log.infoWithVersion(Prefix + "sendMessage: ret = " + MessagingUtils::Join(ids, ","));
    return ids;
}

std::future<Enums::SendMessageState> KrMessagingClientTest::getSendMessageStateAsync(const std::string& messageId)
{
    const std::string op = "getSendMessageStateAsync";
    Logger::getInstance().infoWithVersion(Prefix + op + ": messageId = " + messageId);
    requireId(op, "MessageId", messageId);
    auto ret = [op](SendMessageState state) {
        Logger::getInstance().infoWithVersion(Prefix + op + ": ret = " +
                                              Utils::Translate::SendMessageStateToString(state));
        return state;
    };
    return startScripted<SendMessageState>(
        op, getActionResult("GS"), [this, messageId, ret] { return ret(getSendMessageState(messageId)); },
        [ret] { return ret(SendMessageState::Unknown); });
}

} // namespace KorvelMessaging
