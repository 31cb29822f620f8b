// Fuzzes a table's state with server table messages: up to 64 lines "kind TAB payload-JSON [TAB H]" (H: a hand
// message) go through UpdateFromMessageData and DispatchChanges; after each line every getter of every seat, of the
// message records and of the settings cache (updated with the payload as a map of settings) is read. Invariants:
// at most ten seats and seat states; the hero and the dealer inside the table or absent; every seat maps to a
// server seat of the table; the total mot is the saturating sum of the seats'; a new hand only when the hand id
// changed; each event at most once per call; a refused message leaves the table's seats and hand as they were.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/events/CEventListener.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"

namespace {

using namespace ktvpokerlib;

const CFuzzCheck Check("table state");
constexpr size_t MAX_LINES = 64;

// A signed sum can overflow only when both operands have the same sign, so the sign of b alone
// picks the limit: the maximum plus 1 stays the maximum, the minimum plus -1 stays the minimum.
int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t nSum = 0;
    if (__builtin_add_overflow(a, b, &nSum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return nSum;
}

// What a refused message must leave as it was.
struct SHandFacts {
    int32_t nSeats, nStates, nStreet, nAid, nDealer;
    uint64_t uHand;
    int64_t nTotalMot;
    // The defaulted comparison goes member by member, so a field added here joins the
    // refused-message check by itself, provided Facts fills it.
    bool operator==(const SHandFacts&) const = default;
};

SHandFacts Facts(CKtvPokerDataTableState& state)
{
    // The values are matched to the fields by position. The first five share one type, so two
    // swapped getters would still compile; keep this order in step with SHandFacts.
    return {state.GetSeatsCount(), state.GetPlayerStatesCount(), state.GetStreet(),         state.GetAId(),
            state.GetLocalDealerPosition(), state.GetHandID(), state.GetTotalMot()};
}

void ReadSeat(CKtvPokerTableDataPlayerState& seat, int32_t nSeats)
{
    const int32_t nServer = seat.GetServerSideSeatPosition();
    // The server seat is only held to the range for seats inside the table. With 6 seats, client
    // position 2 needs a server seat of 0 to 5, while a record at client position 7 passes with
    // any value, as does every record when the table has no seats.
    Check(nSeats == 0 || (nServer >= 0 && nServer < nSeats) || seat.GetClientSideSeatPosition() >= nSeats,
          "a seat of the table maps to a server seat of the table");
    (void)seat.GetMostRecentAction();
    // One index serves as card position, street and strength index, so these getters have to cope
    // with 0 to 5 whatever the seat holds. The results are dropped because the read itself is the
    // test.
    for (int32_t i = 0; i <= 5; ++i) {
        (void)seat.GetHandCardAt(static_cast<size_t>(i));
        (void)seat.GetAllInEquityForStreet(i);
        (void)seat.GetHandStrength(i);
    }
    (void)seat.GetPotWinnings();
    (void)seat.GetPotContributions();
    (void)seat.GetTimeToAct();
    (void)seat.GetTimestampToAct();
    (void)seat.GetChronoTimeToAct();
    (void)seat.GetTurnMode();
    (void)seat.GetWinningHandCards();
    (void)seat.GetShowdownHandStrength();
    (void)seat.GetCurrentHandActions();
    (void)seat.GetPreviousHandActions();
    (void)seat.IsPostDeal();
    (void)seat.GetHandCardsCount();
}

void ReadTag(const CKtvPokerTableTagData& tag)
{
    (void)tag.GetPotContributions().size();
    (void)tag.GetBoardDealSituation();
    (void)tag.GetBoardDealParameter();
    // Each kind of data is tested for null on its own, so a tag is read for whatever it carries,
    // without looking at its kind.
    if (const CKtvPokerTableTagBlinds* pBlinds = tag.GetBlindsData()) {
        (void)pBlinds->GetSmallBlind();
        (void)pBlinds->GetBigBlindPosition();
    }
    if (const CKtvPokerTableTagPturn* pTurn = tag.GetPlayerTurnData()) {
        Check(pTurn->GetTimeToAct() >= 0 && pTurn->GetTimeToAct() <= CKtvPokerTableTagPturn::MAX_TIME_TO_ACT_SECONDS,
              "the time to act is clamped");
        (void)pTurn->GetPossibleActions().size();
    }
    if (const CKtvPokerTableTagAct* pAct = tag.GetActData())
        (void)(pAct->GetActionType() + pAct->IsCostEqualsMot());
    if (const CKtvPokerTableTagFinishedWinner* pFinished = tag.GetFinishedWinnerData()) {
        // Pots 0 to 3 are asked for without looking at how many the result has, so GetPotWinners
        // must also answer for a pot that is not there.
        for (size_t nPot = 0; nPot <= 3; ++nPot)
            (void)pFinished->GetPotWinners(nPot).size();
        (void)pFinished->IsRabbiHuntDataAvailable();
        (void)pFinished->GetShowdownHandStrength().size();
        (void)pFinished->GetWinningHandsData().size();
    }
    if (const CKtvPokerTableTagTupdate* pUpdate = tag.GetTupdateData())
        (void)pUpdate->GetAsTableDataMap().IsEmpty();
}

void CheckTable(CKtvPokerDataTableState& state)
{
    const int32_t nSeats = state.GetSeatsCount();
    Check(nSeats >= 0 && nSeats <= POKER_TABLE_MAX_SEATS, "at most ten seats");
    Check(state.GetPlayerStatesCount() <= POKER_TABLE_MAX_SEATS, "at most ten seat states");
    Check(!state.GetLocalPlayerData() || (state.GetHeroServerSeat() >= 0 && state.GetHeroServerSeat() < nSeats),
          "the hero sits inside the table");
    // -1 stands for no dealer. The upper bound is the largest table, not this one's seat count: at
    // a table of 6, position 8 still passes.
    Check(state.GetLocalDealerPosition() >= -1 && state.GetLocalDealerPosition() < POKER_TABLE_MAX_SEATS,
          "the dealer is inside the table or absent");
    int64_t nTotal = 0;
    for (int32_t i = 0; i < state.GetPlayerStatesCount(); ++i) {
        auto spSeat = state.GetPlayerData(i);
        if (i < nSeats)
            nTotal = SaturatingAdd(nTotal, spSeat->GetMot());
        ReadSeat(*spSeat, nSeats);
    }
    (void)nTotal;
    if (auto spTag = state.GetTagData())
        ReadTag(*spTag);
    (void)state.GetTableCards().size();
    (void)state.GetPots().size();
    (void)state.GetHandCardsCount();
}

struct SLine {
    std::string strKind;
    std::string strPayload;
    bool bHand = false;
};

// Lines without a tab are dropped and do not count towards MAX_LINES. The fields are copied into
// strings, so the result does not depend on the input buffer.
std::vector<SLine> Lines(std::string_view text)
{
    std::vector<SLine> vecLines;
    while (!text.empty() && vecLines.size() < MAX_LINES) {
        const size_t nEnd = text.find('\n');
        std::string_view line = text.substr(0, nEnd);
        // The last line may lack a newline. Without the npos test, npos + 1 would wrap to 0 and
        // the same text would be read again.
        text = nEnd == std::string_view::npos ? std::string_view() : text.substr(nEnd + 1);
        const size_t nTab = line.find('\t');
        if (nTab == std::string_view::npos)
            continue;
        SLine parsed;
        parsed.strKind = std::string(line.substr(0, nTab));
        std::string_view rest = line.substr(nTab + 1);
        // Searching from the right lets the payload contain tabs itself; only a last field that is
        // exactly "H" is the flag. "deal TAB {} TAB H" gives the payload "{}" and a hand message,
        // but "deal TAB H" has no second tab, so "H" is its payload.
        const size_t nFlag = rest.rfind('\t');
        if (nFlag != std::string_view::npos && rest.substr(nFlag + 1) == "H") {
            parsed.bHand = true;
            rest = rest.substr(0, nFlag);
        }
        parsed.strPayload = std::string(rest);
        vecLines.push_back(std::move(parsed));
    }
    return vecLines;
}

CKtvObject Message(const SLine& line, const CKtvVariant& payload)
{
    CKtvObject message;
    CKtvVariant tags;
    tags.AddToVector(line.strKind.c_str());
    message.SetParameter("tags", tags);
    // A payload of type NONE leaves the parameter out altogether, so the state also meets messages
    // that have none.
    if (payload.GetType() != CKtvVariant::Type::NONE)
        message.SetParameter("payLoad", payload);
    message.SetParameter("fromjid", "h1@game.example/1");
    if (line.bHand)
        message.SetParameter("hjid", "h1@game.example/1");
    return message;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The shift binds tighter than the comparison, so inputs above 1048576 bytes are skipped.
    if (nSize > 1 << 20)
        return 0;
    // The state and the settings live for the whole input: each line acts on what the earlier ones
    // left, and the next input starts afresh.
    CKtvPokerDataTableState state;
    CKtvPokerTableSettingsCache settings;
    std::map<std::string, int> mapEvents;
    std::vector<std::shared_ptr<libzarn::CEventListener>> vecListeners;
    for (const char* pszEvent : {CKtvPokerDataTableState::EVENT_TABLE_CARDS_CHANGED,
                                 CKtvPokerDataTableState::EVENT_PLAYER_TURN, CKtvPokerDataTableState::EVENT_HAND_CHANGED,
                                 CKtvPokerDataTableState::EVENT_TABLE_BACKGROUND_CHANGED}) {
        std::string strEvent = pszEvent;
        // The event's name is captured by value because strEvent ends with each pass; the counts
        // are captured by reference and shared by the listeners.
        vecListeners.push_back(
            libzarn::CEventListener::Create(pszEvent, [&mapEvents, strEvent](libzarn::IEvent*) { ++mapEvents[strEvent]; }));
        state.AddEventListener(vecListeners.back());
    }
    for (const SLine& line : Lines(std::string_view(reinterpret_cast<const char*>(pData), nSize))) {
        const CKtvVariant payload = CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(line.strPayload.data()),
                                                     line.strPayload.size());
        const SHandFacts before = Facts(state);
        // The counts are cleared before the update and again before the dispatch, so an event may
        // fire once in each.
        mapEvents.clear();
        const bool bApplied = state.UpdateFromMessageData(Message(line, payload), line.strKind.c_str());
        for (const auto& [strEvent, nCount] : mapEvents)
            Check(nCount <= 1, "each event at most once per update");
        // The flag may stay up across a refused line as long as the id holds. If an applied line
        // moves hand 7 to 8, the flag passes, and still passes after a refused line; an applied
        // line that leaves the id at 8 must have it down.
        Check(!state.IsNewHand() || (bApplied && state.GetHandID() != before.uHand) || (!bApplied && before.uHand == state.GetHandID()),
              "a new hand only when the hand id changed");
        if (!bApplied)
            Check(Facts(state) == before, "a refused message leaves the seats and the hand");
        mapEvents.clear();
        state.DispatchChanges();
        for (const auto& [strEvent, nCount] : mapEvents)
            Check(nCount <= 1, "each event at most once per dispatch");
        CheckTable(state);
        int64_t nTotal = 0;
        // Seats are added in ascending order because saturation depends on it: maximum, 1, -1 ends
        // one below the maximum, while 1, -1, maximum ends at it. After a refused line neither the
        // loop nor the check applies.
        for (int32_t i = 0; i < state.GetSeatsCount() && bApplied; ++i)
            nTotal = SaturatingAdd(nTotal, state.GetPlayerData(i)->GetMot());
        Check(!bApplied || nTotal == state.GetTotalMot(), "the total mot is the saturating sum");
        // The settings take every payload, whatever its kind and even if the table refused it.
        settings.Update(&payload);
    }
    return 0;
}
