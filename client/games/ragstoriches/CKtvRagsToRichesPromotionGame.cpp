// The rags-to-riches game's construction, definition values, extra assets, controls, level pictures per stage and
// teardown.
#include "client/games/ragstoriches/CKtvRagsToRichesPromotionGame.h"

#include <algorithm>
#include <string>

#include "client/games/ragstoriches/CKtvRagsToRichesDataLogicProviderPromoXmpp.h"
#include "client/games/ragstoriches/CKtvRagsToRichesGameRoundResultView.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPrizeLadderCtrl.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfoPopup.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfobarCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_ragstoriches {

using namespace ktvpokerlib;

// Sets up the game module and ties its controls and level pictures to the stages on which they are
// drawn. The constructor fixes the paths and keys, the providers are created next to a storage
// that the prize ladder reads, and layout creation moves the state to login sent and later to
// idle. Level pictures are looked up once per stage and kept in a map, with one current set that
// the level methods work on. Controls are kept and registered only after their Create succeeds.
// Teardown drops the sets and the views under a lock on the main stage.
const char* const CKtvRagsToRichesPromotionGame::GAMEMODULE_NAME = "ragstoriches";
const char* const CKtvRagsToRichesPromotionGame::RESTORE_STATE_PICK = "pick";
const char* const CKtvRagsToRichesPromotionGame::RESTORE_STATE_PLAY = "play";
const char* const CKtvRagsToRichesPromotionGame::RESTORE_STATE_RESULT = "result";
const char* const CKtvRagsToRichesPromotionGame::SETTINGS_KEY_HIDE_GAMEINFOPOPUP =
    "talvekRagsToRichesHideGameInfoPopup";
const char* const CKtvRagsToRichesPromotionGame::SETTINGS_KEY_SOUNDS_MUTED = "ragstorichesSoundsMuted";

namespace {

// Fills the placeholders from left to right, so "gameLevel%dItemButton%d" with 2 and 0 gives
// "gameLevel2ItemButton0". A negative number ends the filling, which is how the second one is left
// out; 0 is a real index.
std::string Indexed(const char* pszFormat, int nFirst, int nSecond = -1)
{
    std::string str = pszFormat;
    for (int n : {nFirst, nSecond}) {
        const size_t at = str.find("%d");
        if (at == std::string::npos || n < 0)
            break;
        str.replace(at, 2, std::to_string(n));
    }
    return str;
}

libzarn::IDisplayObject* FindOn(libzarn::IStage* pStage, const std::string& strId)
{
    return pStage ? pStage->GetDisplayObject(strId) : nullptr;
}

// The cast from QueryInterface is unchecked, so T has to be the type that belongs to the interface
// id passed with it.
template <typename T>
T* InterfaceOf(libzarn::IDisplayObject* pObject, libzarn::eDisplayObjectInterfaces eInterface)
{
    return pObject ? static_cast<T*>(pObject->QueryInterface(eInterface)) : nullptr;
}

libzarn::IAnimation* AnimationOf(libzarn::IDisplayObject* pObject)
{
    return InterfaceOf<libzarn::IAnimation>(pObject, libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION);
}

// Seconds from the definition as milliseconds; a missing, negative or absurd value keeps the default.
int DelayMs(const CKtvVariant* pValue, int nDefaultMs)
{
    if (!dbread::IsNumber(pValue))
        return nDefaultMs;
    const double dSeconds = dbread::Double(pValue);
    // Written as a negated range so that NaN, for which both comparisons are false, also ends up
    // with the default. The upper bound keeps the cast and the multiplication below within reach
    // of int.
    if (!(dSeconds >= 0.0 && dSeconds <= CKtvRagsToRichesPromotionGame::MAX_DELAY_S))
        return nDefaultMs;
    return static_cast<int>(dSeconds) * 1000;
}

} // namespace

