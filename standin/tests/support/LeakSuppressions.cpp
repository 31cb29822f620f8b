// The window library's X11 video driver loads the desktop message-bus library, which keeps one buffer until the
// process ends (it is freed only by a shutdown call the window library does not make). That leak is the
// library's, not ours; LeakSanitizer reads this list when the tests are built with it.

extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
