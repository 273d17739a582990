/*
 * Turns nested variant maps into JSON text and sets single values deep inside such a map. A
 * builder works either on its own copy, for output only, or on a caller's map through a pointer,
 * which must outlive it. Setting needs the pointer; output prefers it and so shows the map's
 * present contents.
 */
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
        // The outermost map has depth 0; a map or list at the limit becomes null, which bounds the
        // recursion.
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
    // A value with no text form leaves its type's name in the output instead of vanishing.
    return QString::fromLatin1(value.typeName());
}

} // namespace

JsonBuilder::JsonBuilder(const QVariantMap& map)
    : m_Map(map)
{
}

QString JsonBuilder::toString(bool compact) const
{
    const QJsonDocument document(toJson(QVariant(m_Target ? *m_Target : m_Map), 0).toObject());
    return QString::fromUtf8(document.toJson(compact ? QJsonDocument::Compact : QJsonDocument::Indented));
}

JsonBuilder::JsonBuilder(QVariantMap* target)
    : m_Target(target)
{
}

void JsonBuilder::set(const QString& key, const QVariant& value)
{
    set(QStringList{key}, value);
}

void JsonBuilder::set(const QStringList& keyPath, const QVariant& value)
{
    if (!m_Target || keyPath.isEmpty())
        return;
    // Copy the maps along the path, set the value in the innermost one and write them back.
    QList<QVariantMap> maps{*m_Target};
    // A missing step, or one that holds no map, yields an empty map, so the path is created as
    // needed and a plain value in its way is replaced.
    for (int i = 0; i + 1 < keyPath.size(); ++i)
        maps << maps.last().value(keyPath.at(i)).toMap();
    QVariantMap& innermost = maps.last();
    const auto found = innermost.constFind(keyPath.last());
    // Types are compared too, because QVariant can call values of different types equal, such as 1
    // and 1.0. An identical value returns early, leaving the target and the changed flag alone.
    if (found != innermost.constEnd() && found.value() == value && found.value().type() == value.type())
        return;
    innermost.insert(keyPath.last(), value);
    // Maps are held by value, so each changed copy must go into its parent, innermost first. For a
    // path a, b, c, the map of b goes into that of a, then that one into the root.
    for (int i = keyPath.size() - 2; i >= 0; --i)
        maps[i].insert(keyPath.at(i), maps.at(i + 1));
    *m_Target = maps.first();
    m_Changed = true;
}

QString JsonBuilder::toString(const QVariantMap& map, bool compact)
{
    return JsonBuilder(map).toString(compact);
}

} // namespace Utils
} // namespace Ulm
