// The wheel's spin timeline on the test definition: the key-list helpers, where the slow-down and the battles end
// for each parity, the turns of the battles, the win sector lit last, the fall-back easing, bounds on huge settings
// and a spin built only as keys.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/displayobj/animations/IAnimation.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromoGameDataStorage.h"
#include "pokerlib/tests/game/promo/support/CZentrix21GameSuite.h"

namespace ktvpokertest {
namespace {

using ketra_zentrix21::CZentrix21PromotionGame;
using KeyList = CZentrix21PromotionGame::KeyList;

CKtvVariant TimelineKeys(const char* pszJson)
{
    // Borrows the wheel answer helper only to turn inline JSON into a variant, so that a test can
    // spell out a key list in place.
    return WheelAnswer(pszJson);
}

// Keeps the list's own order instead of sorting, so comparing the result also checks the order in
// which keys were added. Each key must carry a "time" entry.
std::vector<double> Times(const KeyList& keys)
{
    std::vector<double> vec;
    for (const auto& sp : keys)
        vec.push_back(sp->GetFromMap("time")->AsDouble());
    return vec;
}

// The times of the keys that post the battle sound.
std::vector<double> TurnStarts(const KeyList& keys)
{
    std::vector<double> vec;
    // Keys without a message are passed over. A key with another message id fails the test, but
    // its time is still collected because the expectation is not fatal.
    for (const auto& sp : keys)
        if (const CKtvVariant* pMessage = sp->GetFromMap("__sendMsg")) {
            EXPECT_EQ(pMessage->GetFromMap("__msgId")->AsInt(), ketra_zentrix21::ZRM_ZENTRIX21_ANIMATION_SOUND);
            vec.push_back(sp->GetFromMap("time")->AsDouble());
        }
    return vec;
}

// The round goes through the normal play first, which already builds one spin from the game's own
// draws. Build then puts fixed draws in place and builds the keys again, so the lists read
// afterwards come from the second pass.
class Zentrix21SpinTimelineTest : public CZentrix21GameSuite {
protected:
    // A round in play with the result and drawn values, its spin built as keys only.
    void Build(const std::string& strResults, int nStart, int nDirection, int nParity, int nBattles)
    {
        StartUp();
        Spin();
        // A failed assertion here returns from Build only; the calling test carries on after it.
        ASSERT_EQ(m_upGame->Handle(WheelPlay(strResults)), 0);
        // The draws have to be set after the play is handled and before the rebuild, since the
        // rebuild is what reads them.
        m_upGame->SetDraws(nStart, nDirection, nParity, 3000, nBattles);
        m_upGame->PrepareAndStartSpinAnimations(false, false);
    }
};

TEST_F(Zentrix21SpinTimelineTest, KeyListHelpersShiftRepeatAndCut)
{
    StartUp();
    // The middle entry has no time, and the helpers leave it out: three entries go in, but each
    // copy adds only two times, such as 0 and 100.
    const CKtvVariant def = TimelineKeys(R"([{"time": 0, "alpha": 1}, {"alpha": 0.5}, {"time": 100, "alpha": 0}])");
    struct SCase {
        const char* pszName;
        std::function<void(KeyList&)> fnBuild;
        std::vector<double> vecTimes;
    };
    auto& game = *m_upGame;
    // The delay is the step times the index: 50 * 2 starts the copy at 100, behind an extra key at
    // 0, while index 0 needs no such key. Repeats on an empty list start at 10 and at 70; the gap
    // of 60 fits one round of six sectors spaced 10 apart. Times therefore need not rise through a
    // list: 110 comes before 70.
    const SCase aCases[] = {
        {"delayed, index 2", [&](KeyList& k) { game.PrepareDelayedAnimationTweens(&def, 50, 2, k); }, {0, 100, 200}},
        {"delayed, index 0", [&](KeyList& k) { game.PrepareDelayedAnimationTweens(&def, 50, 0, k); }, {0, 100}},
        {"repeated on empty", [&](KeyList& k) { game.PrepareDelayedRepeatedAnimationTweens(&def, 1, 2, k, 10); },
         {0, 10, 110, 70, 170}},
        {"repeated after a key",
         [&](KeyList& k) {
             // Leaves the last key at 500, so the repeat counts from there: 500 + 1 * 10 gives
             // 510, and its second key falls at 610. No key at 0 is added because the list is not
             // empty.
             game.AddTweens(&def, 400, k);
             game.PrepareDelayedRepeatedAnimationTweens(&def, 1, 1, k, 10);
         },
         {400, 500, 510, 610}},
        {"repeated zero times", [&](KeyList& k) { game.PrepareDelayedRepeatedAnimationTweens(&def, 1, 0, k, 10); }, {}},
        {"added", [&](KeyList& k) { game.AddTweens(&def, 5, k); }, {5, 105}},
        {"cut, next kept",
         [&](KeyList& k) {
             // The list holds 0, 100, 200 and 300 before the cut. Both keys past 150 go, and the
             // flag leaves one closing key at exactly 150.
             game.AddTweens(&def, 0, k);
             game.AddTweens(&def, 200, k);
             game.RemoveTweensAfterSpecificTime(150, true, k);
         },
         {0, 100, 150}},
        {"cut",
         [&](KeyList& k) {
             // Same four keys, but without the flag nothing stands in for the removed ones and the
             // list ends at 100.
             game.AddTweens(&def, 0, k);
             game.AddTweens(&def, 200, k);
             game.RemoveTweensAfterSpecificTime(150, false, k);
         },
         {0, 100}},
        {"cut with nothing later",
         [&](KeyList& k) {
             // With no key past 150 the flag has nothing to keep, so no key at 150 is made up.
             game.AddTweens(&def, 0, k);
             game.RemoveTweensAfterSpecificTime(150, true, k);
         },
         {0, 100}},
    };
    for (const SCase& c : aCases) {
        KeyList keys;
        c.fnBuild(keys);
        EXPECT_EQ(Times(keys), c.vecTimes) << c.pszName;
    }
    KeyList keys;
    // A null definition is reported by the return value and must leave the list untouched.
    EXPECT_FALSE(game.PrepareDelayedAnimationTweens(nullptr, 50, 1, keys));
    EXPECT_TRUE(keys.empty());
    // The negative inputs matter because % in C++ keeps the sign: -1 % 6 is -1, which has to come
    // out as sector 5. An exact multiple such as -6 or 6 gives 0.
    for (auto [nIn, nOut] : {std::pair{-1, 5}, {-6, 0}, {6, 0}, {11, 5}, {3, 3}, {0, 0}})
        EXPECT_EQ(game.GetCyclicSectorIndex(nIn), nOut) << nIn;
}

TEST_F(Zentrix21SpinTimelineTest, TheBattlesEndOnTheResultForEitherParity)
{
    struct SCase {
        int nDirection;
        int nParity;
        int nBattles;
        int nFinal;
        int nOther;
        size_t nFinalTurns;
        size_t nOtherTurns;
    };
    // Result 4 is sector 3. Parity 0: the slow-down ends on it and it gets the extra turn (F, X, F for one battle);
    // parity 1: it ends on the neighbour in the drawn direction (F, X).
    const SCase aCases[] = {
        {1, 0, 1, 3, 4, 2, 1}, {-1, 0, 1, 3, 2, 2, 1}, {1, 1, 1, 4, 3, 1, 1},
        {-1, 1, 1, 2, 3, 1, 1}, {1, 0, 3, 3, 4, 4, 3}, {-1, 1, 4, 2, 3, 4, 4},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::to_string(c.nDirection) + " " + std::to_string(c.nParity) + " " + std::to_string(c.nBattles));
        // Each case gets a new game, so no keys or draws carry over from the case before.
        Create(Zentrix21TestDefinitionText());
        Build("[4]", 0, c.nDirection, c.nParity, c.nBattles);
        const auto& keys = m_upGame->GetLastSpinKeys();
        ASSERT_EQ(keys.vecHighlight.size(), 6u);
        EXPECT_EQ(keys.nFinalSector, c.nFinal);
        EXPECT_EQ(keys.nOtherSector, c.nOther);
        // The default slow-down lights every sector once, the final one last.
        EXPECT_EQ(keys.nLastSector, m_upGame->GetCyclicSectorIndex(c.nFinal + 1));
        const std::vector<double> vecFinal = TurnStarts(keys.vecRunning[size_t(c.nFinal)]);
        const std::vector<double> vecOther = TurnStarts(keys.vecRunning[size_t(c.nOther)]);
        // With three battles and parity 0 the order is F X F X F X F, four turns against three.
        // With four battles and parity 1 it is four pairs of F X, so both sides get four.
        EXPECT_EQ(vecFinal.size(), c.nFinalTurns);
        EXPECT_EQ(vecOther.size(), c.nOtherTurns);
        // The turns alternate, the first on the final sector and the last on the result's.
        ASSERT_FALSE(vecFinal.empty());
        EXPECT_LT(vecFinal.front(), vecOther.front());
        const double dLastFinal = vecFinal.back(), dLastOther = vecOther.back();
        // Whichever sector has the later last turn is the one the battles end on, and that has to
        // be sector 3 for both parities. For direction 1 and parity 1 the final sector is 4, so
        // the last turn belongs to the other one.
        EXPECT_EQ(dLastFinal > dLastOther ? c.nFinal : c.nOther, 3);
        EXPECT_GT(vecFinal.front(), keys.dSlowdownEnd);
        // The result's light ends lit after every battle key.
        const KeyList& win = keys.vecHighlight[3];
        // Index 3 is used directly because results count from 1 and sectors from 0.
        EXPECT_FLOAT_EQ(win.back()->GetFromMap("alpha")->AsFloat(), 1.0f);
        for (const KeyList& list : keys.vecRunning)
            for (double t : Times(list))
                EXPECT_LE(t, Times(win).back());
        // Only the sectors of the pair end their second running light at the slow-down's end.
        for (int i = 0; i < 6; ++i) {
            // The pair is the same for both parities, as parity only swaps which of the two is
            // final. With direction -1 it is sectors 3 and 2; the other four lists may hold one
            // key at most.
            const bool bPair = i == 3 || i == m_upGame->GetCyclicSectorIndex(3 + c.nDirection);
            EXPECT_EQ(Times(keys.vecRunning2[size_t(i)]).size() > 1, bPair) << i;
        }
    }
}

TEST_F(Zentrix21SpinTimelineTest, OneSeedGivesOneSpinAndTheRoundKeepsItsDraws)
{
    std::vector<std::vector<double>> vecFirst;
    for (int nRun = 0; nRun < 2; ++nRun) {
        Create(Zentrix21TestDefinitionText());
        // Seeding comes before the round starts, so that everything drawn for the spin depends on
        // the seed.
        m_upGame->SetRandomSeed(42);
        StartUp();
        Spin();
        // Two results are played so that a second spin is left for the checks after the loop.
        ASSERT_EQ(m_upGame->Handle(WheelPlay("[2, 5]")), 0);
        const auto& keys = m_upGame->GetLastSpinKeys();
        std::vector<std::vector<double>> vecTimes;
        for (const KeyList& list : keys.vecHighlight)
            vecTimes.push_back(Times(list));
        // The first run supplies the reference, and the second must match it in every key time of
        // every highlight list.
        if (nRun == 0)
            vecFirst = vecTimes;
        else
            EXPECT_EQ(vecTimes, vecFirst);
        const auto& config = m_upGame->GetConfig();
        EXPECT_GE(m_upGame->GetSpinTime(), config.nTimeMinSpinLimit);
        EXPECT_LE(m_upGame->GetSpinTime(), config.nTimeMaxSpinLimit);
        EXPECT_GE(m_upGame->GetBattleCount(), config.nBattlesMin);
        EXPECT_LE(m_upGame->GetBattleCount(), config.nBattlesMax);
    }
    // The next spin of the round starts on the first result's sector with the same drawn values.
    const int nTime = m_upGame->GetSpinTime(), nDirection = m_upGame->GetDirection();
    // Copied into locals while the first spin is current, because the getters are read again once
    // the next spin has begun.
    const int nParity = m_upGame->GetParity(), nBattles = m_upGame->GetBattleCount();
    // The three animations are ended by hand in the order the game waits for them; only after the
    // last one does the round reach its next spin.
    EXPECT_EQ(Ended(m_upGame->GetAwaitedWinHighlight()), 0);
    EXPECT_EQ(Ended(m_upGame->GetAwaitedSpiralSlice()), 0);
    EXPECT_EQ(Ended(m_upGame->GetAwaitedLevelUpHighlight()), 0);
    ASSERT_EQ(m_upGame->GetCurrentGameState(), 9);
    // The first result was 2, which is sector 1. The start is the one value that moves on between
    // spins.
    EXPECT_EQ(m_upGame->GetStartSector(), 1);
    EXPECT_EQ(m_upGame->GetSpinTime(), nTime);
    EXPECT_EQ(m_upGame->GetDirection(), nDirection);
    EXPECT_EQ(m_upGame->GetParity(), nParity);
    EXPECT_EQ(m_upGame->GetBattleCount(), nBattles);
}

TEST_F(Zentrix21SpinTimelineTest, AnUnknownTransitionEasesLinearly)
{
    std::vector<std::vector<double>> vecLinear;
    for (const char* pszTransition : {"linear", "no-such-transition"}) {
        SCOPED_TRACE(pszTransition);
        Create(Zentrix21TestDefinitionText());
        StartUp();
        Spin();
        ASSERT_EQ(m_upGame->Handle(WheelPlay("[3]")), 0);
        // The play above has already built a spin with the configured easing, so the change takes
        // effect only through the rebuild below.
        m_upGame->Config().strSpinSlowdownTransition = pszTransition;
        // Identical draws in both passes leave the transition name as the only difference between
        // the timelines.
        m_upGame->SetDraws(1, 1, 0, 2000, 2);
        m_upGame->PrepareAndStartSpinAnimations(false, false);
        std::vector<std::vector<double>> vecTimes;
        for (const KeyList& list : m_upGame->GetLastSpinKeys().vecHighlight)
            vecTimes.push_back(Times(list));
        if (vecLinear.empty())
            vecLinear = vecTimes;
        else
            EXPECT_EQ(vecTimes, vecLinear);
    }
    // Another easing moves the slow-down's keys.
    m_upGame->Config().strSpinSlowdownTransition = "easeOut";
    // Reuses the last game with its draws still set, so a difference in times can come only from
    // the easing.
    m_upGame->PrepareAndStartSpinAnimations(false, false);
    std::vector<std::vector<double>> vecEased;
    for (const KeyList& list : m_upGame->GetLastSpinKeys().vecHighlight)
        vecEased.push_back(Times(list));
    EXPECT_NE(vecEased, vecLinear);
}

TEST_F(Zentrix21SpinTimelineTest, HugeSettingsKeepEveryListBounded)
{
    // Both battle limits are equal, so the draw is certain to be huge and the cap must apply. The
    // negative start difference tries the lower time bound, the large factors the upper one.
    Create(Zentrix21TestDefinitionText(R"({"numberOfBattles": [1000000000, 1000000000], "spinSlowdownRotations": 1e9,
        "timeBattleSectorLit": 1e12, "timeDiffSpinSectorAnimationStart": -5, "timeMinSpinLimit": 5000,
        "timeMaxSpinLimit": 10000})"));
    StartUp();
    Spin();
    ASSERT_EQ(m_upGame->Handle(WheelPlay("[6]")), 0);
    const auto& keys = m_upGame->GetLastSpinKeys();
    ASSERT_EQ(keys.vecHighlight.size(), 6u);
    EXPECT_EQ(m_upGame->GetBattleCount(), CZentrix21PromotionGame::MAX_BATTLES);
    for (const auto* pLists : {&keys.vecHighlight, &keys.vecEdges, &keys.vecRunning, &keys.vecRunning2})
        for (const KeyList& list : *pLists) {
            EXPECT_LE(list.size(), CZentrix21PromotionGame::MAX_KEYS_PER_LIST);
            for (double t : Times(list)) {
                // Checked apart from the range so that an overflow to infinity or a NaN is
                // reported as such.
                EXPECT_TRUE(std::isfinite(t));
                EXPECT_GE(t, 0.0);
                EXPECT_LE(t, CZentrix21PromotionGame::MAX_KEY_TIME_MS);
            }
        }
}

TEST_F(Zentrix21SpinTimelineTest, WithoutATimingListNoKeysAreBuiltAndTheWinFollows)
{
    // The false argument leaves the timing list out of the definition.
    Create(Zentrix21TestDefinitionText(Zentrix21TestVariables(), false));
    StartUp();
    Spin();
    ASSERT_EQ(m_upGame->Handle(WheelPlay("[2]")), 0);
    EXPECT_TRUE(m_upGame->GetLastSpinKeys().vecHighlight.empty());
    EXPECT_GT(m_upGame->TimerObject()->GetTimerSetValue(), 0);
    // With no animation to wait for, the stage timer carries the round on. Its message is
    // delivered by hand, so the test does not wait for real time to pass.
    m_upGame->OnMessage(m_upGame->TimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_EQ(m_upGame->GetCurrentGameState(), 13);
}

TEST_F(Zentrix21SpinTimelineTest, APlayedSpinRunsEverySectorAndARestoredOneOnlyTakesItsKeys)
{
    StartUp();
    Spin();
    ASSERT_EQ(m_upGame->Handle(WheelPlay("[5]")), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(Sector(i).highlight.pAnimation->IsPlaying()) << i;
    // A round restored at its highlight rebuilds the spin's keys at their frames without playing them.
    Create(Zentrix21TestDefinitionText());
    // The restored state is the highlight after the spin, so the sectors need the spin's keys for
    // their final look but must not run them.
    StartUp(WheelLogin(R"(, "refresh": [{"restoreState": "highlight0", "tier": 0, "result": [5]}])"), true);
    ASSERT_EQ(m_upGame->GetCurrentGameState(), 13);
    const auto& keys = m_upGame->GetLastSpinKeys();
    ASSERT_EQ(keys.vecHighlight.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // The frame count equals the last key's time in milliseconds, with any fraction cut off by
        // the cast, so a frame stands for one millisecond.
        EXPECT_FALSE(Sector(i).highlight.pAnimation->IsPlaying()) << i;
        // The keys went to the animation: its length is their last time.
        EXPECT_EQ(Sector(i).highlight.pAnimation->GetFrameCount(),
                  static_cast<int>(Times(keys.vecHighlight[size_t(i)]).back()))
            << i;
    }
}

} // namespace
} // namespace ktvpokertest
