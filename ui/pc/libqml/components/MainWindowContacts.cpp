// The main window's contact actions: the selection reactions that feed the action sources, the
// contact cards, removal, vCard attachments, sharing, groups and the creation tabs of the menus.
#include "ui/pc/libqml/components/MainWindow.h"

#include "messaging/api/Data/KrAttachment.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/KrChat/KrwVcard.h"
#include "outside/ulm/Controllers/KrwChatController.h"
#include "outside/ulm/KrwDialog.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/TundraSipSession.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/ActiveSelectionHandler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/ContactSelectionHandler.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QDialog>
#include <QQmlEngine>

#include <algorithm>

namespace QML {
namespace {

// Counted in characters, so a leading "+" or separators count too: "555-0100" has 8 and is passed
// over, "+15550100123" has 12 and is asked about.
constexpr int kMinimumCapabilityNumberLength = 10;
constexpr int kRemovalNameLength = 30;
// Serves both as the key for the dialog's texts and as the id given to showKorvelDialog(), so the
// two cannot drift apart.
constexpr int kDuplicateContactDialog = 18;
constexpr int kDuplicateDialogIconWidth = 22;
constexpr int kDuplicateDialogIconHeight = 20;

// Keys of the core's contact property table written here.
enum ContactProperty : int { AddNumber = 107, MergeVcardContact = 108, VcardContactNotNew = 109 };

Ulm::Contacts::IContact* asContact(QObject* object)
{
    return qobject_cast<Ulm::Contacts::IContact*>(object);
}

} // namespace

// ---- Selection reactions ----

QList<Ulm::Actions::Source*> MainWindow::sourcesOf(const QItemSelection& selection, int role)
{
    // A selection lists its ranges in the order they were made, not in list order. Sorting by row
    // makes the sources follow the list: rows picked as 5, 2, 3 come out as 2, 3, 5.
    QModelIndexList indexes = selection.indexes();
    std::stable_sort(indexes.begin(), indexes.end(),
                     [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<Ulm::Actions::Source*> sources;
    for (const QModelIndex& index : qAsConst(indexes)) {
        const QVariant data = index.data(role);
        QObject* object = data.value<QObject*>();
        if (!object)
            object = qvariant_cast<QObject*>(data);
        // Items that are not action sources, null ones included, are dropped here. The result can
        // be shorter than the selection but never holds a null, which is why the callers use its
        // entries unchecked.
        if (auto* source = dynamic_cast<Ulm::Actions::Source*>(object))
            sources << source;
    }
    return sources;
}

// True means at least one number was long enough and was sent, not that an answer came.
// requestTimelineCapabilities() relies on false to know that it must try the entry's addresses
// instead.
bool MainWindow::requestContactCapabilities(const Ulm::Contacts::IContact* contact)
{
    Ulm::Sessions::TundraSipSession* sip = m_Session ? m_Session->sipSession() : nullptr;
    if (!contact || !sip)
        return false;
    bool requested = false;
    for (const QString& number : contact->getTypedPhoneNumbers()) {
        if (number.size() < kMinimumCapabilityNumberLength)
            continue;
        sip->requestCapabilityForPhone(number);
        requested = true;
    }
    return requested;
}

void MainWindow::requestTimelineCapabilities(const QList<Ulm::Actions::Source*>& selected)
{
    Ulm::Sessions::TundraSipSession* sip = m_Session ? m_Session->sipSession() : nullptr;
    for (Ulm::Actions::Source* source : selected) {
        auto* entry = dynamic_cast<Ulm::Models::TimelineEntry*>(source);
        if (!entry)
            continue;
        Ulm::Contacts::IContact* contact = entry->getContact();
        if (entry->getType() == 1) {
            qCInfo(appUi) << "Capability check";
            requestContactCapabilities(contact);
        }
        // Entries of other source types are finished at this point; only type 9 goes on to the
        // address fallback.
        if (entry->getSourceType() != 9)
            continue;
        qCInfo(appUi) << "Capability check";
        // The addresses are a second choice, used when the contact is missing or has no number
        // that is long enough. Without a SIP session there is nobody to ask.
        if (requestContactCapabilities(contact) || !sip)
            continue;
        QStringList addresses = entry->getAddresses();
        // The entry's own addresses take precedence; the contact's are used only when the entry
        // has none.
        if (addresses.isEmpty() && contact)
            addresses = contact->getAddresses();
        // Cuts the user part out of each SIP address. "sip:5550100123@host" loses the scheme, is
        // cut at the "@" and leaves "5550100123", whose 10 characters just pass. "sip:1234@host"
        // leaves 4 and is skipped, as is an address without "@".
        for (const QString& address : qAsConst(addresses)) {
            if (!address.contains(QLatin1String("sip:"), Qt::CaseInsensitive))
                continue;
            QString user = address;
            user.remove(QStringLiteral("sip:"), Qt::CaseInsensitive);
            const int at = user.indexOf(QLatin1Char('@'));
            if (at < 0)
                continue;
            user.truncate(at);
            if (user.size() >= kMinimumCapabilityNumberLength)
                sip->requestCapabilityForPhone(user);
        }
    }
}

// Clears only the highlighted rows. The actions of the active communications live in
// m_ActiveCommsSourceComposite, which callers reset themselves when those should go as well.
void MainWindow::clearActiveCommsSelection()
{
    if (m_ActiveSelectionHandler && m_ActiveSelectionHandler->selectionModel())
        m_ActiveSelectionHandler->selectionModel()->clear();
}

void MainWindow::requestCapabilitiesOfSelected(const QList<Ulm::Actions::Source*>& added)
{
    // Set before the first request goes out, and for any added source, even when none of them
    // turns out to be a contact.
    if (!added.isEmpty() && m_Session)
        m_Session->setCapabilityRequestsPending(true);
    for (Ulm::Actions::Source* source : added) {
        if (source->getSourceType() != Ulm::Actions::Source::ContactSource)
            continue;
        qCInfo(appUi) << "Capability check";
        requestContactCapabilities(dynamic_cast<Ulm::Contacts::IContact*>(source));
    }
}

// Shared by the contact list and the favourites. The two deltas update m_ContactSourceComposite in
// place instead of rebuilding it, and what was added is then asked for its capabilities.
void MainWindow::contactListSelectionChanged(Utils::SelectionHandlerBase* handler, const QItemSelection& selected,
                                             const QItemSelection& deselected)
{
    const QList<Ulm::Actions::Source*> removed = sourcesOf(deselected, Utils::SelectionHandlerBase::ContactRole);
    const QList<Ulm::Actions::Source*> added = sourcesOf(selected, Utils::SelectionHandlerBase::ContactRole);
    // Looks at the handler's whole selection, not at the deltas: deselecting one of three contacts
    // leaves two, so it takes the other branch and removes just that one.
    if (handler->selection().isEmpty()) {
        m_ContactSourceComposite->reset();
    } else {
        // A Ctrl-click adds to the actions of the active communications instead of replacing them.
        if (!(handler->modifiers() & Qt::ControlModifier)) {
            clearActiveCommsSelection();
            m_ActiveCommsSourceComposite->reset();
        }
        // The dial pad's contact must not stay among the sources once real contacts are selected,
        // or actions would apply to it too.
        m_ContactSourceComposite->removeSource(m_DialpadContact.data(), true);
        // Removal comes before adding, so a source that appears in both deltas ends up present.
        m_ContactSourceComposite->removeSources(removed);
        m_ContactSourceComposite->addSources(added);
    }
    requestCapabilitiesOfSelected(added);
}

void MainWindow::contactSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // sender() is set only while a signal is being delivered. A direct call gives null and is
    // stopped by the assertion.
    auto* contactSelectionHandler = qobject_cast<Utils::ContactSelectionHandler*>(sender());
    TESSEL_ASSERT_RETURN(contactSelectionHandler);
    contactListSelectionChanged(contactSelectionHandler, selected, deselected);
    // A call confirmation asked about the previous selection no longer applies.
    if (Dialogs::MessageWindow* confirmation = m_CallConfirmationDialog.data()) {
        // The member is cleared before the dialog is hidden, so code that runs because of the
        // hiding no longer finds it. deleteLater() then waits for the event loop, in case the
        // dialog is still handling an event.
        m_CallConfirmationDialog.clear();
        confirmation->hide();
        confirmation->deleteLater();
    }
}

void MainWindow::favoriteContactSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (m_FavoritesContactSelectionHandler)
        contactListSelectionChanged(m_FavoritesContactSelectionHandler, selected, deselected);
}

// The dial pad's list only asks for the capabilities of what it selects.
void MainWindow::dialerContactSelectionChanged(const QItemSelection& selected, const QItemSelection&)
{
    const QList<Ulm::Actions::Source*> added = sourcesOf(selected, Utils::SelectionHandlerBase::ContactRole);
    requestCapabilitiesOfSelected(added);
}

void MainWindow::conversationSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (!m_ConversationSelectionHandler)
        return;
    const QList<Ulm::Actions::Source*> removed = sourcesOf(deselected, Utils::SelectionHandlerBase::TimelineEntryRole);
    const QList<Ulm::Actions::Source*> added = sourcesOf(selected, Utils::SelectionHandlerBase::TimelineEntryRole);
    // With nothing selected any more only the contact sources are dropped; the selection and
    // actions of the active communications stay as they are.
    if (m_ConversationSelectionHandler->selection().isEmpty()) {
        m_ContactSourceComposite->reset();
        return;
    }
    // Unlike in the contact lists, the Ctrl key makes no difference here: selecting a conversation
    // always replaces the actions of the active communications. No capabilities are requested
    // either.
    clearActiveCommsSelection();
    m_ActiveCommsSourceComposite->reset();
    m_ContactSourceComposite->removeSources(removed);
    m_ContactSourceComposite->addSources(added);
}

