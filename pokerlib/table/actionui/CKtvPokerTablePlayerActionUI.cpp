/*
 * Turns table state into the hero's action buttons and turns his input into at most one decision
 * per turn. A turn event reaches OnPlayerTurnChanged, which picks the street and calls RunTurn;
 * that stamps the hand and action id and lets the street's state object fill the panel. Clicks,
 * shortcuts and right clicks end in PostDecision, which checks the stamp and posts a stage message
 * instead of acting directly. Bet entry is delegated to one of several layouts, of which one is
 * current. Display objects are cached per stage, and a rotation saves the bet and checkbox state
 * before moving to the other stage.
 */
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"

#include <algorithm>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/actionui/CKtvPokerTableBetAmounts.h"
#include "pokerlib/table/actionui/CKtvPokerTableManualTimeBankButton.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStateFlop.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStatePreFlop.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStateRiver.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStateShowdown.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStateTurn.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerBetUI.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerBetUIWithCalc.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

constexpr int kKeyF1 = 112;
constexpr int kKeyF2 = 113;
constexpr int kKeyF3 = 114;
constexpr int kKeyF4 = 115;
constexpr int kDesktopDevice = 1;
// The table's messages that concern the panel.
constexpr int kPlayerStateChanged = 109221;
constexpr int kHeroInPlayChanged = 109228;
constexpr int kPostEarly = 109232;

using Amounts = CKtvPokerTableBetAmounts;

// Null for a missing object and for one that offers no text field interface, so callers need only
// one check.
libzarn::ITextField* TextOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

IKtvCommonDBUserSettingsTable* UserSettings()
{
    const auto spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    return spDb ? QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*spDb) : nullptr;
}

bool IsFlagSet(const CKtvVariant& payload, const char* pszKey)
{
    return dbread::Bool(dbread::Find(payload, pszKey));
}

} // namespace

CKtvPokerTablePlayerActionUI::CKtvPokerTablePlayerActionUI(IKtvPokerTable* pTable) : m_pTable(pTable) {}

CKtvPokerTablePlayerActionUI::~CKtvPokerTablePlayerActionUI() = default;

std::chrono::steady_clock::time_point CKtvPokerTablePlayerActionUI::Now() const
{
    return m_fnClock ? m_fnClock() : std::chrono::steady_clock::now();
}

// Builds the panel in dependent steps and returns false if the container is unusable or no bet
// layout can be created. Street states are keyed by street number, 0 for preflop to 4 for
// showdown.
bool CKtvPokerTablePlayerActionUI::Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!spContainer || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    m_strContainerName = pszId;
    AssignObjects(spContainer->GetStage());
    // Has to be set before ReadLayouts, because CreateBetUILayout looks up each layout's container
    // on m_pStage.
    m_pStage = spContainer->GetStage();
    ReadLayouts(spContainer, pDefinitions);
    // With no configured layout usable, a single default one is tried; without any bet layout the
    // panel is not created.
    if (m_vecBetLayouts.empty()) {
        __SBetUIData__ layout;
        layout.strId = "default";
        layout.strContainerId = "tableBetGroup";
        if (!CreateBetUILayout(layout, pDefinitions))
            return false;
        m_vecBetLayouts.push_back(std::move(layout));
    }
    m_mapStreetStates[0] = std::make_unique<CKtvPokerTablePlayerActionUIStatePreFlop>();
    m_mapStreetStates[1] = std::make_unique<CKtvPokerTablePlayerActionUIStateFlop>();
    m_mapStreetStates[2] = std::make_unique<CKtvPokerTablePlayerActionUIStateTurn>();
    m_mapStreetStates[3] = std::make_unique<CKtvPokerTablePlayerActionUIStateRiver>();
    m_mapStreetStates[4] = std::make_unique<CKtvPokerTablePlayerActionUIStateShowdown>();
    m_mapStreetStates[0]->UserSettingsChangedNotify(CKtvVariant());
    m_spTurnListener = libzarn::CEventListener::Create(CKtvPokerDataTableState::EVENT_PLAYER_TURN,
                                                       [this](libzarn::IEvent* pEvent) { OnPlayerTurnChanged(pEvent); });
    if (CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr)
        pState->AddEventListener(m_spTurnListener);
    CKtvPokerTableSettingsCache* pCache = m_pTable ? m_pTable->GetCachedSettings() : nullptr;
    // The value is an index into m_vecBetLayouts: 1 asks for the second created layout, 0 for the
    // first. SetupCurrentBetUILayout falls back to 0 when the wish cannot be met.
    m_uRequestedLayout = pCache && pCache->GetSimpleCalculatorBetUIEnabled() ? 1 : 0;
    SetupCurrentBetUILayout(m_uRequestedLayout, m_pStage);
    ReadFeatureSettings();
    return true;
}

