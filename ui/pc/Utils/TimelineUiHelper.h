#pragma once

#include <QObject>
#include <QPointer>

namespace Dialogs {
class MessageWindow;
}

namespace Utils {

// The error boxes of the history list's voicemail actions: at most one box of each kind at a
// time, shown a second after the failure.
class TimelineUiHelper : public QObject {
    Q_OBJECT

public:
    // How long after a failure its box shows.
    static constexpr int kShowDelayMs = 1000;

    using QObject::QObject;

    // The "Action failed" box of a failed deletion, and of a failed read-state change.
    void showDeleteMessagesError(bool onTop);
    void showMarkMessagesError(bool onTop);

    Dialogs::MessageWindow* deleteErrorBox() const;
    Dialogs::MessageWindow* markErrorBox() const;

private:
    // Raises the open box of the kind, or makes a new one.
    static void showError(QPointer<Dialogs::MessageWindow>& box, const QString& title, const QString& text,
                          bool onTop);

    QPointer<Dialogs::MessageWindow> m_DeleteErrorBox;
    QPointer<Dialogs::MessageWindow> m_MarkErrorBox;
};

} // namespace Utils