CKtvRagsToRichesPromotionGame::CKtvRagsToRichesPromotionGame()
{
    // m_bDesktop must already have its value here, since the definition path is chosen just once
    // in this constructor.
    m_strDefinitionFilePath = m_bDesktop ? "cache:app:/assets/games/ragstoriches/ragstoriches-Desktop.rdf.bin"
                                         : "cache:app:/assets/games/ragstoriches/ragstoriches.rdf.bin";
    m_strAssetsGroupName = "ketra_ragstoriches";
    m_strLangLocalizerAlias = "ragstoriches";
    m_strPartnerBrand = "pellor";
    m_strPromotionGameId = GAMEMODULE_NAME;
    m_strMuteSettingKey = SETTINGS_KEY_SOUNDS_MUTED;
}

CKtvRagsToRichesPromotionGame::~CKtvRagsToRichesPromotionGame()
{
    // Calls made from a destructor bind to this class's own version even if the method is virtual,
    // so a derived class would have to release its own additions itself.
    DestroyGameUI();
}

std::shared_ptr<libzarn::IGameModule> CKtvRagsToRichesPromotionGame::CreateRagsToRichesPromotionGameModule()
{
    return std::make_shared<CKtvRagsToRichesPromotionGame>();
}

bool CKtvRagsToRichesPromotionGame::CreateGameDataLogicProvider()
{
    m_pDataLogicProvider = std::make_unique<CKtvRagsToRichesDataLogicProviderPromoXmpp>(m_pMainStage);
    return true;
}

bool CKtvRagsToRichesPromotionGame::CreateGameDataStorageProvider()
{
    auto up = std::make_unique<CKtvRagsToRichesPromoGameDataStorage>();
    // The typed pointer is taken before the move, which leaves the unique_ptr empty.
    // m_pDataStorage is the owner, and m_pStorage, also handed to the ladder, is valid only as
    // long as that object lives.
    m_pStorage = up.get();
    m_pDataStorage = std::move(up);
    return true;
}

bool CKtvRagsToRichesPromotionGame::ReadMoreGameStartupParameters(CKtvVariant* pParams)
{
    const CKtvVariant* pData = pParams && dbread::IsMap(pParams) ? pParams->GetFromMap("promoGameData") : nullptr;
    // Records only whether a numeric tier was passed, not its value. Null parameters, a missing
    // "promoGameData" or a tier of another type all count as not given.
    m_bStartupTierGiven = dbread::IsMap(pData) && dbread::IsNumber(pData->GetFromMap("tier"));
    return Base::ReadMoreGameStartupParameters(pParams);
}

void CKtvRagsToRichesPromotionGame::EnqueueAdditionalAssets()
{
    auto append = [this](const char* pszKey, std::vector<std::shared_ptr<CKtvVariant>>& vecOut) {
        CKtvVariant list;
        if (!m_objModuleDef.GetParameter(pszKey, list) || !dbread::IsVector(&list))
            return;
        for (const auto& spEntry : list.AsVector()) {
            if (!spEntry)
                continue;
            // Works on a copy so that the group added below does not alter the entry held by the
            // list.
            auto spCopy = std::make_shared<CKtvVariant>();
            spCopy->CopyFrom(*spEntry);
            // Only a map can take the extra key; an entry of another type is queued as it is,
            // without a group.
            if (!m_strAssetsGroupName.empty() && dbread::IsMap(spCopy.get()))
                spCopy->AddToMap("group", CKtvVariant(m_strAssetsGroupName));
            vecOut.push_back(std::move(spCopy));
        }
    };
    // The two lists are independent: a missing key, or a value that is not a vector, skips just
    // that list.
    append(m_pszBackgroundTexturesKey, m_vecTextures);
    append(m_pszClickMapsKey, m_vecMemoryFiles);
}

void CKtvRagsToRichesPromotionGame::ReadGameVariables()
{
    m_nIdleAnimationRepeatTimeMs = DelayMs(Variable("idleAnimationRepeatTime"), DEFAULT_IDLE_ANIMATION_REPEAT_MS);
    m_nLossResultDelayMs = DelayMs(Variable("onLooseResultDialogDelay"), DEFAULT_LOSS_RESULT_DELAY_MS);
}