// Follows the container's "configurationId" tag to an entry in the definitions and creates the
// layouts listed there. Entries that lack an id or container, or whose bet UI cannot be created,
// are left out, so later indexes count only the layouts that exist. A missing or non-string tag
// yields no layouts and leaves the default to Create.
void CKtvPokerTablePlayerActionUI::ReadLayouts(const ObjectPtr& spContainer, CKtvObject* pDefinitions)
{
    const CKtvVariant* pConfigId = dbread::Find(spContainer->GetTag(), "configurationId");
    if (!pDefinitions || !pConfigId || pConfigId->GetType() != CKtvVariant::Type::STRING)
        return;
    const auto it = pDefinitions->GetParameters().find(pConfigId->AsString());
    if (it == pDefinitions->GetParameters().end() || !it->second)
        return;
    const CKtvVariant* pConfig = it->second.get();
    const CKtvVariant* pLayouts = dbread::Find(*pConfig, "supportedBetUILayouts");
    for (size_t i = 0; i < dbread::VectorSize(pLayouts); ++i) {
        const CKtvVariant* pEntry = dbread::At(*pLayouts, i);
        __SBetUIData__ layout;
        layout.strId = dbread::String(dbread::Find(*pEntry, "id"));
        layout.strContainerId = dbread::String(dbread::Find(*pEntry, "containerId"));
        if (!dbread::IsMap(pEntry) || layout.strId.empty() || layout.strContainerId.empty())
            continue;
        layout.nLayoutClass = dbread::Int(dbread::Find(*pEntry, "layoutClass"));
        // These two are kept as pointers to the definitions' variants and not as copies; the
        // updates are read again at each layout change, so the definitions must stay alive as long
        // as the panel.
        layout.pLayoutObjectsUpdates = dbread::Find(*pEntry, "layoutObjectsUpdates");
        layout.pBetUICreateParams = dbread::Find(*pEntry, "betUICreateParams");
        if (CreateBetUILayout(layout, pDefinitions))
            m_vecBetLayouts.push_back(std::move(layout));
    }
}

// Two conditions guard each desktop feature: the jurisdiction must allow it and the user must have
// turned it on. On other devices neither is read and the flags keep their initial values.
void CKtvPokerTablePlayerActionUI::ReadFeatureSettings()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    if (!pDevice || pDevice->GetDeviceType() != kDesktopDevice)
        return;
    m_bRightClickFoldAllowed =
        !CKtvPokerLibHelpersCollection::IsCurrentJurisdictionExcludedByAppConfig("tableFeatureRightClickFoldExcludedJurisdictions");
    m_bShortcutsAllowed = !CKtvPokerLibHelpersCollection::IsCurrentJurisdictionExcludedByAppConfig(
        "tableFeatureActionKeyboardShortcutsExcludedJurisdictions");
    IKtvCommonDBUserSettingsTable* pUser = UserSettings();
    if (!pUser)
        return;
    CKtvVariant settings;
    for (const char* pszKey : {"tableFeatureRightClickFold", "tableFeatureActionKeyboardShortcuts",
                               "tableFeatureActionKeyboardShortcutsInstantBet"}) {
        CKtvVariant value;
        // Values that are not stored are left out of the map, so ApplyFeatureSettings keeps the
        // current flag for them.
        if (pUser->GetValue(pszKey, value))
            settings.AddToMap(pszKey, value);
    }
    ApplyFeatureSettings(settings);
}

// Accepts a partial map: only keys that are present change a flag. It serves both the first read
// and later setting updates, which may carry unrelated keys.
void CKtvPokerTablePlayerActionUI::ApplyFeatureSettings(const CKtvVariant& settings)
{
    if (const CKtvVariant* pOn = dbread::Find(settings, "tableFeatureRightClickFold"))
        m_bRightClickFoldOn = dbread::Bool(pOn);
    if (const CKtvVariant* pOn = dbread::Find(settings, "tableFeatureActionKeyboardShortcuts"))
        m_bShortcutsOn = dbread::Bool(pOn);
    // Depends on m_bShortcutsOn, so the shortcuts key has to be applied first when both arrive
    // together.
    if (const CKtvVariant* pOn = dbread::Find(settings, "tableFeatureActionKeyboardShortcutsInstantBet"))
        m_bInstantBetOn = m_bShortcutsOn && dbread::Bool(pOn);
}

// Selects the object set for pStage and fills it on first use; while the container is not found,
// the next call tries again. The map's keys also tell IsMine which stages belong to the panel.
void CKtvPokerTablePlayerActionUI::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    auto& upSet = m_mapDisplaySets[pStage];
    if (!upSet)
        upSet = std::make_unique<SDisplayObjectsSet>();
    if (!upSet->spContainer) {
        auto find = [&](const char* pszName) { return pStage->GetDisplayObjectPtr(std::string(pszName)); };
        upSet->spContainer = find(m_strContainerName.c_str());
        upSet->spFold = find("buttonTablePlayerActionFold");
        upSet->spCall = find("buttonTablePlayerActionCall");
        upSet->pCallText = TextOf(find("textButtonTablePlayerActionCallAmount"));
        upSet->spCheck = find("buttonTablePlayerActionCheck");
        upSet->spBet = find("buttonTablePlayerActionBet");
        upSet->pBetText = TextOf(find("textButtonTablePlayerActionBetAmount"));
        upSet->spRaise = find("buttonTablePlayerActionRaise");
        upSet->pRaiseText = TextOf(find("textButtonTablePlayerActionRaiseAmount"));
        upSet->spFoldToAnyBet = find("checkboxFoldToAnyBet");
        upSet->spWaitForBB = find("checkboxWaitForBB");
    }
    m_pCurrentSet = upSet.get();
}

