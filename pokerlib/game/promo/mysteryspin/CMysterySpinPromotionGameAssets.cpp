// The slot game's assets and layout life: per-tier slot-machine textures loaded on first need, the themed atlas
// and backgrounds, the centring of the game stage, the orientation switch and the teardown.

#include <cstdio>
#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinPromotionGame.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinReelsSpinner.h"
#include "pokerlib/game/promo/mysteryspin/CMysteryspinPromoGameDataStorage.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_mysteryspin {

using ktvpokerlib::CKtvStageLock;
namespace dbread = ktvpokerlib::dbread;
using EV = libzarn::EKtvPrintfValue;

namespace {

// A copy of the descriptor with each named entry formatted with the argument (entries whose format does not take
// exactly that argument are emptied), plus the assets group when there is one.
template <typename TArgument>
std::shared_ptr<CKtvVariant> FormattedDescriptor(const CKtvVariant& descriptor, std::initializer_list<const char*> keys,
                                                 EV eKind, TArgument argument, const TKtvString<char>& strGroup)
{
    // Works on a copy, so the descriptor passed in keeps its placeholders and can be formatted
    // again for another tier or theme. A key that is missing or not a string is left as copied.
    auto spCopy = std::make_shared<CKtvVariant>();
    spCopy->CopyFrom(descriptor);
    for (const char* pszKey : keys) {
        const CKtvVariant* pValue = descriptor.GetFromMap(pszKey);
        if (!pValue || pValue->GetType() != CKtvVariant::Type::STRING)
            continue;
        TKtvString<char> strFormat;
        const EV aKinds[] = {eKind};
        // Starts empty and is filled only when the pattern fits one argument of the given kind;
        // handing snprintf a mismatched pattern would be undefined behaviour. With tier 3 an
        // accepted "slot_%d" gives "slot_3". A result longer than 511 characters is cut.
        char szText[512] = "";
        if (libzarn::KtvNormalizePrintfPattern(pValue->AsString(), aKinds, &strFormat))
            std::snprintf(szText, sizeof(szText), strFormat.c_str(), argument);
        spCopy->AddToMap(pszKey, CKtvVariant(TKtvString<char>(szText)));
    }
    if (!strGroup.empty())
        spCopy->AddToMap("group", CKtvVariant(strGroup));
    return spCopy;
}

} // namespace

// Starts a load for one tier's slot-machine textures; OnEnqueuedTextureAssetsByTierLoaded does the
// rest. A negative tier, one already loaded or a missing descriptor starts nothing.
bool CMysterySpinPromotionGame::EnqueueTextureAssetsByTier(int nTier)
{
    const CKtvVariant* pDescriptor = Variable("dynamicAssetsSlotMachine");
    if (nTier < 0 || m_setLoadedTiers.count(nTier) || !dbread::IsMap(pDescriptor))
        return false;
    if (!m_spTierTexturesLoader) {
        m_spTierTexturesLoader = std::make_shared<ktvpokerlib::CCachedAssetsLoadingHelper>();
        m_spTierTexturesLoader->SetMessageOwnerObject(m_pMainStage);
    }
    // Noted before the start, because the completion handler reads it and must find the right tier
    // however soon it runs.
    m_nLoadingTier = nTier;
    m_spTierTexturesLoader->SetTexturesList(ktvpokerlib::CCachedAssetsLoadingHelper::AssetList{
        FormattedDescriptor(*pDescriptor, {"id", "file"}, EV::INTEGER, static_cast<long long>(nTier),
                            m_strAssetsGroupName)});
    m_spTierTexturesLoader->StartEnqueueAssetsByCachedFileService();
    return true;
}

// The loader is dropped whether or not the load worked. A failed tier stays out of
// m_setLoadedTiers, so EnqueueTextureAssetsByTier will take it again. The view is redrawn only if
// the selected tier is loaded: when tier 2 arrives while an unloaded tier 3 is selected, nothing
// is refreshed.
void CMysterySpinPromotionGame::OnEnqueuedTextureAssetsByTierLoaded(bool bOk)
{
    DestroyMysterySpinAssetsLoaderHelper();
    if (bOk && m_nLoadingTier >= 0)
        m_setLoadedTiers.insert(m_nLoadingTier);
    m_nLoadingTier = -1;
    if (m_nSelectedTier >= 0 && m_setLoadedTiers.count(m_nSelectedTier)) {
        CKtvStageLock lock(GameStage());
        RefreshSlotMachineView(m_nSelectedTier);
    }
}

