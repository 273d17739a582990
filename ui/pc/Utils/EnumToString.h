#pragma once

#include <QMetaEnum>
#include <QString>

namespace Utils {

// A value of a registered Qt enum as "<enum name>::<key>", or "<enum name>::<number>" when the
// value has no key: "Value::Switch", "Value::42".
template <typename E>
QString enumToString(E value)
{
    const QMetaEnum metaEnum = QMetaEnum::fromType<E>();
    const char* key = metaEnum.valueToKey(static_cast<int>(value));
    return QString::fromLatin1(metaEnum.name()) + QStringLiteral("::")
        + (key ? QString::fromLatin1(key) : QString::number(static_cast<int>(value)));
}

} // namespace Utils
