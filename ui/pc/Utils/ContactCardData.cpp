/*
 * Backs a contact card: it picks the contact to show, copies the contact's list properties into
 * one editable list per group and writes them back on save. Each group keeps type and value pairs
 * beside a model of rows, and callers address both by group and index. Loading only appends, so
 * the lists are cleared before a reload. Field edits and a new avatar path stay in the card until
 * saveKrwContactCardData stores them; resetKrwContactCardData(true) drops them and loads the
 * contact again. In mode 1 a short run of timer firings asks for the capabilities of the contact's
 * numbers, and actions go through a provider bound to the contact.
 */
#include "ui/pc/Utils/ContactCardData.h"
#include "ui/pc/Utils/ContactCardDataGroup.h"

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/ActionData.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/ContactsImpl.h"
#include "outside/ulm/KrwProvision/krw_util.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Presence/PresenceData.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Application.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/FieldProxyModel.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace Utils {

using Models::FieldData;

namespace {

// Together with the firing count this bounds the polling: 4 firings 15000 ms apart end one minute
// after the timer starts.
constexpr int kPresenceIntervalMs = 15000;
constexpr int kPresenceFirings = 4;
// Counted in characters of the stored text, separators included: a text of 9 characters is
// skipped, one of 10 is asked about.
constexpr int kMinimumCapabilityNumberLength = 10;
// Holds a number handed over for adding to the contact. It is not in kListProperties, so
// loadContactFields reads it separately and empties it once taken.
constexpr int kAddNumberProperty = 107;
// Takes the place of a path in m_AvatarPath when there is to be no picture. It must reach the
// contact unchanged, so it is kept out of the file checks and the conversion to a file URL.
constexpr const char* kRemovedAvatar = "REMOVED";

// The contact's list properties, in key order, with the group and field type each is shown as.
struct ListProperty {
    int key;
    int group;
    int type;
};
// Loading maps a key to its group and type, saving maps them back, so each pair of group and type
// may occur only once. With a second row for the same pair, listKeyOf would return the first key
// and the values loaded from the other would be saved under it.
const ListProperty kListProperties[] = {
    {90, FieldData::WorkCommunicationGroup, FieldData::DirectPhoneField},
    {91, FieldData::WorkCommunicationGroup, FieldData::MainPhoneField},
    {92, FieldData::WorkCommunicationGroup, FieldData::MobilePhoneField},
    {93, FieldData::PersonalCommunicationGroup, FieldData::DirectPhoneField},
    {94, FieldData::PersonalCommunicationGroup, FieldData::MainPhoneField},
    {95, FieldData::PersonalCommunicationGroup, FieldData::MobilePhoneField},
    {96, FieldData::WorkCommunicationGroup, FieldData::EmailField},
    {97, FieldData::WorkCommunicationGroup, FieldData::WebUrlField},
    {98, FieldData::WorkCommunicationGroup, FieldData::AddressField},
    {99, FieldData::WorkCommunicationGroup, FieldData::FaxField},
    {100, FieldData::PersonalCommunicationGroup, FieldData::EmailField},
    {101, FieldData::PersonalCommunicationGroup, FieldData::WebUrlField},
    {102, FieldData::PersonalCommunicationGroup, FieldData::AddressField},
    {103, FieldData::OccasionGroup, FieldData::OccasionField},
    {105, FieldData::PersonalCommunicationGroup, FieldData::FaxField},
};

// The list property of a group's field type; 0 when the type has none in the group.
int listKeyOf(int group, int type)
{
    for (const ListProperty& p : kListProperties)
        if (p.group == group && p.type == type)
            return p.key;
    // No row uses key 0, so callers can take 0 as "nowhere to store this".
    return 0;
}

QList<int> listKeys()
{
    QList<int> keys;
    for (const ListProperty& p : kListProperties)
        keys << p.key;
    return keys;
}

QML::MainWindow* mainWindow()
{
    // The cast yields null when the running application object is not an Application, so callers
    // must test the result.
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    return app ? app->qmlMainWindow() : nullptr;
}

} // namespace

// Shared by all cards and filled by the first one constructed; it maps a field type to a property
// key.
QMap<int, int> ContactCardData::Group::s_SyncKeys;

