/*
 * Shows tooltips through one shared window that the first tooltip item creates and later items
 * reuse. A request passes the user setting, puts its text in the view and starts the item's show
 * timer; when that fires, the view is placed beside the pointer and shown, and the hide timer
 * starts. The text lives in the shared view while the timers and the display time belong to the
 * item, so a later request from another item replaces the text.
 */
#include "ui/pc/libqml/items/ToolTip.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "ui/pc/Application.h"
#include "ui/pc/Utils/Checks.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace QML {
namespace {

constexpr int kUserSettingToolTips = 37;
const char* const kToolTipQml = "qrc:/windows/ToolTip/ToolTipContent.qml";

// A point between screens belongs to none, so the primary screen stands in; with no screen at all
// the result is an empty rectangle.
QRect availableGeometryAt(const QPoint& point)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QPointer<ToolTipView> ToolTipView::m_Instance;

ToolTipView::ToolTipView()
    : Window(false, false, true, nullptr)
{
    qCInfo(appUi) << "Creating tooltip view";
    if (m_Instance)
        ULM_CHECK(!m_Instance);
    setResizeMode(QQuickView::SizeViewToRootObject);
    setFlags(flags() | Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
}

ToolTipView::~ToolTipView()
{
    qCInfo(appUi) << "Destroying tooltip view";
}

void ToolTipView::setText(const QString& text)
{
    if (text == m_Text)
        return;
    m_Text = text;
    emit textChanged();
}

bool ToolTipView::handleClose()
{
    return false;
}

QmlToolTip::QmlToolTip(QQuickItem* parent)
    : QQuickItem(parent)
    , m_ShowTimer(new QTimer(this))
    , m_HideTimer(new QTimer(this))
{
    if (!ToolTipView::m_Instance) {
        ToolTipView::m_Instance = new ToolTipView();
        ToolTipView::m_Instance->loadQML(QLatin1String(kToolTipQml), true);
    }
    m_View = ToolTipView::m_Instance;
    m_ShowTimer->setSingleShot(true);
    m_HideTimer->setSingleShot(true);
    ULM_CONNECT(m_ShowTimer, &QTimer::timeout, this, &QmlToolTip::showTimerTimeout);
    ULM_CONNECT(m_HideTimer, &QTimer::timeout, this, &QmlToolTip::hideTimerTimeout);

    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    // Without a session the setting stays null, and showToolTip then treats tooltips as switched
    // on.
    if (application && application->currentSession())
        m_ToolTipSetting = new Ulm::Utils::SettingsValueBool(
            kUserSettingToolTips, true, application->currentSession()->getUserLocalDataDb(), this);
}

QmlToolTip::~QmlToolTip() = default;

void QmlToolTip::showToolTip(QString text, int showAfterMsec, int msecDisplayTime)
{
    if (m_ToolTipSetting && !m_ToolTipSetting->getValue())
        return;
    if (!m_View)
        return;
    if (text != m_View->text())
        m_View->setText(text);
    m_DisplayTime = msecDisplayTime;
    if (m_View->text().isEmpty()) {
        m_View->hide();
        return;
    }
    // A tooltip already on screen changes over without the delay, though still through the event
    // loop.
    m_ShowTimer->start(m_View->isVisible() ? 0 : showAfterMsec);
}

void QmlToolTip::hideToolTip()
{
    m_ShowTimer->stop();
    m_HideTimer->stop();
    if (m_View)
        m_View->hide();
}

int QmlToolTip::displayTimeFor(int textLength) const
{
    if (m_DisplayTime > 0)
        return m_DisplayTime;
    // For 150 characters this gives (250 + 50) * 40 = 12000 ms.
    return (250 + std::max(0, textLength - 100)) * 40;
}

// The result is an offset from the pointer, not a position. In an area of 1920 x 1040 at the
// origin, a 200 x 30 view at pointer (1800, 500) needs 2002 pixels across, so dx is -202, while
// 551 down still fits and dy is 21.
QPoint QmlToolTip::placement(const QPoint& pointer, const QRect& available, const QSize& size)
{
    const int rx = pointer.x() > available.left() ? pointer.x() - available.left() : pointer.x();
    const int ry = pointer.y() > available.top() ? pointer.y() - available.top() : pointer.y();
    const int dx = rx + size.width() + 2 > available.width() ? -2 - size.width() : 2;
    const int dy = ry + size.height() + 21 > available.height() ? -21 - size.height() : 21;
    return QPoint(dx, dy);
}

void QmlToolTip::showTimerTimeout()
{
    if (!m_View)
        return;
    const QPoint pointer = QCursor::pos();
    const QPoint offset = placement(pointer, availableGeometryAt(pointer), m_View->size());
    m_View->setPosition(QCursor::pos() + offset);
    m_View->show();
    m_View->raise();
    m_HideTimer->start(displayTimeFor(m_View->text().size()));
}

void QmlToolTip::hideTimerTimeout()
{
    hideToolTip();
}

} // namespace QML
