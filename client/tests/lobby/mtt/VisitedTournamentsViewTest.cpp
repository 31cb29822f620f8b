// The tournaments visited during the login: newest first, reopening, closing rows with the selection that follows,
// switching by a row click, dropping removed and cancelled tournaments at a refresh, the status lines, and the lost
// connection that empties the list even while it is hidden.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/lobby/mtt/support/CVisitedTournamentsSuite.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvclienttest {
namespace {

using IdList = std::vector<uint64_t>;

// Drives the view through the suite's helpers and compares what it lists, selects and posts.
// Tournaments enter the list by being opened in the lobby while the view is shown. Clicks, closed
// rows and refresh ticks then change it, and the posted messages tell which tournament was opened
// and whether the list ran empty. Rows count from the newest, so opening 101, 102 and 103 puts 101
// at row 2. The closing and refresh tables reuse one view, so their cases end with the disconnect
// message and Show(false), which leave it empty and hidden for the next.
class VisitedTournamentsViewTest : public CVisitedTournamentsSuite {};

TEST_F(VisitedTournamentsViewTest, OpenedTournamentsAreListedNewestFirst)
{
    // Hidden, the view does not follow the lobby.
    OpenAll({101});
    EXPECT_EQ(Listed(), IdList{});
    ASSERT_TRUE(m_spView->Show(true));
    // Show reports whether the state changed, so showing a shown view returns false. The tables
    // below rely on this when they assert Show(true) at the start of a case.
    EXPECT_FALSE(m_spView->Show(true));
    EXPECT_TRUE(m_spTree->GetVisible());
    OpenAll({101, 102, 103});
    EXPECT_EQ(Listed(), (IdList{103, 102, 101}));
    EXPECT_EQ(Provider().GetSelectedRow(), 0);
    // Reopening the oldest keeps the order and selects its row.
    Open(101);
    EXPECT_EQ(Listed(), (IdList{103, 102, 101}));
    // 101 was already listed, so only the selection moves, from row 0 to row 2, and the list view
    // has to follow the provider.
    EXPECT_EQ(Provider().GetSelectedRow(), 2);
    EXPECT_EQ(List()->GetSelectedItemPosition(), 2);
    EXPECT_EQ(List()->GetItemsCount(), 3);
    // Unknown tournaments and id 0 add nothing.
    Open(999);
    Open(0);
    EXPECT_EQ(Listed(), (IdList{103, 102, 101}));
    // A listed record keeps only what its row reads.
    Push(104, R"("time": 1, "levels": [{"sb": 1}], "prizes": [], "removedSoon": 1)",
         R"([[100, -1, "A", 1]])");
    Open(104);
    std::vector<std::string> vecKeys;
    // 104 is the newest, hence index 0. Its levels, prizes and removedSoon were pushed with it but
    // must not be kept; the keys are compared in the map's own order.
    for (const auto& [strKey, spValue] : Provider().GetVisited()[0].AsMap())
        vecKeys.push_back(strKey.c_str());
    EXPECT_EQ(vecKeys, (std::vector<std::string>{"time", "tname", "trid"}));
}

TEST_F(VisitedTournamentsViewTest, ClosingARowSelectsTheNextAndOpensIt)
{
    struct SCase {
        const char* pszWhat;
        IdList opened;
        int nSelected;
        int nClosed;
        IdList after;
        int nSelectedAfter;
        IdList opens;
        size_t nEmptied;
    };
    // With 103, 102, 101 listed, closing row 1 takes 102 away and selects 103 at row 0. Closing
    // row 0 while 102 is selected moves 102 up to row 0 and opens it again. Closing row 2 while
    // 103 is selected leaves the selection in place, yet 103 is opened again as well. Closing the
    // only row leaves no selection (-1), opens nothing and posts one emptied notice.
    const std::vector<SCase> cases = {
        {"the selected second of three", {101, 102, 103}, 1, 1, {103, 101}, 0, {103}, 0},
        {"the first while the second is selected", {101, 102, 103}, 1, 0, {102, 101}, 0, {102}, 0},
        {"the last while the first is selected", {101, 102, 103}, 0, 2, {103, 102}, 0, {103}, 0},
        {"the only one", {101}, 0, 0, {}, -1, {}, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ASSERT_TRUE(m_spView->Show(true));
        OpenAll(c.opened);
        Click(c.nSelected);
        ASSERT_TRUE(m_upHarness->Pump());
        // Opening and clicking post messages too; they are cleared here so that Opened and
        // EmptiedCount show what the close alone caused.
        m_upHarness->ClearPosted();
        EXPECT_EQ(Close(c.nClosed), 0);
        EXPECT_EQ(Listed(), c.after);
        EXPECT_EQ(Provider().GetSelectedRow(), c.nSelectedAfter);
        // An empty list view keeps its position at 0.
        if (c.nSelectedAfter >= 0) {
            EXPECT_EQ(List()->GetSelectedItemPosition(), c.nSelectedAfter);
        }
        EXPECT_EQ(Opened(), c.opens);
        EXPECT_EQ(EmptiedCount(), c.nEmptied);
        // Without this message the rows of this case would still be listed in the next one.
        m_spView->OnMessage(nullptr, View::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
        ASSERT_TRUE(m_spView->Show(false));
    }
}

TEST_F(VisitedTournamentsViewTest, ARowClickSwitchesTheLobbyOnce)
{
    ASSERT_TRUE(m_spView->Show(true));
    OpenAll({101, 102, 103});
    m_upHarness->ClearPosted();
    EXPECT_EQ(Click(2), 0);
    // Row 2 is already selected by now, so the second click posts nothing and Opened holds 101
    // once.
    EXPECT_EQ(Click(2), 0);
    // Only rows 0 to 2 exist. A click beyond them is answered with 0 as well, but opens nothing
    // and leaves the selection at 2.
    EXPECT_EQ(Click(7), 0);
    EXPECT_EQ(Opened(), IdList{101});
    EXPECT_EQ(Provider().GetSelectedRow(), 2);
}

TEST_F(VisitedTournamentsViewTest, RemovedAndCancelledTournamentsGoAtTheNextTick)
{
    struct SCase {
        const char* pszWhat;
        int nSelected;
        std::vector<uint64_t> cancelled, removed;
        IdList after;
        int nSelectedAfter;
        IdList opens;
        size_t nEmptied;
    };
    // A tournament is opened when the selected row is lost or changes its number. In the second
    // case 101 at row 2 goes and 103 is opened; in the third 102 stays selected but moves from row
    // 1 to row 0 and is opened again. Rows lost behind the selection, as in the first case, open
    // nothing.
    const std::vector<SCase> cases = {
        {"two neighbours after the selected", 0, {102}, {101}, {103}, 0, {}, 0},
        {"the selected and the one before it", 2, {102}, {101}, {103}, 0, {103}, 0},
        {"the first before the selected", 1, {}, {103}, {102, 101}, 0, {102}, 0},
        {"every one", 0, {101, 103}, {102}, {}, -1, {}, 1},
        {"none", 1, {}, {}, {103, 102, 101}, 1, {}, 0},
    };
    uint64_t nBase = 0;
    // Ids 101 to 103 of the table stand for base + 1 to base + 3, a fresh set per case.
    auto ids = [&nBase](const IdList& vec) {
        IdList out;
        for (uint64_t nId : vec)
            out.push_back(nBase + nId - 100);
        return out;
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Tournaments cancelled or removed by an earlier case must not meet this one, so the ids
        // move on: 101 stays 101 in the first case and becomes 200 + 101 - 100 = 201 in the
        // second.
        nBase += 100;
        ASSERT_TRUE(m_spView->Show(true));
        OpenAll(ids({101, 102, 103}));
        Click(c.nSelected);
        for (uint64_t nId : ids(c.cancelled))
            Push(nId, R"("tournamentStatus": "CANCELLED")");
        for (uint64_t nId : ids(c.removed))
            m_db.Tables().m_tournaments.Update(ktvpokertest::CViewHarnessModule::DefinitionValue(
                                                   R"({"trid": )" + std::to_string(nId) + R"(, "x": 1})"),
                                               "removed", 0);
        ASSERT_TRUE(m_upHarness->Pump());
        m_upHarness->ClearPosted();
        // The rows go in this refresh, not when the tables change: the messages were cleared just
        // before, and the opens are still expected. Losing all three rows in one tick posts one
        // emptied notice, not three.
        EXPECT_EQ(Tick(), 0);
        EXPECT_EQ(Listed(), ids(c.after));
        EXPECT_EQ(Provider().GetSelectedRow(), c.nSelectedAfter);
        EXPECT_EQ(Opened(), ids(c.opens));
        EXPECT_EQ(EmptiedCount(), c.nEmptied);
        EXPECT_EQ(m_spTree->GetTimerSetValue(), View::REFRESH_MS);
        m_spView->OnMessage(nullptr, View::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
        ASSERT_TRUE(m_spView->Show(false));
        // Hiding stops the refresh timer that showing had started.
        EXPECT_EQ(m_spTree->GetTimerSetValue(), 0);
    }
}

TEST_F(VisitedTournamentsViewTest, StatusLines)
{
    // The expected texts come from the same formatting helpers, so the table checks which label
    // and which number of seconds are chosen, not how they are worded.
    auto duration = [](int nSeconds) {
        TKtvString<char> strOut;
        ktvpokerlib::CKtvPokerLibHelpersCollection::FormatTournamentTimeDuration(nSeconds, "h", "m", strOut);
        return std::string(strOut.c_str());
    };
    auto date = [](int64_t llTime) {
        return std::string(ktvpokerlib::CKtvPokerLibHelpersCollection::FormatTimestampWithMonthAbbrev(
                               static_cast<uint64_t>(llTime), nullptr, 0, 0, Localizer())
                               .c_str());
    };
    auto at = [](int64_t llSeconds) { return std::to_string(NOON + llSeconds); };
    struct SCase {
        std::string strRecord;
        std::string strLabel, strValue;
    };
    // Times are relative to NOON, which is the current time here. A near start or registration
    // opening is counted down and a far one is given as a date: 1800 seconds against 7200 for the
    // start, 600 against 4000 for the registration. A registration still to open goes before the
    // start; one opened 60 seconds ago is ignored. An ended tournament ran for -60 - (-600) = 540
    // seconds, and without its end time the value is empty. Late registration still counts at 0
    // seconds left and gives way to the running time at -1.
    const std::vector<SCase> cases = {
        {R"({"time": )" + at(1800) + "}", "Starts in", duration(1800)},
        {R"({"time": )" + at(7200) + "}", "Starts", date(NOON + 7200)},
        {R"({"time": )" + at(7200) + R"(, "registrationOpens": )" + at(600) + "}", "Reg opens in", duration(600)},
        {R"({"time": )" + at(7200) + R"(, "registrationOpens": )" + at(4000) + "}", "Reg opens", date(NOON + 4000)},
        {R"({"time": )" + at(1800) + R"(, "registrationOpens": )" + at(-60) + "}", "Starts in", duration(1800)},
        {R"({"time": )" + at(-600) + R"(, "tournamentStatus": "ENDED", "tournamentEnded": )" + at(-60) + "}",
         "Ran for", duration(540)},
        {R"({"time": )" + at(-600) + R"(, "tournamentStatus": "ENDED"})", "Ran for", ""},
        {R"({"time": )" + at(-600) + R"(, "registrationCloses": )" + at(300) + "}", "Late reg ends", duration(300)},
        {R"({"time": )" + at(-600) + R"(, "registrationCloses": )" + at(0) + "}", "Late reg ends", duration(0)},
        {R"({"time": )" + at(-600) + R"(, "registrationCloses": )" + at(-1) + "}", "Running for", duration(600)},
        {R"({"tname": "no time"})", "untouched", "untouched"},
    };
    for (const SCase& c : cases) {
        // The marker text shows that a record without a time leaves both strings as the caller
        // passed them, rather than emptying them.
        TKtvString<char> strLabel = "untouched";
        TKtvString<char> strValue = "untouched";
        Provider().GetTournamentStatusData(ktvpokertest::CViewHarnessModule::DefinitionValue(c.strRecord), strLabel,
                                           strValue);
        EXPECT_EQ(std::string(strLabel.c_str()), c.strLabel) << c.strRecord;
        EXPECT_EQ(std::string(strValue.c_str()), c.strValue) << c.strRecord;
    }
    // The row: name, label and value, and the close button naming its tournament.
    ASSERT_TRUE(m_spView->Show(true));
    Push(105, R"("time": )" + at(1800));
    Open(105);
    const auto spRow = Provider().GetDisplayObject(0, nullptr);
    EXPECT_EQ(Shown(spRow, VisitedProvider::TEXT_TOUR_NAME), "Tour105");
    EXPECT_EQ(Shown(spRow, VisitedProvider::TEXT_TOUR_STATUS), "Starts in " + duration(1800));
    EXPECT_EQ(ColorOf(spRow, VisitedProvider::TEXT_TOUR_NAME), COLOR_SELECTED);
    EXPECT_EQ(spRow->GetChildAt(VisitedProvider::BUTTON_CLOSE)->GetTag().GetFromMap("tournamentId")->AsUInt64(), 105u);
}

TEST_F(VisitedTournamentsViewTest, ALostConnectionEmptiesTheListAlsoWhileHidden)
{
    ASSERT_TRUE(m_spView->Show(true));
    OpenAll({101, 102});
    ASSERT_TRUE(m_spView->Show(false));
    EXPECT_FALSE(m_spView->Show(false));
    EXPECT_FALSE(m_spTree->GetVisible());
    // The message is acted on although the answer is -1, so the return value does not tell whether
    // the view used it.
    EXPECT_EQ(m_spView->OnMessage(nullptr, View::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant()), -1);
    EXPECT_EQ(Listed(), IdList{});
    EXPECT_EQ(Provider().GetSelectedRow(), -1);
    // The settings' time zone, in minutes, is kept in seconds.
    ASSERT_TRUE(m_spView->Show(true));
    CKtvVariant settings(CKtvVariant::VariantMap{});
    settings.AddToMap("timeZoneOffset", 120);
    EXPECT_EQ(m_spView->OnMessage(nullptr, View::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, settings), -1);
    EXPECT_EQ(m_spView->GetTimeZoneOffset(), 7200);
}

TEST_F(VisitedTournamentsViewTest, CreateNeedsAContainerOnAStageAndTheDefinitions)
{
    View view;
    CKtvObject empty;
    EXPECT_FALSE(view.Create(m_spTree, &empty));
    EXPECT_FALSE(view.Create(nullptr, &m_definitions));
    EXPECT_FALSE(view.Create(m_spTree, nullptr));
    // After a failed Create the view refuses to be shown, and a disconnect message must still be
    // answered without a stage or a list.
    EXPECT_FALSE(view.Show(true));
    EXPECT_EQ(view.OnMessage(nullptr, View::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant()), -1);
}

} // namespace
} // namespace ktvclienttest
