#include "voicemail/api/KrAttachment.h"
#include "voicemail/api/KrVisualVoicemailClientBase.h"
#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

namespace KorvelVisualVoicemail {

using Enums::GreetingKey;
using Enums::GreetingType;

namespace {

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// Decimal digits only: the value becomes a header line of the uploaded greeting, so a blank, a sign,
// a line break or any other text after the number is refused, never passed on. A value that is not
// such a number, or does not fit, counts as -1.
int parseDuration(const std::string& text)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(text);
}

} // namespace

std::string KrVisualVoicemailClientBase::validateVoicemailMessagesParameters(std::uint64_t notBeforeTimestampSecs,
                                                                             std::uint64_t notAfterTimestampSecs,
                                                                             Enums::TimestampType,
                                                                             Enums::OrderByType)
{
    if (notBeforeTimestampSecs <= notAfterTimestampSecs)
        return std::string();
    return "{notBeforeTimestampSecs/notAfterTimestampSecs Invalid [" + std::to_string(notBeforeTimestampSecs) + "/" +
           std::to_string(notAfterTimestampSecs) +
           "]: notBeforeTimestampSecs cannot be greater than notAfterTimestampSecs}";
}

std::string KrVisualVoicemailClientBase::validateNewGreetingParameters(
    GreetingType greetingType, const std::map<GreetingKey, std::string>& greetingMap)
{
    std::vector<std::string> groups;
    if (greetingType == GreetingType::Unknown || greetingType == GreetingType::PhoneNumber)
        groups.push_back("{greetingType Invalid: Cannot be " + Utils::Translate::GreetingTypeToString(greetingType) +
                         "}");
    if (greetingMap.empty()) {
        groups.push_back("{greetingMap Invalid: Cannot be empty}");
        return joined(groups);
    }

    const auto entry = [&](GreetingKey key) -> const std::string* {
        const auto found = greetingMap.find(key);
        return found == greetingMap.end() ? nullptr : &found->second;
    };
    const std::string* contentType = entry(GreetingKey::ContentType);
    const std::string* dataPath = entry(GreetingKey::DataPath);
    const std::string* dataFile = entry(GreetingKey::DataFile);
    const std::string* contentDuration = entry(GreetingKey::ContentDuration);

    std::vector<std::string> faults;
    if (!contentType)
        faults.push_back("ContentType cannot be empty");
    if (!dataPath)
        faults.push_back("DataPath cannot be empty");
    if (!dataFile)
        faults.push_back("DataFile cannot be empty");
    if (!contentDuration) {
        faults.push_back("ContentDuration cannot be empty");
    } else {
        const int duration = parseDuration(*contentDuration);
        if (duration < 1) {
            faults.push_back("ContentDuration must be numeric and > 0");
        } else {
            const Data::StatusConfig config = getStatusConfig();
            if (config.isSet()) {
                const int limit = greetingType == GreetingType::Name ? config.getVoiceSignatureLength()
                                                                     : config.getGreetingLength();
                if (duration > limit)
                    faults.push_back("ContentDuration must be < " + std::to_string(limit));
            }
        }
    }
    if (contentType && !contentType->empty()) {
        const auto& valid = Data::KrAttachment::ValidContentTypes;
        if (std::find(valid.begin(), valid.end(), *contentType) == valid.end())
            faults.push_back("ContentType not valid");
    }
    if (dataPath && !dataPath->empty()) {
        if (!VisualVoicemailUtils::ExistsPath(*dataPath))
            faults.push_back("DataPath does not exist");
        else if (!VisualVoicemailUtils::IsDirectory(*dataPath))
            faults.push_back("DataPath not a directory");
        if (dataFile && !dataFile->empty()) {
            const std::string file = VisualVoicemailUtils::GetFullPath(*dataPath, *dataFile);
            if (!VisualVoicemailUtils::ExistsPath(file))
                faults.push_back("DataFile does not exist");
            else if (!VisualVoicemailUtils::IsFile(file))
                faults.push_back("DataFile not a file");
            // The whole 64-bit size: a file of 4 GiB is not empty, and is refused here, before any
            // work starts, since a greeting's stored size is 32 bits.
            else if (VisualVoicemailUtils::FileSize(file) == 0)
                faults.push_back("DataFile size cannot be 0");
            else if (VisualVoicemailUtils::FileSize(file) > std::numeric_limits<std::uint32_t>::max())
                faults.push_back("DataFile size must be < 4 GiB");
        }
    }
    if (!faults.empty())
        groups.push_back("{greetingMap Invalid: " + joined(faults) + "}");
    return joined(groups);
}

} // namespace KorvelVisualVoicemail
