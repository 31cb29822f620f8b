// gloox 1.0.24 with GnuTLS leaks by design: each login keeps its channel-binding buffer, and the TLS
// object re-creates its credentials (with the system trust store) while being destroyed. Those leaks are
// the libraries', not ours; LeakSanitizer reads this list when the tests are built with it. The libraries
// are not built with frame pointers, so a leak's stack often ends inside GnuTLS or libtasn1 before it
// reaches gloox; the tests use GnuTLS only through gloox.

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgloox.so\n"
         "leak:libgnutls.so\n"
         "leak:libtasn1.so\n";
}
