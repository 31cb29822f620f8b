// The penalty game's answer storage fed the service's answers: login answers with kicks, prize tables and an
// unfinished round, play answers with the kick's result and positions, refused and malformed answers, the prize
// text split, and the campaign's kicks from the database.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace ktvpokertest {
namespace {

using Storage = ketra_penalty::CKtvPenaltyPromoGameDataStorage;

// Turns literal JSON text into a CKtvVariant, so the tables below can spell out an answer as the
// service would send it. The tree is built anew for the call and returned by value.
CKtvVariant Json(const std::string& strJson)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strJson.c_str(), value);
    return value;
}

// Wraps a payload in the envelope that Parse reads. The payload goes in unquoted and must itself
// be JSON, while command and status are put in quotes: "play", "ok" and {"tier": 1} become
// {"tags": ["play", "ok"], "payLoad": {"tier": 1}}. Nothing is escaped, so a quote inside the
// command or status would break the text.
CKtvVariant Message(const std::string& strCommand, const std::string& strStatus, const std::string& strPayload)
{
    return Json(R"({"tags": [")" + strCommand + R"(", ")" + strStatus + R"("], "payLoad": )" + strPayload + "}");
}

// The length comes from the storage's own tier count, so comparing the result checks the number of
// tiers along with their kicks. An empty vector means that no tier is known.
std::vector<int> Kicks(Storage& storage)
{
    std::vector<int> vec;
    for (int t = 0; t < storage.GetTiersCount(); ++t)
        vec.push_back(storage.GetAvailableTokensCount(t));
    return vec;
}

// The caller gives the count instead of the storage, so gaps in a table are read as well and come
// back as empty strings.
std::vector<std::string> Prizes(const Storage& storage, int nTier, int nCount)
{
    std::vector<std::string> vec;
    for (int i = 0; i < nCount; ++i)
        vec.push_back(std::string(storage.GetPrizeTableItem(nTier, i)));
    return vec;
}

// A map entry without its outer braces, to be pasted into a login payload. It has three tables
// because a prize table must match the tiers of "tokensAvailable". The second lists position 3
// before 1 and leaves out 2, and the third is empty, so order, gaps and a tier without prizes are
// covered.
constexpr const char* kPrizeTable = R"("prizeTable": [{"prizes": [[1, "5 EUR"], [2, "10 EUR"], [3, "50 EUR"]]},
    {"prizes": [[3, "A"], [1, "B"]]}, {"prizes": []}])";

// Result 0 is an accepted login and 2 a malformed one. A malformed "ok" login does not bring the
// old tiers back: the storage ends up with none.
TEST(PenaltyPromoGameDataStorageTest, LoginAnswersGiveTiersKicksAndPrizeTables)
{
    struct SCase {
        std::string strPayload;
        int nResult;
        std::vector<int> vecKicks;
        // The highest position in the tier's table, not the number of pairs: [[3, "A"], [1, "B"]]
        // counts 3. Rows that expect a malformed answer leave this empty, so the loop over it
        // checks nothing for them.
        std::vector<int> vecPrizeCounts;
    };
    // The prize table may be missing, and the tiers then count zero prizes. When present it needs
    // one entry per tier, a "prizes" list in each and a pair for each prize: two tiers with one
    // table, or the bare "b" among the pairs, give 2. So does a login whose "tokensAvailable" is
    // empty or absent.
    const SCase aCases[] = {
        {R"({"tokensAvailable": [3, 0, 1]})", 0, {3, 0, 1}, {0, 0, 0}},
        {R"({"tokensAvailable": [3, 0, 1], )" + std::string(kPrizeTable) + "}", 0, {3, 0, 1}, {3, 3, 0}},
        // A position below 1 is ignored; one above the cap makes the answer malformed.
        {R"({"tokensAvailable": [1], "prizeTable": [{"prizes": [[0, "x"], [-4, "y"], [2, "z"]]}]})", 0, {1}, {2}},
        {R"({"tokensAvailable": [1], "prizeTable": [{"prizes": [[1000, "top"]]}]})", 0, {1}, {1000}},
        {R"({"tokensAvailable": [1], "prizeTable": [{"prizes": [[1001, "x"]]}]})", 2, {}, {}},
        {R"({"tokensAvailable": [1], "prizeTable": [{"prizes": [[2147483647, "x"]]}]})", 2, {}, {}},
        {R"({"tokensAvailable": [1, 2], "prizeTable": [{"prizes": []}]})", 2, {}, {}},
        {R"({"tokensAvailable": [1], "prizeTable": [{"other": []}]})", 2, {}, {}},
        {R"({"tokensAvailable": [1], "prizeTable": [{"prizes": [[1, "a"], "b"]}]})", 2, {}, {}},
        {R"({"tokensAvailable": []})", 2, {}, {}},
        {R"({"prizeTable": []})", 2, {}, {}},
    };
    for (const SCase& c : aCases) {
        // A new storage for the row, filled with four tiers first. No row expects four, so tiers
        // left over from this first login would show in the comparison of the kicks.
        Storage storage;
        // A storage that knew tiers before is emptied by any login answer.
        ASSERT_EQ(storage.Parse(Message("login", "ok", R"({"tokensAvailable": [9, 9, 9, 9]})")), 0);
        EXPECT_EQ(storage.Parse(Message("login", "ok", c.strPayload)), c.nResult) << c.strPayload;
        EXPECT_EQ(Kicks(storage), c.vecKicks) << c.strPayload;
        for (size_t t = 0; t < c.vecPrizeCounts.size(); ++t)
            EXPECT_EQ(storage.GetPrizeTableItemsCount(int(t)), c.vecPrizeCounts[t]) << c.strPayload << " tier " << t;
        // The command is known even when the payload was malformed, so these hold for the rows
        // with result 2 as well.
        EXPECT_TRUE(storage.IsLoginCommand());
        EXPECT_FALSE(storage.IsPlayCommand());
        EXPECT_FALSE(storage.IsBrokenGame());
    }
}

