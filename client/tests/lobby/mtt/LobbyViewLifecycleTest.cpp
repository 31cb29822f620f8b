// The tournament lobby view's lifecycle: showing needs a tournament, switching tournaments gives back exactly the
// old subscriptions and never shows the old copy, two views of one tournament keep each other's subscriptions,
// the refresh a showing asks for, a record arriving after the showing, the debounced refresh, the blinds row, the
// players sort kept per tournament and the picture's texture id.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/lobby/mtt/support/CLobbyViewSuite.h"

namespace ktvclienttest {
namespace {

// The fixture adds nothing to the suite and only gives these tests their own name. The tests drive
// m_spView through SetTournamentId, Show and OnMessage, put records into the table with PushTour,
// run posted messages with the harness's Pump and read the subscriptions from m_services.monitor.
class LobbyViewLifecycleTest : public CLobbyViewSuite {};

TEST_F(LobbyViewLifecycleTest, ShowingNeedsATournamentAndAnnouncesIt)
{
    // Without a tournament id the view refuses to show. Show returns whether the visibility
    // changed, so hiding a view that is already hidden gives false as well.
    EXPECT_FALSE(m_spView->Show(true));
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_FALSE(m_spView->Show(false));
    PushTour(101);
    m_spView->SetTournamentId(101);
    // Choosing a tournament while hidden subscribes to nothing. The count goes from 0 to 1 with
    // the first successful show, and the repeated Show(true) must not add a second subscription
    // that a single hide would leave behind.
    EXPECT_EQ(m_services.monitor.Count(101), 0);
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_FALSE(m_spView->Show(true));
    EXPECT_TRUE(m_spTree->GetVisible());
    EXPECT_EQ(m_services.monitor.Count(101), 1);
    // Detached mode is taken only while hidden.
    m_spView->SetUseInDetachedMode(true);
    EXPECT_FALSE(m_spView->IsDetached());
    ASSERT_TRUE(m_spView->Show(false));
    ASSERT_TRUE(m_upHarness->Pump());
    // Two shows and one hide were refused above, so exactly one message of each kind proves that
    // refused calls announce nothing.
    const auto shown = m_upHarness->Posted(View::GM_KTVPOKER_MTT_LOBBY_VIEW_SHOWN);
    const auto hidden = m_upHarness->Posted(View::GM_KTVPOKER_MTT_LOBBY_VIEW_HIDDEN);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].payload.AsUInt64(), 101u);
    ASSERT_EQ(hidden.size(), 1u);
    // Hiding also resets the view: the id goes back to 0 and the data store stops being a map. The
    // tournament therefore has to be set again before the next show.
    EXPECT_EQ(hidden[0].payload.AsUInt64(), 0u);
    EXPECT_EQ(m_spView->GetTournamentId(), 0u);
    EXPECT_TRUE(m_spView->GetDataStore().GetType() != CKtvVariant::Type::MAP);
    EXPECT_EQ(m_services.monitor.Unbalanced(), std::vector<uint64_t>{});
    m_spView->SetUseInDetachedMode(true);
    EXPECT_TRUE(m_spView->IsDetached());
}

