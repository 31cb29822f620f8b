#pragma once
// The cash-voucher grid: four vouchers a row in landscape (three otherwise); a voucher the points do not cover is
// drawn at the disabled alpha, the others at the enabled one.

#include "client/lobby/bonusShop/CBonusShopBundlesListViewDataProvider.h"

class CCashVoucherBonusShopBundlesListViewDataProvider : public CBonusShopBundlesListViewDataProvider {
public:
    using CBonusShopBundlesListViewDataProvider::CBonusShopBundlesListViewDataProvider;

    virtual int GetBundlesPerRow() const { return PerRow(4, 3); }
    int BundlesPerRow() const override { return GetBundlesPerRow(); }
    float GetEnabledAlpha() const { return m_fEnabledAlpha; }
    float GetDisabledAlpha() const { return m_fDisabledAlpha; }

protected:
    const char* GetClassName() const override { return "CCashVoucherBonusShopBundlesListViewDataProvider"; }
    std::vector<const char*> GetPatternKeys() const override { return {}; }
    void ReadMemberConfig(const CKtvVariant& config) override;
    void FillMemberCell(libzarn::IDisplayObject* pCell, const __SItemsData__& items, const Record& record,
                        bool bAffordable) override;

private:
    float m_fEnabledAlpha = 1.0f;
    float m_fDisabledAlpha = 0.5f;
};
