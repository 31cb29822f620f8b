// The advent calendar page and its full view hosted in a view harness as the promotions window drives them, over
// the real missions-campaigns and missions tables fed recorded campaign payloads, with the server time fixed
// inside a campaign that runs across a month end.

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/daysOfChristmas/support/AdventDefinitions.h"
#include "pokerlib/tests/ui/promotions/support/CPromotionPageReader.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CDaysOfChristmasPromoFullViewPopup.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CDaysOfChristmasPromoViewPage.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CalendarViewTools.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using ktvpokerlib::CDateTimeUtil;
using ktvpokerlib::CDaysOfChristmasPromoFullViewPopup;
using ktvpokerlib::CDaysOfChristmasPromoViewPage;
using ktvpokertest::CViewHarnessModule;

namespace {

using namespace ktvpokertest::advent;

// Joins the campaign tables of the base suite with a harness window and a fixed clock. A test
// fills the tables with Campaign() or FiveDays(), then calls MakePage(), and after further table
// changes calls Refresh() to have the page read them again.
class DaysOfChristmasPromoTest : public ktvpokertest::CMissionsPromotionsSuite {
protected:
    void SetUp() override
    {
        CMissionsPromotionsSuite::SetUp();
        m_upLocalizer = std::make_unique<ktvpokertest::CScopedDefaultLocalizer>();
        // Step labels are keyed by step id and phase prizes by phase id. {0} takes the step's
        // parameter, so step 104 with "7" reads "Play 7 hands".
        m_upLocalizer->Labels({{"srv.mission.step.desc.104", "Play {0} hands"},
                               {"srv.mission.step.desc.105", "Win a pot"},
                               {"srv.mission.phase.prize.500", "A ticket"},
                               {"daysOfChristmasPopup.weeklyMission.reward", "Weekly prize"},
                               {"daysOfChristmasPopup.weeklyMission.description", "Complete {0} from {1} to {2}"},
                               {"promo.ten1.description", "Ten days"},
                               {"promo.ten1.reward", "Big prize"},
                               {"promo.ten.description", "Nine"}});
        // A little way into the third day, so the mission with day index 2 is today's unless a
        // test moves the clock.
        SetNow(kAdventStart + 2 * kDay + 100);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        // The page goes into "pages". The full view's container, with its close button and mission
        // slots, is part of the window and starts hidden; its tag names the configuration the full
        // view reads. The day container starts empty and is filled with rows when the full view
        // opens.
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "window", "children": [
            {"type": "framelayout", "id": "pages", "width": 400, "height": 300},
            {"type": "framelayout", "id": "daysOfChristmasFullViewPopup", "visible": false,
             "tag": {"configurationDefId": "dcFullConfig"}, "children": [
              {"type": "quad", "id": "daysOfChristmasFullViewPopupOuterQuad", "width": 10, "height": 10},
              {"type": "quad", "id": "daysOfChristmasFullViewPopupButtonClose", "width": 10, "height": 10},
              {"type": "linearlayout", "id": "daysOfChristmasFullViewPopupItemDayContainer", "orientation": "vertical"},
              )" + Slot("daysOfChristmasFullViewPopupContainerWeeklyMissionData") + "," +
                                       Slot("daysOfChristmasFullViewPopupContainerAdditionalMission0") + "]}]}"));
    }
    // The page goes before the harness whose objects it works with. The fixed time is static and
    // would carry over into later tests, so it is set back to 0 here.
    void TearDown() override
    {
        m_upPage.reset();
        m_upHarness.reset();
        m_upLocalizer.reset();
        CDateTimeUtil::SetFixedTime(0);
        CMissionsPromotionsSuite::TearDown();
    }
    static void SetNow(int64_t nNow) { CDateTimeUtil::SetFixedTime(nNow); }
    void Campaign(const std::string& strMissions, const std::string& strWeeks = "[]")
    {
        // The payload names the campaign "advent". Missions arrive as a comma-separated list
        // without brackets, weeks as a complete array of arrays of mission ids.
        m_spDatabase->campaigns.Update(
            ktvpokertest::PromotionsJson(R"({"advent": {"missions": [)" + strMissions + R"(], "weeks": )" + strWeeks + "}}"));
    }
    // Five days, today the third (mission 13), the days before done.
    void FiveDays(const std::string& strToday = R"([[104, false, "7"]])")
    {
        // Mission ids 11 to 15 sit on day indexes 0 to 4. A step is its id, a done flag and an
        // optional parameter. Only mission 13 has a phase, so it alone has a prize to show.
        Campaign(Mission(11, 0, "[[101, true]]") + "," + Mission(12, 1, "[[102, true], [103, true]]") + "," +
                     Mission(13, 2, strToday, R"(, "phaseid": 500)") + "," + Mission(14, 3, "[[105, false]]") + "," +
                     Mission(15, 4, "[[106, false]]"),
                 "[[11, 12], [13, 14], [15]]");
    }
    // nCards sets how many day cards the page gets, and strExtra is spliced into its
    // configuration, so it has to start with a comma.
    void MakePage(int nCards = 5, const std::string& strExtra = "")
    {
        m_definitions = CViewHarnessModule::Definitions(PageDefinitions(nCards, strExtra));
        m_upPage = std::make_unique<CDaysOfChristmasPromoViewPage>();
        ASSERT_TRUE(m_upPage->Create(&m_item, m_upHarness->Find("pages"), &m_definitions));
        m_upPage->SetPromotionProviderItem(&m_item);
        ASSERT_TRUE(m_upPage->Show(true));
    }
    // Sends the page the table's change notification, so the same page object has to replace what
    // it showed before.
    void Refresh()
    {
        m_upPage->OnMessage(nullptr, ktvpokerlib::IKtvPokerDBMissionsCampaignsTable::ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGNS_NOTIFICATION,
                            CKtvVariant());
    }
    ktvpokertest::CPromotionPageReader Reader() const { return ktvpokertest::CPromotionPageReader(m_upHarness.get()); }
    std::string TextOf(const std::string& strId) const { return Reader().Text(strId); }
    bool Visible(const std::string& strId) const { return Reader().Visible(strId); }
    uint32_t FontColour(const std::string& strId) const
    {
        libzarn::ITextField* pField = Reader().Field(strId);
        // A missing text field reads as 0 instead of stopping the test, and the colour comparison
        // then reports it.
        return pField ? pField->GetFontColor().m_uARGB : 0;
    }
    // An object that is not an image gives an empty name, which fails the comparison with an
    // expected texture.
    static std::string TextureName(libzarn::IDisplayObject* pObject)
    {
        std::string strName;
        if (libzarn::IImage* pImage = ktvpokerlib::calendars::AsImage(pObject))
            pImage->GetTextureName(strName);
        return strName;
    }
    // Builds the id of a card or of one of its parts: Card(0, "Desc") is "dcItemDayMission0Desc",
    // and an empty part names the card itself.
    std::string Card(int n, const char* pszPart) const { return "dcItemDayMission" + std::to_string(n) + pszPart; }

