// The table state outside the whole hand: the seat rotation and the dealer's position, the hero block, equity
// colours, the table update without common data, the events of a first update, blinds across hands, the checks
// that refuse a message whole (and leave every getter as it was), saturating totals, and the reset.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/events/CEventListener.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

using namespace ktvpokerlib;
using ktvpokertest::TableMessage;

namespace {

// A common data block: names, statuses, balances, mots and the dealer; the other slots fixed.
std::string Common(const std::string& strNames, const std::string& strStatuses, const std::string& strBalances,
                   const std::string& strMots, const std::string& strDealer = "0", const std::string& strShown = "",
                   int nStreet = 0, const std::string& strBoard = "")
{
    // The block has nineteen elements, found by position: names at 0, statuses at 1, balances at
    // 2, mots at 3, shown cards at 5, the board at 7, the dealer at 8, the action id at 9, the
    // table type at 10, the street at 13, avatar ids at 14, the big blind at 15 and the small
    // blind at 17. Statuses, balances, mots and the dealer are pasted in as raw JSON, so a caller
    // can pass an extreme number such as 1e308; the names, shown cards and board get their quotes
    // here.
    return "[\"" + strNames + "\"," + strStatuses + "," + strBalances + "," + strMots + ",[],\"" + strShown +
           "\",\"\",\"" + strBoard + "\"," + strDealer + ",7,1,0,0," + std::to_string(nStreet) +
           ",[0,0,0],200,0,100,0]";
}

// Balances of 9, the dealer at server seat 0, street 0 and no shown cards. Several tests rely on
// these defaults, so a change here moves their expected values as well.
std::string ThreeSeats(const std::string& strMots = "[0,0,0]") { return Common("a|b|c", "[1,1,1]", "[9,9,9]", strMots); }

// Each test gets a fresh state with four counting listeners on it. Messages go in through Update,
// and the counts come out through Events. Some events are raised inside the update itself, while
// the board and background events wait until the test calls DispatchChanges, so the place of that
// call decides what a count shows.
class TableDataStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler captures the event's name by value, because the loop's string is gone by the
        // time an event fires. Each listener is also kept in the vector, so the fixture owns it
        // for the whole test.
        for (const char* pszEvent : {CKtvPokerDataTableState::EVENT_TABLE_CARDS_CHANGED,
                                     CKtvPokerDataTableState::EVENT_PLAYER_TURN,
                                     CKtvPokerDataTableState::EVENT_HAND_CHANGED,
                                     CKtvPokerDataTableState::EVENT_TABLE_BACKGROUND_CHANGED}) {
            std::string strEvent = pszEvent;
            m_vecListeners.push_back(
                libzarn::CEventListener::Create(pszEvent, [this, strEvent](libzarn::IEvent*) { ++m_mapEvents[strEvent]; }));
            m_state.AddEventListener(m_vecListeners.back());
        }
    }
    // The kind is passed twice, once to build the message and once as the argument of the update,
    // so both agree in these tests. The result tells whether the state accepted the message.
    bool Update(const char* pszKind, const std::string& strPayload)
    {
        return m_state.UpdateFromMessageData(TableMessage(pszKind, strPayload), pszKind);
    }
    // The map's index operator adds a zero entry for an event that was not raised yet, so a
    // missing event reads as 0. A test that compares the whole map must therefore not call this
    // between taking its copy and comparing, or the maps differ by that entry.
    int Events(const char* pszEvent) { return m_mapEvents[pszEvent]; }

    // Every getter of the state and its seats, as text.
    std::string Snapshot()
    {
        // One string holds the values, so a single comparison shows whether a refused message left
        // a trace. The message record goes in as its address, which also shows a record replaced
        // by another with equal contents.
        std::ostringstream out;
        out << m_state.GetSeatsCount() << '/' << m_state.GetPlayerStatesCount() << '/' << m_state.GetStreet() << '/'
            << m_state.GetAId() << '/' << m_state.GetHandID() << '/' << m_state.GetTableID() << '/'
            << m_state.GetLocalDealerPosition() << '/' << m_state.GetHeroServerSeat() << '/' << m_state.GetInstance()
            << '/' << m_state.GetTotalMot() << '/' << m_state.GetBigBlind() << '/' << m_state.GetSmallBlind() << '/'
            << m_state.GetPots().size() << '/' << m_state.GetAssignedServerCards() << '/' << m_state.GetTableType()
            << '/' << m_state.IsNewHand() << m_state.IsEarlyBird() << m_state.IsAllPlayersActionsForHandFinished()
            << '/' << m_state.GetTagData().get() << '/' << (m_state.GetLocalPlayerData() != nullptr) << '/'
            << m_state.GetMTTBackgroundId();
        // The seats are written in client order, starting with the hero when there is one, so a
        // changed rotation alters the text even if the values per server seat stay the same.
        for (int i = 0; i < m_state.GetPlayerStatesCount(); ++i) {
            auto spSeat = m_state.GetPlayerData(i);
            out << '|' << spSeat->GetServerSideSeatPosition() << ',' << spSeat->GetScreenName() << ','
                << spSeat->GetStatus() << ',' << spSeat->GetBalance() << ',' << spSeat->GetMot() << ','
                << spSeat->GetMostRecentAction() << ',' << spSeat->GetHandCards().size() << ','
                << spSeat->IsLocalPlayer() << spSeat->IsDealer() << ',' << spSeat->GetCurrentHandActions().size();
        }
        return out.str();
    }

    // Members are destroyed in reverse order, so the state outlives the vector of listeners and
    // the map of counts declared below it.
    CKtvPokerDataTableState m_state;
    std::vector<std::shared_ptr<libzarn::CEventListener>> m_vecListeners;
    std::map<std::string, int> m_mapEvents;
};