void CMysterySpinPromotionGame::DestroyMysterySpinAssetsLoaderHelper()
{
    m_spTierTexturesLoader.reset();
}

void CMysterySpinPromotionGame::EnqueueAdditionalAssets()
{
    // Held in a local because the descriptors are built from its c_str(), which must stay valid
    // through each call.
    const TKtvString<char> strTheme = Theme();
    if (const CKtvVariant* pAtlas = Variable("dynamicAssetsThemedAtlas"); dbread::IsMap(pAtlas))
        m_vecTextures.push_back(
            FormattedDescriptor(*pAtlas, {"id", "file", "atlas"}, EV::TEXT, strTheme.c_str(), m_strAssetsGroupName));
    const CKtvVariant* pBackgrounds = Variable("dynamicAssetsThemeBackgrounds");
    // A background takes the theme in "file" only, while the atlas above takes it in three
    // entries. Elements that are no map or have no "file" are passed over.
    for (size_t i = 0; i < dbread::VectorSize(pBackgrounds); ++i) {
        const CKtvVariant* pEntry = dbread::At(*pBackgrounds, i);
        if (dbread::IsMap(pEntry) && pEntry->GetFromMap("file"))
            m_vecTextures.push_back(
                FormattedDescriptor(*pEntry, {"file"}, EV::TEXT, strTheme.c_str(), m_strAssetsGroupName));
    }
}

void CMysterySpinPromotionGame::RefreshGameStageObjectsPositions(float fScale)
{
    CKtvPokerPromotionGameBase::RefreshGameStageObjectsPositions(fScale);
    const auto* pSet = m_pGameStageActiveDispObjsSet;
    libzarn::CStage* pStage = GameStage();
    if (!pSet || !pSet->spContainer || !pStage)
        return;
    // Placed under the stage's lock: the window draws the stage meanwhile.
    CKtvStageLock lock(pStage);
    const int nWidth = pSet->spContainer->GetWidth();
    const int nHeight = pSet->spContainer->GetHeight();
    // Half of the leftover space goes on each side. A stage 1000 wide and a container 800 wide
    // give 100; a container 1200 wide gives -100, so it overhangs equally left and right.
    pSet->spContainer->SetPos((pStage->GetWidth() - nWidth) >> 1, (pStage->GetHeight() - nHeight) >> 1);
    // dynamic_cast turns a null background into a null result, so a stage without one is skipped
    // here. The position is half the container's size, not half the stage's.
    if (auto* pBackground = dynamic_cast<libzarn::IDisplayObject*>(pSet->pBackground))
        pBackground->SetPos(nWidth >> 1, nHeight >> 1);
    pSet->spContainer->SetVisible(true);
}

// Reads an animation's progress and returns it to frame 0. It is halted before the frame is read,
// and the frame is read before ShowFrame(0), which would otherwise overwrite it. Without an
// animation the record keeps its former content.
void CMysterySpinPromotionGame::OrientationChangePreserveAnimationData(const STweenAnimatedObject& animation,
                                                                       OrientationChangeAnimationData& record)
{
    if (!animation.pAnimation)
        return;
    record.bPlaying = animation.pAnimation->IsPlaying();
    if (record.bPlaying) {
        animation.pAnimation->Play(false);
        record.nFrame = animation.pAnimation->GetCurrentFrame();
    }
    animation.pAnimation->ShowFrame(0);
}

// An animation that was playing goes on from its stored frame; one that was not is asked for its
// last frame.
void CMysterySpinPromotionGame::OrientationChangeRestoreAnimationData(const STweenAnimatedObject& animation,
                                                                      const OrientationChangeAnimationData& record)
{
    PlayAnimationImpl(animation, record.nFrame, !record.bPlaying);
}

void CMysterySpinPromotionGame::OnBeforeOrientationChangedGameStageObjects(eDeviceOrientation eOrientation,
                                                                           libzarn::IStage* pStage)
{
    CKtvPokerPromotionGameBase::OnBeforeOrientationChangedGameStageObjects(eOrientation, pStage);
    const auto* pSet = m_pGameStageActiveDispObjsSet;
    // Below STATE_IDLE nothing is saved, and the handler that runs after the switch applies the
    // same test.
    if (m_nCurrentGameState < STATE_IDLE || !pSet)
        return;
    if (m_bSlotMachineShown)
        OrientationChangePreserveAnimationData(pSet->slotMachineShowAnimation, m_orientation.slotMachineShow);
    if (m_nCurrentGameState == STATE_SLOT_MACHINE_HIGHLIGHT_WIN) {
        OrientationChangePreserveAnimationData(pSet->winEffectBackAnimation, m_orientation.winEffectBack);
        OrientationChangePreserveAnimationData(pSet->winEffectFrontAnimation, m_orientation.winEffectFront);
    }
}

