#pragma once
// SIGINT and SIGTERM end the client as Quit does: a watcher thread takes them and raises a flag that the main loop
// checks once per pass; a second signal ends the process at once. Install on the main thread before other threads.

#include <atomic>

class CTerminationSignals {
public:
    // Blocks both signals for the process's threads and starts the watcher; true once installed.
    static bool Install();
    // Any thread: a termination signal has arrived.
    static bool IsRequested() { return ms_bRequested.load(); }
    // Raises the flag as a signal would (tests).
    static void Request() { ms_bRequested = true; }
    // Lowers it once the run it ended is over (tests that run the application again in the same process).
    static void Clear() { ms_bRequested = false; }

    CTerminationSignals() = delete;

private:
    static std::atomic<bool> ms_bRequested;
};
