// The jackpot-promotion nudge at the table: nothing without the multiplier format's promotion item or at a
// spectated table; made once, on the layout stage's "zumbraTableNudgeCtrl", the first time the promotion runs, and
// asked to show at every update while it exists; the nudge itself decides whether it may be shown.

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/promotions/CKtvPokerZumbraTableNudgeCtrl.h"

namespace ktvpokerlib {

void CKtvPokerTableBase::UpdateZumbraTableNudgeVisibility()
{
    if (!m_pZentrixPromoItem || IsSpectatingTable())
        return;
    libzarn::IStage* pLayoutStage = GetActiveLayoutStageByCurrentOrientation();
    if (!m_spZumbraTableNudge && pLayoutStage && m_pZentrixPromoItem->IsPromotionProviderItemActive(nullptr)) {
        pLayoutStage->Lock();
        auto spNudge = std::make_shared<CKtvPokerZumbraTableNudgeCtrl>(this);
        if (spNudge->Create(pLayoutStage->GetDisplayObjectPtr("zumbraTableNudgeCtrl"), &m_objModuleDef)) {
            RegisterCommonUIView(spNudge, TABLE_STAGE_LAYOUT);
            RegisterMessageHandlerUIElement(spNudge);
            m_spZumbraTableNudge = std::move(spNudge);
        }
        pLayoutStage->Unlock();
    }
    if (m_spZumbraTableNudge)
        m_spZumbraTableNudge->Show(true);
}

bool CKtvPokerTableBase::IsAllowedToShowNotitificationNudge()
{
    // The jackpot nudge on screen keeps the other nudges back.
    return !m_spZumbraTableNudge || !m_spZumbraTableNudge->GetVisible();
}

} // namespace ktvpokerlib
