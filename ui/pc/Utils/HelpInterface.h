#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace Utils {

// A window that can name its help context; the Help action opens the help page for it.
class HelpInterface {
public:
    virtual ~HelpInterface() = default;
    virtual QString getHelpContext() const { return QString(); }

    // The help page for a context: the carrier's help address with the query items "context" and
    // "lang" (the interface language) added to any query it has; nothing without an address.
    static QUrl helpUrl(const QString& context);
    // Opens that page with the desktop's handler for URLs.
    static void openHelpUrl(const QString& context);
};

} // namespace Utils

Q_DECLARE_INTERFACE(Utils::HelpInterface, "HelpInterface")
