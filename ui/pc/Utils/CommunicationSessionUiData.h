#pragma once

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Controllers/RoomApprovalState.h"
#include "outside/ulm/Models/CommsSessionParticipants.h"
#include "ui/pc/Utils/TabData.h"

namespace Models {
namespace Chat {
class MessageModel;
class SortedMessageModel;
} // namespace Chat
} // namespace Models

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace Dialogs {
class MessageWindow;
}
namespace QML {
class CallDebugWindowBase;
class ContactMouseOver;
} // namespace QML

namespace Providers {
class Factory;
}
namespace Ulm {
namespace Actions {
class Provider;
}
namespace Contacts {
class Contact;
class Contacts;
} // namespace Contacts
namespace Controllers {
class CommunicationSession;
}
namespace Models {
class AttachmentsToSendModel;
class CommsSessionParticipantsSort;
class GroupedParticipants;
class SelectionHandler;
} // namespace Models
namespace Sessions {
class SessionManagerBase;
}
namespace Utils {
class JsonBuilder;
class SettingsValueString;
} // namespace Utils
} // namespace Ulm

namespace Utils {

class ContactCardData;
class MenuBarHandler;
class ParticipantSelectionHandler;
class TextFieldActionsHandler;
class TextSelectionHelper;
namespace Actions {
class CommunicationsWindowMenuActions;
class ParticipantMenuActions;
} // namespace Actions
namespace Menu {
class MenuModel;
}
namespace Search {
class SearchManager;
}

// The window-side state of one communication session (a call, a chat, a share, a meeting room):
// the context object "commsSessionUiData" of the session's tab or window. It exposes the session
// and the helpers its views need, and keeps the view state that is not the session's own: the
// side panel shown, the conference panels, the dial pad, the self-view position, the right pane.
class CommunicationSessionUiData : public TabData {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject CONSTANT)
    Q_PROPERTY(QAbstractItemModel* actionsProvider READ actionsProviderModel CONSTANT)
    Q_PROPERTY(QObject* attendedCallActionsProvider READ attendedCallActionsProviderObject CONSTANT)
    Q_PROPERTY(QObject* configXML READ configXML CONSTANT)
    Q_PROPERTY(QObject* messageModel READ messageModel NOTIFY messageModelChanged)
    // The files picked to send (Ulm::Models::AttachmentsToSendModel).
    Q_PROPERTY(QObject* attachmentsToSendModel READ attachmentsToSendModel CONSTANT)
    Q_PROPERTY(QObject* profilePictureHelper READ profilePictureHelper CONSTANT)
    Q_PROPERTY(QObject* mediaAudioHelper READ mediaAudioHelper CONSTANT)
    Q_PROPERTY(QObject* commsSessionUiHelper READ commsSessionUiHelper CONSTANT)
    Q_PROPERTY(QObject* menuBarHandler READ menuBarHandlerObject CONSTANT)
    Q_PROPERTY(QString contactCardName READ contactCardName CONSTANT)
    Q_PROPERTY(QString myExtension READ myExtension CONSTANT)
    Q_PROPERTY(QObject* deviceWatcher READ deviceWatcher CONSTANT)
    Q_PROPERTY(QObject* vorraInvitationMenuModel READ vorraInvitationMenuModelObject CONSTANT)
    Q_PROPERTY(QPointF selfviewPipLocation READ selfviewPipLocation WRITE setSelfviewPipLocation NOTIFY
                       selfviewPipLocationChanged)
    Q_PROPERTY(int rightPaneWidth READ rightPaneWidth WRITE setRightPaneWidth NOTIFY rightPaneWidthChanged)
    Q_PROPERTY(bool rightPaneChatVisible READ rightPaneChatVisible WRITE setRightPaneChatVisible NOTIFY
                       rightPaneChatVisibleChanged)
    Q_PROPERTY(Utils::CommsUIDefs::InfoPaneView infoPaneView READ infoPaneView WRITE setInfoPaneViewFromQml NOTIFY
                       infoPaneViewChanged)
    Q_PROPERTY(bool infoPaneVisible READ infoPaneVisible NOTIFY infoPaneViewChanged)
    Q_PROPERTY(bool hubEnabled READ hubEnabled NOTIFY hubEnabledChanged)
    Q_PROPERTY(bool hubVisible READ hubVisible WRITE setHubVisibleFromQml NOTIFY hubVisibleChanged)
    // The hub page's document of the session, as JSON text.
    Q_PROPERTY(QString contextualJson READ contextualJson NOTIFY contextualJsonChanged)
    Q_PROPERTY(bool showOwnVideo READ showOwnVideo WRITE setShowOwnVideo NOTIFY showOwnVideoChanged)
    Q_PROPERTY(bool previewing READ previewing WRITE setPreviewing NOTIFY previewingChanged)
    Q_PROPERTY(bool addParticipantsVisible READ addParticipantsVisible WRITE setAddParticipantsVisible NOTIFY
                       addParticipantsVisibleChanged)
    Q_PROPERTY(bool callTransferVisible READ callTransferVisible WRITE setCallTransferVisible NOTIFY
                       callTransferVisibleChanged)
    Q_PROPERTY(bool callParkVisible READ callParkVisible WRITE setCallParkVisible NOTIFY callParkVisibleChanged)
    Q_PROPERTY(bool callTransferButtonVisible READ callTransferButtonVisible NOTIFY callTransferButtonVisibleChanged)
    Q_PROPERTY(bool uiVisible READ uiVisible WRITE setUiVisible NOTIFY uiVisibleChanged)
    Q_PROPERTY(bool dialpadVisible READ dialpadVisible WRITE setDialpadVisible NOTIFY dialpadVisibleChanged)
    Q_PROPERTY(bool shareDialogVisible READ shareDialogVisible WRITE setShareDialogVisible NOTIFY
                       shareDialogVisibleChanged)
    Q_PROPERTY(Utils::CommsUIDefs::CommsUIState commsUIState READ commsUIState WRITE setCommsUIState NOTIFY
                       commsUIStateChanged)
    Q_PROPERTY(bool canCreateSpaceFromGroupChat READ canCreateSpaceFromGroupChat CONSTANT)
    Q_PROPERTY(bool krwChatEnabled READ krwChatEnabled NOTIFY isKrwChatEnabledChanged)
    Q_PROPERTY(QAbstractItemModel* groupedParticipants READ groupedParticipantsModel NOTIFY groupedParticipantsChanged)
    Q_PROPERTY(QAbstractItemModel* participants READ participantsModel NOTIFY participantsChanged)
    Q_PROPERTY(QAbstractItemModel* participantsSortedNoGroup READ participantsSortedNoGroupModel NOTIFY
                       participantsSortedNoGroupChanged)
    Q_PROPERTY(QObject* participantSelectionHandler READ participantSelectionHandlerObject NOTIFY participantsChanged)
    Q_PROPERTY(QObject* participantActions READ participantActionsObject CONSTANT)
    Q_PROPERTY(QObject* contactCardData READ contactCardDataObject CONSTANT)
    Q_PROPERTY(QObject* spellCheckerHighlighter READ spellCheckerHighlighterObject CONSTANT)
    Q_PROPERTY(QObject* textSelectionHelper READ textSelectionHelperObject CONSTANT)
    // The contact search of the session (adding a participant by name): its result rows and their
    // selection handler; null in the editions that search no contacts here.
    Q_PROPERTY(QAbstractItemModel* contactModel READ contactModel NOTIFY contactModelChanged)
    Q_PROPERTY(QObject* selectionHandler READ selectionHandler NOTIFY selectionHandlerChanged)

public:
    CommunicationSessionUiData(Ulm::Controllers::CommunicationSession* session, const Providers::Factory* factory,
                               Ulm::Sessions::SessionManagerBase* sessionManager,
                               Utils::Menu::MenuModel* vorraInvitationMenuModel, QObject* parent = nullptr);
    ~CommunicationSessionUiData() override;

