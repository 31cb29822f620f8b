#pragma once
// The prize drop promotion's item face: beside the item operations, a cash-game table asks for the promotion's
// table animation assets when it starts loading its data (the name is not used).

#include "pokerlib/services/promotions/IPromotionProviderItem.h"

namespace ktvpokerlib {

class IPrizeDropPromotionProviderItem : public IPromotionProviderItem {
public:
    static constexpr const char* IID = "3d0db5e0-5074-4111-9a21-1e1b65252e6f";

    ~IPrizeDropPromotionProviderItem() override = default;

    // True when a load of the animation assets began.
    virtual bool RequestLoadAssetsGroup(const TKtvString<char>& strAssetsGroupName) = 0;
};

} // namespace ktvpokerlib
