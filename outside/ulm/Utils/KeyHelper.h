#pragma once

#include <QString>

namespace Ulm {
namespace Utils {

class KeyHelper {
public:
    // The identifier of this device as the service knows it: a hash of the machine's id, stable
    // for the machine; a test may set another.
    static QString getDeviceLockKey();
    static void setDeviceLockKey(const QString& key);
};

} // namespace Utils
} // namespace Ulm