// With the hero at server seat 4 of 6, client position i shows server seat (4 + i) % 6, which
// gives 4, 5, 0, 1, 2, 3. Each balance equals its server seat's number and each name ends in it,
// so one list of expected values checks that position, balance and name moved together.
TEST_F(TableDataStateTest, SeatsRotateSoThatTheHeroComesFirst)
{
    ASSERT_TRUE(Update("init", R"({"p":["sg1",4,0],"hid":1,"c":)" +
                                   Common("s0|s1|s2|s3|s4|s5", "[1,1,1,1,1,1]", "[0,1,2,3,4,5]", "[0,0,0,0,0,0]", "1") +
                                   "}"));
    const int aExpected[] = {4, 5, 0, 1, 2, 3};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m_state.GetPlayerData(i)->GetServerSideSeatPosition(), aExpected[i]);
        EXPECT_EQ(m_state.GetPlayerData(i)->GetBalance(), aExpected[i]);
        EXPECT_EQ(m_state.GetPlayerData(i)->GetScreenName(), "s" + std::to_string(aExpected[i]));
        EXPECT_EQ(m_state.GetPlayerData(i)->IsLocalPlayer(), i == 0);
    }
    // The dealer's position is rotated like the seats: server seat 1 with the hero at 4 gives (1 -
    // 4 + 6) % 6 = 3.
    EXPECT_EQ(m_state.GetLocalDealerPosition(), 3);
    EXPECT_EQ(m_state.GetLocalPlayerData(), m_state.GetPlayerData(0));
    EXPECT_EQ(m_state.GetPlayerData(3)->IsDealer(), true);
}

// The order inside an update matters here: the hero's seat must be in place before the turn event
// goes out, since a listener reads the state from within its handler.
TEST_F(TableDataStateTest, ListenersOfTheFirstUpdateAlreadySeeTheHerosSeat)
{
    bool bHeroSeen = false;
    auto spListener = libzarn::CEventListener::Create(CKtvPokerDataTableState::EVENT_PLAYER_TURN, [&](libzarn::IEvent*) {
        bHeroSeen = m_state.GetLocalPlayerData() != nullptr;
    });
    m_state.AddEventListener(spListener);
    // No DispatchChanges follows, so the handler can have run only inside the update. An update
    // that raised the event before it placed the hero would leave the flag false.
    ASSERT_TRUE(Update("init", R"({"p":["sg1",2,0],"hid":1,"c":)" + ThreeSeats() + "}"));
    EXPECT_TRUE(bHeroSeen);
    // A table that shrinks below the hero's stored seat (a message without a hero block) has no hero seat.
    ASSERT_TRUE(Update("tupdate", R"({"c":)" + Common("a|b", "[1,1]", "[1,1]", "[0,0]") + "}"));
    // The stored hero seat is 2, and a table of two seats has server seats 0 and 1, so the look-up
    // must give null and not a seat from the larger table.
    EXPECT_EQ(m_state.GetLocalPlayerData(), nullptr);
}