void CKtvRagsToRichesPromotionGame::OnCreateGameLayout()
{
    // Sampled before the base runs, so a change of the flag there does not affect the test below.
    // Outside loading only the base's work is done, and the state is not thrown back to login
    // sent.
    const bool bWasLoading = m_bLoading;
    Base::OnCreateGameLayout();
    if (!bWasLoading)
        return;
    ReadGameVariables();
    // The state changes before the message is posted, so whoever handles the message already finds
    // STATE_LOGIN_SENT.
    ChangeGameState(STATE_LOGIN_SENT);
    PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED, CKtvVariant());
}

void CKtvRagsToRichesPromotionGame::OnGameLayoutsCreatedNotifyHandler()
{
    ChangeGameState(STATE_IDLE);
    Base::OnGameLayoutsCreatedNotifyHandler();
}

void CKtvRagsToRichesPromotionGame::CreateGameStageUIElements(libzarn::IStage* pStage)
{
    Base::CreateGameStageUIElements(pStage);
    // Follows the base call so that objects it creates on the stage can be found by their ids.
    AssignGameStageDisplayObjects(pStage);
}

void CKtvRagsToRichesPromotionGame::CreateLayoutStageUIElements(libzarn::IStage* pStage)
{
    Base::CreateLayoutStageUIElements(pStage);
    if (!pStage)
        return;
    auto spLadder = std::make_shared<CKtvRagsToRichesPrizeLadderCtrl>();
    // Has to precede Create, which needs the storage attached.
    spLadder->AttachDataStorage(m_pStorage);
    // The member is set and registered only on success, so a failed ladder stays out of the views
    // and message handlers. The result view below is tried regardless.
    if (spLadder->Create(pStage->GetDisplayObjectPtr("levelProgressLadder"), &m_objModuleDef)) {
        m_spPrizeLadder = spLadder;
        RegisterCommonUIView(m_spPrizeLadder, LAYOUT_STAGE);
        RegisterMessageHandlerUIElement(m_spPrizeLadder);
    }
    auto spView = std::make_shared<CKtvRagsToRichesGameRoundResultView>(this);
    if (spView->Create(pStage->GetDisplayObjectPtr("gameRoundResultView"), &m_objModuleDef)) {
        m_spRoundResultView = spView;
        RegisterCommonUIView(m_spRoundResultView, LAYOUT_STAGE);
        RegisterMessageHandlerUIElement(m_spRoundResultView);
    }
}

bool CKtvRagsToRichesPromotionGame::CreateSetupUIControlInstanceTierSelector(libzarn::IStage* pStage,
                                                                             ePromoGameStageType eType)
{
    // A repeated call returns true without building a second selector, and a null stage returns
    // false when there is none yet.
    if (m_spTierSelector || !pStage)
        return static_cast<bool>(m_spTierSelector);
    auto spSelector = std::make_shared<CKtvPromoGameTierSelectorCtrl>();
    const auto spContainer = pStage->GetDisplayObjectPtr("promogameTierSelector");
    if (!spContainer || !spSelector->Create(spContainer, &m_objModuleDef))
        return false;
    // Assigned only once Create has succeeded; after a failure the member stays empty, so a later
    // call with another stage can try again.
    m_spTierSelector = spSelector;
    RegisterMessageHandlerUIElement(m_spTierSelector);
    RegisterCommonUIView(m_spTierSelector, eType);
    m_spTierSelector->SetActiveTier(m_nInitialTier, false, false);
    return true;
}

bool CKtvRagsToRichesPromotionGame::CreateSetupUIControlInstanceInfobarControl(libzarn::IStage* pStage,
                                                                               ePromoGameStageType eType)
{
    // Same rule as for the tier selector: one infobar for the module, and the result tells whether
    // it exists.
    if (m_spInfobar || !pStage)
        return static_cast<bool>(m_spInfobar);
    auto spInfobar = std::make_shared<CKtvPromoGameInfobarCtrl>();
    const auto spContainer = pStage->GetDisplayObjectPtr("gameInfoPanelCtrl");
    if (!spContainer || !spInfobar->Create(spContainer, &m_objModuleDef))
        return false;
    m_spInfobar = spInfobar;
    RegisterMessageHandlerUIElement(m_spInfobar);
    RegisterCommonUIView(m_spInfobar, eType);
    return true;
}

