/*
 * Gives widget windows their common set-up and their way of closing. The constructor applies
 * flags, title, colours, size limit and shortcuts, registers the window if asked, and centres it
 * last. Later, a close request arrives in closeEvent, which asks the virtual handleClose and
 * accepts or ignores the event by its answer.
 */
#include "ui/pc/Widgets/Window.h"

#include "ui/pc/Utils/Checks.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Application.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/Utils/WindowManager.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

namespace Widgets {
namespace {

constexpr int kAlwaysOnTopSetting = 90;

// The widget windows' look in the style's colours, as the QML dialogs have it: the content
// background and text, the buttons dark with light text, the focus ring.
QString styleSheetOf(const QML::Style& style)
{
    const auto colour = [&style](const char* id) { return style.getColor(QLatin1String(id)).name(); };
    // In a style sheet selector, Widgets--Window stands for the C++ class Widgets::Window and also
    // matches classes derived from it. The arguments fill %1 to %8 in order, so a new colour needs
    // both a marker and an argument in the matching place.
    return QStringLiteral("Widgets--Window, QDialog { background: %1; color: %2; }"
                          "QLabel, QCheckBox { color: %2; }"
                          "QPushButton { background: %3; color: %4; border: none; border-radius: 12px;"
                          " padding: 5px 18px; min-width: 48px; font-weight: bold; }"
                          "QPushButton:hover { background: %5; }"
                          "QPushButton:disabled { background: %6; color: %7; }"
                          "QPushButton:focus { border: 2px solid %8; }")
        .arg(colour("ContentBackground"), colour("PrimaryText"), colour("PrimaryBackground"), colour("PureWhite"),
             colour("Gray80"), colour("Gray40"), colour("Gray10"), colour("FocusRing"));
}

} // namespace

Window::Window(QWidget* parent, bool alwaysOnTop, bool registerWindow)
    : Utils::WidgetHelpInterface(nullptr, Qt::WindowFlags())
{
    setAttribute(Qt::WA_DeleteOnClose);

    // Either the caller's request or the stored setting is enough; false is the fallback passed
    // for the setting.
    if (alwaysOnTop
        || Ulm::Setting::Settings::applicationSettings().value(kAlwaysOnTopSetting, false).toBool())
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    setWindowIcon(QApplication::windowIcon());
    // A virtual call from a constructor runs this class's own version, so an override in a derived
    // window takes no part here. The text stays until another title is set.
    setTitle(QStringLiteral("Give Me a Name"));

    if (QML::Style* style = QML::Style::instance()) {
        setStyleSheet(styleSheetOf(*style));
        // The style sheet holds the colours as plain text, so it has to be built again whenever
        // the style's colours change.
        ULM_CONNECT(style, &QML::Style::colorsChanged, this, [this, style] { setStyleSheet(styleSheetOf(*style)); });
    }

    const QRect available = Utils::WindowManager::getMainScreenAvailableGeometry();
    // An invalid geometry sets no limit, which leaves the window's maximum size as it was.
    if (available.isValid())
        setMaximumSize(available.size());

    // With an application object of another class, the application shortcuts and the registry are
    // skipped; the close shortcut further down is still added.
    if (auto* application = qobject_cast<Application*>(QCoreApplication::instance())) {
        Providers::MenuActionProvider* provider = application->menuActionProvider();
        for (const auto& [actionId, shortcutId] : Utils::KeyboardShortcuts::kApplicationShortcuts) {
            auto* shortcut = new QShortcut(Utils::KeyboardShortcuts::getShortcut(shortcutId), this, nullptr,
                                           nullptr, Qt::WindowShortcut);
            QPointer<QAction> action = provider ? provider->getAction(actionId) : nullptr;
            // The QPointer turns null if the action is deleted before the key is pressed. Emitting
            // triggered directly passes the current checked state on without toggling it, as
            // trigger() would for a checkable action.
            ULM_CONNECT(shortcut, &QShortcut::activated, action, ([action] {
                            if (action)
                                emit action->triggered(action->isChecked());
                        }));
        }
        if (registerWindow)
            application->windowManager().registerWindow(this);
    }

    auto* closeShortcut = new QShortcut(Utils::KeyboardShortcuts::getShortcut(Utils::KeyboardShortcuts::sCloseWindow),
                                        this, nullptr, nullptr, Qt::WindowShortcut);
    ULM_CONNECT(closeShortcut, &QShortcut::activated, this, &QWidget::close);

    Utils::WindowManager::positionWidgetToCenter(this);
}

bool Window::handleClose()
{
    return true;
}

void Window::setTitle(const QString& title)
{
    setWindowTitle(title);
    setWindowIconText(title);
}

void Window::showAndActivate()
{
    // The zero timer defers the work to the event loop, and having this window as its context
    // drops the call if the window is destroyed first. show() alone leaves a minimised window
    // minimised, hence showNormal() before raising and activating.
    QTimer::singleShot(0, this, [this] {
        show();
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    });
}

// Qt hides a visible window when its flags change, so after calling this, or either of the two
// setters below, on a shown window, it must be shown again.
void Window::setCanMinimize(bool canMinimize)
{
    setWindowFlag(Qt::CustomizeWindowHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, canMinimize);
}

void Window::setCanMaximize(bool canMaximize)
{
    setWindowFlag(Qt::CustomizeWindowHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, canMaximize);
}

void Window::setResizable(bool resizable)
{
    // The maximise button follows the border: a resizable window gets it, a fixed one loses it.
    if (resizable) {
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::MSWindowsFixedSizeDialogHint);
        setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    } else {
        setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
        setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    }
    update();
}

void Window::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open and alive; accepting it also leads to its deletion,
    // because the constructor sets WA_DeleteOnClose.
    if (handleClose())
        event->accept();
    else
        event->ignore();
}

void Window::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
}

} // namespace Widgets
