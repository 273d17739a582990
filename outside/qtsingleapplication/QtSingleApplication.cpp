#include "outside/qtsingleapplication/QtSingleApplication.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <unistd.h>

namespace {

const QByteArray kAck = QByteArrayLiteral("ack");

QString sanitized(QString text)
{
    for (QChar& c : text) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    }
    return text;
}

} // namespace

QtSingleApplication::QtSingleApplication(const QString& id, int& argc, char** argv)
    : QApplication(argc, argv)
    , m_Id(id)
    , m_ServerPath(serverPath(id))
{
}

QtSingleApplication::~QtSingleApplication()
{
    if (m_Server) {
        m_Server->close();
        delete m_Server;
    }
}

QString QtSingleApplication::serverPath(const QString& id)
{
    QString folder = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("qtsingleapp-%1-%2").arg(sanitized(id)).arg(::getuid()));
}

bool QtSingleApplication::isRunning()
{
    if (m_Decided)
        return m_OtherRunning;
    m_Decided = true;

    m_Lock = std::make_unique<QLockFile>(m_ServerPath + QStringLiteral(".lock"));
    // Only a dead owner makes the lock stale; a long-running instance keeps it.
    m_Lock->setStaleLockTime(0);
    if (!m_Lock->tryLock(0)) {
        m_OtherRunning = true;
        return true;
    }

    // A socket file left by a killed instance would make listen() fail.
    QLocalServer::removeServer(m_ServerPath);
    m_Server = new QLocalServer();
    m_Server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_Server->listen(m_ServerPath))
        qWarning("QtSingleApplication: cannot listen on %s: %s", qPrintable(m_ServerPath),
                 qPrintable(m_Server->errorString()));
    connect(m_Server, &QLocalServer::newConnection, this, &QtSingleApplication::onNewConnection);
    m_OtherRunning = false;
    return false;
}

bool QtSingleApplication::sendMessage(const QString& message, int timeout)
{
    if (!isRunning())
        return false;

    const QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    // The running instance may still be on its way to listening: try until the time is up.
    for (;;) {
        socket.connectToServer(m_ServerPath);
        if (socket.waitForConnected(int(qMax<qint64>(1, qMin<qint64>(deadline.remainingTime(), 500)))))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }

    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out << message.toUtf8();
    }
    socket.write(payload);
    if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
        return false;
    while (socket.bytesAvailable() < kAck.size()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    return socket.read(kAck.size()) == kAck;
}

void QtSingleApplication::onNewConnection()
{
    while (QLocalSocket* socket = m_Server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        if (socket->bytesAvailable() > 0)
            readMessage(socket);
    }
}

void QtSingleApplication::readMessage(QLocalSocket* socket)
{
    // A message is a QDataStream byte array: a 32-bit length, then the UTF-8 text.
    QDataStream in(socket);
    in.startTransaction();
    QByteArray text;
    in >> text;
    if (!in.commitTransaction())
        return;
    socket->write(kAck);
    socket->flush();
    emit messageReceived(QString::fromUtf8(text));
}
