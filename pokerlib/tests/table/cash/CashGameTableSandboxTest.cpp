// The cash table bought into against the sandbox's table engine with its own buy-in popup: the table joins, is
// greeted, is offered the one-step buy-in, the player takes the amount the popup proposes, the engine
// seats the hero with that stack and deals; the popup closes on the answer, the game becomes the last cash game
// played, and the engine refuses nothing; the maximum clicked is the amount bought. After two hands the info control
// shows both hand numbers and its button asks for the replay of the first; clicked with the window's pointer, it
// opens the replayer on that stored hand, whose bar's step buttons move the replay.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBHandHistoryTable.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/cash/CCashGameTableLibBase.h"
#include "pokerlib/table/handinfo/CKtvPokerTableReplayUI.h"
#include "pokerlib/table/replayer/CReplayerTableLibBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/table/CTableMessageBridge.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TOpenedTableModule.h"
#include "pokerlib/tests/services/xmpp/support/MasterStreamLoss.h"
#include "pokerlib/tests/ui/buyin/support/CBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/CashBuyInDefinition.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"
#include "shared/json/KtvJsonFunctions.h"

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using ktvpokertest::CSandboxSession;
using ktvpokertest::CTableTestHarness;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

constexpr int BUY_IN_TABLE = 7870;
// The table of the buy-in sent while the master stream was down.
constexpr int LOST_BUY_IN_TABLE = 7880;
constexpr const char* POPUP = "cashGameBuyInPopup";
// Two hands folded to the hero, then a third waiting for the hero's decision, so that the table stays in it.
constexpr const char* THREE_HANDS = R"([{"dealer":0,"pre":["0:fold"]},{"dealer":0,"pre":["0:fold"]},)"
                                    R"({"dealer":0,"pre":["0:call","1:hero"],"flop":["1:hero","0:check"],)"
                                    R"("turn":["1:hero","0:check"],"river":["1:hero","0:check"],)"
                                    R"("expectHero":["check","check","check","check"]}])";

// The harness's table with the buy-in popup on its modal stage.
std::string BuyInTable()
{
    std::string strTable = CTableTestHarness::DEFAULT_TABLE;
    strTable.insert(strTable.rfind('}'), std::string(R"(, "cgTicketsItemObjLandscape": {"type": "group"},
        "stageModalLandscape": [)") + ktvpokertest::CashBuyInDefinition(POPUP) + R"(],
        "stageUILayoutLandscape": [{"type": "text", "id": "textCurrentHandId", "width": 300, "height": 20},
            {"type": "text", "id": "textPreviousHandId", "width": 300, "height": 20},
            {"type": "quad", "id": "buttonOpenReplayerTable", "x": 600, "y": 400, "width": 120, "height": 80,
             "color": [30, 200, 120], "touchable": true}])");
    return strTable;
}

// The colour the pointer looks for: the info control's replayer button.
constexpr std::array<uint8_t, 3> REPLAYER_BUTTON_COLOUR{30, 200, 120};

// The harness's table with the replay bar on its layout, each button a touchable plate of its own place.
std::string ReplayerTable()
{
    using Bar = CKtvPokerTableReplayUI;
    std::string strButtons;
    for (int i = 0; i < Bar::BUTTON_COUNT; ++i)
        strButtons += std::string(R"({"type": "quad", "id": "tableReplayUI)") +
                      Bar::ButtonSuffix(static_cast<Bar::eButton>(i)) + R"(", "x": )" + std::to_string(i * 150) +
                      R"(, "width": 120, "height": 80, "color": [90, 90, 90], "touchable": true},)";
    std::string strTable = CTableTestHarness::DEFAULT_TABLE;
    strTable.insert(strTable.rfind('}'), R"(, "stageUILayoutLandscape": [{"type": "group", "id": "tableReplayUI",
        "y": 900, "width": 1800, "height": 120, "children": [)" + strButtons +
                                             R"({"type": "text", "id": "tableReplayUIHandIdText", "y": 90,
            "width": 400, "height": 30}]}])");
    return strTable;
}

