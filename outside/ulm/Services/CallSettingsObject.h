#pragma once

#include <QObject>
#include <QString>

namespace Ulm {
namespace Services {

// One server-side call service of the session (do not disturb, anonymous call rejection, ...):
// whether it is active, whether the last request is done, and the last error. Asking for a new
// state answers on a later turn of the event loop, as the server would: not done, then the new
// state (or the scripted error, the state unchanged), then done.
class CallSettingsObject : public QObject {
    Q_OBJECT
public:
    // The kinds of call-service setting the back end knows.
    // Kinds are numbers on the wire: any number may arrive, so the type holds every int.
    enum Type : int { Invalid = 0, ForwardAlways = 2, ForwardBusy = 3, ForwardNoAnswer = 5 };
    Q_ENUM(Type)

    explicit CallSettingsObject(int serviceType, QObject* parent = nullptr);

    int serviceType() const { return m_ServiceType; }
    bool isActive() const { return m_Active; }
    bool getDone() const { return m_Done; }
    // The last error's code (-1 when there is none) and text.
    void getError(int& code, QString& text) const;

    // Test control: the next request fails with this code and text (code -1: succeeds again).
    void failNextRequests(int code, const QString& text);
    // Test control: the server reports a state of its own.
    void serverSetsActive(bool active);

public slots:
    void setActive(bool active);

signals:
    void activeChanged(bool active);
    void doneChanged(bool done);
    void errorChanged(int code, int kind, const QString& text);

private:
    void setDone(bool done);

    const int m_ServiceType;
    bool m_Active = false;
    bool m_Done = true;
    int m_ErrorCode = -1;
    QString m_ErrorText;
    int m_FailCode = -1;
    QString m_FailText;
};

} // namespace Services
} // namespace Ulm
