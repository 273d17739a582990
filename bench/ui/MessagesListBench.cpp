// The signed-in main window over a large message store: the program (in a process of its own for
// each round, as its main makes it, offscreen with the software scene graph) signs in by itself
// with an accounts file whose messaging store is the one `ImapStoreSyncBench <N> keep <folder>`
// synchronised (10,000 messages in conversations of about 100, one in ten with a picture). The
// back end and the store's server are closed ports: what the Messages list shows comes from the
// store alone. Per round: the time from the main window's first frame to the first frame that
// shows rows of the Messages list (goal: at most 100 ms), then the whole list scrolled from top
// to bottom and back, one step per frame, with the GUI thread's stall watch running (goal: no
// stall over 16 ms); the stall watch also runs from the first frame until the list is complete.
//
//     MessagesListBench <folder of ImapStoreSyncBench keep> [rounds (3)]
//     MESSAGES_LIST_COMPARE=<folder of engine libraries> MessagesListBench ...: each round also starts
//         the program on the libraries of that folder (a build before a change), in turn with these.
#include "bench/ui/StallMeter.h"
#include "outside/ulm/HxProvider.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Simulator.h"
#include "outside/ulm/Tundra/TundraProvider.h"
#include "ui/pc/TesselApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// The program's resources, from the static core (the program keeps them whole).
static void initResources()
{
    Q_INIT_RESOURCE(signin);
    Q_INIT_RESOURCE(signin_icons);
    Q_INIT_RESOURCE(translations);
    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(sounds);
    Q_INIT_RESOURCE(spellchecker);
    Q_INIT_RESOURCE(icons);
}

namespace {

double loadAverage()
{
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QQuickItem* findItem(QQuickItem* in, const QString& name)
{
    if (!in)
        return nullptr;
    if (in->objectName() == name)
        return in;
    for (QQuickItem* child : in->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

// The list shows rows: it is visible and has made row items.
bool showsRows(QQuickItem* list)
{
    if (!list || !list->isVisible() || list->property("count").toInt() <= 0)
        return false;
    auto* content = list->property("contentItem").value<QQuickItem*>();
    if (!content)
        return false;
    const QList<QQuickItem*> made = content->childItems();
    return std::any_of(made.begin(), made.end(), [](QQuickItem* row) { return row->isVisible() && row->height() > 0; });
}

// Whether a start has made the account's messaging store below home.
bool hasMessagingStore(const fs::path& home)
{
    std::error_code failed;
    for (fs::recursive_directory_iterator entry(home / ".local/share", failed), end; !failed && entry != end;
         entry.increment(failed))
        if (entry->path().filename() == "krm.db" && entry->path().parent_path().filename() == "messaging")
            return true;
    return false;
}

// One signed-in start of the program in this process; prints one "round:" line. A first start
// (firstStart) only makes the user's folders and an empty store, and ends once the store is there.
int child(const fs::path& home, bool firstStart)
{
    QElapsedTimer clock;
    clock.start();
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    fs::permissions(home, fs::perms::owner_all);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_QUICK_BACKEND", "software", 0);
    ::setenv("ULM_SIMULATOR_DEMO", "1", 1);
    // The messaging back end: a closed port (the line stays down, the store is read).
    ::setenv("KORVEL_QRO_BASE_URL", "https://127.0.0.1:1", 1);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    Ulm::HxProvider hxProvider;
    Tundra::TundraProvider tundraProvider;
    Ulm::Setting::Settings::setRunMode(Ulm::Setting::Settings::Normal);
    Ulm::Setting::Settings::setIs2dRendererEnabled(true);
    Ulm::Setting::Settings::setOnTheFlyBrandingEnabled(true);
    int argc = 1;
    char name[] = "Tessel";
    char* argv[] = {name, nullptr};
    TesselApplication app(argc, argv);
    initResources();

    std::atomic<qint64> firstFrame{-1}, firstRows{-1};
    std::atomic<bool> rowsInFrame{false};
    QPointer<QQuickWindow> window;
    QPointer<QQuickItem> list;
    StallMeter stalls;
    qint64 loadStall = -1, scrollStall = -1, scrollMs = 0;
    int rows = 0;

    // The main window is hooked before its first frame: at its first event.
    struct Hook : QObject {
        std::function<void(QObject*)> seen;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show || event->type() == QEvent::Expose
                || event->type() == QEvent::UpdateRequest)
                seen(watched);
            return false;
        }
    } hook;
    hook.seen = [&](QObject*) {
        if (window || !app.mainWindow())
            return;
        window = qobject_cast<QQuickWindow*>(app.mainWindow());
        if (!window)
            return;
        // On the GUI thread before each frame's sync: whether this frame will show rows.
        QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] {
            if (!list)
                list = findItem(window->contentItem(), QStringLiteral("historyList"));
            rowsInFrame = showsRows(list);
        });
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [&] {
                qint64 none = -1;
                firstFrame.compare_exchange_strong(none, clock.nsecsElapsed());
                none = -1;
                if (rowsInFrame)
                    firstRows.compare_exchange_strong(none, clock.nsecsElapsed());
            },
            Qt::DirectConnection);
        stalls.start();
    };
    app.installEventFilter(&hook);

    // Once rows are shown: the list is complete when its count has not changed for a second.
    QTimer watch;
    int lastCount = -1;
    QElapsedTimer sinceChange;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (firstRows < 0 || !list)
            return;
        const int count = list->property("count").toInt();
        if (count != lastCount) {
            lastCount = count;
            sinceChange.start();
            return;
        }
        if (sinceChange.elapsed() < 1000)
            return;
        watch.stop();
        loadStall = stalls.stop();
        rows = count;
        // The whole list, one step of a third of its height per frame, down and back up.
        const qreal step = std::max<qreal>(40, list->height() / 3);
        auto down = std::make_shared<bool>(true);
        auto scrolled = std::make_shared<QElapsedTimer>();
        scrolled->start();
        stalls.start();
        auto* stepper = new QTimer(&app);
        stepper->setInterval(16);
        QObject::connect(stepper, &QTimer::timeout, [&, stepper, step, down, scrolled] {
            const qreal top = list->property("originY").toReal();
            const qreal bottom = top + list->property("contentHeight").toReal() - list->height();
            const qreal y = list->property("contentY").toReal();
            if (*down && y >= bottom - 0.5) {
                *down = false;
            } else if (!*down && y <= top + 0.5) {
                stepper->stop();
                scrollStall = stalls.stop();
                scrollMs = scrolled->elapsed();
                app.quit();
                return;
            }
            list->setProperty("contentY", *down ? std::min(bottom, y + step) : std::max(top, y - step));
        });
        stepper->start();
    });
    watch.start();
    QTimer::singleShot(120000, &app, [&] { app.quit(); });
    QTimer made;
    if (firstStart) {
        made.setInterval(50);
        QObject::connect(&made, &QTimer::timeout, [&] {
            // Ended as the time limit ended it before, so that what the program keeps at its end
            // is kept.
            if (hasMessagingStore(home)) {
                made.stop();
                app.quit();
            }
        });
        made.start();
    }

    int code = 1;
    if (app.initialize())
        code = app.exec();
    if (firstFrame < 0 || firstRows < 0 || scrollStall < 0) {
        std::printf("round: incomplete (first frame %s, rows %s, scrolled %s)\n", firstFrame < 0 ? "no" : "yes",
                    firstRows < 0 ? "no" : "yes", scrollStall < 0 ? "no" : "yes");
        std::fflush(stdout);
        std::_Exit(1);
    }
    std::printf("round: firstFrame %.1f ms, firstRows %.1f ms, rows %d, loadStall %lld ms, scrollStall %lld ms, "
                "scroll %lld ms\n",
                static_cast<double>(firstFrame) / 1e6, static_cast<double>(firstRows) / 1e6, rows,
                static_cast<long long>(loadStall), static_cast<long long>(scrollStall),
                static_cast<long long>(scrollMs));
    std::fflush(stdout);
    // The program's own end is measured elsewhere; the round ends here.
    std::_Exit(code);
}

