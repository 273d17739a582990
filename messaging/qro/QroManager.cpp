#include "messaging/qro/QroManager.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Transport/TransportManager.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/UUID.h>
#include <Poco/UUIDGenerator.h>

#include <cstdlib>
#include <stdexcept>

namespace KorvelMessaging {
namespace Qro {

using Enums::LogLevel;
using Utils::Logger;

namespace {

std::mutex instanceMutex;
std::shared_ptr<QroManager> instance;

const char* const Masked = "********";
const char* const LibraryVersion = "2.0.7";
const char* const BuildNumber = "47";
const char* const PlatformWord = "Windows10";

// Form values are percent-encoded: a "+" of an MDN would otherwise arrive as a blank, and a "&" or
// "=" in a device name would add fields of its own.
std::string formEncode(const std::string& value)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

void replaceFirst(std::string& text, const std::string& placeholder, const std::string& value)
{
    const auto pos = text.find(placeholder);
    if (pos != std::string::npos)
        text.replace(pos, placeholder.size(), value);
}

// Constant texts with nothing to destroy: request threads may read them while the process exits.
constexpr const char* PinTemplate = "mdn=__MDN__&isPrimary=false&deviceName=__DEVICENAME__&deviceType=__DEVICETYPE__";
constexpr const char* LoginTemplate = "mdn=__MDN__&pin=__PIN__&deviceId=__DEVICEID__&clientId=zpt";
constexpr const char* TokenTemplate = "mdn=__MDN__&loginToken=__LOGINTOKEN__";

} // namespace

QroManager* QroManager::getInstance()
{
    return getSharedInstance().get();
}

std::shared_ptr<QroManager> QroManager::getSharedInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        instance.reset(new QroManager());
    return instance;
}

void QroManager::deleteInstance()
{
    std::shared_ptr<QroManager> doomed;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        if (!instance)
            return;
        Logger::getInstance().info("QroManager::deleteInstance:");
        doomed.swap(instance);
    }
}

QroManager::QroManager() : baseUrl(buildBaseUrl())
{
    Logger::logOrDefer(LogLevel::Info, "QroManager::ctor: HttpUserAgent = " + HttpUserAgent(), false);
}

QroManager::~QroManager()
{
    Logger::getInstance().info("QroManager::dtor:");
}

