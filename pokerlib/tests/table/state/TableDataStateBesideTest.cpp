// An update applied to a clone beside the table state and swapped in must leave the state, its seats' records and
// its listeners exactly as the same update applied in place: two states fed the same messages, one each way, are
// compared through every getter and every event after each message of a table of worlds (whole hands, a second
// hand, updates without common data, refused tables, equity, a new player mid-hand, ten seats), and the live state
// stays as it was while the clone takes the update.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/events/CEventListener.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableTagAct.h"
#include "pokerlib/table/state/CKtvPokerTableTagFinishedWinner.h"
#include "pokerlib/tests/table/state/support/CanonicalHand.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

using namespace ktvpokerlib;
using ktvpokertest::TableMessage;

// Named, so that its helpers stay apart from other tests' in a unity build.
namespace tablestatebeside {
namespace {

using Str = TKtvString<char>;

// One table message as its kind and the JSON text of its payload. It stays text until the test
// applies it, so a world is a plain list.
struct SMessage {
    std::string strKind;
    std::string strPayload;
};

// Ends each item with a comma instead of separating them, so an empty list gives nothing while a
// list with one empty string gives a single comma.
std::string Join(const std::vector<Str>& vec)
{
    std::string strOut;
    for (const Str& str : vec)
        strOut += std::string(str.c_str()) + ",";
    return strOut;
}

// Writes each page in brackets with the action types in order, so the text shows page borders as
// well as actions. One action of type 2 followed by an empty page reads [2 ][].
std::string Pages(const CKtvPokerTableDataPlayerState::ActionPages& pages)
{
    std::ostringstream out;
    for (const auto& page : pages) {
        out << '[';
        // A null tag, or a tag without act data, is written as -1 and still takes its place in the
        // page.
        for (const auto& spTag : page)
            out << (spTag && spTag->GetActData() ? spTag->GetActData()->GetActionType() : -1) << ' ';
        out << ']';
    }
    return out.str();
}

// Text of a message record, with none for a null pointer, so a seat or state without a record can
// be compared too.
std::string Tag(const CKtvPokerDataTableState::TagPtr& spTag)
{
    if (!spTag)
        return "none";
    std::ostringstream out;
    // The data pointers are written as four digits for present or absent: a record holding just
    // player turn data gives 0100.
    out << spTag->GetStreet() << ',' << spTag->GetPotContributions().size() << ',' << (spTag->GetBlindsData() != nullptr)
        << (spTag->GetPlayerTurnData() != nullptr) << (spTag->GetTupdateData() != nullptr)
        << (spTag->GetFinishedWinnerData() != nullptr);
    // The action details are written only when there is act data to read; other records end after
    // the four digits.
    if (const CKtvPokerTableTagAct* pAct = spTag->GetActData())
        out << ",act " << pAct->GetActionType() << ' ' << pAct->GetActionCost() << ' ' << pAct->IsRaise()
            << pAct->IsCostEqualsMot() << pAct->IsHero();
    return out.str();
}

// Puts a seat's record on one line. The lists of varying length carry a letter before each value,
// so that values moving from one list to another change the text.
std::string Seat(const CKtvPokerTableDataPlayerState& seat)
{
    std::ostringstream out;
    out << seat.GetServerSideSeatPosition() << ',' << seat.GetScreenName() << ',' << seat.GetStatus() << ','
        << seat.GetBalance() << ',' << seat.GetMot() << ',' << seat.GetMostRecentAction() << ','
        << Join(seat.GetHandCards()) << ';' << Join(seat.GetPreviousHandCards()) << ';' << seat.IsLocalPlayer()
        << seat.IsDealer() << seat.IsTournamentSeat() << seat.IsPostDeal() << seat.IsInPlay() << ','
        << seat.GetActiveGameType() << ',' << seat.GetAvatarId() << ',' << Pages(seat.GetCurrentHandActions()) << ';'
        << Pages(seat.GetPreviousHandActions()) << ',' << seat.GetShowdownHandStrength() << ','
        << seat.GetWinningHandCards() << ',' << seat.GetTimeToAct() << ',' << seat.GetTurnMode() << ','
        << Tag(seat.GetCurrentMessageRecord());
    // The letters c and w keep contributions and winnings apart: contributions 1 and 2 read ,c1,c2
    // while contribution 1 and winning 2 read ,c1,w2.
    for (int64_t n : seat.GetPotContributions())
        out << ",c" << n;
    for (int64_t n : seat.GetPotWinnings())
        out << ",w" << n;
    // Four indices are asked whatever the seat holds, so the answer for a card that is not there
    // is compared as well.
    for (size_t i = 0; i < 4; ++i)
        out << ',' << seat.GetHandCardAt(i);
    // Asks for seven streets, from -1 up to and including 5, and not just the one the hand is on.
    for (int32_t nStreet = -1; nStreet <= 5; ++nStreet)
        out << ",s" << seat.GetHandStrength(nStreet);
    for (const auto& [nStreet, entry] : seat.GetAllInEquity())
        out << ",e" << nStreet << ':' << entry.first << '/' << entry.second;
    return out.str();
}

// Every getter of the state and of each seat's record, as text.
std::string Snapshot(const CKtvPokerDataTableState& state)
{
    // The table's values go on the first line and each seat on a line of its own, so a failed
    // comparison points to the seat that differs.
    std::ostringstream out;
    out << state.GetSeatsCount() << '/' << state.GetPlayerStatesCount() << '/' << state.GetStreet() << '/'
        << state.GetAId() << '/' << state.GetHandID() << '/' << state.GetTableID() << '/'
        << state.GetTournamentId() << '/' << state.GetLocalDealerPosition() << '/' << state.GetHeroServerSeat() << '/'
        << state.GetInstance() << '/' << state.GetTotalMot() << '/' << state.GetBigBlind() << '/'
        << state.GetSmallBlind() << '/' << state.GetPreviousHandBigBlind() << '/' << state.GetPreviousHandSmallBlind()
        << '/' << state.GetPots().size() << '/' << state.GetAssignedServerCards() << '/'
        << Join(state.GetTableCards()) << '/' << state.GetTableType() << '/' << state.GetGameType() << '/'
        << state.GetGameVariant() << '/' << state.GetHandCardsCount() << '/' << state.IsNewHand()
        << state.IsEarlyBird() << state.IsAllPlayersActionsForHandFinished() << state.IsPostFlop() << '/'
        << Tag(state.GetTagData()) << '/' << (state.GetLocalPlayerData() != nullptr) << '/'
        << state.GetMTTBackgroundId();
    // GetPlayerData cannot be called on a const state. The cast serves reading only, and the
    // states passed in by the tests are not const objects.
    auto& mutableState = const_cast<CKtvPokerDataTableState&>(state);
    for (int i = 0; i < state.GetPlayerStatesCount(); ++i)
        out << "\n  seat " << i << ": " << Seat(*mutableState.GetPlayerData(i));
    return out.str();
}

// A state with listeners on its events and on each seat's record, writing down what each event found.
class CListenedState {
public:
    // Listens from before the first message. The handlers capture this, so the object has to stay
    // where it was built and must not be copied or moved.
    CListenedState()
    {
        for (const char* pszEvent : {CKtvPokerDataTableState::EVENT_TABLE_CARDS_CHANGED,
                                     CKtvPokerDataTableState::EVENT_PLAYER_TURN,
                                     CKtvPokerDataTableState::EVENT_HAND_CHANGED,
                                     CKtvPokerDataTableState::EVENT_TABLE_BACKGROUND_CHANGED}) {
            const std::string strEvent = pszEvent;
            m_vecListeners.push_back(libzarn::CEventListener::Create(pszEvent, [this, strEvent](libzarn::IEvent* pEvent) {
                // Records where the event came from and what the state showed at that moment. An
                // event raised by the clone instead of the live state would read elsewhere, and
                // the two logs would differ.
                m_strLog += strEvent + (pEvent && pEvent->GetTarget() == &m_state ? " on the state" : " elsewhere") +
                            " seats " + std::to_string(m_state.GetSeatsCount()) + "\n";
            }));
            m_state.AddEventListener(m_vecListeners.back());
        }
    }
    // Listens to the records of the seats made so far that have no listener yet.
    void ListenToSeats()
    {
        // Starts at the number of listeners already held, so repeated calls add none twice: with
        // three held and ten seats, it adds 3 to 9.
        for (int i = static_cast<int>(m_vecSeatListeners.size()); i < m_state.GetPlayerStatesCount(); ++i) {
            // The handler keeps this record. Should an update raise the event with a different
            // object as its user data, the log line says other.
            auto spSeat = m_state.GetPlayerData(i);
            m_vecSeatListeners.push_back(libzarn::CEventListener::Create(
                CKtvPokerTableDataPlayerState::EVENT_PLAYER_CHANGED, [this, i, spSeat](libzarn::IEvent* pEvent) {
                    m_strLog += "seat " + std::to_string(i) + (pEvent && pEvent->GetUserData() == spSeat.get() ? "" : " other") +
                                " status " + std::to_string(spSeat->GetStatus()) + " " +
                                spSeat->GetScreenName().c_str() + "\n";
                }));
            spSeat->AddEventListener(m_vecSeatListeners.back());
        }
    }

