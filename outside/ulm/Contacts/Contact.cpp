#include "outside/ulm/Contacts/Contact.h"

#include "outside/ulm/Utils/PhoneNumberParser.h"

#include <algorithm>
#include <iterator>

#include <QHash>
#include <mutex>
#include <QQmlEngine>
#include <QStringList>

namespace Ulm {
namespace Contacts {

Contact::Contact(const QString& id, QObject* parent)
    : IContact(parent)
    , m_Id(id)
{
    // The core's contacts live in its store (held by shared pointers): a QML caller that gets one
    // from a method never takes it over, so its garbage collector never deletes one.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

int Contact::getIntId() const
{
    if (m_Own)
        return 0;
    bool numeric = false;
    const int id = m_Id.toInt(&numeric);
    if (numeric || m_Id.isEmpty())
        return id;
    // Numbers far above the ones a store hands out as ids, so that no two contacts share one.
    static std::mutex lock;
    static QHash<QString, int> given;
    const std::lock_guard<std::mutex> locked(lock);
    const auto found = given.constFind(m_Id);
    if (found != given.constEnd())
        return found.value();
    const int made = 1000000000 + given.size();
    given.insert(m_Id, made);
    return made;
}

QString Contact::getLabelForNumber(const QString& number) const
{
    if (m_Labels.contains(number))
        return m_Labels.value(number);
    int key = -1;
    int index = -1;
    getPropertyKeyAndIndexForNumber(number, key, index);
    // The contact card's lists go by the card's field types: mobile (92, 95), main (91, 94) and
    // fax (99, 105); its direct numbers (90, 93) take the direct kind.
    switch (key) {
    case WorkPhone: return QStringLiteral("work");
    case MobilePhone:
    case 92:
    case 95: return QStringLiteral("mobile");
    case HomePhone: return QStringLiteral("home");
    case Extension: return QStringLiteral("extension");
    case Pager: return QStringLiteral("pager");
    case 91:
    case 94: return QStringLiteral("main");
    case 99:
    case 105: return QStringLiteral("fax");
    default: return QString();
    }
}

void Contact::getPropertyKeyAndIndexForNumber(const QString& number, int& key, int& index) const
{
    // Every key under which the contact keeps numbers, the field kinds first, then the contact
    // card's number lists. Stricter than the store's lookup: numbers match when they are equal
    // once normalised (formatting left out), so a country code the contact's number lacks does not.
    const QString wanted = Utils::PhoneNumberParser::normalizePhoneNumber(number);
    if (!wanted.isEmpty()) {
        for (int candidate : telephoneNumberKeys()) {
            const QStringList list = getListProperty(candidate);
            for (int i = 0; i < list.size(); ++i) {
                if (Utils::PhoneNumberParser::normalizePhoneNumber(list.at(i)) == wanted) {
                    key = candidate;
                    index = i;
                    return;
                }
            }
        }
    }
    index = -1;
}

namespace {

// The contact card's lists of numbers.
const int kCardNumberLists[] = {90, 91, 92, 93, 94, 95, 99, 105};

bool isCardNumberList(int key)
{
    return std::find(std::begin(kCardNumberLists), std::end(kCardNumberLists), key) != std::end(kCardNumberLists);
}

QStringList textsOf(const QVariant& value)
{
    if (value.type() == QVariant::StringList || value.type() == QVariant::List)
        return value.toStringList();
    const QString text = value.toString();
    return text.isEmpty() ? QStringList() : QStringList{text};
}

} // namespace

bool Contact::onCard(const QString& number) const
{
    for (const int list : kCardNumberLists)
        for (const QString& held : textsOf(m_Properties.value(list)))
            if (held == number || isSameNumber(held, number))
                return true;
    return false;
}

bool Contact::removedFromCard(const QString& number) const
{
    for (const QString& removed : m_RemovedFromCard)
        if (removed == number || isSameNumber(removed, number))
            return !onCard(number);
    return false;
}

void Contact::forgetRemoval(const QStringList& numbers)
{
    for (const QString& number : numbers)
        for (int i = m_RemovedFromCard.size() - 1; i >= 0; --i)
            if (m_RemovedFromCard.at(i) == number || isSameNumber(m_RemovedFromCard.at(i), number))
                m_RemovedFromCard.removeAt(i);
}

QVariant Contact::heldValue(int key) const
{
    const QVariant value = m_Properties.value(key);
    if (m_RemovedFromCard.isEmpty() || isCardNumberList(key) || !telephoneNumberKeys().contains(key) || !value.isValid())
        return value;
    const QStringList numbers = textsOf(value);
    QStringList held;
    for (const QString& number : numbers)
        if (!removedFromCard(number))
            held << number;
    if (held.size() == numbers.size())
        return value;
    if (held.isEmpty())
        return QVariant();
    return held.size() == 1 ? QVariant(held.first()) : QVariant(held);
}

QVariant Contact::getPropertyValue(int propertyType) const
{
    return heldValue(propertyType);
}

QMap<int, QVariant> Contact::getPropertiesForKeys(const QList<int>& keys) const
{
    if (!keys.isEmpty())
        return IContact::getPropertiesForKeys(keys);
    QMap<int, QVariant> properties;
    for (auto it = m_Properties.cbegin(); it != m_Properties.cend(); ++it) {
        const QVariant value = heldValue(it.key());
        if (value.isValid())
            properties.insert(it.key(), value);
    }
    return properties;
}

void Contact::storeProperty(int type, const QVariant& value)
{
    const QStringList before = textsOf(m_Properties.value(type));
    const QStringList after = textsOf(value);
    m_Properties.insert(type, value);
    if (!telephoneNumberKeys().contains(type) || before == after)
        return;
    if (isCardNumberList(type)) {
        for (const QString& number : before)
            if (!after.contains(number) && !onCard(number))
                m_RemovedFromCard << number;
    }
    // A number given again (on the card or under a field kind) is the contact's again.
    forgetRemoval(after);
    emit numbersChanged();
}

void Contact::setTypedEntries(const QList<QPair<int, QString>>& entries)
{
    m_TypedEntries = entries;
    QStringList numbers;
    for (const auto& entry : entries)
        numbers << entry.second;
    forgetRemoval(numbers);
    emit numbersChanged();
}

QList<QPair<int, QString>> Contact::getTypedEntries() const
{
    if (m_RemovedFromCard.isEmpty())
        return m_TypedEntries;
    QList<QPair<int, QString>> entries;
    for (const auto& entry : m_TypedEntries)
        if (!removedFromCard(entry.second))
            entries << entry;
    return entries;
}

void Contact::setOwnContact(bool own)
{
    m_Own = own;
    emit changed();
}

void Contact::setNames(const QString& first, const QString& nick, const QString& last, const QString& display)
{
    m_FirstName = first;
    m_NickName = nick;
    m_LastName = last;
    const bool renamed = display != m_DisplayName;
    m_DisplayName = display;
    emit changed();
    if (renamed)
        emit nameChanged();
}

void Contact::setCurrentCallNumberKind(int kind)
{
    m_CallNumberKind = kind;
    emit changed();
}

void Contact::setNumberLabel(const QString& number, const QString& label)
{
    m_Labels.insert(number, label);
    emit changed();
}

Presence::PresenceData* Contact::getPresence() const
{
    if (!m_HasPresence)
        return nullptr;
    if (!m_Presence)
        m_Presence = new Presence::PresenceData(m_Id, const_cast<Contact*>(this));
    return m_Presence;
}

} // namespace Contacts
} // namespace Ulm
