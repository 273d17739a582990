/*
 * Brings the stored media settings into the audio and video handlers. The constructor connects the
 * handlers' signals and runs configChanged once; after that, each device change repeats the same
 * full pass: recordings folder, profile level, camera, then audio. cameraAdded handles only the
 * case of the stored camera being plugged in. The pass also writes one setting, a default
 * recordings folder when none is stored.
 */
#include "ui/pc/Settings/MediaEngineConfigurator.h"

#include "outside/hx2/TraceScope.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Preferences/Watcher.h"
#include "ui/pc/Utils/Checks.h"

#include <QStandardPaths>

namespace {

// The first three are keys in the user's settings, the last one in the application's settings.
constexpr int kUserRecordingsFolder = 54;
constexpr int kUserCaptureLevel = 72;
constexpr int kUserCaptureDevice = 73;
constexpr int kAppAudioOption = 3;

using Video = Ulm::MediaEngine::IMediaHandlerVideo;

// A stored number, or the default when none (or no number) is stored.
int storedLevel(const QVariant& stored, int defaultLevel)
{
    // Going through text reads a level stored as a number or as a string alike. The flag tells a
    // stored 0 from a value that is no number.
    bool ok = false;
    const int level = stored.toString().toInt(&ok);
    return ok ? level : defaultLevel;
}

} // namespace

// The session may be null: the local data pointer is then null too, and configChanged returns
// without touching the handlers. The handlers and the watcher are references and must exist here;
// later they are watched through QPointer.
MediaEngineConfigurator::MediaEngineConfigurator(Preferences::Watcher& watcher,
                                                 Ulm::MediaEngine::IMediaHandlerAudio& audio,
                                                 Ulm::MediaEngine::IMediaHandlerVideo& video,
                                                 Ulm::Sessions::SessionManagerBase* session, QObject* parent)
    : QObject(parent)
    , m_Watcher(&watcher)
    , m_AudioHandler(&audio)
    , m_VideoHandler(&video)
    , m_Session(session)
    , m_UserLocalData(session ? session->getUserLocalDataDb() : nullptr)
{
    ULM_CONNECT(&audio, &Ulm::MediaEngine::IMediaHandlerAudio::audioDeviceChanged, this,
                &MediaEngineConfigurator::configChanged);
    ULM_CONNECT(&video, &Video::videoDeviceChanged, this, &MediaEngineConfigurator::configChanged);
    // Preference changes go straight to the video handler and don't pass through this object.
    ULM_CONNECT(&watcher, &Preferences::Watcher::preferencesChanged, &video, &Video::preferencesChanged);
    ULM_CONNECT(&video, &Video::cameraAdded, this, &MediaEngineConfigurator::cameraAdded);
    ULM_CONNECT(&video, &Video::cameraRemoved, this, &MediaEngineConfigurator::cameraRemoved);
    // No signal announces the settings already stored, so they are applied here once.
    configChanged();
}

void MediaEngineConfigurator::configChanged()
{
    if (!m_AudioHandler || !m_VideoHandler || !m_Session)
        return;
    Ulm::Setting::Settings user(Ulm::Setting::SettingKey::User, m_UserLocalData, nullptr);
    const Ulm::Setting::Settings application(Ulm::Setting::SettingKey::Application, nullptr, nullptr);

    const Ulm::Setting::UserKey folderKey(kUserRecordingsFolder);
    // Only an empty value is filled in, so a folder the user chose stays. The translated name is
    // stored with the path, so a later change of language does not move the folder.
    if (user.value(folderKey, QString(), false, false).toString().isEmpty())
        user.setValue(folderKey, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                     + QLatin1Char('/') + tr("My Recording Files"));

    const int defaultLevel = m_VideoHandler->defaultProfileLevel();
    int level = storedLevel(user.value(Ulm::Setting::UserKey(kUserCaptureLevel), defaultLevel, false, false),
                            defaultLevel);
    // A stored 0 counts as no choice, like a missing level.
    if (level == 0)
        level = defaultLevel;

    const QByteArray device = user.value(Ulm::Setting::UserKey(kUserCaptureDevice), QByteArray(), false, false)
                                  .toByteArray();
    qCInfo(appUi).noquote() << QStringLiteral("device: ") + QString::fromUtf8(device);

    // Stays false when no device is stored, when it is not among the cameras, or when selecting it
    // fails; the current camera is then set up instead.
    bool selected = false;
    if (!device.isEmpty()) {
        QList<QPointer<Video::Camera>> cameras;
        m_VideoHandler->getCameras(cameras);
        for (const QPointer<Video::Camera>& camera : cameras) {
            if (!camera)
                continue;
            qCInfo(appUi).noquote() << QStringLiteral("Comparing: ") + QString::fromUtf8(device) + QStringLiteral(", ")
                                               + QString::fromUtf8(camera->name());
            if (camera->name() != device)
                continue;
            const int own = camera->selectedProfileLevel(nullptr, nullptr);
            // The camera's own level wins, and -1 makes the stored one step in: with a stored
            // level of 3, an own level of 2 stays 2, while -1 becomes 3. It is set before the
            // camera is selected, so the selection already finds it.
            camera->setSelectedProfileLevel(static_cast<Video::ProfileLevel>(own == -1 ? level : own));
            selected = m_VideoHandler->selectCaptureCamera(camera.data());
            // Names are compared only up to the first match, even if selecting that camera failed.
            break;
        }
    }
    if (!selected) {
        // There may be no current camera, and then no level is set. Unlike above, the camera's own
        // level is not asked for.
        if (Video::Camera* current = m_VideoHandler->getCaptureCamera()) {
            Hx::TraceScope trace("AppLogger", "camera");
            current->setSelectedProfileLevel(static_cast<Video::ProfileLevel>(level));
        }
    }

    m_AudioHandler->applyAudioDeviceSettings();
    m_AudioHandler->setAudioOption(
        application.value(Ulm::Setting::ApplicationKey(kAppAudioOption), true, false, false).toBool());
    // Read again rather than kept from above, so that a default folder stored earlier in this pass
    // is used.
    m_AudioHandler->setRecordingsFolder(
        user.value(Ulm::Setting::UserKey(kUserRecordingsFolder), QString(), false, false).toString());
}

void MediaEngineConfigurator::cameraAdded(Ulm::MediaEngine::IMediaHandlerVideo::Camera* camera)
{
    if (!camera || !m_VideoHandler)
        return;
    qCInfo(appUi).noquote() << camera->dispname();
    // The setting is read afresh, so a device chosen since the last pass counts.
    const Ulm::Setting::Settings user(Ulm::Setting::SettingKey::User, m_UserLocalData, nullptr);
    const QByteArray device = user.value(Ulm::Setting::UserKey(kUserCaptureDevice), QByteArray(), false, false)
                                  .toByteArray();
    if (device == camera->name()) {
        qCInfo(appUi).noquote() << "Setting plugged in capture device as default";
        m_VideoHandler->selectCaptureCamera(camera);
    }
}

// The stored device name is left alone, so cameraAdded can select the same camera when it returns.
void MediaEngineConfigurator::cameraRemoved(Ulm::MediaEngine::IMediaHandlerVideo::Camera* camera)
{
    if (camera)
        qCInfo(appUi).noquote() << camera->dispname();
}
