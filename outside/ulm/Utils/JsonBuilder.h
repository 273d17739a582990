#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace Ulm {
namespace Utils {

// Writes a map of values as one JSON object: nested maps become objects, lists arrays, numbers and
// booleans stay, URLs and other values that convert to text become strings, invalid values null.
// Nesting deeper than kMaxDepth is written as null, so no input makes it recurse without end.
class JsonBuilder {
public:
    static constexpr int kMaxDepth = 32;

    explicit JsonBuilder(const QVariantMap& map);

    // compact: one line without white space; otherwise indented.
    QString toString(bool compact) const;

private:
    QVariantMap m_Map;
};

} // namespace Utils
} // namespace Ulm
