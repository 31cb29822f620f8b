#pragma once
// KtvAllocatorName: which allocator serves malloc and operator new in this process, found at run time (a build
// option, a preloaded library or a sanitizer may each have replaced the C library's).

#include <string>

// "mimalloc 2.0.9", "AddressSanitizer", "ThreadSanitizer" or "glibc 2.36 malloc"; mimalloc only when both a
// malloc and an operator new block were found in its heap.
std::string KtvAllocatorName();
