// The records of one table message: which kinds make which record, the lengths below which a record cannot be
// read, the board-deal defaults, the clamped time to act, the actions offered only on the hero's turn, the table
// update as common data and the rabbit-hunt cards.

#include <gtest/gtest.h>

#include <string>

#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

using namespace ktvpokerlib;
using ktvpokertest::ParseTableJson;

namespace {

// Builds the record from the kind and the payload's "d" array alone. The hero defaults to server
// seat 1, so a first element of 1 in a "pturn" or "act" means the hero.
CKtvPokerTableTagData TagRecord(const char* pszKind, const char* pszData, int nHero = 1)
{
    return CKtvPokerTableTagData(pszKind, ParseTableJson(pszData).AsVector(), nHero);
}

TEST(TableTagDataTest, EachKindMakesItsOwnRecordOnly)
{
    struct SCase {
        const char* pszKind;
        const char* pszData;
        bool bBlinds, bTurn, bAct, bUpdate, bFinished;
        size_t nPots;
    };
    // The kind decides what is read, not the shape of the data: "flop" and "deal" carry the same
    // kind of list, yet only "flop" yields a pot contribution. "blinds" takes its contributions
    // from element 0, while "finished" takes them from element 3, where [[1,2],[3,4]] gives two.
    // An empty "act" makes no record at all.
    const SCase aCases[] = {
        {"blinds", "[[[0,1000,2000]],1,2]", true, false, false, false, false, 1},
        {"pturn", "[0,15,0]", false, true, false, false, false, 0},
        {"act", "[0,2,2000]", false, false, true, false, false, 0},
        {"tupdate", R"(["a|b",[1,2],[1,1],[100,200],0])", false, false, false, true, false, 0},
        {"finished", "[0,0,[[[1,5]]],[[1,2],[3,4]],[]]", false, false, false, false, true, 2},
        {"flop", "[[[1,2]],0,7]", false, false, false, false, false, 1},
        {"showcards", "[[[0,0,0]]]", false, false, false, false, false, 1},
        {"deal", "[[[1,2]]]", false, false, false, false, false, 0},
        {"act", "[]", false, false, false, false, false, 0},
    };
    for (const SCase& c : aCases) {
        // Names the row in each failure below, since the checks themselves would show only a bare
        // true or false.
        SCOPED_TRACE(std::string(c.pszKind) + " " + c.pszData);
        CKtvPokerTableTagData tag = TagRecord(c.pszKind, c.pszData);
        EXPECT_EQ(tag.GetBlindsData() != nullptr, c.bBlinds);
        EXPECT_EQ(tag.GetPlayerTurnData() != nullptr, c.bTurn);
        EXPECT_EQ(tag.GetActData() != nullptr, c.bAct);
        EXPECT_EQ(tag.GetTupdateData() != nullptr, c.bUpdate);
        EXPECT_EQ(tag.GetFinishedWinnerData() != nullptr, c.bFinished);
        EXPECT_EQ(tag.GetPotContributions().size(), c.nPots);
        // The street stays 0 even for "flop", so building a record does not derive the street from
        // its kind.
        EXPECT_EQ(tag.GetStreet(), 0);
    }
}

TEST(TableTagDataTest, RecordsShorterThanTheirLayoutAreNotWellFormed)
{
    struct SCase {
        const char* pszKind;
        const char* pszData;
        bool bWellFormed;
    };
    // The least lengths are 3 for "pturn" and "act" and 5 for "tupdate" and "finished". Only the
    // length counts here, as five plain numbers pass for a "tupdate". An empty "act" is well
    // formed although it makes no record, so callers still have to test GetActData() for null.
    const SCase aCases[] = {
        {"pturn", "[0,15]", false},   {"pturn", "[0,15,0]", true},       {"act", "[0,2]", false},
        {"act", "[0,2,0]", true},     {"tupdate", "[1,2,3,4]", false},   {"tupdate", "[1,2,3,4,5]", true},
        {"finished", "[1,2,3,4]", false}, {"finished", "[1,2,3,4,5]", true}, {"act", "[]", true},
        {"blinds", "[[]]", true},     {"flop", "[[]]", true},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(CKtvPokerTableTagData::IsWellFormed(c.pszKind, ParseTableJson(c.pszData).AsVector()), c.bWellFormed)
            << c.pszKind << " " << c.pszData;
}

TEST(TableTagDataTest, BlindSeatsAndBoardDealFallBackToTheirDefaults)
{
    // The data ends after the contributions, so elements 1 and 2, which would name the blind
    // seats, are absent. The record is still made and both seats read as 0.
    CKtvPokerTableTagData shortBlinds = TagRecord("blinds", "[[[0,1,2]]]");
    ASSERT_NE(shortBlinds.GetBlindsData(), nullptr);
    EXPECT_EQ(shortBlinds.GetBlindsData()->GetSmallBlindPosition(), 0u);
    EXPECT_EQ(shortBlinds.GetBlindsData()->GetBigBlindPosition(), 0u);

    struct SCase {
        const char* pszData;
        int nSituation, nParameter;
    };
    // The situation is element 1 and the parameter element 2, each with its own default of -1 and
    // 1000. [[],2] therefore gives 2 and 1000, and a string or a list in these places counts as
    // absent.
    for (const SCase& c : {SCase{"[[]]", -1, 1000}, SCase{"[[],2]", 2, 1000}, SCase{"[[],2,7]", 2, 7},
                           SCase{"[[],\"x\",[1]]", -1, 1000}}) {
        CKtvPokerTableTagData river = TagRecord("river", c.pszData);
        EXPECT_EQ(river.GetBoardDealSituation(), c.nSituation) << c.pszData;
        EXPECT_EQ(river.GetBoardDealParameter(), c.nParameter) << c.pszData;
    }
    // Element 1 of this "act" is a 1, but it is an action and must not be taken for a board-deal
    // situation.
    EXPECT_EQ(TagRecord("act", "[0,1,0]").GetBoardDealSituation(), -1);
}

TEST(TableTagDataTest, OnlyTheHerosTurnOffersActionsAndTheTimeToActIsClamped)
{
    const char* pszActions = "[[0],[1]]";
    // Both turns carry the same two actions and differ only in the seat, 1 against 2, so the seat
    // alone explains why the second list is empty.
    CKtvPokerTableTagData heroTurn = TagRecord("pturn", (std::string("[1,15,0,") + pszActions + "]").c_str());
    CKtvPokerTableTagData otherTurn = TagRecord("pturn", (std::string("[2,15,0,") + pszActions + "]").c_str());
    EXPECT_EQ(heroTurn.GetPlayerTurnData()->GetPossibleActions().size(), 2u);
    EXPECT_TRUE(otherTurn.GetPlayerTurnData()->GetPossibleActions().empty());

    struct SCase {
        const char* pszData;
        int nTime;
    };
    // The time is held between 0 and 3600 seconds: -20 becomes 0, and a list counts as 0. The two
    // huge numbers do not fit a 32-bit int, so the limit has to be applied before the value is
    // narrowed.
    for (const SCase& c : {SCase{"[0,15,1]", 15}, SCase{"[0,-20,1]", 0}, SCase{"[0,99999999999,1]", 3600},
                           SCase{"[0,1e308,1]", 3600}, SCase{"[0,[1],1]", 0}}) {
        CKtvPokerTableTagData tag = TagRecord("pturn", c.pszData);
        const CKtvPokerTableTagPturn* pTurn = tag.GetPlayerTurnData();
        EXPECT_EQ(pTurn->GetTimeToAct(), c.nTime) << c.pszData;
        // The bounds are wide so that a slow run does not fail: for 15 seconds the deadline may
        // lie up to 75 seconds ahead. A deadline that had overflowed would still fall outside
        // them.
        EXPECT_GE(pTurn->GetChronoTimeToAct(), std::chrono::steady_clock::now() - std::chrono::hours(1));
        EXPECT_LE(pTurn->GetChronoTimeToAct(), std::chrono::steady_clock::now() + std::chrono::seconds(c.nTime + 60));
    }
}

TEST(TableTagDataTest, AnActionKnowsTheHeroAndABetReadsAsARaiseOnlyOnceFlagged)
{
    CKtvPokerTableTagData tag = TagRecord("act", "[1,3,5000]");
    CKtvPokerTableTagAct* pAct = tag.GetActData();
    EXPECT_TRUE(pAct->IsHero());
    EXPECT_EQ(pAct->GetActionType(), POKER_TABLE_ACTION_BET);
    // The wire uses action 3 for a bet and a raise alike, so the record needs this flag from
    // outside to tell them apart. The cost stays 5000 either way.
    pAct->SetRaise(true);
    EXPECT_EQ(pAct->GetActionType(), POKER_TABLE_ACTION_RAISE);
    EXPECT_EQ(pAct->GetActionCost(), 5000);
    EXPECT_FALSE(TagRecord("act", "[2,3,5000]").GetActData()->IsHero());
    CKtvPokerTableTagData call = TagRecord("act", "[1,2,5000]");
    // The flag changes only how a bet reads; action 2 remains a call.
    call.GetActData()->SetRaise(true);
    EXPECT_EQ(call.GetActData()->GetActionType(), POKER_TABLE_ACTION_CALL);
}

TEST(TableTagDataTest, ATableUpdateIsLaidOutAsCommonData)
{
    // The five elements are names, avatars, statuses, balances and the update value, an order that
    // differs from the blocks of a full table message. The fallback of -1 used below equals none
    // of the values, so a missing block cannot pass unnoticed.
    CKtvPokerTableTagData five = TagRecord("tupdate", R"(["a|b",[4,5],[1,4],[100,200],"k"])");
    const CKtvPokerTableCommonData& data = five.GetTupdateData()->GetAsTableDataMap();
    EXPECT_EQ(data.Get(POKER_TABLE_CBLOCK_NAMES)->AsString(), "a|b");
    EXPECT_EQ(data.GetSeatNumber(POKER_TABLE_CBLOCK_AVATARS, 1, -1), 5);
    EXPECT_EQ(data.GetSeatNumber(POKER_TABLE_CBLOCK_STATUSES, 1, -1), 4);
    EXPECT_EQ(data.GetSeatNumber(POKER_TABLE_CBLOCK_BALANCES, 0, -1), 100);
    EXPECT_EQ(data.Get(POKER_TABLE_CBLOCK_UPDATE_VALUE)->AsString(), "k");
    // The background comes from a sixth element. With five it must be absent rather than 0, so
    // that an update without one can be told apart.
    EXPECT_FALSE(data.Has(POKER_TABLE_CBLOCK_BACKGROUND));
    CKtvPokerTableTagData six = TagRecord("tupdate", R"(["a|b",[4,5],[1,4],[100,200],"k",12])");
    EXPECT_EQ(six.GetTupdateData()->GetAsTableDataMap().GetNumber(POKER_TABLE_CBLOCK_BACKGROUND, 0), 12);
}

TEST(TableTagDataTest, RabbitHuntCardsAreKeptOnlyWhenThereAreAny)
{
    // The shortest "finished" data that is well formed: five elements, with no winners and no
    // contributions.
    CKtvPokerTableTagData tag = TagRecord("finished", "[0,0,[],[],[]]");
    CKtvPokerTableTagFinishedWinner* pFinished = tag.GetFinishedWinnerData();
    // An empty map, list or string is refused, as is the default variant below, and none of them
    // may mark the cards as available.
    for (const char* pszEmpty : {"{}", "[]", "\"\""})
        EXPECT_FALSE(pFinished->UpdateRabbitHuntData(ParseTableJson(pszEmpty))) << pszEmpty;
    EXPECT_FALSE(pFinished->UpdateRabbitHuntData(CKtvVariant()));
    EXPECT_FALSE(pFinished->IsRabbiHuntDataAvailable());
    EXPECT_TRUE(pFinished->UpdateRabbitHuntData(ParseTableJson(R"({"flop":["2c","3d","4h"]})")));
    EXPECT_TRUE(pFinished->IsRabbiHuntDataAvailable());
    EXPECT_TRUE(pFinished->GetRabbitHuntData().KeyExists("flop"));
    // Asking for the first pot's winners is allowed when the winners list is empty and gives an
    // empty result.
    EXPECT_TRUE(pFinished->GetPotWinners(0).empty());
}

} // namespace