// Creates the bet UI for one layout, with layout class 1 selecting the calculator variant. On
// failure it returns null and leaves layout.upBetUI untouched. The returned pointer stays valid
// when the layout is moved into the vector, since only the unique_ptr moves.
CKtvPokerTablePlayerBetUI* CKtvPokerTablePlayerActionUI::CreateBetUILayout(__SBetUIData__& layout,
                                                                           CKtvObject* pDefinitions)
{
    std::unique_ptr<CKtvPokerTablePlayerBetUI> upBetUI;
    if (layout.nLayoutClass == 1)
        upBetUI = std::make_unique<CKtvPokerTablePlayerBetUIWithCalc>(m_pTable, this);
    else
        upBetUI = std::make_unique<CKtvPokerTablePlayerBetUI>(m_pTable, this);
    // The parameters are handed over before Create so that they are in place while it runs.
    if (layout.pBetUICreateParams)
        upBetUI->SetCreationParams(*layout.pBetUICreateParams);
    ObjectPtr spContainer = m_pStage ? m_pStage->GetDisplayObjectPtr(std::string(layout.strContainerId.c_str())) : nullptr;
    if (!upBetUI->Create(spContainer, pDefinitions))
        return nullptr;
    layout.upBetUI = std::move(upBetUI);
    return layout.upBetUI.get();
}

// Switches the current bet UI and carries its visibility over. An index out of range, or a layout
// not supported on the stage, falls back to 0: asking for 1 when only one layout exists gives
// layout 0. If the choice is already current, nothing is touched.
void CKtvPokerTablePlayerActionUI::SetupCurrentBetUILayout(uint64_t uIndex, libzarn::IStage* pStage)
{
    if (m_vecBetLayouts.empty())
        return;
    uint64_t uChosen = uIndex < m_vecBetLayouts.size() ? uIndex : 0;
    CKtvPokerTablePlayerBetUI* pChosen = m_vecBetLayouts[uChosen].upBetUI.get();
    if (!pChosen || !pChosen->IsBetUISupportedOnStage(pStage))
        uChosen = 0;
    pChosen = m_vecBetLayouts[uChosen].upBetUI.get();
    if (pChosen == m_pCurrentBetUI)
        return;
    bool bWasVisible = false;
    if (m_pCurrentBetUI) {
        bWasVisible = m_pCurrentBetUI->GetVisible();
        // The old bet UI is hidden before the object updates are applied, and the new one is shown
        // only after them, so the two are not visible together.
        m_pCurrentBetUI->Show(false);
    }
    m_pCurrentBetUI = pChosen;
    ApplyLayoutObjectsUpdates(m_vecBetLayouts[uChosen]);
    if (m_pCurrentBetUI)
        m_pCurrentBetUI->Show(bWasVisible);
    m_uCurrentLayout = uChosen;
}

// Moves or restyles panel objects to suit a layout. The updates must hold exactly two lists;
// orientation value 2 uses the second and other values use the first. Each entry names its object
// by "id" and is itself passed on as the property map.
void CKtvPokerTablePlayerActionUI::ApplyLayoutObjectsUpdates(const __SBetUIData__& layout)
{
    const CKtvVariant* pUpdates = layout.pLayoutObjectsUpdates;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    if (dbread::VectorSize(pUpdates) != 2 || !pDevice || !m_pStage || !m_pCurrentSet || !m_pCurrentSet->spContainer)
        return;
    const int nOrientation = static_cast<int>(pDevice->GetDeviceOrientation());
    const CKtvVariant* pList = dbread::At(*pUpdates, nOrientation == 2 ? 1 : 0);
    for (size_t i = 0; i < dbread::VectorSize(pList); ++i) {
        const CKtvVariant* pEntry = dbread::At(*pList, i);
        const CKtvVariant* pId = dbread::Find(*pEntry, "id");
        if (!pId)
            continue;
        // The search starts at the panel's container, so an object with the same id elsewhere on
        // the stage is not meant. Objects not found are skipped.
        if (ObjectPtr spObject = m_pStage->GetDisplayObjectPtr(dbread::String(pId), m_pCurrentSet->spContainer.get()))
            spObject->SetPropertiesAsVariant(*pEntry);
    }
}

// Returns a reference into the map; before Create has filled it the entry is an empty pointer,
// which is why callers test it for null.
std::unique_ptr<CKtvPokerTablePlayerActionUIStateBase>& CKtvPokerTablePlayerActionUI::GetStreetState()
{
    return m_mapStreetStates[m_nCurrentStreet];
}

void CKtvPokerTablePlayerActionUI::SetManualTimeBankButtonCtrl(
    const std::shared_ptr<CKtvPokerTableManualTimeBankButton>& spButton)
{
    // Held weakly: the panel uses the button while it exists but does not keep it alive.
    m_wpTimeBank = spButton;
}

void CKtvPokerTablePlayerActionUI::ClearTurn()
{
    ++m_nTurnsCleared;
    if (m_pStage) {
        m_pStage->Lock();
        HideTurn();
        m_pStage->Unlock();
    }
    // Called after the panel's stage is unlocked, because the button locks its own stage. Holding
    // both here would take the locks in the opposite order to the state feed.
    if (const auto spTimeBank = m_wpTimeBank.lock())
        spTimeBank->Show(false);
}

// Clears the turn in every layout and not only the current one, so a layout chosen later does not
// carry an old turn. The two checkboxes are left alone. The caller holds the stage lock.
void CKtvPokerTablePlayerActionUI::HideTurn()
{
    for (__SBetUIData__& layout : m_vecBetLayouts)
        if (layout.upBetUI)
            layout.upBetUI->ClearTurn();
    if (m_pCurrentSet)
        for (const ObjectPtr& spButton : {m_pCurrentSet->spFold, m_pCurrentSet->spCall, m_pCurrentSet->spCheck,
                                          m_pCurrentSet->spBet, m_pCurrentSet->spRaise})
            SetVisible(spButton, false);
}

