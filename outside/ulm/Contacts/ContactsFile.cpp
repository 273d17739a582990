/*
 * Turns the contact list into JSON bytes and back, and moves those bytes to and from disk. Loading
 * runs from read through parse to contactFrom for each contact entry; saving takes two calls,
 * because serialize only builds the bytes that write stores. Both directions rely on the same key
 * names and the same format number, so a key renamed on one side must be renamed on the other. The
 * size and count limits are applied on the way in only: serialize writes whatever it is handed.
 */
#include "outside/ulm/Contacts/ContactsFile.h"

#include "outside/ulm/LoggingCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

namespace Ulm {
namespace Contacts {
namespace {

// parse accepts this number alone, so raising it makes files with the former number unreadable,
// and read then moves them aside.
const int kFormat = 1;

// Overlong text is cut, not refused. A missing key or a value of another type gives an empty
// string, so callers need no separate check for either.
QString boundedText(const QJsonValue& value)
{
    return value.isString() ? value.toString().left(ContactsFile::kMaxTextLength) : QString();
}

// A property's value as the core keeps it: text, a list of texts, a flag or a number; invalid for
// anything else.
QVariant propertyValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return boundedText(value);
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        // JSON knows a single number type, so whole values are turned back into int here: 7
        // becomes the int 7, while 2.5 stays a double.
        return value.toDouble() == double(int(value.toDouble())) ? QVariant(int(value.toDouble()))
                                                                  : QVariant(value.toDouble());
    case QJsonValue::Array: {
        QStringList list;
        for (const QJsonValue& entry : value.toArray()) {
            // The limit counts the texts kept; entries that are not strings are skipped without
            // using it up.
            if (list.size() >= ContactsFile::kMaxListEntries)
                break;
            if (entry.isString())
                list << boundedText(entry);
        }
        return list;
    }
    default:
        return QVariant();
    }
}

QJsonValue propertyJson(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QStringList:
        return QJsonArray::fromStringList(value.toStringList());
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
        // The integer types are widened to double for JSON; propertyValue narrows whole numbers to
        // int when they are read back.
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    default:
        // A type without a case of its own is kept as text if it converts, and so comes back as a
        // string. Otherwise the result is a null value, which contactJson leaves out.
        return value.canConvert<QString>() ? QJsonValue(value.toString()) : QJsonValue();
    }
}

QSharedPointer<Contact> contactFrom(const QJsonObject& object)
{
    const QString id = boundedText(object.value(QLatin1String("id")));
    // The id is the one field a contact cannot do without. An entry with no id, or with a numeric
    // one, gives a null pointer that parse skips.
    if (id.isEmpty())
        return {};
    auto contact = QSharedPointer<Contact>::create(id);
    contact->setNames(boundedText(object.value(QLatin1String("firstName"))),
                      boundedText(object.value(QLatin1String("nickName"))),
                      boundedText(object.value(QLatin1String("lastName"))),
                      boundedText(object.value(QLatin1String("displayName"))));
    contact->setAddress(boundedText(object.value(QLatin1String("address"))));
    contact->setFavourite(object.value(QLatin1String("favourite")).toBool());
    contact->setSubscribed(object.value(QLatin1String("subscribed")).toBool());
    contact->setDefaultPhoneNumber(boundedText(object.value(QLatin1String("defaultPhoneNumber"))));
    contact->setSecondIdentity(boundedText(object.value(QLatin1String("secondIdentity"))));
    const QJsonObject properties = object.value(QLatin1String("properties")).toObject();
    int count = 0;
    // The count rises for each property visited, rejected ones included, so the limit bounds the
    // work done and not just the number kept.
    for (auto it = properties.constBegin(); it != properties.constEnd() && count < ContactsFile::kMaxPropertiesPerContact;
         ++it, ++count) {
        bool ok = false;
        // JSON object keys are text, so the integer keys are stored in decimal: "90" becomes 90,
        // while a key such as "abc" leaves ok false and is passed over.
        const int key = it.key().toInt(&ok);
        const QVariant value = propertyValue(it.value());
        if (ok && value.isValid())
            contact->setPropertyValue(key, value);
    }
    QList<QPair<int, QString>> entries;
    for (const QJsonValue& entry : object.value(QLatin1String("numbers")).toArray()) {
        // Only entries with a number count towards this limit. A missing kind is read as 0 and the
        // entry is still kept.
        if (entries.size() >= ContactsFile::kMaxListEntries)
            break;
        const QJsonObject pair = entry.toObject();
        const QString number = boundedText(pair.value(QLatin1String("number")));
        if (!number.isEmpty())
            entries << qMakePair(pair.value(QLatin1String("kind")).toInt(), number);
    }
    contact->setTypedEntries(entries);
    int groups = 0;
    for (const QJsonValue& group : object.value(QLatin1String("groups")).toArray()) {
        // Counted before the type check, so entries that are not numbers use up the limit too;
        // with a limit of 100, the 101st entry ends the loop.
        if (++groups > ContactsFile::kMaxListEntries)
            break;
        if (group.isDouble())
            contact->joinGroup(group.toInt());
    }
    const QJsonObject fields = object.value(QLatin1String("fields")).toObject();
    count = 0;
    for (auto it = fields.constBegin(); it != fields.constEnd() && count < ContactsFile::kMaxPropertiesPerContact;
         ++it, ++count) {
        // A key over 64 characters is skipped, not cut, since two cut keys could fall together.
        // The temporary UTF-8 array lives until the call returns, which keeps the pointer valid
        // for that long.
        if (it.value().isString() && it.key().size() <= 64)
            contact->setCardField(it.key().toUtf8().constData(), boundedText(it.value()));
    }
    return contact;
}

