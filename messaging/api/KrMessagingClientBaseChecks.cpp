// The checks of a message to send that the real and the simulated client share.

#include "messaging/api/Data/KrAttachment.h"
#include "messaging/api/Data/KrMimePart.h"
#include "messaging/api/KrMessagingClientBase.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"

#include <Poco/String.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace KorvelMessaging {

namespace {

bool isListed(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), Poco::toLower(value)) != list.end();
}

// A number is decimal digits only, so it can stand in lists, headers, documents and commands as
// it is.
bool isAcceptedNumber(const std::string& number)
{
    return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string valueOf(const KrMessagingClientBase::AttachmentDescription& description, const std::string& key)
{
    const auto found = description.find(key);
    return found == description.end() ? std::string() : found->second;
}

struct CheckedFile {
    std::string directory; // ends with the path separator
    std::string name;
    uint32_t size = 0;
};

enum class FileFault { Missing, NotAFile, Size, Access };

// The file a host named, checked: an existing regular file of 1 to MaxSizeBytes bytes. A fault is
// turned into a text by reasonOf (given the size, or the error's text) and thrown by refuse.
template <class ReasonOf, class Refuse>
CheckedFile checkedFile(const std::string& path, const ReasonOf& reasonOf, const Refuse& throwing)
{
    auto refuse = [&](FileFault fault, const std::string& detail) { throwing(reasonOf(fault, detail)); };
    CheckedFile checked;
    uint64_t size = 0;
    try {
        Poco::File file(path);
        if (!file.exists())
            refuse(FileFault::Missing, "");
        if (!file.isFile())
            refuse(FileFault::NotAFile, "");
        size = file.getSize();
        // The file itself, links and ".." resolved, so the copy reads the file checked here.
        const std::filesystem::path real = std::filesystem::canonical(path);
        checked.directory = Poco::Path::forDirectory(real.parent_path().string()).toString();
        checked.name = real.filename().string();
    } catch (const Poco::Exception& e) {
        refuse(FileFault::Access, e.displayText());
    } catch (const std::filesystem::filesystem_error& e) {
        refuse(FileFault::Access, e.code().message());
    }
    if (size == 0 || size > static_cast<uint64_t>(Data::KrAttachment::MaxSizeBytes))
        refuse(FileFault::Size, std::to_string(size));
    checked.size = static_cast<uint32_t>(size);
    return checked;
}

} // namespace

KrMessagingClientBase::ValidatedRecipients
KrMessagingClientBase::validateRecipients(const std::string& ownMdn, const std::vector<std::string>& recipients)
{
    const std::string p = "KrMessagingClient" + getName() + "::sendMessageInternal: ";
    Utils::Logger& log = Utils::Logger::getInstance();
    if (recipients.empty()) {
        log.error(p + "Recipients Empty");
        throw std::invalid_argument("Recipients Empty");
    }
    ValidatedRecipients result;
    result.participants.push_back(MessagingUtils::StripCountryCode(ownMdn));
    std::string seen = ",";
    std::string invalid;
    int invalidCount = 0;
    for (const std::string& r : recipients) {
        const std::string s = MessagingUtils::StripCountryCode(r);
        if (!isAcceptedNumber(s)) {
            ++invalidCount;
            if (!invalid.empty())
                invalid += ",";
            invalid += r;
        } else if (seen.find("," + s + ",") != std::string::npos) {
            log.warn(p + "Duplicate Valid Recipient Specified [" + r + "]");
        } else {
            seen += s + ",";
            result.recipients.push_back(s);
            result.participants.push_back(s);
            result.statuses.push_back(0);
        }
    }
    // Counted, not read from the text: an empty recipient leaves the text empty.
    if (invalidCount == 0)
        return result;
    const std::string what = std::string(invalidCount == 1 ? "Recipient" : "Recipients") + " Invalid [" + invalid + "]";
    log.error(p + what);
    throw std::invalid_argument(what);
}

