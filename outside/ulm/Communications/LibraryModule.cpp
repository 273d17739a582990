#include "outside/ulm/Communications/LibraryModule.h"

#include "outside/ulm/LoggingCategories.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QPointer>
#include <QTimer>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Ulm {
namespace Communications {
namespace LibraryModule {

namespace {

struct Loaded {
    void* handle = nullptr;
    QString path;
    QString error;
};

std::atomic<bool> loadEnded{false};

// Told when the load ends, for the threads that wait for it without starting it. Never destroyed:
// a load may still end as the process exits.
std::mutex& endMutex()
{
    static std::mutex* const mutex = new std::mutex;
    return *mutex;
}
std::condition_variable& endSignal()
{
    static std::condition_variable* const signal = new std::condition_variable;
    return *signal;
}

// Loaded once and kept to the end of the process: the libraries' own threads and statics live
// as long as the process does. On any thread; it logs nothing (a thread of its own may still load
// while the program ends and its logging goes).
const Loaded& load()
{
    // Never destroyed: a load that still runs as the process ends writes into it.
    static Loaded* const loaded = new Loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        Dl_info self{};
        if (!::dladdr(reinterpret_cast<void*>(&load), &self) || !self.dli_fname) {
            loaded->error = QStringLiteral("the engine's own file is not known");
            return;
        }
        loaded->path = QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath() + QLatin1Char('/')
            + QLatin1String(FileName);
        loaded->handle = ::dlopen(QFile::encodeName(loaded->path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!loaded->handle) {
            const char* error = ::dlerror();
            loaded->error = QStringLiteral("the library module cannot be loaded: ")
                + QString::fromLocal8Bit(error ? error : "unknown error");
        }
    });
    if (!loadEnded.load()) {
        {
            std::lock_guard<std::mutex> lock(endMutex());
            loadEnded.store(true);
        }
        endSignal().notify_all();
    }
    return *loaded;
}

// The module, loaded now if need be, on the engine's thread: the outcome is logged once.
const Loaded& module()
{
    const Loaded& loaded = load();
    // Its first caller may be the GUI thread or a handler's.
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) {
        if (loaded.handle)
            qCInfo(appUi).noquote() << "library module loaded:" << loaded.path;
        else
            qCWarning(appUi).noquote() << loaded.error;
    }
    return loaded;
}

// The Qt plugins that the opening session's windows load while the module loads: the Messages
// list's controls, loaded right after the main window's first frame, and the main window's
// pictures. The module's load holds the dynamic loader's lock throughout, which a plugin that
// another thread loads meanwhile waits for: the Messages list waited for the whole load. Loaded
// here first and kept loaded, they are in Qt's own list of loaded plugins, where the windows find
// them without loading anything. One that is not there is left to Qt, as before.
void loadWindowPlugins()
{
    const QString qml = QLibraryInfo::location(QLibraryInfo::Qml2ImportsPath);
    const QString pictures = QLibraryInfo::location(QLibraryInfo::PluginsPath) + QLatin1String("/imageformats/");
    const QString files[] = {
        qml + QLatin1String("/QtQuick/Controls.2/libqtquickcontrols2plugin.so"),
        qml + QLatin1String("/QtQuick/Templates.2/libqtquicktemplates2plugin.so"),
        pictures + QLatin1String("libqgif.so"),
        pictures + QLatin1String("libqjpeg.so"),
        pictures + QLatin1String("libqsvg.so"),
    };
    // Never destroyed: Qt forgets a plugin once its last loader goes, and loads it anew.
    static std::vector<std::unique_ptr<QPluginLoader>>* const kept = new std::vector<std::unique_ptr<QPluginLoader>>;
    for (const QString& file : files) {
        auto loader = std::make_unique<QPluginLoader>(file);
        if (loader->load())
            kept->push_back(std::move(loader));
    }
}

// Whether the clients may be made: once the event loop of the first caller's thread has first
// waited (the opening session's windows are made and drawn by then), or a moment after the first
// call for a loop that never waits.
std::atomic<bool> clientsMayBegin{false};

// The load on a thread of its own, and who waits for it.
struct Background {
    std::once_flag started;
    std::thread thread;
    // Touched on the receiver's thread only: whether the clients' beginning is waited for.
    bool beginPending = false;
    // Lives on the thread of the first caller, to the end of the process: the loading thread
    // hands the end of the load to it.
    QObject* receiver = nullptr;
    // Touched on the receiver's thread only.
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;

