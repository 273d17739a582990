#include "ui/pc/Utils/TimelineUiHelper.h"

#include "ui/pc/Dialogs/MessageWindow.h"

#include <QTimer>

namespace Utils {

Dialogs::MessageWindow* TimelineUiHelper::deleteErrorBox() const
{
    return m_DeleteErrorBox.data();
}

Dialogs::MessageWindow* TimelineUiHelper::markErrorBox() const
{
    return m_MarkErrorBox.data();
}

void TimelineUiHelper::showError(QPointer<Dialogs::MessageWindow>& box, const QString& title, const QString& text,
                                 bool onTop)
{
    if (box) {
        // A box still waiting for its delay shows by itself; a shown one comes to the front.
        if (box->isVisible())
            QTimer::singleShot(0, box.data(), &Widgets::Window::showAndActivate);
        return;
    }
    box = Dialogs::MessageWindow::showInformationDelayed(title, text, onTop, kShowDelayMs);
}

void TimelineUiHelper::showDeleteMessagesError(bool onTop)
{
    //: ERROR TITLE for Unable to delete selected message(s). Please try again later or contact your administrator.
    const QString title = tr("Action failed");
    //: ERROR DESCRIPTION Unable to delete selected message(s). Please try again later or contact your administrator.
    const QString text =
        tr("Unable to delete selected message(s). Please try again later or contact your administrator.");
    showError(m_DeleteErrorBox, title, text, onTop);
}

void TimelineUiHelper::showMarkMessagesError(bool onTop)
{
    //: ERROR TITLE for Unable to set selected state for message(s). Please try again later or contact your administrator.
    const QString title = tr("Action failed");
    //: ERROR DESCRIPTION Unable to set selected state for message(s). Please try again later or contact your administrator.
    const QString text =
        tr("Unable to set selected state for message(s). Please try again later or contact your administrator.");
    showError(m_MarkErrorBox, title, text, onTop);
}

} // namespace Utils
