#pragma once

#include "ui/pc/Application.h"

#include <QPointer>

namespace QML {
class Window;
}

// The carrier's application class: it owns the program's windows.
class TesselApplication : public Application {
    Q_OBJECT
public:
    TesselApplication(int& argc, char** argv);
    ~TesselApplication() override;

    bool createInitialWindow() override;
    void ensureLoginWindow() override;

    // The first window while nobody is signed in.
    QWindow* initialWindow() const;

public slots:
    void applicationActivated() override;
    void startingLogout() override;

private:
    QPointer<QML::Window> m_InitialWindow;
};
