#pragma once
// Counts the changes of texture contents in the process (uploads and draws into render targets), so that a window
// can tell whether a texture it drew may have changed since. Any thread; the counts of one thread's own frame apart.

#include <cstdint>

namespace libzarn {

class CTextureContents {
public:
    // A texture's pixels changed (or a new texture got its first ones).
    static void Changed();
    // The number of changes so far.
    static uint64_t Current();
    // The calling thread's changes from here on are counted apart, until EndOwnCount answers them.
    static void BeginOwnCount();
    static uint64_t EndOwnCount();
};

} // namespace libzarn