void MainWindow::timelineSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    auto* timelineSelectionHandler = qobject_cast<Utils::TimelineSelectionHandler*>(sender());
    TESSEL_ASSERT_RETURN(timelineSelectionHandler);
    const QList<Ulm::Actions::Source*> removed = sourcesOf(deselected, Utils::SelectionHandlerBase::TimelineEntryRole);
    const QList<Ulm::Actions::Source*> added = sourcesOf(selected, Utils::SelectionHandlerBase::TimelineEntryRole);
    if (timelineSelectionHandler->selection().isEmpty()) {
        m_ContactSourceComposite->reset();
        return;
    }
    clearActiveCommsSelection();
    m_ActiveCommsSourceComposite->reset();
    m_ContactSourceComposite->removeSources(removed);
    // A first selection here: nothing of another list stays among the sources.
    if (removed.isEmpty())
        m_ContactSourceComposite->reset();
    m_ContactSourceComposite->addSources(added);
    // Raised before the requests below, in the same order as in requestCapabilitiesOfSelected().
    if (!added.isEmpty() && m_Session)
        m_Session->setCapabilityRequestsPending(true);
    // These sources are timeline entries rather than contacts, so the number has to be found
    // through the entry's contact or its addresses.
    requestTimelineCapabilities(added);
}

