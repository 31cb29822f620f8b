/*
 * Lets one object serve both as a promotion provider and as the only item that provider hands out.
 * Lookups and lists return the object itself as an item pointer, while item questions about id,
 * icon, title and custom data are passed to the provider side. Whether the item is listed rests on
 * the activity checks, which a derived class or the face has to answer.
 */
#pragma once
// A provider that is its own single item: the provider base first, the item face (IPromotionProviderItem or a
// sub-interface of it) second, with the standard answers every such provider shares. TItemFace::IID, when the
// face has one, is answered by QueryInterface beside the root interface.

#include <cstring>
#include <type_traits>

#include "pokerlib/services/promotions/CPromotionProviderBase.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

template <class TItemFace>
class TPromotionSingleItemProvider : public CPromotionProviderBase, public TItemFace {
    static_assert(std::is_base_of_v<IPromotionProviderItem, TItemFace>);

public:

    bool QueryInterface(const char* pszIID, void** ppOut) override
    {
        if (!pszIID || !ppOut)
            return false;
        // The cast moves the pointer to the item face, which comes after the provider base;
        // storing plain this in the void pointer would give the caller the wrong subobject.
        if (std::strcmp(pszIID, libzarn::ILibZarneloUnknown::IID) == 0 || IsFaceIID(pszIID)) {
            *ppOut = static_cast<TItemFace*>(this);
            return true;
        }
        return false;
    }
    IPromotionProviderItem* GetPromotionProviderItemById(const TKtvString<char>& strItemId) override
    {
        // A provider without an id matches nothing, not even an empty strItemId.
        const TKtvString<char> strId = ProviderId();
        return !strId.empty() && strItemId == strId ? static_cast<IPromotionProviderItem*>(this) : nullptr;
    }
    bool HasActivePromotionItem(const SPromotionServiceFilter* pFilter) override
    {
        // The base depends on the template parameter, so the name is found only through this->.
        return this->IsPromotionProviderItemActive(pFilter);
    }
    bool GetActivePromotionProviderItems(const SPromotionServiceFilter* pFilter, bool bOnlyDynamicallyActive,
                                         std::vector<IPromotionProviderItem*>& vecItems) override
    {
        if (!this->IsPromotionProviderItemActive(pFilter))
            return false;
        // An active item still blocked by its opt-in status is listed when the flag is false and
        // left out when it is true.
        if (bOnlyDynamicallyActive && !this->IsPromotionProviderItemActivedDynamically())
            return false;
        vecItems.push_back(static_cast<IPromotionProviderItem*>(this));
        return true;
    }
    bool HasActiveUserAttention() override { return false; }

    bool IsJurisdictionMonetary() override { return CKtvPokerLibHelpersCollection::IsPromotionsJurisdictionMonetary(); }
    bool GetPromotionProviderItemId(TKtvString<char>& strId) override { return GetProviderId(strId); }
    bool GetPromotionProviderItemNativeId(TKtvString<char>& strId) override
    {
        // Goes through the virtual call, so a derived class that overrides the item id changes the
        // native id with it.
        return this->GetPromotionProviderItemId(strId);
    }
    bool GetPromotionProviderItemIconId(TKtvString<char>& strIconId) override
    {
        return GetProviderDefaultIconId(strIconId);
    }
    bool GetPromotionProviderItemTitle(TKtvString<char>& strTitle) override { return ItemTitle(strTitle); }
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return CustomDefData(); }

private:
    static bool IsFaceIID(const char* pszIID)
    {
        // Tested at compile time, so a face without an IID still builds; an inherited IID also
        // counts.
        if constexpr (requires { TItemFace::IID; })
            return std::strcmp(pszIID, TItemFace::IID) == 0;
        else
            return false;
    }
};

} // namespace ktvpokerlib
