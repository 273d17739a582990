#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace Ulm {
namespace Utils {

// Reads one JSON object from text (a stored setting, an answer): the values under its keys with a
// default where a key is missing or holds another type. Text that is no JSON object, or longer
// than kMaxSize, reads as an empty object (isValid false).
class JsonHelper {
public:
    static constexpr int kMaxSize = 1024 * 1024;

    explicit JsonHelper(const QByteArray& text);

    bool isValid() const { return m_Valid; }
    // The parser's complaint for text that is not valid; empty otherwise.
    QString errorString() const { return m_Error; }
    QJsonObject object() const { return m_Object; }
    bool contains(const QString& key) const { return m_Object.contains(key); }

    int getInt(const QString& key, int defaultValue = 0) const { return toInt(m_Object.value(key), defaultValue); }
    QString getString(const QString& key, const QString& defaultValue = QString()) const
    {
        return toString(m_Object.value(key), defaultValue);
    }
    // Empty when the key holds no array.
    QJsonArray getArray(const QString& key) const { return m_Object.value(key).toArray(); }

    // A number as an integer (a fraction cut, out-of-range numbers give the default); the default
    // for any other type.
    static int toInt(const QJsonValue& value, int defaultValue = 0);
    static QString toString(const QJsonValue& value, const QString& defaultValue = QString());

private:
    QJsonObject m_Object;
    QString m_Error;
    bool m_Valid = false;
};

} // namespace Utils
} // namespace Ulm