void CKtvRagsToRichesPromotionGame::OnBeforeOrientationChanged(eDeviceOrientation eOrientation)
{
    m_bOrientationChanging = true;
    Base::OnBeforeOrientationChanged(eOrientation);
}

void CKtvRagsToRichesPromotionGame::OnOrientationChanged(eDeviceOrientation eOrientation)
{
    Base::OnOrientationChanged(eOrientation);
    // Enters idle again although it is already the state, so that its entry work runs after the
    // change of orientation. Other states are not entered again here.
    if (GetCurrentGameState() == STATE_IDLE)
        ChangeGameState(STATE_IDLE);
    // Cleared last, so the flag still reads true during the base's handling and the repeated entry
    // into idle.
    m_bOrientationChanging = false;
}

void CKtvRagsToRichesPromotionGame::RefreshGameStageObjectsPositions(float fScale)
{
    // The base goes first, and the sizes used for centring are read only after it has finished.
    Base::RefreshGameStageObjectsPositions(fScale);
    libzarn::CStage* pStage = GetActiveGameStageByCurrentOrientation();
    if (!pStage || !m_pCurrentLevelObjects || !m_pCurrentLevelObjects->pMainContainer)
        return;
    libzarn::IDisplayObject* pContainer = m_pCurrentLevelObjects->pMainContainer;
    CKtvStageLock lock(pStage);
    // Half of the spare room goes to either side: a container 600 wide on a stage of 1000 is put
    // at 200. If it is larger than the stage the result is negative, -200 for the reverse sizes,
    // and it overhangs equally on both sides.
    pContainer->SetPos((pStage->GetWidth() - pContainer->GetWidth()) >> 1,
                       (pStage->GetHeight() - pContainer->GetHeight()) >> 1);
}

