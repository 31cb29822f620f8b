// The auxiliary tab control in a harness module: what Create refuses with and without a one-window mode manager,
// showing only while tiling is active, the trailing slots by the counts and the kind of table, the presses and
// their messages, the cash table's id latch and the lobby's home button across an orientation change.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/TablesManagerMessageIds.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/tiling/CKtvPokerOneWindowTilingManager.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeOneWindowModeManager.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/tabs/CAppAuxTabControl.h"

using ktvpokerlib::CAppAuxTabControl;
using ktvpokertest::CViewHarnessModule;

namespace {

// Binds the auxiliary tab control to a small JSON layout in a harness module and watches it from
// outside, with fakes for the tables manager, the one-window manager and the table. A test sets
// the fakes first, then builds and binds the control, shows it and sends it messages. Results are
// read from the visibility of the slots, the messages posted in the harness, the broadcasts caught
// by the witness and the reopen calls counted by the fake manager. The counts in the fake manager
// take effect when the control is shown or told to set up its items again, so changing them alone
// alters nothing on screen.
constexpr int VISIBLE_MESSAGE = 110600;
constexpr int HIDE_MESSAGE = 110601;
constexpr int SETUP_MESSAGE = 110602;
constexpr int HOME_BROADCAST = 110603;
constexpr int HOME_POST = 110604;
constexpr int HOME_MTT_BROADCAST = 110605;
constexpr int TILING_STATUS = ktvpokerlib::CKtvPokerOneWindowTilingManager::ZRM_KTVPOKERLIB_TILING_STATUS;

// A slot: a touchable quad with a background, an icon (an image in the home slot, a two-frame animation in the
// others) and the open-new-table icon, both icons hidden as the layout has them.
std::string Item(int nItem)
{
    // The control finds its parts by these names: the group's id, then Item and the slot number,
    // then Back, Icon or OpenNew. A change in the pattern must be made here and in the ids the
    // tests ask for.
    const std::string strId = "aux" + std::string("Item") + std::to_string(nItem);
    // The home icon is an image because a tournament table gives it another texture. The other
    // slots have an animation because their reopen icon plays while it is shown.
    const std::string strIcon =
        nItem == 0 ? R"({"type": "image", "id": ")" + strId + R"(Icon", "width": 10, "height": 10})"
                   : R"({"type": "animation", "id": ")" + strId + R"(Icon", "width": 10, "height": 10,
                        "visible": false, "delays": [50, 50],
                        "children": [{"type": "quad", "width": 10, "height": 10},
                                     {"type": "quad", "width": 10, "height": 10}]})";
    // Slots are 30 wide and start every 40 pixels, so slot 2 covers x from 90 to 120 and
    // neighbours never overlap.
    return R"({"type": "quad", "id": ")" + strId + R"(", "x": )" + std::to_string(10 + 40 * nItem) +
           R"(, "width": 30, "height": 30, "touchable": true, "children": [
               {"type": "quad", "id": ")" + strId + R"(Back", "width": 30, "height": 30},)" +
           strIcon + R"(, {"type": "quad", "id": ")" + strId + R"(OpenNew", "width": 10, "height": 10,
                           "visible": false}]})";
}

// The slot count is a parameter so that a test can build a layout without the third slot.
std::string ControlDefinition(int nItems = 3)
{
    std::string strItems;
    for (int nItem = 0; nItem < nItems; ++nItem)
        strItems += (nItem ? "," : "") + Item(nItem);
    // The tag connects the group to the auxSetup entry of the definitions. The auxElsewhere quad
    // lies outside the group and gives the tests a message target that is not part of the control.
    return R"({"type": "group", "id": "auxRoot", "width": 320, "height": 100, "children": [
        {"type": "group", "id": "aux", "width": 200, "height": 40, "tag": {"setupDataDefId": "auxSetup"},
         "children": [)" +
           strItems + R"(]}, {"type": "quad", "id": "auxElsewhere", "y": 50, "width": 20, "height": 20}]})";
}

// The numbers repeat the message constants above and have to be changed together with them. The
// "x" in the hide list is an entry that is not a message id; the valid 110601 next to it must
// still work.
const std::string SETUP = R"({"auxSetup": {"lobbyLocationHomeButtonVisibleMessages": [110600],
    "lobbyLocationHomeButtonHideMessages": [110601, "x"], "itemsSetupListenMessages": [110602],
    "homeButtonClickBroadcastMessage": 110603, "homeButtonClickPostMessage": 110604,
    "homeButtonMttClickBroadcastMessage": 110605, "mttHomeButtonTextureId": "mttHome"}})";

