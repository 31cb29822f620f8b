#pragma once
// A promotion provider as the promotions service keeps it: its id, its items and whether it asks for the
// player's attention now. Owned by the service; any thread.

#include <cstddef>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IPromotionProviderItem;

class IPromotionProvider {
public:
    virtual ~IPromotionProvider() = default;

    virtual const TKtvString<char>& GetPromotionProviderId() const = 0;
    virtual size_t GetPromotionProviderItemsCount() = 0;
    // Null outside the items.
    virtual IPromotionProviderItem* GetPromotionProviderItem(size_t nIndex) = 0;
    virtual bool HasActiveUserAttention() = 0;
};

} // namespace ktvpokerlib
