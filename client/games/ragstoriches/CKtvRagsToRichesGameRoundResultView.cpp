// The round result view: its objects per stage, the outcome with its texts and tweens, readiness and input.

#include "client/games/ragstoriches/CKtvRagsToRichesGameRoundResultView.h"

#include <algorithm>
#include <string>

#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromotionGame.h"
#include "client/games/ragstoriches/CKtvRagsToRichesTierSelector.h"
#include "client/games/ragstoriches/RagsToRichesGameMessageIds.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ketra_ragstoriches {

namespace dbread = ktvpokerlib::dbread;

namespace {

// Shows how a finished round ended and lets the player go on to the next. ShowResult copies the
// round out of the storage, derives one outcome key from it, sets texts and tweens to match and
// starts the entrance. When the tier part's entrance stops, OnMessage makes the view ready, which
// brings up the exit button and lets input through. Display objects are cached per stage, so an
// orientation change switches to the new stage's set and shows the copied round again without an
// entrance. Create has to succeed first, as it supplies the container id for every lookup.
libzarn::ITextField* TextFieldOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

// Stops the animation before setting the frame, so that a cached set rests on its first frame
// while another stage is in use.
void Rewind(const ktvpokerlib::CTweenAnimatedHelperObject& part)
{
    if (part.pAnimation) {
        part.pAnimation->Play(false);
        part.pAnimation->ShowFrame(0);
    }
}

// From the first frame, or straight at the last one; answers whether it runs.
bool Start(const ktvpokerlib::CTweenAnimatedHelperObject& part, bool bAnimate)
{
    if (!part.pAnimation)
        return false;
    if (bAnimate) {
        part.pAnimation->ShowFrame(0);
        return part.pAnimation->Play(true);
    }
    // Frames count from 0: 30 frames end at frame 29, and an animation without frames gives -1,
    // which is raised to 0.
    part.pAnimation->ShowFrame(std::max(0, part.pAnimation->GetFrameCount() - 1));
    return false;
}

// The map holds one tween definition per outcome key. A part without tweens, a map that was not
// configured or a key without an entry leaves the part as it is.
void ReplaceTweens(const ktvpokerlib::CTweenAnimatedHelperObject& part, const CKtvVariant& tweensByOutcome,
                   const TKtvString<char>& strKey)
{
    if (!part.pTweenAnimation || !dbread::IsMap(&tweensByOutcome))
        return;
    if (const CKtvVariant* pDefinition = dbread::Find(tweensByOutcome, strKey.c_str()))
        part.pTweenAnimation->ReplaceTweensFromDef(*pDefinition);
}

} // namespace

CKtvRagsToRichesGameRoundResultView::CKtvRagsToRichesGameRoundResultView(CKtvRagsToRichesPromotionGame* pGame)
    : m_pGame(pGame)
{
}

CKtvRagsToRichesGameRoundResultView::~CKtvRagsToRichesGameRoundResultView() = default;

bool CKtvRagsToRichesGameRoundResultView::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                                 CKtvObject* pDefinitions)
{
    // A stage that is already set marks the view as created, so a second call is refused. The
    // stage is stored only after the checks below, so a Create that failed can be tried again.
    if (!container || m_pStage || !m_pGame || !pDefinitions)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    CKtvVariant configuration;
    if (!pDefinitions->GetParameter(TKtvString<char>(pszId) + "Configuration", configuration))
        return false;
    // Both tween maps are optional; without one, ReplaceTweens does nothing for its part.
    if (const CKtvVariant* p = dbread::IsMap(&configuration) ? dbread::Find(configuration, "topLayoutTweens") : nullptr)
        m_varTopLayoutTweens.CopyFrom(*p);
    if (const CKtvVariant* p =
            dbread::IsMap(&configuration) ? dbread::Find(configuration, "tierSelectorPartTweens") : nullptr)
        m_varTierSelectorPartTweens.CopyFrom(*p);
    m_strContainerId = pszId;
    m_pStage = pStage;
    ktvpokerlib::CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    auto upSelector = std::make_unique<CKtvRagsToRichesTierSelector>();
    const auto spSelectorContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId) + "TierSelector");
    // The selector is kept only when its container exists and its own Create succeeds. Otherwise
    // the member stays null, the view works without tiers, and each use has to check for that.
    if (spSelectorContainer && upSelector->Create(spSelectorContainer, pDefinitions))
        m_upTierSelector = std::move(upSelector);
    return true;
}

