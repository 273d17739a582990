#pragma once

#include <QKeySequence>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QtGlobal>
#include <QString>

namespace Ulm {
namespace Configuration {
class Config;
}
} // namespace Ulm

namespace Utils {

// The application-wide key filter of the hidden diagnostic windows. It watches every key press of
// every window, adds the held letters, digits and function keys to the current modifiers and, when
// the sum is a registered chord, calls the member of itself named for that chord. Key events always
// go on to their windows.
class ShortcutHandler : public QObject {
    Q_OBJECT
public:
    // Installs itself as the application's event filter and registers the start-up chords.
    explicit ShortcutHandler(QObject* parent);

    // The chord of the session debug window, while a session is open.
    void enableSessionShortcuts(const Ulm::Configuration::Config* config);
    // Forgets every chord of that sequence and reports the change.
    void removeShortcut(const QKeySequence& sequence);

    // Chord → member name, in the key sequences' order.
    const QMap<QKeySequence, QString>& shortcuts() const { return m_Shortcuts; }

public slots:
    // Calls the handler's member of that name (a slot or a signal) without arguments.
    void shortcutLinkClicked(const QString& name);

signals:
    void showSessionDebugWindow();
    void shortcutsChanged();

private slots:
    void toggleSingleClick();
    void showStyleView();
    void showQmlLoggerWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void registerShortcut(const QKeySequence& sequence, const QString& name);
    void updateChords();

    QMap<QKeySequence, QString> m_Shortcuts;
    // The registered one-key chords as numbers: most key presses are no chord, and a number is
    // looked up faster than a key sequence is made.
    QSet<int> m_Chords;
    // The held chord keys, one bit each (letters, digits, F1 to F35): the filter runs for every
    // event, so holding and clearing them allocates nothing.
    quint64 m_PressedKeys[2] = {0, 0};
};

} // namespace Utils
