// Achievements levels 4 to 6 on a headless stage with the real Game Lab table: level 4's daily goal bar,
// indicator and check mark, its streak rows and goal texts; level 5's all-in luck ring; level 6's thresholds in
// colour or grey with the players of passed ones; unlocking a page refreshes its content first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel4Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel5Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel6Page.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabAchievementsSuite.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/CImage.h"
#include "pokerlib/displayobject/bars/CCircleFreeShapeGradientProgressBar.h"

using ktvclienttest::gamelab::CGameLabAchievementsSuite;

namespace {

// The cases keep to one order: Answer sets the level's data, Make builds a page with extra
// definition keys, Show(true) or an unlock brings the data into the widgets, and the checks then
// read the page's current set.
class GameLabAchievementsLevels4To6Test : public CGameLabAchievementsSuite {};

// The bar's ratio is hands over goal, held at 1: 150 of 100 gives 1, 40 of 100 gives 0.4, and a
// goal of 0 gives 0 rather than a division by zero. The check mark follows hands >= goal, so a
// goal of 0 counts as reached although its bar stays empty.
TEST_F(GameLabAchievementsLevels4To6Test, Level4MeasuresTodaysHandsAgainstTheDailyGoal)
{
    struct SCase {
        int nGoal;
        int nHands;
        float fRatio;
        bool bIndicator;
        // One minus the ratio while the indicator shows, so 0.4 gives 0.6 and a full bar 0. For a
        // hidden indicator it is the 0.25 planted before Show, which has to survive.
        float fRightMargin;
        bool bCheckmark;
    };
    for (const SCase& c : {
             SCase{0, 7, 0.0f, false, 0.25f, true},
             SCase{100, 150, 1.0f, true, 0.0f, true},
             SCase{100, 100, 1.0f, true, 0.0f, true},
             SCase{100, 40, 0.4f, true, 0.6f, false},
             // Under one per cent: the indicator hides and keeps its place.
             SCase{1000, 5, 0.005f, false, 0.25f, false},
         }) {
        Answer(4, R"({"dailyProgression": )" + std::to_string(c.nHands) + "}");
        // The goal comes in through the keys given to Make and the hands through the answer, so
        // the page has to bring the two together.
        auto* pPage = Make<CGameLabAchievementsLevel4Page>(4, R"("handsPerDay": )" + std::to_string(c.nGoal));
        ASSERT_NE(pPage, nullptr);
        const auto& set = *pPage->GetCurrentSet();
        // No case computes 0.25, so a page that moved the hidden indicator would be noticed: 5 of
        // 1000 would give 0.995 and a goal of 0 would give 1.
        set.pIndicatorQuadHandsProgressBar->GetLayoutParams()->m_fMarginValueRight = 0.25f;
        ASSERT_TRUE(pPage->Show(true));
        // The goal is written as plain digits, "1000" and not "1,000", unlike the player counts of
        // level 6.
        EXPECT_EQ(TextOf(set.pTextHandsProgressMax), std::to_string(c.nGoal)) << c.nGoal << "/" << c.nHands;
        EXPECT_FLOAT_EQ(set.pProgressBarHands->GetLayoutParams()->m_fWidthFraction, c.fRatio) << c.nGoal << "/" << c.nHands;
        EXPECT_EQ(set.pIndicatorQuadHandsProgressBar->GetVisible(), c.bIndicator) << c.nGoal << "/" << c.nHands;
        EXPECT_FLOAT_EQ(set.pIndicatorQuadHandsProgressBar->GetLayoutParams()->m_fMarginValueRight, c.fRightMargin)
            << c.nGoal << "/" << c.nHands;
        EXPECT_EQ(set.pImageCompletedCheckmark->GetVisible(), c.bCheckmark) << c.nGoal << "/" << c.nHands;
    }
}

// This week's text is the smaller of currentWeekDays and the row's goal, over that goal: 6 days
// read "3/3", "5/5" and "6/7". The second number of a row is its weeks in a row, the third its
// all-time best.
TEST_F(GameLabAchievementsLevels4To6Test, Level4ShowsStreakRowsUntilTheFirstRowThatIsNotThreeNumbers)
{
    // The lists hold the texts of the shown rows only, and the length of thisWeek says how many
    // rows show. Keep all three equally long, because weeks and best are indexed under the check
    // against thisWeek.
    struct SCase {
        const char* pszData;
        std::vector<std::string> thisWeek;
        std::vector<std::string> weeks;
        std::vector<std::string> best;
    };
    // In the third case [5] ends the list, so the complete row [7, 0, 1] behind it stays hidden
    // too. In the fourth, [9, 9, 9] has no fields left to fill, and in the last a string in place
    // of the list shows no row.
    for (const SCase& c : {
             SCase{R"({"yourStreak": [[3, 2, 5]], "currentWeekDays": 4})", {"3/3"}, {"2"}, {"5"}},
             SCase{R"({"yourStreak": [[3, 2, 5]], "currentWeekDays": 1})", {"1/3"}, {"2"}, {"5"}},
             SCase{R"({"yourStreak": [[3, 1, 2], [5], [7, 0, 1]], "currentWeekDays": 2})", {"2/3"}, {"1"}, {"2"}},
             SCase{R"({"yourStreak": [[3, 1, 2], [5, 1, 1], [7, 0, 1], [9, 9, 9]], "currentWeekDays": 6})",
                   {"3/3", "5/5", "6/7"}, {"1", "1", "0"}, {"2", "1", "1"}},
             SCase{R"({"yourStreak": "none"})", {}, {}, {}},
         }) {
        Answer(4, c.pszData);
        auto* pPage = Make<CGameLabAchievementsLevel4Page>(4, R"("daysPerWeek": [3, 5, 7])");
        ASSERT_NE(pPage, nullptr);
        ASSERT_TRUE(pPage->Show(true));
        const auto& set = *pPage->GetCurrentSet();
        // The loop below counts to a fixed 3, so a page with fewer fields has to stop the test
        // here.
        ASSERT_EQ(set.vecTextsDaysThisWeek.size(), 3u);
        for (size_t r = 0; r < 3; ++r) {
            const bool bShown = r < c.thisWeek.size();
            EXPECT_EQ(Visible(set.vecTextsDaysThisWeek[r]), bShown) << c.pszData << " row " << r;
            EXPECT_EQ(Visible(set.vecTextsWeeksInARow[r]), bShown) << c.pszData << " row " << r;
            EXPECT_EQ(Visible(set.vecTextsAllTimeBest[r]), bShown) << c.pszData << " row " << r;
            if (!bShown)
                continue;
            EXPECT_EQ(TextOf(set.vecTextsDaysThisWeek[r]), c.thisWeek[r]) << c.pszData;
            EXPECT_EQ(TextOf(set.vecTextsWeeksInARow[r]), c.weeks[r]) << c.pszData;
            EXPECT_EQ(TextOf(set.vecTextsAllTimeBest[r]), c.best[r]) << c.pszData;
        }
    }
}

TEST_F(GameLabAchievementsLevels4To6Test, Level4GoalTextsFillOnlyTheFieldsThereAreInTheCurrentLanguage)
{
    // The label is in place before Make because the texts are read without a Show: building the
    // page is enough to fill them.
    m_localizer.Labels({{"units.days", "days"}});
    auto* pPage = Make<CGameLabAchievementsLevel4Page>(4, R"("daysPerWeek": [3, 5, 7])");
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    // The third goal path finds a quad: the list ends there.
    ASSERT_EQ(set.vecTextsDaysGoal.size(), 2u);
    EXPECT_EQ(TextOf(set.vecTextsDaysGoal[0]), "3 days");
    EXPECT_EQ(TextOf(set.vecTextsDaysGoal[1]), "5 days");
    // The page has to write the text again from its goal of 5 with the label now in force; no new
    // page is made and no new answer given.
    m_localizer.Labels({{"units.days", "Tage"}});
    pPage->OnAppLanguageChanged();
    EXPECT_EQ(TextOf(set.vecTextsDaysGoal[1]), "5 Tage");
}

// Each entry of allInLuck is a pair of won and lost, the first for the current count and the
// second for last month. The ring is won / (won + lost) of the first pair alone: [3, 1] gives 3 /
// 4 = 0.75, whatever last month holds.
TEST_F(GameLabAchievementsLevels4To6Test, Level5RingShowsTheShareOfAllInsWon)
{
    struct SCase {
        const char* pszLuck;
        const char* texts[4]; // lost, lost last month, won, won last month
        float fRatio;
    };
    // A missing or unreadable number counts as 0. [4] therefore means 4 won and 0 lost, a full
    // ring, and "x" empties the first pair while the second is still read.
    for (const SCase& c : {
             SCase{"[[3, 1], [0, 2]]", {"1", "2", "3", "0"}, 0.75f},
             SCase{"[[0, 0]]", {"0", "0", "0", "0"}, 0.0f},
             SCase{"[[4], 7]", {"0", "0", "4", "0"}, 1.0f},
             SCase{R"(["x", [1, 1]])", {"0", "1", "0", "1"}, 0.0f},
         }) {
        Answer(5, std::string(R"({"allInLuck": )") + c.pszLuck + "}");
        auto* pPage = Make<CGameLabAchievementsLevel5Page>(5);
        ASSERT_NE(pPage, nullptr);
        const auto& set = *pPage->GetCurrentSet();
        // No case expects 0.5, so Show has to write the ring each time, also for 0 won of 0, where
        // the ratio is 0 and not a division by zero.
        set.pProgressBar->SetProgressRatio(0.5f);
        ASSERT_TRUE(pPage->Show(true));
        EXPECT_EQ(TextOf(set.pTextLostValue), c.texts[0]) << c.pszLuck;
        EXPECT_EQ(TextOf(set.pTextLostLastMonthValue), c.texts[1]) << c.pszLuck;
        EXPECT_EQ(TextOf(set.pTextWonValue), c.texts[2]) << c.pszLuck;
        EXPECT_EQ(TextOf(set.pTextWonLastMonthValue), c.texts[3]) << c.pszLuck;
        EXPECT_FLOAT_EQ(set.pProgressBar->GetProgressRatio(), c.fRatio) << c.pszLuck;
    }
}

// A threshold is passed only by a larger stack: 75 passes 20 and 50, while 50 passes 20 alone.
TEST_F(GameLabAchievementsLevels4To6Test, Level6ColoursPassedThresholdsAndShowsTheirPlayers)
{
    struct SCase {
        const char* pszData;
        int nPassed;
        // The smaller of the passed thresholds and the entries in playersInClub: a stack of 500
        // passes four, but a single entry leaves one count to show.
        int nPlayersShown;
        const char* pszHero;
    };
    for (const SCase& c : {
             SCase{R"({"yourBiggestStack": 75, "playersInClub": [1500, 30, 4, 1]})", 2, 2, "75 BB"},
             SCase{R"({"yourBiggestStack": 50, "playersInClub": [1500, 30, 4, 1]})", 1, 1, "50 BB"},
             // A passed threshold without its players entry shows no count.
             SCase{R"({"yourBiggestStack": 500, "playersInClub": [1500]})", 4, 1, "500 BB"},
             SCase{R"({})", 0, 0, "0 BB"},
         }) {
        Answer(6, c.pszData);
        auto* pPage = Make<CGameLabAchievementsLevel6Page>(6, R"("stackRanges": [20, 50, 100, 200])");
        ASSERT_NE(pPage, nullptr);
        ASSERT_TRUE(pPage->Show(true));
        const auto& set = *pPage->GetCurrentSet();
        // The page has six images for the four ranges in its keys, so the last two must be hidden.
        // The check also keeps the loop's indexes in range.
        ASSERT_EQ(set.vecImagesStacks.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(set.vecImagesStacks[i]->GetVisible(), i < 4) << c.pszData << " image " << i;
            if (i < 4) {
                // True means grey. With two thresholds passed, images 0 and 1 are in colour and
                // images 2 and 3 grey.
                EXPECT_EQ(set.vecImagesStacks[i]->GetBlackWhiteState(), static_cast<int>(i) >= c.nPassed)
                    << c.pszData << " image " << i;
            }
        }
        const char* const ranges[] = {"20", "50", "100", "200"};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(TextOf(set.vecTextsRanges[i]), ranges[i]);
            EXPECT_EQ(Visible(set.vecTextsPlayersInRanges[i]), static_cast<int>(i) < c.nPlayersShown)
                << c.pszData << " players " << i;
        }
        // Whenever a count shows, the first entry is 1500, so the text is checked there, with its
        // thousands separator. With no count shown the field's text does not matter.
        if (c.nPlayersShown > 0) {
            EXPECT_EQ(TextOf(set.vecTextsPlayersInRanges[0]), "1,500");
        }
        EXPECT_EQ(TextOf(set.pTextHeroBiggestStack), c.pszHero);
    }
}