    std::unique_ptr<ktvpokertest::CScopedDefaultLocalizer> m_upLocalizer;
    // The page is given this item's address, so the item has to outlive the page.
    CAdventItem m_item;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CDaysOfChristmasPromoViewPage> m_upPage;
};

TEST_F(DaysOfChristmasPromoTest, DayCardsFollowTodaysMissionToTheCampaignsEnd)
{
    FiveDays();
    MakePage();
    EXPECT_EQ(m_upPage->Show(true), false) << "showing twice changes nothing";
    // Cards are filled from today onwards, not from the campaign's first day. With today at index
    // 2 of five, days 2, 3 and 4 take cards 0 to 2, and cards 3 and 4 have nothing left to show.
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(Visible(Card(n, "")), n < 3) << "card " << n << ": today is third from the end";
    // The texture counts days from 0 and the printed number from 1, so the third day has symbol 2
    // and number 3.
    const char* const aSymbols[] = {"daysOfChristmas/2", "daysOfChristmas/3", "daysOfChristmas/4"};
    const char* const aDays[] = {"3", "4", "5"};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(TextureName(Reader().Object(Card(n, "Symbol"))), aSymbols[n]) << n;
        EXPECT_EQ(TextOf(Card(n, "Day")), aDays[n]) << n;
    }
    EXPECT_EQ(TextOf(Card(0, "Desc")), "Play 7 hands");
    EXPECT_EQ(FontColour(Card(0, "Desc")), kStepActive);
    EXPECT_EQ(TextOf(Card(0, "Reward")), "A ticket");
    // Card 1 is mission 14, which FiveDays() gives no phase.
    EXPECT_FALSE(Visible(Card(1, "Reward"))) << "a day without a phase shows no prize";
    EXPECT_EQ(TextOf(Card(1, "Desc")), "Win a pot");
    EXPECT_FALSE(Visible(Card(0, "Check")));
    EXPECT_EQ(Reader().Object(Card(0, "Calendar"))->GetColor().m_uARGB, kCalendarActive);
    EXPECT_FALSE(TextOf("dcTextExpiredValue").empty()) << "the campaign's end";
}