QJsonObject contactJson(const Contact& contact)
{
    QJsonObject object;
    object.insert(QLatin1String("id"), contact.getId());
    object.insert(QLatin1String("firstName"), contact.getFirstName());
    object.insert(QLatin1String("nickName"), contact.getNickName());
    object.insert(QLatin1String("lastName"), contact.getLastName());
    object.insert(QLatin1String("displayName"), contact.getDisplayName());
    object.insert(QLatin1String("address"), contact.getAddress());
    object.insert(QLatin1String("favourite"), contact.isFavourite());
    object.insert(QLatin1String("subscribed"), contact.isSubscribed());
    object.insert(QLatin1String("defaultPhoneNumber"), contact.defaultPhoneNumber());
    object.insert(QLatin1String("secondIdentity"), contact.getSecondIdentity());
    QJsonObject properties;
    const QMap<int, QVariant> values = contact.getPropertiesForKeys({});
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QJsonValue value = propertyJson(it.value());
        // Null values are dropped because propertyValue would turn them into invalid ones on
        // reading anyway.
        if (!value.isUndefined() && !value.isNull())
            properties.insert(QString::number(it.key()), value);
    }
    object.insert(QLatin1String("properties"), properties);
    QJsonArray numbers;
    for (const auto& entry : contact.getTypedEntries())
        numbers.append(QJsonObject{{QLatin1String("kind"), entry.first}, {QLatin1String("number"), entry.second}});
    object.insert(QLatin1String("numbers"), numbers);
    QJsonArray groups;
    for (int group : contact.groupIds())
        groups.append(group);
    object.insert(QLatin1String("groups"), groups);
    QJsonObject fields;
    const QHash<QString, QString> cardFields = contact.cardFields();
    for (auto it = cardFields.constBegin(); it != cardFields.constEnd(); ++it)
        fields.insert(it.key(), it.value());
    object.insert(QLatin1String("fields"), fields);
    return object;
}

} // namespace