// A table module that has a table state of a chosen table type.
class CStateTable : public ktvpokertest::CFakeTableModule {
public:
    // The module name is the same for every kind of table; what tells the kinds apart is the
    // parameters and the table type in the state.
    CStateTable() : CFakeTableModule("ktvPokerCashTable") {}
    // Returns null until a test says there is a state, so the control can be checked against a
    // table that has none.
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return m_bHasState ? &m_state : nullptr; }
    ktvpokerlib::CKtvPokerDataTableState m_state;
    bool m_bHasState = false;
};

// The order matters, because Name() uses the value as an index into its list of texts. LOBBY
// stands for a control that is given no table.
enum eKind { CASH, CASH_WITHOUT_ID, SNG, ZENTRIX, ZENTRIX_WITHOUT_STATE, MTT, RAIL_CASH, LOBBY };

// "sngId=N" or "cashGameId=N" for the open-table maps, the number of a scalar, "none" for the empty value.
std::string Describe(const CKtvVariant& payload)
{
    // The map form joins the keys it finds without a separator, and a map with neither key gives
    // an empty text, so a wrong key shows up as a failed comparison.
    if (payload.GetType() == CKtvVariant::Type::MAP) {
        std::string strOut;
        for (const char* pszKey : {"sngId", "cashGameId"}) {
            if (const CKtvVariant* pValue = payload.GetFromMap(pszKey))
                strOut += std::string(pszKey) + "=" + std::to_string(pValue->AsInt64());
        }
        return strOut;
    }
    if (payload.GetType() == CKtvVariant::Type::NONE)
        return "none";
    // Read as an unsigned 64-bit number because the tournament id 5678901234 does not fit in 32
    // bits.
    return std::to_string(payload.AsUInt64());
}

const char* Name(eKind eKindOf)
{
    // One text for each value of eKind, in the same order.
    static const char* const NAMES[] = {"cash",           "cash without id", "sng",   "zentrix",
                                        "zentrix without state", "mtt",   "railing cash", "lobby"};
    return NAMES[eKindOf];
}

class AppAuxTabControlTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Answers for the tables manager alone, and reads the flag on each query, so a test can
        // withdraw the manager after SetUp. The pointer is cast to the interface before it is
        // stored as void*, since the receiver can cast it back to nothing else. The lambda
        // captures the fixture and must not outlive it.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (!m_bTablesManager || std::string(pszIID) != ktvpokerlib::IKtvPokerTablesManager::IID)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_tables);
            return true;
        });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_definitions = CViewHarnessModule::Definitions(SETUP);
    }
    void TearDown() override
    {
        // The control goes first because it is bound to objects of the harness. The queries are
        // cleared last, since both lambdas refer to this fixture and would otherwise be left
        // behind for the next test.
        m_spControl.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::SetServiceQuery({});
        CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery({});
    }

    void UseOneWindowManager()
    {
        // Until this is called the control finds no one-window manager and works in multi-window
        // mode. The fixture keeps the fake, so tests can change its tiling flags after binding.
        CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery(
            [this]() -> std::shared_ptr<ktvpokerlib::IKtvPokerAppOneWindowModeManager> { return m_spOneWindow; });
    }
    void OpenTable(eKind eKindOf)
    {
        ktvpokertest::CFakeTableModule::Parameters params;
        params.m_nGameModuleId = 4242;
        params.m_strInstance = "1000";
        // A table id of 0 stands for a cash table that has not received its id yet.
        params.m_uTableId = eKindOf == CASH_WITHOUT_ID ? 0 : 77;
        // The railing table gets a cash game id and a table id as well, so the railing flag is the
        // one thing that keeps it from offering a new table.
        if (eKindOf == CASH || eKindOf == CASH_WITHOUT_ID || eKindOf == RAIL_CASH)
            params.m_nCashGameId = 12;
        // Zentrix tables use the sng id too, so the two are told apart by the table type in the
        // state alone.
        if (eKindOf == SNG || eKindOf == ZENTRIX || eKindOf == ZENTRIX_WITHOUT_STATE)
            params.m_nSngId = 34;
        if (eKindOf == MTT)
            params.m_uTournamentId = 5678901234ull;
        params.m_bRailing = eKindOf == RAIL_CASH;
        m_table.Initialize(nullptr, &params);
        m_table.m_bHasState = eKindOf != ZENTRIX_WITHOUT_STATE;
        // ZENTRIX_WITHOUT_STATE falls through to the cash type here, which has no effect because
        // its state is not handed out.
        m_table.m_state.UpdateTableType(eKindOf == ZENTRIX ? ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX
                                        : eKindOf == MTT  ? ktvpokerlib::POKER_TABLE_TYPE_MTT
                                        : eKindOf == SNG  ? ktvpokerlib::POKER_TABLE_TYPE_SNG
                                                          : ktvpokerlib::POKER_TABLE_TYPE_CASH);
    }
    // Builds the layout, places the control and binds it; false when Create refused.
    bool BuildAndBind(eKind eKindOf, int nItems = 3)
    {
        // The layout has to exist before the bind, which looks for the group "aux" in it.
        if (!m_upHarness->Build(ControlDefinition(nItems)))
            return false;
        m_spControl = std::make_shared<CAppAuxTabControl>();
        // The location or the table is set before the bind, because Create decides from it whether
        // to accept the control.
        if (eKindOf == LOBBY) {
            m_spControl->SetLocationType(CAppAuxTabControl::LOCATION_TYPE_LOBBY);
        } else {
            OpenTable(eKindOf);
            m_spControl->SetTableInstance(&m_table);
        }
        return m_upHarness->Bind(m_spControl, "aux", &m_definitions);
    }
    // Gives a raw pointer that the layout keeps alive. Callers that read or change the object
    // through it hold the stage lock.
    libzarn::IDisplayObject* Obj(const std::string& strId) const { return m_upHarness->Find(strId).get(); }
    bool Visible(const std::string& strId) const
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return Obj(strId)->GetVisible();
    }
    bool Playing(const std::string& strId) const
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        // An object without the animation interface yields null and counts as not playing.
        auto* pAnimation = static_cast<libzarn::IAnimation*>(
            Obj(strId)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
        return pAnimation && pAnimation->IsPlaying();
    }
    // Pumps right after posting, so the control has handled the message by the time this returns.
    // A failed pump ends this helper alone and not the calling test.
    void Send(const std::string& strTarget, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        m_upHarness->Post(strTarget, nId, payload);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The broadcasts of ids this control sends, in order, with their payloads as text.
    std::vector<std::string> Broadcasts()
    {
        // Broadcasts with other ids are left out, so the lists can be compared exactly. An entry
        // looks like "111192 cashGameId=12".
        std::vector<std::string> vecOut;
        for (const ktvpokertest::CMessageRecorder::SMessage& message : m_witness.Collect()) {
            if (message.id == HOME_BROADCAST || message.id == HOME_MTT_BROADCAST ||
                message.id == ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_CASH_TABLE ||
                message.id == ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_SNG_TABLE ||
                message.id == ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_ZENTRIX_TABLE)
                vecOut.push_back(std::to_string(message.id) + " " + Describe(message.payload));
        }
        return vecOut;
    }
    size_t Posted(int nId) const { return m_upHarness->Posted(nId).size(); }

    ktvpokertest::CFakeTablesManager m_tables;
    // Read by the service query at each call; set it to false before binding to run without a
    // tables manager.
    bool m_bTablesManager = true;
    std::shared_ptr<ktvpokertest::CFakeOneWindowModeManager> m_spOneWindow =
        std::make_shared<ktvpokertest::CFakeOneWindowModeManager>();
    CStateTable m_table;
    ktvpokertest::CBroadcastWitness m_witness;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    // Passed on by address, so it is kept in the fixture for as long as the control.
    CKtvObject m_definitions;
    std::shared_ptr<CAppAuxTabControl> m_spControl;
};

