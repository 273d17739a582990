#pragma once

// Makes the settings rows, sections and their enumerations known to QML (module Quillon 2.0).
void registerSettingsQmlTypes();
