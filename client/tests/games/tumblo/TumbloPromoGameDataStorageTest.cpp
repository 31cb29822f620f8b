// The flip game's answer storage fed the service's answers: login answers with tiers, prize ladders, seats and an
// unfinished round; play and cash-out answers with the flip's cards, strengths, equities and result; refused,
// incomplete and malformed answers; the house seat's defaults after a round.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "pokerlib/db/DBValueReaders.h"

namespace {

using Storage = ketra_tumblo::CKtvTumbloPromoGameDataStorage;

// The command and the status become the two tags, and the payload is pasted in as it is, so it has
// to be a JSON value of its own: Message("login", "ok", "{}") parses {"tags": ["login", "ok"],
// "payLoad": {}}.
CKtvVariant Message(const std::string& strCommand, const std::string& strStatus, const std::string& strPayload)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(
        (R"({"tags": [")" + strCommand + R"(", ")" + strStatus + R"("], "payLoad": )" + strPayload + "}").c_str(),
        value);
    return value;
}

// Walks the storage's own tier count, so the vector checks two things at once: its length is the
// number of tiers and its values are their tokens. An empty vector means the storage holds no
// tier.
std::vector<int> Tokens(Storage& storage)
{
    std::vector<int> vec;
    for (int t = 0; t < storage.GetTiersCount(); ++t)
        vec.push_back(storage.GetAvailableTokensCount(t));
    return vec;
}

// One length per tier again, so a login without a prize table shows as {0, 0} for two tiers and
// not as an empty vector.
std::vector<int> LadderLengths(Storage& storage)
{
    std::vector<int> vec;
    for (int t = 0; t < storage.GetTiersCount(); ++t)
        vec.push_back(storage.GetPrizeTableItemsCount(t));
    return vec;
}

std::vector<std::string> Texts(const std::vector<TKtvString<char>>& vec)
{
    return {vec.begin(), vec.end()};
}

// Three tiers of different shape: the first ladder has three positions but prizes for just the
// first and the third, the second is null, and the third has a single prize. The lengths read back
// are 3, 0 and 1, so a length comes from maxPosition and not from the number of prizes.
constexpr const char* kLogin = R"({"tokensAvailable": [3, 0, 7], "prizeTable": [
    {"maxPosition": 3, "prizes": [[1, "5 EUR"], [3, "Ticket\nMain event", {"payouttype": "ticket",
     "templatename": "mtt"}]]}, null, {"maxPosition": 1, "prizes": [[1, "Jackpot"]]}],
    "houseAvatar": [11, 12, 13], "houseScreenname": "King", "playerAvatar": 4, "playerScreenname": "Ann"})";

// Strengths and equities are lists of four, one entry for each street from pre-flop to river,
// while the five table cards are one flat list. The equities are fractions that the storage turns
// into percent, and the mixed case of "KS" matters to the checks of the winning cards.
constexpr const char* kPlay = R"({"tier": 0, "playerCards": ["As", "Kd"], "houseCards": ["Qh", "Qc"],
    "tableCards": ["2s", "7d", "Jc", "Ks", "3h"], "playerStrengths": ["High card", "High card", "Pair", "Pair"],
    "houseStrengths": ["Pair", "Pair", "Pair", "Pair"], "playerEquities": [0.4567, 0.125, 0.2, 1.0],
    "houseEquities": [0.5433, 0.875, 0.8, 0.0], "action": ["play", "cashout", "double"], "result": "win",
    "reachedPosition": 2, "prize": "10 EUR\nCash", "winningCards": {"player": ["KS", "Kd"], "house": []}})";

