#pragma once

#include <QString>

namespace QML {

// The title of the program's windows: the application name, and a blank and the suffix when
// there is one.
QString getAppTitle(const QString& suffix);

} // namespace QML
