/*
 * Turns the table's data for the hero's turn into what the action panel shows: which buttons are
 * visible, the call cost, the bet limits and four quick bet amounts. HandlePlayerTurn is the way
 * in; it reads the possible actions, lets a ticked fold-to-any-bet box answer first, and then
 * passes each action to its own handler. The handlers share the call, minimum and maximum costs
 * through members, which MakeTurn combines with the table state into a plain snapshot for the
 * preset arithmetic. Presets come from a configured setup, or from the amounts sent with the turn
 * at pot-limit tables. The setup and two flags are static, shared by all instances and guarded by
 * one mutex.
 */
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStateBase.h"

#include <cmath>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/actionui/CKtvPokerTableBetAmounts.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerBetUI.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

// Recursive because LoadSharedSettingsOnce holds it while calling PublishSetup, which locks it
// again; a plain mutex would not survive that.
std::recursive_mutex CKtvPokerTablePlayerActionUIStateBase::ms_mutexGuard;
// Starts as an empty variant rather than a null pointer, so readers can dereference it before any
// setup was published.
std::shared_ptr<const CKtvVariant> CKtvPokerTablePlayerActionUIStateBase::ms_spCustomizedBetButtonsSetup =
    std::make_shared<const CKtvVariant>();
bool CKtvPokerTablePlayerActionUIStateBase::ms_bIncreaseBetSliderInBB = false;
bool CKtvPokerTablePlayerActionUIStateBase::ms_bTotalPotCalculationIncludesRake = true;
// Set by the first load, so later instances skip the database reads.
bool CKtvPokerTablePlayerActionUIStateBase::sbCheckForCustomizedBetButtonsAvailability = false;

