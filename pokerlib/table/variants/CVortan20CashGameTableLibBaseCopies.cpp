// The levelled table's copy scene on its additional-type stage and the all-in stage that drives it.
#include "pokerlib/table/variants/CVortan20CashGameTableLibBase.h"

#include <string>

#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackMainPot.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackSidePot.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandStrengthCtrl.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandRankingPopup.h"
#include "pokerlib/table/seatpopups/CKtvPokerTablePlayerHandHistoryPopup.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutUI.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/ui/tabs/CKtvWindowsTilingPopup.h"
#include "pokerlib/table/variants/vortan20/CVortan20TableBigAllInPreFlopScene.h"
#include "pokerlib/table/variants/vortan20/CVortan20TableBigPotPostFlopScene.h"
#include "pokerlib/table/variants/vortan20/player/CVortan20TablePlayerContainer.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyBriefInfoPopup.h"
#include "pokerlib/ui/menus/CKtvPokerPlayTableSlideMenu.h"
#include "pokerlib/ui/promotions/CCombinedPromotionsView.h"

namespace ktvpokerlib {

namespace {

// The index is appended to a plain prefix with no placeholder in it, so "vortan20TablePotCopy" and
// 2 give "vortan20TablePotCopy2". The names have to match the layout's object names.
std::string CopyId(const char* pszPattern, int nIndex)
{
    return std::string(pszPattern) + std::to_string(nIndex);
}

// A pot is read as a vector whose element 0 is its amount. A null pot or a variant of another type
// hands a null pointer on to dbread::Int64.
int64_t FirstAmount(const CKtvVariant* pPot)
{
    const CKtvVariant* pAmount = pPot && pPot->GetType() == CKtvVariant::Type::VECTOR ? dbread::At(*pPot, 0) : nullptr;
    return dbread::Int64(pAmount);
}

// Linear search by value; an empty list gives false. It decides who counts as a participant of the
// all-in scene.
bool IsIn(const std::vector<int32_t>& vecList, int32_t nValue)
{
    for (int32_t n : vecList)
        if (n == nValue)
            return true;
    return false;
}

// A template, because the popups and panels hidden by StartAllInStage have unrelated types. A view
// that was not created is a null pointer and is skipped.
template <typename T>
void HideView(const std::shared_ptr<T>& spView)
{
    if (spView)
        spView->Show(false);
}

} // namespace

// The index is a position in m_vecPlayersCopies, not a server seat or a local index. An index out
// of range returns false and leaves spOut untouched; a null entry also returns false, but has
// already been written to spOut.
bool CVortan20CashGameTableLibBase::GetPlayerCopyContainer(int nIndex, std::shared_ptr<CKtvPokerTablePlayerContainer>& spOut)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecPlayersCopies.size())
        return false;
    spOut = m_vecPlayersCopies[static_cast<size_t>(nIndex)];
    return spOut != nullptr;
}

// Builds copy nIndex on its own layout container. Null comes back when the common config or the
// stage is missing or when Create fails, and the calling loop takes that as the end of the copies.
std::shared_ptr<CKtvPokerTablePlayerContainer> CVortan20CashGameTableLibBase::CreatePlayerCopyContainer(int32_t nIndex,
                                                                                                      libzarn::CStage* pStage)
{
    const CKtvVariant* pCommon = dbread::Find(m_varModuleData, "playerCommonConfig");
    if (!pCommon || !pStage)
        return nullptr;
    auto spSeat = std::make_shared<CVortan20TablePlayerContainer>(this);
    // The common config is set before Create, so the seat already has it while it builds its
    // objects.
    spSeat->SetCommonConfig(*pCommon);
    if (!spSeat->Create(pStage->GetDisplayObjectPtr(CopyId("vortan20TablePlayerCopyPos", nIndex)), &m_objModuleDef))
        return nullptr;
    return spSeat;
}

