#pragma once

#include <QObject>

namespace Ulm {
namespace Communications {

// The session's chat messages as the views see them; the program only hands it to QML.
class KrMessageHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace Communications
} // namespace Ulm
