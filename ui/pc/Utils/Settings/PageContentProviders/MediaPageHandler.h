#pragma once

#include "ui/pc/Utils/Settings/Helpers/RingSignalHelper.h"
#include "ui/pc/Utils/Settings/PageContentProvider.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class QTimer;

namespace Ulm {
namespace Controllers {
class CallController;
}
namespace MediaEngine {
class MediaHandlerBase;
}
} // namespace Ulm

namespace Utils {
namespace Settings {

// The audio and video settings page: the output, input and ringing devices (each list led by a
// pseudo-device that stands for the system's default), the volume sliders, the microphone level
// meter, the ring signal, the camera and the test call. Device choices are stored by device id and
// announced to the media engine, which applies them.
class MediaPageHandler : public PageContentProvider {
    Q_OBJECT
public:
    using DeviceList = QList<QPair<QString, QByteArray>>;

    explicit MediaPageHandler(QObject* parent);
    ~MediaPageHandler() override;

    bool event(QEvent* event) override;
    void setActive(bool active) override;
    void populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent) override;
    QString getDescriptionText(const SettingsItem& item, bool silent) override;
    QString getErrorText(const SettingsItem& item, bool silent) override;
    QString getText(const SettingsItem& item, bool silent) override;
    bool setText(const SettingsItem& item, const QString& text) override;
    bool setIndex(const SettingsItem& item, int index) override;
    QStringList getValues(const SettingsItem& item, bool silent) override;

    // The input entry whose name is nearest to the output entry's (edit distance below the
    // output name's length, same kind: both the pseudo-device or both real), or -1.
    static int findSimilarDevice(const QPair<QString, QByteArray>& output, const DeviceList& inputs);

    // What the page holds now (for the views' tests).
    const DeviceList& outputDevices() const { return m_OutputDevices; }
    const DeviceList& inputDevices() const { return m_InputDevices; }
    const DeviceList& ringingDevices() const { return m_RingingDevices; }
    const DeviceList& videoDevices() const { return m_VideoDevices; }
    QString ringSignal() const { return m_RingSignal; }
    bool isLevelMonitorRunning() const;

signals:
    void activeCalls(bool activeCalls);
    void audioOutputDevicesChanged(const QStringList& outputDevices);
    void audioInputDevicesChanged(const QStringList& inputDevices);
    void headsetOutputDeviceIndexChanged(int index);
    void speakerOutputDeviceIndexChanged(int index);
    void headsetInputDeviceIndexChanged(int index);
    void speakerInputDeviceIndexChanged(int index);
    void audioRingingDevicesChanged(const QStringList& ringingDevices);
    void audioRingingDeviceIndexChanged(int index);
    void microphoneLevelChanged(int level);
    void videoCaptureDevicesChanged(const QStringList& videoDevices);
    void videoCaptureDeviceChanged(const QString& videoDevice);
    void videoSizesChanged(const QStringList& videoSizes);
    void videoSizeChanged(const QString& videoSize);
    void ringSignalsChanged(const QStringList& ringSignals);
    void ringSignalChanged(const QString& ringSignal);
    void openFileDialog(const QString& title, const QString& path, const QStringList& namefilters);

public slots:
    void audioDeviceChanged();
    void captureDeviceChanged();
    void videoSizeValueChanged(const QString& value);
    void ringSignalFileSelected(const QUrl& fileUrl);
    void playRingSignal();
    void onAudioDevicesChanged();
    void onVideoDevicesChanged();
    void startMicrophoneSignalLevelMonitor();
    void stopMicrophoneSignalLevelMonitor();
    void microphoneSignalLevelData();
    void testCallActionChanged();

private:
    void initSection(const SettingsConfig& config);
    void populateAudioSettings(SettingsSection* section, const SettingsConfig& config, QObject* parent);
    void populateVideoSettings(SettingsSection* section, const SettingsConfig& config, QObject* parent);
    void populateTestCallSettings(SettingsSection* section, const SettingsConfig& config, QObject* parent);
    void addLevelIndicator(SettingsSection* section, QObject* parent);
    void addRingSignals(SettingsSection* section, QObject* parent);
    bool updateAudioDevices(SettingsItemTextId::Value kind, DeviceList& list);
    void updateRingSignals();
    int storedIndex(int userKey, const DeviceList& list) const;
    QString getDeviceDisplayName(SettingsItemTextId::Value textId);
    QByteArray storedBytes(int userKey) const;
    void storeValue(int userKey, const QVariant& value);
    bool storeDevice(SettingsItemTextId::Value textId, int userKey, const DeviceList& list, int index);
    bool hasAudioHandler() const;
    bool hasVideoHandler() const;

    QPointer<Ulm::MediaEngine::MediaHandlerBase> m_MediaHandler;
    QPointer<Ulm::Controllers::CallController> m_CallController;
    DeviceList m_OutputDevices;
    DeviceList m_InputDevices;
    DeviceList m_RingingDevices;
    DeviceList m_VideoDevices;
    QMap<int, QString> m_VideoSizes;
    QList<StringsPair> m_RingSignals;
    QList<Helpers::RingSignal> m_RingSignalEntries;
    QString m_RingSignal;
    QPointer<QTimer> m_MicrophoneSignalLevelMonitor;
    QPointer<SettingsItem> m_TestCallButton;
    // The session whose user data holds the page's settings (none once it is gone).
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    Ulm::Data::UserLocalDataDb* userLocalData() const;
    int m_Mode = 0;
    bool m_FollowingDevices = false;
};

} // namespace Settings
} // namespace Utils