namespace {

using Amounts = CKtvPokerTablePlayerActionUIStateBase::Amounts;
using Lock = std::lock_guard<std::recursive_mutex>;

// Codes found in the first element of a possible-action entry. ReadPossibleActions relies on fold
// being the lowest and bet the highest when it checks the range.
constexpr int32_t kCodeFold = 0;
constexpr int32_t kCodeCheck = 1;
constexpr int32_t kCodeCall = 2;
constexpr int32_t kCodeBet = 3;
// A preset list is usable only with exactly this many entries; callers compare against it to tell
// a full list from none.
constexpr size_t kPresetCount = 4;

// Fills missing amounts by position: the first three places fall back to the minimum, the last to
// the maximum. With limits 10 and 100 and the single amount 20, the list becomes 20, 10, 10, 100.
void Pad(Amounts& vecAmounts, int64_t llMin, int64_t llMax)
{
    const int64_t aPad[kPresetCount] = {llMin, llMin, llMin, llMax};
    while (vecAmounts.size() < kPresetCount)
        vecAmounts.push_back(aPad[vecAmounts.size()]);
    // Cuts a longer list, so the result has four entries whatever came in.
    vecAmounts.resize(kPresetCount);
}

// Leaves bOut untouched when the value is neither a number nor a boolean, so a malformed setting
// keeps the flag's previous value.
bool ReadBool(const CKtvVariant& value, bool& bOut)
{
    if (!dbread::IsNumber(&value) && value.GetType() != CKtvVariant::Type::BOOL)
        return false;
    bOut = dbread::Bool(&value);
    return true;
}

template <typename TTable>
TTable* Table()
{
    // Without a database the result is null, so callers test it before use.
    const auto spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    return spDb ? QueryAppDBTable<TTable>(*spDb) : nullptr;
}

void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

// The setup's entry as a factor, or false when it is not a usable number.
bool ReadFactor(const CKtvVariant* pEntry, double& dOut)
{
    if (!dbread::IsNumber(pEntry))
        return false;
    dOut = dbread::Double(pEntry);
    // Infinity and NaN are refused here because later casts to integers could not represent them.
    // There is no lower bound, since zero and negative values are judged by PresetOf.
    return std::isfinite(dOut) && dOut <= CKtvPokerTablePlayerActionUIStateBase::MAX_PRESET_FACTOR;
}

// The minimum is applied last and therefore wins when the limits cross: 50 with minimum 40 and
// maximum 30 first becomes 30, then 40.
int64_t Limit(int64_t llAmount, int64_t llMin, int64_t llMax)
{
    if (llAmount > llMax)
        llAmount = llMax;
    if (llAmount < llMin)
        llAmount = llMin;
    return llAmount;
}

// One entry of a row as a preset; false when the row cannot be used.
bool PresetOf(double dFactor, bool bPotRow, int64_t llPot, const CKtvPokerTablePlayerActionUIStateBase::STurn& turn,
              CKtvPokerTablePlayerActionUIStateBase::Preset& out)
{
    using Amt = CKtvPokerTableBetAmounts;
    // A positive factor is a size, either a share of the pot or a number of big blinds. Anything
    // else is treated as a code for a fixed choice.
    if (dFactor > 0.0) {
        if (bPotRow) {
            // llPot holds the call twice, so taking one off leaves the pot as it stands once the
            // hero has called. With a pot of 190 and a call of 20, factor 0.5 gives 170 * 0.5 + 20
            // = 105, labelled 50%.
            const double dAfterCall = static_cast<double>(Amt::SaturatingSub(llPot, turn.llCall));
            out.first = Amt::SaturatingAdd(Amt::RoundHalfUp(dAfterCall * dFactor), turn.llCall);
            out.second = KtvFormatString("%d%%", static_cast<int>(Amt::RoundHalfUp(dFactor * 100.0)));
        } else {
            // Multiples of a big blind need one: a table without it would show buttons without a label.
            if (turn.llBigBlind <= 0)
                return false;
            const double dBB = static_cast<double>(turn.llBigBlind);
            // The factor names the hero's total for the street, while the amount is what is still
            // to be added. Factor 3 at a big blind of 100 with 50 already in gives 300 - 50 = 250.
            out.first = Amt::SaturatingSub(Amt::RoundHalfUp(dFactor * dBB), turn.llMot);
            // The label is made from the full target in hundredths of a chip, before the hero's
            // chips are subtracted and before the limits apply: factor 3 at a big blind of 100
            // passes 30000.
            const int64_t llHundredths = Amt::TruncateToInt64(dFactor * dBB * 100.0);
            out.second = CKtvPokerLibHelpersCollection::GetTournamentChipsValueInBB(
                llHundredths, turn.llBigBlind, IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_ROUNDED);
        }
        out.first = Limit(out.first, turn.llMin, turn.llMax);
    } else {
        // Fractions must go before the cast below, which would turn -1.5 into -1 and accept it as
        // a valid code. The lower bound also keeps the cast within the range of int32_t.
        if (dFactor != std::trunc(dFactor) || dFactor < -3.0)
            return false;
        switch (static_cast<int32_t>(dFactor)) {
        case -3:
            // Taking the larger limit matches Limit, where the minimum wins if the two cross.
            out = {std::max(turn.llMin, turn.llMax), "allIn"};
            break;
        case -2:
            // Equals factor 1.0 of the pot row: with pot 190 and call 20, 170 + 20 is 190 again.
            out = {Limit(llPot, turn.llMin, turn.llMax), "pot"};
            break;
        case -1:
            out = {turn.llMin, "common.text.minShort"};
            break;
        default:
            return false;
        }
    }
    // An amount of zero or less, for example when both limits are 0, makes the row unusable
    // instead of giving a button that bets nothing.
    return out.first > 0;
}

// Gives the amount of a pot-sized raise, not just the chips on the table. The call counts twice:
// once as chips that enlarge the pot, once as the hero's own cost of calling. With 100 in the
// pots, 50 in current bets and a call of 20, the result is 50 + 40 + 100 = 190. Sums saturate
// instead of overflowing.
int64_t PotOf(const CKtvPokerTablePlayerActionUIStateBase::STurn& turn, bool bIncludesRake)
{
    using Amt = CKtvPokerTableBetAmounts;
    int64_t llPot = Amt::SaturatingAdd(turn.llTotalMot, Amt::SaturatingAdd(turn.llCall, turn.llCall));
    for (const auto& [llAmount, llRake] : turn.vecPots) {
        llPot = Amt::SaturatingAdd(llPot, llAmount);
        if (bIncludesRake)
            llPot = Amt::SaturatingAdd(llPot, llRake);
    }
    return llPot;
}

} // namespace

CKtvPokerTablePlayerActionUIStateBase::CKtvPokerTablePlayerActionUIStateBase()
{
    LoadSharedSettingsOnce();
}

