/*
 * Passes the parent and the window flags on to QWidget.
 */
#include "ui/pc/Utils/WidgetHelpInterface.h"

namespace Utils {

WidgetHelpInterface::WidgetHelpInterface(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

} // namespace Utils
