#pragma once
// The tournament bundle page (categories 4 and 8): named tiles by price and value; it reads no bundle type.

#include "client/lobby/bonusShop/CBonusShopBundlesViewPage.h"

class CMttBonusShopBundlesViewPage : public CBonusShopBundlesViewPage {
protected:
    std::shared_ptr<CBonusShopBundlesListViewDataProvider> CreateProvider() override;
    bool RequiresBundleType() const override { return false; }
    bool CompleteItem(const CKtvVariant& bundle, const CKtvVariant* pFirstItem, __SBundleItemData__& item) override;
};
