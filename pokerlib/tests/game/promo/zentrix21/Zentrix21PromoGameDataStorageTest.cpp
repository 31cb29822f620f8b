// The wheel game's answer storage fed the service's answers: login answers with their tiers, prize tables and
// unfinished rounds, play answers with their results and prize, refused and malformed answers, and the getters'
// answers outside the known tiers and sectors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromoGameDataStorage.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace ktvpokertest {
namespace {

using Storage = ketra_zentrix21::CZentrix21PromoGameDataStorage;

// Three tiers of six prizes, one row for each of the three token counts in Login. The two lengths
// have to agree, since a login answer with differing lengths is refused.
constexpr const char* kPrizes = R"([["a","b","c","d","e","f"],["g","h","i","j","k","l"],["m","n","o","p","q","r"]])";

// The payload is pasted in as raw JSON and has to be a complete value. The tags hold the command
// first and the status second.
CKtvVariant Message(const std::string& strCommand, const std::string& strStatus, const std::string& strPayload)
{
    CKtvVariant message;
    ktvpokerlib::dbread::ParseJsonText(
        R"({"tags": [")" + strCommand + R"(", ")" + strStatus + R"("], "payLoad": )" + strPayload + "}", message);
    return message;
}

// The extra text goes in just before the closing brace, so it must start with a comma or be empty.
// The token counts 2, 0 and 1 are the starting values that the play test expects to survive a
// refused answer.
std::string Login(const std::string& strExtra)
{
    return R"({"tokensAvailable": [2, 0, 1], "prizeTable": )" + std::string(kPrizes) + strExtra + "}";
}

// Popping consumes the results, so this can be read once per answer. -1 can mark the end because
// stored sectors start at 0.
std::vector<int> DrainResults(Storage& storage)
{
    std::vector<int> vec;
    for (int n = storage.PopResultValue(); n != -1; n = storage.PopResultValue())
        vec.push_back(n);
    return vec;
}

TEST(Zentrix21PromoGameDataStorageTest, LoginAnswersGiveTiersTokensAndTheUnfinishedRound)
{
    struct SCase {
        std::string strPayload;
        int nResult;
        int nTiers;
        int nBrokenTier;
        std::string strRestore;
        std::vector<int> vecResults;
    };
    // Results arrive numbered from 1 and are stored from 0, so [4, 2] is read back as 3 and 1.
    const std::string strRound = R"({"restoreState": "spin1", "tier": 1, "result": [4, 2], "availablePrize": "x"})";
    // Entries of "refresh" that are not objects, or a "refresh" that is no array, are skipped and
    // the login still succeeds. Tokens and prize table are stricter: three token counts with two
    // prize rows, or no tiers at all, give 2 and also drop the tiers of the earlier login. A
    // missing prize table is accepted, and the number of tiers then follows the tokens, 1 for [5].
    const SCase aCases[] = {
        {Login(""), 0, 3, -1, "", {}},
        {Login(R"(, "refresh": [null, )" + strRound + ", null]"), 0, 3, 1, "spin1", {3, 1}},
        {Login(R"(, "refresh": [1, "x", []])"), 0, 3, -1, "", {}},
        {Login(R"(, "refresh": {"tier": 0})"), 0, 3, -1, "", {}},
        // A result off the wheel refuses the whole answer: the earlier login stands.
        {Login(R"(, "refresh": [{"restoreState": "spin0", "result": [7]}])"), 2, 3, -1, "", {}},
        {R"({"tokensAvailable": [2, 0, 1], "prizeTable": [["a"], ["b"]]})", 2, 0, -1, "", {}},
        {R"({"tokensAvailable": [2, 0, 1], "prizeTable": "a"})", 2, 0, -1, "", {}},
        {R"({"tokensAvailable": [], "prizeTable": []})", 2, 0, -1, "", {}},
        {R"({"prizeTable": [["a"]]})", 2, 0, -1, "", {}},
        {R"({"tokensAvailable": [5]})", 0, 1, -1, "", {}},
    };
    for (const SCase& c : aCases) {
        Storage storage;
        // Gives the storage three tiers first, so that a refused answer shows its effect: 3 means
        // the earlier login was kept, 0 that it was dropped.
        ASSERT_EQ(storage.Parse(Message("login", "ok", Login(""))), 0);
        EXPECT_EQ(storage.Parse(Message("login", "ok", c.strPayload)), c.nResult) << c.strPayload;
        // The command flag follows the last login answer even when its payload is refused.
        EXPECT_TRUE(storage.IsLoginCommand());
        EXPECT_FALSE(storage.IsPlayCommand());
        EXPECT_EQ(storage.GetTiersCount(), c.nTiers) << c.strPayload;
        EXPECT_EQ(storage.GetBrokenGameTier(), c.nBrokenTier) << c.strPayload;
        EXPECT_EQ(storage.IsBrokenGame(), c.nBrokenTier >= 0) << c.strPayload;
        EXPECT_EQ(std::string(storage.GetBrokenGameState().c_str()), c.strRestore) << c.strPayload;
        EXPECT_EQ(DrainResults(storage), c.vecResults) << c.strPayload;
    }
}

TEST(Zentrix21PromoGameDataStorageTest, LoginFillsTokensAndPrizeTablesPerTier)
{
    Storage storage;
    // The lengths match, three and three, so unreadable entries inside the arrays do not refuse
    // the answer.
    ASSERT_EQ(storage.Parse(Message("login", "ok", R"({"tokensAvailable": [2, "x", 1], "prizeTable": [["a", 3, "c"], "b", []]})")), 0);
    struct SCase {
        int nTier;
        int nTokens;
        int nPrizes;
        std::vector<std::string> vecNames; // sectors -1 to 3
    };
    // An unreadable token count reads as -1, whereas a tier outside the range reads as 0. In tier
    // 0 the number 3 keeps its place among the prizes: it counts towards the 3 items and has an
    // empty name, so "c" stays at sector 2.
    const SCase aCases[] = {
        {0, 2, 3, {"", "a", "", "c", ""}},
        {1, -1, 0, {"", "", "", "", ""}},
        {2, 1, 0, {"", "", "", "", ""}},
        {-1, 0, 0, {"", "", "", "", ""}},
        {3, 0, 0, {"", "", "", "", ""}},
    };
    for (const SCase& c : aCases) {
        EXPECT_EQ(storage.GetAvailableTokensCount(c.nTier), c.nTokens) << c.nTier;
        EXPECT_EQ(storage.GetPrizeTableItemsCount(c.nTier), c.nPrizes) << c.nTier;
        EXPECT_EQ(storage.GetEarnedTokensNumbers(c.nTier), 0) << c.nTier;
        // Starts one below the first sector and ends one past the last prize of tier 0. vecNames
        // is therefore indexed with i + 1, its first entry belonging to sector -1.
        for (int i = -1; i < 4; ++i)
            EXPECT_EQ(std::string(storage.GetPrizeTableItem(c.nTier, i).c_str()), c.vecNames[size_t(i + 1)])
                << c.nTier << " " << i;
    }
}

TEST(Zentrix21PromoGameDataStorageTest, PlayAnswersGiveTheRoundOrAreRefused)
{
    struct SCase {
        std::string strStatus;
        std::string strPayload;
        int nResult;
        std::vector<int> vecResults;
        std::string strMain;
        std::string strRest;
        int nRoundTier;
        bool bEnded;
        std::vector<int> vecTokens;
    };
    // Tokens in a play answer overwrite the counts from the front: [2, 5] over 2, 0, 1 gives 2, 5,
    // 1, so tier 2 keeps its count. A refused answer is taken back as a whole, so its [0, 0, 0]
    // leaves the login's counts alone and the round tier stays at -1. An empty result list is
    // valid and stores a round without a winning sector.
    const SCase aCases[] = {
        {"ok",
         R"({"tier": 0, "result": [4, 2], "availablePrize": "10 EUR\nbonus", "reachedPosition": 3, "ended": true,
             "tokensAvailable": [1, 0, 1]})",
         0, {3, 1}, "10 EUR", "bonus", 0, true, {1, 0, 1}},
        {"ok", R"({"tier": 2, "result": [1], "tokensAvailable": [2, 5]})", 0, {0}, "", "", 2, false, {2, 5, 1}},
        {"ok", R"({"tier": 1, "result": []})", 0, {}, "", "", 1, false, {2, 0, 1}},
        // Sectors are numbered 1 to 6: anything else stores nothing.
        {"ok", R"({"tier": 1, "result": [7], "tokensAvailable": [0, 0, 0]})", 2, {}, "", "", -1, false, {2, 0, 1}},
        {"ok", R"({"tier": 1, "result": [4, 0]})", 2, {}, "", "", -1, false, {2, 0, 1}},
        {"ok", R"({"tier": 1, "result": [-3]})", 2, {}, "", "", -1, false, {2, 0, 1}},
        {"ok", R"({"tier": 1, "result": ["4"]})", 2, {}, "", "", -1, false, {2, 0, 1}},
        {"error", R"({"tier": 1, "result": [4], "tokensAvailable": [0, 0, 0]})", 1, {}, "", "", -1, false, {2, 0, 1}},
    };
    for (const SCase& c : aCases) {
        Storage storage;
        // Each row starts from the token counts 2, 0, 1, against which the expected counts are to
        // be read.
        ASSERT_EQ(storage.Parse(Message("login", "ok", Login(""))), 0);
        EXPECT_EQ(storage.Parse(Message("play", c.strStatus, c.strPayload)), c.nResult) << c.strPayload;
        // Set for refused play answers too, so the flag tells which command came last and not
        // whether it succeeded.
        EXPECT_TRUE(storage.IsPlayCommand());
        EXPECT_FALSE(storage.IsLoginCommand());
        // Only an answer with the status "error", which gives 1, sets the error code. A result off
        // the wheel gives 2 and leaves the code at 0.
        EXPECT_EQ(storage.GetErrorCode(), c.nResult == 1 ? -1 : 0) << c.strPayload;
        // The winning sector is the first result still waiting. It has to be checked before the
        // results are drained, and the last line of the loop shows it back at -1 once they are
        // gone.
        EXPECT_EQ(storage.GetWinSector(), c.vecResults.empty() ? -1 : c.vecResults.front()) << c.strPayload;
        EXPECT_EQ(std::string(storage.GetCurrentPrizeMainName().c_str()), c.strMain) << c.strPayload;
        EXPECT_EQ(std::string(storage.GetCurrentPrizeRestName().c_str()), c.strRest) << c.strPayload;
        EXPECT_EQ(storage.GetGameRoundTier(), c.nRoundTier) << c.strPayload;
        EXPECT_EQ(storage.IsGameRoundEndedOnServer(), c.bEnded) << c.strPayload;
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(storage.GetAvailableTokensCount(t), c.vecTokens[size_t(t)]) << c.strPayload << " " << t;
        EXPECT_EQ(DrainResults(storage), c.vecResults) << c.strPayload;
        EXPECT_EQ(storage.GetWinSector(), -1);
    }
}