// Points m_pCurrent at the set belonging to the stage, creating it on first use. The map owns the
// sets, so switching back to an earlier stage finds its objects again without a new search.
void CKtvRagsToRichesGameRoundResultView::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<SDisplayObjectsSet>& upSet = m_mapObjects[pStage];
    if (!upSet)
        upSet = std::make_unique<SDisplayObjectsSet>();
    m_pCurrent = upSet.get();
    SDisplayObjectsSet& set = *upSet;
    // The container doubles as the mark of a filled set: if it was not found, the next call
    // searches again.
    if (set.pContainer)
        return;
    const std::string strId(m_strContainerId);
    set.pContainer = pStage->GetDisplayObject(strId);
    if (!set.pContainer)
        return;
    const auto fnFind = [&](const char* pszSuffix) { return pStage->GetDisplayObject(strId + pszSuffix); };
    // Objects that depend on the outcome or on readiness start hidden, until ApplyOutcome or
    // ActivateReadyForActionState shows them.
    const auto fnHidden = [&](const char* pszSuffix) {
        libzarn::IDisplayObject* pObject = fnFind(pszSuffix);
        SetVisible(pObject, false);
        return pObject;
    };
    set.pButtonExit = fnHidden("ButtonExit");
    set.tierSelectorPart = fnFind("TierSelectorAni");
    set.resultPart = fnFind("ResultPartAni");
    set.pNoWinTryAgainText = fnHidden("NoWinTryAgainText");
    set.pNoWinButPrizeTryAgainText = fnHidden("NoWinButPrizeTryAgainText");
    set.pNoTokensText = fnHidden("NoTokensText");
    set.pMainPrizeLayout = fnHidden("MainPrizeLayout");
    set.pMainPrizeText = TextFieldOf(fnFind("MainPrizeText"));
    set.pConsolidationPrizeObject = fnHidden("ConsolidationPrize");
    set.pConsolidationPrizeText = TextFieldOf(set.pConsolidationPrizeObject);
    set.pNoWinText = fnHidden("NoWinText");
}

bool CKtvRagsToRichesGameRoundResultView::Show(bool bShow)
{
    // Asking to show, or to hide a view that is already hidden, changes nothing and answers false.
    if (bShow || !m_pCurrent || !m_pCurrent->pContainer || !m_bVisible)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    m_pCurrent->pContainer->SetVisible(false);
    m_bVisible = false;
    m_bReadyForAction = false;
    // Without a storage, ShowResult(nullptr) has nothing to show until UpdateData or ShowResult
    // brings one again.
    m_pStorage = nullptr;
    return true;
}

// Only swaps the pointer, which is not owned here, and passes it on. Texts already on screen
// change with the next ShowResult.
void CKtvRagsToRichesGameRoundResultView::UpdateData(CKtvRagsToRichesPromoGameDataStorage* pStorage)
{
    m_pStorage = pStorage;
    if (m_upTierSelector)
        m_upTierSelector->UpdateData(pStorage);
}