// The page is built below its level, its answer is then changed, and ShowPageLockedState(false) is
// called with no Show in between, so the new values can only come from the unlocking itself.
TEST_F(GameLabAchievementsLevels4To6Test, UnlockingRefreshesTheContentBeforeItShows)
{
    Answer(6, R"({"yourBiggestStack": 75, "playersInClub": [1500, 30]})");
    m_env.m_table.AnswerLevel(2);
    auto* pPage = Make<CGameLabAchievementsLevel6Page>(6, R"("stackRanges": [20, 50, 100, 200])");
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    EXPECT_FALSE(set.pContainerContent->GetVisible()) << "locked below its level";
    // 120 passes 20, 50 and 100, and there are now three entries. With the first answer's stack of
    // 75 and two entries, the third count checked below would stay hidden.
    Answer(6, R"({"yourBiggestStack": 120, "playersInClub": [1500, 30, 8]})");
    m_env.m_table.AnswerLevel(7);
    pPage->ShowPageLockedState(false);
    EXPECT_TRUE(set.pContainerContent->GetVisible());
    EXPECT_EQ(TextOf(set.pTextHeroBiggestStack), "120 BB");
    EXPECT_TRUE(Visible(set.vecTextsPlayersInRanges[2]));

    // Level 4 locks its whole root instead of a content container. 10 of 20 hands earn no check
    // mark and 20 of 20 do, so the mark shows that the second answer was read.
    Answer(4, R"({"dailyProgression": 10})");
    m_env.m_table.AnswerLevel(3);
    auto* pLevel4 = Make<CGameLabAchievementsLevel4Page>(4, R"("handsPerDay": 20)");
    ASSERT_NE(pLevel4, nullptr);
    EXPECT_FALSE(pLevel4->GetCurrentSet()->pRoot->GetVisible());
    Answer(4, R"({"dailyProgression": 20})");
    pLevel4->ShowPageLockedState(false);
    EXPECT_TRUE(pLevel4->GetCurrentSet()->pRoot->GetVisible());
    EXPECT_TRUE(pLevel4->GetCurrentSet()->pImageCompletedCheckmark->GetVisible());
}

