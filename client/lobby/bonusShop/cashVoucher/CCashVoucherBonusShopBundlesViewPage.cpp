/*
 * Gives the base page a voucher grid provider that is bound to this page through its constructor.
 */
#include "client/lobby/bonusShop/cashVoucher/CCashVoucherBonusShopBundlesViewPage.h"

#include "client/lobby/bonusShop/cashVoucher/CCashVoucherBonusShopBundlesListViewDataProvider.h"

std::shared_ptr<CBonusShopBundlesListViewDataProvider> CCashVoucherBonusShopBundlesViewPage::CreateProvider()
{
    return std::make_shared<CCashVoucherBonusShopBundlesListViewDataProvider>(this);
}
