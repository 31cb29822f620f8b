// The tournament lobby view's changing information: status lines, buy-in with its breakdown, phase action, prize
// pool, the data panel, the players header and the next blinds countdown, all recomputed from the data store.

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;
using Str = TKtvString<char>;
using Helpers = ktvpokerlib::CKtvPokerLibHelpersCollection;

namespace {

// Call sites name the amount format by its plain number. The cast does not check that the number
// is a declared enumerator.
libzarn::ELIBZARNELOFORMATAMOUNT Kind(int nKind)
{
    return static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(nKind);
}

// Turns a number into text, unlike dbread::Int, which reads a number out of a variant. Taking 64
// bits lets one helper serve both int and int64_t values.
std::string Int(int64_t ll)
{
    return std::to_string(ll);
}

// A sum can overflow only when both operands have the same sign, so the sign of llB alone tells
// which limit to return. The maximum plus 1 stays at the maximum.
int64_t SaturatingAdd(int64_t llA, int64_t llB)
{
    int64_t llSum = 0;
    if (__builtin_add_overflow(llA, llB, &llSum))
        return llB > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return llSum;
}

// A difference overflows only with operands of opposite sign. A negative llB then means the result
// was too large, a positive one that it was too small.
int64_t SaturatingSub(int64_t llA, int64_t llB)
{
    int64_t llDiff = 0;
    if (__builtin_sub_overflow(llA, llB, &llDiff))
        return llB < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return llDiff;
}

// Accepts null and values that are not maps, so lookups can be nested without a test at each step:
// if "prize" is missing, asking it for "description" gives null too.
const CKtvVariant* Sub(const CKtvVariant* pMap, const char* pszKey)
{
    return pMap && pMap->GetType() == CKtvVariant::Type::MAP ? dbread::Find(*pMap, pszKey) : nullptr;
}

// An entry that exists but is an empty map or vector counts as absent. UpdateDataRebuyAddon uses
// this to tell real rebuy and add-on rules from empty ones.
bool HasSized(const CKtvVariant* pValue)
{
    if (!pValue)
        return false;
    if (pValue->GetType() == CKtvVariant::Type::MAP)
        return !pValue->AsMap().empty();
    return dbread::VectorSize(pValue) > 0;
}

} // namespace

// A negative time is raised to 0 before the cast, since as an unsigned value it would become an
// enormous timestamp.
Str CTalvekLobbyMttSpecific::DateText(int64_t llTimestamp) const
{
    return Helpers::FormatTimestampWithMonthAbbrev(static_cast<uint64_t>(llTimestamp < 0 ? 0 : llTimestamp),
                                                   m_arrMonths.data(), m_arrMonths.size(), m_nTimeZoneOffset, nullptr);
}

Str CTalvekLobbyMttSpecific::ClockText(int64_t llTimestamp)
{
    return ktvpokerlib::CDateTimeUtil::FormatTimestamp(llTimestamp, "%H:%M", true, false, false);
}

// Divides by the rate and drops the fraction: 1000 at a rate of 0.3 gives 3333. llOut is written
// on success alone, and as the amount is passed by value, the caller may use the same variable for
// both.
bool CTalvekLobbyMttSpecific::ConvertToNative(int64_t llAmount, double dRate, int64_t& llOut)
{
    // Zero, negative, infinite and not-a-number rates are refused before the division.
    if (!std::isfinite(dRate) || dRate <= 0.0)
        return false;
    const double dValue = std::trunc(static_cast<double>(llAmount) / dRate);
    // 2^63 is the first double past the range; anything at or beyond it cannot be held.
    if (!std::isfinite(dValue) || dValue >= 9223372036854775808.0 || dValue < -9223372036854775808.0)
        return false;
    llOut = static_cast<int64_t>(dValue);
    return true;
}

uint64_t CTalvekLobbyMttSpecific::GetBountyValueFromTourData()
{
    return dbread::UInt64(Sub(dbread::Find(m_dataStore, "bounty"), "value"));
}

// Recomputes every dynamic element from the data store and can be called again after each change.
// The helpers call KeyExists on the store without testing its type, so the map test here is their
// precondition and they should not be run without it.
void CTalvekLobbyMttSpecific::UpdateDynamicUI()
{
    if (m_nTournamentId == 0 || m_dataStore.GetType() != CKtvVariant::Type::MAP || m_dataStore.AsMap().empty() ||
        !m_pCurrentSet)
        return;
    UpdateStatusLines();
    UpdateBuyIn();
    UpdatePhaseAction();
    UpdatePrizePool();
    UpdateDataFirstGroup();
    UpdateDataRunningGroup();
    UpdatePlayersHeader();
}

