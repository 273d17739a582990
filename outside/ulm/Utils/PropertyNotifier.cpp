#include "outside/ulm/Utils/PropertyNotifier.h"

#include <QMetaProperty>
#include <QVariant>

namespace Ulm {
namespace Utils {

PropertyNotifier::PropertyNotifier(QObject* object, const char* propertyName, QMetaType::Type type,
                                   QObject* parent)
    : QObject(parent)
    , m_PropertyName(propertyName)
    , m_Type(type)
{
    bind(object);
}

PropertyNotifier::PropertyNotifier(PropertyNotifier* parentNotifier, const char* propertyName, QMetaType::Type type)
    : QObject(parentNotifier)
    , m_PropertyName(propertyName)
    , m_Type(type)
{
    if (!parentNotifier)
        return;
    bind(parentNotifier->getAsObject());
    connect(parentNotifier, QOverload<QObject*>::of(&PropertyNotifier::changed), this,
            &PropertyNotifier::onParentObjectChanged);
}

void PropertyNotifier::bind(QObject* object)
{
    if (m_Connection)
        QObject::disconnect(m_Connection);
    m_Object = object;
    if (!object)
        return;
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(m_PropertyName.constData());
    if (index < 0)
        return;
    const QMetaProperty property = meta->property(index);
    if (!property.hasNotifySignal())
        return;
    const int slot = metaObject()->indexOfSlot("onPropertyChanged()");
    m_Connection = QMetaObject::connect(object, property.notifySignalIndex(), this, slot);
}

void PropertyNotifier::onParentObjectChanged(QObject* object)
{
    if (object == m_Object)
        return;
    bind(object);
    onPropertyChanged();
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
    emit changed(getAsString());
}

} // namespace Utils
} // namespace Ulm
