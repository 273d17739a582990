/*
 * Holds one call's media statistics and audio settings and offers them as Qt properties. The
 * properties fall into two groups, each with one change signal: init() fills the statistics and
 * emits statisticsChanged, and the setters store a value and emit settingsChanged. The statistics
 * are empty until init() has run.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace Ulm {
namespace MediaEngine {
namespace WebRTC {

// The media statistics of one call and the audio-processing switches a developer may change
// while it runs. The stand-in fills fixed figures at init() and counts rendering switches.
class CallDebugInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lastError READ lastError NOTIFY statisticsChanged)
    Q_PROPERTY(QVariantMap videoSent READ videoSent NOTIFY statisticsChanged)
    // Six maps: the received video streams 0 to 5.
    Q_PROPERTY(QVariantList videoReceived READ videoReceived NOTIFY statisticsChanged)
    Q_PROPERTY(QVariantMap audio READ audio NOTIFY statisticsChanged)
    Q_PROPERTY(int NsModes READ nsModes WRITE setNsModes NOTIFY settingsChanged)
    Q_PROPERTY(int AgcStatusMode READ agcStatusMode WRITE setAgcStatusMode NOTIFY settingsChanged)
    Q_PROPERTY(int EcModes READ ecModes WRITE setEcModes NOTIFY settingsChanged)
    Q_PROPERTY(bool TransientSuppression READ transientSuppression WRITE setTransientSuppression NOTIFY
                       settingsChanged)
    Q_PROPERTY(bool BuiltinECInUse READ builtinECInUse WRITE setBuiltinECInUse NOTIFY settingsChanged)
public:
    CallDebugInfo(QObject* call, QObject* parent);

    // May be run again: it replaces the earlier figures and looks at the call afresh, so lastError
    // changes if the call has been deleted meanwhile.
    Q_INVOKABLE void init();
    // Counts only; no signal is sent, so a reader has to ask renderingSwitches() again.
    void switchRendering() { ++m_RenderingSwitches; }
    int renderingSwitches() const { return m_RenderingSwitches; }
    bool initialised() const { return m_Initialised; }
    // Null when no call was given or the call has since been deleted.
    QObject* call() const { return m_Call.data(); }

    QString lastError() const { return m_LastError; }
    QVariantMap videoSent() const { return m_VideoSent; }
    QVariantList videoReceived() const { return m_VideoReceived; }
    QVariantMap audio() const { return m_Audio; }
    int nsModes() const { return m_NsModes; }
    // Like the other setters here, it stores the mode without a range check and signals even when
    // the value is unchanged. A slot on settingsChanged that sets a value again without comparing
    // it first would therefore call itself without end.
    void setNsModes(int mode) { m_NsModes = mode; emit settingsChanged(); }
    int agcStatusMode() const { return m_AgcStatusMode; }
    void setAgcStatusMode(int mode) { m_AgcStatusMode = mode; emit settingsChanged(); }
    int ecModes() const { return m_EcModes; }
    void setEcModes(int mode) { m_EcModes = mode; emit settingsChanged(); }
    bool transientSuppression() const { return m_TransientSuppression; }
    void setTransientSuppression(bool on) { m_TransientSuppression = on; emit settingsChanged(); }
    bool builtinECInUse() const { return m_BuiltinECInUse; }
    void setBuiltinECInUse(bool on) { m_BuiltinECInUse = on; emit settingsChanged(); }

signals:
    void statisticsChanged();
    void settingsChanged();

private:
    // Watches the call without owning it and turns null when the call is deleted.
    QPointer<QObject> m_Call;
    bool m_Initialised = false;
    int m_RenderingSwitches = 0;
    QString m_LastError;
    QVariantMap m_VideoSent;
    QVariantList m_VideoReceived;
    QVariantMap m_Audio;
    int m_NsModes = 0;
    int m_AgcStatusMode = 0;
    int m_EcModes = 0;
    bool m_TransientSuppression = false;
    bool m_BuiltinECInUse = false;
};

} // namespace WebRTC
} // namespace MediaEngine
} // namespace Ulm
