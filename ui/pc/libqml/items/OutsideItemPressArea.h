#pragma once

#include <QPointer>
#include <QQuickItem>

class QQuickWindow;

namespace QML {

// An invisible area over a window's content that reports presses outside a watched item (a
// popup) and the window losing activation, without taking the press from what lies beneath.
class OutsideItemPressArea : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
public:
    explicit OutsideItemPressArea(QQuickItem* parent = nullptr);

    QQuickItem* item() const { return m_Item.data(); }
    void setItem(QQuickItem* item);

signals:
    void pressOutsideItem(QPoint pos);
    void windowDeactivated();
    void itemChanged(QQuickItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private slots:
    void onWindowActiveChanged();
    void onWindowChanged(QQuickWindow* win);

private:
    QPointer<QQuickItem> m_Item;
};

} // namespace QML
