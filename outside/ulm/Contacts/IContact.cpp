#include "outside/ulm/Contacts/IContact.h"

#include "outside/ulm/Presence/PresenceData.h"

#include <QStringList>

namespace Ulm {
namespace Contacts {
namespace {
QString language;
} // namespace

void IContact::initializeFuriganaSelected(const QString& value)
{
    language = value;
}

void IContact::updateFuriganaSelected()
{
}

QString IContact::furiganaLanguage()
{
    return language;
}

QString IContact::getPropertyText(int key, int index) const
{
    const QVariant value = getPropertyValue(key);
    if (value.type() == QVariant::StringList) {
        const QStringList list = value.toStringList();
        return index >= 0 && index < list.size() ? list.at(index) : QString();
    }
    return index == 0 ? value.toString() : QString();
}

void IContact::getPropertyKeyAndIndexForNumber(const QString&, int&, int& index) const
{
    index = -1;
}

QObject* IContact::presenceObject() const
{
    return getPresence();
}

} // namespace Contacts
} // namespace Ulm