    CKtvPokerDataTableState m_state;
    // Grows through a whole world, so comparing two logs compares the order of events as well as
    // their number.
    std::string m_strLog;

private:
    std::vector<std::shared_ptr<libzarn::CEventListener>> m_vecListeners;
    // Entry i belongs to seat i; ListenToSeats takes the size as the next seat to listen to.
    std::vector<std::shared_ptr<libzarn::CEventListener>> m_vecSeatListeners;
};

// Does in steps what UpdateFromMessageData does in one call, and returns the same kind of answer.
// bLiveKept is written only when there is something to apply, so the caller has to give it a
// starting value.
bool ApplyBeside(CKtvPokerDataTableState& state, const CKtvObject& message, const Str& strKind, bool& bLiveKept)
{
    const CKtvPokerDataTableState::CPrepared prepared = state.PrepareUpdate(message, strKind);
    // Nothing prepared means the message is refused before a clone is made, and the live state is
    // left alone.
    if (prepared.IsEmpty())
        return false;
    // Taken before the clone exists, so both cloning and applying are covered by the comparison
    // below.
    const std::string strBefore = Snapshot(state);
    std::unique_ptr<CKtvPokerDataTableState> upBeside = state.CloneBeside();
    // The update was prepared from the live state but is applied to the clone.
    const bool bApplied = upBeside->ApplyPrepared(prepared, strKind);
    // Must come before the swap, after which the live state is meant to differ.
    bLiveKept = Snapshot(state) == strBefore;
    // Called for a failed update too, with the result passed along, so that path is compared with
    // the update in place as well.
    state.SwapInBeside(*upBeside, bApplied);
    // The clone is gone before the retired records are released and before any caller compares, so
    // what the tests read afterwards cannot come from it.
    upBeside.reset();
    state.ReleaseRetiredRecords();
    return bApplied;
}

// Builds the common data array around six values, with the rest fixed. Names are one string split
// by bars, such as a|b|c; statuses, balances and mots are pasted in as they are and must already
// be JSON arrays with one entry per name.
std::string Common(const std::string& strNames, const std::string& strStatuses, const std::string& strBalances,
                   const std::string& strMots, int nStreet = 0, const std::string& strBoard = "")
{
    return "[\"" + strNames + "\"," + strStatuses + "," + strBalances + "," + strMots + ",[[500]],\"\",\"\",\"" +
           strBoard + "\",1,7,1,0,0," + std::to_string(nStreet) + ",[0,1,2],200,0,100,0]";
}

// The rows of the shared hand as messages under the given hand id. Action ids start at 1 again on
// every call, so a second hand repeats those of the first.
std::vector<SMessage> CanonicalHand(int nHand)
{
    std::vector<SMessage> vec;
    int nAid = 1;
    for (const ktvpokertest::SHandRow& row : ktvpokertest::Hand()) {
        std::string strPayload = ktvpokertest::Payload(row, nAid++);
        // Overwrites the six characters of the id in the payload. The id must be found there, or
        // replace throws.
        strPayload.replace(strPayload.find("700001"), 6, std::to_string(nHand));
        vec.push_back({row.pszKind, strPayload});
    }
    return vec;
}

// Takes the first list by value and appends to that copy, so the caller's lists stay as they are.
std::vector<SMessage> Concat(std::vector<SMessage> a, const std::vector<SMessage>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A named list of messages applied in order to one pair of states, each message meeting what the
// earlier ones left behind.
struct SWorld {
    const char* pszName;
    std::vector<SMessage> vecMessages;
};

std::vector<SWorld> Worlds()
{
    const std::string strThree = Common("a|b|c", "[1,1,1]", "[900,800,700]", "[0,100,200]");
    // Seat b gives way to z, with another status and balance, on street 1 with three board cards:
    // a player replaced in the middle of a hand.
    const std::string strNewPlayer = Common("a|z|c", "[1,2,1]", "[900,50,700]", "[0,0,200]", 1, "Kd8s2h");
    const std::string strTen = Common("a|b|c|d|e|f|g|h|i|j", "[1,1,1,1,1,1,1,1,1,1]", "[1,2,3,4,5,6,7,8,9,10]",
                                      "[0,0,0,0,0,0,0,0,0,9]");
    // One seat more than strTen. No result is written down for it; the two ways of updating just
    // have to agree.
    const std::string strEleven = Common("a|b|c|d|e|f|g|h|i|j|k", "[1,1,1,1,1,1,1,1,1,1,1]",
                                         "[1,1,1,1,1,1,1,1,1,1,1]", "[0,0,0,0,0,0,0,0,0,0,0]");
    // Order matters in the third world: it opens with a tupdate before any init, goes back from
    // hand 6 to 5, and ends by going from ten seats to three. Its equity lists hold a null, very
    // large values of both signs and a number given as a string.
    return {
        {"a whole hand", CanonicalHand(700001)},
        {"two hands", Concat(CanonicalHand(700001), CanonicalHand(700002))},
        {"updates without common data, refusals and a new player",
         {{"tupdate", R"({"p":["sg1",0,0],"c":)" + strThree + "}"},
          {"init", R"({"p":["sg1",1,0,"AhKh","Pair"],"hid":5,"tid":77,"c":)" + strThree + "}"},
          {"tupdate", R"({"p":["sg1",1,0],"d":["a||c",[1,2,3],[1,0,4],[5,0,7],0,12]})"},
          {"act", R"({"p":["sg2",2,0],"d":[0,1,0]})"},
          {"act", R"({"p":["sg1",1,0],"hid":5,"d":[1,3,300],"c":)" + strThree + "}"},
          {"init", R"({"p":["x",1,0],"hid":6,"c":)" + strEleven + "}"},
          {"act", R"({"p":["x",1,0],"hid":5,"d":[1,2],"c":)" + strThree + "}"},
          {"pturn", R"({"p":["sg1",1,0],"hid":5,"d":[2,15,0],"c":)" + strNewPlayer + "}"},
          {"act", R"({"p":["sg1",1,0,"AhKh","Two pair"],"hid":5,"d":[2,2,200],"aie":[55.5,null,44.5],"c":)" +
                      strNewPlayer + "}"},
          {"act", R"({"p":["sg1",1,0],"hid":5,"d":[0,0,0],"aie":[1e308,-1e308,"9"],"c":)" + strNewPlayer + "}"},
          {"blinds", R"({"p":["sg1",1,2],"hid":8,"d":[[[0,100,200]],1,2],"c":)" + strThree + "}"},
          {"init", R"({"p":["sg1","seat"],"hid":8,"c":)" + strThree + "}"},
          {"init", R"({"p":["x",9,0],"hid":9,"c":)" + strTen + "}"},
          {"pturn", R"({"p":["x",9,0],"hid":9,"d":[9,15,0,[[0],[2,9]]],"c":)" + strTen + "}"},
          {"tupdate", R"({"d":["a",[1],[1,1,1,1,1,1,1,1,1,1,1],[1,1,1,1,1,1,1,1,1,1,1],0]})"},
          {"deal", R"({"p":["x",3,0],"hid":10,"c":)" + strThree + "}"}}},
    };
}

// No expected values are written down: the state updated in place is the measure for the other
// one. Each world gets a new pair, so nothing carries over between worlds.
TEST(TableDataStateBesideTest, AnUpdateSwappedInFromBesideShowsWhatTheUpdateInPlaceShows)
{
    for (const SWorld& world : Worlds()) {
        CListenedState inPlace, beside;
        for (size_t i = 0; i < world.vecMessages.size(); ++i) {
            const SMessage& m = world.vecMessages[i];
            const std::string strWhere = std::string(world.pszName) + ", message " + std::to_string(i) + " " + m.strKind;
            const CKtvObject message = TableMessage(m.strKind, m.strPayload);
            const bool bInPlace = inPlace.m_state.UpdateFromMessageData(message, m.strKind.c_str());
            // Starts as true because a message with nothing to prepare returns before the flag is
            // written.
            bool bLiveKept = true;
            const bool bBeside = ApplyBeside(beside.m_state, message, m.strKind.c_str(), bLiveKept);
            // Refusals have to match too: a message turned down in place must be turned down
            // beside.
            EXPECT_EQ(bBeside, bInPlace) << strWhere;
            EXPECT_TRUE(bLiveKept) << strWhere << ": the clone's update showed in the live state";
            EXPECT_EQ(Snapshot(beside.m_state), Snapshot(inPlace.m_state)) << strWhere;
            EXPECT_EQ(beside.m_strLog, inPlace.m_strLog) << strWhere;
            // The stage update raises the board's and the background's events between messages.
            if (i % 2 == 1) {
                // Dispatching after every second message lets the changes of two messages gather
                // first, so both pending and freshly dispatched states get compared.
                inPlace.m_state.DispatchChanges();
                beside.m_state.DispatchChanges();
                EXPECT_EQ(beside.m_strLog, inPlace.m_strLog) << strWhere << ", changes dispatched";
            }
            // Called after the comparisons and at the same point for both states, so a new seat is
            // logged from the next message on in both logs.
            inPlace.ListenToSeats();
            beside.ListenToSeats();
        }
        // Two empty logs would be equal as well, so this makes sure that events were heard at all.
        EXPECT_FALSE(inPlace.m_strLog.empty()) << world.pszName;
    }
}

// Holds one seat's record across a swap and checks that the same object then shows the new values
// and that its listener heard of them.
TEST(TableDataStateBesideTest, ARecordKeepsItsListenersAndReadersWhileItsValuesAreSwapped)
{
    CKtvPokerDataTableState state;
    const std::string strThree = Common("a|b|c", "[1,1,1]", "[900,800,700]", "[0,100,200]");
    ASSERT_TRUE(state.UpdateFromMessageData(TableMessage("init", R"({"p":["sg1",0,0],"hid":5,"c":)" + strThree + "}"),
                                            "init"));
    // Fetched before the update and kept, as a view would; all later checks read through this
    // pointer.
    const auto spSeat = state.GetPlayerData(1);
    int nEvents = 0;
    const void* pData = nullptr;
    auto spListener = libzarn::CEventListener::Create(CKtvPokerTableDataPlayerState::EVENT_PLAYER_CHANGED,
                                                      [&](libzarn::IEvent* pEvent) {
                                                          ++nEvents;
                                                          pData = pEvent ? pEvent->GetUserData() : nullptr;
                                                      });
    spSeat->AddEventListener(spListener);
    // Starts as false, unlike in the test above, so the check below passes only if the live state
    // was really compared.
    bool bLiveKept = false;
    // Changes the seat at position 1 in every column: name b to q, status 1 to 3, balance 800 to
    // 1, mot 100 to 0.
    const std::string strMoved = Common("a|q|c", "[1,3,1]", "[900,1,700]", "[0,0,200]");
    ASSERT_TRUE(ApplyBeside(state, TableMessage("act", R"({"p":["sg1",0,0],"hid":5,"d":[1,0,0],"c":)" + strMoved + "}"),
                            "act", bLiveKept));
    EXPECT_TRUE(bLiveKept);
    EXPECT_EQ(state.GetPlayerData(1), spSeat) << "the record read by the seat's view stays the same object";
    EXPECT_EQ(spSeat->GetScreenName(), "q");
    EXPECT_EQ(spSeat->GetStatus(), 3);
    EXPECT_EQ(spSeat->GetBalance(), 1);
    // Several values changed at once, yet the listener is told a single time.
    EXPECT_EQ(nEvents, 1);
    // The event carries the address of the live record, not that of the clone's.
    EXPECT_EQ(pData, spSeat.get());
}

} // namespace
} // namespace tablestatebeside
