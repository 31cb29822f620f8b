/*
 * Gives the tagged base page a sit-and-go grid provider constructed with this page.
 */
#include "client/lobby/bonusShop/sng/CSngBonusShopBundlesViewPage.h"

#include "client/lobby/bonusShop/sng/CSngBonusShopBundlesListViewDataProvider.h"

std::shared_ptr<CBonusShopBundlesListViewDataProvider> CSngBonusShopBundlesViewPage::CreateProvider()
{
    return std::make_shared<CSngBonusShopBundlesListViewDataProvider>(this);
}
