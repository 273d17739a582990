#pragma once

#include "ui/pc/Widgets/Window.h"

class QHBoxLayout;
class QVBoxLayout;

// The frame of the widget message box: a window whose contents area holds one widget.
class PopupWindow : public Widgets::Window {
    Q_OBJECT
public:
    PopupWindow(bool onTop, bool registerWindow);

    // Replaces the contents with the widget, which the popup then owns.
    void setContent(QWidget* content);
    // Puts the widget in the contents area in place of what it held; the widgets held before
    // are not deleted (their owners keep them).
    void setContentWidget(QWidget* content);

private:
    QHBoxLayout* m_ControlLayout = nullptr;
    QVBoxLayout* m_ContentsLayout = nullptr;
};
