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

    // Editing a document in place: values set by key or by key path (nested maps made on the
    // way, a non-map value on the path replaced by a map); hasChanges tells whether any set
    // changed the document.
public:
    explicit JsonBuilder(QVariantMap* target);
    void set(const QString& key, const QVariant& value);
    void set(const QStringList& keyPath, const QVariant& value);
    bool hasChanges() const { return m_Changed; }
    static QString toString(const QVariantMap& map, bool compact);

private:
    QVariantMap* m_Target = nullptr;
    bool m_Changed = false;
};

} // namespace Utils
} // namespace Ulm
