// The statistics row under a seat: when it may show, the figures (whole numbers, "-" for none), the standard
// and advanced HUD by mode, the notes, tag and edit icons, clicks asking for the HUD popup and the hover box.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerHUDElements.h"
#include "pokerlib/tests/table/seats/support/CFakeHUDService.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

namespace {

using namespace ktvpokerlib;
using Row = CKtvPokerTablePlayerHUDElements;
using Service = IKtvPokerTableHUDService;

// A table state whose seat records and seat count the test sets.
class CHUDTableState : public ktvpokertest::CSeatsTableState {
public:
    // Answers for client seat 2 alone, the seat MakeRow builds by default. A row for another seat
    // would find no record here.
    SeatPtr GetPlayerData(int32_t nClientSeat) override
    {
        return nClientSeat == 2 ? m_spPlayer : nullptr;
    }
    int32_t GetSeatsCount() const override { return m_nSeatsCount; }
    SeatPtr m_spPlayer;
    // Picks the entry of "playersConfig" in HUD_CONFIG, which has the key "6" and no other.
    // Setting 9 therefore leaves the row without a place.
    int32_t m_nSeatsCount = 6;
};

// The id 77 given here ties three things together: the fake service's subscription set, the "tid"
// in statistics messages and this table. Change one and the others must follow.
class CHUDTable : public ktvpokertest::CSeatsTable {
public:
    CHUDTable()
    {
        Parameters params;
        params.m_uTableId = 77;
        Initialize(nullptr, &params);
    }
    // Hands out the member itself, so what a test writes into m_hudState is what the row finds at
    // its next read.
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_hudState; }
    bool IsSpectatingTable() override { return m_bSpectating; }
    CHUDTableState m_hudState;
    bool m_bSpectating = false;
};

