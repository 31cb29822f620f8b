// The playthrough-bonus tile over its provider and the real bonus table at a fixed clock: the window of step items,
// each item's state, the totals, the expiry rows, the language texts and the configuration that fails.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlPlaythroughBonus.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderPlaythroughBonus.h"
#include "client/tests/lobby/dashboard/widgets/support/CDashboardWidgetSuite.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"

using namespace ktvclienttest::dashboard;
using Control = CDashboardWidgetControlPlaythroughBonus;

namespace {

// Checks the playthrough-bonus tile by routing a bonus as a JSON message, letting the provider and
// then the tile react, and reading the page's objects. Bonus supplies the data, Widget builds the
// pair on a page with a chosen number of items, and Refresh brings later bonuses to the same tile.
// Bonus must therefore run before Refresh, or the tile is redrawn from old data. Texts come from a
// test language loaded in SetUp, and times are offsets from the fixed clock. The window arithmetic
// is also tested alone, without a page.
constexpr int PTB_BONUS_UPDATED =
    ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED;

// The order of the children matters more than their ids: the tile reaches them through
// PTB_PATTERNS, where "1/0" is the status image and "1/1" the index text inside the inner group.
// The ids let the tests read the same objects. Moving a child here means changing the patterns
// too.
std::string StepItem(int i)
{
    const std::string strId = "ptbItem" + std::to_string(i);
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "width": 40, "height": 40, "children": [
        {"type": "image", "id": ")" + strId + R"(Back", "width": 40, "height": 40},
        {"type": "framelayout", "id": ")" + strId + R"(Inner", "width": 40, "height": 40, "children": [
            {"type": "image", "id": ")" + strId + R"(Status", "width": 10, "height": 10},
            {"type": "text", "id": ")" + strId + R"(Index", "width": 20, "height": 10, "text": "-"}]},
        {"type": "text", "id": ")" + strId + R"(Reward", "width": 40, "height": 10, "text": "-"},
        {"type": "text", "id": ")" + strId + R"(Percent", "width": 40, "height": 10, "text": "-"}]})";
}

// nItems is the number of item objects on the page and so the width of the step window; the number
// of steps in the bonus is independent of it.
std::string PlaythroughPage(int nItems)
{
    std::string strItems;
    for (int i = 0; i < nItems; ++i)
        strItems += (i ? "," : "") + StepItem(i);
    return R"({"ptbLandscape": {"type": "framelayout", "id": "ptb", "width": 400, "height": 300, "children": [
        {"type": "framelayout", "id": "ptbContainerActiveBonus", "width": 400, "height": 300, "children": [
            {"type": "text", "id": "ptbTextExpires", "width": 200, "height": 20, "text": "-"},
            {"type": "text", "id": "ptbTextTotalReward", "width": 100, "height": 20, "text": "-"},
            {"type": "text", "id": "ptbTextCompletedSteps", "width": 50, "height": 20, "text": "-"},
            {"type": "text", "id": "ptbTextTotalSteps", "width": 50, "height": 20, "text": "-"},
            {"type": "framelayout", "id": "ptbStepItems", "width": 400, "height": 40, "children": [)" +
           strItems + "]}]}]}}";
}

constexpr const char* PTB_CONTROL_KEYS = R"("pageContainerDefPrefix": "ptb", "textureBackgroundCurrent": "bgCurrent",
    "textureBackgroundFinished": "bgFinished", "textureBackgroundUpcoming": "bgUpcoming",
    "textureStatusCurrent": "stCurrent", "textureStatusFinished": "stFinished")";
// Two equal entries are enough for pages of two, four and five items alike, as the tests show.
constexpr const char* PTB_PATTERNS = R"("itemChildrenPatterns": [
    {"imageBackground": "0", "imageStatus": "1/0", "textIndex": "1/1", "textReward": "2", "textPercentage": "3"},
    {"imageBackground": "0", "imageStatus": "1/0", "textIndex": "1/1", "textReward": "2", "textPercentage": "3"}])";