// The centre of the plate of this colour as the window draws it; (-1, -1) when the frame does not show it.
libzarn::TPoint<int> DrawnCentre(const ktvpokertest::SPresentedFrame& frame, const std::array<uint8_t, 3>& colour)
{
    int nLeft = -1, nTop = -1, nRight = -1, nBottom = -1;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const auto rgb = frame.Rgb(x, y);
            bool bMatch = true;
            for (size_t c = 0; c < 3; ++c)
                bMatch = bMatch && std::abs(int(rgb[c]) - int(colour[c])) <= 8;
            if (!bMatch)
                continue;
            nLeft = nLeft < 0 ? x : std::min(nLeft, x);
            nTop = nTop < 0 ? y : nTop;
            nRight = std::max(nRight, x);
            nBottom = y;
        }
    return nLeft < 0 ? libzarn::TPoint<int>(-1, -1)
                     : libzarn::TPoint<int>((nLeft + nRight) / 2, (nTop + nBottom) / 2);
}

// A click of the root window's pointer on the drawn plate of this colour; false when no frame shows it.
bool ClickDrawn(const std::array<uint8_t, 3>& colour)
{
    const auto frame = ktvpokertest::PresentRootWindow(30000);
    const libzarn::TPoint<int> pt = frame ? DrawnCentre(*frame, colour) : libzarn::TPoint<int>(-1, -1);
    if (pt.x < 0)
        return false;
    ktvpokertest::CHeadlessWindows::UserClick(ktvpokertest::CHeadlessFramework::RootWindow(), pt);
    return true;
}

// The replayer on the test's definitions, opened as the tables manager opens it from a replay request; it hands
// out its layout stage once the replay's layout is built.
class CCashSandboxReplayer : public CReplayerTableLibBase {
public:
    CCashSandboxReplayer(const std::string& strPreloader, const std::string& strTable)
    {
        m_strPreloaderDefPath = strPreloader.c_str();
        m_strTableDefPath = strTable.c_str();
    }
    // The layout stage once the layout is built; null when it was not within the time.
    libzarn::IStage* WaitLayout(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, timeout, [&] { return m_pLayout != nullptr; });
        return m_pLayout;
    }

protected:
    void BuildReplayLayout() override
    {
        CReplayerTableLibBase::BuildReplayLayout();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pLayout = GetLayoutStage();
        }
        m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    libzarn::IStage* m_pLayout = nullptr;
};

// The buy-in database with the hand history the tables store their hands in.
class CHandHistoryBuyInDatabase : public ktvpokertest::CBuyInDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, IKtvPokerDBHandHistoryTable::IID) == 0) {
            *ppTable = static_cast<IKtvPokerDBHandHistoryTable*>(&m_history);
            return true;
        }
        return CBuyInDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    CKtvPokerDBHandHistoryTable m_history;
};

// The cash table on the test's definitions; it notes the hero's balance at the first hand it is dealt.
class CCashSandboxTable : public CCashGameTableLibBase {
public:
    CCashSandboxTable(const std::string& strPreloader, const std::string& strTable)
    {
        m_strPreloaderDefPath = strPreloader.c_str();
        m_strTableDefPath = strTable.c_str();
    }
    void UpdateGameState(const CKtvObject& message) override
    {
        CCashGameTableLibBase::UpdateGameState(message);
        CKtvPokerDataTableState* pState = GetCurrentTableState();
        const auto spHero = pState && pState->GetHandID() != 0 ? pState->GetLocalPlayerData() : nullptr;
        if (!spHero)
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_llDealtWith < 0)
                m_llDealtWith = spHero->GetBalance();
        }
        m_cv.notify_all();
    }
    // The hero's balance when the first hand was dealt; -1 when none came in time.
    int64_t WaitDealtWith(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, timeout, [&] { return m_llDealtWith >= 0; });
        return m_llDealtWith;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int64_t m_llDealtWith = -1;
};

class CashGameTableSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        m_nTable = std::string(pInfo->name()).find("StreamWasDown") != std::string::npos ? LOST_BUY_IN_TABLE
                                                                                          : BUY_IN_TABLE;
        m_strOwner = "cash-buyin-" + std::to_string(m_nTable) + "-" + m_session.Resource();
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spBridge);
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
        m_spDatabase->m_tokenData.SetMonitorPassword(m_session.m_state.monitorPassword);
        m_spDatabase->m_tokenData.SetToken(m_session.m_token);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        const std::string strGames = R"({"cashgames":[[)" + std::to_string(m_nTable) +
                                     R"(,"Bellatrix","trad","HoldEm","NL",50,100,2000,10000,0,"",0]]})";
        m_spDatabase->m_cashGames.Update(ktvpokertest::Json(strGames.c_str()));
        m_spDatabase->m_balance.Update(ktvpokertest::Json(R"({"balance":{"currency":"EUR","eur":6000}})"));
    }
    void TearDown() override
    {
        m_replayer.Close();
        m_module.Close();
        m_session.m_control.StopTables(m_strOwner);
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spBridge);
        CKtvPokerLibApplicationFactory::Reset();
    }
    std::string Instance() const { return "cg0c" + std::to_string(m_nTable); }

    // Heads-up: the player on the button folds the first hand (and each further one) to the hero's big blind.
    std::string Script(const char* pszHands = R"([{"dealer":0,"pre":["0:fold"]}])") const
    {
        const std::string strTable = std::to_string(m_nTable);
        return R"({"owner":")" + m_strOwner + R"(","script":{"hero":")" + m_session.m_state.users.at(0).jid +
               R"(","kind":"cash","instance":null,"seed":3,)"
               R"("join":{"cashGameId":)" + strTable + R"(,"buyIn":[2000,10000]},)"
               R"("table":{"tableId":)" + strTable + R"(,"jid":"t)" + strTable + R"(@game.localhost/1",)"
               R"("handJid":"h{hid}@game.localhost/)" + strTable + R"(","firstHid":)" + strTable + R"(001,)"
               R"("heroSeat":1,"actSec":15,"blinds":[50,100]},)"
               R"("players":[{"seat":0,"name":"Alva","stack":10000},{"seat":1,"hero":true,"stack":2000}],)"
               R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":60000},)"
               R"("hands":)" + pszHands + R"(,"afterScript":"end"}})";
    }
    std::shared_ptr<CCashSandboxTable> OpenTable()
    {
        const std::string strPreloader = m_definitions.PreloaderPath(), strTable = m_definitions.TablePath();
        Parameters params;
        params.m_nCashGameId = m_nTable;
        params.m_strInstance = Instance().c_str();
        return m_module.Open(
            "cashSandboxTable" + std::to_string(m_nTable),
            [strPreloader, strTable] { return std::make_shared<CCashSandboxTable>(strPreloader, strTable); }, params,
            *m_spBridge);
    }
    // Runs the reader on the modal stage's object (null when it is missing) under the stage lock.
    template <typename Fn>
    static auto OnModalObject(CCashSandboxTable& table, const std::string& strId, Fn&& fnRead)
    {
        libzarn::IStage* pModal = table.GetModalStage();
        if (!pModal)
            return fnRead(std::shared_ptr<libzarn::IDisplayObject>());
        pModal->Lock();
        auto result = fnRead(pModal->GetDisplayObjectPtr(strId.c_str()));
        pModal->Unlock();
        return result;
    }
    static bool PopupShown(CCashSandboxTable& table)
    {
        return OnModalObject(table, POPUP, [](const std::shared_ptr<libzarn::IDisplayObject>& sp) {
            return sp && sp->GetVisible();
        });
    }
    static bool WaitPopupShown(CCashSandboxTable& table, bool bShown, std::chrono::milliseconds timeout = 30s)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        while (PopupShown(table) != bShown) {
            if (std::chrono::steady_clock::now() >= tpEnd)
                return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }
    // A click on the popup's object as the window hands it to the table's handlers.
    static void Click(CCashSandboxTable& table, const char* pszSuffix)
    {
        const auto spObject = OnModalObject(table, std::string(POPUP) + pszSuffix,
                                            [](std::shared_ptr<libzarn::IDisplayObject> sp) { return sp; });
        ASSERT_NE(spObject, nullptr) << pszSuffix;
        spObject->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    }
    // The user's last cash games played, once the list names any (empty when none came in time).
    std::vector<int64_t> WaitLastPlayedCashGames(std::chrono::milliseconds timeout)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            CKtvVariant list;
            m_spDatabase->m_storingSettings.GetValue("lastPlayedCG", list);
            std::vector<int64_t> vecIds;
            for (size_t i = 0; i < dbread::VectorSize(&list); ++i)
                vecIds.push_back(dbread::Int64(dbread::Find(*dbread::At(list, i), "gameId")));
            if (!vecIds.empty() || std::chrono::steady_clock::now() >= tpEnd)
                return vecIds;
            std::this_thread::sleep_for(10ms);
        }
    }

    // Runs the reader on the layout stage's object (null when it is missing) under the stage lock.
    template <typename Fn>
    static auto OnLayoutObject(libzarn::IStage* pLayout, const std::string& strId, Fn&& fnRead)
    {
        if (!pLayout)
            return fnRead(std::shared_ptr<libzarn::IDisplayObject>());
        pLayout->Lock();
        auto result = fnRead(pLayout->GetDisplayObjectPtr(strId.c_str()));
        pLayout->Unlock();
        return result;
    }
    // Whether the condition held within 20 s, checked every 10 ms.
    template <typename Fn>
    static bool WaitUntil(Fn&& fnHolds)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + 20s;
        while (!fnHolds()) {
            if (std::chrono::steady_clock::now() >= tpEnd)
                return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }
    std::shared_ptr<CCashSandboxReplayer> OpenReplayer(const CKtvVariant& request)
    {
        const std::string strPreloader = m_replayerDefinitions.PreloaderPath(),
                          strTable = m_replayerDefinitions.TablePath();
        Parameters params;
        params.m_uReplayedHandId = dbread::UInt64(dbread::Find(request, "handId"));
        params.m_strInstance = dbread::String(dbread::Find(request, "instanceId"));
        params.m_nCashGameId = dbread::Int(dbread::Find(request, "cashgameId"));
        return m_replayer.Open(
            "cashSandboxReplayer" + std::to_string(m_nTable),
            [strPreloader, strTable] { return std::make_shared<CCashSandboxReplayer>(strPreloader, strTable); },
            params, *m_spBridge);
    }

    CSandboxSession m_session;
    int m_nTable = BUY_IN_TABLE;
    std::string m_strOwner;
    std::shared_ptr<CHandHistoryBuyInDatabase> m_spDatabase = std::make_shared<CHandHistoryBuyInDatabase>();
    ktvpokertest::TOpenedTableModule<CCashSandboxTable> m_module;
    std::shared_ptr<ktvpokertest::CTableMessageBridge> m_spBridge =
        std::make_shared<ktvpokertest::CTableMessageBridge>();
    CTableTestHarness m_definitions{CTableTestHarness::DEFAULT_PRELOADER, BuyInTable(), false};
    CTableTestHarness m_replayerDefinitions{CTableTestHarness::DEFAULT_PRELOADER, ReplayerTable(), false};
    ktvpokertest::TOpenedTableModule<CCashSandboxReplayer> m_replayer;
};

