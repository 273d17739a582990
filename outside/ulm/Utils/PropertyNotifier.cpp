#include "outside/ulm/Utils/PropertyNotifier.h"

#include <QMetaProperty>
#include <QVariant>

#include <utility>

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

PropertyNotifier::PropertyNotifier(QObject* object, const char* propertyName, QMetaType::Type type,
                                   QObject* parent, std::function<QVariant()> compute)
    : QObject(parent)
    , m_PropertyName(propertyName)
    , m_Type(type)
    , m_Compute(std::move(compute))
{
    bind(object);
}

PropertyNotifier::PropertyNotifier(QObject* object, const QList<QByteArray>& propertyNames, QMetaType::Type type,
                                   QObject* parent, std::function<QVariant()> compute)
    : QObject(parent)
    , m_PropertyName(propertyNames.value(0))
    , m_OtherNames(propertyNames.mid(1))
    , m_Type(type)
    , m_Compute(std::move(compute))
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
    for (const QMetaObject::Connection& connection : qAsConst(m_Connections))
        QObject::disconnect(connection);
    m_Connections.clear();
    m_Object = object;
    if (!object)
        return;
    const QMetaObject* meta = object->metaObject();
    const int slot = metaObject()->indexOfSlot("onPropertyChanged()");
    for (const QByteArray& name : QList<QByteArray>{m_PropertyName} + m_OtherNames) {
        const int index = meta->indexOfProperty(name.constData());
        if (index < 0)
            continue;
        const QMetaProperty property = meta->property(index);
        if (property.hasNotifySignal())
            m_Connections << QMetaObject::connect(object, property.notifySignalIndex(), this, slot);
    }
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
    QVariant value = m_Compute ? m_Compute() : m_Object->property(m_PropertyName.constData());
    if (m_Type != QMetaType::UnknownType && value.userType() != m_Type && value.canConvert(m_Type))
        value.convert(m_Type);
    return value;
}

bool PropertyNotifier::getAsBool() const
{
    // An object property reads true while it holds an object.
    if (m_Type == QMetaType::QObjectStar)
        return getAsObject() != nullptr;
    return read().toBool();
}

QObject* PropertyNotifier::getAsObject() const
{
    return read().value<QObject*>();
}

void PropertyNotifier::connectNotifier(PropertyNotifier* notifier)
{
    if (!notifier)
        return;
    QObject::connect(this, qOverload<bool>(&PropertyNotifier::changed), notifier,
                     &PropertyNotifier::onPropertyChanged);
}

void PropertyNotifier::onPropertyChanged()
{
    emit changed(getAsBool());
    emit changed(getAsObject());
    emit changed(getAsString());
}

PropertySetter::PropertySetter(QObject* target, const char* propertyName, PropertyNotifier* notifier)
    : QObject(target)
    , m_Target(target)
    , m_PropertyName(propertyName)
    , m_Notifier(notifier)
{
    if (!notifier)
        return;
    connect(notifier, QOverload<bool>::of(&PropertyNotifier::changed), this, &PropertySetter::setProperty);
    setProperty();
}

PropertySetter::PropertySetter(QObject* target, const char* propertyName, const QVariant& fixedValue)
    : QObject(target)
    , m_Target(target)
    , m_PropertyName(propertyName)
    , m_FixedValue(fixedValue)
{
}

void PropertySetter::setProperty()
{
    write(m_Notifier ? m_Notifier->getAsVariant() : m_FixedValue);
}

void PropertySetter::write(const QVariant& value)
{
    if (m_Target)
        m_Target->setProperty(m_PropertyName.constData(), value);
}

} // namespace Utils
} // namespace Ulm