bool ContactsFile::parse(const QByteArray& bytes, Content& content, QString* error)
{
    // Emptied first, so that nothing the caller had in it mixes with the new list.
    content = Content();
    // Every refusal goes through here, which keeps the promise of empty content. The error text is
    // written on failure only; on success the caller's string stays as it was.
    const auto fail = [&](const QString& why) {
        content = Content();
        if (error)
            *error = why;
        return false;
    };
    // Checked before the JSON parser runs, so oversized input costs no parsing.
    if (bytes.size() > kMaxBytes)
        return fail(QStringLiteral("larger than %1 bytes").arg(kMaxBytes));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("not JSON (error %1 at offset %2)").arg(int(parseError.error)).arg(parseError.offset));
    const QJsonObject root = document.object();
    // A missing or non-numeric format reads as 0, which differs from kFormat, so such a file is
    // refused as well.
    if (!document.isObject() || root.value(QLatin1String("format")).toInt() != kFormat)
        return fail(QStringLiteral("not a contact list"));
    const QJsonArray groups = root.value(QLatin1String("groups")).toArray();
    const QJsonArray contacts = root.value(QLatin1String("contacts")).toArray();
    // Too many groups or contacts refuse the whole file, unlike the lists inside a contact, which
    // are merely cut short. Duplicates still count at this point: 20001 contacts are refused even
    // if some share an id.
    if (groups.size() > kMaxGroups || contacts.size() > kMaxContacts)
        return fail(QStringLiteral("too many entries"));
    for (const QJsonValue& value : groups) {
        const QJsonObject object = value.toObject();
        Group group;
        group.id = object.value(QLatin1String("id")).toInt();
        group.name = boundedText(object.value(QLatin1String("name")));
        group.position = object.value(QLatin1String("position")).toInt();
        // An id that is missing or not a number reads as 0, so this drops such groups along with
        // those that have negative ids.
        if (group.id > 0)
            content.groups << group;
    }
    QSet<QString> ids;
    for (const QJsonValue& value : contacts) {
        const QSharedPointer<Contact> contact = contactFrom(value.toObject());
        // The first contact with a given id wins and later ones are dropped, so ids are unique in
        // the result. The comparison is case-sensitive.
        if (contact && !ids.contains(contact->getId())) {
            ids.insert(contact->getId());
            content.contacts << contact;
        }
    }
    return true;
}

QByteArray ContactsFile::serialize(const QList<QSharedPointer<Contact>>& contacts, const QList<Group>& groups)
{
    QJsonArray groupList;
    for (const Group& group : groups)
        groupList.append(QJsonObject{{QLatin1String("id"), group.id},
                                     {QLatin1String("name"), group.name},
                                     {QLatin1String("position"), group.position}});
    QJsonArray contactList;
    // Null pointers in the list are passed over, so the file may hold fewer contacts than the list
    // has entries.
    for (const QSharedPointer<Contact>& contact : contacts)
        if (contact)
            contactList.append(contactJson(*contact));
    const QJsonObject root{{QLatin1String("format"), kFormat},
                           {QLatin1String("groups"), groupList},
                           {QLatin1String("contacts"), contactList}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool ContactsFile::read(const QString& path, Content& content)
{
    content = Content();
    const QFileInfo info(path);
    // A missing file is an ordinary state, such as before the first save, so it leaves no warning.
    // The return value alone does not tell it from a damaged file.
    if (!info.exists())
        return false;
    QString error;
    QByteArray bytes;
    if (!info.isFile()) {
        error = QStringLiteral("not a file");
    } else if (info.size() > kMaxBytes) {
        error = QStringLiteral("larger than %1 bytes").arg(kMaxBytes);
    } else {
        // Local to this branch so that the file is closed before the rename below; Windows does
        // not rename a file that is held open this way.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            error = file.errorString();
        else
            bytes = file.read(kMaxBytes + 1);
    }
    // An empty file gets this far without an error and is then refused by parse, since no bytes
    // are not valid JSON.
    if (error.isEmpty() && parse(bytes, content, &error))
        return true;
    const QString aside = path + QStringLiteral(".damaged");
    // QFile::rename does not overwrite, so an older copy has to go first. Moving the damaged file
    // away keeps the next write from replacing its contents.
    QFile::remove(aside);
    // Only a regular file is renamed; a folder found at the path stays where it is.
    if (info.isFile())
        QFile::rename(path, aside);
    qCWarning(appUi).noquote() << QStringLiteral("contacts: the stored contact list could not be read (%1), moved aside to ")
                                          .arg(error)
                    + aside;
    return false;
}

bool ContactsFile::write(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return false;
    // QSaveFile collects the data in a temporary file and puts it in place at commit. Each early
    // return below discards that file and leaves the old list untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before any contact data is written, so the contents do not first reach the disk under
    // wider permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace Contacts
} // namespace Ulm
