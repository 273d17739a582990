/*
 * Takes a voicemail's recording from download to playback and tracks each step as a media state. A
 * download makes sure that the file exists, goes to loading and, on a later turn of the event
 * loop, creates the player and becomes ready; play, pause and stop then move between ready,
 * playing and paused. The player is created when first needed, and its signals also drive the
 * state. A failure set in advance is used up by the first step that can fail in that way.
 */
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"

#include "outside/ulm/MediaEngine/MediaFilePlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace Ulm {
namespace Models {

TimelineEntryVoiceMail::TimelineEntryVoiceMail(QObject* parent) : TimelineEntry(VoiceMail, parent) {}

TimelineEntryVoiceMail::~TimelineEntryVoiceMail()
{
    // The player is a child object, deleted only by the QObject destructor; stopping it here ends
    // playback while this object's own members still exist.
    if (m_Player)
        m_Player->stop();
}

qint64 TimelineEntryVoiceMail::mediaPosition() const { return m_Player ? m_Player->position() : m_Position; }

void TimelineEntryVoiceMail::setMediaSource(const QString& wavPath)
{
    if (m_Source == wavPath)
        return;
    m_Source = wavPath;
    emit mediaPathChanged();
}
qint64 TimelineEntryVoiceMail::mediaDuration() const { return m_Player ? m_Player->duration() : 0; }
bool TimelineEntryVoiceMail::isSeekable() const { return m_Player && m_Player->isSeekable(); }

void TimelineEntryVoiceMail::setState(MediaState state)
{
    if (m_State == state)
        return;
    m_State = state;
    emit mediaStateChanged();
}

// Works once and only for a matching kind: after failNext(MediaSaveFailed), downloading and
// playing go on as usual, and the next saveMedia fails.
bool TimelineEntryVoiceMail::takeFailure(MediaState failure)
{
    if (m_Failure != failure)
        return false;
    // Reset before the state signal, so a listener that retries at once does not meet the same
    // failure again.
    m_Failure = MediaNone;
    setState(failure);
    return true;
}

MediaEngine::MediaFilePlayer* TimelineEntryVoiceMail::player()
{
    using MediaEngine::MediaFilePlayer;
    if (!m_Player) {
        m_Player = new MediaFilePlayer(this);
        connect(m_Player, &MediaFilePlayer::positionChanged, this, &TimelineEntryVoiceMail::mediaPositionChanged);
        connect(m_Player, &MediaFilePlayer::durationChanged, this, &TimelineEntryVoiceMail::mediaDurationChanged);
        connect(m_Player, &MediaFilePlayer::seekableChanged, this, &TimelineEntryVoiceMail::mediaDurationChanged);
        // A voicemail heard to its end is heard: marked as "Mark as Played" marks it.
        connect(m_Player, &MediaFilePlayer::endOfMedia, this, [this] {
            setState(MediaReadyToPlay);
            if (hasNewComms())
                voiceMailRead();
        });
        connect(m_Player, &MediaFilePlayer::invalidMedia, this, [this] { setState(MediaPlayBackFailed); });
        connect(m_Player, &MediaFilePlayer::failed, this,
                [this](bool serviceMissing) { setState(serviceMissing ? MediaPlayerMissing : MediaPlayBackFailed); });
        // The file is set after the signals are connected, so an error reported while opening it
        // still reaches the state.
        m_Player->setFile(m_Source);
        // Hands over a position chosen before the player existed; from here on the player holds
        // the position.
        if (m_Position > 0)
            m_Player->setPosition(m_Position);
    }
    return m_Player;
}

// The download is over on the next turn of the event loop.
void TimelineEntryVoiceMail::downloadMedia()
{
    if (takeFailure(MediaDownloadFailed))
        return;
    // The fetcher runs only if no content was set directly and the source file is not there yet.
    const bool fetched = m_Content.isEmpty() && m_Fetch && !QFileInfo::exists(m_Source);
    if (fetched)
        m_Content = m_Fetch();
    if (!m_Content.isEmpty() && !QFileInfo::exists(m_Source)) {
        QDir().mkpath(m_DownloadFolder);
        // The folder is closed to other users before the recording is written into it.
        QFile::setPermissions(m_DownloadFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile file(QDir(m_DownloadFolder).filePath(getMessageId() + QStringLiteral(".wav")));
        // A short write counts as a failure: the source path stays as it was, and the check
        // further down decides the state.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(m_Content) == m_Content.size()) {
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // The existing player was set up with the old path, so it is dropped and player()
            // builds one for the new file.
            if (m_Player && m_Source != file.fileName()) {
                delete m_Player;
                m_Player = nullptr;
            }
            setMediaSource(file.fileName());
        }
    }
    // Only fetched bytes are dropped; content set directly stays and can be written again if the
    // file disappears.
    if (fetched)
        m_Content.clear(); // the file holds it now
    if (m_Source.isEmpty() || !QFileInfo::exists(m_Source)) {
        setState(MediaDownloadFailed);
        return;
    }
    setState(MediaLoading);
    QTimer::singleShot(0, this, [this] {
        // Skips loading if the state has changed since the timer was set. With this entry as its
        // context, the timer does not fire after the entry is destroyed.
        if (m_State == MediaLoading)
            loadMedia();
    });
}

void TimelineEntryVoiceMail::loadMedia()
{
    if (takeFailure(MediaPlayerMissing))
        return;
    player();
    setState(MediaReadyToPlay);
}

void TimelineEntryVoiceMail::playMedia()
{
    if (takeFailure(MediaPlayBackFailed) || takeFailure(MediaPlayerMissing))
        return;
    // Play is ignored in other states, for example while loading or after a failed download.
    if (m_State != MediaReadyToPlay && m_State != MediaPaused)
        return;
    player()->play();
    setState(MediaPlaying);
}

void TimelineEntryVoiceMail::pauseMedia()
{
    if (m_State != MediaPlaying)
        return;
    player()->pause();
    setState(MediaPaused);
}

void TimelineEntryVoiceMail::stopMedia()
{
    if (m_Player)
        m_Player->stop();
    if (m_State == MediaPlaying || m_State == MediaPaused)
        setState(MediaReadyToPlay);
}

void TimelineEntryVoiceMail::setMediaPosition(qint64 position)
{
    // With a player, the change signal comes from the player itself, so none is emitted here.
    if (m_Player) {
        m_Player->setPosition(position);
        return;
    }
    if (m_Position == position)
        return;
    m_Position = position;
    emit mediaPositionChanged(position);
}

void TimelineEntryVoiceMail::saveMedia(const QString& path)
{
    if (takeFailure(MediaSaveFailed))
        return;
    const QString target = path.isEmpty() ? m_Source + QStringLiteral(".saved.wav") : path;
    // QFile::copy does not overwrite, so a target that already exists ends in MediaSaveFailed and
    // savedTo keeps its earlier value.
    if (QFile::copy(m_Source, target))
        m_SavedTo = target;
    else
        setState(MediaSaveFailed);
}

} // namespace Models
} // namespace Ulm