TEST(Zentrix21PromoGameDataStorageTest, UnfinishedRoundOutlivesPlayAnswersUntilCleared)
{
    Storage storage;
    ASSERT_EQ(storage.Parse(Message("login", "ok",
                                    Login(R"(, "refresh": [null, {"restoreState": "spin1", "tier": 1}])"))),
              0);
    // The play answer brings its own tier and restore state, and both differ from the unfinished
    // round, so the checks below show which of the two wins.
    ASSERT_EQ(storage.Parse(Message("play", "ok", R"({"tier": 2, "result": [5], "restoreState": "winshow3"})")), 0);
    EXPECT_EQ(storage.GetGameRoundTier(), 1);
    // No manual tier has been set yet, so both getters give the tier of the unfinished round.
    EXPECT_EQ(storage.GetGameRoundTierWithManualValue(), 1);
    EXPECT_EQ(std::string(storage.GetBrokenGameState().c_str()), "spin1");
    // True when there was a round to clear, so the second call reports false.
    EXPECT_TRUE(storage.ClearBrokenGameState());
    EXPECT_FALSE(storage.ClearBrokenGameState());
    EXPECT_FALSE(storage.IsBrokenGame());
    EXPECT_EQ(std::string(storage.GetBrokenGameState().c_str()), "");
    // The play answer's tier was stored all along and merely hidden by the unfinished round, so it
    // shows without another answer.
    EXPECT_EQ(storage.GetGameRoundTier(), 2);
    // The manual tier survives clearing the round data. It is seen through the getter made for it,
    // while the plain one goes back to -1.
    storage.SetManualGameRoundTier(0);
    storage.ClearGameRoundData();
    EXPECT_EQ(storage.GetGameRoundTier(), -1);
    EXPECT_EQ(storage.GetGameRoundTierWithManualValue(), 0);
    EXPECT_EQ(storage.GetResultsCount(), 0);
}