// Prize positions count from 1 and table indexes from 0, so position p is read at index p - 1.
TEST(PenaltyPromoGameDataStorageTest, PrizeTextsStandAtTheirPositions)
{
    Storage storage;
    ASSERT_EQ(storage.Parse(Message("login", "ok", R"({"tokensAvailable": [3, 0, 1], )" + std::string(kPrizeTable) + "}")),
              0);
    EXPECT_EQ(Prizes(storage, 0, 3), (std::vector<std::string>{"5 EUR", "10 EUR", "50 EUR"}));
    // "A" has position 3 and is read at index 2, "B" has position 1 and is read at index 0. Nobody
    // named position 2, so index 1 exists but holds an empty text.
    EXPECT_EQ(Prizes(storage, 1, 3), (std::vector<std::string>{"B", "", "A"}));
    // Outside the tiers and the tables the answers are empty, never out of range.
    for (const auto& [nTier, nIndex] : std::vector<std::pair<int, int>>{{-1, 0}, {3, 0}, {1, 3}, {1, -1}, {2, 0}})
        EXPECT_EQ(std::string(storage.GetPrizeTableItem(nTier, nIndex)), "") << nTier << "/" << nIndex;
    // With three tiers the valid indexes are 0 to 2, so 3 is the first one past the end. Kicks,
    // prize count and earned tokens are all expected to be zero there.
    for (int nTier : {-1, 3, 1000})
        EXPECT_EQ(storage.GetAvailableTokensCount(nTier) + storage.GetPrizeTableItemsCount(nTier) +
                      storage.GetEarnedTokensNumbers(nTier),
                  0);
}

