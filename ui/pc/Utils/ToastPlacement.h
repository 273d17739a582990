#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace Utils {

// Where a column of toasts goes on a screen so that it covers none of the program's own windows:
// the first place of the screen's corners (top right first, as toasts usually come, then bottom
// right, top left, bottom left) and of the edges beside each window that is clear of them all;
// when every place covers some window, the place that covers least of them.
QPoint toastStackOrigin(const QRect& area, const QList<QRect>& windows, const QSize& stack, int topMargin = 40);

} // namespace Utils
