#pragma once

// Registers the program's QML types under the module "Quillon" 2.0, once per process.
void registerQmlTypes();
