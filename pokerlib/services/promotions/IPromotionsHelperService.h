#pragma once
// What the library asks of the promotions services: whether promotions are paid in money in a jurisdiction, the
// providers and their items by id or interface, whether any promotion is active, whether any provider asks for the
// player's attention, and the dynamic-activation status. Looked up by interface id through the application
// factory; any thread. The lookups answer "nothing" unless a service implements them, so that a service offering
// only the jurisdiction question leaves every promotion feature off.

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IPromotionProvider;
class IPromotionProviderItem;

class IPromotionsHelperService {
public:
    static constexpr const char* IID = "b854e57b-0034-4aac-ba31-8925906d6ab3";

    virtual ~IPromotionsHelperService() = default;

    // True when promotions are monetary in the jurisdiction (an empty text: the user's own).
    virtual bool IsJurisdicitonMonetary(const TKtvString<char>& strJurisdiction) = 0;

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
    // True and the first item offering the interface (as that interface), among the active providers or all.
    virtual bool QueryProviderItem(const char* /*pszIID*/, bool /*bOnlyActive*/, void** /*ppItem*/) { return false; }
    // True while at least one promotion is active for the player; the filter (null for none) narrows the providers.
    virtual bool IsAnyActivePromotionExists(const CKtvVariant* /*pFilter*/) { return false; }
    // Any registered provider asks for the player's attention now.
    virtual bool HasActiveUserAttention() { return false; }
    // 0 when dynamic activation is not supported; an empty category asks for the service-wide status.
    virtual int GetPromotionDynamicActivationStatus(const TKtvString<char>& /*strCategory*/) { return 0; }
};

} // namespace ktvpokerlib
