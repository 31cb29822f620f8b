#pragma once
// The play-bonus bundle page (category 6): tiles by price and value beside the player's bonus points; its tiles
// change only with a handed list (not on a bundles broadcast), and hiding forgets the list.

#include "client/lobby/bonusShop/CBonusShopBundlesViewPage.h"

class CPlayBonusBonusShopBundlesViewPage : public CBonusShopBundlesViewPage {
protected:
    std::shared_ptr<CBonusShopBundlesListViewDataProvider> CreateProvider() override;
    bool KeepsSameSource() const override { return true; }
    bool RebuildsOnBundlesUpdate() const override { return false; }
    bool ForgetsSourceOnHide() const override { return true; }
    bool FindsBonusPointsText() const override { return true; }
};
