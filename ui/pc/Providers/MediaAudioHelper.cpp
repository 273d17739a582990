/*
 * Passes volume, mute and headset state between QML and the audio handler, and keeps the output
 * volume in the application settings from one run to the next. Volume and mute are not cached:
 * getters and change signals read them from the handler.
 */
#include "ui/pc/Providers/MediaAudioHelper.h"

#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Utils/Checks.h"

namespace Providers {
namespace {
constexpr int kAppSettingOutputVolume = 39;
}

MediaAudioHelper::MediaAudioHelper(Ulm::MediaEngine::IMediaHandlerAudio* audioHandler, QObject* parent)
    : QObject(parent), m_AudioHandler(audioHandler)
{
    // The present volume serves as the default, so without a stored value the volume stays as it
    // is.
    const int current = systemVolume();
    const int stored =
        Ulm::Setting::Settings::applicationSettings().value(kAppSettingOutputVolume, current).toInt();
    if (m_AudioHandler)
        m_AudioHandler->setOutputVolume(stored);
    // Connected after the stored volume is set, so restoring it is not announced by this object.
    ULM_CONNECT(m_AudioHandler, &Ulm::MediaEngine::IMediaHandlerAudio::outputMuteChanged, this,
                &MediaAudioHelper::outputMuteChanged, Qt::DirectConnection);
    ULM_CONNECT(m_AudioHandler, &Ulm::MediaEngine::IMediaHandlerAudio::outputVolumeChanged, this,
                &MediaAudioHelper::outputVolumeChanged, Qt::DirectConnection);
}

MediaAudioHelper::~MediaAudioHelper()
{
    Ulm::Setting::Settings::applicationSettings().setValue(kAppSettingOutputVolume, systemVolume());
}

int MediaAudioHelper::systemVolume() const
{
    return m_AudioHandler ? m_AudioHandler->getOutputVolume() : 0;
}

bool MediaAudioHelper::systemMute() const
{
    return m_AudioHandler && m_AudioHandler->getOutputMute();
}

bool MediaAudioHelper::usingHeadset() const
{
    return m_AudioHandler && m_AudioHandler->getHeadset();
}

void MediaAudioHelper::setSystemVolume(int volume)
{
    // No signal is emitted here; systemVolumeChanged follows when the handler reports the change.
    if (m_AudioHandler)
        m_AudioHandler->setOutputVolume(volume);
}

void MediaAudioHelper::setSystemMute(bool mute)
{
    if (m_AudioHandler)
        m_AudioHandler->setOutputMute(mute);
}

void MediaAudioHelper::setIsUsingHeadset(bool isUsingHeadset)
{
    if (!m_AudioHandler)
        return;
    m_AudioHandler->setHeadset(isUsingHeadset);
    // Emitted here directly, as no handler signal is connected for the headset.
    emit usingHeadsetChanged(isUsingHeadset);
}

void MediaAudioHelper::outputMuteChanged()
{
    emit systemMuteChanged(systemMute());
}

void MediaAudioHelper::outputVolumeChanged()
{
    // The handler's signal serves only as a trigger; the value is read afresh.
    emit systemVolumeChanged(systemVolume());
}

} // namespace Providers
