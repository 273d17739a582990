#pragma once

#include "messaging/api/NimEnums.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace KorvelMessaging {
namespace Nim {

// One payload part (picture, video, audio clip or contact card) of a cloud-store multimedia message.
class NimMmsPayload {
public:
    NimMmsPayload() = default;
    NimMmsPayload(const NimMmsPayload&) = default;
    NimMmsPayload& operator=(const NimMmsPayload&) = default;
    virtual ~NimMmsPayload() = default;

    Enums::NimAttachmentType getType() const { return type; }
    const std::string& getMimeType() const { return mimeType; }
    const std::string& getUrl() const { return url; }
    int32_t getSize() const { return size; }
    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    const std::string& getFileName() const { return fileName; }
    const std::string& getThumbnail() const { return thumbnail; }
    void setType(Enums::NimAttachmentType value) { type = value; }
    void setMimeType(const std::string& value) { mimeType = value; }
    void setUrl(const std::string& value) { url = value; }
    void setSize(int32_t value) { size = value; }
    void setWidth(int32_t value) { width = value; }
    void setHeight(int32_t value) { height = value; }
    void setFileName(const std::string& value) { fileName = value; }
    void setThumbnail(const std::string& value) { thumbnail = value; }

    // The thumbnail data is never printed, only whether there is one.
    std::string toString() const;

private:
    Enums::NimAttachmentType type = Enums::NimAttachmentType::Unknown;
    std::string mimeType;
    std::string url;
    int32_t size = -1;
    int32_t width = -1;
    int32_t height = -1;
    std::string fileName;
    std::string thumbnail;
};

std::ostream& operator<<(std::ostream& out, const NimMmsPayload& payload);

} // namespace Nim
} // namespace KorvelMessaging
