// The draw's plan from the server's lottery details (winner, runner-up, eliminations, refusals, level-1 slot,
// elimination times, allocation and teaser invariants over many seeds), the prize record of a mode and the
// colour lists chosen for a queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/table/variants/zentrix/CZentrixLotteryPlan.h"
#include "pokerlib/table/variants/zentrix/ZentrixLotteryItemData.h"

namespace {

using ktvpokerlib::CZentrixLotteryPlan;

// Takes a std::string rather than a literal so the cases can join raw JSON pieces with Modes() and
// pass the result straight in.
CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

// Each mode's value gives away its index: mode i is worth (i + 1) * 100, so Modes(3) yields values
// 100, 200 and 300. A comma goes before each entry but the first, and n = 0 gives an empty list.
std::string Modes(int n)
{
    std::string s = "[";
    for (int i = 0; i < n; ++i)
        s += std::string(i ? "," : "") + R"({"value": )" + std::to_string((i + 1) * 100) + "}";
    return s + "]";
}

// One row of the details test. For refused details the expected fields are what a new plan holds:
// -1 for winner and runner-up, no eliminations, and two levels set.
struct SDetailsCase {
    const char* pszName;
    std::string strDetails;
    bool bOneScreen;
    bool bAccepted;
    int32_t nWinner, nRunnerUp;
    std::vector<int32_t> vecEliminations;
    bool bTwoLevels;
};

TEST(ZentrixLotteryPlanTest, LotteryDetailsGiveWinnerRunnerUpAndEliminationsOrAreRefused)
{
    // The order reads from the first mode out to the winner. Its last entry, 3, wins and the one
    // before it, 1, is the runner-up. With two levels both are held back for level 1, so level 0
    // eliminates 4, 0, 2; with one level the runner-up goes there too, giving 4, 0, 2, 1.
    const std::string strOrder = R"("eliminationOrder": [4, 0, 2, 1, 3])";
    // The two bools in a row are bOneScreen, then bAccepted. The refused rows each break one rule:
    // at least two modes, an order as long as the mode list, and integer entries between 0 and n -
    // 1 without repeats. "One mode" has a valid order and fails on the count alone.
    const SDetailsCase cases[] = {
        {"two levels", R"({"modeList": )" + Modes(5) + ", " + strOrder + R"(, "secondScreenTime": 3000})", false, true,
         3, 1, {4, 0, 2}, true},
        {"no second screen: one level", R"({"modeList": )" + Modes(5) + ", " + strOrder + "}", false, true, 3, 1,
         {4, 0, 2, 1}, false},
        {"one screen forced", R"({"modeList": )" + Modes(5) + ", " + strOrder + R"(, "secondScreenTime": 3000})",
         true, true, 3, 1, {4, 0, 2, 1}, false},
        {"two modes, two levels: no level-0 eliminations",
         R"({"modeList": )" + Modes(2) + R"(, "eliminationOrder": [1, 0], "secondScreenTime": 10})", false, true, 0, 1,
         {}, true},
        {"empty map", "{}", false, false, -1, -1, {}, true},
        {"no elimination order", R"({"modeList": )" + Modes(5) + "}", false, false, -1, -1, {}, true},
        {"one mode", R"({"modeList": )" + Modes(1) + R"(, "eliminationOrder": [0]})", false, false, -1, -1, {}, true},
        {"repeated mode", R"({"modeList": )" + Modes(3) + R"(, "eliminationOrder": [0, 0, 1]})", false, false, -1, -1,
         {}, true},
        {"mode out of range", R"({"modeList": )" + Modes(3) + R"(, "eliminationOrder": [0, 1, 3]})", false, false, -1,
         -1, {}, true},
        {"negative mode", R"({"modeList": )" + Modes(3) + R"(, "eliminationOrder": [0, -1, 2]})", false, false, -1, -1,
         {}, true},
        {"shorter order", R"({"modeList": )" + Modes(3) + R"(, "eliminationOrder": [0, 1]})", false, false, -1, -1, {},
         true},
        {"order of strings", R"({"modeList": )" + Modes(2) + R"(, "eliminationOrder": ["a", "b"]})", false, false, -1,
         -1, {}, true},
        {"list where a map belongs", R"([1, 2])", false, false, -1, -1, {}, true},
    };
    for (const SDetailsCase& c : cases) {
        // A new plan for each row, so a refused row can't pass or fail on values left by the row
        // before it.
        CZentrixLotteryPlan plan;
        // Passing true as the second argument forces one level even when the details carry a
        // second screen time.
        EXPECT_EQ(plan.Parse(Json(c.strDetails), c.bOneScreen), c.bAccepted) << c.pszName;
        EXPECT_EQ(plan.m_nWinner, c.nWinner) << c.pszName;
        EXPECT_EQ(plan.m_nRunnerUp, c.nRunnerUp) << c.pszName;
        EXPECT_EQ(plan.m_vecEliminations, c.vecEliminations) << c.pszName;
        EXPECT_EQ(plan.m_bTwoLevels, c.bTwoLevels) << c.pszName;
    }
}

// The order 0, 1, 2 makes mode 2 the winner and mode 1 the runner-up. A runner-up of 900 against a
// winner of 500 moves the winner to slot 0; 500 against 500 is a tie and keeps slot 1.
TEST(ZentrixLotteryPlanTest, TheLevelOneWinnerSlotIsOneUnlessTheRunnerUpIsWorthMore)
{
    const struct {
        const char* pszModes;
        int32_t nSlot;
    } cases[] = {
        {R"([{"value": 100}, {"value": 500}, {"value": 500}])", 1},
        {R"([{"value": 100}, {"value": 900}, {"value": 500}])", 0},
        {R"([{"value": 100}, {"value": 200}, {"value": 500}])", 1},
    };
    for (const auto& c : cases) {
        CZentrixLotteryPlan plan;
        // The second screen time of 1 is there only to give the plan two levels. The assertion
        // stops the test before a slot is computed from a refused plan.
        ASSERT_TRUE(plan.Parse(Json(std::string(R"({"modeList": )") + c.pszModes +
                                    R"(, "eliminationOrder": [0, 1, 2], "secondScreenTime": 1})"),
                               false));
        EXPECT_EQ(plan.ComputeWinnerSlot(), c.nSlot) << c.pszModes;
    }
}

TEST(ZentrixLotteryPlanTest, EliminationTimesFollowTheWindowsEndOnTheFirstScreenTimeAndFillTheGap)
{
    // Window edges are fractions of the first screen time: with 10000 ms, {0.1, 0.2} stands for
    // 1000 to 2000 ms and {0.3, 0.5} for 3000 to 5000 ms.
    const CZentrixLotteryPlan::Distribution windows = {{0.1f, 0.2f}, {0.3f, 0.5f}};
    // The random source counts in hundredths, so a constant 50 picks the middle of each window and
    // makes the expected times exact: 1500 and 4000.
    const auto fnHalf = [] { return 50; };
    // The last elimination always takes the first screen time. In a one-level plan with at least
    // three eliminations, the second-to-last is the integer mean of its neighbours: (6000 + 10000)
    // / 2 = 8000, and next to an unset time (-1 + 10000) / 2 = 4999. Two levels leave two modes
    // out, so 5 modes have 3 times and 2 modes have none.
    const struct {
        const char* pszName;
        int nModes;
        bool bTwoLevels;
        CZentrixLotteryPlan::Distribution distribution;
        std::vector<int32_t> vecTimes;
    } cases[] = {
        // b = 0.5: L + (H - L) / 2 of each window of 10000 ms.
        {"two levels, windows for all but the last", 5, true, windows, {1500, 4000, 10000}},
        {"one level, fewer windows than eliminations: later times -1, the second-to-last the mean of its neighbours",
         6, false, {{0.1f, 0.2f}}, {1500, -1, -1, 4999, 10000}},
        {"one level, the mean of two set neighbours", 6, false, {{0.1f, 0.2f}, {0.3f, 0.5f}, {0.5f, 0.7f}},
         {1500, 4000, 6000, 8000, 10000}},
        {"one level, two eliminations: no mean without a third", 3, false, {}, {-1, 10000}},
        {"two levels, one elimination: the first screen time", 3, true, windows, {10000}},
        {"two levels, two modes: nothing", 2, true, windows, {}},
    };
    for (const auto& c : cases) {
        // The order is simply 0 to n - 1, because only the number of eliminations matters for the
        // times.
        std::string strOrder = "[";
        for (int i = 0; i < c.nModes; ++i)
            strOrder += std::string(i ? "," : "") + std::to_string(i);
        CZentrixLotteryPlan plan;
        // A second screen time of 0 counts as having no second level, so this one number switches
        // between the two kinds of plan.
        ASSERT_TRUE(plan.Parse(Json(R"({"modeList": )" + Modes(c.nModes) + R"(, "eliminationOrder": )" + strOrder +
                                    R"(], "firstScreenTime": 10000, "secondScreenTime": )" +
                                    (c.bTwoLevels ? "1" : "0") + "}"),
                               false))
            << c.pszName;
        plan.ComputeLevel0Times(c.distribution, fnHalf);
        EXPECT_EQ(plan.m_vecLevel0Times, c.vecTimes) << c.pszName;
    }
}

TEST(ZentrixLotteryPlanTest, TimesAtTheInt32EndsStayInRange)
{
    // Four modes on one level give three eliminations, so a window, the mean and the closing time
    // all meet the extreme value. The window from -3 to 5 times the screen time reaches about -6.4
    // billion at its low edge, far outside int32.
    for (const char* pszTime : {"2147483647", "-2147483648"}) {
        CZentrixLotteryPlan plan;
        ASSERT_TRUE(plan.Parse(Json(std::string(R"({"modeList": )") + Modes(4) +
                                    R"(, "eliminationOrder": [0, 1, 2, 3], "firstScreenTime": )" + pszTime + "}"),
                               false));
        plan.ComputeLevel0Times({{-3.0f, 5.0f}, {0.9f, 1.0f}}, [] { return 99; });
        ASSERT_EQ(plan.m_vecLevel0Times.size(), 3u);
        // The closing time must come through unchanged at both ends, the negative one included.
        // The text is read as 64 bits, wide enough for either.
        EXPECT_EQ(plan.m_vecLevel0Times.back(), std::stoll(pszTime));
    }
}

TEST(ZentrixLotteryPlanTest, TheShuffledAllocationIsAPermutationKeepingTheLastPlace)
{
    CZentrixLotteryPlan plan;
    // The order runs backwards, so mode 0 wins and mode 19 is the first one out. This shows that
    // the shuffle holds the last place fixed, whoever the winner is.
    ASSERT_TRUE(plan.Parse(Json(R"({"modeList": )" + Modes(20) +
                                R"(, "eliminationOrder": [19,18,17,16,15,14,13,12,11,10,9,8,7,6,5,4,3,2,1,0]})"),
                           false));
    // One seed could by chance leave the order as it was, so movement is asked for over all the
    // seeds together and not for each.
    bool bMoved = false;
    for (uint32_t uSeed = 1; uSeed <= 50; ++uSeed) {
        // Each seed shuffles its own copy. The untouched plan keeps 0 to 19 in ascending order,
        // which is why a sorted copy can be compared with it directly.
        CZentrixLotteryPlan copy = plan;
        // Seeds start at 1 because this engine turns a seed of 0 into 1 and would repeat the same
        // sequence.
        std::minstd_rand engine(uSeed);
        copy.ShuffleAllocation(engine);
        std::vector<int32_t> vecSorted = copy.m_vecAllocation;
        std::sort(vecSorted.begin(), vecSorted.end());
        EXPECT_EQ(vecSorted, plan.m_vecAllocation) << "seed " << uSeed;
        EXPECT_EQ(copy.m_vecAllocation.back(), 19) << "seed " << uSeed;
        bMoved = bMoved || copy.m_vecAllocation != plan.m_vecAllocation;
    }
    EXPECT_TRUE(bMoved) << "the shuffle moves places";
}

TEST(ZentrixLotteryPlanTest, TeasersNeverRepeatTheLastPickNorTheExcludedModeAndAlwaysEnd)
{
    for (bool bTwoLevels : {true, false}) {
        CZentrixLotteryPlan plan;
        // Mode 2 wins. Two levels give the eliminations 5, 3, 1, 0, and one level adds the
        // runner-up 4 as a fifth step.
        ASSERT_TRUE(plan.Parse(Json(R"({"modeList": )" + Modes(6) + R"(, "eliminationOrder": [5, 3, 1, 0, 4, 2],
                                        "secondScreenTime": )" + (bTwoLevels ? "1" : "0") + "}"),
                               false));
        std::mt19937 engine(7);
        for (int32_t nStep = 0; nStep < static_cast<int32_t>(plan.m_vecEliminations.size()); ++nStep) {
            for (int nTry = 0; nTry < 200; ++nTry) {
                // The last pick is drawn freely from all six modes, so it sometimes equals the
                // excluded mode and the teaser has to avoid just one.
                const int32_t nLast = static_cast<int32_t>(engine() % 6);
                int32_t nExcluded = plan.m_vecEliminations[static_cast<size_t>(nStep)];
                // The excluded mode is copied before the call, since the variable handed over may
                // hold something else afterwards.
                const int32_t nWasExcluded = nExcluded;
                int32_t nMarked = -1;
                // Shifting the 32-bit draw right by one clears the sign bit, so the int given to
                // the teaser is never negative.
                const int32_t nPick = plan.PickTeaser(nStep, nLast, nExcluded, nMarked,
                                                      [&engine] { return static_cast<int>(engine() >> 1); });
                ASSERT_GE(nPick, 0);
                ASSERT_LT(nPick, 6);
                // A mark still at -1 means an ordinary teaser, which must avoid the excluded mode.
                // Once a mark is set the pick may be that mode, so only the last pick is still
                // barred.
                if (nMarked < 0) {
                    EXPECT_NE(nPick, nWasExcluded) << "step " << nStep;
                }
                EXPECT_NE(nPick, nLast) << "step " << nStep;
            }
        }
        // A source that always answers the same draw cannot hang the teaser.
        int32_t nExcluded = -1, nMarked = -1;
        // An excluded value of -1 matches no mode, which leaves the last pick, here the winner, as
        // the one to avoid.
        const int32_t nPick = plan.PickTeaser(0, plan.m_nWinner, nExcluded, nMarked, [] { return 0; });
        EXPECT_NE(nPick, plan.m_nWinner);
    }
}

