#pragma once

#include <QByteArray>

namespace Hx {

// The base library's byte string: compared exactly and case-sensitively.
class Bytes : public QByteArray {
public:
    using QByteArray::QByteArray;
    Bytes() = default;
    Bytes(const QByteArray& bytes)
        : QByteArray(bytes)
    {
    }

    // The text as a boolean: "true", "1", "yes" and "on" are true, "false", "0", "no" and "off"
    // false (letter case ignored unless caseSensitive); anything else gives the default.
    bool toBool(bool defaultValue, bool caseSensitive) const;
};

} // namespace Hx