// Every payload goes into a storage that already took a full login. A refused login therefore has
// to wipe the earlier tiers: the empty vectors would otherwise read {3, 0, 7} and {3, 0, 1}.
TEST(TumbloPromoGameDataStorageTest, LoginAnswersGiveTiersAndLadders)
{
    struct SCase {
        const char* pszPayload;
        int nResult;
        std::vector<int> vecTokens;
        std::vector<int> vecLadders;
    };
    // A ladder may be null, which gives a length of 0, but not a number like 7. In the same way a
    // null prize is skipped while [1], a prize without a name, spoils the whole answer. The
    // longest ladder taken has 1000 positions; 1001 is refused.
    const SCase aCases[] = {
        {kLogin, 0, {3, 0, 7}, {3, 0, 1}},
        {R"({"tokensAvailable": [2, 5]})", 0, {2, 5}, {0, 0}},
        {R"({"tokensAvailable": []})", Storage::PARSE_MALFORMED_PAYLOAD, {}, {}},
        {R"({"playerAvatar": 3})", Storage::PARSE_MALFORMED_PAYLOAD, {}, {}},
        // A prize table of another length than the tiers.
        {R"({"tokensAvailable": [1, 1], "prizeTable": [{"maxPosition": 1, "prizes": []}]})",
         Storage::PARSE_MALFORMED_PAYLOAD, {}, {}},
        {R"({"tokensAvailable": [1], "prizeTable": [{"maxPosition": 1001, "prizes": []}]})",
         Storage::PARSE_MALFORMED_PAYLOAD, {}, {}},
        {R"({"tokensAvailable": [1], "prizeTable": [{"maxPosition": 1000, "prizes": []}]})", 0, {1}, {1000}},
        {R"({"tokensAvailable": [1], "prizeTable": [{"prizes": []}]})", Storage::PARSE_MALFORMED_PAYLOAD, {}, {}},
        {R"({"tokensAvailable": [1], "prizeTable": [{"maxPosition": 2, "prizes": {}}]})",
         Storage::PARSE_MALFORMED_PAYLOAD, {}, {}},
        {R"({"tokensAvailable": [1], "prizeTable": [{"maxPosition": 2, "prizes": [[1]]}]})",
         Storage::PARSE_MALFORMED_PAYLOAD, {}, {}},
        {R"({"tokensAvailable": [1], "prizeTable": [7]})", Storage::PARSE_MALFORMED_PAYLOAD, {}, {}},
        // Positions off the ladder are dropped, the ladder keeps its length.
        {R"({"tokensAvailable": [1], "prizeTable": [{"maxPosition": 2, "prizes": [[0, "a"], [3, "b"], null]}]})",
         0, {1}, {2}},
    };
    for (const SCase& c : aCases) {
        Storage storage;
        ASSERT_EQ(storage.Parse(Message("login", "ok", kLogin)), 0);
        EXPECT_EQ(storage.Parse(Message("login", "ok", c.pszPayload)), c.nResult) << c.pszPayload;
        EXPECT_EQ(Tokens(storage), c.vecTokens) << c.pszPayload;
        EXPECT_EQ(LadderLengths(storage), c.vecLadders) << c.pszPayload;
        EXPECT_TRUE(storage.IsLoginCommand());
    }
}