TEST_F(DaysOfChristmasPromoTest, ADoneDayShowsItsCheckMarkAndTheStepProgressOnlyWhileOpen)
{
    struct SCase {
        const char* pszName;
        const char* pszSteps;
        const char* pszProgress;
        bool bDone;
        bool bProgressShown;
        const char* pszProgressText;
    };
    // The figures decide about the progress text: 1/3 and 2/3 are shown, the latter although its
    // step is done, while a full 3/3 and a maximum of 0 hide it. The done flag drives the check
    // mark and the colours.
    const std::vector<SCase> vecCases = {
        {"open, one of three", R"([[104, false, "7"]])", R"({"current": 1, "max": 3})", false, true, "1/3"},
        {"open, three of three", R"([[104, false, "7"]])", R"({"current": 3, "max": 3})", false, false, nullptr},
        {"open, no maximum", R"([[104, false, "7"]])", R"({"current": 0, "max": 0})", false, false, nullptr},
        {"done", R"([[104, true, "7"]])", R"({"current": 2, "max": 3})", true, true, "2/3"},
    };
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        FiveDays(c.pszSteps);
        // The step's done flag comes from the campaign payload, its progress from the missions
        // table. Both are filled before the page reads them, and they meet through mission id 13.
        m_spDatabase->missions.Update(ktvpokertest::PromotionsJson(
            std::string(R"({"missions": [{"missionid": 13, "phases": [{"phase": 1, "done": 0, "stepProgress": [)") +
            c.pszProgress + "]}]}]}"));
        // Only the first case builds the page. The later ones refresh it, so a check mark, colour
        // or progress text left over from the case before would be noticed.
        if (!m_upPage)
            MakePage();
        else
            Refresh();
        EXPECT_EQ(Visible(Card(0, "Check")), c.bDone);
        EXPECT_EQ(FontColour(Card(0, "Desc")), c.bDone ? kStepCompleted : kStepActive);
        EXPECT_EQ(FontColour(Card(0, "Day")), c.bDone ? kCalendarCompleted : kCalendarActive);
        EXPECT_EQ(Visible(Card(0, "Progress")), c.bProgressShown);
        // Where the progress is hidden no text is expected, and whatever the field still holds
        // does not matter.
        if (c.pszProgressText) {
            EXPECT_EQ(TextOf(Card(0, "Progress")), c.pszProgressText);
        }
    }
}

