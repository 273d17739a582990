#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class QTimer;

// Watches the GUI thread from a thread of its own: a timer on the GUI thread stamps the time, and
// the watcher logs a warning when the stamp grows older than the threshold, and a note when the
// GUI thread answers again.
class UiWatchdog : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultThresholdMs = 300;

    explicit UiWatchdog(QObject* parent = nullptr);
    ~UiWatchdog() override;

    void start(int thresholdMs = DefaultThresholdMs);
    void stop();
    bool isRunning() const { return m_Thread.joinable(); }

    // How many times the GUI thread was seen blocked since start().
    int blockedCount() const { return m_BlockedCount.load(); }

private:
    void watch();
    static qint64 nowMs();

    QTimer* m_Heartbeat = nullptr;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stop = false;
    int m_ThresholdMs = DefaultThresholdMs;
    std::atomic<qint64> m_LastBeat {0};
    std::atomic<int> m_BlockedCount {0};
};