void CKtvPokerTablePlayerActionUI::HideFoldToAnyBet()
{
    if (!m_pCurrentSet || !m_pCurrentSet->spFoldToAnyBet)
        return;
    m_pCurrentSet->spFoldToAnyBet->SetVisible(false);
    m_pCurrentSet->spFoldToAnyBet->SetSelectedState(false);
    // A ticked box had switched the alert sound off, so removing the tick has to allow it again.
    if (m_pTable)
        m_pTable->SetLocalPlayerAlertSoundAllowability(true);
}

// Shows or refreshes the hero's options for the current state. Hand id and action id identify a
// turn: for hand 77, action 4, the first call stamps it, reopens the decision and restarts the
// click delay, while a second call only refreshes. Action 5 then counts as new. Because of this, a
// refresh after a posted decision does not allow a second one.
void CKtvPokerTablePlayerActionUI::RunTurn(CKtvPokerDataTableState* pState)
{
    auto& upState = GetStreetState();
    if (!upState || !pState)
        return;
    const uint64_t uHand = pState->GetHandID();
    const int32_t nAid = pState->GetAId();
    // ReopenDecision clears m_bStamped, which makes the same hand and action count as a new turn.
    const bool bNewTurn = !m_bStamped || uHand != m_uStampHandId || nAid != m_nStampAid;
    if (bNewTurn) {
        m_bStamped = true;
        m_uStampHandId = uHand;
        m_nStampAid = nAid;
        m_bDecided = false;
        m_tpShown = Now();
    }
    if (m_pStage)
        m_pStage->Lock();
    // Buttons from the previous turn are removed first, since the street state may not touch all
    // of them. A refresh skips this and so keeps what is on screen.
    if (bNewTurn)
        HideTurn();
    // Runs under the stage lock. UpdateActionButtons may be called with that lock already held, so
    // it nests here.
    upState->HandlePlayerTurn(this, pState);
    if (m_pStage)
        m_pStage->Unlock();
}

// Decides whether an event starts, keeps or ends the hero's turn. An event without a target, or a
// hero who is missing or not in play, ends it at once. A turn record runs the turn; other records
// end it only under the conditions further down.
void CKtvPokerTablePlayerActionUI::OnPlayerTurnChanged(libzarn::IEvent* pEvent)
{
    if (!pEvent || !pEvent->GetTarget()) {
        ClearTurn();
        return;
    }
    if (!m_pStage)
        return;
    auto* pState = dynamic_cast<CKtvPokerDataTableState*>(pEvent->GetTarget());
    const auto spHero = pState ? pState->GetLocalPlayerData() : nullptr;
    if (!spHero || !spHero->IsInPlay()) {
        HideFoldToAnyBet();
        ClearTurn();
        return;
    }
    const int32_t nStreet = pState->GetStreet();
    // The tick applies to one street only: when the street changes it is removed and the alert
    // sound is allowed again.
    if (nStreet != m_nCurrentStreet && m_pCurrentSet && m_pCurrentSet->spFoldToAnyBet) {
        m_pCurrentSet->spFoldToAnyBet->SetSelectedState(false);
        if (m_pTable)
            m_pTable->SetLocalPlayerAlertSoundAllowability(true);
    }
    // A street without a state object keeps the previous one, so GetStreetState continues to
    // return a usable entry.
    if (m_mapStreetStates.count(nStreet))
        m_nCurrentStreet = nStreet;
    const auto spTag = pState->GetTagData();
    if (spTag && spTag->GetPlayerTurnData()) {
        RunTurn(pState);
        // A turn in time-bank mode counts the granted time down (at most an hour).
        const auto spTimeBank = m_wpTimeBank.lock();
        if (spTimeBank && spTag->GetPlayerTurnData()->GetTurnMode() == 1) {
            // A time of 5000 seconds becomes 3600, and a negative time becomes 0, which makes
            // Activate hide the button.
            const int32_t nSeconds = std::clamp<int32_t>(spHero->GetTimeToAct(), 0,
                                                         CKtvPokerTableManualTimeBankButton::MAX_SECONDS);
            spTimeBank->Activate(static_cast<uint32_t>(nSeconds)); // under its own stage's lock
        }
        return;
    }
    // A message without a turn record ends the hero's turn only when it tells that the turn is over.
    const CKtvPokerTableTagAct* pAct = spTag ? spTag->GetActData() : nullptr;
    const bool bFinished = spTag && spTag->GetFinishedWinnerData();
    // The checkbox goes when the hand is over for the hero: a winner is known, his status is no
    // longer in play, or all actions are done. His own act alone does not remove it.
    if (bFinished || spHero->GetStatus() != POKER_TABLE_PLAYER_STATUS_IN_PLAY ||
        pState->IsAllPlayersActionsForHandFinished())
        HideFoldToAnyBet();
    // An act by another player leaves the buttons up; the hero's own act, a finished hand or an
    // event without tag data takes them down.
    if (!spTag || bFinished || (pAct && pAct->IsHero()) || pState->IsAllPlayersActionsForHandFinished())
        ClearTurn();
}

// Runs the current turn again without a new event, for example after a setting or street change.
// Does nothing for a spectator.
void CKtvPokerTablePlayerActionUI::UpdateActionButtons()
{
    if (!m_pTable || m_pTable->IsSpectatingTable())
        return;
    if (CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState())
        RunTurn(pState);
}