class DashboardWidgetControlPlaythroughBonusTest : public CDashboardWidgetSuite {
protected:
    void SetUp() override
    {
        CDashboardWidgetSuite::SetUp();
        Language("en_TEST", "Expires in", "Expires on", "Jan");
    }
    // Loads a small language with the texts the tile needs. The month list stops at February
    // because the tests' dates reach no further than 3 February. The function returns void since
    // gtest's fatal assertions require it; a failure here ends this call, not the test body that
    // made it.
    static void Language(const char* pszCode, const char* pszIn, const char* pszOn, const char* pszJanuary)
    {
        libzarn::CLangLocalizer* pLocalizer =
            libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        ASSERT_TRUE(pLocalizer);
        const std::string strText = std::string(R"({"myProfile": {"frontPage": {"bonusExpiresInLabel": ")") + pszIn +
                                    R"(", "bonusExpiresOnLabel": ")" + pszOn +
                                    R"(", "bonusExpiresInLessDaysValue": "{0} days", "bonusExpiresInLessHoursValue": "{0} h"}},
            "common": {"text": {"monthAbbrev": {"month1": ")" + pszJanuary + R"(", "month2": "Feb"}}}})";
        ASSERT_TRUE(pLocalizer->LoadBuffer(strText.c_str(), pszCode, true));
    }
    // A bonus of the steps [amount, reward] as JSON text.
    void Bonus(const std::string& strSteps, int nCompleted, int64_t llExpires, int64_t llPlayed = 0)
    {
        // The record is positional, and its order differs from the parameters': steps, expiry,
        // completed count, then the amount played. Swapping two of them would still be valid JSON
        // but give a different bonus.
        Route((R"({"tags":["getbonuses","ok"],"payLoad":{"bonuses":[[4,0,"Welcome",)" + strSteps + "," +
               std::to_string(llExpires) + "," + std::to_string(nCompleted) + "," + std::to_string(llPlayed) +
               R"(,"active",0,0,0,0]]}})")
                  .c_str());
    }
    // Equal amounts of 1000 with rewards rising by 100 cents: Steps(3) is
    // [[1000,100],[1000,200],[1000,300]], with rewards of 600 cents in total.
    static std::string Steps(int nCount)
    {
        std::string strOut = "[";
        for (int i = 0; i < nCount; ++i)
            strOut += (i ? "," : "") + std::string("[1000,") + std::to_string(100 * (i + 1)) + "]";
        return strOut + "]";
    }
    // strKeys is pasted directly behind the control keys, so it must be empty or begin with a
    // comma. The default adds the patterns; the configuration test passes an empty list or nothing
    // instead.
    Control* Widget(int nItems, const std::string& strKeys = std::string(",") + PTB_PATTERNS)
    {
        if (!Provide<CDashboardWidgetProviderPlaythroughBonus>(
                std::string(R"({"widgetType": 7, "tileArea": 1, "widgetControlData": {)") + PTB_CONTROL_KEYS + strKeys +
                "}}"))
            return nullptr;
        auto* pControl = Create<Control>(PlaythroughPage(nItems));
        if (pControl)
            pControl->Show(true);
        return pControl;
    }
    // The steps the visible items show, read from their index texts.
    std::vector<std::string> Shown(int nItems) const
    {
        std::vector<std::string> vecOut;
        // Hidden items are passed over, so the result's length is also the number of items on
        // show.
        for (int i = 0; i < nItems; ++i)
            if (Visible("ptbItem" + std::to_string(i)))
                vecOut.push_back(Text("ptbItem" + std::to_string(i) + "Index"));
        return vecOut;
    }
    // The bonus update as the root window hands it on: to the provider, then to the tile.
    void Refresh()
    {
        // The provider goes first so that it already has the new bonus when the tile redraws.
        m_upProvider->OnMessage(nullptr, PTB_BONUS_UPDATED, CKtvVariant());
        Message(PTB_BONUS_UPDATED);
    }
};

TEST_F(DashboardWidgetControlPlaythroughBonusTest, TheStepWindowFollowsTheCompletedSteps)
{
    // With five items the first step shown is completed - 2, held between 0 and steps - 5. For 12
    // steps, 4 completed starts at index 2, the text "3.", and 9 completed starts at 7, the last
    // full window. With 3 steps the two spare items hide.
    const struct {
        int nSteps, nCompleted;
        std::vector<std::string> vecShown;
    } cases[] = {
        {12, 1, {"1.", "2.", "3.", "4.", "5."}},
        {12, 4, {"3.", "4.", "5.", "6.", "7."}},
        {12, 9, {"8.", "9.", "10.", "11.", "12."}},
        {3, 1, {"1.", "2.", "3."}},
        {3, 3, {"1.", "2.", "3."}},
    };
    Bonus(Steps(12), 1, SUNDAY_NOON + DAY, 1500);
    ASSERT_TRUE(Widget(5));
    // One tile goes through all cases, so each refresh must also undo the previous one: going from
    // 12 steps to 3 has to hide items that were visible.
    for (const auto& test : cases) {
        Bonus(Steps(test.nSteps), test.nCompleted, SUNDAY_NOON + DAY, 1000 * test.nCompleted + 250);
        Refresh();
        EXPECT_EQ(Shown(5), test.vecShown) << test.nSteps << " steps, " << test.nCompleted << " completed";
        EXPECT_EQ(Text("ptbTextCompletedSteps"), std::to_string(test.nCompleted));
        EXPECT_EQ(Text("ptbTextTotalSteps"), "/ " + std::to_string(test.nSteps));
    }
    // Checks what the last case left behind, three steps with all three completed.
    EXPECT_EQ(Text("ptbTextTotalReward"), "€6") << "100 + 200 + 300 cents";
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Visible("ptbItem" + std::to_string(i) + "Percent")) << "every step completed: none is current";
}

