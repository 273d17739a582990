#pragma once

#include <QString>

namespace Ulm {
namespace Utils {

// A text in the form the core writes secrets to its logs: the lower-case hexadecimal SHA-256 of its
// UTF-8 bytes. The same text always gives the same form; the text cannot be read back from it.
QString toHashedHex(const QString& text);

} // namespace Utils
} // namespace Ulm
