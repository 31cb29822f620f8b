// The money and outcome of a hand at a table: the pots and the total-pot label from the data state (animated
// only for a message that moved money, with the chip animations on), the winnings paid out, the winning cards
// highlighted by the setting, the rabbit-hunt board and its result codes, the bounty result codes with the seats
// they change, and the equity graph's conditions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/module/support/CRecordingDeck.h"
#include "pokerlib/tests/table/module/support/TableHandMessages.h"

namespace {

using namespace ktvpokerlib;
using ktvpokertest::CDeckBoard;
using ktvpokertest::CDirectTable;
using ktvpokertest::CDirectTableStage;
using ktvpokertest::CScriptedTableState;
using Str = TKtvString<char>;

// A seat at a fixed server seat that records its bounty, winnings and refreshes.
class CRecordingSeat : public CKtvPokerTablePlayerContainer {
public:
    // The server seat stays fixed in this object, while the local index goes to the base class;
    // the two differ once the state places the hero first.
    CRecordingSeat(int32_t nServerSeat, int32_t nLocal) : m_nSeat(nServerSeat) { SetLocalIndex(nLocal); }
    int32_t GetServerSeatIndex() const override { return m_nSeat; }
    // Records the text of element 0 and whether element 1 is true, so ["$7", true] becomes "$7
    // (mark)". A value with fewer than two elements makes at() throw, which fails the test instead
    // of recording half a bounty.
    void SetBounty(const CKtvVariant& bounty) override
    {
        const auto& vec = bounty.AsVector();
        strBounty = std::string(vec.at(0)->AsString().c_str()) + (vec.at(1)->AsBool() ? " (mark)" : "");
    }
    void OnPlayerDataChangedNotify(const PlayerPtr& spPlayer) override
    {
        ++nRefreshes;
        // Overwritten by each refresh, so it tells about the latest one; nRefreshes keeps counting
        // until a test sets it back to 0.
        bRefreshedWithPlayer = spPlayer != nullptr;
    }
    // The amount is ignored: tests learn how often a seat was paid, not how much.
    void CollectWinnings(int64_t) override { ++nCollected; }

    // Differs from an empty text on purpose: "(none)" means SetBounty was not called, while ""
    // means it was called with an empty bounty.
    std::string strBounty = "(none)";
    int nRefreshes = 0;
    bool bRefreshedWithPlayer = false;
    int nCollected = 0;

private:
    int32_t m_nSeat;
};

// Fixture with one table on a test stage and a real text field as its total-pot label. Tests that
// need fresh settings or a fresh board per row build their own CDirectTable on the same stage.
class TablePotsTest : public ::testing::Test {
protected:
    // The label has to be on the stage before the table is given it, and the localized text turns
    // an amount of 3000 into "Pot: $3000".
    void SetUp() override
    {
        m_localizer.Labels({{"table.stage.totalpot", "Pot: {0}"}});
        m_spLabel = m_stage.Add(R"({"type": "text", "id": "tableTotalPotTextLabel", "width": 200, "height": 30})");
        m_upTable = std::make_unique<CDirectTable>(m_stage.Stage());
        m_upTable->SetTotalPotLabel(m_spLabel);
    }
    // Destroys the table while the fixture still holds its seats, label and stage. Left to member
    // destruction, m_vecSeats would go before the table, being declared after it.
    void TearDown() override { m_upTable.reset(); }

