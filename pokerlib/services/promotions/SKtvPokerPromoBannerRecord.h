#pragma once
// One promotion banner as the banners service lists it: its unique id, the kind of provider that made it, its
// order (ascending priority, then ascending secondary order) and its data (for back-office banners the server's map).

#include <cstdint>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

enum eKtvPokerPromoBannersServiceProviderType : int32_t {
    PROMO_BANNERS_PROVIDER_SINGLE_STATIC = 1,
    PROMO_BANNERS_PROVIDER_POKER_BO_DEFINED = 2,
    PROMO_BANNERS_PROVIDER_ZENTRIX_PROMO = 3,
    PROMO_BANNERS_PROVIDER_ZENTRIX21 = 4,
};

struct SKtvPokerPromoBannerRecord {
    TKtvString<char> strId;
    int32_t nProviderType = 0;
    int32_t nPriority = 0;
    int32_t nSecondaryOrder = 0;
    CKtvVariant varData;
};

} // namespace ktvpokerlib
