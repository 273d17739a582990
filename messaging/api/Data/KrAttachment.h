/*
 * Describes the attachment record that the library exports, together with the constants for
 * checking files before they become attachments. A record gets its identity and content details
 * from a constructor and has no setters for them; only the thumbnail details can be filled in or
 * replaced later. Copies are independent, since every member is held by value.
 */
#pragma once

#include "messaging/api/KorvelMessagingExport.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace KorvelMessaging::Data {

// One attachment file of a message, with its optional thumbnail.
class KORVEL_MESSAGING_API KrAttachment {
public:
    // Keys of the map with which a host describes an attachment to send or a thumbnail to store.
    static const std::string KeyContentType;
    static const std::string KeyDataFilePath;
    static const std::string KeyThumbnailContentType;
    static const std::string KeyThumbnailDataFilePath;
    // The largest accepted attachment or thumbnail file, in bytes (1 to this value are accepted).
    static const int32_t MaxSizeBytes;
    // Content types for the attachment file itself; thumbnails have the narrower list below.
    static const std::vector<std::string> ValidContentTypes;
    static const std::vector<std::string> ValidThumbnailContentTypes;

    // Gives empty texts and zero sizes, through the initializers of the members.
    KrAttachment();
    // For an attachment without a thumbnail, or one whose thumbnail is set later through the
    // setters.
    KrAttachment(std::string id, std::string path, std::string filename, std::string contentType, uint32_t size,
                 std::string messageId);
    KrAttachment(std::string id, std::string path, std::string filename, std::string contentType, uint32_t size,
                 std::string thumbnailPath, std::string thumbnailFilename, std::string thumbnailContentType,
                 uint32_t thumbnailSize, std::string messageId);
    // Declaring the copy operations without move operations means that moving a record copies its
    // strings.
    KrAttachment(const KrAttachment&);
    KrAttachment& operator=(const KrAttachment&);
    // Virtual, so an object of a derived class can be deleted through a pointer to this one.
    virtual ~KrAttachment();

    // The text getters return references into the record: they end with it, and a thumbnail
    // reference shows the new value after its setter runs.
    const std::string& getId() const { return id; }
    const std::string& getPath() const { return path; }
    const std::string& getFilename() const { return filename; }
    const std::string& getContentType() const;
    uint32_t getSize() const { return size; }
    const std::string& getThumbnailPath() const { return thumbnailPath; }
    const std::string& getThumbnailFilename() const { return thumbnailFilename; }
    const std::string& getThumbnailContentType() const { return thumbnailContentType; }
    uint32_t getThumbnailSize() const { return thumbnailSize; }
    const std::string& getMessageId() const { return messageId; }

    // The four thumbnail setters work independently, so a caller replacing a thumbnail has to
    // update path, filename, type and size together.
    void setThumbnailPath(const std::string& value) { thumbnailPath = value; }
    void setThumbnailFilename(const std::string& value) { thumbnailFilename = value; }
    void setThumbnailContentType(const std::string& value) { thumbnailContentType = value; }
    void setThumbnailSize(uint32_t value) { thumbnailSize = value; }

    std::string toString() const;

private:
    std::string id;
    std::string path;
    std::string filename;
    std::string contentType;
    uint32_t size = 0;
    std::string thumbnailPath;
    std::string thumbnailFilename;
    std::string thumbnailContentType;
    uint32_t thumbnailSize = 0;
    std::string messageId;
};

KORVEL_MESSAGING_API std::ostream& operator<<(std::ostream& out, const KrAttachment& attachment);

} // namespace KorvelMessaging::Data