ContactCardData::ContactCardData(Ulm::Sessions::SessionManagerBase* sessionManager,
                                 QSharedPointer<Ulm::Contacts::Contacts> contacts, Ulm::Contacts::ContactPtr contact,
                                 Ulm::Configuration::Config* config, const Providers::Factory* factory,
                                 QObject* searchController, QObject* parent)
    : QObject(parent)
    , m_SessionManager(sessionManager)
    , m_Contacts(contacts)
    , m_Config(config)
    , m_Factory(factory)
    , m_SearchController(searchController)
{
    // The emptiness test makes this run once, as the map is static and later cards find it filled.
    if (Group::s_SyncKeys.isEmpty())
        Group::s_SyncKeys = {{FieldData::JidField, 43},        {FieldData::WorkPhoneField, 27},
                             {FieldData::ExtensionField, 30},  {FieldData::MobilePhoneField, 28},
                             {FieldData::PersonalPhoneField, 29}, {FieldData::EmailField, 13}};
    // Without a search controller of its own the card syncs through its session's.
    if (!m_SearchController && sessionManager)
        m_SearchController = sessionManager->searchController();

    // A contact outside the user's list (a number, a directory entry) is shown as the stored
    // contact that matches it, else as a new contact that starts with its data.
    const Ulm::Contacts::ContactPtr given = contact;
    // A contact that is not disposable, or is disposable but neither temporary nor outside the
    // contact list, is shown as it is. A null contact takes this branch too, which is why the uses
    // of the given contact's members below are guarded.
    if (!given || (given->isDisposable() && (given->isTemporary() || given->isNotInContactList()))) {
        if (contacts)
            m_Contact = contacts->findStoredMatch(given.data());
        // The card may end up showing a different object from the one given, so avatar changes on
        // the given contact are passed on through the card's own signal.
        if (given)
            ULM_CONNECT(given.data(), SIGNAL(avatarImageChanged()), this, SIGNAL(avatarImageChanged()));
        if (!m_Contact && contacts) {
            m_Contact = contacts->createContact(-1);
            if (m_Contact) {
                m_Contact->markContact();
                // The temporary mark stays until saveKrwContactCardData clears it, which tells a
                // contact made just for this card from one the user chose to keep.
                m_Contact->setTemporary(true);
                if (given) {
                    // Copies the data only; the new contact remains a separate object, so edits on
                    // the card are written to it and not to the contact given.
                    m_Contact->updateProperties(given->getPropertiesForKeys({}), {}, false);
                    if (m_Config && m_Config->value(12).toBool()) {
                        m_Contact->markContact();
                        // Presence is carried over separately from the properties, and either side
                        // may have none, hence the test of both pointers.
                        Ulm::Presence::PresenceData* from = given->getPresence();
                        Ulm::Presence::PresenceData* to = m_Contact->getPresence();
                        if (from && to)
                            to->setInternalPresence(from->internalPresence());
                    }
                }
            }
        }
        // Without a store the card shows what it was given.
        if (!m_Contact && !contacts)
            m_Contact = given;
    } else {
        m_Contact = given;
    }

    // Created before the return for a missing contact, because setMode, stopPresenceTimer and
    // presenceTimerActive use the timer without a null test.
    m_PresenceTimer = new QTimer(this);
    m_PresenceTimer->setInterval(kPresenceIntervalMs);
    ULM_CONNECT(m_PresenceTimer, &QTimer::timeout, this, &ContactCardData::handlePresenceTimer);
    // These three groups exist for the card's whole life. The model getters, addDefaultFields and
    // updateDefaultPhoneNumberForContactField rely on that and use the result of groupOf
    // unchecked. Saving walks the groups in this order.
    for (const int group : {int(FieldData::WorkCommunicationGroup), int(FieldData::PersonalCommunicationGroup),
                            int(FieldData::OccasionGroup)})
        m_Groups << new Group(group, m_Config, this);
    m_FieldsModel = new FieldProxyModel(this);
    m_FieldsModel->setSourceModel(new Models::ContactCardFieldsModel(m_Config, this));
    m_FieldsModel->resetFieldOrder();
    // Without a factory there is no provider: actionsModel() then returns null and
    // triggerContactAction ends without triggering anything.
    if (factory) {
        m_ActionsProvider = factory->createActionsProvider(this, true, nullptr);
        m_ActionsProvider->setAcceptedActions({Ulm::Actions::Action::Chat, Ulm::Actions::Action::AudioCall,
                                               Ulm::Actions::Action::OtherDeviceCall, Ulm::Actions::Action::VideoCall,
                                               Ulm::Actions::Action::Email, Ulm::Actions::Action::AddToContacts,
                                               Ulm::Actions::Action::ViewProfile},
                                              false);
        // The provider is given a plain pointer, so whenever m_Contact is replaced the source has
        // to be set again, as setContact does.
        m_ActionsProvider->setActionSource(m_Contact.data());
        ULM_CONNECT(m_ActionsProvider, &Ulm::Actions::Provider::actionTriggered, this,
                    &ContactCardData::contactActionTriggered);
    }
    if (contacts)
        ULM_CONNECT(contacts.data(), &Ulm::Contacts::Contacts::contactRemoved, this, &ContactCardData::onContactRemoved);
    // With no contact the card is still usable: groups, models and timer exist, the lists are
    // empty and the timer stays stopped.
    if (!m_Contact)
        return;

    connectContact();
    m_PresenceTimer->start();
    m_PresenceTicks = 0;
    syncContactIfPossible();
    m_AvatarPath = m_Contact->getAvatarPath();
    m_AvatarThumbnailPath = m_Contact->getAvatarThumbnailPath();
    loadContactFields();
}

