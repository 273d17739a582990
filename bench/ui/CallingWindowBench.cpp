// The calling window under a run of calls: a signed-in main window (offscreen, software scene
// graph) while the engine's simulated core plays calls that ring, are answered, held and ended;
// every tenth is transferred through the calling window first. Reports the resident memory
// (VmRSS) after the first call and after the last (goal: at most 1.1 times), and the time from the
// incoming call to the calling window's first frame beside a one-rectangle window shown on the
// same signal, in turn (goal: at most 2 times the plain window's).
//
//   CallingWindowBench [calls (100)]
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/ActiveCommsModel.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"
#include "ui/pc/libqml/QmlTypes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

double rssMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until done() or the time-out; false on the time-out.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
    }
    const int calls = argc > 1 ? std::max(2, atoi(argv[1])) : 100;
    // A home of its own: the program's settings and caches go there.
    char pattern[] = "/tmp/calling-window-bench-XXXXXX";
    if (!::mkdtemp(pattern))
        return 2;
    const std::string home = pattern;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    TesselApplication app(appArgc, appArgv);
    Q_INIT_RESOURCE(qml); // the program's QML files, from the static core
    Q_INIT_RESOURCE(signin); // the sign-in window's files and the controls it shares
    registerQmlTypes();

    Ulm::Setting::Settings::reset();
    auto client = std::make_unique<Ulm::Client>(nullptr, nullptr);
    client->setConfig(std::make_unique<Ulm::Configuration::Config>());
    Ulm::Sessions::SessionManagerBase* session = client->openSession(Ulm::Sessions::SessionParts());
    auto windows = std::make_unique<Utils::CommunicationsWindowManager>(session);
    auto factory = std::make_unique<Providers::Factory>(session, session->contactsManager(), windows.get(),
                                                        session->ftController());
    windows->Initialize(session, factory.get());
    auto window = std::make_unique<QML::MainWindow>(client.get(), factory.get(), nullptr, windows.get(), nullptr,
                                                    false);
    bool ready = false;
    QObject::connect(window.get(), &QML::MainWindow::activeViewReady, [&ready] { ready = true; });
    if (!window->activate() || !waitFor([&ready] { return ready; }, 30000)) {
        std::fprintf(stderr, "the main window did not load\n");
        return 1;
    }
    window->show();
    // The calling window is made in the background once the main window is on the screen.
    const auto dialerWindow = [&window] {
        return qobject_cast<QQuickWindow*>(window->rootObject()->property("dialerWindow").value<QObject*>());
    };
    waitFor([&] { return dialerWindow() != nullptr; }, 30000);
    auto* dialer = dialerWindow();
    QObject* content = dialer ? dialer->findChild<QObject*>(QStringLiteral("callModal")) : nullptr;
    if (!dialer || !content) {
        std::fprintf(stderr, "no calling window\n");
        return 1;
    }

    // The plain window: one rectangle.
    QQmlComponent plainComponent(window->engine());
    plainComponent.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                           "Window { width: 240; height: 256; Rectangle { anchors.fill: parent; color: \"gray\" } }",
                           QUrl());
    std::unique_ptr<QQuickWindow> plain(qobject_cast<QQuickWindow*>(plainComponent.create()));
    if (!plain) {
        std::fprintf(stderr, "no plain window\n");
        return 1;
    }

    Ulm::Models::ActiveCommsModel* model = window->activeCommsModel();
    // Which window this round measures, and when its first frame came.
    QQuickWindow* measured = nullptr;
    QElapsedTimer sinceCall;
    qint64 firstFrameNs = -1;
    QObject::connect(dialer, &QQuickWindow::frameSwapped, [&] {
        if (measured == dialer && firstFrameNs < 0)
            firstFrameNs = sinceCall.nsecsElapsed();
    });
    QObject::connect(plain.get(), &QQuickWindow::frameSwapped, [&] {
        if (measured == plain.get() && firstFrameNs < 0)
            firstFrameNs = sinceCall.nsecsElapsed();
    });
    // The plain window shows on the signal that shows the calling window.
    QObject::connect(model, &Ulm::Models::ActiveCommsModel::countChanged, [&] {
        if (measured == plain.get() && model->count() > 0 && !plain->isVisible())
            plain->show();
    });

    std::vector<double> dialerMs;
    std::vector<double> plainMs;
    double rssFirst = 0;
    int failures = 0;
    for (int i = 0; i < calls; ++i) {
        // Even rounds: the calling window is hidden and shows for the call. Odd rounds: it stays
        // open and the plain window shows instead.
        measured = i % 2 == 0 ? dialer : plain.get();
        if (measured == dialer) {
            dialer->hide();
        } else if (!dialer->isVisible()) {
            dialer->show();
        }
        spin(20);
        firstFrameNs = -1;
        sinceCall.start();
        Ulm::Controllers::CommunicationSession* call =
            Ulm::Sessions::SessionScript::startCall(session, QStringLiteral("Caller %1").arg(i), true, false);
        if (!waitFor([&] { return firstFrameNs >= 0; })) {
            ++failures;
        } else {
            (measured == dialer ? dialerMs : plainMs).push_back(firstFrameNs / 1e6);
        }
        spin(10);
        Ulm::Sessions::SessionScript::answer(call);
        spin(10);
        if (call && call->getCall())
            call->getCall()->setState(7);
        spin(10);
        if (call && call->getCall())
            call->getCall()->setState(3);
        spin(10);
        if (i % 10 == 9) {
            // The user transfers the call to a typed number, directly.
            QMetaObject::invokeMethod(content, "startTransfer");
            if (QObject* search = content->findChild<QObject*>(QStringLiteral("callModalSearchPanel"))) {
                search->setProperty("text", QStringLiteral("2145550199"));
                QMetaObject::invokeMethod(search, "startCall", Q_ARG(QVariant, false));
            }
            QMetaObject::invokeMethod(content, "transfer", Q_ARG(QVariant, false));
            spin(10);
            QMetaObject::invokeMethod(content, "closeTransfer");
        }
        Ulm::Sessions::SessionScript::end(session, call);
        spin(20);
        plain->hide();
        if (i == 0)
            rssFirst = rssMb();
    }
    spin(100);
    const double rssLast = rssMb();
    const double dialerMedian = median(dialerMs);
    const double plainMedian = median(plainMs);
    std::printf("calls: %d (transfers: %d, first frames missed: %d)\n", calls, calls / 10, failures);
    std::printf("VmRSS after the first call: %.1f MB, after the last: %.1f MB, ratio %.3f (goal <= 1.1)\n", rssFirst,
                rssLast, rssFirst > 0 ? rssLast / rssFirst : 0.0);
    std::printf("first frame after the incoming call, median: calling window %.2f ms, plain window %.2f ms, "
                "ratio %.2f (goal <= 2)\n",
                dialerMedian, plainMedian, plainMedian > 0 ? dialerMedian / plainMedian : 0.0);
    std::printf("transfers requested: %d\n", int(model->requests().size()));

    plain.reset();
    QThreadPool::globalInstance()->waitForDone();
    window.reset();
    factory.reset();
    windows.reset();
    client.reset();
    QDir(QString::fromStdString(home)).removeRecursively();
    return 0;
}