// A login's "refresh" list can carry a round that was not finished. The storage takes the first
// map in it and skips the plain numbers before it.
TEST(PenaltyPromoGameDataStorageTest, TheUnfinishedRoundComesFromTheFirstMapOfRefresh)
{
    struct SCase {
        const char* pszRefresh;
        // -1 stands for no unfinished round.
        int nBrokenTier;
        const char* pszRestoreState;
    };
    // In the second row two maps compete and the first wins, giving tier 0 and not 2. A list of
    // zeros holds no round, and a map in place of the list is not read as one.
    const SCase aCases[] = {
        {R"([0, {"tier": 1, "target": 2, "newPosition": 1, "result": "win", "restoreState": "idle"}, 0])", 1, "idle"},
        {R"([{"tier": 0, "target": 5, "restoreState": "play"}, {"tier": 2}])", 0, "play"},
        {R"([0, 0, 0])", -1, ""},
        {R"({"tier": 1})", -1, ""},
        // A round at an index beyond the known tiers is not one the game can restore.
        {R"([0, 0, 0, {"tier": 3, "restoreState": "idle"}])", -1, ""},
    };
    for (const SCase& c : aCases) {
        Storage storage;
        ASSERT_EQ(storage.Parse(Message("login", "ok",
                                        R"({"tokensAvailable": [3, 0, 1], )" + std::string(kPrizeTable) +
                                            R"(, "refresh": )" + c.pszRefresh + "}")),
                  0)
            << c.pszRefresh;
        EXPECT_EQ(storage.IsBrokenGame(), c.nBrokenTier != -1) << c.pszRefresh;
        EXPECT_EQ(storage.GetBrokenGameTier(), c.nBrokenTier) << c.pszRefresh;
        EXPECT_EQ(std::string(storage.GetBrokenGameState()), c.pszRestoreState) << c.pszRefresh;
        // The round's own tier is compared where a round was found; the other rows make no claim
        // about it.
        if (c.nBrokenTier >= 0) {
            EXPECT_EQ(storage.GetGameRoundTier(), c.nBrokenTier) << c.pszRefresh;
        }
    }
    // The round of the first row once more, now for the values the table does not compare and for
    // clearing the restore state.
    Storage storage;
    ASSERT_EQ(storage.Parse(Message("login", "ok", R"({"tokensAvailable": [3, 0, 1], )" + std::string(kPrizeTable) +
                                                      R"(, "refresh": [0, {"tier": 1, "target": 2, "newPosition": 1,
                                                      "result": "win", "restoreState": "idle"}, 0]})")),
              0);
    EXPECT_EQ(storage.GetSelectedTarget(), 2);
    EXPECT_TRUE(storage.IsSubRoundWon());
    // Position 1 is below the 3 positions of tier 1, so the ladder goes on. The tier has 0 kicks
    // in "tokensAvailable", which shows that a further kick within the round does not depend on
    // that number.
    EXPECT_TRUE(storage.IsPlayActionAvailable());
    // The first call finds a state to clear and returns true. The second finds none and returns
    // false, so the return value tells whether anything changed.
    EXPECT_TRUE(storage.ClearBrokenGameState());
    EXPECT_FALSE(storage.ClearBrokenGameState());
    EXPECT_EQ(std::string(storage.GetBrokenGameState()), "");
}

// A further kick needs a win, a position of at least 1 and a higher position left in the tier's
// table. The rows break these conditions one after another.
TEST(PenaltyPromoGameDataStorageTest, PlayAnswersGiveTheKick)
{
    struct SCase {
        const char* pszRound;
        bool bWon;
        // Taken from "newPosition", "reachedPosition" and "target". Left out of the answer, the
        // reached position reads 0 and the target -1, since 0 is a real target.
        int nWon, nReached, nTarget;
        bool bFurtherKick;
        // The part of "availablePrize" before the first line feed, and below it the part after.
        // The number 12 in the last row is not a text and leaves both empty.
        const char* pszMain;
        const char* pszRest;
    };
    const SCase aCases[] = {
        {R"({"tier": 0, "target": 3, "result": "win", "newPosition": 1, "reachedPosition": 1,
             "availablePrize": "5 EUR\nbonus"})", true, 1, 1, 3, true, "5 EUR", "bonus"},
        // The top of the tier's ladder: no further kick.
        {R"({"tier": 0, "target": 1, "result": "win", "newPosition": 3, "reachedPosition": 3,
             "availablePrize": "50 EUR\n"})", true, 3, 3, 1, false, "50 EUR", ""},
        {R"({"tier": 0, "target": 0, "result": "loose", "newPosition": 0, "reachedPosition": 2})", false, 0, 2, 0,
         false, "", ""},
        {R"({"tier": 0, "result": "win", "newPosition": 0})", true, 0, 0, -1, false, "", ""},
        // A tier the login did not name offers no further kick.
        {R"({"tier": 7, "result": "win", "newPosition": 1, "availablePrize": "x"})", true, 1, 0, -1, false, "x", ""},
        {R"({"tier": 0, "result": "win", "newPosition": 1, "availablePrize": 12})", true, 1, 0, -1, true, "", ""},
    };
    for (const SCase& c : aCases) {
        Storage storage;
        // The login has to come first, because its prize tables decide whether a kick is left:
        // position 1 of 3 in tier 0 gives true, 3 of 3 gives false.
        ASSERT_EQ(storage.Parse(Message("login", "ok", R"({"tokensAvailable": [3, 0, 1], )" + std::string(kPrizeTable) +
                                                          "}")),
                  0);
        ASSERT_EQ(storage.Parse(Message("play", "ok", c.pszRound)), 0) << c.pszRound;
        // The command flags follow the latest answer, so the login that was parsed just before no
        // longer counts.
        EXPECT_TRUE(storage.IsPlayCommand());
        EXPECT_FALSE(storage.IsLoginCommand());
        EXPECT_EQ(storage.IsSubRoundWon(), c.bWon) << c.pszRound;
        EXPECT_EQ(storage.GetWonPrizePosition(), c.nWon) << c.pszRound;
        EXPECT_EQ(storage.GetReachedPrizePosition(), c.nReached) << c.pszRound;
        EXPECT_EQ(storage.GetSelectedTarget(), c.nTarget) << c.pszRound;
        EXPECT_EQ(storage.IsPlayActionAvailable(), c.bFurtherKick) << c.pszRound;
        EXPECT_EQ(std::string(storage.GetCurrentPrizeMainName()), c.pszMain) << c.pszRound;
        EXPECT_EQ(std::string(storage.GetCurrentPrizeRestName()), c.pszRest) << c.pszRound;
        // A play answer's restore state is no unfinished round.
        EXPECT_FALSE(storage.IsBrokenGame());
    }
}