ContactCardData::~ContactCardData()
{
    // The avatar has to be deleted while m_VcfContact still points to its contact, hence before
    // the reset.
    if (m_VcfContact) {
        m_VcfContact->deleteAvatar();
        m_AddingToExistingContact = false;
        m_VcfContact.reset();
    }
    // Leaving the card in mode 2 counts as cancelling, as in resetKrwContactCardData(true), so the
    // avatar is deleted here too.
    if (m_Contact && m_Mode == 2)
        m_Contact->deleteAvatar();
    // The unsaved contact the card made goes with the card.
    const QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Contacts.toStrongRef();
    // Three conditions protect stored contacts: the store must still exist, the contact must be
    // disposable, and the store must have no match for it. A contact that was saved and is found
    // in the store is therefore left alone.
    if (m_Contact && contacts && m_Contact->isDisposable() && !contacts->findStoredMatch(m_Contact.data()))
        contacts->disposeContact(m_Contact.data());
    qDeleteAll(m_Groups);
}

void ContactCardData::connectContact()
{
    // The former contact may live on elsewhere, so its connections are dropped first; otherwise
    // its presence changes would go on reloading this card. setContact adds its own connection to
    // the same list, and that one ends here as well.
    for (const QMetaObject::Connection& c : qAsConst(m_ContactConnections))
        disconnect(c);
    m_ContactConnections.clear();
    if (!m_Contact)
        return;
    m_ContactConnections << connect(m_Contact.data(), &Ulm::Contacts::IContact::presenceChanged, this,
                                    &ContactCardData::presenceChanged);
}

// ---- Modes

bool ContactCardData::editingBlocked() const
{
    // The card holds the store weakly and must take a strong reference for the call. Once the
    // store is gone, only the own-contact test can block editing.
    const QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Contacts.toStrongRef();
    return (contacts && contacts->isReadOnly()) || ownContactCard();
}

bool ContactCardData::ownContactCard() const
{
    // The own contact is the one with the numeric identifier 0 (the core flags it).
    return m_Contact && m_Contact->isOwnContact();
}

bool ContactCardData::xmppEnabled() const
{
    return m_Config && m_Config->value(385).toBool();
}

void ContactCardData::setMode(int mode)
{
    // Compares the requested mode with the stored one. After a blocked request stored 4, asking
    // again for the same mode runs the change and its signal once more.
    if (mode == m_Mode)
        return;
    // On a read-only store or the own contact's card a request other than 0 is stored as 4:
    // setMode(2) and setMode(3) both give 4, while setMode(0) gives 0. This keeps such cards out
    // of modes 2 and 3, where addDefaultFields offers blank rows.
    m_Mode = mode != 0 && editingBlocked() ? 4 : mode;
    emit modeChanged();
    // Only a request for mode 1 goes on to reload. Others end the polling and leave the lists as
    // they are, so fields already loaded are there to edit.
    if (mode != 1) {
        stopPresenceTimer();
        return;
    }
    if (m_Contact) {
        m_AvatarPath = m_Contact->getAvatarPath();
        m_AvatarThumbnailPath = m_Contact->getAvatarThumbnailPath();
    }
    emit avatarImageChanged();
    emit avatarPathChanged();
    // loadContactFields appends to what is there; without this step each return to mode 1 would
    // show every field twice.
    clearLists();
    loadContactFields();
    // Asks at once, since the timer's first firing comes only 15 seconds after the restart below.
    updateCallPresence();
    restartPresenceTimer();
}

