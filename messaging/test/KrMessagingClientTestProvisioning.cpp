// The simulated client's provisioning, connection and typing operations, and the frame that runs an
// operation's scripted outcome on a task of its own.

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/api/Utils/Translate.h"
#include "messaging/qro/QroManager.h"
#include "messaging/test/KrMessagingClientTest.h"
#include "messaging/test/KrMessagingClientTestHelper.h"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <thread>

namespace KorvelMessaging {

namespace {
// Starts the log lines here; with an operation name appended, an entry reads like
// "KrMessagingClientTest::provision: Mdn Invalid [...]".
const std::string Prefix = "KrMessagingClientTest::";

using Enums::MessagingConnectionState;
using Enums::MessagingConnectionType;
using Enums::ProvisioningCode;
using Enums::ProvisioningState;
using Utils::Logger;
using Utils::Translate;

// Blocks the calling thread, so where this runs matters: inside a std::async task it holds up only
// that task, while in provision and moveLink it holds up the caller. Zero and negative delays
// return at once.
void sleepFor(int32_t delayMs)
{
    if (delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
}

// Being noreturn, this lets a lambda or function end on the failing path without a return value.
// The exception reaches the caller directly when thrown on its thread, or through future::get()
// when thrown inside a task.
[[noreturn]] void failScripted(const std::string& operation)
{
    Logger::getInstance().error(Prefix + operation + ": Exception during " + operation);
    throw std::logic_error("Exception during " + operation);
}

// Returns string literals, so the pointer stays valid for good. Callers append it to a
// std::string.
const char* flag(bool value)
{
    return value ? "1" : "0";
}

// The typing operations' refusal of a conversation that is not there.
[[noreturn]] void invalidConversation(const std::string& operation, const std::string& conversationId)
{
    Logger::getInstance().error(Prefix + operation + ": ConversationId Invalid [" + conversationId + "]");
    throw std::logic_error("ConversationId Invalid [" + conversationId + "]");
}

// Puts both link states and the verdict on each into one string, so the debug entry and any
// refusal logged after it report the same snapshot. What counts as valid is decided by the caller
// and differs between connect, disconnect and reset.
std::string stateLine(MessagingConnectionState msa, MessagingConnectionState nim, bool msaValid, bool nimValid)
{
    return "msaMessagingConnectionState = " + Translate::MessagingConnectionStateToString(msa) +
           ", nimMessagingConnectionState = " + Translate::MessagingConnectionStateToString(nim) +
           ", msaMessagingConnectStateValid = " + flag(msaValid) + ", nimMessagingConnectStateValid = " +
           flag(nimValid);
}

// A failed disconnect counts as down, so a link in DisconnectError can be connected again.
// ConnectError and NotActive do not count; callers that want to accept NotActive test for it
// themselves.
bool isDown(MessagingConnectionState state)
{
    return state == MessagingConnectionState::Disconnected || state == MessagingConnectionState::DisconnectError;
}

// Every type other than MSA maps to MQTT, so a new connection type would land there unless it gets
// a case of its own.
Enums::MessagingConnectionInterface interfaceOf(MessagingConnectionType type)
{
    return type == MessagingConnectionType::MSA ? Enums::MessagingConnectionInterface::IMAP
                                                : Enums::MessagingConnectionInterface::MQTT;
}
} // namespace

// --- The scripted task frame ---------------------------------------------------------------------

template <class Result>
std::future<Result> KrMessagingClientTest::startScripted(const std::string& operation, const ActionResult& outcome,
                                                         std::function<Result()> work, std::function<Result()> quiet)
{
    // Everything is captured by value or moved in, because the task can outlive the caller's
    // arguments. launch::async forces a separate thread instead of deferring the work to get().
    // The destructor of a future from std::async waits for its task, so a caller that drops the
    // returned future blocks until the delay and the work are over.
    return std::async(std::launch::async, [operation, outcome, work = std::move(work), quiet = std::move(quiet)] {
        sleepFor(outcome.delay);
        // The status picks one of three endings: "S" runs work, "E" throws into the future, and
        // anything else, "F" included, falls through to quiet. With status "F" and delay 200, the
        // task sleeps 200 ms and the future then yields whatever quiet returns.
        if (outcome.status == "S")
            return work();
        if (outcome.status == "E")
            failScripted(operation);
        return quiet();
    });
}

// The template body is defined in this source file, so callers elsewhere can link only against the
// result types instantiated from here on. Using startScripted with a new result type needs another
// instantiation, or the link fails.
template std::future<bool> KrMessagingClientTest::startScripted(const std::string&, const ActionResult&,
                                                                std::function<bool()>, std::function<bool()>);
template std::future<std::vector<bool>>
KrMessagingClientTest::startScripted(const std::string&, const ActionResult&, std::function<std::vector<bool>()>,
                                     std::function<std::vector<bool>()>);
template std::future<int32_t> KrMessagingClientTest::startScripted(const std::string&, const ActionResult&,
                                                                   std::function<int32_t()>,
                                                                   std::function<int32_t()>);
template std::future<Data::KrAttachment>
KrMessagingClientTest::startScripted(const std::string&, const ActionResult&, std::function<Data::KrAttachment()>,
                                     std::function<Data::KrAttachment()>);
template std::future<std::vector<Data::KrConversation>>
KrMessagingClientTest::startScripted(const std::string&, const ActionResult&,
                                     std::function<std::vector<Data::KrConversation>()>,
                                     std::function<std::vector<Data::KrConversation>()>);
template std::future<std::vector<Data::KrMessage>>
KrMessagingClientTest::startScripted(const std::string&, const ActionResult&,
                                     std::function<std::vector<Data::KrMessage>()>,
                                     std::function<std::vector<Data::KrMessage>()>);
template std::future<std::vector<uint8_t>>
KrMessagingClientTest::startScripted(const std::string&, const ActionResult&, std::function<std::vector<uint8_t>()>,
                                     std::function<std::vector<uint8_t>()>);
template std::future<Enums::SendMessageState>
KrMessagingClientTest::startScripted(const std::string&, const ActionResult&,
                                     std::function<Enums::SendMessageState()>,
                                     std::function<Enums::SendMessageState()>);

// Builds a pass-through that logs an answer and hands it back, so a work or quiet lambda can log
// and return in one expression. The operation name is copied into the closure because it is called
// later, on the task's thread.
std::function<bool(bool)> KrMessagingClientTest::loggedAnswer(const std::string& operation)
{
    return [operation](bool result) {
        Logger::getInstance().infoWithVersion(Prefix + operation + ": ret = " + flag(result));
        return result;
    };
}

void KrMessagingClientTest::requireId(const std::string& operation, const std::string& kind, const std::string& id)
{
    // Only emptiness is tested, not whether the id exists. The quoted id is therefore empty
    // whenever this throws: kind "MessageId" gives "MessageId Invalid []".
    if (!id.empty())
        return;
    const std::string what = kind + " Invalid [" + id + "]";
    Logger::getInstance().error(Prefix + operation + ": " + what);
    // invalid_argument derives from logic_error, so a handler for logic_error also catches this
    // one.
    throw std::invalid_argument(what);
}

// --- Provisioning --------------------------------------------------------------------------------

std::future<Data::ProvisioningInfo> KrMessagingClientTest::checkProvisioningAsync(const std::string& mdnArg)
{
    const std::string p = Prefix + "checkProvisioningAsync: ";
    Logger::getInstance().infoWithVersion(p + "mdn = " + mdnArg);
    // A malformed number is refused on the caller's thread before any task starts, so that
    // exception comes from the call itself. A scripted "E" instead surfaces at get().
    if (!MessagingUtils::IsValidMdn(mdnArg)) {
        Logger::getInstance().error(p + "Mdn Invalid [" + mdnArg + "]");
        throw std::invalid_argument("Mdn Invalid [" + mdnArg + "]");
    }
    const ActionResult outcome = getActionResult("IP");
    return std::async(std::launch::async, [this, outcome, p] {
        sleepFor(outcome.delay);
        // Stays default-constructed for any status other than "S" and "E", so a scripted "F"
        // yields an empty answer, not an exception.
        Data::ProvisioningInfo result;
        // The state is read after the delay, so the answer reflects a change made while the task
        // slept. The error text is left empty here, whereas getProvisioningInfo passes on the
        // stored one.
        if (outcome.status == "S")
            result = Data::ProvisioningInfo(provisioningState.load(), provisioningCode, "");
        else if (outcome.status == "E")
            failScripted("checkProvisioningAsync");
        Logger::getInstance().infoWithVersion(p + "ret = " + result.toString());
        return result;
    });
}

void KrMessagingClientTest::requestPin(const std::string&, const std::string&)
{
    Logger::getInstance().error(Prefix + "requestPin: Not Implemented");
    throw std::logic_error("Not Implemented");
}

void KrMessagingClientTest::getLoginToken(const std::string&, const std::string&)
{
    Logger::getInstance().error(Prefix + "getLoginToken: Not Implemented");
    throw std::logic_error("Not Implemented");
}

void KrMessagingClientTest::provision(const std::string& spcToken, const std::string& mdnArg)
{
    Logger& log = Logger::getInstance();
    // Writes one entry at each of these levels on every call, before any check. The error and
    // fatal entries from these lines do not signal a failure.
    log.verbose("Test Verbose");
    log.debug("Test Debug");
    log.info("Test Info");
    log.warn("Test Warn");
    log.error("Test Error");
    log.fatal("Test Fatal");
    const std::string p = Prefix + "provision: ";
    // The token is a login credential: only whether there is one is logged.
    log.infoWithVersion(p + "spcToken = " + std::string(spcToken.empty() ? "<NotSet>" : "<Set>") + ", mdn = " + mdnArg);
    // Loaded once, so the three comparisons judge the same value even if another thread changes
    // the state in between. Provisioning may start from Unprovisioned or from either error state,
    // which lets a failed attempt be repeated.
    const ProvisioningState state = provisioningState.load();
    if (state != ProvisioningState::Unprovisioned && state != ProvisioningState::ProvisionError &&
        state != ProvisioningState::UnprovisionError) {
        log.error(p + "Invalid Provisioning State");
        throw std::logic_error("Invalid Provisioning State");
    }
    if (!MessagingUtils::IsValidMdn(mdnArg)) {
        log.error(p + "Mdn Invalid [" + mdnArg + "]");
        throw std::invalid_argument("Mdn Invalid [" + mdnArg + "]");
    }
    // Both refusals above come before this line, so a rejected call schedules no state change and
    // leaves the stored number and token alone.
    scheduleProvisioning(ProvisioningState::Provisioning, ProvisioningCode::Ok, 0, "", "");
    setMdn(mdnArg);
    parseToken(spcToken);
    const ActionResult outcome = getActionResult("PR");
    if (outcome.status == "S") {
        // The device and the test data are put in place before Provisioned is scheduled, because
        // getDeviceListAsync and messagingConnect accept calls once that state is set. Reversing
        // the order would let a caller see Provisioned with no device behind it.
        createTestDevice();
        loadTestDb();
        scheduleProvisioning(ProvisioningState::Provisioned, ProvisioningCode::Ok, outcome.delay, "", "");
    } else if (outcome.status == "F") {
        scheduleProvisioning(ProvisioningState::ProvisionError, ProvisioningCode::Error, outcome.delay, "", "");
    } else {
        // Any status but "S" and "F" ends here. provision returns no future, so the wait and the
        // exception both happen on the caller's thread.
        sleepFor(outcome.delay);
        failScripted("provision");
    }
}

void KrMessagingClientTest::createTestDevice()
{
    // Generated before the lock is taken, so testDeviceMutex covers only the map writes.
    const std::string deviceId = Qro::QroManager::GenerateDeviceId();
    // getDeviceListAsync and submitResetAsync touch the same map from their own tasks. Holding the
    // lock across all the writes keeps a reader from copying a half-filled device.
    std::lock_guard<std::mutex> lock(testDeviceMutex);
    testDevice[Enums::DeviceKey::DeviceName] = "Test Device Name";
    testDevice[Enums::DeviceKey::CreateTime] = std::to_string(static_cast<long long>(std::time(nullptr)));
    testDevice[Enums::DeviceKey::DeviceId] = deviceId;
    testDevice[Enums::DeviceKey::ClientId] = "ZPT";
    testDevice[Enums::DeviceKey::MessagingFlag] = "Y";
    testDevice[Enums::DeviceKey::VoiceFlag] = "N";
}

std::future<IKrMessagingClient::DeviceList> KrMessagingClientTest::getDeviceListAsync()
{
    const std::string p = Prefix + "getDeviceListAsync: ";
    // Cuts the trailing space from the prefix, so an entry with nothing after it ends in the
    // colon.
    Logger::getInstance().infoWithVersion(p.substr(0, p.size() - 1));
    if (provisioningState.load() != ProvisioningState::Provisioned) {
        Logger::getInstance().error(p + "Invalid Provisioning State");
        throw std::logic_error("Invalid Provisioning State");
    }
    const ActionResult outcome = getActionResult("GD");
    return std::async(std::launch::async, [this, outcome, p] {
        sleepFor(outcome.delay);
        DeviceList devices;
        // Success yields a list with exactly one entry, copied under the lock, so the caller's
        // list is unaffected by a later reset. Status "F" yields an empty list and "E" throws
        // through the future.
        if (outcome.status == "S") {
            std::lock_guard<std::mutex> lock(testDeviceMutex);
            devices.push_back(testDevice);
        } else if (outcome.status == "E") {
            failScripted("getDeviceListAsync");
        }
        Logger::getInstance().infoWithVersion(p + "ret = " + MessagingUtils::DeviceListToString(devices, ","));
        return devices;
    });
}

std::future<bool> KrMessagingClientTest::submitResetAsync()
{
    const std::string p = Prefix + "submitResetAsync: ";
    Logger& log = Logger::getInstance();
    log.infoWithVersion(p.substr(0, p.size() - 1));
    // A link blocks the reset while it is connecting, connected or in ConnectError.
    auto linkValid = [](MessagingConnectionState state) {
        return state != MessagingConnectionState::Connecting && state != MessagingConnectionState::Connected &&
               state != MessagingConnectionState::ConnectError;
    };
    const MessagingConnectionState msa = msaMessagingConnectionState.load();
    const MessagingConnectionState nim = nimMessagingConnectionState.load();
    const bool msaValid = linkValid(msa);
    const bool nimValid = linkValid(nim);
    const std::string states = stateLine(msa, nim, msaValid, nimValid);
    log.debug(p + states);
    // Both links have to pass, unlike messagingConnect, where one is enough. With MSA NotActive
    // and NIM Connected the reset is refused; once NIM is Disconnected it goes ahead.
    if (!msaValid || !nimValid) {
        log.error(p + "Invalid MessagingConnection State: " + states);
        throw std::logic_error("Invalid MessagingConnection State");
    }
    const ActionResult outcome = getActionResult("RS");
    return std::async(std::launch::async, [this, outcome, p] {
        sleepFor(outcome.delay);
        bool result = false;
        if (outcome.status == "S") {
            // Unprovisioning is scheduled first, then the device is cleared, and only then is
            // Unprovisioned scheduled. The "F" and "E" branches leave the device map untouched.
            scheduleProvisioning(ProvisioningState::Unprovisioning, ProvisioningCode::Ok, 0, "", "");
            {
                // The inner scope releases the mutex before the next state is scheduled, so the
                // lock is not held across that call.
                std::lock_guard<std::mutex> lock(testDeviceMutex);
                testDevice.clear();
            }
            scheduleProvisioning(ProvisioningState::Unprovisioned, ProvisioningCode::NotSet, outcome.delay, "", "");
            result = true;
        } else if (outcome.status == "F") {
            // Leads to UnprovisionError, one of the states provision accepts as a starting point.
            // The result stays false.
            scheduleProvisioning(ProvisioningState::UnprovisionError, ProvisioningCode::Error, outcome.delay, "", "");
        } else if (outcome.status == "E") {
            failScripted("submitResetAsync");
        }
        Logger::getInstance().infoWithVersion(p + "ret = " + flag(result));
        return result;
    });
}

Data::ProvisioningInfo KrMessagingClientTest::getProvisioningInfo()
{
    const std::string p = Prefix + "getProvisioningInfo: ";
    Logger::getInstance().infoWithVersion(p.substr(0, p.size() - 1));
    // Dumps the test messages, attachments and conversations on each call, so this getter costs
    // more than reading the state.
    printTestMessages();
    printTestAttachments();
    printTestConversations();
    const Data::ProvisioningInfo result(provisioningState.load(), provisioningCode, provisioningError);
    Logger::getInstance().infoWithVersion(p + "ret = " + result.toString());
    return result;
}

// --- Connection ----------------------------------------------------------------------------------

void KrMessagingClientTest::moveLink(MessagingConnectionType type, MessagingConnectionState during,
                                     MessagingConnectionState success, MessagingConnectionState failure,
                                     const std::string& action, const std::string& operation)
{
    const Enums::MessagingConnectionInterface link = interfaceOf(type);
    // The transitional state is scheduled before the outcome is looked up, so it is requested even
    // when the script then fails or throws.
    scheduleMessagingConnection(type, link, during, 0);
    // Looked up once per call, and messagingConnect and messagingDisconnect call this once per
    // link, so each link gets its own lookup of the same action.
    const ActionResult outcome = getActionResult(action);
    // Anything but "S" and "F" waits on the caller's thread and throws. When that happens for MSA,
    // the caller never gets to the NIM link.
    if (outcome.status != "S" && outcome.status != "F") {
        sleepFor(outcome.delay);
        failScripted(operation);
    }
    // For a connect, "S" leads to Connected and "F" to ConnectError, with the scripted delay
    // handed to the scheduler instead of being slept here.
    scheduleMessagingConnection(type, link, outcome.status == "S" ? success : failure, outcome.delay);
}

void KrMessagingClientTest::messagingConnect()
{
    const std::string p = Prefix + "messagingConnect: ";
    Logger& log = Logger::getInstance();
    log.infoWithVersion(p.substr(0, p.size() - 1));
    if (provisioningState.load() != ProvisioningState::Provisioned) {
        log.error(p + "Invalid Provisioning State");
        throw std::logic_error("Invalid Provisioning State");
    }
    const MessagingConnectionState msa = msaMessagingConnectionState.load();
    const MessagingConnectionState nim = nimMessagingConnectionState.load();
    // An inactive MSA link does not stand in the way of connecting, so NotActive passes for MSA
    // but not for NIM.
    const bool msaValid = isDown(msa) || msa == MessagingConnectionState::NotActive;
    const bool nimValid = isDown(nim);
    const std::string states = stateLine(msa, nim, msaValid, nimValid);
    log.debug(p + states);
    // Refuses only when neither link passes. With MSA Connected and NIM Disconnected the call goes
    // on and moves NIM alone.
    if (!msaValid && !nimValid) {
        log.error(p + "Invalid MessagingConnection State: " + states);
        throw std::logic_error("Invalid MessagingConnection State");
    }
    // Tests isDown and not msaValid, because a NotActive MSA link passes the check above but must
    // not be moved. With MSA NotActive and NIM Disconnected, only NIM is connected.
    if (isDown(msa))
        moveLink(MessagingConnectionType::MSA, MessagingConnectionState::Connecting, MessagingConnectionState::Connected,
                 MessagingConnectionState::ConnectError, "MC", "messagingConnect");
    if (nimValid)
        moveLink(MessagingConnectionType::NIM, MessagingConnectionState::Connecting, MessagingConnectionState::Connected,
                 MessagingConnectionState::ConnectError, "MC", "messagingConnect");
}

void KrMessagingClientTest::messagingDisconnect()
{
    Logger::getInstance().infoWithVersion(Prefix + "messagingDisconnect:");
    messagingDisconnectInternal(false);
}

// silent turns the two precondition refusals, wrong provisioning state and no link to take down,
// into a plain return. It does not cover scripted failures: an exception from moveLink still
// reaches the caller.
void KrMessagingClientTest::messagingDisconnectInternal(bool silent)
{
    // Uses the public operation's name, so refusals read the same whichever way this was entered.
    const std::string p = Prefix + "messagingDisconnect: ";
    Logger& log = Logger::getInstance();
    if (provisioningState.load() != ProvisioningState::Provisioned) {
        if (silent)
            return;
        log.error(p + "Invalid Provisioning State");
        throw std::logic_error("Invalid Provisioning State");
    }
    const MessagingConnectionState msa = msaMessagingConnectionState.load();
    const MessagingConnectionState nim = nimMessagingConnectionState.load();
    // The reverse of the connect test: whatever is neither down nor NotActive can be disconnected.
    // That includes ConnectError, which messagingConnect does not accept, so a link whose connect
    // failed goes through a disconnect before it can be tried again.
    const bool msaValid = !isDown(msa) && msa != MessagingConnectionState::NotActive;
    const bool nimValid = !isDown(nim);
    log.debug(Prefix + "messagingDisconnectInternal: " + stateLine(msa, nim, msaValid, nimValid));
    if (!msaValid && !nimValid) {
        if (silent)
            return;
        log.error(p + "Invalid Messaging Connection State");
        throw std::logic_error("Invalid Messaging Connection State");
    }
    // Only links that pass are moved. With MSA NotActive and NIM Connected, MSA is left alone and
    // NIM goes to Disconnecting, then to Disconnected or DisconnectError as scripted.
    if (msaValid)
        moveLink(MessagingConnectionType::MSA, MessagingConnectionState::Disconnecting,
                 MessagingConnectionState::Disconnected, MessagingConnectionState::DisconnectError, "MD",
                 "messagingDisconnect");
    if (nimValid)
        moveLink(MessagingConnectionType::NIM, MessagingConnectionState::Disconnecting,
                 MessagingConnectionState::Disconnected, MessagingConnectionState::DisconnectError, "MD",
                 "messagingDisconnect");
}

Enums::MessagingConnectionState KrMessagingClientTest::getMessagingConnectionState(MessagingConnectionType type)
{
    const std::string p = Prefix + "getMessagingConnectionState: ";
    Logger::getInstance().infoWithVersion(p + "type = " + Translate::MessagingConnectionTypeToString(type));
    // The answer for any type other than MSA and NIM.
    MessagingConnectionState result = MessagingConnectionState::NotActive;
    if (type == MessagingConnectionType::MSA)
        result = msaMessagingConnectionState.load();
    else if (type == MessagingConnectionType::NIM)
        result = nimMessagingConnectionState.load();
    Logger::getInstance().infoWithVersion(p + "ret = " + Translate::MessagingConnectionStateToString(result));
    return result;
}

// --- Typing ----------------------------------------------------------------------------------------

bool KrMessagingClientTest::hasTestConversation(const std::string& conversationId)
{
    // The lock covers only this lookup, so the answer can be out of date once the method returns.
    // Code that needs the conversation later has to fetch it again, as sendTypingStoppedAsync does
    // in its task.
    std::lock_guard<std::mutex> lock(testConversationsMutex);
    return testConversations.find(conversationId) != testConversations.end();
}

std::future<bool> KrMessagingClientTest::sendTypingStartedAsync(const std::string& conversationId)
{
    const std::string op = "sendTypingStartedAsync";
    Logger::getInstance().infoWithVersion(Prefix + op + ": conversationId = " + conversationId);
    checkOperationState(op);
    // An empty id is refused without a lookup, and an unknown one gets the same error. Both throw
    // on the caller's thread, before a future exists.
    if (conversationId.empty() || !hasTestConversation(conversationId))
        invalidConversation(op, conversationId);
    auto ret = loggedAnswer(op);
    // The action result is fetched here, on the caller's thread, and only the delay and the answer
    // run in the task. "S" gives true, "E" an exception at get(), anything else false.
    return startScripted<bool>(op, getActionResult("TS"), [ret] { return ret(true); }, [ret] { return ret(false); });
}

std::future<bool> KrMessagingClientTest::sendTypingStoppedAsync(const std::string& conversationId)
{
    const std::string op = "sendTypingStoppedAsync";
    Logger::getInstance().infoWithVersion(Prefix + op + ": sendTypingStopped = " + conversationId);
    checkOperationState(op);
    if (conversationId.empty() || !hasTestConversation(conversationId))
        invalidConversation(op, conversationId);
    auto ret = loggedAnswer(op);
    // Captures this, so the client has to outlive the task. The id and the logging closure are
    // copied, since the caller's string may be gone by the time the delay ends.
    auto work = [this, op, conversationId, ret] {
        Data::KrConversation conversation;
        // The conversation may have been removed during the delay, so the earlier check is not
        // enough. A logic_error from the lookup is replaced by the refusal used above, and so
        // reads the same except that it arrives through the future.
        try {
            conversation = requireTestConversation(conversationId);
        } catch (const std::logic_error&) {
            invalidConversation(op, conversationId);
        }
        const std::string own = getMdn();
        // Simulates an answer from the first endpoint that is not the client's own number, then
        // returns. With endpoints own, B and C, own is skipped, B gets Started at 1000 and Stopped
        // at 6000, and C gets nothing.
        for (const std::string& endpoint : conversation.getEndpoints()) {
            if (endpoint == own)
                continue;
            scheduleEndpoint(Enums::EndpointEventType::Started, conversationId, endpoint, 1000);
            scheduleEndpoint(Enums::EndpointEventType::Stopped, conversationId, endpoint, 6000);
            return ret(true);
        }
        // Reached when the conversation has no endpoints or only the client's own, so there is
        // nobody to simulate typing for and no event is scheduled.
        return ret(false);
    };
    // Only "S" runs the work above; a status such as "F" answers false and schedules no typing
    // events.
    return startScripted<bool>(op, getActionResult("TP"), work, [ret] { return ret(false); });
}

} // namespace KorvelMessaging