TEST_F(AppAuxTabControlTest, CreateRefusesInTheLobbyOrWithoutTilingInOneWindowMode)
{
    ASSERT_TRUE(m_upHarness->Build(ControlDefinition()));
    const std::shared_ptr<libzarn::IDisplayObject> spContainer = m_upHarness->Find("aux");
    // Without a one-window manager both the table and the lobby are accepted. With one, the
    // control needs a table and permission to tile; the definitions are required in either mode.
    struct SCase {
        const char* pszWhat;
        bool bOneWindow;
        bool bTilingAllowed;
        bool bLobby;
        bool bDefinitions;
        bool bCreated;
    } const cases[] = {
        {"multi-window table", false, false, false, true, true},
        {"multi-window lobby", false, false, true, true, true},
        {"one-window table with tiling", true, true, false, true, true},
        {"one-window table without tiling", true, false, false, true, false},
        {"one-window lobby", true, true, true, true, false},
        {"no definitions", false, false, false, false, false},
    };
    OpenTable(CASH);
    for (const SCase& c : cases) {
        // The query is cleared first in each round, so a multi-window case does not inherit the
        // manager of the case before it.
        CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery({});
        if (c.bOneWindow)
            UseOneWindowManager();
        m_spOneWindow->m_bTilingAllowed = c.bTilingAllowed;
        // Create is called directly on a local control, so the result is its own answer and not
        // that of the harness's bind.
        CAppAuxTabControl control;
        if (c.bLobby)
            control.SetLocationType(CAppAuxTabControl::LOCATION_TYPE_LOBBY);
        else
            control.SetTableInstance(&m_table);
        EXPECT_EQ(control.Create(spContainer, c.bDefinitions ? &m_definitions : nullptr), c.bCreated) << c.pszWhat;
    }
    CAppAuxTabControl control;
    EXPECT_FALSE(control.Create(nullptr, &m_definitions)) << "no container";
}

TEST_F(AppAuxTabControlTest, InOneWindowModeItShowsOnlyWhileTilingIsActive)
{
    // Must come before the bind, since Create asks for the manager.
    UseOneWindowManager();
    ASSERT_TRUE(BuildAndBind(CASH));
    EXPECT_FALSE(m_spControl->Show(true)) << "tiling allowed but not active";
    EXPECT_FALSE(m_spControl->GetVisible());
    CKtvVariant active;
    active.AddToMap("IsTilingActive", true);
    // The status reaches the tables before the one-window manager, which still reports tiling off: the status
    // decides.
    Send("", TILING_STATUS, active);
    EXPECT_TRUE(m_spControl->GetVisible()) << "the status shows it while the manager has not heard it yet";
    EXPECT_TRUE(Visible("aux"));
    m_spOneWindow->m_bTilingActive = true;
    Send("", TILING_STATUS, active);
    EXPECT_TRUE(m_spControl->GetVisible());
    CKtvVariant inactive;
    inactive.AddToMap("IsTilingActive", false);
    // Sent to a slot, the same payload must change nothing; a status for everyone comes without a
    // target.
    Send("auxItem0", TILING_STATUS, inactive);
    EXPECT_TRUE(m_spControl->GetVisible()) << "a status with a target is not the manager's";
    // A missing flag is not read as false, or this empty payload would hide the control.
    Send("", TILING_STATUS, CKtvVariant());
    EXPECT_TRUE(m_spControl->GetVisible()) << "a status without the flag";
    // The fake manager still reports tiling as active at this point, so hiding too follows the
    // message and not the manager.
    Send("", TILING_STATUS, inactive);
    EXPECT_FALSE(m_spControl->GetVisible());
    EXPECT_FALSE(Visible("aux"));
}

