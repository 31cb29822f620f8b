// The missions and leaderboard tiles over their providers, fake promotion items and the real missions and
// leaderboards tables: the mission's texts, icon and click, the texts cleared without a mission; the leaderboard
// rows with positions or the not-available text and the rows beyond the records hidden.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlLeaderboard.h"
#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlMissions.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderLeaderboard.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderMissions.h"
#include "client/tests/lobby/dashboard/widgets/support/CPromotionTileSuite.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/images/CImage.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBLeaderboardsTable.h"

using namespace ktvclienttest::dashboard;

namespace {

// Page for the missions tile; its ids carry the "mis" prefix that Tile() configures. The texts
// start as "-", so a text the tile cleared can be told from one it never touched.
constexpr const char* MISSION_PAGE = R"({"misLandscape": {"type": "framelayout", "id": "mis", "width": 400, "height": 300,
    "children": [{"type": "text", "id": "misTextMissionName", "width": 200, "height": 20, "text": "-"},
                 {"type": "text", "id": "misTextPhaseProgress", "width": 200, "height": 20, "text": "-"},
                 {"type": "text", "id": "misTextReward", "width": 200, "height": 20, "text": "-"},
                 {"type": "image", "id": "misImageMissionIcon", "width": 20, "height": 20}]}})";

// The texts of the missions and leaderboard tiles' keys.
class CMissionAndBoardTileSuite : public CPromotionTileSuite {
protected:
    // The prize text sits under the phase id: "12" here is the phaseid in the missions answer that
    // the missions fixture routes. Changing one without the other would lose the reward text.
    void SetUp() override
    {
        CPromotionTileSuite::SetUp();
        ASSERT_TRUE(LoadTexts(R"({"srv": {"mission": {"phase": {"prize": {"12": "A free spin"}}}},
            "common": {"text": {"notAvailableAbbrev": "n/a"}}})"));
    }
};

// Fixture for the missions tile, whose content comes from two places: title and icon from the fake
// promotion item, progress and prize from the routed missions answer. The two are joined by the
// mission's number, 42 in both, so Item() and Tile() have to agree on it.
class DashboardWidgetControlMissionsTest : public CMissionAndBoardTileSuite {
protected:
    CDashboardWidgetControlMissions* Tile(int nClickId = CLICK_ID)
    {
        // Routed before the provider is created, so the missions table is filled by then.
        // doneSteps 3 and totalSteps 5 are what the progress text shows as "3/5".
        Route(R"({"tags":["getmissions","ok"],"payLoad":{"missions":[{"missionid":42,"phases":[
            {"phase":1,"phaseid":12,"done":0,"doneSteps":3,"totalSteps":5}]}]}})");
        // The click message id is printed into the configuration as a number; passing 0 gives a
        // tile without a click message.
        if (!Provide<CDashboardWidgetProviderMissions>(
                R"({"widgetType": 11, "tileArea": 1, "promotionProviderId": "missions", "widgetControlData":
                    {"pageContainerDefPrefix": "mis", "clickMessageId": )" + std::to_string(nClickId) + "}}"))
            return nullptr;
        auto* pControl = Create<CDashboardWidgetControlMissions>(MISSION_PAGE);
        if (pControl)
            pControl->Show(true);
        return pControl;
    }
    // strNativeId has to match the missionid of the routed answer, while strId is the name a click
    // posts to open the mission. The item must be added before Tile(), which shows the control at
    // once.
    CFakePromotionItem& Item()
    {
        CFakePromotionItem& item = m_upWorld->service.mapProviders["missions"].Add();
        item.strNativeId = "42";
        item.strId = "missions42";
        item.strTitle = "Play ten hands";
        item.strIconId = "missionIcon";
        return item;
    }
    // The name stays empty both when the image has no texture and when the image is not found. The
    // test that expects "missionIcon" is what proves that the image exists in the page.
    std::string Icon() const
    {
        std::string strName;
        if (auto spImage = std::dynamic_pointer_cast<libzarn::CImage>(Object("misImageMissionIcon")))
            spImage->GetTextureName(strName);
        return strName;
    }
};

