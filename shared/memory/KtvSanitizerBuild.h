#pragma once
// Which sanitizer a source is compiled under, the same way for both compilers: KTV_ASAN_BUILD under
// AddressSanitizer, KTV_TSAN_BUILD under ThreadSanitizer (GCC names them by macro, clang by feature).

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KTV_ASAN_BUILD 1
#endif
#if __has_feature(thread_sanitizer)
#define KTV_TSAN_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(KTV_ASAN_BUILD)
#define KTV_ASAN_BUILD 1
#endif
#if defined(__SANITIZE_THREAD__) && !defined(KTV_TSAN_BUILD)
#define KTV_TSAN_BUILD 1
#endif
