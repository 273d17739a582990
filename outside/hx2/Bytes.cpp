/*
 * Reads a byte string as a boolean by comparing it with fixed lower-case words, falling back to
 * the caller's default.
 */
#include "outside/hx2/Bytes.h"

namespace Hx {

bool Bytes::toBool(bool defaultValue, bool caseSensitive) const
{
    // With caseSensitive, "True" matches none of the words and gives the default.
    const QByteArray text = caseSensitive ? QByteArray(*this) : toLower();
    if (text == "true" || text == "1" || text == "yes" || text == "on")
        return true;
    if (text == "false" || text == "0" || text == "no" || text == "off")
        return false;
    return defaultValue;
}

} // namespace Hx
