// The generic school page over definition trees on a headless stage with the real Game Lab table: the suggestion
// of the value's range reaching the widget, the markers, a locked part with its hint, and a page without data.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <tuple>

#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolSectionPageBase.h"
#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolSectionTexasLevel2Page.h"
#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolSectionTexasLevel4Page.h"
#include "client/lobby/playerProfile/gameLab/school/CGameLabSuggestionWidget.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabSchoolDefinitions.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabTestSupport.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvpokertest::CViewHarnessModule;
using SchoolPage = CGameLabSchoolSectionPageBase;
using ktvclienttest::gamelab::SchoolDefinitions;

namespace {

// Each test calls Answer, then Make, then Show, and reads the result through Part and the text
// helpers. The fixture owns the page, so the pointers the tests hold end with m_upPage.
class GameLabSchoolSectionPageBaseTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        ktvclienttest::gamelab::RegisterGameLabTypes();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "host", "width": 320, "height": 240})"));
        // Level 5 is above the level 1 of the pages made here, so a part that appears locked is
        // locked by its data.
        m_env.m_table.AnswerLevel(5);
    }
    void TearDown() override
    {
        // The page goes first: its container hangs in the harness's stage, and it was created on
        // the harness's host.
        m_upPage.reset();
        m_upHarness.reset();
    }
    // The page data of the first school sub-section's page of level 1.
    void Answer(const std::string& strData)
    {
        // The data is a list of pairs, left part then right part: current values, last month's
        // values, and what is still needed to unlock. Some pages read a fourth entry of their own.
        // Category and level must match the creation parameters in Make, or the page finds no
        // data.
        CKtvVariant answer;
        ktvpokerlib::dbread::ParseJsonText(
            (R"({"dataCategory": "schoolCashTexas", "level": 1, "data": )" + strData + "}").c_str(), answer);
        m_env.m_table.Update(answer, "labgetdata");
    }
    // Returns null when Create fails. Otherwise the pointer is borrowed from m_upPage and ends
    // with the next Make or reset. The final cast holds because the page was made as TPage a few
    // lines earlier.
    template <typename TPage = SchoolPage>
    TPage* Make(const std::string& strDefinitions = SchoolDefinitions())
    {
        // Create receives the address of this member, so it must outlive the page. Tests that loop
        // reset m_upPage before the next round, which keeps the tree from being replaced under a
        // living page.
        m_definitions = CViewHarnessModule::Definitions("{" + strDefinitions + "}");
        m_upPage = std::make_unique<TPage>();
        m_upPage->SetCreationParams(CViewHarnessModule::DefinitionValue(
            R"({"level": 1, "sectionType": 1, "sectionSubType": 0, "prefixPageBaseDefId": "gpb",
                "prefixPageBookmarkDefId": "gbm", "prefixPageDefId": "sch"})"));
        if (!m_upPage->Create(m_upHarness->Find("host"), &m_definitions))
            return nullptr;
        // Adding the container changes a live stage's tree and therefore happens under its lock.
        m_upHarness->Stage()->Lock();
        m_upHarness->Find("host")->AddChild(*m_upPage->GetPageContainerDisplayObjectPtr(), true);
        m_upHarness->Stage()->Unlock();
        return static_cast<TPage*>(m_upPage.get());
    }
    // The reference points into the page's current set, so it needs a successful Make and must not
    // be used after m_upPage is reset.
    const SchoolPage::SPartObjects& Part(SchoolPage::eSide eSide) const
    {
        return m_upPage->GetCurrentSet()->parts[eSide];
    }
    static bool Visible(libzarn::ITextField* pField)
    {
        // ITextField does not offer visibility here, hence the cast across to the display object.
        // A null field counts as not visible.
        auto* pObject = dynamic_cast<libzarn::IDisplayObject*>(pField);
        return pObject && pObject->GetVisible();
    }
    // "(none)" separates a field that was not found from one that is empty.
    static TKtvString<char> TextOf(libzarn::ITextField* pField) { return pField ? pField->GetText() : "(none)"; }

    // Declared first and so destroyed last, after the harness and the page that use its table.
    ktvclienttest::gamelab::CGameLabEnvironment m_env;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<SchoolPage> m_upPage;
};