// Only the first line break divides a name: "A\nB\nC" becomes "A" and "B\nC". A name without a
// break, or with nothing after it, has an empty rest. Payout type and template come from the
// optional third element of a prize.
TEST(TumbloPromoGameDataStorageTest, PrizeRecordsSplitAtTheFirstLineBreak)
{
    Storage storage;
    // In the raw literal the \n stays two characters; the JSON parser turns it into the line break
    // the storage splits at.
    ASSERT_EQ(storage.Parse(Message("login", "ok", R"({"tokensAvailable": [1], "prizeTable": [{"maxPosition": 4,
        "prizes": [[1, "5 EUR"], [2, "A\nB\nC"], [3, "Ticket\n"], [4, "Seat\nFinal", {"payouttype": "ticket",
        "templatename": "mtt"}]]}]})")),
              0);
    struct SCase {
        int nIndex;
        bool bValid;
        int nPosition;
        const char *pszMain, *pszRest, *pszPayout, *pszTemplate;
    };
    // Indexes start at 0 and positions at 1, so index 3 gives position 4. Index 4 and index -1 lie
    // off the ladder and give an invalid record with position -1 and empty texts.
    const SCase aCases[] = {
        {0, true, 1, "5 EUR", "", "", ""},   {1, true, 2, "A", "B\nC", "", ""},
        {2, true, 3, "Ticket", "", "", ""},  {3, true, 4, "Seat", "Final", "ticket", "mtt"},
        {4, false, -1, "", "", "", ""},      {-1, false, -1, "", "", "", ""},
    };
    for (const SCase& c : aCases) {
        const auto record = storage.GetPrizeTableItem(0, c.nIndex);
        EXPECT_EQ(record.bValid, c.bValid) << c.nIndex;
        EXPECT_EQ(record.nPosition, c.nPosition) << c.nIndex;
        EXPECT_EQ(record.strMainName, c.pszMain) << c.nIndex;
        EXPECT_EQ(record.strRestName, c.pszRest) << c.nIndex;
        EXPECT_EQ(record.strPayoutType, c.pszPayout) << c.nIndex;
        EXPECT_EQ(record.strTemplateName, c.pszTemplate) << c.nIndex;
    }
    EXPECT_FALSE(storage.GetPrizeTableItem(1, 0).bValid);
}

TEST(TumbloPromoGameDataStorageTest, PlayAnswerGivesTheFlip)
{
    Storage storage;
    // The login comes first because a play answer's tier is checked against the tiers the login
    // gave.
    ASSERT_EQ(storage.Parse(Message("login", "ok", kLogin)), 0);
    ASSERT_EQ(storage.Parse(Message("play", "ok", kPlay)), 0);
    EXPECT_TRUE(storage.IsPlayCommand());
    EXPECT_FALSE(storage.IsLoginCommand());
    EXPECT_EQ(storage.GetGameRoundTier(), 0);
    // Hole cards come out in dealing order, one to the player and one to the house in turn, and
    // not as the two pairs of the answer.
    EXPECT_EQ(Texts(storage.GetPreFlopCardsForUseInCardsDeck()),
              (std::vector<std::string>{"As", "Qh", "Kd", "Qc"}));
    // Half a percent rounds away from zero.
    const std::vector<float> vecPlayer = {46, 13, 20, 100}, vecHouse = {54, 88, 80, 0};
    // Street 0 is pre-flop and street 3 the river. 0.4567 reads 46, 0.125 is 12.5 percent and
    // reads 13, and 0.875 is 87.5 percent and reads 88.
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(storage.GetPlayerEquity(s), vecPlayer[s]) << s;
        EXPECT_EQ(storage.GetDealerEquity(s), vecHouse[s]) << s;
    }
    EXPECT_EQ(storage.GetPlayerHandStrength(2), "Pair");
    EXPECT_EQ(storage.GetTableCard(4), "3h");
    EXPECT_TRUE(storage.IsPlayActionAvailable());
    EXPECT_TRUE(storage.IsCashoutActionAvailable());
    EXPECT_TRUE(storage.IsSubRoundWon());
    EXPECT_FALSE(storage.IsSubRoundTie());
    EXPECT_EQ(storage.GetWonPrizePosition(), 2);
    EXPECT_EQ(storage.GetCurrentPrizeMainName(), "10 EUR");
    EXPECT_EQ(storage.GetCurrentPrizeRestName(), "Cash");
    // Winning cards are lowered in case, "KS" to "ks", and are offered both as one joined text and
    // as a list. The house's empty list gives an empty text.
    EXPECT_EQ(storage.GetPlayerWinningCards(), "kskd");
    EXPECT_EQ(Texts(storage.GetPlayerWinningCardsVector()), (std::vector<std::string>{"ks", "kd"}));
    EXPECT_EQ(storage.GetDealerWinningCards(), "");
}

