#pragma once
// The multiplier bundle page (category 1): tiles by price and value, with the game-type bits of the filter items
// whose tags and "JPSNG" queues the bundle's ticket fits; its predefined filters are built again after a logout.

#include "client/lobby/bonusShop/CTaggedBonusShopBundlesViewPage.h"

class CZentrixBonusShopBundlesListViewDataProvider;

class CZentrixBonusShopBundlesViewPage : public CTaggedBonusShopBundlesViewPage {
protected:
    std::shared_ptr<CBonusShopBundlesListViewDataProvider> CreateProvider() override;
    const char* GetQueueGameType() const override { return "JPSNG"; }
    bool ForgetsFiltersOnDisconnect() const override { return true; }
    void BeforeProviderAttached() override;
    void OnLanguageChanged() override;

private:
    CZentrixBonusShopBundlesListViewDataProvider* ZentrixProvider() const;
};