void ContactCardData::setContact(const Ulm::Contacts::ContactPtr& contact)
{
    // Setting the contact already shown is a no-op: no signal is sent and the connections stay. A
    // null contact is accepted and clears the connections and the action source.
    if (contact == m_Contact)
        return;
    m_Contact = contact;
    connectContact();
    if (m_ActionsProvider)
        m_ActionsProvider->setActionSource(m_Contact.data());
    emit contactChanged();
    if (!m_Contact)
        return;
    // Runs once now and again on each vCardUpdated. It reads m_Contact at the time of the call,
    // and its first argument is true when the contact has a service name but no display name.
    const auto announce = [this] {
        if (m_Contact)
            emit contactDataChanged(m_Contact->getDisplayName().isEmpty() && m_Contact->hasServiceName(),
                                    m_Contact->isConferoOnlyContact());
    };
    // Must come after connectContact(), which empties the list of connections. Field lists and
    // avatar paths are not touched by this method; they follow on the next reload.
    m_ContactConnections << connect(m_Contact.data(), &Ulm::Contacts::IContact::vCardUpdated, this, announce);
    announce();
}

void ContactCardData::setActionSource(Ulm::Actions::Source* source)
{
    if (m_ActionsProvider)
        m_ActionsProvider->setActionSource(source);
}

QAbstractItemModel* ContactCardData::actionsModel() const
{
    return m_ActionsProvider;
}

// ---- Field lists

ContactCardData::Group* ContactCardData::groupOf(int group)
{
    // A linear search over three groups; an unknown group number gives null, which the field
    // methods treat as "ignore the call" or as an empty result.
    for (Group* g : qAsConst(m_Groups))
        if (g->id == group)
            return g;
    return nullptr;
}

const ContactCardData::Group* ContactCardData::groupOf(int group) const
{
    return const_cast<ContactCardData*>(this)->groupOf(group);
}

QAbstractItemModel* ContactCardData::fieldsModel() const
{
    return m_FieldsModel;
}
QAbstractItemModel* ContactCardData::workFieldsModel() const
{
    return groupOf(FieldData::WorkCommunicationGroup)->proxy;
}
QAbstractItemModel* ContactCardData::personalFieldsModel() const
{
    return groupOf(FieldData::PersonalCommunicationGroup)->proxy;
}
QAbstractItemModel* ContactCardData::occasionFieldsModel() const
{
    return groupOf(FieldData::OccasionGroup)->proxy;
}
QObject* ContactCardData::workFields() const
{
    return workFieldsModel();
}
QObject* ContactCardData::personalFields() const
{
    return personalFieldsModel();
}
QObject* ContactCardData::occasionFields() const
{
    return occasionFieldsModel();
}

QList<ContactCardData::FieldEntry> ContactCardData::entries(int group) const
{
    const Group* g = groupOf(group);
    return g ? g->list : QList<FieldEntry>();
}

void ContactCardData::appendEntry(int group, int type, const QString& value, bool isDefault)
{
    if (Group* g = groupOf(group)) {
        // The pair goes into the list and its row into the model together, so that an index from
        // the page means the same field in both.
        g->list.append({type, value});
        g->model->appendField(type, isDefault);
    }
}

void ContactCardData::clearLists()
{
    for (Group* g : qAsConst(m_Groups)) {
        g->list.clear();
        g->model->clearFields();
    }
}

