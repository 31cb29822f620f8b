#include "framework/app/MainAppThread.h"

std::atomic<std::thread::id> g_idLibzarneloMainAppThread{std::thread::id()};
