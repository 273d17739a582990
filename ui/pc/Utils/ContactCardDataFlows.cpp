// The contact card's flows that leave the card: saving a new or edited contact, deleting it,
// matching it against the company directory, and merging an imported vCard into its lists.
#include "ui/pc/Utils/ContactCardData.h"
#include "ui/pc/Utils/ContactCardDataGroup.h"

#include "outside/hx2/TraceScope.h"
#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/ActionData.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/Properties.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/SettingKey.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Application.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMetaEnum>
#include <QPushButton>

namespace Utils {

using Models::FieldData;
using Ulm::Controllers::Search::ContactSyncResult;
using Ulm::Controllers::Search::SearchController;

namespace {

// User setting read by deleteContact. A user who has never stored it counts as wanting the
// question, because the read there defaults to true.
constexpr int kAskBeforeDeletingContact = 32;
// Property of the shown contact that holds the id of a known contact to merge in. Zero or less
// means nothing waits, and mergeVcfContact sets it back to 0 when it is done.
constexpr int kMergeVcardProperty = 108;

// Used for log lines. valueToKey returns null for a number that has no enumerator, and the number
// itself is then logged.
QString keyName(int key)
{
    const QMetaEnum keys = QMetaEnum::fromType<Ulm::Contacts::Properties::Key>();
    const char* name = keys.valueToKey(key);
    return name ? QString::fromLatin1(name) : QString::number(key);
}

} // namespace

// In this mode onSyncDone applies a single match without asking, and addContact leaves editing as
// soon as it has saved. Without a config the string is empty and the answer is false. The
// comparison is exact, so other spellings count as not automatic.
bool ContactCardData::automaticDirectory() const
{
    const QString mode = m_Config ? m_Config->value(31).toString() : QString();
    return mode == QLatin1String("automatic") || mode == QLatin1String("automatic-ldap");
}

// Shows nothing when the application object is of another type or has no main window yet. Callers
// get no result back, so they must not rely on the dialog having appeared.
void ContactCardData::showDialog(int tag, const QString& text, int iconWidth, int iconHeight)
{
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    QML::MainWindow* main = app ? app->qmlMainWindow() : nullptr;
    if (!main)
        return;
    using namespace Ulm::KrwDialog;
    const QMap<DialogKey, QString> info = getKrwDialogInfo(tag, text);
    main->showKorvelDialog(tag, this, info.value(Title), info.value(Text), info.value(ConfirmButton),
                           info.value(CancelButton), info.value(Icon), iconWidth, iconHeight);
}

// ---- Add

void ContactCardData::addContact()
{
    // The duplicate check comes before the save, so an address that belongs to another stored
    // contact leaves this one unsaved. The check itself tells the user and adjusts the mode.
    if (!m_Contact || checkIfContactExists())
        return;
    saveKrwContactCardData();
    if (automaticDirectory())
        setMode(editingBlocked() ? 4 : 1);
    // An add can pass through here twice. The first pass saves and starts a directory sync; an
    // error, several matches or a declined match call addContact again, and m_AddPending then
    // sends that pass straight to addToContactList. With XMPP enabled the sync also needs an
    // address: a contact with only a phone number is added at once.
    const bool sync = m_SyncingPossible && !m_AddPending && (!xmppEnabled() || !m_Contact->getAddress().isEmpty());
    if (sync) {
        // Tells onSyncDone and matchFoundDialogAnswered that an add is waiting for this sync, and
        // keeps the next pass from starting another one.
        m_AddPending = true;
        if (ContactSyncResult* result = startSync({})) {
            ULM_CONNECT(result, &ContactSyncResult::syncDone, this, &ContactCardData::onSyncDone);
            ULM_CONNECT(result, &ContactSyncResult::syncError, this, &ContactCardData::addContact);
        } else {
            // No sync could be started, so no answer will come back to finish the add; it has to
            // be completed here.
            addToContactList();
            emit close();
        }
        setSyncingPossible(false, true);
    } else {
        addToContactList();
    }
    showDialog(Ulm::KrwDialog::ContactSaved, QString(), 18, 14);
}

void ContactCardData::addToContactList()
{
    // Without a provider or without this action the trigger is skipped, but the search for a
    // stored match below still runs.
    if (Ulm::Actions::Action* add =
                m_ActionsProvider ? m_ActionsProvider->getActionById(Ulm::Actions::Action::AddToContacts) : nullptr) {
        Ulm::Actions::ActionData data(Ulm::Actions::Action::AddToContacts);
        data.setProperty(QVariant(false));
        add->trigger(data);
        data.setProperty(QVariant());
    }
    // The card holds the contact store weakly. The strong reference keeps it alive for this call
    // and is null once the store is gone.
    const QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Contacts.toStrongRef();
    if (!m_Contact || !m_Contact->isTemporary() || !contacts)
        return;
    // Looked up after the action has been triggered, so that a contact stored by it can be found.
    // Only a temporary contact gets this far; one that is already stored stays on the card.
    const Ulm::Contacts::ContactPtr stored = contacts->findStoredMatch(m_Contact.data());
    if (!stored || stored == m_Contact)
        return;
    // The stored contact takes the card's place; the actions keep their source.
    for (const QMetaObject::Connection& c : qAsConst(m_ContactConnections))
        disconnect(c);
    m_ContactConnections.clear();
    // Drops whatever connections from the old contact to the card were not in the list. This must
    // happen before the assignment, after which m_Contact no longer leads to the old contact.
    disconnect(m_Contact.data(), nullptr, this, nullptr);
    m_Contact = stored;
    emit contactChanged();
}

// More than a query: when it returns true it has also shown a dialog and may have changed the
// mode. A missing contact or store counts as no duplicate.
bool ContactCardData::checkIfContactExists()
{
    const QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Contacts.toStrongRef();
    if (!m_Contact || !contacts)
        return false;
    // A contact without an IM address shares it with nobody, and the shown contact is no
    // second contact of its own address.
    const QString address = m_Contact->getAddress();
    if (address.isEmpty())
        return false;
    // A match counts as the shown contact itself when it is the same object or has the same
    // non-empty id. The test for an empty id matters, since two contacts without ids would
    // otherwise compare as equal. Temporary matches are not duplicates either.
    const Ulm::Contacts::ContactPtr found = contacts->getContactByJid(address);
    if (!found || found->isTemporary() || found == m_Contact
        || (!found->getId().isEmpty() && found->getId() == m_Contact->getId()))
        return false;
    showDialog(Ulm::KrwDialog::ContactAlreadyExists, found->getName(), 22, 20);
    // Puts the card back into entry so that the address can be changed: mode 1 or 3 becomes 2, or
    // 4 where editing is blocked. The member is written directly, so the signal and the timer stop
    // have to follow here.
    if (m_Mode != 2) {
        m_Mode = editingBlocked() ? 4 : 2;
        emit modeChanged();
        stopPresenceTimer();
    }
    return true;
}

// ---- Delete

void ContactCardData::deleteContact()
{
    // Without a session manager the settings are opened with a null database.
    Ulm::Setting::Settings settings(0, m_SessionManager ? m_SessionManager->getUserLocalDataDb() : nullptr);
    if (settings.value(Ulm::Setting::UserKey(kAskBeforeDeletingContact), true).toBool()) {
        // The contact goes when the user confirms this card's own question.
        m_DeletePending = true;
        showDialog(Ulm::KrwDialog::DeleteContact, QString(), 22, 20);
        return;
    }
    // With the question switched off, the contact is removed at once and the card closes in the
    // same call.
    removeShownContact();
    emit close();
}

void ContactCardData::handleKrwDialogCallback(Ulm::KrwDialog::DialogTag tag, Ulm::KrwDialog::DialogAction action)
{
    // Only the answer to this card's delete question removes its contact; confirmations of other
    // dialogs (or of other cards' questions) leave it alone.
    if (tag != Ulm::KrwDialog::DeleteContact || !m_DeletePending)
        return;
    // Cleared before the action is looked at, so a cancel also uses up the question. A later
    // confirmation does nothing until deleteContact has asked again.
    m_DeletePending = false;
    if (action != Ulm::KrwDialog::Confirmed)
        return;
    removeShownContact();
    emit close();
}

void ContactCardData::removeShownContact()
{
    // Does nothing when the store is gone or no contact is shown; the callers close the card in
    // either case. m_Contact keeps its reference, so the object outlives its removal from the
    // store.
    const QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Contacts.toStrongRef();
    if (m_Contact && contacts)
        contacts->removeContact(m_Contact);
}

// ---- Directory sync

ContactSyncResult* ContactCardData::startSync(const QList<int>& keys)
{
    // The cast also yields null when the controller has been destroyed, because the QPointer
    // clears itself. Callers must take a null result as "no sync started" and connect nothing.
    auto* controller = qobject_cast<SearchController*>(m_SearchController.data());
    if (!controller || !m_Contact)
        return nullptr;
    return controller->syncContact(nullptr, m_Contact.data(), 0, keys, 0, 0, QString());
}

void ContactCardData::setSyncingPossible(bool possible, bool announce)
{
    m_SyncingPossible = possible;
    // Emits on request even if the value is unchanged, unlike setImportFromDirectoryPossible,
    // which stays silent then.
    if (announce)
        emit syncingPossibleChanged();
}

void ContactCardData::setImportFromDirectoryPossible(bool possible)
{
    if (possible == m_ImportFromDirectoryPossible)
        return;
    m_ImportFromDirectoryPossible = possible;
    emit importFromDirectoryPossibleChanged();
}

void ContactCardData::syncContactIfPossible()
{
    // Results of an earlier sync are dropped first, so a later import cannot write another
    // contact's directory data into this one.
    m_SyncedProperties.clear();
    setImportFromDirectoryPossible(false);
    const QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Contacts.toStrongRef();
    // A read-only store rules out the sync before the search controller is asked.
    if (contacts && contacts->isReadOnly()) {
        m_SyncingPossible = false;
        return;
    }
    auto* controller = qobject_cast<SearchController*>(m_SearchController.data());
    if (!controller || !controller->isContactSyncPossible() || !m_Contact) {
        m_SyncingPossible = false;
        return;
    }
    m_SyncingPossible = true;
    if (ContactSyncResult* result = startSync({})) {
        ULM_CONNECT(result, &ContactSyncResult::syncDone, this, &ContactCardData::onSyncDone);
        // An error ends the sync: nothing is left to import.
        ULM_CONNECT(result, &ContactSyncResult::syncError, this, [this, result] {
            // Ignored when the card has moved on to another contact, when syncing is already off,
            // or while an add is pending. The pending add has its own error connection, which
            // finishes it through addContact.
            if (result->getContact() == m_Contact.data() && !m_AddPending && m_SyncingPossible)
                setSyncingPossible(false, true);
        });
    }
}

void ContactCardData::trySyncing(int fieldType)
{
    // With XMPP enabled only a change of the IM address starts a lookup, and only if no other
    // stored contact has that address. The order of the conditions keeps checkIfContactExists,
    // with its dialog, from running for other fields.
    if (xmppEnabled() && (fieldType != FieldData::JidField || checkIfContactExists()))
        return;
    // Field types without an entry in the table are not looked up in the directory.
    const auto key = Group::s_SyncKeys.constFind(fieldType);
    if (key == Group::s_SyncKeys.constEnd())
        return;
    Hx::TraceScope trace("AppLogger", "field");
    if (ContactSyncResult* result = startSync({key.value()}))
        ULM_CONNECT(result, &ContactSyncResult::syncDone, this, &ContactCardData::onSyncDone);
}

void ContactCardData::onSyncDone()
{
    // sender() is set only while a signal is being delivered, so a direct call of this slot ends
    // at the check below.
    auto* result = qobject_cast<ContactSyncResult*>(sender());
    // The answer for a contact the card no longer shows is not this contact's directory entry.
    if (!result || result->getContact() != m_Contact.data())
        return;
    // Stored before the branches, because the match dialog takes its names from here and
    // matchFoundDialogAnswered writes these values to the contact.
    m_SyncedProperties = result->getProperties();
    // With several matches there is no single entry to import. A pending add goes ahead without
    // directory data, a new contact gets the hint to search by name, and in other modes nothing is
    // shown.
    if (result->hasMultipleMatches()) {
        if (m_AddPending) {
            addContact();
        } else if (m_Mode == 2) {
            Dialogs::MessageWindow::showInformationDelayed(
                    tr("Multiple Matches Found"),
                    tr("Multiple matching contacts were found in the directory. To make sure you import the correct "
                       "information, please search the directory by name and add a contact from the search results."),
                    m_Factory && m_Factory->isWindowAlwaysOnTop(), 0, QDialogButtonBox::Ok);
        }
        return;
    }
    if (automaticDirectory()) {
        // Stands in for the user's yes. The properties are applied before a pending add completes,
        // so the contact enters the list with the directory's values.
        matchFoundDialogAnswered(true);
        if (m_AddPending)
            addToContactList();
    } else if (m_Mode == 2) {
        showMatchFoundDialog();
    } else {
        // A contact that is not being newly entered is not interrupted by a question; the import
        // is only offered, and importFromDirectory opens the dialog.
        setImportFromDirectoryPossible(true);
    }
    setSyncingPossible(false, true);
}

void ContactCardData::importFromDirectory()
{
    showMatchFoundDialog();
}

void ContactCardData::showMatchFoundDialog()
{
    QString title;
    QString text;
    if (m_Mode == 2) {
        title = tr("Match Found");
        text = xmppEnabled()
                       ? tr("A matching contact with the same IM Address was found in the directory. Do you want to "
                            "overwrite this contact's information with the information of %1 %2 from the directory?")
                       : tr("A matching contact with the same contact information was found in the directory. Do "
                            "you want to overwrite this contact's information with the information of %1 %2 from "
                            "the directory?");
        // Both values go into one arg call, which fills the places in a single pass: a "%2" inside
        // the first value is not replaced. A missing property leaves its place empty.
        text = text.arg(m_SyncedProperties.value(6).toString(), m_SyncedProperties.value(8).toString());
    } else {
        title = tr("Import Information");
        text = tr("Do you want to overwrite this contact's information with the information from the directory?");
    }
    Dialogs::MessageWindow* box = Dialogs::MessageWindow::showQuestion(
            title, text, m_Factory && m_Factory->isWindowAlwaysOnTop(), QDialogButtonBox::No, false, false);
    if (!box)
        return;
    if (QDialogButtonBox* buttons = box->ui_message_window_dialog.buttonBox) {
        // The box is created with only a No button, so the affirmative one is added here. YesRole
        // makes QDialogButtonBox report a click on it as accepted.
        QPushButton* overwrite = buttons->addButton(tr("Overwrite"), QDialogButtonBox::YesRole);
        overwrite->setDefault(true);
        overwrite->setFocus();
    }
    ULM_CONNECT(box, &Dialogs::MessageWindow::accepted, this,
                [this](bool accepted, bool) { matchFoundDialogAnswered(accepted); });
}

void ContactCardData::matchFoundDialogAnswered(bool accept)
{
    if (accept) {
        // Overwrites the contact with the result of the last sync, so m_SyncedProperties must
        // still belong to the contact shown.
        if (m_Contact)
            m_Contact->updateProperties(m_SyncedProperties, {}, false);
    } else if (m_AddPending) {
        // Declining the match does not cancel the add. It runs addContact again, which finds
        // m_AddPending set and adds the contact as entered. Without a pending add, declining
        // changes nothing.
        addContact();
    }
}

// ---- vCard merge

QPair<int, int> ContactCardData::fieldForPropertyKey(int key)
{
    // Gives the field type first and the group second. For example, 92 becomes a work mobile
    // number and 95 a personal one.
    const int work = FieldData::WorkCommunicationGroup;
    const int personal = FieldData::PersonalCommunicationGroup;
    switch (key) {
    case 91: return {FieldData::MainPhoneField, work};
    case 92: return {FieldData::MobilePhoneField, work};
    case 93: return {FieldData::DirectPhoneField, personal};
    case 94: return {FieldData::MainPhoneField, personal};
    case 95: return {FieldData::MobilePhoneField, personal};
    case 96: return {FieldData::EmailField, work};
    case 97: return {FieldData::WebUrlField, work};
    case 98: return {FieldData::AddressField, work};
    case 99: return {FieldData::FaxField, work};
    case 100: return {FieldData::EmailField, personal};
    case 101: return {FieldData::WebUrlField, personal};
    case 102: return {FieldData::AddressField, personal};
    case 105: return {FieldData::FaxField, personal};
    // Keys without a case, such as 90 from the phone list or the 0 of an entry without a key,
    // become a direct work number.
    default: return {FieldData::DirectPhoneField, work};
    }
}

void ContactCardData::mergeVcfContact()
{
    if (!m_Contact)
        return;
    // An unset or non-numeric property converts to 0, so the merge ends at the next check.
    const int id = m_Contact->getPropertyValue(kMergeVcardProperty).toInt();
    if (id <= 0)
        return;
    qCDebug(appUi) << "vcfContactId: " << id;
    const QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Contacts.toStrongRef();
    const Ulm::Contacts::ContactPtr vcf = contacts ? contacts->getKnownContact(id) : Ulm::Contacts::ContactPtr();
    if (vcf) {
        m_VcfContact = vcf;
        qCDebug(appUi) << "m_VcfContact notes: " << vcf->notes();
        qCDebug(appUi) << "m_VcfContact company: " << vcf->nameCompany();

        // Reads the values stored in the contact, not the entries in the card's lists, so what the
        // merge appends does not change what counts as existing.
        const auto existingOf = [this](std::initializer_list<int> keys) {
            QStringList existing;
            for (const int key : keys)
                existing << m_Contact->getListProperty(key);
            return existing;
        };
        // Entries of a vCard list of maps, placed by their property key.
        const auto mergeMaps = [this](const QVariantList& items, const char* valueKey, const char* label,
                                      const QStringList& existing) {
            for (const QVariant& item : items) {
                const QVariantMap map = item.toMap();
                const QString value = map.value(QLatin1String(valueKey)).toString();
                const int key = map.value(QStringLiteral("propertyKey")).toInt();
                qCDebug(appUi) << label << keyName(key);
                // The text must match exactly to count as existing: with "555 0100" stored,
                // "5550100" is still appended. Entries whose map lacks the value key come out
                // empty and are skipped.
                if (value.isEmpty() || existing.contains(value))
                    continue;
                const QPair<int, int> field = fieldForPropertyKey(key);
                // For an entry with key 100, the email is appended to the personal list; with key
                // 96 it goes to the work list.
                appendEntry(field.second == FieldData::WorkCommunicationGroup ? FieldData::WorkCommunicationGroup
                                                                                 : FieldData::PersonalCommunicationGroup,
                            field.first, value);
            }
        };
        // Work and personal numbers and both fax keys are checked together, so a number the
        // contact already has as personal is not added again as a work number.
        mergeMaps(vcf->getVcfPhoneNumbers(), "callablePhoneNumber", "vcfNumberLabel: ",
                  existingOf({90, 91, 92, 99, 93, 94, 95, 105}));
        mergeMaps(vcf->getVcfEmails(), "email", "vcfEmailLabel: ", existingOf({96, 100}));

        const QStringList webs = existingOf({97, 101});
        qCDebug(appUi) << "existingWebAddresses: " << webs;
        // Web addresses are plain strings without a property key of their own, so the list they
        // come from decides the group.
        for (const int key : {97, 101})
            for (const QString& web : vcf->getListProperty(key))
                if (!web.isEmpty() && !webs.contains(web))
                    appendEntry(key == 97 ? FieldData::WorkCommunicationGroup : FieldData::PersonalCommunicationGroup,
                                FieldData::WebUrlField, web);

        mergeMaps(vcf->getVcfAddresses(), "address", "vcfAddressLabel: ", existingOf({98, 102}));

        const QStringList occasions = existingOf({103});
        for (const QString& occasion : vcf->getListProperty(103))
            if (!occasion.isEmpty() && !occasions.contains(occasion))
                appendEntry(FieldData::OccasionGroup, FieldData::OccasionField, occasion);

        // The contact's own picture wins. The vCard's paths are only held by the card here; the
        // contact is not changed by this step.
        if (!vcf->getAvatarPath().isEmpty() && m_Contact->getAvatarPath().isEmpty()) {
            m_AvatarPath = vcf->getAvatarPath();
            m_AvatarThumbnailPath = vcf->getAvatarThumbnailPath();
        }
    }
    // Reset even when no contact was found for the id. Otherwise the next call would go through
    // the merge again.
    m_Contact->setPropertyValue(kMergeVcardProperty, 0);
}

} // namespace Utils
