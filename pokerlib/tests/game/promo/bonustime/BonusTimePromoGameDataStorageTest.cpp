// The pick-a-card round queue read from the service's answers: what each answer leaves queued, the fields of the
// front round, one round per token, and the answers it gives the mini-game base.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/bonustime/CBonusTimePromoGameDataStorage.h"

namespace ktvpokertest {
namespace {

using Storage = ketra_bonustime::CBonusTimePromoGameDataStorage;
using Round = Storage::SBonusTimeGameRoundData;

// The type check guards the tables: a typing slip in a JSON text would otherwise look like an
// answer without tags, whose result of -1 several rows expect. EXPECT is used because ASSERT
// cannot return from a function with a value; the test goes on after the failure.
CKtvVariant Message(const std::string& strJson)
{
    CKtvVariant message;
    ktvpokerlib::dbread::ParseJsonText(strJson, message);
    EXPECT_NE(message.GetType(), CKtvVariant::Type::NONE) << strJson;
    return message;
}

// Copies the tokens into standard strings, front round first, so that a whole queue can be
// compared with an expected list and printed when it differs.
std::vector<std::string> QueuedTokens(const Storage& storage)
{
    std::vector<std::string> vec;
    for (const auto& strToken : storage.GetQueuedGameRoundTokens())
        vec.emplace_back(strToken);
    return vec;
}

// The results the rows pin down: 0 for an answer that was taken, 1 for a refused login or play, 2
// for a play with no round queued, -1 for a message without two tags or a filled payload object,
// and -2 for a command other than login and play.
TEST(BonusTimePromoGameDataStorageTest, EachAnswerLeavesTheRoundsItNames)
{
    struct SCase {
        const char* pszName;
        // Parsed in order into one storage. Just the last result is compared, but the tokens show
        // the effect of the whole sequence.
        std::vector<const char*> vecAnswers;
        int nLastResult;
        std::vector<std::string> vecTokens;
    };
    // Refresh rounds are queued before the payload's own token: R1, an entry without a token, R2
    // and the payload's P give R1, R2, P. With A already queued, the second login's refresh entry
    // R1 is passed over while its own token B is still appended.
    const SCase aCases[] = {
        {"refresh rounds, one without a token, then the payload's own",
         {R"({"tags":["login","ok"],"payLoad":{"refresh":[{"token":"R1"},{"timeDecision":5},{"token":"R2"}],
              "token":"P"}})"},
         0, {"R1", "R2", "P"}},
        {"refresh ignored while rounds are queued",
         {R"({"tags":["login","ok"],"payLoad":{"token":"A"}})",
          R"({"tags":["login","ok"],"payLoad":{"refresh":[{"token":"R1"}],"token":"B"}})"},
         0, {"A", "B"}},
        {"a login without its own token adds only refresh rounds",
         {R"({"tags":["login","ok"],"payLoad":{"refresh":[{"token":"R1"}]}})"}, 0, {"R1"}},
        {"one round per token: a repeated launch and a refresh naming the payload's round",
         {R"({"tags":["login","ok"],"payLoad":{"refresh":[{"token":"T1"}],"token":"T1"}})",
          R"({"tags":["login","ok"],"payLoad":{"token":"T1"}})"},
         0, {"T1"}},
        {"an empty or non-text token queues nothing",
         {R"({"tags":["login","ok"],"payLoad":{"token":""}})", R"({"tags":["login","ok"],"payLoad":{"token":7}})"},
         0, {}},
        {"a refused login", {R"({"tags":["login","failed"],"payLoad":{"token":"A"}})"}, 1, {}},
        {"a play with nothing queued", {R"({"tags":["play","ok"],"payLoad":{"target":1}})"}, 2, {}},
        {"a play refused keeps the round",
         {R"({"tags":["login","ok"],"payLoad":{"token":"A"}})", R"({"tags":["play","error"],"payLoad":{"target":1}})"},
         1, {"A"}},
        {"other commands", {R"({"tags":["finishGame","ok"],"payLoad":{"token":"A"}})"}, -2, {}},
        {"no tags", {R"({"payLoad":{"token":"A"}})"}, -1, {}},
        {"three tags", {R"({"tags":["login","ok","x"],"payLoad":{"token":"A"}})"}, -1, {}},
        {"an empty payload", {R"({"tags":["login","ok"],"payLoad":{}})"}, -1, {}},
        {"a payload that is a list", {R"({"tags":["login","ok"],"payLoad":["token"]})"}, -1, {}},
    };
    for (const SCase& c : aCases) {
        Storage storage;
        // No row expects 99, so a row left without answers fails instead of passing on a leftover
        // value.
        int nResult = 99;
        for (const char* pszAnswer : c.vecAnswers)
            nResult = storage.Parse(Message(pszAnswer));
        EXPECT_EQ(nResult, c.nLastResult) << c.pszName;
        EXPECT_EQ(QueuedTokens(storage), c.vecTokens) << c.pszName;
    }
}

