/*
 * Runs one creation tab, from building its helpers to ending itself. A change in the chosen
 * contacts rebuilds the chat rows, and typed search text goes on to the search manager in some
 * modes. The finishing methods pass the work to the session side or to a listener of a signal,
 * then either schedule the tab's deletion or set an error text and leave the tab open with its
 * input. The session manager and the factory are held weakly and can become null while the tab
 * lives.
 */
#include "ui/pc/Utils/CreationUiData.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/ContactSelectionModel.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Application.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Models/Chat/MessageModel.h"
#include "ui/pc/Models/Chat/SortedMessageModel.h"
#include "ui/pc/Providers/ConfigXML.h"
#include "ui/pc/Providers/ProfilePictureHelper.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/ContactCardData.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/TextFieldActionsHandler.h"
#include "ui/pc/Utils/TextSelectionHelper.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPushButton>

namespace Utils {
namespace {

using Mode = Models::CreationUiModes::Mode;

// The search context of each kind of tab; any other kind searches in context 4.
const QHash<int, Search::Context>& searchContexts()
{
    static const QHash<int, Search::Context> contexts{
        {int(Mode::NewMessage), 3},
        {int(Mode::NewConferoSpace), 2},
        {int(Mode::NewContactGroup), 1},
    };
    return contexts;
}

bool passesSearchText(Mode mode)
{
    return mode == Mode::NewMessage || mode == Mode::NewConferoSpace || mode == Mode::NewVorraInvitation;
}

} // namespace

CreationUiData::CreationUiData(const Providers::Factory* factory, Ulm::Sessions::SessionManagerBase* sessionManager,
                               Models::CreationUiModes::Mode mode, QObject* parent)
    : TabData(parent), m_SessionManager(sessionManager), m_Mode(mode), m_Factory(factory)
{
    // The models reach QML as properties and signal arguments of this type.
    static const int modelType = qRegisterMetaType<QAbstractItemModel*>();
    Q_UNUSED(modelType)
    const QSharedPointer<Ulm::Contacts::Contacts> contacts =
        sessionManager ? sessionManager->contactsManager() : QSharedPointer<Ulm::Contacts::Contacts>();
    m_TextSelectionHelper = new TextSelectionHelper(this);
    // Has to exist before initContactSearch(), which hands this pointer to the search manager, and
    // before the connection below. Like the other helpers it is a child of the tab and is
    // destroyed with it.
    m_ContactSelectionModel = new Ulm::Models::ContactSelectionModel(contacts, this);
    m_TextFieldActionsHandler = new TextFieldActionsHandler(this);
    initContactSearch();
    createContactCardData();
    // The title is translated text, so the tab has to hear of language changes; event() then sets
    // the title again.
    LanguageChangeHelper::Subscribe(this);
    ULM_CONNECT(m_ContactSelectionModel, &Ulm::Models::ContactSelectionModel::selectedContactsChanged, this,
                &CreationUiData::onSelectedContactsChanged);
    setTitle(Models::CreationUiModes::getText(m_Mode));
}

CreationUiData::~CreationUiData()
{
    // The box is created without this tab as its parent, so it would outlive the tab if it were
    // not deleted here. The pointer is null when the box has already gone, and deleting null does
    // nothing.
    delete m_CloseConfirmationDialog.data();
}

void CreationUiData::initContactSearch()
{
    // One search manager serves the tab for its whole life; a second call keeps the existing one,
    // whose model QML reads through a constant property.
    if (m_SearchManager) {
        ULM_CHECK(!m_SearchManager);
        return;
    }
    const Search::Context context = searchContexts().value(int(m_Mode), 4);
    m_SearchManager = new Search::SearchManager(
        m_SessionManager, m_SessionManager ? m_SessionManager->searchController() : nullptr, nullptr, context,
        m_ContactSelectionModel, this);
}

void CreationUiData::createContactCardData()
{
    // Read once from the weak pointer. Without a session manager the card is still created, with
    // null in place of each service.
    Ulm::Sessions::SessionManagerBase* manager = m_SessionManager.data();
    m_ContactCardData = new ContactCardData(manager, manager ? manager->contactsManager() : nullptr,
                                            Ulm::Contacts::ContactPtr(), manager ? manager->config() : nullptr,
                                            m_Factory.data(), manager ? manager->searchController() : nullptr, this);
    // A new contact is being entered.
    m_ContactCardData->setMode(2);
    // Closing the card ends the whole tab, without the question that closeUi() asks.
    ULM_CONNECT(m_ContactCardData, &ContactCardData::close, this, &QObject::deleteLater);
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    if (QML::MainWindow* main = app ? app->qmlMainWindow() : nullptr)
        ULM_CONNECT(m_ContactCardData, &ContactCardData::contactAdded, main, &QML::MainWindow::showContactList);
}

Dialogs::MessageWindow* CreationUiData::closeConfirmation() const
{
    return m_CloseConfirmationDialog.data();
}

QAbstractItemModel* CreationUiData::contactSelectionItemModel() const
{
    return m_ContactSelectionModel;
}

QAbstractItemModel* CreationUiData::getContactModel() const
{
    if (!m_SearchManager) {
        ULM_CHECK(m_SearchManager);
        return nullptr;
    }
    return m_SearchManager->getModel();
}

QObject* CreationUiData::getSelectionHandler() const
{
    if (!m_SearchManager) {
        ULM_CHECK(m_SearchManager);
        return nullptr;
    }
    return m_SearchManager->getSelectionHandler();
}

QObject* CreationUiData::getSmileyModel() const
{
    // A creation tab has no smiley model.
    ULM_CHECK(nullptr);
    return nullptr;
}

QObject* CreationUiData::messageModelObject() const
{
    // Null until a chosen contact first has a jid. After that the same proxy stays for the life of
    // the tab and only its source changes.
    return m_SortedMessageModel;
}

QObject* CreationUiData::profilePictureHelper() const
{
    return m_Factory ? m_Factory->getProfilePictureHelper() : nullptr;
}

QObject* CreationUiData::textSelectionHelperObject() const
{
    return m_TextSelectionHelper;
}

QObject* CreationUiData::contactCardDataObject() const
{
    return m_ContactCardData;
}

QObject* CreationUiData::configXml() const
{
    return m_Factory ? m_Factory->getConfigXml() : nullptr;
}

void CreationUiData::setSpaceName(const QString& name)
{
    if (name == m_SpaceName)
        return;
    m_SpaceName = name;
    emit spaceNameChanged(name);
}

void CreationUiData::setSearchText(const QString& text)
{
    if (text == m_SearchText)
        return;
    qCInfo(appUi).noquote() << QStringLiteral("setting search text to: ") + text;
    m_SearchText = text;
    // The text is stored and announced in every mode, but only the modes in passesSearchText() go
    // on to the search manager. In NewContactGroup, for example, this signal is the last step.
    emit searchTextChanged(text);
    if (!passesSearchText(m_Mode))
        return;
    if (!m_SearchManager) {
        ULM_CHECK(m_SearchManager);
        return;
    }
    m_SearchManager->setSearchText(text);
}

void CreationUiData::setHasInputData(bool hasInputData)
{
    if (hasInputData == m_HasInputData)
        return;
    // This flag decides in closeUi() whether the tab goes without asking.
    m_HasInputData = hasInputData;
    emit hasInputDataChanged(hasInputData);
}

void CreationUiData::setErrorText(const QString& text)
{
    // Setting the same message again emits nothing, so a repeated failure with the same text
    // leaves the page as it is.
    if (text == m_ErrorText)
        return;
    m_ErrorText = text;
    emit errorTextChanged(text);
}

void CreationUiData::onSelectedContactsChanged()
{
    // The proxy has to let go of the old model before that model is deleted, and it stays empty if
    // no new one follows.
    if (m_SortedMessageModel)
        m_SortedMessageModel->setSourceModel(nullptr);
    delete m_MessageModel;
    m_MessageModel = nullptr;
    const QStringList jids = m_ContactSelectionModel->getContactJids();
    bool anyJid = false;
    for (const QString& jid : jids)
        anyJid = anyJid || !jid.isEmpty();
    // With no contact chosen, or only contacts without a jid, there are no rows to load.
    // messageModelChanged is not emitted here, because the proxy QML holds is the same object, now
    // without a source.
    if (!anyJid)
        return;
    m_MessageModel = new Models::Chat::MessageModel(
        nullptr, nullptr, this,
        m_SessionManager ? m_SessionManager->contactsManager() : QSharedPointer<Ulm::Contacts::Contacts>());
    // The rows are loaded before the model is attached, so the proxy takes them over in one step
    // and not one by one.
    m_MessageModel->loadRecentMessages();
    if (!m_SortedMessageModel)
        m_SortedMessageModel = new Models::Chat::SortedMessageModel(this);
    m_SortedMessageModel->setSourceModel(m_MessageModel);
    m_SortedMessageModel->sort(0, Qt::AscendingOrder);
    emit messageModelChanged(m_SortedMessageModel);
}

bool CreationUiData::closeUi()
{
    // Deletion is deferred to the event loop because the caller may still be running code of this
    // tab. The return value is false here too, as the tab still exists at that moment.
    if (!m_HasInputData) {
        deleteLater();
        return false;
    }
    // A further close request while the question is open brings the same box forward, so there is
    // at most one box per tab.
    if (m_CloseConfirmationDialog) {
        m_CloseConfirmationDialog->raise();
        m_CloseConfirmationDialog->activateWindow();
        return false;
    }
    m_CloseConfirmationDialog = Dialogs::MessageWindow::showQuestion(
        tr("Close Tab"), tr("The information you've entered will not be saved. Do you want to continue?"),
        m_Factory ? m_Factory->isWindowAlwaysOnTop() : false, QDialogButtonBox::Cancel, false, false);
    Dialogs::MessageWindow* box = m_CloseConfirmationDialog.data();
    if (!box)
        return false;
    QPushButton* close = box->ui_message_window_dialog.buttonBox->addButton(tr("Close Tab"),
                                                                           QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    close->setFocus();
    // Accepting deletes the tab, and its destructor takes the box along. Rejecting deletes only
    // the box, which clears the weak pointer, so the next closeUi() asks afresh.
    ULM_CONNECT(box, &Dialogs::MessageWindow::messageAccepted, this, &QObject::deleteLater);
    ULM_CONNECT(box, &Dialogs::MessageWindow::messageRejected, box, &QObject::deleteLater);
    return false;
}

void CreationUiData::startChatAndCloseUi(const QString& message)
{
    // Cleared before each attempt, so that an earlier success cannot count for this one. The
    // listener has to call chatStarted() before the emit returns, which requires a direct
    // connection; an answer that comes later is read as a failure.
    m_ChatStarted = false;
    emit startChat(message);
    if (!m_ChatStarted) {
        // The page keeps the typed message; the user may try again.
        setErrorText(tr("The chat could not be started. Your message has not been sent."));
        return;
    }
    setErrorText(QString());
    deleteLater();
}

void CreationUiData::createGroupAndCloseUi(const QString& groupName)
{
    // Trimming serves only this test: a name of blanks alone is refused, while " Team " goes to
    // addGroup() with its blanks.
    if (groupName.trimmed().isEmpty()) {
        setErrorText(tr("Enter a name for the group."));
        return;
    }
    // The length counts UTF-16 units, blanks included: 256 are accepted, 257 refused. A character
    // outside the basic plane counts as two.
    if (groupName.size() > kMaxGroupNameLength) {
        setErrorText(tr("A group name can have at most %1 characters.").arg(kMaxGroupNameLength));
        return;
    }
    const QSharedPointer<Ulm::Contacts::Contacts> contacts =
        m_SessionManager ? m_SessionManager->contactsManager() : QSharedPointer<Ulm::Contacts::Contacts>();
    // A missing contact store and a refusal by addGroup() both give null and end in the same error
    // below.
    Ulm::Contacts::IGroup* group =
        contacts ? contacts->addGroup(groupName, -1, 0, m_ContactSelectionModel->getContactIds()) : nullptr;
    if (!group) {
        qCWarning(appUi).noquote() << QStringLiteral("Failed to create contact group: ") + groupName;
        setErrorText(tr("The group could not be created."));
        return;
    }
    setErrorText(QString());
    deleteLater();
}

void CreationUiData::sendVorraInviteAndCloseUi()
{
    const QList<Ulm::Contacts::ContactPtr> invitees = m_ContactSelectionModel->contacts();
    if (invitees.isEmpty()) {
        setErrorText(tr("Choose the contacts to invite."));
        return;
    }
    if (!m_SessionManager) {
        ULM_CHECK(m_SessionManager);
        setErrorText(tr("The invitation could not be sent."));
        return;
    }
    // The core sends each invitee the room's link; the tab closes once every one was reached.
    const QList<Ulm::Contacts::ContactPtr> unreached = m_SessionManager->sendVorraInvitation(invitees);
    if (unreached.isEmpty()) {
        setErrorText(QString());
        deleteLater();
        return;
    }
    // Those reached leave the choice, so that sending again goes only to the others.
    QStringList names;
    // Runs from the last row to the first because removing a row shifts those after it. The rows
    // of the selection model have to match the indexes of invitees. With A, B, C chosen and only B
    // unreached, C is removed at row 2, B is named at row 1 and A is removed at row 0. Prepending
    // keeps the names in the order of choice.
    for (int row = invitees.size() - 1; row >= 0; --row) {
        if (unreached.contains(invitees.at(row)))
            names.prepend(invitees.at(row)->getDisplayName());
        else
            m_ContactSelectionModel->remove(row);
    }
    qCWarning(appUi).noquote() << QStringLiteral("Room invitation not sent to %1 of %2 contacts")
                                          .arg(unreached.size())
                                          .arg(invitees.size());
    setErrorText(tr("The invitation could not be sent to %1.").arg(names.join(QStringLiteral(", "))));
}

void CreationUiData::addSearchModelsToPodHandler()
{
    if (!m_SearchManager)
        ULM_CHECK(m_SearchManager);
}

QString CreationUiData::getSource() const
{
    // There is no default case, so a compiler can warn when a new mode is left out; a value
    // outside the enum falls through to the empty result.
    switch (m_Mode) {
    case Mode::NewMessage:
        return QStringLiteral("qrc:/windows/MainWindow/CreationUi/CreateChatUi.qml");
    case Mode::NewConferoSpace:
        return QStringLiteral("qrc:/windows/MainWindow/CreationUi/CreateSpaceUi.qml");
    case Mode::NewContact:
        return QStringLiteral("qrc:/windows/CommunicationsWindow/ContactCard/ContactCard.qml");
    case Mode::NewContactGroup:
        return QStringLiteral("qrc:/windows/MainWindow/CreationUi/CreateGroupUi.qml");
    case Mode::NewVorraInvitation:
        return QStringLiteral("qrc:/windows/MainWindow/CreationUi/CreateVorraInvitationUi.qml");
    }
    qCInfo(appUi) << "Unsupported mode";
    return QString();
}

bool CreationUiData::event(QEvent* event)
{
    // Looks the title up again in the new language, then lets the base class handle the event as
    // well.
    if (event->type() == QEvent::LanguageChange)
        setTitle(Models::CreationUiModes::getText(m_Mode));
    return TabData::event(event);
}

} // namespace Utils