void CKtvRagsToRichesGameRoundResultView::ShowResult(CKtvRagsToRichesPromoGameDataStorage* pStorage)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    if (!m_pCurrent || !m_pCurrent->pContainer)
        return;
    if (pStorage)
        m_pStorage = pStorage;
    if (!m_pStorage)
        return;
    // Readiness is withdrawn before the entrance starts, since OnMessage takes the stop of the
    // tier part as its end only while this is false.
    m_bReadyForAction = false;
    int nTokensLeft = 0;
    // Tokens are summed over all tiers, also when a round is shown again. A negative count adds
    // nothing: 2, -1 and 1 make 3.
    for (int t = 0; t < m_pStorage->GetTiersCount(); ++t)
        nTokensLeft += std::max(0, m_pStorage->GetAvailableTokensCount(t));
    // The round's values are copied, so that a later call with null shows the same round from them
    // rather than from the storage.
    if (pStorage) {
        m_nReachedPosition = pStorage->GetReachedPrizePosition();
        m_strPrizeName = pStorage->GetCurrentPrizeOriginalName();
        m_bHasPrize = !m_strPrizeName.empty();
        m_nRoundTier = pStorage->GetGameRoundTier();
        // The top prize needs both the end of the tier's table and a win there. With 5 items,
        // reached 5 and won 5 is the main prize; reached 5 and won 3 is not.
        m_bMainPrizeWon = m_nReachedPosition == pStorage->GetPrizeTableItemsCount(m_nRoundTier) &&
                          m_nReachedPosition == pStorage->GetWonPrizePosition();
    }
    if (m_upTierSelector) {
        m_upTierSelector->UpdateData(m_pStorage);
        m_upTierSelector->Enable(true);
        m_upTierSelector->Show(true);
    }
    // The outcome comes before the animations, because it replaces the tweens they are about to
    // run.
    ApplyOutcome(nTokensLeft);
    const bool bTierPartRuns = StartAnimations(pStorage != nullptr);
    // The container appears only now, with its texts set and its parts on their starting or final
    // frames.
    m_pCurrent->pContainer->SetVisible(true);
    m_bVisible = true;
    // Readiness comes with the end of the tier part's entrance; without an entrance that runs, at once.
    if (!pStorage)
        ActivateReadyForActionState(false);
    else if (!bTierPartRuns)
        ActivateReadyForActionState(true);
}

// Builds the key from the token state and the prize: a lower prize with no tokens left gives
// "NoTokensConsolidationWin", no prize with 3 tokens gives "TokensNoWin". The key then selects the
// tweens of both parts.
void CKtvRagsToRichesGameRoundResultView::ApplyOutcome(int nTokensLeft)
{
    SDisplayObjectsSet& set = *m_pCurrent;
    const char* pszPrefix = nTokensLeft == 0 ? "No" : "";
    const auto fnPrizeText = [this](const char* pszTextId) {
        TKtvString<char> strText = m_pGame->GetLocalizedText(pszTextId);
        strText.Replace("{0}", m_strPrizeName.c_str());
        return strText;
    };
    if (m_bHasPrize && m_bMainPrizeWon) {
        m_strOutcomeKey = TKtvString<char>(pszPrefix) + "TokensMainWin";
        if (set.pMainPrizeText)
            set.pMainPrizeText->SetText(fnPrizeText("ragstoriches.message.mainPrizeWin"));
    } else if (m_bHasPrize) {
        m_strOutcomeKey = TKtvString<char>(pszPrefix) + "TokensConsolidationWin";
        if (set.pConsolidationPrizeText)
            set.pConsolidationPrizeText->SetText(fnPrizeText("ragstoriches.message.noWinButPrize"));
    } else {
        m_strOutcomeKey = TKtvString<char>(pszPrefix) + "TokensNoWin";
    }
    // Each object is set on every call, so nothing remains from an earlier round in a cached set.
    // A lower prize with 2 tokens left shows the consolidation prize and the "NoWinButPrize"
    // invitation and hides the other four.
    SetVisible(set.pMainPrizeLayout, m_bMainPrizeWon);
    SetVisible(set.pConsolidationPrizeObject, m_bHasPrize && !m_bMainPrizeWon);
    SetVisible(set.pNoWinText, !m_bHasPrize);
    SetVisible(set.pNoTokensText, nTokensLeft == 0);
    SetVisible(set.pNoWinTryAgainText, nTokensLeft > 0 && !m_bHasPrize);
    SetVisible(set.pNoWinButPrizeTryAgainText, nTokensLeft > 0 && m_bHasPrize);
    ReplaceTweens(set.resultPart, m_varTopLayoutTweens, m_strOutcomeKey);
    ReplaceTweens(set.tierSelectorPart, m_varTierSelectorPartTweens, m_strOutcomeKey);
}