// Builds the display tree by hand. The child order must agree with the index paths in HUD_CONFIG,
// and a row is then bound to that tree by MakeRow.
class SeatHUDRowTest : public ktvpokertest::CSeatsStageFixture {
protected:
    // Patterns are paths of child indexes: "0/1" is the second child of the container's first
    // child. In "playersConfig" the key is the seat count and the list below it is indexed by
    // seat, so seat 2 has the third entry. In both places the first set is empty and the second
    // carries the values. The colours are ARGB numbers: 4294901760 is 0xFFFF0000, 4278255360 is
    // 0xFF00FF00 and 4278190335 is 0xFF0000FF.
    static constexpr const char* HUD_CONFIG = R"({
        "childrenPatterns": [{}, {"containerHUDStandard": "0", "imageStandardHUDIndicator": "0/0",
            "imageStandardHUDBackground": "0/1", "containerHUDAdvanced": "1",
            "itemsAdvancedHUD": ["1/0", "1/1", "1/2"], "textAdvancedHudItem": "0",
            "imageNotes": "2", "imageEdit": "3", "imageTag": "4"}],
        "playersConfig": {"6": [[], [], [{}, {"container": {"y": 300}, "imageTag": {"x": 40},
            "noAvatarMode": {"imageTag": {"x": 90}}}]]},
        "prefixTagTexture": "hud/tag-", "hoverInfoBoxDelay": 400,
        "colorVpip": 4294901760, "colorPfr": 4278255360, "color3bet": 4278190335})";

    void SetUp() override
    {
        CSeatsStageFixture::SetUp();
        // The parameter name must equal the "configurationId" in the container's tag, since Create
        // finds its configuration through that id.
        m_definitions.SetParameter("hudRowConfig", Json(HUD_CONFIG));
        m_spContainer = libzarn::CFrameLayout::Create();
        m_spContainer->SetID("seat2HUDElements");
        m_spContainer->SetTag(Json(R"({"configurationId": "hudRowConfig"})"));
        // Starts hidden, so a visible container later proves that the row showed it.
        m_spContainer->SetVisible(false);
        // The order of the AddChild calls gives the indexes used by Child(): 0 standard, 1
        // advanced, then 2 notes, 3 edit and 4 tag.
        auto standard = libzarn::CFrameLayout::Create();
        standard->AddChild(libzarn::CImage::Create(), false);
        standard->AddChild(libzarn::CImage::Create(), false);
        m_spContainer->AddChild(standard, false);
        auto advanced = libzarn::CFrameLayout::Create();
        for (int i = 0; i < 3; ++i) {
            auto item = libzarn::CFrameLayout::Create();
            // The hover test depends on these numbers: item 0 spans x 0 to 50 and lies 30 below
            // the top of the container.
            item->SetPos(100 * i, 30);
            item->SetSize(50, 20);
            item->AddChild(libzarn::CTextField::Create(), false);
            advanced->AddChild(item, false);
        }
        m_spContainer->AddChild(advanced, false);
        for (int i = 0; i < 3; ++i)
            m_spContainer->AddChild(libzarn::CImage::Create(), false);
        m_spStage->AddChild(m_spContainer, false);
        // Subscribed by default, so a test about something else gets a row that may show. The
        // visibility test clears the set first.
        m_hud.m_setSubscribed.insert(77);
        SetPlayer("ann", false);
    }
    // Swaps in a new record without telling any row, so call it before building or showing the row
    // that should read it.
    void SetPlayer(const char* name, bool hero, int status = POKER_TABLE_PLAYER_STATUS_IN_PLAY)
    {
        m_hudTable.m_hudState.m_spPlayer = Record(2, status, name, 5000, 0, hero);
    }
    // Each row is bound to the same container, so visibility and textures left by an earlier row
    // are still on the tree. Tests that loop hide a row before making the next.
    std::unique_ptr<Row> MakeRow(int seat = 2)
    {
        auto row = std::make_unique<Row>(&m_hudTable, seat);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(row->Create(m_spContainer, &m_definitions));
        return row;
    }
    // A negative figure stands for "no value" and is drawn as a dash. The default tag 2 differs
    // from the tag 3 used in the notes, so the two cannot be mistaken for each other in a check.
    static Service::SPlayerStats Stats(float vpip, float pfr, float threeBet, int32_t tag = 2)
    {
        Service::SPlayerStats stats;
        stats.fVpip = vpip;
        stats.fPfr = pfr;
        stats.f3bet = threeBet;
        stats.nProfileTag = tag;
        return stats;
    }
    // Goes through the row's current set rather than the tree, so it also checks that the pattern
    // "textAdvancedHudItem" led to the right text field.
    std::string ItemText(const Row& row, size_t i)
    {
        return row.GetCurrentSet()->m_vecAdvancedItems[i].second->GetText().c_str();
    }
    // The raw pointer is owned by the tree and holds as long as the child stays in the container.
    libzarn::IDisplayObject* Child(int i) { return m_spContainer->GetChildAt(i).get(); }
    libzarn::IDisplayObject* Item(int i) { return m_spContainer->GetChildAt(1)->GetChildAt(i).get(); }

    ktvpokertest::CFakeHUDService m_hud;
    CHUDTable m_hudTable;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
};

// A row needs a seat index that is not negative and a text id naming a known configuration whose
// pattern list is not empty. Create refuses by returning false.
TEST_F(SeatHUDRowTest, CreateNeedsANamedConfigurationWithPatternsAndPlayers)
{
    const struct {
        const char* name;
        const char* tag;
        int seat;
        bool created;
    } cases[] = {
        {"configured", R"({"configurationId": "hudRowConfig"})", 2, true},
        {"negative seat", R"({"configurationId": "hudRowConfig"})", -1, false},
        {"unknown configuration", R"({"configurationId": "other"})", 2, false},
        {"no configuration id", R"({})", 2, false},
        {"id not a text", R"({"configurationId": 5})", 2, false},
        {"no patterns", R"({"configurationId": "noPatterns"})", 2, false},
    };
    // This configuration is found by its id, so the refusal in that case comes from its content
    // and not from the lookup.
    m_definitions.SetParameter("noPatterns", Json(R"({"childrenPatterns": [], "playersConfig": {}})"));
    for (const auto& c : cases) {
        // The tag is replaced on the shared container before the row is created, as Create reads
        // it from there.
        m_spContainer->SetTag(Json(c.tag));
        Row row(&m_hudTable, c.seat);
        EXPECT_EQ(row.Create(m_spContainer, &m_definitions), c.created) << c.name;
    }
}