// The hero block holds the instance, the hero's server seat, the early bird value, the cards and
// the hand strength, in that order. A text in the place of the seat number is not a refusal: the
// message is accepted, the seat becomes -1, and the cards go to nobody because no seat is the
// hero's.
TEST_F(TableDataStateTest, AHeroBlockWithoutANumberSeatsNoHero)
{
    ASSERT_TRUE(Update("deal", R"({"p":["sg1","x",2,"AhKh","Pair"],"hid":1,"c":)" + ThreeSeats() + "}"));
    EXPECT_EQ(m_state.GetHeroServerSeat(), -1);
    EXPECT_EQ(m_state.GetLocalPlayerData(), nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(m_state.GetPlayerData(i)->IsLocalPlayer());
        EXPECT_TRUE(m_state.GetPlayerData(i)->GetHandCards().empty());
    }
    // The instance and the early bird value are read even though the seat is unusable. The value 2
    // sets the flag, and the 0 in the next message does not take it back.
    EXPECT_TRUE(m_state.IsEarlyBird());
    EXPECT_EQ(m_state.GetInstance(), "sg1");
    ASSERT_TRUE(Update("deal", R"({"p":["sg1",0,0,"AhKh","Pair"],"c":)" + ThreeSeats() + "}"));
    EXPECT_TRUE(m_state.IsEarlyBird()) << "only a reset clears it";
    // The text "AhKh" is cut into cards of two characters. Asking for the strength of street 5,
    // under which nothing was stored, gives the current text.
    EXPECT_EQ(m_state.GetLocalPlayerData()->GetHandCards(), (std::vector<TKtvString<char>>{"Ah", "Kh"}));
    EXPECT_EQ(m_state.GetLocalPlayerData()->GetHandStrength(5), "Pair");
}

// Colour 1 marks the lead and 2 the seats behind it. In the second case 50.2 and 49.8 both round
// to 50, so both seats lead. A null, text, list or map is no equity and leaves its seat without a
// colour, while a lone number leads by itself.
TEST_F(TableDataStateTest, EquityIsColouredAgainstTheRoundedLead)
{
    struct SCase {
        const char* pszEquity;
        std::vector<int> vecColours; // by server seat, 0 for none
    };
    const SCase aCases[] = {
        {"[55.5,null,44.5]", {1, 0, 2}},
        {"[50.2,49.8,0]", {1, 1, 2}},
        {"[1e308,-1e308,\"9\"]", {1, 2, 0}},
        {"[[1],{},5]", {0, 0, 1}},
    };
    for (const SCase& c : aCases) {
        // A new state per case keeps an equity from the case before out of the seats that should
        // have none.
        CKtvPokerDataTableState state;
        ASSERT_TRUE(state.UpdateFromMessageData(
            TableMessage("act", std::string(R"({"p":["sg1",0,0],"c":)") + ThreeSeats() + ",\"aie\":" + c.pszEquity + "}"),
            "act"));
        // The hero sits at server seat 0, so client position and server seat are the same number
        // and the list of colours can be indexed directly.
        for (int nSeat = 0; nSeat < 3; ++nSeat) {
            // Street 5 asks for the equity without naming the street it was stored under, which is
            // 0 in these blocks. A seat without equity gives a null pointer, counted here as
            // colour 0.
            auto spEquity = state.GetPlayerData(nSeat)->GetAllInEquityForStreet(5);
            EXPECT_EQ(spEquity ? spEquity->second : 0, c.vecColours[nSeat]) << c.pszEquity << " seat " << nSeat;
        }
    }
}

// The hand and turn events are raised during the update, whereas the board event is held back as a
// flag until DispatchChanges. The first update sets that flag although its board is empty.
TEST_F(TableDataStateTest, TheFirstUpdateRaisesTheBoardEventAndHandsChangeOnlyWithTheirId)
{
    ASSERT_TRUE(Update("tupdate", R"({"p":["sg1",0,0],"c":)" + ThreeSeats() + "}"));
    m_state.DispatchChanges();
    EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_TABLE_CARDS_CHANGED), 1);
    EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_HAND_CHANGED), 0) << "no hand id, no new hand";
    EXPECT_FALSE(m_state.IsNewHand());
    // This is the first hand id, so it counts as a change of hand. The deal after it repeats id 5
    // and does not.
    ASSERT_TRUE(Update("init", R"({"p":["sg1",0,0],"hid":5,"c":)" + ThreeSeats() + "}"));
    ASSERT_TRUE(Update("deal", R"({"p":["sg1",0,0],"hid":5,"c":)" + ThreeSeats() + "}"));
    EXPECT_FALSE(m_state.IsNewHand());
    ASSERT_TRUE(Update("deal", R"({"p":["sg1",0,0],"hid":"6","c":)" + ThreeSeats() + "}"));
    EXPECT_FALSE(m_state.IsNewHand()) << "a hand id that is no number is absent";
    EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_HAND_CHANGED), 1);
    // Four accepted messages with common data give four turn events, although DispatchChanges has
    // run just once so far. The hand event came once, from the change to id 5.
    EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_PLAYER_TURN), 4);
    m_state.DispatchChanges();
    // Three updates arrived since the last dispatch, yet the board event goes up by one: the flag
    // is set by the new hand, raised once and then cleared, as the second dispatch shows.
    EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_TABLE_CARDS_CHANGED), 2) << "the new hand's";
    m_state.DispatchChanges();
    EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_TABLE_CARDS_CHANGED), 2) << "flag cleared";
}

