#pragma once
// The cash-voucher bundle page (category 5): voucher tiles by price and value beside the player's bonus points, and
// a close button that ends the shop (210311).

#include "client/lobby/bonusShop/CBonusShopBundlesViewPage.h"

class CCashVoucherBonusShopBundlesViewPage : public CBonusShopBundlesViewPage {
protected:
    std::shared_ptr<CBonusShopBundlesListViewDataProvider> CreateProvider() override;
    int InclusiveTagsRule() const override { return 1; }
    bool KeepsSameSource() const override { return true; }
    bool FindsBonusPointsText() const override { return true; }
    bool FindsCloseButton() const override { return true; }
};
