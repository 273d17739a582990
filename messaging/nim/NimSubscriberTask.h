#pragma once

#include "messaging/api/NimEnums.h"
#include "messaging/qro/QroConfig.h"

#include <Poco/Task.h>

#include <atomic>

namespace KorvelMessaging {
namespace Nim {

// Base of the background cloud-store tasks: each run works on a fresh copy of the account
// configuration and is skipped when its cancel flag is already set.
class NimTask : public Poco::Task {
public:
    explicit NimTask(Enums::NimTaskType taskType);
    ~NimTask() override;

    void runTask() override;
    void runWithCancelFlag(std::atomic<bool>& cancelled);

protected:
    virtual void runNimTask(std::atomic<bool>& /*cancelled*/) {}

    const Enums::NimTaskType mTaskType;
    Qro::QroConfig mQroConfig;
};

// Renews the cloud-store device password when it has expired or expires within a day.
class NimSubscriberTask : public NimTask {
public:
    explicit NimSubscriberTask(Enums::NimTaskType taskType) : NimTask(taskType) {}
    ~NimSubscriberTask() override = default;

    // The renewal thread's entry; does nothing when the flag is already set.
    void call(std::atomic<bool>& cancelled);

protected:
    void runNimTask(std::atomic<bool>& cancelled) override;
};

} // namespace Nim
} // namespace KorvelMessaging
