// The account settings row and the attachment rows and files of the voicemail store.
#include "voicemail/db/DbManager.h"

#include "common/CryptoUtils.h"

#include "voicemail/api/CryptoUtils.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/db/DbStatements.h"
#include "voicemail/db/DbSupport.h"

#include "common/DbStatementCache.h"

#include <Poco/Data/DataException.h>
#include <Poco/Tuple.h>

using namespace Poco::Data::Keywords;
using KorvelVisualVoicemail::Utils::CryptoUtils;
using KorvelVisualVoicemail::Data::KrAttachmentInternal;
using KorvelVisualVoicemail::Data::StatusConfig;
using KorvelVisualVoicemail::Db::DbSupport::flag;
using KorvelVisualVoicemail::Db::DbSupport::onSession;

namespace KorvelVisualVoicemail::Db {

namespace {

using StatusConfigRow = Poco::Tuple<int, int, int, int, int, std::string, int, std::string, std::string, int,
                                    std::string, std::string, std::string, int, int, int, int, int, std::string>;
using Korvel::Shared::CachedStatement;
using Korvel::Shared::SessionStatements;

using AttachmentRow = Poco::Tuple<std::string, std::string, std::string, std::string, Poco::Int64, std::string,
                                  std::string>;

KrAttachmentInternal toAttachment(const AttachmentRow& row)
{
    KrAttachmentInternal attachment;
    attachment.setId(row.get<0>());
    attachment.setPath(row.get<1>());
    attachment.setFilename(row.get<2>());
    attachment.setContentType(row.get<3>());
    attachment.setSize(static_cast<std::uint32_t>(row.get<4>()));
    attachment.setContentId(row.get<5>());
    attachment.setUid(VisualVoicemailUtils::StringToUInt(row.get<6>()));
    return attachment;
}

} // namespace

StatusConfig DbManager::getStatusConfig()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    StatusConfig config;
    Log::debug("DbManager::getStatusConfig:");
    Poco::Data::Session session = getDbSession();
    onSession(session, "getStatusConfig", 0, [&](Poco::Data::Session& s) {
        std::vector<StatusConfigRow> rows;
        s << Sql::SelectStatusConfig, into(rows), limit(1), now;
        if (rows.empty())
            return 0;
        const StatusConfigRow& row = rows.front();
        config.setClientType(static_cast<Enums::ClientType>(row.get<0>()));
        config.setEnvironmentType(static_cast<Enums::EnvironmentType>(row.get<1>()));
        config.setStatusProvisioningStatus(static_cast<Enums::StatusProvisioningStatus>(row.get<2>()));
        config.setStatusReturnCode(static_cast<Enums::StatusReturnCode>(row.get<3>()));
        config.setMessageDeviceType(static_cast<Enums::MessageDeviceType>(row.get<4>()));
        config.setServer(row.get<5>());
        config.setImapPort(row.get<6>());
        config.setImapUser(row.get<7>());
        config.setImapPassword(row.get<8>());
        config.setSmtpPort(row.get<9>());
        config.setSmtpUser(row.get<10>());
        config.setSmtpPassword(row.get<11>());
        config.setLanguages(row.get<12>());
        config.setGreetingLength(row.get<13>());
        config.setVoiceSignatureLength(row.get<14>());
        config.setCliDependentGreetingLength(row.get<15>());
        config.setPasswordLengthMin(row.get<16>());
        config.setPasswordLengthMax(row.get<17>());
        config.setGatewayUrl(row.get<18>());
        // A store without a key holds no password: they come from memory (see updateStatusConfig).
        // A plain store written before that rule keeps its own until the next update blanks them.
        if (!hasCryptoKey()) {
            if (row.get<8>().empty())
                config.setImapPassword(mImapPasswordInMemory);
            if (row.get<11>().empty())
                config.setSmtpPassword(mSmtpPasswordInMemory);
        }
        return 0;
    });
    Log::debug("DbManager::getStatusConfig: ret = " + config.toString());
    return config;
}

