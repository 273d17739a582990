#include "ui/pc/Utils/ShortcutHandler.h"

#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/libqml/components/QmlLoggerWindow.h"
#include "ui/pc/libqml/components/StyleView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

namespace Utils {
namespace {

constexpr int kLetters = Qt::Key_Z - Qt::Key_A + 1;
constexpr int kDigits = Qt::Key_9 - Qt::Key_0 + 1;
constexpr int kFunctionKeys = Qt::Key_F35 - Qt::Key_F1 + 1;
static_assert(kLetters + kDigits + kFunctionKeys <= 128, "two words hold every chord key");

// The bit of a key that counts towards a chord (letters, digits, function keys), or -1.
int chordBit(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return kLetters + key - Qt::Key_0;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return kLetters + kDigits + key - Qt::Key_F1;
    return -1;
}

int keyOfBit(int bit)
{
    if (bit < kLetters)
        return Qt::Key_A + bit;
    if (bit < kLetters + kDigits)
        return Qt::Key_0 + bit - kLetters;
    return Qt::Key_F1 + bit - kLetters - kDigits;
}

} // namespace

ShortcutHandler::ShortcutHandler(QObject* parent)
    : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    registerShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sShowStyleView),
                     QStringLiteral("showStyleView"));
    registerShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sShowQmlLoggerWindow),
                     QStringLiteral("showQmlLoggerWindow"));
}

void ShortcutHandler::registerShortcut(const QKeySequence& sequence, const QString& name)
{
    m_Shortcuts.insert(sequence, name);
    updateChords();
}

void ShortcutHandler::updateChords()
{
    m_Chords.clear();
    for (auto it = m_Shortcuts.constBegin(); it != m_Shortcuts.constEnd(); ++it) {
        if (it.key().count() == 1)
            m_Chords.insert(it.key()[0]);
    }
}

void ShortcutHandler::enableSessionShortcuts(const Ulm::Configuration::Config* config)
{
    TESSEL_ASSERT_RETURN(config);
    registerShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sShowSessionDebugWindow),
                     QStringLiteral("showSessionDebugWindow"));
    emit shortcutsChanged();
}

void ShortcutHandler::removeShortcut(const QKeySequence& sequence)
{
    m_Shortcuts.remove(sequence);
    updateChords();
    emit shortcutsChanged();
}

void ShortcutHandler::shortcutLinkClicked(const QString& name)
{
    ULM_CHECK(QMetaObject::invokeMethod(this, name.toUtf8().constData()));
}

void ShortcutHandler::toggleSingleClick()
{
}

void ShortcutHandler::showStyleView()
{
    QML::StyleView* view = QML::StyleView::instance();
    if (!view)
        view = new QML::StyleView(nullptr);
    view->loadQML(QStringLiteral("qrc:/windows/StyleView.qml"), true);
    view->show();
}

void ShortcutHandler::showQmlLoggerWindow()
{
    if (!QML::QmlLoggerWindow::m_Instance) {
        auto* window = new QML::QmlLoggerWindow();
        window->loadQML(QStringLiteral("qrc:/windows/QmlLoggerWindow/QmlLoggerWindow.qml"), true);
        window->resize(600, 800);
        window->setWindowTitle(QStringLiteral("QML Logger"));
        window->doShowAndActivate(false);
        QML::QmlLoggerWindow::m_Instance = window;
    }
    QML::QmlLoggerWindow::m_Instance->doShowAndActivate(false);
}

// A key event reaches its window first and then the window's items; it is counted once, at the
// window. The event is never consumed.
bool ShortcutHandler::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false; // what QObject's own filter answers, without the call
    if (type == QEvent::KeyRelease) {
        if (watched->isWindowType())
            m_PressedKeys[0] = m_PressedKeys[1] = 0;
    } else if (type == QEvent::KeyPress && watched->isWindowType()) {
        const int bit = chordBit(static_cast<QKeyEvent*>(event)->key());
        if (bit >= 0)
            m_PressedKeys[bit / 64] |= quint64(1) << (bit % 64);
        // Unsigned: many held function keys on top of every modifier bit exceed an int.
        quint32 chord = static_cast<quint32>(QGuiApplication::keyboardModifiers());
        for (int word = 0; word < 2; ++word) {
            for (quint64 bits = m_PressedKeys[word]; bits; bits &= bits - 1)
                chord += static_cast<quint32>(keyOfBit(word * 64 + qCountTrailingZeroBits(bits)));
        }
        if (m_Chords.contains(static_cast<int>(chord))) {
            const QString name = m_Shortcuts.value(QKeySequence(static_cast<int>(chord)));
            shortcutLinkClicked(name);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Utils