    ~Background()
    {
        // A process that ends during the load waits for it (the loader's own lock would anyway).
        if (thread.joinable())
            thread.join();
    }
};

Background& background()
{
    static Background instance;
    return instance;
}

void letClientsBegin()
{
    {
        std::lock_guard<std::mutex> lock(endMutex());
        clientsMayBegin.store(true);
    }
    endSignal().notify_all();
}

// The application's end waits for a load still under way. Waiting in Background's destructor
// alone comes too late: the statics that the libraries make while they load are destroyed first
// (the process's exit destroys the newest first), while the loading thread may still read them.
void joinTheLoad()
{
    Background& b = background();
    if (b.thread.joinable())
        b.thread.join();
}

void runWaiting()
{
    module();
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting = std::exchange(background().waiting, {});
    for (auto& [context, then] : waiting) {
        if (context)
            then();
    }
}

} // namespace

bool isLoaded()
{
    return loadEnded.load();
}

namespace {
std::atomic<int> messagingMakings{0};
} // namespace

void messagingMakingBegins()
{
    messagingMakings.fetch_add(1);
}

void messagingMakingEnds()
{
    messagingMakings.fetch_sub(1);
}

bool messagingBeingMade()
{
    return messagingMakings.load() > 0;
}

void whenLoaded(QObject* context, std::function<void()> then)
{
    if (isLoaded()) {
        QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
        return;
    }
    Background& b = background();
    if (!b.receiver)
        b.receiver = new QObject;
    b.waiting.emplace_back(context, std::move(then));
    std::call_once(b.started, [&b] {
        QObject* receiver = b.receiver;
        b.thread = std::thread([receiver] {
            loadWindowPlugins();
            load();
            QMetaObject::invokeMethod(receiver, [] { runWaiting(); }, Qt::QueuedConnection);
        });
        if (QCoreApplication::instance())
            qAddPostRoutine(&joinTheLoad);
    });
    if (b.beginPending)
        return;
    b.beginPending = true;
    // The thread starts at once: it loads the plugins that the session's windows load while the
    // module loads (loadWindowPlugins, about 10 ms; the module's load holds the dynamic loader's
    // lock throughout, which every plugin that another thread loads meanwhile would wait for),
    // then the module, while the session's windows are made. Made with the module in, the
    // clients' stores (their key derivations and checks) would take their time from those
    // windows: the clients begin once the work at hand is done (the event loop is about to
    // wait), as the windows of the opening session are made and shown; at the latest a moment
    // later, for a loop that never waits.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(b.receiver->thread());
    if (!dispatcher) {
        letClientsBegin();
        return;
    }
    auto idle = std::make_shared<QMetaObject::Connection>();
    const auto beginOnce = [idle] {
        QObject::disconnect(*idle);
        letClientsBegin();
    };
    *idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, b.receiver, beginOnce);
    QTimer::singleShot(250, b.receiver, beginOnce);
}

bool waitToMakeClients(int milliseconds)
{
    std::unique_lock<std::mutex> lock(endMutex());
    return endSignal().wait_for(lock, std::chrono::milliseconds(milliseconds),
                                [] { return loadEnded.load() && clientsMayBegin.load(); });
}

namespace {

template <class Entry>
Entry entry(const char* name, QString* why)
{
    const Loaded& loaded = module();
    void* found = loaded.handle ? ::dlsym(loaded.handle, name) : nullptr;
    if (!found && why)
        *why = loaded.handle ? QStringLiteral("the library module has no %1").arg(QLatin1String(name)) : loaded.error;
    return reinterpret_cast<Entry>(found);
}

} // namespace

std::unique_ptr<KrMessageHandler::Library> makeMessaging(KrMessageHandler* owner, const LibrarySetup& setup,
                                                         QString* why)
{
    const MakeMessaging make = entry<MakeMessaging>("ulmMakeMessagingLibrary", why);
    return std::unique_ptr<KrMessageHandler::Library>(make ? make(owner, setup, why) : nullptr);
}

std::unique_ptr<KrVvmHandler::Library> makeVoicemail(KrVvmHandler* owner, const LibrarySetup& setup, QString* why)
{
    const MakeVoicemail make = entry<MakeVoicemail>("ulmMakeVoicemailLibrary", why);
    return std::unique_ptr<KrVvmHandler::Library>(make ? make(owner, setup, why) : nullptr);
}

} // namespace LibraryModule
} // namespace Communications
} // namespace Ulm