TEST_F(CashGameTableSandboxTest, TheOneStepBuyInInTheTablesPopupSeatsTheHeroWithWhatItBought)
{
    const std::string strId = m_session.m_control.StartTable(Script());
    ASSERT_FALSE(strId.empty());
    std::shared_ptr<CCashSandboxTable> spTable = OpenTable();
    ASSERT_TRUE(spTable);
    ASSERT_EQ(m_session.m_control.TableState(strId, "buyin", 30s).waiting, "buyin") << "no buy-in was offered";
    ASSERT_TRUE(WaitPopupShown(*spTable, true)) << "the offer did not open the table's popup";

    // The amount the popup proposes, the least, confirmed twice as a double click would: one request, with the
    // table id the table learnt from the greeting (it was opened without one).
    ASSERT_NO_FATAL_FAILURE(Click(*spTable, "ButtonBuyIn"));
    ASSERT_NO_FATAL_FAILURE(Click(*spTable, "ButtonBuyIn"));
    EXPECT_EQ(spTable->WaitDealtWith(30s), 2000) << "the hero was not dealt in with the amount bought";
    const auto vecOneStep =
        m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", "onestep"}}, 1, 10s);
    ASSERT_EQ(vecOneStep.size(), 1u);
    EXPECT_EQ(vecOneStep[0].body, R"({"action":"onestep","params":{"amount":2000,"instance":")" + Instance() +
                                      R"(","option":"real","tid":)" + std::to_string(BUY_IN_TABLE) + "}}");
    EXPECT_EQ(vecOneStep[0].to, "t" + std::to_string(BUY_IN_TABLE) + "@game.localhost/1");

    const ktvsandbox::SSandboxTableState ended = m_session.m_control.TableState(strId, "ended", 30s);
    EXPECT_EQ(ended.phase, "ended") << ended.json;
    EXPECT_TRUE(ended.errorKinds.empty()) << ended.json;
    EXPECT_TRUE(WaitPopupShown(*spTable, false)) << "the popup stays after the buy-in was taken";
    EXPECT_EQ(WaitLastPlayedCashGames(20s), std::vector<int64_t>{BUY_IN_TABLE});
}

