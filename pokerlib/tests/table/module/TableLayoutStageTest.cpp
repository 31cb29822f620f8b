// The table's layout and modal stages: the chat-open button's visibility (the sticky flag of the hero's seat, the
// button's own timer, spectating, the chat service) and its place per orientation and hand-card count, views
// registered by stage kind, the full-screen message box made once on the modal stage, the modal stage's items of the
// one window and of a separate window with the containers it lacks noted once each, a loaded table whose
// layout and modal stages carry their objects and whose messages from those stages are its own, and the action
// panel the layout draws following the hero's turn, which a click of the pointer on its Fold button reaches.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/tests/support/CManualClock.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/table/chat/CKtvPokerTableChatService.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/PokerTableStateTypes.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CFakeOneWindowModeManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/actionui/support/DrawnActionPanel.h"
#include "pokerlib/tests/table/module/support/TableHandMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace {

using namespace ktvpokerlib;
using Parameters = IKtvPokerTable::CPokerTableParameters;

// A chat service whose availability and mute state the test sets.
class CChatService : public CKtvPokerTableChatService {
public:
    bool IsFeatureAvailable() override { return bAvailable; }
    bool IsMutedOnTable(const TKtvString<char>& /*strInstance*/) override { return bMuted; }
    bool bAvailable = true;
    bool bMuted = false;
};

// A table on the fixture's stage with the test's chat service, variables and orientation.
class CLayoutTable : public CKtvPokerTableBase {
public:
    CLayoutTable(libzarn::CStage* pStage, CChatService* pChat, const CKtvVariant& additional)
    {
        m_pMainStage = pStage;
        Parameters params;
        params.m_strInstance = "cg000007";
        m_spParameters.Reset(params);
        m_pChatService = pChat;
        m_varAdditionalCommonConfig = additional;
        CreateCurrentTableState();
        pStage->Lock();
        CreateGameStageUIElements(pStage);
        pStage->Unlock();
    }
    ~CLayoutTable() override
    {
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    // The hero's seat (seat 1 of three) with the status.
    void HeroStatus(int nStatus)
    {
        std::string strPayload = ktvpokertest::HandPayload({.strKind = "init"});
        const std::string strFrom = "\"s0|s1|s2\",[1,1,1]";
        strPayload.replace(strPayload.find(strFrom), strFrom.size(),
                           "\"s0|s1|s2\",[1," + std::to_string(nStatus) + ",1]");
        UpdateGameState(ktvpokertest::TableMessage("init", strPayload));
    }
    void SetSpectating(bool b) { m_bSpectating = b; }
    bool IsSpectatingTable() override { return m_bSpectating; }
    void SetOrientation(int n) { m_eDeviceOrientation = static_cast<eDeviceOrientation>(n); }
    libzarn::IDisplayObject* Chat() const { return m_spChatOpenButton.get(); }

private:
    bool m_bSpectating = false;
};

constexpr int kChatTimer = libzarn::ZRM_STAGE_TIMER;

constexpr const char* kFelt = R"({"type": "group", "id": "gameGroup", "children": [
    {"type": "group", "id": "pokerTableChatOpenButton", "visible": false}]})";

class TableLayoutStageTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    void SetUp() override
    {
        CDisplayObjectStageFixture::SetUp();
        auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Json(kFelt));
        m_spStage->AddChild(spTree, false);
    }
    CChatService m_chat;
};

