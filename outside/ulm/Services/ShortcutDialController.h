#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>

namespace Ulm {
namespace Services {

class GlobalHotkey;

// The system-wide dial shortcut of the core: the user selects a number anywhere on the desktop
// and presses the shortcut; the selected text is offered to the program as an address to call.
// The key is the user's highlight-to-call key while that setting is on and the configuration
// offers the feature; on the X11 desktop it is taken for the whole desktop (GlobalHotkey).
class ShortcutDialController : public QObject {
    Q_OBJECT
public:
    explicit ShortcutDialController(QObject* parent = nullptr);
    ~ShortcutDialController() override;

    // Works on the session from now on (a Sessions::SessionManagerBase), and takes its key.
    void init(QObject* session);
    QObject* session() const { return m_Session; }

    // The shortcut was pressed over the text: offered to the program, asking the user first when
    // review before dialling is on or when asked to; true when a receiver accepted the call.
    bool trigger(const QString& address, bool confirmationRequired);

    // The key combination in effect: the stored one while the switch is on (empty otherwise).
    QKeySequence key() const { return m_Key; }
    // Whether the key is taken on the desktop (false where the desktop cannot give it: another
    // platform than X11, or another program holds it).
    bool keyTakenOnDesktop() const;

public slots:
    // The switch or the key combination changed: the key is taken anew.
    void shortcutKeySequenceChanged();

signals:
    void callToAddress(const QString& address, bool& accepted, bool confirmationRequired);

private:
    // The key the session's settings ask for.
    QKeySequence wantedKey() const;
    void pressed();

    QPointer<QObject> m_Session;
    QKeySequence m_Key;
    GlobalHotkey* m_Hotkey = nullptr;
};

} // namespace Services
} // namespace Ulm
