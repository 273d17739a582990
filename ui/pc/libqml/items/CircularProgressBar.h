#pragma once

#include <QColor>
#include <QQuickPaintedItem>

namespace QML {

// A painted ring that fills clockwise from 12 o'clock with the value in its centre (file
// transfers).
class CircularProgressBar : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(int currentValue READ currentValue WRITE setCurrentValue)
    Q_PROPERTY(int minimumValue READ minimumValue WRITE setMinimumValue)
    Q_PROPERTY(int maximumValue READ maximumValue WRITE setMaximumValue)
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit CircularProgressBar(QQuickItem* parent = nullptr);

    int currentValue() const { return m_CurrentValue; }
    void setCurrentValue(int value);
    int minimumValue() const { return m_MinimumValue; }
    void setMinimumValue(int value);
    int maximumValue() const { return m_MaximumValue; }
    void setMaximumValue(int value);
    QColor color() const { return m_Color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

    // The span of the progress arc in sixteenths of a degree (negative: clockwise).
    static int progressSpan(int minimum, int maximum, int current);

private:
    int m_CurrentValue = 0;
    int m_MinimumValue = 0;
    int m_MaximumValue = 0;
    QColor m_Color;
};

} // namespace QML