TEST_F(GameLabSchoolSectionPageBaseTest, AnUnlockedPartShowsItsValueOnTheBarWithTheRangesSuggestion)
{
    struct SCase {
        int nLeft;
        const char* pszSuggestion;
        bool bMarker;
    };
    // The left bar runs from 0 to 20, so 7 and 3 get a marker while 25 lies past the end: it loses
    // the marker but keeps the last range's suggestion.
    for (const SCase& c : {SCase{7, "B", true}, SCase{25, "C", false}, SCase{3, "A", true}}) {
        Answer("[[" + std::to_string(c.nLeft) + ", 25], [4, 0], [0, 0]]");
        SchoolPage* pPage = Make();
        ASSERT_NE(pPage, nullptr);
        ASSERT_TRUE(pPage->Show(true));
        const auto& left = Part(SchoolPage::SIDE_LEFT);
        EXPECT_EQ(TextOf(left.pValue), std::to_string(c.nLeft).c_str());
        EXPECT_EQ(TextOf(left.pBarMin), "0");
        EXPECT_EQ(TextOf(left.pBarMax), "20");
        EXPECT_EQ(TextOf(left.pLastMonth), "4");
        EXPECT_EQ(left.pCurrentMarker->GetVisible(), c.bMarker) << c.nLeft;
        EXPECT_TRUE(left.pLastMonthMarker->GetVisible());
        // Last month's 4 on a bar of 20 gives 4 / 20 = 0.2, applied as a relative left margin.
        EXPECT_FLOAT_EQ(left.pLastMonthMarker->GetLayoutParams()->m_fMarginValueLeft, 0.2f);
        EXPECT_TRUE(left.pUnlocked->GetVisible());
        EXPECT_FALSE(left.pLocked->GetVisible());
        ASSERT_NE(pPage->GetWidget(SchoolPage::SIDE_LEFT), nullptr);
        EXPECT_TRUE(pPage->GetWidget(SchoolPage::SIDE_LEFT)->GetVisible());
        EXPECT_EQ(pPage->GetWidget(SchoolPage::SIDE_LEFT)->GetTextLangId(), c.pszSuggestion) << c.nLeft;

        // The right bar starts at 10: its marker sits from the minimum, not from 0.
        const auto& right = Part(SchoolPage::SIDE_RIGHT);
        // The right value is 25 in every case: (25 - 10) / 20 = 0.75, whereas measuring from 0
        // would place it at 25 / 30.
        EXPECT_EQ(TextOf(right.pBarMin), "10");
        EXPECT_TRUE(right.pCurrentMarker->GetVisible());
        EXPECT_FLOAT_EQ(right.pCurrentMarker->GetLayoutParams()->m_fMarginValueLeft, 0.75f);
        // The right part's last month is 0 in the data, and 0 is treated as no value, so the field
        // is hidden instead of showing "0".
        EXPECT_FALSE(Visible(right.pLastMonth)) << "no last month value";
        m_upPage.reset();
    }
}

TEST_F(GameLabSchoolSectionPageBaseTest, ALockedPartShowsWhatIsStillNeeded)
{
    // The third pair decides the lock: 3 remaining locks the left part, 0 leaves the right one
    // open. The left value 7 is present in the data but must not be shown.
    Answer("[[7, 12], [0, 0], [3, 0]]");
    SchoolPage* pPage = Make();
    ASSERT_NE(pPage, nullptr);
    ASSERT_TRUE(pPage->Show(true));
    const auto& left = Part(SchoolPage::SIDE_LEFT);
    EXPECT_EQ(TextOf(left.pUnlockInfo), "still 3 to go");
    EXPECT_TRUE(left.pLocked->GetVisible());
    EXPECT_FALSE(left.pUnlocked->GetVisible());
    EXPECT_FALSE(Visible(left.pValue));
    // The widget is still created for a locked part and only hidden, so a null check alone does
    // not tell the two states apart.
    ASSERT_NE(pPage->GetWidget(SchoolPage::SIDE_LEFT), nullptr);
    EXPECT_FALSE(pPage->GetWidget(SchoolPage::SIDE_LEFT)->GetVisible());
    EXPECT_TRUE(Part(SchoolPage::SIDE_RIGHT).pUnlocked->GetVisible()) << "the other part stays unlocked";
}

