#pragma once

#include <QMap>
#include <QObject>
#include <QString>

namespace Ulm {
namespace Utils {
namespace CrashHandling {

// Hands crashes to the crash handler program beside the client, which writes dumps into the dump
// folder with the annotations. The handler program does not exist on this platform: the
// installation succeeds only when the handler file exists, or when a test says so.
class CrashReporter : public QObject {
    Q_OBJECT
public:
    CrashReporter(QObject* parent, const QString& product, const QString& version, const QString& handlerPath,
                  const QString& dumpFolder, const QMap<QString, QString>& annotations);

    bool installExceptionHandler();

    QString product() const { return m_Product; }
    QString version() const { return m_Version; }
    QString handlerPath() const { return m_HandlerPath; }
    QString dumpFolder() const { return m_DumpFolder; }
    QMap<QString, QString> annotations() const { return m_Annotations; }
    bool isInstalled() const { return m_Installed; }

    // Control surface: the result of every later installation; reset() returns to the default.
    static void setInstallResult(bool succeeds);
    static void reset();

private:
    QString m_Product;
    QString m_Version;
    QString m_HandlerPath;
    QString m_DumpFolder;
    QMap<QString, QString> m_Annotations;
    bool m_Installed = false;
};

} // namespace CrashHandling
} // namespace Utils
} // namespace Ulm
