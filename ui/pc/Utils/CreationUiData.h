#pragma once

#include "ui/pc/Models/CreationUiModes.h"
#include "ui/pc/Utils/TabData.h"

#include <QPointer>

class QAbstractItemModel;

namespace Dialogs {
class MessageWindow;
}
namespace Models {
namespace Chat {
class MessageModel;
class SortedMessageModel;
} // namespace Chat
} // namespace Models
namespace Providers {
class Factory;
}
namespace Ulm {
namespace Models {
class ContactSelectionModel;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {
class ContactCardData;
class TextFieldActionsHandler;
class TextSelectionHelper;
namespace Search {
class SearchManager;
}

// A tab in which the user composes something new (a message, a space, a contact, a group, a room
// invitation) before any session exists: a contact search with its results, the contacts chosen,
// the chat rows of the chosen contacts, a card for a new contact and the tab title. The tab ends
// itself (deleteLater) once what the user composed has been carried out, or the user cancelled;
// when it cannot be carried out the tab stays with its input and says why (errorText).
class CreationUiData : public TabData {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* contactModel READ getContactModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* contactSelectionModel READ contactSelectionItemModel CONSTANT)
    Q_PROPERTY(QObject* selectionHandler READ getSelectionHandler CONSTANT)
    Q_PROPERTY(QObject* messageModel READ messageModelObject NOTIFY messageModelChanged)
    Q_PROPERTY(QObject* smileyModel READ getSmileyModel CONSTANT)
    Q_PROPERTY(QObject* profilePictureHelper READ profilePictureHelper CONSTANT)
    Q_PROPERTY(QObject* textSelectionHelper READ textSelectionHelperObject CONSTANT)
    Q_PROPERTY(QObject* contactCardData READ contactCardDataObject CONSTANT)
    Q_PROPERTY(QObject* configXML READ configXml CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int maxGroupNameLength READ maxGroupNameLength CONSTANT)
    Q_PROPERTY(bool hasInputData READ hasInputData WRITE setHasInputData NOTIFY hasInputDataChanged)
    Q_PROPERTY(int mode READ modeValue CONSTANT)
    Q_PROPERTY(QString title READ modeTitle CONSTANT)
    Q_PROPERTY(QString spaceName READ spaceName NOTIFY spaceNameChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
public:
    static constexpr int kMaxGroupNameLength = 256;

    CreationUiData(const Providers::Factory* factory, Ulm::Sessions::SessionManagerBase* sessionManager,
                   Models::CreationUiModes::Mode mode, QObject* parent = nullptr);
    ~CreationUiData() override;

    Models::CreationUiModes::Mode mode() const { return m_Mode; }
    Ulm::Models::ContactSelectionModel* contactSelectionModel() const { return m_ContactSelectionModel; }
    Search::SearchManager* searchManager() const { return m_SearchManager; }
    Models::Chat::MessageModel* chatMessageModel() const { return m_MessageModel; }
    Models::Chat::SortedMessageModel* sortedMessageModel() const { return m_SortedMessageModel; }
    ContactCardData* contactCardData() const { return m_ContactCardData; }
    TextSelectionHelper* textSelectionHelper() const { return m_TextSelectionHelper; }
    TextFieldActionsHandler* textFieldActionsHandler() const { return m_TextFieldActionsHandler; }
    QString spaceName() const { return m_SpaceName; }
    void setSpaceName(const QString& name);
    QString searchText() const { return m_SearchText; }
    void setSearchText(const QString& text);
    bool hasInputData() const { return m_HasInputData; }
    void setHasInputData(bool hasInputData);
    int maxGroupNameLength() const { return kMaxGroupNameLength; }
    QString errorText() const { return m_ErrorText; }
    Dialogs::MessageWindow* closeConfirmation() const;

    QAbstractItemModel* getContactModel() const;
    QObject* getSelectionHandler() const;
    QObject* getSmileyModel() const;

    // The window manager's answer to startChat: the chat exists and the message went out.
    void chatStarted() { m_ChatStarted = true; }

    // Sends the first message of a new chat; the tab ends once the chat exists.
    Q_INVOKABLE void startChatAndCloseUi(const QString& message);
    // Makes a contact group of the chosen contacts; the tab ends once the core made it.
    Q_INVOKABLE void createGroupAndCloseUi(const QString& groupName);
    // Room invitations are sent by no operation of the core: the tab stays and says so.
    Q_INVOKABLE void sendVorraInviteAndCloseUi();
    // The page that shows the tab's content; empty for an unknown kind.
    Q_INVOKABLE QString getSource() const;

signals:
    void messageModelChanged(QAbstractItemModel* model);
    void creationUiModesChanged(QObject* modes);
    void contactSelectionModelChanged(QAbstractItemModel* model);
    void searchTextChanged(QString text);
    void hasInputDataChanged(bool hasInputData);
    void startChat(QString message);
    void spaceNameChanged(QString spaceName);
    void errorTextChanged(QString errorText);

public slots:
    void onSelectedContactsChanged();
    // Never closes at once: without input the tab goes on the next turn, with input the user is
    // asked first. Returns false.
    bool closeUi() override;

private slots:
    void addSearchModelsToPodHandler();

protected:
    bool event(QEvent* event) override;

private:
    void initContactSearch();
    void createContactCardData();
    void setErrorText(const QString& text);
    QAbstractItemModel* contactSelectionItemModel() const;
    QObject* messageModelObject() const;
    QObject* profilePictureHelper() const;
    QObject* textSelectionHelperObject() const;
    QObject* contactCardDataObject() const;
    QObject* configXml() const;
    int modeValue() const { return static_cast<int>(m_Mode); }
    QString modeTitle() const { return Models::CreationUiModes::getText(m_Mode); }

    QPointer<Ulm::Sessions::SessionManagerBase> m_SessionManager;
    Search::SearchManager* m_SearchManager = nullptr;
    QString m_SearchText;
    Models::Chat::MessageModel* m_MessageModel = nullptr;
    Models::Chat::SortedMessageModel* m_SortedMessageModel = nullptr;
    TextSelectionHelper* m_TextSelectionHelper = nullptr;
    ContactCardData* m_ContactCardData = nullptr;
    Models::CreationUiModes::Mode m_Mode;
    QString m_SpaceName;
    Ulm::Models::ContactSelectionModel* m_ContactSelectionModel = nullptr;
    QPointer<Dialogs::MessageWindow> m_CloseConfirmationDialog;
    QPointer<const Providers::Factory> m_Factory;
    TextFieldActionsHandler* m_TextFieldActionsHandler = nullptr;
    bool m_HasInputData = false;
    QString m_ErrorText;
    bool m_ChatStarted = false;
};

} // namespace Utils
