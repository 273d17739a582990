#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace TestSupport {

// A door a test keeps shut while a peer (a server's handler, a listener) must not answer yet, and
// opens once it has checked what happens meanwhile. A fixed sleep in the peer instead races with a
// slow machine: the answer may come before the test looks. The wait is bounded so that a test that
// fails before it opens the door still ends; open it (or let the gate go) before the peer's owner.
class Gate {
public:
    Gate() = default;
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    ~Gate() { open(); }

    void open()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = true;
        // Notified under the lock: a waiter that sees the change may destroy this at once.
        m_Changed.notify_all();
    }

    // Shuts it again (a gate kept for a whole test program, before each test that uses it).
    void close()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = false;
    }

    // True once the gate was opened; false when `timeout` ran out first.
    bool wait(std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, timeout, [this] { return m_Open; });
    }

    bool isOpen() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Open;
    }

private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Open = false;
};

} // namespace TestSupport
