/*
 * Hands fixed animation values to QML as read-only properties. MEMBER ties each property to its
 * field without accessors, and CONSTANT means no change signal, so the fields must keep their
 * initial values.
 */
#pragma once

#include <QEasingCurve>
#include <QObject>

namespace QML {

// Animation constants shared by every QML file: durations in milliseconds and easing curves.
class StelmDefs : public QObject {
    Q_OBJECT
    Q_PROPERTY(int motionSmall MEMBER m_MotionSmall CONSTANT)
    Q_PROPERTY(int motionLarge MEMBER m_MotionLarge CONSTANT)
    Q_PROPERTY(int motionExpressive MEMBER m_MotionExpressive CONSTANT)
    Q_PROPERTY(int easingOut MEMBER m_EasingOut CONSTANT)
    Q_PROPERTY(int easingIn MEMBER m_EasingIn CONSTANT)
    Q_PROPERTY(int easingInOut MEMBER m_EasingInOut CONSTANT)
public:
    using QObject::QObject;

private:
    int m_MotionSmall = 200;
    int m_MotionLarge = 300;
    int m_MotionExpressive = 500;
    // Stored as int; QML's easing.type takes the same QEasingCurve::Type numbers.
    int m_EasingOut = QEasingCurve::OutQuart;
    int m_EasingIn = QEasingCurve::InQuart;
    int m_EasingInOut = QEasingCurve::InOutQuart;
};

} // namespace QML