void MainWindow::roomsSelectionChanged(int)
{
    clearActiveCommsSelection();
}

// ---- Contact cards ----

Ulm::Contacts::ContactPtr MainWindow::contactPtr(QObject* object) const
{
    // Turns a bare object from QML into the store's shared pointer, so the contact stays alive
    // while a card is being opened. An object of another type, a missing session and a missing
    // store all give an empty pointer, which callers test once.
    auto* contact = qobject_cast<Ulm::Contacts::IContact*>(object);
    const QSharedPointer<Ulm::Contacts::Contacts> store = m_Session ? m_Session->contactsManager() : nullptr;
    return contact && store ? store->getContactPtr(contact) : Ulm::Contacts::ContactPtr();
}

void MainWindow::requestContactCard(const Ulm::Contacts::ContactPtr& contact, bool edit, bool isNew, int arg)
{
    // Without a session or controller the request is dropped silently. The contact may be empty:
    // addContactTriggered() passes an empty one on purpose.
    if (Ulm::Controllers::CommsSessionController* controller = m_Session ? m_Session->commsSessionController() : nullptr)
        controller->showContactCard(contact, edit, isNew, arg);
}

void MainWindow::showOwnContactCard()
{
    TESSEL_ASSERT_RETURN(m_Session);
    const QSharedPointer<Ulm::Contacts::Contacts> store = m_Session->contactsManager();
    if (!store)
        return;
    // The contact at 0 is the one treated as the user's own.
    if (const Ulm::Contacts::ContactPtr own = store->getContactPtr(store->getContact(0)))
        requestContactCard(own, false, false);
}

