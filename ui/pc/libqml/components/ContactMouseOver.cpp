#include "ui/pc/libqml/components/ContactMouseOver.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>

namespace QML {
namespace {

const char* const kCardQml = "qrc:/windows/MainWindow/ContactMouseOver.qml";

} // namespace

ContactMouseOver::ContactMouseOver(const Providers::Factory* factory, QWindow*)
    : Window(false, false, true, nullptr)
    , m_Factory(factory)
    , m_HideTimer(new QTimer(this))
{
    m_HideTimer->setSingleShot(true);
    if (m_Factory) {
        m_ActionsProvider = m_Factory->createActionsProvider(this, true, nullptr);
        if (m_ActionsProvider)
            m_ActionsProvider->setAcceptedActions(
                {Ulm::Actions::Action::Chat, Ulm::Actions::Action::AudioCall, Ulm::Actions::Action::OtherDeviceCall,
                 Ulm::Actions::Action::VideoCall, Ulm::Actions::Action::JoinRoom, Ulm::Actions::Action::ViewProfile},
                false);
    }
    setResizeMode(QQuickView::SizeViewToRootObject);
    setFlags(flags() | Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
    ULM_CONNECT(m_HideTimer, &QTimer::timeout, this, &ContactMouseOver::hideMouseOver);
}

ContactMouseOver::~ContactMouseOver() = default;

bool ContactMouseOver::activate()
{
    TESSEL_ASSERT_RETURN_VALUE(m_Factory, false);
    // The card's QML is read when it first shows: most windows that own a card never show it.
    m_Activated = true;
    return true;
}

QObject* ContactMouseOver::actionsProvider() const
{
    return m_ActionsProvider.data();
}

void ContactMouseOver::setContactObject(QObject* contact)
{
    setContact(contact, false, QString(), QString(), false, false);
}

void ContactMouseOver::setConversationObject(QObject* conversation)
{
    setConversation(conversation, QString(), QString(), false, true);
}

void ContactMouseOver::setContact(QObject* contact, bool isParticipant, const QString& chatMessage,
                                  const QString& chatMessageTimestamp, bool isArchivedConversation, bool isVorra)
{
    // A participant object is never the shown contact: showing one always takes this step.
    if (isParticipant || contact != m_Contact.data() || isVorra != m_IsVorra) {
        m_Conversation = nullptr;
        m_IsConferoSpace = true;
        emit conversationChanged();
        Ulm::Contacts::IContact* shown = nullptr;
        if (isParticipant) {
            if (auto* participant = qobject_cast<Ulm::Data::CommsSessionParticipant*>(contact))
                shown = participant->getContact();
        } else {
            shown = qobject_cast<Ulm::Contacts::IContact*>(contact);
        }
        m_Contact = shown;
        if (m_ActionsProvider)
            m_ActionsProvider->setActionSource(shown);
        m_IsVorra = isVorra;
        emit contactChanged();
    }
    refresh(chatMessage, chatMessageTimestamp, isArchivedConversation);
}

void ContactMouseOver::setConversation(QObject* conversation, const QString& chatMessage,
                                       const QString& chatMessageTimestamp, bool isArchivedConversation,
                                       bool isConferoSpace)
{
    if (conversation != m_Conversation.data()) {
        m_Contact = nullptr;
        m_IsVorra = false;
        if (m_ActionsProvider)
            m_ActionsProvider->setActionSource(nullptr);
        emit contactChanged();
        m_Conversation = conversation;
        m_IsConferoSpace = isConferoSpace;
        emit conversationChanged();
    }
    refresh(chatMessage, chatMessageTimestamp, isArchivedConversation);
}

void ContactMouseOver::refresh(const QString& chatMessage, const QString& chatMessageTimestamp,
                               bool isArchivedConversation)
{
    if (chatMessage != m_ChatMessage || chatMessageTimestamp != m_ChatMessageTimestamp) {
        m_ChatMessage = chatMessage;
        m_ChatMessageTimestamp = chatMessageTimestamp;
        emit chatMessageChanged();
    }
    if (isArchivedConversation != m_IsArchivedConversation) {
        m_IsArchivedConversation = isArchivedConversation;
        emit isArchivedConversationChanged();
    }
    const bool extended = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    if (extended != m_IsExtended) {
        m_IsExtended = extended;
        emit extendedChanged();
    }
    if (m_Activated && !rootObject())
        loadQML(QLatin1String(kCardQml), true);
    show();
    raise();
    const QSize hint = rootObject() ? QSize(qRound(rootObject()->width()), qRound(rootObject()->height())) : size();
    if (hint.width() > 0 && hint.height() > 0)
        resize(hint);
    const QPoint pointer = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size());
    setPosition(QCursor::pos() + placement(pointer, available, size()));
    m_HideTimer->start(kHideAfterMs);
}

QPoint ContactMouseOver::placement(const QPoint& pointer, const QRect& available, const QSize& size)
{
    const int rx = pointer.x() > available.left() ? pointer.x() - available.left() : pointer.x();
    const int ry = pointer.y() > available.top() ? pointer.y() - available.top() : pointer.y();
    int dx = 16;
    if (rx + size.width() + 16 > available.width()) {
        dx = -(size.width() + 16);
        if (rx + dx < 16)
            dx = 16 - rx;
    }
    int dy = -(size.height() / 2);
    if (ry + size.height() + dy > available.height())
        dy = -size.height();
    return QPoint(dx, dy);
}

void ContactMouseOver::setDefaultCallActionId(int id)
{
    if (id == m_DefaultCallActionId)
        return;
    m_DefaultCallActionId = id;
    emit defaultCallActionIdChanged();
}

void ContactMouseOver::hideMouseOver()
{
    if (frameGeometry().contains(QCursor::pos()))
        return;
    hide();
}

bool ContactMouseOver::handleClose()
{
    return false;
}

} // namespace QML
