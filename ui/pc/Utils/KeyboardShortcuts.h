#pragma once

#include "ui/pc/Providers/MenuActionId.h"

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

    // The application actions that windows answer with a shortcut of their own.
    struct ApplicationShortcut {
        Providers::MenuActionId::Value action;
        Shortcut shortcut;
    };
    static constexpr ApplicationShortcut kApplicationShortcuts[] = {
        {Providers::MenuActionId::ActionQuit, sQuit},
        {Providers::MenuActionId::ActionSignOut, sSignOut},
        {Providers::MenuActionId::ActionHelp, sHelp},
    };
};

} // namespace Utils
