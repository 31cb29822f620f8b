#pragma once
// The tests shared by the display objects' and the stage's hit tests: whether a point lies on one node itself
// (its bounds, edges included, then its hot zone), both in the coordinates of a common space, and which object
// takes a press found on a node (a list's row leaves it to the list).

#include <algorithm>
#include <atomic>
#include <climits>

#include "framework/base/TPoint.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"

namespace libzarn::hittest {

// For tests: the display objects' hit test walks children through GetChildAt (holding each child), the path its
// direct walk over the child list is checked against.
inline std::atomic<bool> g_bPlainChildWalk{false};
inline void UsePlainChildWalk(bool plain)
{
    g_bPlainChildWalk.store(plain, std::memory_order_relaxed);
}

// a - b saturated to the int range, so that bounds at the far ends of the range cannot overflow.
inline int SaturatedDifference(int a, int b)
{
    const long long d = static_cast<long long>(a) - static_cast<long long>(b);
    return static_cast<int>(std::clamp<long long>(d, INT_MIN, INT_MAX));
}

// True when the point lies inside the node's bounds in the space (left <= x <= right, top <= y <= bottom) and,
// when the node has a hot zone, the hot zone accepts it relative to the bounds' top-left corner.
inline bool IsPointOnNode(IDisplayObject* node, IDisplayObject* space, const TPoint<int>& point)
{
    TRect<int> bounds;
    node->GetBounds(space, bounds);
    if (point.x < bounds.left || point.x > bounds.right || point.y < bounds.top || point.y > bounds.bottom)
        return false;
    if (!node->IsHotZoneEnabled())
        return true;
    const TPoint<int> local(SaturatedDifference(point.x, bounds.left), SaturatedDifference(point.y, bounds.top));
    return node->IsPointInHotZone(local);
}

// The object that takes a press found on the node itself: a row of a list view that takes presses leaves a press
// within the list to it, and the list selects and reports the row (objects inside the row keep their own presses).
inline IDisplayObject* TakerOfPressOn(IDisplayObject* node, IDisplayObject* space, const TPoint<int>& point)
{
    IDisplayObject* parent = node->GetParent();
    if (parent && parent->GetVisible() && parent->GetTouchable() && parent->GetEnabled() &&
        parent->QueryInterface(DISPLAY_OBJECT_INTERFACE_LIST_VIEW) && IsPointOnNode(parent, space, point))
        return parent;
    return node;
}

} // namespace libzarn::hittest
