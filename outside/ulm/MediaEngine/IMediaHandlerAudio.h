#pragma once

#include <QObject>

namespace Ulm {
namespace MediaEngine {

// The audio side of the media engine: output volume, mute and the headset choice.
class IMediaHandlerAudio : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    int getOutputVolume() const { return m_Volume; }
    void setOutputVolume(int volume) { if (volume != m_Volume) { m_Volume = volume; emit outputVolumeChanged(); } }
    bool getOutputMute() const { return m_Mute; }
    void setOutputMute(bool mute) { if (mute != m_Mute) { m_Mute = mute; emit outputMuteChanged(); } }
    // The microphone's level, 0 to 100.
    int getInputVolume() const { return m_InputVolume; }
    void setInputVolume(int volume) { m_InputVolume = volume; }
    bool getHeadset() const { return m_Headset; }
    void setHeadset(bool headset) { m_Headset = headset; }

signals:
    void outputMuteChanged();
    void outputVolumeChanged();

private:
    int m_Volume = 50;
    bool m_Mute = false;
    bool m_Headset = false;
    int m_InputVolume = 50;
};

// The video side; the program only passes it on.
class IMediaHandlerVideo : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace MediaEngine
} // namespace Ulm