void CVortan20CashGameTableLibBase::CreateGameStageUIElements(libzarn::CStage* pStage)
{
    CCashGameTableLibBase::CreateGameStageUIElements(pStage);
    // The big pot scene needs no table; without its container the table runs without it.
    auto spScene = std::make_shared<CVortan20TableBigPotPostFlopScene>();
    // The scene enters the map only after it was created and registered, so ShowBigPotScenes has
    // nothing to do on a layout without the container.
    if (pStage && CreateRegisteredView(pStage, "bigPotPostFlopScenarioAnimation0", spScene, spScene, TABLE_STAGE_GAME))
        m_mapBigPotScenes[TABLE_STAGE_GAME] = spScene;
}

// Looks up the loose copy objects by name. It runs at creation and again after an orientation
// change, because the objects belong to one stage. The stage must not be null: both callers test
// it first.
void CVortan20CashGameTableLibBase::FindCopyObjects(libzarn::IStage* pStage)
{
    m_pGameGroupCopy = pStage->GetDisplayObjectPtr(std::string("vortan20TableGameGroupCopy"));
    m_pChatOpenButtonCopy = pStage->GetDisplayObjectPtr(std::string("vortan20TableChatOpenButtonCopy"));
    m_spTotalPotCopyObject = pStage->GetDisplayObjectPtr(std::string("vortan20TableTotalPotTextLabelCopy"));
    // This is a raw pointer to the text field side of the object held in m_spTotalPotCopyObject.
    // It owns nothing, so the two members have to be replaced and cleared together.
    m_pTotalPotTextLabelCopy = m_spTotalPotCopyObject ? static_cast<libzarn::ITextField*>(m_spTotalPotCopyObject->QueryInterface(
                                                            libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                                      : nullptr;
    // An object that is no text field is dropped, so both members are set or both are null.
    if (!m_pTotalPotTextLabelCopy)
        m_spTotalPotCopyObject.reset();
}

// Builds the copy scene in a fixed order: the big all-in scene, then the pots, then the seats,
// which need the first pot's position, and last the board and the hand strength control.
void CVortan20CashGameTableLibBase::CreateAdditionalTypeStageUIElements(libzarn::CStage* pStage)
{
    CCashGameTableLibBase::CreateAdditionalTypeStageUIElements(pStage);
    if (!pStage)
        return;
    FindCopyObjects(pStage);
    std::shared_ptr<CVortan20TableBigAllInPreFlopScene> spScene = MakeBigAllInScene();
    // Without the big all-in scene no pot, seat or board copies are made, and UpdateStageState,
    // which tests m_pBigAllInScene, cannot start the stage.
    if (!spScene || !spScene->Create(pStage->GetDisplayObjectPtr(std::string("bigAllInPreFlopScene")), &m_objModuleDef))
        return;
    m_pBigAllInScene = spScene;
    RegisterMessageHandlerUIElement(spScene);
    // CreatePotCopies appends to this list, so positions left from an earlier call have to go
    // first.
    m_vecPotCopyPositions.clear();
    CreatePotCopies(pStage, m_vecPotCopyPositions);
    m_vecPlayersCopies.clear();
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    // The loop ends at the first copy that cannot be created. The vector therefore has no gaps,
    // and entry j is the copy made from container j.
    for (int j = 0; j < kMaxCopies; ++j) {
        std::shared_ptr<CKtvPokerTablePlayerContainer> spCopy = CreatePlayerCopyContainer(j, pStage);
        if (!spCopy)
            break;
        const auto spPlayer = pState ? pState->GetPlayerData(j) : nullptr;
        // The local index is what later selects the player's data. If player j sits at client
        // position 3, copy j gets local index 3; with no state or no data for j it gets j itself.
        spCopy->SetLocalIndex(spPlayer ? spPlayer->GetClientSideSeatPosition() : j);
        // Every seat copy gets the position of pot copy 0, the main pot. With no pot copies the
        // seat's coordinates are left alone.
        if (!m_vecPotCopyPositions.empty())
            spCopy->SetPotCoordinates(m_vecPotCopyPositions.front());
        m_vecPlayersCopies.push_back(spCopy);
    }
    auto spBoard = std::make_shared<CKtvPokerTableCardsContainer>(this);
    // The board copy is stored only when its container exists. Otherwise the member is not set
    // here, and HighlightWinningCardsCopy passes on whatever it holds, which may be null.
    if (spBoard->Create(pStage->GetDisplayObjectPtr(std::string("vortan20TableCardsSceneCopy")), &m_objModuleDef)) {
        m_pTableCardsContainerCopy = spBoard;
        RegisterCommonUIView(spBoard, TABLE_STAGE_ADDITIONAL_TYPE);
        RegisterMessageHandlerUIElement(spBoard);
    }
    auto spStrength = std::make_shared<CKtvPokerTableHandStrengthCtrl>(this);
    if (spStrength->Create(pStage->GetDisplayObjectPtr(std::string("vortan20TableHeroPlayerCopyHandStrengthContainer")),
                           &m_objModuleDef)) {
        m_pHeroPlayerHandStrengthCtrlCopy = spStrength;
        RegisterCommonUIView(spStrength, TABLE_STAGE_ADDITIONAL_TYPE);
        RegisterMessageHandlerUIElement(spStrength);
        // The config is optional. What is handed over is a pointer into
        // m_varAdditionalCommonConfig, not a separate variant.
        if (const CKtvVariant* pConfig = dbread::Find(m_varAdditionalCommonConfig, "handStrengthControlConfig"))
            spStrength->SetAdditionalConfig(pConfig);
    }
}

// Only constructs the scene; the caller still has to call Create and to register it.
std::shared_ptr<CVortan20TableBigAllInPreFlopScene> CVortan20CashGameTableLibBase::MakeBigAllInScene()
{
    return std::make_shared<CVortan20TableBigAllInPreFlopScene>(this);
}

// Fills m_vecTablePotsCopies and vecPositions in step, so that entry i of both belongs to pot i of
// the table state. Copy 0 is a main pot and the later ones are side pots.
void CVortan20CashGameTableLibBase::CreatePotCopies(libzarn::CStage* pStage, std::vector<libzarn::TPoint<int>>& vecPositions)
{
    m_vecTablePotsCopies.clear();
    for (int i = 0; i < kMaxCopies; ++i) {
        std::shared_ptr<CKtvPokerTableChipStackPotBase> spPot;
        if (i == 0)
            spPot = std::make_shared<CKtvPokerTableChipStackMainPot>(this);
        else
            spPot = std::make_shared<CKtvPokerTableChipStackSidePot>(this);
        std::shared_ptr<libzarn::IDisplayObject> spContainer = pStage->GetDisplayObjectPtr(CopyId("vortan20TablePotCopy", i));
        // A missing container ends the loop instead of being skipped; a skipped one would shift
        // the later copies against the state's pots.
        if (!spContainer || !spPot->Create(spContainer, &m_objModuleDef))
            break;
        vecPositions.push_back(spContainer->GetPos());
        RegisterCommonUIView(spPot, TABLE_STAGE_ADDITIONAL_TYPE);
        RegisterMessageHandlerUIElement(spPot);
        m_vecTablePotsCopies.push_back(spPot);
    }
}

// Lays the seat copies out for a table of uPlayers seats. UpdateStageState calls it with the stage
// locks held when the seat count has changed; a count of zero is ignored.
void CVortan20CashGameTableLibBase::ReconfigurePlayersCopies(uint32_t uPlayers)
{
    if (uPlayers == 0)
        return;
    // Stored before the config is looked up, so a count without a config entry is remembered as
    // well. UpdateStageState compares the next seat count with this number.
    m_nConfiguredSeatCount = static_cast<int32_t>(uPlayers);
    const CKtvVariant* pAll = dbread::Find(m_varModuleData, "playerSeatConfig");
    const CKtvVariant* pEntry = pAll ? FindSeatConfigEntry(*pAll, uPlayers) : nullptr;
    // From here on the entry's own length is the number of seats, not uPlayers. An empty or
    // missing entry leaves the copies as they are.
    const size_t n = dbread::VectorSize(pEntry);
    if (n == 0)
        return;
    const int32_t nHandCards = HandCardsCountForLayout();
    for (size_t k = 0; k < m_vecPlayersCopies.size(); ++k) {
        const std::shared_ptr<CKtvPokerTablePlayerContainer>& spCopy = m_vecPlayersCopies[k];
        if (!spCopy)
            continue;
        // Copies within the entry get their own seat's config and the surplus is hidden. With nine
        // copies and an entry of six seats, copies 0 to 5 are configured and 6 to 8 hidden.
        if (k < n) {
            const CKtvVariant* pSeat = pEntry->VectorAt(static_cast<int>(k));
            // A null seat element is replaced by the shared empty variant, since the pointer
            // cannot be dereferenced.
            spCopy->Configure(static_cast<int32_t>(n), pSeat ? *pSeat : CKtvVariant::ms_varEmpty);
        } else {
            spCopy->Show(false);
        }
    }
    if (m_pHeroPlayerHandStrengthCtrlCopy)
        m_pHeroPlayerHandStrengthCtrlCopy->SetNumHandCardsAndPlayers(nHandCards, static_cast<int32_t>(n));
    SetupPokerTableChatOpenButtonPosition(m_pChatOpenButtonCopy.get());
}

// Runs the board's highlighting on the copy, so that both boards follow one set of rules.
// FollowAllInStage calls it on every update it handles.
void CVortan20CashGameTableLibBase::HighlightWinningCardsCopy()
{
    HighlightWinningCards(m_pTableCardsContainerCopy.get());
}

// Passes straight to the base. HighlightWinningCardsCopy also comes through here, so a change made
// here reaches the copied board too.
void CVortan20CashGameTableLibBase::HighlightWinningCards(CKtvPokerTableCardsContainer* pContainer)
{
    CCashGameTableLibBase::HighlightWinningCards(pContainer);
}

// Writes the state's pots into the pot copies by index and then the total into the copied label.
// It takes no lock itself; UpdateStageState holds both stage locks when it gets here through
// FollowAllInStage.
void CVortan20CashGameTableLibBase::UpdateTablePotsCopyByCurrentState()
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (!pState)
        return;
    const auto spTag = pState->GetTagData();
    const bool bNoContributions = !HasPotContributions(spTag.get());
    // Chips move only when the tag data has contributions, the player's setting allows animations
    // and the table action is not being skipped. One failed condition makes the values change at
    // once.
    const bool bAnimate = !bNoContributions && m_settingsCache.GetChipsAnimationsEnabled() && !IsTableActionSkipped();
    const auto& vecPots = pState->GetPots();
    int64_t llPotsTotal = 0;
    for (size_t i = 0; i < m_vecTablePotsCopies.size(); ++i) {
        const auto& spCopy = m_vecTablePotsCopies[i];
        if (!spCopy)
            continue;
        // A copy without a pot in the state is set to zero, which removes the amount left from a
        // hand with more side pots.
        if (i >= vecPots.size()) {
            spCopy->SetValue(0);
            continue;
        }
        const int64_t llAmount = FirstAmount(vecPots[i].get());
        // A negative amount counts as zero in the total, though the copy itself still receives the
        // raw value.
        llPotsTotal += llAmount > 0 ? llAmount : 0;
        // Zero and negative amounts are set directly even when animations are on.
        if (llAmount >= 1 && bAnimate)
            spCopy->SetFinalValue(llAmount);
        else
            spCopy->SetValue(llAmount);
    }
    const int64_t llMot = pState->GetTotalMot() > 0 ? pState->GetTotalMot() : 0;
    // Both parts are at least zero and at most INT64_MAX, so their unsigned sum cannot wrap, while
    // a signed sum could overflow. A total mot of 300 with pots of 1000 and 500 gives 1800.
    const uint64_t uSum = static_cast<uint64_t>(llMot) + static_cast<uint64_t>(llPotsTotal);
    // With a sum of zero the label keeps its last text; it is not cleared here.
    if (!m_pTotalPotTextLabelCopy || uSum == 0)
        return;
    // A sum above INT64_MAX is cut to INT64_MAX before it goes back to the signed type that
    // FormatMoney is given.
    const int64_t llSum = uSum > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(uSum);
    CKtvVariant::VariantVector vecTags;
    vecTags.push_back(std::make_shared<CKtvVariant>(FormatMoney(llSum, MONEY_FORMAT_LONG, SPECIAL_CHIPS_FORMAT_BB_SPACED)));
    // Without a localizer the text key itself serves as the format string.
    const Str strFormat = m_pLangLocalizer ? m_pLangLocalizer->GetText("table.stage.totalpot", true)
                                           : Str("table.stage.totalpot");
    m_pTotalPotTextLabelCopy->SetText(FormatStringWithTags(strFormat.c_str(), vecTags));
}

// Adds zero to each pot copy under the copy stage's lock, so no money is added. HandleOwnMessage
// calls it when the street changes during the all-in stage.
void CVortan20CashGameTableLibBase::RefreshTablePotCopyValues()
{
    CKtvStageLock lock(GetActiveAdditionalTypeStageByCurrentOrientation());
    for (const auto& spPot : m_vecTablePotsCopies)
        if (spPot)
            spPot->AddToValue(0);
}

// The base writes into a local variable, so the total is known even when the caller passes null.
// It is kept in m_llLastPotsTotal, which the big pot trigger reads later.
void CVortan20CashGameTableLibBase::UpdateTablePotsByCurrentState(int64_t* pPotsTotal)
{
    int64_t llTotal = 0;
    CCashGameTableLibBase::UpdateTablePotsByCurrentState(&llTotal);
    m_llLastPotsTotal = llTotal;
    if (pPotsTotal)
        *pPotsTotal = llTotal;
}

// Drives the copy scene from the table state. After the base's update it decides whether the seats
// need a new layout, whether the all-in stage starts and whether a running one has to follow.
void CVortan20CashGameTableLibBase::UpdateStageState()
{
    // Read before the base runs, so the comparison below is with the count that stood when this
    // call began.
    const int32_t nSeatsBefore = m_nConfiguredSeatCount;
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const int32_t nSeats = pState ? pState->GetSeatsCount() : 0;
    CCashGameTableLibBase::UpdateStageState();
    const bool bReconfigure = nSeatsBefore != nSeats && nSeats > 0;
    const auto spTag = pState ? pState->GetTagData() : nullptr;
    // The stage starts only on street 1, with the all-in situation in the tag data, no stage
    // running and a scene created. The state needs no test of its own, since a tag is obtained
    // only from an existing state.
    const bool bStart = spTag && spTag->GetBoardDealSituation() == kAllInSituation && pState->GetStreet() == 1 &&
                        !m_bAllInStageActive && m_pBigAllInScene;
    // Most updates leave the copy scene alone: no lock is taken for them.
    if (!bReconfigure && !bStart && !m_bAllInStageActive)
        return;
    // The all-in stage hands objects between the two stages: the game stage's lock is taken first, as the board's
    // copy takes its own stage's lock inside the game stage's when the table state changes.
    CKtvStageLock gameLock(GetValidGameModuleMainStage());
    CKtvStageLock lock(GetActiveAdditionalTypeStageByCurrentOrientation());
    // The new layout comes before the start, so that the scene opens on copies configured for the
    // current number of seats.
    if (bReconfigure)
        ReconfigurePlayersCopies(static_cast<uint32_t>(nSeats));
    if (bStart)
        StartAllInStage();
    // The flag is read again here because StartAllInStage may just have set it: the update that
    // starts the stage also fills the copies.
    if (m_bAllInStageActive)
        FollowAllInStage(spTag.get());
}

// Opens the scene and clears the table around it. m_pBigAllInScene must be set, which the start
// condition in UpdateStageState has checked, and both stage locks are held by that caller.
void CVortan20CashGameTableLibBase::StartAllInStage()
{
    // The scene refuses a hand with nobody in play: the table then stays as it is.
    if (!m_pBigAllInScene->Show(true))
        return;
    // Set only after the scene has accepted the hand. From now on the main seats of the
    // participants are no longer updated and messages also go to the copies.
    m_bAllInStageActive = true;
    if (m_spTotalPotLabel)
        m_spTotalPotLabel->SetVisible(false);
    // These views are hidden, not released, so their pointers stay valid.
    HideView(m_spLoyaltyBriefInfoPopup);
    HideView(m_spHandHistoryPopup);
    HideView(m_spCombinedPromotionsView);
    HideView(m_spMainSlideMenu);
    HideView(m_spLeaveSitOutUI);
    HideView(m_spHandRankingPopup);
    HideView(m_spTilingPopup);
    HideView(m_spBuyInPopup);
}

// Brings the copies up to date while the stage runs and ends it when the tag data says so. It runs
// once for each stage update, including the one that started the stage.
void CVortan20CashGameTableLibBase::FollowAllInStage(const CKtvPokerTableTagData* pTag)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (m_pBigAllInScene && pState) {
        const std::vector<int32_t>& vecParticipants = m_pBigAllInScene->GetParicipatedPlayersIndexesList();
        for (size_t j = 0; j < m_vecPlayersCopies.size(); ++j) {
            const auto& spCopy = m_vecPlayersCopies[j];
            // Two numberings meet here. The participant list holds copy positions, while the
            // player's data is fetched by the copy's local index: copy 2 with local index 5 shows
            // the data of player 5.
            if (spCopy && IsIn(vecParticipants, static_cast<int32_t>(j)))
                spCopy->OnPlayerDataChangedNotify(pState->GetPlayerData(spCopy->GetLocalIndex()));
        }
        // The flag stays set here, so a later update that still carries winner data calls this
        // again.
        if (pTag && pTag->GetFinishedWinnerData())
            m_pBigAllInScene->StartFinishingWinnerScenario();
        if (pTag && pTag->GetTupdateData()) {
            // Cleared before the scene begins to disappear, so code reached from there already
            // sees the stage as ended and the next update of the main seats covers all of them.
            m_bAllInStageActive = false;
            m_pBigAllInScene->StartDisappearingScenario();
        }
    }
    // Board and pots are refreshed even on the update that has just ended the stage, as the copies
    // are still there while the scene disappears.
    HighlightWinningCardsCopy();
    UpdateTablePotsCopyByCurrentState();
}