// Each answer follows a full login and the flip of kPlay. An accepted one clears that flip, so
// what it leaves out reads as none; a refused one must not touch it, and the getters still give
// the flip's values.
TEST(TumbloPromoGameDataStorageTest, LaterAnswersChangeOnlyWhatTheyCarry)
{
    struct SCase {
        const char* pszCommand;
        const char* pszPayload;
        int nResult;
        std::vector<float> vecPlayerEquities;
        std::string strFlopStrength;
        bool bWon, bTie;
    };
    const std::vector<float> vecGiven = {46, 13, 20, 100}, vecNone = {-1, -1, -1, -1};
    // Result 1 stands for a flip that lacks something: a single player card, four table cards,
    // cards given as numbers, no cards at all, or tier 3 when the login gave tiers 0 to 2. The
    // cash-out is accepted without cards and clears the flip as well.
    const SCase aCases[] = {
        // No equities at all: none on any street.
        {"play", R"({"tier": 1, "playerCards": ["2c", "3c"], "houseCards": ["4c", "5c"],
          "tableCards": ["6c", "7c", "8c", "9c", "Tc"], "result": "tie"})", 0, vecNone, "", false, true},
        // Lists of another length than the streets are not taken: the cleared values stay.
        {"play", R"({"tier": 1, "playerCards": ["2c", "3c"], "houseCards": ["4c", "5c"],
          "tableCards": ["6c", "7c", "8c", "9c", "Tc"], "playerEquities": [0.5], "playerStrengths": ["a"],
          "result": "lose"})", 0, vecNone, "", false, false},
        {"cashout", R"({"tier": 0, "prize": "5 EUR"})", 0, vecNone, "", false, false},
        // Flips the table cannot show fail and leave the previous flip as it was.
        {"play", R"({"tier": 0, "playerCards": ["2c"], "houseCards": ["4c", "5c"],
          "tableCards": ["6c", "7c", "8c", "9c", "Tc"]})", 1, vecGiven, "High card", true, false},
        {"play", R"({"tier": 0, "playerCards": ["2c", "3c"], "houseCards": ["4c", "5c"],
          "tableCards": ["6c", "7c", "8c", "9c"]})", 1, vecGiven, "High card", true, false},
        {"play", R"({"tier": 3, "playerCards": ["2c", "3c"], "houseCards": ["4c", "5c"],
          "tableCards": ["6c", "7c", "8c", "9c", "Tc"]})", 1, vecGiven, "High card", true, false},
        {"play", R"({"tier": 0, "playerCards": [2, 3], "houseCards": ["4c", "5c"],
          "tableCards": ["6c", "7c", "8c", "9c", "Tc"]})", 1, vecGiven, "High card", true, false},
        {"play", R"({"message": "no tokens"})", 1, vecGiven, "High card", true, false},
        {"deal", R"({"tier": 0})", Storage::PARSE_UNKNOWN_COMMAND, vecGiven, "High card", true, false},
    };
    for (const SCase& c : aCases) {
        Storage storage;
        ASSERT_EQ(storage.Parse(Message("login", "ok", kLogin)), 0);
        ASSERT_EQ(storage.Parse(Message("play", "ok", kPlay)), 0);
        EXPECT_EQ(storage.Parse(Message(c.pszCommand, "ok", c.pszPayload)), c.nResult) << c.pszPayload;
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(storage.GetPlayerEquity(s), c.vecPlayerEquities[s]) << c.pszPayload;
        EXPECT_EQ(storage.GetPlayerHandStrength(1), c.strFlopStrength) << c.pszPayload;
        EXPECT_EQ(storage.IsSubRoundWon(), c.bWon) << c.pszPayload;
        EXPECT_EQ(storage.IsSubRoundTie(), c.bTie) << c.pszPayload;
        // These payloads carry no code of their own, so a refused flip reads -1, while both an
        // accepted answer and an unknown command read 0.
        EXPECT_EQ(storage.GetErrorCode(), c.nResult == 1 ? -1 : 0) << c.pszPayload;
    }
}

