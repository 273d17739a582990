#pragma once

// The GUI thread's stall watch of the benchmarks: the longest gap between ticks of a 4 ms timer
// while it runs, which is the longest time the event loop was kept from its events (a user's
// input, a frame) by work on the thread.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class StallMeter {
public:
    StallMeter()
    {
        m_Timer.setInterval(4);
        m_Timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { m_Longest = std::max(m_Longest, m_Clock.restart()); });
    }
    void start()
    {
        m_Longest = 0;
        m_Clock.start();
        m_Timer.start();
    }
    qint64 stop()
    {
        m_Timer.stop();
        return std::max(m_Longest, m_Clock.elapsed());
    }

private:
    QTimer m_Timer;
    QElapsedTimer m_Clock;
    qint64 m_Longest = 0;
};
