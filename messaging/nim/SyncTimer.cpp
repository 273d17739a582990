#include "messaging/nim/SyncTimer.h"

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"

#include <algorithm>

namespace KorvelMessaging {
namespace Sync {

using Enums::MessagingConnectionInterface;
using Enums::MessagingConnectionState;
using Enums::MessagingConnectionType;
using Utils::Logger;

namespace {

const char* flag(bool value) { return value ? "1" : "0"; }

// Stops a timer taken out of the object; never called with the object's lock held.
void stopDetached(std::unique_ptr<Poco::Timer>& timer)
{
    if (timer)
        timer->stop();
    timer.reset();
}

void report(MessagingConnectionType type, MessagingConnectionInterface connectionInterface,
            MessagingConnectionState state)
{
    if (KrMessagingClient* client = KrMessagingClient::getInstance())
        client->notifyMessagingConnectionEvent(type, connectionInterface, state, "", "", 0,
                                               Enums::MessagingConnectionCode::Ok);
}

} // namespace

SyncTimer::SyncTimer()
{
    Logger::getInstance().info("SyncTimer::ctor:");
}

SyncTimer::~SyncTimer()
{
    Logger::getInstance().info("SyncTimer::dtor:");
    std::unique_ptr<Poco::Timer> timer;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        timer = std::move(mTimer);
    }
    stopDetached(timer);
}

void SyncTimer::shutdown()
{
    std::unique_ptr<Poco::Timer> timer;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        timer = std::move(mTimer);
        mSynching = false;
        mSynchingUntil = 0;
    }
    stopDetached(timer);
}

void SyncTimer::log(const std::string& text) const
{
    Logger::getInstance().debug(getName() + "SyncTimer::" + text);
}

int SyncTimer::variableMillis(unsigned int n)
{
    return std::max(static_cast<int>(n / 250), LongMillis);
}

void SyncTimer::startVariableSynching(unsigned int n)
{
    startSynching(variableMillis(n));
}

std::unique_ptr<Poco::Timer> SyncTimer::armTimer(int millis)
{
    auto timer = std::make_unique<Poco::Timer>(millis, 0);
    timer->start(Poco::TimerCallback<SyncTimer>(*this, &SyncTimer::stopSynching));
    return timer;
}

void SyncTimer::startSynching(int millis)
{
    log("startSynching:");
    std::unique_ptr<Poco::Timer> old;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const int64_t now = MessagingUtils::GetCurrentTimeMillis();
        if (!mSynching) {
            old = std::move(mTimer);
            mSynching = true;
            mSynchingUntil = now + millis;
            log("startSynching: triggering synching");
            onSynching();
            log("startSynching: creating synch timer for = " + std::to_string(millis) + " ms");
            mTimer = armTimer(millis);
        } else if (mSynchingUntil - now >= millis) {
            log("startSynching: keeping current synch timer");
        } else {
            mSynchingUntil = now + millis;
            if (mTimer) {
                log("startSynching: stopping timer");
                old = std::move(mTimer);
            }
            log("startSynching: resetting synch timer for = " + std::to_string(millis) + " ms");
            mTimer = armTimer(millis);
        }
    }
    stopDetached(old);
}

void SyncTimer::resetSynching()
{
    log("resetSynching:");
    std::unique_ptr<Poco::Timer> old;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        log(std::string("resetSynching got mutex: mSynching = ") + flag(mSynching));
        if (mSynching) {
            mSynchingUntil = MessagingUtils::GetCurrentTimeMillis() + ResetMillis;
            if (mTimer) {
                log("resetSynching: stopping timer");
                old = std::move(mTimer);
            }
            log("resetSynching: resetting synch timer for = " + std::to_string(ResetMillis) + " ms");
            mTimer = armTimer(ResetMillis);
        }
    }
    stopDetached(old);
}

void SyncTimer::setSynching(bool synching)
{
    log(std::string("setSynching: synching = ") + flag(synching));
    std::lock_guard<std::mutex> lock(mMutex);
    log(std::string("setSynching got mutex: synching = ") + flag(synching));
    mSynching = synching;
    if (!synching)
        mSynchingUntil = 0;
}

void SyncTimer::stopSynching(Poco::Timer& timer)
{
    log("stopSynching: triggering synched");
    std::lock_guard<std::mutex> lock(mMutex);
    // A timer replaced or cleared while this callback waited for the lock ends nothing.
    if (&timer != mTimer.get() || !mSynching)
        return;
    onSynched();
    log("setSynching got mutex: synching = 0");
    mSynching = false;
    mSynchingUntil = 0;
}

void SyncTimer::clearSynching()
{
    log("clearSynching:");
    std::unique_ptr<Poco::Timer> old;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        log("clearSynching got mutex:");
        old = std::move(mTimer);
        mSynching = false;
        mSynchingUntil = 0;
    }
    stopDetached(old);
}

bool SyncTimer::isSynching() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSynching;
}

NimSyncTimer::NimSyncTimer() { Logger::getInstance().info("NimSyncTimer::ctor:"); }
NimSyncTimer::~NimSyncTimer()
{
    shutdown();
    Logger::getInstance().info("NimSyncTimer::dtor:");
}
void NimSyncTimer::onSynching()
{
    report(MessagingConnectionType::NIM, MessagingConnectionInterface::HTTP, MessagingConnectionState::Synching);
}
void NimSyncTimer::onSynched()
{
    report(MessagingConnectionType::NIM, MessagingConnectionInterface::HTTP, MessagingConnectionState::Synched);
}

NimMqttSyncTimer::NimMqttSyncTimer() { Logger::getInstance().info("NimMqttSyncTimer::ctor:"); }
NimMqttSyncTimer::~NimMqttSyncTimer()
{
    shutdown();
    Logger::getInstance().info("NimMqttSyncTimer::dtor:");
}
void NimMqttSyncTimer::onSynching()
{
    report(MessagingConnectionType::NIM, MessagingConnectionInterface::MQTT, MessagingConnectionState::Synching);
}
void NimMqttSyncTimer::onSynched()
{
    report(MessagingConnectionType::NIM, MessagingConnectionInterface::MQTT, MessagingConnectionState::Synched);
}

ImapSyncTimer::ImapSyncTimer() { Logger::getInstance().info("ImapSyncTimer::ctor:"); }
ImapSyncTimer::~ImapSyncTimer()
{
    shutdown();
    Logger::getInstance().info("ImapSyncTimer::dtor:");
}
void ImapSyncTimer::onSynching()
{
    report(MessagingConnectionType::MSA, MessagingConnectionInterface::IMAP, MessagingConnectionState::Synching);
}
void ImapSyncTimer::onSynched()
{
    report(MessagingConnectionType::MSA, MessagingConnectionInterface::IMAP, MessagingConnectionState::Synched);
}

} // namespace Sync
} // namespace KorvelMessaging