// Outside the all-in stage this is the base's update. During the stage the base is bypassed and
// seats are updated one by one, leaving out the participants.
void CVortan20CashGameTableLibBase::UpdatePlayerContainersByCurrentState()
{
    if (!m_bAllInStageActive) {
        CCashGameTableLibBase::UpdatePlayerContainersByCurrentState();
        return;
    }
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (!m_pBigAllInScene || !pState)
        return;
    // The participants' main seats keep what they showed: their copies play the hand on. The scene's list is
    // read under the one hold all the seats share.
    LockGameStage();
    const std::vector<int32_t>& vecParticipants = m_pBigAllInScene->GetParicipatedPlayersIndexesList();
    for (size_t i = 0; i < m_vecPlayerContainers.size(); ++i) {
        const auto& spSeat = m_vecPlayerContainers[i];
        // Main seats and copies share one numbering, so the list applies to both. With
        // participants 1 and 4 at six seats, seats 0, 2, 3 and 5 are updated.
        if (spSeat && !IsIn(vecParticipants, static_cast<int32_t>(i)))
            spSeat->OnPlayerDataChangedNotify(pState->GetPlayerData(spSeat->GetLocalIndex()));
    }
    // The lock is released by hand, not by a scope. A return added between the two calls would
    // leave the game stage locked.
    UnlockGameStage();
}

