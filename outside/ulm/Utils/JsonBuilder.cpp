#include "outside/ulm/Utils/JsonBuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace Ulm {
namespace Utils {
namespace {

QJsonValue toJson(const QVariant& value, int depth)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (static_cast<int>(value.type())) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QUrl:
        return value.toUrl().toString();
    case QMetaType::QVariantMap: {
        if (depth >= JsonBuilder::kMaxDepth)
            return QJsonValue(QJsonValue::Null);
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            object.insert(it.key(), toJson(it.value(), depth + 1));
        return object;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        if (depth >= JsonBuilder::kMaxDepth)
            return QJsonValue(QJsonValue::Null);
        QJsonArray array;
        for (const QVariant& item : value.toList())
            array.append(toJson(item, depth + 1));
        return array;
    }
    default:
        break;
    }
    if (value.canConvert<QString>())
        return value.toString();
    return QString::fromLatin1(value.typeName());
}

} // namespace

JsonBuilder::JsonBuilder(const QVariantMap& map)
    : m_Map(map)
{
}

QString JsonBuilder::toString(bool compact) const
{
    const QJsonDocument document(toJson(QVariant(m_Map), 0).toObject());
    return QString::fromUtf8(document.toJson(compact ? QJsonDocument::Compact : QJsonDocument::Indented));
}

} // namespace Utils
} // namespace Ulm
