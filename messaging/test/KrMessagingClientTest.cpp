/*
 * Creates and destroys the one simulated messaging client of the process, sends listener
 * registrations on to its helper, and holds the table of scripted outcomes and the state gate that
 * its operations consult. The configuration counts at creation only: it settles the attachment
 * directory and log level before the helper is built. A token then fills the outcome table, which
 * operations read by action code. Link and provisioning states are atomics, while the table, the
 * phone number and the send states each have their own mutex, because operations and timed events
 * run on different threads. Deletion detaches the instance first, then disconnects it, and stops
 * the helper before any member goes.
 */
#include "messaging/test/KrMessagingClientTest.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/api/Utils/Translate.h"
#include "messaging/test/KrMessagingClientTestHelper.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Util/XMLConfiguration.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace KorvelMessaging {

namespace {
// Guards the pointer below, not the client it points to; calls on the client rely on its own locks
// and atomics.
std::mutex instanceMutex;
KrMessagingClientTest* instance = nullptr;
const std::string Prefix = "KrMessagingClientTest::";

// Answered for every action code that the token did not name.
const ActionResult DefaultActionResult{"S", 1000};

// The action codes, in the order in which the parser tests them.
const char* const ActionCodes[] = {"IP", "PR", "GD", "RS", "MC", "MD", "SM", "GS", "DC", "DM", "MR",
                                   "AR", "GC", "GM", "GA", "UM", "UC", "SA", "AC", "TC", "TS", "TP"};

// Exact, case-sensitive match: "IP" is known, while "ip" or " IP" is not.
bool isActionCode(const std::string& code)
{
    for (const char* known : ActionCodes)
        if (code == known)
            return true;
    return false;
}

// Reads a decimal integer as std::stol does (white space, sign, digits, the rest ignored); false
// when no digit is read or the value does not fit 32 bits.
bool readDelay(const std::string& text, int32_t& delay)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so a stale ERANGE from an earlier call
    // would reject a good number.
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    // The range is tested on the wide value, before narrowing: "3000000000" fits long long but is
    // refused here. "250ms" passes as 250, "abc" leaves end at begin and fails, and negative
    // numbers within range are accepted.
    if (end == begin || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return false;
    delay = static_cast<int32_t>(value);
    return true;
}
} // namespace

using Enums::LogLevel;
using Utils::Logger;
using Utils::Translate;

// The map matters only to the call that creates the client; while an instance exists, it is
// ignored. Construction runs with the mutex held, so nothing reached from the constructor may call
// getInstance or deleteInstance. If the constructor throws, the pointer stays null and the next
// call tries again. Returned pointers dangle after deleteInstance.
KrMessagingClientTest* KrMessagingClientTest::getInstance(ConfigMap configMap)
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        instance = new KrMessagingClientTest(std::move(configMap));
    return instance;
}

// If this call is the one that creates the client, it starts without an attachment directory and
// with the log level untouched.
KrMessagingClientTest* KrMessagingClientTest::getInstance()
{
    return getInstance(ConfigMap());
}

// Throws std::logic_error when there is no instance, so a second call in a row fails.
void KrMessagingClientTest::deleteInstance()
{
    KrMessagingClientTest* doomed = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        if (!instance)
            throw std::logic_error("Test Messaging Client not already created");
        // The pointer is detached under the lock, but the disconnect and the delete run outside
        // it: a scripted delay in the disconnect then does not block getInstance, which may
        // already build a new client meanwhile.
        doomed = instance;
        instance = nullptr;
    }
    Logger::getInstance().infoWithVersion("KrMessagingClientTest::deleteInstance:");
    try {
        doomed->messagingDisconnectInternal(true);
    } catch (const std::exception&) {
        // A scripted failure of the disconnect does not stop the deletion.
    }
    delete doomed;
}

KrMessagingClientTest::KrMessagingClientTest(ConfigMap configMap)
{
    // Lines made before the host registers its logging listener are held for that registration.
    Logger::logOrDefer(LogLevel::Info, "KrMessagingClientTest::ctor:", true);
    // Must precede the helper, which receives this object: the attachment directory has its final
    // value by the time the helper's constructor runs.
    initConfigMap(std::move(configMap));
    helper = std::make_unique<KrMessagingClientTestHelper>(*this);
    clientState = Enums::ClientState::Ok;
}