// Empties the pot copies and calls CollectWinnings with zero on the seat copies before the base
// does the real distribution. It does so whether or not the stage is running.
void CVortan20CashGameTableLibBase::DistributeWinnings()
{
    for (const auto& spPot : m_vecTablePotsCopies)
        if (spPot)
            spPot->SetValue(0);
    for (const auto& spCopy : m_vecPlayersCopies)
        if (spCopy)
            spCopy->CollectWinnings(0);
    CCashGameTableLibBase::DistributeWinnings();
}

// The scene hears of the request before the base acts on it. The base is called in either case, so
// the winnings do not depend on the scene.
void CVortan20CashGameTableLibBase::OnDistributeWinningsRequest()
{
    if (m_bAllInStageActive && m_pBigAllInScene)
        m_pBigAllInScene->OnDistributeWinnings();
    CCashGameTableLibBase::OnDistributeWinningsRequest();
}

// The copies are refreshed even while the stage is not running, so they do not keep amounts in an
// outdated form.
void CVortan20CashGameTableLibBase::RefreshPlayersMonetaryValues()
{
    CCashGameTableLibBase::RefreshPlayersMonetaryValues();
    for (const auto& spCopy : m_vecPlayersCopies)
        if (spCopy)
            spCopy->RefreshMonetaryValues();
}

