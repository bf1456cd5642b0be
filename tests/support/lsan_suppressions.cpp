// Under LeakSanitizer: OpenSSL keeps one set of per-thread state from a failed
// handshake until after exit (it does not grow with the number of requests).
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libcrypto.so\n";
}
