// The rags-to-riches game's answer storage fed the service's answers: login answers with tokens, prize tables in
// order or by position and an unfinished round, play answers with the pick's result and the level's winning items,
// and the campaign's tokens from the database.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace ktvpokertest {
namespace {

using Storage = ketra_ragstoriches::CKtvRagsToRichesPromoGameDataStorage;

// Turns JSON text into the variant form the storage and the database container take.
CKtvVariant Json(const std::string& strJson)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strJson.c_str(), value);
    return value;
}

// The payload is pasted in as it is and so must be JSON itself, while command and status get their
// quotes here: "play", "ok" and {} give {"tags": ["play", "ok"], "payLoad": {}}.
CKtvVariant Message(const std::string& strCommand, const std::string& strStatus, const std::string& strPayload)
{
    return Json(R"({"tags": [")" + strCommand + R"(", ")" + strStatus + R"("], "payLoad": )" + strPayload + "}");
}

// The length of the result is the tier count, so one comparison checks both the number of tiers
// and their tokens.
std::vector<int> Tokens(Storage& storage)
{
    std::vector<int> vec;
    for (int t = 0; t < storage.GetTiersCount(); ++t)
        vec.push_back(storage.GetAvailableTokensCount(t));
    return vec;
}

// A tier the storage does not know has no items, so the list comes back empty and can be used
// after a refused login too.
std::vector<std::string> Prizes(Storage& storage, int nTier)
{
    std::vector<std::string> vec;
    for (int i = 0; i < storage.GetPrizeTableItemsCount(nTier); ++i)
        vec.push_back(std::string(storage.GetPrizeTableItem(nTier, i)));
    return vec;
}

TEST(RagsToRichesPromoGameDataStorageTest, LoginAnswersGiveTiersAndPrizeTables)
{
    struct SCase {
        std::string strPayload;
        int nResult;
        std::vector<int> vecTokens;
        std::vector<std::string> vecTier0; // the names of tier 0
    };
    // With "maxPosition" the table gets that many entries and position p lands at index p - 1: [3,
    // "third"] and [1, "first"] with 3 give "first", "", "third". Positions 0 and 4 fall outside
    // and are dropped without refusing the answer. Result 2 refuses a login as a whole: a maximum
    // above 1000, fewer tables than tiers, a malformed table or prize, or no tiers. It leaves the
    // storage without tiers.
    const SCase aCases[] = {
        {R"({"tokensAvailable": [2, 0, 5]})", 0, {2, 0, 5}, {}},
        // Without "maxPosition" the names follow the order given, whatever their positions.
        {R"({"tokensAvailable": [1], "prizeTable": [{"prizes": [[3, "c"], [1, "a"], [9, "z"]]}]})", 0, {1},
         {"c", "a", "z"}},
        {R"({"tokensAvailable": [1], "prizeTable": [{"prizes": [[3, "third"], [1, "first"]], "maxPosition": 3}]})",
         0, {1}, {"first", "", "third"}},
        // Positions outside the table are skipped.
        {R"({"tokensAvailable": [1], "prizeTable": [{"prizes": [[0, "x"], [4, "y"], [2, "b"]], "maxPosition": 3}]})",
         0, {1}, {"", "b", ""}},
        {R"({"tokensAvailable": [1], "prizeTable": [{"prizes": [[1, "a"]], "maxPosition": 1001}]})", 2, {}, {}},
        {R"({"tokensAvailable": [1], "prizeTable": [{"prizes": [[1, "a"]], "maxPosition": 1e300}]})", 2, {}, {}},
        {R"({"tokensAvailable": [1, 2], "prizeTable": [{"prizes": []}]})", 2, {}, {}},
        {R"({"tokensAvailable": [1], "prizeTable": [{"maxPosition": 2}]})", 2, {}, {}},
        {R"({"tokensAvailable": [1], "prizeTable": [5]})", 2, {}, {}},
        {R"({"tokensAvailable": [1], "prizeTable": [{"prizes": [[1, "a"], "b"]}]})", 2, {}, {}},
        // A prize without both its position and its name.
        {R"({"tokensAvailable": [1], "prizeTable": [{"prizes": [[1]]}]})", 2, {}, {}},
        {R"({"tokensAvailable": []})", 2, {}, {}},
        {R"({"prizeTable": []})", 2, {}, {}},
    };
    for (const SCase& c : aCases) {
        // A new storage for each row, so no row depends on the one before.
        Storage storage;
        // A storage that knew tiers before is emptied by any login answer.
        ASSERT_EQ(storage.Parse(Message("login", "ok", R"({"tokensAvailable": [9, 9, 9, 9]})")), 0);
        // The four tiers of 9 tokens parsed above would show up in the next two checks if an
        // answer, accepted or refused, left them in place.
        EXPECT_EQ(storage.Parse(Message("login", "ok", c.strPayload)), c.nResult) << c.strPayload;
        EXPECT_EQ(Tokens(storage), c.vecTokens) << c.strPayload;
        EXPECT_EQ(Prizes(storage, 0), c.vecTier0) << c.strPayload;
        // No row gives prizes to a tier above 0, so a name found there would have come from the
        // wrong table.
        for (int t = 1; t < storage.GetTiersCount(); ++t)
            EXPECT_EQ(storage.GetPrizeTableItemsCount(t), 0) << c.strPayload;
        // Holds for the refused rows as well: the command is known even when the payload is not
        // accepted.
        EXPECT_TRUE(storage.IsLoginCommand());
        EXPECT_FALSE(storage.IsBrokenGame());
    }
}