TEST_F(DaysOfChristmasPromoTest, WeeklyMissionTakesTheRunningWeeksCountAndItsUtcDays)
{
    struct SCase {
        const char* pszName;
        const char* pszWeeks;
        int nToday;
        bool bShown;
        const char* pszDescription;
        const char* pszProgress;
    };
    // Days: 30th (11), 31st (12), 1st (13), 2nd (14), 3rd (15); 11 and 12 are done.
    const std::vector<SCase> vecCases = {
        {"one week: the first week's count", "[[11, 12, 13, 14, 15]]", 2, true, "Complete 4 from 30 to 3", "2/4"},
        {"three weeks, the middle one", "[[11], [12, 13, 14], [15]]", 2, true, "Complete 5 from 31 to 2", "1/5"},
        {"three weeks, the first one", "[[11, 12], [13, 14], [15]]", 1, true, "Complete 4 from 30 to 31", "2/4"},
        {"three weeks, the last one", "[[11], [12], [13, 14, 15]]", 2, true, "Complete 4 from 1 to 3", "0/4"},
        {"a week's last day never met after today", "[[11, 12], [13, 99]]", 2, true, "Complete 4 from 1 to 31", "0/4"},
        {"today in no week", "[[11, 12]]", 2, false, nullptr, nullptr},
        {"weeks stop at an empty one", "[[11, 12], [], [13, 14, 15]]", 2, false, nullptr, nullptr},
    };
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        // The clock alone decides which mission is today's, and through it which week is running.
        // On index 1 that is mission 12, in the first week; on index 2 it is mission 13.
        SetNow(kAdventStart + c.nToday * kDay + 100);
        Campaign(Mission(11, 0, "[[101, true]]") + "," + Mission(12, 1, "[[102, true], [103, true]]") + "," +
                     Mission(13, 2, R"([[104, false]])") + "," + Mission(14, 3, "[[105, false]]") + "," +
                     Mission(15, 4, "[[106, false]]"),
                 c.pszWeeks);
        if (!m_upPage)
            MakePage();
        else
            Refresh();
        EXPECT_EQ(Visible("dcContainerWeeklyMission"), c.bShown);
        // A hidden weekly mission has no expected texts, and the null pointers must not reach the
        // comparisons below.
        if (!c.bShown)
            continue;
        EXPECT_EQ(TextOf("dcContainerWeeklyMissionDataDesc"), c.pszDescription);
        EXPECT_EQ(TextOf("dcContainerWeeklyMissionDataReward"), "Weekly prize");
        EXPECT_EQ(TextOf("dcContainerWeeklyMissionDataProgress"), c.pszProgress);
    }
}

TEST_F(DaysOfChristmasPromoTest, WeeklyMissionOffWithAnOrdinaryCountOfZero)
{
    FiveDays();
    // FiveDays() does have a running week, 13 and 14, so the count of 0 is what hides the weekly
    // mission here.
    MakePage(5, R"(, "weeklyMissionsToCompleteCount": 0)");
    EXPECT_FALSE(Visible("dcContainerWeeklyMission"));
}

// Four days done (ids 1 to 4), today is mission 5, the campaign's last mission id given.
std::string FourDoneThenToday(int64_t nLastId)
{
    std::string str;
    // Each done mission brings its own comma, so the list can go on with today's mission.
    for (int n = 1; n <= 4; ++n)
        str += Mission(n, n - 1, "[[101, true]]") + ",";
    // The last mission is always on day index 5, whatever its id. Only the id varies, because the
    // test below uses the gap between today's id and the last one as the days left: 19 leaves 15
    // with today included, 9 leaves 5.
    return str + Mission(5, 4, "[[104, false]]") + "," + Mission(nLastId, 5, "[[105, false]]");
}