TEST_F(LobbyViewLifecycleTest, SwitchingTournamentsReleasesTheOldOneAndNeverShowsItsCopy)
{
    struct SCase {
        const char* pszWhat;
        bool bPushB;
        bool bVisibleAfter;
    };
    // The table's knowledge of the second tournament decides the outcome. If its record is there,
    // the visible view stays open and subscribes to it; if not, the view hides itself and
    // subscribes to nothing.
    const std::vector<SCase> cases = {
        {"to a known tournament", true, true},
        {"to a tournament the table does not know", false, false},
    };
    uint64_t nId = 200;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Both ids are new in each round, 201 and 202 and then 203 and 204, so a record or a
        // subscription of one case can't influence the other.
        const uint64_t nA = ++nId, nB = ++nId;
        Open(nA, R"("tournamentStatus": "RUNNING", "playersleft": 10, "level": 3)");
        // The first tournament's name has to be on screen before the switch, or its absence
        // afterwards would prove nothing.
        ASSERT_EQ(TextOf(View::OBJ_TOUR_NAME), "Tour" + std::to_string(nA));
        if (c.bPushB)
            PushTour(nB);
        m_spView->SetTournamentId(nB);
        // The messages posted so far are handled before the checks, so a late refresh that still
        // brought the first tournament's data would be caught.
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_EQ(m_services.monitor.Count(nA), 0);
        EXPECT_EQ(m_spView->GetVisible(), c.bVisibleAfter);
        EXPECT_EQ(m_services.monitor.Count(nB), c.bVisibleAfter ? 1 : 0);
        // Nothing of the first tournament stays under the second's id.
        const CKtvVariant* pName = m_spView->GetDataStore().GetType() == CKtvVariant::Type::MAP
                                       ? ktvpokerlib::dbread::Find(m_spView->GetDataStore(), "tname")
                                       : nullptr;
        // A store that is no map, or has no "tname", counts as an empty name. That is the expected
        // state when the view has hidden itself.
        EXPECT_EQ(pName ? std::string(ktvpokerlib::dbread::String(pName).c_str()) : std::string(),
                  c.bVisibleAfter ? "Tour" + std::to_string(nB) : "");
        EXPECT_NE(TextOf(View::OBJ_TOUR_NAME), "Tour" + std::to_string(nA));
        // The first record had 10 players left and the second gives no such number, so a 10 in
        // this text could only be a leftover.
        EXPECT_EQ(TextOf(View::OBJ_RANK), "-");
        m_spView->Show(false);
        EXPECT_EQ(m_services.monitor.Unbalanced(), std::vector<uint64_t>{});
        m_spView->SetTournamentId(0);
    }
}

// Hidden and shown again on another tournament, the view shows nothing of the first one's data panel before the
// second one's first refresh.
TEST_F(LobbyViewLifecycleTest, HiddenAndShownOnAnotherTournamentKeepsNoneOfTheFirstOnesData)
{
    const View::eObject texts[] = {View::OBJ_PLAYERS_MIN_MAX, View::OBJ_SEATS,         View::OBJ_RANK,
                                   View::OBJ_CURRENT_LEVEL,   View::OBJ_TABLES_COUNT,  View::OBJ_CHIPS_IN_PLAY,
                                   View::OBJ_CURRENT_BLINDS,  View::OBJ_STARTING_STACK};
    // Gives the raw text of an object. An object that is no text field gives "?", which fails the
    // comparison with the empty text at the end instead of passing as an empty field.
    const auto fnText = [this](View::eObject e) {
        libzarn::ITextField* pText = ktvpokerlib::viewlookups::AsText(Obj(e));
        return pText ? std::string(pText->GetText().c_str()) : std::string("?");
    };
    // The record carries enough fields to fill all eight texts. The loop after the refresh makes
    // sure of that, since a field that was empty from the start would pass the final check without
    // testing anything.
    Open(231, R"("tournamentStatus": "RUNNING", "playersleft": 10, "count": 12, "level": 3, "seats": 6,
        "maximumPlayers": 50, "stack": 5000, "tablecount": 2, "chipsinplay": 60000, "sb": 10, "bb": 20)");
    Refresh();
    for (View::eObject e : texts)
        ASSERT_NE(fnText(e), "") << View::ObjectSuffix(e) << " is filled by the first tournament";
    ASSERT_TRUE(m_spView->Show(false));
    PushTour(232);
    m_spView->SetTournamentId(232);
    // No pump may come between this show and the loop below. It would deliver the refresh that
    // showing posts, and the texts would no longer be those from before it.
    ASSERT_TRUE(m_spView->Show(true));
    for (View::eObject e : texts)
        EXPECT_EQ(fnText(e), "") << View::ObjectSuffix(e);
}

