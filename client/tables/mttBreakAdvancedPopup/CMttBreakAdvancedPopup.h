#pragma once
// The application's advanced break popup: its pages are the multiplier sit-and-go play page (kind 2) and the
// tournament statistics page (kind 1); the jackpot game of the launch promotion is preselected on the first show.

#include "pokerlib/table/tournament/CKtvPokerMttBreakAdvancedPopup.h"

namespace ktvpokerlib {
class IPromotionProviderItemZentrixPromo;
}

class CMttBreakAdvancedPopup : public ktvpokerlib::CKtvPokerMttBreakAdvancedPopup {
public:
    static constexpr int32_t PAGE_KIND_STATS = 1;
    static constexpr int32_t PAGE_KIND_PLAY_ZENTRIX = 2;

    CMttBreakAdvancedPopup();

    bool IsFirstShow() const { return m_bFirstShow; }

protected:
    ktvpokerlib::IKtvPokerMttBreakAdvancedPopupPage* CreateNewSubPageInstance(const __SSubPageData__& record) override;
    void SetupPageShowParamsBeforePageShow(const __SSubPageData__& record, CKtvVariant& params) override;

private:
    ktvpokerlib::IPromotionProviderItemZentrixPromo* m_pZentrixPromo = nullptr;
    bool m_bFirstShow = true;
};
