/*
 * Carries out the actions of one session that touch the desktop, the contact store or the search
 * controller, and puts questions to the user before some of them. Each provider created here
 * reports its triggered actions to one dispatcher slot, which reduces the action's source to a
 * list of contacts and works on those. The group slots take another path: they read their target
 * from sender(), so they must be reached through a signal. Most questions are answered by a later
 * signal from the dialog, while contact removal waits for its answer in place. Session, contact
 * store and window manager can each be null, and the methods test for that before they use them.
 */
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/PresenceHelper.h"
#include "outside/ulm/Contacts/Contacts.h"

#include "outside/hx2/TraceScope.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Setting/UserSettings.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/ConfigXML.h"
#include "ui/pc/Providers/MediaAudioHelper.h"
#include "ui/pc/Providers/ProfilePictureHelper.h"
#include "ui/pc/Settings/DefaultApps.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/CommunicationSessionUiHelper.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Functor.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/SessionStateWatcherEnabler.h"
#include "ui/pc/Widgets/InputWidget.h"
#include "ui/pc/libqml/window/Window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QPushButton>
#include <QTimer>

namespace Providers {

using Ulm::Actions::Action;
using Ulm::Contacts::ContactPtr;
using Ulm::Contacts::IContact;

namespace {

constexpr int kConfigSettingsOnly = 0;
// Keys of the user's own settings, read through userSetting(). The bare numbers handed to
// configValue() belong to a different store, the session's configuration, so the two must not be
// mixed.
constexpr int kUserSettingShowProfilePictures = 1;
constexpr int kUserSettingAskBeforeGroupRemoval = 31;
constexpr int kUserSettingAskBeforeContactRemoval = 32;
constexpr int kUserSettingOutlookCalendar = 63;
constexpr int kUserSettingOutlookContacts = 64;
// Property keys given to the search controller; syncContact() picks them by the identities a
// contact has.
constexpr int kPropertyKeyAddress = 43;
constexpr int kPropertyKeySecondIdentity = 56;
constexpr int kMaxShownNameLength = 30;
// Contact ids handed in by a menu item; more is not a user's selection.
constexpr int kMaxContactIds = 10000;

} // namespace

// userSetting() and configValue() are called in the body and read m_Session, which belongs to the
// base class, so they depend on the base constructor having run first.
Factory::Factory(Ulm::Sessions::SessionManagerBase* session, QSharedPointer<Ulm::Contacts::Contacts> contacts,
                 Utils::CommunicationsWindowManager* commsWindowManager, Ulm::Controllers::FtController* ftController)
    : Ulm::Actions::ActionsProviderFactory(session, nullptr)
    , m_Contacts(std::move(contacts))
    , m_FtController(ftController)
    , m_CommsWindowMgr(commsWindowManager)
{
    m_ConfigXml = new ConfigXML(session, this);

    m_ProfilePictureHelper = new ProfilePictureHelper(this, session);
    // With no stored value the default true is passed on, so pictures are shown until the user
    // decides otherwise.
    m_ProfilePictureHelper->setShowProfilePictures(userSetting(kUserSettingShowProfilePictures, true).toBool());

    m_SessionUiHelper = new Utils::CommunicationSessionUiHelper(
        this, session, QPointer<Utils::CommunicationsWindowManager>(commsWindowManager),
        QPointer<Ulm::Actions::CallServicesEnabler>(getCallServicesEnabler()));

    // The audio helper stays null unless one of the two configuration keys is on and the session
    // has an audio handler, so users of getMediaAudioHelper() must expect null.
    if ((configValue(125) || configValue(132)) && session && session->callController()
        && session->callController()->GetMediaHandlerAudio())
        m_MediaAudioHelper = new MediaAudioHelper(session->callController()->GetMediaHandlerAudio(), this);

    if (session && session->getCallSettingsHandler())
        ULM_CONNECT(session->getCallSettingsHandler(), &Ulm::Controllers::CallSettingsHandler::servicesReady, this,
                    &Factory::onCallSettingsServicesReady, Qt::DirectConnection);

    // onCallSettingsServicesReady() uses this pointer without a test, so it has to be set before
    // servicesReady can be emitted.
    m_AvailabilityEnabler = new Utils::AggregationEnabler(this);

    // The presence menu's helper publishes through the user's own presence.
    Ulm::Contacts::OwnContact* own = m_Contacts ? m_Contacts->getOwnContact() : nullptr;
    m_PresenceHelper = new Utils::PresenceHelper(own ? own->getPresence() : nullptr, this);

    // Queued, so the error window is built from the event loop, after the controller code that
    // emitted the signal has returned.
    ULM_CONNECT(session ? session->commsSessionController() : nullptr,
                &Ulm::Controllers::CommsSessionController::groupCommunicationError, this,
                &Factory::cbGroupCommunicationError, Qt::QueuedConnection);

    // The mailto check runs once, while the factory is built; a default mail program changed later
    // is not noticed here.
    if (Ulm::Actions::DefaultEmailAppEnabler* enabler = getDefaultEmailAppEnabler())
        enabler->setDefaultMailApp(Utils::DefaultApps::isDefaultAppSetForProtocol(QStringLiteral("mailto")));
}

Factory::~Factory() = default;

Ulm::Actions::Provider* Factory::createActionsProvider(QObject* parent, bool flag,
                                                       Ulm::Configuration::Config* config) const
{
    Ulm::Actions::Provider* p = Ulm::Actions::ActionsProviderFactory::createActionsProvider(parent, flag, config);
    if (!p)
        return nullptr;
    // The override is const, but the receiving slots change contacts and open dialogs, so the
    // receiver has to be a non-const pointer.
    auto* self = const_cast<Factory*>(this);
    // Both signals pass their arguments by reference. A direct connection runs the slot inside the
    // emit, while the referenced objects still exist; a slot that needs the data later has to copy
    // it.
    ULM_CONNECT(p, &Ulm::Actions::Provider::actionTriggered, self, &Factory::onActionTriggered,
                Qt::DirectConnection);
    ULM_CONNECT(p, &Ulm::Actions::Provider::actionConfirmationRequired, self,
                &Factory::onActionConfirmationRequired, Qt::DirectConnection);
    return p;
}

// One window on top is enough. The dialogs of this class take the result as an argument, so that a
// question does not end up beneath a window that stays in front.
bool Factory::isWindowAlwaysOnTop() const
{
    TESSEL_ASSERT_RETURN_VALUE(m_CommsWindowMgr, false);
    for (QML::Window* window : m_CommsWindowMgr->communicationWindows())
        if (window->alwaysOnTop())
            return true;
    return false;
}

// The store is read at each call and nothing is cached, so a changed setting counts from the next
// question on.
QVariant Factory::userSetting(int key, const QVariant& defaultValue) const
{
    if (!m_Session)
        return defaultValue;
    return Ulm::Setting::UserSettings(m_Session->getUserLocalDataDb()).value(key, defaultValue);
}

// No session or no configuration also gives false, so callers can test a key without checking for
// either first.
bool Factory::configValue(int key) const
{
    return m_Session && m_Session->config() && m_Session->config()->value(key).toBool();
}

// Wraps a raw contact for calls that want a ContactPtr without creating a second owner that would
// delete it.
ContactPtr Factory::sharedContact(IContact* contact) const
{
    if (!contact)
        return {};
    // The address is compared as well as the id, because the store may hold a different object
    // under the same id. In that case the caller's object is the one wrapped.
    if (m_Contacts)
        if (ContactPtr stored = m_Contacts->getContact(contact->getId()); stored && stored.data() == contact)
            return stored;
    // A contact the store does not hold (a search result, a participant): the core keeps it.
    return ContactPtr(contact, [](IContact*) {});
}

// Flattens the different kinds of source into plain contacts; an empty list is a normal result.
// Duplicates are kept: two sessions with the same contact give two entries, and
// onActionTriggered() then finds no single contact to act on.
QList<IContact*> Factory::contactsOf(Ulm::Actions::Source& source) const
{
    QList<IContact*> contacts;
    if (source.getSourceType() == Ulm::Actions::Source::ActiveCommsSource) {
        // The source type decides first. A source of this type that is not a composite gives an
        // empty list, since the branches below are then skipped.
        if (auto* composite = dynamic_cast<Ulm::Actions::ActiveCommsSourceComposite*>(&source)) {
            for (Ulm::Actions::Source* sub : composite->getSources())
                if (auto* session = dynamic_cast<Ulm::Controllers::CommunicationSession*>(sub))
                    if (IContact* contact = session->getContact().data())
                        contacts << contact;
        }
    } else if (auto* composite = dynamic_cast<Ulm::Actions::ContactSourceComposite*>(&source)) {
        // A selection may mix contacts with timeline entries. An entry stands for its contact and
        // is left out when it has none.
        for (Ulm::Actions::Source* sub : composite->getSources()) {
            if (auto* contact = dynamic_cast<IContact*>(sub))
                contacts << contact;
            else if (auto* entry = dynamic_cast<Ulm::Models::TimelineEntry*>(sub); entry && entry->getContact())
                contacts << entry->getContact();
        }
    } else if (auto* contact = dynamic_cast<IContact*>(&source)) {
        contacts << contact;
    } else if (auto* participant = dynamic_cast<Ulm::Data::CommsSessionParticipant*>(&source)) {
        if (IContact* contact = participant->getContact())
            contacts << contact;
    }
    return contacts;
}

// The scheme alone is not enough: a web URL also needs a host and a mailto URL a path, so a bare
// "mailto:" is refused. The scheme is compared in lower case, so "HTTPS" passes as "https".
bool Factory::isOpenableUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
                          || (scheme == QLatin1String("mailto") && !url.path().isEmpty())))
        return true;
    // At most 32 characters of the scheme reach the log, and nothing of the rest of the URL.
    qCWarning(appUi).noquote() << QStringLiteral("Refusing to open a URL of scheme \"%1\"")
                                      .arg(scheme.left(32));
    return false;
}

