// Conversation-wide changes of the cloud store (read, delivered, deleted up to a time) and the
// switch of the account's storage to the cloud store.
#include "messaging/nim/NimAgent.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/api/Utils/Translate.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/NimConnectionManager.h"
#include "messaging/nim/ProvisionUtils.h"

namespace KorvelMessaging {
namespace Nim {

using Utils::Logger;

namespace {

Logger& log() { return Logger::getInstance(); }
bool debugEnabled() { return Logger::isLevelEnabledStatic(Enums::LogLevel::Debug); }
Db::DbManager* db() { return Db::DbManager::getInstance(); }

// A message sent at or before the second of the time (ms) is affected; a negative time affects none.
bool upTo(const Data::KrMail& mail, int64_t timeOfLastMessage)
{
    return timeOfLastMessage >= 0 && mail.getInitialTimeSecs() <= static_cast<uint64_t>(timeOfLastMessage / 1000);
}

std::string statusText(Enums::MessageDeliveryStatus status)
{
    return std::to_string(static_cast<int>(status));
}

// One status per recipient of the row: the given one for the matching recipient, else the stored
// one at that position, else fallback(recipient). False when the row has no recipient.
template <class Matches, class Fallback>
bool rebuildDeliveryStatus(Data::KrMail& mail, Enums::MessageDeliveryStatus status, Matches matches,
                           Fallback fallback)
{
    std::vector<std::string> recipients;
    for (const std::string& r : MessagingUtils::Split(mail.getMailTo(), ","))
        if (!r.empty())
            recipients.push_back(r);
    if (recipients.empty())
        return false;
    const auto stored = mail.getDeliveryStatusList();
    std::vector<std::string> chosen;
    for (size_t i = 0; i < recipients.size(); ++i)
        chosen.push_back(matches(recipients[i]) ? statusText(status)
                                                : i < stored.size() ? statusText(stored[i])
                                                                    : fallback(recipients[i]));
    mail.setDeliveryStatus(MessagingUtils::Join(chosen, ","));
    return true;
}

} // namespace

void NimAgent::applyNimConversationReadStatus(const std::string& groupId, int64_t timeOfLastMessage)
{
    const std::string p = prefix("NimGetMessagesAgent", "applyNimConversationReadStatus");
    log().debug(p + ": groupId = " + groupId + ", timeOfLastMessage = " + std::to_string(timeOfLastMessage));
    const Data::KrConv conv = db()->getConvByGroupId(groupId);
    if (!conv.isValid()) {
        log().warn(p + ": conv does not exist");
        return;
    }
    if (debugEnabled())
        log().debug(p + ": groupId = " + groupId + ", conv = " + conv.toString());
    for (const Data::KrMail& mail : db()->getMailForConv(conv.getId(), Enums::TimestampType::Initial,
                                                         Enums::OrderByType::Ascending, 0)) {
        if (mail.getRead())
            continue;
        if (debugEnabled())
            log().debug(p + ": message = " + mail.toString());
        if (!upTo(mail, timeOfLastMessage) || !mail.hasMessageId())
            continue;
        mergeAndReport(mail.getMessageId(), [](Data::KrMail& stored) {
            if (stored.getRead())
                return false;
            stored.setRead(true);
            return true;
        });
    }
}

void NimAgent::applyNimConversationDeleteStatus(const std::string& groupId, int64_t timeOfLastMessage)
{
    const std::string p = prefix("NimGetMessagesAgent", "applyNimConversationDeleteStatus");
    log().debug(p + ": groupId = " + groupId + ", timeOfLastMessage = " + std::to_string(timeOfLastMessage));
    const Data::KrConv conv = db()->getConvByGroupId(groupId);
    if (!conv.isValid())
        return;
    if (debugEnabled())
        log().debug(p + ": groupId = " + groupId + ", conv = " + conv.toString());
    for (const Data::KrMail& mail : db()->getMailForConv(conv.getId(), Enums::TimestampType::Initial,
                                                         Enums::OrderByType::Ascending, 0)) {
        if (debugEnabled())
            log().debug(p + ": message = " + mail.toString());
        if (upTo(mail, timeOfLastMessage))
            processDeleteMessage(mail);
    }
}

void NimAgent::applyNimConversationDeliveryStatus(Enums::MessageDeliveryStatus status, const std::string& groupId,
                                                  const std::string& senderId, int64_t timeOfLastMessage)
{
    const std::string p = prefix("NimGetMessagesAgent", "applyNimConversationDeliveryStatus");
    log().debug(p + ": deliveryStatus = " + Utils::Translate::MessageDeliveryStatusToString(status) +
                ", groupId = " + groupId + ", senderId = " + senderId +
                ", timeOfLastMessage = " + std::to_string(timeOfLastMessage));
    const Data::KrConv conv = db()->getConvByGroupId(groupId);
    if (!conv.isValid()) {
        log().warn(p + ": conv does not exist");
        return;
    }
    if (debugEnabled())
        log().debug(p + ": conv = " + conv.toString());
    // The request is made before any row is locked.
    const auto profiles = Utils::ProvisionUtils::getInstance()->getNimSubscribers({senderId}).getSubscribers();
    if (profiles.empty()) {
        log().warn(p + ": unable to get subscriber data");
        return;
    }
    const auto profile = profiles.find(senderId);
    const std::string recipient =
        profile == profiles.end() ? std::string() : MessagingUtils::StripCountryCode(profile->second.mdn);
    if (recipient.empty()) {
        log().warn(p + ": unknown subscriber");
        return;
    }
    const std::string mdn = MessagingUtils::GetMdn();
    for (const Data::KrMail& mail : db()->getMailForConv(conv.getId(), Enums::TimestampType::Initial,
                                                         Enums::OrderByType::Ascending, 0)) {
        if (mail.getMailFrom() != mdn)
            continue;
        if (debugEnabled())
            log().debug(p + ": message = " + mail.toString());
        if (!upTo(mail, timeOfLastMessage) || !mail.hasMessageId())
            continue;
        mergeAndReport(mail.getMessageId(), [&](Data::KrMail& stored) {
            const bool rebuilt = rebuildDeliveryStatus(
                stored, status, [&](const std::string& r) { return r == recipient; },
                [&](const std::string& r) { return r == mdn ? std::string("3") : std::string("1"); });
            if (!rebuilt)
                log().warn(p + ": message has no To");
            return rebuilt;
        });
    }
}

void NimAgent::applyNimConversationDeliveryStatus(Enums::MessageDeliveryStatus status, Data::KrMail mail,
                                                  const std::string& recipient)
{
    const std::string p = prefix("NimGetMessagesAgent", "applyNimConversationDeliveryStatus");
    log().debug(p + ": deliveryStatus = " + Utils::Translate::MessageDeliveryStatusToString(status) +
                ", message = " + mail.toString() + ", recipient = " + recipient);
    const auto rebuild = [&](Data::KrMail& row) {
        return rebuildDeliveryStatus(
            row, status, [&](const std::string& r) { return r == recipient; },
            [](const std::string&) { return std::string("0"); });
    };
    Data::KrMail given = mail;
    if (!rebuild(given)) {
        log().warn(p + ": message has no To");
        return;
    }
    // The stored row is rebuilt from its stored state under the store's lock; a row without a
    // message id names no stored message.
    if (mail.hasMessageId())
        mergeAndReport(mail.getMessageId(), rebuild);
}

void NimAgent::migrateToNim()
{
    const std::string p = prefix("NimGetMessagesAgent", "migrateToNim");
    log().debug(p + ":");
    if (MessagingUtils::IsNimStorage()) {
        log().debug(p + ": already using nim storage");
        return;
    }
    const bool migrated = Utils::ProvisionUtils::getInstance()->migrateToNim();
    log().debug(p + ": " + (migrated ? "1" : "0"));
    if (!migrated)
        return;
    if (NimConnectionManager* manager = NimConnectionManager::existingInstance())
        manager->submitSyncCommand();
}

} // namespace Nim
} // namespace KorvelMessaging