TEST(BonusTimePromoGameDataStorageTest, FillsEachFieldOfItsKindAndKeepsTheRest)
{
    struct SCase {
        const char* pszSource;
        Round expected;
    };
    // Built on a default round, so a field missing here is expected to keep its default.
    Round full;
    full.token = "T";
    full.timeDecision = 30;
    full.maxPlayerCards = 5;
    full.ended = true;
    // The middle prize comes from [5], which is not a pair. It stays as (0, 0) instead of being
    // dropped, so that winPrizeIndex keeps pointing at the same prize.
    full.prizes = {{3, 7}, {0, 0}, {1, 2}};
    full.restoreState = "pick_card12";
    full.target = 2;
    full.winPrizeIndex = 1;
    // The text "x" in the source list becomes 0 and holds its place, which keeps the later cards
    // at their positions.
    full.revealCards = {4, 0, 9};
    full.result = "win";
    // All other fields stay at their defaults. The two bad entries, ["a",1] and [1,2,3], still
    // count as two prizes.
    Round kinds;
    kinds.prizes = {{0, 0}, {0, 0}};
    const SCase aCases[] = {
        {R"({"token":"T","timeDecision":30,"maxPlayerCards":5,"ended":true,"prizes":[[3,7],[5],[1,2]],
             "restoreState":"pick_card12","target":2,"winPrizeIndex":1,"revealCards":[4,"x",9],"result":"win"})",
         full},
        // Values of the wrong kind are not taken; prizes keep their count with (0, 0) for entries not two numbers.
        {R"({"token":5,"timeDecision":"30","ended":1,"prizes":[["a",1],[1,2,3]],"target":null,"result":2,
             "revealCards":"1,2"})",
         kinds},
    };
    for (const SCase& c : aCases) {
        // A new round for each row, so a value that was not taken shows up as the default and not
        // as the previous row's.
        Round round;
        Storage::FillGameRoundData(Message(c.pszSource), round);
        EXPECT_EQ(std::string(round.token), std::string(c.expected.token)) << c.pszSource;
        EXPECT_EQ(round.timeDecision, c.expected.timeDecision) << c.pszSource;
        EXPECT_EQ(round.maxPlayerCards, c.expected.maxPlayerCards) << c.pszSource;
        EXPECT_EQ(round.ended, c.expected.ended) << c.pszSource;
        EXPECT_EQ(round.prizes, c.expected.prizes) << c.pszSource;
        EXPECT_EQ(std::string(round.restoreState), std::string(c.expected.restoreState)) << c.pszSource;
        EXPECT_EQ(round.target, c.expected.target) << c.pszSource;
        EXPECT_EQ(round.winPrizeIndex, c.expected.winPrizeIndex) << c.pszSource;
        EXPECT_EQ(round.revealCards, c.expected.revealCards) << c.pszSource;
        EXPECT_EQ(std::string(round.result), std::string(c.expected.result)) << c.pszSource;
    }
}

// Three answers in a row show how a round is put together: login gives A its prizes, the first
// play adds the outcome, and the second play replaces just the fields it carries.
TEST(BonusTimePromoGameDataStorageTest, PlayAnswersCompleteTheFrontRoundOnly)
{
    Storage storage;
    ASSERT_EQ(storage.Parse(Message(R"({"tags":["login","ok"],"payLoad":{"refresh":[{"token":"A","prizes":[[1,2]]},
        {"token":"B"}]}})")), 0);
    EXPECT_TRUE(storage.IsLoginCommand());
    // Names token B although A is in front. The outcome goes to A all the same, because play
    // answers are matched to the front of the queue and not by token.
    ASSERT_EQ(storage.Parse(Message(R"({"tags":["play","ok"],"payLoad":{"token":"B","target":1,"revealCards":[1,2],
        "result":"win","winPrizeIndex":0}})")), 0);
    EXPECT_TRUE(storage.IsPlayCommand());
    EXPECT_FALSE(storage.IsLoginCommand());
    // Carries no target and no prizes, so target 1 and the one prize from earlier answers must
    // survive, while revealCards turns from [1,2] into [7].
    ASSERT_EQ(storage.Parse(Message(R"({"tags":["play","ok"],"payLoad":{"revealCards":[7]}})")), 0);
    Round round;
    ASSERT_TRUE(storage.GetCurrentGameRoundData(round));
    // The play answer's token does not rename the round: the queue still holds A then B, once each.
    EXPECT_EQ(std::string(round.token), "A");
    EXPECT_EQ(round.target, 1);
    EXPECT_EQ(round.revealCards, std::vector<int32_t>{7});
    EXPECT_EQ(round.prizes.size(), 1u);
    EXPECT_EQ(QueuedTokens(storage), (std::vector<std::string>{"A", "B"}));
}

