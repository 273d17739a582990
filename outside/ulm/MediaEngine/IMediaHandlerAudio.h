#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace MediaEngine {

class AudioPlayer;

// The audio side of the media engine: output volume, mute, the headset choice, and the players
// of sound files.
class IMediaHandlerAudio : public QObject {
    Q_OBJECT
public:
    // Which devices work, in a device error: 0 none at all, 1 no output, 2 no input.
    enum AvailableAudioDevices { NoDevices = 0, NoOutputDevice = 1, NoInputDevice = 2 };
    Q_ENUM(AvailableAudioDevices)

    using QObject::QObject;
    ~IMediaHandlerAudio() override;

    int getOutputVolume() const { return m_Volume; }
    void setOutputVolume(int volume) { if (volume != m_Volume) { m_Volume = volume; emit outputVolumeChanged(); } }
    bool getOutputMute() const { return m_Mute; }
    void setOutputMute(bool mute) { if (mute != m_Mute) { m_Mute = mute; emit outputMuteChanged(); } }
    // The microphone's level, 0 to 100.
    int getInputVolume() const { return m_InputVolume; }
    void setInputVolume(int volume) { m_InputVolume = volume; }
    bool getHeadset() const { return m_Headset; }
    void setHeadset(bool headset) { m_Headset = headset; }

    // A new player of a sound file, owned by the caller; null when the file cannot be played.
    AudioPlayer* createAudioPlayer(const QString& file);
    // Called after every attempt to start a player: the engine brings its output routing back
    // to the call's devices. The stand-in counts the calls.
    void restoreOutputRouting() { ++m_RoutingRestores; }
    int outputRoutingRestores() const { return m_RoutingRestores; }

    // Control surface: whether an output device exists (players fail to start without one), and
    // the players alive now.
    bool isOutputDeviceAvailable() const { return m_OutputDevice; }
    void setOutputDeviceAvailable(bool available) { m_OutputDevice = available; }
    QList<AudioPlayer*> players() const;
    // The files that play now, in the order their players were made.
    QStringList playingFiles() const;
    void playerGone(AudioPlayer* player);

signals:
    void outputMuteChanged();
    void outputVolumeChanged();
    void audioDeviceError();
    void debugMessage(QString message);
    void audioOutputSampleRateNotSupported();

private:
    int m_Volume = 50;
    bool m_Mute = false;
    bool m_Headset = false;
    int m_InputVolume = 50;
    bool m_OutputDevice = true;
    int m_RoutingRestores = 0;
    QList<QPointer<AudioPlayer>> m_Players;
};

// The video side; the program passes it on, hears its debug lines and asks whether a camera is
// there.
class IMediaHandlerVideo : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool isVideoDeviceAvailable() const { return m_DeviceAvailable; }
    // Control surface: a camera is plugged in or the last one is unplugged.
    void setVideoDeviceAvailable(bool available)
    {
        if (available == m_DeviceAvailable)
            return;
        m_DeviceAvailable = available;
        emit videoDeviceAvailabilityChanged(available);
    }
signals:
    void debugMessage(QString message);
    void videoDeviceAvailabilityChanged(bool available);

private:
    bool m_DeviceAvailable = true;
};

// The media engine of the process, while it runs.
class MediaHandlerBase : public QObject {
    Q_OBJECT
public:
    // The engine, or null when it does not run. It starts at first use.
    static MediaHandlerBase* This();
    // Control surface: stops the engine (This() is null from then on) or starts it again.
    static void setRunning(bool running);

    IMediaHandlerAudio* GetMediaHandlerAudio() const { return m_Audio; }
    IMediaHandlerVideo* GetMediaHandlerVideo() const { return m_Video; }

private:
    MediaHandlerBase();

    IMediaHandlerAudio* m_Audio;
    IMediaHandlerVideo* m_Video;
};

} // namespace MediaEngine
} // namespace Ulm

Q_DECLARE_METATYPE(Ulm::MediaEngine::IMediaHandlerAudio::AvailableAudioDevices)