void MainWindow::setDefaultNumber(QObject* object, int key, int index)
{
    Ulm::Contacts::IContact* contact = asContact(object);
    if (!contact)
        return;
    QString number;
    // A negative key or index skips the search and hands over an empty number. A search that finds
    // nothing returns early instead, so a wrong key 2, index 0 logs a warning and leaves the
    // present default alone.
    if (key >= 0 && index >= 0) {
        // The loop does not stop at a match, so if two entries share key and index the last one
        // counts.
        for (const QVariant& entry : contact->phoneNumbers()) {
            const QVariantMap item = entry.toMap();
            if (item.value(QStringLiteral("key")).toInt() == key && item.value(QStringLiteral("index")).toInt() == index)
                number = item.value(QStringLiteral("number")).toString();
        }
        if (number.isEmpty()) {
            qCWarning(appUi).noquote() << QStringLiteral("setDefaultNumber: no number at key %1 index %2").arg(key).arg(index);
            return;
        }
    }
    contact->setDefaultPhoneNumber(number);
}

void MainWindow::setFavorite(QObject* object, bool favorite)
{
    // The contact alone is not enough: the change goes through the store, by id, so both must be
    // there.
    Ulm::Contacts::IContact* contact = asContact(object);
    QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session ? m_Session->contactsManager() : nullptr;
    if (!contact || !contacts)
        return;
    // The store's lists (the favourites among them) follow the change.
    if (favorite)
        contacts->addFavourite(contact->getId());
    else
        contacts->removeFavourite(contact->getId());
}

void MainWindow::krwShowContactCard(QObject* contact, bool edit)
{
    if (const Ulm::Contacts::ContactPtr shown = contactPtr(contact))
        requestContactCard(shown, edit, false);
}

void MainWindow::krwShowContactCardForAddExistingContact(QObject* contact, QString number)
{
    const Ulm::Contacts::ContactPtr shown = contactPtr(contact);
    if (!shown)
        return;
    // An invalid number opens no card at all, rather than a card without the number.
    if (!Ulm::Utils::PhoneNumberParser::isValidPhoneNumber(number)) {
        qCDebug(appUi) << "Number is not valid" << number;
        return;
    }
    // The number travels as a property of the contact, not as an argument, so it has to be set
    // before the card is opened for editing.
    shown->setPropertyValue(AddNumber, number);
    requestContactCard(shown, true, false);
}

void MainWindow::addNewContact(QString searchText)
{
    // Nothing to fill in: no card (blank text as well as empty).
    if (searchText.trimmed().isEmpty())
        return;
    const QSharedPointer<Ulm::Contacts::Contacts> store = m_Session ? m_Session->contactsManager() : nullptr;
    if (!store)
        return;
    const Ulm::Contacts::ContactPtr contact = store->createContact(-1);
    if (!contact)
        return;
    // The whole text becomes either the number or the name, never both. Trimming was only for the
    // blank test: " Ann " is stored with its spaces.
    if (Ulm::Utils::PhoneNumberParser::isValidPhoneNumber(searchText))
        contact->setPhoneNumbers(QStringList{searchText});
    else
        contact->setName(searchText);
    requestContactCard(contact, false, true);
}

void MainWindow::showDuplicateContactDialog(const QString& name)
{
    using namespace Ulm::KrwDialog;
    // The name goes into the dialog's text. addContactTriggered() gives the similar contact's
    // display name, mergeContact() an empty one.
    const QMap<DialogKey, QString> info = getKrwDialogInfo(kDuplicateContactDialog, name);
    showKorvelDialog(kDuplicateContactDialog, this, info.value(Title), info.value(Text), info.value(ConfirmButton),
                     info.value(CancelButton), info.value(Icon), kDuplicateDialogIconWidth,
                     kDuplicateDialogIconHeight);
}

void MainWindow::mergeContact(QObject* theContact, QObject* vcfTempContact)
{
    // Both are held until the card has them.
    const Ulm::Contacts::ContactPtr existing = contactPtr(theContact);
    const Ulm::Contacts::ContactPtr fromCard = contactPtr(vcfTempContact);
    const QSharedPointer<Ulm::Contacts::Contacts> store = m_Session ? m_Session->contactsManager() : nullptr;
    if (!existing || !fromCard || !store)
        return;
    // Only the properties the store names for vCards are compared. If they match there is nothing
    // to merge, so the user gets the duplicate dialog and the existing contact is left untouched.
    if (store->isSimilarContact(fromCard, existing, store->getPropertyKeysToCompareVcfContacts())) {
        showDuplicateContactDialog(QString());
        return;
    }
    // Only the id of the vCard's contact is handed on, and the existing contact's own data is not
    // changed here; the card opens in edit mode for that.
    existing->setPropertyValue(MergeVcardContact, fromCard->getIntId());
    requestContactCard(existing, true, false);
}

