/*
 * Gives contacts their common handling of telephone numbers, list properties and avatar paths. The
 * number methods read the contact's properties and typed entries afresh on each call, so nothing
 * needs updating when those change. They compare in two ways: isSameNumber and the methods built
 * on it match national forms, while lookUpPropertyKeyAndIndexFromNumber and getPhoneEntryNumbers
 * match the exact text.
 */
#include "outside/ulm/Contacts/IContact.h"

#include "outside/ulm/Presence/PresenceData.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"

#include <QStringList>

namespace Ulm {
namespace Contacts {
namespace {
// One value shared by all contacts, not a setting of each.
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
    // A single value acts as a list of one: index 0 returns it and any other index gives an empty
    // string.
    return index == 0 ? value.toString() : QString();
}

void IContact::getPropertyKeyAndIndexForNumber(const QString&, int&, int& index) const
{
    // Reports no match and leaves the key argument untouched, so a caller must look at the index
    // before using the key.
    index = -1;
}

QObject* IContact::presenceObject() const
{
    return getPresence();
}

namespace {

// The contact card's list properties in key order, and which of them hold numbers.
const int kListKeys[] = {90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 105};
const int kPhoneListKeys[] = {90, 91, 92, 93, 94, 95, 99, 105};
// The card's lists of numbers a call goes to (not the fax lists).
const int kCallableListKeys[] = {90, 91, 92, 93, 94, 95};

// A number as the carrier dials it at home: normalised, a leading "+1" or "1" of an 11-digit
// number dropped.
QString nationalForm(const QString& number)
{
    // Once normalised, "+12025550123" and "12025550123" both become "2025550123". A shorter number
    // that starts with 1 keeps it, because only 11 characters mark it as a prefix.
    QString text = Utils::PhoneNumberParser::normalizePhoneNumber(number);
    if (text.startsWith(QLatin1String("+1")))
        text.remove(0, 2);
    else if (text.size() == 11 && text.startsWith(QLatin1Char('1')))
        text.remove(0, 1);
    return text;
}

} // namespace

const QList<int>& IContact::telephoneNumberKeys()
{
    static const QList<int> keys = {WorkPhone, MobilePhone, HomePhone, Extension, Pager, ConferencePhone,
                                    90, 91, 92, 93, 94, 95, 99, 105};
    return keys;
}

bool IContact::isSameNumber(const QString& one, const QString& other)
{
    const QString wanted = nationalForm(one);
    // Without the empty check, two texts that hold no number would count as the same one.
    return !wanted.isEmpty() && wanted == nationalForm(other);
}

bool IContact::holdsTelephoneNumber(const QString& number) const
{
    if (nationalForm(number).isEmpty())
        return false;
    for (const int key : telephoneNumberKeys())
        for (const QString& held : getListProperty(key))
            if (isSameNumber(held, number))
                return true;
    for (const auto& entry : getTypedEntries())
        if (isSameNumber(entry.second, number))
            return true;
    return false;
}

// Gathers numbers in a fixed order: the work, mobile and home properties, then typed entries of
// those three kinds, then the card's callable lists. The first spelling met is the one kept, so
// "+12025550123" under work hides "2025550123" in a card list.
QVariantList IContact::allTelephoneNumbers() const
{
    QVariantList list;
    QStringList seen;
    const auto add = [&](const QString& number) {
        if (number.trimmed().isEmpty())
            return;
        // The plain comparison is needed as well, since isSameNumber is false for texts whose
        // national form is empty, and these would otherwise repeat.
        for (const QString& held : seen)
            if (held == number || isSameNumber(held, number))
                return;
        seen << number;
        list << QVariantMap{{QStringLiteral("callablePhoneNumber"), number}, {QStringLiteral("phoneNumber"), number}};
    };
    for (const int key : {int(WorkPhone), int(MobilePhone), int(HomePhone)})
        for (const QString& number : getListProperty(key))
            add(number);
    for (const auto& entry : getTypedEntries())
        if (entry.first == WorkPhone || entry.first == MobilePhone || entry.first == HomePhone)
            add(entry.second);
    for (const int key : kCallableListKeys)
        for (const QString& number : getListProperty(key))
            add(number);
    return list;
}

QStringList IContact::getListProperty(int key) const
{
    // Makes one text and a list look alike to callers, so they can loop over either; an unset or
    // empty value gives an empty list.
    const QVariant value = getPropertyValue(key);
    if (value.type() == QVariant::StringList || value.type() == QVariant::List)
        return value.toStringList();
    const QString text = value.toString();
    return text.isEmpty() ? QStringList() : QStringList{text};
}

QMap<int, QVariant> IContact::getPropertiesForKeys(const QList<int>& keys) const
{
    QMap<int, QVariant> properties;
    for (const int key : keys) {
        const QVariant value = getPropertyValue(key);
        // Keys without a value are left out of the map instead of being stored as invalid entries.
        if (value.isValid())
            properties.insert(key, value);
    }
    return properties;
}

void IContact::lookUpPropertyKeyAndIndexFromNumber(const QString& number, int* key, int* index) const
{
    int foundKey = -1;
    int foundIndex = -1;
    // The first list in key order wins: a number held in both 91 and 94 is reported under 91, with
    // its position in that list. If nothing matches, both results are -1.
    for (const int listKey : kListKeys) {
        const int at = getListProperty(listKey).indexOf(number);
        if (!number.isEmpty() && at >= 0) {
            foundKey = listKey;
            foundIndex = at;
            break;
        }
    }
    // Either pointer may be null when the caller wants just the other result.
    if (key)
        *key = foundKey;
    if (index)
        *index = foundIndex;
}

QStringList IContact::getPhoneEntryNumbers() const
{
    QStringList numbers;
    // Duplicates are found by exact text, so "+12025550123" and "2025550123" both stay, unlike in
    // allTelephoneNumbers.
    for (const int listKey : kPhoneListKeys)
        for (const QString& number : getListProperty(listKey))
            if (!number.isEmpty() && !numbers.contains(number))
                numbers << number;
    for (const auto& entry : getTypedEntries())
        if (!entry.second.isEmpty() && !numbers.contains(entry.second))
            numbers << entry.second;
    return numbers;
}

void IContact::storeAvatarPath(const QString& path)
{
    m_StoredAvatarPaths << path;
    // This word is a marker, not a path: it clears both images. Any other value replaces the
    // avatar alone and leaves the thumbnail as it was. The marker is recorded in the stored paths
    // too.
    if (path == QLatin1String("REMOVED")) {
        m_Avatar.clear();
        m_AvatarThumbnail.clear();
    } else {
        m_Avatar = path;
    }
    emit avatarImageChanged();
}

void IContact::setAvatarThumbnailPath(const QString& path)
{
    m_AvatarThumbnail = path;
    emit avatarImageChanged();
}

void IContact::deleteAvatar()
{
    // Counts each call, even one that finds nothing to delete; the signal is emitted only when a
    // path was really cleared.
    ++m_DeleteAvatarCalls;
    if (m_Avatar.isEmpty() && m_AvatarThumbnail.isEmpty())
        return;
    m_Avatar.clear();
    m_AvatarThumbnail.clear();
    emit avatarImageChanged();
}

} // namespace Contacts
} // namespace Ulm
