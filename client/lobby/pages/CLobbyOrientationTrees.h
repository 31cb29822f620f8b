#pragma once
// The per-orientation display trees of a lobby page made from definitions: landscape always, portrait off the
// desktop; a tree list is filled only when every definition it needs is there.

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IDisplayObject;
} // namespace libzarn

class CLobbyOrientationTrees {
public:
    // Entry 0 portrait, entry 1 landscape.
    using Roots = std::array<std::shared_ptr<libzarn::IDisplayObject>, 2>;
    // The definition of that name, when it is a map.
    using Lookup = std::function<bool(const TKtvString<char>& strName, CKtvVariant& out)>;

    // For each orientation, the definitions prefix + "Landscape" (or "Portrait") of all entries are looked up
    // first, then each entry's tree is made into its roots; false without the creator, at the first missing
    // definition or at the first tree that cannot be made.
    static bool Build(const Lookup& fnLookup, std::initializer_list<std::pair<TKtvString<char>, Roots*>> trees);
    static bool IsDesktopDevice();
};
