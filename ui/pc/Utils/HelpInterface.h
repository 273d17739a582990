#pragma once

#include <QObject>
#include <QString>

namespace Utils {

// A window that can name its help context; the Help action opens the help page for it.
class HelpInterface {
public:
    virtual ~HelpInterface() = default;
    virtual QString getHelpContext() const { return QString(); }
};

} // namespace Utils

Q_DECLARE_INTERFACE(Utils::HelpInterface, "HelpInterface")