// Two hands folded to the hero, then a third waiting for the hero's decision (so that the table stays in it): the
// layout's info control shows the third hand's number and the second's, and once the hand history holds the second
// its button appears; a click broadcasts the replay request of the second hand.
TEST_F(CashGameTableSandboxTest, TheInfoControlShowsBothHandsAndItsButtonAsksForThePreviousReplay)
{
    const std::string strId = m_session.m_control.StartTable(Script(THREE_HANDS));
    ASSERT_FALSE(strId.empty());
    std::shared_ptr<CCashSandboxTable> spTable = OpenTable();
    ASSERT_TRUE(spTable);
    ASSERT_EQ(m_session.m_control.TableState(strId, "buyin", 30s).waiting, "buyin") << "no buy-in was offered";
    ASSERT_TRUE(WaitPopupShown(*spTable, true));
    ASSERT_NO_FATAL_FAILURE(Click(*spTable, "ButtonBuyIn"));
    ASSERT_EQ(spTable->WaitDealtWith(30s), 2000);
    libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
    const auto label = [pLocalizer](const char* pszKey) {
        return std::string(pLocalizer ? pLocalizer->GetText(TKtvString<char>(pszKey), true).c_str() : pszKey);
    };
    const std::string strFirst = std::to_string(BUY_IN_TABLE) + "002";
    const std::string strSecond = std::to_string(BUY_IN_TABLE) + "003";
    libzarn::IStage* pLayout = spTable->GetLayoutStage();
    ASSERT_NE(pLayout, nullptr);
    const auto text = [pLayout](const char* pszId) {
        pLayout->Lock();
        auto spObject = pLayout->GetDisplayObjectPtr(pszId);
        auto* pText = spObject ? static_cast<libzarn::ITextField*>(
                                     spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                               : nullptr;
        const std::string strText = pText && spObject->GetVisible() ? pText->GetText().c_str() : "<hidden>";
        pLayout->Unlock();
        return strText;
    };
    const auto buttonShown = [pLayout] {
        pLayout->Lock();
        auto spButton = pLayout->GetDisplayObjectPtr("buttonOpenReplayerTable");
        const bool bShown = spButton && spButton->GetVisible();
        pLayout->Unlock();
        return bShown;
    };
    const auto tpEnd = std::chrono::steady_clock::now() + 20s;
    while ((text("textCurrentHandId") != label("table.handId.hand") + strSecond || !buttonShown()) &&
           std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(text("textCurrentHandId"), label("table.handId.hand") + strSecond);
    EXPECT_EQ(text("textPreviousHandId"), label("table.handId.previous") + strFirst);
    ASSERT_TRUE(buttonShown()) << "the hand history holds the previous hand";

    // The broadcast reaches the root window.
    auto spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow();
    pRoot->RegisterWindowMessageCallback(spRecorder);
    pLayout->Lock();
    auto spButton = pLayout->GetDisplayObjectPtr("buttonOpenReplayerTable");
    pLayout->Unlock();
    spButton->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    const auto vecRequests = spRecorder->WaitFor(ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE, 1, 10s);
    pRoot->UnregisterWindowMessageCallback(spRecorder);
    CKtvVariant request;
    for (const auto& message : vecRequests)
        if (message.id == ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE)
            request = message.payload;
    ASSERT_EQ(request.GetType(), CKtvVariant::Type::MAP) << "no replay request";
    EXPECT_EQ(std::to_string(dbread::UInt64(dbread::Find(request, "handId"))), strFirst);
    EXPECT_EQ(std::string(dbread::String(dbread::Find(request, "instanceId")).c_str()), "rp" + Instance());
    EXPECT_EQ(dbread::Int(dbread::Find(request, "cashgameId")), BUY_IN_TABLE);
}

// The same three hands; the info control's button clicked with the window's pointer asks for the second hand's
// replay, and the replayer opened from that request shows its bar on the stored hand, at its end; the bar's
// previous step moves the replay back a step (the next step becomes possible), its next step forward again.
TEST_F(CashGameTableSandboxTest, TheReplayerButtonClickedOpensTheStoredHandWhoseBarStepsTheReplay)
{
    ASSERT_TRUE(ktvpokertest::PresentRootWindow(30000).has_value());
    const std::string strId = m_session.m_control.StartTable(Script(THREE_HANDS));
    ASSERT_FALSE(strId.empty());
    std::shared_ptr<CCashSandboxTable> spTable = OpenTable();
    ASSERT_TRUE(spTable);
    ASSERT_EQ(m_session.m_control.TableState(strId, "buyin", 30s).waiting, "buyin") << "no buy-in was offered";
    ASSERT_TRUE(WaitPopupShown(*spTable, true));
    ASSERT_NO_FATAL_FAILURE(Click(*spTable, "ButtonBuyIn"));
    ASSERT_EQ(spTable->WaitDealtWith(30s), 2000);
    const std::string strFirst = std::to_string(BUY_IN_TABLE) + "002";
    const auto shown = [](const std::shared_ptr<libzarn::IDisplayObject>& sp) { return sp && sp->GetVisible(); };
    ASSERT_TRUE(WaitUntil([&] { return OnLayoutObject(spTable->GetLayoutStage(), "buttonOpenReplayerTable", shown); }))
        << "the hand history holds the previous hand";

    auto spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow();
    pRoot->RegisterWindowMessageCallback(spRecorder);
    const bool bClicked = ClickDrawn(REPLAYER_BUTTON_COLOUR);
    std::vector<ktvpokertest::CMessageRecorder::SMessage> vecRequests;
    if (bClicked)
        vecRequests = spRecorder->WaitFor(ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE, 1, 10s);
    pRoot->UnregisterWindowMessageCallback(spRecorder);
    ASSERT_TRUE(bClicked) << "the window does not draw the replayer button";
    CKtvVariant request;
    for (const auto& message : vecRequests)
        if (message.id == ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE)
            request = message.payload;
    ASSERT_EQ(request.GetType(), CKtvVariant::Type::MAP) << "the click asked for no replay";
    ASSERT_EQ(std::to_string(dbread::UInt64(dbread::Find(request, "handId"))), strFirst);

    std::shared_ptr<CCashSandboxReplayer> spReplayer = OpenReplayer(request);
    ASSERT_TRUE(spReplayer);
    libzarn::IStage* pBar = spReplayer->WaitLayout(30s);
    ASSERT_NE(pBar, nullptr) << "the replayer built no layout for the stored hand";
    libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
    const std::string strHand = pLocalizer ? pLocalizer->GetText(TKtvString<char>("table.handId.hand"), true).c_str()
                                           : "table.handId.hand";
    const auto handText = [](const std::shared_ptr<libzarn::IDisplayObject>& sp) {
        auto* pText = sp ? static_cast<libzarn::ITextField*>(
                               sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                         : nullptr;
        return pText && sp->GetVisible() ? std::string(pText->GetText().c_str()) : std::string("<hidden>");
    };
    const auto buttonId = [](CKtvPokerTableReplayUI::eButton eWhich) {
        return std::string("tableReplayUI") + CKtvPokerTableReplayUI::ButtonSuffix(eWhich);
    };
    const auto nextStepEnabled = [&] {
        return OnLayoutObject(pBar, buttonId(CKtvPokerTableReplayUI::BUTTON_NEXT_STEP),
                              [](const std::shared_ptr<libzarn::IDisplayObject>& sp) {
                                  return sp && sp->GetEnabled();
                              });
    };
    EXPECT_TRUE(WaitUntil([&] { return OnLayoutObject(pBar, "tableReplayUIHandIdText", handText) ==
                                       strHand + " " + strFirst; }))
        << OnLayoutObject(pBar, "tableReplayUIHandIdText", handText);
    ASSERT_TRUE(OnLayoutObject(pBar, "tableReplayUI", shown)) << "the replayer shows no bar";
    ASSERT_TRUE(WaitUntil([&] { return !nextStepEnabled(); })) << "the replay does not start at the hand's end";

    // The replayer's stages come behind the played table's in the shared root window, so its buttons are pressed
    // as the window hands a click to the bar.
    const auto press = [&](CKtvPokerTableReplayUI::eButton eWhich) {
        const auto spButton =
            OnLayoutObject(pBar, buttonId(eWhich), [](std::shared_ptr<libzarn::IDisplayObject> sp) { return sp; });
        ASSERT_NE(spButton, nullptr);
        spButton->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    };
    ASSERT_NO_FATAL_FAILURE(press(CKtvPokerTableReplayUI::BUTTON_PREV_STEP));
    EXPECT_TRUE(WaitUntil(nextStepEnabled)) << "the previous step did not move the replay back";
    ASSERT_NO_FATAL_FAILURE(press(CKtvPokerTableReplayUI::BUTTON_NEXT_STEP));
    EXPECT_TRUE(WaitUntil([&] { return !nextStepEnabled(); })) << "the next step did not move the replay forward";
}

// The table's layout has no slider: the maximum clicked is what the popup shows and what it buys, the most the
// balance of 6000 allows.
TEST_F(CashGameTableSandboxTest, TheMaximumClickedIsTheAmountShownAndBought)
{
    const std::string strId = m_session.m_control.StartTable(Script());
    ASSERT_FALSE(strId.empty());
    std::shared_ptr<CCashSandboxTable> spTable = OpenTable();
    ASSERT_TRUE(spTable);
    ASSERT_EQ(m_session.m_control.TableState(strId, "buyin", 30s).waiting, "buyin") << "no buy-in was offered";
    ASSERT_TRUE(WaitPopupShown(*spTable, true)) << "the offer did not open the table's popup";
    ASSERT_NO_FATAL_FAILURE(Click(*spTable, "MaxBuyInContainer"));
    ASSERT_NO_FATAL_FAILURE(Click(*spTable, "ButtonBuyIn"));
    EXPECT_EQ(spTable->WaitDealtWith(30s), 6000) << "the hero was not dealt in with the amount shown";
    const auto vecOneStep =
        m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", "onestep"}}, 1, 10s);
    ASSERT_EQ(vecOneStep.size(), 1u);
    EXPECT_EQ(vecOneStep[0].body, R"({"action":"onestep","params":{"amount":6000,"instance":")" + Instance() +
                                      R"(","option":"real","tid":)" + std::to_string(BUY_IN_TABLE) + "}}");
}

