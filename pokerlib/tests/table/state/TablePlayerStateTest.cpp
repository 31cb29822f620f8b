// One seat's state: the common data of its server seat, pages per street, the blinds and actions that land on
// them, the most recent action with its status rule, the winnings per pot, hand cards and the face-down rule,
// hand strength and equity per street, a new player at the seat, the change event, and reads from another thread.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

using namespace ktvpokerlib;
using ktvpokertest::ParseTableJson;
using Str = TKtvString<char>;

namespace {

// A common data block of three seats with the given statuses, balances and mots, at the street.
CKtvPokerTableCommonData SeatCommonData(const std::string& strStatuses, const std::string& strBalances,
                                const std::string& strMots, int nStreet, int nTableType = 0)
{
    // The elements have the same positions as in a table message: the table type at 10, the street
    // at 13 and the avatar ids 3, 4, 5 at 14. The dealer is fixed at server seat 0, so the seat at
    // server position 1 is not the dealer. The lists are raw JSON, which lets a test put a wrong
    // type in them.
    CKtvPokerTableCommonData data;
    data.AssignFromArray(ParseTableJson("[\"a|b|c\"," + strStatuses + "," + strBalances + "," + strMots +
                                        ",[],\"\",\"\",\"\",0,1," + std::to_string(nTableType) + ",0,0," +
                                        std::to_string(nStreet) + ",[3,4,5],20,0,10,0]")
                             .AsVector());
    return data;
}

std::shared_ptr<CKtvPokerTableTagData> Tag(const char* pszKind, const char* pszData)
{
    return std::make_shared<CKtvPokerTableTagData>(pszKind, ParseTableJson(pszData).AsVector(), 0);
}

// The seat under test has client position 2 and reads server seat 1. The two numbers differ on
// purpose of the checks, so an index taken from the wrong one picks another seat's values.
class TablePlayerStateTest : public ::testing::Test {
protected:
    void Apply(const char* pszKind, const CKtvPokerTableCommonData& data, const char* pszData = nullptr,
               bool bNewHand = false, const Str& strName = "b")
    {
        // The common data goes first because it opens the page of the street on which the record's
        // action then lands. The second call is made with null when a message has no data, which
        // also drops the record of the message before.
        m_seat.UpdateCommonData(pszKind, data, 1, strName, bNewHand);
        m_seat.UpdateMessageSpecificData(pszData ? Tag(pszKind, pszData) : nullptr);
    }

