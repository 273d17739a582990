#pragma once

#include <QObject>
#include <QString>

namespace Ulm {
namespace RegisterCallProtocol {

// Makes the program the desktop's handler of the calling links (tel: and callto:). On Linux:
// a "Tessel.desktop" entry in the user's applications folder that names both URL schemes, made
// the user's default for them in the user's mimeapps.list; Unregister removes both again (a
// default that another program has taken meanwhile is left alone).
class RegisterCallProtocolHelper : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void repairRegistryEntries();
    void Unregister();
    // Whether the registration is in place: the entry exists and is the user's default for both
    // schemes.
    bool verifyRegistryEntries() const;

    // The desktop entry's file name, and where it is written.
    static QString desktopFileName() { return QStringLiteral("Tessel.desktop"); }
    static QString desktopFilePath();
    // The user's mimeapps.list.
    static QString mimeAppsListPath();
    // The program started by the entry (the running program unless a test sets another).
    static void setProgram(const QString& program);

    int repairCount() const { return m_Repairs; }
    int unregisterCount() const { return m_Unregisters; }

private:
    int m_Repairs = 0;
    int m_Unregisters = 0;
};

} // namespace RegisterCallProtocol
} // namespace Ulm