void CKtvRagsToRichesPromotionGame::AssignGameStageDisplayObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // The lookup creates an empty entry for a stage not seen before. The sets are held by pointer,
    // so adding another stage does not move the one m_pCurrentLevelObjects refers to.
    std::unique_ptr<_SLevelObjectsSet_>& upSet = m_mapLevelObjects[pStage];
    if (!upSet)
        upSet = std::make_unique<_SLevelObjectsSet_>();
    _SLevelObjectsSet_& set = *upSet;
    // Switched before the early return below, so that coming back to a known stage also makes its
    // set the current one.
    m_pCurrentLevelObjects = upSet.get();
    // The main container doubles as the mark of a filled set. While it has not been found, the
    // next call searches again, which is why the levels are cleared before being collected.
    if (set.pMainContainer)
        return;
    set.pMainContainer = FindOn(pStage, "promoGameStageTypeGameMainContainer");
    set.vecLevels.clear();
    for (int nLevel = 0; nLevel < MAX_LEVELS; ++nLevel) {
        libzarn::IDisplayObject* pContainer = FindOn(pStage, Indexed("gameLevel%d", nLevel));
        // Numbering must be without gaps: with levels 0, 1 and 3 on the stage only the first two
        // are taken. The buttons of a level follow the same rule.
        if (!pContainer)
            break;
        _SLevelObjects_ level;
        level.pContainer = pContainer;
        level.pAnimation = AnimationOf(pContainer);
        // Becomes null when the object is missing or is not a CImage.
        level.pBackground = dynamic_cast<libzarn::CImage*>(FindOn(pStage, Indexed("backgroundLevel%d", nLevel)));
        level.pIdleAnimationObject = FindOn(pStage, Indexed("gameIdleAnimationLevel%d", nLevel));
        level.pIdleAnimation = AnimationOf(level.pIdleAnimationObject);
        for (int nItem = 0; nItem < MAX_LEVEL_ITEMS; ++nItem) {
            libzarn::IDisplayObject* pButton = FindOn(pStage, Indexed("gameLevel%dItemButton%d", nLevel, nItem));
            if (!pButton)
                break;
            libzarn::IDisplayObject* pResult = FindOn(pStage, Indexed("gameLevel%dItemResult%d", nLevel, nItem));
            // The item vectors run in parallel, with one entry in each per button. Missing
            // highlights, results or indicators are stored as null instead of being skipped,
            // otherwise index i would mean different items in different vectors.
            level.vecItemButtons.push_back(pButton);
            level.vecItemHighlights.push_back(FindOn(pStage, Indexed("gameLevel%dItemHighlight%d", nLevel, nItem)));
            level.vecItemResults.push_back(pResult);
            level.vecItemResultAnimations.push_back(AnimationOf(pResult));
            level.vecItemResultIndicators.push_back(InterfaceOf<libzarn::IImage>(
                FindOn(pStage, Indexed("gameLevel%dItemResultIndicator%d", nLevel, nItem)),
                libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
        }
        set.vecLevels.push_back(std::move(level));
    }
}

CKtvRagsToRichesPromotionGame::_SLevelObjects_* CKtvRagsToRichesPromotionGame::Level(int nLevel)
{
    if (!m_pCurrentLevelObjects || nLevel < 0 || static_cast<size_t>(nLevel) >= m_pCurrentLevelObjects->vecLevels.size())
        return nullptr;
    // Points into the vector of the current set, so it must not be kept across a refill of that
    // set or ReleaseObjectSets.
    return &m_pCurrentLevelObjects->vecLevels[static_cast<size_t>(nLevel)];
}

void CKtvRagsToRichesPromotionGame::SetLevelObjectsInitialState(int nLevel)
{
    _SLevelObjects_* pLevel = Level(nLevel);
    if (!pLevel)
        return;
    // One index serves all the item vectors. The buttons need no null check, because collecting
    // stops at the first missing one; the other objects may be null.
    for (size_t i = 0; i < pLevel->vecItemButtons.size(); ++i) {
        if (pLevel->vecItemHighlights[i])
            pLevel->vecItemHighlights[i]->SetVisible(false);
        if (pLevel->vecItemResults[i])
            pLevel->vecItemResults[i]->SetVisible(false);
        if (pLevel->vecItemResultAnimations[i])
            pLevel->vecItemResultAnimations[i]->ShowFrame(0);
        pLevel->vecItemButtons[i]->SetVisible(false);
    }
    pLevel->pContainer->SetVisible(false);
    if (pLevel->pAnimation)
        pLevel->pAnimation->ShowFrame(0);
    if (pLevel->pIdleAnimation)
        pLevel->pIdleAnimation->ShowFrame(0);
}

void CKtvRagsToRichesPromotionGame::ShowLevelPickButtons(int nLevel, bool bShow)
{
    // Changes only the buttons; the level's container, highlights and results keep their
    // visibility. An unknown level is ignored.
    if (_SLevelObjects_* pLevel = Level(nLevel))
        for (libzarn::IDisplayObject* pButton : pLevel->vecItemButtons)
            pButton->SetVisible(bShow);
}

void CKtvRagsToRichesPromotionGame::ShowGameInfoPopup(bool bWithDontShowAgain)
{
    if (!m_spInfoPopup)
        return;
    // Set before the popup is shown, so it does not appear with the check box state of an earlier
    // showing.
    m_spInfoPopup->SetCheckBoxActive(bWithDontShowAgain);
    m_spInfoPopup->Show(true);
}

void CKtvRagsToRichesPromotionGame::ReleaseObjectSets()
{
    m_mapLevelObjects.clear();
    // It pointed into the map just cleared and would dangle. Level then returns null, and the
    // level methods do nothing until a stage is assigned again.
    m_pCurrentLevelObjects = nullptr;
    m_pPendingSelectedResult = nullptr;
    m_pPendingWinReveal = nullptr;
    m_pPendingLossReveal = nullptr;
}

void CKtvRagsToRichesPromotionGame::DestroyGameUI()
{
    // Held until the end of the method, covering the release of the sets as well as both views.
    CKtvStageLock lock(m_pMainStage);
    ReleaseObjectSets();
    // The view was given a plain pointer to this module, so the module's reference to it is
    // dropped while the module still exists.
    m_spRoundResultView.reset();
    m_spPrizeLadder.reset();
}

} // namespace ketra_ragstoriches
