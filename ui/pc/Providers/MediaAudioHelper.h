#pragma once

#include <QObject>
#include <QPointer>

namespace Ulm {
namespace MediaEngine {
class IMediaHandlerAudio;
}
} // namespace Ulm

namespace Providers {

// The output volume, mute state and headset choice of the session's audio handler, for QML and
// the menus. The volume is kept across sessions in application setting 39.
class MediaAudioHelper : public QObject {
    Q_OBJECT
    Q_PROPERTY(int systemVolume READ systemVolume NOTIFY systemVolumeChanged)
    Q_PROPERTY(bool systemMute READ systemMute NOTIFY systemMuteChanged)
    Q_PROPERTY(bool usingHeadset READ usingHeadset NOTIFY usingHeadsetChanged)
public:
    MediaAudioHelper(Ulm::MediaEngine::IMediaHandlerAudio* audioHandler, QObject* parent);
    ~MediaAudioHelper() override;

    int systemVolume() const;
    bool systemMute() const;
    bool usingHeadset() const;

signals:
    void systemVolumeChanged(int volume);
    void systemMuteChanged(bool mute);
    void usingHeadsetChanged(bool isUsingHeadset);

public slots:
    void setSystemVolume(int volume);
    void setSystemMute(bool mute);
    void setIsUsingHeadset(bool isUsingHeadset);

private slots:
    void outputMuteChanged();
    void outputVolumeChanged();

private:
    QPointer<Ulm::MediaEngine::IMediaHandlerAudio> m_AudioHandler;
};

} // namespace Providers