void CTalvekLobbyMttSpecific::UpdateStatusLines()
{
    SetText(OBJ_RUNNING_LABEL, LocalizedText("scheduleNew.startTime"));
    SetText(OBJ_RUNNING_VALUE, DateText(dbread::Int64(dbread::Find(m_dataStore, "time"))));
    // An ended tournament gets fixed texts and skips the registration logic. An end time of 0 or
    // less leaves the value blank instead of printing a date.
    if (m_bTournamentEnded) {
        SetText(OBJ_TIME_LABEL, LocalizedText("schedule.ended"));
        const int64_t llEnded = dbread::Int64(dbread::Find(m_dataStore, "tournamentEnded"));
        SetText(OBJ_TIME_VALUE, llEnded > 0 ? DateText(llEnded) : Str());
        return;
    }
    Str strLabel, strValue;
    bool bTouched = false;
    // The texts now on screen are the starting values, because GetTournamentStatusValues leaves
    // its outputs alone when no status applies. Starting from blanks would wipe the lines in that
    // case.
    if (libzarn::ITextField* pLabel = Text(OBJ_TIME_LABEL))
        strLabel = pLabel->GetText();
    if (libzarn::ITextField* pValue = Text(OBJ_TIME_VALUE))
        strValue = pValue->GetText();
    const Str strLabelBefore = strLabel, strValueBefore = strValue;
    GetTournamentStatusValues(m_dataStore, strLabel, strValue);
    bTouched = strLabel != strLabelBefore || strValue != strValueBefore;
    // The fields are written only when a text differs from what they already show.
    if (bTouched) {
        SetText(OBJ_TIME_LABEL, strLabel);
        SetText(OBJ_TIME_VALUE, strValue);
    }
}

// The checks run in order: once the start is reached, late registration or closed; before the
// opening, a countdown or clock time; between opening and start, the closing time if there is one.
// A record without "time", or without a closing time in that last stretch, leaves both outputs
// unchanged.
void CTalvekLobbyMttSpecific::GetTournamentStatusValues(const CKtvVariant& record, Str& strLabel, Str& strValue)
{
    const CKtvVariant* pTime = dbread::Find(record, "time");
    if (!pTime)
        return;
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    const int64_t llStart = dbread::Int64(pTime);
    const CKtvVariant* pCloses = dbread::Find(record, "registrationCloses");
    // A record that does not mention "entryAllowed" counts as allowing entry.
    const bool bEntry = dbread::Bool(dbread::Find(record, "entryAllowed"), true);
    auto fnLateOrClosed = [&]() {
        // The closing second itself still counts as open. A missing closing time or refused entry
        // gives the closed text with no value.
        if (pCloses && dbread::Int64(pCloses) >= llNow && bEntry) {
            strLabel = m_arrTexts[TXT_LATE_REG_ENDS];
            strValue = ClockText(dbread::Int64(pCloses));
        } else {
            strLabel = m_arrTexts[TXT_REG_CLOSED];
            strValue = "";
        }
    };
    if (llNow >= llStart) {
        fnLateOrClosed();
        return;
    }
    if (const CKtvVariant* pOpens = dbread::Find(record, "registrationOpens"); pOpens && llNow < dbread::Int64(pOpens)) {
        // The opening lies in the future here, so the difference is positive, and saturating keeps
        // it so for extreme times. That is what makes the unsigned comparison with the threshold
        // below valid.
        const int64_t llLeft = SaturatingSub(dbread::Int64(pOpens), llNow);
        // The comparison is strict: with exactly the threshold left, the clock time is shown and
        // not the countdown.
        if (static_cast<uint64_t>(llLeft) < m_nCountdownThreshold) {
            strLabel = m_arrTexts[TXT_REG_STARTS_IN];
            // The helper takes an int, so a longer wait is capped at INT_MAX before the cast.
            Helpers::FormatTournamentTimeDuration(static_cast<int>(std::min<int64_t>(llLeft, INT_MAX)),
                                                  m_arrTexts[TXT_HOURS], m_arrTexts[TXT_MINUTES], strValue);
        } else {
            strLabel = m_arrTexts[TXT_REG_STARTS];
            strValue = ClockText(dbread::Int64(pOpens));
        }
        return;
    }
    if (pCloses)
        fnLateOrClosed();
}

void CTalvekLobbyMttSpecific::UpdateBuyIn()
{
    const int64_t llBuyIn = dbread::Int64(dbread::Find(m_dataStore, "buyIn"));
    SetText(OBJ_BUY_IN, llBuyIn != 0 && m_spFormatter ? m_spFormatter->FormatEuro(llBuyIn, Kind(0))
                                                      : LocalizedText("schedule.freeroll"));
    UpdateBuyInBreakdown(llBuyIn);
}

