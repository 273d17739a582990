#include "messaging/qro/QroResponse.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/Translate.h"

#include <Poco/Dynamic/Var.h>
#include <Poco/Exception.h>
#include <Poco/JSON/ParseHandler.h>
#include <Poco/JSON/Parser.h>

#include <limits>

namespace KorvelMessaging {
namespace Qro {

using Utils::Logger;

namespace {

const char* const Mask = "********";

template <class Object>
Object parseJson(const std::string& json, char first)
{
    try {
        Poco::JSON::Parser parser(new Poco::JSON::ParseHandler());
        Poco::Dynamic::Var value = parser.parse(json);
        if (!json.empty() && json[0] == first)
            return value.extract<Object>();
    } catch (const Poco::Exception&) {
    }
    return nullptr;
}

// A numeric member converted to Number; -1 for anything else, a value out of range included.
template <class Number>
Number getJsonNumber(const Poco::JSON::Object::Ptr& object, const std::string& key)
{
    try {
        if (!object)
            return -1;
        Poco::Dynamic::Var value = object->get(key);
        if (value.isNumeric()) {
            Number result = 0;
            value.convert(result);
            return result;
        }
    } catch (...) {
    }
    return -1;
}

// Replaces target with the first QroResponse::MaxDeviceEntries entries of the array member key, each
// read by read; target stays as it was when the member is missing or not an array.
template <class Device, class Read>
void readDeviceList(const Poco::JSON::Object::Ptr& object, const std::string& key, std::vector<Device>& target,
                    Read read)
{
    try {
        if (Poco::JSON::Array::Ptr list = object->getArray(key)) {
            std::vector<Device> devices;
            for (unsigned i = 0; i < list->size() && i < QroResponse::MaxDeviceEntries; ++i) {
                Poco::JSON::Object::Ptr entry = list->getObject(i);
                if (!entry)
                    break;
                devices.push_back(read(entry));
            }
            target = std::move(devices);
        }
    } catch (const Poco::Exception&) {
    }
}

// "{[key=value,...],...}", each key written by keyText.
template <class Device, class KeyText>
std::string deviceListToString(const std::vector<Device>& devices, KeyText keyText)
{
    std::string s = "{";
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (i)
            s += ",";
        s += "[";
        bool first = true;
        for (const auto& pair : devices[i]) {
            if (!first)
                s += ",";
            first = false;
            s += keyText(pair.first) + "=" + pair.second;
        }
        s += "]";
    }
    return s + "}";
}

} // namespace

QroResponse::QroResponse(const Transport::TransportResponse& response) : Transport::TransportResponse(response) {}

bool QroResponse::getJsonBool(Poco::JSON::Object::Ptr object, const std::string& key)
{
    try {
        if (!object)
            return false;
        Poco::Dynamic::Var value = object->get(key);
        if (value.type() == typeid(bool))
            return value.extract<bool>();
    } catch (...) {
    }
    return false;
}

std::int32_t QroResponse::getJsonInt(Poco::JSON::Object::Ptr object, const std::string& key)
{
    return getJsonNumber<std::int32_t>(object, key);
}

std::int64_t QroResponse::getJsonInt64(Poco::JSON::Object::Ptr object, const std::string& key)
{
    return getJsonNumber<std::int64_t>(object, key);
}

std::string QroResponse::getJsonString(Poco::JSON::Object::Ptr object, const std::string& key)
{
    try {
        if (!object)
            return "";
        Poco::Dynamic::Var value = object->get(key);
        if (value.isEmpty())
            return "";
        return value.convert<std::string>();
    } catch (...) {
    }
    return "";
}

Poco::JSON::Object::Ptr QroResponse::parseJsonObject(const std::string& json)
{
    return parseJson<Poco::JSON::Object::Ptr>(json, '{');
}

Poco::JSON::Array::Ptr QroResponse::parseJsonArray(const std::string& json)
{
    return parseJson<Poco::JSON::Array::Ptr>(json, '[');
}

std::string QroResponse::maskLoginToken(const std::string& text)
{
    // One pass over the text, never backtracking: answers are outside data of any length.
    static const std::string Name = "\"loginToken\"";
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = text.find(Name); at != std::string::npos; at = text.find(Name, at)) {
        std::size_t pos = at + Name.size();
        while (pos < text.size() && isSpace(text[pos]))
            ++pos;
        if (pos >= text.size() || text[pos] != ':') {
            at = pos;
            continue;
        }
        ++pos;
        while (pos < text.size() && isSpace(text[pos]))
            ++pos;
        if (pos >= text.size() || text[pos] != '"') {
            at = pos;
            continue;
        }
        const std::size_t valueStart = pos + 1;
        std::size_t end = valueStart;
        while (end < text.size() && text[end] != '"')
            end += text[end] == '\\' ? 2 : 1;
        // A value left open runs to the end of the text, and is masked all the same.
        end = std::min(end, text.size());
        result.append(text, copied, valueStart - copied);
        result += Mask;
        copied = end;
        at = end;
    }
    result.append(text, copied, std::string::npos);
    return result;
}

