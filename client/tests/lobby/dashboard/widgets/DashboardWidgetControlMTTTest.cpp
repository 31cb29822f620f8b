// The tournament schedule tile over its provider and the real tournaments table at fixed moments: rows with times
// in the user's zone, the start-day text on the UTC calendar, hidden spare rows, and the filtered click.

#include <gtest/gtest.h>

#include <string>

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlMTT.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderMTT.h"
#include "client/tests/lobby/dashboard/widgets/support/CDashboardWidgetSuite.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using namespace ktvclienttest::dashboard;
using ktvpokerlib::CDateTimeUtil;

namespace {

// Drives the tournament schedule tile from table to screen: a test puts tournaments in the table,
// Widget builds provider and tile from JSON, and the page's objects are read back as text. The
// provider gets the monitor message before the tile is created, so the tile has records to show
// from its first draw. The zone is shared static state: SetUp loads this table and picks UTC, and
// a test that wants Test/PlusTwo, 120 minutes ahead, switches before it calls Widget.
constexpr const char* ZONES_PLUS_TWO =
    R"({"timezones": {"Etc/UTC": [["UTC", "", 0, 253402300799]], "Test/PlusTwo": [["P2", "", 120, 253402300799]]}, "rules": {}})";

// Three rows whose texts sit at the patterns' paths; a row's second child is a group, not a text.
std::string MttDefinitions()
{
    std::string strRows;
    // Each raw string breaks off inside the id's quotes so that the row number can be put in: n =
    // 1 gives "mttRecordContainer1", and the next piece starts with the closing quote. The comma
    // goes before every row but the first, which keeps the list valid JSON.
    for (int n = 0; n < 3; ++n)
        strRows += std::string(n ? "," : "") + R"({"type": "framelayout", "id": "mttRecordContainer)" + std::to_string(n) +
                   R"(", "width": 300, "height": 30, "children": [
            {"type": "text", "width": 60, "height": 30, "text": "-"},
            {"type": "framelayout", "width": 150, "height": 30, "children": [{"type": "text", "width": 150, "height": 30, "text": "-"}]},
            {"type": "text", "width": 90, "height": 30, "text": "-"}]})";
    return R"({"mttLandscape": {"type": "framelayout", "id": "mtt", "width": 400, "height": 300, "children": [
        {"type": "text", "id": "mttTextMTTStartDay", "width": 200, "height": 30, "text": "-"}, )" +
           strRows + "]}}";
}

class DashboardWidgetControlMTTTest : public CDashboardWidgetSuite {
protected:
    void SetUp() override
    {
        CDashboardWidgetSuite::SetUp();
        // The table has to be loaded before a zone is picked by name. A failed load is fatal here,
        // and gtest then skips the test body.
        ASSERT_TRUE(CDateTimeUtil::InitializeTimeZoneDB(ktvpokertest::Json(ZONES_PLUS_TWO)));
        CDateTimeUtil::SetTimeZone("Etc/UTC", false);
    }
    void TearDown() override
    {
        CDashboardWidgetSuite::TearDown();
        CDateTimeUtil::Reset();
    }
    // Builds the tile on the tournaments entered so far, so a test calls Tournament first. It
    // returns null when the provider or the tile can't be made, which callers catch with
    // ASSERT_TRUE. An nClickId of 0 configures a tile without a click message.
    CDashboardWidgetControlMTT* Widget(int nClickId = CLICK_ID)
    {
        // The patterns are child indexes from the row downwards: "1/0" is the first child of the
        // row's second child, which is why the name sits inside a group in MttDefinitions. The
        // clickMessageParam is there to show that it does not reach the posted payload.
        auto* pProvider = Provide<CDashboardWidgetProviderMTT>(R"({"widgetType": 2, "tileArea": 1, "tags": ["daily"],
            "widgetControlData": {"pageContainerDefPrefix": "mtt", "clickMessageId": )" + std::to_string(nClickId) + R"(,
                "clickMessageParam": {"ignored": 1},
                "mttRecordItemChildrenPatterns": {"landscape": {"textTimeStart": "0", "textName": "1/0", "textBuyin": "2"}}}})");
        if (!pProvider)
            return nullptr;
        pProvider->OnMessage(nullptr, ::dashboard::ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_UPDATED, CKtvVariant());
        auto* pControl = Create<CDashboardWidgetControlMTT>(MttDefinitions());
        if (pControl)
            pControl->Show(true);
        return pControl;
    }
    // Joins a row's time, name and buy-in with spaces, as in "18:00 Six €11". A row missing from
    // the page reads "hidden" like an invisible one, and a path that leads to no text field gives
    // "?".
    std::string Row(int n) const
    {
        const std::string strId = "mttRecordContainer" + std::to_string(n);
        auto spRow = Object(strId);
        if (!spRow || !spRow->GetVisible())
            return "hidden";
        auto text = [&](const char* pszPath) {
            auto spText = std::dynamic_pointer_cast<libzarn::CTextField>(
                libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), pszPath));
            return spText ? std::string(spText->GetText().c_str()) : "?";
        };
        return text("0") + " " + text("1/0") + " " + text("2");
    }
    // Steps back twelve hours from noon to midnight UTC and adds the time in seconds, so Today(23,
    // 30) is 23:30 UTC on 3 January 2027, whichever zone is selected.
    static int64_t Today(int nHour, int nMinute = 0) { return SUNDAY_NOON - 12 * HOUR + nHour * HOUR + nMinute * 60; }
};