// Splits the buy-in into parts that add up to it again. A buy-in of 1000 with rake 100 and bounty
// 400 gives 500 + 400 + 100, without a bounty 900 + 100. A zero buy-in, a missing rake or no
// formatter hides the line.
void CTalvekLobbyMttSpecific::UpdateBuyInBreakdown(int64_t llBuyIn)
{
    const CKtvVariant* pRake = dbread::Find(m_dataStore, "rake");
    if (llBuyIn == 0 || !pRake || !m_spFormatter) {
        SetShown(OBJ_BUY_IN_RAKE, false);
        return;
    }
    const bool bBounty = m_dataStore.KeyExists(ktvpokerlib::IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_TAG_BOUNTY);
    int64_t llRake = dbread::Int64(pRake);
    // The bounty arrives unsigned and is capped before the cast, as a value above INT64_MAX would
    // turn negative.
    int64_t llBountyValue = static_cast<int64_t>(std::min<uint64_t>(GetBountyValueFromTourData(), INT64_MAX));
    const Str strJurisdiction = m_pTokenData ? m_pTokenData->GetJurisdiction() : Str();
    const Str strCurrency = m_pBalance ? m_pBalance->GetCurrency() : Str();
    // Native amounts need the jurisdiction and its own currency together. Any other pairing, such
    // as "SE" with "DKK", is shown in euros.
    const bool bNative = (strJurisdiction == "SE" && strCurrency == "SEK") ||
                         (strJurisdiction == "DK" && strCurrency == "DKK");
    auto fnFormat = [this, bNative](int64_t ll) {
        return std::string((bNative ? m_spFormatter->FormatNative(ll, Kind(1), "") : m_spFormatter->FormatEuro(ll, Kind(1)))
                               .c_str());
    };
    if (bNative) {
        // m_pBalance needs no null test here: bNative requires a currency that only an existing
        // balance can have supplied.
        const double dRate = m_pBalance->GetCurrencyRate();
        // A rate that is not a finite positive number, or amounts out of range, hide the breakdown.
        if (!ConvertToNative(llBuyIn, dRate, llBuyIn) || !ConvertToNative(llRake, dRate, llRake) ||
            !ConvertToNative(llBountyValue, dRate, llBountyValue)) {
            SetShown(OBJ_BUY_IN_RAKE, false);
            return;
        }
    }
    // The net part is derived after the conversion, not converted by itself. Each converted amount
    // loses its own fraction, and taking the remainder keeps the printed parts adding up to the
    // converted buy-in.
    const int64_t llNet = SaturatingSub(llBuyIn, llRake);
    const std::string strText = bBounty ? "(" + fnFormat(SaturatingSub(llNet, llBountyValue)) + " + " +
                                              fnFormat(llBountyValue) + " + " + fnFormat(llRake) + ")"
                                        : "(" + fnFormat(llNet) + " + " + fnFormat(llRake) + ")";
    SetText(OBJ_BUY_IN_RAKE, strText.c_str());
    SetShown(OBJ_BUY_IN_RAKE, true);
}

// The container is shown for a tournament that leads to a phase two or is one itself. When both
// flags are set the target decides the text, in step with OnPhaseActionClicked.
void CTalvekLobbyMttSpecific::UpdatePhaseAction()
{
    if (m_bHasPhaseTwoTarget || m_bIsPhaseTwo) {
        SetText(OBJ_PHASE_TEXT, ConfiguredText(m_bHasPhaseTwoTarget ? m_pLangOpenPhase2Lobby : m_pLangShowPhase1s));
        SetShown(OBJ_PHASE_CONTAINER, true);
    } else {
        SetShown(OBJ_PHASE_CONTAINER, false);
    }
}

// For a bounty tournament the main value is the prize pool plus all bounties, whether or not the
// layout has the detailed line. A pool of 5000 with bounties of 3000 shows 8000 as the value and
// the two parts in the detailed line.
void CTalvekLobbyMttSpecific::UpdatePrizePool()
{
    const bool bBounty = m_dataStore.KeyExists(ktvpokerlib::IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_TAG_BOUNTY);
    const bool bJpt = m_pTournaments && m_pTournaments->IsJPPKOTournament(m_nTournamentId);
    const CKtvVariant* pPool = dbread::Find(m_dataStore, "prizePool");
    int64_t llPool = dbread::Int64(pPool);
    // Formatted before the bounties are added to llPool, because the detailed line lists the pool
    // on its own.
    const Str strPool = pPool && m_spFormatter ? m_spFormatter->FormatEuro(llPool, Kind(1)) : Str();
    if (Object(OBJ_PRIZE_DETAILED)) {
        if (bBounty && m_spFormatter) {
            const CKtvVariant* pBounties = dbread::Find(m_dataStore, "totalBountyPrizes");
            const int64_t llBounties = dbread::Int64(pBounties);
            const Str strBounties = pBounties ? m_spFormatter->FormatEuro(llBounties, Kind(1))
                                              : m_spFormatter->FormatEuro(0, Kind(0));
            llPool = SaturatingAdd(llPool, llBounties);
            const std::string strText = std::string("(") + strPool.c_str() + " + " + strBounties.c_str() + " " +
                                        ConfiguredText(bJpt ? m_pLangBountyEstimated : m_pLangBountyDefault).c_str() +
                                        ")";
            SetText(OBJ_PRIZE_DETAILED, strText.c_str());
            SetShown(OBJ_PRIZE_DETAILED, true);
        } else {
            SetShown(OBJ_PRIZE_DETAILED, false);
        }
    } else if (bBounty) {
        // Without the detailed line the sum still has to be made here, or the main value would
        // lack the bounties.
        llPool = SaturatingAdd(llPool, dbread::Int64(dbread::Find(m_dataStore, "totalBountyPrizes")));
    }
    if (Object(OBJ_PRIZE_LABEL)) {
        SetText(OBJ_PRIZE_LABEL, ConfiguredText(bJpt ? m_pLangPrizePoolEstimated : m_pLangPrizePoolDefault));
        SetText(OBJ_BOUNTY_LABEL, ConfiguredText(bJpt ? m_pLangBountyAverageStarting : m_pLangBountyDefault));
    }
    // strPool still holds the pool alone, which is the whole amount when there is no bounty. It is
    // blank when the record has no "prizePool".
    SetText(OBJ_PRIZE_VALUE, bBounty && m_spFormatter ? m_spFormatter->FormatEuro(llPool, Kind(1)) : strPool);
}

