#pragma once

#include "outside/ulm/Models/TimelineEntry.h"

#include <functional>

namespace Ulm {
namespace MediaEngine {
class MediaFilePlayer;
}
namespace Models {

// A voicemail of the history. Its audio is a WAV file that the "download" makes available; it
// plays through the engine's media player (Qt Multimedia, loaded with the first one). A test can make the next download, playback or save fail.
class TimelineEntryVoiceMail : public TimelineEntry
{
    Q_OBJECT
    Q_PROPERTY(int mediaState READ getMediaState NOTIFY mediaStateChanged)
    Q_PROPERTY(qint64 mediaPosition READ mediaPosition NOTIFY mediaPositionChanged)
    Q_PROPERTY(qint64 mediaDuration READ mediaDuration NOTIFY mediaDurationChanged)
    Q_PROPERTY(bool seekable READ isSeekable NOTIFY mediaDurationChanged)
    Q_PROPERTY(bool isVideo READ isVideo CONSTANT)
    // What the voicemail panel shows: the caller's number, the day, the length ("m:ss") and the
    // voicemail's transcription (empty without one).
    Q_PROPERTY(QString phone READ phone CONSTANT)
    Q_PROPERTY(QDateTime date READ getTimestamp CONSTANT)
    Q_PROPERTY(QString formattedDuration READ formattedDuration CONSTANT)
    Q_PROPERTY(QString transcriptionText READ transcriptionText WRITE setTranscriptionText NOTIFY transcriptionTextChanged)

public:
    QString phone() const { return getEntryPhoneNumbers().value(0); }
    QString formattedDuration() const
    {
        return QStringLiteral("%1:%2").arg(getDuration() / 60).arg(getDuration() % 60, 2, 10, QLatin1Char('0'));
    }
    QString transcriptionText() const { return m_TranscriptionText; }
    void setTranscriptionText(const QString& text)
    {
        if (text == m_TranscriptionText)
            return;
        m_TranscriptionText = text;
        emit transcriptionTextChanged();
    }
    enum MediaState {
        MediaNone = 0,
        MediaNotReady = 1,
        MediaCached = 2,
        MediaLoading = 3,
        MediaProcessing = 4,
        MediaReadyToPlay = 5,
        MediaDownloadFailed = 6,
        MediaPlayBackFailed = 7,
        MediaPlayerMissing = 8,
        MediaSaveFailed = 9,
        MediaPlaying = 10,
        MediaPaused = 11,
    };
    Q_ENUM(MediaState)

    explicit TimelineEntryVoiceMail(QObject* parent = nullptr);
    ~TimelineEntryVoiceMail() override;

    int getMediaState() const { return m_State; }
    qint64 mediaPosition() const;
    qint64 mediaDuration() const;
    bool isSeekable() const;

    // Control surface: the audio that a download fetches, and a failure for the next step that
    // can fail (MediaDownloadFailed, MediaPlayBackFailed, MediaPlayerMissing or MediaSaveFailed).
    // A new path reports mediaPathChanged.
    void setMediaSource(const QString& wavPath);
    // The audio as the server holds it: a download writes it into the folder as
    // "<message id>.wav" (the folder made private to the user) and plays it from there.
    void setMediaContent(const QByteArray& wav, const QString& folder)
    {
        m_Content = wav;
        m_DownloadFolder = folder;
    }
    // Where the server's audio is fetched on the first download instead (the engine's libraries):
    // the WAV bytes, empty when there are none. Kept only until written to the folder.
    void setMediaFetcher(std::function<QByteArray()> fetch, const QString& folder)
    {
        m_Fetch = std::move(fetch);
        m_DownloadFolder = folder;
    }
    QString mediaSource() const { return m_Source; }
    void failNext(MediaState failure) { m_Failure = failure; }
    // Control surface: the media state as the core would report it (playing, playback failed ...).
    void setMediaState(MediaState state) { setState(state); }
    QString savedTo() const { return m_SavedTo; }
    bool faxOpened() const { return m_FaxOpened; }

    // The local path of the downloaded media file, and the playback position in milliseconds
    // (kept while no player is loaded).
    QString getMediaPath() const { return m_Source; }
    // A video message (the server's content type); set by a test or the demo data before use.
    bool isVideo() const { return m_Video; }
    void setVideo(bool video) { m_Video = video; }
    qlonglong getMediaPosition() const { return mediaPosition(); }

    Q_INVOKABLE void downloadMedia();
    Q_INVOKABLE void loadMedia();
    Q_INVOKABLE void playMedia();
    Q_INVOKABLE void pauseMedia();
    Q_INVOKABLE void stopMedia();
    Q_INVOKABLE void setMediaPosition(qint64 position);
    // Saves a copy of the audio at the path given (a test's folder), or beside the source.
    Q_INVOKABLE void saveMedia(const QString& path = QString());
    Q_INVOKABLE void voiceMailRead() { setHasNewComms(false); }
    Q_INVOKABLE void voiceMailUnRead() { setHasNewComms(true); }
    Q_INVOKABLE void openFaxMessage() { m_FaxOpened = true; }

signals:
    void transcriptionTextChanged();
    void mediaStateChanged();
    void mediaPositionChanged(qlonglong position);
    void mediaPathChanged();
    void mediaDurationChanged();

private:
    QString m_TranscriptionText;
    void setState(MediaState state);
    bool takeFailure(MediaState failure);
    MediaEngine::MediaFilePlayer* player();

    MediaState m_State = MediaNone;
    MediaState m_Failure = MediaNone;
    QString m_Source;
    qint64 m_Position = 0;
    bool m_Video = false;
    QByteArray m_Content;
    std::function<QByteArray()> m_Fetch;
    QString m_DownloadFolder;
    QString m_SavedTo;
    bool m_FaxOpened = false;
    MediaEngine::MediaFilePlayer* m_Player = nullptr;
};

} // namespace Models
} // namespace Ulm
