#pragma once
// A promotion provider as the promotions service keeps it: it turns one kind of promotion into items, is offered
// every framework message, and answers which of its items are active for a game context. Owned by the service.

#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/services/promotions/SPromotionServiceFilter.h"
#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace ktvpokerlib {

class IPromotionProviderItem;

class IPromotionProvider : public libzarn::IWindowMessageCallback {
public:
    ~IPromotionProvider() override = default;

    // False means the provider is unusable and is deleted.
    virtual bool InitializePromotionProvider(const CKtvVariant& definition) = 0;
    virtual void DestroyPromotionProvider() = 0;
    // True when started or already started.
    virtual bool StartPromotionProvider() = 0;
    virtual bool StopPromotionProvider() = 0;
    // False, out untouched, when the provider has no id (no icon).
    virtual bool GetProviderId(TKtvString<char>& strId) = 0;
    virtual bool GetProviderDefaultIconId(TKtvString<char>& strIconId) = 0;
    virtual bool HasActivePromotionItem(const SPromotionServiceFilter* pFilter) = 0;
    // Appends the active items (never clears the vector); true when it appended any.
    virtual bool GetActivePromotionProviderItems(const SPromotionServiceFilter* pFilter, bool bOnlyDynamicallyActive,
                                                 std::vector<IPromotionProviderItem*>& vecItems) = 0;
    virtual IPromotionProviderItem* GetPromotionProviderItemById(const TKtvString<char>& strItemId) = 0;
    virtual bool HasActiveUserAttention() = 0;
    // Appends every item, active or not; false when the provider keeps no list.
    virtual bool GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems) = 0;
};

} // namespace ktvpokerlib
