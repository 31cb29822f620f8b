// The slot game's answer storage: login strips, prize table, tokens and unfinished round; play rounds with their
// stops and result; malformed answers that keep nothing; the campaign's tokens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/mysteryspin/CMysteryspinPromoGameDataStorage.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace ktvpokertest {
namespace {

using SlotStorage = ketra_mysteryspin::CMysteryspinPromoGameDataStorage;

// Three strips of ten symbols, so valid stops run from 0 to 9. The strips differ, which lets a
// test tell which one it was given.
constexpr const char* kSlotReels = R"([[1, 2, 3, 4, 5, 6, 7, 8, 9, 10], [3, 3, 3, 3, 3, 3, 3, 3, 3, 3],
                                        [9, 8, 7, 6, 5, 4, 3, 2, 1, 0]])";

// Builds an answer whose first tag is the command and second the status. The payload is pasted in
// as raw JSON, so it must be valid by itself; command and status are put between quotes without
// escaping.
CKtvVariant SlotMessage(const std::string& strCommand, const std::string& strStatus, const std::string& strPayload)
{
    CKtvVariant message;
    ktvpokerlib::dbread::ParseJsonText(
        R"({"tags": [")" + strCommand + R"(", ")" + strStatus + R"("], "payLoad": )" + strPayload + "}", message);
    return message;
}

// The extra text goes straight before the closing brace, so it has to be empty or begin with a
// comma.
std::string SlotLogin(const std::string& strExtra)
{
    return R"({"reels": )" + std::string(kSlotReels) + R"(, "prizeTable": [3, 7, 1, 9], "tokensAvailable": [2, 0, 1])" +
           strExtra + "}";
}