// The pages are handled through their base class, so one loop covers the lock of levels 1 to 7.
TEST_F(GameLabAchievementsLevels4To6Test, EveryLevelHidesItsContentBelowItsLevelAndShowsItOnceReached)
{
    for (int nLevel = 1; nLevel <= 7; ++nLevel) {
        // One below the page's own level is the highest value that must still lock it; for the
        // first page that is 0.
        m_env.m_table.AnswerLevel(nLevel - 1);
        auto* pPage = Make<CGameLabSectionPageBase>(nLevel);
        ASSERT_NE(pPage, nullptr) << nLevel;
        libzarn::IDisplayObject* pSlot = pPage->GetBaseSet()->pContainerContentInjection;
        ASSERT_NE(pSlot, nullptr);
        ASSERT_NE(pSlot->GetChildAt(0), nullptr) << "the content sits in the page's slot";
        // Level 6 locks its content container (here the content's first child), the others the content itself.
        auto lockObject = [&] { return nLevel == 6 ? pSlot->GetChildAt(0)->GetChildAt(0) : pSlot->GetChildAt(0); };
        EXPECT_FALSE(lockObject()->GetVisible()) << "level " << nLevel << " locked";
        EXPECT_TRUE(pPage->GetBaseSet()->pContainerLockedStateDefault->GetVisible()) << nLevel;
        m_env.m_table.AnswerLevel(nLevel);
        // The table holds the new level before the page is told of it. Here the lock opens through
        // the level update and not through a direct ShowPageLockedState.
        pPage->OnLoyaltyLevelUpdated(nLevel);
        EXPECT_TRUE(lockObject()->GetVisible()) << "level " << nLevel << " reached";
        EXPECT_FALSE(pPage->GetBaseSet()->pContainerLockedStateDefault->GetVisible()) << nLevel;
    }
}

} // namespace
