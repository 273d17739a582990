#pragma once

#include <QApplication>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running instance per user and identifier. The first process that asks isRunning() takes a
// lock file and listens on a local socket; later processes find the lock held and hand their text
// to it with sendMessage(). A lock left by a killed process is recognised as stale, so a crash
// never blocks the next start. Lock and socket live in a folder only the user can reach, and a
// lock or socket of another owner is never trusted.
class QtSingleApplication : public QApplication {
    Q_OBJECT
public:
    QtSingleApplication(const QString& id, int& argc, char** argv);
    ~QtSingleApplication() override;

    QString id() const { return m_Id; }

    // True when another process of this user runs with the same identifier. The first call decides;
    // a process that finds none becomes the running instance and starts receiving messages.
    bool isRunning();

    // Hands the text to the running instance and waits at most timeout ms for its receipt.
    bool sendMessage(const QString& message, int timeout = 5000);

    // Folder and socket name used for an identifier: in Qt's runtime folder of the user, or, when
    // that fails its check, in the user's cache folder; the user id is in the name. Empty when no
    // folder of the user's own (mode 0700) can be had: the start then runs on its own.
    static QString serverPath(const QString& id);

signals:
    void messageReceived(const QString& message);

private:
    // Makes the folder when missing; true when it is a folder (not a link) owned by this user
    // with no access for anyone else (the mode is narrowed to 0700 when needed).
    static bool isPrivateFolder(const QString& path);
    // True when the path is this user's own regular file (or socket), not a link.
    static bool isOwnEntry(const QString& path, bool socket);
    void onNewConnection();
    void readMessage(QLocalSocket* socket);

    QString m_Id;
    QString m_ServerPath;
    bool m_Decided = false;
    bool m_OtherRunning = false;
    std::unique_ptr<QLockFile> m_Lock;
    QLocalServer* m_Server = nullptr;
};