TEST_F(DashboardWidgetControlMissionsTest, TheMissionShowsItsTitleProgressPrizeAndIcon)
{
    Item();
    ASSERT_TRUE(Tile());
    EXPECT_EQ(Text("misTextMissionName"), "Play ten hands");
    EXPECT_EQ(Text("misTextPhaseProgress"), "3/5");
    EXPECT_EQ(Text("misTextReward"), "A free spin");
    EXPECT_EQ(Icon(), "missionIcon");
}

TEST_F(DashboardWidgetControlMissionsTest, WithoutAMissionTheTextsEmptyAndTheIconClears)
{
    Item();
    ASSERT_TRUE(Tile());
    // Takes the mission away under a tile that is already filled. The provider has to read its
    // data again and Report() has to run before the texts and the icon can be checked.
    m_upWorld->service.mapProviders["missions"].vecItems.clear();
    static_cast<CDashboardWidgetProviderMissions*>(m_upProvider.get())->UpdateMissionsData();
    Report();
    EXPECT_EQ(Text("misTextMissionName"), "");
    EXPECT_EQ(Text("misTextPhaseProgress"), "");
    EXPECT_EQ(Text("misTextReward"), "");
    EXPECT_EQ(Icon(), "");
}

TEST_F(DashboardWidgetControlMissionsTest, AClickOpensTheMissionAndIsAlwaysTaken)
{
    Item();
    ASSERT_TRUE(Tile());
    auto vecPosted = Click("mis");
    ASSERT_EQ(vecPosted.size(), 1u);
    EXPECT_EQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(vecPosted[0].payload, "showProviderItem")),
              "missions42");
    // Builds a second tile with message id 0 over the same mission, so that the missing message is
    // the one reason for nothing being posted.
    ASSERT_TRUE(Tile(0));
    EXPECT_TRUE(Click("mis", 0).empty());
    // The opposite case: the click message is configured again, but there is no mission left to
    // name in it.
    m_upWorld->service.mapProviders["missions"].vecItems.clear();
    ASSERT_TRUE(Tile());
    EXPECT_TRUE(Click("mis").empty()) << "no mission: nothing posted, the click still taken";
}

