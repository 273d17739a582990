#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace MediaEngine {

// A call of the core as QML sees it: the holder of the call and media states that the call views
// compare against. The stand-in's calls are simulated elsewhere; this type carries the names.
// The menus of an incoming call also read its call state (getCallState: 12 an incoming call that
// rings, 0 a call of the server-interface kinds that rings, 3 in call), its kind (2 and 5 are
// answered through the server interface) and whether it offers video, and answer or decline it.
class CallBasePtr : public QObject {
    Q_OBJECT
public:
    enum CallState { Idle = 0, Dialing = 1, Ringing = 2, Connecting = 3, Connected = 4, OnHold = 5, RemoteHold = 6,
                     Ended = 7 };
    Q_ENUM(CallState)
    enum MediaState { MediaNone = 0, MediaInactive = 1, MediaSendOnly = 2, MediaReceiveOnly = 3,
                      MediaSendReceive = 4 };
    Q_ENUM(MediaState)

    using QObject::QObject;

    // The remote party's number and the call's direction, as the simulator sets them.
    QString getPhoneNumber() const { return m_PhoneNumber; }
    void setPhoneNumber(const QString& number) { m_PhoneNumber = number; }
    bool isIncoming() const { return m_Incoming; }
    void setIncoming(bool incoming) { m_Incoming = incoming; }

    int getCallState() const { return m_CallState; }
    int getCallKind() const { return m_CallKind; }
    bool hasVideo() const { return m_Video; }
    // What the program asked of the call, oldest first.
    QStringList operations() const { return m_Operations; }

    // Control surface: the core moves the call's state (announced by callStateChanged), and sets
    // its kind and video offer before announcing it.
    void setCallState(int state)
    {
        if (state == m_CallState)
            return;
        m_CallState = state;
        emit callStateChanged(this);
    }
    void setCallKind(int kind) { m_CallKind = kind; }
    void setVideo(bool video) { m_Video = video; }

public slots:
    // Answering connects the call (state 3); declining is only recorded: the core ends the call
    // and destroys it.
    virtual void accept()
    {
        m_Operations << QStringLiteral("accept");
        setCallState(kInCall);
    }
    virtual void acceptAudioOnly()
    {
        m_Operations << QStringLiteral("acceptAudioOnly");
        setCallState(kInCall);
    }
    virtual void decline() { m_Operations << QStringLiteral("decline"); }

signals:
    void callStateChanged(Ulm::MediaEngine::CallBasePtr* call);

private:
    static constexpr int kInCall = 3;

    int m_CallState = 0;
    int m_CallKind = 0;
    bool m_Video = false;
    QStringList m_Operations;
    QString m_PhoneNumber;
    bool m_Incoming = false;
};

} // namespace MediaEngine
} // namespace Ulm
