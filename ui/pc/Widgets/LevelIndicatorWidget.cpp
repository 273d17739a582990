/*
 * Turns a signal level into three bar lengths and paints them side by side over a grey background.
 * An absolute value and its limit are divided into a fraction, which then takes the same path as a
 * level given directly. The lengths are computed from the widget's width when the level arrives;
 * painting only clips them.
 */
#include "ui/pc/Widgets/LevelIndicatorWidget.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace Widgets {
namespace {

// A segment's length: width times share, truncated toward zero, held within int.
int segment(int width, double share)
{
    const double length = std::trunc(static_cast<double>(width) * share);
    // NaN is unequal to itself. Casting it, or a double outside the range of int, is undefined
    // behaviour, so those cases return before the cast.
    if (!(length == length)) // not a number
        return 0;
    if (length >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (length <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(length);
}

} // namespace

LevelIndicatorWidget::LevelIndicatorWidget(QWidget* parent)
    : QWidget(parent)
{
}

QSize LevelIndicatorWidget::sizeHint() const
{
    return QSize(105, 8);
}

void LevelIndicatorWidget::onSignalLevelNormChanged(double value)
{
    const int w = width();
    // At width 200 a level of 0.8 gives green 140 (the first 0.7) and yellow 20 (the 0.1 above
    // it).
    if (value <= 0.7) {
        m_GreenWidth = segment(w, value);
        m_YellowWidth = 0;
        m_RedWidth = 0;
    } else if (value <= 0.9) {
        m_GreenWidth = segment(w, 0.7);
        m_YellowWidth = segment(w, value - 0.7);
        m_RedWidth = 0;
    } else {
        m_GreenWidth = segment(w, 0.7);
        m_YellowWidth = segment(w, 0.2);
        m_RedWidth = segment(w, value - 0.9);
    }
    update();
}

void LevelIndicatorWidget::onSignalLevelAbsChanged(long abs_value)
{
    m_AbsValue = abs_value;
    // Without a positive limit the value is only stored; the limit's slot uses it once a limit
    // arrives.
    if (m_AbsLimit > 0)
        onSignalLevelNormChanged(static_cast<double>(m_AbsValue) / static_cast<double>(m_AbsLimit));
}

void LevelIndicatorWidget::onSignalLimitAbsChanged(long abs_limit)
{
    m_AbsLimit = abs_limit;
    if (m_AbsLimit > 0)
        onSignalLevelNormChanged(static_cast<double>(m_AbsValue) / static_cast<double>(m_AbsLimit));
}

void LevelIndicatorWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xd8, 0xda, 0xda));
    // Drawn within the widget: a level above 1 reaches past its right edge.
    const int w = width();
    const int h = height();
    // Each bar gets at most the room left by those before it, and a negative length becomes 0. At
    // width 200 a level of 1.5 stores red as 120, but green 140 and yellow 40 leave it 20.
    const int green = qBound(0, m_GreenWidth, w);
    const int yellow = qBound(0, m_YellowWidth, w - green);
    const int red = qBound(0, m_RedWidth, w - green - yellow);
    painter.fillRect(QRect(0, 0, green, h), QColor(0x3c, 0xb0, 0x43));
    painter.fillRect(QRect(green, 0, yellow, h), QColor(0xf2, 0xc1, 0x1d));
    painter.fillRect(QRect(green + yellow, 0, red, h), QColor(0xd9, 0x2d, 0x20));
}

} // namespace Widgets
