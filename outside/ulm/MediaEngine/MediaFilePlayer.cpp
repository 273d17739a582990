/*
 * Forwards playback calls to a backend that comes from a separately loaded module. The first
 * player triggers the load in backendMaker, and each constructor then asks the resulting function
 * for a backend of its own. Without one, the setters do nothing further, the getters return zero
 * or false, and play() reports a failure.
 */
#include "outside/ulm/MediaEngine/MediaFilePlayer.h"

#include "outside/ulm/LoggingCategories.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <dlfcn.h>

#include <mutex>

namespace Ulm {
namespace MediaEngine {

namespace {

// Loaded once, by the first player, and kept to the end of the process: Qt Multimedia's plugins
// and PulseAudio's threads live as long as the process does.
MediaFilePlayer::MakeBackend backendMaker()
{
    static MediaFilePlayer::MakeBackend make = nullptr;
    static std::once_flag once;
    // A failed load also counts as done, because the lambda returns normally: make stays null and
    // later players do not try again.
    std::call_once(once, [] {
        Dl_info self{};
        // The address of a function in this library leads to the library's own file, so the module
        // is found beside it whatever the working directory is.
        if (!::dladdr(reinterpret_cast<void*>(&backendMaker), &self) || !self.dli_fname) {
            qCWarning(appUi) << "media module: the engine's own file is not known; nothing can be played";
            return;
        }
        const QString path = QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath() + QLatin1Char('/')
            + QLatin1String(MediaFilePlayer::ModuleFileName);
        // RTLD_NOW makes unresolved functions fail here and not in the middle of playing;
        // RTLD_LOCAL keeps the module's symbols from resolving those of libraries loaded later.
        void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = ::dlerror();
            qCWarning(appUi).noquote() << "media module cannot be loaded; nothing can be played:"
                                       << QString::fromLocal8Bit(error ? error : "unknown error");
            return;
        }
        make = reinterpret_cast<MediaFilePlayer::MakeBackend>(::dlsym(handle, "ulmMakeMediaBackend"));
        if (!make) {
            qCWarning(appUi).noquote() << "media module has no ulmMakeMediaBackend:" << path;
            return;
        }
        qCInfo(appUi).noquote() << "media module loaded:" << path;
    });
    return make;
}

} // namespace

MediaFilePlayer::MediaFilePlayer(QObject* parent) : QObject(parent)
{
    // The backend receives this object while m_Backend is still null, so hasBackend() is false
    // until make returns.
    if (const MakeBackend make = backendMaker())
        m_Backend = make(this);
}

MediaFilePlayer::~MediaFilePlayer()
{
    // The backend's player goes first, while this object's signals can still be sent.
    delete m_Backend;
}

void MediaFilePlayer::setNotifyInterval(int milliseconds)
{
    if (m_Backend)
        m_Backend->setNotifyInterval(milliseconds);
}

void MediaFilePlayer::setFile(const QString& path)
{
    // Kept even without a backend, so file() still returns the path.
    m_File = path;
    if (m_Backend)
        m_Backend->setFile(path);
}

void MediaFilePlayer::play()
{
    if (m_Backend) {
        m_Backend->play();
        return;
    }
    // Queued so that the caller's play() returns before failed arrives; if this player is deleted
    // first, the call is dropped.
    QMetaObject::invokeMethod(this, [this] { emit failed(true); }, Qt::QueuedConnection);
}

void MediaFilePlayer::pause()
{
    if (m_Backend)
        m_Backend->pause();
}

void MediaFilePlayer::stop()
{
    if (m_Backend)
        m_Backend->stop();
}

void MediaFilePlayer::setPosition(qint64 milliseconds)
{
    if (m_Backend)
        m_Backend->setPosition(milliseconds);
}

qint64 MediaFilePlayer::position() const { return m_Backend ? m_Backend->position() : 0; }
qint64 MediaFilePlayer::duration() const { return m_Backend ? m_Backend->duration() : 0; }
bool MediaFilePlayer::isSeekable() const { return m_Backend && m_Backend->isSeekable(); }

} // namespace MediaEngine
} // namespace Ulm