    // The session, or null once it has gone.
    Ulm::Controllers::CommunicationSession* getSession() const;
    // The id of the session's call, or -1 without call.
    int callId() const;
    // A call or a share is under way: the session has a call, or a share was reported.
    void setActive(bool active) { m_Active = active; }
    bool isActive() const;
    // False while a call or share is active and user setting 35 (confirm before ending active
    // communications, default true) asks for the confirmation.
    bool canCloseWithoutConfirmation() const;
    // The user owns the session and it is a Vorra session.
    bool isOwnVorraSession() const;
    // Shows the close confirmation (raised again when open): ownsRoom says that the user owns the
    // session's room, quitAfter that confirming quits the application.
    void openCloseConfirmation(bool ownsRoom, bool quitAfter);
    Dialogs::MessageWindow* closeConfirmation() const;
    Dialogs::MessageWindow* dismissedDialog() const;
    QML::CallDebugWindowBase* callDebugWindow() const;
    // Ends the session without asking (on the next turn); the tab or window closes with it.
    bool closeUi() override;
    // The user closes the tab or window: with an active call or an own room (and setting 35 on)
    // the close confirmation is asked first and false returned; otherwise as closeUi.
    bool requestClose() override;
    // Lists the file types that may not be sent.
    Q_INVOKABLE void showProhibitedExtensionsClicked();