// Four conditions meet here: a player on the seat, a layout entry for the seat count, and either a
// subscription of this table or spectating.
TEST_F(SeatHUDRowTest, TheRowShowsOnlyForAPlayerWithItsSeatEntryAndTheTablesSubscription)
{
    struct Case {
        const char* name;
        int status;
        bool subscribed, spectating;
        int seatsCount;
        bool shown;
    };
    const Case cases[] = {
        {"player, subscribed", POKER_TABLE_PLAYER_STATUS_IN_PLAY, true, false, 6, true},
        {"empty seat", POKER_TABLE_PLAYER_STATUS_NO_PLAYER, true, false, 6, false},
        {"not subscribed", POKER_TABLE_PLAYER_STATUS_IN_PLAY, false, false, 6, false},
        {"spectating needs no subscription", POKER_TABLE_PLAYER_STATUS_IN_PLAY, false, true, 6, true},
        {"no entry for nine seats", POKER_TABLE_PLAYER_STATUS_IN_PLAY, true, false, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPlayer("ann", false, c.status);
        // SetUp has already subscribed table 77, so the set is emptied before the case decides.
        m_hud.m_setSubscribed.clear();
        if (c.subscribed)
            m_hud.m_setSubscribed.insert(77);
        m_hudTable.m_bSpectating = c.spectating;
        m_hudTable.m_hudState.m_nSeatsCount = c.seatsCount;
        auto row = MakeRow();
        // Show(true) answers whether the row really became visible, not merely that it was asked
        // to.
        EXPECT_EQ(row->Show(true), c.shown);
        EXPECT_EQ(row->GetVisible(), c.shown);
        EXPECT_EQ(m_spContainer->GetVisible(), c.shown);
        if (c.shown) {
            // Placed by this seat's entry; hiding hides it again.
            EXPECT_EQ(m_spContainer->GetPosY(), 300);
            EXPECT_TRUE(row->Show(false));
            EXPECT_FALSE(m_spContainer->GetVisible());
        }
    }
}

// Figures are cut, not rounded: 23.7 gives "23" and 99.99 gives "99". Below zero gives a dash
// while zero itself is a figure. The huge 1e30, which no int can hold, comes out as the limit
// 100000.
TEST_F(SeatHUDRowTest, FiguresAreWholeNumbersOrADashInTheirOwnColours)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {{23.7f, "23"}, {-1.0f, "-"}, {4.2f, "4"}, {0.0f, "0"}, {99.99f, "99"}, {1e30f, "100000"}};
    auto row = MakeRow();
    ASSERT_TRUE(row->Show(true));
    for (const auto& c : cases) {
        auto text = libzarn::CTextField::Create();
        // Works on a text field outside the tree, so the formatting is checked apart from the
        // row's own items.
        row->UpdateTextFieldWithPercentValue(text.get(), c.value);
        EXPECT_EQ(std::string(text->GetText().c_str()), c.text) << c.value;
    }
    m_hud.m_mapStats["ann"] = Stats(23.7f, -1.0f, 4.2f);
    m_hud.m_eMode = Service::HUD_UI_MODE_2;
    // The row was shown before these statistics and this mode were set. The message makes it read
    // both again, so the fake must be filled first.
    row->OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_HUD_MODE_CHANGED, CKtvVariant(2));
    EXPECT_EQ(ItemText(*row, 0), "23");
    EXPECT_EQ(ItemText(*row, 1), "-");
    EXPECT_EQ(ItemText(*row, 2), "4");
    // Items follow the order of the figures: 0 takes "colorVpip" and 2 takes "color3bet".
    EXPECT_EQ(row->GetCurrentSet()->m_vecAdvancedItems[0].second->GetColor().m_uARGB, 4294901760u);
    EXPECT_EQ(row->GetCurrentSet()->m_vecAdvancedItems[2].second->GetColor().m_uARGB, 4278190335u);
}

