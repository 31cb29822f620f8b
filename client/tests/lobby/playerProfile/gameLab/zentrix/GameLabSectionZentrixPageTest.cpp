// The multiplier-format page on the real Game Lab table: played multipliers in order of the multiplier, the latest
// games split into won and lost by sign, the multiplier texts of truncated tenths, and the graph locked until running
// results arrive (then fed the median before the data).

#include "client/lobby/playerProfile/gameLab/controls/CGameLabMedianGraphCtrl.h"
#include "client/lobby/playerProfile/gameLab/zentrix/CGameLabSectionZentrixPage.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabStatisticsSuite.h"

namespace {

using namespace ktvclienttest::gamelab;
using Page = CGameLabSectionZentrixPage;

// Every page here is made by Make, whose answer is already registered when the page is created.
// RefreshStats then replaces that answer on a living page, so most tests check a first filling and
// then an update.
class GameLabSectionZentrixPageTest : public CGameLabStatisticsSuite {
protected:
    Page* Make(const std::string& strData)
    {
        // The labels carry bare placeholders, so the assertions show what the page inserts: "Play
        // 100 to unlock (37/100)" proves {0} is the required count and {1} the whole "37/100"
        // text.
        m_localizer.Labels({{Page::UNLOCK_TEXT_ID, "Play {0} to unlock ({1})"}, {Page::GRAPH_INFO_TEXT_ID, "Last {0}"}});
        AnswerStats(STATS_ZENTRIX, strData);
        return MakeStats<Page>(STATS_ZENTRIX);
    }
};

TEST_F(GameLabSectionZentrixPageTest, MultiplierTextsTruncateToTenths)
{
    // The values are hundredths. A whole multiple has no decimal part (200 gives "2x"), but any
    // remainder forces one tenth, even a zero one: 105 gives "1.0x". Nothing is rounded up, so 199
    // stays "1.9x".
    const std::pair<int64_t, const char*> cases[] = {{200, "2x"},   {150, "1.5x"}, {125, "1.2x"}, {1050, "10.5x"},
                                                     {105, "1.0x"}, {1000, "10x"}, {199, "1.9x"}};
    for (const auto& [llValue, pszText] : cases)
        EXPECT_EQ(std::string(Page::MultiplierText(llValue).c_str()), pszText) << llValue;
}

TEST_F(GameLabSectionZentrixPageTest, PlayedMultipliersFillTheItemsInOrderOfTheMultiplier)
{
    // The keys are JSON strings, and sorting them as text would put "1000" before "150"; the
    // expected order 150, 200, 1000 needs a numeric comparison. The key "12a" must go although it
    // begins with digits.
    Page* pPage = Make(R"({"multipliersPlayed": {"200": 4, "1000": 1, "150": 7, "x5": 9, "": 3, "12a": 2}})");
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    // Asserted rather than expected, since the loops below index up to element 3.
    ASSERT_EQ(set.vecPlayedItems.size(), 4u) << "two rows of two items";
    const std::pair<const char*, const char*> expected[] = {{"1.5x", "7"}, {"2x", "4"}, {"10x", "1"}};
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_TRUE(Visible(set.vecPlayedItems[j])) << j;
        EXPECT_EQ(TextOf(set.vecPlayedMultiplierTexts[j]), expected[j].first) << j;
        EXPECT_EQ(TextOf(set.vecPlayedGamesTexts[j]), expected[j].second) << j;
    }
    EXPECT_FALSE(Visible(set.vecPlayedItems[3])) << "keys that are no decimal number are skipped";
    // More pairs than items: the extra pairs are not shown.
    RefreshStats(STATS_ZENTRIX, R"({"multipliersPlayed": {"500": 1, "400": 2, "300": 3, "200": 4, "100": 5}})");
    // The five pairs arrive in falling order. Sorting comes before cutting to four items, so 100
    // to 400 are shown and 500 is dropped.
    for (size_t j = 0; j < 4; ++j)
        EXPECT_TRUE(Visible(set.vecPlayedItems[j])) << j;
    EXPECT_EQ(TextOf(set.vecPlayedMultiplierTexts[3]), "4x");
}