// Writes the amount on Raise when llTotalMot is positive and on Bet otherwise, and shows just that
// one of the two buttons. With llTotalMot 0 Bet is visible; with 200 Raise is.
void CKtvPokerTablePlayerActionUI::UpdateBetButtonLabels(int64_t llTotalMot, int64_t llAmount, bool)
{
    if (!m_pCurrentSet)
        return;
    // In tournaments the amount is rounded within limits that include GetMot: with a minimum of
    // 100, a maximum of 1000 and a GetMot of 50, the range passed on is 150 to 1050.
    if (CKtvPokerTablePlayerBetUI::IsTournamentTable(m_pTable) && m_pCurrentBetUI)
        llAmount = Amounts::RoundTournamentAmount(llAmount, Amounts::SaturatingAdd(m_pCurrentBetUI->GetMin(),
                                                                                   m_pCurrentBetUI->GetMot()),
                                                  Amounts::SaturatingAdd(m_pCurrentBetUI->GetMax(),
                                                                         m_pCurrentBetUI->GetMot()));
    libzarn::ITextField* pText = llTotalMot > 0 ? m_pCurrentSet->pRaiseText : m_pCurrentSet->pBetText;
    if (pText && m_pTable)
        pText->SetText(m_pTable->FormatMoney(llAmount, MONEY_FORMAT_LONG, IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED));
    SetVisible(m_pCurrentSet->spBet, llTotalMot <= 0);
    SetVisible(m_pCurrentSet->spRaise, llTotalMot > 0);
}

// The single gate for check, call, bet and fold. It refuses when a decision was already posted,
// and when the table has moved on since the buttons were stamped: a click made for action 4 is
// dropped if the state is at action 5. Without a stamp the second check is skipped.
bool CKtvPokerTablePlayerActionUI::PostDecision(int nId, const CKtvVariant& payload)
{
    if (!m_pStage || m_bDecided)
        return false;
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    if (m_bStamped && pState && (pState->GetHandID() != m_uStampHandId || pState->GetAId() != m_nStampAid))
        return false;
    // Set before posting, so that a second input arriving before the message is processed finds
    // the decision taken.
    m_bDecided = true;
    m_nDecisionsPosted.fetch_add(1);
    m_pStage->PostFrameworkMessage(nId, payload);
    return true;
}

// Clears the stamp as well as the decision, so the next RunTurn treats the same turn as new and
// restarts the click delay.
void CKtvPokerTablePlayerActionUI::ReopenDecision()
{
    m_bDecided = false;
    m_bStamped = false;
}

bool CKtvPokerTablePlayerActionUI::IsVisible(const ObjectPtr& spObject)
{
    return spObject && spObject->GetVisible();
}

// Protects against a click that was aimed at something else just as the buttons appeared. Measured
// from the start of the turn, so a refresh does not restart it. Used for clicks on the action
// buttons; keys and right clicks do not pass through it.
bool CKtvPokerTablePlayerActionUI::IsShownLongEnough() const
{
    return Now() - m_tpShown >= MIN_VISIBLE_BEFORE_CLICK;
}

// A message without a target counts if the panel's stage is visible. With a target, the target's
// stage must be one for which objects were assigned, which includes the stage of the other
// orientation once it has been used.
bool CKtvPokerTablePlayerActionUI::IsMine(libzarn::IDisplayObject* pTarget) const
{
    if (!pTarget)
        return m_pStage && m_pStage->GetVisible();
    return m_mapDisplaySets.count(pTarget->GetStage()) != 0;
}

// Reads the box after its state has changed: ticked turns the alert sound off, unticked allows it.
// Code that ticks the box itself has to set the state before calling this.
int CKtvPokerTablePlayerActionUI::HandleClickOnFoldToAnyBet(libzarn::IDisplayObject*, const CKtvVariant&)
{
    if (!m_pStage || !m_pTable)
        return 0;
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED, CKtvVariant(m_pTable->GetTableInstance()));
    const bool bTicked = m_pCurrentSet && m_pCurrentSet->spFoldToAnyBet &&
                         m_pCurrentSet->spFoldToAnyBet->GetSelectedState();
    m_pTable->SetLocalPlayerAlertSoundAllowability(!bTicked);
    return 0;
}

int CKtvPokerTablePlayerActionUI::HandleClickOnCheckButton(libzarn::IDisplayObject*, const CKtvVariant&)
{
    PostDecision(ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK, CKtvVariant());
    return 0;
}

int CKtvPokerTablePlayerActionUI::HandleClickOnCallButton(libzarn::IDisplayObject*, const CKtvVariant&)
{
    const auto& upState = GetStreetState();
    // The payload is the cost reported by the street state, or 0 if there is none.
    PostDecision(ZRM_KTVPOKERLIB_TABLE_ACTION_CALL,
                 CKtvVariant(static_cast<long long>(upState ? upState->GetCallCost() : 0)));
    return 0;
}

int CKtvPokerTablePlayerActionUI::HandleClickOnBetRaiseButton(libzarn::IDisplayObject*, const CKtvVariant&)
{
    CKtvPokerTablePlayerBetUI* pBetUI = m_pCurrentBetUI;
    // Checked before the input text is read, so a late click does not alter the slider after the
    // decision was made.
    if (!pBetUI || m_bDecided)
        return 0;
    // A typed amount must first be taken over by the slider, because GetBetValue is read next. If
    // that fails, nothing is posted and the turn stays open for a corrected amount.
    if (pBetUI->HadUserChangedBetValueByEnteringIt() && !pBetUI->UpdateSliderFromInputText())
        return 0;
    int64_t llAmount = pBetUI->GetBetValue();
    if (CKtvPokerTablePlayerBetUI::IsTournamentTable(m_pTable))
        llAmount = Amounts::TournamentBetToSend(llAmount, pBetUI->GetMin(), pBetUI->GetMax(),
                                                m_pTable->IsShowValuesInBBUnits(false));
    PostDecision(ZRM_KTVPOKERLIB_TABLE_ACTION_BET, CKtvVariant(static_cast<long long>(llAmount)));
    return 0;
}