bool DbManager::updateStatusConfig(const StatusConfig& statusConfig)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::updateStatusConfig: statusConfig = " + statusConfig.toString());
    Poco::Data::Session session = getDbSession();
    const bool ret = onSession(session, "updateStatusConfig", false, [&](Poco::Data::Session& s) {
        // Without a store key the file is plain: the account passwords stay in memory only.
        const bool keepInMemory = !hasCryptoKey();
        const std::string imapPassword = keepInMemory ? std::string() : statusConfig.getImapPassword();
        const std::string smtpPassword = keepInMemory ? std::string() : statusConfig.getSmtpPassword();
        s << Sql::UpdateStatusConfig, bind(static_cast<int>(statusConfig.getClientType())),
            bind(static_cast<int>(statusConfig.getEnvironmentType())),
            bind(static_cast<int>(statusConfig.getStatusProvisioningStatus())),
            bind(static_cast<int>(statusConfig.getStatusReturnCode())),
            bind(static_cast<int>(statusConfig.getMessageDeviceType())), bind(statusConfig.getServerAsGiven()),
            bind(statusConfig.getImapPort()), bind(statusConfig.getImapUser()), bind(imapPassword),
            bind(statusConfig.getSmtpPort()), bind(statusConfig.getSmtpUser()), bind(smtpPassword),
            bind(statusConfig.getLanguages()), bind(statusConfig.getGreetingLength()),
            bind(statusConfig.getVoiceSignatureLength()), bind(statusConfig.getCliDependentGreetingLength()),
            bind(statusConfig.getPasswordLengthMin()), bind(statusConfig.getPasswordLengthMax()),
            bind(statusConfig.getGatewayUrl()), bind(Sql::StatusConfigKey), now;
        mImapPasswordInMemory = keepInMemory ? statusConfig.getImapPassword() : std::string();
        mSmtpPasswordInMemory = keepInMemory ? statusConfig.getSmtpPassword() : std::string();
        return true;
    });
    Log::debug(std::string("DbManager::updateStatusConfig: ret = ") + flag(ret));
    return ret;
}

void DbManager::insertDefaultStatusConfigImpl(Poco::Data::Session& session)
{
    const std::string empty;
    const int zero = 0;
    session << Sql::InsertStatusConfig, bind(Sql::StatusConfigKey), bind(static_cast<int>(mClientType)),
        bind(static_cast<int>(mEnvironmentType)), bind(static_cast<int>(Enums::StatusProvisioningStatus::Unknown)),
        bind(static_cast<int>(Enums::StatusReturnCode::SystemError)), bind(zero), bind(empty), bind(zero),
        bind(empty), bind(empty), bind(zero), bind(empty), bind(empty), bind(empty), bind(zero), bind(zero),
        bind(zero), bind(zero), bind(zero), bind(empty), now;
    mImapPasswordInMemory.clear();
    mSmtpPasswordInMemory.clear();
}

// ---- Attachments ----

bool DbManager::addAttachment(const KrAttachmentInternal& attachment)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::addAttachment: attachment = " + attachment.toString());
    const bool ret = addAttachmentImpl(attachment);
    Log::debug(std::string("DbManager::addAttachment: ret = ") + flag(ret));
    return ret;
}

namespace {

std::string attachmentValues(const std::string& attachmentId, const std::string& path, const std::string& filename,
                             const std::string& contentType, std::uint32_t size, const std::string& contentId,
                             std::uint32_t uid)
{
    return "attachmentId = " + attachmentId + ", path = " + path + ", filename = " + filename + ", contentType = "
        + contentType + ", size = " + std::to_string(size) + ", contentId = " + contentId
        + ", uid = " + std::to_string(uid);
}

} // namespace

bool DbManager::updateAttachment(const std::string& attachmentId, const std::string& path,
                                 const std::string& filename, const std::string& contentType, std::uint32_t size,
                                 const std::string& contentId, std::uint32_t uid)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::updateAttachment: "
               + attachmentValues(attachmentId, path, filename, contentType, size, contentId, uid));
    const bool ret = updateAttachmentImpl(attachmentId, path, filename, contentType, size, contentId, uid);
    Log::debug(std::string("DbManager::updateAttachment: ret = ") + flag(ret));
    return ret;
}