TEST_F(GameLabSchoolSectionPageBaseTest, DataThatIsNoListOrTooShortLeavesTheValuesAtZero)
{
    // An object in place of the list, an empty list, a pair with one element, and a string where
    // the first pair belongs. The page must still be created and shown for each.
    for (const char* pszData : {R"({"a": 1})", "[]", "[[5]]", R"(["x", [1, 2]])"}) {
        Answer(pszData);
        SchoolPage* pPage = Make();
        ASSERT_NE(pPage, nullptr) << pszData;
        ASSERT_TRUE(pPage->Show(true));
        // Pairs are read element by element: "[[5]]" yields 5 on the left, and only the missing
        // right value falls back to 0.
        const bool bFive = std::string(pszData) == "[[5]]";
        EXPECT_EQ(pPage->GetPart(SchoolPage::SIDE_LEFT).nCurrent, bFive ? 5 : 0) << pszData;
        EXPECT_EQ(pPage->GetPart(SchoolPage::SIDE_RIGHT).nCurrent, 0) << pszData;
        // A remainder of 0 means unlocked, so missing data does not lock a part.
        EXPECT_EQ(pPage->GetPart(SchoolPage::SIDE_LEFT).nUnlockRemainder, 0) << pszData;
        m_upPage.reset();
    }
}

// The meter's arrows compare each value with the one before; a rise picks the second left suggestion, and the
// page shows each data pair exchanged. Short colour and suggestion lists read nothing outside themselves.
TEST_F(GameLabSchoolSectionPageBaseTest, TheTexasLevel4MeterComparesNeighboursAndExchangesTheParts)
{
    // The patterns address the appended children by position: images at 2 to 4, the meter's values
    // at 5 to 8 and its position text at 9. The order in strChildren has to follow these numbers.
    const std::string strPatterns = R"(, "imageMoreThanArrows": ["2", "3", "4"],
        "textPosMeterValues": ["5", "6", "7", "8"], "textPosMeterPositions": ["9"])";
    const std::string strChildren = R"(, {"type": "image"}, {"type": "image"}, {"type": "image"},
        {"type": "text", "text": ""}, {"type": "text", "text": ""}, {"type": "text", "text": ""},
        {"type": "text", "text": ""}, {"type": "text", "text": ""})";
    struct SCase {
        const char* pszWhat;
        const char* pszKeys;
        const char* pszMeter;
        std::array<uint32_t, 3> arrows;
        const char* pszLeftSuggestion;
    };
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    // In [1, 3, 2, 2] only the first step rises, so the first arrow takes the second colour and
    // the suggestion becomes "up". [4, 3, 3, 1] never rises, and an equal neighbour counts as no
    // rise. In [1, 3] the first step rises, but the lists have no second entry: the arrow stays
    // white and the suggestion remains the range's "B", which belongs to the left value 7.
    for (const SCase& c : {
             SCase{"a rise", R"("moreThanArrowColors": [4278190080, 4294901760],
                   "leftPartSuggestionData": [[7, "down"], [8, "up"]], "posMeterLangIdPrefix": "pos.",)",
                   "[1, 3, 2, 2]", {0xFFFF0000u, 0xFF000000u, 0xFF000000u}, "up"},
             SCase{"no rise", R"("moreThanArrowColors": [4278190080, 4294901760],
                   "leftPartSuggestionData": [[7, "down"], [8, "up"]],)",
                   "[4, 3, 3, 1]", {0xFF000000u, 0xFF000000u, 0xFF000000u}, "down"},
             SCase{"short lists", R"("moreThanArrowColors": [4278190080], "leftPartSuggestionData": [[7, "down"]],)",
                   "[1, 3]", {kWhite, 0xFF000000u, 0xFF000000u}, "B"},
         }) {
        // The meter's list is the second element of the data's fourth entry.
        Answer(std::string("[[20, 7], [0, 0], [0, 0], [0, ") + c.pszMeter + "]]");
        auto* pPage = Make<CGameLabSchoolSectionTexasLevel4Page>(SchoolDefinitions(strPatterns, c.pszKeys, strChildren));
        ASSERT_NE(pPage, nullptr) << c.pszWhat;
        ASSERT_TRUE(pPage->Show(true));
        EXPECT_EQ(TextOf(Part(SchoolPage::SIDE_LEFT).pValue), "7") << "the pair's second value on the left";
        EXPECT_EQ(TextOf(Part(SchoolPage::SIDE_RIGHT).pValue), "20");
        // The page's set is of its own derived type, so this cast is valid only for a page made as
        // the level 4 class.
        const auto* pSet =
            static_cast<const CGameLabSchoolSectionTexasLevel4Page::__STexasLevel4PageDisplayObjectsSet__*>(
                pPage->GetCurrentSet());
        for (size_t n = 0; n < 3; ++n) {
            ASSERT_NE(pSet->apArrows[n], nullptr);
            EXPECT_EQ(pSet->apArrows[n]->GetColor().m_uARGB, c.arrows[n]) << c.pszWhat << " arrow " << n;
        }
        // The second meter value is 3 in all three cases, so one expectation fits them all.
        EXPECT_EQ(TextOf(pSet->apMeterValues[1]), "3");
        ASSERT_NE(pPage->GetWidget(SchoolPage::SIDE_LEFT), nullptr);
        EXPECT_EQ(pPage->GetWidget(SchoolPage::SIDE_LEFT)->GetTextLangId(), c.pszLeftSuggestion) << c.pszWhat;
        m_upPage.reset();
    }
}