TEST_F(AppAuxTabControlTest, WithoutOneWindowManagerTheTilingStatusIsIgnoredAndADisconnectionHides)
{
    ASSERT_TRUE(BuildAndBind(CASH));
    CKtvVariant active;
    active.AddToMap("IsTilingActive", true);
    Send("", TILING_STATUS, active);
    EXPECT_FALSE(m_spControl->GetVisible());
    // With no manager there is no tiling condition, so Show works at once. It returns whether the
    // visibility changed, which is why the second call gives false.
    EXPECT_TRUE(m_spControl->Show(true));
    EXPECT_FALSE(m_spControl->Show(true)) << "already shown";
    Send("auxItem0", ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    EXPECT_TRUE(m_spControl->GetVisible()) << "with a target";
    Send("", ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    EXPECT_FALSE(m_spControl->GetVisible());
    EXPECT_FALSE(Visible("aux"));
}

TEST_F(AppAuxTabControlTest, TrailingSlotsFollowTheCountsAndTheTable)
{
    // Slot 1 reopens closed tables if there are any and otherwise offers a new one; with tables to
    // reopen, the offer moves to slot 2. Neither appears once the opened count reaches the limit.
    // The row with 5 opened of 4 matters because 4 - 5 in unsigned arithmetic wraps to a huge
    // number and would look like free room. The zentrix row has 1 + 3 = 4 and still offers a new
    // table, so unopened tables do not count against the limit.
    struct SCase {
        eKind eKindOf;
        uint32_t nLimit;
        uint32_t nOpened;
        uint32_t nUnopened;
        bool bSlot1;
        bool bReopenIcon;
        bool bOpenNew1;
        bool bSlot2;
    } const cases[] = {
        {CASH, 4, 1, 0, true, false, true, false},
        {CASH, 4, 4, 0, false, false, false, false},
        {CASH, 4, 4, 2, false, false, false, false},
        {CASH, 4, 5, 2, false, false, false, false},
        {CASH, 4, 1, 2, true, true, false, true},
        {CASH_WITHOUT_ID, 4, 1, 0, false, false, false, false},
        {CASH_WITHOUT_ID, 4, 1, 2, true, true, false, false},
        {SNG, 4, 1, 0, true, false, true, false},
        {ZENTRIX, 4, 1, 3, true, true, false, true},
        {MTT, 4, 1, 0, false, false, false, false},
        {MTT, 4, 1, 1, true, true, false, false},
        {RAIL_CASH, 4, 1, 0, false, false, false, false},
        {LOBBY, 4, 1, 0, false, false, false, true},
        {LOBBY, 4, 1, 1, true, true, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.eKindOf) << " limit " << c.nLimit << " opened " << c.nOpened
                                        << " unopened " << c.nUnopened);
        // A new layout for each case brings the icons back to hidden, so nothing shown by the case
        // before can pass for a result.
        m_upHarness = std::make_unique<CViewHarnessModule>();
        m_tables.m_nLimit = c.nLimit;
        m_tables.m_nOpened = c.nOpened;
        m_tables.m_nUnopened = c.nUnopened;
        ASSERT_TRUE(BuildAndBind(c.eKindOf));
        ASSERT_TRUE(m_spControl->Show(true));
        EXPECT_EQ(Visible("auxItem1"), c.bSlot1);
        EXPECT_EQ(Visible("auxItem1Icon"), c.bReopenIcon);
        EXPECT_EQ(Playing("auxItem1Icon"), c.bReopenIcon) << "the reopen icon is animated";
        EXPECT_EQ(Visible("auxItem1OpenNew"), c.bOpenNew1);
        // The lobby leaves slot 2 as the layout has it.
        EXPECT_EQ(Visible("auxItem2"), c.bSlot2);
        // In the lobby the control does not set up slot 2, so its open-new icon says nothing
        // there.
        if (c.eKindOf != LOBBY) {
            EXPECT_EQ(Visible("auxItem2OpenNew"), c.bSlot2);
        }
        // The control is released before the next round replaces the harness it is bound to.
        m_spControl.reset();
    }
}

TEST_F(AppAuxTabControlTest, LeavingTheReopenStateStopsTheIconAtItsFirstFrame)
{
    m_tables.m_nUnopened = 2;
    ASSERT_TRUE(BuildAndBind(SNG));
    ASSERT_TRUE(m_spControl->Show(true));
    EXPECT_TRUE(Playing("auxItem1Icon"));
    m_tables.m_nUnopened = 0;
    // The target lies outside the control, which shows that the setup message is accepted whatever
    // object it names. It is also what makes the control read the changed count.
    Send("auxElsewhere", SETUP_MESSAGE);
    EXPECT_FALSE(Playing("auxItem1Icon"));
    EXPECT_FALSE(Visible("auxItem1Icon"));
    // With nothing left to reopen, the offer of a new table returns from slot 2 to slot 1, and
    // slot 2 is hidden.
    EXPECT_TRUE(Visible("auxItem1OpenNew"));
    EXPECT_FALSE(Visible("auxItem2"));
    m_tables.m_nUnopened = 1;
    Send("", SETUP_MESSAGE);
    EXPECT_TRUE(Playing("auxItem1Icon")) << "the list refreshes also without a target";
}

TEST_F(AppAuxTabControlTest, PressesOpenReopenOrGoHome)
{
    // A press can have three effects, and each is checked in every case: broadcasts, reopen calls
    // to the tables manager and the home message posted in the harness. That also catches a press
    // that does two things at once.
    struct SCase {
        eKind eKindOf;
        uint32_t nUnopened;
        const char* pszItem;
        std::vector<std::string> vecBroadcasts;
        int64_t nReopens;
        size_t nHomePosts;
    } const cases[] = {
        {SNG, 0, "auxItem1", {"111194 sngId=34"}, 0, 0},
        {ZENTRIX, 0, "auxItem1", {"111197 sngId=34"}, 0, 0},
        {ZENTRIX_WITHOUT_STATE, 0, "auxItem1", {"111194 sngId=34"}, 0, 0},
        {CASH, 0, "auxItem1", {"111192 cashGameId=12"}, 0, 0},
        {CASH, 2, "auxItem1", {}, 1, 0},
        {CASH, 2, "auxItem2", {"111192 cashGameId=12"}, 0, 0},
        {CASH, 0, "auxItem0", {"110603 none"}, 0, 1},
        {MTT, 0, "auxItem0", {"110605 5678901234"}, 0, 0},
        {LOBBY, 0, "auxItem0", {"110603 none"}, 0, 1},
        {LOBBY, 1, "auxItem1", {}, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.eKindOf) << " " << c.pszItem << " unopened " << c.nUnopened);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        m_tables.m_nUnopened = c.nUnopened;
        // The fake manager lives through all cases, so its call count has to start again from
        // zero.
        m_tables.m_nReopenCalls = 0;
        ASSERT_TRUE(BuildAndBind(c.eKindOf));
        ASSERT_TRUE(m_spControl->Show(true));
        // Takes out what binding and showing may have broadcast, so that the comparison below sees
        // the press alone.
        m_witness.Collect();
        Send(c.pszItem, libzarn::ZRM_LCLICK);
        // Send has already pumped the click; this second pump delivers what the control posted
        // while handling it.
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_EQ(Broadcasts(), c.vecBroadcasts);
        EXPECT_EQ(m_tables.m_nReopenCalls, c.nReopens);
        EXPECT_EQ(Posted(HOME_POST), c.nHomePosts);
        m_spControl.reset();
    }
}