TEST(MysteryspinPromoGameDataStorageTest, LoginGivesStripsPrizesTokensAndTheUnfinishedRound)
{
    // In the expected values, -1 stands for no tier or no winning symbol, and an empty pszRestore
    // for no unfinished round.
    struct SCase {
        const char* pszExtra;
        int nBrokenTier;
        const char* pszRestore;
        int nRoundTier;
        std::vector<int32_t> vecStops;
        bool bWin;
        int nWinSymbol;
    };
    // The zeros in "refresh" are skipped until a map is found, and the tier comes from the map's
    // own "tier". The symbol counts only with a win: the "lose" row carries winSymbolId 3 yet
    // expects -1. A round without "result" reads as not won.
    const SCase aCases[] = {
        {"", -1, "", -1, {}, false, -1},
        {R"(, "refresh": [0, {"tier": 1, "reelStops": [5, 9, 2], "result": "win", "winSymbolId": 3,
                             "restoreState": "highlight"}])",
         1, "highlight", 1, {5, 9, 2}, true, 3},
        {R"(, "refresh": [0, 0, {"tier": 2, "reelStops": [0, 0, 9], "result": "lose", "winSymbolId": 3,
                                "restoreState": "show_win_lose"}])",
         2, "show_win_lose", 2, {0, 0, 9}, false, -1},
        // Only the first map of the list is the unfinished round.
        {R"(, "refresh": [{"tier": 0, "reelStops": [1, 1, 1], "restoreState": "spin"},
                          {"tier": 1, "reelStops": [2, 2, 2], "restoreState": "highlight"}])",
         0, "spin", 0, {1, 1, 1}, false, -1},
        {R"(, "refresh": [])", -1, "", -1, {}, false, -1},
        {R"(, "refresh": [0, 0, 0])", -1, "", -1, {}, false, -1},
    };
    for (const SCase& c : aCases) {
        SlotStorage storage;
        ASSERT_EQ(storage.Parse(SlotMessage("login", "ok", SlotLogin(c.pszExtra))), 0) << c.pszExtra;
        EXPECT_TRUE(storage.IsLoginCommand());
        EXPECT_FALSE(storage.IsPlayCommand());
        ASSERT_EQ(storage.GetReels().size(), 3u);
        EXPECT_EQ(storage.GetReelStrip(2), (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
        // Three strips have indexes 0 to 2, so index 3 gives an empty strip instead of failing.
        EXPECT_TRUE(storage.GetReelStrip(3).empty());
        // The count is 4 for tier 0 and also for tier 7, which the login does not know: one prize
        // table serves whatever tier is asked for.
        EXPECT_EQ(storage.GetPrizeTableItemsCount(0), 4);
        EXPECT_EQ(storage.GetPrizeTableItemsCount(7), 4);
        EXPECT_EQ(storage.GetPrizeSymbolId(1), 7);
        EXPECT_EQ(storage.GetPrizeSymbolId(4), -1);
        EXPECT_EQ(storage.GetTiersCount(), 3);
        EXPECT_EQ(storage.IsBrokenGame(), c.nBrokenTier != -1) << c.pszExtra;
        EXPECT_EQ(storage.GetBrokenGameTier(), c.nBrokenTier) << c.pszExtra;
        EXPECT_EQ(std::string(storage.GetBrokenGameState()), c.pszRestore) << c.pszExtra;
        // An unfinished round also fills the ordinary round data, so tier, stops and result are
        // readable right after login, before any play answer.
        EXPECT_EQ(storage.GetGameRoundTier(), c.nBrokenTier >= 0 ? c.nBrokenTier : c.nRoundTier) << c.pszExtra;
        EXPECT_EQ(storage.GetReelStops(), c.vecStops) << c.pszExtra;
        EXPECT_EQ(storage.GetWinResult(), c.bWin) << c.pszExtra;
        EXPECT_EQ(storage.GetWinSymbolId(), c.nWinSymbol) << c.pszExtra;
    }
}

// One storage goes through all the rows, so their order matters: what a row leaves out is expected
// to keep the value from the row before. The login starts with an unfinished round, to show that
// the first play answer ends it.
TEST(MysteryspinPromoGameDataStorageTest, PlayAnswersGiveTheRoundAndKeepOrIgnoreWhatTheyMayNot)
{
    SlotStorage storage;
    ASSERT_EQ(storage.Parse(SlotMessage("login", "ok", SlotLogin(R"(, "refresh": [{"tier": 0, "reelStops": [1, 1, 1],
                                                               "restoreState": "spin"}])"))),
              0);
    struct SCase {
        const char* pszPayload;
        int nRoundTier;
        std::vector<int32_t> vecStops;
        bool bWin;
        int nWinSymbol;
        std::vector<int> vecTokens;
    };
    // Tokens follow the same rule as the result: the second row names none and keeps {2, 4, 1},
    // the third replaces the whole list with {1}, and the fourth keeps that. A "lose" resets the
    // symbol to -1 despite winSymbolId 5, and a win without a symbol gives -1 and not an older
    // one.
    const SCase aCases[] = {
        {R"({"tier": 1, "reelStops": [2, 0, 7], "result": "win", "winSymbolId": 3, "tokensAvailable": [2, 4, 1],
             "restoreState": "highlight"})",
         1, {2, 0, 7}, true, 3, {2, 4, 1}},
        // Without "result" the last result stays.
        {R"({"tier": 2, "reelStops": [0, 0, 0]})", 2, {0, 0, 0}, true, 3, {2, 4, 1}},
        {R"({"tier": 0, "reelStops": [9, 9, 9], "result": "lose", "winSymbolId": 5, "tokensAvailable": [1]})", 0,
         {9, 9, 9}, false, -1, {1}},
        {R"({"tier": 0, "reelStops": [3, 3, 3], "result": "win"})", 0, {3, 3, 3}, true, -1, {1}},
    };
    for (const SCase& c : aCases) {
        ASSERT_EQ(storage.Parse(SlotMessage("play", "ok", c.pszPayload)), 0) << c.pszPayload;
        EXPECT_TRUE(storage.IsPlayCommand());
        EXPECT_FALSE(storage.IsLoginCommand());
        // A play answer ends what the login called unfinished, and its own "restoreState" is not kept.
        EXPECT_FALSE(storage.IsBrokenGame());
        // The text from the login stays readable after the round has ended, so it can't be used to
        // tell whether a round is unfinished; IsBrokenGame is the test for that.
        EXPECT_EQ(std::string(storage.GetBrokenGameState()), "spin");
        EXPECT_EQ(storage.GetGameRoundTier(), c.nRoundTier) << c.pszPayload;
        EXPECT_EQ(storage.GetReelStops(), c.vecStops) << c.pszPayload;
        EXPECT_EQ(storage.GetReelsCount(), 3);
        EXPECT_EQ(storage.GetWinResult(), c.bWin) << c.pszPayload;
        EXPECT_EQ(storage.GetWinSymbolId(), c.nWinSymbol) << c.pszPayload;
        // The number of tiers is the length of the last token list, so it drops from 3 to 1 along
        // the rows.
        ASSERT_EQ(storage.GetTiersCount(), static_cast<int>(c.vecTokens.size()));
        for (size_t t = 0; t < c.vecTokens.size(); ++t)
            EXPECT_EQ(storage.GetAvailableTokensCount(static_cast<int>(t)), c.vecTokens[t]) << c.pszPayload;
    }
    // The last list is {1}, so index -1 lies below it and index 1 just past it; both read as no
    // tokens.
    EXPECT_EQ(storage.GetAvailableTokensCount(-1), 0);
    EXPECT_EQ(storage.GetAvailableTokensCount(1), 0);
    // The manual tier is only a fallback. The last round was on tier 0, which counts as a set tier
    // and wins over the manual 2; once the round is cleared to -1, the manual 2 shows through, so
    // clearing the round does not clear it.
    storage.SetManualGameRoundTier(2);
    EXPECT_EQ(storage.GetGameRoundTierWithManualValue(), 0);
    storage.ClearGameRoundData();
    EXPECT_EQ(storage.GetGameRoundTier(), -1);
    EXPECT_EQ(storage.GetGameRoundTierWithManualValue(), 2);
    EXPECT_TRUE(storage.GetReelStops().empty());
    EXPECT_FALSE(storage.GetWinResult());
    EXPECT_EQ(storage.GetWinSymbolId(), -1);
}

