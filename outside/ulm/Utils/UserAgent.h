#pragma once

#include <QString>

namespace Ulm {
namespace Utils {

// The user agent the core sends with its requests: product, version and system.
QString userAgent();

} // namespace Utils
} // namespace Ulm
