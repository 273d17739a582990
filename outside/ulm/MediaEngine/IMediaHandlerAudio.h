#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSize>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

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

    // One audio device as the engine lists it.
    class AudioDevice {
    public:
        AudioDevice(const QString& displayName, const QByteArray& uuid)
            : m_DisplayName(displayName), m_Uuid(uuid)
        {
        }
        QString getDisplayName() const { return m_DisplayName; }
        QByteArray getUuid() const { return m_Uuid; }

    private:
        QString m_DisplayName;
        QByteArray m_Uuid;
    };
    // A scripted device: display name and id.
    using DeviceEntry = QPair<QString, QByteArray>;

    using QObject::QObject;
    ~IMediaHandlerAudio() override;

    // The devices the system has now, in the engine's order; the entries stay valid until the
    // next change of the list. False when the engine cannot list them.
    bool getOutputDevices(QList<AudioDevice*>& devices);
    bool getInputDevices(QList<AudioDevice*>& devices);
    // The engine reads the stored device choice (user keys 43 to 47) again and routes its audio.
    void applyAudioDeviceSettings() { ++m_DeviceApplies; m_Applied << QStringLiteral("devices"); }
    // Input level monitoring: start, one reading (0 to 100) and stop.
    void startInputLevelMonitoring(bool withAgc);
    void getInputLevel(int* level, bool peak);
    void stopInputLevelMonitoring() { m_LevelMonitoring = false; ++m_LevelStops; }
    // The core's audio option taken from application key 3.
    void setAudioOption(bool on) { m_AudioOption = on; ++m_AudioOptionCalls; m_Applied << QStringLiteral("option"); }
    // Where the engine writes call recordings.
    void setRecordingsFolder(const QString& folder)
    {
        m_RecordingsFolder = folder;
        m_Applied << QStringLiteral("folder");
    }

    // Control surface of the devices: the lists (a change announces audioDeviceAvailabilityChanged),
    // a query that fails, and what the engine was told.
    void setOutputDeviceList(const QList<DeviceEntry>& devices);
    void setInputDeviceList(const QList<DeviceEntry>& devices);
    // Both lists at once, announced once.
    void setDeviceLists(const QList<DeviceEntry>& outputs, const QList<DeviceEntry>& inputs);
    void setDeviceQueriesFail(bool fail) { m_QueriesFail = fail; }
    int deviceApplies() const { return m_DeviceApplies; }
    bool audioOption() const { return m_AudioOption; }
    int audioOptionCalls() const { return m_AudioOptionCalls; }
    QString recordingsFolder() const { return m_RecordingsFolder; }
    // The order of the last configuration calls ("devices", "option", "folder").
    QStringList appliedCalls() const { return m_Applied; }
    void clearAppliedCalls() { m_Applied.clear(); }
    // Control surface of the level: the readings handed out in turn (the last one repeats).
    void setLevelSequence(const QList<int>& levels) { m_Levels = levels; m_LevelIndex = 0; }
    bool isLevelMonitoring() const { return m_LevelMonitoring; }
    int levelReads() const { return m_LevelReads; }
    int levelStarts() const { return m_LevelStarts; }
    int levelStops() const { return m_LevelStops; }

    // The output volume's range, in the engine's steps.
    static constexpr int s_MinVolume = 0;
    static constexpr int s_MaxVolume = 100;
    static constexpr int s_VolumeStep = 10;
    int getOutputVolume() const { return m_Volume; }
    // Announces outputVolumeChanged, and volumeAtMaximum/volumeAtMinimum when the volume reaches or
    // leaves a limit.
    void setOutputVolume(int volume);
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

public slots:
    // One step louder or quieter, within the limits.
    void volumeUp() { setOutputVolume(qMin(m_Volume + s_VolumeStep, s_MaxVolume)); }
    void volumeDown() { setOutputVolume(qMax(m_Volume - s_VolumeStep, s_MinVolume)); }

signals:
    // The volume reached (true) or left (false) a limit.
    void volumeAtMaximum(bool atMaximum);
    void volumeAtMinimum(bool atMinimum);
    // Devices came or went.
    void audioDeviceAvailabilityChanged(bool available);
    // Emitted by the program after the user changed a device choice.
    void audioDeviceChanged();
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
    std::vector<std::unique_ptr<AudioDevice>> m_OutputDevices;
    std::vector<std::unique_ptr<AudioDevice>> m_InputDevices;
    bool m_QueriesFail = false;
    int m_DeviceApplies = 0;
    bool m_AudioOption = false;
    int m_AudioOptionCalls = 0;
    QString m_RecordingsFolder;
    QStringList m_Applied;
    QList<int> m_Levels;
    int m_LevelIndex = 0;
    bool m_LevelMonitoring = false;
    int m_LevelReads = 0;
    int m_LevelStarts = 0;
    int m_LevelStops = 0;
};

