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
// never blocks the next start.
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

    // Folder and socket name used for an identifier: the user's runtime folder when there is one,
    // else the temporary folder, with the user id in the name.
    static QString serverPath(const QString& id);

signals:
    void messageReceived(const QString& message);

private:
    void onNewConnection();
    void readMessage(QLocalSocket* socket);

    QString m_Id;
    QString m_ServerPath;
    bool m_Decided = false;
    bool m_OtherRunning = false;
    std::unique_ptr<QLockFile> m_Lock;
    QLocalServer* m_Server = nullptr;
};
