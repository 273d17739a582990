#pragma once

#include <QKeySequence>
#include <QObject>

namespace Utils {

// The program's keyboard shortcuts.
class KeyboardShortcuts {
    Q_GADGET
public:
    enum Shortcut {
        sCloseWindow = 11,
        sSignOut = 19,
        sHelp = 21,
        sQuit = 22,
        sMute = 47,
    };
    Q_ENUM(Shortcut)

    // The key sequence of a shortcut; empty for one without an entry.
    static QKeySequence getShortcut(Shortcut shortcut);
};

} // namespace Utils
