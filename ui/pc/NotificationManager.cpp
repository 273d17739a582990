/*
 * Creates toasts, enters them in a model and places them on screen by their row in its sorted
 * view. Changes to that view, to the screens or to the click mode all end in the same layout pass,
 * which reads the rows afresh and puts row 0 at the bottom right. Adding a toast to the model is
 * therefore enough to get it shown. On the way back, a toast's closed or destroyed signal asks the
 * model to remove it, and the change in the rows lays out those that remain.
 */
#include "ui/pc/NotificationManager.h"

#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Models/NotificationsModel.h"
#include "ui/pc/Models/SortedNotificationsModel.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/WindowManager.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {
// Pixels used as the gap to the screen edge, the gap between stacked toasts and the step by which
// overlapped toasts are shifted.
constexpr int kMargin = 5;
// Fewer rows than this form a column; from this many on the toasts overlap and only rows 0 to 2
// are visible.
constexpr int kVisibleOverlapped = 3;
} // namespace

NotificationManager::NotificationManager()
    : m_NotificationsModel(new Ulm::Models::NotificationsModel(this))
    , m_SortedNotificationsModel(new Ulm::Models::SortedNotificationsModel(this))
{
    // The view gets its source and order before its signals are connected below, so this set-up
    // runs no layout.
    m_SortedNotificationsModel->setSourceModel(m_NotificationsModel);
    m_SortedNotificationsModel->sort(0, Qt::AscendingOrder);

    // The corner moves with the screens.
    auto watchScreen = [this](QScreen* screen) {
        ULM_CONNECT(screen, &QScreen::availableGeometryChanged, this, &NotificationManager::layoutChanged);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    // A screen added later needs its own geometry connection, as the loop above reached only the
    // screens present at construction.
    ULM_CONNECT(qGuiApp, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen* screen) {
        watchScreen(screen);
        layoutChanged();
    });
    ULM_CONNECT(qGuiApp, &QGuiApplication::screenRemoved, this, &NotificationManager::layoutChanged);

    using Sorted = Ulm::Models::SortedNotificationsModel;
    ULM_CONNECT(m_SortedNotificationsModel, &Sorted::modelReset, this, &NotificationManager::layoutChanged);
    ULM_CONNECT(m_SortedNotificationsModel, &Sorted::rowsInserted, this, &NotificationManager::layoutChanged);
    ULM_CONNECT(m_SortedNotificationsModel, &Sorted::rowsMoved, this, &NotificationManager::layoutChanged);
    ULM_CONNECT(m_SortedNotificationsModel, &Sorted::rowsRemoved, this, &NotificationManager::layoutChanged);
    ULM_CONNECT(m_SortedNotificationsModel, &Sorted::dataChanged, this, &NotificationManager::layoutChanged);
    ULM_CONNECT(m_SortedNotificationsModel, &Sorted::layoutChanged, this, &NotificationManager::layoutChanged);
}

NotificationManager::~NotificationManager()
{
    // The toasts must not call back into a half-destroyed manager.
    disconnect(m_SortedNotificationsModel, nullptr, this, nullptr);
    const QList<QML::CommunicationNotification*> open = notifications();
    for (QML::CommunicationNotification* toast : open) {
        // Cuts both connections that showNotification made to the manager, for closed and for
        // destroyed, so the delete below changes no rows.
        disconnect(toast, nullptr, this, nullptr);
        delete toast;
    }
}

QML::CommunicationNotification* NotificationManager::showNotification(Utils::CommunicationSessionUiData* uiData,
                                                                      NotificationType type)
{
    Ulm::Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    // Null UI data and UI data without a session end alike: nothing is created.
    if (!session)
        return nullptr;
    // One toast per session and type; a session may have several waiting guests.
    if (type != QML::CommunicationNotification::GuestNotification && getNotificationForSession(session, type))
        return nullptr;
    TESSEL_ASSERT_RETURN_VALUE(m_ProviderFactory, nullptr);

    auto* toast = new QML::CommunicationNotification(uiData, type, m_ProviderFactory->getSessionUiHelper(), this,
                                                     Ulm::Contacts::ContactPtr(), nullptr);
    using Toast = QML::CommunicationNotification;
    // The toast's type plays no part in these four connections: an answer to the chat or to the
    // call closes it either way.
    ULM_CONNECT(uiData, &Utils::CommunicationSessionUiData::chatNotificationAccepted, toast, &Toast::close);
    ULM_CONNECT(uiData, &Utils::CommunicationSessionUiData::callNotificationAccepted, toast, &Toast::close);
    ULM_CONNECT(uiData, &Utils::CommunicationSessionUiData::chatNotificationIgnored, toast, &Toast::close);
    ULM_CONNECT(uiData, &Utils::CommunicationSessionUiData::callNotificationIgnored, toast, &Toast::close);
    ULM_CONNECT(session, &QObject::destroyed, toast, &Toast::close);
    // A toast without its session's UI data has nothing left to act on.
    ULM_CONNECT(uiData, &QObject::destroyed, toast, &Toast::close);

    // A closed toast leaves the stack at once; one deleted by someone else when it is gone.
    const QMetaObject::Connection gone = connect(toast, &QObject::destroyed, this, &NotificationManager::closed);
    // The destroyed connection is cut first. Otherwise the later deletion of a closed toast would
    // ask the model for a second removal through closed().
    ULM_CONNECT(toast, &Toast::closed, this, [this, toast, gone] {
        disconnect(gone);
        m_NotificationsModel->removeNotification(toast);
    });
    // Comes after the connections, because the insertion already runs layoutChanged, which
    // positions the toast and shows it.
    m_NotificationsModel->addNotification(toast);
    return toast;
}

