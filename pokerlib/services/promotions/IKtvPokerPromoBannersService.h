#pragma once
// The promotion banners the lobby shows: the banners of every active provider for a game-type category, ordered by
// ascending priority, then ascending secondary order. Looked up by interface id through the application factory.

#include <vector>

#include "pokerlib/services/IKtvPokerLibService.h"
#include "pokerlib/services/promotions/SKtvPokerPromoBannerRecord.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerPromoBannersProvider;

class IKtvPokerPromoBannersService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "9231a2e5-ba67-4f92-9d4b-267fb972b115";
    // Broadcast without sender by a provider whose banners changed; empty payload.
    static constexpr int ZRM_KTVPOKERLIB_PROMO_BANNERS_LIST_UPDATED = 109018;
    // The provider type names of the configuration, by type.
    static constexpr const char* PROVIDER_TYPE_NAMES[] = {"", "singleStatic", "pokerBODefined", "zentrixPromo",
                                                          "zentrix21"};

    ~IKtvPokerPromoBannersService() override = default;

    // The provider stored under the type id, or null; owned by the service.
    virtual IKtvPokerPromoBannersProvider* GetPromoBannersProvider(const TKtvString<char>& strTypeId) = 0;
    // False when the service is not initialised or the list is empty. A banner with a category is listed only for that
    // category; one without only when bIncludeUncategorised is set. Under the service's own lock.
    virtual bool GetBannersList(const TKtvString<char>& strGameTypeCategory, bool bIncludeUncategorised,
                                std::vector<SKtvPokerPromoBannerRecord>& vecOut) = 0;
    // A new initialised provider of the type id (the caller owns it), or null for an unknown type or a failed
    // initialisation.
    virtual IKtvPokerPromoBannersProvider* CreateProvider(const TKtvString<char>& strTypeId,
                                                          const CKtvVariant& config) = 0;
};

} // namespace ktvpokerlib
