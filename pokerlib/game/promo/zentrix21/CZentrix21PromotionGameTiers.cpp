// The wheel's tier display (cover, prize names, every light off), the win highlight with its spiral and outer-edge
// lights, and the level-up sweep to the next tier.
#include <algorithm>
#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromoGameDataStorage.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromotionGame.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_zentrix21 {

using namespace ktvpokerlib;

namespace {

// Dresses the wheel for a tier and plays the win highlight and the level-up sweep.
// SwitchTearOnWheel puts the wheel in a tier's resting look, with textures and prize texts set and
// lights out, and records it in m_nWheelTier, from which the highlight takes its textures and
// colours. The highlight and the sweep leave the object to wait for in m_pAwaitedSpiralSlice and
// m_pAwaitedLevelUpHighlight, which the state handlers test to choose between waiting and a timer.
// Lights started by the highlight keep their reverse and repeat settings until ResetRunningLights
// undoes them in the next tier switch.
void SetImageTexture(libzarn::CImage* pImage, const TKtvString<char>& strTexture)
{
    // An empty name means the tier has no texture to offer, and the image keeps the one it shows.
    if (!pImage || strTexture.empty())
        return;
    std::string strShown;
    pImage->GetTextureName(strShown);
    if (strShown != static_cast<const std::string&>(strTexture))
        pImage->SetTexture(std::string(strTexture));
}

// The setters below change only what differs: each change invalidates the object under the stage's lock.
void SetImageAlpha(libzarn::CImage* pImage, float fAlpha)
{
    if (pImage && pImage->GetAlpha() != fAlpha)
        pImage->SetAlpha(fAlpha);
}

// Besides text and colour it restores full alpha and visibility, so a field that was faded or
// hidden earlier is readable again.
void ShowText(libzarn::CTextField* pText, const TKtvString<char>& strText, uint32_t uColor)
{
    if (!pText)
        return;
    if (pText->GetText() != strText)
        pText->SetText(strText);
    if (pText->GetColor().m_uARGB != uColor)
        pText->SetColor(libzarn::SColor(uColor));
    if (pText->GetAlpha() != 1.0f)
        pText->SetAlpha(1.0f);
    if (!pText->GetVisible())
        pText->SetVisible(true);
}

// Replaces the keys of a stopped animation (null keeps its own); with start it plays from the first frame.
void ReplaceAndStart(CZentrix21PromotionGame::Helper& h, const CZentrix21PromotionGame::KeyList* pKeys, bool bStart)
{
    // Stopped first, so that the keys are not exchanged under a running animation.
    if (h.pAnimation && h.pAnimation->IsPlaying())
        h.pAnimation->Play(false);
    if (h.pTweenAnimation && pKeys)
        h.pTweenAnimation->ReplaceTweensFromDef(*pKeys);
    // Without bStart the animation stays stopped on its current frame, which lets
    // StartOuterEdgeLights choose the frame and direction itself.
    if (bStart && h.pAnimation) {
        h.pAnimation->ShowFrame(0);
        h.pAnimation->Play(true);
    }
}

} // namespace

// A sector's index is also its row in the tier's prize table. A row past the table's end leaves
// both strings empty, so the sector goes blank instead of keeping the previous tier's prize.
void CZentrix21PromotionGame::SetSectorPrizeTexts(__SWheelSectorDisplayObjectsSet__& sector, int nTier, int nIndex,
                                                  uint32_t uColor)
{
    TKtvString<char> strMain, strRest;
    if (m_pStorage && nIndex < m_pStorage->GetPrizeTableItemsCount(nTier))
        CZentrix21PromoGameDataStorage::SplitPrizeName(m_pStorage->GetPrizeTableItem(nTier, nIndex), strMain, strRest);
    ShowText(sector.textMain.pTextField, strMain, uColor);
    ShowText(sector.textRest.pTextField, strRest, uColor);
}