// Has to run while m_pLayoutStageActiveDispObjsSet still points to the old stage's set, since the
// values are read from the objects the player was looking at.
void CMysterySpinPromotionGame::OnBeforeOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation,
                                                                             libzarn::IStage* pStage)
{
    CKtvPokerPromotionGameBase::OnBeforeOrientationChangedLayoutStageObjects(eOrientation, pStage);
    const auto* pSet = m_pLayoutStageActiveDispObjsSet;
    const int nState = m_nCurrentGameState;
    if (nState < STATE_IDLE || !pSet)
        return;
    auto& saved = m_orientation;
    if (pSet->spTitleGroup) {
        saved.bTitleGroupVisible = pSet->spTitleGroup->GetVisible();
        // The title's progress matters only in idle; in later states the handler after the switch
        // puts these animations on their last frame without looking at the records.
        if (nState == STATE_IDLE) {
            OrientationChangePreserveAnimationData(pSet->showTitleAnimation, saved.showTitle);
            OrientationChangePreserveAnimationData(pSet->moveTitleAnimation, saved.moveTitle);
            OrientationChangePreserveAnimationData(pSet->subTitleAnimation, saved.subTitle);
        }
    }
    if (nState == STATE_IDLE)
        OrientationChangePreserveAnimationData(pSet->prizeTableAnimation, saved.prizeTable);
    if (pSet->spSpinButton) {
        saved.bSpinButtonEnabled = pSet->spSpinButton->GetEnabled();
        OrientationChangePreserveAnimationData(pSet->spinButtonAnimation, saved.spinButton);
    }
    if (m_spTierSelector) {
        saved.bTierSelectorEnabled = m_spTierSelector->IsEnabled();
        saved.bTierSelectorVisible = m_spTierSelector->GetVisible();
        OrientationChangePreserveAnimationData(pSet->tierSelectorAnimation, saved.tierSelector);
    }
    if (nState == STATE_SHOW_WIN_POPUP) {
        OrientationChangePreserveAnimationData(pSet->winPopupAnimation, saved.popup);
        // The text object belongs to the old stage, so its wording is taken along rather than
        // worked out again.
        if (pSet->pWinPopupPrizeText)
            saved.strWinPopupPrizeText = pSet->pWinPopupPrizeText->GetText();
    } else if (nState == STATE_SHOW_LOSE_POPUP) {
        OrientationChangePreserveAnimationData(pSet->losePopupAnimation, saved.popup);
    }
    if (pSet->spExitTouchContainer)
        saved.bExitTouchEnabled = pSet->spExitTouchContainer->GetEnabled();
    if (pSet->spExitButton)
        saved.bExitButtonEnabled = pSet->spExitButton->GetEnabled();
}

void CMysterySpinPromotionGame::OnOrientationChangedGameStageObjects(eDeviceOrientation eOrientation,
                                                                     libzarn::IStage* pStage)
{
    CKtvPokerPromotionGameBase::OnOrientationChangedGameStageObjects(eOrientation, pStage);
    // Comes before this class's other work, since pSet must be read after the active set has been
    // replaced with the new stage's.
    AssignGameStageDisplayObjects(pStage, eOrientation);
    const auto* pSet = m_pGameStageActiveDispObjsSet;
    if (m_nCurrentGameState < STATE_IDLE || !pSet)
        return;
    RefreshSlotMachineView(m_nSelectedTier);
    if (m_bSlotMachineShown)
        OrientationChangeRestoreAnimationData(pSet->slotMachineShowAnimation, m_orientation.slotMachineShow);
    if (m_nCurrentGameState == STATE_SLOT_MACHINE_HIGHLIGHT_WIN) {
        // The symbol images are put on the new stage before the effects resume, so the animation
        // does not run with empty or outdated ones.
        RefreshSlotMachineHighlightWinSymbols(m_pStorage ? m_pStorage->GetWinSymbolId() : -1);
        OrientationChangeRestoreAnimationData(pSet->winEffectBackAnimation, m_orientation.winEffectBack);
        OrientationChangeRestoreAnimationData(pSet->winEffectFrontAnimation, m_orientation.winEffectFront);
    }
}