void CKtvPokerTablePlayerActionUIStateBase::LoadSharedSettingsOnce()
{
    // Held for the whole load, so a second thread creating an instance waits for the settings
    // instead of seeing the flag set and using the defaults.
    Lock lock(ms_mutexGuard);
    if (sbCheckForCustomizedBetButtonsAvailability)
        return;
    // Set before anything is read, so the load runs once even if a table is unavailable; settings
    // that were not found keep their starting values.
    sbCheckForCustomizedBetButtonsAvailability = true;
    CKtvVariant value;
    if (auto* pUser = Table<IKtvCommonDBUserSettingsTable>()) {
        if (pUser->GetValue("betButtonsSetup", value))
            PublishSetup(value);
        if (pUser->GetValue("BBSliderIncrements", value))
            ReadBool(value, ms_bIncreaseBetSliderInBB);
    }
    if (auto* pConfig = Table<IKtvCommonDBAppConfigTable>()) {
        // The user's own setup takes precedence. The application default is looked up only when no
        // map has been published so far.
        if (ms_spCustomizedBetButtonsSetup->GetType() != CKtvVariant::Type::MAP &&
            pConfig->GetValue("betButtonsDefaultSetup", value))
            PublishSetup(value);
        if (pConfig->GetValue("totalPotCalculationIncludesRake", value))
            ReadBool(value, ms_bTotalPotCalculationIncludesRake);
    }
}

// Swaps in a new object and never edits the old one. A reader that got the previous setup from
// SharedSetup keeps it alive and unchanged until it lets go.
void CKtvPokerTablePlayerActionUIStateBase::PublishSetup(const CKtvVariant& setup)
{
    auto spCopy = std::make_shared<CKtvVariant>();
    spCopy->CopyFrom(setup);
    Lock lock(ms_mutexGuard);
    ms_spCustomizedBetButtonsSetup = std::move(spCopy);
}

std::shared_ptr<const CKtvVariant> CKtvPokerTablePlayerActionUIStateBase::SharedSetup()
{
    Lock lock(ms_mutexGuard);
    return ms_spCustomizedBetButtonsSetup;
}

bool CKtvPokerTablePlayerActionUIStateBase::IsSliderStepInBigBlinds()
{
    Lock lock(ms_mutexGuard);
    return ms_bIncreaseBetSliderInBB;
}

// Accepts either the changed values by key or an empty variant, which means that the user settings
// are to be read again from the database. Keys absent from the changes leave their settings as
// they are.
void CKtvPokerTablePlayerActionUIStateBase::UserSettingsChangedNotify(const CKtvVariant& changes)
{
    // The setup is published whatever its type; one that is not a map makes
    // ComputeConfiguredPresets return no presets.
    if (const CKtvVariant* pSetup = dbread::Find(changes, "betButtonsSetup")) {
        PublishSetup(*pSetup);
    } else if (changes.GetType() == CKtvVariant::Type::NONE) {
        auto* pUser = Table<IKtvCommonDBUserSettingsTable>();
        if (pUser && Table<IKtvCommonDBAppConfigTable>()) {
            CKtvVariant value;
            if (pUser->GetValue("betButtonsSetup", value))
                PublishSetup(value);
            Lock lock(ms_mutexGuard);
            if (pUser->GetValue("BBSliderIncrements", value))
                ReadBool(value, ms_bIncreaseBetSliderInBB);
        }
    }
    if (const CKtvVariant* pStep = dbread::Find(changes, "BBSliderIncrements")) {
        Lock lock(ms_mutexGuard);
        ReadBool(*pStep, ms_bIncreaseBetSliderInBB);
    }
}

// An entry is a vector starting with its code; a call adds its cost, a bet adds minimum, maximum
// and a list of amounts. Malformed entries and unknown codes are skipped without losing the
// others. A bet of 3, 20, 500 and the list 30, 60 yields limits 20 and 500 with amounts 30, 60,
// 20, 500.
std::vector<CKtvPokerTablePlayerActionUIStateBase::SAction>
CKtvPokerTablePlayerActionUIStateBase::ReadPossibleActions(const CKtvVariant::VariantVector& vecEntries)
{
    std::vector<SAction> vecActions;
    for (const auto& spEntry : vecEntries) {
        if (!spEntry || !dbread::IsVector(spEntry.get()) || !dbread::IsNumber(dbread::At(*spEntry, 0)))
            continue;
        SAction action;
        action.nCode = dbread::Int(dbread::At(*spEntry, 0), -1);
        if (action.nCode < kCodeFold || action.nCode > kCodeBet)
            continue;
        if (action.nCode == kCodeCall)
            action.llCall = dbread::Int64(dbread::At(*spEntry, 1));
        if (action.nCode == kCodeBet) {
            action.llMin = dbread::Int64(dbread::At(*spEntry, 1));
            action.llMax = dbread::Int64(dbread::At(*spEntry, 2));
            const CKtvVariant* pAmounts = dbread::At(*spEntry, 3);
            for (size_t i = 0; i < dbread::VectorSize(pAmounts) && i < kPresetCount; ++i)
                action.vecAmounts.push_back(dbread::Int64(dbread::At(*pAmounts, i)));
            // Guarantees four amounts for a bet action, so DefaultPresets can index them after its
            // size check.
            Pad(action.vecAmounts, action.llMin, action.llMax);
        }
        vecActions.push_back(std::move(action));
    }
    return vecActions;
}