// The same fields that make an unfinished round inside a login's "refresh" do not make one when
// they arrive as a play answer.
TEST(PenaltyPromoGameDataStorageTest, APlayAnswerKeepsNoRestoreState)
{
    Storage storage;
    ASSERT_EQ(storage.Parse(Message("login", "ok", R"({"tokensAvailable": [3, 0, 1]})")), 0);
    // Four kick counts for the three tiers of the login: the trailing 8 belongs to no known tier
    // and is dropped.
    ASSERT_EQ(storage.Parse(Message("play", "ok", R"({"tier": 1, "target": 2, "newPosition": 1, "result": "win",
                                                      "restoreState": "idle", "tokensAvailable": [2, 0, 1, 8]})")),
              0);
    EXPECT_FALSE(storage.IsBrokenGame());
    EXPECT_EQ(std::string(storage.GetBrokenGameState()), "");
    EXPECT_EQ(storage.GetGameRoundTier(), 1);
    // Kicks of the known tiers only.
    EXPECT_EQ(Kicks(storage), (std::vector<int>{2, 0, 1}));
    // Tier 0 went from 3 kicks to 2, which is enough to report a change.
    EXPECT_TRUE(storage.IsAvailableKicksChanged());
}

// Result 1 is an answer with a status other than "ok", -1 a message of the wrong shape and -2 a
// well-formed answer to another command. The refusals set the error code to -1, the rest leave it
// at 0.
TEST(PenaltyPromoGameDataStorageTest, RefusedMalformedAndOtherAnswersLeaveTheRound)
{
    struct SCase {
        const char* pszMessage;
        int nResult;
        int nErrorCode;
    };
    // The tags must be a list of exactly two, and the payload a map that is not empty. The refused
    // login in the second row leaves the three tiers alone, unlike a malformed login with status
    // "ok", which empties them.
    const SCase aCases[] = {
        {R"({"tags": ["play", "error"], "payLoad": {"tier": 2, "newPosition": 5}})", 1, -1},
        {R"({"tags": ["login", "denied"], "payLoad": {"tokensAvailable": [1]}})", 1, -1},
        {R"({"tags": ["play", "ok", "extra"], "payLoad": {"tier": 2}})", -1, 0},
        {R"({"tags": ["play"], "payLoad": {"tier": 2}})", -1, 0},
        {R"({"tags": ["play", "ok"], "payLoad": {}})", -1, 0},
        {R"({"tags": ["play", "ok"], "payLoad": [1]})", -1, 0},
        {R"({"tags": "play", "payLoad": {"tier": 2}})", -1, 0},
        {R"({"payLoad": {"tier": 2}})", -1, 0},
        {R"({"tags": ["setRestoreState", "ok"], "payLoad": {"gameId": "penalty"}})", -2, 0},
        {R"({"tags": ["finishGame", "ok"], "payLoad": {"gameId": "penalty"}})", -2, 0},
        {R"([1, 2])", -1, 0},
    };
    for (const SCase& c : aCases) {
        Storage storage;
        ASSERT_EQ(storage.Parse(Message("login", "ok", R"({"tokensAvailable": [3, 0, 1], )" + std::string(kPrizeTable) +
                                                          "}")),
                  0);
        // Gives the storage a round to lose. The answers below name tier 2 and position 5, so a
        // value taken from them would differ from tier 0 and position 1.
        ASSERT_EQ(storage.Parse(Message("play", "ok", R"({"tier": 0, "target": 3, "result": "win", "newPosition": 1,
                                                         "reachedPosition": 1})")),
                  0);
        EXPECT_EQ(storage.Parse(Json(c.pszMessage)), c.nResult) << c.pszMessage;
        EXPECT_EQ(storage.GetErrorCode(), c.nErrorCode) << c.pszMessage;
        EXPECT_EQ(storage.GetGameRoundTier(), 0) << c.pszMessage;
        EXPECT_EQ(storage.GetWonPrizePosition(), 1) << c.pszMessage;
        EXPECT_EQ(storage.GetSelectedTarget(), 3) << c.pszMessage;
        EXPECT_EQ(Kicks(storage), (std::vector<int>{3, 0, 1})) << c.pszMessage;
    }
}

