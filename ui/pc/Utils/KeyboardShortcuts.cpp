#include "ui/pc/Utils/KeyboardShortcuts.h"

#include <QHash>

namespace Utils {

QKeySequence KeyboardShortcuts::getShortcut(Shortcut shortcut)
{
    static const QHash<int, QKeySequence> table = {
        {sCloseWindow, QKeySequence(Qt::CTRL | Qt::Key_W)},
        {sSignOut, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
        {sHelp, QKeySequence(QKeySequence::HelpContents)},
        {sQuit, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Q)},
    };
    return table.value(shortcut);
}

} // namespace Utils
