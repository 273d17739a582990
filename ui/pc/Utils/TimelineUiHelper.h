#pragma once

#include <QObject>

namespace Utils {

// Texts and boxes of the history list's voicemail errors.
class TimelineUiHelper : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The "Action failed" boxes of a failed deletion and of a failed read-state change.
    void showDeleteFailed(bool onTop);
    void showSetReadStatusFailed(bool onTop);
};

} // namespace Utils