TEST_F(AppAuxTabControlTest, PressesOfAHiddenControlOrOtherObjectsPassOn)
{
    ASSERT_TRUE(BuildAndBind(CASH));
    // OnMessage is called directly to see its return value: 0 means handled and -1 passed on. The
    // slot itself is a valid one here, so the hidden control is the reason for the -1.
    EXPECT_EQ(m_spControl->OnMessage(Obj("auxItem1"), libzarn::ZRM_LCLICK, CKtvVariant()), -1) << "hidden";
    ASSERT_TRUE(m_spControl->Show(true));
    EXPECT_EQ(m_spControl->OnMessage(Obj("auxElsewhere"), libzarn::ZRM_LCLICK, CKtvVariant()), -1);
    // The background is a child of a slot, not the slot, so a click that names it is passed on.
    EXPECT_EQ(m_spControl->OnMessage(Obj("auxItem1Back"), libzarn::ZRM_LCLICK, CKtvVariant()), -1);
    EXPECT_EQ(m_spControl->OnMessage(Obj("auxItem0"), libzarn::ZRM_LCLICK, CKtvVariant()), 0);
    // The control acts on ZRM_LCLICK; taking the end of the click as well would run one press
    // twice.
    EXPECT_EQ(m_spControl->OnMessage(Obj("auxItem0"), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
}

TEST_F(AppAuxTabControlTest, TournamentTablesShowTheirHomeIconAndOfferNoNewTable)
{
    ASSERT_TRUE(BuildAndBind(MTT));
    ASSERT_TRUE(m_spControl->Show(true));
    ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
    // The icon is reached through its image interface, which works because the layout gives slot 0
    // an image and not an animation.
    auto* pImage =
        static_cast<libzarn::IImage*>(Obj("auxItem0Icon")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    ASSERT_NE(pImage, nullptr);
    std::string strName;
    pImage->GetTextureName(strName);
    // The name comes from mttHomeButtonTextureId in the setup text.
    EXPECT_EQ(strName, "mttHome");
}

TEST_F(AppAuxTabControlTest, ACashTableOffersANewTableOnceItHasItsId)
{
    ASSERT_TRUE(BuildAndBind(CASH_WITHOUT_ID));
    ASSERT_TRUE(m_spControl->Show(true));
    EXPECT_FALSE(Visible("auxItem1"));
    // Starts from a copy of the current parameters, so the table id is the one thing that changes.
    ktvpokertest::CFakeTableModule::Parameters params = m_table.GetTableParameters();
    params.m_uTableId = 77;
    m_table.Initialize(nullptr, &params);
    Send("", ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_ID_SET);
    EXPECT_FALSE(Visible("auxItem1")) << "without a target";
    // The new id takes effect when the message arrives with a target; the same message without one
    // was ignored just before.
    Send("auxElsewhere", ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_ID_SET);
    EXPECT_TRUE(Visible("auxItem1"));
    EXPECT_TRUE(Visible("auxItem1OpenNew"));
    // The latch holds when the table reports no id again.
    params.m_uTableId = 0;
    // The id goes back to 0 and the items are set up again. The control must remember that it has
    // seen an id, or slot 1 would lose its offer.
    m_table.Initialize(nullptr, &params);
    Send("auxElsewhere", SETUP_MESSAGE);
    EXPECT_TRUE(Visible("auxItem1OpenNew"));
}

TEST_F(AppAuxTabControlTest, TheLobbyHomeButtonFollowsItsListsAcrossAnOrientationChange)
{
    ASSERT_TRUE(BuildAndBind(LOBBY));
    ASSERT_TRUE(m_spControl->Show(true));
    // Hiding the home button means hiding its background and icon and making the slot untouchable.
    // The check inside ties the three together, so an invisible button cannot still take a press.
    const auto homeShown = [&] {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        const bool bShown = Obj("auxItem0Back")->GetVisible() && Obj("auxItem0Icon")->GetVisible();
        EXPECT_EQ(Obj("auxItem0")->GetTouchable(), bShown);
        return bShown;
    };
    EXPECT_TRUE(homeShown());
    Send("", VISIBLE_MESSAGE);
    EXPECT_TRUE(homeShown()) << "the lists need a target";
    Send("auxElsewhere", VISIBLE_MESSAGE);
    EXPECT_FALSE(homeShown()) << "the 'visible' list hides the home button";
    {
        // The two orientation calls are made directly and not through a message, so the stage lock
        // is taken here. The block ends it before homeShown takes its own.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        m_spControl->OnBeforeOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1));
        EXPECT_FALSE(Obj("aux")->GetVisible());
        // Puts the button back to shown and touchable, as a newly laid out stage would have it.
        // The control therefore has to apply its remembered hidden state again in
        // OnOrientationChanged.
        Obj("auxItem0Back")->SetVisible(true);
        Obj("auxItem0")->SetTouchable(true);
        m_spControl->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
        EXPECT_TRUE(Obj("aux")->GetVisible());
    }
    EXPECT_FALSE(homeShown()) << "kept across the orientation change";
    Send("auxElsewhere", HIDE_MESSAGE);
    EXPECT_TRUE(homeShown());
}

TEST_F(AppAuxTabControlTest, AtATableTheHomeListsChangeNothingAndTwoSlotsAreEnough)
{
    // One table to reopen puts the reopen icon in slot 1 and would move the new-table offer to
    // slot 2, which this layout does not have. The control must skip the missing slot and still
    // set up slot 1.
    m_tables.m_nUnopened = 1;
    ASSERT_TRUE(BuildAndBind(CASH, 2));
    ASSERT_TRUE(m_spControl->Show(true));
    Send("auxElsewhere", VISIBLE_MESSAGE);
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        // In the lobby the same message makes the home slot untouchable; at a table it has to stay
        // as it was.
        EXPECT_TRUE(Obj("auxItem0")->GetTouchable());
    }
    EXPECT_TRUE(Visible("auxItem1Icon"));
}

TEST_F(AppAuxTabControlTest, WithoutATablesManagerTheTrailingSlotsStayAsLaidOut)
{
    // Set before the bind, so the control never gets a tables manager to ask for counts.
    m_bTablesManager = false;
    ASSERT_TRUE(BuildAndBind(CASH));
    ASSERT_TRUE(m_spControl->Show(true));
    // Slot 1 is visible and its icon hidden because the layout text says so, not because the
    // control decided it.
    EXPECT_TRUE(Visible("auxItem1"));
    EXPECT_FALSE(Visible("auxItem1Icon"));
    // The slot can be seen and pressed, but with no manager the press must not open anything.
    Send("auxItem1", libzarn::ZRM_LCLICK);
    EXPECT_TRUE(Broadcasts().empty());
}

} // namespace
