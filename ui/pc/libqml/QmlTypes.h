#pragma once

#include <QStringList>

// Registers the program's QML types under the module "Quillon" 2.0, once per process: the types
// QML may create, the types it may only use (creating one fails with "<Name> cannot be created
// from QML") and the singletons.
void registerQmlTypes();

namespace QML {

// The QML names of the module whose classes the program does not have yet; those rows register
// nothing until their class is written.
QStringList awaitedQmlTypes();

} // namespace QML