// A rejected answer must leave the earlier round whole, not half overwritten. Each row therefore
// starts from a good login and a good play round, then sends one bad answer and looks for the old
// values.
TEST(MysteryspinPromoGameDataStorageTest, AnswersTheReelsCannotShowKeepNothing)
{
    struct SCase {
        const char* pszCommand;
        const char* pszStatus;
        const char* pszPayload;
        int nResult;
    };
    // The results separate the reasons: 2 for stops that don't fit the strips, 1 for a status
    // other than "ok", -2 for an unknown command, -1 for a payload that is empty or not a map.
    // Stops need one entry per strip, all numbers from 0 to 9, so [2, 10, 7] fails on the second
    // strip by one.
    const SCase aCases[] = {
        {"play", "ok", R"({"tier": 1, "reelStops": [2, 0]})", 2},
        {"play", "ok", R"({"tier": 1, "reelStops": [2, 0, 7, 1]})", 2},
        {"play", "ok", R"({"tier": 1, "reelStops": [2, 10, 7]})", 2},
        {"play", "ok", R"({"tier": 1, "reelStops": [-1, 0, 7]})", 2},
        {"play", "ok", R"({"tier": 1, "reelStops": [2, "x", 7]})", 2},
        {"play", "ok", R"({"tier": 1, "result": "win"})", 2},
        {"play", "refused", R"({"tier": 1, "reelStops": [1, 1, 1]})", 1},
        {"spin", "ok", R"({"tier": 1, "reelStops": [1, 1, 1]})", -2},
        {"play", "ok", R"({})", -1},
        {"play", "ok", R"([1])", -1},
    };
    for (const SCase& c : aCases) {
        SlotStorage storage;
        ASSERT_EQ(storage.Parse(SlotMessage("login", "ok", SlotLogin(""))), 0);
        // The values 4, 2, 6 and 5 differ from those in the bad answers, so anything taken over
        // from one would show up below.
        ASSERT_EQ(storage.Parse(SlotMessage("play", "ok", R"({"tier": 2, "reelStops": [4, 4, 4], "result": "win",
                                                           "winSymbolId": 6, "tokensAvailable": [5, 5, 5]})")),
                  0);
        EXPECT_EQ(storage.Parse(SlotMessage(c.pszCommand, c.pszStatus, c.pszPayload)), c.nResult) << c.pszPayload;
        // The error code is set only for the refused status. The other failures are reported by
        // the return value alone and leave it at 0.
        EXPECT_EQ(storage.GetErrorCode(), c.nResult == 1 ? -1 : 0) << c.pszPayload;
        EXPECT_EQ(storage.GetReelStops(), (std::vector<int32_t>{4, 4, 4})) << c.pszPayload;
        EXPECT_EQ(storage.GetGameRoundTier(), 2) << c.pszPayload;
        EXPECT_EQ(storage.GetWinSymbolId(), 6) << c.pszPayload;
        EXPECT_EQ(storage.GetAvailableTokensCount(0), 5) << c.pszPayload;
    }
}

