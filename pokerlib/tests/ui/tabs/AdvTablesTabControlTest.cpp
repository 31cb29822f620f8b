// The tables tab strip: the tabs in use through adds, removals, activation and the trailing special tabs, across
// stages of 8 and 6 slots; the cards of a table tab from its table state; the turn-to-act colour; the clicks and
// their messages; and refreshes from the message thread while another thread holds the stage.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/ui/tabs/support/CTabStripFixture.h"

using ktvpokertest::CASH;
using ktvpokertest::REPLAYER;
using ktvpokertest::SPECTATED;
using ktvpokertest::TOURNAMENT;
using Strs = std::vector<std::string>;

namespace {

// Drives the tab strip through the calls its owner would make and checks the result in two places:
// the strip's own list of tabs and the layout objects that show them. Tabs() turns the list into
// short names, where H is the home tab, R the restore tab, O the open-new tab, B a tab with both
// of those marks, and a star marks the active one. A tab's index in that list is also its slot
// number, so the second entry is drawn by tabsItem1. Clicks go in through Pointer and need a Pump
// before the posted messages can be read.
class AdvTablesTabControlTest : public ktvpokertest::CTabStripFixture {};

TEST_F(AdvTablesTabControlTest, TheTabsInUseFollowTheOwnersCalls)
{
    Bind();
    EXPECT_EQ(Tabs(), Strs{"H"}) << "the first binding makes the home tab";
    auto spA = Table(CASH, "a");
    auto spB = Table(CASH, "b");
    auto spC = Table(CASH, "c");
    EXPECT_TRUE(m_spStrip->AddPokerTableItem(spA.get(), true, false));
    EXPECT_TRUE(m_spStrip->AddPokerTableItem(spB.get(), false, false));
    EXPECT_TRUE(m_spStrip->AddPokerTableItem(spC.get(), false, false));
    // This repeated add asks for b to become active. The refusal must leave that undone too, so
    // the star in the list below stays on a.
    EXPECT_FALSE(m_spStrip->AddPokerTableItem(spB.get(), true, false)) << "a table has one tab";
    EXPECT_FALSE(m_spStrip->AddPokerTableItem(nullptr, true, false));
    EXPECT_EQ(Tabs(), (Strs{"H", "a*", "b", "c"}));
    // Home takes slot 0, so the third table lands in slot 3.
    EXPECT_TRUE(Visible("tabsItem3"));

    // The first removal finds the tab and reports true; the second finds nothing and must leave
    // the remaining tabs as they are.
    EXPECT_TRUE(m_spStrip->RemovePokerTableItem("b"));
    EXPECT_FALSE(m_spStrip->RemovePokerTableItem("b"));
    EXPECT_FALSE(m_spStrip->RemovePokerTableItem(""));
    EXPECT_EQ(Tabs(), (Strs{"H", "a*", "c"})) << "the later tabs move up in order";
    // Three tabs now fill slots 0 to 2, so the slot that c moved out of has to be hidden again.
    EXPECT_FALSE(Visible("tabsItem3"));

    // Activating the home tab also takes the star away from table a; one tab is active at a time
    // here.
    m_spStrip->SetHomeButtonActiveStatus(true);
    EXPECT_EQ(Tabs(), (Strs{"H*", "a", "c"}));
    m_spStrip->ResetToDefaultState();
    EXPECT_EQ(Tabs(), Strs{"H*"}) << "the home tab stays";
}

TEST_F(AdvTablesTabControlTest, TheSmallestStageBoundLimitsTheTabs)
{
    Bind();
    libzarn::CStage* pSecond = SecondStage(6);
    ASSERT_NE(pSecond, nullptr);
    m_spStrip->Show(true);
    // The strip is taken to the second stage and back to the first. The limit stays at 6 although
    // the stage now in use is the larger one, because the same tabs must fit on either stage after
    // a turn.
    m_spStrip->OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(1), pSecond);
    m_spStrip->OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(0), m_upHarness->Stage());
    EXPECT_EQ(m_spStrip->GetMaxPossibleItemsCount(), 6u);
    std::vector<std::shared_ptr<ktvpokertest::CStripTable>> vecTables;
    // Home uses one of the six places, so tables 0 to 4 are accepted (1 + 5 = 6) and the one with
    // n = 5 is refused.
    for (int n = 0; n < 6; ++n) {
        vecTables.push_back(Table(CASH, "t" + std::to_string(n)));
        EXPECT_EQ(m_spStrip->AddPokerTableItem(vecTables.back().get(), false, false), n < 5) << n;
    }
    EXPECT_EQ(Tabs().size(), 6u);
    EXPECT_FALSE(Visible("tabsItem6")) << "slots beyond the tabs in use are hidden";
}