// libraries: a folder whose engine libraries the child takes instead of its own (empty: its own).
// firstStart: the start that makes the home's folders (child's firstStart).
std::string runChild(const std::string& self, const fs::path& home, const std::string& libraries = std::string(),
                     bool firstStart = false)
{
    const std::string command = (libraries.empty() ? std::string() : "LD_LIBRARY_PATH='" + libraries + "' ") + "'" +
        self + (firstStart ? "' --first-start '" : "' --child '") + home.string() + "' 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        ::pclose(pipe);
    }
    return output;
}

// A home of its own with an accounts file for the kept store and a copy of that store, as a
// first start made it; empty when that failed.
fs::path makeHome(const fs::path& kept, const std::string& self, const std::string& number, const std::string& token,
                  const std::string& key)
{
    std::string pattern = (fs::temp_directory_path() / "messages-list-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return {};
    const fs::path home = pattern;
    const fs::path config = home / ".config" / "Tessel";
    fs::create_directories(config);
    // Any readable CA: no server is reached.
    const fs::path ca = home / "ca.pem";
    std::ofstream(ca) << "-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n";
    std::ofstream(config / "accounts.ini") << "[account]\nnumber=" << number << "\ncaFile=" << ca.string()
                                           << "\nstoreKey=" << key << "\n[messaging]\ntoken=" << token << "\n";
    fs::permissions(config / "accounts.ini", fs::perms::owner_read | fs::perms::owner_write);

    // A first start makes the user's folders and an empty store; the kept store takes its place.
    runChild(self, home, std::string(), true);
    fs::path folder;
    for (const auto& entry : fs::recursive_directory_iterator(home / ".local/share"))
        if (entry.is_directory() && entry.path().filename() == "messaging"
            && entry.path().parent_path().filename() == "accounts")
            folder = entry.path();
    if (folder.empty()) {
        std::fprintf(stderr, "the program made no messaging store below %s\n", home.c_str());
        fs::remove_all(home);
        return {};
    }
    fs::remove_all(folder);
    fs::copy(kept / "messaging", folder, fs::copy_options::recursive);
    return home;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::string(argv[1]) == "--child")
        return child(argv[2], false);
    if (argc > 2 && std::string(argv[1]) == "--first-start")
        return child(argv[2], true);
    if (argc < 2) {
        std::fprintf(stderr, "usage: MessagesListBench <folder of ImapStoreSyncBench <N> keep> [rounds (3)]\n");
        return 2;
    }
    const fs::path kept = fs::absolute(argv[1]);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const QSettings store(QString::fromStdString((kept / "store.ini").string()), QSettings::IniFormat);
    const std::string number = store.value(QStringLiteral("store/number")).toString().toStdString();
    const std::string token = store.value(QStringLiteral("store/token")).toString().toStdString();
    const std::string key = store.value(QStringLiteral("store/key")).toString().toStdString();
    if (number.empty() || !fs::exists(kept / "messaging" / "krm.db")) {
        std::fprintf(stderr, "%s holds no kept store (ImapStoreSyncBench <N> keep <folder>)\n", kept.c_str());
        return 2;
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();

    // MESSAGES_LIST_COMPARE=<folder>: each round runs a second start beside the first whose engine
    // libraries (libulm.so and the modules beside it) come from that folder: a build before a change,
    // measured in turn with this one under the same load. Each side has a home and a copy of the
    // store of its own: what one side's start writes into its store (an index, an upgrade) stays
    // out of the other's.
    const std::string compare = qEnvironmentVariable("MESSAGES_LIST_COMPARE").toStdString();
    struct Side {
        const char* name;
        std::string libraries;
        fs::path home;
        std::vector<double> after, loadStalls, scrollStalls;
    };
    std::vector<Side> sides{{"this build", std::string(), {}, {}, {}, {}}};
    if (!compare.empty())
        sides.push_back({"compared", compare, {}, {}, {}, {}});
    // The home is made once, and copied for the other side.
    sides.front().home = makeHome(kept, self, number, token, key);
    if (sides.front().home.empty())
        return 1;
    for (std::size_t i = 1; i < sides.size(); ++i) {
        std::string pattern = (fs::temp_directory_path() / "messages-list-XXXXXX").string();
        std::error_code failed;
        const bool made = ::mkdtemp(pattern.data()) != nullptr;
        if (made)
            fs::copy(sides.front().home, pattern, fs::copy_options::recursive, failed);
        if (!made || failed) {
            std::fprintf(stderr, "no copy of %s for the compared side\n", sides.front().home.c_str());
            for (const Side& made : sides)
                if (!made.home.empty())
                    fs::remove_all(made.home);
            return 1;
        }
        sides[i].home = pattern;
    }
    std::printf("round  side        first frame  first rows  after the frame  rows  stall while loading  stall scrolling  "
                "load\n");
    bool ok = true;
    for (int round = 1; round <= rounds; ++round) {
        for (std::size_t turn = 0; turn < sides.size(); ++turn) {
            // The first of a round alternates.
            Side& side = sides[(turn + static_cast<std::size_t>(round)) % sides.size()];
            const std::string output = runChild(self, side.home, side.libraries);
            const std::size_t at = output.find("round: firstFrame ");
            double frame = 0, shown = 0;
            int rows = 0;
            long long loadStall = 0, scrollStall = 0, scrollMs = 0;
            if (at == std::string::npos
                || std::sscanf(output.c_str() + at,
                               "round: firstFrame %lf ms, firstRows %lf ms, rows %d, loadStall %lld ms, scrollStall "
                               "%lld ms, scroll %lld ms",
                               &frame, &shown, &rows, &loadStall, &scrollStall, &scrollMs) != 6) {
                std::printf("round %d (%s) failed:\n%s\n", round, side.name,
                            output.substr(output.size() > 3000 ? output.size() - 3000 : 0).c_str());
                ok = false;
                continue;
            }
            side.after.push_back(shown - frame);
            side.loadStalls.push_back(static_cast<double>(loadStall));
            side.scrollStalls.push_back(static_cast<double>(scrollStall));
            std::printf("%5d  %-10s  %8.1f ms  %7.1f ms  %12.1f ms  %4d  %16lld ms  %12lld ms  %5.1f\n", round,
                        side.name, frame, shown, shown - frame, rows, loadStall, scrollStall, loadAverage());
            std::fflush(stdout);
        }
    }
    for (const Side& side : sides) {
        if (side.after.empty())
            continue;
        std::printf("medians, %s: first rows %.1f ms after the main window's first frame (goal: at most 100 ms); "
                    "longest stall while the list loads %.0f ms, while it scrolls %.0f ms (goal: at most 16 ms; worst "
                    "%.0f ms)\n",
                    side.name, median(side.after), median(side.loadStalls), median(side.scrollStalls),
                    *std::max_element(side.scrollStalls.begin(), side.scrollStalls.end()));
    }
    for (const Side& side : sides)
        fs::remove_all(side.home);
    return ok && !sides.front().after.empty() ? 0 : 1;
}
