#pragma once

#include <QObject>

namespace Ulm {
namespace Presence {

// How long a chosen presence lasts.
class PresenceDuration : public QObject {
    Q_OBJECT
public:
    enum Duration { Forever = 0, ThirtyMinutes = 1, OneHour = 2, TwoHours = 3, Today = 4, ThisWeek = 5 };
    Q_ENUM(Duration)

    using QObject::QObject;
};

} // namespace Presence
} // namespace Ulm