void ContactCardData::loadContactFields()
{
    if (!m_Contact)
        return;
    // The default number is known only as text, so it is matched against the field values while
    // they are loaded.
    const QString defaultNumber = m_Contact->defaultPhoneNumber();
    bool defaultGiven = false;
    const QMap<int, QVariant> properties = m_Contact->getPropertiesForKeys(listKeys());
    // QMap iterates in ascending key order, which fixes the order of the rows: in the work group,
    // values of key 90 come before those of 91 and 92.
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const ListProperty* property = nullptr;
        for (const ListProperty& p : kListProperties)
            if (p.key == it.key())
                property = &p;
        if (!property)
            continue;
        const QVariant& value = it.value();
        // A property may hold one value or several; a single one is wrapped in a list so that both
        // go through the same loop.
        const QStringList texts = value.type() == QVariant::StringList || value.type() == QVariant::List
                                          ? value.toStringList()
                                          : QStringList(value.toString());
        for (const QString& text : texts) {
            if (text.isEmpty())
                continue;
            // Only the first match is marked. If the default number is stored under keys 91 and
            // 93, the work field of 91 is marked and the personal field of 93 is not.
            const bool isDefault = !defaultGiven && !defaultNumber.isEmpty()
                                   && text.compare(defaultNumber, Qt::CaseInsensitive) == 0;
            defaultGiven = defaultGiven || isDefault;
            appendEntry(property->group, property->type, text, isDefault);
        }
    }
    const QString added = m_Contact->getPropertyValue(kAddNumberProperty).toString();
    if (!added.isEmpty()) {
        m_AddingToExistingContact = true;
        appendEntry(FieldData::WorkCommunicationGroup, FieldData::DirectPhoneField, added);
        // Emptied as soon as it is taken, or each reload would append the number again. Until a
        // save, the number exists only in the work list, so a cancelled edit loses it.
        m_Contact->setPropertyValue(kAddNumberProperty, QString());
    }
    mergeVcfContact();
    // Has to be the last step: a blank row is added only to a group that is still empty after the
    // contact's own values and the merge.
    addDefaultFields();
}

void ContactCardData::addDefaultFields()
{
    // Blank rows serve modes 2 and 3 only; in other modes an empty group stays empty.
    if (m_Mode != 2 && m_Mode != 3)
        return;
    m_DefaultFields = true;
    // Gives the group one row to type into. If it is left blank, saving skips it, so nothing is
    // stored for it.
    if (groupOf(FieldData::WorkCommunicationGroup)->list.isEmpty())
        appendEntry(FieldData::WorkCommunicationGroup, FieldData::DirectPhoneField, QString());
    if (groupOf(FieldData::PersonalCommunicationGroup)->list.isEmpty())
        appendEntry(FieldData::PersonalCommunicationGroup, FieldData::DirectPhoneField, QString());
    if (groupOf(FieldData::OccasionGroup)->list.isEmpty())
        appendEntry(FieldData::OccasionGroup, FieldData::OccasionField, QString());
}

// Indexes come from the card page; one outside its list is ignored.
void ContactCardData::addKrwContactField(int contactGroupType, int fieldType)
{
    appendEntry(contactGroupType, fieldType, QString());
}

void ContactCardData::updateKrwContactField(int contactFieldGroup, int fieldType, int index, QString value)
{
    Group* g = groupOf(contactFieldGroup);
    // Replaces type and value in the list without telling the model, so the number and order of
    // rows stay the same.
    if (g && index >= 0 && index < g->list.size())
        g->list[index] = {fieldType, value};
}

void ContactCardData::removeKrwContactField(int contactGroupType, int index)
{
    Group* g = groupOf(contactGroupType);
    if (!g)
        return;
    if (index >= 0 && index < g->list.size())
        g->list.removeAt(index);
    g->model->removeField(index);
}

QString ContactCardData::getContactFieldValue(int contactGroupType, int index) const
{
    const Group* g = groupOf(contactGroupType);
    return g && index >= 0 && index < g->list.size() ? g->list.at(index).second : QString();
}

void ContactCardData::setContactFieldValue(int contactGroupType, int index, QString value)
{
    Group* g = groupOf(contactGroupType);
    // An empty value is ignored and the old one kept; updateKrwContactField is the way to store an
    // empty text.
    if (!value.isEmpty() && g && index >= 0 && index < g->list.size())
        g->list[index].second = value;
}

void ContactCardData::setContactFieldType(int contactFieldGroup, int index, int fieldType)
{
    Group* g = groupOf(contactFieldGroup);
    // Changing the type also empties the value, so a text entered for the former type is not saved
    // under the new one.
    if (g && index >= 0 && index < g->list.size())
        g->list[index] = {fieldType, QString()};
}

int ContactCardData::getCount(int contactFieldGroup) const
{
    const Group* g = groupOf(contactFieldGroup);
    return g ? g->list.size() : 0;
}

int ContactCardData::getContactFieldType(int contactGroupType, int index) const
{
    const Group* g = groupOf(contactGroupType);
    // -1 marks a missing group or an index outside the list.
    return g && index >= 0 && index < g->list.size() ? g->list.at(index).first : -1;
}