void MainWindow::addCallLogEntryToContact(QObject* contact)
{
    const QSharedPointer<Ulm::Contacts::Contacts> store = m_Session ? m_Session->contactsManager() : nullptr;
    if (const Ulm::Contacts::ContactPtr added = contactPtr(contact); added && store)
        store->addContact(added, true, false, true);
    // Emitted even when nothing was added, so the chat thread is deselected either way.
    emit clearChatThreadSelection();
}

void MainWindow::onAddToExistingContact(QObject* contact)
{
    auto* entry = qobject_cast<Ulm::Contacts::IContact*>(contact);
    if (!entry)
        return;
    qCInfo(appUi) << "Adding to exiting Contact";
    // Each usable number gets its own pair of signals: an entry with two numbers and one empty
    // value emits addNumberToExistingContact() twice.
    for (const QVariant& callable : entry->getCallableEntries()) {
        const QString number = callable.toMap().value(QStringLiteral("callablePhoneNumber")).toString();
        if (number.isEmpty()) {
            qCInfo(appUi) << "Number not found";
            continue;
        }
        emit addNumberToExistingContact(number);
        emit clearChatThreadSelection();
    }
}

// ---- vCard attachments of chats ----

Ulm::Contacts::IContact* MainWindow::vcfConvertToTempContact(QString attachmentId)
{
    Ulm::Controllers::KrwChatController* chats = m_Session ? m_Session->krwChatController() : nullptr;
    Ulm::Communications::KrMessageHandler* messages = chats ? chats->getChatMessageHandler() : nullptr;
    // A handler can only have come from a session, so past this test m_Session is used without
    // another check.
    if (!messages)
        return nullptr;
    const KorvelMessaging::Data::KrAttachment attachment = messages->getAttachment(attachmentId);
    const QByteArray content = messages->getAttachmentContent(attachmentId);
    Ulm::Contacts::ContactPtr contact;
    {
        Ulm::Controllers::KrChat::KrwVcard converter(m_Session->contactsManager());
        contact = converter.convertToContact(attachment, content);
    }
    if (!contact)
        return nullptr;
    // The store keeps the contact; QML only borrows it.
    QQmlEngine::setObjectOwnership(contact.data(), QQmlEngine::CppOwnership);
    // The local shared pointer ends here, so the bare pointer is valid only as long as the store
    // holds the contact. C++ callers turn it back into a shared pointer with contactPtr() before
    // opening a card.
    return contact.data();
}

void MainWindow::vcfAddToExistingContact(QString attachmentId)
{
    // Without a message handler nothing happens at all. With one, the chat thread is deselected
    // below even if the attachment could not be converted.
    if (!m_Session || !m_Session->krwChatController() || !m_Session->krwChatController()->getChatMessageHandler())
        return;
    if (Ulm::Contacts::IContact* contact = vcfConvertToTempContact(attachmentId))
        emit addContactToExistingContact(contact);
    emit clearChatThreadSelection();
}

void MainWindow::vcfViewAsContactCard(QString attachmentId)
{
    if (!m_Session || !m_Session->krwChatController() || !m_Session->krwChatController()->getChatMessageHandler())
        return;
    // A failed conversion gives null, which contactPtr() turns into an empty pointer, so no card
    // opens.
    if (const Ulm::Contacts::ContactPtr contact = contactPtr(vcfConvertToTempContact(attachmentId)))
        requestContactCard(contact, false, false);
    emit clearChatThreadSelection();
}

void MainWindow::vcfSaveAsNewContact(QString attachmentId)
{
    if (!m_Session || !m_Session->krwChatController() || !m_Session->krwChatController()->getChatMessageHandler())
        return;
    if (const Ulm::Contacts::ContactPtr contact = contactPtr(vcfConvertToTempContact(attachmentId))) {
        // Set before the card is requested, which is opened as new here, whereas
        // vcfViewAsContactCard() opens the same contact for viewing.
        contact->setPropertyValue(VcardContactNotNew, false);
        requestContactCard(contact, false, true);
    }
    emit clearChatThreadSelection();
}

