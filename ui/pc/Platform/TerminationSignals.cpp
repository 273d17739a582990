/*
 * Carries signals into the Qt event loop over a socket pair. The handler writes the signal number
 * to one end; a notifier on the other end wakes the loop, which announces the number and then
 * quits.
 */
#include "ui/pc/Platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {
namespace {

int g_SignalPipe[2] = {-1, -1};

void onSignal(int signalNumber)
{
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Only async-signal-safe work here: hand the number to the event loop.
    [[maybe_unused]] ssize_t written = ::write(g_SignalPipe[0], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    // The pair is made once and reused by a later instance. If it cannot be made, no handler is
    // installed and the signals keep their previous effect.
    if (g_SignalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_SignalPipe) != 0)
        return;

    m_Notifier = new QSocketNotifier(g_SignalPipe[1], QSocketNotifier::Read, this);
    connect(m_Notifier, &QSocketNotifier::activated, this, &TerminationSignals::onReadable);

    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::signal(signalNumber, SIG_DFL);
}

void TerminationSignals::onReadable()
{
    unsigned char byte = 0;
    if (::read(g_SignalPipe[1], &byte, 1) != 1)
        return;
    // Emitted before quit(), so directly connected receivers run first.
    emit terminationRequested(byte);
    QCoreApplication::quit();
}

} // namespace Platform