// Runs inside the provider's emit, so whatever blocks here, such as the question in
// removeContact(), also holds up the code that triggered the action.
void Factory::onActionTriggered(Ulm::Actions::ActionData& actionData, Ulm::Actions::Source& source)
{
    const int id = actionData.getId();
    if (Action::isCommunicationAction(id) || Action::isContactCardAction(id))
        return;

    const QList<IContact*> contacts = contactsOf(source);
    // Set when the source gives exactly one contact. Actions meant for one target test this
    // pointer, so DeleteContact on three selected contacts does nothing, while the favourite
    // actions go through the whole list.
    IContact* contact = contacts.size() == 1 ? contacts.first() : nullptr;

    switch (id) {
    case Action::CopyPhoneNumber: {
        if (!contact)
            break;
        // The action data names which property to copy, so one action id serves the different
        // numbers of a contact.
        const QString value = contact->getPropertyValue(actionData.getContactPropertyType()).toString();
        if (value.isEmpty())
            break;
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(value, QClipboard::Clipboard);
        // X11 has a second clipboard, pasted with the middle mouse button; on platforms without
        // one supportsSelection() is false.
        if (clipboard->supportsSelection())
            clipboard->setText(value, QClipboard::Selection);
        break;
    }
    case Action::SetAsFavorite:
        for (IContact* each : contacts) {
            // Skips the subscription below as well, so a contact that is already a favourite is
            // not subscribed by this action.
            if (each->isFavourite())
                continue;
            if (m_Contacts)
                m_Contacts->addFavourite(each->getId());
            // Subscribing needs an address, and is left out in the UCaaS variant and for contacts
            // already subscribed.
            if (!Ulm::Setting::Settings::isUCaaSVariant() && !each->getAddress().isEmpty() && !each->isSubscribed()) {
                qCInfo(appUi).noquote() << QStringLiteral("Auto-subscribing favourite contact ") + each->getAddress();
                each->subscribe();
            }
        }
        break;
    case Action::RemoveFromFavorites:
        for (IContact* each : contacts)
            if (each->isFavourite() && m_Contacts)
                m_Contacts->removeFavourite(each->getId());
        break;
    case Action::AddToContacts: {
        if (!contact || !m_Contacts)
            break;
        // Read before addContact(), so nothing the add does to the contact can alter this part of
        // the decision below.
        const bool fromDirectory = contact->isFromDirectory();
        qCInfo(appUi).noquote() << QStringLiteral("Adding manually: ") + contact->getDescriptiveText();
        const ContactPtr shared = sharedContact(contact);
        m_Contacts->addContact(shared, true, false, true);
        // The contact added may be a search result rather than the store's own object. The store
        // is therefore asked for its counterpart, and that one is synchronized when found.
        const ContactPtr twin = m_Contacts->getSimilarContact(shared, true);
        const QVariant property = actionData.getProperty();
        // A missing property counts as yes: a directory contact is synchronized unless the action
        // carries a property that converts to false. In the UCaaS variant a carrier-book contact
        // is synchronized whatever the property says.
        if ((fromDirectory && (!property.isValid() || property.toBool()))
            || (contact->isFromCarrierBook() && Ulm::Setting::Settings::isUCaaSVariant()))
            syncContact(twin ? twin.data() : contact);
        break;
    }
    case Action::Subscribe:
        if (contact)
            contact->subscribe();
        break;
    case Action::Unsubscribe:
        if (contact)
            contact->unsubscribe();
        break;
    case Action::DeleteContact:
        if (contact)
            removeContact(contact);
        break;
    case Action::OpenUrl: {
        const QString text = actionData.getProperty().toString();
        if (text.isEmpty())
            break;
        // The reference ends with this call but the URL is opened later from the event loop, so
        // the lambda keeps its own copy. With this factory as the timer's context, the call is
        // dropped if the factory is destroyed first.
        const Ulm::Actions::ActionData copy = actionData;
        QTimer::singleShot(0, this, [copy] {
            const QUrl url(copy.getProperty().toString());
            if (isOpenableUrl(url))
                QDesktopServices::openUrl(url);
        });
        break;
    }
    default:
        break;
    }
}