// Returns four presets or none. The setup is a map with keys such as "cgNL" or "tourPL", each
// holding exactly two rows: the first in big blinds, the second in shares of the pot.
CKtvPokerTablePlayerActionUIStateBase::Presets
CKtvPokerTablePlayerActionUIStateBase::ComputeConfiguredPresets(const CKtvVariant& setup, bool bPotIncludesRake,
                                                                const STurn& turn)
{
    Presets vecPresets;
    if (setup.GetType() != CKtvVariant::Type::MAP)
        return vecPresets;
    const Str strKey = Str(turn.bCashGame ? "cg" : "tour") + (turn.bPotLimit ? "PL" : "NL");
    const CKtvVariant* pRows = dbread::Find(setup, strKey.c_str());
    if (dbread::VectorSize(pRows) != 2)
        return vecPresets;
    // The big blind row serves street 0 while the smallest bet brings the hero to at most two big
    // blinds. With a big blind of 100 and 100 already in, a minimum of 100 gives 200 and
    // qualifies; a minimum of 400 gives 500 and selects the pot row.
    const bool bBBRow = turn.nStreet == 0 &&
                        CKtvPokerTableBetAmounts::SaturatingAdd(turn.llMin, turn.llMot) <=
                            CKtvPokerTableBetAmounts::SaturatingAdd(turn.llBigBlind, turn.llBigBlind);
    const CKtvVariant* pRow = dbread::At(*pRows, bBBRow ? 0 : 1);
    const int64_t llPot = PotOf(turn, bPotIncludesRake);
    for (size_t i = 0; i < kPresetCount; ++i) {
        double dFactor = 0.0;
        Preset preset;
        // One missing or unusable entry discards the whole row, so the buttons never show a mix of
        // configured and stale presets.
        if (i >= dbread::VectorSize(pRow) || !ReadFactor(dbread::At(*pRow, i), dFactor) ||
            !PresetOf(dFactor, !bBBRow, llPot, turn, preset))
            return {};
        vecPresets.push_back(std::move(preset));
    }
    return vecPresets;
}

CKtvPokerTablePlayerActionUIStateBase::Presets
CKtvPokerTablePlayerActionUIStateBase::ConfiguredPresets(const STurn& turn) const
{
    const std::shared_ptr<const CKtvVariant> spSetup = SharedSetup();
    bool bIncludesRake = true;
    {
        // The flag is copied under the lock and the arithmetic runs outside it, on the snapshot
        // taken above.
        Lock lock(ms_mutexGuard);
        bIncludesRake = ms_bTotalPotCalculationIncludesRake;
    }
    return LimitPresets(ComputeConfiguredPresets(*spSetup, bIncludesRake, turn), turn);
}

// Clamps each amount and renames those that reach the maximum, since their old label would no
// longer be true: with a maximum of 500, a 75% preset of 600 becomes 500 labelled "allIn", or
// "pot" at a pot-limit table. A maximum of 0 leaves the labels alone.
CKtvPokerTablePlayerActionUIStateBase::Presets CKtvPokerTablePlayerActionUIStateBase::LimitPresets(Presets vecPresets,
                                                                                                  const STurn& turn)
{
    for (Preset& preset : vecPresets) {
        preset.first = Limit(preset.first, turn.llMin, turn.llMax);
        if (preset.first >= turn.llMax && turn.llMax > 0)
            preset.second = turn.bPotLimit ? "pot" : "allIn";
    }
    return vecPresets;
}