TEST(RagsToRichesPromoGameDataStorageTest, TheHighestMaxPositionIsTaken)
{
    Storage storage;
    ASSERT_EQ(storage.Parse(Message("login", "ok", R"({"tokensAvailable": [1],
        "prizeTable": [{"prizes": [[1000, "top"]], "maxPosition": 1000}]})")),
              0);
    // One prize is enough for a table of 1000 entries, since the size comes from "maxPosition";
    // position 1000 is the last index, 999.
    EXPECT_EQ(storage.GetPrizeTableItemsCount(0), 1000);
    EXPECT_EQ(std::string(storage.GetPrizeTableItem(0, 999)), "top");
}

TEST(RagsToRichesPromoGameDataStorageTest, GettersStayInRange)
{
    Storage storage;
    ASSERT_EQ(storage.Parse(Message("login", "ok", R"({"tokensAvailable": [3, 0, 1],
        "prizeTable": [{"prizes": [[1, "a"]]}, {"prizes": []}, {"prizes": []}]})")),
              0);
    // Pairs of tier and index, each just outside: tiers -1 and 3 around the valid 0 to 2, indexes
    // -1 and 1 around the single prize of tier 0, and index 0 in the empty table of tier 2.
    for (const auto& [nTier, nIndex] : std::vector<std::pair<int, int>>{{-1, 0}, {3, 0}, {0, 1}, {0, -1}, {2, 0}})
        EXPECT_EQ(std::string(storage.GetPrizeTableItem(nTier, nIndex)), "") << nTier << "/" << nIndex;
    // Each of the three getters gives 0 for an unknown tier, so one sum covers them all.
    for (int nTier : {-1, 3, 1000})
        EXPECT_EQ(storage.GetAvailableTokensCount(nTier) + storage.GetPrizeTableItemsCount(nTier) +
                      storage.GetEarnedTokensNumbers(nTier),
                  0);
}

TEST(RagsToRichesPromoGameDataStorageTest, TheUnfinishedRoundComesOnlyFromTheLogin)
{
    Storage storage;
    ASSERT_EQ(storage.Parse(Message("login", "ok", R"({"tokensAvailable": [3, 0, 1], "refresh": [0, 7,
        {"tier": 2, "target": 1, "reachedPosition": 2, "restoreState": "play", "wins": [false, true]}]})")),
              0);
    // The unfinished round is the third element of "refresh". It fills the same round data as a
    // play answer, so target and winning items can be read before any play.
    EXPECT_TRUE(storage.IsBrokenGame());
    EXPECT_EQ(storage.GetBrokenGameTier(), 2);
    EXPECT_EQ(storage.GetGameRoundTier(), 2);
    EXPECT_EQ(std::string(storage.GetBrokenGameState()), "play");
    EXPECT_EQ(storage.GetSelectedTarget(), 1);
    EXPECT_EQ(storage.GetLastLevelPossibleWins(), (std::vector<bool>{false, true}));
    // The return value tells whether there was a state to clear: true the first time, false once
    // it is gone.
    EXPECT_TRUE(storage.ClearBrokenGameState());
    EXPECT_FALSE(storage.ClearBrokenGameState());

    // A play answer's restore state never makes an unfinished round.
    ASSERT_EQ(storage.Parse(Message("play", "ok", R"({"tier": 1, "restoreState": "pick"})")), 0);
    // The answer just parsed carries "restoreState": "pick", yet only its tier is taken over as
    // the current round.
    EXPECT_FALSE(storage.IsBrokenGame());
    EXPECT_EQ(std::string(storage.GetBrokenGameState()), "");
    EXPECT_EQ(storage.GetGameRoundTier(), 1);
}

