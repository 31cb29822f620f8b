// The loyalty page's step-prize balloon: the prize texts of the hovered step (or of every step of a level with few
// of them) and its placement over the steps once the stage has laid them out.

#include <string>

#include "client/lobby/playerProfile/loyalty/CLobbyPlayerProfileLoyaltyFrView.h"
#include "client/lobby/playerProfile/loyalty/CLoyaltyFrLevels.h"
#include "framework/app/CDevice.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;
using View = CLobbyPlayerProfileLoyaltyFrView;
using loyaltyfr::CLoyaltyFrLevels;

namespace {

// The description of the step's first prize; none when the step has no prizes.
const CKtvVariant* FirstPrizeText(const CKtvVariant* pStep)
{
    // A step is read as a list whose element 1 holds its prizes, and a prize as a list whose
    // element 0 is its text, so the result is step[1][0][0]. Each level is checked before the next
    // is opened, and anything missing or not a string ends in nullptr.
    const CKtvVariant* pPrizes = dbread::VectorSize(pStep) > 1 ? dbread::At(*pStep, 1) : nullptr;
    const CKtvVariant* pPrize = dbread::VectorSize(pPrizes) ? dbread::At(*pPrizes, 0) : nullptr;
    const CKtvVariant* pText = dbread::VectorSize(pPrize) ? dbread::At(*pPrize, 0) : nullptr;
    return pText && pText->GetType() == CKtvVariant::Type::STRING ? pText : nullptr;
}

// Stores a position as fractions of the parent. A null pTop leaves the top margin as it was, which
// the arrow relies on because only its horizontal place is computed.
void SetRelativeMargins(libzarn::IDisplayObject* pObject, float fLeft, const float* pTop)
{
    libzarn::CLayoutParams* pParams = pObject ? pObject->GetLayoutParams() : nullptr;
    if (!pParams)
        return;
    pParams->m_nMarginModeLeft = libzarn::CLayoutParams::MARGIN_PERCENT_OF_PARENT;
    pParams->m_fMarginValueLeft = fLeft;
    if (pTop) {
        pParams->m_nMarginModeTop = libzarn::CLayoutParams::MARGIN_PERCENT_OF_PARENT;
        pParams->m_fMarginValueTop = *pTop;
    }
    pParams->m_bRelativeMarginsChanged = true;
}

} // namespace

void View::DropStageLayoutListener()
{
    if (m_spStageLayoutListener && m_pStage)
        m_pStage->RemoveEventListener(m_spStageLayoutListener);
    // The reset matters as much as the removal: ShowStepPrizeBalloon registers a new listener only
    // while this pointer is empty.
    m_spStageLayoutListener.reset();
}

// Fills the rows and makes the balloon visible but transparent; PlaceStepPrizeBalloon positions
// and reveals it after the next stage layout. A negative step hides the balloon and cancels a
// pending placement.
void View::ShowStepPrizeBalloon(int32_t nStep)
{
    if (!m_pDisplayObjects || !m_pDisplayObjects->pStepPrizeBalloon)
        return;
    __SDisplayObjectsSet__& set = *m_pDisplayObjects;
    libzarn::IDisplayObject* pBalloon = set.pStepPrizeBalloon;
    // Cleared first, so that each early return below leaves no step recorded as shown.
    m_iShownStepPrizeIndex = -1;
    if (nStep < 0) {
        DropStageLayoutListener();
        pBalloon->SetVisible(false);
        return;
    }
    const CLoyaltyFrLevels& d = m_levels;
    // The prizes come from the level opened in the scala, which need not be the player's current
    // one.
    const CKtvVariant* pLevel = d.Level(m_iOpenedLevelIndex);
    const CKtvVariant* pSteps = pLevel ? dbread::Find(*pLevel, "stepPrizes") : nullptr;
    if (set.vecBalloonTexts.empty() || !dbread::IsVector(pSteps)) {
        pBalloon->SetVisible(false);
        return;
    }
    const int32_t nCount = static_cast<int32_t>(std::min<size_t>(dbread::VectorSize(pSteps), INT32_MAX));
    const int32_t nLastStep = nCount - 1;
    // The last step has no balloon text of its own. With 5 steps nLastStep is 4, so steps 0 to 3
    // are shown as asked and step 4 falls back to step 0.
    const int32_t nShown = nStep < nLastStep ? nStep : 0;
    const size_t nRows = set.vecBalloonTexts.size();
    // With the default limit of 4, a level of 5 steps shows one prize at a time, while a level of
    // 4 lists its first 3 together.
    const bool bSingle = m_iMinStepPrizesForSinglePopup[DeviceOrientationOrLandscape() == 1 ? 0 : 1] < nCount;
    if (bSingle) {
        if (const CKtvVariant* pText = FirstPrizeText(dbread::At(*pSteps, static_cast<size_t>(nShown)))) {
            for (size_t i = 0; i < nRows; ++i) {
                // Single mode uses the middle row and hides the others: row 1 of 3, or row 2 of 4.
                // Rows and texts are indexed together, so both vectors must have the same length.
                if (i == nRows / 2)
                    set.vecBalloonTexts[i]->SetText(pText->AsString());
                set.vecBalloonRows[i]->SetVisible(i == nRows / 2);
            }
        }
    } else {
        for (int32_t j = 0; j < nLastStep && static_cast<size_t>(j) < nRows; ++j) {
            if (const CKtvVariant* pText = FirstPrizeText(dbread::At(*pSteps, static_cast<size_t>(j)))) {
                set.vecBalloonTexts[static_cast<size_t>(j)]->SetText(pText->AsString());
                set.vecBalloonRows[static_cast<size_t>(j)]->SetVisible(true);
            }
        }
    }
    m_iShownStepPrizeIndex = nShown;
    // A balloon that was hidden starts transparent, so it isn't seen at its old place before the
    // layout event moves it. One already on screen keeps its alpha.
    if (!pBalloon->GetVisible())
        pBalloon->SetAlpha(0.0f);
    pBalloon->SetVisible(true);
    pBalloon->RequestLayout();
    if (!m_spStageLayoutListener && m_pStage) {
        // The stage holds a callback with a raw this, so the weak token turns a call after the
        // view's end into a no-op.
        const ktvpokerlib::CKtvLifeToken::Weak life = m_life.GetWeak();
        m_spStageLayoutListener = libzarn::CEventListener::Create(
            libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, [this, life, nLastStep, nShown](libzarn::IEvent*) {
                life.RunIfAlive([&] { PlaceStepPrizeBalloon(nLastStep, nShown); });
            });
        m_pStage->AddEventListener(m_spStageLayoutListener);
    }
}