// The blinds move to the previous hand when the hand id changes, and what moves is the last pair
// seen, not the first. Hand 1 starts at 10 and 20 and goes on to 15 and 30, so hand 2 finds 15 and
// 30 as the previous blinds.
TEST_F(TableDataStateTest, BlindsOfTheLastHandAreKeptAndFillTheBlindsRecord)
{
    auto Hand = [&](int nHand, int nSmall, int nBig) {
        std::string strCommon = ThreeSeats();
        // The search text includes the comma before 200 and the closing bracket, so it matches the
        // tail of the block and nothing earlier. If the last elements of Common change, this text
        // must change with them, or find returns npos and replace throws.
        strCommon.replace(strCommon.find(",200,0,100,0]"), std::string(",200,0,100,0]").size(),
                          "," + std::to_string(nBig) + ",0," + std::to_string(nSmall) + ",0]");
        return Update("blinds", R"({"p":["sg1",0,0],"hid":)" + std::to_string(nHand) + R"(,"d":[[[0,1,2]],1,2],"c":)" +
                                    strCommon + "}");
    };
    ASSERT_TRUE(Hand(1, 10, 20));
    ASSERT_TRUE(Hand(1, 15, 30));
    // The second message raised the blinds within hand 1, so no hand has ended yet and the
    // previous value is still 0.
    EXPECT_EQ(m_state.GetPreviousHandBigBlind(), 0);
    ASSERT_TRUE(Hand(2, 25, 50));
    EXPECT_EQ(m_state.GetPreviousHandSmallBlind(), 15);
    EXPECT_EQ(m_state.GetPreviousHandBigBlind(), 30);
    // The record's blinds come from the common block, 25 and 50. The 1 and 2 that end "d" are
    // server seats and not amounts.
    EXPECT_EQ(m_state.GetTagData()->GetBlindsData()->GetSmallBlind(), 25);
    EXPECT_EQ(m_state.GetTagData()->GetBlindsData()->GetBigBlind(), 50);
    EXPECT_EQ(m_state.GetTagData()->GetStreet(), 0);
}

// For this kind "d" can stand in for the common block: it carries names, avatar ids and statuses
// per server seat, with the background as the sixth element. The update therefore succeeds without
// "c", unlike an act in the same position.
TEST_F(TableDataStateTest, ATableUpdateWithoutCommonDataMovesTheSeatsAndTheBackground)
{
    ASSERT_TRUE(Update("init", R"({"p":["sg1",0,0],"c":)" + ThreeSeats() + "}"));
    m_state.DispatchChanges();
    ASSERT_TRUE(Update("tupdate", R"({"p":["sg1",0,0],"d":["a||c",[1,2,3],[1,0,4],[5,0,7],0,12]})"));
    EXPECT_EQ(m_state.GetMTTBackgroundId(), 12);
    // The empty text between the two bars is the name of server seat 1. It replaces the old name
    // "b" and still counts as a seat, so "c" stays at server seat 2.
    EXPECT_EQ(m_state.GetPlayerData(1)->GetScreenName(), "");
    EXPECT_EQ(m_state.GetPlayerData(2)->GetStatus(), 4);
    EXPECT_EQ(m_state.GetPlayerData(2)->GetAvatarId(), 3);
    EXPECT_EQ(m_state.GetAId(), 7) << "the action id comes from \"c\" only";
    m_state.DispatchChanges();
    EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_TABLE_BACKGROUND_CHANGED), 1);
    // With five elements there is no background to read. The old 12 must stay and not fall to 0,
    // and no second background event may follow.
    ASSERT_TRUE(Update("tupdate", R"({"p":["sg1",0,0],"d":["a||c",[1,2,3],[1,0,4],[5,0,7],0]})"));
    m_state.DispatchChanges();
    EXPECT_EQ(m_state.GetMTTBackgroundId(), 12) << "five elements leave the background";
    EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_TABLE_BACKGROUND_CHANGED), 1);
}