// The main part is overwritten in each row, while the rest is written only when some text follows
// the line feed.
TEST(PenaltyPromoGameDataStorageTest, SplitsThePrizeNameAtTheFirstLineFeed)
{
    struct SCase {
        const char* pszName;
        const char* pszMain;
        const char* pszRest;
    };
    const SCase aCases[] = {
        {"10 EUR\ncash prize", "10 EUR", "cash prize"},
        {"10 EUR\n", "10 EUR", "kept"},
        {"10 EUR", "10 EUR", "kept"},
        {"a\nb\nc", "a", "b\nc"},
        {"\nrest", "", "rest"},
    };
    for (const SCase& c : aCases) {
        TKtvString<char> strMain = "old";
        // A marker that shows whether the rest was written. "10 EUR" and "10 EUR\n" both leave it
        // standing, so a caller that wants an empty rest must clear it before the call.
        TKtvString<char> strRest = "kept";
        Storage::SplitPrizeName(c.pszName, strMain, strRest);
        EXPECT_EQ(std::string(strMain), c.pszMain) << c.pszName;
        EXPECT_EQ(std::string(strRest), c.pszRest) << c.pszName;
    }
}

// Puts a test database behind the application factory, where UpdateFromPokerDB finds the
// campaign's data. Google Test builds a new fixture object for each test, so the database starts
// fresh too.
class PenaltyPromoGameDataStorageDatabaseTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        m_spDb->m_container.Update(Json(R"({"penalty": {"tiers": [[1], [2], [3]]}})"), "promoInfo");
        // These differ from the [3, 0, 1] of the logins in tiers 0 and 2, so the kicks tell which
        // source they came from.
        m_spDb->m_container.Update(Json(R"({"penalty": {"tokensAvailable": [4, 0, 6]}})"), "promogameupdate");
    }
    void TearDown() override
    {
        // The factory outlives the fixture, so the database is taken out of it before the base
        // class cleans up.
        CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
        CFrameworkSuite::TearDown();
    }
    std::shared_ptr<CPromoGamesTestDatabase> m_spDb = std::make_shared<CPromoGamesTestDatabase>();
};

// The database's numbers replace the login's when its container is there and the login named three
// tiers. In the other cases UpdateFromPokerDB returns false and changes nothing.
TEST_F(PenaltyPromoGameDataStorageDatabaseTest, TakesTheCampaignsKicksForExactlyThreeTiers)
{
    struct SCase {
        const char* pszKicks;
        bool bHasContainer;
        bool bUpdated;
        std::vector<int> vecKicks;
    };
    // The last two rows have a container with three valid counts and still keep the login's
    // numbers, because two or four tiers do not fit the campaign's three.
    const SCase aCases[] = {
        {"[3, 0, 1]", true, true, {4, 0, 6}},
        {"[3, 0, 1]", false, false, {3, 0, 1}},
        {"[3, 0]", true, false, {3, 0}},
        {"[3, 0, 1, 2]", true, false, {3, 0, 1, 2}},
    };
    for (const SCase& c : aCases) {
        // The rows share one database, so the flag is set for each of them.
        m_spDb->m_bHasContainer = c.bHasContainer;
        Storage storage;
        ASSERT_EQ(storage.Parse(Message("login", "ok", std::string(R"({"tokensAvailable": )") + c.pszKicks + "}")), 0);
        EXPECT_EQ(storage.UpdateFromPokerDB(), c.bUpdated) << c.pszKicks;
        EXPECT_EQ(Kicks(storage), c.vecKicks) << c.pszKicks;
    }
}

} // namespace
} // namespace ktvpokertest
