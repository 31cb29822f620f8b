#pragma once
// One promotion as the views show it: whether it is active for a game context, its priority, expiry, ids, icon,
// titles, progress, custom definition data, attention and opt-in state. Further faces are reached by interface id.

#include <cstdint>

#include "framework/base/ILibZarneloUnknown.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/services/promotions/SPromotionServiceFilter.h"
#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace ktvpokerlib {

class IPromotionProviderItem : public libzarn::ILibZarneloUnknown, public libzarn::IWindowMessageCallback {
public:
    static constexpr int32_t DEFAULT_PROMOTION_PRIORITY = 1000;

    ~IPromotionProviderItem() override = default;

    // A null filter asks whether the item is active anywhere.
    virtual bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) = 0;
    // False for an item that runs without money prizes in the player's jurisdiction.
    virtual bool IsJurisdictionMonetary() = 0;
    // Lower first; equal priorities sort by ascending expire date (0, no expiry, first).
    virtual int32_t GetPromotionProviderItemPriority() = 0;
    // Unix seconds of the server clock; 0 none.
    virtual uint64_t GetPromotionProviderItemExpireDate() = 0;
    virtual bool GetPromotionProviderItemId(TKtvString<char>& strId) = 0;
    virtual bool GetPromotionProviderItemNativeId(TKtvString<char>& strId) = 0;
    virtual bool GetPromotionProviderItemIconId(TKtvString<char>& strIconId) = 0;
    virtual bool GetPromotionProviderItemTitle(TKtvString<char>& strTitle) = 0;
    virtual bool GetPromotionProviderItemSubTitle(TKtvString<char>&) { return false; }
    virtual bool GetPromotionProviderItemReadMoreLinkId(TKtvString<char>&) { return false; }
    // Completed in the low 32-bit half, total in the high half; a negative completed half: no progress.
    virtual int64_t GetPromotionProviderItemProgressData() = 0;
    virtual const CKtvVariant* GetPromotionProviderItemCustomDefData() = 0;
    virtual bool HasActiveUserAttention() { return false; }
    virtual void ClearActiveUserAttention() {}
    // Not blocked by the opt-in status.
    virtual bool IsPromotionProviderItemActivedDynamically() = 0;
    virtual bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>& strSubItemId, bool bFlag) = 0;
    // True when an opt-in request was sent.
    virtual bool ActivatePromotionByUser(const TKtvString<char>& strSubItemId) = 0;
    // Whether the item offers the player an activation of their own (most do).
    virtual bool CanPromotionBeActivatedByUser() { return true; }
    virtual bool IsRequiredDynamicActivationProcedure() { return true; }
    virtual bool IsPromotionProviderItemMission() { return false; }

    // The item as the interface of that id, or null when it does not offer it.
    void* QueryProviderItemInterface(const char* pszIID)
    {
        void* pInterface = nullptr;
        return QueryInterface(pszIID, &pInterface) ? pInterface : nullptr;
    }
};

} // namespace ktvpokerlib
