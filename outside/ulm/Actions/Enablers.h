#pragma once

#include <QObject>
#include <QString>

namespace Ulm {
namespace Actions {

// Whether the call services (availability) can be offered; the core decides. It knows the
// feature codes of the call services.
class CallServicesEnabler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QString getRetrieveCallParkCode() const { return m_RetrieveCallParkCode; }
    QString getCallPullCode() const { return m_CallPullCode; }
    // Control surface.
    void setCodes(const QString& retrieveCallPark, const QString& callPull)
    {
        m_RetrieveCallParkCode = retrieveCallPark;
        m_CallPullCode = callPull;
    }

private:
    QString m_RetrieveCallParkCode;
    QString m_CallPullCode;
};

// Watches the communication sessions and reports when their limit is exceeded.
class CommsSessionWatcherEnabler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void commsSessionsLimitExceeded();
    // Whether a new communication may start.
    void enable(bool enabled);
};

// Offers e-mail actions only when a mail program is the default.
class DefaultEmailAppEnabler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void setDefaultMailApp(bool set) { m_Set = set; m_Told = true; }
    bool defaultMailApp() const { return m_Set; }
    bool told() const { return m_Told; }

private:
    bool m_Set = false;
    bool m_Told = false;
};

// Watches the audio devices.
class DeviceWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace Actions
} // namespace Ulm