// Fixture for the leaderboard tile. List() fills the real table first; Tile() then creates the
// provider, notifies it and shows the control. A test that needs opt-in statuses has to set them
// before Tile() as well.
class DashboardWidgetControlLeaderboardTest : public CMissionAndBoardTileSuite {
protected:
    // Builds a page with nRows rows numbered from 0. In each row the name comes before the
    // position, matching the child patterns "0" and "1" in Tile(), so swapping the two children
    // would swap their texts.
    static std::string Page(int nRows)
    {
        std::string strRows;
        for (int n = 0; n < nRows; ++n) {
            const std::string strId = "lbLBRecordContainer" + std::to_string(n);
            strRows += std::string(n ? "," : "") + R"({"type": "framelayout", "id": ")" + strId +
                       R"(", "width": 100, "height": 20, "children": [
                {"type": "text", "id": ")" + strId + R"(Name", "width": 60, "height": 20, "text": "-"},
                {"type": "text", "id": ")" + strId + R"(Position", "width": 20, "height": 20, "text": "-"}]})";
        }
        return R"({"lbLandscape": {"type": "framelayout", "id": "lb", "width": 400, "height": 300, "children": [)" +
               strRows + "]}}";
    }
    // The boards as "id:position" (position 0: none, and waiting for the opt-in) in a list answer.
    void List(const std::vector<std::pair<std::string, int>>& vecBoards)
    {
        std::string strBoards;
        // The pair {"a", 5} becomes a board with id "a", name "Board a" and position 5. A position
        // of 0 also adds the category "lbWaiting", which ties the board to an opt-in status.
        for (const auto& [strId, nPosition] : vecBoards)
            strBoards += std::string(strBoards.empty() ? "" : ",") + R"({"id":")" + strId + R"(","name":"Board )" +
                         strId + R"(","position":)" + std::to_string(nPosition) +
                         R"(,"size":100,"endVisibility":4102444800)" +
                         (nPosition == 0 ? R"(,"optInCategory":"lbWaiting")" : "") + "}";
        const std::string strBody = R"({"status":"ok","leaderboards":[)" + strBoards + "]}";
        // ApplyAnswer() is called on the concrete table, hence the cast from the interface, and
        // the pointer is tested before the call. A failed ASSERT leaves just this helper and not
        // the calling test, which goes on to its next line.
        auto* pTable = dynamic_cast<ktvpokerlib::CKtvPokerDBLeaderboardsTable*>(
            Table<ktvpokerlib::IKtvPokerDBLeaderboardsTable>());
        ASSERT_TRUE(pTable && pTable->ApplyAnswer(std::vector<unsigned char>(strBody.begin(), strBody.end()), true));
    }
    // The provider may deliver up to 5 records whatever nRows is, so the tests can give the page
    // more rows than there are records, or fewer.
    CDashboardWidgetControlLeaderboard* Tile(int nRows)
    {
        auto* pProvider = Provide<CDashboardWidgetProviderLeaderboard>(
            R"({"widgetType": 9, "tileArea": 1, "maxRecords": 5, "widgetControlData": {"pageContainerDefPrefix": "lb",
                "lbRecordItemChildrenPatterns": {"landscape": {"textName": "0", "textPosition": "1"}}}})");
        if (!pProvider)
            return nullptr;
        // The table was filled before this provider existed, so the provider is told by hand that
        // the standings changed, ahead of the control's creation and first showing.
        pProvider->OnMessage(nullptr, ktvpokerlib::IKtvPokerDBLeaderboardsTable::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED,
                             CKtvVariant());
        auto* pControl = Create<CDashboardWidgetControlLeaderboard>(Page(nRows));
        if (pControl)
            pControl->Show(true);
        return pControl;
    }
    std::string Row(int n, const char* pszChild) const { return "lbLBRecordContainer" + std::to_string(n) + pszChild; }
};

TEST_F(DashboardWidgetControlLeaderboardTest, RowsShowTheBestPositionsAndHideTheRest)
{
    // Listed with the worse position first on purpose: board b at 2 has to move ahead of board a
    // at 5. Two boards on a page of four rows leave rows 2 and 3 to be hidden.
    List({{"a", 5}, {"b", 2}});
    ASSERT_TRUE(Tile(4));
    EXPECT_EQ(Text(Row(0, "Name")), "Board b");
    EXPECT_EQ(Text(Row(0, "Position")), "2");
    EXPECT_EQ(Text(Row(1, "Position")), "5");
    EXPECT_TRUE(Visible("lbLBRecordContainer1"));
    EXPECT_FALSE(Visible("lbLBRecordContainer2"));
    EXPECT_FALSE(Visible("lbLBRecordContainer3"));
}

TEST_F(DashboardWidgetControlLeaderboardTest, FewerRowsThanRecordsFillEveryRow)
{
    // Sorted, the positions are 2, 4, 5, 7 and 9. The page has two rows, so 2 and 4 are shown and
    // the other three records must be dropped without trouble.
    List({{"a", 5}, {"b", 2}, {"c", 9}, {"d", 4}, {"e", 7}});
    ASSERT_TRUE(Tile(2));
    EXPECT_EQ(Text(Row(0, "Position")), "2");
    EXPECT_EQ(Text(Row(1, "Position")), "4");
}

TEST_F(DashboardWidgetControlLeaderboardTest, ABoardWaitingForTheOptInShowsTheNotAvailableText)
{
    // The status is stored under the category that List() writes for a board at position 0.
    // Without that link the board would not count as waiting for its opt-in.
    m_upWorld->service.mapStatuses = {{"lbWaiting", 1}};
    List({{"w", 0}});
    ASSERT_TRUE(Tile(1));
    EXPECT_EQ(Text(Row(0, "Name")), "Board w");
    EXPECT_EQ(Text(Row(0, "Position")), "n/a");
}

} // namespace
