#pragma once

#include <QObject>

namespace Utils {

// Texts and boxes of the history list's voicemail errors. This is the part the main window's
// construction uses; the history views fill it.
class TimelineUiHelper : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace Utils