void View::PlaceStepPrizeBalloon(int32_t nLastStep, int32_t nShown)
{
    // Once per registration; the stage dispatches the event while it lays its objects out.
    DropStageLayoutListener();
    if (!m_pDisplayObjects || !m_pDisplayObjects->pStepPrizeBalloon || !m_pStage)
        return;
    __SDisplayObjectsSet__& set = *m_pDisplayObjects;
    libzarn::IDisplayObject* pBalloon = set.pStepPrizeBalloon;
    const int nOrientation = static_cast<int>(DeviceOrientationOrLandscape());
    const libzarn::TSize<int>& designed = m_pStage->GetLayoutDesignedSizeCalculated();
    const int nRef = nOrientation == 2 ? designed.width : designed.height;
    // Anchored on the shown step in single mode, else on the second step (the first when the level has one).
    const bool bSingle = m_iMinStepPrizesForSinglePopup[nOrientation == 1 ? 0 : 1] <= nLastStep;
    const int32_t nAnchor = bSingle ? nShown : std::min(1, nLastStep - 1);
    const auto stepAt = [&](int32_t n) -> libzarn::IDisplayObject* {
        return n >= 0 && static_cast<size_t>(n) < set.vecStepContainers.size() ? set.vecStepContainers[static_cast<size_t>(n)]
                                                                                : nullptr;
    };
    libzarn::IDisplayObject* pAnchor = stepAt(nAnchor);
    if (!pAnchor) {
        // With no step to anchor on, the balloon stays where it is but still gets its alpha back,
        // otherwise it would remain transparent.
        pBalloon->SetAlpha(set.fPopupAlpha);
        return;
    }
    libzarn::TRect<int> b;
    pAnchor->GetBounds(m_pStage, b);
    // Centres the balloon over the anchor, its bottom edge on the step's top. For a step from 400
    // to 500 and a balloon 200 wide, x is 400 - 100 + 50 = 350.
    const int x = b.left - pBalloon->GetWidth() / 2 + (b.right - b.left) / 2;
    const int y = b.top - pBalloon->GetHeight();
    pBalloon->SetPos(x, y);
    // Without a designed size the pixel position stands alone.
    if (nRef > 0) {
        // Both margins are divided by the same reference side, so x = 350 with nRef = 1000 gives
        // 0.35.
        const float fTop = static_cast<float>(y) / nRef;
        SetRelativeMargins(pBalloon, static_cast<float>(x) / nRef, &fTop);
    }
    if (set.pBalloonArrow) {
        // When all prizes are listed, the balloon sits over the anchor but the arrow points at the
        // shown step, so b is read again. Otherwise b still holds the anchor's bounds.
        if (libzarn::IDisplayObject* pShown = stepAt(nShown); pShown && pShown != pAnchor)
            pShown->GetBounds(m_pStage, b);
        // Relative to the balloon's left edge: with x = 350 and a shown step from 600 to 700, ax
        // is 250 + 50 = 300. The margin takes the pivot off, while SetPosX gets ax itself.
        const int ax = (b.left - x) + (b.right - b.left) / 2;
        if (nRef > 0)
            SetRelativeMargins(set.pBalloonArrow, static_cast<float>(ax - set.pBalloonArrow->GetPivotX()) / nRef, nullptr);
        set.pBalloonArrow->SetPosX(ax);
    }
    pBalloon->SetAlpha(set.fPopupAlpha);
}
