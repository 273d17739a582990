/*
 * Answers the base notifier's boolean and object reads from a stored function where one is set,
 * and from the base class otherwise.
 */
#include "ui/pc/Utils/PropertyNotifier11.h"

#include <utility>

namespace Utils {

PropertyNotifier11::PropertyNotifier11(QObject* object, const char* propertyName, QMetaType::Type type,
                                       QObject* parent)
    : Ulm::Utils::PropertyNotifier(object, propertyName, type, parent)
{
}

void PropertyNotifier11::setBoolGetter(std::function<bool()> getter)
{
    m_BoolGetter = std::move(getter);
}

void PropertyNotifier11::setObjectGetter(std::function<QObject*()> getter)
{
    m_ObjectGetter = std::move(getter);
}

bool PropertyNotifier11::getAsBool() const
{
    // An empty std::function tests as false, so setting an empty getter brings back the base
    // class's read.
    return m_BoolGetter ? m_BoolGetter() : Ulm::Utils::PropertyNotifier::getAsBool();
}

QObject* PropertyNotifier11::getAsObject() const
{
    return m_ObjectGetter ? m_ObjectGetter() : Ulm::Utils::PropertyNotifier::getAsObject();
}

} // namespace Utils
