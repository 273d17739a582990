#pragma once

#include <QObject>
#include <QString>

namespace Ulm {
namespace Actions {

// Something that allows or forbids actions, asked per action kind.
class Enabler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Whether actions of the kind are allowed now.
    virtual bool isEnabled(int kind) const
    {
        Q_UNUSED(kind)
        return m_Enabled;
    }
    // Control surface: stores the state and reports it.
    void setEnabled(bool enabled)
    {
        m_Enabled = enabled;
        emit enable(enabled);
    }

signals:
    void enable(bool enabled);

private:
    bool m_Enabled = true;
};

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
// Whether a new communication may start: enable(bool) reports it (kind 4 is a new communication).
class CommsSessionWatcherEnabler : public Enabler {
    Q_OBJECT
public:
    using Enabler::Enabler;
signals:
    void commsSessionsLimitExceeded();
};

// Offers e-mail actions only when a mail program is the default.
class DefaultEmailAppEnabler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void setDefaultMailApp(bool set) { m_Set = set; m_Told = true; }
    bool defaultMailApp() const { return m_Set; }
    bool isDefaultMailAppSet() const { return m_Set; }
    bool told() const { return m_Told; }

private:
    bool m_Set = false;
    bool m_Told = false;
};

// The core's name for the enabler as the program asks it.
using EmailEnabler = DefaultEmailAppEnabler;

// Watches the audio devices.
class DeviceWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace Actions
} // namespace Ulm
