#include "ui/pc/Utils/Sounds/Players.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/AudioPlayer.h"
#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"

#include <QFile>

namespace Utils {
namespace Sounds {

namespace {

constexpr int kUserRingSignalFile = 66;
const char kCallWaitingSound[] = ":/sounds/call_waiting.wav";
const char kRingSignals[] = ":/sounds/ring_signals.xml";

Ulm::MediaEngine::IMediaHandlerAudio* audioHandler()
{
    Ulm::MediaEngine::MediaHandlerBase* media = Ulm::MediaEngine::MediaHandlerBase::This();
    return media ? media->GetMediaHandlerAudio() : nullptr;
}

Ulm::Data::UserLocalDataDb* localDataOf(Ulm::Sessions::SessionManagerBase* session)
{
    return session ? session->getUserLocalDataDb() : nullptr;
}

// The previews of playOnce: the last one, or null slots.
QList<TemporaryFilePlayer*>& previews()
{
    static QList<TemporaryFilePlayer*> list;
    return list;
}

} // namespace

TemporaryFilePlayer::TemporaryFilePlayer(Ulm::Sessions::SessionManagerBase* sessionManager, const QString& file,
                                         QObject* parent)
    : QObject(parent)
    , m_File(file)
    , m_SessionManager(sessionManager)
{
    setFile(file);
}

TemporaryFilePlayer::~TemporaryFilePlayer()
{
    if (m_Player) {
        m_Player->stop();
        delete m_Player.data();
    }
    const int slot = previews().indexOf(this);
    if (slot >= 0)
        previews()[slot] = nullptr;
}

void TemporaryFilePlayer::setFile(const QString& file)
{
    if (file.isEmpty())
        return;
    stop();
    delete m_Player.data();
    m_Player = nullptr;
    m_File = file;
    if (Ulm::MediaEngine::IMediaHandlerAudio* audio = audioHandler())
        m_Player = audio->createAudioPlayer(file);
}

bool TemporaryFilePlayer::isIdle() const
{
    return !m_Player || !m_Player->isPlaying();
}

void TemporaryFilePlayer::play()
{
    if (!m_Player)
        return;
    m_Player->stop();
    if (!m_Player->start(m_Loops != 1)) {
        qCCritical(appUi) << "AudioCall:Error playing audio; probably no audio output device available";
        qCWarning(appUi) << "Error playing audio; probably no audio output device available";
    }
    if (Ulm::MediaEngine::IMediaHandlerAudio* audio = audioHandler())
        audio->restoreOutputRouting();
}

void TemporaryFilePlayer::stop()
{
    if (m_Player)
        m_Player->stop();
}

void TemporaryFilePlayer::playOnce(const QString& file, QObject* parent)
{
    QList<TemporaryFilePlayer*>& list = previews();
    if (list.isEmpty()) {
        list.append(nullptr);
    } else {
        for (int i = 0; i < list.size(); ++i) {
            TemporaryFilePlayer* old = list.at(i);
            list[i] = nullptr;
            delete old;
        }
    }
    auto* player = new TemporaryFilePlayer(nullptr, file, parent);
    list[0] = player;
    player->play();
}

SettingsBoolPlayer::SettingsBoolPlayer(Ulm::Sessions::SessionManagerBase* sessionManager,
                                       const Ulm::Setting::SettingKey& key, const QString& file, QObject* parent)
    : TemporaryFilePlayer(sessionManager, file, parent)
    , m_SettingKey(key)
{
}

void SettingsBoolPlayer::play()
{
    Ulm::Setting::Settings settings(m_SettingKey.kind(), localDataOf(sessionManager()));
    if (settings.value(m_SettingKey, true, false, false).toBool())
        TemporaryFilePlayer::play();
}

void IncomingCallPlayer::onActiveCallsChanged(bool activeCallsOngoing)
{
    if (activeCallsOngoing == m_ActiveCallsOngoing)
        return;
    m_ActiveCallsOngoing = activeCallsOngoing;
    onPreferencesChanged();
}

void IncomingCallPlayer::onPreferencesChanged()
{
    QString wanted;
    if (m_ActiveCallsOngoing) {
        wanted = QString::fromLatin1(kCallWaitingSound);
    } else {
        Ulm::Setting::Settings settings(Ulm::Setting::SettingKey::User, localDataOf(sessionManager()));
        wanted = settings.value(Ulm::Setting::UserKey(kUserRingSignalFile), QVariant(), false, false).toString();
        // Without a stored ring signal the ringer goes back to the default one, not on with the
        // call-waiting sound it may still hold.
        if (wanted.isEmpty() && file() == QLatin1String(kCallWaitingSound))
            wanted = applyDefaultRingSignal(settings);
    }
    if (wanted == file())
        return;
    rememberFile(wanted);
    setFile(wanted);
}

Hx::Xml::Element loadRingSignals()
{
    QFile list(QString::fromLatin1(kRingSignals));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return Hx::Xml::Element();
    const QString text = QString::fromUtf8(list.readAll());
    list.close();
    return Hx::Xml::Parser().parse(text.toUtf8(), 0);
}

QString defaultRingSignal(const Hx::Xml::Element& ringers)
{
    for (const Hx::Xml::Element& child : ringers.Children) {
        if (child.Name == "ringer" && child.getAttribute("default", Hx::Bytes()).Value == "true")
            return QString::fromUtf8(child.getAttribute("file", Hx::Bytes()).Value);
    }
    return QString();
}

QString applyDefaultRingSignal(Ulm::Setting::Settings& settings)
{
    const Hx::Xml::Element ringers = loadRingSignals();
    if (ringers.isEmpty())
        return QString();
    const QString file = defaultRingSignal(ringers);
    if (!file.isEmpty())
        settings.setValue(Ulm::Setting::UserKey(kUserRingSignalFile), file);
    return file;
}

} // namespace Sounds
} // namespace Utils
