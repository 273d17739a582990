#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace Korvel::Shared {

// Work started on threads of its own that its owner must outlive: the owner's destructor calls
// waitForAll() before tearing down what the work touches.
class DetachedRuns {
public:
    DetachedRuns() = default;
    DetachedRuns(const DetachedRuns&) = delete;
    DetachedRuns& operator=(const DetachedRuns&) = delete;
    ~DetachedRuns() { waitForAll(); }

    void start(std::function<void()> work)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            ++mRunning;
        }
        std::thread([this, work = std::move(work)] {
            work();
            std::lock_guard<std::mutex> lock(mMutex);
            --mRunning;
            mEnded.notify_all();
        }).detach();
    }

    // Returns once every run started so far has ended.
    void waitForAll()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mEnded.wait(lock, [this] { return mRunning == 0; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mEnded;
    int mRunning = 0;
};

} // namespace Korvel::Shared
