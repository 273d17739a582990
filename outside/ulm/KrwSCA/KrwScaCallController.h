#pragma once

#include <QObject>
#include <QString>

namespace Ulm {
namespace KrwSCA {

// The carrier's shared-call-appearance calls of a session; it reports a parked call. The stand-in
// keeps the service's parked call (the parked party's number; empty while none).
class KrwScaCallController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QString parkedNumber() const { return m_ParkedNumber; }
    // The service parked a call of that party (or, empty, none is parked any more): it is reported.
    void setParkedNumber(const QString& number)
    {
        m_ParkedNumber = number;
        emit onCallParkNotify(number);
    }

private:
    QString m_ParkedNumber;

signals:
    void onCallParkNotify(QString mdn);
};

} // namespace KrwSCA
} // namespace Ulm