TEST_F(LobbyViewLifecycleTest, TwoViewsOfOneTournamentKeepEachOthersSubscriptions)
{
    // Both views subscribe through the same monitor, so its counts show whether one view gives
    // back more than it took.
    m_spOther = MakeView();
    ASSERT_TRUE(m_spOther);
    PushTour(301);
    PushTour(302);
    m_spOther->SetTournamentId(301);
    ASSERT_TRUE(m_spOther->Show(true));
    // Every show, hide and switch of the first view, including one to a tournament that is missing.
    m_spView->SetTournamentId(301);
    ASSERT_TRUE(m_spView->Show(true));
    // Subscriptions are counted per view, so two visible views of one tournament make 2.
    EXPECT_EQ(m_services.monitor.Count(301), 2);
    // No record of 399 was pushed. The first view gives back its own subscription to 301, hides,
    // and leaves the other view's single one in place.
    m_spView->SetTournamentId(399);
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_EQ(m_services.monitor.Count(301), 1);
    EXPECT_EQ(m_services.monitor.Count(399), 0);
    // The view is shown on 302, switched to 301 while visible and then cleared with 0, which hides
    // it. The count for 301 should go from 1 to 2 and back to 1, and the one for 302 from 1 to 0.
    m_spView->SetTournamentId(302);
    ASSERT_TRUE(m_spView->Show(true));
    m_spView->SetTournamentId(301);
    m_spView->SetTournamentId(0);
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_EQ(m_services.monitor.Count(301), 1);
    EXPECT_EQ(m_services.monitor.Count(302), 0);
    EXPECT_EQ(m_spOther->GetSubscribedTournamentId(), 301u);
    m_spOther->Show(false);
    EXPECT_EQ(m_services.monitor.Unbalanced(), std::vector<uint64_t>{});
}

TEST_F(LobbyViewLifecycleTest, UpdatesAreCoalescedIntoOneRefreshWithoutStarvingAStream)
{
    Open(401, R"("tournamentStatus": "RUNNING", "playersleft": 50)");
    libzarn::IDisplayObject* pRoot = Obj(View::OBJ_ROOT);
    ASSERT_TRUE(pRoot);
    const CKtvVariant id(static_cast<unsigned long long>(401));
    const CKtvVariant other(static_cast<unsigned long long>(499));
    // The payload names the tournament that changed. An update for 499 must not start the timer of
    // a view that shows 401.
    m_spView->OnMessage(nullptr, View::ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED, other);
    EXPECT_EQ(pRoot->GetTimerSetValue(), 0);
    m_spView->OnMessage(nullptr, View::ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED, id);
    EXPECT_EQ(pRoot->GetTimerSetValue(), View::REFRESH_DEBOUNCE_MS);
    // Stands for the window having run for a while: later updates join it instead of starting it again.
    pRoot->SetTimer(0, false);
    // If each update started the window again, a stream with gaps shorter than the window would
    // put the refresh off without end. The timer value staying at 0 shows that none of the five
    // set it.
    for (int n = 0; n < 5; ++n)
        m_spView->OnMessage(nullptr, View::ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED, id);
    EXPECT_EQ(pRoot->GetTimerSetValue(), 0);
    // The showing's own refresh request handed on first.
    ASSERT_TRUE(m_upHarness->Pump());
    // The request posted by the showing is thrown away, so that the single message counted below
    // is the one from the timer tick.
    m_upHarness->ClearPosted();
    // The tick posts the refresh instead of doing it on the spot. The record pushed between the
    // tick and the pump, with 40 players left, is therefore the one displayed.
    EXPECT_EQ(m_spView->OnMessage(pRoot, View::ZRM_TIMER, CKtvVariant()), 0);
    PushTour(401, R"("tournamentStatus": "RUNNING", "playersleft": 40)");
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_upHarness->Posted(View::GM_KTVPOKER_MTT_LOBBY_DATA_UPDATED).size(), 1u);
    EXPECT_EQ(TextOf(View::OBJ_RANK), "40");
    // The next update after the tick opens a new window.
    m_spView->OnMessage(nullptr, View::ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED, id);
    EXPECT_EQ(pRoot->GetTimerSetValue(), View::REFRESH_DEBOUNCE_MS);
}