// Call actions are triggered at once without a question, sharing waits for a Yes, and other ids
// are not triggered from here at all.
void Factory::onActionConfirmationRequired(Ulm::Actions::Action& rAction, Ulm::Actions::ActionData& actionData,
                                           Ulm::Actions::Source&)
{
    // The answer may come long after this slot has returned, so the action is held by a guarded
    // pointer and its data by copy.
    QPointer<Action> action(&rAction);
    const Ulm::Actions::ActionData copy = actionData;
    switch (rAction.getId()) {
    case Action::AnswerCall:
    case Action::AudioCall:
    case Action::VideoCall:
        if (action)
            action->trigger(copy);
        break;
    case Action::StartSharing: {
        Dialogs::MessageWindow* dialog = Dialogs::MessageWindow::showQuestion(
            tr("Confirm Share"),
            tr("You have selected to start multiple shares. By selecting Yes you will stream your desktop in multiple "
               "communications. Note that ending one sharing session will not end all sharing session. Each session "
               "needs to be closed individually."),
            isWindowAlwaysOnTop(), QDialogButtonBox::Yes | QDialogButtonBox::No, false, false);
        // The action may be gone by the time showQuestion() returns. The dialog would then have
        // nothing to start, so it is closed.
        if (action) {
            auto* functor = new Utils::Functor(
                [action, copy] {
                    // Tested again at the time of the answer, since the action can also disappear
                    // while the question is open.
                    if (action)
                        action->trigger(copy);
                },
                action);
            ULM_CONNECT(dialog, &Dialogs::MessageWindow::messageAccepted, functor, &Utils::Functor::exec);
            // Ties the functor to the dialog: once the dialog is destroyed, no answer can arrive
            // any more.
            ULM_CONNECT(dialog, &QObject::destroyed, functor, &QObject::deleteLater);
        } else {
            qCCritical(appUi) << "action was deleted while message window opened";
            dialog->close();
        }
        break;
    }
    default:
        break;
    }
}

