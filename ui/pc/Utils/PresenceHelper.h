#pragma once

#include <QObject>

namespace Utils {

// The presence menu of the session's windows: it offers the availability rules and the advanced
// presence dialog. This is the part the main window's construction uses.
class PresenceHelper : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Makes the "Availability Rules" entry of the presence menu (once).
    void createConfigureAction() { m_ConfigureAction = true; }
    bool hasConfigureAction() const { return m_ConfigureAction; }

signals:
    void configureActionTriggered();
    void openAdvancedPresenceDialog();

private:
    bool m_ConfigureAction = false;
};

} // namespace Utils
