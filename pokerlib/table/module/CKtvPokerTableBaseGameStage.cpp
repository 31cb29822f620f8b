// The table's game-stage objects: the felt's named objects and the controls made on them (background, pots,
// seats, board), and the seats' layout for a table's seat count from the definitions' seat configurations.

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/actionui/CKtvPokerTableManualTimeBankButton.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/background/CKtvPokerTableBackgroundCtrl.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandStrengthCtrl.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackMainPot.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPlayer.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackRenderer.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackSidePot.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

// More containers of one pattern than any layout has: a bound on the lookups, not a rule.
constexpr int kMaxIndexedObjects = 32;
// A seat-count key is read from at most this many leading digits, so that it always fits an int32.
constexpr int kMaxKeyDigits = 9;

// Builds the id of one numbered layout object: "tablePot%d" with 2 gives "tablePot2". The pattern
// is used directly as the snprintf format, so it must hold one int conversion and no other.
std::string Indexed(const char* pszPattern, int nIndex)
{
    char sz[96];
    // The size argument cuts an overlong id to 95 characters and keeps it terminated.
    std::snprintf(sz, sizeof sz, pszPattern, nIndex);
    return sz;
}

} // namespace

// The leading decimal digits of a key as a number; false when it does not start with a digit.
static bool ReadSeatCountKey(const TKtvString<char>& strKey, int32_t& nOut)
{
    int32_t n = 0;
    int nDigits = 0;
    // Reading stops at the first non-digit, so "6max" gives 6, and after nine digits, so the value
    // never exceeds 999999999. nOut is written only on success.
    for (char c : strKey) {
        if (c < '0' || c > '9' || nDigits == kMaxKeyDigits)
            break;
        n = n * 10 + (c - '0');
        ++nDigits;
    }
    if (nDigits == 0)
        return false;
    nOut = n;
    return true;
}

// Each missing id is kept once, so repeated lookups of the same absent object log a single line.
void CKtvPokerTableBase::NoteMissingLayoutObject(const Str& strId)
{
    if (std::find(m_vecMissingLayoutIds.begin(), m_vecMissingLayoutIds.end(), strId) != m_vecMissingLayoutIds.end())
        return;
    m_vecMissingLayoutIds.push_back(strId);
    KtvLogDebug("table layout lacks %s", strId.c_str());
}

// A null stage counts as a missing object too: the id is noted and null is returned, so callers
// must expect null. Where absence is normal, as at the end of a numbered series, the code asks the
// stage directly instead and nothing is noted.
std::shared_ptr<libzarn::IDisplayObject> CKtvPokerTableBase::FindLayoutObject(libzarn::IStage* pStage,
                                                                             const Str& strId)
{
    std::shared_ptr<libzarn::IDisplayObject> spObject = pStage ? pStage->GetDisplayObjectPtr(strId.c_str()) : nullptr;
    if (!spObject)
        NoteMissingLayoutObject(strId);
    return spObject;
}

