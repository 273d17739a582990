/*
 * Two threads share a time stamp: a timer started by start() renews it through the event loop, and
 * watch() compares its age with the threshold on a second thread. The stamp and the count are
 * atomic, while the stop flag is guarded by the mutex once the watcher runs. The threshold is set
 * before the thread exists and stays fixed until stop() has joined it.
 */
#include "outside/kdtoolbox/UiWatchdog.h"

#include <QLoggingCategory>
#include <QTimer>

#include <chrono>

namespace {
Q_LOGGING_CATEGORY(lcWatchdog, "kdtoolbox.uiwatchdog")
}

UiWatchdog::UiWatchdog(QObject* parent)
    : QObject(parent)
{
}

UiWatchdog::~UiWatchdog()
{
    stop();
}

qint64 UiWatchdog::nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void UiWatchdog::start(int thresholdMs)
{
    if (isRunning())
        return;
    m_ThresholdMs = qMax(10, thresholdMs);
    m_LastBeat = nowMs();
    m_BlockedCount = 0;
    m_Stop = false;

    m_Heartbeat = new QTimer(this);
    // At the default 300 ms the stamp is renewed every 75 ms, so one late tick is not taken for a
    // block.
    m_Heartbeat->setInterval(qMax(5, m_ThresholdMs / 4));
    connect(m_Heartbeat, &QTimer::timeout, this, [this] { m_LastBeat = nowMs(); });
    m_Heartbeat->start();

    m_Thread = std::thread([this] { watch(); });
}

void UiWatchdog::stop()
{
    if (!isRunning())
        return;
    {
        // Without the lock the notice could fall between the watcher's check and its wait, and
        // join() would last up to one more interval.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
    delete m_Heartbeat;
    m_Heartbeat = nullptr;
}

void UiWatchdog::watch()
{
    bool blocked = false;
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Stop) {
        m_Wake.wait_for(lock, std::chrono::milliseconds(qMax(5, m_ThresholdMs / 4)));
        if (m_Stop)
            break;
        const qint64 age = nowMs() - m_LastBeat.load();
        // The flag makes one long stall count and warn once, however many rounds it spans.
        if (!blocked && age > m_ThresholdMs) {
            blocked = true;
            ++m_BlockedCount;
            qCWarning(lcWatchdog, "UI thread blocked for more than %lld ms", static_cast<long long>(age));
        } else if (blocked && age <= m_ThresholdMs) {
            blocked = false;
            qCInfo(lcWatchdog, "UI thread responsive again");
        }
    }
}