TEST_F(DashboardWidgetControlMTTTest, TomorrowsRowsWithTheStartDayAndTheSpareRowHidden)
{
    Tournament(12, Today(18) + DAY, "Six", R"("tournamentTags":["daily"],"buyIn":1100)");
    Tournament(13, Today(20) + DAY, "Eight", R"("tournamentTags":["daily"],"buyIn":500)");
    // This one starts on 5 January, a day after the other two. The tile lists a single day, so the
    // third row stays hidden although a matching tournament exists.
    Tournament(14, Today(19) + 2 * DAY, "Later", R"("tournamentTags":["daily"])");
    ASSERT_TRUE(Widget());
    EXPECT_EQ(Row(0), "18:00 Six €11");
    EXPECT_EQ(Row(1), "20:00 Eight €5");
    EXPECT_EQ(Row(2), "hidden");
    // Day first: 4 January, the day after the fixed clock's date.
    EXPECT_EQ(Text("mttTextMTTStartDay"), "04-01-2027");
    EXPECT_TRUE(Visible("mttTextMTTStartDay"));
    EXPECT_TRUE(Object("mtt")->GetTouchable());
}

TEST_F(DashboardWidgetControlMTTTest, TimesInTheUsersZoneDaysOnTheUtcCalendar)
{
    CDateTimeUtil::SetTimeZone("Test/PlusTwo", false);
    ASSERT_EQ(CDateTimeUtil::GetCurrentZone().strName, "Test/PlusTwo");
    // 23:30 UTC on 3 January is 01:30 on 4 January in the user's zone. The row must show the local
    // time, while the choice of day must still count the tournament as today's.
    Tournament(21, Today(23, 30), "Late", R"("tournamentTags":["daily"],"buyIn":200)");
    ASSERT_TRUE(Widget());
    EXPECT_EQ(Row(0), "01:30 Late €2") << "23:30 UTC at +120 minutes";
    EXPECT_FALSE(Visible("mttTextMTTStartDay")) << "the UTC day is today";
    // The text is not written when the day is today, so the page's placeholder remains.
    EXPECT_EQ(Text("mttTextMTTStartDay"), "-");
}

TEST_F(DashboardWidgetControlMTTTest, MoreRecordsThanRowsFillOnlyTheRows)
{
    // T0 to T4 start hourly from 13:00 to 17:00. The page has three rows, so the last one shows T2
    // at 15:00, and the absent buy-in reads as €0.
    for (int n = 0; n < 5; ++n)
        Tournament(31 + n, Today(13 + n), "T" + std::to_string(n), R"("tournamentTags":["daily"])");
    ASSERT_TRUE(Widget());
    EXPECT_EQ(Row(2), "15:00 T2 €0");
    EXPECT_FALSE(Visible("mttTextMTTStartDay"));
}

TEST_F(DashboardWidgetControlMTTTest, TheClickCarriesTheTagsAsTheSchedulesFilter)
{
    Tournament(41, Today(14), "Now", R"("tournamentTags":["daily"])");
    ASSERT_TRUE(Widget());
    const auto vecPosted = Click("mtt");
    ASSERT_EQ(vecPosted.size(), 1u);
    // A reference into vecPosted, which must stay alive while the payload is read.
    const CKtvVariant& payload = vecPosted[0].payload;
    EXPECT_FALSE(payload.KeyExists("ignored")) << "the configured parameter is not used";
    const CKtvVariant* pTags =
        ktvpokerlib::dbread::Find(*ktvpokerlib::dbread::Find(payload, "externalFilterSetupData"), "tags");
    ASSERT_EQ(ktvpokerlib::dbread::VectorSize(pTags), 1u);
    EXPECT_EQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::At(*pTags, 0)), "daily");
}

TEST_F(DashboardWidgetControlMTTTest, WithoutAClickMessageNothingIsPosted)
{
    Tournament(41, Today(14), "Now", R"("tournamentTags":["daily"])");
    // Message id 0 stands for no click: the page is not touchable and a click posts nothing.
    ASSERT_TRUE(Widget(0));
    EXPECT_FALSE(Object("mtt")->GetTouchable());
    EXPECT_TRUE(Click("mtt", 0).empty());
}

TEST_F(DashboardWidgetControlMTTTest, AProviderOfAnotherKindMakesNoControl)
{
    // The page prefix fits the definitions, so the tile is refused for its provider's type and not
    // for a missing page.
    ASSERT_TRUE(Provide<CDashboardWidgetProviderBase>(
        R"({"widgetType": 8, "tileArea": 1, "widgetControlData": {"pageContainerDefPrefix": "mtt"}})"));
    EXPECT_FALSE(Create<CDashboardWidgetControlMTT>(MttDefinitions()));
}

} // namespace