TEST_F(DaysOfChristmasPromoTest, AdditionalMissionsByPrefixRunningTimeAndWhatIsStillPossible)
{
    struct SCase {
        const char* pszName;
        int64_t nLastId;
        const char* pszDefinition;
        bool bShown;
        const char* pszProgress;
    };
    // Four missions are done and ten are needed. With 15 days left 4 + 15 reaches 10, with 5 days
    // left 4 + 5 = 9 does not, and the mission is hidden if it asks for that. An end time switches
    // this check off. The huge last id makes a gap no 32-bit number can hold. Without
    // missionsComplete the mission shows but has no progress, and a prefix ending in a dot finds
    // the same labels.
    const std::vector<SCase> vecCases = {
        {"prefix of ten characters", 19, R"({"prefixLangId": "promo.ten1", "missionsComplete": 10})", true, "4/10"},
        {"prefix of nine characters", 19, R"({"prefixLangId": "promo.ten", "missionsComplete": 10})", false, nullptr},
        {"not started yet", 19, R"({"prefixLangId": "promo.ten1", "start": 4000000000})", false, nullptr},
        {"over", 19, R"({"prefixLangId": "promo.ten1", "end": 1000})", false, nullptr},
        {"completed and hidden so", 19, R"({"prefixLangId": "promo.ten1", "missionsComplete": 4, "hideIfCompleted": true})",
         false, nullptr},
        {"completed and kept", 19, R"({"prefixLangId": "promo.ten1", "missionsComplete": 4})", true, "4/4"},
        {"15 days left: still possible", 19,
         R"({"prefixLangId": "promo.ten1", "missionsComplete": 10, "hideIfNotPossibleToComplete": true})", true, "4/10"},
        {"5 days left: out of reach", 9,
         R"({"prefixLangId": "promo.ten1", "missionsComplete": 10, "hideIfNotPossibleToComplete": true})", false, nullptr},
        {"out of reach but bounded in time", 9,
         R"({"prefixLangId": "promo.ten1", "missionsComplete": 10, "hideIfNotPossibleToComplete": true,
             "end": 4000000000})", true, "4/10"},
        {"ids far apart stay in range", INT64_C(9000000000000000000),
         R"({"prefixLangId": "promo.ten1", "missionsComplete": 10, "hideIfNotPossibleToComplete": true})", true, "4/10"},
        {"no count", 19, R"({"prefixLangId": "promo.ten1."})", true, nullptr},
    };
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        // The definitions differ in each case, so every case needs a new page. The old one goes
        // first, because MakePage() overwrites the m_definitions object it was given a pointer to.
        m_upPage.reset();
        // The fifth day, index 4, is where FourDoneThenToday() puts the open mission 5.
        SetNow(kAdventStart + 4 * kDay + 100);
        Campaign(FourDoneThenToday(c.nLastId));
        MakePage(1, std::string(R"(, "additionalMissions": [)") + c.pszDefinition + "]");
        EXPECT_EQ(Visible("dcContainerAdditionalMission0"), c.bShown);
        // Each case defines one additional mission, which takes slot 0 if it shows at all, so slot
        // 1 stays hidden throughout.
        EXPECT_FALSE(Visible("dcContainerAdditionalMission1")) << "a slot with nothing to show";
        if (!c.bShown)
            continue;
        EXPECT_EQ(TextOf("dcContainerAdditionalMission0Desc"), "Ten days");
        EXPECT_EQ(TextOf("dcContainerAdditionalMission0Reward"), "Big prize");
        EXPECT_EQ(Visible("dcContainerAdditionalMission0Progress"), c.pszProgress != nullptr);
        if (c.pszProgress) {
            EXPECT_EQ(TextOf("dcContainerAdditionalMission0Progress"), c.pszProgress);
        }
    }
}

TEST_F(DaysOfChristmasPromoTest, AnUnknownCampaignHidesTheDaysAndTheWeek)
{
    // No campaign was put into the tables. MakePage() still expects Create and Show to succeed;
    // only the contents are hidden.
    MakePage();
    for (int n = 0; n < 5; ++n)
        EXPECT_FALSE(Visible(Card(n, ""))) << n;
    EXPECT_FALSE(Visible("dcContainerWeeklyMission"));
}

// Opens the full view from the page and reads its grid of day cells, which are found by position
// because the cells have no ids the tests could use.
class DaysOfChristmasPromoFullViewTest : public DaysOfChristmasPromoTest {
protected:
    // The header button's message from a display object opens the full view.
    void OpenFullView()
    {
        // The message id is asked from the page, not written out here, and 0 means the page
        // handled it. The popup is then reached through the page, which hands out a plain pointer.
        ASSERT_EQ(m_upPage->OnMessage(m_upHarness->Find("pages").get(), m_upPage->GetCustomButtonMessageId(), CKtvVariant()), 0);
        ASSERT_NE(m_upPage->GetFullViewPopup(), nullptr);
        ASSERT_TRUE(m_upPage->GetFullViewPopup()->GetVisible());
    }
    // The rows in the order they stand in the day container, or none if the container is missing.
    // They are plain pointers, so tests can compare two lists to tell whether the same row objects
    // are in place.
    std::vector<libzarn::IDisplayObject*> Rows() const
    {
        std::vector<libzarn::IDisplayObject*> vec;
        libzarn::IDisplayObject* pDays = Reader().Object("daysOfChristmasFullViewPopupItemDayContainer");
        for (int n = 0; pDays && n < pDays->GetChildrenCount(); ++n)
            vec.push_back(pDays->GetChildAt(n).get());
        return vec;
    }
    // Finds a cell by its day index counted from 0 across the rows. With rows of 4, 7, 7 and 6
    // cells, day 5 passes the first row, becomes 1 and is the second cell of the second row. An
    // index beyond the last cell gives null.
    libzarn::IDisplayObject* DayCell(int nDay) const
    {
        for (libzarn::IDisplayObject* pRow : Rows()) {
            if (nDay < pRow->GetChildrenCount())
                return pRow->GetChildAt(nDay).get();
            nDay -= pRow->GetChildrenCount();
        }
        return nullptr;
    }
};