// The order of steps matters. CreatePots fills m_spPotPositions before CreateSeats hands those
// positions to the seats, and m_spActionUI is made before CreateTimeBankButton, which calls it
// without a null test. A null stage leaves all members as they were.
void CKtvPokerTableBase::CreateGameStageUIElements(libzarn::CStage* pStage)
{
    if (!pStage)
        return;
    m_spGameGroup = FindLayoutObject(pStage, "gameGroup");
    if (m_spGameGroup)
        m_spGameGroup->SetVisible(true);
    CreateBackgroundCtrl(pStage);
    m_spTotalPotLabel = FindLayoutObject(pStage, "tableTotalPotTextLabel");
    // The raw text pointer becomes null when the label is absent, so a second run on another stage
    // cannot leave it pointing into an earlier label.
    m_pTotalPotText = m_spTotalPotLabel ? static_cast<libzarn::ITextField*>(m_spTotalPotLabel->QueryInterface(
                                              libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                        : nullptr;
    // The time lines are set on the renderer class, not on one stack, so this runs once, ahead of
    // the pots and seats.
    if (const CKtvVariant* pChips = dbread::Find(m_varModuleData, "tableChipsAnimationsConfig"))
        CKtvPokerTableChipStackRenderer::ConfigureAnimationTimeLines(*pChips);
    CreatePots(pStage);
    std::shared_ptr<libzarn::IDisplayObject> spDealerButton = FindLayoutObject(pStage, "tableDealerButton");
    m_strLeaderBadgeTexture = ReadLeaderBadgeTexture();
    CreateSeats(pStage, spDealerButton);
    m_spBoardCards = std::make_shared<CKtvPokerTableCardsContainer>(this);
    // The member is already set when Create runs; a failure skips only the two registrations, and
    // ReconfigurePlayers still passes this object the player count.
    if (m_spBoardCards->Create(FindLayoutObject(pStage, "tableCardsScene"), &m_objModuleDef)) {
        RegisterCommonUIView(m_spBoardCards);
        RegisterMessageHandlerUIElement(m_spBoardCards);
    }
    // The action panel the table module drives exists without display objects of its own; the drawn panel binds
    // to its container when it replaces it.
    {
        // The lock covers just the replacement of the pointer and is released before the remaining
        // controls are made.
        std::lock_guard<std::mutex> lock(m_mtxActionPanel);
        m_spActionUI = std::make_shared<CKtvPokerTablePlayerActionUI>(this);
    }
    CreateHandStrengthCtrl(pStage);
    CreateTimeBankButton(pStage);
    m_spChatOpenButton = FindLayoutObject(pStage, "pokerTableChatOpenButton");
    m_spRabbitHuntManualButton = FindLayoutObject(pStage, "touchActivateRabbitHuntManual");
    m_spRabbitHuntTimer = FindLayoutObject(pStage, "rabbitHuntJustATimer");
}

// The member is cleared first and set again only after Create succeeds, so a layout without this
// button leaves it null. On success the same object is shared by the member, both registrations
// and the action panel.
void CKtvPokerTableBase::CreateTimeBankButton(libzarn::CStage* pStage)
{
    m_spTimeBankButton.reset();
    auto spButton = std::make_shared<CKtvPokerTableManualTimeBankButton>(this);
    if (!spButton->Create(FindLayoutObject(pStage, CKtvPokerTableManualTimeBankButton::CONTAINER_ID), nullptr))
        return;
    m_spTimeBankButton = spButton;
    RegisterMessageHandlerUIElement(spButton);
    RegisterCommonUIView(spButton, TABLE_STAGE_GAME);
    m_spActionUI->SetManualTimeBankButtonCtrl(spButton);
}

void CKtvPokerTableBase::CreateBackgroundCtrl(libzarn::CStage* pStage)
{
    m_spBackgroundCtrl.reset();
    auto spCtrl = std::make_shared<CKtvPokerTableBackgroundCtrl>();
    if (!spCtrl->Create(FindLayoutObject(pStage, "tableBackground"), &m_objModuleDef))
        return;
    m_spBackgroundCtrl = spCtrl;
    RegisterCommonUIView(spCtrl);
    ListenForTableBackgroundChanges();
    // Only a positive id is applied; with zero or a negative one the control stays as Create left
    // it.
    const int32_t nBackgroundId = GetTableBackgroundId(CKtvVariant());
    if (nBackgroundId > 0)
        spCtrl->SetBackgroundId(nBackgroundId);
}

// Makes the pots from index 0 upwards and ends at the first one that has no container or cannot be
// created. With tablePot0 to tablePot2 present and tablePot3 absent, three pots result: one main
// and two side pots. pStage is used without a test, so the caller must have checked it.
void CKtvPokerTableBase::CreatePots(libzarn::CStage* pStage)
{
    m_vecPots.clear();
    m_spPotPositions = std::make_shared<std::vector<libzarn::TPoint<int>>>();
    for (int i = 0; i < kMaxIndexedObjects; ++i) {
        std::shared_ptr<CKtvPokerTableChipStackPotBase> spPot;
        if (i == 0)
            spPot = std::make_shared<CKtvPokerTableChipStackMainPot>(this);
        else
            spPot = std::make_shared<CKtvPokerTableChipStackSidePot>(this);
        // The stage is asked directly because running past the last pot is the normal end of the
        // loop; only a failure at index 0 is noted as missing.
        std::shared_ptr<libzarn::IDisplayObject> spContainer = pStage->GetDisplayObjectPtr(Indexed("tablePot%d", i));
        if (!spContainer || !spPot->Create(spContainer, &m_objModuleDef)) {
            if (i == 0)
                NoteMissingLayoutObject("tablePot0");
            break;
        }
        // The position is pushed in the same pass as the pot, and only after Create succeeded, so
        // entry i of the positions belongs to entry i of m_vecPots.
        m_spPotPositions->push_back(spContainer->GetPos());
        RegisterCommonUIView(spPot);
        RegisterMessageHandlerUIElement(spPot);
        spPot->Show(true);
        m_vecPots.push_back(spPot);
    }
}

CKtvPokerTableBase::Str CKtvPokerTableBase::ReadLeaderBadgeTexture()
{
    // The daily-specials provider is a promotions feature still to come: no table is today's game without it.
    return Str();
}

// Needs CreatePots to have run, because m_spPotPositions is dereferenced here. Seats are made
// until the first index that yields none, and their index in m_vecPlayerContainers is later
// matched with the entries of the chosen seat configuration.
void CKtvPokerTableBase::CreateSeats(libzarn::CStage* pStage,
                                     const std::shared_ptr<libzarn::IDisplayObject>& spDealerButton)
{
    m_vecPlayerContainers.clear();
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    // The seats share one glide of the button, so a seat's move always replaces another's still in flight.
    const auto spGlide = std::make_shared<CKtvDealerButtonGlide>(spDealerButton,
                                                                 CKtvPokerTablePlayerContainer::DEALER_BUTTON_MOVE_MS);
    for (int i = 0; i < kMaxIndexedObjects; ++i) {
        std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat = CreatePlayerContainer(i, pStage);
        if (!spSeat) {
            if (i == 0)
                NoteMissingLayoutObject("tablePlayerPos0");
            break;
        }
        if (auto spHandler = std::dynamic_pointer_cast<libzarn::IWindowMessageCallback>(spSeat))
            RegisterMessageHandlerUIElement(spHandler);
        const auto spPlayer = pState ? pState->GetPlayerData(i) : nullptr;
        // The local index is the player's client-side position when the state knows a player for
        // this seat, otherwise the plain layout index. UpdateEquityGraph later uses the front
        // seat's local index to find its player.
        spSeat->SetLocalIndex(spPlayer ? spPlayer->GetClientSideSeatPosition() : i);
        spSeat->AttachDealerButton(spDealerButton);
        spSeat->ShareDealerButtonGlide(spGlide);
        // With no pots on the stage, the seats simply get no coordinates. Otherwise the seat
        // itself takes the main pot's position, which is the first in the list.
        if (!m_spPotPositions->empty()) {
            spSeat->SetPotCoordinates(m_spPotPositions->front());
            // The seat's bet flies into every pot: its stack takes the whole list, pot i at index i.
            if (CKtvPokerTableChipStackPlayer* pBetStack = spSeat->GetPotStack())
                pBetStack->SetPotCoordinates(*m_spPotPositions);
        }
        m_vecPlayerContainers.push_back(spSeat);
    }
}

std::shared_ptr<CKtvPokerTablePlayerContainer> CKtvPokerTableBase::CreatePlayerContainer(int32_t nIndex,
                                                                                       libzarn::CStage* pStage)
{
    return SetUpPlayerContainer(std::make_shared<CKtvPokerTablePlayerContainer>(this), nIndex, pStage);
}

// Takes a ready-made seat object, so the same set-up serves whichever seat type the caller
// constructs. Null comes back when playerCommonConfig or the stage is missing or when Create
// fails, and CreateSeats takes that null as the end of the seats.
std::shared_ptr<CKtvPokerTablePlayerContainer> CKtvPokerTableBase::SetUpPlayerContainer(
    std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat, int32_t nIndex, libzarn::CStage* pStage)
{
    const CKtvVariant* pCommon = dbread::Find(m_varModuleData, "playerCommonConfig");
    if (!pCommon || !pStage)
        return nullptr;
    spSeat->SetCommonConfig(*pCommon);
    std::shared_ptr<libzarn::IDisplayObject> spContainer = pStage->GetDisplayObjectPtr(Indexed("tablePlayerPos%d", nIndex));
    if (!spSeat->Create(spContainer, &m_objModuleDef))
        return nullptr;
    return spSeat;
}

// Prefers the state's own card count. When that is zero or there is no state, the game name
// decides: "Omaha" gives 4 cards, anything else 2.
int32_t CKtvPokerTableBase::HandCardsCountForLayout()
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const int32_t nCards = pState ? pState->GetHandCardsCount() : 0;
    if (nCards != 0)
        return nCards;
    const bool bOmaha = m_spParameters && m_spParameters->m_strGameName == "Omaha";
    // This getter also writes: the fallback stores the matching game type in the state, 1 for
    // Omaha and 0 otherwise.
    if (pState)
        pState->SetActiveGameType(bOmaha ? 1 : 0);
    return bOmaha ? 4 : 2;
}

// Picks the first seat configuration whose key is at least the requested count and lays the seats
// out by it. With keys "2", "6" and "9" and a request for 5, "2" is too small and "6" is taken; if
// it lists six entries, containers 0 to 5 are configured and shown and later ones hidden.
void CKtvPokerTableBase::ReconfigurePlayers(int32_t nSeatsCount)
{
    if (nSeatsCount <= 0)
        return;
    // The requested count is recorded before the configuration is looked up, so it changes even
    // when no key fits and the current layout stays.
    m_nConfiguredSeatCount = nSeatsCount;
    const CKtvVariant* pAllConfigs = dbread::Find(m_varModuleData, "playerSeatConfig");
    if (!pAllConfigs || pAllConfigs->GetType() != CKtvVariant::Type::MAP)
        return;
    // The map's own order is the keys' text order: "10" comes before "6". The bundle keeps such keys out.
    const CKtvVariant* pChosen = nullptr;
    for (const auto& [strKey, spConfigs] : pAllConfigs->AsMap()) {
        int32_t nKey = 0;
        if (spConfigs && ReadSeatCountKey(strKey, nKey) && nKey >= nSeatsCount) {
            pChosen = spConfigs.get();
            break;
        }
    }
    // From here on the number of entries in the chosen vector counts, neither its key nor the
    // requested number. A value that is not a vector, or an empty one, ends the call with the
    // seats untouched.
    const size_t m = pChosen && pChosen->GetType() == CKtvVariant::Type::VECTOR ? pChosen->GetSize() : 0;
    if (m == 0)
        return;
    const int32_t nHandCards = HandCardsCountForLayout();
    const int32_t nUsed = static_cast<int32_t>(m);
    if (m_spHandStrengthCtrl)
        m_spHandStrengthCtrl->SetNumHandCardsAndPlayers(nHandCards, nUsed);
    for (size_t i = 0; i < m_vecPlayerContainers.size(); ++i) {
        const auto& spSeat = m_vecPlayerContainers[i];
        if (!spSeat)
            continue;
        if (i < m) {
            const CKtvVariant* pEntry = pChosen->VectorAt(static_cast<int>(i));
            // A null entry still configures and shows its seat, using the shared empty variant in
            // place of the entry.
            spSeat->Configure(nUsed, pEntry ? *pEntry : CKtvVariant::ms_varEmpty);
            spSeat->Show(true);
        } else {
            spSeat->Show(false);
        }
    }
    if (m_spBoardCards)
        m_spBoardCards->SetNumPlayers(static_cast<int>(nUsed));
    // The message goes out only when the number of laid-out seats changes. Going from 5 to 6
    // requested seats while both resolve to the same six entries posts nothing, though the seats
    // are configured again.
    if (nUsed != m_nSeatConfiguration) {
        m_nSeatConfiguration = nUsed;
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_PLAYERS_RECONFIGURED, CKtvVariant(static_cast<int>(nUsed)));
    }
    SetupPokerTableChatOpenButtonPosition(nullptr);
}

} // namespace ktvpokerlib