TEST_F(TableLayoutStageTest, TheChatButtonAppearsOnceTheHerosSeatWasInPlayAndStaysAvailable)
{
    CLayoutTable table(m_spStage.get(), &m_chat, CKtvVariant());
    EXPECT_FALSE(table.SetupPokerTableChatOpenButtonVisibilityState()) << "no hero yet";
    struct SStep {
        int nStatus;
        bool bVisible;
    };
    // Sitting in and waiting for the big blind do not allow it; any other status does, for good.
    const SStep aSteps[] = {{POKER_TABLE_PLAYER_STATUS_SITTING_IN, false},
                            {POKER_TABLE_PLAYER_STATUS_WAITING_FOR_BB, false},
                            {POKER_TABLE_PLAYER_STATUS_IN_PLAY, true},
                            {POKER_TABLE_PLAYER_STATUS_WAITING_FOR_BB, true},
                            {POKER_TABLE_PLAYER_STATUS_SITTING_IN, true}};
    for (const SStep& step : aSteps) {
        table.HeroStatus(step.nStatus);
        EXPECT_EQ(table.SetupPokerTableChatOpenButtonVisibilityState(), step.bVisible) << step.nStatus;
        EXPECT_EQ(table.Chat()->GetVisible(), step.bVisible) << step.nStatus;
    }
    m_chat.bMuted = true;
    EXPECT_TRUE(table.SetupPokerTableChatOpenButtonVisibilityState());
    EXPECT_TRUE(table.Chat()->GetSelectedState()) << "muted on this table";
}

TEST_F(TableLayoutStageTest, TheChatButtonIsHiddenWhileItsTimerRunsAndWithoutChatOrWhileSpectating)
{
    CLayoutTable table(m_spStage.get(), &m_chat, CKtvVariant());
    table.HeroStatus(POKER_TABLE_PLAYER_STATUS_IN_PLAY);
    ASSERT_TRUE(table.SetupPokerTableChatOpenButtonVisibilityState());
    table.Chat()->SetTimer(60000, false);
    EXPECT_FALSE(table.SetupPokerTableChatOpenButtonVisibilityState()) << "a chat item is on show";
    EXPECT_FALSE(table.Chat()->GetVisible());
    table.Chat()->SetTimer(0, false);
    EXPECT_TRUE(table.SetupPokerTableChatOpenButtonVisibilityState());
    m_chat.bAvailable = false;
    EXPECT_FALSE(table.SetupPokerTableChatOpenButtonVisibilityState());
    m_chat.bAvailable = true;
    table.SetSpectating(true);
    EXPECT_FALSE(table.SetupPokerTableChatOpenButtonVisibilityState());
    CLayoutTable noChat(m_spStage.get(), nullptr, CKtvVariant());
    noChat.HeroStatus(POKER_TABLE_PLAYER_STATUS_IN_PLAY);
    EXPECT_FALSE(noChat.SetupPokerTableChatOpenButtonVisibilityState());
}

TEST_F(TableLayoutStageTest, TheChatButtonShowsAgainWhenItsTimerFires)
{
    CLayoutTable table(m_spStage.get(), &m_chat, CKtvVariant());
    table.HeroStatus(POKER_TABLE_PLAYER_STATUS_IN_PLAY);
    auto spClock = std::make_shared<ktvtest::CManualClock>();
    auto* pButton = static_cast<libzarn::CDisplayObject*>(table.Chat());
    pButton->SetClock(spClock);
    // Armed as the chat popup's emote leaves it: hidden until the timer fires.
    pButton->SetTimer(5000, false);
    ASSERT_FALSE(table.SetupPokerTableChatOpenButtonVisibilityState());
    spClock->AdvanceMs(5000);
    m_spStage->UpdateFrame(16);
    ASSERT_EQ(m_window.Payloads(kChatTimer).size(), 1u) << "the button's timer fired";
    ASSERT_EQ(pButton->GetTimerSetValue(), 0);
    EXPECT_EQ(table.OnMessage(pButton, kChatTimer, CKtvVariant()), 0);
    EXPECT_TRUE(pButton->GetVisible());
}