CKtvPokerTablePlayerActionUIStateBase::Presets
CKtvPokerTablePlayerActionUIStateBase::DefaultPresets(const STurn& turn, const Amounts& vecAmounts) const
{
    // Only pot-limit turns have defaults. The first three amounts come from the turn's list, while
    // the fourth is replaced by the maximum bet.
    if (!turn.bPotLimit || vecAmounts.size() < kPresetCount)
        return {};
    return LimitPresets({{vecAmounts[0], "quarter"}, {vecAmounts[1], "half"}, {vecAmounts[2], "threeQuarters"},
                         {turn.llMax, "pot"}},
                        turn);
}

CKtvPokerTablePlayerBetUI* CKtvPokerTablePlayerActionUIStateBase::GetBetUI(CKtvPokerTablePlayerActionUI* pPanel)
{
    return pPanel ? pPanel->GetCurrentBetUI() : nullptr;
}

// Remembers the table each time a panel is given, so a later call without a panel still gets the
// last one. The pointer is not owned.
IKtvPokerTable* CKtvPokerTablePlayerActionUIStateBase::GetTableOwner(CKtvPokerTablePlayerActionUI* pPanel)
{
    if (pPanel)
        m_pTableOwner = pPanel->GetTable();
    return m_pTableOwner;
}

// The costs come from members, so they must be set for the current turn before this is called, as
// HandleActions does. Without a state, the result holds just the costs and the game type.
CKtvPokerTablePlayerActionUIStateBase::STurn
CKtvPokerTablePlayerActionUIStateBase::MakeTurn(CKtvPokerTablePlayerActionUI* pPanel,
                                                CKtvPokerDataTableState* pState) const
{
    STurn turn;
    turn.llCall = m_llCallCost;
    turn.llMin = m_llMinBetCost;
    turn.llMax = m_llMaxBetCost;
    if (IKtvPokerTable* pTable = pPanel ? pPanel->GetTable() : m_pTableOwner) {
        turn.bCashGame = pTable->GetTableParameters().m_nCashGameId > 0;
        turn.bPotLimit = pTable->IsPotLimitGameType();
    }
    if (!pState)
        return turn;
    const auto spHero = pState->GetLocalPlayerData();
    turn.bHero = spHero != nullptr;
    turn.llMot = spHero ? spHero->GetMot() : 0;
    turn.llBigBlind = pState->GetBigBlind();
    turn.nStreet = pState->GetStreet();
    turn.llTotalMot = pState->GetTotalMot();
    // Each pot is read as a pair of amount and rake; PotOf decides whether the rake counts.
    for (const auto& spPot : pState->GetPots())
        if (spPot)
            turn.vecPots.emplace_back(dbread::Int64(dbread::At(*spPot, 0)), dbread::Int64(dbread::At(*spPot, 1)));
    return turn;
}

void CKtvPokerTablePlayerActionUIStateBase::ApplyStreetDefaults(CKtvPokerTablePlayerActionUI* pPanel,
                                                                CKtvPokerDataTableState* pState,
                                                                const Amounts& vecAmounts, const Presets& vecPresets)
{
    CKtvPokerTablePlayerBetUI* pBetUI = GetBetUI(pPanel);
    if (!pBetUI || vecAmounts.size() != kPresetCount || vecPresets.size() == kPresetCount)
        return;
    const STurn turn = MakeTurn(pPanel, pState);
    if (!turn.bPotLimit)
        ApplyQuickButtons(pBetUI, DefaultPresets(turn, vecAmounts));
}

// An empty list changes no button, so callers may pass on the result of a failed preset
// computation.
void CKtvPokerTablePlayerActionUIStateBase::ApplyQuickButtons(CKtvPokerTablePlayerBetUI* pBetUI,
                                                              const Presets& vecPresets)
{
    if (!pBetUI)
        return;
    for (size_t i = 0; i < vecPresets.size(); ++i)
        pBetUI->SetQuickButtonValue(static_cast<uint32_t>(i), vecPresets[i].first, vecPresets[i].second);
}

