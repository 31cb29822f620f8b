// The result view's tier selector: which tiers are offered, enabled and marked.

#include "client/games/ragstoriches/CKtvRagsToRichesTierSelector.h"

#include <algorithm>

#include "pokerlib/game/promo/IKtvPokerTokensTiersPromotionGameDataStorage.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_ragstoriches {

using namespace ktvpokerlib;

// Keeps the tier buttons in step with the token counts, the prize tables and the round in play.
// UpdateData supplies the storage that Enable later reads, and SetActiveTier moves the mark and
// can announce the choice by a message. Clicks pass through the same path but count only while the
// selector is enabled.
void CKtvRagsToRichesTierSelector::Enable(bool bEnable)
{
    CKtvStageLock lock(m_pStage);
    m_bEnabled = bEnable;
    for (size_t i = 0; i < m_vecButtons.size(); ++i) {
        const int nTier = static_cast<int>(i);
        bool bButton = bEnable;
        // Before any data have arrived, all buttons simply follow bEnable.
        if (m_pStorage)
            bButton = bEnable ? m_pStorage->GetAvailableTokensCount(nTier) > 0 : nTier == m_nActiveTier;
        m_vecButtons[i]->EnableButton(bButton);
    }
}

void CKtvRagsToRichesTierSelector::UpdateData(IKtvPokerTokensTiersPromotionGameDataStorage* pStorage)
{
    if (!pStorage || m_vecButtons.empty())
        return;
    // Kept as a plain pointer that is not owned here, so the storage must outlive its use by
    // Enable.
    if (!m_pStorage)
        m_pStorage = pStorage;
    if (!Container())
        return;
    CKtvStageLock lock(m_pStage);
    const int nRoundTier = pStorage->GetGameRoundTier();
    // With 6 tiers and 4 buttons only tiers 0 to 3 are handled; a negative count gives none.
    const int nCount = std::min(std::max(0, pStorage->GetTiersCount()), static_cast<int>(m_vecButtons.size()));
    for (int t = 0; t < nCount; ++t) {
        CKtvPromoGameTierButtonCtrl& button = *m_vecButtons[static_cast<size_t>(t)];
        const int nTokens = pStorage->GetAvailableTokensCount(t);
        bool bCurrent = false;
        // The round's own tier stays on offer after its last token is spent, provided it has a
        // prize table.
        if ((nTokens <= 0 && t != nRoundTier) || pStorage->GetPrizeTableItemsCount(t) <= 0) {
            button.Show(false);
        } else {
            button.Show(true);
            button.UpdateAvailableCount(nTokens);
            bCurrent = nRoundTier >= 0 && t == m_nActiveTier;
            // With no round, tokens are enough. In a round on active tier 1, tier 0 with 3 tokens
            // is shown but disabled and unmarked.
            button.EnableButton((nTokens > 0 && nRoundTier < 0) || bCurrent);
        }
        button.SetButtonAsCurrent(bCurrent);
    }
}

bool CKtvRagsToRichesTierSelector::SetActiveTier(int nTier, bool bAnimate, bool bNotify)
{
    if (nTier < 0 || static_cast<size_t>(nTier) >= m_vecButtons.size() || !Container())
        return false;
    CKtvStageLock lock(m_pStage);
    // Unmarked before the new button is marked, so choosing the active tier again leaves it
    // marked.
    if (CKtvPromoGameTierButtonCtrl* pPrevious = GetTierButton(static_cast<size_t>(m_nActiveTier)))
        pPrevious->SetButtonAsCurrent(false);
    m_nActiveTier = nTier;
    CKtvPromoGameTierButtonCtrl& button = *m_vecButtons[static_cast<size_t>(nTier)];
    button.SetButtonAsCurrent(true);
    if (bAnimate)
        button.Animate();
    if (bNotify)
        Post(ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, nTier);
    return true;
}

void CKtvRagsToRichesTierSelector::OnTierButtonClicked(int nTier)
{
    if (!m_bEnabled)
        return;
    if (nTier != m_nActiveTier) {
        SetActiveTier(nTier, true, true);
        return;
    }
    // A repeated click changes no mark but still announces the tier, so the player can go on with
    // it.
    if (Container())
        Post(ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, nTier);
}

} // namespace ketra_ragstoriches
