/*
 * Points the process at a private set of XDG folders inside a temporary directory and lets tests
 * start a program against them. The constructor saves the caller's variables, overwrites them and
 * creates the folders; the destructor puts the saved values back. Code running in the test process
 * sees the folders through those variables, while a child process gets them through environment(),
 * which is handed to run(). Since the variables belong to the whole process, two overlapping
 * objects would see each other's folders.
 */
#pragma once

// XDG folders of a test's own, and running a desktop tool on them.

#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>

namespace UiTest {

// XDG folders of the test's own: the user's config and data folders and one system folder of
// each kind, set for the life of the object and restored afterwards.
class XdgFolders {
public:
    XdgFolders()
    {
        // Saving must come before the first qputenv below, or the destructor would restore the
        // test's own values. An unset variable is stored as an empty array, so m_Had is what tells
        // unset from set but empty.
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            m_Saved.append(value ? QByteArray(value) : QByteArray());
            m_Had.append(value != nullptr);
        }
        qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
        qputenv("XDG_CONFIG_DIRS", systemConfig().toUtf8());
        qputenv("XDG_DATA_HOME", dataHome().toUtf8());
        qputenv("XDG_DATA_DIRS", systemData().toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        for (const QString& dir : {configHome(), systemConfig(), dataHome() + "/applications",
                                   systemData() + "/applications"})
            QDir().mkpath(dir);
    }
    ~XdgFolders()
    {
        // Index i names the same variable in kNames, m_Saved and m_Had, so the three must keep the
        // same order and length.
        for (int i = 0; i < 5; ++i) {
            if (m_Had.at(i))
                qputenv(kNames[i], m_Saved.at(i));
            else
                qunsetenv(kNames[i]);
        }
    }
    QString root() const { return QString::fromStdString(m_Dir.str()); }
    QString configHome() const { return root() + "/config"; }
    QString systemConfig() const { return root() + "/etc-xdg"; }
    QString dataHome() const { return root() + "/data"; }
    QString systemData() const { return root() + "/usr-share"; }
    QString userAutostart() const { return configHome() + "/autostart/Tessel.desktop"; }
    QString machineAutostart() const { return systemConfig() + "/autostart/Tessel.desktop"; }

    static void write(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // ASSERT_TRUE returns from this helper only: after a failed open the test is marked as
        // failed but carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The environment for a tool run on these folders.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", configHome());
        env.insert("XDG_CONFIG_DIRS", systemConfig());
        env.insert("XDG_DATA_HOME", dataHome());
        env.insert("XDG_DATA_DIRS", systemData());
        env.remove("XDG_CURRENT_DESKTOP");
        // The constructor leaves these session variables alone in the test process; they are
        // dropped here so that the child does not take the desktop the tests happen to run under
        // for its own.
        env.remove("KDE_FULL_SESSION");
        env.remove("GNOME_DESKTOP_SESSION_ID");
        env.remove("DESKTOP_SESSION");
        return env;
    }

private:
    static constexpr const char* kNames[5] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                              "XDG_CURRENT_DESKTOP"};
    TestSupport::TempDir m_Dir{"tessel-xdg"};
    QList<QByteArray> m_Saved;
    QList<bool> m_Had;
};

// Runs a tool to its end; its standard output, trimmed.
inline QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env, int* exitCode = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (exitCode)
        *exitCode = process.exitCode();
    // Standard error follows standard output in the result, whatever order the program wrote them
    // in.
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}

} // namespace UiTest
