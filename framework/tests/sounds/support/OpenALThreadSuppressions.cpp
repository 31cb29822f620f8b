// OpenAL's mixer thread takes the property changes a source gets from another thread (its gain set by the audio
// step) through the library's own lock-free queues, which ThreadSanitizer cannot see (the library is not built with
// it); only reports from inside that library are left out.

extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libopenal.so.1\n"
           "race:libopenal.so.1\n";
}
