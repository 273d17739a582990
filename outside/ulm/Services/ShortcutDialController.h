#pragma once

#include <QObject>
#include <QString>

namespace Ulm {
namespace Services {

// The system-wide dial shortcut of the core: the user selects a number anywhere and presses the
// shortcut. There is no global key hook here; a test calls trigger().
class ShortcutDialController : public QObject {
    Q_OBJECT
public:
    explicit ShortcutDialController(QObject* parent = nullptr);

    // Works on the session from now on.
    void init(QObject* session) { m_Session = session; }
    QObject* session() const { return m_Session; }

    // Simulation: the shortcut was pressed over the text; true when a receiver accepted the call.
    bool trigger(const QString& address, bool confirmationRequired);

    // How often the program said that the shortcut's setting changed (the switch or the key
    // combination); the real core registers the global hotkey anew then, which the stand-in
    // cannot do.
    int shortcutKeySequenceChanges() const { return m_ShortcutChanges; }

public slots:
    void shortcutKeySequenceChanged() { ++m_ShortcutChanges; }

signals:
    void callToAddress(const QString& address, bool& accepted, bool confirmationRequired);

private:
    QObject* m_Session = nullptr;
    int m_ShortcutChanges = 0;
};

} // namespace Services
} // namespace Ulm
