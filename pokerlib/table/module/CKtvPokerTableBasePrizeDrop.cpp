// The prize drop at the table: the win popup on the layout's dynamic-popups container and the animation in the
// felt's game group, made on the first drop and reused by later ones, and the popup's stop after the drop's
// display time, scheduled on the window's juggler, which only posts; a later drop replaces the earlier stop.

#include "framework/animation/IJuggler.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableAnimation.h"
#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableWinPopup.h"

namespace ktvpokerlib {

namespace {

constexpr const char* kPopupContainer = "tableLayoutStageContainerDynamicPopups";

} // namespace

void CKtvPokerTableBase::StartPrizeDropAnimation(int32_t nTier, int64_t nDurationMs, const Str& strText)
{
    {
        libzarn::IJuggler* pJuggler = WindowJuggler();
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        // The number is raised under the mutex and travels with the delayed call as its payload.
        // If a second drop raises it from 1 to 2, a stop of the first that was already posted
        // arrives with 1 and OnPrizeDropStopDue drops it. Resetting the handle alone could not
        // take back a posted message.
        const CKtvVariant generation(static_cast<unsigned long long>(++m_uPrizeDropStopGeneration));
        m_spPrizeDropStop.reset();
        if (pJuggler) {
            CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
            m_spPrizeDropStop = pJuggler->DelayCall(
                [this, wpToken](const CKtvVariant& due) {
                    // The lambda holds a raw this, so it runs only through the life token, which
                    // skips the post once the table is gone.
                    wpToken.RunIfAlive([&] { PostToMainStage(ZRM_KTVPOKERLIB_TABLE_INTERNAL_PRIZE_DROP_STOP, due); });
                },
                nDurationMs, generation);
        }
    }
    libzarn::IStage* pLayoutStage = GetActiveLayoutStageByCurrentOrientation();
    if (!m_spPrizeDropPopup && pLayoutStage) {
        auto spPopup = std::make_shared<CKtvPrizeDropPromoTableWinPopup>();
        spPopup->SetDefinitionIdPrefix("defPrizeDropPromoTableWinPopup");
        // The member is set only after Create succeeds, so a failed attempt leaves it empty and
        // the next drop tries again. The same holds for the animation below.
        if (spPopup->Create(pLayoutStage->GetDisplayObjectPtr(kPopupContainer), &m_objModuleDef)) {
            RegisterMessageHandlerUIElement(spPopup);
            RegisterCommonUIView(spPopup, TABLE_STAGE_LAYOUT);
            m_spPrizeDropPopup = std::move(spPopup);
        }
    }
    if (!m_spPrizeDropAnimation && m_spGameGroup) {
        auto spAnimation = std::make_shared<CKtvPrizeDropPromoTableAnimation>();
        spAnimation->SetDefinitionIdPrefix("defPrizeDropPromoTableAnimation");
        if (spAnimation->Create(m_spGameGroup, &m_objModuleDef)) {
            RegisterMessageHandlerUIElement(spAnimation);
            RegisterCommonUIView(spAnimation, TABLE_STAGE_GAME);
            m_spPrizeDropAnimation = std::move(spAnimation);
        }
    }
    if (m_spPrizeDropAnimation)
        m_spPrizeDropAnimation->StartAnimation(nTier);
    if (m_spPrizeDropPopup) {
        // Text and tier are set before Show, so a reused popup does not appear with the previous
        // prize.
        m_spPrizeDropPopup->SetPrizeAndTier(strText, nTier);
        m_spPrizeDropPopup->Show(true);
    }
}

void CKtvPokerTableBase::StopPrizeDropAnimation(const CKtvVariant& value)
{
    // The animation is hidden only for an explicit boolean true. The timed stop passes an empty
    // value and so closes just the popup.
    if (value.GetType() == CKtvVariant::Type::BOOL && value.AsBool() && m_spPrizeDropAnimation)
        m_spPrizeDropAnimation->Show(false);
    if (m_spPrizeDropPopup)
        m_spPrizeDropPopup->Show(false);
}

void CKtvPokerTableBase::OnPrizeDropStopDue(const CKtvVariant& payload)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        // A cleared handle means the stop was already handled, and a different number means a
        // later drop has taken over; either way the popup stays as it is.
        if (!m_spPrizeDropStop || dbread::UInt64(&payload) != m_uPrizeDropStopGeneration)
            return;
        m_spPrizeDropStop.reset();
    }
    // Called after the mutex is released, so no view code runs while m_mutexDelays is held.
    StopPrizeDropAnimation(CKtvVariant());
}

} // namespace ktvpokerlib