std::vector<Data::KrAttach>
KrMessagingClientBase::validateAttachment(const std::vector<AttachmentDescription>* attachments)
{
    std::vector<Data::KrAttach> rows;
    if (!attachments)
        return rows;
    const std::string p = "KrMessagingClient" + getName() + "::sendMessageInternal: ";
    auto refuse = [&p](const std::string& what) {
        Utils::Logger::getInstance().error(p + what);
        throw std::invalid_argument(what);
    };
    // label: "data file path" or "thumbnail data file path"; sizeLabel: "attachment" or "thumbnail".
    auto checkFile = [&refuse](const std::string& path, const std::string& label, const std::string& sizeLabel) {
        auto reasonOf = [&](FileFault fault, const std::string& detail) -> std::string {
            switch (fault) {
            case FileFault::Missing:
                return "Invalid attachment: " + label + " does not exist";
            case FileFault::NotAFile:
                return "Invalid attachment: " + label + " is not a file";
            case FileFault::Size:
                return "Invalid attachment: " + sizeLabel + " size invalid [" + detail + "]";
            case FileFault::Access:
                break;
            }
            return "Invalid attachment: exception accessing " + label + ": " + detail;
        };
        return checkedFile(path, reasonOf, refuse);
    };

    int position = 0;
    for (const AttachmentDescription& description : *attachments) {
        ++position;
        const std::string contentType = valueOf(description, Data::KrAttachment::KeyContentType);
        const std::string dataFilePath = valueOf(description, Data::KrAttachment::KeyDataFilePath);
        const std::string thumbnailContentType = valueOf(description, Data::KrAttachment::KeyThumbnailContentType);
        const std::string thumbnailDataFilePath = valueOf(description, Data::KrAttachment::KeyThumbnailDataFilePath);
        if (contentType.empty())
            refuse("Invalid attachment: no content type specified");
        if (dataFilePath.empty())
            refuse("Invalid attachment: no data file path specified");
        if (thumbnailContentType.empty() != thumbnailDataFilePath.empty())
            refuse("Invalid attachment: thumbnail content type and data file path must either both be specified or "
                   "neither");
        const bool withThumbnail = !thumbnailContentType.empty();
        if (!isListed(Data::KrAttachment::ValidContentTypes, contentType))
            refuse("Invalid attachment: content type invalid [" + contentType + "]");
        if (withThumbnail && !isListed(Data::KrAttachment::ValidThumbnailContentTypes, thumbnailContentType))
            refuse("Invalid attachment: thumbnail content type invalid [" + thumbnailContentType + "]");
        const CheckedFile content = checkFile(dataFilePath, "data file path", "attachment");
        CheckedFile thumbnail;
        if (withThumbnail)
            thumbnail = checkFile(thumbnailDataFilePath, "thumbnail data file path", "thumbnail");

        Data::KrAttach row;
        row.setId(MessagingUtils::GenerateAttachmentId(0));
        row.setContentType(contentType);
        row.setPath(content.directory);
        row.setFilename(content.name);
        row.setContentId("attachment_" + std::to_string(position));
        Data::KrMimePart part;
        part.setContentType(contentType);
        row.setContentLocation(row.getContentId() + part.getFileName(false));
        row.setSize(content.size);
        if (withThumbnail) {
            row.setThumbnailContentType(thumbnailContentType);
            row.setThumbnailPath(thumbnail.directory);
            row.setThumbnailFilename(thumbnail.name);
            row.setThumbnailSize(thumbnail.size);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

Data::KrAttach KrMessagingClientBase::validateThumbnail(AttachmentDescription thumbnail)
{
    const std::string p = "KrMessagingClient" + getName() + "::storeAttachmentThumbnailAsync: ";
    auto refuse = [&p](const std::string& reason) {
        Utils::Logger::getInstance().error(p + "Invalid thumbnail: " + reason);
        throw std::invalid_argument("Invalid thumbnail: " + reason);
    };
    const std::string contentType = valueOf(thumbnail, Data::KrAttachment::KeyThumbnailContentType);
    const std::string dataFilePath = valueOf(thumbnail, Data::KrAttachment::KeyThumbnailDataFilePath);
    if (contentType.empty())
        refuse("no content type specified");
    if (dataFilePath.empty())
        refuse("no data file path specified");
    if (!isListed(Data::KrAttachment::ValidThumbnailContentTypes, contentType))
        refuse("content type invalid [" + contentType + "]");
    auto reasonOf = [](FileFault fault, const std::string& detail) -> std::string {
        switch (fault) {
        case FileFault::Missing:
            return "data file path does not exist";
        case FileFault::NotAFile:
            return "data file path is not a file";
        case FileFault::Size:
            return "size invalid [" + detail + "]";
        case FileFault::Access:
            break;
        }
        return "exception accessing: " + detail;
    };
    const CheckedFile file = checkedFile(dataFilePath, reasonOf, refuse);
    Data::KrAttach row;
    row.setThumbnailContentType(contentType);
    row.setThumbnailPath(file.directory);
    row.setThumbnailFilename(file.name);
    row.setThumbnailSize(file.size);
    return row;
}

} // namespace KorvelMessaging
