#pragma once

#include <QString>

namespace Ulm {
namespace RegistryHandling {

// Reads values of the machine's registry hive. Linux has no such hive: every value is absent.
class RegistryReader {
public:
    static bool lookupLocalMachineValue(const QString& keyPath, const QString& valueName, QString& data)
    {
        Q_UNUSED(keyPath)
        Q_UNUSED(valueName)
        data.clear();
        return false;
    }
};

} // namespace RegistryHandling
} // namespace Ulm