TEST_F(GameLabSchoolSectionPageBaseTest, TheTexasLevel2PageShowsItsTwoCounters)
{
    const std::string strPatterns = R"(, "textAliasesUsedValue": "2", "textActiveDaysWithAvatarValue": "3")";
    const std::string strChildren = R"(, {"type": "text", "text": ""}, {"type": "text", "text": ""})";
    // The fourth entry holds the aliases used and then the active days. Without it both counters
    // show 0, and with [5] only the days fall back to 0.
    for (const auto& [pszData, pszAliases, pszDays] :
         {std::tuple{"[[1, 2], [0, 0], [0, 0], [3, 11]]", "3", "11"}, std::tuple{"[[1, 2], [0, 0], [0, 0]]", "0", "0"},
          std::tuple{"[[1, 2], [0, 0], [0, 0], [5]]", "5", "0"}}) {
        Answer(pszData);
        auto* pPage = Make<CGameLabSchoolSectionTexasLevel2Page>(SchoolDefinitions(strPatterns, "", strChildren));
        ASSERT_NE(pPage, nullptr);
        ASSERT_TRUE(pPage->Show(true));
        const auto* pSet =
            static_cast<const CGameLabSchoolSectionTexasLevel2Page::__STexasLevel2PageDisplayObjectsSet__*>(
                pPage->GetCurrentSet());
        EXPECT_EQ(TextOf(pSet->pAliasesUsed), pszAliases) << pszData;
        EXPECT_EQ(TextOf(pSet->pActiveDaysWithAvatar), pszDays) << pszData;
        // The first pair is [1, 2] and the left part shows 1, so this page keeps the pair's order,
        // unlike the level 4 page.
        EXPECT_EQ(TextOf(Part(SchoolPage::SIDE_LEFT).pValue), "1") << "the parts as the generic page";
        m_upPage.reset();
    }
}

} // namespace
