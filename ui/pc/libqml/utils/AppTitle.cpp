/*
 * Builds a window title from the application name, leaving no trailing blank when the suffix is
 * empty.
 */
#include "ui/pc/libqml/utils/AppTitle.h"

#include <QCoreApplication>

namespace QML {

QString getAppTitle(const QString& suffix)
{
    const QString name = QCoreApplication::applicationName();
    return suffix.isEmpty() ? name : name + QLatin1Char(' ') + suffix;
}

} // namespace QML
