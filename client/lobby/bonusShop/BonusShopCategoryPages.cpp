#include "client/lobby/bonusShop/BonusShopCategoryPages.h"

#include "client/lobby/bonusShop/cashGames/CCashGamesBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/cashVoucher/CCashVoucherBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/mtt/CMttBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/playBonus/CPlayBonusBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/sng/CSngBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/zentrix/CZentrixBonusShopBundlesViewPage.h"

void FillDefaultBonusShopCategoryPages(std::map<int32_t, CTalvekLobbySDIBonusShopView::PageFactory>& map)
{
    using View = CTalvekLobbySDIBonusShopView;
    map[View::PAGE_ZENTRIX] = [] { return std::make_unique<CZentrixBonusShopBundlesViewPage>(); };
    map[View::PAGE_CASH_GAMES] = [] { return std::make_unique<CCashGamesBonusShopBundlesViewPage>(); };
    map[View::PAGE_SNG] = [] { return std::make_unique<CSngBonusShopBundlesViewPage>(); };
    map[View::PAGE_MTT] = [] { return std::make_unique<CMttBonusShopBundlesViewPage>(); };
    map[View::PAGE_CASH_VOUCHER] = [] { return std::make_unique<CCashVoucherBonusShopBundlesViewPage>(); };
    map[View::PAGE_PLAY_BONUS] = [] { return std::make_unique<CPlayBonusBonusShopBundlesViewPage>(); };
}