void QroResponse::parse(const std::string& body)
{
    Logger::getInstance().debug("QroResponse::parse: rStr = " + maskLoginToken(body));
    if (body.empty())
        return;
    try {
        Poco::JSON::Object::Ptr object;
        if (body[0] == '{') {
            object = parseJsonObject(body);
        } else if (body[0] == '[') {
            Poco::JSON::Array::Ptr array = parseJsonArray(body);
            if (!array)
                throw Poco::NullPointerException();
            object = array->getObject(0);
        }
        if (!object)
            return;

        qroStatus = getJsonString(object, "status");
        qroMdn = getJsonString(object, "mdn");
        loginToken = getJsonString(object, "loginToken");
        qroUserFlag = getJsonString(object, "QROUserFlag");
        qroUserStatus = getJsonString(object, "QROUserStatus");

        readDeviceList(object, "removableDevices", qroRemovableDevices, [](const Poco::JSON::Object::Ptr& entry) {
            return RemovableDevice{{"DeviceId", getJsonString(entry, "devId")},
                                   {"DeviceName", getJsonString(entry, "devName")},
                                   {"DeviceCreateTime", getJsonString(entry, "createTime")}};
        });
        readDeviceList(object, "devices", qroDevices, [](const Poco::JSON::Object::Ptr& entry) {
            return Device{{Enums::DeviceKey::DeviceName, getJsonString(entry, "deviceName")},
                          {Enums::DeviceKey::CreateTime, getJsonString(entry, "createTime")},
                          {Enums::DeviceKey::DeviceId, getJsonString(entry, "deviceId")},
                          {Enums::DeviceKey::ClientId, getJsonString(entry, "clientId")},
                          {Enums::DeviceKey::MessagingFlag, getJsonString(entry, "messagingFlag")},
                          {Enums::DeviceKey::VoiceFlag, getJsonString(entry, "voiceFlag")}};
        });

        qroStatusInfo = getJsonString(object, "statusInfo");
    } catch (const Poco::Exception& e) {
        qroStatus = e.displayText();
        qroStatusInfo = body;
    }
}

std::string QroResponse::toString() const
{
    std::string s = Transport::TransportResponse::toString();
    s += "[qroStatus=" + qroStatus + "][qroStatusInfo=" + maskLoginToken(qroStatusInfo) + "][qroMdn=" + qroMdn + "]";
    s += "[qroRemovableDevices=" + deviceListToString(qroRemovableDevices, [](const std::string& key) { return key; });
    s += "][qroDevices=" + deviceListToString(qroDevices, Utils::Translate::DeviceKeyToString);
    s += "][qroUserFlag=" + qroUserFlag + "][qroUserStatus=" + qroUserStatus + "]";
    return s;
}

bool QroResponse::isStatusOk() const
{
    return getStatusCode() == 200 && qroStatus == "OK";
}

bool QroResponse::isQroUser() const
{
    return getStatusCode() == 200 && qroUserFlag == "YES";
}

} // namespace Qro
} // namespace KorvelMessaging
