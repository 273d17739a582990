#include "outside/ulm/Communications/LibraryModule.h"

#include "outside/ulm/LoggingCategories.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <mutex>

namespace Ulm {
namespace Communications {
namespace LibraryModule {

namespace {

struct Loaded {
    void* handle = nullptr;
    QString error;
};

// Loaded once and kept to the end of the process: the libraries' own threads and statics live
// as long as the process does.
const Loaded& module()
{
    static Loaded loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        Dl_info self{};
        if (!::dladdr(reinterpret_cast<void*>(&module), &self) || !self.dli_fname) {
            loaded.error = QStringLiteral("the engine's own file is not known");
            return;
        }
        const QString path = QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath() + QLatin1Char('/')
            + QLatin1String(FileName);
        loaded.handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!loaded.handle) {
            const char* error = ::dlerror();
            loaded.error = QStringLiteral("the library module cannot be loaded: ")
                + QString::fromLocal8Bit(error ? error : "unknown error");
            qCWarning(appUi).noquote() << loaded.error;
            return;
        }
        qCInfo(appUi).noquote() << "library module loaded:" << path;
    });
    return loaded;
}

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
