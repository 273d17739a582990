/*
 * Paints a progress ring with the current number in its middle. The setters store a value and
 * request a repaint only when it changed; they do not check ranges, so values may be set in any
 * order, and paint tests them together.
 */
#include "ui/pc/libqml/items/CircularProgressBar.h"

#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QPainter>

namespace QML {

CircularProgressBar::CircularProgressBar(QQuickItem* parent) : QQuickPaintedItem(parent)
{
}

void CircularProgressBar::setCurrentValue(int value)
{
    if (value == m_CurrentValue)
        return;
    m_CurrentValue = value;
    update();
}

void CircularProgressBar::setMinimumValue(int value)
{
    if (value == m_MinimumValue)
        return;
    m_MinimumValue = value;
    update();
}

void CircularProgressBar::setMaximumValue(int value)
{
    if (value == m_MaximumValue)
        return;
    m_MaximumValue = value;
    update();
}

void CircularProgressBar::setColor(const QColor& color)
{
    if (color == m_Color)
        return;
    m_Color = color;
    update();
}

// The maximum must differ from the minimum, which paint ensures. For 0, 100 and 25 the result is
// -1440, a quarter turn.
int CircularProgressBar::progressSpan(int minimum, int maximum, int current)
{
    const float degrees = 360.0f / static_cast<float>(maximum - minimum) * static_cast<float>(current) * 16.0f;
    return -static_cast<int>(degrees);
}

void CircularProgressBar::paint(QPainter* painter)
{
    // The initial range of 0 to 0 and the invalid colour fail this test until real values are set.
    TESSEL_ASSERT_RETURN(m_MinimumValue < m_MaximumValue && m_CurrentValue >= m_MinimumValue
                         && m_CurrentValue <= m_MaximumValue && m_Color.isValid());
    const QRectF rect(4, 4, width() - 8, height() - 8);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPen pen(m_Color);
    pen.setWidth(1);
    painter->setPen(pen);
    QFont font;
    if (Style* style = Style::instance())
        font.setFamily(style->fontFamily());
    font.setPointSize(14);
    painter->setFont(font);
    painter->setOpacity(0.5);
    // Qt counts sixteenths of a degree from 3 o'clock: 1440 is 90 degrees, the top, and 5760 a
    // full circle, drawn half transparent as the track.
    painter->drawArc(rect, 1440, 5760);
    painter->setOpacity(1);
    painter->drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter, QString::number(m_CurrentValue));
    pen.setWidth(2);
    painter->setPen(pen);
    painter->drawArc(rect, 1440, progressSpan(m_MinimumValue, m_MaximumValue, m_CurrentValue));
    painter->end();
}

} // namespace QML