// The video side: whether a camera is there, the cameras, the capture camera and its size; the
// program passes it on and hears its debug lines.
class IMediaHandlerVideo : public QObject {
    Q_OBJECT
public:
    // Capture sizes.
    enum ProfileLevel : int {
        ProfileLevelSmall = 12,
        ProfileLevelMedium = 20,
        ProfileLevelLarge = 30,
        ProfileLevelHD = 31,
    };
    Q_ENUM(ProfileLevel)

    // One camera the engine knows; it lives until it is unplugged.
    class Camera : public QObject {
    public:
        Camera(const QByteArray& name, const QString& dispname, bool dummy, const QList<int>& levels, QObject* parent);
        QByteArray name() const { return m_Name; }
        QString dispname() const { return m_DisplayName; }
        bool isDummyCamera() const { return m_Dummy; }
        // The level chosen for this camera, -1 when none; the sizes are not filled here.
        int selectedProfileLevel(QSize* size, QSize* maxSize) const;
        void setSelectedProfileLevel(ProfileLevel level) { m_Selected = static_cast<int>(level); }
        QMap<ProfileLevel, QSize> getProfileLevels() const { return m_Levels; }

    private:
        QByteArray m_Name;
        QString m_DisplayName;
        bool m_Dummy;
        int m_Selected = -1;
        QMap<ProfileLevel, QSize> m_Levels;
    };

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

    // The cameras in the engine's order. False when the engine cannot list them.
    bool getCameras(QList<QPointer<Camera>>& cameras) const;
    Camera* findCamera(const QByteArray& name) const;
    // Makes the camera (or, for null, the engine's own choice) the capture device.
    bool selectCaptureCamera(Camera* camera);
    Camera* getCaptureCamera() const { return m_Capture.data(); }
    int defaultProfileLevel() const { return m_DefaultLevel; }

    // Control surface: cameras are plugged in (announced by cameraAdded and
    // videoDeviceAvailabilityChanged) and out, the default level, a refused selection, a failing list.
    Camera* plugCamera(const QByteArray& name, const QString& dispname, const QList<int>& levels = {12, 20, 30, 31},
                       bool dummy = false);
    void unplugCamera(const QByteArray& name);
    void setDefaultProfileLevel(int level) { m_DefaultLevel = level; }
    void setSelectionRefused(bool refused) { m_Refuse = refused; }
    void setCameraListFails(bool fails) { m_ListFails = fails; }
    int selections() const { return m_Selections; }

signals:
    void debugMessage(QString message);
    void videoDeviceAvailabilityChanged(bool available);
    // Emitted by the program after the user changed the camera or its size.
    void videoDeviceChanged();
    void cameraAdded(Ulm::MediaEngine::IMediaHandlerVideo::Camera* camera);
    void cameraRemoved(Ulm::MediaEngine::IMediaHandlerVideo::Camera* camera);
    // The user's preferences changed (passed on by the program).
    void preferencesChanged(bool fromUser);

private:
    bool m_DeviceAvailable = true;
    QList<QPointer<Camera>> m_Cameras;
    QPointer<Camera> m_Capture;
    int m_DefaultLevel = ProfileLevelMedium;
    bool m_Refuse = false;
    bool m_ListFails = false;
    int m_Selections = 0;
};

// The media engine of the process, while it runs.
class MediaHandlerBase : public QObject {
    Q_OBJECT
public:
    // The engine, or null when it does not run. It starts at first use.
    static MediaHandlerBase* This();
    // Control surface: stops the engine (This() is null from then on) or starts it again.
    static void setRunning(bool running);

    // The media handler of a call controller over the controller's own handlers (either may be null).
    MediaHandlerBase(IMediaHandlerAudio* audio, IMediaHandlerVideo* video, QObject* parent);

    IMediaHandlerAudio* GetMediaHandlerAudio() const { return m_Audio.data(); }
    IMediaHandlerVideo* GetMediaHandlerVideo() const { return m_Video.data(); }
    // The id that stands for the system's default device (for ringing: the chosen output device).
    static QByteArray GetDefaultOrOutputDeviceUuid();

private:
    MediaHandlerBase();

    QPointer<IMediaHandlerAudio> m_Audio;
    QPointer<IMediaHandlerVideo> m_Video;
};

} // namespace MediaEngine
} // namespace Ulm

Q_DECLARE_METATYPE(Ulm::MediaEngine::IMediaHandlerAudio::AvailableAudioDevices)
