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

// The scene graph renders through Qt's rendering hardware interface unless the environment says
// otherwise: when QSG_RHI is empty (unset or set to nothing), QSG_INFO and then QSG_RHI become "1".
// Here the interface draws with OpenGL (Direct3D 11 does not exist on this system).
void applySceneGraphEnvironment();

} // namespace Startup