TEST_F(AdvTablesTabControlTest, ALaterStageWithFewerSlotsShowsOnlyTheTabsItHas)
{
    Bind();
    std::vector<std::shared_ptr<ktvpokertest::CStripTable>> vecTables;
    // Seven tables and the home tab make eight tabs. They are added before the three-slot stage
    // exists, as its smaller limit would otherwise refuse most of them.
    for (int n = 0; n < 7; ++n) {
        vecTables.push_back(Table(CASH, "t" + std::to_string(n)));
        ASSERT_TRUE(m_spStrip->AddPokerTableItem(vecTables.back().get(), n == 6, false));
    }
    libzarn::CStage* pSecond = SecondStage(3);
    ASSERT_NE(pSecond, nullptr);
    m_spStrip->Show(true);
    m_spStrip->OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(1), pSecond);
    // Every refresh of a tab that has no slot there is skipped.
    m_spStrip->SetUserTurnToActStatus("t6", true, true);
    // t6 is at index 7 and t5 at index 6, while this stage has slots 0 to 2. Each refresh has to
    // check for a slot before it touches any display object.
    m_spStrip->NotifyItemTableStateChanged("t6");
    m_spStrip->SetZenTrixLotteryStatus("t5", 1);
    // The slot count describes the stage in use and the tab list does not shrink with it, so the
    // five tabs without a slot are kept rather than dropped.
    EXPECT_EQ(m_spStrip->GetCurrentSlotsCount(), 3u);
    EXPECT_EQ(Tabs().size(), 8u);
}