int ContactCardData::getContactFieldIndex(int contactGroupType, int index) const
{
    // Gives the position among neighbours of the same type by walking back until the type changes.
    // With the types direct, main, main, main, index 3 gives 2 and index 0 gives 0; an equal type
    // further back, beyond a different one, is not counted.
    const int type = getContactFieldType(contactGroupType, index);
    int count = 0;
    for (int i = index - 1; i >= 0 && getContactFieldType(contactGroupType, i) == type; --i)
        ++count;
    return count;
}

void ContactCardData::updateDefaultPhoneNumberForContactField(int contactFieldGroup, int index,
                                                              bool shouldMarkAsDefault)
{
    Group* personal = groupOf(FieldData::PersonalCommunicationGroup);
    Group* work = groupOf(FieldData::WorkCommunicationGroup);
    // Work and personal numbers share one default, so both models are cleared before either is
    // marked. Passing false for shouldMarkAsDefault thus leaves no default at all, and the
    // occasion group never has one.
    personal->model->clearDefaultPhoneNumber();
    work->model->clearDefaultPhoneNumber();
    if (!shouldMarkAsDefault)
        return;
    if (contactFieldGroup == FieldData::WorkCommunicationGroup)
        work->model->setDefaultPhoneNumber(index);
    else if (contactFieldGroup == FieldData::PersonalCommunicationGroup)
        personal->model->setDefaultPhoneNumber(index);
}

// ---- Save and reset

void ContactCardData::saveKrwContactCardData()
{
    if (!m_Contact)
        return;
    // The stored lists are emptied first because the loop below appends to them. Otherwise old
    // values would be doubled and removed fields would come back.
    for (const ListProperty& p : kListProperties)
        m_Contact->setListProperty(p.key, {});
    for (const Group* g : qAsConst(m_Groups)) {
        for (const FieldEntry& entry : g->list) {
            // A field of blanks holds nothing to store.
            if (entry.second.trimmed().isEmpty())
                continue;
            if (g->id == FieldData::OccasionGroup)
                qCDebug(appUi) << "Occasion Data: " << entry.second;
            // A type that does not belong to the group has key 0 and is not stored.
            const int key = listKeyOf(g->id, entry.first);
            if (!key)
                continue;
            // Reads the list back and extends it, since several fields can share a key. Work
            // fields direct "100", main "200", direct "300" store 100 and 300 under key 90 and 200
            // under key 91; after the reload they appear as 100, 300, 200.
            QStringList values = m_Contact->getListProperty(key);
            values << entry.second;
            m_Contact->setListProperty(key, values);
        }
    }
    if (m_Contact->isTemporary())
        m_Contact->setTemporary(false);
    // Passing false makes the reset store a changed avatar path, then reload the lists from what
    // was just written.
    resetKrwContactCardData(false);
}

void ContactCardData::resetKrwContactCardData(bool isCancelEdit)
{
    // Cancelling in mode 2 deletes the contact's avatar; in other modes the contact keeps it, and
    // the path set on the card is simply overwritten below.
    if (isCancelEdit) {
        if (m_Contact && m_Mode == 2)
            m_Contact->deleteAvatar();
    } else if (m_Contact && m_Contact->getAvatarPath().compare(m_AvatarPath, Qt::CaseInsensitive) != 0) {
        const QUrl url(m_AvatarPath, QUrl::TolerantMode);
        const bool asFile = m_AvatarPath != QLatin1String(kRemovedAvatar) && url.isRelative();
        m_Contact->storeAvatarPath(asFile ? QUrl::fromLocalFile(m_AvatarPath).toString() : m_AvatarPath);
    }
    if (m_VcfContact)
        m_VcfContact->deleteAvatar();
    // Read again after the store or delete above, so the card shows what the contact now reports
    // and not the path that was set on it.
    m_AvatarPath = m_Contact ? m_Contact->getAvatarPath() : QString();
    m_AvatarThumbnailPath = m_Contact ? m_Contact->getAvatarThumbnailPath() : QString();
    emit avatarImageChanged();
    emit avatarPathChanged();
    m_AddingToExistingContact = false;
    // Released before the reload, which calls mergeVcfContact; by then the card no longer counts
    // as adding to an existing contact.
    m_VcfContact.reset();
    clearLists();
    loadContactFields();
}