// An invalid index gives an empty QVariant, which value() turns into a null pointer, so callers
// must expect null.
QML::CommunicationNotification* NotificationManager::toastAt(int row) const
{
    const QModelIndex index = m_SortedNotificationsModel->index(row, 0);
    return index.data(Ulm::Models::NotificationsModel::CommunicationNotificationRole)
        .value<QML::CommunicationNotification*>();
}

QML::CommunicationNotification*
NotificationManager::getNotification(const std::function<bool(QML::CommunicationNotification*)>& predicate) const
{
    TESSEL_ASSERT_RETURN_VALUE(predicate, nullptr);
    for (int row = 0; row < m_SortedNotificationsModel->rowCount(); ++row) {
        QML::CommunicationNotification* notification = toastAt(row);
        TESSEL_ASSERT_CONTINUE(notification);
        // isClosed() is tested first, so the predicate is not asked about a closed toast whose row
        // is still in the model.
        if (!notification->isClosed() && predicate(notification))
            return notification;
    }
    return nullptr;
}

// Compares the session by address and does not dereference it. Where several guest toasts share a
// session, the one with the lowest row is returned.
QML::CommunicationNotification*
NotificationManager::getNotificationForSession(const Ulm::Controllers::CommunicationSession* session,
                                               NotificationType type) const
{
    return getNotification([session, type](QML::CommunicationNotification* toast) {
        return toast->session() == session && toast->type() == type;
    });
}

// Closes one toast at most, so further guest toasts of the session stay open; without a match
// nothing happens.
void NotificationManager::closeNotification(const Ulm::Controllers::CommunicationSession* session,
                                            NotificationType type)
{
    if (QML::CommunicationNotification* toast = getNotificationForSession(session, type))
        toast->close();
}

// The result is a copy, so a caller can close or delete toasts while walking it, although the rows
// change meanwhile.
QList<QML::CommunicationNotification*> NotificationManager::notifications() const
{
    QList<QML::CommunicationNotification*> open;
    for (int row = 0; row < m_SortedNotificationsModel->rowCount(); ++row) {
        QML::CommunicationNotification* toast = toastAt(row);
        if (toast && !toast->isClosed())
            open << toast;
    }
    return open;
}

// Counts rows, so unlike notifications() it includes a closed toast that is still in the model.
int NotificationManager::notificationsCount() const
{
    return m_SortedNotificationsModel->rowCount();
}

void NotificationManager::removeNotifications()
{
    // Collected before anything is deleted, since each deletion reaches closed() and can shift the
    // rows. A guarded pointer turns null if its toast goes in the meantime, and deleting null does
    // nothing.
    QList<QPointer<QML::CommunicationNotification>> toasts;
    for (int row = 0; row < m_SortedNotificationsModel->rowCount(); ++row)
        toasts << toastAt(row);
    for (const QPointer<QML::CommunicationNotification>& toast : toasts)
        delete toast.data();
}

void NotificationManager::setSingleClickMode(bool enabled)
{
    if (enabled == m_SingleClickMode)
        return;
    m_SingleClickMode = enabled;
    // Without toasts there is nothing to place, and the count signal that ends each layout is
    // spared.
    if (m_SortedNotificationsModel->rowCount() > 0)
        layoutChanged();
}

// Runs on destroyed, when only the QObject part of the toast is left, so the argument is not used
// and the model is called without naming a toast.
void NotificationManager::closed(QObject*)
{
    m_NotificationsModel->removeNotification();
}

void NotificationManager::layoutChanged()
{
    // Showing and raising toasts can move the focus, so the window that had it is activated again
    // at the end, if it still exists.
    QPointer<QWindow> focused = QGuiApplication::focusWindow();
    const int rows = m_SortedNotificationsModel->rowCount();
    const bool stacked = m_SingleClickMode || rows < kVisibleOverlapped;
    const QRect area = Utils::WindowManager::getMainScreenAvailableGeometry();
    const int right = area.right() - kMargin;
    const int bottom = area.bottom() - kMargin;
    // With right 1914, bottom 1074 and toasts of 300 by 100, row 0 goes to (1614, 969) in both
    // modes. Row 1 goes to (1614, 864) in the column, but to (1609, 964) when overlapped. The
    // column multiplies a toast's own height by its row, so it counts on toasts of equal height.
    for (int i = 0; i < rows; ++i) {
        QML::CommunicationNotification* notification = toastAt(i);
        TESSEL_ASSERT_RETURN(notification);
        const int w = notification->width();
        const int h = notification->height();
        notification->setStackIndex(i);
        if (stacked) {
            notification->setPosition(right - w, bottom - (h + kMargin) * (i + 1));
            notification->setVisible(true);
            notification->show();
        } else {
            notification->setPosition(right - w - kMargin * i, bottom - kMargin * i - h - kMargin);
            if (i < kVisibleOverlapped) {
                notification->setVisible(true);
                notification->show();
            } else {
                // The row stays in the model, and a later layout shows the toast once it has moved
                // up to row 2 or lower.
                notification->hide();
            }
        }
    }
    // The bottom toast stands in front of the ones it overlaps.
    for (int i = std::min(rows, kVisibleOverlapped) - 1; !stacked && i >= 0; --i) {
        // Counting down raises row 0 last: with five toasts the order is 2, 1, 0.
        if (QML::CommunicationNotification* notification = toastAt(i))
            notification->raise();
    }
    // Sent after each completed layout, even if the count is the same as before.
    emit notificationsCountChanged();
    if (focused)
        focused->requestActivate();
}
