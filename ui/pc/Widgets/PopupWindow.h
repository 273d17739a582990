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

private:
    QHBoxLayout* m_ControlLayout = nullptr;
    QVBoxLayout* m_ContentsLayout = nullptr;
};