    void activateCall();
    void chatConvertedToGroupChat();
    // The card's mode (0 while the session has no card).
    int contactCardMode() const;
    ContactCardData* contactCardData() const { return m_ContactCardData; }
    // (Re)binds the participant models to the session's participants; the same model again
    // changes nothing.
    void setParticipants(Ulm::Models::CommsSessionParticipants* participants);
    Ulm::Models::CommsSessionParticipants* participantsSource() const { return m_ParticipantsSource.data(); }
    Ulm::Models::GroupedParticipants* groupedParticipants() const { return m_GroupedParticipants; }
    Ulm::Models::CommsSessionParticipantsSort* sortedParticipants() const { return m_Participants; }
    Ulm::Models::CommsSessionParticipantsSort* participantsSortedNoGroup() const { return m_ParticipantsSortedNoGroup; }
    Ulm::Models::SelectionHandler* participantsSelection() const { return m_ParticipantsSelection; }
    ParticipantSelectionHandler* participantSelectionHandler() const { return m_ParticipantSelectionHandler; }
    Actions::ParticipantMenuActions* participantActions() const { return m_ParticipantActions; }
    // The chat's messages are loaded again, and the chat is made the active one.
    void reloadChatMessages();
    void activateChat();
    // Takes the chat's rows (owned from here on); the sorted view over them is rebuilt at once.
    void setMessageModel(Models::Chat::MessageModel* model);
    Models::Chat::MessageModel* chatMessageModel() const { return m_MessageModel; }
    QObject* attachmentsToSendModel() const;
    Actions::CommunicationsWindowMenuActions* menuActions() const { return m_MenuActions; }
    MenuBarHandler* menuBarHandler() const { return m_MenuBarHandler; }
    // Cut, copy and paste of the focused text field of the window showing this session.
    TextFieldActionsHandler* textFieldActionsHandler() const { return m_TextFieldActionsHandler; }
    Ulm::Actions::Provider* sessionActionsProvider() const { return m_SessionActionsProvider; }
    Ulm::Actions::Provider* participantActionsProvider() const { return m_ParticipantActionsProvider; }
    Ulm::Actions::Provider* attendedCallActionsProvider() const { return m_AttendedCallActionsProvider; }
    Ulm::Contacts::Contact* attendedCallContact() const { return m_AttendedCallContact.data(); }

    QString iconPath() const override;
    void connectWindowSpecificSignals(QML::Window* window, bool connectClose) override;
    bool disconnectWindowSpecificSignals() override;