// The mode picks at most one HUD, and without statistics neither shows. Notes and tag icons need a
// note or a tag above zero, a player who is not the hero, and either statistics or spectating. The
// edit icon comes up where avatars and the HUD are both off and there is no note.
TEST_F(SeatHUDRowTest, TheModeChoosesTheHUDAndTheIconsFollowTheNoteTagAndSeat)
{
    struct Case {
        const char* name;
        Service::eHUDUIMode mode;
        bool stats, spectating, hero, avatars;
        const char* note;
        int32_t tag;
        bool standard, advanced, notes, tagIcon, edit;
    };
    const Case cases[] = {
        {"standard", Service::HUD_UI_MODE_1, true, false, false, true, "", 0, true, false, false, false, false},
        {"advanced", Service::HUD_UI_MODE_2, true, false, false, true, "", 0, false, true, false, false, false},
        {"no statistics", Service::HUD_UI_MODE_2, false, false, false, true, "tight", 3, false, false, false, false,
         false},
        {"note and tag", Service::HUD_UI_MODE_1, true, false, false, true, "tight", 3, true, false, true, true, false},
        {"spectating", Service::HUD_UI_MODE_2, false, true, false, true, "tight", 3, false, false, true, true, false},
        {"hero", Service::HUD_UI_MODE_1, true, false, true, true, "tight", 3, true, false, false, false, false},
        {"edit without avatars", Service::HUD_UI_MODE_OFF, true, false, false, false, "", 0, false, false, false,
         false, true},
        {"edit needs no avatars", Service::HUD_UI_MODE_OFF, true, false, false, true, "", 0, false, false, false,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPlayer("ann", c.hero);
        m_hud.m_eMode = c.mode;
        // Statistics are emptied for each case, since an entry left by the case before would turn
        // "no statistics" into a case with them.
        m_hud.m_mapStats.clear();
        if (c.stats)
            m_hud.m_mapStats["ann"] = Stats(20, 10, 5);
        m_hud.m_mapNotes["ann"] = {c.note, c.tag};
        m_hudTable.m_bSpectating = c.spectating;
        m_hudTable.m_bAvatars = c.avatars;
        auto row = MakeRow();
        ASSERT_TRUE(row->Show(true));
        EXPECT_EQ(Child(0)->GetVisible(), c.standard);
        EXPECT_EQ(Child(1)->GetVisible(), c.advanced);
        EXPECT_EQ(Child(2)->GetVisible(), c.notes);
        // The note's text is the tooltip of its icon, and a hidden icon must not keep the text of
        // an earlier case.
        EXPECT_EQ(Child(2)->GetTooltip(), c.notes ? std::string(c.note) : std::string());
        EXPECT_EQ(Child(4)->GetVisible(), c.tagIcon);
        EXPECT_EQ(Child(3)->GetVisible(), c.edit);
        // The tag icon takes the avatar mode's place.
        EXPECT_EQ(Child(4)->GetPosX(), c.avatars ? 40 : 90);
        // The name is "prefixTagTexture" followed by the tag: "hud/tag-" and 3. It is checked for
        // hidden icons too, as in the hero case, so the texture is set whether or not the icon
        // shows.
        if (c.tag > 0) {
            std::string texture;
            std::static_pointer_cast<libzarn::CImage>(m_spContainer->GetChildAt(4))->GetTextureName(texture);
            EXPECT_EQ(texture, "hud/tag-3");
        }
        // The indicator's colour comes from the statistics' own tag, 2 by default in Stats, and
        // not from the note's tag 3. It holds in the advanced mode as well, where the standard HUD
        // is hidden.
        if (c.stats) {
            EXPECT_EQ(row->GetCurrentSet()->m_spStandardIndicator->GetColor().m_uARGB,
                      m_hud.GetProfileTagColor(2));
        }
        row->Show(false);
    }
}

// Each click posts one popup request whose keys depend on what was clicked. The icons ask for
// notes, the two HUDs ask without them unless spectating, and a single advanced figure sends no
// notes keys at all.
TEST_F(SeatHUDRowTest, ClicksAskForTheHUDPopupWithOrWithoutNotes)
{
    libzarn::CDevice* device = libzarn::CDevice::GetInstance();
    // Without a device object the test counts as not on a desktop, and then no payload may carry
    // "focusNotesEditor".
    const bool desktop = device && device->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP;
    struct Case {
        const char* name;
        int child;   // container child, or 10 + an advanced item
        bool spectating;
        bool hasNotes, showNotes, hasFocus, focus;
    };
    const Case cases[] = {
        {"notes icon", 2, false, true, true, true, true},
        {"edit icon", 3, false, true, true, true, true},
        {"tag icon", 4, false, true, true, true, false},
        {"standard HUD", 0, false, true, false, true, false},
        {"standard HUD, spectating", 0, true, true, true, true, false},
        {"advanced HUD", 1, false, true, false, true, false},
        {"an advanced figure", 11, false, false, false, false, false},
    };
    m_hud.m_mapStats["ann"] = Stats(20, 10, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_hudTable.m_bSpectating = c.spectating;
        auto row = MakeRow();
        ASSERT_TRUE(row->Show(true));
        // The window keeps the payloads of all the cases so far, so the new one is found by
        // comparing counts.
        const size_t before = m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOW).size();
        // Child 11 means advanced item 11 - 10 = 1, which sits one level deeper than the
        // container's own children.
        libzarn::IDisplayObject* target = c.child >= 10 ? Item(c.child - 10) : Child(c.child);
        // 0 says the row took the message; -1, as at the end of this test, says it did not.
        EXPECT_EQ(row->OnMessage(target, libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
        const auto payloads = m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOW);
        ASSERT_EQ(payloads.size(), before + 1);
        const auto& map = payloads.back().AsMap();
        EXPECT_EQ(map.at("idxPlayer")->AsInt(), 2);
        // Presence and value are checked apart, since a missing key and a false one are different
        // answers: the standard HUD sends "showNotes" as false, a figure leaves it out.
        EXPECT_EQ(map.count("showNotes") > 0, c.hasNotes);
        if (c.hasNotes) {
            EXPECT_EQ(map.at("showNotes")->AsBool(), c.showNotes);
        }
        EXPECT_EQ(map.count("focusNotesEditor") > 0, c.hasFocus && desktop);
        if (c.hasFocus && desktop) {
            EXPECT_EQ(map.at("focusNotesEditor")->AsBool(), c.focus);
        }
        row->Show(false);
    }
    // A hidden row passes clicks on.
    auto row = MakeRow();
    EXPECT_EQ(row->OnMessage(Child(2), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
}

// The configured delay is 400 ms. Time passes through Step, and the box appears after Deliver has
// handed the posted message to the row, so both are needed in that order.
TEST_F(SeatHUDRowTest, HoveringAFigureShowsItsBoxOnlyAfterTheDelayAndLeavingHidesIt)
{
    m_hud.m_eMode = Service::HUD_UI_MODE_2;
    m_hud.m_mapStats["ann"] = Stats(23.7f, 10, 5);
    auto row = MakeRow();
    ASSERT_TRUE(row->Show(true));
    // Counts over the whole test, so the expected numbers below add up from one part to the next.
    auto shows = [this](bool show) {
        size_t n = 0;
        for (const CKtvVariant& payload : m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_HUD_HOVER_INFO))
            n += payload.AsMap().at("show")->AsBool() == show ? 1 : 0;
        return n;
    };
    // Left before the delay: no box.
    EXPECT_EQ(row->OnMessage(Item(0), libzarn::ZRM_MOUSE_OVER, CKtvVariant()), 0);
    Step(200);
    m_window.Deliver(*row);
    EXPECT_EQ(row->OnMessage(Item(0), libzarn::ZRM_MOUSE_LEAVE, CKtvVariant()), 0);
    // With the 200 before it this makes 600 ms since the pointer came, well past 400, so a hover
    // that had not been cancelled would show its box here.
    Step(400);
    m_window.Deliver(*row);
    EXPECT_EQ(shows(true), 0u);
    // Leaving posts a hide request even though no box had come up.
    EXPECT_EQ(shows(false), 1u);
    // Held past the delay: the box of that figure.
    row->OnMessage(Item(0), libzarn::ZRM_MOUSE_OVER, CKtvVariant());
    // 450 is just over the delay, and counts from the second hover, not from the first.
    Step(450);
    m_window.Deliver(*row);
    ASSERT_EQ(shows(true), 1u);
    EXPECT_FALSE(row->IsHoverPending());
    CKtvVariant box;
    for (const CKtvVariant& payload : m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_HUD_HOVER_INFO))
        if (payload.AsMap().at("show")->AsBool())
            box = payload;
    const auto& map = box.AsMap();
    EXPECT_EQ(std::string(map.at("value")->AsString().c_str()), "23");
    EXPECT_EQ(map.at("statIdx")->AsInt(), 0);
    EXPECT_EQ(map.at("clientSeatIdx")->AsInt(), 2);
    // The figure spans 0 to 50 across and starts 330 down (the row sits at y 300) on a 1000 x 600 stage.
    EXPECT_FLOAT_EQ(map.at("normalizedX")->AsFloat(), 25.0f / 1000.0f);
    // The height is taken at the figure's upper edge, 300 + 30 = 330, while across it is the
    // middle, (0 + 50) / 2 = 25.
    EXPECT_FLOAT_EQ(map.at("normalizedY")->AsFloat(), 330.0f / 600.0f);
    // A click cancels a pending hover.
    row->OnMessage(Item(1), libzarn::ZRM_MOUSE_OVER, CKtvVariant());
    EXPECT_TRUE(row->IsHoverPending());
    row->OnMessage(Item(1), libzarn::ZRM_LCLICK_END, CKtvVariant());
    EXPECT_FALSE(row->IsHoverPending());
    // Past the delay again, to show that the click dropped the hover rather than put it off.
    Step(450);
    m_window.Deliver(*row);
    EXPECT_EQ(shows(true), 1u);
}

// Statistics messages are matched by table id and notes messages by the player's name in
// "aliases". Anything else must leave the row as it was.
TEST_F(SeatHUDRowTest, StatisticsForItsTableShowAHiddenRowAndNotesForItsPlayerRefreshIt)
{
    m_hud.m_mapStats["ann"] = Stats(20, 10, 5);
    auto row = MakeRow();
    row->OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_HUD_STATS_UPDATED, Json(R"({"tid": 78})"));
    EXPECT_FALSE(row->GetVisible());
    row->OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_HUD_STATS_UPDATED, Json(R"({"tid": 77})"));
    EXPECT_TRUE(row->GetVisible());
    EXPECT_FALSE(Child(2)->GetVisible());
    // Changing the fake alone does nothing to the row. It looks the note up when a message names
    // its player.
    m_hud.m_mapNotes["ann"] = {"loose", 0};
    row->OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_HUD_NOTES_UPDATED, Json(R"({"aliases": ["bob"]})"));
    EXPECT_FALSE(Child(2)->GetVisible());
    row->OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_HUD_NOTES_UPDATED, Json(R"({"aliases": ["bob", "ann"]})"));
    EXPECT_TRUE(Child(2)->GetVisible());
}