// A false result does not mean here that nothing changed. Without "c" the hero block and the
// message record are still taken over, but the seats are not updated and no turn event is raised:
// the count of 1 belongs to the init.
TEST_F(TableDataStateTest, AMessageWithoutCommonDataKeepsOnlyItsHeroBlockAndRecord)
{
    ASSERT_TRUE(Update("init", R"({"p":["sg1",1,0],"c":)" + ThreeSeats() + "}"));
    EXPECT_FALSE(Update("act", R"({"p":["sg2",2,0],"d":[0,1,0]})"));
    EXPECT_EQ(m_state.GetInstance(), "sg2");
    EXPECT_EQ(m_state.GetHeroServerSeat(), 2);
    ASSERT_NE(m_state.GetTagData(), nullptr);
    EXPECT_NE(m_state.GetTagData()->GetActData(), nullptr);
    EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_PLAYER_TURN), 1);
    EXPECT_FALSE(m_state.UpdateFromMessageData(CKtvObject(), "act")) << "no payload";
}

// These messages fail the checks made before anything is stored, so even their hero block,
// instance and hand id must not show. The state is compared as a whole after each case, since a
// half-applied message could otherwise pass unnoticed.
TEST_F(TableDataStateTest, AnImpossibleTableIsRefusedWholeAndChangesNothing)
{
    // The starting state has a mot, a hand id and, after the act, a message record and an action,
    // so a refused message that cleared any of these would change the snapshot.
    ASSERT_TRUE(Update("init", R"({"p":["sg1",1,0],"hid":3,"c":)" + ThreeSeats("[0,5,0]") + "}"));
    ASSERT_TRUE(Update("act", R"({"p":["sg1",1,0],"hid":3,"d":[1,2,0],"c":)" + ThreeSeats("[0,5,0]") + "}"));
    // Pending changes are raised before the counts are copied. Otherwise the first DispatchChanges
    // in the loop would raise them and blame the refused message.
    m_state.DispatchChanges();
    const std::string strBefore = Snapshot();
    const std::map<std::string, int> mapEventsBefore = m_mapEvents;
    const std::string strEleven = Common("a|b|c|d|e|f|g|h|i|j|k", "[1,1,1,1,1,1,1,1,1,1,1]", "[1,1,1,1,1,1,1,1,1,1,1]",
                                         "[0,0,0,0,0,0,0,0,0,0,0]");
    const std::string strSix = Common("a|b|c|d|e|f", "[1,1,1,1,1,1]", "[1,1,1,1,1,1]", "[0,0,0,0,0,0]");
    struct SCase {
        const char* pszWhat;
        const char* pszKind;
        std::string strPayload;
    };
    // Most cases bring their own instance "x" or hand id 4, so a partly applied message would
    // show. Hero 9 does not fit server seats 0 to 5, and -2 is refused although a hero block
    // without a number gives -1. The last case has one name but eleven statuses and balances, so a
    // short list of names does not let it through.
    const SCase aCases[] = {
        {"eleven seats", "init", R"({"p":["x",1,0],"hid":4,"c":)" + strEleven + "}"},
        {"hero 9 of 6", "init", R"({"p":["x",9,0],"hid":4,"c":)" + strSix + "}"},
        {"hero -2", "init", R"({"p":["x",-2,0],"hid":4,"c":)" + strSix + "}"},
        {"c of 9", "init", R"({"p":["x",1,0],"hid":4,"c":["a|b|c",[1,1,1],[1,1,1],[0,0,0],[],"","","",0]})"},
        {"act with a d of 2", "act", R"({"p":["x",1,0],"hid":4,"d":[1,2],"c":)" + ThreeSeats() + "}"},
        {"pturn with a d of 1", "pturn", R"({"p":["x",1,0],"d":[1],"c":)" + ThreeSeats() + "}"},
        {"finished with a d of 4", "finished", R"({"p":["x",1,0],"d":[0,0,[],[]],"c":)" + ThreeSeats() + "}"},
        {"tupdate of 4", "tupdate", R"({"p":["x",1,0],"d":["a",[1],[1],[1]]})"},
        {"tupdate of eleven", "tupdate",
         R"({"d":["a",[1],[1,1,1,1,1,1,1,1,1,1,1],[1,1,1,1,1,1,1,1,1,1,1],0]})"},
    };
    for (const SCase& c : aCases) {
        EXPECT_FALSE(Update(c.pszKind, c.strPayload)) << c.pszWhat;
        // A refused message may not leave a change flag behind either, so the dispatch comes
        // before both comparisons.
        m_state.DispatchChanges();
        EXPECT_EQ(Snapshot(), strBefore) << c.pszWhat;
        EXPECT_EQ(m_mapEvents, mapEventsBefore) << c.pszWhat;
    }
    // Ten seats is the largest table.
    const std::string strTen = Common("a|b|c|d|e|f|g|h|i|j", "[1,1,1,1,1,1,1,1,1,1]", "[1,1,1,1,1,1,1,1,1,1]",
                                      "[0,0,0,0,0,0,0,0,0,0]");
    // Hero 9 was refused at a table of six and is the last valid server seat at a table of ten, so
    // the limit follows the number of seats.
    EXPECT_TRUE(Update("init", R"({"p":["x",9,0],"c":)" + strTen + "}"));
    EXPECT_EQ(m_state.GetSeatsCount(), 10);
    // Client positions run from 0 to 9, and the first one past the end gives null.
    EXPECT_EQ(m_state.GetPlayerData(10), nullptr);
    EXPECT_EQ(m_state.GetPlayerStatesCount(), 10);
}

