#pragma once

#include <QObject>

namespace Utils {

// The Cut, Copy, Paste and Select All actions of the focused QML text field of a window. Only the
// object exists yet; the actions come with the text fields that use them.
class TextFieldActionsHandler : public QObject {
    Q_OBJECT
public:
    explicit TextFieldActionsHandler(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
};

} // namespace Utils