// ---- Avatar

QString ContactCardData::getAvatarPath() const
{
    qCDebug(appUi) << "getAvatarPath" << m_AvatarPath;
    return m_AvatarPath;
}

void ContactCardData::setAvatarPath(const QString& path)
{
    // Changes the card only. The contact receives the path when saveKrwContactCardData, or
    // resetKrwContactCardData(false), finds that it differs from the contact's own.
    m_AvatarPath = path;
    emit avatarImageChanged();
    emit avatarPathChanged();
}

void ContactCardData::setAvatarThumbnailPath(const QString& path)
{
    m_AvatarThumbnailPath = path;
    emit avatarImageChanged();
}

bool ContactCardData::isAvatarAvailable() const
{
    // Picture and thumbnail must both be set and exist on disk; one without the other counts as no
    // avatar.
    return !m_AvatarPath.isEmpty() && m_AvatarPath != QLatin1String(kRemovedAvatar) && QFileInfo::exists(m_AvatarPath)
           && !m_AvatarThumbnailPath.isEmpty() && QFileInfo::exists(m_AvatarThumbnailPath);
}

void ContactCardData::deleteAvatar()
{
    if (m_Contact)
        m_Contact->deleteAvatar();
}

// ---- Presence

bool ContactCardData::presenceTimerActive() const
{
    return m_PresenceTimer->isActive();
}

void ContactCardData::restartPresenceTimer()
{
    // Starting afresh and zeroing the count gives a full run of four firings, however far the
    // previous run had got.
    m_PresenceTimer->stop();
    m_PresenceTimer->start();
    m_PresenceTicks = 0;
}

void ContactCardData::stopPresenceTimer()
{
    m_PresenceTimer->stop();
    m_PresenceTicks = 0;
}

void ContactCardData::presenceChanged()
{
    // Reloading throws away the lists, so it is done only in mode 1; in the other modes it would
    // wipe edits not yet saved.
    if (m_Mode != 1)
        return;
    clearLists();
    loadContactFields();
}

void ContactCardData::handlePresenceTimer()
{
    updateCallPresence();
    // The count rises after the request, so the fourth firing still asks and then stops the timer.
    // With the request made by setMode(1), that is five in about a minute.
    if (++m_PresenceTicks >= kPresenceFirings)
        m_PresenceTimer->stop();
}

void ContactCardData::updateCallPresence()
{
    // The timer can fire in another mode, since the constructor starts it whatever the mode is;
    // such a firing counts but asks for nothing.
    if (!m_Contact || m_Mode != 1) {
        qCDebug(appUi) << "updateCallPresence: Contact card dismissed";
        return;
    }
    Ulm::Contacts::ContactsImpl* impl = m_SessionManager ? m_SessionManager->contactsImpl() : nullptr;
    for (const QString& number : m_Contact->getPhoneEntryNumbers()) {
        if (number.size() < kMinimumCapabilityNumberLength)
            continue;
        qCDebug(appUi) << "requestCapabilityForPhone" << number;
        if (impl)
            impl->requestCapabilityForPhone(number);
    }
}

void ContactCardData::appActiveStateChanged(bool isAppActive)
{
    qCDebug(appUi) << "onIsAppActiveChanged: " << isAppActive;
    // Polling pauses while the application is inactive. On return in mode 1 a full run starts
    // again, with the first request after one interval, not at once.
    if (!isAppActive || m_Mode != 1) {
        m_PresenceTimer->stop();
        return;
    }
    m_PresenceTimer->start();
    m_PresenceTicks = 0;
}

// ---- Actions

void ContactCardData::triggerContactAction(int actionId, int group, int index, bool chat)
{
    // The page names a field by group and position, while the action needs the contact's property
    // key and the index within it, so the number is used to look these up. Without a contact both
    // stay -1.
    const QString number = getContactFieldValue(group, index);
    int key = -1;
    int typeIndex = -1;
    if (m_Contact)
        m_Contact->lookUpPropertyKeyAndIndexFromNumber(number, &key, &typeIndex);
    qCDebug(appUi) << "contact property key" << key << "index" << typeIndex;
    Ulm::Actions::ActionData data(actionId);
    data.setContactPropertyType(key);
    data.setContactPropertyTypeIndex(typeIndex);
    if (chat)
        data.setChatType(0);
    Ulm::Actions::Action* action =
            m_ActionsProvider ? m_ActionsProvider->getActionById(Ulm::Actions::Action::Id(actionId)) : nullptr;
    // Tested before the main window is touched, so that an action the provider does not have
    // leaves the history view unchanged.
    if (!action)
        return;
    // The chat history is opened and the number marked before the action runs; without a main
    // window the chat is still triggered.
    if (chat) {
        if (QML::MainWindow* main = mainWindow()) {
            main->showChatHistory();
            main->markHistorySelection(number);
        }
    }
    action->trigger(data);
}