TEST(Zentrix21PromoGameDataStorageTest, MalformedAndUnknownMessagesChangeNothing)
{
    // The tags must be exactly two with a command given as text, and the payload a filled object.
    // "collect" is well formed, but the storage does not know it as a command.
    const char* aMessages[] = {
        R"({"tags": ["play", "ok"]})",
        R"({"payLoad": {"tier": 1}})",
        R"({"tags": ["play"], "payLoad": {"tier": 1}})",
        R"({"tags": ["play", "ok", "x"], "payLoad": {"tier": 1}})",
        R"({"tags": ["play", "ok"], "payLoad": {}})",
        R"({"tags": ["play", "ok"], "payLoad": [1]})",
        R"({"tags": ["collect", "ok"], "payLoad": {"tier": 1, "result": [2]}})",
        R"({"tags": [3, "ok"], "payLoad": {"tier": 1}})",
        R"([])",
    };
    for (const char* pszMessage : aMessages) {
        Storage storage;
        ASSERT_EQ(storage.Parse(Message("login", "ok", Login(""))), 0);
        CKtvVariant message;
        ktvpokerlib::dbread::ParseJsonText(pszMessage, message);
        const int nResult = storage.Parse(message);
        // Either code will do, as the point here is that the state stays untouched.
        EXPECT_TRUE(nResult == Storage::PARSE_MALFORMED || nResult == Storage::PARSE_UNKNOWN_COMMAND) << pszMessage;
        // Still the login, unlike after a play answer refused for its result, which does switch
        // the command flag.
        EXPECT_TRUE(storage.IsLoginCommand()) << pszMessage;
        EXPECT_EQ(storage.GetGameRoundTier(), -1) << pszMessage;
        EXPECT_EQ(storage.GetResultsCount(), 0) << pszMessage;
        EXPECT_EQ(storage.GetTiersCount(), 3) << pszMessage;
    }
}