TEST(RagsToRichesPromoGameDataStorageTest, PlayAnswersGiveThePick)
{
    struct SCase {
        const char* pszRound;
        bool bWon;
        int nWon, nReached, nTarget;
        bool bNextLevel, bEnded;
        const char* pszMain;
        const char* pszRest;
        std::vector<bool> vecWins;
    };
    // Without a target the pick reads -1, so it cannot be confused with item 0. The prize text is
    // split at the line break: "5 EUR\nvoucher" gives "5 EUR" and "voucher", and "50 EUR\n" an
    // empty rest. A win at position 1 of 3 leaves a next level, one at 3 does not. The items of
    // "wins" are read as truth values: 1 and "x" are true; 0, null, an object and an array are
    // false. A "wins" that is no array gives an empty list, and the unknown tier 9 has no next
    // level.
    const SCase aCases[] = {
        // The answer that opened a level names no item.
        {R"({"tier": 0, "reachedPosition": 0})", false, 0, 0, -1, false, false, "", "", {}},
        {R"({"tier": 0, "target": 2, "result": "win", "newPosition": 1, "reachedPosition": 1,
             "availablePrize": "5 EUR\nvoucher", "wins": [false, true, true]})",
         true, 1, 1, 2, true, false, "5 EUR", "voucher", {false, true, true}},
        // The top of the ladder: the round is over.
        {R"({"tier": 0, "target": 0, "result": "win", "newPosition": 3, "reachedPosition": 3, "ended": true,
             "availablePrize": "50 EUR\n", "wins": [true]})",
         true, 3, 3, 0, false, true, "50 EUR", "", {true}},
        {R"({"tier": 0, "target": 1, "result": "loose", "reachedPosition": 2, "ended": true,
             "wins": [1, 0, "x", null, {"a": 1}, [true]]})",
         false, 0, 2, 1, false, true, "", "", {true, false, true, false, false, false}},
        {R"({"tier": 9, "target": 1, "result": "win", "newPosition": 1, "wins": "all"})", true, 1, 0, 1, false, false,
         "", "", {}},
    };
    for (const SCase& c : aCases) {
        // Tier 0 gets three prizes here, which makes position 3 the top of its ladder for every
        // row.
        Storage storage;
        ASSERT_EQ(storage.Parse(Message("login", "ok", R"({"tokensAvailable": [3, 0, 1],
            "prizeTable": [{"prizes": [[1, "a"], [2, "b"], [3, "c"]]}, {"prizes": []}, {"prizes": []}]})")),
                  0);
        // The previous pick's data never leak into the next answer.
        ASSERT_EQ(storage.Parse(Message("play", "ok", R"({"tier": 0, "target": 4, "result": "win", "newPosition": 2,
            "availablePrize": "old\nold", "wins": [true, true, true, true, true]})")),
                  0);
        // The answer before it set a target, a win, a prize and five winning items. Any field that
        // a row omits must therefore return to its default instead of showing those values.
        ASSERT_EQ(storage.Parse(Message("play", "ok", c.pszRound)), 0) << c.pszRound;
        EXPECT_TRUE(storage.IsPlayCommand());
        EXPECT_EQ(storage.IsSubRoundWon(), c.bWon) << c.pszRound;
        EXPECT_EQ(storage.GetWonPrizePosition(), c.nWon) << c.pszRound;
        EXPECT_EQ(storage.GetReachedPrizePosition(), c.nReached) << c.pszRound;
        EXPECT_EQ(storage.GetSelectedTarget(), c.nTarget) << c.pszRound;
        // A further pick depends on the win, the position and the tier's table together, so a lost
        // round offers none even though its reached position 2 lies below the top.
        EXPECT_EQ(storage.IsPlayActionAvailable(), c.bNextLevel) << c.pszRound;
        EXPECT_EQ(storage.IsGameRoundEndedOnServer(), c.bEnded) << c.pszRound;
        EXPECT_EQ(std::string(storage.GetCurrentPrizeMainName()), c.pszMain) << c.pszRound;
        EXPECT_EQ(std::string(storage.GetCurrentPrizeRestName()), c.pszRest) << c.pszRound;
        EXPECT_EQ(storage.GetLastLevelPossibleWins(), c.vecWins) << c.pszRound;
    }
}

