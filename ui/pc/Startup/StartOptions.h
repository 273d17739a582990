#pragma once

#include <QString>
#include <QStringList>

namespace Startup {

// True when one argument equals the option, letter case ignored ("--OpenGL" is "--opengl",
// "--opengl=1" is not).
bool hasOption(const QStringList& arguments, const QString& option);

// What a second start hands to the running instance: "activate!" when it got nothing but the
// program path, else every argument, the program path first, joined with single spaces.
QString messageForRunningInstance(const QStringList& arguments);

// Removes the variables through which the environment would change the program's logging.
void removeLoggingEnvironment();

} // namespace Startup