void MainWindow::saveAsVcfFile(QString attachmentId)
{
    Ulm::Controllers::KrwChatController* chats = m_Session ? m_Session->krwChatController() : nullptr;
    Ulm::Communications::KrMessageHandler* messages = chats ? chats->getChatMessageHandler() : nullptr;
    if (!messages)
        return;
    const KorvelMessaging::Data::KrAttachment attachment = messages->getAttachment(attachmentId);
    Ulm::Controllers::KrChat::KrwVcard converter(m_Session->contactsManager());
    // The target is the download folder from the user's settings; the user is not asked for a
    // place.
    converter.saveAsFile(attachment, Ulm::Setting::Settings::getKrwAttachmentDownloadLocation(userData()));
}

void MainWindow::krwshareContact(QString chatId, bool isGroupChat, QObject* contact)
{
    auto* shared = qobject_cast<Ulm::Contacts::IContact*>(contact);
    Ulm::Controllers::KrwChatController* chats = m_Session ? m_Session->krwChatController() : nullptr;
    if (!shared || !chats || !chats->getChatMessageHandler())
        return;
    // An empty id stands for the chat that is currently active. isGroupChat is still taken from
    // the caller, so it has to fit that chat.
    if (chatId.isEmpty())
        chatId = chats->getCurrentActiveChatId();
    if (Ulm::Controllers::KrwChat* chat = chats->getKrwChat(chatId, isGroupChat ? 1 : 0))
        chat->shareContact(shared);
}

bool MainWindow::hasGroups() const
{
    // Without a session or store the answer is false, the same as for a store without groups.
    const QSharedPointer<Ulm::Contacts::Contacts> store = m_Session ? m_Session->contactsManager() : nullptr;
    return store && !store->groupList(false).isEmpty();
}

// ---- Menu and keyboard triggers ----

void MainWindow::addContactTriggered()
{
    const QSharedPointer<Ulm::Contacts::Contacts> store = m_Session ? m_Session->contactsManager() : nullptr;
    // Stays false until a selected directory contact is found in the store; it decides whether the
    // empty card is opened at the end.
    bool qualified = false;
    if (m_ContactSelectionHandler && store) {
        for (QObject* object : m_ContactSelectionHandler->selection()) {
            auto* contact = qobject_cast<Ulm::Contacts::IContact*>(object);
            if (!contact || !contact->isFromDirectory())
                continue;
            const Ulm::Contacts::ContactPtr found = store->getContactPtr(contact);
            if (!found)
                continue;
            // Set before the duplicate check, so a contact that only leads to the dialog still
            // counts. With two directory contacts selected, one of them a duplicate, the user gets
            // one dialog and one card, but no empty card.
            qualified = true;
            if (const Ulm::Contacts::ContactPtr similar = store->getSimilarContact(found, false))
                showDuplicateContactDialog(similar->getDisplayName());
            else
                requestContactCard(found, false, false, 0);
        }
    }
    // Nothing suitable was selected, so the card opens without a contact. This is also the way
    // taken when there is no selection handler or store.
    if (!qualified)
        requestContactCard(Ulm::Contacts::ContactPtr(), false, false, 0);
}

void MainWindow::onOpenLinkInTab(QString s)
{
    // The window manager opens web addresses (http, https) only.
    if (m_CommsWindowManager)
        m_CommsWindowManager->openTabWebView(s);
}

void MainWindow::selectFirst()
{
    if (!m_SearchManager)
        return;
    // The search manager's current handler decides which list is meant; if it is not a selection
    // handler, nothing is selected.
    if (auto* handler = qobject_cast<Utils::SelectionHandlerBase*>(m_SearchManager->getSelectionHandler()))
        handler->selectFirst();
}

void MainWindow::triggerDeleteAction(int key_code)
{
    // Other keys, Backspace among them, are ignored.
    if (key_code == Qt::Key_Delete)
        removeContactsTriggered();
}

QString MainWindow::removalQuestion(const QList<QObject*>& contacts)
{
    // Any count but one gets the general question, an empty list included.
    if (contacts.size() != 1)
        return tr("Are you sure you want to remove the selected contacts from your contact list?");
    auto* contact = qobject_cast<Ulm::Contacts::IContact*>(contacts.first());
    QString name = contact ? contact->getDisplayName() : QString();
    // A name of 30 code units is kept whole; one of 35 is cut to 30 and becomes 33 long with the
    // dots.
    if (name.size() > kRemovalNameLength) {
        int cut = kRemovalNameLength;
        // A character written as two code units stays whole.
        if (name.at(cut - 1).isHighSurrogate())
            --cut;
        name = name.left(cut) + QStringLiteral("...");
    }
    return tr("Are you sure you want to remove %1 from your contact list?").arg(name);
}

} // namespace QML
