#pragma once

#include <QObject>

namespace Ulm {
namespace ApiProvider {

// A connector (add-in) of the core and the user's answer to it.
class ConnectorData : public QObject {
    Q_OBJECT
public:
    enum Status { Pending = 0, Accepted = 1, Rejected = 2 };
    Q_ENUM(Status)

    using QObject::QObject;
};

} // namespace ApiProvider
} // namespace Ulm
