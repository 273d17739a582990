#pragma once

#include <QList>
#include <QObject>
#include <QQmlError>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace Ulm {
namespace Utils {
class SettingsValueBool;
}
} // namespace Ulm

namespace QML {

// The logging service of the program's QML code, reached as the singleton Logger. QML asks it
// whether a level is on, wraps a message in one tagged JSON line that it then prints with
// console.log (the line reaches the core's log through the Qt message handler), turns values and
// object trees into loggable text with secrets hashed, and hears the shared engine's warnings.
class Logger : public QObject {
    Q_OBJECT
public:
    // The core's logging levels: the greater the value, the more detailed the message.
    enum Level {
        ETrace = 64,
        EDebug = 32,
        EInfo = 16,
        EWarning = 4,
        EError = 2,
        EFatal = 1,
        EUndefined = 2,
    };
    Q_ENUM(Level)

    // Ten letters and digits in front of every encoded line.
    static const QString& lineMarker();

    explicit Logger(QObject* parent = nullptr);
    ~Logger() override;

    // "Scope::Key" of an enumeration property's current value; empty for any other property.
    static QString enumToString(const QObject* item, const QString& propertyName);

signals:
    void qmlWarningMessageAdded(QString message);

public slots:
    void onQmlWarnings(const QList<QQmlError>& warnings);

public:
    Q_INVOKABLE void stackTrace();
    Q_INVOKABLE bool isEnabled(Level level) const;
    Q_INVOKABLE void jsLog(Level level, QString message);
    Q_INVOKABLE QString encode(Level level, QString message);
    Q_INVOKABLE QString toJson(QObject* item, int deepness, bool forLogger);
    Q_INVOKABLE QString toJson(QObject* item, int deepness);
    Q_INVOKABLE QString toJson(QObject* item);
    Q_INVOKABLE QVariant toLoggable(QVariant property);
    Q_INVOKABLE QVariant toLoggable(QObject* item, QString propertyName);

private:
    QVariantMap toMap(QObject* item, int depth, bool forLogger);

    Ulm::Utils::SettingsValueBool* m_BasicLogging;
    Ulm::Utils::SettingsValueBool* m_AdvancedLogging;
};

} // namespace QML