    QObject* messageModel() const;
    QObject* configXML() const;
    QObject* profilePictureHelper() const;
    QObject* mediaAudioHelper() const;
    QObject* commsSessionUiHelper() const;
    QString contactCardName() const;
    QString myExtension() const { return m_MyExtension; }
    QObject* deviceWatcher() const;
    QPointF selfviewPipLocation() const;
    void setSelfviewPipLocation(const QPointF& location);
    int rightPaneWidth() const { return m_RightPaneWidth; }
    void setRightPaneWidth(int width);
    bool rightPaneChatVisible() const { return m_RightPaneChatVisible; }
    CommsUIDefs::InfoPaneView infoPaneView() const { return m_InfoPaneView; }
    void setInfoPaneView(CommsUIDefs::InfoPaneView view, bool store);
    bool infoPaneVisible() const { return m_InfoPaneView != CommsUIDefs::None; }
    bool hubEnabled() const { return m_HubEnabled; }
    bool hubVisible() const { return m_HubVisible; }
    bool showOwnVideo() const { return m_ShowOwnVideo; }
    void setShowOwnVideo(bool show);
    bool previewing() const { return m_Previewing; }
    void setPreviewing(bool previewing);
    bool addParticipantsVisible() const { return m_AddParticipantsVisible; }
    void setAddParticipantsVisible(bool visible);
    bool callTransferVisible() const { return m_CallTransferVisible; }
    void setCallTransferVisible(bool visible);
    bool callParkVisible() const { return m_CallParkVisible; }
    void setCallParkVisible(bool visible);
    bool callTransferButtonVisible() const { return m_CallTransferButtonVisible; }
    bool uiVisible() const { return m_UiVisible; }
    bool dialpadVisible() const { return m_DialpadVisible; }
    bool shareDialogVisible() const { return m_ShareDialogVisible; }
    CommsUIDefs::CommsUIState commsUIState() const { return m_CommsUIState; }
    void setCommsUIState(CommsUIDefs::CommsUIState state);
    bool canCreateSpaceFromGroupChat() const;
    bool krwChatEnabled() const;

    Q_INVOKABLE void closeContactList();
    Q_INVOKABLE void setAttendedCallNumber(const QString& number);
    Q_INVOKABLE void resetVideoRenderers();
    Q_INVOKABLE bool isBridgeSession() const { return false; }
    Q_INVOKABLE QString getChatMessageInputText() const { return m_ChatMessageInputText; }
    Q_INVOKABLE void setChatMessageInputText(const QString& text) { m_ChatMessageInputText = text; }
    // Files the user picked to go with the next message.
    Q_INVOKABLE void queueAttachment(const QString& absoluteFilePath);
    // The files queued for the next message: the attachments-to-send model's paths (role 342).
    QStringList attachmentsToSend() const;
    // Sends the text with the queued files. Without a chat to send through, the text and the
    // files stay where they are and the user is told.
    Q_INVOKABLE bool sendMessage(const QString& text);
    // The files chosen in the file dialog that sendFile opened: each existing file goes through
    // the chat at once; a file that is gone, or a chat that is gone, is told to the user.
    Q_INVOKABLE void transferFiles(const QList<QUrl>& files);
    // The contact search's result rows and selection handler (null without a search).
    QAbstractItemModel* contactModel() const;
    QObject* selectionHandler() const;
    Search::SearchManager* searchManager() const { return m_SearchManager; }
    // The text typed into the session's contact search.
    Q_INVOKABLE void searchTextChanged(const QString& text);
    // Where the file dialogs of the chat start: file URLs of the home, downloads and documents folders.
    Q_INVOKABLE QUrl getHomePath() const;
    Q_INVOKABLE QUrl getAttachmentDownloadFolder() const;
    // The user accepted an incoming core file transfer: the file goes into the download folder,
    // under its own name or, when a file has that name, the first free "name (n).ext".
    Q_INVOKABLE void acceptFileTransfer(QObject* transfer);
    Q_INVOKABLE QUrl getAttachmentSentFolder() const;
    // The call entries of the session's menus as the session UI helper gives them: an entry by
    // its action type, the icon of an entry, the entries of a sub-menu.
    Q_INVOKABLE QObject* getCallMenuAction(int id) const;
    Q_INVOKABLE QString getCallActionIcon(QObject* action) const;
    Q_INVOKABLE QList<QObject*> getCallSubMenu(int id) const;
    // The host of the room lets a waiting guest in, or not.
    Q_INVOKABLE void handleChangeRoomApprovalState(bool approved);

