#pragma once
// A promotion item of the promotions window for the pages' tests, fuzz target and benchmark: the id, read-more
// link, custom definition data, activity and opt-in answers the caller sets.

#include <string>

#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

template <class TFace = ktvpokerlib::IPromotionProviderItem>
class TPageTestItem : public TStubPromotionProviderItem<TFace> {
public:
    bool GetPromotionProviderItemId(TKtvString<char>& strId) override
    {
        strId = strItemId.c_str();
        return true;
    }
    bool GetPromotionProviderItemReadMoreLinkId(TKtvString<char>& strId) override
    {
        strId = strLinkId.c_str();
        return !strLinkId.empty();
    }
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return &customData; }
    bool IsPromotionProviderItemActive(const ktvpokerlib::SPromotionServiceFilter*) override { return bActive; }
    bool IsRequiredDynamicActivationProcedure() override { return bOptInRequired; }
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool) override { return bOptInNeeded; }
    bool IsPromotionProviderItemActivedDynamically() override { return bActivated; }

    std::string strItemId = "tumblo";
    std::string strLinkId;
    CKtvVariant customData;
    bool bActive = true;
    bool bOptInRequired = false;
    bool bOptInNeeded = false;
    bool bActivated = true;
};

} // namespace ktvpokertest
