#pragma once
// What the promotion widgets' providers find and copy: the promotions service, the promotion provider an entry's
// "promotionProviderId" names, and the part of an item a widget shows, copied while the item is known to be alive.

#include <cstdint>

#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace ktvpokerlib {
class IPromotionProvider;
class IPromotionProviderItem;
class IPromotionsHelperService;
} // namespace ktvpokerlib

namespace dashboard {

// What a widget shows of one promotion item, copied during its provider's update: the item may be replaced by
// the promotions service at any time after, so nothing outside the update calls the item itself.
struct SPromotionItemCopy {
    // The item's address when copied: compared, never called.
    const void* pIdentity = nullptr;
    bool bHasId = false;
    TKtvString<char> strId;
    bool bHasNativeId = false;
    TKtvString<char> strNativeId;
    bool bHasTitle = false;
    TKtvString<char> strTitle;
    bool bHasIconId = false;
    TKtvString<char> strIconId;
    int32_t nPriority = 0;
    uint64_t ullExpires = 0;
    // Waits for the player's opt-in (empty category, flag false).
    bool bNeedsOptIn = false;
    // Active for no particular game.
    bool bActive = false;

    static SPromotionItemCopy Of(ktvpokerlib::IPromotionProviderItem& item);
    bool IsSet() const { return pIdentity != nullptr; }
    // The same item as before: the same address and the same id.
    bool IsSameItem(const SPromotionItemCopy& other) const
    {
        return pIdentity == other.pIdentity && bHasId == other.bHasId && strId == other.strId;
    }
};

// The promotions service, or null.
ktvpokerlib::IPromotionsHelperService* FindPromotionsService();
// The provider the entry's "promotionProviderId" (a non-empty text) names in the promotions service; null without
// the key, the service or the provider. The id is written when found.
ktvpokerlib::IPromotionProvider* FindPromotionProvider(const CKtvVariant& entry, TKtvString<char>& strIdOut);

} // namespace dashboard
