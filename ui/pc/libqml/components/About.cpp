/*
 * Shows the About window: it loads a QML page and supplies the product, version and build texts
 * and the active shortcuts. The texts are computed on each call, while the shortcuts come from the
 * handler passed in, whose change signal is forwarded. A change of language sets the title again
 * and announces new version text.
 */
#include "ui/pc/libqml/components/About.h"

#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/ShortcutHandler.h"

#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QLocale>

namespace QML {
namespace {

// Returned as both the minimum and the maximum size, which fixes the window's size.
const QSize kWindowSize(372, 366);

// Filled in by the compiler when this file is built.
const char* const kBuildDate = __DATE__;

} // namespace

About::About(Utils::ShortcutHandler* shortcutHandler, bool alwaysOnTop, QWindow*)
    : Window(alwaysOnTop, true, true, nullptr)
    , m_ShortcutHandler(shortcutHandler)
{
    updateTitle();
    loadQML(QStringLiteral("qrc:/windows/About/KorvelAbout.qml"), true);
    ULM_CONNECT(m_ShortcutHandler, &Utils::ShortcutHandler::shortcutsChanged, this, &About::shortcutsChanged);
}

void About::updateTitle()
{
    setWindowTitle(tr("About %1").arg(QCoreApplication::applicationName(), 0, QLatin1Char(' ')));
}

QStringList About::activeShortcuts() const
{
    // Without a handler the page gets an empty list.
    return m_ShortcutHandler ? QStringList(m_ShortcutHandler->shortcuts().values()) : QStringList();
}

void About::shortcutLinkClicked(const QString& name)
{
    if (m_ShortcutHandler)
        m_ShortcutHandler->shortcutLinkClicked(name);
}

QString About::versionInfo() const
{
    return tr("Version: %1").arg(QCoreApplication::applicationVersion());
}

QString About::productName() const
{
    return QCoreApplication::applicationName();
}

QString About::organizationName() const
{
    QString name = QCoreApplication::organizationName();
    // The suffix is added on an exact match only; other names are returned unchanged.
    if (name == QLatin1String("Quillon"))
        name += QLatin1String(", Inc");
    return name;
}

int About::buildYear() const
{
    return yearOfBuildDate(QString::fromLatin1(kBuildDate));
}

int About::yearOfBuildDate(const QString& buildDate)
{
    // __DATE__ pads a one-digit day with a second space, as in "Mar  5", which simplified()
    // reduces to one so that the single d matches. The C locale is needed because the month names
    // are English. Text that does not parse gives year 0.
    const QDate date = QLocale::c().toDate(buildDate.simplified(), QStringLiteral("MMM d yyyy"));
    return date.isValid() ? date.year() : 0;
}

QString About::qtversionInfo() const
{
    return tr("version %1 build %2").arg(QString::fromLatin1(qVersion()), QStringLiteral("0"));
}

QString About::bmeBuildInfo() const
{
    return tr("build %1").arg(QStringLiteral("0"));
}

QSize About::getMinimumWindowSize() const
{
    return kWindowSize;
}

QSize About::getMaximumWindowSize() const
{
    return kWindowSize;
}

bool About::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        updateTitle();
        // A new translation alone does not make QML read the version text again; this signal does.
        emit versionInfoChanged();
    }
    return Window::event(event);
}

} // namespace QML
