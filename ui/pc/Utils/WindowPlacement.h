#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWindow>

namespace Utils {

// Where a window of that size opens centred on its owner's frame, moved inside the available area
// of the owner's screen (a window the screen cannot hold starts at the area's top left).
inline QPoint centredTopLeft(const QSize& size, const QRect& owner, const QRect& area)
{
    QPoint topLeft(owner.center().x() - size.width() / 2, owner.center().y() - size.height() / 2);
    if (area.isValid()) {
        topLeft.setX(qMax(area.left(), qMin(topLeft.x(), area.right() + 1 - size.width())));
        topLeft.setY(qMax(area.top(), qMin(topLeft.y(), area.bottom() + 1 - size.height())));
    }
    return topLeft;
}

// The top left at which a window of that size opens centred on the owner window (null: the
// primary screen's available area).
inline QPoint centredOn(const QSize& size, const QWindow* owner)
{
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect frame = owner && owner->isVisible() ? owner->frameGeometry() : area;
    return centredTopLeft(size, frame, area);
}

} // namespace Utils