TEST_F(TableDataStateTest, OutOfRangeDealersAndHugeAmountsStayInBounds)
{
    struct SCase {
        const char* pszDealer;
        int nLocal;
    };
    // With the hero at server seat 1 of 3, dealer 2 lands at client position 1 and dealer 0 at (0
    // - 1 + 3) % 3 = 2. A dealer outside 0 to 2 gives -1 but the message is still accepted. The
    // valid dealer at the end checks that the state recovers after the bad ones.
    for (const SCase& c : {SCase{"2", 1}, SCase{"3", -1}, SCase{"-1", -1}, SCase{"9223372036854775807", -1},
                           SCase{"1e308", -1}, SCase{"0", 2}}) {
        ASSERT_TRUE(Update("act", R"({"p":["sg1",1,0],"c":)" + Common("a|b|c", "[1,1,1]", "[1,1,1]", "[0,0,0]", c.pszDealer) +
                                      "}"));
        EXPECT_EQ(m_state.GetLocalDealerPosition(), c.nLocal) << c.pszDealer;
    }
    // The sum of the mots would pass the largest 64-bit value at the second seat, so it stops at
    // INT64_MAX instead of wrapping to a negative number. The negative mots further down stop at
    // INT64_MIN in the same way.
    ASSERT_TRUE(Update("act", R"({"p":["sg1",1,0],"d":[0,3,1],"c":)" +
                                  ThreeSeats("[9223372036854775807,9223372036854775807,1]") + "}"));
    EXPECT_EQ(m_state.GetTotalMot(), INT64_MAX);
    EXPECT_FALSE(m_state.GetTagData()->GetActData()->IsCostEqualsMot()) << "the last seat walked (server 0) is no match";
    ASSERT_TRUE(Update("act", R"({"p":["sg1",1,0],"c":)" +
                                  ThreeSeats("[-9223372036854775808,-9223372036854775808,0]") + "}"));
    EXPECT_EQ(m_state.GetTotalMot(), INT64_MIN);
}

TEST_F(TableDataStateTest, TheCostEqualsMotFlagKeepsTheValueOfTheLastSeatWalked)
{
    // Hero at server seat 1: client positions walk server seats 1, 2, 0; seat 0 is last.
    struct SCase {
        const char* pszMots;
        bool bEquals;
    };
    // The act names server seat 1 and a cost of 100. In the first case seat 0 has a mot of 100, so
    // the flag is true although the acting seat has 50. In the second the acting seat has 100 but
    // seat 0 has 0, and the flag is false.
    for (const SCase& c : {SCase{"[100,50,0]", true}, SCase{"[0,100,0]", false}, SCase{"[100,100,100]", true}}) {
        ASSERT_TRUE(Update("act", std::string(R"({"p":["sg1",1,0],"d":[1,2,100],"c":)") + ThreeSeats(c.pszMots) + "}"));
        EXPECT_EQ(m_state.GetTagData()->GetActData()->IsCostEqualsMot(), c.bEquals) << c.pszMots;
    }
}