KrMessagingClientTest::~KrMessagingClientTest()
{
    Logger::getInstance().infoWithVersion("KrMessagingClientTest::dtor:");
    // First, while every member and the helper itself still exist: pending events go unfired,
    // running triggers finish (and may still schedule through the helper, which refuses).
    helper->stop();
    // Explicit because helper is the first member declared and would otherwise be destroyed last,
    // after the maps and mutexes it works on.
    helper.reset();
}

// Never fails on a bad setting: an unknown log level leaves the current one in force, and an
// unusable directory ends up as an empty string, the same state as none configured.
void KrMessagingClientTest::initConfigMap(ConfigMap configMap)
{
    const std::string p = Prefix + "initConfigMap: ";
    for (const auto& entry : configMap) {
        if (entry.first == Enums::ConfigKey::AttachmentDirectory) {
            attachmentDirectory = entry.second;
        } else if (entry.first == Enums::ConfigKey::LogLevel) {
            try {
                const LogLevel level = MessagingUtils::LogLevelFromString(entry.second);
                Logger::logOrDefer(LogLevel::Info, p + "logLevel = " + Translate::LogLevelToString(level));
                Logger::getInstance().setLogLevel(level);
            } catch (const std::invalid_argument& e) {
                Logger::logOrDefer(LogLevel::Warn, p + e.what());
            }
        }
        // CertAuthLocation, DbDirectory and CryptoKey mean nothing to the simulated client.
    }
    // Logged before the checks, so the log still shows the configured path when a warning follows
    // and the member is cleared.
    Logger::logOrDefer(LogLevel::Info, p + "attachmentDirectory = " + attachmentDirectory);
    if (attachmentDirectory.empty())
        return;
    try {
        // Poco's file queries throw when the path cannot be examined, for instance when access is
        // denied; the handler treats that like a missing directory.
        Poco::File directory(attachmentDirectory);
        if (!directory.exists()) {
            Logger::logOrDefer(LogLevel::Warn, p + "attachmentDirectory does not exist");
            attachmentDirectory.clear();
        } else if (!directory.isDirectory()) {
            Logger::logOrDefer(LogLevel::Warn, p + "attachmentDirectory is not a directory");
            attachmentDirectory.clear();
        }
    } catch (const Poco::Exception& e) {
        Logger::logOrDefer(LogLevel::Warn, p + "attachmentDirectory : exception caught: " + e.displayText());
        attachmentDirectory.clear();
    }
}

Enums::ClientState KrMessagingClientTest::getClientState()
{
    Logger& log = Logger::getInstance();
    log.infoWithVersion(Prefix + "getClientState:");
    log.infoWithVersion(Prefix + "getClientState: ret = " + Translate::ClientStateToString(clientState));
    return clientState;
}

// Runs forward on the helper at once, on the caller's thread. Only Poco exceptions are logged and
// converted; others pass through unchanged. The operation text ends up in both the log and the
// exception, as in "Exception while registerEndpointEvents: ...".
template <class Forward>
void KrMessagingClientTest::forwardRegistration(const std::string& operation, Forward forward)
{
    Logger::getInstance().infoWithVersion(Prefix + operation + ":");
    try {
        forward(*helper);
    } catch (const Poco::Exception& e) {
        const std::string what = "Exception while " + operation + ": " + e.what();
        Logger::getInstance().error(Prefix + operation + ": " + what);
        throw std::logic_error(what);
    }
}

// This method and the nine like it, down to the endpoint pair, differ only in the helper method
// called. The string must match the method's name, since nothing else identifies the operation in
// the log.
void KrMessagingClientTest::registerProvisioningEvents(Events::IProvisioning* listener)
{
    forwardRegistration("registerProvisioningEvents",
                        [listener](KrMessagingClientTestHelper& h) { h.registerProvisioningEvents(listener); });
}

void KrMessagingClientTest::unregisterProvisioningEvents(Events::IProvisioning* listener)
{
    forwardRegistration("unregisterProvisioningEvents",
                        [listener](KrMessagingClientTestHelper& h) { h.unregisterProvisioningEvents(listener); });
}