TEST_F(DaysOfChristmasPromoFullViewTest, TheGridStartsInItsColumnAndBreaksRowsEverySevenDays)
{
    FiveDays();
    MakePage();
    OpenFullView();
    const std::vector<libzarn::IDisplayObject*> vecRows = Rows();
    ASSERT_EQ(vecRows.size(), 4u);
    // Three empty columns and four cells fill the first row of seven. The 24 cells do not depend
    // on the campaign's five days; cells without a day are hidden, not left out.
    const int aCells[] = {4, 7, 7, 6};
    for (size_t n = 0; n < vecRows.size(); ++n)
        EXPECT_EQ(vecRows[n]->GetChildrenCount(), aCells[n]) << "row " << n;
    EXPECT_FLOAT_EQ(vecRows[0]->GetLayoutParams()->m_fMarginValueLeft, 0.3f) << "three columns in";
    EXPECT_FLOAT_EQ(vecRows[1]->GetLayoutParams()->m_fMarginValueTop, 0.02f);
    // The pump runs before the posted messages are read. One opening must give exactly one shown
    // message.
    EXPECT_EQ(m_upHarness->Pump(), true);
    EXPECT_EQ(m_upHarness->Posted(CDaysOfChristmasPromoFullViewPopup::ZRM_KTVPOKERLIB_DAYS_OF_PROMO_FULL_VIEW_POPUP_SHOWN).size(), 1u);
}

// Both markets' calendars open their full views in the one container: each shows its own grid alone.
TEST_F(DaysOfChristmasPromoFullViewTest, TwoCalendarsFullViewsTakeTheSharedContainerInTurn)
{
    FiveDays();
    MakePage();
    OpenFullView();
    const std::vector<libzarn::IDisplayObject*> vecFirst = Rows();
    ASSERT_FALSE(vecFirst.empty());
    CDaysOfChristmasPromoFullViewPopup* pFirst = m_upPage->GetFullViewPopup();
    // Here the first calendar leaves the container before the second one arrives; the end of this
    // test covers the change without hiding first.
    ASSERT_TRUE(pFirst->Show(false));

    CDaysOfChristmasPromoFullViewPopup other;
    // No campaign is recorded under this id, yet the grid comes out with as many rows, which the
    // size check below relies on.
    other.SetCampaignId("otherMarket");
    ASSERT_TRUE(other.Create(m_upHarness->Find("daysOfChristmasFullViewPopup"), &m_definitions));
    ASSERT_TRUE(other.Show(true));
    const std::vector<libzarn::IDisplayObject*> vecOther = Rows();
    EXPECT_EQ(vecOther.size(), vecFirst.size()) << "one grid, not two";
    // Comparing addresses is sound because the first calendar's rows still exist while hidden: the
    // same pointers are back in the container further down.
    for (libzarn::IDisplayObject* pRow : vecOther)
        EXPECT_EQ(std::count(vecFirst.begin(), vecFirst.end(), pRow), 0) << "the other calendar's own rows";
    ASSERT_TRUE(other.Show(false));

    ASSERT_TRUE(pFirst->Show(true));
    // The same row objects have to return, so the first calendar's grid is put back and not built
    // a second time.
    EXPECT_EQ(Rows(), vecFirst) << "the first calendar's rows again";
    libzarn::IDisplayObject* pToday = DayCell(2);
    ASSERT_NE(pToday, nullptr);
    auto* pNumber = static_cast<libzarn::ITextField*>(
        pToday->GetChildAt(1)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    ASSERT_NE(pNumber, nullptr);
    EXPECT_EQ(std::string(pNumber->GetText().c_str()), "3") << "and its days";
    // This time the first calendar was not hidden before. The container must still end up with the
    // other one's rows alone.
    ASSERT_TRUE(other.Show(true));
    EXPECT_EQ(Rows(), vecOther);
}

TEST_F(DaysOfChristmasPromoFullViewTest, DaysShowDoneTodayAndOtherDaysApart)
{
    FiveDays();
    MakePage();
    OpenFullView();
    struct SCase {
        int nDay;
        const char* pszNumber;
        bool bBlackWhite;
        bool bCover;
        uint32_t uColour;
    };
    // Child 0 of a cell is the image, child 1 the number and child 2 the cover. A done day loses
    // its number and cover and keeps its colours, today has number and cover in colour with its
    // own text colour, and a later day is drawn in black and white under its cover.
    const std::vector<SCase> vecCases = {
        {0, "", false, false, kDayDefault},  // done
        {2, "3", false, true, kDayToday},    // today, open
        {3, "4", true, true, kDayDefault},   // later
    };
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.nDay);
        libzarn::IDisplayObject* pCell = DayCell(c.nDay);
        ASSERT_NE(pCell, nullptr);
        auto* pNumber = static_cast<libzarn::ITextField*>(pCell->GetChildAt(1)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        ASSERT_NE(pNumber, nullptr);
        EXPECT_EQ(std::string(pNumber->GetText().c_str()), c.pszNumber);
        EXPECT_EQ(pNumber->GetFontColor().m_uARGB, c.uColour);
        EXPECT_EQ(ktvpokerlib::calendars::AsImage(pCell->GetChildAt(0).get())->GetBlackWhiteState(), c.bBlackWhite);
        EXPECT_EQ(pCell->GetChildAt(2)->GetVisible(), c.bCover);
        EXPECT_EQ(TextureName(pCell->GetChildAt(0).get()), "daysOfChristmas/" + std::to_string(c.nDay));
    }
    // Index 4 is the campaign's last day. Index 5 still exists as a cell in the grid but must not
    // be visible.
    EXPECT_TRUE(DayCell(4)->GetVisible());
    EXPECT_FALSE(DayCell(5)->GetVisible()) << "cells beyond the campaign's days";
}