// A phase two tournament keeps just the seats and the level time from this group and hides the
// other containers. For any other, the rebuy, bounty and level time parts are filled by their own
// methods.
void CTalvekLobbyMttSpecific::UpdateDataFirstGroup()
{
    // A record without "seats" is shown as 6.
    SetText(OBJ_SEATS, Int(dbread::Int(dbread::Find(m_dataStore, "seats"), 6)).c_str());
    if (m_bIsPhaseTwo) {
        for (eObject e : {OBJ_C_STARTING_STACK, OBJ_C_LATE_REG_LEVELS, OBJ_C_PLAYERS_MIN_MAX, OBJ_C_REBUY, OBJ_C_ADDON,
                          OBJ_C_REBUY_ADDON_LEVELS, OBJ_C_BOUNTY, OBJ_C_ENDS_AFTER_LEVEL, OBJ_C_PHASE2_STARTS})
            SetShown(e, false);
        UpdateLevelUpTime();
        return;
    }
    if (Object(OBJ_C_STARTING_STACK) && Text(OBJ_STARTING_STACK)) {
        SetShown(OBJ_C_STARTING_STACK, true);
        const CKtvVariant* pStack = dbread::Find(m_dataStore, "stack");
        if (pStack && m_spFormatter)
            SetText(OBJ_STARTING_STACK, m_spFormatter->FormatCredits(dbread::Int64(pStack), Kind(1)));
        // Only the text is hidden when the stack is missing; its container stays visible.
        SetShown(OBJ_STARTING_STACK, pStack != nullptr);
    }
    const Str strNa = LocalizedText("common.text.notAvailableAbbrev");
    const CKtvVariant* pRules = dbread::Find(m_dataStore, "rebuyRules");
    const CKtvVariant* pLateLevels = Sub(pRules, "lateRegistrationLevels");
    const CKtvVariant* pCloses = dbread::Find(m_dataStore, "registrationCloses");
    // Both the level count and the closing time are needed, otherwise the not available text is
    // shown. The pointer from c_str() stays valid for the call because the joined string lives
    // until the end of the full statement.
    SetText(OBJ_LATE_REG_LEVELS, pLateLevels && pCloses
                                     ? (Int(dbread::Int(pLateLevels)) + " " +
                                        LocalizedText("tournamentDetails.levels").c_str() + " - " +
                                        ClockText(dbread::Int64(pCloses)).c_str())
                                           .c_str()
                                     : strNa);
    SetShown(OBJ_C_LATE_REG_LEVELS, true);
    const CKtvVariant* pMin = dbread::Find(m_dataStore, "minimumPlayers");
    const CKtvVariant* pMax = dbread::Find(m_dataStore, "maximumPlayers");
    // Limits of 2 and 500 read "2/500". A missing minimum is written as a dash, giving "- /500",
    // and a missing maximum as a symbol of its own.
    SetText(OBJ_PLAYERS_MIN_MAX, ((pMin ? Int(dbread::Int(pMin)) : std::string("- ")) + "/" +
                                  (pMax ? Int(dbread::Int(pMax)) : std::string("\xE2\x88\x9E")))
                                     .c_str());
    SetShown(OBJ_C_PLAYERS_MIN_MAX, true);
    UpdateDataRebuyAddon();
    UpdateDataBountyOrPhase();
    UpdateLevelUpTime();
}