void KrMessagingClientTest::registerMessagingConnectionEvents(Events::IMessagingConnection* listener)
{
    forwardRegistration("registerMessagingConnectionEvents",
                        [listener](KrMessagingClientTestHelper& h) { h.registerMessagingConnectionEvents(listener); });
}

void KrMessagingClientTest::unregisterMessagingConnectionEvents(Events::IMessagingConnection* listener)
{
    forwardRegistration("unregisterMessagingConnectionEvents", [listener](KrMessagingClientTestHelper& h) {
        h.unregisterMessagingConnectionEvents(listener);
    });
}

void KrMessagingClientTest::registerSendMessageEvents(Events::ISendMessage* listener)
{
    forwardRegistration("registerSendMessageEvents",
                        [listener](KrMessagingClientTestHelper& h) { h.registerSendMessageEvents(listener); });
}

void KrMessagingClientTest::unregisterSendMessageEvents(Events::ISendMessage* listener)
{
    forwardRegistration("unregisterSendMessageEvents",
                        [listener](KrMessagingClientTestHelper& h) { h.unregisterSendMessageEvents(listener); });
}

void KrMessagingClientTest::registerMessageManagementEvents(Events::IMessageManagement* listener)
{
    forwardRegistration("registerMessageManagementEvents",
                        [listener](KrMessagingClientTestHelper& h) { h.registerMessageManagementEvents(listener); });
}

void KrMessagingClientTest::unregisterMessageManagementEvents(Events::IMessageManagement* listener)
{
    forwardRegistration("unregisterMessageManagementEvents", [listener](KrMessagingClientTestHelper& h) {
        h.unregisterMessageManagementEvents(listener);
    });
}

void KrMessagingClientTest::registerEndpointEvents(Events::IEndpoint* listener)
{
    forwardRegistration("registerEndpointEvents",
                        [listener](KrMessagingClientTestHelper& h) { h.registerEndpointEvents(listener); });
}

void KrMessagingClientTest::unregisterEndpointEvents(Events::IEndpoint* listener)
{
    forwardRegistration("unregisterEndpointEvents",
                        [listener](KrMessagingClientTestHelper& h) { h.unregisterEndpointEvents(listener); });
}

void KrMessagingClientTest::registerLoggingEvents(Events::ILogging* listener)
{
    // Holds its own line with the construction's lines and delivers them all, oldest first.
    Logger::getInstance().registerLoggingEvents(listener, Prefix);
}

// The logging methods go to the shared Logger instead of the helper, so the exception conversion
// of forwardRegistration does not apply to them.
void KrMessagingClientTest::unregisterLoggingEvents(Events::ILogging* listener)
{
    Logger::getInstance().unregisterLoggingEvents(listener, Prefix);
}

void KrMessagingClientTest::setLoggingLevel(Enums::LogLevel level)
{
    Logger::getInstance().setLoggingLevel(level, Prefix);
}

Enums::LogLevel KrMessagingClientTest::getLoggingLevel()
{
    return Logger::getInstance().getLoggingLevel();
}

// --- Scripted outcomes -----------------------------------------------------------------------------

std::vector<std::string> KrMessagingClientTest::splitString(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type found = text.find(separator, start);
        if (found == std::string::npos) {
            // The rest after the last separator. When the text ends with one, start equals the
            // length, which find and substr both accept: "S;" gives "S" and "", and an empty text
            // gives one empty part.
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, found - start));
        start = found + 1;
    }
}

