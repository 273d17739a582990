#include "outside/ulm/Utils/JsonHelper.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>

namespace Ulm {
namespace Utils {

JsonHelper::JsonHelper(const QByteArray& text)
{
    if (text.size() > kMaxSize) {
        m_Error = QStringLiteral("text too long");
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        m_Error = error.errorString();
        return;
    }
    if (!document.isObject()) {
        m_Error = QStringLiteral("not an object");
        return;
    }
    m_Object = document.object();
    m_Valid = true;
}

int JsonHelper::toInt(const QJsonValue& value, int defaultValue)
{
    if (!value.isDouble())
        return defaultValue;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return defaultValue;
    return int(number);
}

QString JsonHelper::toString(const QJsonValue& value, const QString& defaultValue)
{
    return value.isString() ? value.toString() : defaultValue;
}

} // namespace Utils
} // namespace Ulm
