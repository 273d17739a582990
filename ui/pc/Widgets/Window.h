#pragma once

#include "ui/pc/Utils/WidgetHelpInterface.h"

namespace Widgets {

// Base of every top-level window built from widgets: deleted when closed, on top when asked or
// when the user wants every window on top, centred on the main window's screen, with the
// application's Quit, Sign Out and Help shortcuts and a shortcut that closes it; optionally in the
// window registry, which closes it at sign-out and deletes it when the session closes.
class Window : public Utils::WidgetHelpInterface {
    Q_OBJECT
public:
    // The parent is not used: every such window is a top-level window.
    Window(QWidget* parent, bool alwaysOnTop, bool registerWindow);

public slots:
    // Whether the window may close now; derived windows refuse or act first.
    virtual bool handleClose();
    // Sets the window title and the icon text.
    virtual void setTitle(const QString& title);

    void showAndActivate();
    void setCanMinimize(bool canMinimize);
    void setCanMaximize(bool canMaximize);
    void setResizable(bool resizable);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace Widgets