// Control leaves early in two cases: the hero is in play with nothing to decide, or the
// fold-to-any-bet box has answered the turn. Otherwise the buttons are set up first and the
// request for attention follows.
void CKtvPokerTablePlayerActionUIStateBase::HandlePlayerTurn(CKtvPokerTablePlayerActionUI* pPanel,
                                                             CKtvPokerDataTableState* pState)
{
    if (!pPanel || !pState)
        return;
    GetTableOwner(pPanel);
    const auto spTag = pState->GetTagData();
    const CKtvPokerTableTagPturn* pTurn = spTag ? spTag->GetPlayerTurnData() : nullptr;
    const std::vector<SAction> vecActions =
        pTurn ? ReadPossibleActions(pTurn->GetPossibleActions()) : std::vector<SAction>();
    const auto spHero = pState->GetLocalPlayerData();
    // A missing hero gets the no-player status, which keeps the in-play branch below from running
    // for an onlooker.
    const int32_t nStatus = spHero ? spHero->GetStatus() : POKER_TABLE_PLAYER_STATUS_NO_PLAYER;
    CKtvPokerTablePlayerActionUI::SDisplayObjectsSet* pSet = pPanel->GetDisplaySet();
    // The hero is in the hand but has no action to choose, so the box for folding in advance is
    // offered and whatever the last turn showed is cleared.
    if (vecActions.empty() && nStatus == POKER_TABLE_PLAYER_STATUS_IN_PLAY) {
        if (pSet)
            SetVisible(pSet->spFoldToAnyBet, true);
        pPanel->ClearTurn();
        return;
    }
    if (!HandleFoldToAnyBet(pPanel, vecActions))
        return;
    HandleActions(pPanel, pState, vecActions);
    if (spHero && !vecActions.empty() && nStatus != POKER_TABLE_PLAYER_STATUS_SITTING_OUT)
        if (libzarn::IStage* pStage = pPanel->GetStage())
            pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED, CKtvVariant(pState->GetInstance()));
}

// Returns true when the buttons should still be shown and false when the turn was answered with a
// fold. The box is hidden in both cases.
bool CKtvPokerTablePlayerActionUIStateBase::HandleFoldToAnyBet(CKtvPokerTablePlayerActionUI* pPanel,
                                                               const std::vector<SAction>& vecActions)
{
    CKtvPokerTablePlayerActionUI::SDisplayObjectsSet* pSet = pPanel->GetDisplaySet();
    if (!pSet || !pSet->spFoldToAnyBet)
        return true;
    const bool bTicked = pSet->spFoldToAnyBet->GetSelectedState();
    pSet->spFoldToAnyBet->SetVisible(false);
    libzarn::IStage* pStage = pPanel->GetStage();
    if (!bTicked || !pStage)
        return true;
    // A free check is never folded away: the player gets the normal buttons and the alert sound is
    // allowed again. The tick is left set on this path.
    for (const SAction& action : vecActions) {
        if (action.nCode == kCodeCheck) {
            if (IKtvPokerTable* pTable = GetTableOwner(pPanel))
                pTable->SetLocalPlayerAlertSoundAllowability(true);
            return true;
        }
    }
    // Cleared with the fold, so the tick does not carry over and fold a later turn too.
    pSet->spFoldToAnyBet->SetSelectedState(false);
    CKtvVariant cost;
    cost.AddToMap("cost", CKtvVariant(1LL));
    pPanel->PostDecision(ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD, cost);
    pPanel->ClearTurn();
    return false;
}

void CKtvPokerTablePlayerActionUIStateBase::HandleActions(CKtvPokerTablePlayerActionUI* pPanel,
                                                          CKtvPokerDataTableState* pState,
                                                          const std::vector<SAction>& vecActions)
{
    // Reset first, because a turn without a call or bet entry would otherwise compute with the
    // previous turn's costs.
    m_llCallCost = m_llMinBetCost = m_llMaxBetCost = 0;
    // Lock and Unlock must stay paired, so an early return from the loop would leave the stage
    // locked. HandleBetPossible locks the same stage again inside this section.
    libzarn::IStage* pStage = pPanel->GetStage();
    if (pStage)
        pStage->Lock();
    for (const SAction& action : vecActions) {
        switch (action.nCode) {
        case kCodeFold:
            HandleFoldPossible(pPanel, pState);
            break;
        case kCodeCheck:
            HandleCheckPossible(pPanel, pState);
            break;
        case kCodeCall:
            // Stored before the handler runs, because HandleCallPossible formats the member for
            // the button text.
            m_llCallCost = action.llCall;
            HandleCallPossible(pPanel, pState);
            break;
        default:
            // Both limits must be in place before MakeTurn copies them for the presets. It also
            // copies the call cost, which is still 0 unless the call entry came earlier in the
            // list.
            m_llMinBetCost = action.llMin;
            m_llMaxBetCost = action.llMax;
            HandleBetPossible(pPanel, pState, action.vecAmounts, ConfiguredPresets(MakeTurn(pPanel, pState)));
            break;
        }
    }
    if (pStage)
        pStage->Unlock();
}

