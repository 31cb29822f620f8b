#pragma once
// The play-bonus grid: four bundles a row in landscape (three otherwise, and without a page); a bundle the points do
// not cover is drawn at the non-active alpha, the others at the active one.

#include "client/lobby/bonusShop/CBonusShopBundlesListViewDataProvider.h"

class CPlayBonusBonusShopBundlesListViewDataProvider : public CBonusShopBundlesListViewDataProvider {
public:
    using CBonusShopBundlesListViewDataProvider::CBonusShopBundlesListViewDataProvider;

    virtual int GetTicketsPerRow() const { return GetPage() ? PerRow(4, 3) : 3; }
    int BundlesPerRow() const override { return GetTicketsPerRow(); }
    float GetActiveAlpha() const { return m_fActiveAlpha; }
    float GetNonActiveAlpha() const { return m_fNonActiveAlpha; }

protected:
    const char* GetClassName() const override { return "CPlayBonusBonusShopBundlesListViewDataProvider"; }
    std::vector<const char*> GetPatternKeys() const override { return {}; }
    void ReadMemberConfig(const CKtvVariant& config) override;
    void FillMemberCell(libzarn::IDisplayObject* pCell, const __SItemsData__& items, const Record& record,
                        bool bAffordable) override;

private:
    float m_fActiveAlpha = 1.0f;
    float m_fNonActiveAlpha = 0.5f;
};
