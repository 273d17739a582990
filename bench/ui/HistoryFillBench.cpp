// The history list under load: the main window (offscreen, software scene graph) shows the history
// container over the real timeline models while 10,000 entries arrive, first in batches of 100 per
// turn of the event loop, then in one batch; then the filters switch and a search runs. A 4 ms
// timer on the GUI thread measures the longest gap between its ticks: the longest stall a user
// would feel. Goal: never over 100 ms.
//
//   HistoryFillBench [entries (10000)] [batch size (100)]
#include "bench/ui/StallMeter.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "outside/ulm/Models/TimelineFill.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

const char* const kRoot = R"(
import QtQuick 2.15
import "qrc:/windows/MainWindow/History"
Item {
    width: 420; height: 900
    property alias container: history
    KorvelHistoryContainer { id: history; anchors.fill: parent }
}
)";


void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Phase {
    const char* name;
    qint64 wallMs;
    qint64 stallMs;
};

Phase measure(const char* name, StallMeter& meter, const std::function<void(std::function<void()>)>& run)
{
    QElapsedTimer wall;
    meter.start();
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(0, [&] { run([&] { loop.quit(); }); });
    loop.exec();
    spin(300); // the frames that follow the last change
    const qint64 stall = meter.stop();
    return Phase{name, wall.elapsed(), stall};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
    }
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(qml); // the program's QML files, from the static core
    Q_INIT_RESOURCE(signin); // the sign-in window's files and the controls it shares
    const int total = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int batch = argc > 2 ? std::max(1, atoi(argv[2])) : 100;

    QTemporaryDir dir;
    auto client = std::make_unique<Ulm::Client>(nullptr, nullptr);
    client->setConfig(std::make_unique<Ulm::Configuration::Config>());
    Ulm::Sessions::SessionManagerBase* session = client->openSession(Ulm::Sessions::SessionParts());
    auto windows = std::make_unique<Utils::CommunicationsWindowManager>(session);
    auto factory = std::make_unique<Providers::Factory>(session, session->contactsManager(), windows.get(),
                                                        session->ftController());
    auto window = std::make_unique<QML::MainWindow>(client.get(), factory.get(), nullptr, windows.get(), nullptr,
                                                    false);
    QFile root(dir.filePath("Root.qml"));
    if (!root.open(QIODevice::WriteOnly) || root.write(kRoot) < 0)
        return 1;
    root.close();
    if (!window->loadQML(root.fileName(), false))
        return 1;
    QObject* container = window->rootObject()->property("container").value<QObject*>();
    container->setProperty("window", QVariant::fromValue<QObject*>(window.get()));
    container->setProperty("timeline", QVariant::fromValue<QObject*>(window->getTimelineModel()));
    container->setProperty("selection", QVariant::fromValue<QObject*>(window->timelineSelectionHandler()));
    container->setProperty("historyModel", QVariant::fromValue<QObject*>(window->timelineSelectionHandler()->model()));
    window->resize(420, 900);
    window->show();
    window->setTimelineFilter(Ulm::Models::TimelineEntry::Call);
    spin(500);

    Ulm::Models::Timeline& timeline = *window->getTimelineModel();
    StallMeter meter;
    QList<Phase> phases;

    phases << measure("batches", meter, [&](std::function<void()> done) {
        auto next = std::make_shared<std::function<void(int)>>();
        *next = [&, next, done](int added) {
            if (added >= total) {
                done();
                return;
            }
            const int count = std::min(batch, total - added);
            timeline.addEntries(Ulm::Models::TimelineFill::makeEntries(count, added));
            QTimer::singleShot(0, [next, added, count] { (*next)(added + count); });
        };
        (*next)(0);
    });
    timeline.clearEntries();
    spin(200);

    // The entries are made before the clock runs: the batch arrives whole, as from the core.
    QList<Ulm::Models::TimelineEntry*> whole = Ulm::Models::TimelineFill::makeEntries(total, 0);
    QElapsedTimer insertion;
    qint64 insertionMs = 0;
    phases << measure("one batch", meter, [&](std::function<void()> done) {
        insertion.start();
        timeline.addEntries(whole);
        insertionMs = insertion.elapsed();
        done();
    });

    phases << measure("filters", meter, [&](std::function<void()> done) {
        for (int filter : {Ulm::Models::TimelineEntry::Chat, Ulm::Models::TimelineEntry::VoiceMail,
                           Ulm::Models::TimelineEntry::Call}) {
            window->setTimelineFilter(filter);
            spin(100);
        }
        done();
    });

    phases << measure("search", meter, [&](std::function<void()> done) {
        window->timelineSearchTextChanged(QStringLiteral("5550012"));
        spin(1500); // the search waits for typing to stop
        window->timelineSearchTextChanged(QString());
        spin(1500);
        done();
    });

    // HISTORY_FILL_GRAB=<file.png> keeps a picture of the list as it ends.
    if (!qEnvironmentVariableIsEmpty("HISTORY_FILL_GRAB")) {
        window->setTimelineFilter(Ulm::Models::TimelineEntry::Chat);
        spin(300);
        const QImage picture = window->grabWindow();
        if (!picture.save(qEnvironmentVariable("HISTORY_FILL_GRAB")))
            std::printf("no picture kept (%dx%d)\n", picture.width(), picture.height());
    }
    std::printf("HistoryFillBench: %d entries, batches of %d; rows shown at the end: %d\n", total, batch,
                window->timelineSelectionHandler()->model()->rowCount());
    std::printf("the one batch's insertion into the models and the list: %lld ms\n", static_cast<long long>(insertionMs));
    std::printf("%-10s %10s %16s\n", "phase", "wall ms", "longest stall ms");
    qint64 worst = 0;
    for (const Phase& phase : phases) {
        std::printf("%-10s %10lld %16lld\n", phase.name, static_cast<long long>(phase.wallMs),
                    static_cast<long long>(phase.stallMs));
        worst = std::max(worst, phase.stallMs);
    }
    std::printf("longest GUI-thread stall: %lld ms (goal: at most 100 ms) %s\n", static_cast<long long>(worst),
                worst <= 100 ? "met" : "MISSED");
    window.reset();
    factory.reset();
    windows.reset();
    client.reset();
    return 0;
}
