#pragma once

#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QQmlEngine>
#include <QQmlError>
#include <QQmlIncubationController>
#include <QSignalSpy>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace UiTest {

// A signed-in session of the stand-in core with its main window, made as the application makes
// them; activate() loads the page. The core's settings start and end empty.
// A test may fill the session's stores before the window is made (beforeWindow).
struct SessionWindow {
    // settingsModel: the settings model the window shows in its settings view (none by default).
    explicit SessionWindow(const std::function<void(Ulm::Sessions::SessionManagerBase*)>& beforeWindow = {},
                           Utils::Settings::SettingsModel* settingsModel = nullptr)
        : client(new Ulm::Client(nullptr, nullptr))
    {
        Ulm::Setting::Settings::reset();
        client->setConfig(std::make_unique<Ulm::Configuration::Config>());
        session = client->openSession(Ulm::Sessions::SessionParts());
        if (beforeWindow)
            beforeWindow(session);
        windows.reset(new Utils::CommunicationsWindowManager(session));
        factory.reset(
            new Providers::Factory(session, session->contactsManager(), windows.get(), session->ftController()));
        window.reset(new QML::MainWindow(client.get(), factory.get(), nullptr, windows.get(), settingsModel, false));
        if (QQmlEngine* engine = window->engine())
            QObject::connect(engine, &QQmlEngine::warnings, window.get(), [this](const QList<QQmlError>& errors) {
                for (const QQmlError& error : errors)
                    warnings << error.toString();
            });
    }
    ~SessionWindow()
    {
        // The view switches' background clean-ups end here, their threads joined.
        QThreadPool::globalInstance()->waitForDone();
        // The page's asynchronous creations (its Loaders') end before the window goes: the window
        // lends the shared engine the controller that drives them, and a creation it leaves under
        // way makes the engine hold back every later binding fault of the process (the QML fault
        // gate then misses them in the tests that follow).
        if (QQmlEngine* engine = window ? window->engine() : nullptr) {
            const QDeadlineTimer until(60000);
            for (QQmlIncubationController* incubation = engine->incubationController();
                 incubation && incubation->incubatingObjectCount() > 0 && !until.hasExpired();
                 incubation = engine->incubationController())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        window.reset();
        factory.reset();
        windows.reset();
        client.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Ulm::Setting::Settings::reset();
    }
    SessionWindow(const SessionWindow&) = delete;
    SessionWindow& operator=(const SessionWindow&) = delete;

    // Loads the page and waits for its first view; false when either failed.
    bool activate()
    {
        QSignalSpy ready(window.get(), &QML::MainWindow::activeViewReady);
        activated = window->activate() && ready.wait(30000);
        return activated;
    }

    std::unique_ptr<Ulm::Client> client;
    Ulm::Sessions::SessionManagerBase* session = nullptr;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Providers::Factory> factory;
    std::unique_ptr<QML::MainWindow> window;
    bool activated = false;
    // The page's QML warnings.
    QStringList warnings;
};

} // namespace UiTest