// Takes back what StartOuterEdgeLights sets on the two lights, leaving them stopped on frame 0,
// playing forwards with a repeat count of 1.
void CZentrix21PromotionGame::ResetRunningLights(__SWheelSectorDisplayObjectsSet__& sector)
{
    for (Helper* p : {&sector.running, &sector.running2}) {
        if (!p->pAnimation)
            continue;
        // A light already stopped on its first frame shows it: evaluating its keys again is the tier switch's
        // largest cost.
        if (p->pAnimation->IsPlaying() || p->pAnimation->GetCurrentFrame() != 0) {
            p->pAnimation->Play(false);
            p->pAnimation->ShowFrame(0);
        }
        // Checked apart from the frame, because a light already stopped on frame 0 can still carry
        // the reverse or repeat setting.
        if (p->pAnimation->GetReverse())
            p->pAnimation->SetReverse(false);
        if (p->pAnimation->GetRepeat() != 1)
            p->pAnimation->SetRepeat(1);
    }
    // StartOuterEdgeLights gives the reverse play mode to the second light alone, so there is
    // nothing to undo on the first.
    if (sector.running2.pTweenAnimation && sector.running2.pTweenAnimation->GetReversePlayMode())
        sector.running2.pTweenAnimation->SetReversePlayMode(false);
}

// Asking for the tier already on the wheel does nothing unless bForce is set, as it is for a new
// or restored round, where leftovers of the last win must go.
void CZentrix21PromotionGame::SwitchTearOnWheel(int nTier, bool bForce)
{
    if (!bForce && nTier == m_nWheelTier)
        return;
    // A negative tier has no textures or prizes to draw; it is still recorded below.
    if (nTier >= 0 && m_pMainStage) {
        CKtvStageLock lock(m_pMainStage);
        if (__SGameStageDisplayObjectsSet__* pSet = m_pCurrentGameStageSet) {
            SetImageTexture(pSet->centerCover.pImage, TierString(m_spCenterCoverTextures, nTier));
            const uint32_t uColor = TierColor(m_spPrizeTextRegularColors, nTier);
            for (size_t i = 0; i < pSet->vecSectors.size(); ++i) {
                __SWheelSectorDisplayObjectsSet__& sector = pSet->vecSectors[i];
                SetSectorPrizeTexts(sector, nTier, static_cast<int>(i), uColor);
                if (sector.pShadowTextImage && sector.pShadowTextImage->GetVisible())
                    sector.pShadowTextImage->SetVisible(false);
                // The running lights go back to their first frame before the lights go out: that frame's keys
                // would light them again.
                ResetRunningLights(sector);
                for (const Helper* p : {&sector.highlight, &sector.edgeBottom, &sector.edgeLeft, &sector.edgeRight,
                                        &sector.running, &sector.running2})
                    SetImageAlpha(p->pImage, 0.0f);
            }
            // The spiral hangs in the last winning sector's container and is detached until the
            // next win attaches it again.
            if (pSet->spWinSpiral && pSet->spWinSpiral->GetParent())
                pSet->spWinSpiral->RemoveFromParent(false);
        }
    }
    // Stored even if nothing was drawn, so the highlight and the level-up sweep count from this
    // tier.
    m_nWheelTier = nTier;
}

