/*
 * Gives the base page a play-bonus grid provider that is bound to this page through its
 * constructor.
 */
#include "client/lobby/bonusShop/playBonus/CPlayBonusBonusShopBundlesViewPage.h"

#include "client/lobby/bonusShop/playBonus/CPlayBonusBonusShopBundlesListViewDataProvider.h"

std::shared_ptr<CBonusShopBundlesListViewDataProvider> CPlayBonusBonusShopBundlesViewPage::CreateProvider()
{
    return std::make_shared<CPlayBonusBonusShopBundlesListViewDataProvider>(this);
}
