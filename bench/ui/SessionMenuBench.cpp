// Session menu bars: opens and closes simulated sessions, each with its UI data and the menu bar
// its window shows (offscreen, a home of its own). Reports the resident memory (VmRSS) after the
// first session and after the last (goal: at most 1.1 times), and the time to build one session's
// menu-bar model beside a QMenuBar with as many QActions built by hand, measured in turn, round by
// round (goal: at most 3 times the hand-built bar).
//
//   SessionMenuBench [sessions (100)] [rounds (200)]
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Menu/MenuBarHandler.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/MenuBar/MenuBarLayout.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cstdio>
#include <fstream>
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

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The items of a model tree: per top menu, the number of entries below it (all levels).
int countItems(const Utils::Menu::MenuModel* model)
{
    int count = 0;
    for (int i = 0; i < model->count(); ++i) {
        ++count;
        if (const Utils::Menu::MenuModel* sub = model->getItemAt(i)->menuModel())
            count += countItems(sub);
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
    }
    // The store's debug lines would measure the terminal.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;*.warning=false;*.critical=false");
    const int sessions = argc > 1 ? std::max(2, atoi(argv[1])) : 100;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 200;
    char pattern[] = "/tmp/session-menu-bench-XXXXXX";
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

    auto session = std::make_unique<Ulm::Sessions::SessionManagerBase>(nullptr);
    session->config()->setValue(125, true);
    auto windows = std::make_unique<Utils::CommunicationsWindowManager>(session.get());
    auto factory = std::make_unique<Providers::Factory>(session.get(), session->contactsManager(), windows.get(),
                                                        session->ftController());
    Ulm::Contacts::ContactPtr contact = session->contactsManager()->putContact("ann", "Ann Lee", "ann@example.com");

    // Sessions opened and closed one after the other, each with its menu bar.
    double afterFirst = 0;
    int barItems = 0;
    for (int i = 0; i < sessions; ++i) {
        auto* core = new Ulm::Controllers::CommunicationSession(contact);
        core->setInitialState(Ulm::Controllers::CommunicationSession::Chat);
        auto* uiData = new Utils::CommunicationSessionUiData(core, factory.get(), session.get(), nullptr);
        if (!uiData->menuBarHandler() || !uiData->menuBarHandler()->menuModel()) {
            std::fprintf(stderr, "no menu bar\n");
            return 1;
        }
        barItems = countItems(uiData->menuBarHandler()->menuModel());
        delete uiData;
        delete core;
        settle();
        if (i == 0)
            afterFirst = rssMb();
    }
    const double afterLast = rssMb();

    // One session's bar model beside a native bar of as many actions, in turn.
    auto* core = new Ulm::Controllers::CommunicationSession(contact);
    core->setInitialState(Ulm::Controllers::CommunicationSession::Chat);
    auto* uiData = new Utils::CommunicationSessionUiData(core, factory.get(), session.get(), nullptr);
    Utils::MenuBarLayout layout(Utils::MenuBar::WindowContext::ECommsWindow);
    layout.createLayout(layout.getContext());
    Utils::MenuBarLayoutFilter(session->config(), layout);
    const int topMenus = layout.getSubItems().size();
    std::vector<double> model;
    std::vector<double> native;
    QElapsedTimer clock;
    for (int r = 0; r < rounds; ++r) {
        clock.start();
        auto* handler = new Utils::MenuBarHandler(layout, session.get(), nullptr, factory.get(), uiData->menuActions(),
                                                  nullptr, nullptr, nullptr, uiData);
        handler->createActions(nullptr);
        delete handler;
        model.push_back(clock.nsecsElapsed() / 1e6);

        clock.start();
        auto* menuBar = new QMenuBar();
        const int actions = std::max(0, barItems - topMenus);
        for (int m = 0; m < topMenus; ++m) {
            QMenu* menu = menuBar->addMenu(QStringLiteral("Menu %1").arg(m));
            const int inMenu = actions / topMenus + (m < actions % topMenus ? 1 : 0);
            for (int a = 0; a < inMenu; ++a)
                menu->addAction(QStringLiteral("Action %1").arg(a));
        }
        delete menuBar;
        native.push_back(clock.nsecsElapsed() / 1e6);
        settle();
    }
    delete uiData;
    delete core;
    settle();

    std::printf("sessions: %d, bar items: %d, top menus: %d, rounds: %d\n", sessions, barItems, topMenus, rounds);
    std::printf("VmRSS after the first session: %.1f MB, after the last: %.1f MB (%.3fx, goal <= 1.1x)\n", afterFirst,
                afterLast, afterLast / afterFirst);
    std::printf("bar model: %.3f ms, hand-built QMenuBar: %.3f ms (%.2fx, goal <= 3x)\n", median(model),
                median(native), median(model) / median(native));
    factory.reset();
    windows.reset();
    session.reset();
    return 0;
}