// Lights the current win sector in the wheel's tier. bStart plays the spiral from its first frame;
// bShowLastFrame, used when a round is restored, shows its end instead. If both are set, bStart
// decides.
void CZentrix21PromotionGame::PrepareAndStartHighlightWinSectorAnimations(bool bStart, bool bShowLastFrame)
{
    const int nWin = m_pStorage ? m_pStorage->GetWinSector() : -1;
    if (nWin < 0)
        return;
    __SWheelSectorDisplayObjectsSet__* pWin = WinSectorRecord();
    // Cleared first, so that a slice left from an earlier win is not taken for one that will
    // animate now.
    m_pAwaitedSpiralSlice = nullptr;
    if (pWin && m_pCurrentGameStageSet) {
        __SGameStageDisplayObjectsSet__& set = *m_pCurrentGameStageSet;
        SetImageTexture(pWin->highlight.pImage, TierString(m_spSectorHighlightTextures, m_nWheelTier));
        SetImageAlpha(pWin->highlight.pImage, 1.0f);
        const uint32_t uWinColor = TierColor(m_spPrizeTextWinColors, m_nWheelTier);
        for (libzarn::CTextField* pText : {pWin->textMain.pTextField, pWin->textRest.pTextField})
            if (pText)
                pText->SetColor(libzarn::SColor(uWinColor));
        if (m_spWinSpiralTexturePrefixes) {
            const std::shared_ptr<CKtvVariant> spSliceDefs = Tweens(TW_SPIRAL_APPEAR);
            const size_t nDefs = spSliceDefs ? spSliceDefs->AsVector().size() : 0;
            // Key lists are matched to slices by position, so they are used only when the counts
            // agree: 12 slices with 11 lists keep the keys they have.
            const bool bReplace = nDefs != 0 && nDefs == set.vecSpiralSlices.size();
            const TKtvString<char> strPrefix = TierString(m_spWinSpiralTexturePrefixes, m_nWheelTier);
            // The stage set has one spiral for all its sectors, so it is taken from its old
            // container before it joins the winning one.
            if (set.spWinSpiral && pWin->pWinContainer) {
                set.spWinSpiral->RemoveFromParent(false);
                pWin->pWinContainer->AddChild(set.spWinSpiral, false);
            }
            for (size_t k = 0; k < set.vecSpiralSlices.size(); ++k) {
                Helper& slice = set.vecSpiralSlices[k];
                // An entry that is null or not a list is skipped, and that slice plays with its
                // existing keys.
                if (bReplace && slice.pTweenAnimation && spSliceDefs->AsVector()[k] &&
                    spSliceDefs->AsVector()[k]->GetType() == CKtvVariant::Type::VECTOR) {
                    if (slice.pAnimation && slice.pAnimation->IsPlaying())
                        slice.pAnimation->Play(false);
                    slice.pTweenAnimation->ReplaceTweensFromDef(*spSliceDefs->AsVector()[k]);
                }
                // The texture name is the tier's prefix followed by the slice's index, so the
                // first slice uses the prefix plus 0.
                SetImageTexture(slice.pImage, strPrefix + TKtvString<char>(std::to_string(k)));
                if (!slice.pAnimation)
                    continue;
                if (bStart) {
                    slice.pAnimation->ShowFrame(0);
                    slice.pAnimation->Play(true);
                } else if (bShowLastFrame) {
                    slice.pAnimation->ShowFrame(slice.pAnimation->GetFrameCount());
                }
                // Overwritten on each pass, which leaves the last slice that has an animation; it
                // stays null if none has.
                m_pAwaitedSpiralSlice = slice.pObject;
            }
            // Only the live step is reported: a rebuilt highlight must not take the round's restore state back.
            if (bStart)
                SendSetRestoreState(
                    (std::string(RESTORE_STATE_HIGHLIGHT_WIN_SECTOR_PREFIX) + std::to_string(m_nSpinCounter)).c_str());
            if (m_spSectorEdgeTextures) {
                const TKtvString<char> strEdge = TierString(m_spSectorEdgeTextures, m_nWheelTier);
                // Both lights along the outer edge take the same tier texture before they are
                // started.
                SetImageTexture(pWin->running.pImage, strEdge);
                SetImageTexture(pWin->running2.pImage, strEdge);
            }
            // When a round is restored bStart is false, and the lights are set to their starting
            // frames without running.
            StartOuterEdgeLights(*pWin, bStart);
            if (pWin->pShadowTextImage)
                pWin->pShadowTextImage->SetVisible(true);
        }
    }
    // These sounds belong to the spin, so they stop before the end sound plays, even when the win
    // sector has no record on this stage.
    StopSoundId(m_llAnticipationSoundId);
    StopSoundId(m_llRiserSoundId);
    m_llSpinEndSoundId = PlayGameSound("ketra_zentrix21_spin_end", false, 0, 1.0f, false);
}

// Gives both lights the same keys and makes them differ by starting frame and play mode. Without a
// definition neither light is touched.
void CZentrix21PromotionGame::StartOuterEdgeLights(__SWheelSectorDisplayObjectsSet__& sector, bool bStart)
{
    const std::shared_ptr<CKtvVariant> spOuter = Tweens(TW_SPIRAL_OUTER_EDGE);
    if (!spOuter)
        return;
    // The two lights run along the sector's outer edge in opposite directions.
    ReplaceAndStart(sector.running, &spOuter->AsVector(), false);
    if (sector.running.pAnimation) {
        // The first light begins at frame 0 and the second at its last: with keys 30 frames long
        // they start on 0 and 30, at opposite ends.
        sector.running.pAnimation->ShowFrame(0);
        if (bStart) {
            // Direction and repeat are set before Play; ResetRunningLights must undo them, or the
            // next use of the light would inherit them.
            sector.running.pAnimation->SetReverse(true);
            sector.running.pAnimation->SetRepeat(0);
            sector.running.pAnimation->Play(true);
        }
    }
    ReplaceAndStart(sector.running2, &spOuter->AsVector(), false);
    if (sector.running2.pAnimation) {
        sector.running2.pAnimation->ShowFrame(sector.running2.pAnimation->GetFrameCount());
        if (bStart) {
            sector.running2.pAnimation->SetReverse(true);
            // The first light is also set to reverse, so this mode on the tween is what turns the
            // second one the other way.
            if (sector.running2.pTweenAnimation)
                sector.running2.pTweenAnimation->SetReversePlayMode(true);
            sector.running2.pAnimation->SetRepeat(0);
            sector.running2.pAnimation->Play(true);
        }
    }
}

