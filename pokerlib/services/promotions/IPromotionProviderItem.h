#pragma once
// One item of a promotion provider: whether it is active now (for a table and game, or anywhere), whether it pays
// in money, and the item's further interfaces by interface id. Items are owned by their provider; any thread.

#include "pokerlib/services/promotions/SPromotionServiceFilter.h"

namespace ktvpokerlib {

class IPromotionProviderItem {
public:
    virtual ~IPromotionProviderItem() = default;

    // A null filter asks whether the item is active anywhere.
    virtual bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) = 0;
    // The item as the interface of that id, or null when it does not offer it.
    virtual void* QueryProviderItemInterface(const char* pszIID) = 0;
    // False for an item that runs without money prizes in the player's jurisdiction.
    virtual bool IsJurisdictionMonetary() { return true; }
};

} // namespace ktvpokerlib
