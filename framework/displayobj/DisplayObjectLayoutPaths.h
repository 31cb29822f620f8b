#pragma once
// Switches from the layout shortcuts back to the plain paths they are checked against: a shown or hidden object,
// or one given a new margin by name, asks only its parent for a new layout, and a frame that was only moved keeps
// its children where they are.

#include <atomic>

namespace libzarn::layoutpath {

// For tests: SetVisible asks for a layout of the object itself (and so its own measure is redone).
inline std::atomic<bool> g_bPlainVisibilityRequests{false};
inline void UsePlainVisibilityRequests(bool plain)
{
    g_bPlainVisibilityRequests.store(plain, std::memory_order_relaxed);
}
inline bool PlainVisibilityRequests()
{
    return g_bPlainVisibilityRequests.load(std::memory_order_relaxed);
}

// For tests: Layout lays a moved frame out again although its size and its children's measures are the same.
inline std::atomic<bool> g_bPlainMovedLayout{false};
inline void UsePlainMovedLayout(bool plain)
{
    g_bPlainMovedLayout.store(plain, std::memory_order_relaxed);
}
inline bool PlainMovedLayout()
{
    return g_bPlainMovedLayout.load(std::memory_order_relaxed);
}

// For tests: a margin set by name asks for a layout of the object itself (and so its own measure is redone).
inline std::atomic<bool> g_bPlainMarginRequests{false};
inline void UsePlainMarginRequests(bool plain)
{
    g_bPlainMarginRequests.store(plain, std::memory_order_relaxed);
}
inline bool PlainMarginRequests()
{
    return g_bPlainMarginRequests.load(std::memory_order_relaxed);
}

} // namespace libzarn::layoutpath
