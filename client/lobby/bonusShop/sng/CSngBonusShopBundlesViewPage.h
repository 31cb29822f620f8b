#pragma once
// The sit-and-go bundle page (category 3): tiles by price and value, with the game-variant bits of the filter items
// whose tags and "SNG" queues the bundle's ticket fits; its predefined filters are built once.

#include "client/lobby/bonusShop/CTaggedBonusShopBundlesViewPage.h"

class CSngBonusShopBundlesViewPage : public CTaggedBonusShopBundlesViewPage {
protected:
    std::shared_ptr<CBonusShopBundlesListViewDataProvider> CreateProvider() override;
    const char* GetQueueGameType() const override { return "SNG"; }
};