bool DbManager::deleteAttachment(const std::string& attachmentId)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::deleteAttachment: attachmentId = " + attachmentId);
    const bool ret = deleteAttachmentImpl(attachmentId);
    Log::debug(std::string("DbManager::deleteAttachment: ret = ") + flag(ret));
    return ret;
}

KrAttachmentInternal DbManager::getAttachment(const std::string& attachmentId)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::getAttachment: attachmentId = " + attachmentId);
    KrAttachmentInternal ret = getAttachmentImpl(Sql::SelectAttachmentById, attachmentId);
    Log::debug("DbManager::getAttachment: ret = " + ret.toString());
    return ret;
}

KrAttachmentInternal DbManager::getAttachmentForGreeting(std::uint32_t uid)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::getAttachmentForGreeting: uid = " + std::to_string(uid));
    KrAttachmentInternal ret = getAttachmentImpl(Sql::SelectAttachmentForGreeting, std::to_string(uid));
    Log::debug("DbManager::getAttachmentForGreeting: ret = " + ret.toString());
    return ret;
}

KrAttachmentInternal DbManager::getAttachmentForVoicemail(std::uint32_t uid)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::getAttachmentForVoicemail: uid = " + std::to_string(uid));
    KrAttachmentInternal ret = getAttachmentImpl(Sql::SelectAttachmentForVoicemail, std::to_string(uid));
    Log::debug("DbManager::getAttachmentForVoicemail: ret = " + ret.toString());
    return ret;
}

bool DbManager::addAttachmentImpl(const KrAttachmentInternal& attachment)
{
    Log::debug("DbManager::addAttachmentImpl: attachment = " + attachment.toString());
    Poco::Data::Session session = getDbSession();
    const bool ret = onSession(session, "addAttachmentImpl", false, [&](Poco::Data::Session& s) {
        SessionStatements statements(s);
        CachedStatement insert(statements, Sql::InsertAttachment);
        insert.bind(1, attachment.getId())
            .bind(2, attachment.getPath())
            .bind(3, attachment.getFilename())
            .bind(4, attachment.getContentType())
            .bind(5, static_cast<Poco::Int64>(attachment.getSize()))
            .bind(6, attachment.getContentId())
            .bind(7, std::to_string(attachment.getUid()))
            .run();
        return true;
    });
    Log::debug(std::string("DbManager::addAttachmentImpl: ret = ") + flag(ret));
    return ret;
}

bool DbManager::updateAttachmentImpl(const std::string& attachmentId, const std::string& path,
                                     const std::string& filename, const std::string& contentType, std::uint32_t size,
                                     const std::string& contentId, std::uint32_t uid)
{
    Log::debug("DbManager::updateAttachmentImpl: "
               + attachmentValues(attachmentId, path, filename, contentType, size, contentId, uid));
    Poco::Data::Session session = getDbSession();
    const bool ret = onSession(session, "updateAttachmentImpl", false, [&](Poco::Data::Session& s) {
        SessionStatements statements(s);
        CachedStatement update(statements, Sql::UpdateAttachment);
        update.bind(1, path)
            .bind(2, filename)
            .bind(3, contentType)
            .bind(4, static_cast<Poco::Int64>(size))
            .bind(5, contentId)
            .bind(6, std::to_string(uid))
            .bind(7, attachmentId)
            .run();
        return true;
    });
    Log::debug(std::string("DbManager::updateAttachmentImpl: ret = ") + flag(ret));
    return ret;
}

bool DbManager::deleteAttachmentImpl(const std::string& attachmentId, Poco::Data::Session* given)
{
    Log::debug("DbManager::deleteAttachmentImpl: attachmentId = " + attachmentId);
    Poco::Data::Session session = given ? *given : getDbSession();
    const bool ret = onSession(session, "deleteAttachmentImpl", false, [&](Poco::Data::Session& s) {
        s << Sql::DeleteAttachment, bind(attachmentId), now;
        return true;
    });
    Log::debug(std::string("DbManager::deleteAttachmentImpl: ret = ") + flag(ret));
    return ret;
}

