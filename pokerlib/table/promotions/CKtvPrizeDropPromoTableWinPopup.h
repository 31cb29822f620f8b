#pragma once
// The prize-drop win popup: the prize text and tier it is given, shown and hidden in its container under that
// container's stage lock, announcing each change of its visibility to the stage (109412 shown, 109413 hidden).

#include <cstdint>

#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableView.h"

namespace ktvpokerlib {

class CKtvPrizeDropPromoTableWinPopup : public CKtvPrizeDropPromoTableView {
public:
    static constexpr int ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_SHOWN = 109412;
    static constexpr int ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_HIDDEN = 109413;

    // False when nothing changes or without a stage.
    bool Show(bool bShow) override;
    // Kept for the next showing.
    virtual void SetPrizeAndTier(const Str& strPrize, int32_t nTier);

    const Str& GetPrize() const { return m_strPrize; }
    int32_t GetTier() const { return m_nTier; }

private:
    Str m_strPrize;
    int32_t m_nTier = 0;
};

} // namespace ktvpokerlib
