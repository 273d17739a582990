// The diagnostic key filter sees every event of every window of the program. This delivers a
// million key and mouse events (half of each) to one window, without and with the filter
// installed, in alternating rounds of one run, and prints the cost per event and the ratio: once
// to a bare window that takes every event and does nothing (the filter's own cost against the
// least a delivery costs), once to a QML window with a focused text field under a hover area (as
// the program's windows receive them).
#include "ui/pc/Utils/ShortcutHandler.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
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

double deliverNsPerEvent(QWindow& window)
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

void compare(const char* name, QWindow& window)
{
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
    std::printf("%s: without the filter %.1f ns, with it %.1f ns per event, ratio %.3f (goal <= 1.05)\n", name,
                plain, filtered, filtered / plain);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    std::printf("%d events per round, %d rounds, medians\n", kEvents, kRounds);

    SinkWindow sink;
    compare("bare window", sink);

    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick 2.15\n"
                      "Rectangle { width: 200; height: 200\n"
                      "  MouseArea { anchors.fill: parent; hoverEnabled: true }\n"
                      "  TextInput { width: 100; height: 20; focus: true } }\n",
                      QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root)
        return 1;
    view.setContent(QUrl(), &component, root);
    view.resize(200, 200);
    view.show();
    compare("QML window", view);
    return sink.seen == 2LL * kRounds * kEvents ? 0 : 1;
}
