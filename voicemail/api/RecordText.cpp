#include "voicemail/api/RecordText.h"

#include "voicemail/api/VisualVoicemailUtils.h"

#include <Poco/DateTimeFormat.h>

namespace KorvelVisualVoicemail::Data::RecordText {

std::string time(std::uint64_t secs)
{
    std::string text = std::to_string(secs);
    if (secs != 0)
        text += "," + VisualVoicemailUtils::FormatTimestamp(secs, Poco::DateTimeFormat::SORTABLE_FORMAT);
    return text;
}

std::string extend(std::string text, const std::string& pairs)
{
    if (!text.empty() && text.back() == ']')
        text.pop_back();
    return text + pairs + "]";
}

} // namespace KorvelVisualVoicemail::Data::RecordText
