#pragma once

#include "ui/pc/libqml/window/Window.h"

#include <QPointer>
#include <QString>
#include <QTimer>

namespace Providers {
class Factory;
}
namespace Ulm {
namespace Actions {
class Provider;
}
} // namespace Ulm

namespace QML {

// The card that pops up next to the pointer over a contact, a chat or a group conversation:
// avatar, name, a detail line, the chat and call buttons and the last message. Frameless, takes
// no focus, refuses to close; its owner shows it through setContact and setConversation and it
// hides itself 5 seconds later unless the pointer is on it.
class ContactMouseOver : public Window {
    Q_OBJECT
    Q_PROPERTY(QObject* actionsProvider READ actionsProvider NOTIFY contactChanged)
    Q_PROPERTY(QObject* contact READ contact WRITE setContactObject NOTIFY contactChanged)
    Q_PROPERTY(QObject* conversation READ conversation WRITE setConversationObject NOTIFY conversationChanged)
    Q_PROPERTY(bool isExtended READ isExtended NOTIFY extendedChanged)
    Q_PROPERTY(bool isArchivedConversation READ isArchivedConversation NOTIFY isArchivedConversationChanged)
    Q_PROPERTY(bool isVorra READ isVorra NOTIFY contactChanged)
    Q_PROPERTY(bool isConferoSpace READ isConferoSpace NOTIFY conversationChanged)
    Q_PROPERTY(QString chatMessage READ chatMessage NOTIFY chatMessageChanged)
    Q_PROPERTY(QString chatMessageTimestamp READ chatMessageTimestamp NOTIFY chatMessageChanged)
    Q_PROPERTY(int defaultCallActionId READ defaultCallActionId NOTIFY defaultCallActionIdChanged)
public:
    static constexpr int kHideAfterMs = 5000;

    ContactMouseOver(const Providers::Factory* factory, QWindow* parent = nullptr);
    ~ContactMouseOver() override;

    // Loads the card's QML; false without a factory.
    bool activate();
    void setContact(QObject* contact, bool isParticipant, const QString& chatMessage,
                    const QString& chatMessageTimestamp, bool isArchivedConversation, bool isVorra);
    void setConversation(QObject* conversation, const QString& chatMessage, const QString& chatMessageTimestamp,
                         bool isArchivedConversation, bool isConferoSpace);
    void setDefaultCallActionId(int id);

    QObject* actionsProvider() const;
    Ulm::Actions::Provider* provider() const { return m_ActionsProvider.data(); }
    QObject* contact() const { return m_Contact.data(); }
    QObject* conversation() const { return m_Conversation.data(); }
    bool isExtended() const { return m_IsExtended; }
    bool isArchivedConversation() const { return m_IsArchivedConversation; }
    bool isVorra() const { return m_IsVorra; }
    bool isConferoSpace() const { return m_IsConferoSpace; }
    QString chatMessage() const { return m_ChatMessage; }
    QString chatMessageTimestamp() const { return m_ChatMessageTimestamp; }
    int defaultCallActionId() const { return m_DefaultCallActionId; }
    bool isHidePending() const { return m_HideTimer->isActive(); }

    bool handleClose() override;

    // The card's offset from the pointer within a screen's available area: 16 pixels right of it
    // (else left, never closer than 16 to the area's left edge), centred on it vertically (else
    // with its bottom at the pointer).
    static QPoint placement(const QPoint& pointer, const QRect& available, const QSize& size);

signals:
    void defaultCallActionIdChanged();
    void chatMessageChanged();
    void isArchivedConversationChanged();
    void contactChanged();
    void conversationChanged();
    void extendedChanged();

public slots:
    void hideMouseOver();

private:
    void setContactObject(QObject* contact);
    void setConversationObject(QObject* conversation);
    // Message, flags, Ctrl state, then shown, placed and the hide timer restarted.
    void refresh(const QString& chatMessage, const QString& chatMessageTimestamp, bool isArchivedConversation);

    QPointer<QObject> m_Contact;
    QPointer<QObject> m_Conversation;
    const Providers::Factory* m_Factory;
    bool m_IsExtended = false;
    // activate() was called: the QML is loaded before the card first shows.
    bool m_Activated = false;
    bool m_IsArchivedConversation = false;
    bool m_IsVorra = false;
    bool m_IsConferoSpace = false;
    int m_DefaultCallActionId = 0;
    QString m_ChatMessage;
    QString m_ChatMessageTimestamp;
    QTimer* m_HideTimer;
    QPointer<Ulm::Actions::Provider> m_ActionsProvider;
};

} // namespace QML
