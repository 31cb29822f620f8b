#pragma once
// What the library asks of the promotions service: the providers and their items by id, interface or activity,
// whether any provider asks for the player's attention, whether promotions are paid in money in a jurisdiction,
// and the player's opt-in (dynamic activation) statuses. Looked up by interface id; any thread.

#include <vector>

#include "pokerlib/services/IKtvPokerLibService.h"
#include "pokerlib/services/promotions/SPromotionServiceFilter.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IPromotionProvider;
class IPromotionProviderItem;

class IPromotionsHelperService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "b854e57b-0034-4aac-ba31-8925906d6ab3";

    ~IPromotionsHelperService() override = default;

    // A helper that only answers questions (a view's stand-in) has no life cycle of its own.
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return false; }
    void DestroyService() override {}
    bool StartService() override { return false; }
    bool StopService() override { return false; }

    // True and the first item offering the interface (as that interface), among the active items or all.
    virtual bool QueryProviderItem(const char* /*pszIID*/, bool /*bOnlyActive*/, void** /*ppItem*/) { return false; }
    // True while at least one promotion is active for the filter (null: anywhere).
    virtual bool IsAnyActivePromotionExists(const SPromotionServiceFilter* /*pFilter*/) { return false; }
    virtual std::vector<IPromotionProvider*> GetActivePromotionProvidersList(const SPromotionServiceFilter*)
    {
        return {};
    }
    virtual std::vector<IPromotionProviderItem*> GetActivePromotionProviderItemsList(const SPromotionServiceFilter*,
                                                                                     bool /*bOnlyDynamicallyActive*/)
    {
        return {};
    }
    // The provider of that id, or null; with bOnlyActive also null when none of its items is active.
    virtual IPromotionProvider* GetPromotionProviderById(const TKtvString<char>&, bool /*bOnlyActive*/)
    {
        return nullptr;
    }
    // The first item of that id over all providers, or null; with bOnlyActive the item must be active anywhere.
    virtual IPromotionProviderItem* GetPromotionProviderItemById(const TKtvString<char>&, bool /*bOnlyActive*/)
    {
        return nullptr;
    }
    virtual bool HasActiveUserAttention() { return false; }
    // True when promotions are monetary in the jurisdiction (an empty text: the user's own).
    virtual bool IsJurisdicitonMonetary(const TKtvString<char>& strJurisdiction) = 0;
    // 0 active, 1 can be opted in, 2 bonus opt-out, 3 new-bonus block; an empty key asks for the global status.
    virtual int GetPromotionDynamicActivationStatus(const TKtvString<char>& /*strKey*/) { return 0; }
    // True when the opt-in (or opt-out) request was sent.
    virtual bool SetPromotionDynamicActivationStatus(const TKtvString<char>& /*strCategory*/, bool /*bOptIn*/)
    {
        return false;
    }
    virtual bool IsPromotionDynamicActivationStatusFeatureSupported() { return false; }
    // True and the category whose name begins with the key.
    virtual bool GetSuggestedPromotionDynamicActivationCategoryName(const TKtvString<char>& /*strKey*/,
                                                                    TKtvString<char>& /*strCategory*/)
    {
        return false;
    }
};

} // namespace ktvpokerlib