TEST_F(TableLayoutStageTest, TheChatButtonTakesThePlaceOfItsOrientationAndHandCards)
{
    const CKtvVariant additional = Json(R"({"posChatButton": [{"2": [1, 2], "4": [3, 4]},
                                                             {"2": [10, 20], "4": [30, 40], "5": [7]}]})");
    struct SCase {
        const char* pszName;
        int nOrientation;
        int nGameType;
        int x, y; // (-1, -1): left where it was
    };
    const SCase aCases[] = {
        {"landscape hold'em", 2, POKER_GAME_TYPE_HOLDEM, 10, 20},
        {"landscape omaha", 2, POKER_GAME_TYPE_OMAHA, 30, 40},
        {"portrait hold'em", 1, POKER_GAME_TYPE_HOLDEM, 1, 2},
        {"no orientation", 0, POKER_GAME_TYPE_HOLDEM, -1, -1},
        {"beyond the entries", 3, POKER_GAME_TYPE_HOLDEM, -1, -1},
    };
    for (const SCase& c : aCases) {
        CLayoutTable table(m_spStage.get(), &m_chat, additional);
        table.Chat()->SetPos(-1, -1);
        table.SetOrientation(c.nOrientation);
        table.GetCurrentTableState()->SetActiveGameType(c.nGameType);
        table.SetupPokerTableChatOpenButtonPosition(nullptr);
        EXPECT_EQ(table.Chat()->GetPos().x, c.x) << c.pszName;
        EXPECT_EQ(table.Chat()->GetPos().y, c.y) << c.pszName;
    }
    CLayoutTable table(m_spStage.get(), &m_chat, CKtvVariant());
    table.Chat()->SetPos(5, 6);
    table.SetupPokerTableChatOpenButtonPosition(nullptr);
    EXPECT_EQ(table.Chat()->GetPos().x, 5) << "no configuration: left where it is";
}

TEST_F(TableLayoutStageTest, ViewsJoinTheListOfTheirStageKind)
{
    CLayoutTable table(m_spStage.get(), &m_chat, CKtvVariant());
    auto spView = std::make_shared<CKtvFullScreenMsgBox>();
    EXPECT_FALSE(table.RegisterCommonUIView(nullptr, CKtvPokerTableBase::TABLE_STAGE_MODAL));
    for (auto eKind : {CKtvPokerTableBase::TABLE_STAGE_GAME, CKtvPokerTableBase::TABLE_STAGE_LAYOUT,
                       CKtvPokerTableBase::TABLE_STAGE_ADDITIONAL_TYPE, CKtvPokerTableBase::TABLE_STAGE_MODAL,
                       static_cast<CKtvPokerTableBase::eTableStageType>(7)})
        EXPECT_TRUE(table.RegisterCommonUIView(spView, eKind)) << eKind;
}

TEST_F(TableLayoutStageTest, TheMessageBoxIsMadeOnceOnTheModalStage)
{
    CLayoutTable table(m_spStage.get(), &m_chat, CKtvVariant());
    auto spBox = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
        Json(R"({"type": "group", "id": "appFullScreenMsgBox", "children": [{"type": "text", "id": "msgText"}]})"));
    m_spStage->AddChild(spBox, false);
    EXPECT_FALSE(table.HasFullScreenMsgBox());
    table.CreateModalMsgBoxUIObject(m_spStage.get(), nullptr);
    ASSERT_TRUE(table.HasFullScreenMsgBox());
    table.CreateModalMsgBoxUIObject(m_spStage.get(), nullptr);
    EXPECT_TRUE(table.HasFullScreenMsgBox());
    EXPECT_TRUE(table.IsAllowedToShowNotitificationNudge());
}