// Folds without a click on the fold button, so the payload has the cost but no "hPos" or "vPos".
int CKtvPokerTablePlayerActionUI::FoldFromShortcut()
{
    const auto& upState = GetStreetState();
    CKtvVariant payload;
    payload.AddToMap("cost", CKtvVariant(static_cast<long long>(upState ? upState->GetCallCost() : 0)));
    PostDecision(ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD, payload);
    return 0;
}

// Needs a current set with an existing box; callers make sure by testing its visibility first. The
// state is flipped before the click handler runs, since that handler reads the new state.
int CKtvPokerTablePlayerActionUI::ToggleFoldToAnyBet()
{
    const ObjectPtr& spBox = m_pCurrentSet->spFoldToAnyBet;
    spBox->SetSelectedState(!spBox->GetSelectedState());
    return HandleClickOnFoldToAnyBet(spBox.get(), CKtvVariant());
}

int CKtvPokerTablePlayerActionUI::HandleKey(libzarn::IDisplayObject* pTarget, const CKtvVariant& payload)
{
    if (!m_bShortcutsAllowed || !m_bShortcutsOn || !m_pCurrentSet || !IsMine(pTarget))
        return -1;
    // Combinations with a modifier are left to others, and autorepeat is ignored so that holding
    // F1 does not flip the checkbox over and over.
    if (IsFlagSet(payload, "shift") || IsFlagSet(payload, "cmd") || IsFlagSet(payload, "ctrl") ||
        IsFlagSet(payload, "alt") || IsFlagSet(payload, "autorepeat"))
        return -1;
    SDisplayObjectsSet& set = *m_pCurrentSet;
    const bool bBetOrRaise = IsVisible(set.spBet) || IsVisible(set.spRaise);
    switch (dbread::Int(dbread::Find(payload, "key"))) {
    case kKeyF1:
        // The checkbox takes precedence over Fold, so while it is visible F1 only toggles it.
        if (IsVisible(set.spFoldToAnyBet))
            return ToggleFoldToAnyBet();
        return IsVisible(set.spFold) ? FoldFromShortcut() : -1;
    case kKeyF2:
        // Check is preferred to Call, so F2 does not spend chips while checking is offered.
        if (IsVisible(set.spCheck))
            return HandleClickOnCheckButton(nullptr, payload);
        return IsVisible(set.spCall) ? HandleClickOnCallButton(nullptr, payload) : -1;
    case kKeyF3:
        if (bBetOrRaise)
            return HandleClickOnBetRaiseButton(nullptr, payload);
        return IsVisible(set.spCall) ? HandleClickOnCallButton(nullptr, payload) : -1;
    case kKeyF4:
        // F4 sets the bet to the maximum in any case. Without the instant bet setting it stops
        // there and returns -1, leaving the amount ready for a separate Bet or Raise.
        if (m_pCurrentBetUI)
            m_pCurrentBetUI->SetBetValue(m_pCurrentBetUI->GetMax());
        if (!m_bInstantBetOn)
            return -1;
        if (bBetOrRaise)
            return HandleClickOnBetRaiseButton(nullptr, payload);
        return IsVisible(set.spCall) ? HandleClickOnCallButton(nullptr, payload) : -1;
    default:
        return -1;
    }
}

// Works anywhere on the panel's stages and not just on a button, but unlike a key it needs a
// target. The order is checkbox, Fold, Check; a right click never calls or bets.
int CKtvPokerTablePlayerActionUI::HandleRightClick(libzarn::IDisplayObject* pTarget)
{
    if (!m_bRightClickFoldAllowed || !m_bRightClickFoldOn || !m_pCurrentSet || !pTarget || !IsMine(pTarget))
        return -1;
    if (IsVisible(m_pCurrentSet->spFoldToAnyBet))
        return ToggleFoldToAnyBet();
    if (IsVisible(m_pCurrentSet->spFold))
        return FoldFromShortcut();
    if (IsVisible(m_pCurrentSet->spCheck))
        return HandleClickOnCheckButton(pTarget, CKtvVariant());
    return -1;
}