// Fills three cells from "rebuyRules": rebuys, add-on and the levels in which they are offered.
// Each cell stays visible and falls back to the not available text, so the panel keeps its shape.
void CTalvekLobbyMttSpecific::UpdateDataRebuyAddon()
{
    const Str strNa = LocalizedText("common.text.notAvailableAbbrev");
    const CKtvVariant* pRules = dbread::Find(m_dataStore, "rebuyRules");
    const CKtvVariant* pRebuys = Sub(pRules, "rebuys");
    const CKtvVariant* pAddon = Sub(pRules, "addon");
    const bool bRebuy = HasSized(pRebuys);
    const bool bAddon = HasSized(pAddon);
    // Cost is a euro amount and chips are credits, so they go through different formatters. Either
    // may be missing, and without a formatter the result is empty.
    auto fnCostChips = [this](const CKtvVariant* pEntry) {
        std::string str;
        if (!m_spFormatter)
            return str;
        if (const CKtvVariant* pCost = Sub(pEntry, "cost"))
            str += std::string(m_spFormatter->FormatEuro(dbread::Int64(pCost), Kind(1)).c_str()) + ", ";
        if (const CKtvVariant* pChips = Sub(pEntry, "chips"))
            str += m_spFormatter->FormatCredits(dbread::Int64(pChips), Kind(1)).c_str();
        return str;
    };
    if (bRebuy) {
        const CKtvVariant* pTaken = dbread::Find(m_dataStore, "__heroPlayerRebuysTaken");
        // A limit of 0, stored as such, means no limit and is printed as the symbol instead of a
        // number.
        const int nLimit = dbread::Int(Sub(pRebuys, "rebuyLimit"));
        SetText(OBJ_REBUY, ((pTaken ? Int(dbread::Int(pTaken)) : std::string("0")) + "/" +
                            (nLimit != 0 ? Int(nLimit) : std::string("\xE2\x88\x9E")) + " (" + fnCostChips(pRebuys) + ")")
                               .c_str());
    } else {
        SetText(OBJ_REBUY, strNa);
    }
    SetShown(OBJ_C_REBUY, true);
    if (bAddon) {
        const CKtvVariant* pTaken = dbread::Find(m_dataStore, "__heroPlayerAddonsTaken");
        // The add-on limit is fixed at 1 in the text and not read from the rules.
        SetText(OBJ_ADDON,
                ((pTaken ? Int(dbread::Int(pTaken)) : std::string("0")) + "/1 (" + fnCostChips(pAddon) + ")").c_str());
    } else {
        SetText(OBJ_ADDON, strNa);
    }
    SetShown(OBJ_C_ADDON, true);
    if (bRebuy || bAddon) {
        // Rebuy levels are a range from level 1, the add-on a single level. Rebuys up to level 6
        // with an add-on at 7 read "1-6/7". A side that is absent or has a level below 1 becomes a
        // dash, as in "- /7" or "1-6/ -".
        std::string str;
        if (bRebuy && dbread::Int(Sub(pRebuys, "levels")) >= 1)
            str = "1-" + Int(dbread::Int(Sub(pRebuys, "levels")));
        if (str.empty())
            str = "- ";
        str += "/";
        str += bAddon && dbread::Int(Sub(pAddon, "levels")) >= 1 ? Int(dbread::Int(Sub(pAddon, "levels"))) : " -";
        SetText(OBJ_REBUY_ADDON_LEVELS, str.c_str());
    } else {
        SetText(OBJ_REBUY_ADDON_LEVELS, strNa);
    }
    SetShown(OBJ_C_REBUY_ADDON_LEVELS, true);
}

// A tournament leading to a phase two shows the level it ends after and the start of its target in
// place of the bounty, so the bounty cell is hidden and the method returns early.
void CTalvekLobbyMttSpecific::UpdateDataBountyOrPhase()
{
    if (m_bHasPhaseTwoTarget) {
        SetText(OBJ_ENDS_AFTER_LEVEL, Int(m_nLastPlayedLevel).c_str());
        SetShown(OBJ_C_ENDS_AFTER_LEVEL, true);
        CKtvVariant target;
        // The id is tested to be positive before it is cast to unsigned. The target's record is
        // read into a local variant, so m_dataStore stays untouched.
        if (m_pTournaments && m_llTargetTournament > 0 &&
            m_pTournaments->GetTournamentData(static_cast<uint64_t>(m_llTargetTournament), target) &&
            target.GetType() == CKtvVariant::Type::MAP) {
            const int64_t llTime = dbread::Int64(dbread::Find(target, "time"));
            if (llTime > 0) {
                SetText(OBJ_PHASE2_STARTS, DateText(llTime));
                SetShown(OBJ_C_PHASE2_STARTS, true);
            }
        }
        SetShown(OBJ_C_BOUNTY, false);
        return;
    }
    if (!Object(OBJ_C_BOUNTY) || !Text(OBJ_BOUNTY_VALUE))
        return;
    if (m_dataStore.KeyExists(ktvpokerlib::IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_TAG_BOUNTY)) {
        const CKtvVariant* pBounty = dbread::Find(m_dataStore, "bounty");
        const CKtvVariant* pValue = Sub(pBounty, "value");
        std::string str = pValue && m_spFormatter ? m_spFormatter->FormatEuro(dbread::Int64(pValue), Kind(1)).c_str() : "";
        if (const CKtvVariant* pProgressive = Sub(pBounty, "progressive")) {
            // "progressive" is subtracted from 1 to get the share that is printed: 0.25 gives 0.75
            // and reads "(75%)". Adding 0.5 before floor rounds to the nearest percent.
            const double dShare = 1.0 - dbread::Double(pProgressive);
            // Testing for a finite share keeps the cast to an integer defined. A share of 0 or
            // less prints no percentage, and one above 1 is capped at 100%.
            if (std::isfinite(dShare) && dShare > 0.0)
                str += " (" + Int(static_cast<int64_t>(std::floor(std::min(dShare, 1.0) * 100.0 + 0.5))) + "%)";
        }
        SetText(OBJ_BOUNTY_VALUE, str.c_str());
    } else {
        SetText(OBJ_BOUNTY_VALUE, LocalizedText("common.text.notAvailableAbbrev"));
    }
    SetShown(OBJ_C_BOUNTY, true);
}