// The modal stage's window-level items: the tab control in the one window, the reality check and the
// disconnection indicator in a separate window; each container the stage lacks is noted once, the waiting screen's only when neither the layout
// stage nor the modal stage has it.
TEST_F(TableLayoutStageTest, TheModalStageHasTheItemsOfItsWindowMode)
{
    struct SCase {
        const char* pszWhat;
        bool bOneWindow;
        bool bContainers; // the stage has the window items' containers, the hand ranking's and the waiting screen's
        bool bTabs;
        bool bDisconnection;
        bool bRealityCheck;
        std::vector<const char*> vecMissing;
        std::vector<const char*> vecPresent;
    };
    const SCase aCases[] = {
        {"one window", true, true, true, false, false, {}, {"pokerAppAuxTabControl", "disconnectedIndicator"}},
        {"separate window", false, true, false, true, true, {}, {"realityCheckPopupContainer", "disconnectedIndicator"}},
        {"one window without containers", true, false, false, false, false,
         {"pokerAppAuxTabControl", "tableHandRankingPopup", "tablePlayersWaitingScreen"}, {"disconnectedIndicator"}},
        {"separate window without containers", false, false, false, false, false,
         {"realityCheckPopupContainer", "disconnectedIndicator", "tableHandRankingPopup", "tablePlayersWaitingScreen"},
         {"pokerAppAuxTabControl"}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        auto spWindow = c.bOneWindow ? std::make_shared<ktvpokertest::CFakeOneWindowModeManager>() : nullptr;
        CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery(
            [spWindow]() -> std::shared_ptr<IKtvPokerAppOneWindowModeManager> { return spWindow; });
        std::shared_ptr<libzarn::IDisplayObject> spModal;
        if (c.bContainers) {
            spModal = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                Json(R"({"type": "group", "children": [{"type": "group", "id": "pokerAppAuxTabControl"},
                    {"type": "group", "id": "disconnectedIndicator"}, {"type": "group", "id": "realityCheckPopupContainer"},
                    {"type": "group", "id": "tableHandRankingPopup"},
                    {"type": "group", "id": "tablePlayersWaitingScreen"}]})"));
            m_spStage->AddChild(spModal, false);
        }
        {
            CLayoutTable table(m_spStage.get(), &m_chat, CKtvVariant());
            m_spStage->Lock();
            table.CreateModalStageUIElements(m_spStage.get());
            m_spStage->Unlock();
            EXPECT_EQ(table.HasAuxTabControl(), c.bTabs);
            EXPECT_EQ(table.HasDisconnectionView(), c.bDisconnection);
            EXPECT_EQ(table.HasRealityCheckPopup(), c.bRealityCheck);
            const auto& vecMissing = table.GetMissingLayoutIds();
            for (const char* psz : c.vecMissing)
                EXPECT_EQ(std::count(vecMissing.begin(), vecMissing.end(), TKtvString<char>(psz)), 1) << psz;
            for (const char* psz : c.vecPresent)
                EXPECT_EQ(std::count(vecMissing.begin(), vecMissing.end(), TKtvString<char>(psz)), 0) << psz;
        }
        if (spModal)
            m_spStage->RemoveChild(spModal, false);
        CKtvPokerLibApplicationFactory::Reset();
    }
}