void CKtvPokerTablePlayerActionUIStateBase::HandleFoldPossible(CKtvPokerTablePlayerActionUI* pPanel,
                                                               CKtvPokerDataTableState*)
{
    if (auto* pSet = pPanel ? pPanel->GetDisplaySet() : nullptr)
        SetVisible(pSet->spFold, true);
}

// Checking costs nothing, so Fold is hidden along with Call. Entries run in list order and the
// last one wins: fold followed by check leaves only Check of these two, while the reverse order
// shows both.
void CKtvPokerTablePlayerActionUIStateBase::HandleCheckPossible(CKtvPokerTablePlayerActionUI* pPanel,
                                                                CKtvPokerDataTableState*)
{
    auto* pSet = pPanel ? pPanel->GetDisplaySet() : nullptr;
    if (!pSet)
        return;
    SetVisible(pSet->spCheck, true);
    SetVisible(pSet->spCall, false);
    SetVisible(pSet->spFold, false);
}

// Shows Fold too, even if the list has no fold entry. Without a table to format the cost, the
// button still appears and its text stays unchanged.
void CKtvPokerTablePlayerActionUIStateBase::HandleCallPossible(CKtvPokerTablePlayerActionUI* pPanel,
                                                               CKtvPokerDataTableState*)
{
    auto* pSet = pPanel ? pPanel->GetDisplaySet() : nullptr;
    if (!pSet)
        return;
    IKtvPokerTable* pTable = GetTableOwner(pPanel);
    if (pSet->pCallText && pTable)
        pSet->pCallText->SetText(
            pTable->FormatMoney(m_llCallCost, MONEY_FORMAT_LONG, IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED));
    SetVisible(pSet->spCall, true);
    SetVisible(pSet->spFold, true);
    SetVisible(pSet->spCheck, false);
}

void CKtvPokerTablePlayerActionUIStateBase::HandleBetPossible(CKtvPokerTablePlayerActionUI* pPanel,
                                                              CKtvPokerDataTableState* pState,
                                                              const Amounts& vecAmounts, const Presets& vecPresets)
{
    libzarn::IStage* pStage = pPanel ? pPanel->GetStage() : nullptr;
    if (pStage)
        pStage->Lock();
    CKtvPokerTablePlayerBetUI* pBetUI = GetBetUI(pPanel);
    const STurn turn = MakeTurn(pPanel, pState);
    // Pot-limit tables fall back on the turn's own amounts when no complete configured row exists.
    // The qualified name selects this class's version of DefaultPresets even in a derived state.
    if (vecPresets.size() != kPresetCount && pBetUI && turn.bPotLimit)
        ApplyQuickButtons(pBetUI, CKtvPokerTablePlayerActionUIStateBase::DefaultPresets(turn, vecAmounts));
    const auto spHero = pState ? pState->GetLocalPlayerData() : nullptr;
    if (spHero && pPanel) {
        const int64_t llMot = spHero->GetMot();
        int64_t llAmount = m_llMinBetCost;
        if (pBetUI) {
            // The slider moves by one big blind or one small blind, depending on the shared user
            // setting.
            const int64_t llStep = IsSliderStepInBigBlinds() ? pState->GetBigBlind() : pState->GetSmallBlind();
            pBetUI->SetBetLimits(m_llMinBetCost, m_llMaxBetCost, llMot, llStep);
            if (vecPresets.size() == kPresetCount)
                ApplyQuickButtons(pBetUI, vecPresets);
            // Read after the limits are set, so the label follows the amount the control now
            // holds. A value of 0, or no control at all, leaves the minimum bet in place.
            if (const int64_t llValue = pBetUI->GetBetValue(); llValue != 0)
                llAmount = llValue;
        }
        // The label gets the hero's total for the street, not just the added chips: a bet of 200
        // with 50 already in is passed as 250.
        pPanel->UpdateBetButtonLabels(pState->GetTotalMot(), CKtvPokerTableBetAmounts::SaturatingAdd(llAmount, llMot),
                                      true);
        // Shown last, once limits, presets and label are filled in.
        if (pBetUI)
            pBetUI->Show(true);
    }
    if (pStage)
        pStage->Unlock();
}

} // namespace ktvpokerlib