TEST(Zentrix21PromoGameDataStorageTest, SplitsPrizeNameAtTheFirstLineFeed)
{
    struct SCase {
        const char* pszName;
        const char* pszMain;
        const char* pszRest;
    };
    // The main name is overwritten in every row, even with an empty text. The rest is written only
    // when something follows the line feed, so "10 EUR\n" leaves it as it was, and later line
    // feeds stay part of it, as in "b\nc".
    const SCase aCases[] = {
        {"10 EUR\nbonus", "10 EUR", "bonus"},
        {"10 EUR\n", "10 EUR", "kept"},
        {"10 EUR", "10 EUR", "kept"},
        {"a\nb\nc", "a", "b\nc"},
        {"\nb", "", "b"},
        {"", "", "kept"},
    };
    for (const SCase& c : aCases) {
        // Both outputs start filled, so that an output left untouched can be told from one set to
        // empty.
        TKtvString<char> strMain("old");
        TKtvString<char> strRest("kept");
        Storage::SplitPrizeName(c.pszName, strMain, strRest);
        EXPECT_EQ(std::string(strMain.c_str()), c.pszMain) << c.pszName;
        EXPECT_EQ(std::string(strRest.c_str()), c.pszRest) << c.pszName;
    }
}

TEST(Zentrix21PromoGameDataStorageTest, ClearAllForgetsTiersAndRound)
{
    Storage storage;
    ASSERT_EQ(storage.Parse(Message("login", "ok", Login(""))), 0);
    ASSERT_EQ(storage.Parse(Message("play", "ok", R"({"tier": 0, "result": [3], "availablePrize": "p"})")), 0);
    // Takes both the login's tiers and the play answer's round, so the getters answer as they do
    // for tiers out of range.
    storage.ClearAll();
    EXPECT_EQ(storage.GetTiersCount(), 0);
    EXPECT_EQ(storage.GetAvailableTokensCount(0), 0);
    EXPECT_EQ(storage.GetPrizeTableItemsCount(0), 0);
    EXPECT_EQ(storage.GetWinSector(), -1);
    EXPECT_EQ(std::string(storage.GetCurrentPrizeOriginalName().c_str()), "");
    // The command flags have a reset of their own, and the flag is checked after that call.
    storage.ClearLastCommandFlags();
    EXPECT_FALSE(storage.IsPlayCommand());
}

