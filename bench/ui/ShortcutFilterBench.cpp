// The diagnostic key filter sees every event of every window of the program. This delivers a
// million key and mouse events (half of each) to one window, without and with the filter
// installed, in alternating rounds of one run, and prints the cost per event and the ratio.
#include "ui/pc/Utils/ShortcutHandler.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kEvents = 1000000;
constexpr int kRounds = 9;

// Takes every event and does nothing with it.
class SinkWindow : public QWindow {
public:
    long long seen = 0;

protected:
    bool event(QEvent* event) override
    {
        ++seen;
        event->accept();
        return true;
    }
};

double deliverNsPerEvent(SinkWindow& window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), QPointF(110, 110), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QEvent* events[] = {&press, &move, &release, &move};
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kEvents; ++i)
        QCoreApplication::sendEvent(&window, events[i & 3]);
    return static_cast<double>(timer.nsecsElapsed()) / kEvents;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SinkWindow window;

    std::vector<double> without;
    std::vector<double> with;
    for (int round = 0; round < kRounds; ++round) {
        // The order alternates so that neither side always runs on a warmer cache.
        for (int side = 0; side < 2; ++side) {
            const bool installed = (side + round) % 2 == 1;
            std::unique_ptr<Utils::ShortcutHandler> handler(installed ? new Utils::ShortcutHandler(nullptr)
                                                                      : nullptr);
            (installed ? with : without).push_back(deliverNsPerEvent(window));
        }
    }
    const double plain = median(without);
    const double filtered = median(with);
    std::printf("%d events per round, %d rounds, median per event\n", kEvents, kRounds);
    std::printf("without the filter: %.1f ns\n", plain);
    std::printf("with the filter:    %.1f ns\n", filtered);
    std::printf("ratio: %.3f (goal <= 1.05)\n", filtered / plain);
    return window.seen == 2LL * kRounds * kEvents ? 0 : 1;
}
