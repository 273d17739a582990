#include "ui/pc/Models/RecentNumbersModel.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Setting/UserSettings.h"
#include "outside/ulm/Utils/JsonBuilder.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"
#include "ui/pc/Utils/Checks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Models {
namespace {

const int kStoreKey = 79;
const int kVersion = 1;
// A stored list is a few hundred bytes; anything far larger is not ours.
const int kLongestStoredText = 64 * 1024;
const QLatin1String kCountryCode("1");

int typeOfKey(int propertyType)
{
    switch (propertyType) {
    case 27: return 1;
    case 28: return 2;
    case 29: return 3;
    case 30: return 4;
    default: return 0;
    }
}

QString typeText(int type)
{
    switch (type) {
    case 1: return RecentNumbersModel::tr("Work");
    case 2: return RecentNumbersModel::tr("Mobile");
    case 3: return RecentNumbersModel::tr("Home");
    case 4: return RecentNumbersModel::tr("Extension");
    default: return QString();
    }
}

// The number as the service dials it, without the country code.
QString comparable(const QString& number)
{
    QString text = Ulm::Utils::PhoneNumberParser::normalizePhoneNumber(number);
    if (text.startsWith(QLatin1Char('+') + kCountryCode))
        return text.mid(1 + kCountryCode.size());
    if (text.size() == 10 + kCountryCode.size() && text.startsWith(kCountryCode))
        return text.mid(kCountryCode.size());
    return text;
}

} // namespace

RecentNumbersModel::RecentNumbersModel(Ulm::Data::UserLocalDataDb* userLocalData,
                                       const QSharedPointer<Ulm::Contacts::Contacts>& contactsManager,
                                       Ulm::Controllers::Search::SearchController* searchController, QObject* parent)
    : QAbstractListModel(parent)
    , m_UserLocalData(userLocalData)
    , m_ContactsManager(contactsManager)
    , m_SearchController(searchController)
{
    ULM_CONNECT(this, &QAbstractItemModel::rowsInserted, this, &RecentNumbersModel::rowCountChanged);
    ULM_CONNECT(this, &QAbstractItemModel::rowsRemoved, this, &RecentNumbersModel::rowCountChanged);
    readNumbersFromSettings();
}

RecentNumbersModel::~RecentNumbersModel()
{
    writeNumbersToSettings();
}

int RecentNumbersModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant RecentNumbersModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || index.parent().isValid() || index.row() < 0 || index.row() >= count())
        return QVariant();
    if (index.row() == 0)
        return tr("Do Not Transfer");
    if (index.row() == indexOfAddANumber())
        return tr("Add a Number...");
    const RecentNumber& entry = m_Numbers.at(index.row() - 1);
    if (!entry.name.isEmpty() && entry.type != 0)
        return tr("%1, %2: %3").arg(entry.name, typeText(entry.type), entry.number);
    return entry.number;
}

QString RecentNumbersModel::contactPropertyToString(int propertyType) const
{
    return typeText(typeOfKey(propertyType));
}

QString RecentNumbersModel::getNumberFromIndex(int index) const
{
    if (index < 1 || index > m_Numbers.size())
        return QString();
    return m_Numbers.at(index - 1).number;
}

int RecentNumbersModel::getIndexOfNumber(QString number) const
{
    const QString wanted = comparable(number);
    for (int i = 0; i < m_Numbers.size(); ++i) {
        const QString& listed = m_Numbers.at(i).number;
        if (listed == number || (!wanted.isEmpty() && comparable(listed) == wanted))
            return i + 1;
    }
    return 0;
}

void RecentNumbersModel::removeEntry(int position)
{
    beginRemoveRows(QModelIndex(), position + 1, position + 1);
    m_Numbers.removeAt(position);
    endRemoveRows();
}

void RecentNumbersModel::insertAtTop(const RecentNumber& entry)
{
    beginInsertRows(QModelIndex(), 1, 1);
    m_Numbers.prepend(entry);
    endInsertRows();
}

