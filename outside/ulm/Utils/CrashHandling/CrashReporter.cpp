#include "outside/ulm/Utils/CrashHandling/CrashReporter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace Ulm {
namespace Utils {
namespace CrashHandling {
namespace {

// The handler runs inside a faulting process: only async-signal-safe calls, only memory set up
// before the fault.
const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
char g_ReportPath[4096];
char g_Report[1024];
size_t g_ReportLength = 0;
struct sigaction g_Previous[NSIG];

void writeAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written <= 0)
            return;
        data += written;
        length -= static_cast<size_t>(written);
    }
}

void onFault(int signal)
{
    const int fd = ::open(g_ReportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        writeAll(fd, g_Report, g_ReportLength);
        char number[16];
        int n = 0;
        char digits[16];
        int value = signal;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0 && n < 15);
        for (int i = 0; i < n; ++i)
            number[i] = digits[n - 1 - i];
        number[n++] = '\n';
        writeAll(fd, "signal ", 7);
        writeAll(fd, number, static_cast<size_t>(n));
        // The faulting thread's stack, one frame a line (backtrace_symbols_fd allocates nothing).
        constexpr int kMaxFrames = 64;
        void* frames[kMaxFrames];
        const int count = ::backtrace(frames, kMaxFrames);
        writeAll(fd, "stack\n", 6);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // The handler that was there before (the default one, or a sanitizer's) ends the process.
    ::sigaction(signal, &g_Previous[signal], nullptr);
    ::raise(signal);
}

} // namespace

CrashReporter::CrashReporter(QObject* parent, const QString& product, const QString& version,
                             const QString& handlerPath, const QString& dumpFolder,
                             const QMap<QString, QString>& annotations)
    : QObject(parent)
    , m_HandlerPath(handlerPath)
    , m_DumpFolder(dumpFolder)
{
    m_Report = QStringLiteral("product %1\nversion %2\n").arg(product, version);
    for (auto it = annotations.cbegin(); it != annotations.cend(); ++it)
        m_Report += it.key() + QLatin1Char(' ') + it.value() + QLatin1Char('\n');
}

// No crash handler program exists on this platform: a report of the fault (product, version,
// annotations, signal) is written by the process itself into the dump folder as
// "crash-<process id>.txt"; no memory dump is taken.
bool CrashReporter::installExceptionHandler()
{
    if (m_DumpFolder.isEmpty() || !QDir().mkpath(m_DumpFolder))
        return false;
    const QByteArray path = QDir(m_DumpFolder)
                                .filePath(QStringLiteral("crash-%1.txt").arg(QCoreApplication::applicationPid()))
                                .toLocal8Bit();
    const QByteArray report = m_Report.toUtf8().left(static_cast<int>(sizeof(g_Report)));
    if (path.size() >= static_cast<int>(sizeof(g_ReportPath)))
        return false;
    std::memcpy(g_ReportPath, path.constData(), static_cast<size_t>(path.size()) + 1);
    std::memcpy(g_Report, report.constData(), static_cast<size_t>(report.size()));
    g_ReportLength = static_cast<size_t>(report.size());
    // The first backtrace() loads the unwinder, which allocates: done here, never first in the handler.
    // Asked for no frame, it loads the unwinder and walks no stack, so the start reads no unwind
    // tables of the binaries.
    void* warmUp[1];
    ::backtrace(warmUp, 0);
    for (int signal : kSignals) {
        struct sigaction current;
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == onFault)
            continue;
        struct sigaction action;
        std::memset(&action, 0, sizeof(action));
        action.sa_handler = onFault;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_NODEFER;
        if (::sigaction(signal, &action, &g_Previous[signal]) != 0)
            return false;
    }
    return true;
}

} // namespace CrashHandling
} // namespace Utils
} // namespace Ulm
