#pragma once

#include "ui/pc/libqml/window/Window.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QString>
#include <QTimer>

namespace Ulm {
namespace Utils {
class SettingsValueBool;
}
} // namespace Ulm

namespace QML {

// The one frameless window that shows the program's tooltips: a line of plain text next to the
// pointer. It takes no focus and refuses to close.
class ToolTipView : public Window {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    ToolTipView();
    ~ToolTipView() override;

    QString text() const { return m_Text; }
    void setText(const QString& text);
    bool handleClose() override;

    // The view every tooltip item uses.
    static QPointer<ToolTipView> m_Instance;

signals:
    void textChanged();

private:
    QString m_Text;
};

// A tooltip of a QML item (the QML type ToolTip): QML calls showToolTip when the pointer rests on
// something and hideToolTip when it leaves. All items share the one view, so at most one tooltip
// shows; user setting 37 switches the texts off.
class QmlToolTip : public QQuickItem {
    Q_OBJECT
public:
    explicit QmlToolTip(QQuickItem* parent = nullptr);
    ~QmlToolTip() override;

    Q_INVOKABLE void showToolTip(QString text, int showAfterMsec = 500, int msecDisplayTime = 0);
    Q_INVOKABLE void hideToolTip();

    ToolTipView* view() const { return m_View.data(); }
    // The hide timer's time for the text shown now: the display time when one was given,
    // otherwise 10 s for up to 100 characters and 40 ms for each further one.
    int displayTimeFor(int textLength) const;
    bool isShowPending() const { return m_ShowTimer->isActive(); }
    int hideTimerInterval() const { return m_HideTimer->interval(); }

    // Where the view goes for a pointer position within a screen's available area: 2 pixels
    // right of the pointer (else left of it) and 21 below (else above).
    static QPoint placement(const QPoint& pointer, const QRect& available, const QSize& size);

private slots:
    void showTimerTimeout();
    void hideTimerTimeout();

private:
    QPointer<ToolTipView> m_View;
    int m_DisplayTime = 0;
    QTimer* m_ShowTimer;
    QTimer* m_HideTimer;
    Ulm::Utils::SettingsValueBool* m_ToolTipSetting = nullptr;
};

} // namespace QML
