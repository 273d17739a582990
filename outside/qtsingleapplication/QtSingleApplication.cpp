#include "outside/qtsingleapplication/QtSingleApplication.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kAck = QByteArrayLiteral("ack");
// The longest message a running instance takes.
constexpr quint32 kMaxMessageBytes = 64 * 1024;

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
    // Qt's runtime folder is the user's own (XDG_RUNTIME_DIR, else one it makes below the
    // temporary folder), checked for owner and mode 0700; a folder that fails the check is not
    // used, and the cache folder in the user's home stands in.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !isPrivateFolder(folder)) {
        folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                     .filePath(QStringLiteral("qtsingleapp"));
        if (!isPrivateFolder(folder))
            return QString();
    }
    return QDir(folder).filePath(QStringLiteral("qtsingleapp-%1-%2").arg(sanitized(id)).arg(::getuid()));
}

bool QtSingleApplication::isPrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    QDir().mkpath(path);
    struct stat info;
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

bool QtSingleApplication::isOwnEntry(const QString& path, bool socket)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return info.st_uid == ::getuid() && (socket ? S_ISSOCK(info.st_mode) : S_ISREG(info.st_mode));
}

bool QtSingleApplication::isRunning()
{
    if (m_Decided)
        return m_OtherRunning;
    m_Decided = true;
    m_OtherRunning = false;
    if (m_ServerPath.isEmpty()) {
        qWarning("QtSingleApplication: no private folder for the lock; this start runs on its own");
        return false;
    }

    // Only files of this user count: anything else under the names is removed (the folder is ours).
    const QString lockPath = m_ServerPath + QStringLiteral(".lock");
    if (QFileInfo::exists(lockPath) || QFileInfo(lockPath).isSymLink()) {
        if (!isOwnEntry(lockPath, false))
            QFile::remove(lockPath);
    }
    m_Lock = std::make_unique<QLockFile>(lockPath);
    // Only a dead owner makes the lock stale; a long-running instance keeps it.
    m_Lock->setStaleLockTime(0);
    if (!m_Lock->tryLock(0)) {
        m_OtherRunning = true;
        return true;
    }

    // A socket file left by a killed instance (or not ours) would make listen() fail.
    QLocalServer::removeServer(m_ServerPath);
    m_Server = new QLocalServer();
    m_Server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_Server->listen(m_ServerPath))
        qWarning("QtSingleApplication: cannot listen on %s: %s", qPrintable(m_ServerPath),
                 qPrintable(m_Server->errorString()));
    connect(m_Server, &QLocalServer::newConnection, this, &QtSingleApplication::onNewConnection);
    return false;
}

bool QtSingleApplication::sendMessage(const QString& message, int timeout)
{
    if (!isRunning())
        return false;

    const QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    // The running instance may still be on its way to listening: try until the time is up. Only
    // a socket of this user is trusted with the text.
    for (;;) {
        if (!isOwnEntry(m_ServerPath, true)) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(50);
            continue;
        }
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
    // A message is a QDataStream byte array: a 32-bit length, then the UTF-8 text. Any local
    // process of the user may write here: a length beyond the bound ends the connection before
    // anything is buffered for it.
    if (socket->bytesAvailable() >= 4) {
        const QByteArray head = socket->peek(4);
        const quint32 length = (quint32(quint8(head[0])) << 24) | (quint32(quint8(head[1])) << 16)
                | (quint32(quint8(head[2])) << 8) | quint32(quint8(head[3]));
        if (length != 0xffffffffu && length > kMaxMessageBytes) {
            socket->abort();
            return;
        }
    }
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
