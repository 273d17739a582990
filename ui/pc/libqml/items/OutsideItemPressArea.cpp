/*
 * Catches left and right presses from high in the stacking order and reports those that land
 * outside the watched item. Entering a window also connects to its activation changes, so one
 * object supplies both signals.
 */
#include "ui/pc/libqml/items/OutsideItemPressArea.h"

#include "ui/pc/Utils/Checks.h"

#include <QMouseEvent>
#include <QQuickWindow>

namespace QML {

OutsideItemPressArea::OutsideItemPressArea(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setZ(10001);
    ULM_CONNECT(this, &OutsideItemPressArea::windowChanged, this, &OutsideItemPressArea::onWindowChanged);
}

void OutsideItemPressArea::setItem(QQuickItem* item)
{
    if (item == m_Item)
        return;
    m_Item = item;
    emit itemChanged(item);
}

void OutsideItemPressArea::mousePressEvent(QMouseEvent* event)
{
    // The QPointer turns null when the item is destroyed, and from then on no press is reported.
    if (m_Item) {
        const QPointF inItem = mapToItem(m_Item, event->localPos());
        if (!m_Item->contains(inItem))
            emit pressOutsideItem(event->pos());
    }
    // Never consumed: the press goes on to the items beneath.
    QQuickItem::mousePressEvent(event);
}

void OutsideItemPressArea::onWindowActiveChanged()
{
    if (auto* window = qobject_cast<QQuickWindow*>(sender()); window && !window->isActive())
        emit windowDeactivated();
}

void OutsideItemPressArea::onWindowChanged(QQuickWindow* win)
{
    if (!win)
        return;
    // Without the unique connection, returning to an earlier window would connect it twice and
    // report one deactivation twice.
    ULM_CONNECT(win, &QWindow::activeChanged, this, &OutsideItemPressArea::onWindowActiveChanged,
                Qt::UniqueConnection);
}

} // namespace QML
