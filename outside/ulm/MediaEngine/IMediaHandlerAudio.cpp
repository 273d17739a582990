/*
 * Keeps the state of audio devices, volume, sound players and cameras, and changes it on request,
 * announcing most changes through Qt signals. Setters store the new state before emitting, so a
 * directly connected slot that queries back already reads the new values. Audio devices are owned
 * here and handed out as raw pointers, while players and cameras are tracked through QPointer and
 * drop out of the lists once destroyed. MediaHandlerBase ties the audio and video handlers
 * together and creates one process-wide instance on demand while the running flag is set.
 */
#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"

#include "outside/ulm/MediaEngine/AudioPlayer.h"

#include <memory>

namespace Ulm {
namespace MediaEngine {

IMediaHandlerAudio::~IMediaHandlerAudio() = default;

// The limit signals fire only when a limit is crossed: 90 to 100 emits volumeAtMaximum(true), 50
// to 60 neither of them, and a jump from 0 to 100 emits volumeAtMaximum(true) and then
// volumeAtMinimum(false). The value is not clamped here; volumeUp and volumeDown do that before
// calling.
void IMediaHandlerAudio::setOutputVolume(int volume)
{
    if (volume == m_Volume)
        return;
    const int before = m_Volume;
    m_Volume = volume;
    emit outputVolumeChanged();
    if ((before >= s_MaxVolume) != (volume >= s_MaxVolume))
        emit volumeAtMaximum(volume >= s_MaxVolume);
    if ((before <= s_MinVolume) != (volume <= s_MinVolume))
        emit volumeAtMinimum(volume <= s_MinVolume);
}

AudioPlayer* IMediaHandlerAudio::createAudioPlayer(const QString& file)
{
    AudioPlayer* player = AudioPlayer::load(file, this);
    if (player) {
        // Entries whose player was destroyed have turned null; dropping them here keeps the list
        // from growing with each sound.
        m_Players.removeAll(nullptr);
        m_Players << player;
    }
    return player;
}

QList<AudioPlayer*> IMediaHandlerAudio::players() const
{
    QList<AudioPlayer*> alive;
    for (const QPointer<AudioPlayer>& player : m_Players)
        if (player)
            alive << player.data();
    return alive;
}

// A file played by two players at once appears twice.
QStringList IMediaHandlerAudio::playingFiles() const
{
    QStringList files;
    for (AudioPlayer* player : players())
        if (player->isPlaying())
            files << player->file();
    return files;
}

void IMediaHandlerAudio::playerGone(AudioPlayer* player)
{
    m_Players.removeAll(player);
}

namespace {

// Clearing destroys the old devices, so every AudioDevice pointer handed out earlier from this
// store dangles afterwards.
void fill(std::vector<std::unique_ptr<IMediaHandlerAudio::AudioDevice>>& store,
          const QList<IMediaHandlerAudio::DeviceEntry>& entries)
{
    store.clear();
    for (const IMediaHandlerAudio::DeviceEntry& entry : entries)
        store.push_back(std::make_unique<IMediaHandlerAudio::AudioDevice>(entry.first, entry.second));
}

bool list(const std::vector<std::unique_ptr<IMediaHandlerAudio::AudioDevice>>& store,
          QList<IMediaHandlerAudio::AudioDevice*>& devices)
{
    devices.clear();
    for (const auto& device : store)
        devices << device.get();
    return true;
}

} // namespace

// When queries fail, the caller's list is left as it was; otherwise it is replaced, and an empty
// result still counts as success.
bool IMediaHandlerAudio::getOutputDevices(QList<AudioDevice*>& devices)
{
    return !m_QueriesFail && list(m_OutputDevices, devices);
}

bool IMediaHandlerAudio::getInputDevices(QList<AudioDevice*>& devices)
{
    return !m_QueriesFail && list(m_InputDevices, devices);
}

void IMediaHandlerAudio::startInputLevelMonitoring(bool)
{
    m_LevelMonitoring = true;
    ++m_LevelStarts;
}

void IMediaHandlerAudio::getInputLevel(int* level, bool)
{
    ++m_LevelReads;
    // The read is counted even when nothing can be delivered; in that case *level stays untouched
    // and the sequence does not advance. With levels 10 and 40, successive reads give 10, 40, 40.
    if (!level || m_Levels.isEmpty())
        return;
    *level = m_Levels.at(qMin(m_LevelIndex, m_Levels.size() - 1));
    if (m_LevelIndex < m_Levels.size() - 1)
        ++m_LevelIndex;
}

void IMediaHandlerAudio::setOutputDeviceList(const QList<DeviceEntry>& devices)
{
    fill(m_OutputDevices, devices);
    emit audioDeviceAvailabilityChanged(!m_OutputDevices.empty());
}

void IMediaHandlerAudio::setInputDeviceList(const QList<DeviceEntry>& devices)
{
    fill(m_InputDevices, devices);
    emit audioDeviceAvailabilityChanged(!m_InputDevices.empty());
}

void IMediaHandlerAudio::setDeviceLists(const QList<DeviceEntry>& outputs, const QList<DeviceEntry>& inputs)
{
    // Both lists are replaced before the single signal, so no listener sees new outputs beside old
    // inputs. One non-empty list is enough to report true.
    fill(m_OutputDevices, outputs);
    fill(m_InputDevices, inputs);
    emit audioDeviceAvailabilityChanged(!m_OutputDevices.empty() || !m_InputDevices.empty());
}

IMediaHandlerVideo::Camera::Camera(const QByteArray& name, const QString& dispname, bool dummy,
                                   const QList<int>& levels, QObject* parent)
    : QObject(parent), m_Name(name), m_DisplayName(dispname), m_Dummy(dummy)
{
    // Each level yields a 16:9 size: 20 becomes 320x180 and 30 becomes 480x270.
    for (int level : levels)
        m_Levels.insert(static_cast<ProfileLevel>(level), QSize(level * 16, level * 9));
}

int IMediaHandlerVideo::Camera::selectedProfileLevel(QSize*, QSize*) const
{
    return m_Selected;
}

bool IMediaHandlerVideo::getCameras(QList<QPointer<Camera>>& cameras) const
{
    if (m_ListFails)
        return false;
    cameras.clear();
    for (const QPointer<Camera>& camera : m_Cameras)
        if (camera)
            cameras << camera;
    return true;
}

IMediaHandlerVideo::Camera* IMediaHandlerVideo::findCamera(const QByteArray& name) const
{
    for (const QPointer<Camera>& camera : m_Cameras)
        if (camera && camera->name() == name)
            return camera.data();
    return nullptr;
}

bool IMediaHandlerVideo::selectCaptureCamera(Camera* camera)
{
    // Refused attempts count too.
    ++m_Selections;
    if (m_Refuse)
        return false;
    if (!camera) {
        // The engine's own choice: the first real camera.
        for (const QPointer<Camera>& candidate : m_Cameras)
            if (candidate && !candidate->isDummyCamera()) {
                m_Capture = candidate;
                return true;
            }
        // With only dummy cameras, or none, the previous capture camera stays selected.
        return false;
    }
    m_Capture = camera;
    return true;
}

IMediaHandlerVideo::Camera* IMediaHandlerVideo::plugCamera(const QByteArray& name, const QString& dispname,
                                                           const QList<int>& levels, bool dummy)
{
    auto* camera = new Camera(name, dispname, dummy, levels, this);
    m_Cameras << camera;
    emit cameraAdded(camera);
    m_DeviceAvailable = true;
    emit videoDeviceAvailabilityChanged(true);
    return camera;
}

void IMediaHandlerVideo::unplugCamera(const QByteArray& name)
{
    Camera* camera = findCamera(name);
    if (!camera)
        return;
    // The camera leaves the list and the capture choice before cameraRemoved, yet is deleted only
    // after it, so direct slots can still read the object but must not keep the pointer.
    m_Cameras.removeAll(camera);
    if (m_Capture == camera)
        m_Capture.clear();
    emit cameraRemoved(camera);
    delete camera;
    m_DeviceAvailable = !m_Cameras.isEmpty();
    emit videoDeviceAvailabilityChanged(m_DeviceAvailable);
}

namespace {
std::unique_ptr<MediaHandlerBase>& engine()
{
    static std::unique_ptr<MediaHandlerBase> instance;
    return instance;
}
bool& running()
{
    static bool on = true;
    return on;
}
} // namespace

MediaHandlerBase::MediaHandlerBase()
    : m_Audio(new IMediaHandlerAudio(this))
    , m_Video(new IMediaHandlerVideo(this))
{
}

MediaHandlerBase::MediaHandlerBase(IMediaHandlerAudio* audio, IMediaHandlerVideo* video, QObject* parent)
    : QObject(parent)
    , m_Audio(audio)
    , m_Video(video)
{
}

QByteArray MediaHandlerBase::GetDefaultOrOutputDeviceUuid()
{
    return QByteArrayLiteral("{00000000-0000-0000-0000-000000000000}");
}

MediaHandlerBase* MediaHandlerBase::This()
{
    if (!running())
        return nullptr;
    if (!engine())
        engine().reset(new MediaHandlerBase());
    return engine().get();
}

void MediaHandlerBase::setRunning(bool on)
{
    // Cleared before the engine is destroyed, so a call to This() during teardown gets null.
    // Switching on creates nothing; the next This() builds a new engine with handlers in their
    // default state.
    running() = on;
    if (!on)
        engine().reset();
}

} // namespace MediaEngine
} // namespace Ulm
