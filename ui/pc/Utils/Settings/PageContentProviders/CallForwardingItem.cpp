/*
 * Forwards a row's reads and writes to one call settings object and passes that object's change
 * signals on as the row's own. The row keeps no copy of the values, and it converts ring counts
 * between its text and the service's int.
 */
#include "ui/pc/Utils/Settings/PageContentProviders/CallForwardingItem.h"

#include "outside/ulm/Services/CallSettingsObject.h"
#include "ui/pc/Utils/Checks.h"

namespace Utils {
namespace Settings {

CallForwardingItem::CallForwardingItem(SettingsItemType::Value type, PageContentProvider* provider,
                                       SettingsItemTextId::Value textId,
                                       Ulm::Services::CallSettingsObject* callSettingsObject, QObject* parent)
    : SettingsItem(type, provider, textId, parent)
    , m_CallSettingsObject(callSettingsObject)
{
    // A row without a service is allowed: it stays unconnected, and the getters check the pointer
    // themselves.
    if (!callSettingsObject)
        return;
    ULM_CONNECT(callSettingsObject, &Ulm::Services::CallSettingsObject::forwardToPhoneNumberChanged, this,
                &CallForwardingItem::forwardToPhoneNumberChanged);
    ULM_CONNECT(callSettingsObject, &Ulm::Services::CallSettingsObject::numberOfRingsChanged, this,
                &CallForwardingItem::onNumberOfRingsChanged);
}

CallForwardingItem::~CallForwardingItem() = default;

QString CallForwardingItem::getForwardToPhoneNumber() const
{
    return m_CallSettingsObject ? m_CallSettingsObject->getForwardToPhoneNumber() : QString();
}

void CallForwardingItem::setForwardToPhoneNumber(const QString& number)
{
    // Emits nothing itself; the row's change signal follows when the service reports the new
    // number.
    if (m_CallSettingsObject)
        m_CallSettingsObject->setForwardToPhoneNumber(number);
}

bool CallForwardingItem::useNumberOfRings() const
{
    // A negative count means that rings do not apply: -1 gives false, 0 gives true.
    return m_CallSettingsObject && m_CallSettingsObject->getNumberOfRings() >= 0;
}

QString CallForwardingItem::getNumberOfRings() const
{
    return m_CallSettingsObject ? QString::number(m_CallSettingsObject->getNumberOfRings()) : QString();
}

void CallForwardingItem::setNumberOfRings(const QString& rings)
{
    if (m_CallSettingsObject)
        m_CallSettingsObject->setNumberOfRings(rings.toInt(nullptr, 10));
}

int CallForwardingItem::getNumberOfRingsRangeMax() const
{
    // Only the no-answer service has a range; for another kind the cast gives null and both limits
    // are 0.
    const auto* noAnswer = qobject_cast<const Ulm::Services::CallForwardingNoAnswerObject*>(m_CallSettingsObject.data());
    return noAnswer ? noAnswer->getNumberOfRingsRangeMax() : 0;
}

int CallForwardingItem::getNumberOfRingsRangeMin() const
{
    const auto* noAnswer = qobject_cast<const Ulm::Services::CallForwardingNoAnswerObject*>(m_CallSettingsObject.data());
    return noAnswer ? noAnswer->getNumberOfRingsRangeMin() : 0;
}

void CallForwardingItem::onNumberOfRingsChanged(int numberOfRings)
{
    // The property is a string, so the service's int is converted before it is announced.
    emit numberOfRingsChanged(QString::number(numberOfRings));
}

} // namespace Settings
} // namespace Utils