void RecentNumbersModel::addNumber(QString name, QString number, int propertyType)
{
    if (number.isEmpty())
        return;
    const RecentNumber entry{name, number, typeOfKey(propertyType)};
    for (int i = 0; i < m_Numbers.size(); ++i) {
        const RecentNumber& listed = m_Numbers.at(i);
        if (listed.name == entry.name && listed.number == entry.number && listed.type == entry.type) {
            removeEntry(i);
            insertAtTop(entry);
            return;
        }
    }
    if (const int row = getIndexOfNumber(number); row > 0) {
        removeEntry(row - 1);
        insertAtTop(entry);
        return;
    }
    while (m_Numbers.size() >= kMaxNumbers)
        removeEntry(m_Numbers.size() - 1);
    insertAtTop(entry);
    emit indexOfAddANumberChanged();
}

void RecentNumbersModel::addOwnPresenceTransferNumber(QString number)
{
    if (number.isEmpty() || getIndexOfNumber(number) > 0)
        return;
    addNumber(QString(), number, 0);
    lookUpContactForNumber(number);
}

void RecentNumbersModel::lookUpContactForNumber(const QString& number)
{
    m_PendingNumber = number;
    // The stand-in core offers no directory lookup of a number: a stored contact that holds it
    // labels the entry at once.
    Ulm::Contacts::ContactPtr contact;
    if (m_ContactsManager) {
        contact = m_ContactsManager->getCreateContact(number, true, false);
        if (!contact)
            contact = m_ContactsManager->getContactByPhoneNumberKorvel(number, false);
    }
    updateFromContact(contact.data());
}

void RecentNumbersModel::updateFromContact(Ulm::Contacts::IContact* contact)
{
    if (m_PendingNumber.isEmpty())
        return;
    QString name;
    int key = 0;
    if (contact) {
        for (const auto& entry : contact->getTypedEntries()) {
            if (entry.second == m_PendingNumber) {
                name = contact->getDisplayName();
                key = entry.first;
            }
        }
    }
    addNumber(name, m_PendingNumber, key);
    m_PendingNumber.clear();
}

void RecentNumbersModel::readNumbersFromSettings()
{
    const QVariant stored = Ulm::Setting::UserSettings(m_UserLocalData).value(kStoreKey, QVariant());
    const QByteArray text = stored.toString().toUtf8();
    if (text.isEmpty() || text.size() > kLongestStoredText)
        return;
    const QJsonObject root = QJsonDocument::fromJson(text).object();
    const int version = root.value(QStringLiteral("version")).toInt(0);
    if (version > kVersion) {
        qCWarning(appUi).noquote() << QStringLiteral("Recent numbers data stored with newer unsupported version: ")
                                          + QString::number(version) + QStringLiteral(". Current version: ")
                                          + QString::number(kVersion);
        return;
    }
    for (const QJsonValue& value : root.value(QStringLiteral("numbers")).toArray()) {
        const QJsonObject item = value.toObject();
        RecentNumber entry;
        entry.type = item.value(QStringLiteral("type")).toInt(0);
        if (entry.type < 0 || entry.type > 4)
            entry.type = 0;
        entry.number = item.value(QStringLiteral("number")).toString();
        entry.name = item.value(QStringLiteral("name")).toString();
        if (!entry.number.isEmpty())
            m_Numbers << entry;
    }
}

void RecentNumbersModel::writeNumbersToSettings()
{
    QVariantList numbers;
    for (const RecentNumber& entry : m_Numbers) {
        QVariantMap item;
        item.insert(QStringLiteral("name"), entry.name);
        item.insert(QStringLiteral("number"), entry.number);
        item.insert(QStringLiteral("type"), entry.type);
        numbers << item;
    }
    QVariantMap root;
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("numbers"), numbers);
    Ulm::Setting::UserSettings(m_UserLocalData).setValue(kStoreKey, Ulm::Utils::JsonBuilder(root).toString(false));
}

} // namespace Models