    CKtvPokerTableDataPlayerState m_seat{2};
};

TEST_F(TablePlayerStateTest, TheCommonDataOfItsServerSeatFillsTheSeat)
{
    // Server seat 1 picks the second element of each list: status 4, balance 200, mot 5 and, from
    // 3, 4, 5, avatar id 4.
    Apply("init", SeatCommonData("[1,4,1]", "[100,200,300]", "[0,5,0]", 0), nullptr, true);
    EXPECT_EQ(m_seat.GetClientSideSeatPosition(), 2);
    EXPECT_EQ(m_seat.GetServerSideSeatPosition(), 1);
    EXPECT_EQ(m_seat.GetScreenName(), "b");
    EXPECT_EQ(m_seat.GetStatus(), POKER_TABLE_PLAYER_STATUS_SITTING_OUT);
    EXPECT_EQ(m_seat.GetBalance(), 200);
    EXPECT_EQ(m_seat.GetMot(), 5);
    EXPECT_EQ(m_seat.GetAvatarId(), 4);
    EXPECT_FALSE(m_seat.IsDealer());
    EXPECT_FALSE(m_seat.IsTournamentSeat());
    EXPECT_EQ(m_seat.GetActiveGameType(), POKER_GAME_TYPE_HOLDEM);
    // The init has no action, yet the street's page exists: opening a page does not wait for
    // something to put on it.
    EXPECT_EQ(m_seat.GetCurrentHandActions().size(), 1u);
    EXPECT_EQ(m_seat.GetHandCardsCount(), 2);
    m_seat.SetActiveGameType(POKER_GAME_TYPE_OMAHA);
    EXPECT_EQ(m_seat.GetHandCardsCount(), 4);
    // Containers and texts where numbers belong read as nothing.
    Apply("init", SeatCommonData("[[1],4,1]", "{\"x\":1}", "[0,\"5\",0]", 0, 2));
    // The list in the statuses belongs to seat 0 and does not disturb seat 1, whose 4 is read as
    // usual. The balances are a map and seat 1's mot is a text, so both read as 0 and not as 1 or
    // 5.
    EXPECT_EQ(m_seat.GetStatus(), 4);
    EXPECT_EQ(m_seat.GetBalance(), 0);
    EXPECT_EQ(m_seat.GetMot(), 0);
    EXPECT_TRUE(m_seat.IsTournamentSeat());
    // Table type 2 in the message before made this a tournament seat. Type 0 now does not undo it,
    // so a seat reused for another kind of table keeps the mark.
    Apply("init", SeatCommonData("[1,1,1]", "[1,1,1]", "[0,0,0]", 0, 0));
    EXPECT_TRUE(m_seat.IsTournamentSeat()) << "never cleared";
}

TEST_F(TablePlayerStateTest, EachUpdateDispatchesTheChangeWithTheSeatAsItsData)
{
    int nCalls = 0;
    void* pData = nullptr;
    auto spListener = libzarn::CEventListener::Create(CKtvPokerTableDataPlayerState::EVENT_PLAYER_CHANGED,
                                                      [&](libzarn::IEvent* pEvent) {
                                                          ++nCalls;
                                                          pData = pEvent->GetUserData();
                                                      });
    m_seat.AddEventListener(spListener);
    // Apply makes two calls on the seat, but a listener hears one change per message, so two
    // messages give two calls.
    Apply("init", SeatCommonData("[1,1,1]", "[1,1,1]", "[0,0,0]", 0));
    Apply("deal", SeatCommonData("[1,1,1]", "[1,1,1]", "[0,0,0]", 0));
    EXPECT_EQ(nCalls, 2);
    // The event's user data is the address of the seat itself, so a listener can tell which seat
    // changed without searching for it.
    EXPECT_EQ(pData, &m_seat);
}

TEST_F(TablePlayerStateTest, TheMostRecentActionFallsBackToTheStatusRule)
{
    struct SCase {
        const char* pszStatuses;
        const char* pszBalances;
        const char* pszMots;
        int nExpected;
    };
    // With no action on record, the result comes from status, balance and mot. Status 1 with
    // nothing left and chips in the round reads as all-in, and status 2 does so even with a
    // balance of 10. Status 3 is a fold only while the seat has chips in the round. Status 4 gives
    // nothing, even with the numbers of the first case.
    const SCase aCases[] = {
        {"[1,1,1]", "[9,0,9]", "[0,500,0]", POKER_TABLE_ACTION_ALL_IN}, // in play, nothing left, chips in
        {"[1,1,1]", "[9,10,9]", "[0,500,0]", POKER_TABLE_ACTION_NONE},
        {"[1,2,1]", "[9,10,9]", "[0,0,0]", POKER_TABLE_ACTION_ALL_IN},
        {"[1,3,1]", "[9,10,9]", "[0,500,0]", POKER_TABLE_ACTION_FOLD}, // folded with chips in the round
        {"[1,3,1]", "[9,10,9]", "[0,0,0]", POKER_TABLE_ACTION_NONE},
        {"[1,4,1]", "[9,0,9]", "[0,500,0]", POKER_TABLE_ACTION_NONE},
    };
    for (const SCase& c : aCases) {
        // A new seat per case matters, since an action kept from an earlier case would be returned
        // before the status rule is asked.
        CKtvPokerTableDataPlayerState seat(0);
        seat.UpdateCommonData("init", SeatCommonData(c.pszStatuses, c.pszBalances, c.pszMots, 0), 1, "b", true);
        EXPECT_EQ(seat.GetMostRecentAction(), c.nExpected) << c.pszStatuses << c.pszBalances << c.pszMots;
    }
}

TEST_F(TablePlayerStateTest, BlindsLandOnBothBlindSeatsAndActionsOnTheActingSeat)
{
    Apply("init", SeatCommonData("[1,1,1]", "[100,100,100]", "[0,0,0]", 0), nullptr, true);
    CKtvPokerTableDataPlayerState bigBlind(1);
    bigBlind.UpdateCommonData("init", SeatCommonData("[1,1,1]", "[100,100,100]", "[0,0,0]", 0), 2, "c", true);
    // The inner list is one pot with an amount per server seat, 0, 10 and 20. The 1 and 2 after it
    // are the server seats of the small and the big blind. One record is shared by both seats, and
    // each takes its own amount from it.
    auto spBlinds = Tag("blinds", "[[[0,10,20]],1,2]");
    for (CKtvPokerTableDataPlayerState* pSeat : {&m_seat, &bigBlind}) {
        pSeat->UpdateCommonData("blinds", SeatCommonData("[1,1,1]", "[100,90,80]", "[0,10,20]", 0), pSeat == &m_seat ? 1 : 2,
                                pSeat == &m_seat ? "b" : "c", false);
        pSeat->UpdateMessageSpecificData(spBlinds);
        // The blind is entered on the page as an action, so the page has one entry. It is still
        // not reported as the most recent action, which stays at none.
        ASSERT_EQ(pSeat->GetCurrentHandActions().size(), 1u);
        EXPECT_EQ(pSeat->GetCurrentHandActions()[0].size(), 1u);
        EXPECT_EQ(pSeat->GetMostRecentAction(), POKER_TABLE_ACTION_NONE);
    }
    EXPECT_EQ(m_seat.GetPotContributions(), (std::vector<int64_t>{10}));
    EXPECT_EQ(bigBlind.GetPotContributions(), (std::vector<int64_t>{20}));

    // The turn names server seat 1, 15 as the time to act and 2 as the mode. It fills the seat's
    // turn fields and adds nothing to the page.
    Apply("pturn", SeatCommonData("[1,1,1]", "[100,90,80]", "[0,10,20]", 0), "[1,15,2]");
    EXPECT_EQ(m_seat.GetTimeToAct(), 15);
    EXPECT_EQ(m_seat.GetTurnMode(), 2);
    EXPECT_GT(m_seat.GetTimestampToAct(), 0);
    EXPECT_EQ(m_seat.GetCurrentHandActions()[0].size(), 1u) << "a turn is no action";
    // The act names the seat, the action and the cost. It ends the turn, so the time to act goes
    // back to 0 and the mode no longer reads the 2 from the turn.
    Apply("act", SeatCommonData("[1,1,1]", "[100,70,80]", "[0,30,20]", 0), "[1,3,20]");
    EXPECT_EQ(m_seat.GetMostRecentAction(), POKER_TABLE_ACTION_BET);
    EXPECT_EQ(m_seat.GetTurnMode(), 3);
    EXPECT_EQ(m_seat.GetTimeToAct(), 0);
    // This act belongs to server seat 2. Our seat keeps its bet as the most recent action but
    // holds no record for the message, so the record tells whether the current message concerned
    // this seat.
    Apply("act", SeatCommonData("[1,1,1]", "[100,70,80]", "[0,30,20]", 0), "[2,2,10]");
    EXPECT_EQ(m_seat.GetMostRecentAction(), POKER_TABLE_ACTION_BET) << "another seat's action";
    EXPECT_EQ(m_seat.GetCurrentMessageRecord(), nullptr);

    // A new street opens one page; the next hand moves the pages to the previous hand.
    Apply("flop", SeatCommonData("[1,1,1]", "[100,70,80]", "[0,0,0]", 1), "[[[0,30,20]],-1,1000]");
    // Street 1 needs pages 0 and 1. The bet stays on page 0, and because the most recent action is
    // looked up on the last page, the seat reads as not having acted yet.
    EXPECT_EQ(m_seat.GetCurrentHandActions().size(), 2u);
    EXPECT_EQ(m_seat.GetMostRecentAction(), POKER_TABLE_ACTION_NONE);
    // Both pages move over to the previous hand, and the current hand has none until the next
    // common data opens one. In between, the most recent action is read from the previous hand's
    // last page.
    m_seat.StartNewHand();
    EXPECT_TRUE(m_seat.GetCurrentHandActions().empty());
    EXPECT_EQ(m_seat.GetPreviousHandActions().size(), 2u);
    EXPECT_EQ(m_seat.GetMostRecentAction(), POKER_TABLE_ACTION_NONE) << "the previous hand's last page is empty";
}

TEST_F(TablePlayerStateTest, WinningsAreSummedPerPotWithAZeroForPotsNotWon)
{
    Apply("init", SeatCommonData("[1,1,1]", "[1,1,1]", "[0,0,0]", 0), nullptr, true);
    // In the first pot, seat 1 gets 100 and 25, which makes 125; the entry with no amount is
    // passed over. The second pot went to seat 0 and the third is not a list, and each still takes
    // a place with 0, so an index into the winnings is the pot's number.
    Apply("finished", SeatCommonData("[1,1,1]", "[1,1,1]", "[0,0,0]", 4),
          R"([0,0,[[[1,100],[0,50],[1,25],[1]],[[0,70]],"x"],[[1,2,3]],[],[[0,"Two"],[1,"Flush"],[1,"later"]],[[1,"AhKh"]]])");
    EXPECT_EQ(m_seat.GetPotWinnings(), (std::vector<int64_t>{125, 0, 0}));
    // Two strengths name seat 1, "Flush" and "later", and the first one counts.
    EXPECT_EQ(m_seat.GetShowdownHandStrength(), "Flush");
    EXPECT_EQ(m_seat.GetWinningHandCards(), "AhKh");
    EXPECT_EQ(m_seat.GetPotContributions(), (std::vector<int64_t>{2}));

    Apply("finished", SeatCommonData("[1,1,1]", "[1,1,1]", "[0,0,0]", 4),
          "[0,0,[[[1,9223372036854775807],[1,9223372036854775807]],[[1,18446744073709551615]]],[],[]]");
    // Two wins of the largest 64-bit value stop at INT64_MAX instead of wrapping. In the second
    // pot the single amount is larger than a signed 64-bit number can hold, and it is cut to the
    // same limit.
    EXPECT_EQ(m_seat.GetPotWinnings(), (std::vector<int64_t>{INT64_MAX, INT64_MAX}));
    // The results belong to the finished message alone. The next message has none, so winnings and
    // showdown strength are empty again.
    Apply("deal", SeatCommonData("[1,1,1]", "[1,1,1]", "[0,0,0]", 4));
    EXPECT_TRUE(m_seat.GetPotWinnings().empty());
    EXPECT_EQ(m_seat.GetShowdownHandStrength(), "");
}

TEST_F(TablePlayerStateTest, HandCardsReadUnknownOnlyForSeatsThatHoldThemAfterTheDeal)
{
    struct SCase {
        const char* pszKind;
        int nStatus;
        int nTableType;
        int nExpectedUnknown;
    };
    // Before the deal, at init, blinds, antes or a table update, no seat shows face-down cards.
    // From the deal on, statuses 1 and 2 do and the folded status 3 does not. Status 4 depends on
    // the table: with types 1 and 2 a player sitting out still gets cards, with type 0 not.
    const SCase aCases[] = {
        {"deal", 1, 0, 1}, {"deal", 2, 0, 1}, {"deal", 3, 0, 0}, {"init", 1, 0, 0}, {"blinds", 1, 0, 0},
        {"tupdate", 1, 0, 0}, {"antes", 2, 0, 0}, {"deal", 4, 0, 0}, {"deal", 4, 1, 1}, {"act", 4, 2, 1},
    };
    for (const SCase& c : aCases) {
        CKtvPokerTableDataPlayerState seat(0);
        const std::string strStatuses = "[0," + std::to_string(c.nStatus) + ",0]";
        seat.UpdateCommonData(c.pszKind, SeatCommonData(strStatuses, "[1,1,1]", "[0,0,0]", 0, c.nTableType), 1, "b", true);
        EXPECT_EQ(seat.GetHandCardAt(0), c.nExpectedUnknown ? CKtvPokerTableDataPlayerState::CARD_UNKNOWN
                                                            : CKtvPokerTableDataPlayerState::CARD_NONE)
            << c.pszKind << " status " << c.nStatus << " type " << c.nTableType;
    }
    m_seat.UpdateCards({"Ah", "Kh"});
    m_seat.UpdateCards({});
    EXPECT_EQ(m_seat.GetHandCards(), (std::vector<Str>{"Ah", "Kh"})) << "an empty update keeps the hand's cards";
    // The list of the hand's cards and the cards now on view are separate. The empty update
    // cleared the view, so position 0 shows no card, while the list still has both. This seat has
    // had no common data, so the face-down rule does not apply to it.
    EXPECT_EQ(m_seat.GetHandCardAt(0), CKtvPokerTableDataPlayerState::CARD_NONE);
    m_seat.UpdateCards({"Qs"});
    // An update that is not empty replaces the view at once.
    EXPECT_EQ(m_seat.GetHandCardAt(0), "Qs");
}

// What the copy is read for, from the record and from its copy alike.
std::string Reads(const CKtvPokerTableDataPlayerState& seat)
{
    // The values are turned into text, so what a copy read earlier can be kept and compared later
    // without holding on to anything inside the seat.
    std::string str = std::to_string(seat.GetMostRecentAction()) + " status " + std::to_string(seat.GetStatus()) +
                      " balance " + std::to_string(seat.GetBalance()) + " mot " + std::to_string(seat.GetMot()) +
                      " turn " + std::to_string(seat.GetTimeToAct()) + "/" + std::to_string(seat.GetTurnMode()) +
                      " cards " + std::to_string(seat.GetHandCardsCount()) + " pages " +
                      std::to_string(seat.GetCurrentHandActions().size()) + "/" +
                      std::to_string(seat.GetPreviousHandActions().size()) + " in play " +
                      std::to_string(seat.IsInPlay()) + " dealer " + std::to_string(seat.IsDealer());
    // Four positions cover an Omaha hand. With two cards, positions 2 and 3 are read past the
    // hand's end, and seat and copy must agree there too.
    for (size_t i = 0; i < 4; ++i)
        str += std::string(" ") + seat.GetHandCardAt(i).c_str();
    for (int64_t n : seat.GetPotContributions())
        str += " in " + std::to_string(n);
    for (int64_t n : seat.GetPotWinnings())
        str += " won " + std::to_string(n);
    return str + " '" + seat.GetScreenName().c_str() + "' '" + seat.GetShowdownHandStrength().c_str() + "'";
}

// A copy has to meet two conditions: it reads like the seat at the moment it is made, and later
// updates of the seat do not reach it. The second would break if the copy shared a page that the
// seat goes on writing to.
TEST_F(TablePlayerStateTest, ACopyReadsAsTheRecordAfterEveryUpdateAndKeepsItsValuesAfterLaterOnes)
{
    struct SStep {
        const char* pszKind;
        const char* pszStatuses;
        const char* pszMots;
        int nStreet;
        const char* pszData;
        bool bNewHand;
        int nTableType;
    };
    // Many actions on one street, a street's page with none yet, a new hand read from the last one's pages, and a
    // tournament seat sitting out on the deal's single page.
    std::vector<SStep> vecSteps = {{"init", "[1,1,1]", "[0,0,0]", 0, nullptr, true, 0},
                                   {"blinds", "[1,1,1]", "[0,10,20]", 0, "[[[0,10,20]],1,2]", false, 0},
                                   {"deal", "[1,1,1]", "[0,10,20]", 0, nullptr, false, 0}};
    // Each round adds a turn, an act of this seat and an act of seat 2. Over forty rounds the
    // seat's own action switches between check and bet, so a copy that is one action behind reads
    // differently.
    for (int i = 0; i < 40; ++i) {
        vecSteps.push_back({"pturn", "[1,1,1]", "[0,10,20]", 0, "[1,15,2]", false, 0});
        vecSteps.push_back({"act", "[1,1,1]", "[0,30,20]", 0, i % 2 ? "[1,3,20]" : "[1,1,0]", false, 0});
        vecSteps.push_back({"act", "[1,1,1]", "[0,30,20]", 0, "[2,2,10]", false, 0});
    }
    vecSteps.push_back({"flop", "[1,1,1]", "[0,0,0]", 1, "[[[0,30,20]],-1,1000]", false, 0});
    vecSteps.push_back({"act", "[1,3,1]", "[0,5,0]", 1, "[1,0,0]", false, 0});
    vecSteps.push_back({"init", "[1,1,1]", "[0,0,0]", 0, nullptr, true, 0});
    vecSteps.push_back({"init", "[1,4,1]", "[0,0,0]", 0, nullptr, true, 1});
    vecSteps.push_back({"deal", "[1,4,1]", "[0,0,0]", 0, nullptr, false, 1});
    std::shared_ptr<const CKtvPokerTableDataPlayerState> spEarlier;
    std::string strEarlier;
    for (size_t i = 0; i < vecSteps.size(); ++i) {
        const SStep& step = vecSteps[i];
        // The pages must move to the previous hand before the new hand's common data opens its
        // first page; the other way round, that page would be moved away as well.
        if (step.bNewHand)
            m_seat.StartNewHand();
        Apply(step.pszKind, SeatCommonData(step.pszStatuses, "[100,70,80]", step.pszMots, step.nStreet,
                                           step.nTableType),
              step.pszData, step.bNewHand);
        // Step 4 is the first act of this seat, so copies are compared both before and after the
        // hand has known cards.
        if (i == 4)
            m_seat.UpdateCards({"Ah", "Kh"});
        const auto spCopy = m_seat.CopyValues();
        EXPECT_EQ(Reads(*spCopy), Reads(m_seat)) << "step " << i << " (" << step.pszKind << ")";
        EXPECT_EQ(spCopy->GetClientSideSeatPosition(), m_seat.GetClientSideSeatPosition());
        // The copy from the step before is read again after the seat has taken one more update.
        // Its text must equal the one stored when it was made.
        if (spEarlier) {
            EXPECT_EQ(Reads(*spEarlier), strEarlier) << "step " << i << ": the earlier copy moved with the record";
        }
        spEarlier = spCopy;
        strEarlier = Reads(*spCopy);
    }
}

TEST_F(TablePlayerStateTest, ANewPlayerAtTheSeatEmptiesItsCardsAndHistoryMidHand)
{
    Apply("init", SeatCommonData("[1,1,1]", "[1,1,1]", "[0,0,0]", 0), nullptr, true);
    m_seat.UpdateCards({"Ah", "Kh"});
    m_seat.UpdateHandStrengthText("Pair", 1);
    Apply("act", SeatCommonData("[1,1,1]", "[1,1,1]", "[0,0,0]", 0), "[1,1,0]");
    ASSERT_EQ(m_seat.GetMostRecentAction(), POKER_TABLE_ACTION_CHECK);
    // The name changes from "b" to "newcomer" without a new hand, and that alone marks a new
    // player. The act is one of server seat 2, so it puts nothing on this seat's page and the
    // emptied history can be seen.
    Apply("act", SeatCommonData("[1,1,1]", "[1,1,1]", "[0,0,0]", 0), "[2,1,0]", false, "newcomer");
    EXPECT_TRUE(m_seat.GetHandCards().empty());
    EXPECT_EQ(m_seat.GetCurrentHandActions().size(), 1u) << "the street's page is opened again";
    EXPECT_TRUE(m_seat.GetCurrentHandActions()[0].empty());
    EXPECT_EQ(m_seat.GetHandStrength(1), "Pair") << "the current text is kept, the streets are not";
    // The check belonged to the player before. With an empty page, status 1 and a balance of 1,
    // the status rule gives no action either.
    EXPECT_EQ(m_seat.GetMostRecentAction(), POKER_TABLE_ACTION_NONE);
}

TEST_F(TablePlayerStateTest, HandStrengthAndEquityAreKeptPerStreet)
{
    // With no equity stored yet, the look-up gives null, so a caller must test the pointer before
    // reading the pair.
    EXPECT_EQ(m_seat.GetAllInEquityForStreet(5), nullptr);
    m_seat.UpdateHandStrengthText("High card", 0);
    m_seat.UpdateHandStrengthText("Pair", 1);
    EXPECT_EQ(m_seat.GetHandStrength(0), "High card");
    EXPECT_EQ(m_seat.GetHandStrength(5), "Pair");
    EXPECT_EQ(m_seat.GetHandStrength(3), "Pair") << "a street without a text gives the current one";
    // Clearing removes the current text as well as the stored ones. If "Pair" stayed as the
    // current text, street 0 would now return it.
    m_seat.ClearHandStrength();
    EXPECT_EQ(m_seat.GetHandStrength(0), "");

    m_seat.UpdateAllInEquityData(1, 40.0f, CKtvPokerTableDataPlayerState::EQUITY_COLOR_LOSING);
    // An equity given for street 4 is found under street 3, while asking for 4 itself gives null.
    // Street 5 gives the latest one, here the 100. Unlike the strength texts, a street without an
    // equity, such as 2, does not fall back to another.
    m_seat.UpdateAllInEquityData(4, 100.0f, CKtvPokerTableDataPlayerState::EQUITY_COLOR_WINNING);
    ASSERT_NE(m_seat.GetAllInEquityForStreet(3), nullptr);
    EXPECT_EQ(m_seat.GetAllInEquityForStreet(3)->first, 100.0f);
    EXPECT_EQ(m_seat.GetAllInEquityForStreet(4), nullptr);
    EXPECT_EQ(m_seat.GetAllInEquityForStreet(5)->second, CKtvPokerTableDataPlayerState::EQUITY_COLOR_WINNING);
    EXPECT_EQ(m_seat.GetAllInEquityForStreet(1)->first, 40.0f);
    EXPECT_EQ(m_seat.GetAllInEquityForStreet(2), nullptr);
    // Equity belongs to one hand, so the start of the next one empties it without waiting for a
    // message.
    m_seat.StartNewHand();
    EXPECT_TRUE(m_seat.GetAllInEquity().empty());
}

// One thread writes while another reads. The values read are ignored, since what the reader meets
// depends on timing; the test is about reads and updates running side by side without a crash or a
// hang.
TEST_F(TablePlayerStateTest, ASeatIsReadOnAnotherThreadWhileUpdatesArrive)
{
    Apply("init", SeatCommonData("[1,1,1]", "[1,1,1]", "[0,0,0]", 0), nullptr, true);
    std::atomic<bool> bStop{false};
    std::atomic<int> nReads{0};
    std::thread reader([&] {
        while (!bStop.load()) {
            (void)m_seat.GetMostRecentAction();
            (void)m_seat.GetHandCards();
            (void)m_seat.GetCurrentHandActions();
            (void)m_seat.GetHandCardAt(1);
            (void)m_seat.GetTimeToAct();
            nReads.fetch_add(1);
        }
    });
    // The loop goes on past 2000 rounds until the reader has made at least 100 passes, so a reader
    // thread that starts late still overlaps with the updates. The street runs through 0 to 3 and
    // drops back to 0, which makes the pages change under the reader.
    for (int i = 0; i < 2000 || nReads.load() < 100; ++i) {
        Apply("act", SeatCommonData("[1,1,1]", "[1,1,1]", "[0,0,0]", i % 4), "[1,2,0]", i % 50 == 0);
        m_seat.UpdateCards({"Ah", "Kh"});
        Apply("pturn", SeatCommonData("[1,1,1]", "[1,1,1]", "[0,0,0]", i % 4), "[1,15,0]");
        if (i % 100 == 0)
            m_seat.StartNewHand();
    }
    // The flag must be set before the join, because the reader leaves its loop on nothing else and
    // the join would wait forever.
    bStop = true;
    reader.join();
    EXPECT_GT(nReads.load(), 0);
}

} // namespace