// Only the tier part's answer counts, because its stop message is the one OnMessage waits for.
// Without animation both parts jump to their last frame and the answer is false.
bool CKtvRagsToRichesGameRoundResultView::StartAnimations(bool bAnimate)
{
    const SDisplayObjectsSet& set = *m_pCurrent;
    if (set.resultPart.pTweenAnimation)
        Start(set.resultPart, bAnimate);
    return set.tierSelectorPart.pTweenAnimation && Start(set.tierSelectorPart, bAnimate);
}

// A result shown again passes false, so that the message about the shown result is not posted a
// second time.
void CKtvRagsToRichesGameRoundResultView::ActivateReadyForActionState(bool bNotify)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    m_bReadyForAction = true;
    if (m_pCurrent)
        SetVisible(m_pCurrent->pButtonExit, true);
    if (bNotify)
        Post(ZRM_RAGSTORICHES_ROUND_RESULT_SHOWN, CKtvVariant());
}

void CKtvRagsToRichesGameRoundResultView::Post(int nId, const CKtvVariant& payload)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, payload);
}

int CKtvRagsToRichesGameRoundResultView::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    if (!m_pCurrent || !m_pCurrent->pContainer || !m_bVisible || !pTarget)
        return MESSAGE_PASSED_ON;
    // A changed tier starts the next round with that tier in the payload, such as {"tier": 2}; the
    // exit button posts the same message with an empty payload.
    if (nId == ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED) {
        if (m_upTierSelector) {
            CKtvVariant payload;
            payload.Reset(CKtvVariant::Type::MAP);
            payload.AddToMap("tier", CKtvVariant(m_upTierSelector->GetActiveTier()));
            Post(ZRM_RAGSTORICHES_NEW_ROUND, payload);
        }
        return MESSAGE_CONSUMED;
    }
    if (nId == libzarn::ZRM_ANIMATION_STOPPED && pTarget == m_pCurrent->tierSelectorPart.pObject) {
        // Once per entrance: a re-shown result is ready already and announces nothing again.
        if (!m_bReadyForAction)
            ActivateReadyForActionState(true);
        return MESSAGE_CONSUMED;
    }
    // A click on the exit button is consumed even before the view is ready, but starts a round
    // only afterwards.
    if (nId == libzarn::ZRM_LCLICK_END && pTarget == m_pCurrent->pButtonExit) {
        if (m_bReadyForAction)
            Post(ZRM_RAGSTORICHES_NEW_ROUND, CKtvVariant());
        return MESSAGE_CONSUMED;
    }
    // The selector gets its messages only once the view is ready, so tiers cannot be picked
    // through it during the entrance.
    if (m_bReadyForAction && m_upTierSelector && m_upTierSelector->OnMessage(pTarget, nId, data) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    return MESSAGE_PASSED_ON;
}

void CKtvRagsToRichesGameRoundResultView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_upTierSelector)
        m_upTierSelector->OnBeforeOrientationChanged(eOrientation);
    if (!m_bVisible || !m_pCurrent)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    Rewind(m_pCurrent->resultPart);
    Rewind(m_pCurrent->tierSelectorPart);
    // Only the container is hidden; m_bVisible stays true and tells OnOrientationChanged to bring
    // the result back.
    SetVisible(m_pCurrent->pContainer, false);
}

void CKtvRagsToRichesGameRoundResultView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                               libzarn::IStage* pStage)
{
    if (m_upTierSelector)
        m_upTierSelector->OnOrientationChanged(eOrientation, pStage);
    if (!pStage)
        return;
    // The stage is remembered for a hidden view too, so that the next ShowResult looks up its
    // objects on the right one.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    ktvpokerlib::CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    ShowResult(nullptr);
}

} // namespace ketra_ragstoriches