KrAttachmentInternal DbManager::getAttachmentImpl(const std::string& selectSql, const std::string& idStr,
                                                  Poco::Data::Session* given)
{
    Log::debug("DbManager::getAttachmentImpl: idStr = " + idStr);
    Poco::Data::Session session = given ? *given : getDbSession();
    KrAttachmentInternal ret =
        onSession(session, "getAttachmentImpl", KrAttachmentInternal(), [&](Poco::Data::Session& s) {
            SessionStatements statements(s);
            CachedStatement select(statements, selectSql.c_str());
            select.bind(1, idStr);
            if (!select.step())
                return KrAttachmentInternal();
            const KrAttachmentInternal found = toAttachment(AttachmentRow(select.text(0), select.text(1),
                                                                          select.text(2), select.text(3),
                                                                          select.number(4), select.text(5),
                                                                          select.text(6)));
            if (select.step())
                throw Poco::Data::ExtractException("value already extracted");
            return found;
        });
    Log::debug("DbManager::getAttachmentImpl: ret = " + ret.toString());
    return ret;
}

std::vector<KrAttachmentInternal> DbManager::getAllAttachmentsImpl(Poco::Data::Session* given)
{
    Log::debug("DbManager::getAllAttachmentsImpl:");
    Poco::Data::Session session = given ? *given : getDbSession();
    std::vector<KrAttachmentInternal> ret = onSession(
        session, "getAllAttachmentsImpl", std::vector<KrAttachmentInternal>(), [&](Poco::Data::Session& s) {
            std::vector<AttachmentRow> rows;
            s << Sql::SelectAllAttachments, into(rows), now;
            std::vector<KrAttachmentInternal> attachments;
            for (const AttachmentRow& row : rows)
                attachments.push_back(toAttachment(row));
            return attachments;
        });
    Log::debug("DbManager::getAllAttachmentsImpl: ret size = " + std::to_string(ret.size()));
    return ret;
}

// ---- Attachment files ----

std::string DbManager::readAttachmentFile(const std::string& directory, const std::string& filename) const
{
    if (hasCryptoKey()) {
        try {
            const std::vector<unsigned char> plain = CryptoUtils::DecryptFile(directory, filename, mCryptoKey);
            return std::string(plain.begin(), plain.end());
        } catch (const std::logic_error&) {
            // Logged by the decryption; an unreadable file gives no content.
            return {};
        }
    }
    const VisualVoicemailUtils::Bytes plain = VisualVoicemailUtils::ReadFileContent(directory, filename);
    return std::string(plain.begin(), plain.end());
}

bool DbManager::writeAttachmentFile(const std::string& content, const std::string& directory,
                                    const std::string& filename) const
{
    if (hasCryptoKey())
        return CryptoUtils::EncryptContentToFile(content, directory, filename, mCryptoKey);
    return VisualVoicemailUtils::StoreAttachmentContent(VisualVoicemailUtils::Bytes(content.begin(), content.end()),
                                                        directory, filename);
}

std::unique_ptr<Korvel::Shared::FileKeyReserve> DbManager::reserveFileKeys(std::size_t count) const
{
    if (!hasCryptoKey() || count == 0)
        return nullptr;
    return std::make_unique<Korvel::Shared::FileKeyReserve>(mCryptoKey, count);
}

bool DbManager::copyAttachFile(const std::string& sourceDirectory, const std::string& sourceFilename,
                               const std::string& targetDirectory, const std::string& targetFilename) const
{
    if (hasCryptoKey()) {
        try {
            return CryptoUtils::EncryptFileSave(sourceDirectory, sourceFilename, mCryptoKey, targetDirectory,
                                                targetFilename);
        } catch (const std::logic_error&) {
            // Logged by the encryption.
            return false;
        }
    }
    return VisualVoicemailUtils::CopyFile(sourceDirectory, sourceFilename, targetDirectory, targetFilename);
}

} // namespace KorvelVisualVoicemail::Db