void Factory::cbGroupCommunicationError(int max, bool existingSession)
{
    // tr() uses this text as part of the key of a translation, so changed wording no longer
    // matches the translations filed under the old one.
    const char* disambiguation =
        "ERROR DESCRIPTION GENERIC ERROR when adding participants to group communication and exceeding maximum "
        "limit.";
    QString text;
    // A failed start has its own text whatever the limit is. For an existing session, max 0 says
    // that nobody can be added, while max 3 says that no more than 3 can.
    if (!existingSession)
        text = tr("Initiating group communication failed. You cannot select more than %1 contacts to start a group "
                  "communication with. Check your selection and try again.",
                  disambiguation)
                   .arg(max);
    else if (max < 1)
        text = tr("Failed to add contacts to the communication. You cannot add any more contacts to your group "
                  "communication.",
                  disambiguation);
    else
        text = tr("Failed to add contacts to the communication. You cannot add more than %1 contacts to your group "
                  "communication. Check your selection and try again.",
                  disambiguation)
                   .arg(max);
    const QString title = tr("Error",
                             "ERROR TITLE for GENERIC ERROR when adding participants to group communication and "
                             "exceeding maximum limit.");
    auto* box = new Dialogs::MessageWindow(nullptr, title, text, false, QStyle::SP_MessageBoxInformation,
                                           QDialogButtonBox::Ok, isWindowAlwaysOnTop(), false, false, true);
    // Shows the window on the next pass of the event loop; with the box as context, the call is
    // dropped if the box is destroyed before that.
    QTimer::singleShot(0, box, &Dialogs::MessageWindow::showAndActivate);
}