// The wheel's tokens read back from the promo-games campaign the lobby keeps.
class Zentrix21PromoGameDataStorageDatabaseTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Token, database and campaign data are in place before a storage is created, since
        // UpdateFromPokerDB takes no arguments and has to find them through the application
        // factory.
        m_spDb->SetToken(R"({"jurisdiction":"SE","country":"SE"})");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        CKtvVariant info;
        ktvpokerlib::dbread::ParseJsonText(R"({"zentrix21": {"tiers": [[1], [2], [3]]}})", info);
        m_spDb->m_container.Update(info, "promoInfo");
        CKtvVariant tokens;
        // These counts differ from the login's 2, 0, 1 in the first and last tier, so an update
        // from the campaign can be told from an unchanged storage.
        ktvpokerlib::dbread::ParseJsonText(R"({"zentrix21": {"tokensAvailable": [3, 0, 7]}})", tokens);
        m_spDb->m_container.Update(tokens, "promogameupdate");
    }
    void TearDown() override
    {
        // Takes the database out of the factory before the base class is torn down, because the
        // setting is static and would otherwise outlast the fixture.
        CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
        CFrameworkSuite::TearDown();
    }
    // Created with the fixture object, so it already exists when SetUp fills it. The rows of the
    // table share this one database.
    std::shared_ptr<CPromoGamesTestDatabase> m_spDb = std::make_shared<CPromoGamesTestDatabase>();
};

TEST_F(Zentrix21PromoGameDataStorageDatabaseTest, TakesTheCampaignsTokensForExactlyThreeTiers)
{
    struct SCase {
        const char* pszTokens;
        bool bHasContainer;
        bool bUpdated;
        std::vector<int> vecTokens;
    };
    // The campaign holds counts for three tiers. With three tiers from the login, 2, 0, 1 becomes
    // 3, 0, 7; with two or four nothing is copied, not even the tiers both sides have. Without the
    // container the login's counts stay as well.
    const SCase aCases[] = {
        {"[2, 0, 1]", true, true, {3, 0, 7}},
        {"[2, 0, 1]", false, false, {2, 0, 1}},
        {"[2, 0]", true, false, {2, 0}},
        {"[2, 0, 1, 4]", true, false, {2, 0, 1, 4}},
    };
    for (const SCase& c : aCases) {
        // Set in every row, as the shared database would otherwise keep the value of the row
        // before.
        m_spDb->m_bHasContainer = c.bHasContainer;
        Storage storage;
        // No prize table is given, so the number of tiers comes from the token list alone, which
        // lets the rows use two and four tiers.
        ASSERT_EQ(storage.Parse(Message("login", "ok", std::string(R"({"tokensAvailable": )") + c.pszTokens + "}")), 0);
        EXPECT_EQ(storage.UpdateFromPokerDB(), c.bUpdated) << c.pszTokens;
        // The number of tiers must still be the login's. Being fatal, the check also stops the
        // test before the loop below compares tiers that do not exist.
        ASSERT_EQ(storage.GetTiersCount(), static_cast<int>(c.vecTokens.size())) << c.pszTokens;
        for (size_t t = 0; t < c.vecTokens.size(); ++t)
            EXPECT_EQ(storage.GetAvailableTokensCount(static_cast<int>(t)), c.vecTokens[t]) << c.pszTokens << t;
    }
}

} // namespace
} // namespace ktvpokertest