TEST(ZentrixLotteryPlanTest, ThePrizeRecordOfAMode)
{
    using ktvpokerlib::__SZentrixLotteryItemData__;
    // The value per winner is an integer division, 1000 / 3 = 333, while the total stays 1000. A
    // count of 0 is kept but not divided by, and a missing count reads as 1. An explicit value
    // beats the prizes list; without one the inner prizes are summed, 7 + 8 = 15. Types 1 and 2
    // are tickets, 3 is not.
    const struct {
        const char* pszMode;
        bool bRead;
        int64_t llPerWinner, llTotal;
        int32_t nType, nCount;
        bool bTicket;
    } cases[] = {
        {R"({"value": 1000, "mainprizeCount": 3})", true, 333, 1000, 0, 3, false},
        {R"({"value": 1000, "mainprizeCount": 1})", true, 1000, 1000, 0, 1, false},
        {R"({"value": 1000, "mainprizeCount": 0})", true, 1000, 1000, 0, 0, false},
        {R"({"value": 50, "prizes": [{"prize": {"value": 7}}]})", true, 50, 50, 0, 1, false},
        {R"({"prizes": [{"prize": {"value": 7}}, {"prize": {"value": 8}}, {"other": 1}]})", true, 15, 15, 0, 1, false},
        {R"({"prizes": [{"prize": {"value": 0}}]})", false, 0, 0, 0, 1, false},
        {R"({"value": 10, "prizetype": 2})", true, 10, 10, 2, 1, true},
        {R"({"value": 10, "prizetype": 1})", true, 10, 10, 1, 1, true},
        {R"({"value": 10, "prizetype": 3})", true, 10, 10, 3, 1, false},
        {R"({"value": -5, "prizetype": 2})", false, 0, 0, 0, 1, false},
        {R"({"prizetype": 2})", false, 0, 0, 0, 1, false},
        {R"([1])", false, 0, 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        // A new record per row shows that a refused mode writes nothing: {"value": -5,
        // "prizetype": 2} leaves the type at 0 and the count at 1.
        __SZentrixLotteryItemData__ data;
        const CKtvVariant mode = Json(c.pszMode);
        EXPECT_EQ(ktvpokerlib::GetZentrixLotteryItemData(&mode, data), c.bRead) << c.pszMode;
        EXPECT_EQ(data.llValuePerWinner, c.llPerWinner) << c.pszMode;
        EXPECT_EQ(data.llTotalValue, c.llTotal) << c.pszMode;
        EXPECT_EQ(data.nPrizeType, c.nType) << c.pszMode;
        EXPECT_EQ(data.nMainPrizeCount, c.nCount) << c.pszMode;
        EXPECT_EQ(data.bTicketPrize, c.bTicket) << c.pszMode;
    }
    __SZentrixLotteryItemData__ data;
    // The overload taking a shared pointer refuses an empty one instead of reading through it.
    EXPECT_FALSE(ktvpokerlib::GetZentrixLotteryItemData(std::shared_ptr<CKtvVariant>(), data));
}

TEST(ZentrixLotteryPlanTest, ColourListsChosenForTheQueue)
{
    // Entries come in the kinds the lookup must tell apart: a plain list, a map by sub-variant
    // with a default, and text, which is neither and falls through to the top-level default.
    const std::string strMap = R"({"b": [2, 2], "c": {"default": [3]}, "d": {"turbo": [4], "default": [5]},
                                   "e": "no list", "default": [1]})";
    const struct {
        const char* pszName;
        const char* pszTags;
        const char* pszSubVariant;
        std::vector<uint32_t> vecColors;
    } cases[] = {
        {"first tag with an entry", R"(["a", "b"])", "", {2, 2}},
        {"a map entry with only a default", R"(["c"])", "", {3}},
        {"the sub-variant of a map entry", R"(["d", "turbo"])", "turbo", {4}},
        {"a map entry without the sub-variant", R"(["d"])", "", {5}},
        {"an entry of another kind: the top default", R"(["e"])", "", {1}},
        {"no tags: the top default", "[]", "", {1}},
    };
    for (const auto& c : cases) {
        ktvpokerlib::CKtvPokerSNGQueueRecord record;
        record.SetData(Json(std::string(R"({"id": 1, "tournamentTags": )") + c.pszTags + "}"));
        // The sub-variant is set only when the row names one. Without it the entry for "d" gives
        // its own default, 5; with "turbo" it gives 4.
        if (*c.pszSubVariant)
            record.UpdateSubVariants({std::make_shared<CKtvVariant>(c.pszSubVariant)});
        // Starting from three nines shows that the result replaces the array, length included,
        // since some rows expect a single colour.
        std::vector<uint32_t> vecColors = {9, 9, 9};
        const CKtvVariant map = Json(strMap);
        ktvpokerlib::FillZentrixLotteryColorsArray(&map, &record, vecColors);
        EXPECT_EQ(vecColors, c.vecColors) << c.pszName;
    }
    std::vector<uint32_t> vecColors = {9};
    const CKtvVariant noDefault = Json(R"({"x": [1]})");
    // The record has no data and so no tags, and the map has no default either, so neither way to
    // a list is open.
    ktvpokerlib::CKtvPokerSNGQueueRecord record;
    ktvpokerlib::FillZentrixLotteryColorsArray(&noDefault, &record, vecColors);
    EXPECT_EQ(vecColors, std::vector<uint32_t>{9}) << "nothing usable: the colours stay";
}

} // namespace
