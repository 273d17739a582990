#pragma once

#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace KorvelVisualVoicemail::Data {

// The audio file of a voicemail or greeting, as the host sees it.
class KORVEL_VVM_API KrAttachment {
public:
    // Content types accepted for the audio of a new greeting.
    static const std::vector<std::string> ValidContentTypes;

    KrAttachment();
    KrAttachment(const std::string& id, const std::string& path, const std::string& filename,
                 const std::string& contentType, std::uint32_t size, const std::string& contentId);
    KrAttachment(const KrAttachment&);
    KrAttachment& operator=(const KrAttachment&);
    virtual ~KrAttachment();

    const std::string& getId() const { return mId; }
    // The directory in which the file is stored.
    const std::string& getPath() const { return mPath; }
    const std::string& getFilename() const { return mFilename; }
    const std::string& getContentType() const { return mContentType; }
    std::uint32_t getSize() const { return mSize; }
    // The id of the voicemail or greeting the file belongs to.
    const std::string& getContentId() const { return mContentId; }

    std::string toString() const;

private:
    std::string mId;
    std::string mPath;
    std::string mFilename;
    std::string mContentType;
    std::uint32_t mSize = 0;
    std::string mContentId;
};

KORVEL_VVM_API std::ostream& operator<<(std::ostream& out, const KrAttachment& attachment);

} // namespace KorvelVisualVoicemail::Data