// The base decides and the copied button follows. The result is passed back unchanged, so callers
// cannot tell whether a copy exists.
bool CVortan20CashGameTableLibBase::SetupPokerTableChatOpenButtonVisibilityState()
{
    const bool bVisible = CCashGameTableLibBase::SetupPokerTableChatOpenButtonVisibilityState();
    if (m_pChatOpenButtonCopy)
        m_pChatOpenButtonCopy->SetVisible(bVisible);
    return bVisible;
}

// During the all-in stage the copy in position 0 is told of the new state, and no other copy. The
// base's call stays outside the copy stage's lock.
void CVortan20CashGameTableLibBase::OnMasterConnectionStateChange(connection::eState eState)
{
    CCashGameTableLibBase::OnMasterConnectionStateChange(eState);
    if (!m_bAllInStageActive || m_vecPlayersCopies.empty() || !m_vecPlayersCopies.front())
        return;
    CKtvStageLock lock(GetActiveAdditionalTypeStageByCurrentOrientation());
    m_vecPlayersCopies.front()->OnMasterConnectionStateChangeNotify(static_cast<uint8_t>(eState));
}

// Rescales the copies and centres their group on the stage. The scaling does not need the group;
// only the centring stops without it or without a stage.
void CVortan20CashGameTableLibBase::RefreshAdditionalTypeStageInGameModeObjectsPositions(float fScale)
{
    for (const auto& spCopy : m_vecPlayersCopies)
        if (spCopy)
            spCopy->OnStageScaleChange(fScale);
    for (const auto& spPot : m_vecTablePotsCopies)
        if (spPot)
            spPot->OnStageScaleChange(fScale);
    if (m_pBigAllInScene)
        m_pBigAllInScene->OnStageResizedNotify();
    libzarn::IStage* pStage = GetActiveAdditionalTypeStageByCurrentOrientation();
    if (!m_pGameGroupCopy || !pStage)
        return;
    const libzarn::TSize<int> sizeDesigned = DesignedLandscapeSize();
    const libzarn::TSize<int> sizeStage = pStage->GetSize();
    // Half of the spare room goes to each side. A stage of 1600 by 900 and a designed size of 1280
    // by 720 give 160 and 90; a stage smaller than the design gives a negative offset.
    m_pGameGroupCopy->SetPos((sizeStage.width - sizeDesigned.width) / 2, (sizeStage.height - sizeDesigned.height) / 2);
}

