#pragma once
// The sit-and-go grid: three bundles a row in landscape (two otherwise), the game-variant images of the bundle's
// filter bits 1 and 2 with their separator; the overlay covers a bundle the points do not cover.

#include "client/lobby/bonusShop/CBonusShopBundlesListViewDataProvider.h"

class CSngBonusShopBundlesListViewDataProvider : public CBonusShopBundlesListViewDataProvider {
public:
    using CBonusShopBundlesListViewDataProvider::CBonusShopBundlesListViewDataProvider;

    virtual int GetBundlesPerRow() const { return PerRow(3, 2); }
    int BundlesPerRow() const override { return GetBundlesPerRow(); }

protected:
    const char* GetClassName() const override { return "CSngBonusShopBundlesListViewDataProvider"; }
    std::vector<const char*> GetPatternKeys() const override
    {
        return {"imageGameVariant0", "imageGameVariant1", "objGameVariantsSeparator", "imageDisabledOverlay"};
    }
    void FillMemberCell(libzarn::IDisplayObject* pCell, const __SItemsData__& items, const Record& record,
                        bool bAffordable) override;
};