// Shown cards are one text with a bar between server seats. Any text that is not empty marks the
// hand's actions as finished, even if it has cards for one seat alone.
TEST_F(TableDataStateTest, ShownCardsBoardAndAllActionsFinished)
{
    struct SCase {
        const char* pszShown;
        bool bFinished;
        const char* pszFirstCard;
    };
    for (const SCase& c : {SCase{"", false, "unknown"}, SCase{"AhKh||", true, "Ah"}, SCase{"|QsJs", true, "unknown"},
                           SCase{"AhK", true, "Ah"}}) {
        // Without a hero block: the hero's received cards would come from it alone.
        ASSERT_TRUE(Update("showcards", std::string(R"({"c":)") +
                                            Common("a|b|c", "[1,1,1]", "[1,1,1]", "[0,0,0]", "0", c.pszShown) + "}"));
        EXPECT_EQ(m_state.IsAllPlayersActionsForHandFinished(), c.bFinished) << c.pszShown;
        // Without a hero the client order equals the server order, so position 0 is server seat 0.
        // The cases share one state: "Ah" from the second case must be gone in the third, where
        // seat 0 shows nothing. In "AhK" the first full card is still read.
        EXPECT_EQ(m_state.GetPlayerData(0)->GetHandCardAt(0), std::string(c.pszFirstCard)) << c.pszShown;
    }
    ASSERT_TRUE(Update("flop", R"({"p":["sg1",0,0],"c":)" +
                                   Common("a|b|c", "[1,1,1]", "[1,1,1]", "[0,0,0]", "0", "", 1, "Kd8s2h") + "}"));
    // The flop's own board event is raised before the count is taken, so the comparison below sees
    // the later message alone.
    m_state.DispatchChanges();
    const int nBoardEvents = Events(CKtvPokerDataTableState::EVENT_TABLE_CARDS_CHANGED);
    ASSERT_TRUE(Update("pturn", R"({"p":["sg1",0,0],"c":)" +
                                    Common("a|b|c", "[1,1,1]", "[1,1,1]", "[0,0,0]", "0", "", 1, "Kd8s2h") + "}"));
    m_state.DispatchChanges();
    EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_TABLE_CARDS_CHANGED), nBoardEvents) << "the same board";
    // Six characters of board text make three cards.
    EXPECT_EQ(m_state.GetTableCards().size(), 3u);
}

TEST_F(TableDataStateTest, NamesAndShownCardsFollowEveryMessageWhetherTheirTextsRepeatOrChange)
{
    struct SStep {
        const char* pszNames;
        const char* pszShown;
        const char* pszFirstName;
        const char* pszFirstCard;
        const char* pszSecondCard;
    };
    // The common block repeats the same texts in message after message; each step follows the one before it.
    for (const SStep& step :
         {SStep{"a|b|c", "AhKh|QsJs|", "a", "Ah", "Qs"}, SStep{"a|b|c", "AhKh|QsJs|", "a", "Ah", "Qs"},
          SStep{"x|b|c", "AhKh|QsJs|", "x", "Ah", "Qs"}, SStep{"x|b|c", "", "x", "unknown", "unknown"},
          SStep{"x|b|c", "", "x", "unknown", "unknown"}, SStep{"a|b|c", "|Td9d|", "a", "unknown", "Td"},
          SStep{"", "|Td9d|", "", "unknown", "Td"}}) {
        // All steps run on one state, so a text that repeats must give the same result as before,
        // and one that changes must replace the old values. The fourth step drops the shown cards
        // while the names stay, the sixth moves cards from seat 0 to seat 1, and the last empties
        // the names while the shown text repeats.
        ASSERT_TRUE(Update("showcards", std::string(R"({"c":)") +
                                            Common(step.pszNames, "[1,1,1]", "[1,1,1]", "[0,0,0]", "0", step.pszShown) +
                                            "}"));
        const std::string strStep = std::string(step.pszNames) + " / " + step.pszShown;
        EXPECT_EQ(m_state.GetPlayerData(0)->GetScreenName(), step.pszFirstName) << strStep;
        EXPECT_EQ(m_state.GetPlayerData(0)->GetHandCardAt(0), std::string(step.pszFirstCard)) << strStep;
        EXPECT_EQ(m_state.GetPlayerData(1)->GetHandCardAt(0), std::string(step.pszSecondCard)) << strStep;
        EXPECT_EQ(m_state.IsAllPlayersActionsForHandFinished(), std::string(step.pszShown) != "") << strStep;
    }
}