    Q_INVOKABLE void showOwnParticipantPopupMenu(QPoint pos = QPoint(0, 0));
    Q_INVOKABLE void showParticipantPopupMenu(QList<QObject*> participants, QPoint pos = QPoint(0, 0));
    // The hover card of a participant (or, with isContact, of a contact), shown only while the
    // window showing the session has the focus; hidden unless the pointer is on it.
    Q_INVOKABLE void showParticipantMouseOver(QVariant participant, bool isContact = false);
    Q_INVOKABLE void hideParticipantMouseOver();
    QML::ContactMouseOver* participantMouseOver() const { return m_ContactMouseOver.get(); }
    Q_INVOKABLE void triggerParticipantAction(QVariant participant, int actionId);
    Q_INVOKABLE void triggerParticipantDefaultAction(QVariant participant);
    Q_INVOKABLE void addParticipant(Ulm::Contacts::IContact* contact);
    // uri: the address chosen; contactId: the contact's id, or -1 to look the address up.
    Q_INVOKABLE void addParticipant(const QString& uri, int contactId);

    // The hub page's document: built once (or announced again with notify), refreshed from the
    // session's contacts, participants and state, dropped when the session needs none.
    Q_INVOKABLE void initializeHubJson(bool notify);
    // Refreshes the document; with reload the page reloads instead of being told of a change.
    void hubJsonModified(bool reload);
    QString contextualJson() const;
    QVariantMap hubJsonRoot() const { return m_HubJsonRoot; }
    // Applies a state change to the document; true when it changed.
    bool updateJsonFromSessionStateChanged(Ulm::Controllers::CommunicationSession* session, uint oldState,
                                           uint newState);
    void sessionChangedHubJsonNotNeeded();
    QString getHubGroupContextId() const;

signals:
    void messageModelChanged(QAbstractItemModel* model);
    void selfviewPipLocationChanged();
    void rightPaneWidthChanged(int width);
    void rightPaneChatVisibleChanged(bool visible);
    void infoPaneViewChanged(Utils::CommsUIDefs::InfoPaneView view);
    void hubEnabledChanged(bool enabled);
    void hubVisibleChanged(bool visible);
    void showOwnVideoChanged();
    void previewingChanged(bool previewing);
    void addParticipantsVisibleChanged();
    void callTransferVisibleChanged();
    void callParkVisibleChanged();
    void callTransferButtonVisibleChanged();
    void uiVisibleChanged(bool visible);
    void dialpadVisibleChanged(bool visible);
    void shareDialogVisibleChanged(bool visible);
    void commsUIStateChanged();
    void isKrwChatEnabledChanged();
    void contextualJsonChanged();
    void reloadComponent();
    void aboutToOpenMenu();
    void openMenu(QMenu* menu, QPoint pos, bool deleteOnClose = true, Utils::Menu::MenuModel* menuModel = nullptr);
    void openPreferences(int page, int section = -1, int item = -1);
    void showAndActivateWindow(bool force = false);
    void hideWindow();
    void alertWindow(int msecs = 0);
    void playIncomingMessageSound(Utils::CommunicationSessionUiData* uiData);
    void chatNotificationAccepted();
    void messageNotSent(const QString& reason);
    void chatNotificationIgnored();
    void callNotificationAccepted();
    void callNotificationIgnored();
    // The user is about to answer the call from its toast.
    void aboutToAnswerCall();
    void guestLinkReset();
    void guestLinkCopied();
    void showGuestNotificationInFullScreen();
    void videoCallDowngraded();
    void dropped();
    void groupedParticipantsChanged();
    void participantsChanged();
    void participantsSortedNoGroupChanged();
    void aboutToOpenOwnParticipantPopupMenu();
    void startAndInviteToVorra(const QString& contactIds);
    void openFileSelectionDialog();
    void currentSharerChanged(const QString& name);
    // Asks the window showing the session for the user's attention (alert type bits).
    void alertUser(int type);
    // A share of the session started (true) or ended (false).
    void shareStateChanged(bool shareOngoing);
    void roomApprovalStateChanged(Ulm::Controllers::RoomApprovalState::State state);
    void changeRoomApprovalState(Ulm::Controllers::RoomApprovalState::State state, bool approved);
    void contactModelChanged(QAbstractItemModel* model);
    void selectionHandlerChanged();

public slots:
    void setHubVisible(bool visible, bool modifySetting = true);
    void setHubEnabled(bool enabled);
    void handleParticipantsChanged();
    // Quits the application, asking first while a call or an own room is active.
    void quit();
    void onCloseConfirmed();
    void onCloseRejected();
    // The user was dismissed from a chat (1), a share (4) or a meeting (15) by byName.
    void onDismissed(uint where, const QString& byName);
    void deleteChatHistory();
    void deleteChatHistoryAccepted(bool accepted, bool dontAskAgain);
    void showCallDebugInfoWindow();
    void setRightPaneChatVisible(bool visible);
    void setUiVisible(bool visible);
    void setDialpadVisible(bool visible);
    void setShareDialogVisible(bool visible);
    void addParticipantsTriggered();
    void transferCallTriggered();
    void callParkTriggered();
    void setCallTransferButtonVisibility();
    void onSessionStateChanged(Ulm::Controllers::CommunicationSession* session, uint oldState, uint newState, bool);
    void callChanged();
    void contactNameChanged();
    void setRoomTitle();
    void onContactDisplayNameChanged();
    void contactChanged() {}
    void reconnectionStateChanged(Ulm::Sessions::SessionManagerBase* manager, bool reconnecting);
    void krMessagingProvisioningStatechanged() { emit isKrwChatEnabledChanged(); }
    void onIncomingMessage() { emit playIncomingMessageSound(this); }
    void onVideoCallDowngraded();
    void onCommWindowActivated();
    void primarySortFieldChanged();
    void inviteParticipantsToVorra();
    void setContactCardMode(int mode);
    void showParticipantContactCard(Ulm::Contacts::ContactPtr contact, int mode);
    void closeContactCard();
    void sendFile();
    void onCurrentSharerChanged(const QString& oldSharer, const QString& newSharer);
    // The user's own mute in a conference: the tone sequence "*1" on the session's call.
    void onToggleMuteSelf();
    // A share of the session started or ended.
    void handleShareChanged(bool sharing) { emit shareStateChanged(sharing); }
    // A shown session takes the share it is invited to.
    void handleExternalShareInvitation();
    void addSearchModelsToPodHandler();

protected:
    // A change of the user interface language forms the title and the call-state text again.
    bool event(QEvent* event) override;

private:
    QObject* sessionObject() const;
    QAbstractItemModel* actionsProviderModel() const;
    QObject* attendedCallActionsProviderObject() const;
    QObject* menuBarHandlerObject() const;
    QObject* vorraInvitationMenuModelObject() const;
    void setInfoPaneViewFromQml(CommsUIDefs::InfoPaneView view) { setInfoPaneView(view, true); }
    void setHubVisibleFromQml(bool visible) { setHubVisible(visible, true); }
    void writeUserSetting(int key, const QVariant& value) const;
    // Message windows stay on top as the window showing the session does (Convocat), else as the
    // program's windows do.
    bool isDialogOnTop() const;
    bool isShowingWindowOnTop() const;
    bool updateInsteadOfQuit() const;
    void triggerQuitLater() const;
    QVariant userSetting(int key, const QVariant& defaultValue) const;
    void connectSessionSignals();
    void createParticipantModels();
    void createContactCardData();
    void initializeContactSearch();
    void handOverMenu(QMenu* menu, QPoint pos);
    QAbstractItemModel* groupedParticipantsModel() const;
    QAbstractItemModel* participantsModel() const;
    QAbstractItemModel* participantsSortedNoGroupModel() const;
    QObject* participantSelectionHandlerObject() const;
    QObject* participantActionsObject() const;
    QObject* contactCardDataObject() const;
    QObject* spellCheckerHighlighterObject() const;
    QObject* textSelectionHelperObject() const;
    Ulm::Contacts::Contacts* contacts() const;
    // The hub document's parts (CommunicationSessionUiDataHub.cpp).
    Ulm::Contacts::IContact* hubOwnContact() const;
    void updateJsonForParticipants(Ulm::Utils::JsonBuilder& builder, Ulm::Contacts::IContact* own);