void Factory::showProfilePhotosTriggered(bool show)
{
    if (m_ProfilePictureHelper)
        m_ProfilePictureHelper->setShowProfilePictures(show);
}

void Factory::onCallSettingsServicesReady()
{
    bool vote = false;
    // These three keys must all be on before the list below counts, and then a single key from the
    // list is enough. With 238, 239 and 396 on, key 243 alone gives true; with 238 off the vote is
    // false whatever the others say.
    if (m_Session && m_Session->config() && configValue(238) && configValue(239) && configValue(396)
        && m_Session->getCallSettingsHandler()) {
        for (int key : {240, 242, 243, 244, 245, 248, 247, 241, 249}) {
            if (configValue(key)) {
                vote = true;
                break;
            }
        }
    }
    auto* watcher = new Utils::SessionStateWatcherEnabler(m_Session, Utils::SessionStateWatcherEnabler::NetworkSession,
                                                          this);
    // Two sources feed the same enabler: the configuration vote, given under this factory as
    // sender, and the watcher of the network session connected next.
    m_AvailabilityEnabler->setEnabledBySender(vote, this);
    watcher->connect(m_AvailabilityEnabler);
}

void Factory::updateAvailabilityMenuEnabled()
{
}

// --- Contacts, groups and the first-run question ---

QVariant Factory::getSenderData(QObject* sender)
{
    // Menu entries can be Qt actions or the program's own menu items, and both carry their target
    // in data(). A null or other sender gives an invalid QVariant, which callers must tell apart
    // from a valid 0.
    if (auto* action = qobject_cast<QAction*>(sender))
        return action->data();
    if (auto* item = qobject_cast<Utils::Menu::MenuItem*>(sender))
        return item->data();
    return {};
}

