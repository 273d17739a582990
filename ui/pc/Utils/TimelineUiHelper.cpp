#include "ui/pc/Utils/TimelineUiHelper.h"

#include "ui/pc/Dialogs/MessageWindow.h"

namespace Utils {

void TimelineUiHelper::showDeleteFailed(bool onTop)
{
    Dialogs::MessageWindow::showCritical(
        tr("Action failed"),
        tr("Unable to delete selected message(s). Please try again later or contact your administrator."), onTop);
}

void TimelineUiHelper::showSetReadStatusFailed(bool onTop)
{
    Dialogs::MessageWindow::showCritical(
        tr("Action failed"),
        tr("Unable to set selected state for message(s). Please try again later or contact your administrator."),
        onTop);
}

} // namespace Utils