void CMysterySpinPromotionGame::OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation,
                                                                       libzarn::IStage* pStage)
{
    CKtvPokerPromotionGameBase::OnOrientationChangedLayoutStageObjects(eOrientation, pStage);
    AssignLayoutStageDisplayObjects(pStage);
    const auto* pSet = m_pLayoutStageActiveDispObjsSet;
    const int nState = m_nCurrentGameState;
    if (nState < STATE_IDLE || !pSet)
        return;
    const auto& saved = m_orientation;
    if (pSet->spTitleGroup) {
        pSet->spTitleGroup->SetVisible(saved.bTitleGroupVisible);
        RefreshTitleView(m_nSelectedTier);
        const std::pair<const STweenAnimatedObject*, const OrientationChangeAnimationData*> aTitle[] = {
            {&pSet->showTitleAnimation, &saved.showTitle},
            {&pSet->moveTitleAnimation, &saved.moveTitle},
            {&pSet->subTitleAnimation, &saved.subTitle}};
        for (const auto& [pAnimation, pRecord] : aTitle) {
            if (nState == STATE_IDLE)
                OrientationChangeRestoreAnimationData(*pAnimation, *pRecord);
            else
                PlayAnimationImpl(*pAnimation, 0, true);
        }
    }
    RefreshPrizeTableView(m_nSelectedTier);
    // Until the prize table has appeared, the button and the selector are left to their first
    // entrance and are not restored.
    if (m_bPrizeTableShown) {
        OrientationChangeRestoreAnimationData(pSet->prizeTableAnimation, saved.prizeTable);
        const bool bIdle = nState == STATE_IDLE;
        if (pSet->spSpinButton)
            pSet->spSpinButton->SetEnabled(saved.bSpinButtonEnabled);
        // The tween list follows the state: idle uses the show list, later states the hide list. A
        // button at rest during play therefore gets the end of the hiding movement, not of the
        // showing one, and does not come back with the new stage.
        PlayAnimationWithTweenImpl(pSet->spinButtonAnimation, bIdle ? &m_vecShowSpinButtonTweens : &m_vecHideSpinButtonTweens,
                                   saved.spinButton.nFrame, !saved.spinButton.bPlaying);
        if (m_spTierSelector) {
            m_spTierSelector->Enable(saved.bTierSelectorEnabled);
            m_spTierSelector->Show(saved.bTierSelectorVisible);
        }
        PlayAnimationWithTweenImpl(pSet->tierSelectorAnimation,
                                   bIdle ? &m_vecShowTierSelectorTweens : &m_vecHideTierSelectorTweens,
                                   saved.tierSelector.nFrame, !saved.tierSelector.bPlaying);
    }
    // The text is set before the popup is played, in the same order as when it first opened.
    if (nState == STATE_SHOW_WIN_POPUP) {
        if (pSet->pWinPopupPrizeText)
            pSet->pWinPopupPrizeText->SetText(saved.strWinPopupPrizeText);
        PlayAnimationWithTweenImpl(pSet->winPopupAnimation, &m_vecShowWinPopupTweens, saved.popup.nFrame,
                                   !saved.popup.bPlaying);
    } else if (nState == STATE_SHOW_LOSE_POPUP) {
        PlayAnimationWithTweenImpl(pSet->losePopupAnimation, &m_vecShowLosePopupTweens, saved.popup.nFrame,
                                   !saved.popup.bPlaying);
    }
    // Restored whether or not the prize table has appeared, so closing stays blocked if the switch
    // happens in mid-round.
    if (pSet->spExitTouchContainer)
        pSet->spExitTouchContainer->SetEnabled(saved.bExitTouchEnabled);
    if (pSet->spExitButton)
        pSet->spExitButton->SetEnabled(saved.bExitButtonEnabled);
}

// The active-set pointers are cleared before the maps that own the sets, so at no point do they
// refer to freed memory. The spinner reference goes first, while the stage sets still exist. The
// texture loader is not touched; the destructor releases it separately.
void CMysterySpinPromotionGame::DestroyGameUI()
{
    m_spReelsSpinner.reset();
    m_pGameStageActiveDispObjsSet = nullptr;
    m_pLayoutStageActiveDispObjsSet = nullptr;
    m_mapGameStageDispObjsSets.clear();
    m_mapLayoutStageDispObjsSets.clear();
    StopAllSoundEffects();
}

} // namespace ketra_mysteryspin