TEST_F(LobbyViewLifecycleTest, ShowingAsksForARefreshThatFillsTheDataPanelFromTheRecordAtHand)
{
    PushTour(411, R"("tournamentStatus": "RUNNING", "playersleft": 50)");
    m_spView->SetTournamentId(411);
    // The record was in the table before the show and no update is sent by hand, so the 50 can
    // only arrive through the request that showing posts.
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_NE(TextOf(View::OBJ_RANK), "50") << "showing itself leaves the panel to the refresh";
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_upHarness->Posted(View::GM_KTVPOKER_MTT_LOBBY_DATA_UPDATED).size(), 1u);
    EXPECT_EQ(TextOf(View::OBJ_RANK), "50") << "without waiting for the tournament's next change";
}

TEST_F(LobbyViewLifecycleTest, AViewShownBeforeItsTournamentsRecordFillsInWhenTheRecordComes)
{
    // A link can open the view before the table has the tournament: the record's first arrival brings the
    // static texts too, by either way the view hears of it; later updates leave them to the dynamic panel.
    struct SCase {
        const char* pszWhat;
        int nMessage;
    };
    const SCase cases[] = {{"the debounced refresh", View::GM_KTVPOKER_MTT_LOBBY_DATA_UPDATED},
                           {"a player added", View::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED}};
    uint64_t nId = 950;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ++nId;
        m_spView->SetTournamentId(nId);
        // Showing needs an id but no record, so this succeeds for a tournament the table doesn't
        // have yet. This differs from switching a visible view to an unknown tournament, which
        // hides it.
        ASSERT_TRUE(m_spView->Show(true));
        EXPECT_EQ(TextOf(View::OBJ_TOUR_NAME), "");
        PushTour(nId, R"("game": "HoldEm", "type": "NL")");
        // The refresh message carries no data, while the player message has to name its tournament
        // under "trid".
        const CKtvVariant payload = c.nMessage == View::GM_KTVPOKER_MTT_LOBBY_DATA_UPDATED
                                        ? CKtvVariant()
                                        : ktvpokertest::Json(("{\"trid\": " + std::to_string(nId) + "}").c_str());
        // The message is handed over directly and nothing is pumped in between, so the texts below
        // are credited to the message under test.
        m_spView->OnMessage(nullptr, c.nMessage, payload);
        EXPECT_EQ(TextOf(View::OBJ_TOUR_NAME), "Tour" + std::to_string(nId));
        // The record's "HoldEm" and "NL" become one line with the id, for example "Hold'em NL (ID
        // 951)" in the first round.
        EXPECT_EQ(TextOf(View::OBJ_GAME_TYPE), "Hold'em NL (ID " + std::to_string(nId) + ")");
        ASSERT_TRUE(m_spView->Show(false));
    }
}

TEST_F(LobbyViewLifecycleTest, TheBlindsListSelectsTheCurrentLevelsRow)
{
    struct SCase {
        const char* pszRecord;
        int nRow;
        bool bPhaseTwo;
    };
    // The row is the level less the first played level, which counts as 1 when the record has
    // none: 7 - 5 = 2, 7 - 1 = 6 and 1 - 1 = 0. The case with a first played level of 5 is also
    // the one that counts as phase two.
    const std::vector<SCase> cases = {
        {R"("firstPlayedLevel": 5, "level": 7)", 2, true},
        {R"("level": 7)", 6, false},
        {R"("level": 1)", 0, false},
    };
    uint64_t nId = 500;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszRecord);
        // The view isn't hidden between the cases, so from the second one on this opens a
        // tournament on a view that is already visible.
        Open(++nId, c.pszRecord);
        // A switch leaves the row to the first refresh.
        Refresh();
        ASSERT_TRUE(m_spView->GetBlindsProvider());
        EXPECT_EQ(m_spView->GetBlindsProvider()->GetSelectedRow(), c.nRow);
        EXPECT_EQ(m_spView->IsPhaseTwo(), c.bPhaseTwo);
    }
}

