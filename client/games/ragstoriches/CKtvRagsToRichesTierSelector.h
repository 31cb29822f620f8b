#pragma once
// The round result view's choice of the next round's tier: only tiers with tokens (or the round's own) and a prize
// table are offered, only the round's tier is marked while a round is in play, no tier is chosen by itself, and a
// click on the chosen tier chooses it again.

#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"

namespace ketra_ragstoriches {

class CKtvRagsToRichesTierSelector : public ktvpokerlib::CKtvPromoGameTierSelectorCtrl {
public:
    // Buttons of tiers with tokens; while disabled the chosen tier's button stays enabled.
    void Enable(bool bEnable) override;
    void UpdateData(ktvpokerlib::IKtvPokerTokensTiersPromotionGameDataStorage* pStorage) override;
    // Accepts the chosen tier again; false outside the buttons or without the container.
    bool SetActiveTier(int nTier, bool bAnimate, bool bNotify) override;
    void OnTierButtonClicked(int nTier) override;

private:
    ktvpokerlib::IKtvPokerTokensTiersPromotionGameDataStorage* m_pStorage = nullptr;
};

} // namespace ketra_ragstoriches
