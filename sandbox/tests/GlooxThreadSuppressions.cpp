// gloox builds each stanza extension's match filter into a function-local static the first time a stream reads a
// stanza; two connections that read their first stanzas at once meet there, guarded by the compiler's static
// initialisation, which ThreadSanitizer cannot see inside a library not built with it. Only that report is left
// out: races that merely pass through gloox on the way to our handlers still stop the run.
// The whole-client tests play sounds too: OpenAL's mixer thread takes a source's changes through the library's own
// lock-free queues, equally unseen, so reports from inside that library are left out as the framework's tests do.

extern "C" const char* __tsan_default_suppressions()
{
    return "race:gloox::*::filterString\n"
           "called_from_lib:libopenal.so.1\n"
           "race:libopenal.so.1\n";
}