// The reset clears what belongs to a hand or to the hero, including both ids, the early bird flag
// and the blinds. The seats, instance, table type and sound setting survive, so the table can go
// on with the next message.
TEST_F(TableDataStateTest, ResetKeepsTheTableButForgetsTheHand)
{
    ASSERT_TRUE(Update("act", R"({"p":["sg1",1,2],"hid":8,"tid":9,"c":)" + ThreeSeats("[1,2,3]") + "}"));
    m_state.SetPlayVortanSoundOnAllIn(true);
    m_state.ResetState();
    EXPECT_EQ(m_state.GetHandID(), 0u);
    EXPECT_EQ(m_state.GetTableID(), 0u);
    EXPECT_EQ(m_state.GetHeroServerSeat(), -1);
    EXPECT_EQ(m_state.GetAId(), 0);
    EXPECT_EQ(m_state.GetLocalDealerPosition(), -1);
    EXPECT_FALSE(m_state.IsEarlyBird());
    EXPECT_EQ(m_state.GetTotalMot(), 0);
    EXPECT_EQ(m_state.GetBigBlind(), 0);
    EXPECT_EQ(m_state.GetAssignedServerCards(), "");
    EXPECT_EQ(m_state.GetSeatsCount(), 3);
    EXPECT_EQ(m_state.GetInstance(), "sg1");
    EXPECT_EQ(m_state.GetTableType(), 1);
    EXPECT_TRUE(m_state.ShouldPlayVortanSoundOnAllIn());
    // The three seats still exist, but with the hero's server seat back at -1 none of them is the
    // local player's.
    EXPECT_EQ(m_state.GetLocalPlayerData(), nullptr);
}

TEST_F(TableDataStateTest, TableTypeGameTypeAndKindCheckedKeys)
{
    EXPECT_EQ(m_state.GetTableType(), POKER_TABLE_TYPE_NONE);
    // Before the first message there are no seats, and the count of hand cards is 0. It becomes 2
    // after the init and 4 once the game type is Omaha, which the state also passes on to its
    // seats.
    EXPECT_EQ(m_state.GetHandCardsCount(), 0);
    m_state.UpdateTableType(ktvpokertest::ParseTableJson(R"({"tabletype":2})"));
    EXPECT_EQ(m_state.GetTableType(), 2);
    m_state.UpdateTableType(POKER_TABLE_TYPE_CASH);
    EXPECT_FALSE(m_state.IsTournamentTable());
    ASSERT_TRUE(Update("init", R"({"p":["sg1",0,0],"c":)" + ThreeSeats() + "}"));
    EXPECT_EQ(m_state.GetHandCardsCount(), 2);
    m_state.SetActiveGameType(POKER_GAME_TYPE_OMAHA);
    EXPECT_EQ(m_state.GetHandCardsCount(), 4);
    EXPECT_EQ(m_state.GetPlayerData(2)->GetHandCardsCount(), 4);

    CKtvPokerTableCommonData data;
    // This short block has ten elements, 0 to 9. Element 8 is 1.5, which is not accepted as an
    // INT64, and positions 18 and 40 lie past the end and must fail without a read.
    data.AssignFromArray(ktvpokertest::ParseTableJson(R"(["n",[1],[2],[3],[],"","","",1.5,9])").AsVector());
    const CKtvVariant* pValue = nullptr;
    EXPECT_TRUE(m_state.GetKeyOfTypeRaw(data, 0, CKtvVariant::Type::STRING, pValue));
    EXPECT_TRUE(m_state.GetKeyOfTypeRaw(data, 1, CKtvVariant::Type::VECTOR, pValue));
    EXPECT_FALSE(m_state.GetKeyOfTypeRaw(data, 8, CKtvVariant::Type::INT64, pValue));
    // The look-up before this one succeeded, so the null shows that a failed one does not leave an
    // earlier result in the pointer.
    EXPECT_EQ(pValue, nullptr);
    EXPECT_TRUE(m_state.GetKeyOfTypeRaw(data, 9, CKtvVariant::Type::INT64, pValue));
    EXPECT_FALSE(m_state.GetKeyOfTypeRaw(data, 18, CKtvVariant::Type::INT64, pValue));
    EXPECT_FALSE(m_state.GetKeyOfTypeRaw(data, 40, CKtvVariant::Type::INT64, pValue));
    EXPECT_EQ(m_state.GetKeyOfType(data, 0, CKtvVariant::Type::STRING)->AsString(), "n");
    // This form returns the pointer itself, so a wrong type is told by null and a caller has to
    // test it before use.
    EXPECT_EQ(m_state.GetKeyOfType(data, 0, CKtvVariant::Type::MAP), nullptr);
}

} // namespace