// Unlike a bad play answer, a bad login does not keep what was there before: strips, prizes,
// tokens and round all go.
TEST(MysteryspinPromoGameDataStorageTest, ALoginWithoutUsableStripsOrPrizesLeavesTheStorageEmpty)
{
    // One unusable strip or entry spoils the whole login, as does a missing or empty prize table.
    // In the last two payloads strips and prizes are fine, but the unfinished round can't be
    // shown: stop 2 is outside a strip of two symbols (0 and 1), or there are no stops at all.
    const char* aPayloads[] = {
        R"({"prizeTable": [1], "tokensAvailable": [1]})",
        R"({"reels": [], "prizeTable": [1]})",
        R"({"reels": [[1, 2], []], "prizeTable": [1]})",
        R"({"reels": [[1, 2], 5], "prizeTable": [1]})",
        R"({"reels": [[1, 2], [1, "a"]], "prizeTable": [1]})",
        R"({"reels": [[1, 2]], "prizeTable": []})",
        R"({"reels": [[1, 2]]})",
        R"({"reels": [[1, 2]], "prizeTable": [1], "refresh": [{"tier": 0, "reelStops": [2], "restoreState": "spin"}]})",
        R"({"reels": [[1, 2]], "prizeTable": [1], "refresh": [{"tier": 0, "restoreState": "spin"}]})",
    };
    for (const char* pszPayload : aPayloads) {
        SlotStorage storage;
        // A full login with an unfinished round comes first, so the empty values below prove that
        // the second login cleared them and not that they were never set.
        ASSERT_EQ(storage.Parse(SlotMessage("login", "ok", SlotLogin(R"(, "refresh": [{"tier": 0, "reelStops": [1, 1, 1],
                                                                    "restoreState": "spin"}])"))),
                  0);
        EXPECT_EQ(storage.Parse(SlotMessage("login", "ok", pszPayload)), 2) << pszPayload;
        EXPECT_TRUE(storage.GetReels().empty()) << pszPayload;
        EXPECT_EQ(storage.GetPrizeTableItemsCount(0), 0) << pszPayload;
        EXPECT_EQ(storage.GetTiersCount(), 0) << pszPayload;
        EXPECT_FALSE(storage.IsBrokenGame()) << pszPayload;
        EXPECT_TRUE(storage.GetReelStops().empty()) << pszPayload;
    }
}

TEST(MysteryspinPromoGameDataStorageTest, TheUnfinishedRoundIsClearedOnceAndClearAllForgetsTheLogin)
{
    SlotStorage storage;
    ASSERT_EQ(storage.Parse(SlotMessage("login", "ok", SlotLogin(R"(, "refresh": [0, {"tier": 1, "reelStops": [1, 2, 3],
                                                                "restoreState": "spin"}])"))),
              0);
    // The return value tells whether there was an unfinished round to clear, which is why the
    // second call gives false. Only that mark and its text go; the round's tier stays 1 until
    // ClearAll.
    EXPECT_TRUE(storage.ClearBrokenGameState());
    EXPECT_FALSE(storage.IsBrokenGame());
    EXPECT_EQ(std::string(storage.GetBrokenGameState()), "");
    EXPECT_EQ(storage.GetGameRoundTier(), 1);
    EXPECT_FALSE(storage.ClearBrokenGameState());
    EXPECT_TRUE(storage.ClearAll());
    EXPECT_TRUE(storage.GetReels().empty());
    EXPECT_EQ(storage.GetTiersCount(), 0);
    EXPECT_EQ(storage.GetPrizeTableItemsCount(0), 0);
    EXPECT_EQ(storage.GetGameRoundTier(), -1);
    // The command flags are checked after their own clearing call. With no last command, it counts
    // neither as a login nor as unknown.
    storage.ClearLastCommandFlags();
    EXPECT_FALSE(storage.IsLoginCommand());
    EXPECT_FALSE(storage.IsUnknownCommand());
}