// A loaded table on the headless framework with layout and modal definitions.
class TableLayoutStagesLoadedTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(TableLayoutStagesLoadedTest, ALoadedTableHasItsLayoutAndModalStagesAndTakesTheirMessagesAsItsOwn)
{
    const std::string strTable = R"({
        "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
        "variables": {"playerCommonConfig": {}, "playerSeatConfig": {"2": [{}, {}]}},
        "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [
            {"type": "group", "id": "tablePlayerPos0"}, {"type": "group", "id": "tablePlayerPos1"},
            {"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}],
        "stageUILayoutLandscape": [{"type": "group", "id": "tableMainMenuButton"},
                                   {"type": "group", "id": "ktvPokerTableExitButton"},
                                   {"type": "group", "id": "sit_in_button"}],
        "stageModalLandscape": [{"type": "group", "id": "appFullScreenMsgBox", "children": [
            {"type": "text", "id": "msgText"}]}]})";
    ktvpokertest::CTableTestHarness harness(ktvpokertest::CTableTestHarness::DEFAULT_PRELOADER, strTable);
    Parameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "cg000001";
    ASSERT_EQ(harness.Open(params), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    libzarn::IStage* pLayout = spTable->GetLayoutStage();
    libzarn::IStage* pModal = spTable->GetModalStage();
    ASSERT_NE(pLayout, nullptr);
    ASSERT_NE(pModal, nullptr);
    EXPECT_TRUE(spTable->HasFullScreenMsgBox());
    const auto& vecMissing = spTable->GetMissingLayoutIds();
    for (const char* psz : {"tableMainMenuButton", "ktvPokerTableExitButton", "appFullScreenMsgBox"})
        EXPECT_EQ(std::count(vecMissing.begin(), vecMissing.end(), TKtvString<char>(psz)), 0) << psz;
    EXPECT_EQ(std::count(vecMissing.begin(), vecMissing.end(), TKtvString<char>("textCurrentHandId")), 1);
    pLayout->Lock();
    auto spButton = pLayout->GetDisplayObjectPtr("tableMainMenuButton");
    pLayout->Unlock();
    ASSERT_NE(spButton, nullptr);
    EXPECT_TRUE(spTable->IsValidStageInFrameworkMessageForHandling(spButton.get()));
    pModal->Lock();
    auto spBox = pModal->GetDisplayObjectPtr("appFullScreenMsgBox");
    pModal->Unlock();
    EXPECT_TRUE(spTable->IsValidStageInFrameworkMessageForHandling(spBox.get()));
}

// A two-seat table whose layout stage holds the panel's definition.
std::string PanelTable(const std::string& strPanel)
{
    return R"({
        "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
        "variables": {"playerCommonConfig": {}, "playerSeatConfig": {"2": [{}, {}]}},
        "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [
            {"type": "group", "id": "tablePlayerPos0"}, {"type": "group", "id": "tablePlayerPos1"},
            {"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}],
        "stageUILayoutLandscape": [)" + strPanel + R"(],
        "stageModalLandscape": [{"type": "group", "id": "tableLeaveSitOutPopup"}]})";
}

// The hero's turn at a loaded table: may fold, call 100 or raise from 200 to 5000.
void DealTheHerosTurn(ktvpokertest::CTableTestHarness& harness)
{
    harness.Push(ktvpokertest::HandMessage({.strKind = "init", .nAid = 5}));
    std::string strPayload = ktvpokertest::HandPayload({.strKind = "pturn", .nAid = 6});
    const std::string strTurn = "\"d\":[1,15,0]";
    strPayload.replace(strPayload.find(strTurn), strTurn.size(), "\"d\":[1,15,0,[[0],[2,100],[3,200,5000,[]]]]");
    harness.Push(ktvpokertest::TableMessage("pturn", strPayload));
}

TEST_F(TableLayoutStagesLoadedTest, TheLayoutsActionPanelFollowsTheHerosTurnUntilTheDecisionIsSent)
{
    const std::string strTable = PanelTable(ktvpokertest::DRAWN_ACTION_PANEL);
    ktvpokertest::CTableTestHarness harness(ktvpokertest::CTableTestHarness::DEFAULT_PRELOADER, strTable);
    Parameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "cg000001";
    ASSERT_EQ(harness.Open(params), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    const auto& vecMissing = spTable->GetMissingLayoutIds();
    EXPECT_EQ(std::count(vecMissing.begin(), vecMissing.end(), TKtvString<char>("tableActionUI")), 0);
    libzarn::IStage* pLayout = spTable->GetLayoutStage();
    ASSERT_NE(pLayout, nullptr);
    auto fold = [pLayout] {
        pLayout->Lock();
        auto sp = pLayout->GetDisplayObjectPtr("buttonTablePlayerActionFold");
        pLayout->Unlock();
        return sp;
    };
    ASSERT_NE(fold(), nullptr);
    DealTheHerosTurn(harness);
    ASSERT_TRUE(ktvpokertest::Applied(harness));
    pLayout->Lock();
    const bool bFoldShown = fold()->GetVisible();
    pLayout->Unlock();
    ASSERT_TRUE(bFoldShown) << "the panel follows the table state's turn";
    // The turn ends with the decision the table sends; the panel hides its buttons again.
    harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD);
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    EXPECT_EQ(harness.Requests("fold").size(), 1u);
    pLayout->Lock();
    const bool bFoldStillShown = fold()->GetVisible();
    pLayout->Unlock();
    EXPECT_FALSE(bFoldStillShown);
}