// Routes a left click by comparing the target with the current set. The null check on the target
// matters: a button missing from the layout is also null and would otherwise match.
int CKtvPokerTablePlayerActionUI::HandleClick(libzarn::IDisplayObject* pTarget, const CKtvVariant& payload)
{
    SDisplayObjectsSet* pSet = m_pCurrentSet;
    if (!pSet || !pTarget)
        return -1;
    if (pTarget == pSet->spFoldToAnyBet.get())
        return HandleClickOnFoldToAnyBet(pTarget, payload);
    if (pTarget == pSet->spWaitForBB.get()) {
        HandleClickOnWaitForBB();
        return 0;
    }
    const bool bAction = pTarget == pSet->spFold.get() || pTarget == pSet->spCheck.get() ||
                         pTarget == pSet->spCall.get() || pTarget == pSet->spBet.get() ||
                         pTarget == pSet->spRaise.get();
    if (!bAction)
        return -1;
    // Too early a click is swallowed with 0 and posts nothing. The checkboxes above are handled
    // before this test and react at once.
    if (!IsShownLongEnough())
        return 0;
    if (pTarget == pSet->spCheck.get())
        return HandleClickOnCheckButton(pTarget, payload);
    if (pTarget == pSet->spCall.get())
        return HandleClickOnCallButton(pTarget, payload);
    // Only Fold, Bet and Raise are left here, so whatever is not Fold goes to the common bet and
    // raise handler.
    if (pTarget != pSet->spFold.get())
        return HandleClickOnBetRaiseButton(pTarget, payload);
    libzarn::TRect<int> bounds;
    // The bounds are taken relative to the panel's stage to match "xstage" and "ystage" in the
    // payload.
    pTarget->GetBounds(m_pStage, bounds);
    const auto& upState = GetStreetState();
    CKtvVariant fold;
    fold.AddToMap("cost", CKtvVariant(static_cast<long long>(upState ? upState->GetCallCost() : 0)));
    fold.AddToMap("hPos", CKtvVariant(Amounts::PositionInThousandths(dbread::Int(dbread::Find(payload, "xstage")),
                                                                     bounds.left, bounds.right)));
    fold.AddToMap("vPos", CKtvVariant(Amounts::PositionInThousandths(dbread::Int(dbread::Find(payload, "ystage")),
                                                                     bounds.top, bounds.bottom)));
    PostDecision(ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD, fold);
    return 0;
}

// Reads the box after the click. Unticking it asks to post early and ticking it withdraws that.
// The first untick opens a confirmation box instead, and OnEarlyBBConfirmBoxResult sends the
// request.
void CKtvPokerTablePlayerActionUI::HandleClickOnWaitForBB()
{
    const bool bTicked = m_pCurrentSet->spWaitForBB->GetSelectedState();
    IKtvCommonDBUserSettingsTable* pUser = UserSettings();
    CKtvVariant informed;
    const bool bInformed = pUser && pUser->GetValue("postEarlyBBInformed", informed) && dbread::Bool(&informed);
    if (!bTicked && !bInformed && m_pTable) {
        IKtvPokerTable::SMessageBoxParameters params;
        params.m_strText = "table.dialogs.earlyBBConfirmation";
        params.m_nButtons = 2;
        params.m_fnResult = [this](int nButton, const CKtvVariant& value) { OnEarlyBBConfirmBoxResult(nButton, value); };
        m_bEarlyBBBoxShown = true;
        // The notice is stored as seen before the player answers, so it is not repeated even if he
        // declines. Without a settings table it cannot be stored and the question comes each time.
        if (pUser) {
            CKtvVariant change;
            change.AddToMap("postEarlyBBInformed", CKtvVariant(true));
            pUser->UpdateSettings(change, true);
        }
        m_pTable->ShowModalMessageBox(params);
        return;
    }
    SendPostEarly(!bTicked);
}

bool CKtvPokerTablePlayerActionUI::SendPostEarly(bool bPostEarly)
{
    if (!m_pTable)
        return false;
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    return pokerapi::PostEarly(params.m_uTableId, params.m_strInstance, params.m_strTableJid, bPostEarly);
}

void CKtvPokerTablePlayerActionUI::OnEarlyBBConfirmBoxResult(int nButton, const CKtvVariant&)
{
    m_bEarlyBBBoxShown = false;
    // Button 0 confirms. Any other answer, or a request that could not be sent, puts the tick
    // back, because the click that opened the box had removed it.
    if (nButton == 0 && SendPostEarly(true))
        return;
    if (m_pCurrentSet && m_pCurrentSet->spWaitForBB)
        m_pCurrentSet->spWaitForBB->SetSelectedState(true);
}

// Reacts to table messages and returns -1 in every case, so they do not count as handled.
// OnMessage has checked that m_pStage is set before this runs.
int CKtvPokerTablePlayerActionUI::HandleTableMessage(int nId, const CKtvVariant& payload)
{
    const ObjectPtr spWait = m_pCurrentSet ? m_pCurrentSet->spWaitForBB : nullptr;
    switch (nId) {
    case ZRM_KTVPOKERLIB_TABLE_ACTION_UI_UPDATE:
        // The button lives on the game stage and takes that stage's lock itself: holding the panel's stage here
        // would take the two locks in the order opposite to the state feed's (game stage, then this one).
        if (const auto spTimeBank = m_wpTimeBank.lock())
            spTimeBank->Show(true);
        return -1;
    case ZRM_KTVPOKERLIB_TABLE_GAME_READY: {
        CKtvPokerTableSettingsCache* pCache = m_pTable ? m_pTable->GetCachedSettings() : nullptr;
        const uint64_t uRequested = pCache && pCache->GetSimpleCalculatorBetUIEnabled() ? 1 : 0;
        // Compared with the requested layout and not the one in use: if layout 1 was asked for but
        // 0 had to serve, repeated messages do not trigger another switch.
        if (uRequested != m_uRequestedLayout) {
            m_uRequestedLayout = uRequested;
            m_pStage->Lock();
            SetupCurrentBetUILayout(uRequested, m_pStage);
            m_pStage->Unlock();
        }
        return -1;
    }
    case kPlayerStateChanged: {
        CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
        const auto spHero = pState ? pState->GetLocalPlayerData() : nullptr;
        // The payload names a table instance, so a change at another table is ignored. Once the
        // hero is in play the checkbox has no purpose, and an open confirmation box is closed with
        // it.
        if (m_pTable && payload.GetType() == CKtvVariant::Type::STRING &&
            payload.AsString() == m_pTable->GetTableInstance() && spWait && spHero && spHero->IsInPlay()) {
            spWait->SetVisible(false);
            if (m_bEarlyBBBoxShown) {
                m_pTable->CloseModalMessageBox();
                m_bEarlyBBBoxShown = false;
            }
        }
        return -1;
    }
    case kHeroInPlayChanged:
        if (spWait && dbread::Bool(&payload)) {
            m_pStage->Lock();
            spWait->SetVisible(false);
            m_pStage->Unlock();
        }
        return -1;
    case kPostEarly:
        if (spWait) {
            const CKtvVariant* pPost = dbread::Find(payload, "postearly");
            m_pStage->Lock();
            // A "postearly" of 0 ticks the box and another number unticks it. If the value is
            // missing or not a number, the tick is left alone and the box is hidden.
            if (dbread::IsNumber(pPost))
                spWait->SetSelectedState(dbread::Int64(pPost) == 0);
            spWait->SetVisible(dbread::IsNumber(pPost));
            m_pStage->Unlock();
        }
        return -1;
    case ZRM_KTVPOKERLIB_TABLE_STREET_CHANGED:
        UpdateActionButtons();
        return -1;
    default:
        return -1;
    }
}