    QPointer<Ulm::Controllers::CommunicationSession> m_Session;
    QPointer<Ulm::Sessions::SessionManagerBase> m_SessionManager;
    QPointer<Utils::Menu::MenuModel> m_VorraInvitationMenuModel;
    QPointer<const Providers::Factory> m_ProvidersFactory;
    Ulm::Actions::Provider* m_SessionActionsProvider = nullptr;
    Ulm::Actions::Provider* m_ParticipantActionsProvider = nullptr;
    Ulm::Actions::Provider* m_AttendedCallActionsProvider = nullptr;
    QSharedPointer<Ulm::Contacts::Contact> m_AttendedCallContact;
    Actions::CommunicationsWindowMenuActions* m_MenuActions = nullptr;
    MenuBarHandler* m_MenuBarHandler = nullptr;
    Ulm::Utils::SettingsValueString* m_SelfviewPipLocation = nullptr;
    QPointer<QML::Window> m_BoundWindow;
    QString m_MyExtension;
    QString m_ChatMessageInputText;
    CommsUIDefs::CommsUIState m_CommsUIState = CommsUIDefs::CommsInit;
    CommsUIDefs::InfoPaneView m_InfoPaneView = CommsUIDefs::None;
    int m_RightPaneWidth = 248;
    QPointer<Ulm::Models::CommsSessionParticipants> m_ParticipantsSource;
    Ulm::Models::GroupedParticipants* m_GroupedParticipants = nullptr;
    Ulm::Models::CommsSessionParticipantsSort* m_Participants = nullptr;
    Ulm::Models::SelectionHandler* m_ParticipantsSelection = nullptr;
    QItemSelectionModel* m_ParticipantsSelectionModel = nullptr;
    ParticipantSelectionHandler* m_ParticipantSelectionHandler = nullptr;
    Ulm::Models::CommsSessionParticipantsSort* m_ParticipantsSortedNoGroup = nullptr;
    Actions::ParticipantMenuActions* m_ParticipantActions = nullptr;
    ContactCardData* m_ContactCardData = nullptr;
    // Spell checking and capitalisation of the chat input.
    QObject* m_SpellCheckerHighlighter = nullptr;
    TextSelectionHelper* m_TextSelectionHelper = nullptr;
    // Sent with changeRoomApprovalState; nothing here changes it.
    Ulm::Controllers::RoomApprovalState::State m_RoomApprovalState = Ulm::Controllers::RoomApprovalState::Initial;
    TextFieldActionsHandler* m_TextFieldActionsHandler = nullptr;
    std::unique_ptr<QML::ContactMouseOver> m_ContactMouseOver;
    Models::Chat::MessageModel* m_MessageModel = nullptr;
    QPointer<Models::Chat::SortedMessageModel> m_SortedMessageModel;
    Ulm::Models::AttachmentsToSendModel* m_AttachmentsToSendModel = nullptr;
    bool m_RightPaneChatVisible = false;
    bool m_HubEnabled = false;
    QVariantMap m_HubJsonRoot;
    bool m_HubSignalsConnected = false;
    bool m_HubVisible = false;
    bool m_ShowOwnVideo = true;
    bool m_Previewing = false;
    bool m_AddParticipantsVisible = false;
    bool m_CallTransferVisible = false;
    bool m_CallParkVisible = false;
    bool m_CallTransferButtonVisible = false;
    bool m_UiVisible = false;
    bool m_DialpadVisible = false;
    bool m_ShareDialogVisible = false;
    bool m_Active = false;
    QPointer<Dialogs::MessageWindow> m_ConfirmationDialog;
    QPointer<Dialogs::MessageWindow> m_DismissedDialog;
    QPointer<QML::CallDebugWindowBase> m_CallDebugWindow;
    // A child: it goes with this object.
    Search::SearchManager* m_SearchManager = nullptr;

    // What the session's tab in the communication area shows beside its title: the session's
    // call (null without one) with its state as text (empty without a call), and the number of
    // the chat's messages not yet seen (0 without a chat).
    Q_PROPERTY(QObject* call READ tabCall NOTIFY tabCallChanged)
    Q_PROPERTY(QString callState READ tabCallState NOTIFY tabCallStateChanged)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY unreadCountChanged)

public:
    QObject* tabCall() const;
    QString tabCallState() const;
    int unreadCount() const;

signals:
    void tabCallChanged();
    void tabCallStateChanged();
    void unreadCountChanged();
};

} // namespace Utils
