#include "voicemail/api/KrVisualVoicemailClientBase.h"

#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"

#include <Poco/Exception.h>

#include <ctime>
#include <exception>
#include <fstream>
#include <sstream>

namespace KorvelVisualVoicemail {

using Enums::ServerConfigKey;

namespace {

std::uint64_t nowSecs() { return static_cast<std::uint64_t>(std::time(nullptr)); }

// A 32-bit time widened with its sign, as the records keep it.
std::uint64_t widenTime(int value) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(value)); }

// The default times of the entry at position k of a list of count entries: count + k hours back,
// the update a minute after.
std::uint64_t defaultInitialTime(std::uint64_t now, std::int32_t count, std::int32_t k)
{
    return now - static_cast<std::uint64_t>(static_cast<std::int64_t>(count) + k) * 3600u;
}

std::string key(const std::string& section, int n, const char* field)
{
    return section + "[" + std::to_string(n) + "]" + field;
}

} // namespace

void KrVisualVoicemailClientBase::loadTestDb(const std::string& path)
{
    Log::debug(logName() + "::loadTestDb: about to load");
    // Read whole first, so a huge file is refused before the parser sees it.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw Poco::FileNotFoundException(path);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > MaxTestDbFileBytes)
        throw Poco::DataFormatException("test database file too large", path);
    file.seekg(0, std::ios::beg);
    std::ostringstream text;
    text << file.rdbuf();
    std::istringstream in(text.str());
    Poco::AutoPtr<Poco::Util::XMLConfiguration> config(new Poco::Util::XMLConfiguration(in));
    setTestDbConfig(config);
    Log::debug(logName() + "::loadTestDb: loaded");
}

std::int32_t KrVisualVoicemailClientBase::countTestDbEntries(const std::string& prefix, const std::string& suffix)
{
    const Poco::AutoPtr<Poco::Util::XMLConfiguration> config = getTestDbConfig();
    std::int32_t n = 0;
    try {
        if (!config)
            return 0;
        while (n < INT32_MAX) {
            config->getString(prefix + "[" + std::to_string(n) + "]" + suffix);
            ++n;
        }
    } catch (...) {
    }
    return n;
}

std::map<std::string, Data::KrAttachment> KrVisualVoicemailClientBase::loadTestAttachments()
{
    static const std::string section = "attachments.attachment";
    std::map<std::string, Data::KrAttachment> result;
    const std::int32_t count = countTestDbEntries(section, ".id");
    Log::debug(logName() + "::loadTestAttachments: count = " + std::to_string(count));
    const Poco::AutoPtr<Poco::Util::XMLConfiguration> config = getTestDbConfig();
    try {
        if (!config)
            return result;
        for (int n = 0; n < INT32_MAX; ++n) {
            const std::string id = config->getString(key(section, n, ".id"));
            const std::string path = config->getString(key(section, n, ".path"));
            const std::string filename = config->getString(key(section, n, ".filename"));
            const std::string contentType = config->getString(key(section, n, ".contentType"));
            const int size = config->getInt(key(section, n, ".size"));
            const std::string contentId = config->getString(key(section, n, ".contentId"));
            Data::KrAttachment attachment(id, path, filename, contentType, static_cast<std::uint32_t>(size), contentId);
            Log::debug(logName() + "::loadTestAttachments: create attachment[" + std::to_string(n) + "] = " + id);
            result.insert_or_assign(id, attachment);
        }
    } catch (...) {
    }
    return result;
}

std::map<std::string, Data::KrGreeting> KrVisualVoicemailClientBase::loadTestGreetings()
{
    static const std::string section = "greetings.greeting";
    std::map<std::string, Data::KrGreeting> result;
    const std::uint64_t now = nowSecs();
    const std::int32_t count = countTestDbEntries(section, ".id");
    Log::debug(logName() + "::loadTestGreetings: count = " + std::to_string(count));
    const Poco::AutoPtr<Poco::Util::XMLConfiguration> config = getTestDbConfig();
    try {
        if (!config)
            return result;
        for (int n = 0; n < INT32_MAX; ++n) {
            const std::string id = config->getString(key(section, n, ".id"));
            const Enums::GreetingType type =
                VisualVoicemailUtils::GreetingTypeFromString(config->getString(key(section, n, ".type")));
            if (type == Enums::GreetingType::Unknown) {
                Log::warn(logName() + "::loadTestGreetings: Unable to parse greeting number " + std::to_string(n + 1) +
                          ": Invalid type");
                continue;
            }
            const std::uint64_t defaultInitial = defaultInitialTime(now, count, n);
            const int initial = config->getInt(key(section, n, ".initialTimeSecs"));
            const int update = config->getInt(key(section, n, ".updateTimeSecs"));
            const int duration = config->getInt(key(section, n, ".durationSecs"));
            const bool active = config->getBool(key(section, n, ".activeFlag"));
            const std::string attachmentId = config->getString(key(section, n, ".attachmentId"));
            Data::KrGreeting greeting(id, type, initial == 0 ? defaultInitial : widenTime(initial), duration,
                                      attachmentId);
            greeting.setUpdateTimeSecs(update == 0 ? defaultInitial + 60 : widenTime(update));
            greeting.setActiveFlag(active);
            Log::debug(logName() + "::loadTestGreetings: create greeting[" + std::to_string(n) + "] = " + id);
            result.insert_or_assign(id, greeting);
        }
    } catch (...) {
    }
    return result;
}