// One thread runs the juggler and the frames while the test builds, hovers and destroys rows. The
// due call may only post, and the box is handled where Deliver runs.
TEST_F(SeatHUDRowTest, HoverBoxesDueOnTheRenderThreadOnlyPostAndOutliveNoRow)
{
    CKtvVariant config = Json(HUD_CONFIG);
    // 20 ms is below the 50 ms the render thread advances at a time, so one advance is enough to
    // make a hover due.
    config.AddToMap("hoverInfoBoxDelay", CKtvVariant(static_cast<int64_t>(20)));
    m_definitions.SetParameter("hudRowConfig", config);
    m_hud.m_eMode = Service::HUD_UI_MODE_2;
    m_hud.m_mapStats["ann"] = Stats(23.7f, 10, 5);
    // Written by the test and read by the render thread, hence atomic.
    std::atomic<bool> bStop{false};
    std::thread render([&] {
        while (!bStop) {
            // The juggler advances outside the stage lock, so a due hover call can run while the
            // test holds the lock to make or destroy a row. That overlap is what the test is
            // after.
            m_window.m_juggler.AdvanceTime(50);
            m_spStage->Lock();
            m_spStage->UpdateFrame(50);
            m_spStage->Unlock();
            std::this_thread::yield();
        }
    });
    int nShown = 0;
    for (int round = 0; round < 40; ++round) {
        // The tree is touched by both threads, so building, showing and hovering happen under the
        // stage lock.
        m_spStage->Lock();
        auto row = MakeRow();
        ASSERT_TRUE(row->Show(true));
        row->OnMessage(Item(round % 3), libzarn::ZRM_MOUSE_OVER, CKtvVariant());
        m_spStage->Unlock();
        // Every other row waits for its box; the others go while their call may be due.
        if (round % 2 == 0) {
            // The limit lets a box that does not come end as a wrong count below instead of an
            // endless wait.
            const auto budget = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (row->IsHoverPending() && std::chrono::steady_clock::now() < budget) {
                // Yields without the lock, so the render thread gets a chance to take it and draw.
                std::this_thread::yield();
                m_spStage->Lock();
                m_window.Deliver(*row);
                m_spStage->Unlock();
            }
            nShown += row->IsHoverPending() ? 0 : 1;
        }
        m_spStage->Lock();
        // Destroyed under the lock; in odd rounds the hover may still be pending or its message
        // undelivered.
        row.reset();
        m_spStage->Unlock();
    }
    // The flag must be set before join, or the loop would not end. The thread refers to locals and
    // the fixture, so it has to finish before they go.
    bStop = true;
    render.join();
    // Rounds 0, 2, up to 38 wait for their box, which makes 20.
    EXPECT_EQ(nShown, 20);
}

} // namespace
