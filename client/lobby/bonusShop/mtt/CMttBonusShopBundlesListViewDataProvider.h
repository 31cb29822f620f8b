#pragma once
// The tournament grid: three bundles a row in landscape (two otherwise), each with its name; the overlay covers a
// bundle the points do not cover.

#include "client/lobby/bonusShop/CBonusShopBundlesListViewDataProvider.h"

class CMttBonusShopBundlesListViewDataProvider : public CBonusShopBundlesListViewDataProvider {
public:
    using CBonusShopBundlesListViewDataProvider::CBonusShopBundlesListViewDataProvider;

    virtual int GetBundlesPerRow() const { return PerRow(3, 2); }
    int BundlesPerRow() const override { return GetBundlesPerRow(); }

protected:
    const char* GetClassName() const override { return "CMttBonusShopBundlesListViewDataProvider"; }
    std::vector<const char*> GetPatternKeys() const override { return {"bundleNameText", "imageDisabledOverlay"}; }
    void FillMemberCell(libzarn::IDisplayObject* pCell, const __SItemsData__& items, const Record& record,
                        bool bAffordable) override;
};
