#pragma once

#include <QHash>
#include <mutex>
#include <QString>
#include <QVariant>

namespace Ulm {
namespace Setting {

// The core's settings of the application kind: values by numeric key. Once bound to its ini file
// (the data folder's "application_setting.ini", bound when the core is told where its settings
// live) the values are read from the file and every change is written to it at once, so they
// survive a restart; unbound, they live in memory only. Tests set and clear values directly.
class ApplicationSettings {
public:
    // The kind of its keys (application 1, proxy 2), named in the change reports.
    explicit ApplicationSettings(int kind = 1);

    // The ini file that keeps the values; an empty path keeps them in memory only. Binding reads
    // the values the file holds, in place of those in memory.
    void setFile(const QString& iniPath);
    QString file() const;

    QVariant value(int key, const QVariant& defaultValue = QVariant()) const;
    void setValue(int key, const QVariant& value);
    bool contains(int key) const;
    void remove(int key);
    // Forgets the values in memory; the file is left as it is.
    void clear();

    // Values under a name ("group/key") kept in the same file, beside the numeric ones; in memory
    // while unbound.
    QVariant namedValue(const QString& name, const QVariant& defaultValue = QVariant()) const;
    void setNamedValue(const QString& name, const QVariant& value);
    // Every named value under "group/".
    QHash<QString, QVariant> namedGroup(const QString& group) const;
    void removeNamedGroup(const QString& group);

private:
    QString keyName(int key) const;
    // Writes the value under its ini key unless the file holds it already; with the lock held.
    void writeToFile(const QString& name, const QVariant& value);

    const int m_Kind;
    const QString m_Group;
    mutable std::mutex m_Mutex;
    QString m_File;
    QHash<int, QVariant> m_Values;
    QHash<QString, QVariant> m_Named;
    // What the file holds, by ini key, as read at setFile and written since.
    QHash<QString, QVariant> m_InFile;
};

} // namespace Setting
} // namespace Ulm
