// Starting calls and chats from the main window: numbers resolved to contacts, temporary contacts
// for numbers no contact holds, the numbers that are refused, and the core actions triggered.
#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/hx2/TraceScope.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/KrwChatController.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/Search/SearchManager.h"

#include <QQmlEngine>
#include <QQuickItem>

namespace QML {
namespace {

using Ulm::Actions::Action;
using Ulm::Actions::ActionData;

// The key under which a temporary contact holds its number, and the dial-pad contact's key.
constexpr int kTemporaryNumberKey = 90;
constexpr int kDialpadNumberKey = 27;
constexpr int kOneToOneChat = 0;
constexpr int kGroupChat = 1;

Ulm::Contacts::IContact* asContact(QObject* object)
{
    return qobject_cast<Ulm::Contacts::IContact*>(object);
}

// A favourite's default number as the key and index of the contact's property that holds it; null
// when the object is no contact or has no default number.
Ulm::Contacts::IContact* favoriteDefaultNumber(QObject* object, int& key, int& index)
{
    // On null the caller's key and index stay as they were preset, so they may be used only after
    // the result has been checked.
    Ulm::Contacts::IContact* contact = asContact(object);
    const QString number = contact ? contact->defaultPhoneNumber() : QString();
    if (number.isEmpty())
        return nullptr;
    contact->getPropertyKeyAndIndexForNumber(number, key, index);
    return contact;
}

// The action data names a number by its place in a contact, not by its digits. It means something
// only together with the contact that is the provider's action source, which
// triggerContactAction() sets first.
ActionData contactActionData(int id, int key, int index)
{
    ActionData data(id);
    data.setContactPropertyType(key);
    data.setContactPropertyTypeIndex(index);
    return data;
}

void logUnresolvedNumber(const QString& number, int key, int index)
{
    qCCritical(appUi).noquote() << "Property Key and propertyKeyIndex is 0" + number;
    qCCritical(appUi) << "Property Key is:" << key;
    qCCritical(appUi) << "property index is:" << index;
}

} // namespace

// Builds what the other methods here rest on: the sources, the status bar provider, the dial-pad
// contact and the contact actions provider. Without the last one triggerContactAction() returns at
// once, and no call or chat starts through it.
void MainWindow::setupActionSources()
{
    QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session ? m_Session->contactsManager() : nullptr;
    // The address of contact 0 goes into the source for active communications. Without contacts an
    // empty address is used, and the setup goes on.
    Ulm::Contacts::IContact* own = contacts ? contacts->getContact(0) : nullptr;
    m_ActiveCommsSourceComposite.reset(
            new Ulm::Actions::ActiveCommsSourceComposite(config(), own ? own->getAddress() : QString(), this));
    m_ContactSourceComposite.reset(new Ulm::Actions::ContactSourceComposite(config(), this));
    createStatusBarActionProvider();
    // The source has to exist before it is handed over, so m_ContactSourceComposite is created
    // above.
    if (m_StatusBarActionsProvider)
        m_StatusBarActionsProvider->setActionSource(m_ContactSourceComposite.get());
    if (contacts) {
        // One contact is kept for the dial pad and reused: setDialpadLastDialedNumber() rewrites
        // its number with each change.
        m_DialpadContact = contacts->createContact(-1);
        if (m_DialpadContact)
            m_DialpadContact->setTemporary(true);
    }
    if (m_Factory)
        m_ContactActionsProvider = m_Factory->createActionsProvider(this, true, nullptr);
    if (!m_ContactActionsProvider)
        return;
    using Id = Action::Id;
    m_ContactActionsProvider->setAcceptedActions(
            {Id(3), Id(4), Id(6), Id(5), Id(18), Id(19), Id(34), Id(35), Id(36)}, false);
    using ProviderAction = void (MainWindow::*)(Ulm::Actions::ActionData&, Ulm::Actions::Source&);
    // commActionTriggered() is overloaded, and the cast picks the version whose parameters match
    // the signal. That version drops the source and calls the other.
    ULM_CONNECT(m_ContactActionsProvider.data(), &Ulm::Actions::Provider::actionTriggered, this,
                static_cast<ProviderAction>(&MainWindow::commActionTriggered));
}

// The common end of the calls and chats started here. The source is set before the action is
// fetched and triggered, because the action works on the provider's current source.
void MainWindow::triggerContactAction(QObject* object, ActionData data)
{
    if (!m_ContactActionsProvider)
        return;
    // An object that is no contact leaves the source unchanged, for instance the contact that
    // krwSetCallModalContact() chose.
    if (Ulm::Contacts::IContact* contact = asContact(object))
        m_ContactActionsProvider->setActionSource(contact);
    // An id the provider does not know gives null, and nothing is triggered.
    if (Action* action = m_ContactActionsProvider->getActionById(Action::Id(data.getId())))
        action->trigger(ActionData(data));
}

bool MainWindow::isPremiumCode(const QString& number) const
{
    // Without a configuration no number counts as premium, and the chat methods then refuse none
    // for that reason.
    Ulm::Configuration::Config* configuration = config();
    return configuration && configuration->isPremiumCode(number);
}

void MainWindow::startCall(QObject* contact, int key, int index, bool video)
{
    triggerContactAction(contact, contactActionData(video ? Action::VideoCall : Action::AudioCall, key, index));
}

void MainWindow::krwInitiateCall(QObject* contact, int contactPropertyKey, int contactPropertyKeyIndex)
{
    startCall(contact, contactPropertyKey, contactPropertyKeyIndex, false);
}

void MainWindow::krwInitiateVideoCall(QObject* contact, int contactPropertyKey, int contactPropertyKeyIndex)
{
    startCall(contact, contactPropertyKey, contactPropertyKeyIndex, true);
}

void MainWindow::startCallWithNumber(QObject* object, const QString& number, bool video)
{
    Ulm::Contacts::IContact* contact = asContact(object);
    // An object of another class and a null object are both caught here, before the contact is
    // used.
    if (!contact || number.isEmpty()) {
        qCDebug(appUi).noquote() << "Not valid contact or phone number: " + number;
        return;
    }
    int key = 0;
    int index = 0;
    // Turns the number into the key and index that startCall() takes, so a call by number and a
    // call by property share one path from here on.
    contact->getPropertyKeyAndIndexForNumber(number, key, index);
    startCall(contact, key, index, video);
}

void MainWindow::krwInitiateCall(QObject* contact, QString phoneNumber)
{
    startCallWithNumber(contact, phoneNumber, false);
}

void MainWindow::krwInitiateVideoCall(QObject* contact, QString phoneNumber)
{
    startCallWithNumber(contact, phoneNumber, true);
}

void MainWindow::krwInitiateChat(QObject* object, int contactPropertyKey, int contactPropertyKeyIndex)
{
    QString number;
    if (Ulm::Contacts::IContact* contact = asContact(object)) {
        number = contact->getPropertyText(contactPropertyKey, contactPropertyKeyIndex);
        // Both refusals come before the view changes: a blank or premium number leaves the user on
        // the current page, with the current selection.
        if (number.isEmpty()) {
            qCInfo(appUi).noquote() << "Skipped initiating Chat for Blank Number:" + number;
            return;
        }
        if (isPremiumCode(number)) {
            qCInfo(appUi).noquote() << "Skipped initiating Chat for Premium Number:" + number;
            return;
        }
    }
    showChatHistory();
    markHistorySelection(number);
    // The chat goes to the number at this key and index. The text read above only serves the
    // checks and the selection in the history.
    ActionData data = contactActionData(Action::Chat, contactPropertyKey, contactPropertyKeyIndex);
    data.setChatType(kOneToOneChat);
    triggerContactAction(object, data);
}

void MainWindow::krwInitiateCallWithFavoriteContact(QObject* object)
{
    int key = -1;
    int index = -1;
    // The integer arguments select the overload that takes key and index, so the number is not
    // looked up a second time.
    if (Ulm::Contacts::IContact* contact = favoriteDefaultNumber(object, key, index))
        krwInitiateCall(contact, key, index);
}

void MainWindow::krwInitiateVideoCallWithFavoriteContact(QObject* object)
{
    int key = -1;
    int index = -1;
    if (Ulm::Contacts::IContact* contact = favoriteDefaultNumber(object, key, index))
        krwInitiateVideoCall(contact, key, index);
}

void MainWindow::krwInitiateChatWithFavoriteContact(QObject* object)
{
    int key = -1;
    int index = -1;
    if (Ulm::Contacts::IContact* contact = favoriteDefaultNumber(object, key, index))
        krwInitiateChat(contact, key, index);
}

QString MainWindow::krwGetContactPhoneNumber(QObject* object, int contactPropertyKey, int contactPropertyKeyIndex,
                                             bool includePremiumCode)
{
    Ulm::Contacts::IContact* contact = asContact(object);
    // No contact, a blank number and an excluded premium number all give an empty string. The
    // caller cannot tell them apart; only the log names the last two.
    if (!contact)
        return QString();
    const QString number = contact->getPropertyText(contactPropertyKey, contactPropertyKeyIndex);
    if (number.isEmpty()) {
        qCInfo(appUi).noquote() << "Skipped initiating Chat for Blank Number:" + number;
        return QString();
    }
    if (!includePremiumCode && isPremiumCode(number)) {
        qCInfo(appUi).noquote() << "Skipped initiating Chat for Premium Number:" + number;
        return QString();
    }
    return number;
}

QString MainWindow::krwGetContactPhoneNumber(QObject* contact, int contactPropertyKey, int contactPropertyKeyIndex)
{
    // Premium numbers are included by default. A caller that wants them left out has to use the
    // overload with four arguments.
    return krwGetContactPhoneNumber(contact, contactPropertyKey, contactPropertyKeyIndex, true);
}

// Chooses the contact without starting anything. A later triggerContactAction() with an object
// that is no contact then acts on this one.
void MainWindow::krwSetCallModalContact(QObject* object)
{
    Ulm::Contacts::IContact* contact = asContact(object);
    if (contact && m_ContactActionsProvider)
        m_ContactActionsProvider->setActionSource(contact);
}

void MainWindow::callEnteredNumber(const QString& number, bool video)
{
    if (number.isEmpty())
        return;
    QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session ? m_Session->contactsManager() : nullptr;
    if (!contacts)
        return;
    // A stored contact comes first, so the call runs under the known person. A temporary contact
    // is made only when no contact holds the number.
    if (Ulm::Contacts::ContactPtr found = contacts->getContactByPhoneNumberKorvel(number, false)) {
        int key = 0;
        int index = 0;
        found->getPropertyKeyAndIndexForNumber(number, key, index);
        // A negative index means that the contact found does not list the number after all. No
        // call is made, as it could not name the number to dial.
        if (index < 0) {
            qCDebug(appUi) << "Something wrong with Contact or Contact Search: " << index;
            return;
        }
        startCall(found.data(), key, index, video);
        return;
    }
    Ulm::Contacts::ContactPtr temporary = contacts->createAndAddTemporaryContact();
    if (!temporary)
        return;
    // The number must be in place before the call starts: the action data carries only this key
    // and index 0, the single entry of the list.
    temporary->setPropertyValue(kTemporaryNumberKey, QStringList(number));
    m_TemporaryContacts << temporary;
    startCall(temporary.data(), kTemporaryNumberKey, 0, video);
}

void MainWindow::krwCallEnteredNumber(QString number)
{
    callEnteredNumber(number, false);
}

void MainWindow::krwVideoCallEnteredNumber(QString number)
{
    callEnteredNumber(number, true);
}

// Gives the stored contact that holds the number, or a new temporary one. Null comes back only
// without a contacts store or when creation fails. The number is not checked for being empty, so
// callers do that where it matters.
Ulm::Contacts::ContactPtr MainWindow::contactOrTemporaryFor(const QString& number)
{
    QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session ? m_Session->contactsManager() : nullptr;
    if (!contacts)
        return nullptr;
    if (Ulm::Contacts::ContactPtr found = contacts->getContactByPhoneNumberKorvel(number, false))
        return found;
    Ulm::Contacts::ContactPtr temporary = contacts->createContact(-1);
    if (!temporary)
        return nullptr;
    // createContact() is used here, not createAndAddTemporaryContact(), so the mark as temporary
    // is set by hand. onCallContactSynchronized() looks at that mark.
    temporary->setTemporary(true);
    temporary->setPropertyValue(kTemporaryNumberKey, QStringList(number));
    m_TemporaryContacts << temporary;
    return temporary;
}

Ulm::Contacts::IContact* MainWindow::getContactForNumber(QString number)
{
    QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session ? m_Session->contactsManager() : nullptr;
    if (number.isEmpty() || !contacts)
        return nullptr;
    // The contacts store owns its contacts: QML, which gets them from here, must never delete one.
    if (Ulm::Contacts::ContactPtr found = contacts->getContactByPhoneNumberKorvel(number, false)) {
        QQmlEngine::setObjectOwnership(found.data(), QQmlEngine::CppOwnership);
        return found.data();
    }
    qCInfo(appUi) << "Creating temporary Contact";
    // The lookup above found nothing, so this normally takes the helper's second half and creates
    // the contact.
    Ulm::Contacts::ContactPtr temporary = contactOrTemporaryFor(number);
    if (!temporary)
        return nullptr;
    // A temporary contact has no name of its own, so the number stands in for it wherever the
    // display name is shown.
    temporary->setDisplayName(number);
    QQmlEngine::setObjectOwnership(temporary.data(), QQmlEngine::CppOwnership);
    return temporary.data();
}

void MainWindow::krwInitiateChatWithNumber(QString number)
{
    // A null result needs no check here: the overload below logs the missing contact and returns.
    Ulm::Contacts::ContactPtr contact = contactOrTemporaryFor(number);
    krwInitiateChatWithNumber(contact.data(), number);
}

void MainWindow::krwInitiateChatWithNumber(QObject* object, QString number)
{
    // The premium check comes first, so a refused number changes neither the selection nor the
    // view.
    if (isPremiumCode(number)) {
        qCInfo(appUi).noquote() << "Skipped initiating Chat for Premium Number:" + number;
        return;
    }
    // Runs before the contact is checked: the number is marked in the history even when the chat
    // cannot be started afterwards.
    markHistorySelection(number);
    Ulm::Contacts::IContact* contact = asContact(object);
    if (!contact) {
        qCCritical(appUi).noquote() << "======Contact Not found ======" + number;
        return;
    }
    int key = 0;
    int index = 0;
    // The index decides whether the contact holds the number. Key and index both start at 0, so an
    // index below 0 can only come from this call.
    contact->getPropertyKeyAndIndexForNumber(number, key, index);
    if (index < 0) {
        logUnresolvedNumber(number, key, index);
        return;
    }
    QQuickItem* activeView = rootObject() ? rootObject()->findChild<QQuickItem*>(QStringLiteral("activeView")) : nullptr;
    // Switches the view only when another one is showing. Without a root object or an item of that
    // name the step is skipped, and the chat still starts.
    if (activeView && activeView->state() != QLatin1String("chatHistoryView"))
        showChatHistory();
    Ulm::Controllers::KrwChatController* chats = m_Session ? m_Session->krwChatController() : nullptr;
    // The conversation is found by its number and marked as read before the chat opens, since
    // opening it here shows the messages to the user.
    if (Ulm::Communications::KrMessageHandler* messages = chats ? chats->getChatMessageHandler() : nullptr)
        messages->markAllMessagesReadForConversation(messages->getConversationId(number));
    krwInitiateChat(contact, key, index);
}

void MainWindow::krwInitiateChatWithNumbers(QObject* contact, QStringList numbers)
{
    if (!m_Session || !m_Session->krwChatController())
        return;
    // The value flips with every request, so each signal comes with a changed value.
    m_ShowChatProgressBar = !m_ShowChatProgressBar;
    emit showChatProgressBarChanged();
    // A row of a number that no stored contact holds may come without a contact: the numbers
    // alone find their holders or temporary contacts.
    if (!asContact(contact))
        krwInitiateChatWithNumbers(numbers);
    else if (numbers.size() == 1)
        krwInitiateChatWithNumber(contact, numbers.first());
    else
        krwInitiateChatWithNumbers(numbers);
}

void MainWindow::krwInitiateChatWithNumbers(QStringList numbers)
{
    if (numbers.isEmpty()) {
        qCCritical(appUi) << "No number selected";
        return;
    }
    // A single number becomes a one-to-one chat, with the premium check of that path. Two or more
    // go on to the group below.
    if (numbers.size() == 1) {
        krwInitiateChatWithNumber(numbers.first());
        return;
    }
    QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session ? m_Session->contactsManager() : nullptr;
    QList<Ulm::Actions::GroupChatEntry> group;
    Ulm::Contacts::ContactPtr first;
    for (const QString& number : numbers) {
        Ulm::Contacts::ContactPtr contact = contacts ? contacts->getContactByPhoneNumberKorvel(number, false) : nullptr;
        // Each number without a stored contact gets its own temporary one. The numbers are not
        // compared, so the same number given twice makes two entries.
        if (!contact && contacts) {
            contact = contacts->createAndAddTemporaryContact();
            if (contact) {
                qCInfo(appUi) << "Contact created " << contact->getIntId();
                contact->setPropertyValue(kTemporaryNumberKey, QStringList(number));
                m_TemporaryContacts << contact;
            }
        }
        if (!contact) {
            qCCritical(appUi) << "======Contact Not found ======";
            // The loop goes on after a failure, so the log shows every number without a contact.
            // The count after the loop then stops the chat.
            continue;
        }
        int key = 0;
        int index = 0;
        contact->getPropertyKeyAndIndexForNumber(number, key, index);
        // The provider takes one contact as its source, and the first one serves. The members
        // themselves travel in the group list, by contact id, key and index.
        if (!first)
            first = contact;
        group << Ulm::Actions::GroupChatEntry{contact->getIntId(), key, index};
        qCInfo(appUi) << "Contact id " << contact->getIntId();
    }
    // All or nothing: with three numbers and two entries no chat starts, so nobody is left out
    // unnoticed. The view has not changed at this point.
    if (group.size() < numbers.size()) {
        qCCritical(appUi) << "======Contact Not found ======";
        return;
    }
    showChatHistory();
    markHistorySelection(numbers);
    ActionData data(Action::Chat);
    data.setChatType(kGroupChat);
    data.setGroupChatInfo(group);
    triggerContactAction(first.data(), data);
}

// Sends a text without leaving the current page: it triggers the chat action directly and, unlike
// krwInitiateChat(), neither shows the history nor marks a selection.
void MainWindow::sendQuickResponseMessage(QString number, QString message)
{
    if (isPremiumCode(number)) {
        qCInfo(appUi).noquote() << "Skipped initiating Chat for Premium Number:" + number;
        return;
    }
    // What the user wrote stays out of the log (troubleshooting uploads it): only its length.
    qCInfo(appUi).noquote() << QStringLiteral("sendQuickResponseMessage of %1 characters To Number: ").arg(message.size())
                                   + number;
    Ulm::Contacts::ContactPtr contact = contactOrTemporaryFor(number);
    if (!contact) {
        qCCritical(appUi).noquote() << "======Contact Not found ======" + number;
        return;
    }
    int key = 0;
    int index = 0;
    contact->getPropertyKeyAndIndexForNumber(number, key, index);
    // A number the contact does not hold gives an index below 0 (its key stays as preset).
    if (key < 0 || index < 0) {
        logUnresolvedNumber(number, key, index);
        return;
    }
    ActionData data = contactActionData(Action::Chat, key, index);
    data.setChatType(kOneToOneChat);
    // The message travels inside the action data, so the one trigger names both the receiver and
    // the text.
    data.setMessage(message);
    triggerContactAction(contact.data(), data);
}

void MainWindow::handleDefaultAction()
{
    TESSEL_ASSERT_RETURN(m_StatusBarActionsProvider);
    // All three conditions are needed for the confirmation path. In every other case the provider
    // triggers its default action without a question.
    if (Ulm::Setting::Settings::isUCaaSVariant() && m_Session && m_Session->isXmppEnabled()) {
        Action* action = m_StatusBarActionsProvider->getDefaultAction();
        if (!action)
            return;
        // Only these two kinds of call are confirmed first, and the box then triggers the action
        // itself. Any other default action starts at once.
        if (action->getId() == Action::AudioCall || action->getId() == Action::OtherDeviceCall)
            showCallConfirmationDialog(action);
        else
            action->trigger(ActionData(action->getId()));
        return;
    }
    m_StatusBarActionsProvider->triggerDefaultAction();
}

void MainWindow::triggerDefaultAction(QString, bool)
{
    // The arguments are not used: this overload and the next do the same as the one without
    // parameters.
    triggerDefaultAction();
}

void MainWindow::triggerDefaultAction(QString)
{
    triggerDefaultAction();
}

void MainWindow::triggerDefaultAction()
{
    // No question is asked on this path, unlike in handleDefaultAction().
    if (m_StatusBarActionsProvider)
        m_StatusBarActionsProvider->triggerDefaultAction();
}

void MainWindow::setDialpadLastDialedNumber(QString number)
{
    // The property takes the text as typed, while the dial-pad contact below takes the normalised
    // number. The views are told even when there is no dial-pad contact.
    setProperty("dialpadText", number);
    emit lastDialedNumberChanged();
    if (!m_DialpadContact)
        return;
    const QString normalised = Ulm::Utils::PhoneNumberParser::normalizePhoneNumber(number);
    // Text that is not a valid number yet clears the contact's number. Otherwise the contact would
    // still hold the previous one, and an action could use it.
    m_DialpadContact->setPropertyValue(
            kDialpadNumberKey, Ulm::Utils::PhoneNumberParser::isValidPhoneNumber(normalised) ? normalised : QString());
    // The raw text is tested, not the normalised number: anything typed makes the dial-pad contact
    // a source, while empty text adds nothing.
    if (!number.isEmpty() && m_ContactSourceComposite)
        m_ContactSourceComposite->addSource(m_DialpadContact.data(), true);
}

void MainWindow::onCallContactSynchronized(Ulm::Contacts::IContact* contact)
{
    // A stored contact raises no signal here; only a temporary one can change the title this way.
    if (contact && contact->isTemporary())
        emit formCommunicationTitleChangePropertyChanged();
}

void MainWindow::commActionTriggered(Ulm::Actions::ActionData& actionData, Ulm::Actions::Source&)
{
    commActionTriggered(actionData);
}

void MainWindow::commActionTriggered(Ulm::Actions::ActionData& actionData)
{
    Hx::TraceScope trace("AppLogger", "QML::MainWindow::commActionTriggered");
    // Starting a communication ends an active search. Actions of other kinds, and data whose
    // confirm state is 1, leave the search open.
    if (Action::isCommunicationAction(actionData.getId()) && actionData.getConfirmState() != 1 && m_SearchManager
        && m_SearchManager->isActive())
        m_SearchManager->setActive(false);
}


} // namespace QML