TEST_F(LobbyViewLifecycleTest, APhaseOneFlightNamesItsPhaseTwoTournament)
{
    // The target is pushed before the flight that points to it, so its record is at hand when the
    // flight's panel is refreshed.
    PushTour(602, R"("time": 1767300000)");
    Open(601, R"("lastPlayedLevel": 12, "targetTournament": 602)");
    // The link is known before the first refresh; the texts that describe it come with the
    // refresh.
    EXPECT_TRUE(m_spView->HasPhaseTwoTarget());
    Refresh();
    EXPECT_EQ(TextOf(View::OBJ_PHASE_CONTAINER), "+");
    EXPECT_EQ(TextOf(View::OBJ_PHASE_TEXT), "Open phase 2");
    EXPECT_EQ(TextOf(View::OBJ_ENDS_AFTER_LEVEL), "12");
    EXPECT_EQ(TextOf(View::OBJ_C_BOUNTY), "-");
    // A record without the level keeps no phase-two link.
    m_spView->SetTournamentId(603);
    // The target 602 does exist, so the missing "lastPlayedLevel" alone decides that there is no
    // link.
    PushTour(604, R"("targetTournament": 602)");
    m_spView->SetTournamentId(604);
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_FALSE(m_spView->HasPhaseTwoTarget());
}

TEST_F(LobbyViewLifecycleTest, ThePlayersSortIsKeptPerTournamentAcrossViews)
{
    Open(701);
    EXPECT_EQ(m_spView->GetSortValue(), 1);
    // The cache belongs to the class and not to a view. What is written here while one view shows
    // 701 is picked up later by a second view created afterwards.
    View::CacheSort(701, 3, true);
    View::CacheSort(702, 2, false);
    m_spView->Show(false);
    m_spOther = MakeView();
    ASSERT_TRUE(m_spOther);
    struct SCase {
        uint64_t nId;
        int nSortValue;
        bool bAscending;
    };
    // Column 2's tag sorts descending by default; column 1 keeps the cached direction.
    for (const SCase& c : {SCase{701, 3, false}, SCase{702, 2, false}}) {
        PushTour(c.nId);
        m_spOther->SetTournamentId(c.nId);
        ASSERT_TRUE(m_spOther->Show(true));
        // Columns count from 0 and sort values from 1, so value 3 is column 2. For 701 the cached
        // ascending direction gives way to that column's own descending one, while 702 gets back
        // value 2 and its cached descending.
        EXPECT_EQ(m_spOther->GetSortValue(), c.nSortValue) << c.nId;
        EXPECT_EQ(m_spOther->GetAscending(), c.bAscending) << c.nId;
        m_spOther->Show(false);
    }
    // With the cache emptied, 702 falls back to sort value 1, ascending, although the same view
    // showed it with value 2 just before.
    View::ResetViewCachedData();
    m_spOther->SetTournamentId(702);
    ASSERT_TRUE(m_spOther->Show(true));
    EXPECT_EQ(m_spOther->GetSortValue(), 1);
    EXPECT_TRUE(m_spOther->GetAscending());
}

