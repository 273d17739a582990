#pragma once

#include <condition_variable>
#include <mutex>

// Deliveries a benchmark's listener has finished, counted from any thread; the benchmark reads the
// count after its loop and waits for the rest before it ends.
class DeliveryCount {
public:
    void add()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ++mCount;
        mChanged.notify_all();
    }
    long get()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCount;
    }
    void waitFor(long count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [&] { return mCount >= count; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    long mCount = 0;
};