TEST(BonusTimePromoGameDataStorageTest, BrokenRoundAndOwnOperationsFollowTheFrontRound)
{
    Storage storage;
    // With an empty queue, the operations on the front round answer false or an empty text, so
    // callers may use them before any login.
    EXPECT_FALSE(storage.IsBrokenGame());
    EXPECT_EQ(std::string(storage.GetBrokenGameState()), "");
    EXPECT_FALSE(storage.ClearBrokenGameState());
    EXPECT_FALSE(storage.SetCurrentGameRoundTimeDecision(5));
    TKtvString<char> strToken;
    EXPECT_FALSE(storage.GetCurrentGameRoundToken(strToken));
    ASSERT_EQ(storage.Parse(Message(R"({"tags":["login","ok"],"payLoad":{"refresh":[{"token":"A",
        "restoreState":"play"},{"token":"B","restoreState":"pick_card3"}]}})")), 0);
    EXPECT_TRUE(storage.IsBrokenGame());
    EXPECT_EQ(std::string(storage.GetBrokenGameState()), "play");
    // Forgets the stored state of A but leaves the round queued: the count below is still 2.
    EXPECT_TRUE(storage.ClearBrokenGameState());
    EXPECT_FALSE(storage.IsBrokenGame());
    EXPECT_TRUE(storage.SetCurrentGameRoundTimeDecision(37));
    Round round;
    ASSERT_TRUE(storage.GetCurrentGameRoundData(round));
    EXPECT_EQ(round.timeDecision, 37);
    EXPECT_EQ(storage.GetQueuedGameRoundsCount(), 2);
    EXPECT_TRUE(storage.IsGameRoundTokenQueued("B"));
    // Drops the front round alone. B moves up with its own restore state, untouched by the
    // clearing done on A.
    storage.ClearGameRoundData();
    ASSERT_TRUE(storage.GetCurrentGameRoundToken(strToken));
    EXPECT_EQ(std::string(strToken), "B");
    EXPECT_EQ(std::string(storage.GetBrokenGameState()), "pick_card3");
    // The contract's tier and token answers are constant: this game has neither.
    EXPECT_EQ(storage.GetGameRoundTier(), -1);
    EXPECT_EQ(storage.GetTiersCount(), 0);
    EXPECT_EQ(storage.GetAvailableTokensCount(0), 0);
    EXPECT_EQ(storage.GetEarnedTokensNumbers(0), -1);
    EXPECT_FALSE(storage.IsGameRoundEndedOnServer());
    EXPECT_FALSE(storage.IsUnknownCommand());
}

// A refresh list ten longer than the limit is still accepted with result 0; the rounds beyond the
// limit are left out.
TEST(BonusTimePromoGameDataStorageTest, QueueIsBounded)
{
    std::string strRefresh;
    // The tokens t0, t1, t2 and so on must differ, as repeated ones would be merged into one round
    // and the limit would not be reached.
    for (size_t i = 0; i < Storage::MAX_QUEUED_ROUNDS + 10; ++i)
        strRefresh += (i ? "," : "") + std::string(R"({"token":"t)") + std::to_string(i) + "\"}";
    Storage storage;
    ASSERT_EQ(storage.Parse(Message(R"({"tags":["login","ok"],"payLoad":{"refresh":[)" + strRefresh + "]}}")), 0);
    EXPECT_EQ(size_t(storage.GetQueuedGameRoundsCount()), Storage::MAX_QUEUED_ROUNDS);
}

} // namespace
} // namespace ktvpokertest