    // Reads the label as a player sees it: an invisible one gives "(hidden)" whatever text it
    // still carries, so a leftover amount cannot pass for a shown one.
    std::string Label() const
    {
        auto* pText = static_cast<libzarn::ITextField*>(m_spLabel->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return m_spLabel->GetVisible() ? pText->GetText().c_str() : "(hidden)";
    }
    // Three seats at server seats 0 to 2 whose statuses are the given ones; the hero sits at server seat 1.
    void SeatPlayers(const char* pszStatuses)
    {
        std::string strPayload = ktvpokertest::HandPayload({.strKind = "act"});
        const std::string strAll = "[1,1,1]";
        // The statuses replace the first "[1,1,1]" of the payload, so "[1,1,0]" leaves server seat
        // 2 empty. If the payload had no such text, find would give npos and replace would throw,
        // ending the test at once.
        strPayload.replace(strPayload.find(strAll), strAll.size(), pszStatuses);
        m_upTable->m_state.UpdateFromMessageData(ktvpokertest::TableMessage("act", strPayload), "act");
        for (int32_t nClient = 0; nClient < 3; ++nClient) {
            // The state is asked for the server seat of each client position, because the two
            // numberings need not match. m_vecSeats is therefore in client order, and tests look
            // seats up through SeatAtServer.
            const int32_t nServer = m_upTable->m_state.GetPlayerData(nClient)->GetServerSideSeatPosition();
            // Seats are appended, so a test calls SeatPlayers once; a second call would add three
            // more with the same server seats.
            m_vecSeats.push_back(std::make_shared<CRecordingSeat>(nServer, nClient));
            m_upTable->AddSeat(m_vecSeats.back());
        }
    }
    CRecordingSeat& SeatAtServer(int32_t nServer)
    {
        for (auto& spSeat : m_vecSeats)
            if (spSeat->GetServerSeatIndex() == nServer)
                return *spSeat;
        // Throwing turns a wrong seat number into a test failure, where returning a reference to
        // nothing would be undefined behaviour.
        throw std::out_of_range("no such seat");
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    CDirectTableStage m_stage;
    std::shared_ptr<libzarn::IDisplayObject> m_spLabel;
    std::unique_ptr<CDirectTable> m_upTable;
    std::vector<std::shared_ptr<CRecordingSeat>> m_vecSeats;
};

TEST_F(TablePotsTest, PotsAreAnimatedOnlyForAMessageThatMovedMoneyWithTheAnimationsOn)
{
    struct SCase {
        const char* pszName;
        const char* pszKind;
        const char* pszData;
        bool bAnimations;
        bool bAnimated;
    };
    // The contributions come first in the data: 500 + 700 is above 0 and animates, 0 + 0 does not.
    // The pot ends at the state's 1200 in every row; what differs is whether it gets there at
    // once.
    const SCase aCases[] = {
        {"contributions", "flop", "[[[500,700],[0]],1,0]", true, true},
        {"contributions adding up to 0", "flop", "[[[0,0],[0]],1,0]", true, false},
        {"no contributions", "tupdate", "[0,0,0,0,0]", true, false},
        {"animations off", "flop", "[[[500]],1,0]", false, false},
        // Read unsigned: the sum saturates instead of wrapping below 0.
        {"huge amounts", "flop", "[[[18446744073709551615,9223372036854775807,5]],1,0]", true, true},
    };
    for (const SCase& c : aCases) {
        CDirectTable table(m_stage.Stage());
        auto& pot = table.AddPot();
        // A start value other than the state's 1200 is what makes an animation visible: the shown
        // value stays at 100 while the final value is already 1200.
        pot.SetValue(100);
        table.Setting("chipMovementAnimations", CKtvVariant(c.bAnimations));
        table.m_state.SetTag(c.pszKind, c.pszData);
        table.m_state.SetPots("[[1200]]");
        table.UpdateTablePotsByCurrentState(nullptr);
        EXPECT_EQ(pot.GetFinalValue(), 1200) << c.pszName;
        EXPECT_EQ(pot.GetValue(), c.bAnimated ? 100 : 1200) << c.pszName;
    }
}

// The bets fly in after a street's end; the updates that follow before they land leave the pot climbing, so
// that the pot and the chips in the air add up to the state's pot. A new amount is shown at once.
TEST_F(TablePotsTest, APotStillClimbingKeepsClimbingThroughUpdatesThatLeaveItsAmount)
{
    auto& pot = m_upTable->AddPot();
    pot.SetValue(100);
    // The contributions of 500 + 600 make up the 1100 missing between the shown 100 and the
    // state's 1200.
    m_upTable->m_state.SetTag("flop", "[[[500,600]],1,0]");
    m_upTable->m_state.SetPots("[[1200]]");
    m_upTable->UpdateTablePotsByCurrentState(nullptr);
    ASSERT_EQ(pot.GetValue(), 100);
    // This message moves no money and the state's pot is still 1200. Setting the value outright
    // here would show 1200 before the chips arrive.
    m_upTable->m_state.SetTag("pturn", "[0,15,0]");
    m_upTable->UpdateTablePotsByCurrentState(nullptr);
    EXPECT_EQ(pot.GetValue(), 100) << "the chips are still in the air";
    EXPECT_EQ(pot.GetFinalValue(), 1200);
    // Stands for the chips landing: 100 + 1100 reaches the final value exactly.
    pot.AddToValue(1100);
    EXPECT_EQ(pot.GetValue(), 1200);
    // The tag is still the one without contributions, so the changed amount is shown without
    // climbing.
    m_upTable->m_state.SetPots("[[1500]]");
    m_upTable->UpdateTablePotsByCurrentState(nullptr);
    EXPECT_EQ(pot.GetValue(), 1500);
}

TEST_F(TablePotsTest, PotsBeyondTheStatesAreEmptiedAndTheLabelAddsTheCurrentBets)
{
    auto& main = m_upTable->AddPot();
    auto& side = m_upTable->AddPot();
    auto& third = m_upTable->AddPot();
    // A leftover amount, so that the 0 expected below proves the pot was emptied and not merely
    // never filled.
    third.SetValue(900);
    m_upTable->m_state.SetPots("[[12000,1],[3000,2],[40000,3]]");
    // The third state pot has no pot object: it is not counted.
    m_upTable->m_state.SetPots("[[12000,1],[3000,2]]");
    // These bets enter the label but not the returned total: 12000 + 3000 gives 15000 for the
    // caller, and 500 more gives the label's 15500.
    m_upTable->m_state.m_nScriptedTotalMot = 500;
    // Starts at a value no sum of pots gives, so an update that left the output unwritten would be
    // noticed.
    int64_t nPotsTotal = -1;
    m_upTable->UpdateTablePotsByCurrentState(&nPotsTotal);
    EXPECT_EQ(main.GetValue(), 12000);
    EXPECT_EQ(side.GetValue(), 3000);
    EXPECT_EQ(third.GetValue(), 0);
    EXPECT_EQ(nPotsTotal, 15000);
    EXPECT_EQ(Label(), "Pot: $15500");
    EXPECT_EQ(m_upTable->m_vecMoneyFormats, (std::vector<std::pair<int, int>>{{0, 1}}));

    // Data-state pots beyond the pot objects are not counted either.
    CDirectTable single(m_stage.Stage());
    // One pot object against two state pots: 100 is counted and the 40000 without an object is
    // left out.
    single.AddPot();
    single.m_state.SetPots("[[100],[40000]]");
    int64_t nSingle = 0;
    single.UpdateTablePotsByCurrentState(&nSingle);
    EXPECT_EQ(nSingle, 100);
}

TEST_F(TablePotsTest, ATotalOfZeroHidesTheLabel)
{
    m_upTable->AddPot();
    m_upTable->m_state.SetPots("[[3000]]");
    m_upTable->UpdateTablePotsByCurrentState(nullptr);
    // Makes sure the label was showing first; otherwise the hidden label at the end could simply
    // be one that never appeared.
    ASSERT_EQ(Label(), "Pot: $3000");
    m_upTable->m_state.SetPots("[]");
    m_upTable->UpdateTablePotsByCurrentState(nullptr);
    EXPECT_EQ(Label(), "(hidden)");
}

TEST_F(TablePotsTest, WinningsEmptyThePotsAndPayEverySeat)
{
    SeatPlayers("[1,1,1]");
    auto& pot = m_upTable->AddPot();
    pot.SetValue(28000);
    // The request goes through a posted message, so the pot and the seats are checked after
    // Deliver, which returns the ids it handed to the table.
    m_upTable->OnDistributeWinningsRequest();
    const std::vector<int> vecPosted = m_stage.Deliver(*m_upTable);
    EXPECT_EQ(vecPosted, std::vector<int>{ZRM_KTVPOKERLIB_TABLE_DISTRIBUTE_WINNINGS});
    EXPECT_EQ(pot.GetValue(), 0);
    for (const auto& spSeat : m_vecSeats)
        EXPECT_EQ(spSeat->nCollected, 1);
}

TEST_F(TablePotsTest, WinningCardsAreHighlightedWithTheSettingOnAndClearedOtherwise)
{
    struct SCase {
        const char* pszName;
        bool bSetting;
        const char* pszKind;
        const char* pszData;
        std::vector<std::string> vecCalls;
    };
    // The winners are element 6 of the data, as pairs with the cards in second place. Two winners
    // become one call with their cards joined, "KhKdAhQc8s" and "AsAd"; with no cards to show, the
    // deck is cleared.
    const SCase aCases[] = {
        {"setting on", true, "finished", R"([0,0,[[28000]],[[0]],[],[],[[1,"KhKdAhQc8s"],[2,"AsAd"]]])",
         {"highlight KhKdAhQc8sAsAd"}},
        {"setting off", false, "finished", R"([0,0,[[28000]],[[0]],[],[],[[1,"KhKdAhQc8s"]]])", {"clear"}},
        {"entries too short", true, "finished", R"([0,0,[[28000]],[[0]],[],[],[[1],[]]])", {"clear"}},
        {"no winner record", true, "act", "[2,1,0]", {"clear"}},
    };
    for (const SCase& c : aCases) {
        CDirectTable table(m_stage.Stage());
        // A new board per row keeps the recorded calls to this row's, so the comparison also shows
        // that highlighting and clearing do not both happen.
        auto spBoard = std::make_shared<CDeckBoard>();
        table.SetBoard(spBoard);
        table.Setting("highlightWinningHand", CKtvVariant(c.bSetting));
        table.m_state.SetTag(c.pszKind, c.pszData);
        table.HighlightWinningCards(nullptr);
        EXPECT_EQ(spBoard->m_deck.vecCalls, c.vecCalls) << c.pszName;
    }
}

TEST_F(TablePotsTest, RabbitHuntDealsWhatItHasAndAnswersTheLastStreet)
{
    struct SCase {
        const char* pszData;
        // Names the last street dealt and is not a sum: 1 for the flop, 2 for the turn, 4 for the
        // river, 0 for nothing. All three streets together give 4, not 7.
        int32_t nResult;
        std::vector<std::string> vecCalls;
    };
    const SCase aCases[] = {
        {R"({"flop":["2c","7d","9h"],"turn":["Js"],"river":["Qd"]})", 4,
         {"flop 2c 7d 9h rabbitHuntAppear", "turn Js rabbitHuntAppear", "river Qd rabbitHuntAppear"}},
        {R"({"flop":["2c","7d","9h"]})", 1, {"flop 2c 7d 9h rabbitHuntAppear"}},
        {R"({"turn":["Js"]})", 2, {"turn Js rabbitHuntAppear"}},
        {R"({"flop":[],"turn":["Js"],"river":["Qd"]})", 4, {"turn Js rabbitHuntAppear", "river Qd rabbitHuntAppear"}},
        {R"({"flop":[],"turn":[],"river":[]})", 0, {}},
        {R"({"flop":"2c7d9h","turn":5})", 0, {}},
        {"[]", 0, {}},
    };
    for (const SCase& c : aCases) {
        CDirectTable table(m_stage.Stage());
        auto spBoard = std::make_shared<CDeckBoard>();
        table.SetBoard(spBoard);
        EXPECT_EQ(table.AnimateRabbitHuntCards(CScriptedTableState::Parse(c.pszData), "rabbitHuntAppear"), c.nResult)
            << c.pszData;
        EXPECT_EQ(spBoard->m_deck.vecCalls, c.vecCalls) << c.pszData;
    }
    // Without a drawn board nothing is dealt.
    EXPECT_EQ(m_upTable->AnimateRabbitHuntCards(CScriptedTableState::Parse(R"({"flop":["2c","7d","9h"]})"), "x"), 0);
}

TEST_F(TablePotsTest, BountiesApplyOnlyWhenEverySeatTheyNameIsShownOccupied)
{
    // Server seat 2 is empty.
    SeatPlayers("[1,1,0]");
    struct SCase {
        const char* pszName;
        const char* pszList;
        // 0 when the list was applied, 1 when it names an empty seat, -1 when the list is
        // unusable, as with an entry that is not six elements long. An entry's position is its
        // server seat, and a text that is empty or not a string names nobody. On 1 or -1 no seat
        // changes, not even seat 0 with its valid "$5".
        int32_t nResult;
        std::vector<std::string> vecBounties; // server seats 0, 1, 2 afterwards
    };
    // In the applied row the unnamed occupied seat 1 keeps "(none)", while the empty seat 2 is
    // given an empty bounty. The mark follows the third element: it is absent for "real" and
    // present for "ticket" or 0.
    const SCase aCases[] = {
        {"empty list", "[]", -1, {"(none)", "(none)", "(none)"}},
        {"not a list", R"({"a":1})", -1, {"(none)", "(none)", "(none)"}},
        {"an entry of five elements", R"([["$5",0,"real",0,0,0],["$1",0,"real",0,0]])", -1,
         {"(none)", "(none)", "(none)"}},
        {"names an empty seat", R"([["$5",0,"real",0,0,0],["",0,"real",0,0,0],["$2",0,"real",0,0,0]])", 1,
         {"(none)", "(none)", "(none)"}},
        {"names a seat the table lacks", R"([[],[],[],["$9",0,"real",0,0,0]])", -1,
         {"(none)", "(none)", "(none)"}},
        {"applied", R"([["$5",0,"real",0,0,0],["",0,"real",0,0,0],["",0,"real",0,0,0]])", 0,
         {"$5", "(none)", ""}},
        {"another kind shows the mark", R"([["$7",0,"ticket",0,0,0],[7,0,5,0,0,0],["",0,0,0,0,0]])", 0,
         {"$7 (mark)", "(none)", " (mark)"}},
    };
    for (const SCase& c : aCases) {
        // Needed before each row, since a rejected list leaves the seats untouched and would
        // otherwise show the bounties of an earlier row.
        for (auto& spSeat : m_vecSeats)
            spSeat->strBounty = "(none)";
        EXPECT_EQ(m_upTable->UpdateBounties(CScriptedTableState::Parse(c.pszList)), c.nResult) << c.pszName;
        EXPECT_EQ((std::vector<std::string>{SeatAtServer(0).strBounty, SeatAtServer(1).strBounty,
                                            SeatAtServer(2).strBounty}),
                  c.vecBounties)
            << c.pszName;
    }
    EXPECT_TRUE(SeatAtServer(0).bRefreshedWithPlayer);
}

TEST_F(TablePotsTest, TheBountyListsPostedToTheTableAreAppliedThereAndConsumed)
{
    SeatPlayers("[1,1,1]");
    // Both the malformed and the good list return 0, so the return value says the message was
    // consumed, not that it was applied; the seats' bounties tell the two apart.
    EXPECT_EQ(m_upTable->OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_TABLE_BOUNTIES_UPDATE,
                                   CScriptedTableState::Parse(R"([["$5",0,"real",0,0,0],[],["$2",0,"real",0,0,0]])")),
              0) << "a malformed list is still the table's message";
    EXPECT_EQ(SeatAtServer(0).strBounty, "(none)");
    EXPECT_EQ(m_upTable->OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_TABLE_BOUNTIES_UPDATE,
                                   CScriptedTableState::Parse(R"([["$5",0,"real",0,0,0],["",0,"real",0,0,0],)"
                                                              R"(["$2",0,"real",0,0,0]])")),
              0);
    EXPECT_EQ(SeatAtServer(0).strBounty, "$5");
    EXPECT_EQ(SeatAtServer(2).strBounty, "$2");
    // Applying the bounties may have refreshed the seats already, so the counts start again for
    // the next message.
    for (auto& spSeat : m_vecSeats)
        spSeat->nRefreshes = 0;
    EXPECT_EQ(m_upTable->OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_TABLE_VECTOR_UPDATE,
                                   CScriptedTableState::Parse("[[1],[],[2,3]]")),
              0);
    EXPECT_EQ(SeatAtServer(0).nRefreshes, 1);
    EXPECT_EQ(SeatAtServer(1).nRefreshes, 0) << "an empty entry for an occupied seat is skipped";
    EXPECT_EQ(SeatAtServer(2).nRefreshes, 1);
}

