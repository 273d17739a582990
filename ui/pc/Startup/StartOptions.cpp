/*
 * Helpers for the program's start that compare arguments, build the message for a running instance
 * and change environment variables, which affects only code that reads the variables afterwards.
 */
#include "ui/pc/Startup/StartOptions.h"

#include <QtGlobal>

namespace Startup {

bool hasOption(const QStringList& arguments, const QString& option)
{
    for (const QString& argument : arguments) {
        if (argument.compare(option, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString messageForRunningInstance(const QStringList& arguments)
{
    // The program path alone makes a list of one; an empty list is treated the same.
    if (arguments.size() <= 1)
        return QStringLiteral("activate!");
    return arguments.join(QLatin1Char(' '));
}

void applySceneGraphEnvironment()
{
    if (!qEnvironmentVariableIsEmpty("QSG_RHI"))
        return;
    qputenv("QSG_INFO", "1");
    qputenv("QSG_RHI", "1");
}

void removeLoggingEnvironment()
{
    qunsetenv("QT_LOGGING_RULES");
    qunsetenv("QT_LOGGING_CONF");
    qunsetenv("QT_MESSAGE_PATTERN");
}

} // namespace Startup
