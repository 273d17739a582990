#pragma once

#include <Poco/Timer.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace KorvelMessaging {
namespace Sync {

// Turns a stream of "work is going on" signals into one Synching report at the start of a busy
// period and one Synched report once no signal has extended the period for its interval.
//
// A timer is never stopped or destroyed while mMutex is held: its callback takes mMutex, and
// stopping a timer waits for a running callback. A replaced timer is detached under the lock and
// stopped after it; its late callback sees that it is no longer the current timer and does nothing.
class SyncTimer {
public:
    static constexpr int NormalMillis = 3500;
    static constexpr int LongMillis = 5500;
    static constexpr int ResetMillis = 3500;

    SyncTimer();
    virtual ~SyncTimer();
    SyncTimer(const SyncTimer&) = delete;
    SyncTimer& operator=(const SyncTimer&) = delete;

    void startNormalSynching() { startSynching(NormalMillis); }
    void startLongSynching() { startSynching(LongMillis); }
    // The larger of n / 250 ms and the long interval.
    void startVariableSynching(unsigned int n);
    static int variableMillis(unsigned int n);

    void startSynching(int millis);
    void resetSynching();
    void setSynching(bool synching);
    void stopSynching(Poco::Timer& timer);
    void clearSynching();

    bool isSynching() const;

protected:
    virtual std::string getName() const = 0;
    virtual void onSynching() = 0;
    virtual void onSynched() = 0;

    // Subclasses call this first in their destructors, so that no callback reaches a half-destroyed
    // object.
    void shutdown();

private:
    std::unique_ptr<Poco::Timer> armTimer(int millis);
    void log(const std::string& text) const;

    std::unique_ptr<Poco::Timer> mTimer;
    mutable std::mutex mMutex;
    bool mSynching = false;
    int64_t mSynchingUntil = 0;
};

// The cloud store's HTTP agents (NIM, HTTP).
class NimSyncTimer : public SyncTimer {
public:
    NimSyncTimer();
    ~NimSyncTimer() override;

protected:
    std::string getName() const override { return "Nim"; }
    void onSynching() override;
    void onSynched() override;
};

// The cloud store's push channel (NIM, MQTT).
class NimMqttSyncTimer : public SyncTimer {
public:
    NimMqttSyncTimer();
    ~NimMqttSyncTimer() override;

protected:
    std::string getName() const override { return "NimMqtt"; }
    void onSynching() override;
    void onSynched() override;
};

// The IMAP store (MSA, IMAP).
class ImapSyncTimer : public SyncTimer {
public:
    ImapSyncTimer();
    ~ImapSyncTimer() override;

protected:
    std::string getName() const override { return "Imap"; }
    void onSynching() override;
    void onSynched() override;
};

} // namespace Sync
} // namespace KorvelMessaging
