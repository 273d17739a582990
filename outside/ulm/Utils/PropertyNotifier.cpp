#include "outside/ulm/Utils/PropertyNotifier.h"

#include <QMetaProperty>
#include <QVariant>

namespace Ulm {
namespace Utils {

PropertyNotifier::PropertyNotifier(QObject* object, const char* propertyName, QMetaType::Type type,
                                   QObject* parent)
    : QObject(parent)
    , m_Object(object)
    , m_PropertyName(propertyName)
    , m_Type(type)
{
    if (!object)
        return;
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(propertyName);
    if (index < 0)
        return;
    const QMetaProperty property = meta->property(index);
    if (!property.hasNotifySignal())
        return;
    const int slot = metaObject()->indexOfSlot("onPropertyChanged()");
    QMetaObject::connect(object, property.notifySignalIndex(), this, slot);
}

QVariant PropertyNotifier::read() const
{
    if (!m_Object)
        return {};
    QVariant value = m_Object->property(m_PropertyName.constData());
    if (m_Type != QMetaType::UnknownType && value.userType() != m_Type && value.canConvert(m_Type))
        value.convert(m_Type);
    return value;
}

bool PropertyNotifier::getAsBool() const
{
    return read().toBool();
}

QObject* PropertyNotifier::getAsObject() const
{
    return read().value<QObject*>();
}

void PropertyNotifier::onPropertyChanged()
{
    emit changed(getAsBool());
    emit changed(getAsObject());
}

} // namespace Utils
} // namespace Ulm