// The property holds either one id or a list of them; an object without it gives an empty list.
QList<int> Factory::getContactIdsFrom(QObject* object) const
{
    TESSEL_ASSERT_RETURN_VALUE(object, QList<int>());
    const QVariant property = object->property("CONTACT_ID");
    bool ok = false;
    // The single value is tried first, and a string such as "17" converts too, giving {17}. A list
    // does not convert to int, so ok is false and the loop below reads it.
    const int single = property.toInt(&ok);
    if (ok)
        return {single};
    QList<int> ids;
    const QVariantList list = property.toList();
    for (const QVariant& each : list) {
        // A longer list is cut, not rejected: of 10001 ids the first 10000 are used.
        if (ids.size() >= kMaxContactIds)
            break;
        ids << each.toInt();
    }
    return ids;
}

// The sender carries both halves of the job: its data is the group id, and its CONTACT_ID property
// names the contacts.
void Factory::changeGroupMembership(bool join)
{
    const QVariant data = getSenderData(sender());
    TESSEL_ASSERT_RETURN(data.isValid());
    const int groupId = data.toInt();
    const QList<int> ids = getContactIdsFrom(sender());
    if (!m_Contacts)
        return;
    for (int id : ids) {
        // Ids are looked up at the time of the click, so a contact that has left the store since
        // the menu was built is skipped and the others still change.
        const ContactPtr contact = m_Contacts->getContact(QString::number(id));
        if (!contact)
            continue;
        if (join)
            contact->joinGroup(groupId);
        else
            contact->leaveGroup(groupId);
    }
}

void Factory::addToGroupTriggered()
{
    changeGroupMembership(true);
}

void Factory::removeFromGroupTriggered()
{
    changeGroupMembership(false);
}

Ulm::Contacts::IGroup* Factory::groupOfSender(QObject* sender) const
{
    const QVariant data = getSenderData(sender);
    if (!data.isValid() || !m_Contacts)
        return nullptr;
    // A non-null group implies that m_Contacts is set; removeGroupTriggered() relies on this when
    // it uses m_Contacts without a test.
    return m_Contacts->getGroup(data.toInt());
}

void Factory::editGroupTriggered()
{
    Ulm::Contacts::IGroup* group = groupOfSender(sender());
    if (!group)
        return;
    auto* dialog = new Widgets::GroupNameInput(group->getName(), isWindowAlwaysOnTop(), nullptr);
    // The group itself is the receiver, so if it is deleted while the dialog is open Qt drops the
    // connection and the typed name goes nowhere.
    ULM_CONNECT(dialog, &Widgets::InputWidget::accepted, group, &Ulm::Contacts::IGroup::setName);
    // The dialog has no parent widget, so it has to be closed explicitly when the factory goes
    // away.
    ULM_CONNECT(this, &QObject::destroyed, dialog, &QWidget::close);
    dialog->show();
}

// A name of 30 characters is returned whole; one of 31 becomes 30 plus three dots, 33 in all.
QString Factory::shortenedName(const QString& name)
{
    if (name.size() > kMaxShownNameLength)
        return name.left(kMaxShownNameLength) + QStringLiteral("...");
    return name;
}

