#pragma once

#include <QObject>
#include <QString>

namespace Ulm {
namespace MediaEngine {

// A call of the core as QML sees it: the holder of the call and media states that the call views
// compare against. The stand-in's calls are simulated elsewhere; this type carries the names.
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

private:
    QString m_PhoneNumber;
    bool m_Incoming = false;
};

} // namespace MediaEngine
} // namespace Ulm
