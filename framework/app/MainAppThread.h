#pragma once
// The id of the main application thread: no thread until the application starts its run, then the thread that
// runs it. Native windows are created, changed and destroyed only on that thread.

#include <atomic>
#include <thread>

extern std::atomic<std::thread::id> g_idLibzarneloMainAppThread;
