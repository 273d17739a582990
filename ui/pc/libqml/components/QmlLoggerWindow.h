#pragma once

#include "ui/pc/libqml/window/Window.h"

namespace QML {

// Shows the QML engine's warnings as they arrive. At most one exists: the showing slot of the
// shortcut handler makes it and stores it here; the destructor clears the pointer.
class QmlLoggerWindow : public Window {
    Q_OBJECT
    Q_PROPERTY(bool alwaysShowOnStartup READ alwaysShowOnStartup WRITE setAlwaysShowOnStartup NOTIFY
                       alwaysShowOnStartupChanged)
public:
    QmlLoggerWindow();
    ~QmlLoggerWindow() override;

    // The stored choice (application setting 44, true when nothing is stored), read at each call.
    bool alwaysShowOnStartup() const;
    // Stores the choice and reports it, also when it did not change.
    void setAlwaysShowOnStartup(bool show);

    static QmlLoggerWindow* m_Instance;

signals:
    void alwaysShowOnStartupChanged(bool show);
};

} // namespace QML