// Whole message texts are written out, since Message() builds nothing but two text tags. None of
// them may disturb the tokens of the login that went before.
TEST(TumbloPromoGameDataStorageTest, RefusedAndMisshapenMessages)
{
    struct SCase {
        std::string strMessage;
        int nResult;
    };
    // Result 1 is a refusal by the service, told by the status "error". Result -1 is a wrong
    // shape: other than two tags, or a payload that is missing, empty or not an object. Result -2
    // is a command that is not a text.
    const SCase aCases[] = {
        {R"({"tags": ["play", "error"], "payLoad": {"code": 3}})", 1},
        {R"({"tags": ["play"], "payLoad": {"code": 3}})", -1},
        {R"({"tags": ["play", "ok", "x"], "payLoad": {"code": 3}})", -1},
        {R"({"tags": ["play", "ok"], "payLoad": {}})", -1},
        {R"({"tags": ["play", "ok"], "payLoad": [1]})", -1},
        {R"({"tags": ["play", "ok"]})", -1},
        {R"({"tags": [7, "ok"], "payLoad": {"tier": 0}})", -2},
    };
    for (const SCase& c : aCases) {
        Storage storage;
        ASSERT_EQ(storage.Parse(Message("login", "ok", kLogin)), 0);
        CKtvVariant message;
        ktvpokerlib::dbread::ParseJsonText(c.strMessage.c_str(), message);
        EXPECT_EQ(storage.Parse(message), c.nResult) << c.strMessage;
        EXPECT_EQ(Tokens(storage), (std::vector<int>{3, 0, 7})) << c.strMessage;
    }
}

// The index in the refresh list is the tier, and the first object found there is the round to
// restore, so a null followed by a flop and a river gives tier 1 at the flop. Numbers and nulls
// are passed over, and a refresh that is no list gives nothing.
TEST(TumbloPromoGameDataStorageTest, RefreshRestoresTheFirstRoundItHolds)
{
    struct SCase {
        const char* pszRefresh;
        int nBrokenTier;
        const char* pszState;
    };
    const SCase aCases[] = {
        {R"([0, {"restoreState": "turn", "tier": 1, "playerCards": ["As", "Kd"]}])", 1, "turn"},
        {R"([null, {"restoreState": "flop"}, {"restoreState": "river"}])", 1, "flop"},
        {R"([{"restoreState": "showdown"}])", 0, "showdown"},
        {R"([0, 1])", -1, ""},
        {R"({"restoreState": "turn"})", -1, ""},
        // Past the tiers there is nothing to restore.
        {R"([0, 0, 0, {"restoreState": "turn"}])", -1, ""},
    };
    for (const SCase& c : aCases) {
        Storage storage;
        const std::string strPayload = R"({"tokensAvailable": [1, 1, 1], "refresh": )" + std::string(c.pszRefresh) + "}";
        ASSERT_EQ(storage.Parse(Message("login", "ok", strPayload)), 0) << c.pszRefresh;
        EXPECT_EQ(storage.IsBrokenGame(), c.nBrokenTier != -1) << c.pszRefresh;
        EXPECT_EQ(storage.GetBrokenGameTier(), c.nBrokenTier) << c.pszRefresh;
        EXPECT_EQ(storage.GetGameRoundTierWithManualValue(), c.nBrokenTier) << c.pszRefresh;
        EXPECT_EQ(storage.GetBrokenGameState(), c.pszState) << c.pszRefresh;
        // Clearing tells whether there was a round to clear.
        EXPECT_EQ(storage.ClearBrokenGameState(), c.nBrokenTier != -1) << c.pszRefresh;
        EXPECT_FALSE(storage.IsBrokenGame());
    }
}

