#pragma once

#include "outside/hx2/Xml/Parser.h"
#include "outside/ulm/MediaEngine/AudioPlayer.h"
#include "outside/ulm/Setting/SettingKey.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
namespace Setting {
class Settings;
}
} // namespace Ulm

namespace Utils {
namespace Sounds {

// Plays one sound file through the audio engine: once, or in a loop until stopped when the loop
// mode is not 1. It owns at most one audio player, made for its current file.
class TemporaryFilePlayer : public QObject {
    Q_OBJECT
public:
    TemporaryFilePlayer(Ulm::Sessions::SessionManagerBase* sessionManager, const QString& file, QObject* parent);
    ~TemporaryFilePlayer() override;

    // Replaces the audio player with one for the file; an empty file changes nothing.
    void setFile(const QString& file);
    QString file() const { return m_File; }
    // 1 plays the file once; any other value repeats it until stop (ringers use -1).
    void setLoops(int loops) { m_Loops = loops; }
    int loops() const { return m_Loops; }
    // No audio player, or it does not play.
    bool isIdle() const;
    bool isPlaying() const { return !isIdle(); }
    Ulm::MediaEngine::AudioPlayer* audioPlayer() const { return m_Player.data(); }

    // Plays a file once as a preview; a new preview stops and replaces the one before.
    static void playOnce(const QString& file, QObject* parent);

public slots:
    virtual void play();
    virtual void stop();

protected:
    Ulm::Sessions::SessionManagerBase* sessionManager() const { return m_SessionManager; }
    // Changes the file without asking for a new audio player.
    void rememberFile(const QString& file) { m_File = file; }

private:
    QPointer<Ulm::MediaEngine::AudioPlayer> m_Player;
    int m_Loops = 1;
    QString m_File;
    QPointer<Ulm::Sessions::SessionManagerBase> m_SessionManager;
};

// A player that plays only while a boolean setting (read anew at each play, default on) is on.
class SettingsBoolPlayer : public TemporaryFilePlayer {
    Q_OBJECT
public:
    SettingsBoolPlayer(Ulm::Sessions::SessionManagerBase* sessionManager, const Ulm::Setting::SettingKey& key,
                       const QString& file, QObject* parent);

public slots:
    void play() override;

private:
    Ulm::Setting::SettingKey m_SettingKey;
};

// The incoming-message sound.
class IncomingMessagePlayer : public SettingsBoolPlayer {
    Q_OBJECT
public:
    using SettingsBoolPlayer::SettingsBoolPlayer;
};

// The incoming-call ringer: the ring-signal file of user setting 66, or the call-waiting sound
// while calls are active.
class IncomingCallPlayer : public SettingsBoolPlayer {
    Q_OBJECT
public:
    using SettingsBoolPlayer::SettingsBoolPlayer;

public slots:
    void onPreferencesChanged();
    void onActiveCallsChanged(bool activeCallsOngoing);

private:
    bool m_ActiveCallsOngoing = false;
};

// The shipped ring-signal list (":/sounds/ring_signals.xml"); the empty element when it cannot
// be read.
Hx::Xml::Element loadRingSignals();
// The file of the first "ringer" whose "default" is exactly "true", else empty.
QString defaultRingSignal(const Hx::Xml::Element& ringers);
// The default ring signal, stored as user setting 66 through the given settings when there is
// one; empty (and nothing stored) when there is none.
QString applyDefaultRingSignal(Ulm::Setting::Settings& settings);

} // namespace Sounds
} // namespace Utils
