#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <memory>

namespace Ulm {
namespace Services {

// A key combination taken for this program on the whole X11 desktop: pressed in any window, it
// reaches this object. It speaks to the X server on a connection of its own (libxcb, loaded when
// the first key is taken: a start on another platform never loads it) and grabs the key on the
// root window, in every state of Num Lock and Caps Lock.
class GlobalHotkey : public QObject {
    Q_OBJECT
public:
    // The X display to use ("" for $DISPLAY).
    explicit GlobalHotkey(const QString& display = QString(), QObject* parent = nullptr);
    ~GlobalHotkey() override;

    // Takes this key combination in place of the one taken before (an empty one takes none).
    // False, with the reason in error(), when the display cannot be reached, the key has no key
    // on this keyboard or another program holds the combination; nothing is taken then.
    bool setKey(const QKeySequence& key);
    QKeySequence key() const { return m_Key; }
    QString error() const { return m_Error; }

signals:
    void pressed();

private:
    struct X;
    void release();
    void readEvents();

    QString m_Display;
    std::unique_ptr<X> m_X;
    QKeySequence m_Key;
    QString m_Error;
};

} // namespace Services
} // namespace Ulm