TEST_F(GameLabSectionZentrixPageTest, LatestGamesShowWonAndLostByTheSignOfTheEntry)
{
    // An entry's sign picks the item and its size gives the text, so -150 lights the lost item
    // with "1.5x" and no minus. Zero is neither won nor lost, and its place stays empty.
    Page* pPage = Make(R"({"latestGames": [300, -150, 0]})");
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    ASSERT_EQ(set.vecWonItems.size(), 3u);
    ASSERT_EQ(set.vecLostItems.size(), 3u);
    const bool won[] = {true, false, false};
    const bool lost[] = {false, true, false};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(Visible(set.vecWonItems[k]), won[k]) << k;
        EXPECT_EQ(Visible(set.vecLostItems[k]), lost[k]) << k;
    }
    EXPECT_EQ(TextOf(set.vecWonTexts[0]), "3x");
    EXPECT_EQ(TextOf(set.vecLostTexts[1]), "1.5x");
    // A shorter list (or none) hides the items beyond it.
    RefreshStats(STATS_ZENTRIX, R"({"latestGames": "none"})");
    // A string where the list belongs counts as no list, so all six items disappear.
    for (size_t k = 0; k < 3; ++k)
        EXPECT_FALSE(Visible(set.vecWonItems[k]) || Visible(set.vecLostItems[k])) << k;
}

TEST_F(GameLabSectionZentrixPageTest, WithoutRunningResultsTheGraphIsLockedWithTheRequiredCount)
{
    Page* pPage = Make(R"({"tournamentsPlayed": 37, "winnings": 125000})");
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    EXPECT_EQ(pPage->GetTournamentsPlayed(), 37);
    EXPECT_EQ(TextOf(set.pTextTournamentsPlayed), Credits(37, 10));
    EXPECT_EQ(TextOf(set.pTextWinnings), Euro(125000, 1));
    EXPECT_TRUE(Visible(set.pContainerGraphLocked));
    EXPECT_FALSE(Visible(set.pContainerGraphUnlocked));
    EXPECT_EQ(TextOf(set.pTextUnlockInfo), "Play 100 to unlock (37/100)");
    // The set hands out const pointers, hence the cast. The planted text can vanish only if the
    // language change composes the label anew.
    const_cast<libzarn::ITextField*>(set.pTextUnlockInfo)->SetText("stale");
    pPage->OnAppLanguageChanged();
    EXPECT_EQ(TextOf(set.pTextUnlockInfo), "Play 100 to unlock (37/100)") << "below 100 a language change rewrites it";
    // A later answer without the count keeps it, and hides its text.
    RefreshStats(STATS_ZENTRIX, "{}");
    // The count and its text follow different rules: the empty answer leaves the remembered 37 in
    // place, while the text goes because this answer brought no value.
    EXPECT_EQ(pPage->GetTournamentsPlayed(), 37);
    EXPECT_FALSE(Visible(set.pTextTournamentsPlayed));
    EXPECT_FALSE(Visible(set.pTextWinnings));
}

TEST_F(GameLabSectionZentrixPageTest, RunningResultsUnlockTheGraphWithTheMedianAndTheirCount)
{
    Page* pPage = Make(R"({"tournamentsPlayed": 120, "runningLotteryResults": [1, 2.5, 3], "lotteryExpectedResult": 2})");
    ASSERT_NE(pPage, nullptr);
    const auto& set = *pPage->GetCurrentSet();
    ASSERT_NE(set.pGraph, nullptr);
    EXPECT_FALSE(Visible(set.pContainerGraphLocked));
    EXPECT_TRUE(Visible(set.pContainerGraphUnlocked));
    // Exact comparison of floats works here because 1, 2.5 and 3 all have exact binary forms.
    EXPECT_EQ(set.pGraph->GetGraphData(), (std::vector<float>{1.0f, 2.5f, 3.0f}));
    EXPECT_FLOAT_EQ(set.pGraph->GetMedianValue(), 2.0f);
    // The number is the length of the result list, 3, and not the 120 tournaments played.
    EXPECT_EQ(TextOf(set.pTextGraphInfo), "Last 3");
    // A language change at 100 or more played leaves the unlock text alone.
    const_cast<libzarn::ITextField*>(set.pTextUnlockInfo)->SetText("kept");
    pPage->OnAppLanguageChanged();
    EXPECT_EQ(TextOf(set.pTextUnlockInfo), "kept");
}

TEST_F(GameLabSectionZentrixPageTest, TheLockedPageHidesItsLockableContainer)
{
    // Level 0 is answered before Make, so the page is created in its locked state.
    m_env.m_table.AnswerLevel(0);
    Page* pPage = Make("{}");
    ASSERT_NE(pPage, nullptr);
    EXPECT_FALSE(Visible(pPage->GetCurrentSet()->pContainerContent));
    // The lock is lifted directly, without a new level answer, which ties the container to this
    // call alone.
    pPage->ShowPageLockedState(false);
    EXPECT_TRUE(Visible(pPage->GetCurrentSet()->pContainerContent));
}

} // namespace