// The house's defaults come from the login and outlast a round against another house, which is
// what lets ClearGameRoundData bring the seat back. The changed flag stays down when an answer or
// a clearing leaves the seat as it was.
TEST(TumbloPromoGameDataStorageTest, SeatsAndTheHouseDefaults)
{
    Storage storage;
    ASSERT_EQ(storage.Parse(Message("login", "ok", R"({"tokensAvailable": [1, 1], "houseAvatar": 9,
        "houseScreenname": "King", "playerAvatar": [4, 5]})")),
              0);
    // A single house avatar stands for every tier, as default too.
    for (int t : {0, 1, 5, -1}) {
        EXPECT_EQ(storage.GetDealerAvatarId(t), 9) << t;
        EXPECT_EQ(storage.GetDealerDefaultAvatarId(t), 9) << t;
    }
    // A list is read by tier, and a tier off its end falls back to the first entry: tier 7 gives
    // 4.
    EXPECT_EQ(storage.GetPlayerAvatarId(1), 5);
    EXPECT_EQ(storage.GetPlayerAvatarId(7), 4);
    EXPECT_TRUE(storage.IsDealerDataChanged());
    // A round against another house, then the house comes back.
    ASSERT_EQ(storage.Parse(Message("play", "ok", R"({"tier": 1, "playerCards": ["2c", "3c"],
        "houseCards": ["4c", "5c"], "tableCards": ["6c", "7c", "8c", "9c", "Tc"], "houseAvatar": [9, 30],
        "houseScreenname": "Queen", "playerAvatar": [4, 5]})")),
              0);
    // House avatar and name differ from the login's, the player's avatars [4, 5] do not, so a
    // single flag goes up.
    EXPECT_TRUE(storage.IsDealerDataChanged());
    EXPECT_FALSE(storage.IsPlayerDataChanged());
    EXPECT_EQ(storage.GetDealerAvatarId(1), 30);
    EXPECT_EQ(storage.GetDealerDefaultNickname(), "King");
    // Puts avatar and name back to the defaults, which counts as a change again, and drops the
    // round's tier to -1.
    storage.ClearGameRoundData();
    EXPECT_EQ(storage.GetDealerAvatarId(1), 9);
    EXPECT_EQ(storage.GetDealerNickname(), "King");
    EXPECT_TRUE(storage.IsDealerDataChanged());
    EXPECT_EQ(storage.GetGameRoundTier(), -1);
    // Nothing to restore: the flag stays down.
    storage.ClearGameRoundData();
    EXPECT_FALSE(storage.IsDealerDataChanged());
}

// Getters answer an index outside their range with a neutral value: an empty text, -1 for an
// equity and 0 for a count.
TEST(TumbloPromoGameDataStorageTest, TokensAndGettersStayInRange)
{
    Storage storage;
    ASSERT_EQ(storage.Parse(Message("login", "ok", kLogin)), 0);
    // Entries past the tiers are ignored.
    ASSERT_EQ(storage.Parse(Message("cashout", "ok", R"({"tokensAvailable": [1, 2, 3, 4, 5]})")), 0);
    EXPECT_TRUE(storage.IsCashoutCommand());
    EXPECT_TRUE(storage.IsAvailableFlipsChanged());
    EXPECT_EQ(Tokens(storage), (std::vector<int>{1, 2, 3}));
    for (int i : {-1, 5, 1 << 30}) {
        EXPECT_EQ(storage.GetTableCard(i), "") << i;
        EXPECT_EQ(storage.GetPlayerCard(i), "") << i;
        EXPECT_EQ(storage.GetPlayerHandStrength(i), "") << i;
        EXPECT_EQ(storage.GetDealerHandStrength(i), "") << i;
        EXPECT_EQ(storage.GetPlayerEquity(i), -1.0f) << i;
        EXPECT_EQ(storage.GetDealerEquity(i), -1.0f) << i;
        EXPECT_EQ(storage.GetAvailableTokensCount(i), 0) << i;
        EXPECT_EQ(storage.GetEarnedTokensNumbers(i), 0) << i;
    }
    // No flip was parsed, so the list is empty and does not hold four empty cards.
    EXPECT_TRUE(storage.GetPreFlopCardsForUseInCardsDeck().empty());
}

} // namespace