void Factory::removeGroupTriggered()
{
    Ulm::Contacts::IGroup* group = groupOfSender(sender());
    if (!group)
        return;
    const bool ask = userSetting(kUserSettingAskBeforeGroupRemoval, true).toBool();
    const QString name = shortenedName(group->getName());
    if (!ask) {
        m_Contacts->removeGroup(group->getId());
        return;
    }
    // Opened without standard buttons, so that the two added below can carry their own labels;
    // their roles mark which is the Yes and which the No.
    Dialogs::MessageWindow* box = Dialogs::MessageWindow::showQuestion(
        tr("Confirm Deletion"), tr("Are you sure you want to remove %1 group from your list?").arg(name),
        isWindowAlwaysOnTop(), QDialogButtonBox::NoButton, false, false);
    QPushButton* remove =
        box->ui_message_window_dialog.buttonBox->addButton(tr("Remove Group"), QDialogButtonBox::YesRole);
    remove->setDefault(true);
    remove->setFocus(Qt::OtherFocusReason);
    QPushButton* cancel = box->ui_message_window_dialog.buttonBox->addButton(tr("Cancel"), QDialogButtonBox::NoRole);
    cancel->setDefault(false);
    // The box keeps the id and not the group pointer, because the group may be gone when the
    // answer arrives.
    box->m_UserData = group->getId();
    ULM_CONNECT(box, &Dialogs::MessageWindow::messageAccepted, this, &Factory::removeGroupAccepted);
}

// The id comes from the box that was answered, so with several questions open each one removes its
// own group.
void Factory::removeGroupAccepted()
{
    auto* box = qobject_cast<Dialogs::MessageWindow*>(sender());
    if (box && m_Contacts)
        m_Contacts->removeGroup(box->m_UserData.toInt());
}

void Factory::removeContact(IContact* contact)
{
    if (!contact)
        return;
    QString name = contact->getDisplayName();
    if (name.isEmpty())
        name = contact->getAddress();
    const bool ask = userSetting(kUserSettingAskBeforeContactRemoval, true).toBool();
    name = shortenedName(name);
    // Taken before the question: for a contact held by the store, this shared pointer keeps it
    // alive while the user decides.
    const ContactPtr shared = sharedContact(contact);
    if (ask) {
        const int result = Dialogs::MessageWindow::execQuestion(
            tr("Confirm Deletion"), tr("Are you sure you want to remove %1 from your contact list?").arg(name),
            isWindowAlwaysOnTop(), QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::No);
        // 1 is the consenting answer; any other result leaves the contact in the list.
        if (result != 1)
            return;
    }
    if (m_Contacts)
        m_Contacts->removeContact(shared);
}

// Asks the search controller for fresh data on a contact. The answer arrives later in
// onContactSynchronized(), so callers see no change on return.
void Factory::syncContact(IContact* contact) const
{
    if (!contact)
        return;
    const QString address = contact->getAddress();
    QString secondIdentity;
    if (Ulm::Setting::Settings::isUCaaSVariant())
        secondIdentity = contact->getSecondIdentity();
    const QList<QPair<int, QString>> entries = contact->getTypedEntries();
    // Worth a search when the shown name is merely the start of the address, as with "Anna" and an
    // address beginning "anna", or when there are typed entries or a second identity to search by.
    // An empty display name passes the first test too, since every string starts with the empty
    // one.
    const bool needed = (!address.isEmpty() && address.startsWith(contact->getDisplayName(), Qt::CaseInsensitive))
            || !entries.isEmpty() || !secondIdentity.isEmpty();
    if (!needed || !m_Session || !m_Session->searchController())
        return;
    Hx::TraceScope trace("AppLogger", "searchController");
    QList<int> keys;
    // The address takes precedence over the typed entries. Without one, entries of types 3 and 5
    // give the keys 3 and 5; with one, the list is just 43, and a second identity adds 56 in
    // either case.
    if (address.isEmpty()) {
        for (const auto& entry : entries)
            keys << entry.first;
    } else {
        keys << kPropertyKeyAddress;
    }
    if (!secondIdentity.isEmpty())
        keys << kPropertyKeySecondIdentity;
    if (Ulm::Controllers::Search::ContactSyncResult* result =
            m_Session->searchController()->syncContact(nullptr, contact, 0, keys, 0, 0, address))
        ULM_CONNECT(result, &Ulm::Controllers::Search::ContactSyncResult::syncDone, const_cast<Factory*>(this),
                    &Factory::onContactSynchronized, Qt::DirectConnection);
}

