// Text, list and file helpers of MessagingUtils.
#include "messaging/api/Utils/MessagingUtils.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/Translate.h"
#include "common/FilePaths.h"
#include "common/TextUtils.h"

#include <Poco/File.h>
#include <Poco/FileStream.h>

#include <algorithm>
#include <iterator>

namespace KorvelMessaging {
namespace {

std::string pathOf(const std::string& directory, const std::string& name)
{
    return Korvel::Shared::joinPath(directory, name);
}

// An attachment file is never read or written without its directory: the path would name a file
// in "/" or in the working directory.
bool directorySet(const std::string& directory, const char* operation)
{
    if (!directory.empty())
        return true;
    Utils::Logger::getInstance().error(std::string("MessagingUtils::") + operation +
                                       ": Attachment Directory Not Set");
    return false;
}

} // namespace

std::vector<std::string> MessagingUtils::Split(const std::string& text, const std::string& delimiter)
{
    return Korvel::Shared::TextUtils::Split(text, delimiter);
}

std::string MessagingUtils::UrlForLog(const std::string& url)
{
    const size_t cut = url.find_first_of("?#");
    if (cut == std::string::npos)
        return url;
    return url.substr(0, cut) + url[cut] + "<Set>";
}

std::string MessagingUtils::Join(const std::vector<std::string>& list, const std::string& separator)
{
    return JoinStreamed(list, separator);
}

std::string MessagingUtils::MapToString(const std::map<std::string, std::string>& map, const std::string& separator)
{
    return Korvel::Shared::TextUtils::MapToString(map, separator);
}

std::string MessagingUtils::MapOfListsToString(const std::map<std::string, std::vector<std::string>>& map,
                                               const std::string& separator)
{
    std::vector<std::string> pairs;
    for (const auto& [key, values] : map)
        pairs.push_back(key + "=" + Join(values, ","));
    return "[" + Join(pairs, separator) + "]";
}

std::string MessagingUtils::MapListToString(const std::vector<std::map<std::string, std::string>>& maps,
                                            const std::string& separator)
{
    std::string out = "{";
    for (const auto& map : maps)
        out += MapToString(map, separator);
    return out + "}";
}

std::string MessagingUtils::DeviceListToString(const std::vector<std::map<Enums::DeviceKey, std::string>>& devices,
                                               const std::string& separator)
{
    std::string out = "{";
    for (const auto& device : devices) {
        std::vector<std::string> pairs;
        for (const auto& [key, value] : device)
            pairs.push_back(Utils::Translate::DeviceKeyToString(key) + "=" + value);
        out += "[" + Join(pairs, separator) + "]";
    }
    return out + "}";
}

std::string MessagingUtils::EscapeLineBreaks(const std::string& text)
{
    return Korvel::Shared::TextUtils::EscapeLineBreaks(text);
}

std::string MessagingUtils::EscapeForLog(const std::string& text, bool limit)
{
    return Korvel::Shared::TextUtils::ToPrintable(text, limit);
}

std::string MessagingUtils::GetFirstLine(const std::string& text)
{
    std::string line = text;
    if (line.find('\n') != std::string::npos) {
        const auto pieces = Split(line, "\n");
        line = pieces.empty() ? std::string() : pieces.front();
    }
    if (line.find(';') != std::string::npos) {
        const auto pieces = Split(line, ";");
        line = pieces.empty() ? std::string() : pieces.front();
    }
    return line;
}

std::string MessagingUtils::GetTextBetween(const std::string& text, const std::string& startMarker,
                                           const std::string& endMarker, int occurrence)
{
    size_t anchor = 0;
    if (occurrence >= 1) {
        size_t from = 0;
        for (int hit = 1;; ++hit) {
            anchor = text.find(startMarker, from);
            if (anchor == std::string::npos)
                return std::string();
            if (hit == occurrence)
                break;
            from = anchor + 1;
        }
    }
    const size_t start = anchor + startMarker.size();
    if (start > text.size())
        return std::string();
    const size_t end = text.find(endMarker, start);
    if (end == std::string::npos)
        return std::string();
    return text.substr(start, end - start);
}

std::string MessagingUtils::StripPrefixAndSuffix(const std::string& text, const std::string& prefix,
                                                 const std::string& suffix)
{
    std::string result = text;
    if (!prefix.empty() && result.compare(0, prefix.size(), prefix) == 0)
        result.erase(0, prefix.size());
    if (!suffix.empty()) {
        const size_t found = result.find(suffix);
        if (found != std::string::npos && found + suffix.size() == result.size())
            result.erase(found);
    }
    return result;
}

std::string MessagingUtils::GetPartBeforeUnderscore(const std::string& text)
{
    const auto pieces = Split(text, "_");
    return pieces.size() == 3 ? pieces[0] : std::string();
}

std::string MessagingUtils::GetPartAfterUnderscore(const std::string& text)
{
    const auto pieces = Split(text, "_");
    return pieces.size() == 3 ? pieces[1] : std::string();
}

std::vector<std::string> MessagingUtils::SortUnique(const std::vector<std::string>& list)
{
    std::vector<std::string> result = list;
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

std::string MessagingUtils::RemoveFromList(const std::string& value, const std::string& list)
{
    std::vector<std::string> kept;
    for (const std::string& piece : Split(list, ";"))
        if (piece != value)
            kept.push_back(piece);
    return Join(kept, ";");
}

bool MessagingUtils::EqualsIgnoreCase(std::string a, std::string b)
{
    return Korvel::Shared::TextUtils::EqualsIgnoreCase(std::move(a), std::move(b));
}

bool MessagingUtils::StartsWithIgnoreCase(const std::string& text, const std::string& prefix)
{
    return Korvel::Shared::TextUtils::StartsWithIgnoreCase(text, prefix);
}

bool MessagingUtils::CopyFileToDirectory(const std::string& sourceDirectory, const std::string& sourceName,
                                         const std::string& targetDirectory, const std::string& targetName)
{
    if (!directorySet(targetDirectory, "CopyFileToDirectory"))
        return false;
    Poco::File source(pathOf(sourceDirectory, sourceName));
    if (!source.exists())
        return false;
    source.copyTo(pathOf(targetDirectory, targetName));
    return true;
}

std::vector<uint8_t> MessagingUtils::ReadFileContent(const std::string& directory, const std::string& name)
{
    if (!directorySet(directory, "ReadFileContent"))
        return {};
    const std::string path = pathOf(directory, name);
    if (!Poco::File(path).exists())
        return {};
    Poco::FileInputStream in(path, std::ios::in | std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool MessagingUtils::StoreAttachmentContent(const std::vector<uint8_t>& content, const std::string& directory,
                                            const std::string& name)
{
    if (!directorySet(directory, "StoreAttachmentContent"))
        return false;
    const std::string path = pathOf(directory, name);
    try {
        Poco::FileOutputStream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        out.close();
        if (!out)
            throw Poco::WriteFileException(path);
        return true;
    } catch (const Poco::Exception& e) {
        Utils::Logger::getInstance().error("MessagingUtils::StoreAttachmentContent: error storing attachment file ["
                                           + path + "] = " + e.message());
        return false;
    }
}

} // namespace KorvelMessaging