TEST_F(DashboardWidgetControlPlaythroughBonusTest, EachItemShowsItsStateRewardAndTheCurrentPercentage)
{
    // One step is completed, so the second is current: 1500 played less the 1000 of the first
    // leaves 500 of 2000, or 25.0%. The rewards add up to 100 - 50 + 300 + 400 = 750 cents.
    Bonus("[[1000,100],[2000,-50],[0,300],[4000,400]]", 1, SUNDAY_NOON + DAY, 1500);
    ASSERT_TRUE(Widget(4));
    EXPECT_EQ(Text("ptbItem0Reward"), "€1");
    // The expected text comes from the formatter, so the test does not fix how a negative amount
    // is written.
    EXPECT_EQ(Text("ptbItem1Reward"), m_spFormatter->FormatEuro(-50, libzarn::FORMAT_AMOUNT_AUTO_GROUPED).c_str());
    EXPECT_EQ(Text("ptbTextTotalReward"), "€7.50") << "a negative reward lowers the total";
    EXPECT_FALSE(Visible("ptbItem0Percent"));
    EXPECT_TRUE(Visible("ptbItem1Percent"));
    EXPECT_EQ(Text("ptbItem1Percent"), "25.0%");
    EXPECT_FALSE(Visible("ptbItem2Percent"));

    // A current step with nothing to play through: done once the earlier steps are covered.
    Bonus("[[1000,100],[2000,-50],[0,300],[4000,400]]", 2, SUNDAY_NOON + DAY, 3000);
    // The third step is current now and its amount is 0, so no share can be divided out. The
    // earlier steps need 1000 + 2000 = 3000: with 3000 played it reads 100.0%, with 2000 played
    // 0.0%.
    Refresh();
    EXPECT_EQ(Text("ptbItem2Percent"), "100.0%");
    Bonus("[[1000,100],[2000,-50],[0,300],[4000,400]]", 2, SUNDAY_NOON + DAY, 2000);
    Refresh();
    EXPECT_EQ(Text("ptbItem2Percent"), "0.0%");
}

TEST_F(DashboardWidgetControlPlaythroughBonusTest, TheExpiryRows)
{
    // SUNDAY_NOON is 2027-01-03 12:00 UTC.
    const struct {
        // Seconds from the clock to the expiry. Parts are rounded up: 90 minutes gives 2 h, and
        // one second past three days gives 4 days. Hours end just below 48, where days take over,
        // and 31 days is past the 30-day limit, so the date appears.
        int64_t llAhead;
        const char* pszText;
    } cases[] = {
        {90 * 60, "Expires in 2 h"},
        {47 * HOUR, "Expires in 47 h"},
        {48 * HOUR, "Expires in 2 days"},
        {3 * DAY + 1, "Expires in 4 days"},
        {29 * DAY, "Expires in 29 days"},
        {31 * DAY, "Expires on Feb 3"},
    };
    Bonus(Steps(2), 0, SUNDAY_NOON + HOUR);
    ASSERT_TRUE(Widget(2));
    for (const auto& test : cases) {
        Bonus(Steps(2), 0, SUNDAY_NOON + test.llAhead);
        Refresh();
        EXPECT_EQ(Text("ptbTextExpires"), test.pszText) << test.llAhead;
    }
    // The copy the tile holds has passed its expiry since the last update: the date form.
    Bonus(Steps(2), 0, SUNDAY_NOON + 10);
    Refresh();
    // The clock passes the expiry at +10 seconds without a bonus update. The language message
    // makes the tile rebuild its texts from the bonus it already has, and a time left below zero
    // must not appear as hours.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(SUNDAY_NOON + 20);
    Message(libzarn::ZRM_LANGUAGE_CHANGED);
    EXPECT_EQ(Text("ptbTextExpires"), "Expires on Jan 3");
    EXPECT_TRUE(Visible("ptbContainerActiveBonus"));

    // The bonus is gone: the container hides.
    Bonus(Steps(2), 0, SUNDAY_NOON);
    // The clock still stands at +20 seconds, so this expiry has passed before the provider looks
    // at the bonus, and the tile is left with none.
    Refresh();
    EXPECT_FALSE(Visible("ptbContainerActiveBonus"));
}