void Factory::onContactSynchronized()
{
    auto* result = qobject_cast<Ulm::Controllers::Search::ContactSyncResult*>(sender());
    // With several matches nothing shows which one is the right person, so the contact is left as
    // it was.
    if (!result || !result->getContact() || result->hasMultipleMatches())
        return;
    IContact* contact = result->getContact();
    // Cleared before the update, so that whatever the update writes stays.
    contact->setText(QString());
    contact->updateProperties(result->getProperties(), {}, false);
}

// Tests whether the settings exist, not what they say: a stored false is an answer as well and
// stops the question from coming back. The calendar part needs both of its configuration keys.
bool Factory::isOutlookFirstRunNeeded() const
{
    if (!m_Session)
        return false;
    const Ulm::Setting::UserSettings settings(m_Session->getUserLocalDataDb());
    return (configValue(227) && !settings.contains(kUserSettingOutlookContacts))
            || (configValue(417) && configValue(12) && !settings.contains(kUserSettingOutlookCalendar));
}

void Factory::showOutlookFirstRunDialog()
{
    if (!isOutlookFirstRunNeeded()) {
        // With nothing to ask, the signal is emitted at once, so code waiting for it goes on just
        // as it does after the dialog's messageAccepted.
        emit outlookFirstRunQueryAccepted();
        return;
    }
    const QString text =
        tr("If you have Outlook installed on your computer, you can allow the client to search your Outlook contacts "
           "and observe calendar events. To do this you need to allow %1 to access the information in Outlook.\n\nYou "
           "can change these settings later through the Extensions section in %2.\nAllow? ")
            .arg(QCoreApplication::applicationName(), tr("Options"));
    Dialogs::MessageWindow* box = Dialogs::MessageWindow::showQuestion(
        tr("Outlook integration"), text, isWindowAlwaysOnTop(), QDialogButtonBox::Yes | QDialogButtonBox::No, false,
        false);
    ULM_CONNECT(box, &Dialogs::MessageWindow::messageAccepted, this, &Factory::outlookFirstRunQueryAccepted);
    Ulm::Data::UserLocalDataDb* userData = m_Session ? m_Session->getUserLocalDataDb() : nullptr;
    if (Ulm::Controllers::OutlookCalendar* calendar = m_Session ? m_Session->outlookCalendarController() : nullptr) {
        QPointer<Ulm::Controllers::OutlookCalendar> guarded(calendar);
        // Passes the answer itself on to the calendar controller, which may be destroyed while the
        // box is open, hence the guarded pointer.
        ULM_CONNECT(box, &Dialogs::MessageWindow::accepted, box, [guarded](bool accepted, bool) {
            if (guarded)
                guarded->outlookQueryResponse(accepted);
        });
        // Watches the stored setting for as long as the box exists. Once the value changes, from
        // wherever, the question is settled and the box closes; the queued connection lets the
        // code that changed it finish first.
        auto* calendarSetting = new Ulm::Utils::SettingsValueBool(kUserSettingOutlookCalendar, false, userData, box);
        ULM_CONNECT(calendarSetting, &Ulm::Utils::SettingsValueBool::valueChanged, box, &QWidget::close,
                    Qt::QueuedConnection);
    }
    ULM_CONNECT(box, &Dialogs::MessageWindow::accepted, m_Session,
                &Ulm::Sessions::SessionManagerBase::outlookFirstRunDialogAccepted);
    auto* contactsSetting = new Ulm::Utils::SettingsValueBool(kUserSettingOutlookContacts, false, userData, box);
    ULM_CONNECT(contactsSetting, &Ulm::Utils::SettingsValueBool::valueChanged, box, &QWidget::close,
                Qt::QueuedConnection);
}

Utils::CommunicationsWindowManager* Factory::getCommunicationsWindowManager() const
{
    return m_CommsWindowMgr.data();
}

} // namespace Providers
