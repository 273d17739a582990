#pragma once

#include <QObject>
#include <QString>

namespace Utils {
namespace Sounds {

// A sound that plays its file once or in a loop until stopped. The player tracks what it is
// asked; the audio output itself is the platform's.
class Player : public QObject {
    Q_OBJECT
public:
    explicit Player(const QString& file = QString(), QObject* parent = nullptr) : QObject(parent), m_File(file) {}

    QString file() const { return m_File; }
    void setFile(const QString& file) { m_File = file; }
    void setLoop(bool loop) { m_Loop = loop; }
    bool isLoop() const { return m_Loop; }
    bool isPlaying() const { return m_Playing; }
    // How often playing started, for the log and the tests.
    int playCount() const { return m_PlayCount; }

public slots:
    virtual void play();
    void stop();

signals:
    void started(const QString& file);
    void stopped();

protected:
    virtual QString fileToPlay() const { return m_File; }
    virtual bool allowed() const { return true; }

private:
    QString m_File;
    bool m_Loop = false;
    bool m_Playing = false;
    int m_PlayCount = 0;
};

// The ring-back and other sounds played from a resource file.
class TemporaryFilePlayer : public Player {
    Q_OBJECT
public:
    using Player::Player;
};

// The incoming ringer: plays only while its switch is on; while calls are active it plays the
// call-waiting sound instead of the ring file.
class IncomingCallPlayer : public Player {
    Q_OBJECT
public:
    using Player::Player;
    void setEnabled(bool enabled) { m_Enabled = enabled; }

public slots:
    void onActiveCallsChanged(bool active) { m_ActiveCalls = active; }
    void onPreferencesChanged() {}

protected:
    QString fileToPlay() const override;
    bool allowed() const override { return m_Enabled; }

private:
    bool m_Enabled = true;
    bool m_ActiveCalls = false;
};

// The incoming-message sound: one pass per play, only while its switch is on.
class IncomingMessagePlayer : public Player {
    Q_OBJECT
public:
    explicit IncomingMessagePlayer(QObject* parent = nullptr)
        : Player(QStringLiteral(":/sounds/incoming_message.wav"), parent)
    {
    }
    void setEnabled(bool enabled) { m_Enabled = enabled; }

protected:
    bool allowed() const override { return m_Enabled; }

private:
    bool m_Enabled = true;
};

} // namespace Sounds
} // namespace Utils
