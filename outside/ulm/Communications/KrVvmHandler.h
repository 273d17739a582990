#pragma once

#include <QObject>

namespace Ulm {
namespace Communications {

// The session's visual-voicemail service as the views see it; the program only hands it to QML.
class KrVvmHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace Communications
} // namespace Ulm
