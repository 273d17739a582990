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
    enum Type : int {
        Invalid = 0,
        DoNotDisturb = 1,
        ForwardAlways = 2,
        ForwardBusy = 3,
        ForwardNotReachable = 4,
        ForwardNoAnswer = 5,
        RemoteOffice = 6,
        HideOwnNumber = 9,
        CallWaiting = 10,
        AnonymousCallRejection = 11,
        AutomaticCallback = 12
    };
    Q_ENUM(Type)

    explicit CallSettingsObject(int serviceType, QObject* parent = nullptr);

    int serviceType() const { return m_ServiceType; }
    Type getType() const { return static_cast<Type>(m_ServiceType); }
    bool isActive() const { return m_Active; }
    bool getActive() const { return m_Active; }
    bool getDone() const { return m_Done; }
    // The remote office's number (remote office only; kept for any kind).
    QString getRemoteOfficeNumber() const { return m_RemoteOfficeNumber; }
    void setRemoteOfficeNumber(const QString& number);
    // The number a forwarding kind forwards to.
    QString getForwardToPhoneNumber() const { return m_ForwardToPhoneNumber; }
    void setForwardToPhoneNumber(const QString& number);
    // The rings before a no-answer forwarding starts; -1 for kinds without rings.
    virtual int getNumberOfRings() const { return -1; }
    virtual void setNumberOfRings(int) {}
    // The last error's code and text. The code that means "no error" differs by kind: 0 for the
    // outgoing-call services (hide number, automatic callback), -1 for the others.
    void getError(int& code, QString& text) const;
    int noErrorCode() const;

    // Test control: the next request fails with this code and text (the kind's no-error code:
    // succeeds again).
    void failNextRequests(int code, const QString& text);
    // Test control: the server reports a state of its own.
    void serverSetsActive(bool active);
    // Test control: the server reports an error of its own (the no-error code clears it), or a pending
    // request (done false) that it answers later with serverAnswers.
    void serverReportsError(int code, const QString& text);
    void serverStartsRequest();
    void serverAnswers();
    // Test control: the server asks for the service again (fetchServiceContent): not done, then done.
    void refetch();
    int refetches() const { return m_Refetches; }
    // Test control: the requests to change the active state that reached the service.
    int requests() const { return m_Requests; }

public slots:
    void setActive(bool active);

signals:
    void activeChanged(bool active);
    void doneChanged(bool done);
    void errorChanged(int code, int kind, const QString& text);
    void forwardToPhoneNumberChanged(const QString& number);
    void numberOfRingsChanged(int rings);

protected:
    void setDone(bool done);

private:

    const int m_ServiceType;
    bool m_Active = false;
    bool m_Done = true;
    int m_ErrorCode;
    QString m_ErrorText;
    int m_FailCode;
    QString m_FailText;
    QString m_RemoteOfficeNumber;
    QString m_ForwardToPhoneNumber;
    int m_Refetches = 0;
    int m_Requests = 0;

    // The remote office's number as the server reports it (setRemoteOfficeNumber announces a change).
signals:
    void remoteOfficeNumberChanged(const QString& number);
};

// The no-answer forwarding: it also knows after how many rings it forwards, within the range the
// server allows.
class CallForwardingNoAnswerObject : public CallSettingsObject {
    Q_OBJECT
public:
    explicit CallForwardingNoAnswerObject(QObject* parent = nullptr, int rings = 5, int rangeMin = 1,
                                          int rangeMax = 10);

    int getNumberOfRings() const override { return m_Rings; }
    void setNumberOfRings(int rings) override;
    int getNumberOfRingsRangeMin() const { return m_RangeMin; }
    int getNumberOfRingsRangeMax() const { return m_RangeMax; }

private:
    int m_Rings;
    const int m_RangeMin;
    const int m_RangeMax;
};

} // namespace Services
} // namespace Ulm