// A real click of the pointer on the drawn Fold button reaches the panel and sends the fold. The layout stage is
// designed at 2048 x 1152 and its objects are placed in pixels of the stage (the designed size only scales relative
// units), so the shared panel, placed for a stage of the designed size, is moved into the 1024 x 768 window by a
// group around it: the Fold button then spans (400, 380) to (580, 440).
TEST_F(TableLayoutStagesLoadedTest, APointerClickOnTheDrawnFoldButtonSendsTheFold)
{
    ktvpokertest::CTableTestHarness harness(
        ktvpokertest::CTableTestHarness::DEFAULT_PRELOADER,
        PanelTable(std::string(R"({"type": "group", "x": -1000, "y": -700, "children": [)") +
                   ktvpokertest::DRAWN_ACTION_PANEL + "]}"));
    Parameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "cg000001";
    ASSERT_EQ(harness.Open(params), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    libzarn::IStage* pLayout = spTable->GetLayoutStage();
    ASSERT_NE(pLayout, nullptr);
    pLayout->Lock();
    const libzarn::TSize<int> sizeDesigned = pLayout->GetLayoutDesignedSize();
    const libzarn::TSize<int> sizeCalculated = pLayout->GetLayoutDesignedSizeCalculated();
    pLayout->Unlock();
    EXPECT_EQ(sizeDesigned, libzarn::TSize<int>(2048, 1152));
    EXPECT_EQ(sizeCalculated, libzarn::TSize<int>(1024, 768)) << "the design fitted to the window";
    // The panel's clock, stepped past its guard against a click on a button that has only just appeared.
    auto spNow = std::make_shared<std::atomic<std::chrono::steady_clock::rep>>(0);
    spTable->SetActionPanelClock([spNow] {
        return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(spNow->load()));
    });
    DealTheHerosTurn(harness);
    ASSERT_TRUE(ktvpokertest::Applied(harness));
    spNow->store(std::chrono::steady_clock::duration(std::chrono::seconds(10)).count());
    // The shared panel draws its buttons as empty groups, which have no area; the bundle's are buttons with a face,
    // which take the pointer: each gets a face of its size and takes the pointer.
    const CKtvVariant face = ktvpokertest::ParseTableJson(
        R"({"type": "quad", "width": 180, "height": 60, "color": [90, 90, 90]})");
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    pLayout->Lock();
    for (const char* psz :
         {"buttonTablePlayerActionFold", "buttonTablePlayerActionCall", "buttonTablePlayerActionRaise"})
        if (auto sp = pLayout->GetDisplayObjectPtr(psz)) {
            sp->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(face), false);
            sp->SetTouchable(true);
        }
    pLayout->Unlock();
    // The window shows the table before the user can click it.
    libzarn::IWindow* pWindow = pLayout->GetWindowDevice();
    ASSERT_TRUE(ktvpokertest::PresentWindow(pWindow)) << "the table's window presents no frame";
    ktvpokertest::CHeadlessWindows::UserClick(pWindow, libzarn::TPoint<int>(490, 410));
    ASSERT_TRUE(spTable->WaitUntil([&harness](const auto&) { return harness.Requests("fold").size() >= 1; }))
        << "the click did not reach the panel";
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    EXPECT_EQ(harness.Requests("fold").size(), 1u);
    EXPECT_TRUE(harness.Requests("call").empty());
}

} // namespace