std::string QroManager::urlSetting(const char* name, const std::string& fallback)
{
    const char* configured = std::getenv(name);
    std::string url = configured && *configured ? configured : fallback;
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

bool QroManager::IsProductionBuild()
{
    const char* configured = std::getenv(ProductionBuildSetting);
    if (!configured)
        return true;
    const std::string value = configured;
    return !(value == "0" || value == "false" || value == "no");
}

std::string QroManager::getDevNimApiBaseUri()
{
    return urlSetting(DevNimApiUriSetting, DevNimApiUriDefault);
}

std::string QroManager::getDevNimMqttBaseUri()
{
    return urlSetting(DevNimMqttUriSetting, DevNimMqttUriDefault);
}

std::string QroManager::buildBaseUrl()
{
    const std::string fixed = IsProductionBuild()
        ? std::string(ProductionBaseUrl)
        : std::string("https://") + TestHostPrefix + QroEnvironment + TestHostSuffix;
    return urlSetting(BaseUrlSetting, fixed);
}

std::string QroManager::buildUserAgent()
{
    return std::string("XEV/") + LibraryVersion + "/" + BuildNumber + "/" + PlatformWord + "/" + "(" +
           Poco::Environment::osDisplayName() + ", " + Poco::Environment::osVersion() + ", " +
           Poco::Environment::osArchitecture() + ")";
}

const std::string& QroManager::HttpUserAgent()
{
    // Never destroyed: request threads may still read it while the process exits.
    static const std::string* const userAgent = new std::string(buildUserAgent());
    return *userAgent;
}

std::string QroManager::GenerateDeviceId()
{
    Poco::Environment::NodeId node{};
    try {
        Poco::Environment::nodeId(node);
    } catch (const Poco::Exception&) {
        // no network adapter: all zero
    }
    static const char* const hex = "0123456789ABCDEF";
    std::string mac;
    for (unsigned char b : node) {
        mac += hex[b >> 4];
        mac += hex[b & 0x0F];
    }
    Logger::getInstance().debug("QroManager::GenerateDeviceId: macAddress = " + mac);
    const std::string deviceId = Poco::UUIDGenerator::defaultGenerator().createFromName(Poco::UUID::uri(), mac).toString();
    Logger::getInstance().debug("QroManager::GenerateDeviceId: deviceId = " + deviceId);
    return deviceId;
}

std::string QroManager::getMyDeviceId()
{
    std::lock_guard<std::mutex> lock(deviceIdMutex);
    if (myDeviceId.empty())
        myDeviceId = GenerateDeviceId();
    return myDeviceId;
}

QroResponse QroManager::formRequest(const std::string& logName, const std::string& path, const std::string& body,
                                    const std::string& loggedBody)
{
    const std::string prefix = "QroManager::" + logName + ": ";
    Logger::getInstance().debug(prefix + "reqBody = " + loggedBody);
    try {
        const Transport::TransportManager::RequestProperties properties{
            {"Content-Type", "application/x-www-form-urlencoded"}, {"Content-Length", std::to_string(body.size())}};
        Transport::TransportResponse raw =
            Transport::TransportManager::getInstance()->post(baseUrl, path, HttpUserAgent(), body, properties);
        QroResponse result(raw);
        result.parse(result.getResponse());
        Logger::getInstance().debug(prefix + "HTTP response code = " + std::to_string(result.getStatusCode()));
        Logger::getInstance().debug(prefix + "QroResponse = " + result.toString());
        return result;
    } catch (const Poco::Exception& e) {
        throw std::logic_error(e.displayText());
    }
}

QroResponse QroManager::generatePin(const std::string& mdn, const std::string& deviceName)
{
    Logger::getInstance().debug("QroManager::generatePin: mdn = " + mdn + ", deviceName = " + deviceName);
    std::string body = PinTemplate;
    replaceFirst(body, "__MDN__", formEncode(mdn));
    replaceFirst(body, "__DEVICENAME__", formEncode(deviceName));
    replaceFirst(body, "__DEVICETYPE__", "MAC");
    return formRequest("generatePin", "/services/generatePIN", body, body);
}

QroResponse QroManager::loginPinToken(const std::string& mdn, const std::string& pin)
{
    Logger::getInstance().debug("QroManager::loginPinToken: mdn = " + mdn + ", pin = " + Masked);
    std::string body = LoginTemplate;
    std::string logged = LoginTemplate;
    const std::string deviceId = formEncode(getMyDeviceId());
    for (std::string* text : {&body, &logged}) {
        replaceFirst(*text, "__MDN__", formEncode(mdn));
        replaceFirst(*text, "__DEVICEID__", deviceId);
    }
    replaceFirst(body, "__PIN__", formEncode(pin));
    replaceFirst(logged, "__PIN__", Masked);
    return formRequest("loginPinToken", "/services/v4/loginPINToken", body, logged);
}

namespace {
std::string tokenBody(const std::string& mdn, const std::string& token)
{
    std::string body = TokenTemplate;
    replaceFirst(body, "__MDN__", formEncode(mdn));
    replaceFirst(body, "__LOGINTOKEN__", token == Masked ? token : formEncode(token));
    return body;
}
} // namespace

QroResponse QroManager::linkedDevices(const std::string& mdn, const std::string& loginToken)
{
    Logger::getInstance().debug("QroManager::linkedDevices: mdn = " + mdn + ", loginToken = " + Masked);
    return formRequest("linkedDevices", "/services/v4/linkedDevices", tokenBody(mdn, loginToken),
                       tokenBody(mdn, Masked));
}

QroResponse QroManager::userQuery(const std::string& mdn, const std::string& loginToken)
{
    Logger::getInstance().debug("QroManager::userQuery: mdn = " + mdn + ", loginToken = " + Masked);
    return formRequest("userQuery", "/services/v4/qro_user_query", tokenBody(mdn, loginToken), tokenBody(mdn, Masked));
}

QroResponse QroManager::qroProvisioning(const std::string& mdn, const std::string& loginToken)
{
    Logger::getInstance().debug("QroManager::qroProvisioning: mdn = " + mdn + ", loginToken = " + Masked);
    return formRequest("qroProvisioning", "/services/v6/qroProvisioning", tokenBody(mdn, loginToken),
                       tokenBody(mdn, Masked));
}

} // namespace Qro
} // namespace KorvelMessaging
