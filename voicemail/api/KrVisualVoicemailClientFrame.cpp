// The frame shared by the client's asynchronous operations: the caller-side checks, the launch,
// the bounded wait for the IMAP engine and the lists where abandoned engine futures wait to end.
#include "voicemail/api/KrVisualVoicemailClient.h"

#include "voicemail/api/Translate.h"
#include "voicemail/api/VoicemailLog.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace KorvelVisualVoicemail {

namespace {

const std::string P = "KrVisualVoicemailClient::";

// A wait for the engine looks at the client's deletion this often.
constexpr std::chrono::milliseconds WaitSlice{100};

template <class T>
void sweep(const std::string& name, const std::string& lists, std::vector<std::future<T>>& futures,
           std::vector<KrVisualVoicemailClient::CancelFlag>& flags)
{
    const auto sizes = [&] { return std::to_string(futures.size()) + ", " + std::to_string(flags.size()); };
    Log::debug(P + name + ": " + lists + " before size = " + sizes());
    for (std::size_t i = 0; i < futures.size();) {
        if (futures[i].wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            Log::debug(P + name + ": future is ready");
            // The result or exception is dropped; the flag goes after its future.
            futures.erase(futures.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < flags.size())
                flags.erase(flags.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            Log::debug(P + name + ": future is not ready");
            ++i;
        }
    }
    Log::debug(P + name + ": " + lists + " after size = " + sizes());
}

template <class T>
void park(const std::string& name, const std::string& lists, std::vector<std::future<T>>& futures,
          std::vector<KrVisualVoicemailClient::CancelFlag>& flags, std::future<T> future,
          KrVisualVoicemailClient::CancelFlag flag)
{
    futures.push_back(std::move(future));
    flags.push_back(std::move(flag));
    Log::debug(P + name + ": " + lists + " return size = " + std::to_string(futures.size()) + ", " +
               std::to_string(flags.size()));
}

const std::string MainLists = "mPendingFutures, mPendingFutureCancels";
const std::string ConfigLists = "mPendingServerConfigFutures, mPendingServerConfigFutureCancels";
const std::string UsageLists = "mPendingServerUsageFutures, mPendingServerUsageFutureCancels";

} // namespace

// ---------------------------------------------------------------------------------------------
// Caller side

void KrVisualVoicemailClient::frame(ClientOperation operation, const std::string& arguments, bool stateTest,
                                    bool provisionedTest)
{
    const std::string name = ClientOperationToString(operation);
    Utils::Logger::getInstance().infoWithVersion(P + name + arguments);
    if (stateTest)
        checkClientState(name);
    if (provisionedTest) {
        const Enums::ProvisioningState state = mProvisioningState.load();
        if (state != Enums::ProvisioningState::Provisioned) {
            const std::string text = Utils::Translate::ProvisioningStateToString(state);
            Log::error(P + name + ": State validation error, Provisioning state invalid: " + text);
            throw std::invalid_argument("State validation error, Provisioning state invalid: " + text);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Waiting for the engine

template <class T>
T KrVisualVoicemailClient::awaitImapImpl(ClientOperation operation, std::future<T> future, CancelFlag cancelFlag,
                                         void (KrVisualVoicemailClient::*parkInto)(std::future<T>, CancelFlag))
{
    const std::int32_t timeoutMs = getClientOperationTimeoutMs(operation);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // In slices, so that the client's deletion ends the wait.
    std::future_status status = std::future_status::timeout;
    while (!mClosing.load()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            break;
        status = future.wait_for(std::min<std::chrono::steady_clock::duration>(deadline - now, WaitSlice));
        if (status != std::future_status::timeout)
            break;
    }
    if (status != std::future_status::timeout)
        return future.get(); // the flag goes with this run; the engine holds its own share

    cancelFlag->store(true);
    const std::string name = ClientOperationToString(operation);
    if (mClosing.load()) {
        Log::error(P + name + ": Client deleted while waiting for IMAP request");
        (this->*parkInto)(std::move(future), std::move(cancelFlag));
        throw std::logic_error("Client deleted while waiting for IMAP response");
    }
    const std::string secs = std::to_string(timeoutMs / 1000);
    Log::error(P + name + ": Timeout error, Timeout waiting for IMAP request, Timeout after " + secs + " secs");
    (this->*parkInto)(std::move(future), std::move(cancelFlag));
    throw std::logic_error("Timeout error: Timeout waiting for IMAP response, Timeout after " + secs + " secs");
}

bool KrVisualVoicemailClient::awaitImap(ClientOperation operation, std::future<bool> future, CancelFlag cancelFlag)
{
    return awaitImapImpl(operation, std::move(future), std::move(cancelFlag), &KrVisualVoicemailClient::addPendingFuture);
}

IKrVisualVoicemailClient::ServerConfig KrVisualVoicemailClient::awaitImap(ClientOperation operation,
                                                                          std::future<ServerConfig> future,
                                                                          CancelFlag cancelFlag)
{
    return awaitImapImpl(operation, std::move(future), std::move(cancelFlag),
                         &KrVisualVoicemailClient::addPendingServerConfigFuture);
}

IKrVisualVoicemailClient::ServerUsage KrVisualVoicemailClient::awaitImap(ClientOperation operation,
                                                                         std::future<ServerUsage> future,
                                                                         CancelFlag cancelFlag)
{
    return awaitImapImpl(operation, std::move(future), std::move(cancelFlag),
                         &KrVisualVoicemailClient::addPendingServerUsageFuture);
}

// ---------------------------------------------------------------------------------------------
// Pending lists

void KrVisualVoicemailClient::addPendingFuture(std::future<bool> future, CancelFlag cancelFlag)
{
    std::lock_guard<std::mutex> lock(mMutex);
    removeReadyFuturesImpl();
    park("addPendingFuture", MainLists, mPendingFutures, mPendingFutureCancels, std::move(future),
         std::move(cancelFlag));
}

void KrVisualVoicemailClient::addPendingServerConfigFuture(std::future<ServerConfig> future, CancelFlag cancelFlag)
{
    std::lock_guard<std::mutex> lock(mMutex);
    removeReadyServerConfigFuturesImpl();
    park("addPendingServerConfigFuture", ConfigLists, mPendingServerConfigFutures, mPendingServerConfigFutureCancels,
         std::move(future), std::move(cancelFlag));
}

void KrVisualVoicemailClient::addPendingServerUsageFuture(std::future<ServerUsage> future, CancelFlag cancelFlag)
{
    std::lock_guard<std::mutex> lock(mMutex);
    removeReadyServerUsageFuturesImpl();
    park("addPendingServerUsageFuture", UsageLists, mPendingServerUsageFutures, mPendingServerUsageFutureCancels,
         std::move(future), std::move(cancelFlag));
}

void KrVisualVoicemailClient::removeReadyFuturesImpl()
{
    sweep("removeReadyFuturesImpl", MainLists, mPendingFutures, mPendingFutureCancels);
}

void KrVisualVoicemailClient::removeReadyServerConfigFuturesImpl()
{
    sweep("removeReadyServerConfigFuturesImpl", ConfigLists, mPendingServerConfigFutures,
          mPendingServerConfigFutureCancels);
}

void KrVisualVoicemailClient::removeReadyServerUsageFuturesImpl()
{
    sweep("removeReadyServerUsageFuturesImpl", UsageLists, mPendingServerUsageFutures,
          mPendingServerUsageFutureCancels);
}

void KrVisualVoicemailClient::removeReadyFuturesMain()
{
    std::lock_guard<std::mutex> lock(mMutex);
    Log::debug(P + "removeReadyFuturesMain:");
    removeReadyFuturesImpl();
}

void KrVisualVoicemailClient::removeReadyServerConfigFuturesMain()
{
    std::lock_guard<std::mutex> lock(mMutex);
    Log::debug(P + "removeReadyServerConfigFuturesMain:");
    removeReadyServerConfigFuturesImpl();
}

void KrVisualVoicemailClient::removeReadyServerUsageFuturesMain()
{
    std::lock_guard<std::mutex> lock(mMutex);
    Log::debug(P + "removeReadyServerUsageFuturesMain:");
    removeReadyServerUsageFuturesImpl();
}

KrVisualVoicemailClient::PendingSizes KrVisualVoicemailClient::getPendingSizes()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return {mPendingFutures.size(),           mPendingFutureCancels.size(),
            mPendingServerConfigFutures.size(), mPendingServerConfigFutureCancels.size(),
            mPendingServerUsageFutures.size(),  mPendingServerUsageFutureCancels.size()};
}

} // namespace KorvelVisualVoicemail