// Shows one length, or the span from the shortest to the longest. A normal length of 10 with
// exceptions of 5 and 15 gives a span of 5 to 15.
void CTalvekLobbyMttSpecific::UpdateLevelUpTime()
{
    if (!Text(OBJ_LEVEL_UP_TIME))
        return;
    // The starting values are the far ends of int, so the first length met replaces both.
    int nMin = INT_MAX, nMax = INT_MIN;
    if (const CKtvVariant* pLength = dbread::Find(m_dataStore, "levelLength"))
        nMin = nMax = dbread::Int(pLength);
    const CKtvVariant* pUnits = dbread::Find(m_dataStore, "levelTimeUnits");
    // A record without units counts as being in seconds.
    const bool bSeconds = !pUnits || dbread::String(pUnits) == "seconds";
    if (const CKtvVariant* pExceptions = dbread::Find(m_dataStore, "levelExceptions"); dbread::IsVector(pExceptions))
        for (const auto& spException : pExceptions->AsVector())
            if (spException && dbread::VectorSize(spException.get()) >= 2) {
                // An exception holds its length at index 1, the same place LengthOfRow reads it
                // from in the blinds list.
                const int nLength = dbread::Int(dbread::At(*spException, 1));
                nMin = std::min(nMin, nLength);
                nMax = std::max(nMax, nLength);
            }
    // 91 equals SECONDS_IN_MINUTES_THRESHOLD in the blinds list. Keep the two alike, or the same
    // level length could be written in seconds in one place and in minutes in the other.
    SetText(OBJ_LEVEL_UP_TIME, nMin == nMax ? Helpers::GetTournamentLevelLengthString(nMin, bSeconds, m_pLocalizer, 91)
                                            : Helpers::GetTournamentLevelLengthString(nMin, nMax, bSeconds,
                                                                                      m_pLocalizer, 91));
    SetShown(OBJ_LEVEL_UP_TIME, true);
}

// Fills the figures that change during play. Most of them need both the running status and their
// own value in the record. Texts are generally left alone when the element is about to be hidden.
void CTalvekLobbyMttSpecific::UpdateDataRunningGroup()
{
    const Str strStatus = dbread::String(dbread::Find(m_dataStore, "tournamentStatus"));
    // The key test matters: a record without a status would otherwise pass both text comparisons
    // and count as running.
    const bool bRunning = m_dataStore.KeyExists("tournamentStatus") && strStatus != "ENDED" && strStatus != "NOT_STARTED";
    const CKtvVariant* pLeft = dbread::Find(m_dataStore, "playersleft");
    if (pLeft) {
        // Position 12 with 80 players left of 200 reads "12/80 (200)". Without a known position it
        // is "80 (200)", and without "count" the brackets are left out.
        std::string str = m_nHeroPosition > 0 ? Int(m_nHeroPosition) + "/" : std::string();
        str += Int(dbread::Int(pLeft));
        if (const CKtvVariant* pCount = dbread::Find(m_dataStore, "count"))
            str += " (" + Int(dbread::Int(pCount)) + ")";
        SetText(OBJ_RANK, str.c_str());
    }
    SetShown(OBJ_RANK, pLeft != nullptr);
    const CKtvVariant* pRules = dbread::Find(m_dataStore, "rebuyRules");
    SetText(OBJ_REBUYS_DONE, Int(dbread::Int(dbread::Find(m_dataStore, "rebuysTaken"))).c_str());
    // The counter's visibility follows from whether the rules mention rebuys, not from how many
    // were taken, so a count of 0 is shown too. Add-ons work the same way.
    SetShown(OBJ_REBUYS_DONE, Sub(pRules, "rebuys") != nullptr);
    SetText(OBJ_ADDONS_DONE, Int(dbread::Int(dbread::Find(m_dataStore, "addonsTaken"))).c_str());
    SetShown(OBJ_ADDONS_DONE, Sub(pRules, "addon") != nullptr);
    const int nLevel = dbread::Int(dbread::Find(m_dataStore, "level"));
    if (nLevel >= 1)
        SetText(OBJ_CURRENT_LEVEL, Int(nLevel).c_str());
    SetShown(OBJ_CURRENT_LEVEL, nLevel >= 1 && bRunning);
    // Called whatever the status is, since that method makes its own choice for ended and not yet
    // started tournaments.
    UpdateNextBlindsUI();
    if (bRunning && m_spFormatter) {
        std::string str;
        const int64_t llSb = dbread::Int64(dbread::Find(m_dataStore, "sb"));
        // Each part is optional. Blinds of 50 and 100 with an ante of 10 read "50/100 (10)" before
        // credit formatting, and an ante of 0 leaves out the brackets.
        if (llSb > 0)
            str += std::string(m_spFormatter->FormatCredits(llSb, Kind(4)).c_str()) + "/";
        if (const CKtvVariant* pBb = dbread::Find(m_dataStore, "bb"))
            str += m_spFormatter->FormatCredits(dbread::Int64(pBb), Kind(4)).c_str();
        const int64_t llAnte = dbread::Int64(dbread::Find(m_dataStore, "ante"));
        if (llAnte > 0)
            str += std::string(" (") + m_spFormatter->FormatCredits(llAnte, Kind(4)).c_str() + ")";
        SetText(OBJ_CURRENT_BLINDS, str.c_str());
    }
    SetShown(OBJ_CURRENT_BLINDS, bRunning);
    const CKtvVariant* pPaid = dbread::Find(m_dataStore, "placesPaid");
    bool bPayJump = false;
    if (bRunning && pPaid && pLeft) {
        const int nPaid = dbread::Int(pPaid), nLeft = dbread::Int(pLeft);
        Str strPrize;
        // While more players remain than places are paid, the prize of the last paid place is
        // shown with the number who must still go out: 10 paid and 13 left gives place 10 and
        // "(3)". Once all are in the money, the prize for the current number left is shown, so
        // with 8 left it is that of place 8.
        if (nPaid < nLeft) {
            BuildPrizeForPositionString(nPaid, strPrize);
            // The subtraction is widened to 64 bits so that extreme values cannot overflow an int.
            SetText(OBJ_PAY_JUMP, (std::string(strPrize.c_str()) + " (" + Int(int64_t{nLeft} - nPaid) + ")").c_str());
        } else if (nLeft >= 0) {
            BuildPrizeForPositionString(nLeft, strPrize);
            SetText(OBJ_PAY_JUMP, strPrize);
        }
        bPayJump = true;
    }
    SetShown(OBJ_PAY_JUMP, bPayJump);
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    const int64_t llBreak = dbread::Int64(dbread::Find(m_dataStore, "nextBreak"));
    // A break time that has passed, or a missing one, hides the field, so the countdown does not
    // run below zero.
    const bool bBreak = bRunning && llBreak > llNow;
    if (bBreak) {
        Str strLeft;
        Helpers::FormatTournamentTimeDuration(static_cast<int>(std::min<int64_t>(SaturatingSub(llBreak, llNow), INT_MAX)),
                                              m_arrTexts[TXT_HOURS], m_arrTexts[TXT_MINUTES], strLeft);
        SetText(OBJ_NEXT_BREAK, (std::string("<") + strLeft.c_str()).c_str());
    }
    SetShown(OBJ_NEXT_BREAK, bBreak);
    const int nTables = dbread::Int(dbread::Find(m_dataStore, "tablecount"));
    if (bRunning && nTables >= 1)
        SetText(OBJ_TABLES_COUNT, Int(nTables).c_str());
    SetShown(OBJ_TABLES_COUNT, bRunning && nTables >= 1);
    const CKtvVariant* pPrizes = dbread::Find(m_dataStore, "prizes");
    const bool bPrizes = dbread::VectorSize(pPrizes) > 0;
    // The first element of "prizes" is taken as the first prize, so the order of the list matters.
    // The nested lookups let an entry without a prize or description pass as null.
    if (bPrizes)
        SetText(OBJ_FIRST_PRIZE, dbread::String(Sub(Sub(dbread::At(*pPrizes, 0), "prize"), "description")));
    SetShown(OBJ_FIRST_PRIZE, bPrizes);
    UpdateDataStacks();
}

