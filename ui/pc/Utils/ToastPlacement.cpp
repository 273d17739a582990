/*
 * Lists the candidate places in order of preference, then scores each by the window area it would
 * cover.
 */
#include "ui/pc/Utils/ToastPlacement.h"

#include <limits>

namespace Utils {

QPoint toastStackOrigin(const QRect& area, const QList<QRect>& windows, const QSize& stack, int topMargin)
{
    // The stack is clipped to the area. QRect's right() and bottom() are the last pixels inside,
    // hence the + 1: a 300 by 200 stack in a 1920 by 1080 area at the origin gets right 1620 and
    // bottom 880.
    const int width = qMin(stack.width(), area.width());
    const int height = qMin(stack.height(), area.height());
    // The margin shrinks to the free height, so the stack's lower edge stays inside the area.
    const int top = area.top() + qMin(topMargin, qMax(0, area.height() - height));
    const int bottom = area.bottom() + 1 - height;
    const int right = area.right() + 1 - width;
    const int left = area.left();
    QList<QPoint> places{{right, top}, {right, bottom}, {left, top}, {left, bottom}};
    // Beside each window: the columns right and left of it.
    for (const QRect& window : windows) {
        for (const int x : {window.right() + 1, window.left() - width}) {
            if (x < left || x > right)
                continue;
            places << QPoint(x, top) << QPoint(x, bottom);
        }
    }
    QPoint best = places.first();
    qint64 bestCovered = std::numeric_limits<qint64>::max();
    for (const QPoint& place : places) {
        const QRect column(place, QSize(width, height));
        qint64 covered = 0;
        for (const QRect& window : windows) {
            const QRect shared = column.intersected(window);
            if (!shared.isEmpty())
                covered += qint64(shared.width()) * shared.height();
        }
        if (covered == 0)
            return place;
        // Strictly less, so the earlier place wins a tie.
        if (covered < bestCovered) {
            bestCovered = covered;
            best = place;
        }
    }
    return best;
}

} // namespace Utils