// Codes the token does not name keep their earlier outcome. For "IP;F;250,XX;S;5,PR;S;abc", IP
// becomes {F, 250}, part 2 is rejected for its action, and PR becomes {S, 0} with a warning.
void KrMessagingClientTest::parseToken(const std::string& spcToken)
{
    const std::string p = Prefix + "parseToken: ";
    Logger& log = Logger::getInstance();
    // The slot carries a login token for the real client: a rejected part is named by its
    // position (from 1), never by its text.
    size_t position = 0;
    for (const std::string& part : splitString(spcToken, ',')) {
        // Counted before any check, so rejected parts keep their place in the numbering. An empty
        // token is reported as part 1.
        const std::string name = "part " + std::to_string(++position);
        const std::vector<std::string> sub = splitString(part, ';');
        // Exactly three: "IP;S" has two, and "IP;S;5;" has four because of its empty last element.
        if (sub.size() != 3) {
            log.error(p + name + " does not contain 3 sub parts");
            continue;
        }
        const std::string& action = sub[0];
        // Nothing is trimmed, so a blank after a comma makes the action invalid.
        if (!isActionCode(action)) {
            log.error(p + name + ": action not valid");
            continue;
        }
        const std::string& status = sub[1];
        if (status != "S" && status != "F" && status != "E") {
            log.error(p + name + ": status not valid");
            continue;
        }
        int32_t delay = 0;
        // A bad delay, unlike a bad action or status, does not cost the part its outcome.
        if (!readDelay(sub[2], delay)) {
            log.warn(p + name + ": delay not valid, 0 is being used");
            delay = 0;
        }
        // Locked per part, not for the whole token, so a concurrent reader can see a token half
        // merged.
        const std::lock_guard<std::mutex> lock(actionResultsMutex);
        // The last entry for a code wins: "IP;S;0,IP;F;5" leaves {F, 5}.
        actionResults[action] = ActionResult{status, delay};
    }
}

ActionResult KrMessagingClientTest::getActionResult(const std::string& action) const
{
    const std::lock_guard<std::mutex> lock(actionResultsMutex);
    const auto found = actionResults.find(action);
    return found == actionResults.end() ? DefaultActionResult : found->second;
}

// The two links are judged differently: NotActive is good enough for msa, but nim must be
// Connected. Provisioned with msa NotActive and nim Connected passes; msa Connected with nim
// NotActive throws.
void KrMessagingClientTest::checkOperationState(const std::string& operation) const
{
    using State = Enums::MessagingConnectionState;
    // Each atomic is read once into a local, so the decision and the logged text agree even if a
    // timed event changes the state meanwhile. The three reads together are not a single snapshot.
    const State msa = msaMessagingConnectionState.load();
    const State nim = nimMessagingConnectionState.load();
    const bool msaValid = msa == State::Connected || msa == State::NotActive;
    const bool nimValid = nim == State::Connected;
    const std::string states = "msaMessagingConnectionState = " + Translate::MessagingConnectionStateToString(msa) +
                               ", nimMessagingConnectionState = " + Translate::MessagingConnectionStateToString(nim) +
                               ", msaMessagingConnectStateValid = " + (msaValid ? "1" : "0") +
                               ", nimMessagingConnectStateValid = " + (nimValid ? "1" : "0");
    Logger& log = Logger::getInstance();
    log.debug(Prefix + operation + ": " + states);
    const Enums::ProvisioningState provisioned = provisioningState.load();
    if (provisioned == Enums::ProvisioningState::Provisioned && msaValid && nimValid)
        return;
    log.error(Prefix + operation + ": Invalid Provisioning/MessagingConnection State: provisioningState = " +
              Translate::ProvisioningStateToString(provisioned) + ", " + states);
    // The exception carries fixed text; the actual states are found only in the log.
    throw std::logic_error("Invalid Provisioning/MessagingConnection State");
}

// Returns a copy made under the lock, since a reference could be read while setMdn replaces the
// string.
std::string KrMessagingClientTest::getMdn() const
{
    std::lock_guard<std::mutex> lock(mdnMutex);
    return mdn;
}

void KrMessagingClientTest::setMdn(const std::string& value)
{
    std::lock_guard<std::mutex> lock(mdnMutex);
    mdn = value;
}

Enums::SendMessageState KrMessagingClientTest::getSendMessageState(const std::string& messageId) const
{
    std::lock_guard<std::mutex> lock(sendMessageStatesMutex);
    const auto found = sendMessageStates.find(messageId);
    // Looking up with find keeps an unknown id from being added to the map, as operator[] would
    // do.
    return found == sendMessageStates.end() ? Enums::SendMessageState::Unknown : found->second;
}

} // namespace KorvelMessaging