TEST_F(DaysOfChristmasPromoFullViewTest, AdditionalMissionCountFollowsTheTextAndCloseHides)
{
    // Replaces the label from SetUp() with one that holds both kinds of placeholder. If the text
    // were used as a format, %s or {0} would be filled or lost.
    m_upLocalizer->Labels({{"promo.ten1.description", "Ten %s days {0}"}});
    SetNow(kAdventStart + 4 * kDay + 100);
    // One week of all six missions. Mission 19 is on day index 5, so the week runs from the 30th
    // to the 4th.
    Campaign(FourDoneThenToday(19), "[[1, 2, 3, 4, 5, 19]]");
    MakePage(1, R"(, "additionalMissions": [{"prefixLangId": "promo.ten1", "missionsComplete": 10}])");
    OpenFullView();
    // In the full view the count is appended to the description after a colon, here 4 of 10, not
    // shown in a field of its own.
    EXPECT_EQ(TextOf("daysOfChristmasFullViewPopupContainerAdditionalMission0Desc"), "Ten %s days {0}: {c2}4{c1}/10")
        << "the localized text is taken as it is";
    EXPECT_EQ(TextOf("daysOfChristmasFullViewPopupContainerWeeklyMissionDataDesc"), "Complete 4 from 30 to 4");
    CDaysOfChristmasPromoFullViewPopup* pPopup = m_upPage->GetFullViewPopup();
    EXPECT_EQ(pPopup->OnMessage(Reader().Object("daysOfChristmasFullViewPopupButtonClose"), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_FALSE(pPopup->GetVisible());
    EXPECT_FALSE(Visible("daysOfChristmasFullViewPopup"));
    // Hiding twice changes nothing and returns false. It must not post another hidden message
    // either, which the count at the end relies on.
    EXPECT_FALSE(pPopup->Show(false)) << "already hidden";
    EXPECT_TRUE(pPopup->Show(true));
    EXPECT_TRUE(m_upPage->Show(false));
    EXPECT_FALSE(pPopup->GetVisible()) << "hiding the page hides its full view";
    EXPECT_EQ(m_upHarness->Pump(), true);
    // One message from the close button and one from hiding the page; the refused second hide adds
    // none.
    EXPECT_EQ(m_upHarness->Posted(CDaysOfChristmasPromoFullViewPopup::ZRM_KTVPOKERLIB_DAYS_OF_PROMO_FULL_VIEW_POPUP_HIDDEN).size(), 2u);
}

} // namespace
