#pragma once
// The cash-game bundle page (categories 2 and 7): each bundle with the open cash games its ticket serves, described
// in one text (a game's name, or an amount and the games' types), ordered by stake, filter value, value and price.

#include "client/lobby/bonusShop/CBonusShopBundlesViewPage.h"

namespace ktvpokerlib {
class IKtvPokerDBCashGamesTable;
struct __SCashGameDBTableRecord__;
} // namespace ktvpokerlib

class CCashGamesBonusShopBundlesViewPage : public CBonusShopBundlesViewPage {
public:
    CCashGamesBonusShopBundlesViewPage();

    virtual int32_t GetInternalFilterValueForBundle(const CKtvVariant& bundle);
    // The "internalValue" of the first filter item that matches the game and has one, else 0.
    virtual int32_t GetInternalFilterValueForCashGame(const ktvpokerlib::__SCashGameDBTableRecord__& game);
    virtual int32_t AddTicketToTheFilter(const CKtvVariant& bundle) { return GetInternalFilterValueForBundle(bundle); }

protected:
    std::shared_ptr<CBonusShopBundlesListViewDataProvider> CreateProvider() override;
    bool HasPredefinedFilters() const override { return true; }
    bool ForgetsFiltersOnDisconnect() const override { return true; }
    bool KeepsSameSource() const override { return true; }
    bool CompleteItem(const CKtvVariant& bundle, const CKtvVariant* pFirstItem, __SBundleItemData__& item) override;
    void SortItems(std::vector<__SBundleItemData__>& vecItems) const override;
    void NotifyProviderOfNewItems() override;

private:
    void DescribeGames(const std::vector<ktvpokerlib::__SCashGameDBTableRecord__>& vecGames,
                       __SBundleItemData__& item) const;

    ktvpokerlib::IKtvPokerDBCashGamesTable* m_pCashGamesTable = nullptr;
};