TEST_F(TablePotsTest, JackpotBountiesUseTheSizeOfEachEntry)
{
    SeatPlayers("[1,1,0]");
    EXPECT_EQ(m_upTable->UpdateJPPKOBounties(CScriptedTableState::Parse("[]")), -1);
    // Seat 2 is named but empty, so the whole list is refused with 1, and seat 0 is not refreshed
    // although its own entry is fine. With seat 2 occupied, the same list is applied in the test
    // above.
    EXPECT_EQ(m_upTable->UpdateJPPKOBounties(CScriptedTableState::Parse("[[1],[],[2,3]]")), 1);
    EXPECT_EQ(SeatAtServer(0).nRefreshes, 0);
    EXPECT_EQ(m_upTable->UpdateJPPKOBounties(CScriptedTableState::Parse("[[1],[],[]]")), 0);
    // The named seat and the unnamed empty one are refreshed; the unnamed occupied seat is left alone.
    EXPECT_EQ(SeatAtServer(0).nRefreshes, 1);
    EXPECT_EQ(SeatAtServer(1).nRefreshes, 0);
    EXPECT_EQ(SeatAtServer(2).nRefreshes, 1);
}

TEST_F(TablePotsTest, JackpotBountiesNameASeatByAnyEntryThatIsNotEmpty)
{
    // Server seat 2 is empty; the refreshes of server seats 0, 1 and 2 afterwards.
    SeatPlayers("[1,1,0]");
    struct SCase {
        const char* pszName;
        const char* pszList;
        // The same codes as for the other bounties, but an entry's length does not matter here: a
        // list or map with anything in it names the seat at its position.
        int32_t nResult;
        std::vector<int> vecRefreshes;
    };
    // For example, {"pot":5} in first place names seat 0: seat 0 is refreshed, the unnamed
    // occupied seat 1 is not, and the empty seat 2 is, which gives 1, 0, 1.
    const SCase aCases[] = {
        {"not a list", R"({"a":[1]})", -1, {0, 0, 0}},
        {"a map names the seat", R"([{"pot":5},[],[]])", 0, {1, 0, 1}},
        {"any size is taken", R"([[1,2,3,4,5,6,7],[1],[]])", 0, {1, 1, 1}},
        {"a value that is not a list or a map names nobody", R"([5,"text",[]])", 0, {0, 0, 1}},
        {"names a seat the table lacks", "[[],[],[],[1]]", 1, {0, 0, 0}},
        {"names an empty seat before a later entry is read", R"([[1],[],[2],{"x":1}])", 1, {0, 0, 0}},
    };
    for (const SCase& c : aCases) {
        // The seats are shared by the rows, so without this the counts would add up from one row
        // to the next.
        for (auto& spSeat : m_vecSeats)
            spSeat->nRefreshes = 0;
        EXPECT_EQ(m_upTable->UpdateJPPKOBounties(CScriptedTableState::Parse(c.pszList)), c.nResult) << c.pszName;
        EXPECT_EQ((std::vector<int>{SeatAtServer(0).nRefreshes, SeatAtServer(1).nRefreshes,
                                    SeatAtServer(2).nRefreshes}),
                  c.vecRefreshes)
            << c.pszName;
    }
}

} // namespace
