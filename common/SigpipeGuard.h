#pragma once

// A write to a socket that is shut down (or whose peer is gone) raises SIGPIPE, whose default ends
// the process. Whether SIGPIPE is ignored belongs to the host: the libraries never change its
// disposition. Their own socket writes pass MSG_NOSIGNAL; a write made inside code of another
// library (a TLS layer, a mail or HTTP stack) runs inside this guard instead, on any thread:
//
//   - SIGPIPE is blocked in the calling thread while the guard lives;
//   - a SIGPIPE that became pending meanwhile (the guarded write raised it) is taken at once with a
//     zero wait, so it is never delivered; one that was pending before is left to the host;
//   - the thread's old mask is restored.
//
// Header-only, so that the stand-ins and the libraries each carry their own copy.

#include <cerrno>
#include <csignal>
#include <ctime>

#include <pthread.h>

namespace Korvel::Shared {

class SigpipeGuard {
public:
    SigpipeGuard()
    {
        sigset_t pipe = pipeSet();
        mWasPending = isPending();
        mBlocked = ::pthread_sigmask(SIG_BLOCK, &pipe, &mOldMask) == 0;
    }

    ~SigpipeGuard()
    {
        if (!mBlocked)
            return;
        const int savedErrno = errno;
        if (!mWasPending && isPending()) {
            sigset_t pipe = pipeSet();
            const timespec zero{0, 0};
            while (::sigtimedwait(&pipe, nullptr, &zero) < 0 && errno == EINTR) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &mOldMask, nullptr);
        errno = savedErrno;
    }

    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

private:
    static sigset_t pipeSet()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        return set;
    }

    static bool isPending()
    {
        sigset_t pending;
        sigemptyset(&pending);
        return ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }

    sigset_t mOldMask{};
    bool mBlocked = false;
    bool mWasPending = false;
};

// Code of another library that sets the disposition of SIGPIPE for the whole process (the MQTT
// client sets it to ignored when its first client is made) runs inside this keeper: it gives the
// host's disposition back when it goes.
class SigpipeDispositionKeeper {
public:
    SigpipeDispositionKeeper() { mKept = ::sigaction(SIGPIPE, nullptr, &mHost) == 0; }

    ~SigpipeDispositionKeeper()
    {
        if (!mKept)
            return;
        struct sigaction now {};
        if (::sigaction(SIGPIPE, nullptr, &now) != 0)
            return;
        const bool sameFlags = (now.sa_flags & SA_SIGINFO) == (mHost.sa_flags & SA_SIGINFO);
        const bool same = sameFlags && ((now.sa_flags & SA_SIGINFO) ? now.sa_sigaction == mHost.sa_sigaction
                                                                   : now.sa_handler == mHost.sa_handler);
        if (!same)
            ::sigaction(SIGPIPE, &mHost, nullptr);
    }

    SigpipeDispositionKeeper(const SigpipeDispositionKeeper&) = delete;
    SigpipeDispositionKeeper& operator=(const SigpipeDispositionKeeper&) = delete;

private:
    struct sigaction mHost {};
    bool mKept = false;
};

} // namespace Korvel::Shared