TEST_F(DashboardWidgetControlPlaythroughBonusTest, TextsFollowTheLanguageOnlyWhileShown)
{
    Bonus(Steps(2), 0, SUNDAY_NOON + HOUR);
    auto* pControl = Widget(2);
    ASSERT_TRUE(pControl);
    EXPECT_EQ(Text("ptbTextExpires"), "Expires in 1 h");
    pControl->Show(false);
    Language("de_TEST", "Endet in", "Endet am", "Jan");
    // A hidden tile ignores the language message and keeps its old texts; showing it again is what
    // fetches the new ones.
    Message(libzarn::ZRM_LANGUAGE_CHANGED);
    EXPECT_EQ(pControl->GetExpiresInText(), "Expires in") << "hidden: nothing changes";
    pControl->Show(true);
    EXPECT_EQ(Text("ptbTextExpires"), "Endet in 1 h");
    Language("fr_TEST", "Expire dans", "Expire le", "janv.");
    Message(libzarn::ZRM_LANGUAGE_CHANGED);
    EXPECT_EQ(Text("ptbTextExpires"), "Expire dans 1 h");
    // These limits are the borders used in TheExpiryRows: hours below 48, and the date form beyond
    // 30 days.
    EXPECT_EQ(pControl->GetHoursLimit(), 48);
    EXPECT_EQ(pControl->GetDaysLimit(), 30);
}

TEST_F(DashboardWidgetControlPlaythroughBonusTest, AnEmptyPatternListOrAnotherProviderFailsTheConfiguration)
{
    Bonus(Steps(2), 0, SUNDAY_NOON + HOUR);
    // A list that is present but empty is refused, while the next call leaves the key out and gets
    // a tile whose items appear with their placeholder texts.
    EXPECT_FALSE(Widget(2, R"(, "itemChildrenPatterns": [])"));
    EXPECT_TRUE(Widget(2, "")) << "absent patterns are no failure";
    EXPECT_EQ(Text("ptbItem0Index"), "-") << "without patterns no child is found";
    EXPECT_TRUE(Visible("ptbItem0"));
    // The patterns are left out here as well, which was just shown to be no failure, so the
    // refusal comes from the provider's type.
    ASSERT_TRUE(Provide<CDashboardWidgetProviderBase>(
        std::string(R"({"widgetType": 7, "tileArea": 1, "widgetControlData": {)") + PTB_CONTROL_KEYS + "}}"));
    EXPECT_FALSE(Create<Control>(PlaythroughPage(2)));
}

// StepWindow is static and takes plain counts, so this test needs neither the fixture nor a page.
TEST(DashboardWidgetControlPlaythroughBonusWindow, WindowsOfAnyCounts)
{
    // The bounds are zero-based and inclusive, and a last index of -1 means an empty window, as
    // with no items or no steps. The window may run past the steps: 5 items over 3 steps gives 0
    // to 4. With 4 items and 5 completed it starts at 5 - 2 = 3. The count of 4000000000 does not
    // fit in 32 bits and must still end at the last full window.
    const struct {
        int64_t llItems, llSteps, llCompleted, llFirst, llLast;
    } cases[] = {
        {5, 12, 1, 0, 4}, {5, 12, 4, 2, 6}, {5, 12, 9, 7, 11}, {5, 3, 0, 0, 4},
        {4, 12, 5, 3, 6}, {5, 0, 0, 0, -1}, {0, 5, 1, 0, -1}, {5, 12, 4000000000, 7, 11},
    };
    for (const auto& test : cases) {
        const Control::SStepWindow window = Control::StepWindow(test.llItems, test.llSteps, test.llCompleted);
        EXPECT_EQ(window.llFirst, test.llFirst) << test.llItems << "/" << test.llSteps << "/" << test.llCompleted;
        EXPECT_EQ(window.llLast, test.llLast) << test.llItems << "/" << test.llSteps << "/" << test.llCompleted;
    }
}

} // namespace