TEST_F(AdvTablesTabControlTest, TheTrailingSpecialTabs)
{
    // A zero in nExpectedClick means that no special tab is expected, and the click part is
    // skipped.
    struct SCase {
        const char* pszName;
        bool bAllowRestore;
        Strs expected;
        int nExpectedClick;
    };
    const SCase aCases[] = {
        {"restore shown, then a cash table active: both marks on one tab", true, {"H", "a*", "B"},
         Strip::ZRM_KTVPOKERLIB_ONE_WINDOW_INTERNAL_1},
        {"without allowTablesRestore no special tab is ever shown", false, {"H", "a*"}, 0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Fresh();
        // The 26 characters replaced are the length of the entry "allowTablesRestore": true, so
        // BASE_CONFIG has to begin with exactly that entry. If its start changes, this count must
        // change with it or the JSON breaks.
        Bind(std::string(BASE_CONFIG).replace(0, 26, c.bAllowRestore ? R"("allowTablesRestore": true)"
                                                                         : R"("allowTablesRestore": false)"));
        auto spA = Table(CASH, "a");
        // The table is added inactive and activated after the restore indicator is shown, because
        // that order is the one that puts both marks on a single tab.
        ASSERT_TRUE(m_spStrip->AddPokerTableItem(spA.get(), false, true));
        m_spStrip->UpdateRestoreTablesIndicatorVisibility(true);
        m_spStrip->SetPokerTableItemActiveStatus("a", true);
        EXPECT_EQ(Tabs(), c.expected);
        if (c.nExpectedClick) {
            EXPECT_TRUE(Visible("tabsItem2Label")) << "a tab with both marks looks like the open-new tab";
            m_upHarness->ClearPosted();
            // The tab looks like the open-new tab, yet its click must send the message of a
            // restore tab, so the restore mark decides what a press does. Pump delivers the
            // message before it is counted.
            EXPECT_EQ(Pointer("tabsItem2", libzarn::ZRM_LCLICK_END, 1, 1), 0);
            ASSERT_TRUE(m_upHarness->Pump());
            EXPECT_EQ(m_upHarness->Posted(c.nExpectedClick).size(), 1u);
        }
    }
}

TEST_F(AdvTablesTabControlTest, TournamentTablesDropTheOpenNewTabAndNewTablesTakeASpecialTabsPlace)
{
    Bind();
    auto spCash = Table(CASH, "cash");
    auto spMtt = Table(TOURNAMENT, "mtt");
    auto spLate = Table(CASH, "late");
    ASSERT_TRUE(m_spStrip->AddPokerTableItem(spCash.get(), true, true));
    EXPECT_EQ(Tabs(), (Strs{"H", "cash*", "O"}));
    m_spStrip->UpdateRestoreTablesIndicatorVisibility(false);
    EXPECT_EQ(Tabs(), (Strs{"H", "cash*", "O"})) << "no restore tab: nothing changes";
    // The list stays three long: mtt replaces the open-new tab instead of being put behind it, and
    // as the new active table it takes the star from cash.
    ASSERT_TRUE(m_spStrip->AddPokerTableItem(spMtt.get(), true, false));
    EXPECT_EQ(Tabs(), (Strs{"H", "cash", "mtt*"})) << "the new table took the open-new tab's place";
    m_spStrip->UpdateRestoreTablesIndicatorVisibility(true);
    EXPECT_EQ(Tabs(), (Strs{"H", "cash", "mtt*", "R"}));
    // An inactive table also takes the place of the special tab, here the restore tab, and the
    // star stays on mtt.
    ASSERT_TRUE(m_spStrip->AddPokerTableItem(spLate.get(), false, false));
    EXPECT_EQ(Tabs(), (Strs{"H", "cash", "mtt*", "late"}));
    // Showing and then hiding adds one trailing tab and takes it away again. The removal must
    // check that the last tab is a special one, or it would cut off late.
    m_spStrip->UpdateRestoreTablesIndicatorVisibility(true);
    m_spStrip->UpdateRestoreTablesIndicatorVisibility(false);
    EXPECT_EQ(Tabs(), (Strs{"H", "cash", "mtt*", "late"})) << "hiding the restore tab keeps the table tabs";
}

TEST_F(AdvTablesTabControlTest, TheCardsOfATableTabComeFromItsTableState)
{
    struct SCase {
        const char* pszName;
        ktvpokertest::eStripTable eKind;
        int nHandCards;
        int nStatus;
        bool bPreFlopDealt;
        bool bSecondFaceDown;
        bool bState;
        // The expected names of the leading cards; the list may be shorter than nVisibleCards, as
        // in the five-card row, and the cards after it are then checked for visibility alone.
        Strs textures;
        float fAlpha;
        bool bBlackWhite;
        int nVisibleCards;
    };
    const std::string strBack = "d1/card-back-red";
    // Faces need a table state, status 1 or 2 and a finished deal; otherwise the tab shows backs.
    // Status 4 fades the backs to half, and other statuses also turn them grey. The last two rows
    // have a four-card hand but expect two cards, since the hand size is not taken from a
    // spectated table or from one without a state.
    const SCase aCases[] = {
        {"in play, dealt", CASH, 2, 1, true, false, true, {"d1/card-As", "d1/card-Kd"}, 1.0f, false, 2},
        {"in play, second card face down", CASH, 2, 2, true, true, true, {"d1/card-As", strBack}, 1.0f, false, 2},
        {"in play before the deal", CASH, 2, 1, false, false, true, {strBack, strBack}, 1.0f, false, 2},
        {"sitting out", CASH, 2, 4, true, false, true, {strBack, strBack}, 0.5f, false, 2},
        {"other status", CASH, 2, 7, true, false, true, {strBack, strBack}, 0.5f, true, 2},
        {"four cards", CASH, 4, 1, true, false, true, {"d1/card-As", "d1/card-Kd", "d1/card-Qh", "d1/card-Jc"},
         1.0f, false, 4},
        {"five cards", CASH, 5, 1, true, false, true, {"d1/card-As", "d1/card-Kd", "d1/card-Qh"}, 1.0f, false, 5},
        {"one card counts as two", CASH, 1, 1, true, false, true, {"d1/card-As", "d1/card-Kd"}, 1.0f, false, 2},
        {"spectated", SPECTATED, 4, 1, true, false, true, {strBack, strBack}, 0.5f, true, 2},
        {"no table state yet", CASH, 4, 1, true, false, false, {strBack, strBack}, 0.5f, true, 2},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Fresh();
        Bind();
        auto spTable = Table(c.eKind, "t");
        spTable->m_state.m_nHandCards = c.nHandCards;
        spTable->m_bHasState = c.bState;
        // Five cards are set in every case, so the number shown must come from m_nHandCards and
        // not from how many cards the seat holds.
        spTable->SetHero(c.nStatus, {"As", "Kd", "Qh", "Jc", "Tc"});
        spTable->m_spSeat->m_bPreFlopDealt = c.bPreFlopDealt;
        spTable->m_spSeat->m_bSecondFaceDown = c.bSecondFaceDown;
        ASSERT_TRUE(m_spStrip->AddPokerTableItem(spTable.get(), false, false));
        if (c.eKind == SPECTATED) {
            m_spStrip->NotifyItemTableStateChanged("t");
            EXPECT_FALSE(Visible("tabsItem1Cards")) << "a spectated tab shows its icon";
            EXPECT_EQ(Texture("tabsItem1Icon"), "railIcon");
        } else {
            m_spStrip->NotifyItemTableStateChanged("t");
            EXPECT_TRUE(Visible("tabsItem1Cards"));
        }
        // Index 0 is the home tab, so the case's single table is at index 1.
        const Strip::__SItemRelatedData__ item = m_spStrip->GetItemsInUse()[1];
        EXPECT_EQ(static_cast<int>(item.m_vecCards.size()), c.nVisibleCards);
        // Exact comparison is fine here, because 1.0 and 0.5 have exact float values.
        EXPECT_EQ(item.m_fCardsAlpha, c.fAlpha);
        EXPECT_EQ(item.m_bCardsBlackWhite, c.bBlackWhite);
        // Four cards alone use size mode 1, whose tab is 70 wide; five cards stay in mode 0 with a
        // width of 50.
        EXPECT_EQ(item.m_nSizeMode, c.nVisibleCards == 4 ? 1 : 0);
        if (c.eKind != SPECTATED) {
            for (size_t j = 0; j < c.textures.size(); ++j)
                EXPECT_EQ(Texture("tabsItem1Card" + std::to_string(j)), c.textures[j]) << j;
            for (int j = 0; j < 5; ++j)
                EXPECT_EQ(Visible("tabsItem1Card" + std::to_string(j)), j < c.nVisibleCards) << j;
            // The objects are read directly from here on, so the stage lock is held until the end
            // of the case.
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            auto* pFirst = dynamic_cast<libzarn::CImage*>(Obj("tabsItem1Card0"));
            EXPECT_EQ(pFirst->GetBlackWhiteState(), c.bBlackWhite);
            EXPECT_EQ(Obj("tabsItem1")->GetWidth(), c.nVisibleCards == 4 ? 70 : 50) << "the tab's size set";
        }
    }
}

TEST_F(AdvTablesTabControlTest, TheCardBackNameFollowsTheBackId)
{
    Bind();
    // The return value tells whether the id changed, and this line also shows that "red" is the id
    // after binding, which the card tests rely on for their back texture.
    EXPECT_FALSE(m_spStrip->SetCardsBackId("red")) << "the same id again";
    EXPECT_TRUE(m_spStrip->SetCardsBackId(""));
    auto spTable = Table(CASH, "t");
    ASSERT_TRUE(m_spStrip->AddPokerTableItem(spTable.get(), false, false));
    m_spStrip->NotifyItemTableStateChanged("t");
    EXPECT_EQ(Texture("tabsItem1Card0"), "d1/card-back");
}

TEST_F(AdvTablesTabControlTest, TurnToActColoursAnInactiveOrdinaryTableTabOnly)
{
    // The colours are 1, 2 and 3 so that a failed comparison names the state at once: normal,
    // active or turn to act.
    Bind(std::string(BASE_CONFIG) + R"(, "tabColorNormal": 1, "tabColorActive": 2, "tabColorTurnToAct": 3)");
    auto spCash = Table(CASH, "cash");
    auto spReplay = Table(REPLAYER, "replay");
    auto spDraw = Table(CASH, "draw");
    ASSERT_TRUE(m_spStrip->AddPokerTableItem(spCash.get(), false, false));
    ASSERT_TRUE(m_spStrip->AddPokerTableItem(spReplay.get(), false, false));
    ASSERT_TRUE(m_spStrip->AddPokerTableItem(spDraw.get(), false, false));
    // The status makes this cash table a draw tab, which is what keeps it at the normal colour
    // below. The return value tells whether a tab of that name was found.
    EXPECT_TRUE(m_spStrip->SetZenTrixLotteryStatus("draw", 2));
    EXPECT_FALSE(m_spStrip->SetZenTrixLotteryStatus("none", 2));
    for (const char* pszInstance : {"cash", "replay", "draw"})
        m_spStrip->SetUserTurnToActStatus(pszInstance, true, true);
    EXPECT_EQ(Color("tabsItem1Back"), 3u);
    EXPECT_EQ(Color("tabsItem2Back"), 1u) << "a replayer ignores turn to act";
    EXPECT_EQ(Color("tabsItem3Back"), 1u) << "a draw tab never takes the turn-to-act colour";
    EXPECT_EQ(Texture("tabsItem2Icon"), "replayerIcon");
    m_spStrip->SetPokerTableItemActiveStatus("cash", true);
    EXPECT_EQ(Color("tabsItem1Back"), 2u) << "the active tab's colour wins";
    EXPECT_FALSE(m_spStrip->GetItemsInUse()[1].m_bTurnToActAnimation) << "activation stops the animation";
}

TEST_F(AdvTablesTabControlTest, ClicksArePostedForTheOwner)
{
    Bind();
    // The witness must exist before the clicks, since the lobby request further down is a
    // broadcast and does not appear among the harness's posted messages.
    ktvpokertest::CBroadcastWitness witness;
    auto spCash = Table(CASH, "cash");
    auto spMtt = Table(TOURNAMENT, "mtt");
    ASSERT_TRUE(m_spStrip->AddPokerTableItem(spCash.get(), true, false));
    ASSERT_TRUE(m_spStrip->AddPokerTableItem(spMtt.get(), false, false));
    m_upHarness->ClearPosted();
    // A result of 0 means the strip took the click and -1 that it passed it on. The press on mtt
    // merely posts a request: cash stays active until the owner answers, so the home press after
    // it still counts as made from a cash table.
    EXPECT_EQ(Pointer("tabsItem2", libzarn::ZRM_LCLICK_END, 1, 1), 0);
    EXPECT_EQ(Pointer("tabsItem0", libzarn::ZRM_LCLICK_END, 1, 1), 0);
    EXPECT_EQ(Pointer("tabsTipView", libzarn::ZRM_LCLICK_END, 1, 1), -1) << "not a slot";
    ASSERT_TRUE(m_upHarness->Pump());
    const auto vecSwitch = m_upHarness->Posted(Strip::ZRM_KTVPOKERLIB_SWITCH_TO_TABLE);
    ASSERT_EQ(vecSwitch.size(), 1u);
    EXPECT_EQ(vecSwitch[0].payload.GetFromMap("instancePokerTable")->ToString(), "mtt");
    EXPECT_EQ(m_upHarness->Posted(Strip::ZRM_KTVPOKERLIB_TABLES_TAB_HOME_PRESSED).size(), 1u)
        << "home with a cash table shown";

    // With a tournament table active, the same home press takes another path: nothing is posted,
    // and a request for that tournament's lobby is broadcast.
    m_spStrip->SetPokerTableItemActiveStatus("mtt", true);
    m_upHarness->ClearPosted();
    EXPECT_EQ(Pointer("tabsItem0", libzarn::ZRM_LCLICK_END, 1, 1), 0);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_TRUE(m_upHarness->Posted(Strip::ZRM_KTVPOKERLIB_TABLES_TAB_HOME_PRESSED).empty());
    const auto vecLobby = witness.Collect();
    // Other broadcasts may be collected as well, so the message is looked up by id. The assertion
    // after it guards the use of the iterator.
    const auto it = std::find_if(vecLobby.begin(), vecLobby.end(), [](const auto& message) {
        return message.id == Strip::ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY;
    });
    ASSERT_NE(it, vecLobby.end());
    // The id is larger than 32 bits can hold (4294967295), so a narrowing on the way would change
    // it.
    EXPECT_EQ(it->payload.AsUInt64(), 5678901234ull);
}

TEST_F(AdvTablesTabControlTest, ATableClosedBeforeItsRemovalLeavesItsTabWithBacks)
{
    Bind();
    auto spTable = Table(CASH, "gone");
    ASSERT_TRUE(m_spStrip->AddPokerTableItem(spTable.get(), false, false));
    // The map entry and the local pointer both go, which leaves the strip with the name alone. The
    // refreshes must look the table up by that name and cope with finding none, not use the raw
    // pointer given when the tab was added.
    m_tables.m_mapTables.clear();
    spTable.reset();
    m_spStrip->NotifyItemTableStateChanged("gone");
    m_spStrip->SetUserTurnToActStatus("gone", true, false);
    EXPECT_EQ(Texture("tabsItem1Card0"), "d1/card-back-red");
    // Removal works by name, so it still succeeds without the table.
    EXPECT_TRUE(m_spStrip->RemovePokerTableItem("gone"));
}

TEST_F(AdvTablesTabControlTest, RefreshesTakeTheStageWhileAnotherThreadDrawsIt)
{
    Bind();
    auto spTable = Table(CASH, "t");
    ASSERT_TRUE(m_spStrip->AddPokerTableItem(spTable.get(), false, false));
    std::atomic<bool> bStop{false};
    // The drawer holds the stage lock for each round of reads. The main thread calls the strip
    // without taking the lock itself, so those calls have to take it for their own writes.
    std::thread drawer([&] {
        while (!bStop) {
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            (void)Obj("tabsItem1Back")->GetColor();
            (void)Obj("tabsItem0")->GetVisible();
        }
    });
    // The last round is n = 199, which is odd, so turn to act ends as true; the check after the
    // join depends on that.
    for (int n = 0; n < 200; ++n) {
        m_spStrip->SetUserTurnToActStatus("t", n % 2 == 1, true);
        m_spStrip->SetHomeButtonActiveStatus(false);
        m_spStrip->SetHomeButtonVisibleStatus(n % 3 != 0);
    }
    // The flag must be set before the join, as the drawer's loop has no other end.
    bStop = true;
    drawer.join();
    EXPECT_TRUE(m_spStrip->GetItemsInUse()[1].m_bTurnToAct);
}

} // namespace