TEST_F(LobbyViewLifecycleTest, ButtonsTabsAndSortColumnsAnswerClicks)
{
    Open(901);
    m_upHarness->ClearPosted();
    // The legend opens on the press itself and closes when the mouse leaves the button, whereas
    // the other buttons here act when the click ends.
    EXPECT_EQ(m_spView->OnMessage(Obj(View::OBJ_BUTTON_LEGEND), View::ZRM_LCLICK, CKtvVariant()), 0);
    EXPECT_EQ(m_spView->OnMessage(Obj(View::OBJ_BUTTON_LEGEND), View::ZRM_MOUSE_LEAVE, CKtvVariant()), 0);
    EXPECT_EQ(m_spView->OnMessage(Obj(View::OBJ_BUTTON_REGISTER), View::ZRM_LCLICK_END, CKtvVariant()), 0);
    ASSERT_TRUE(m_upHarness->Pump());
    const auto legend = m_upHarness->Posted(View::GM_KTVPOKER_MTT_LOBBY_LEGEND_POPUP_SHOW);
    ASSERT_EQ(legend.size(), 1u);
    EXPECT_EQ(legend[0].payload.AsUInt64(), 901u);
    EXPECT_EQ(m_upHarness->Posted(View::GM_KTVPOKER_MTT_LOBBY_LEGEND_POPUP_HIDE).size(), 1u);
    EXPECT_EQ(m_upHarness->Posted(View::ZRM_KTVPOKERLIB_MTT_REGISTRATION_POPUP_SHOW).size(), 1u);
    EXPECT_EQ(m_spView->OnMessage(Obj(View::OBJ_TAB_BUTTON_BLINDS), View::ZRM_LCLICK_END, CKtvVariant()), 0);
    // Choosing a tab shows its container and hides the one of the tab before it.
    EXPECT_EQ(m_spView->GetCurrentTab(), View::TAB_BLINDS);
    EXPECT_TRUE(Obj(View::OBJ_TAB_BLINDS)->GetVisible());
    EXPECT_FALSE(Obj(View::OBJ_TAB_PLAYERS)->GetVisible());
    // Without a progressive-knockout tournament the bounties tab shows nothing.
    m_spView->OnMessage(Obj(View::OBJ_TAB_BUTTON_BOUNTIES), View::ZRM_LCLICK_END, CKtvVariant());
    EXPECT_FALSE(Obj(View::OBJ_TAB_BOUNTIES)->GetVisible());
    // The second column, then again for the other direction; the tournament keeps it.
    const auto& columns = m_spView->GetCurrentSet()->vecSortableColumns;
    ASSERT_EQ(columns.size(), 3u);
    // The first click on this column selects it in ascending order, and a click on the column
    // already selected turns the direction round.
    m_spView->OnMessage(columns[1].get(), View::ZRM_LCLICK_END, CKtvVariant());
    EXPECT_EQ(m_spView->GetSortValue(), 2);
    EXPECT_TRUE(m_spView->GetAscending());
    m_spView->OnMessage(columns[1].get(), View::ZRM_LCLICK_END, CKtvVariant());
    EXPECT_FALSE(m_spView->GetAscending());
    std::pair<int, bool> cached;
    // The clicks write the choice to the shared cache, so another view of 901 would start with it.
    // The entry holds the state after the second click, value 2 descending.
    ASSERT_TRUE(View::GetCachedSort(901, cached));
    EXPECT_EQ(cached, (std::pair<int, bool>{2, false}));
    // The close button hides the view at once, without a pump, and gives back its subscription as
    // Show(false) does.
    EXPECT_EQ(m_spView->OnMessage(Obj(View::OBJ_BUTTON_CLOSE), View::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_EQ(m_services.monitor.Unbalanced(), std::vector<uint64_t>{});
}

TEST_F(LobbyViewLifecycleTest, PicturesOfOneFileNameUnderDifferentUrlsGetDifferentTextures)
{
    // With the file name alone as the key, the second logo would be drawn with the first one's
    // texture. The id has to differ by address, stay the same for the same address and still
    // contain the file name.
    const std::string strA = View::PictureTextureId("https://cdn.example/a/logo.png");
    const std::string strB = View::PictureTextureId("https://cdn.example/b/logo.png");
    EXPECT_NE(strA, strB);
    EXPECT_EQ(strA, View::PictureTextureId("https://cdn.example/a/logo.png"));
    EXPECT_NE(strA.find("logo.png"), std::string::npos);
    // Short addresses are not fetched.
    Open(801, R"("image": "https://a/b")");
    // For such an address no id is set and no loading starts, so the view isn't left waiting for a
    // picture.
    EXPECT_EQ(m_spView->GetPictureTextureId(), "");
    EXPECT_FALSE(m_spView->IsPictureLoading());
}

} // namespace
} // namespace ktvclienttest