void CTalvekLobbyMttSpecific::UpdateDataStacks()
{
    // Without a formatter the method leaves before touching any field, so neither texts nor
    // visibility change.
    if (!m_spFormatter)
        return;
    const int64_t llChips = dbread::Int64(dbread::Find(m_dataStore, "chipsinplay"));
    if (llChips >= 1)
        SetText(OBJ_CHIPS_IN_PLAY, m_spFormatter->FormatCredits(llChips, Kind(1)));
    SetShown(OBJ_CHIPS_IN_PLAY, llChips >= 1);
    // The three stack sizes share one path and differ in field, key and read width. A value below
    // 1 leaves the text empty, and an empty text hides the field, so a missing stack is not shown
    // as 0.
    for (const auto& [eText, pszKey, bWide] : {std::tuple{OBJ_STACK_MAX, "maxstack", true},
                                                std::tuple{OBJ_STACK_AVG, "avgstack", false},
                                                std::tuple{OBJ_STACK_MIN, "minstack", false}}) {
        const CKtvVariant* pValue = dbread::Find(m_dataStore, pszKey);
        const int64_t llValue = bWide ? dbread::Int64(pValue) : dbread::Int(pValue);
        Str strText;
        // The stack is rounded before it is formatted; the total of chips in play above is not.
        if (llValue >= 1)
            strText = m_spFormatter->FormatCredits(Helpers::RoundChipsStackSizeValue(llValue), Kind(1));
        SetText(eText, strText);
        SetShown(eText, !strText.empty());
    }
}

// Once the tournament has ended, the chips column serves as the payout column: it gets a new
// heading and takes a layout weight of 1, while the projection and level headings are hidden.
void CTalvekLobbyMttSpecific::UpdatePlayersHeader()
{
    const bool bBounty = m_dataStore.KeyExists(ktvpokerlib::IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_TAG_BOUNTY);
    const bool bJpt = m_pTournaments && m_pTournaments->IsJPPKOTournament(m_nTournamentId);
    SetShown(OBJ_HEADER_BOUNTY, bBounty);
    SetShown(OBJ_HEADER_PROJECTION, !m_bTournamentEnded);
    if (libzarn::IDisplayObject* pChips = Object(OBJ_HEADER_CHIPS); pChips && pChips->GetLayoutParams()) {
        // The current parameters are copied, changed in one value and set back, so the column's
        // other layout settings survive.
        libzarn::CLayoutParams params = *pChips->GetLayoutParams();
        params.m_fWeight = m_bTournamentEnded ? 1.0f : 0.0f;
        pChips->SetLayoutParams(params);
    }
    SetShown(OBJ_HEADER_LEVEL, !m_bTournamentEnded && bJpt);
    if (libzarn::ITextField* pText = Text(OBJ_HEADER_CHIPS_TEXT))
        pText->SetTextLangId(m_bTournamentEnded ? "tournamentDetails.payout" : "tournamentDetails.chips");
}