void CVortan20CashGameTableLibBase::SetupStagesSizeByViewport(const libzarn::TRect<int>& rcViewport, bool bIncludeModal)
{
    CCashGameTableLibBase::SetupStagesSizeByViewport(rcViewport, bIncludeModal);
    // The copy scene lies over the felt: its stage takes the game stage's units and viewport, so that a copy and its
    // real object cover the same pixels at every window size.
    libzarn::IStage* pCopies = GetActiveAdditionalTypeStageByCurrentOrientation();
    libzarn::IStage* pGame = GetActiveGameStageByCurrentOrientation();
    // A stage with its layout mode disabled keeps the size that it has after the base's call.
    if (!pCopies || !pGame || pCopies->IsDisabledStageLayoutMode())
        return;
    // The values are copied out and the game stage is unlocked before the copies' stage is locked,
    // so the two locks are not nested here.
    pGame->Lock();
    const libzarn::TSize<int> size = pGame->GetSize();
    const libzarn::TRect<int> viewport = pGame->GetViewport();
    pGame->Unlock();
    CKtvStageLock lock(pCopies);
    pCopies->SetSize(size.width, size.height);
    pCopies->SetViewport(viewport);
    pCopies->RequestLayout();
}

// Drops this class's references before the base takes down its own components. Repeated calls are
// harmless to these members, as clearing an empty vector or a null pointer does nothing.
void CVortan20CashGameTableLibBase::DestroyUIComponents()
{
    m_vecPlayersCopies.clear();
    m_vecTablePotsCopies.clear();
    m_pBigAllInScene.reset();
    m_pProgressToLevelUpView.reset();
    m_mapBigPotScenes.clear();
    m_pHeroPlayerHandStrengthCtrlCopy.reset();
    m_pTableCardsContainerCopy.reset();
    // The raw text pointer is cleared before the object it points into is released.
    m_pTotalPotTextLabelCopy = nullptr;
    m_spTotalPotCopyObject.reset();
    m_pGameGroupCopy.reset();
    m_pChatOpenButtonCopy.reset();
    CCashGameTableLibBase::DestroyUIComponents();
}