std::map<std::string, Data::KrVoicemail> KrVisualVoicemailClientBase::loadTestVoicemails()
{
    static const std::string section = "voicemails.voicemail";
    std::map<std::string, Data::KrVoicemail> result;
    const std::uint64_t now = nowSecs();
    const std::int32_t count = countTestDbEntries(section, ".id");
    Log::debug(logName() + "::loadTestVoicemails: count = " + std::to_string(count));
    const Poco::AutoPtr<Poco::Util::XMLConfiguration> config = getTestDbConfig();
    try {
        if (!config)
            return result;
        for (int n = 0; n < INT32_MAX; ++n) {
            const std::string id = config->getString(key(section, n, ".id"));
            const std::string from = config->getString(key(section, n, ".fromEndpoint"));
            const std::string to = config->getString(key(section, n, ".toEndpoint"));
            const int initial = config->getInt(key(section, n, ".initialTimeSecs"));
            const int update = config->getInt(key(section, n, ".updateTimeSecs"));
            const int duration = config->getInt(key(section, n, ".durationSecs"));
            const Enums::VoicemailPriority priority =
                VisualVoicemailUtils::VoicemailPriorityFromString(config->getString(key(section, n, ".priority")));
            const Enums::VoicemailSensitivity sensitivity = VisualVoicemailUtils::VoicemailSensitivityFromString(
                config->getString(key(section, n, ".sensitivity")));
            const bool unseen = config->getBool(key(section, n, ".unseenFlag"));
            const std::string attachmentId = config->getString(key(section, n, ".attachmentId"));
            const Enums::TranscriptionState state = VisualVoicemailUtils::TranscriptionStateFromString(
                config->getString(key(section, n, ".transcriptionState")));
            const Enums::TranscriptionResult transcriptionResult = VisualVoicemailUtils::TranscriptionResultFromString(
                config->getString(key(section, n, ".transcriptionResult")));
            const std::string text = config->getString(key(section, n, ".transcriptionText"));
            const std::uint64_t defaultInitial = defaultInitialTime(now, count, n);
            Data::KrVoicemail voicemail(id, from, to, initial == 0 ? defaultInitial : widenTime(initial), duration,
                                        priority, sensitivity, attachmentId);
            voicemail.setUpdateTimeSecs(update == 0 ? defaultInitial + 60 : widenTime(update));
            voicemail.setUnseenFlag(unseen);
            voicemail.setTranscriptionState(state);
            voicemail.setTranscriptionResult(transcriptionResult);
            voicemail.setTranscriptionText(text);
            Log::debug(logName() + "::loadTestVoicemails: create voicemail[" + std::to_string(n) + "] = " + id);
            result.insert_or_assign(id, voicemail);
        }
    } catch (...) {
    }
    return result;
}

std::map<ServerConfigKey, std::string> KrVisualVoicemailClientBase::loadTestServerConfigs()
{
    struct Numeric {
        const char* name;
        ServerConfigKey key;
        int defaultValue;
    };
    static const Numeric numerics[] = {
        {"maxGreetingRecordCustomSecs", ServerConfigKey::MaxGreetingRecordCustomSecs, 20},
        {"maxGreetingRecordNameSecs", ServerConfigKey::MaxGreetingRecordNameSecs, 5},
        {"maxInboxStorageTotalKb", ServerConfigKey::MaxInboxStorageTotalKb, 1024 * 1024},
        {"maxInboxMessageTotalNum", ServerConfigKey::MaxInboxMessageTotalNum, 100},
        {"maxGreetingsMessageTotalNum", ServerConfigKey::MaxGreetingsMessageTotalNum, 10},
    };
    static const std::string defaultTypes = "PhoneNumber,Name,Custom";
    const std::string p = logName() + "::loadTestServerConfigs: ";
    std::map<ServerConfigKey, std::string> result;
    const Poco::AutoPtr<Poco::Util::XMLConfiguration> config = getTestDbConfig();
    try {
        if (!config)
            return result;
        const std::string allowed = config->getString("serverconfig.greetingTypesAllowed");
        std::string list;
        for (const std::string& piece : VisualVoicemailUtils::Split(allowed, ",", 0)) {
            const Enums::GreetingType type = VisualVoicemailUtils::GreetingTypeFromString(piece);
            if (type == Enums::GreetingType::Unknown) {
                Log::warn(p + "Unable to use greetingTypesAllowed value, type not parsed = " + piece);
                continue;
            }
            const std::string name = Utils::Translate::GreetingTypeToString(type);
            if (list.empty())
                list = name;
            else if ((list + ",").find(name + ",") != std::string::npos)
                Log::warn(p + "Unable to use greetingTypesAllowed value, type already in list = " + piece);
            else
                list += "," + name;
        }
        if (list.empty()) {
            Log::warn(p + "Using default greetingTypesAllowed values = " + defaultTypes);
            list = defaultTypes;
        }
        result[ServerConfigKey::GreetingTypesAllowed] = list;
        for (const Numeric& numeric : numerics) {
            int value = config->getInt(std::string("serverconfig.") + numeric.name);
            if (value <= 0) {
                Log::warn(p + "Using default " + numeric.name + " values = " + std::to_string(numeric.defaultValue));
                value = numeric.defaultValue;
            }
            result[numeric.key] = std::to_string(value);
        }
    } catch (...) {
    }
    return result;
}

} // namespace KorvelVisualVoicemail
