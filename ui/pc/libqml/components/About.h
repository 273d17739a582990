#pragma once

#include "ui/pc/libqml/window/Window.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

namespace Utils {
class ShortcutHandler;
}

namespace QML {

// The About window of the Help menu: the product, its version and build year, the rights line and
// the legal links and notices of the components the product uses. A fixed size; the application
// keeps one and shows it again on every request. It also lists the hidden diagnostic chords of the
// shortcut handler and starts them by name.
class About : public Window {
    Q_OBJECT
    Q_PROPERTY(QString versionInfo READ versionInfo NOTIFY versionInfoChanged)
    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(QString organizationName READ organizationName CONSTANT)
    Q_PROPERTY(int buildYear READ buildYear CONSTANT)
    Q_PROPERTY(QString qtversionInfo READ qtversionInfo CONSTANT)
    Q_PROPERTY(QString bmeBuildInfo READ bmeBuildInfo CONSTANT)

public:
    // The handler is not owned; the window argument is not used (the window has no parent).
    About(Utils::ShortcutHandler* shortcutHandler, bool alwaysOnTop, QWindow* parent = nullptr);

    // The member names of the handler's chords, in the handler's order; empty without a handler.
    Q_INVOKABLE QStringList activeShortcuts() const;
    Q_INVOKABLE void shortcutLinkClicked(const QString& name);

    QString versionInfo() const;
    QString productName() const;
    QString organizationName() const;
    int buildYear() const;
    QString qtversionInfo() const;
    QString bmeBuildInfo() const;

    QSize getMinimumWindowSize() const override;
    QSize getMaximumWindowSize() const override;

    // The year of a build date as the compiler writes it ("May 13 2024", "Dec  8 2026"); 0 when
    // the text is no such date.
    static int yearOfBuildDate(const QString& buildDate);

signals:
    void shortcutsChanged();
    void versionInfoChanged();

protected:
    bool event(QEvent* event) override;

private:
    void updateTitle();

    QPointer<Utils::ShortcutHandler> m_ShortcutHandler;
};

} // namespace QML
