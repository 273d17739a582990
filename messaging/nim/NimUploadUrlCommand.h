#pragma once

#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/nim/NimCommand.h"

#include <string>

namespace KorvelMessaging {
namespace Nim {

// Asks the upload agent to upload the stored attachment aid of message mid to url.
class NimUploadUrlCommand : public NimCommand {
public:
    explicit NimUploadUrlCommand(Enums::NimCommandType commandType) : NimCommand(commandType) {}

    const std::string& getUrl() const { return url; }
    void setUrl(const std::string& value) { url = value; }
    const std::string& getContentType() const { return contentType; }
    void setContentType(const std::string& value) { contentType = value; }
    const std::string& getMid() const { return mid; }
    void setMid(const std::string& value) { mid = value; }
    const std::string& getAid() const { return aid; }
    void setAid(const std::string& value) { aid = value; }

    std::string toString() const override
    {
        return NimCommand::toString() + "[url=" + MessagingUtils::UrlForLog(url) + "][contentType=" + contentType + "][mid=" + mid +
            "][aid=" + aid + "]";
    }

protected:
    ~NimUploadUrlCommand() override = default;

private:
    std::string url;
    std::string contentType;
    std::string mid;
    std::string aid;
};

} // namespace Nim
} // namespace KorvelMessaging