// Sweeps the look of nTier over the wheel, sector by sector. It does not change m_nWheelTier; that
// remains the old tier until SwitchTearOnWheel is called.
void CZentrix21PromotionGame::PrepareAndStartLevelUpAnimations(int nTier, bool bStart)
{
    const float fStep = m_config.fTimeDiffLevelUpSectorAnimationStart;
    const uint32_t uColor = TierColor(m_spPrizeTextRegularColors, nTier);
    if (m_pCurrentGameStageSet) {
        __SGameStageDisplayObjectsSet__& set = *m_pCurrentGameStageSet;
        const std::shared_ptr<CKtvVariant> spHighlight = Tweens(TW_HIGHLIGHT_LEVEL_UP);
        const std::shared_ptr<CKtvVariant> spBig = Tweens(TW_PRIZE_TEXT_BIG), spSmall = Tweens(TW_PRIZE_TEXT_SMALL);
        const std::shared_ptr<CKtvVariant> spEdge = Tweens(TW_BOTTOM_EDGE_LEVEL_UP);
        const TKtvString<char> strHighlight = TierString(m_spSectorHighlightTextures, nTier);
        for (size_t i = 0; i < set.vecSectors.size(); ++i) {
            __SWheelSectorDisplayObjectsSet__& sector = set.vecSectors[i];
            const int n = static_cast<int>(i);
            SetImageTexture(sector.highlight.pImage, strHighlight);
            if (sector.highlight.pAnimation) {
                KeyList keys;
                // The step time and the sector's index go into the keys, so the same definition
                // starts at a different moment in each sector. If no keys can be made, null is
                // passed and the animation keeps its own.
                const bool bKeys = PrepareDelayedAnimationTweens(spHighlight.get(), fStep, n, keys);
                ReplaceAndStart(sector.highlight, bKeys ? &keys : nullptr, bStart);
                // After the loop this is the last sector with a highlight animation, the end of
                // the sweep; ChangeGamePromoStateShowWin sets a timer if it is null.
                m_pAwaitedLevelUpHighlight = sector.highlight.pObject;
            }
            // The new prizes are written before the text animations start, because this call sets
            // alpha to 1 and would otherwise override what their first frame shows.
            SetSectorPrizeTexts(sector, nTier, n, uColor);
            // Main and rest text have separate definitions, big and small, but share the sector's
            // delay.
            for (auto [pHelper, pDef] : {std::pair{&sector.textMain, spBig.get()}, std::pair{&sector.textRest, spSmall.get()}}) {
                KeyList keys;
                const bool bKeys = PrepareDelayedAnimationTweens(pDef, fStep, n, keys);
                ReplaceAndStart(*pHelper, bKeys ? &keys : nullptr, bStart);
            }
            if (m_spSectorEdgeTextures) {
                const TKtvString<char> strEdge = TierString(m_spSectorEdgeTextures, nTier);
                for (Helper* p : {&sector.edgeBottom, &sector.edgeLeft, &sector.edgeRight})
                    SetImageTexture(p->pImage, strEdge);
            }
            KeyList edgeKeys;
            const bool bEdgeKeys = PrepareDelayedAnimationTweens(spEdge.get(), fStep, n, edgeKeys);
            // The three edges of a sector take one key list, so they light up together.
            for (Helper* p : {&sector.edgeBottom, &sector.edgeLeft, &sector.edgeRight})
                ReplaceAndStart(*p, bEdgeKeys ? &edgeKeys : nullptr, bStart);
        }
        if (set.centerCover.pAnimation) {
            if (set.centerCover.pAnimation->IsPlaying())
                set.centerCover.pAnimation->Play(false);
            // The cover may have been left in reverse play mode; it is switched back so that it
            // runs forwards from frame 0.
            if (set.centerCover.pTweenAnimation)
                set.centerCover.pTweenAnimation->SetReversePlayMode(false);
            m_bCoverReopening = false;
            if (bStart) {
                set.centerCover.pAnimation->ShowFrame(0);
                set.centerCover.pAnimation->Play(true);
            }
        }
    }
    // Outside the stage check, so the upgrade sound plays once per started sweep even with no
    // stage set to animate.
    if (bStart)
        PlayGameSound("ketra_zentrix21_upgrade", false, 0, 1.0f, false);
}

} // namespace ketra_zentrix21