int CKtvPokerTablePlayerActionUI::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload)
{
    if (!m_pStage)
        return -1;
    // All bet layouts see the message first; the first to return 0 consumes it and the panel does
    // nothing more.
    for (__SBetUIData__& layout : m_vecBetLayouts)
        if (layout.upBetUI && layout.upBetUI->OnMessage(pTarget, nId, payload) == 0)
            return 0;
    switch (nId) {
    case libzarn::ZRM_KEY_DOWN:
        return HandleKey(pTarget, payload);
    case libzarn::ZRM_LCLICK_END:
        return HandleClick(pTarget, payload);
    case libzarn::ZRM_RCLICK_END:
        return HandleRightClick(pTarget);
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
        if (pTarget)
            return -1;
        // The street state learns of the new settings before the buttons are refreshed below, so
        // the refresh already uses them.
        if (auto& upState = GetStreetState())
            upState->UserSettingsChangedNotify(payload);
        if (dbread::Find(payload, "betButtonsSetup")) {
            m_pStage->Lock();
            UpdateActionButtons();
            m_pStage->Unlock();
        }
        ApplyFeatureSettings(payload);
        return -1;
    default:
        // Table messages are accepted only with a target, unlike the settings broadcast above,
        // which is accepted only without one.
        return pTarget ? HandleTableMessage(nId, payload) : -1;
    }
}

// Saves the bet value and the checkbox before anything is cleared, since ClearTurn resets the bet
// UIs and the other stage has its own objects. The saved values are used in OnOrientationChanged.
void CKtvPokerTablePlayerActionUI::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_pCurrentBetUI) {
        m_llSavedBetValue = m_pCurrentBetUI->GetBetValue();
        m_bSavedBetVisible = m_pCurrentBetUI->GetVisible();
    }
    if (m_pCurrentSet && m_pCurrentSet->spWaitForBB) {
        m_bSavedWaitForBBVisible = m_pCurrentSet->spWaitForBB->GetVisible();
        m_bSavedWaitForBBSelected = m_pCurrentSet->spWaitForBB->GetSelectedState();
    }
    for (__SBetUIData__& layout : m_vecBetLayouts)
        if (layout.upBetUI)
            layout.upBetUI->OnBeforeOrientationChanged(eOrientation);
    ClearTurn();
}

// Moves the panel to the new stage in a fixed order: the bet UIs first, then the object set and
// m_pStage, then the layout choice, which depends on what the new stage supports. A null stage
// changes nothing.
void CKtvPokerTablePlayerActionUI::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                        libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    for (__SBetUIData__& layout : m_vecBetLayouts)
        if (layout.upBetUI)
            layout.upBetUI->OnOrientationChanged(eOrientation, pStage);
    AssignObjects(pStage);
    m_pStage = pStage;
    SetupCurrentBetUILayout(m_uRequestedLayout, pStage);
    // A saved value of 0 stands for nothing to restore. The value is used once and only if the bet
    // UI was visible before the rotation.
    if (m_pCurrentBetUI && m_llSavedBetValue != 0 && m_bSavedBetVisible) {
        m_pCurrentBetUI->SetBetValue(m_llSavedBetValue);
        m_llSavedBetValue = 0;
    }
    // The new stage may still show buttons from an earlier turn. RunTurn would not remove them,
    // because the turn is usually the same as before the rotation and it hides old buttons only
    // for a new one.
    if (m_pCurrentSet)
        for (const ObjectPtr& spButton : {m_pCurrentSet->spFold, m_pCurrentSet->spCall, m_pCurrentSet->spCheck,
                                          m_pCurrentSet->spBet, m_pCurrentSet->spRaise})
            SetVisible(spButton, false);
    UpdateActionButtons();
    // Comes last so that the saved checkbox state has the final say over what the refresh may have
    // set.
    if (m_pCurrentSet && m_pCurrentSet->spWaitForBB) {
        m_pCurrentSet->spWaitForBB->SetVisible(m_bSavedWaitForBBVisible);
        m_pCurrentSet->spWaitForBB->SetSelectedState(m_bSavedWaitForBBSelected);
    }
}

} // namespace ktvpokerlib
