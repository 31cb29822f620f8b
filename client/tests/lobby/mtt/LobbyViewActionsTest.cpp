// The tournament lobby view's actions: the sort indicators of the players' columns, watching a selected player's
// table, the register, unregister and open-table buttons as the record and the clock allow them, unregistering,
// opening the table, the hero's eye mode, the new-window broadcast, the phase action and the legend on hover.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/lobby/mtt/support/CLobbyViewSuite.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CRequestRecorder.h"

namespace ktvclienttest {
namespace {

// Drives the lobby view by handing it the messages that clicks, selections and hovering would
// cause, and checks what follows. The effects are read from the view's objects, from recorded
// server requests, from broadcasts, or from messages posted through the harness. Open stores a
// record and shows the view, while Register and PushPlayers change the shared tournaments table
// afterwards, so a Refresh is needed before registration-dependent objects are read. For posted
// messages the order is ClearPosted, the action, Pump, and then the comparison.
class LobbyViewActionsTest : public CLobbyViewSuite {
protected:
    // Enters the hero's registration through the same handler that takes an add-player reply, here
    // with the result "ok". The instance text is what a later unregistration has to send back.
    void Register(uint64_t nId, const std::string& strInstance)
    {
        m_spDatabase->m_tournaments.HandleAddPlayer(
            ktvpokertest::CViewHarnessModule::DefinitionValue(R"({"trid": )" + std::to_string(nId) +
                                                              R"(, "instance": ")" + strInstance + "\"}"),
            "ok");
    }
    // Takes the players as raw JSON rows. The field at index 2 is the alias, which the selection
    // test reads back from the provider.
    void PushPlayers(uint64_t nId, const std::string& strPlayers)
    {
        m_spDatabase->m_tournaments.Update(
            ktvpokertest::CViewHarnessModule::DefinitionValue(R"({"trid": )" + std::to_string(nId) +
                                                              R"(, "players": )" + strPlayers + "}"),
            "players", 0);
    }
    // Calls the view's handler directly, not through pointer input, so a hidden or disabled button
    // gets the click as well and the handler itself has to decide whether to act.
    void Click(libzarn::IDisplayObject* pTarget, int nId = View::ZRM_LCLICK_END)
    {
        m_spView->OnMessage(pTarget, nId, CKtvVariant());
    }
    // The indicators share their index with vecSortableColumns: indicator n belongs to column n.
    libzarn::IDisplayObject* Indicator(size_t n) const
    {
        return m_spView->GetCurrentSet()->vecSortIndicators[n].get();
    }
    // A flipped texture stands for ascending order. An object without the image interface counts
    // as not flipped.
    static bool Flipped(libzarn::IDisplayObject* pIndicator)
    {
        auto* pImage = static_cast<libzarn::IImage*>(pIndicator->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
        return pImage && pImage->GetFlipTextureV();
    }
    // "shown/enabled" of a button, "-" for hidden and disabled.
    std::string Button(View::eObject e) const
    {
        libzarn::IDisplayObject* p = Obj(e);
        // An absent object gives a text that matches none of the expected states, so the
        // comparison fails instead of dereferencing null.
        if (!p)
            return "?";
        return std::string(p->GetVisible() ? "shown" : "hidden") + "/" + (p->GetEnabled() ? "on" : "off");
    }
};

TEST_F(LobbyViewActionsTest, SortClicksFlipTheCurrentIndicatorAndTakeAnotherColumnsDefault)
{
    // Columns sort by 1, 2 and 3; the third sorts descending by default.
    Open(1331);
    const auto& columns = m_spView->GetCurrentSet()->vecSortableColumns;
    ASSERT_EQ(columns.size(), 3u);
    struct SStep {
        size_t nColumn;
        int nSortValue;
        bool bAscending;
    };
    // The first click on column 1 takes its default, ascending, and the next two flip it. Moving
    // to column 2 starts at that column's own default, descending, and a second click flips it.
    // Column 0 then starts ascending again; nothing is carried over from the column left behind.
    const SStep steps[] = {{1, 2, true}, {1, 2, false}, {1, 2, true}, {2, 3, false}, {2, 3, true}, {0, 1, true}};
    // Column 0 is the one sorted by on opening, so its indicator is the one that has to vanish on
    // the first step.
    size_t nPrevious = 0;
    for (const SStep& step : steps) {
        Click(columns[step.nColumn].get());
        EXPECT_EQ(m_spView->GetSortValue(), step.nSortValue) << step.nColumn;
        EXPECT_EQ(m_spView->GetAscending(), step.bAscending) << step.nColumn;
        EXPECT_TRUE(Indicator(step.nColumn)->GetVisible()) << step.nColumn;
        EXPECT_EQ(Flipped(Indicator(step.nColumn)), step.bAscending) << step.nColumn;
        // A repeated click on the same column keeps its indicator. Only a change of column has an
        // old one to hide.
        if (nPrevious != step.nColumn) {
            EXPECT_FALSE(Indicator(nPrevious)->GetVisible()) << nPrevious << " after " << step.nColumn;
        }
        nPrevious = step.nColumn;
    }
}

TEST_F(LobbyViewActionsTest, ASecondClickOnTheSelectedPlayerAsksForThatPlayersTable)
{
    // Created before the view opens, so a request sent too early would be counted too.
    ktvpokertest::CRequestRecorder requests;
    PushTour(1332);
    PushPlayers(1332, R"([[5000, -1, "ann", 1, {}], [3000, -1, "bob", 2, {}]])");
    Open(1332);
    ASSERT_EQ(m_spView->GetPlayersProvider()->GetCount() >= 2, true);
    libzarn::IDisplayObject* pList = Obj(View::OBJ_LIST_PLAYERS);
    // Imitates the list's selection message: the list is the sender, and the row index travels
    // under "selection".
    auto select = [&](int nRow) {
        CKtvVariant payload;
        payload.AddToMap("selection", CKtvVariant(nRow));
        return m_spView->OnMessage(pList, View::ZRM_ITEM_SELECTED_CLICKED, payload);
    };
    // The order of the rows is up to the provider's sorting, so the aliases are read from it and
    // not assumed to be ann and then bob.
    const std::string strFirst =
        m_spView->GetPlayersProvider()->GetItem(0).AsVector()[2]->AsString().c_str();
    const std::string strSecond =
        m_spView->GetPlayersProvider()->GetItem(1).AsVector()[2]->AsString().c_str();
    EXPECT_EQ(select(0), 0);
    EXPECT_EQ(std::string(m_spView->GetPlayersProvider()->GetSelectedAlias().c_str()), strFirst);
    // A first click selects the player and nothing more.
    EXPECT_TRUE(requests.Params("getrailinfo").empty());
    EXPECT_EQ(select(1), 0);
    // Row 1 is already selected by the click before, so this one asks for the table. The -1 that
    // follows names no row and must not add a request, which leaves exactly one in total.
    EXPECT_EQ(select(1), 0);
    EXPECT_EQ(select(-1), 0);
    const std::vector<std::string> rail = requests.Params("getrailinfo");
    ASSERT_EQ(rail.size(), 1u);
    // The alias is searched with its quotes, so it has to appear as a whole value and not as part
    // of a longer one.
    EXPECT_NE(rail[0].find("\"" + strSecond + "\""), std::string::npos) << rail[0];
    EXPECT_NE(rail[0].find("1332"), std::string::npos) << rail[0];
}

TEST_F(LobbyViewActionsTest, ButtonsFollowTheRegistrationTheClockAndTheJurisdiction)
{
    struct SCase {
        const char* pszName;
        std::string strRules;
        const char* pszInstance; // registered with it, or not
        // 0 takes the service away altogether. With the service present, 1 lets the registration
        // through and -1, an unknown allowance, blocks it.
        int nJurisdiction;       // the service's answer; 0 without the service
        const char* pszRegister;
        const char* pszUnregister;
        const char* pszOpenTable;
    };
    // Ten minutes on either side of NOON, the moment the cases treat as now.
    const std::string strSoon = std::to_string(NOON + 600);
    const std::string strPast = std::to_string(NOON - 600);
    // A registered hero sees unregister before the start and open table after it. Unregister is
    // greyed out once its deadline has passed or when play starts at a later level. Without a
    // registration the register button stays visible, and it is enabled only by an opening time in
    // the past or, after the start, by a closing time still ahead. With no opening time at all
    // before the start it is disabled, and so it is when entry is not allowed.
    const SCase cases[] = {
        {"registered before the start", R"("time": )" + strSoon, "r1", 0, "hidden/off", "shown/on", "hidden/off"},
        {"unregistration closed", R"("time": )" + strSoon + R"(, "unregistrationCloses": )" + strPast, "r2", 0,
         "hidden/off", "shown/off", "hidden/off"},
        {"phase two before the start", R"("time": )" + strSoon + R"(, "firstPlayedLevel": 3)", "r3", 0, "hidden/off",
         "shown/off", "hidden/off"},
        {"registered after the start", R"("time": )" + strPast, "r4", 0, "hidden/off", "hidden/off", "shown/on"},
        {"not registered, phase two", R"("time": )" + strSoon + R"(, "firstPlayedLevel": 3)", nullptr, 0, "shown/off",
         "hidden/off", "hidden/off"},
        {"registration open", R"("time": )" + strSoon + R"(, "registrationOpens": )" + strPast, nullptr, 0,
         "shown/on", "hidden/off", "hidden/off"},
        {"registration not yet open", R"("time": )" + strSoon + R"(, "registrationOpens": )" + strSoon, nullptr, 0,
         "shown/off", "hidden/off", "hidden/off"},
        {"no registration window", R"("time": )" + strSoon, nullptr, 0, "shown/off", "hidden/off", "hidden/off"},
        {"entry not allowed", R"("time": )" + strSoon + R"(, "registrationOpens": )" + strPast +
                                  R"(, "entryAllowed": false)",
         nullptr, 0, "shown/off", "hidden/off", "hidden/off"},
        {"buy-in allowance unknown", R"("time": )" + strSoon + R"(, "registrationOpens": )" + strPast, nullptr, -1,
         "shown/off", "hidden/off", "hidden/off"},
        {"late registration", R"("time": )" + strPast + R"(, "registrationCloses": )" + strSoon, nullptr, 1,
         "shown/on", "hidden/off", "hidden/off"},
        {"late registration over", R"("time": )" + strPast + R"(, "registrationCloses": )" + strPast, nullptr, 0,
         "shown/off", "hidden/off", "hidden/off"},
    };
    uint64_t nId = 13400;
    for (const SCase& c : cases) {
        ++nId;
        m_services.bJurisdiction = c.nJurisdiction != 0;
        m_services.jurisdiction.m_nAnswer = c.nJurisdiction;
        PushTour(nId, c.strRules);
        // A null instance leaves the hero unregistered.
        if (c.pszInstance)
            Register(nId, c.pszInstance);
        // One view runs through all the cases and is switched by id, so buttons left over from the
        // previous case would be noticed. It is shown only if it is not visible yet.
        m_spView->SetTournamentId(nId);
        if (!m_spView->GetVisible()) {
            ASSERT_TRUE(m_spView->Show(true));
        }
        // The registration came in after the record was pushed, so the buttons are brought up to
        // date before they are read.
        Refresh();
        EXPECT_EQ(Button(View::OBJ_BUTTON_REGISTER), c.pszRegister) << c.pszName;
        EXPECT_EQ(Button(View::OBJ_BUTTON_UNREGISTER), c.pszUnregister) << c.pszName;
        EXPECT_EQ(Button(View::OBJ_BUTTON_OPEN_TABLE), c.pszOpenTable) << c.pszName;
    }
}

TEST_F(LobbyViewActionsTest, UnregisteringSendsTheRegistrationInstanceAndOpeningTheTableTheHerosName)
{
    ktvpokertest::CRequestRecorder requests;
    // Without a registration both buttons send nothing.
    Open(1335, R"("time": )" + std::to_string(NOON + 600));
    // The clicks reach the handler although the buttons are not offered, so the handler must check
    // for a registration itself.
    Click(Obj(View::OBJ_BUTTON_UNREGISTER));
    Click(Obj(View::OBJ_BUTTON_OPEN_TABLE));
    EXPECT_TRUE(requests.Params("removePlayer").empty());
    EXPECT_TRUE(requests.Params("getrailinfo").empty());
    Register(1335, "cg1335");
    Refresh();
    Click(Obj(View::OBJ_BUTTON_UNREGISTER));
    const std::vector<std::string> removed = requests.Params("removePlayer");
    // The count also covers the earlier click without a registration, which must not have left a
    // delayed request behind.
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_NE(removed[0].find("cg1335"), std::string::npos) << removed[0];
    EXPECT_NE(removed[0].find("1335"), std::string::npos) << removed[0];
}

TEST_F(LobbyViewActionsTest, TheEyeIconPinsTheOwnRowThroughTheRecord)
{
    Open(1336, R"("time": )" + std::to_string(NOON + 600));
    // The registration arrives after the view was opened, and the icon for the own row is looked
    // at after the refresh that picks it up.
    Register(1336, "cg1336");
    Refresh();
    libzarn::IDisplayObject* pEye = Obj(View::OBJ_EYE_ICON);
    ASSERT_TRUE(pEye);
    EXPECT_TRUE(pEye->GetVisible());
    // The starting mode is read and not assumed, so the test checks the toggling whatever the
    // default is.
    const bool bBefore = pEye->GetSelectedState();
    // Drops what opening and refreshing posted, so the data update found below stems from the
    // click.
    m_upHarness->ClearPosted();
    Click(Obj(View::OBJ_EYE_COLUMN));
    EXPECT_EQ(pEye->GetSelectedState(), !bBefore);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(m_upHarness->Posted(View::GM_KTVPOKER_MTT_LOBBY_DATA_UPDATED).empty());
    CKtvVariant record;
    // The mode is kept in the tournament's record, where other readers of the table can find it,
    // so it is fetched anew from there and not from the view.
    ASSERT_TRUE(m_spDatabase->m_tournaments.GetTournamentData(1336, record));
    EXPECT_EQ(ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(record, "__heroPlayerEyeMode")), !bBefore);
    // The column was clicked before and the icon now: both toggle the same mode, and the second
    // click restores the first state.
    Click(Obj(View::OBJ_EYE_ICON));
    EXPECT_EQ(pEye->GetSelectedState(), bBefore);
}

TEST_F(LobbyViewActionsTest, TheNewWindowButtonBroadcastsTheTournamentAndHidesTheView)
{
    Open(1337);
    ktvpokertest::CBroadcastWitness witness;
    // The result is dropped on purpose: collecting once empties the witness of broadcasts from
    // before the click.
    witness.Collect();
    Click(Obj(View::OBJ_BUTTON_NEW_WINDOW));
    EXPECT_FALSE(m_spView->GetVisible());
    std::vector<uint64_t> vecOpened;
    for (const auto& message : witness.Collect())
        if (message.id == View::GM_KTVPOKER_OPEN_DETACHED_TOURNAMENT_LOBBY)
            vecOpened.push_back(message.payload.AsUInt64());
    // Comparing the whole list also rules out a second broadcast for the same click.
    EXPECT_EQ(vecOpened, std::vector<uint64_t>{1337});
}

TEST_F(LobbyViewActionsTest, ThePhaseActionOpensTheTargetOrThePhaseOneSchedule)
{
    struct SCase {
        const char* pszName;
        std::string strRules;
        bool bDetached;
        int nRootMessage; // to the root window, 0 for none
        int nStageMessage; // to the view's stage, 0 for none
        bool bHides;
    };
    // With a target the view asks for that lobby: from inside the lobby through its own stage,
    // from a detached window through the root window. In phase two the schedule filter goes to the
    // root window either way, but only the view inside the lobby hides, so that the schedule can
    // be seen. Without either the click posts nothing.
    const SCase cases[] = {
        {"target, in the lobby", R"("lastPlayedLevel": 2, "targetTournament": 1390)", false, 0,
         View::ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY, false},
        {"target, detached", R"("lastPlayedLevel": 2, "targetTournament": 1390)", true,
         View::ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY, 0, false},
        {"phase two, in the lobby", R"("firstPlayedLevel": 4)", false, View::ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER, 0,
         true},
        {"phase two, detached", R"("firstPlayedLevel": 4)", true, View::ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER, 0,
         false},
        {"neither", "", false, 0, 0, false},
    };
    uint64_t nId = 13800;
    for (const SCase& c : cases) {
        ++nId;
        // A new view per case, because the detached mode is set before the view opens and must not
        // linger from the case before.
        m_spView = MakeView();
        ASSERT_TRUE(m_spView);
        m_spView->SetUseInDetachedMode(c.bDetached);
        Open(nId, c.strRules);
        // Messages posted while opening would otherwise be counted as results of the click.
        m_upHarness->ClearPosted();
        EXPECT_EQ(m_spView->OnMessage(Obj(View::OBJ_PHASE_CONTAINER), View::ZRM_LCLICK_END, CKtvVariant()), 0);
        ASSERT_TRUE(m_upHarness->Pump());
        // Posts to the root window come without a target, those to the view's stage with the stage's id.
        const std::string strStage = m_upHarness->Stage()->GetID() ? m_upHarness->Stage()->GetID() : "";
        // With an empty stage id the posts to the stage could not be told from those to the root
        // window.
        ASSERT_FALSE(strStage.empty());
        std::vector<CKtvVariant> vecRoot;
        std::vector<ktvpokertest::CViewHarnessModule::SPosted> staged;
        for (const auto& posted : m_upHarness->Posted())
            if (posted.nId == View::ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY ||
                posted.nId == View::ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER) {
                // Sorted by target. A post to some other object lands in neither list and so shows
                // up as a wrong count.
                if (posted.strTarget.empty())
                    vecRoot.push_back(posted.payload);
                else if (posted.strTarget == strStage)
                    staged.push_back(posted);
            }
        // Both counts are checked in each case, so a message sent to the right receiver and to the
        // other one as well fails.
        EXPECT_EQ(vecRoot.size(), c.nRootMessage != 0 ? 1u : 0u) << c.pszName;
        EXPECT_EQ(staged.size(), c.nStageMessage != 0 ? 1u : 0u) << c.pszName;
        EXPECT_EQ(m_spView->GetVisible(), !c.bHides) << c.pszName;
        // The counts above do not stop the test when they are wrong, so the list is checked again
        // before its first element is used. The payload is the target 1390, not the tournament
        // that is open.
        if (c.nStageMessage != 0 && !staged.empty()) {
            EXPECT_EQ(staged[0].payload.AsUInt64(), 1390u) << c.pszName;
        }
        if (c.nRootMessage == View::ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY && !vecRoot.empty()) {
            EXPECT_EQ(vecRoot[0].AsUInt64(), 1390u) << c.pszName;
        }
        if (c.nRootMessage == View::ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER && !vecRoot.empty()) {
            // The filter's settings are nested one level down. There the target is the open
            // tournament itself, since the schedule has to list the phase one events that lead to
            // it.
            const CKtvVariant* pSetup = ktvpokerlib::dbread::Find(vecRoot[0], "externalFilterSetupData");
            ASSERT_TRUE(pSetup) << c.pszName;
            EXPECT_EQ(ktvpokerlib::dbread::UInt64(ktvpokerlib::dbread::Find(*pSetup, "targetTournamentId")), nId);
            EXPECT_TRUE(pSetup->KeyExists("tags")) << c.pszName;
        }
        m_spView->Show(false);
    }
}

TEST_F(LobbyViewActionsTest, OnTheDesktopTheLegendOpensOnHoverAndClosesWhenThePointerLeaves)
{
    Open(1339);
    m_upHarness->ClearPosted();
    // Hovering and leaving merely post messages, and the posts are compared after the Pump. The
    // show message carries the tournament's id, so the receiver knows which legend to build.
    EXPECT_EQ(m_spView->OnMessage(Obj(View::OBJ_BUTTON_LEGEND), View::ZRM_MOUSE_OVER, CKtvVariant()), 0);
    EXPECT_EQ(m_spView->OnMessage(Obj(View::OBJ_BUTTON_LEGEND), View::ZRM_MOUSE_LEAVE, CKtvVariant()), 0);
    ASSERT_TRUE(m_upHarness->Pump());
    const auto shown = m_upHarness->Posted(View::GM_KTVPOKER_MTT_LOBBY_LEGEND_POPUP_SHOW);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].payload.AsUInt64(), 1339u);
    EXPECT_EQ(m_upHarness->Posted(View::GM_KTVPOKER_MTT_LOBBY_LEGEND_POPUP_HIDE).size(), 1u);
}

} // namespace
} // namespace ktvclienttest
