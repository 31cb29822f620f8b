/*
 * Blocks SIGINT and SIGTERM and collects them with sigwait on a detached thread, so the flag is
 * raised in ordinary code, not in a signal handler.
 */
#include "client/platform/CTerminationSignals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

std::atomic<bool> CTerminationSignals::ms_bRequested{false};

bool CTerminationSignals::Install()
{
    static std::atomic<bool> s_bInstalled{false};
    if (s_bInstalled.exchange(true))
        return true;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    // New threads inherit this mask; one started earlier would keep both signals unblocked.
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
        return false;
    std::thread([set] {
        for (;;) {
            int nSignal = 0;
            if (sigwait(&set, &nSignal) != 0)
                continue;
            if (ms_bRequested.exchange(true))
                _exit(130); // the second one: the clean end is stuck
        }
    }).detach();
    return true;
}
