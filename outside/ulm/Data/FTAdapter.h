#pragma once

#include <QObject>

namespace Ulm {
namespace Data {

// A file transfer of a chat; QML reads its states.
class FTAdapter : public QObject {
    Q_OBJECT
public:
    enum State { Pending = 0, InProgress = 1, Completed = 2, Failed = 3, Cancelled = 4 };
    Q_ENUM(State)

    using QObject::QObject;
};

} // namespace Data
} // namespace Ulm
