// The voicemail, attachment and greeting operations of the client.
#include "voicemail/api/KrVisualVoicemailClient.h"

#include "voicemail/api/Logger.h"
#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/db/DbManager.h"

#include <ctime>
#include <stdexcept>

namespace KorvelVisualVoicemail {

namespace {

const std::string P = "KrVisualVoicemailClient::";

void infoWithVersion(const std::string& text) { Utils::Logger::getInstance().infoWithVersion(text); }
std::string prefix(ClientOperation operation) { return P + ClientOperationToString(operation); }
std::string f01(bool value) { return value ? "1" : "0"; }
Db::DbManager& store() { return *Db::DbManager::getInstance(); }
Imap::ImapConnectionManager& engine() { return *Imap::ImapConnectionManager::getInstance(); }

// Logs the error under the operation's prefix and throws it.
[[noreturn]] void refuse(ClientOperation operation, const std::string& text)
{
    Log::error(prefix(operation) + ": " + text);
    throw std::invalid_argument(text);
}

// The largest greeting recording accepted for upload.
constexpr std::uint64_t MaxGreetingFileBytes = 16 * 1024 * 1024;

KrVisualVoicemailClient::CancelFlag newFlag() { return std::make_shared<std::atomic<bool>>(false); }

Data::KrVoicemailInternal findVoicemail(ClientOperation operation, const std::string& id)
{
    Data::KrVoicemailInternal vm = store().getVoicemailMessage(id);
    if (!vm.hasId())
        refuse(operation, "Parameter verification error, voicemailMessageId invalid [" + id +
                              "], Voicemail message not found");
    Log::debug(prefix(operation) + ": vm = " + vm.toString());
    return vm;
}

Data::KrGreetingInternal findGreeting(ClientOperation operation, const std::string& id)
{
    Data::KrGreetingInternal g = store().getVoicemailGreeting(id);
    if (!g.hasId())
        refuse(operation, "Parameter verification error, voicemailGreetingId invalid [" + id + "], Greeting not found");
    return g;
}

} // namespace

void KrVisualVoicemailClient::idFrame(ClientOperation operation, const std::string& label, const std::string& id)
{
    // No client-state test: the Provisioned test answers for these operations.
    frame(operation, ": " + label + " = " + id, false, true);
    if (id.empty())
        refuse(operation, "Parameter validation error, " + label + " invalid [" + id + "], Cannot be empty");
}

void KrVisualVoicemailClient::attachmentFrame(ClientOperation operation, const std::string& attachmentId)
{
    frame(operation, ": attachmentId = " + attachmentId, true, false);
    if (attachmentId.rfind("VA_", 0) != 0)
        refuse(operation, "AttachmentId Invalid [" + attachmentId + "]");
}

// ---- Voicemails ----

std::future<bool> KrVisualVoicemailClient::deleteVoicemailMessageImpl(ClientOperation operation, const std::string& id,
                                                                      bool awaited)
{
    idFrame(operation, "voicemailMessageId", id);
    return launch([this, operation, id, awaited] {
        const Data::KrVoicemailInternal vm = findVoicemail(operation, id);
        bool ret = true;
        if (awaited) {
            const CancelFlag flag = newFlag();
            ret = awaitImap(operation, engine().deleteVoicemailAsync(vm.getUid(), flag), flag);
        } else {
            engine().submitDeleteVoicemailAsync(vm.getUid());
            infoWithVersion(prefix(operation) + ": back");
        }
        infoWithVersion(prefix(operation) + ": ret = " + f01(ret));
        return ret;
    });
}

std::future<bool> KrVisualVoicemailClient::markVoicemailMessageSeenImpl(ClientOperation operation,
                                                                        const std::string& id, bool awaited)
{
    idFrame(operation, "voicemailMessageId", id);
    return launch([this, operation, id, awaited] {
        const Data::KrVoicemailInternal vm = findVoicemail(operation, id);
        bool ret = false;
        if (!vm.isUnseenFlag()) {
            Log::warn(prefix(operation) + ": unseenFlag already cleared");
        } else if (awaited) {
            const CancelFlag flag = newFlag();
            ret = awaitImap(operation, engine().updateVoicemailSeenAsync(vm.getUid(), true, flag), flag);
        } else {
            engine().submitUpdateVoicemailSeenAsync(vm.getUid(), true);
            infoWithVersion(prefix(operation) + ": back");
            ret = true;
        }
        infoWithVersion(prefix(operation) + ": ret = " + f01(ret));
        return ret;
    });
}

std::future<bool> KrVisualVoicemailClient::submitDeleteVoicemailMessageAsync(const std::string& voicemailMessageId)
{
    return deleteVoicemailMessageImpl(ClientOperation::submitDeleteVoicemailMessageAsync, voicemailMessageId, false);
}

std::future<bool> KrVisualVoicemailClient::deleteVoicemailMessageAsync(const std::string& voicemailMessageId)
{
    return deleteVoicemailMessageImpl(ClientOperation::deleteVoicemailMessageAsync, voicemailMessageId, true);
}

std::future<bool> KrVisualVoicemailClient::submitMarkVoicemailMessageSeenAsync(const std::string& voicemailMessageId)
{
    return markVoicemailMessageSeenImpl(ClientOperation::submitMarkVoicemailMessageSeenAsync, voicemailMessageId,
                                        false);
}

std::future<bool> KrVisualVoicemailClient::markVoicemailMessageSeenAsync(const std::string& voicemailMessageId)
{
    return markVoicemailMessageSeenImpl(ClientOperation::markVoicemailMessageSeenAsync, voicemailMessageId, true);
}

std::future<std::vector<Data::KrVoicemail>> KrVisualVoicemailClient::getVoicemailMessagesAsync(
    std::uint64_t notBeforeTimestampSecs, std::uint64_t notAfterTimestampSecs, Enums::TimestampType timestampType,
    Enums::OrderByType orderByType)
{
    const ClientOperation operation = ClientOperation::getVoicemailMessagesAsync;
    frame(operation,
          ": notBeforeTimestampSecs = " + std::to_string(notBeforeTimestampSecs) + ", notAfterTimestampSecs = " +
              std::to_string(notAfterTimestampSecs) + ", timestampType = " +
              Utils::Translate::TimestampTypeToString(timestampType) + ", orderByType = " +
              Utils::Translate::OrderByTypeToString(orderByType),
          true, false);
    const std::string error = KrVisualVoicemailClientBase::validateVoicemailMessagesParameters(
        notBeforeTimestampSecs, notAfterTimestampSecs, timestampType, orderByType);
    if (!error.empty())
        refuse(operation, "Parameter validation error, " + error);
    return launch([=] {
        std::vector<Data::KrVoicemail> list;
        for (const Data::KrVoicemailInternal& row :
             store().getVoicemails(notBeforeTimestampSecs, notAfterTimestampSecs, timestampType, orderByType))
            list.push_back(row.toKrVoicemail());
        infoWithVersion(prefix(operation) + ": ret = " + VisualVoicemailUtils::ToString(list, ","));
        return list;
    });
}

std::future<std::int32_t> KrVisualVoicemailClient::getUnseenVoicemailMessageCountAsync()
{
    const ClientOperation operation = ClientOperation::getUnseenVoicemailMessageCountAsync;
    frame(operation, ":", true, false);
    return launch([=] {
        const std::int32_t count = store().getUnseenVoicemailMessageCount();
        infoWithVersion(prefix(operation) + ": ret = " + std::to_string(count));
        return count;
    });
}

// ---- Attachments ----

std::future<Data::KrAttachment> KrVisualVoicemailClient::getAttachmentAsync(const std::string& attachmentId)
{
    const ClientOperation operation = ClientOperation::getAttachmentAsync;
    attachmentFrame(operation, attachmentId);
    return launch([=] {
        const Data::KrAttachmentInternal row = store().getAttachment(attachmentId);
        if (!row.hasId())
            refuse(operation, "AttachmentId Not Found [" + attachmentId + "]");
        const Data::KrAttachment attachment = row.toKrAttachment();
        infoWithVersion(prefix(operation) + ": ret = " + attachment.toString());
        return attachment;
    });
}

std::future<IKrVisualVoicemailClient::Bytes> KrVisualVoicemailClient::getAttachmentContentAsync(
    const std::string& attachmentId)
{
    const ClientOperation operation = ClientOperation::getAttachmentContentAsync;
    attachmentFrame(operation, attachmentId);
    return launch([=] {
        const Data::KrAttachmentInternal row = store().getAttachment(attachmentId);
        if (!row.hasId())
            refuse(operation, "AttachmentId Not Found [" + attachmentId + "]");
        if (row.getFilename().empty())
            refuse(operation, "Attachment Not Valid [" + attachmentId + "]");
        const std::string content = store().readAttachmentFile(row.getPath(), row.getFilename());
        if (content.empty())
            refuse(operation, "Attachment Not Found [" + attachmentId + "]");
        infoWithVersion(prefix(operation) + ": ret size = " + std::to_string(content.size()));
        return Bytes(content.begin(), content.end());
    });
}

// ---- Greetings ----

std::future<std::vector<Data::KrGreeting>> KrVisualVoicemailClient::getVoicemailGreetingsAsync()
{
    const ClientOperation operation = ClientOperation::getVoicemailGreetingsAsync;
    frame(operation, ":", true, false);
    return launch([=] {
        std::vector<Data::KrGreeting> list;
        for (const Data::KrGreetingInternal& row : store().getAllVoicemailGreetings())
            list.push_back(row.toKrGreeting());
        infoWithVersion(prefix(operation) + ": ret = " + VisualVoicemailUtils::ToString(list, ","));
        return list;
    });
}

std::future<bool> KrVisualVoicemailClient::setVoicemailNewGreetingActiveImpl(ClientOperation operation,
                                                                             Enums::GreetingType greetingType,
                                                                             GreetingMap greetingMap,
                                                                             bool deleteGreetingsOfSameTypeFlag,
                                                                             bool awaited)
{
    frame(operation,
          ": greetingType = " + Utils::Translate::GreetingTypeToString(greetingType) + ", greetingMap = " +
              VisualVoicemailUtils::ToString(greetingMap, ",") + ", deleteGreetingsOfSameTypeFlag = " +
              f01(deleteGreetingsOfSameTypeFlag),
          false, true);
    const std::string error = mHelper->validateNewGreetingParameters(greetingType, greetingMap);
    if (!error.empty())
        refuse(operation, "Parameter validation error, " + error);
    return launch([this, operation, greetingType, greetingMap, deleteGreetingsOfSameTypeFlag, awaited] {
        const std::string attachmentId =
            VisualVoicemailUtils::GenerateAttachmentId(static_cast<std::uint64_t>(std::time(nullptr)));
        const std::string dataPath = greetingMap.at(Enums::GreetingKey::DataPath);
        const std::string dataFile = greetingMap.at(Enums::GreetingKey::DataFile);
        const std::string contentType = greetingMap.at(Enums::GreetingKey::ContentType);
        const std::string contentDuration = greetingMap.at(Enums::GreetingKey::ContentDuration);
        const std::string filename = attachmentId + VisualVoicemailUtils::GetAttachmentFileName(contentType);
        const std::string directory = getAttachmentDirectory();
        // The upload is read whole and sent Base64-encoded, and the stored size is 32 bits: a greeting
        // is a short recording, far below this bound.
        if (VisualVoicemailUtils::FileSize(VisualVoicemailUtils::GetFullPath(dataPath, dataFile)) >
            MaxGreetingFileBytes) {
            Log::error(prefix(operation) + ": Internal error, Processing inputs, Data file too large");
            throw std::logic_error("Internal error: Processing inputs, Data file too large");
        }
        // Without a folder of its own the copy would land beside the host's recording.
        if (directory.empty() || !store().copyAttachFile(dataPath, dataFile, directory, filename)) {
            Log::error(prefix(operation) + ": Internal error, Processing inputs, Cannot copy data file");
            throw std::logic_error("Internal error: Processing inputs, Cannot copy data file");
        }
        const Imap::ImapConnectionManager::HeaderMap headers{
            {"X-CNS-Greeting-Type", VisualVoicemailUtils::GetGreetingTypeHeaderValue(greetingType)},
            {"Subject", VisualVoicemailUtils::GetGreetingSubject(greetingType)},
            {"MIME-Version", "1.0"},
            {"Message-ID", VisualVoicemailUtils::GenerateMessageId()},
            {"Content-Duration", contentDuration}};
        const Imap::ImapConnectionManager::HeaderMap partHeaders{{"Content-Type", contentType},
                                                                 {"Content-Transfer-Encoding", "base64"}};
        bool ret = true;
        if (awaited) {
            const CancelFlag flag = newFlag();
            ret = awaitImap(operation,
                            engine().newGreetingActiveAsync(attachmentId, headers, directory, filename, partHeaders,
                                                            deleteGreetingsOfSameTypeFlag, flag),
                            flag);
        } else {
            engine().submitNewGreetingActiveAsync(attachmentId, headers, directory, filename, partHeaders,
                                                  deleteGreetingsOfSameTypeFlag);
        }
        infoWithVersion(prefix(operation) + ": ret = " + f01(ret));
        return ret;
    });
}

std::future<bool> KrVisualVoicemailClient::submitSetVoicemailNewGreetingActiveAsync(Enums::GreetingType greetingType,
                                                                                    GreetingMap greetingMap,
                                                                                    bool deleteGreetingsOfSameTypeFlag)
{
    return setVoicemailNewGreetingActiveImpl(ClientOperation::submitSetVoicemailNewGreetingActiveAsync, greetingType,
                                             greetingMap, deleteGreetingsOfSameTypeFlag, false);
}

std::future<bool> KrVisualVoicemailClient::setVoicemailNewGreetingActiveAsync(Enums::GreetingType greetingType,
                                                                              GreetingMap greetingMap,
                                                                              bool deleteGreetingsOfSameTypeFlag)
{
    return setVoicemailNewGreetingActiveImpl(ClientOperation::setVoicemailNewGreetingActiveAsync, greetingType,
                                             greetingMap, deleteGreetingsOfSameTypeFlag, true);
}

std::future<bool> KrVisualVoicemailClient::setVoicemailGreetingActiveImpl(ClientOperation operation,
                                                                          const std::string& id, bool awaited)
{
    idFrame(operation, "voicemailGreetingId", id);
    return launch([this, operation, id, awaited] {
        const Data::KrGreetingInternal g = findGreeting(operation, id);
        Log::debug(prefix(operation) + ": g = " + g.toString());
        bool ret = false;
        if (g.getActiveFlag()) {
            Log::warn(prefix(operation) + ": greeting already active");
        } else if (awaited) {
            const CancelFlag flag = newFlag();
            ret = awaitImap(operation, engine().updateGreetingActiveAsync(g.getUid(), g.getId(), true, flag), flag);
        } else {
            engine().submitUpdateGreetingActiveAsync(g.getUid(), g.getId(), true);
            infoWithVersion(prefix(operation) + ": back");
            ret = true;
        }
        infoWithVersion(prefix(operation) + ": ret = " + f01(ret));
        return ret;
    });
}

std::future<bool> KrVisualVoicemailClient::deleteVoicemailGreetingImpl(ClientOperation operation,
                                                                       const std::string& id, bool awaited)
{
    idFrame(operation, "voicemailGreetingId", id);
    return launch([this, operation, id, awaited] {
        const Data::KrGreetingInternal g = findGreeting(operation, id);
        if (g.getType() == Enums::GreetingType::PhoneNumber)
            refuse(operation, "Parameter verification error, voicemailGreetingId invalid [" + id +
                                  "], GreetingType PhoneNumber cannot be deleted");
        Log::debug(prefix(operation) + ": g = " + g.toString());
        bool ret = true;
        if (awaited) {
            const CancelFlag flag = newFlag();
            ret = awaitImap(operation, engine().deleteGreetingAsync(g.getUid(), flag), flag);
        } else {
            engine().submitDeleteGreetingAsync(g.getUid());
            infoWithVersion(prefix(operation) + ": back");
        }
        infoWithVersion(prefix(operation) + ": ret = " + f01(ret));
        return ret;
    });
}

std::future<bool> KrVisualVoicemailClient::submitSetVoicemailGreetingActiveAsync(const std::string& voicemailGreetingId)
{
    return setVoicemailGreetingActiveImpl(ClientOperation::submitSetVoicemailGreetingActiveAsync, voicemailGreetingId,
                                          false);
}

std::future<bool> KrVisualVoicemailClient::setVoicemailGreetingActiveAsync(const std::string& voicemailGreetingId)
{
    return setVoicemailGreetingActiveImpl(ClientOperation::setVoicemailGreetingActiveAsync, voicemailGreetingId, true);
}

std::future<bool> KrVisualVoicemailClient::submitDeleteVoicemailGreetingAsync(const std::string& voicemailGreetingId)
{
    return deleteVoicemailGreetingImpl(ClientOperation::submitDeleteVoicemailGreetingAsync, voicemailGreetingId, false);
}

std::future<bool> KrVisualVoicemailClient::deleteVoicemailGreetingAsync(const std::string& voicemailGreetingId)
{
    return deleteVoicemailGreetingImpl(ClientOperation::deleteVoicemailGreetingAsync, voicemailGreetingId, true);
}

} // namespace KorvelVisualVoicemail
