#include "ui/pc/Utils/ContactCardData.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Providers/ProviderFactory.h"

namespace Utils {
namespace {

using Models::FieldData;

// The contact's number kinds and the card fields that show them.
struct KindField {
    int kind;
    int group;
    int type;
};
const KindField kKindFields[] = {
    {Ulm::Contacts::IContact::WorkPhone, FieldData::WorkCommunicationGroup, FieldData::DirectPhoneField},
    {Ulm::Contacts::IContact::MobilePhone, FieldData::PersonalCommunicationGroup, FieldData::MobilePhoneField},
    {Ulm::Contacts::IContact::HomePhone, FieldData::PersonalCommunicationGroup, FieldData::MainPhoneField},
};

int kindOf(int group, int type)
{
    for (const KindField& k : kKindFields)
        if (k.group == group && k.type == type)
            return k.kind;
    return group == FieldData::WorkCommunicationGroup ? Ulm::Contacts::IContact::WorkPhone
                                                      : Ulm::Contacts::IContact::MobilePhone;
}

} // namespace


ContactCardData::ContactCardData(Ulm::Sessions::SessionManagerBase* sessionManager,
                                 QSharedPointer<Ulm::Contacts::Contacts> contacts, Ulm::Contacts::ContactPtr contact,
                                 Ulm::Configuration::Config* config, const Providers::Factory* factory,
                                 QObject* searchController, QObject* parent)
    : QObject(parent)
    , m_SessionManager(sessionManager)
    , m_Contacts(contacts)
    , m_Contact(std::move(contact))
    , m_Work(new Models::ContactFieldsModel(this))
    , m_Personal(new Models::ContactFieldsModel(this))
    , m_Occasions(new Models::ContactFieldsModel(this))
{
    readFields();
    Q_UNUSED(config)
    Q_UNUSED(searchController)
    if (factory) {
        m_ActionsProvider = factory->createActionsProvider(this, false, nullptr);
        m_ActionsProvider->setActionSource(m_Contact.data());
    }
}

void ContactCardData::setMode(int mode)
{
    if (mode == m_Mode)
        return;
    m_Mode = mode;
    emit modeChanged();
}

void ContactCardData::setContact(const Ulm::Contacts::ContactPtr& contact)
{
    if (contact == m_Contact)
        return;
    m_Contact = contact;
    m_DefaultFields = false;
    readFields();
    emit contactChanged();
}

void ContactCardData::setActionSource(Ulm::Actions::Source* source)
{
    if (m_ActionsProvider)
        m_ActionsProvider->setActionSource(source);
}

void ContactCardData::syncContactIfPossible()
{
    // Only a contact of the store has newer data to fetch; a temporary one is all there is.
    if (m_Contact && !m_Contact->isTemporary())
        ++m_Syncs;
}

void ContactCardData::addDefaultFields()
{
    m_DefaultFields = true;
}

void ContactCardData::setAvatarPath(const QString& path)
{
    if (path == m_AvatarPath)
        return;
    m_AvatarPath = path;
    emit avatarPathChanged();
}

Models::ContactFieldsModel* ContactCardData::fieldsOf(int group) const
{
    switch (group) {
    case FieldData::WorkCommunicationGroup:
        return m_Work;
    case FieldData::PersonalCommunicationGroup:
        return m_Personal;
    case FieldData::OccasionGroup:
        return m_Occasions;
    default:
        return nullptr;
    }
}

void ContactCardData::readFields()
{
    QVector<Models::ContactFieldsModel::Field> work, personal;
    if (m_Contact) {
        const QString defaultNumber = m_Contact->defaultPhoneNumber();
        for (const KindField& k : kKindFields) {
            // The number the contact holds by kind, else its typed entries of that kind.
            QStringList numbers;
            const QVariant held = m_Contact->getPropertyValue(k.kind);
            if (held.isValid())
                numbers = held.type() == QVariant::StringList ? held.toStringList() : QStringList(held.toString());
            else
                for (const auto& entry : m_Contact->getTypedEntries())
                    if (entry.first == k.kind)
                        numbers << entry.second;
            for (const QString& number : numbers) {
                if (number.trimmed().isEmpty())
                    continue;
                Models::ContactFieldsModel::Field field{k.type, number, !defaultNumber.isEmpty() && number == defaultNumber};
                (k.group == FieldData::WorkCommunicationGroup ? work : personal) << field;
            }
        }
    }
    // Every group shows at least one (empty) field to fill.
    if (work.isEmpty())
        work << Models::ContactFieldsModel::Field{FieldData::DirectPhoneField, QString(), false};
    if (personal.isEmpty())
        personal << Models::ContactFieldsModel::Field{FieldData::MobilePhoneField, QString(), false};
    m_Work->setFields(work);
    m_Personal->setFields(personal);
    m_Occasions->setFields({});
}

int ContactCardData::getCount(int group) const
{
    const Models::ContactFieldsModel* fields = fieldsOf(group);
    return fields ? fields->rowCount() : 0;
}

int ContactCardData::getContactFieldType(int group, int index) const
{
    const Models::ContactFieldsModel* fields = fieldsOf(group);
    return fields && index >= 0 && index < fields->rowCount() ? fields->fields().at(index).type : -1;
}

QString ContactCardData::getContactFieldValue(int group, int index) const
{
    const Models::ContactFieldsModel* fields = fieldsOf(group);
    return fields && index >= 0 && index < fields->rowCount() ? fields->fields().at(index).value : QString();
}

void ContactCardData::addKrwContactField(int group, int type)
{
    if (Models::ContactFieldsModel* fields = fieldsOf(group))
        fields->append({type, QString(), false});
}

void ContactCardData::updateKrwContactField(int group, int type, int index, const QString& value)
{
    if (Models::ContactFieldsModel* fields = fieldsOf(group))
        fields->update(index, type, value);
}

void ContactCardData::removeKrwContactField(int group, int index)
{
    Models::ContactFieldsModel* fields = fieldsOf(group);
    if (!fields)
        return;
    // The last field of a group stays, emptied.
    if (fields->rowCount() == 1 && index == 0)
        fields->update(0, fields->fields().at(0).type, QString());
    else
        fields->remove(index);
}

void ContactCardData::updateDefaultPhoneNumberForContactField(int group, int index, bool mark)
{
    // One default number for the whole card.
    for (Models::ContactFieldsModel* fields : {m_Work, m_Personal})
        fields->markDefault(fields == fieldsOf(group) ? index : -1, mark && fields == fieldsOf(group));
}

void ContactCardData::resetKrwContactCardData(bool all)
{
    Q_UNUSED(all)
    readFields();
}

QStringList ContactCardData::setKrwNameProperyMapFromDisplayName(const QString& displayName) const
{
    const QStringList words = displayName.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList parts{QString(), QString(), QString(), QString(), QString()};
    if (words.isEmpty())
        return parts;
    parts[1] = words.first();
    if (words.size() >= 2)
        parts[3] = words.last();
    if (words.size() > 2)
        parts[2] = words.mid(1, words.size() - 2).join(QLatin1Char(' '));
    return parts;
}

QString ContactCardData::getDisplayName(const QString& prefix, const QString& first, const QString& middle,
                                        const QString& last, const QString& suffix) const
{
    QStringList parts;
    for (const QString& part : {prefix, first, middle, last, suffix})
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts.join(QLatin1Char(' '));
}

void ContactCardData::addContact()
{
    if (!m_Contact)
        return;
    // Each number kind takes the first filled field of its kind; blank fields are no numbers.
    QString defaultNumber;
    for (const KindField& k : kKindFields) {
        QString number;
        for (const Models::ContactFieldsModel::Field& field : fieldsOf(k.group)->fields()) {
            if (kindOf(k.group, field.type) != k.kind || field.value.trimmed().isEmpty())
                continue;
            if (number.isEmpty())
                number = field.value.trimmed();
            if (field.isDefault)
                defaultNumber = field.value.trimmed();
        }
        m_Contact->setPropertyValue(k.kind, number);
    }
    if (!defaultNumber.isEmpty())
        m_Contact->setDefaultPhoneNumber(defaultNumber);
    emit m_Contact->changed();
    emit contactAdded();
}

} // namespace Utils
