#pragma once
// A virtual promotion item of tests and fuzz targets: answers the virtual interface (unless told not to) with the
// period, the "tags" property, the custom data, the jurisdiction and the read-more link id it is given.

#include <cstring>
#include <string>

#include "pokerlib/services/promotions/IVirtualPromoPromotionProviderItem.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"

namespace ktvpokertest {

class CFakeVirtualItem : public TStubPromotionProviderItem<ktvpokerlib::IVirtualPromoPromotionProviderItem> {
public:
    bool QueryInterface(const char* pszIID, void** ppOut) override
    {
        if (!bVirtual || std::strcmp(pszIID, ktvpokerlib::IVirtualPromoPromotionProviderItem::IID) != 0)
            return false;
        *ppOut = static_cast<ktvpokerlib::IVirtualPromoPromotionProviderItem*>(this);
        return true;
    }
    bool IsJurisdictionMonetary() override { return bMonetary; }
    bool GetPromotionProviderItemReadMoreLinkId(TKtvString<char>& strOut) override
    {
        strOut = strLink.c_str();
        return !strLink.empty();
    }
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return &custom; }
    bool GetPromotionPeriod(uint64_t& ullStart, uint64_t& ullEnd) override
    {
        ullStart = ullPeriodStart;
        ullEnd = ullPeriodEnd;
        return bPeriod;
    }
    bool GetCustomPropertyValue(const TKtvString<char>& strName, const CKtvVariant*& pValue) override
    {
        if (strName != "tags" || tags.GetType() == CKtvVariant::Type::NONE)
            return false;
        pValue = &tags;
        return true;
    }

    bool bVirtual = true;
    bool bMonetary = true;
    bool bPeriod = false;
    uint64_t ullPeriodStart = 0;
    uint64_t ullPeriodEnd = 0;
    std::string strLink;
    CKtvVariant custom;
    CKtvVariant tags;
};

} // namespace ktvpokertest
