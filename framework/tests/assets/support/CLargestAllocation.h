#pragma once
// In sanitizer builds, the largest single heap request the process made since Reset (through malloc or new, seen by
// the sanitizer's allocation hooks). Without a sanitizer nothing is recorded and IsWatching answers false.

#include <cstddef>

namespace libzarn::test {

class CLargestAllocation {
public:
    static bool IsWatching();
    static void Reset();
    static size_t Get();
};

} // namespace libzarn::test