// Finds the prize entry whose range holds the position, both ends included: first 4 and last 6
// cover places 4, 5 and 6. The first match wins. When nothing matches, strOut is left unchanged
// and the result is false.
bool CTalvekLobbyMttSpecific::BuildPrizeForPositionString(int nPosition, Str& strOut)
{
    const CKtvVariant* pPrizes = dbread::Find(m_dataStore, "prizes");
    if (nPosition < 0 || !dbread::IsVector(pPrizes))
        return false;
    for (const auto& spEntry : pPrizes->AsVector()) {
        // Null or malformed entries are skipped so that one of them does not end the search.
        if (!dbread::IsMap(spEntry.get()))
            continue;
        const int64_t llFirst = dbread::Int64(dbread::Find(*spEntry, "first"));
        const int64_t llLast = dbread::Int64(dbread::Find(*spEntry, "last"));
        if (llFirst <= nPosition && nPosition <= llLast) {
            strOut = dbread::String(Sub(dbread::Find(*spEntry, "prize"), "description"));
            return true;
        }
    }
    return false;
}

// Tries three sources in turn: an ended or cancelled tournament hides the field, a next level with
// a time gives a countdown with its blinds, and otherwise the first entry of "levels" gives blinds
// without a time.
void CTalvekLobbyMttSpecific::UpdateNextBlindsUI()
{
    libzarn::ITextField* pText = Text(OBJ_NEXT_BLINDS);
    if (!pText)
        return;
    const Str strStatus = dbread::String(dbread::Find(m_dataStore, "tournamentStatus"));
    if (strStatus == "ENDED" || strStatus == "CANCELLED") {
        // The timer is stopped along with hiding the field, since no countdown is left to refresh.
        StartNextBlindsTimer(false);
        SetShown(OBJ_NEXT_BLINDS, false);
        return;
    }
    auto fnCredits = [this](const CKtvVariant* pValue) {
        return std::string(m_spFormatter ? m_spFormatter->FormatCredits(dbread::Int64(pValue), Kind(4)).c_str() : "");
    };
    const CKtvVariant* pNext = dbread::Find(m_dataStore, "nextLevel");
    const CKtvVariant* pTime = Sub(pNext, "time");
    // A time of 0 is treated like a missing one and falls through to the level list. Otherwise the
    // remaining time takes the first line of the text and the blinds the second.
    if (pTime && dbread::Int64(pTime) != 0) {
        std::string str = std::string(ktvpokerlib::CDateTimeUtil::FormatTimeLeftTo(dbread::Int64(pTime), false).c_str()) + "\n";
        if (const CKtvVariant* pSb = Sub(pNext, "sb"))
            str += fnCredits(pSb) + "/";
        if (const CKtvVariant* pBb = Sub(pNext, "bb"))
            str += fnCredits(pBb);
        // In "nextLevel" the ante lies beside the blinds, whereas in the entries of "levels" it
        // sits under "profile". The two lookups are not interchangeable.
        if (const CKtvVariant* pAnte = Sub(pNext, "ante"); dbread::Int64(pAnte) > 0)
            str += " (" + fnCredits(pAnte) + ")";
        pText->SetText(str.c_str());
        SetShown(OBJ_NEXT_BLINDS, true);
        return;
    }
    const CKtvVariant* pLevels = dbread::Find(m_dataStore, "levels");
    // A record without "levels" keeps the field visible but blank, while a list that is there and
    // empty hides it below.
    if (!pLevels) {
        pText->SetText("");
        SetShown(OBJ_NEXT_BLINDS, true);
        return;
    }
    if (dbread::VectorSize(pLevels) == 0) {
        SetShown(OBJ_NEXT_BLINDS, false);
        return;
    }
    const CKtvVariant* pFirst = dbread::At(*pLevels, 0);
    std::string str;
    if (const CKtvVariant* pSb = Sub(pFirst, "sb"))
        str += fnCredits(pSb) + "/";
    if (const CKtvVariant* pBb = Sub(pFirst, "bb"))
        str += fnCredits(pBb);
    // Reads the ante from the same place as FillRow in the blinds list. The nested lookup covers a
    // missing profile, and an ante of 0 or less adds nothing.
    if (const CKtvVariant* pAnte = Sub(Sub(pFirst, "profile"), "ante"); dbread::Int64(pAnte) > 0)
        str += "(" + fnCredits(pAnte) + ")";
    pText->SetText(str.c_str());
    SetShown(OBJ_NEXT_BLINDS, true);
}