TEST(RagsToRichesPromoGameDataStorageTest, RefusedAndMalformedAnswersKeepTheRound)
{
    struct SCase {
        const char* pszMessage;
        int nResult;
        int nErrorCode;
    };
    // Result 1 stands for an answer whose status is an error, and only that one sets an error
    // code, here -1. Result -1 marks a malformed message: three tags instead of two, or an empty
    // payload. Result -2 is given for commands whose answers carry no round data.
    const SCase aCases[] = {
        {R"({"tags": ["play", "error"], "payLoad": {"tier": 2, "target": 0}})", 1, -1},
        {R"({"tags": ["play", "ok", "extra"], "payLoad": {"tier": 2}})", -1, 0},
        {R"({"tags": ["play", "ok"], "payLoad": {}})", -1, 0},
        {R"({"tags": ["setRestoreState", "ok"], "payLoad": {"gameId": "ragstoriches"}})", -2, 0},
        {R"({"tags": ["finishGame", "ok"], "payLoad": {"gameId": "ragstoriches"}})", -2, 0},
    };
    for (const SCase& c : aCases) {
        Storage storage;
        ASSERT_EQ(storage.Parse(Message("login", "ok", R"({"tokensAvailable": [3, 0, 1]})")), 0);
        // The round that has to survive: tier 0, target 3 and one winning item, values that differ
        // from those in the messages below.
        ASSERT_EQ(storage.Parse(Message("play", "ok", R"({"tier": 0, "target": 3, "wins": [true]})")), 0);
        EXPECT_EQ(storage.Parse(Json(c.pszMessage)), c.nResult) << c.pszMessage;
        EXPECT_EQ(storage.GetErrorCode(), c.nErrorCode) << c.pszMessage;
        // The first two messages name tier 2, so a tier of 0 shows that nothing of them was taken
        // over.
        EXPECT_EQ(storage.GetGameRoundTier(), 0) << c.pszMessage;
        EXPECT_EQ(storage.GetSelectedTarget(), 3) << c.pszMessage;
        EXPECT_EQ(storage.GetLastLevelPossibleWins(), std::vector<bool>{true}) << c.pszMessage;
    }
}

// Puts a test database behind the application factory, because the storage is given no database of
// its own and reads the tokens through the application.
class RagsToRichesPromoGameDataStorageDatabaseTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Has to be in place before a storage asks for the campaign's tokens.
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        // The campaign has three tiers in "promoInfo", and its tokens, [4, 0, 6], come from the
        // separate "promogameupdate" entry. They differ from the tokens of every login below, so
        // it is clear which source was used.
        m_spDb->m_container.Update(Json(R"({"ragstoriches": {"tiers": [[1], [2], [3]]}})"), "promoInfo");
        m_spDb->m_container.Update(Json(R"({"ragstoriches": {"tokensAvailable": [4, 0, 6]}})"), "promogameupdate");
    }
    void TearDown() override
    {
        // The factory outlives the test, so it must let go of this database, and does so before
        // the framework is taken down.
        CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
        CFrameworkSuite::TearDown();
    }
    // Created together with the fixture, and gtest builds a new fixture for each test, so entries
    // do not carry over from one test to another.
    std::shared_ptr<CPromoGamesTestDatabase> m_spDb = std::make_shared<CPromoGamesTestDatabase>();
};

TEST_F(RagsToRichesPromoGameDataStorageDatabaseTest, TakesTheCampaignsTokensForExactlyThreeTiers)
{
    struct SCase {
        const char* pszTokens;
        bool bUpdated;
        std::vector<int> vecTokens;
    };
    // Three tiers from the login take the database's tokens, so [3, 0, 1] becomes 4, 0, 6. With
    // two or four tiers the update returns false and the login's tokens stay as they were, with no
    // partial copy.
    const SCase aCases[] = {
        {"[3, 0, 1]", true, {4, 0, 6}},
        {"[3, 0]", false, {3, 0}},
        {"[3, 0, 1, 2]", false, {3, 0, 1, 2}},
    };
    for (const SCase& c : aCases) {
        Storage storage;
        ASSERT_EQ(storage.Parse(Message("login", "ok", std::string(R"({"tokensAvailable": )") + c.pszTokens + "}")),
                  0);
        // The login parsed above fixes the number of tiers that decides whether the update is
        // accepted, so it has to come first.
        EXPECT_EQ(storage.UpdateFromPokerDB(), c.bUpdated) << c.pszTokens;
        EXPECT_EQ(Tokens(storage), c.vecTokens) << c.pszTokens;
    }
}

} // namespace
} // namespace ktvpokertest
