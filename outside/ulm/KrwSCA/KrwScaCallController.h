#pragma once

#include <QObject>
#include <QString>

namespace Ulm {
namespace KrwSCA {

// The carrier's shared-call-appearance calls of a session; it reports a parked call.
class KrwScaCallController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void onCallParkNotify(QString mdn);
};

} // namespace KrwSCA
} // namespace Ulm