// The slot's tokens read back from the promo-games campaign the lobby keeps.
class MysteryspinPromoGameDataStorageDatabaseTest : public CFrameworkSuite {
protected:
    // Prepares a campaign with three tiers under "promoInfo" and its tokens {3, 0, 7} under
    // "promogameupdate", the values the rows below expect to be read back.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDb->SetToken(R"({"jurisdiction":"SE","country":"SE"})");
        // The database is registered for the whole application, not for this fixture, so TearDown
        // has to take it out again.
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        CKtvVariant info;
        ktvpokerlib::dbread::ParseJsonText(R"({"mysteryspin": {"tiers": [[1], [2], [3]]}})", info);
        m_spDb->m_container.Update(info, "promoInfo");
        CKtvVariant tokens;
        ktvpokerlib::dbread::ParseJsonText(R"({"mysteryspin": {"tokensAvailable": [3, 0, 7]}})", tokens);
        m_spDb->m_container.Update(tokens, "promogameupdate");
    }
    void TearDown() override
    {
        // Unregistered before the base class is torn down, so that later tests don't find this
        // fixture's database.
        CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
        CFrameworkSuite::TearDown();
    }
    // The test framework builds a new fixture object for each test, so every test gets its own
    // database, ready before SetUp runs.
    std::shared_ptr<CPromoGamesTestDatabase> m_spDb = std::make_shared<CPromoGamesTestDatabase>();
};

// The campaign's tokens replace those from the login, but the login alone decides how many tiers
// there are.
TEST_F(MysteryspinPromoGameDataStorageDatabaseTest, TakesTheCampaignsTokensForEveryKnownTier)
{
    struct SCase {
        const char* pszTokens;
        bool bHasContainer;
        bool bUpdated;
        std::vector<int> vecTokens;
    };
    // True means that a value really changed: [2, 0, 1] becomes {3, 0, 7}, while [3, 0, 7] is
    // already equal and gives false. Without the container the login's tokens stay. With [2, 5]
    // only two tiers are known, so the campaign's third value, 7, is left out.
    const SCase aCases[] = {
        {"[2, 0, 1]", true, true, {3, 0, 7}},
        {"[3, 0, 7]", true, false, {3, 0, 7}},
        {"[2, 0, 1]", false, false, {2, 0, 1}},
        {"[2, 5]", true, true, {3, 0}},
    };
    for (const SCase& c : aCases) {
        // The database is shared by all the rows, so the flag is set anew for each one.
        m_spDb->m_bHasContainer = c.bHasContainer;
        SlotStorage storage;
        // One strip with one symbol and one prize is enough for the login to be accepted; only the
        // tokens matter here.
        ASSERT_EQ(storage.Parse(SlotMessage("login", "ok",
                                            std::string(R"({"reels": [[1]], "prizeTable": [1], "tokensAvailable": )") +
                                                c.pszTokens + "}")),
                  0);
        EXPECT_EQ(storage.UpdateFromPokerDB(), c.bUpdated) << c.pszTokens;
        ASSERT_EQ(storage.GetTiersCount(), static_cast<int>(c.vecTokens.size())) << c.pszTokens;
        for (size_t t = 0; t < c.vecTokens.size(); ++t)
            EXPECT_EQ(storage.GetAvailableTokensCount(static_cast<int>(t)), c.vecTokens[t]) << c.pszTokens << t;
    }
}

} // namespace
} // namespace ktvpokertest