// The buy-in confirmed while the stream was down goes onto the dead stream and is dropped at the login: after the
// reconnection the popup takes the confirmation again, and the engine gets one buy-in.
TEST_F(CashGameTableSandboxTest, ABuyInConfirmedWhileTheStreamWasDownIsSentOnceAfterTheReconnection)
{
    const std::string strId = m_session.m_control.StartTable(Script());
    ASSERT_FALSE(strId.empty());
    std::shared_ptr<CCashSandboxTable> spTable = OpenTable();
    ASSERT_TRUE(spTable);
    ASSERT_EQ(m_session.m_control.TableState(strId, "buyin", 30s).waiting, "buyin") << "no buy-in was offered";
    ASSERT_TRUE(WaitPopupShown(*spTable, true)) << "the offer did not open the table's popup";
    size_t nLoginsBefore = 0;
    ASSERT_TRUE(ktvpokertest::LoseMasterStream(m_session, nLoginsBefore));
    ASSERT_NO_FATAL_FAILURE(Click(*spTable, "ButtonBuyIn"));
    ASSERT_TRUE(ktvpokertest::AwaitMasterLoginAgain(m_session, nLoginsBefore));
    const auto buyInEnabled = [&] {
        return OnModalObject(*spTable, std::string(POPUP) + "ButtonBuyIn",
                             [](const std::shared_ptr<libzarn::IDisplayObject>& sp) { return sp && sp->GetEnabled(); });
    };
    const auto tpEnd = std::chrono::steady_clock::now() + 30s;
    while (!buyInEnabled() && std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(buyInEnabled()) << "the popup still waits for an answer that cannot come";
    ASSERT_TRUE(PopupShown(*spTable));
    ASSERT_NO_FATAL_FAILURE(Click(*spTable, "ButtonBuyIn"));
    ASSERT_NO_FATAL_FAILURE(Click(*spTable, "ButtonBuyIn"));
    EXPECT_EQ(spTable->WaitDealtWith(30s), 2000) << "the hero was not dealt in with the amount bought";
    const auto vecOneStep =
        m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", "onestep"}}, 2, 3s);
    ASSERT_EQ(vecOneStep.size(), 1u);
    EXPECT_EQ(vecOneStep[0].body, R"({"action":"onestep","params":{"amount":2000,"instance":")" + Instance() +
                                      R"(","option":"real","tid":)" + std::to_string(m_nTable) + "}}");
    const ktvsandbox::SSandboxTableState ended = m_session.m_control.TableState(strId, "ended", 30s);
    EXPECT_EQ(ended.phase, "ended") << ended.json;
    EXPECT_TRUE(ended.errorKinds.empty()) << ended.json;
}

} // namespace