void CVortan20CashGameTableLibBase::OnBeforeOrientationChangedAdditionalTypeStageObjects(eDeviceOrientation eOrientation)
{
    // Saved now because the label object is looked up anew on the other orientation's stage;
    // OnOrientationChangedAdditionalTypeStageObjects puts the value back.
    m_bTotalPotLabelCopyWasVisible = m_spTotalPotCopyObject && m_spTotalPotCopyObject->GetVisible();
    for (const auto& spCopy : m_vecPlayersCopies)
        if (spCopy)
            spCopy->OnBeforeOrientationChanged(eOrientation);
    CCashGameTableLibBase::OnBeforeOrientationChangedAdditionalTypeStageObjects(eOrientation);
    if (m_pBigAllInScene)
        m_pBigAllInScene->OnBeforeOrientationChanged(eOrientation);
}

// Second half of the orientation change: the loose objects are found on the new stage and given
// their saved state, then the base, the seat copies and the scene follow.
void CVortan20CashGameTableLibBase::OnOrientationChangedAdditionalTypeStageObjects(eDeviceOrientation eOrientation,
                                                                                 libzarn::IStage* pStage)
{
    if (pStage) {
        FindCopyObjects(pStage);
        if (m_spTotalPotCopyObject) {
            m_spTotalPotCopyObject->SetVisible(m_bTotalPotLabelCopyWasVisible);
            // The new label starts with its layout text, so a visible one gets the text saved
            // before the change. A hidden label is left as it is.
            if (m_bTotalPotLabelCopyWasVisible && m_pTotalPotTextLabelCopy)
                m_pTotalPotTextLabelCopy->SetText(m_orientationSave.strTotalPotText);
        }
        // The button found on the new stage knows nothing of the old one's place or visibility, so
        // both are applied again.
        SetupPokerTableChatOpenButtonPosition(m_pChatOpenButtonCopy.get());
        SetupPokerTableChatOpenButtonVisibilityState();
    }
    CCashGameTableLibBase::OnOrientationChangedAdditionalTypeStageObjects(eOrientation, pStage);
    for (size_t j = 0; j < m_vecPlayersCopies.size(); ++j) {
        const auto& spCopy = m_vecPlayersCopies[j];
        if (!spCopy)
            continue;
        if (!m_vecPotCopyPositions.empty())
            spCopy->SetPotCoordinatesForOrientation(static_cast<int32_t>(eOrientation), m_vecPotCopyPositions.front());
        spCopy->OnOrientationChanged(eOrientation, pStage);
    }
    if (m_pBigAllInScene)
        m_pBigAllInScene->OnOrientationChanged(eOrientation, pStage);
    // The pots are written again only for a running stage; otherwise the next all-in stage fills
    // them when it starts.
    if (m_bAllInStageActive)
        UpdateTablePotsCopyByCurrentState();
}

} // namespace ktvpokerlib