void ContactCardData::krwInitiateCall(int contactFieldGroup, int contacFieldType, int contactPropertyKeyIndex)
{
    qCDebug(appUi) << "krwInitiateCall" << contactFieldGroup << contacFieldType << contactPropertyKeyIndex;
    // Despite its name, contactPropertyKeyIndex is used as the position in the group's list; the
    // field type is only logged.
    triggerContactAction(Ulm::Actions::Action::AudioCall, contactFieldGroup, contactPropertyKeyIndex, false);
}

void ContactCardData::krwInitiateVideoCall(int contactFieldGroup, int contacFieldType, int contactPropertyKeyIndex)
{
    Q_UNUSED(contacFieldType)
    triggerContactAction(Ulm::Actions::Action::VideoCall, contactFieldGroup, contactPropertyKeyIndex, false);
}

void ContactCardData::krwInitiateChat(int contactFieldGroup, int contacFieldType, int contacFieldIndex)
{
    Q_UNUSED(contacFieldType)
    triggerContactAction(Ulm::Actions::Action::Chat, contactFieldGroup, contacFieldIndex, true);
}

void ContactCardData::contactActionTriggered(Ulm::Actions::ActionData& action, Ulm::Actions::Source&)
{
    // The provider reports every action it triggers; the others need no reaction from the card.
    if (action.getId() == Ulm::Actions::Action::AddToContacts)
        emit contactAdded();
}

void ContactCardData::onContactRemoved(Ulm::Contacts::IContact* contact)
{
    // Compares object identity, so the removal of another contact with the same data does not
    // close the card.
    if (contact && contact == m_Contact.data())
        emit close();
}

void ContactCardData::closeWindow()
{
    // Cleared before close() is emitted, so that a listener asking
    // isAddingContactToExistingContact() already gets false. Unsaved fields are not written.
    m_AddingToExistingContact = false;
    m_VcfContact.reset();
    emit close();
}

void ContactCardData::clearContactJid()
{
    if (m_Contact)
        m_Contact->setChatAddress(QString());
}

void ContactCardData::showMessageBox(QString message, QString title)
{
    Dialogs::MessageWindow::showWarning(title, message, m_Factory && m_Factory->isWindowAlwaysOnTop());
}

// ---- Names

QList<QString> ContactCardData::setKrwNameProperyMapFromDisplayName(QString displayName) const
{
    // The core's split: 4 prefix, 6 first, 48 middle, 8 last, 9 suffix.
    const QMap<int, QString> names = Ulm::KrwProvision::krw_util::getKrwNameProperyMapFromDisplayName(displayName);
    // The list has five entries in the order getDisplayName takes its arguments; a part missing
    // from the map comes back as an empty string, so callers can rely on the positions.
    return {names.value(4), names.value(6), names.value(48), names.value(8), names.value(9)};
}

QString ContactCardData::getDisplayName(QString namePrefix, QString firstName, QString middleName, QString lastName,
                                        QString nameSuffix) const
{
    return Ulm::KrwProvision::krw_util::getDisplayName(namePrefix, firstName, middleName, lastName, nameSuffix);
}

QString ContactCardData::getVcfContactName() const
{
    return m_VcfContact ? m_VcfContact->getDisplayName() : QString();
}

QString ContactCardData::getVcfContactNote() const
{
    return m_VcfContact ? m_VcfContact->notes() : QString();
}

bool ContactCardData::isAddingContactToExistingContact() const
{
    return m_AddingToExistingContact || m_VcfContact;
}

bool ContactCardData::event(QEvent* event)
{
    // Repeats the ordering done in the constructor when the language changes; the event still goes
    // on to QObject for its normal handling.
    if (event->type() == QEvent::LanguageChange && m_FieldsModel)
        m_FieldsModel->resetFieldOrder();
    return QObject::event(event);
}

} // namespace Utils
