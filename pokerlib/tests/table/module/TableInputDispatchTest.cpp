// A loaded table whose window draws frames while the hero's keys reach the action panel its layout draws, turn
// after turn: each F2 sends one "call" for its turn and F4 moves the bet amount, while the render thread draws and
// hit-tests the same objects under the layout stage's lock; and clicks the window hands to the panel are handled
// under that lock, which another thread holds while it changes the panel (under ThreadSanitizer a click handled
// without it is a race).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/actionui/support/DrawnActionPanel.h"
#include "pokerlib/tests/table/module/support/TableHandMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"

namespace {

using namespace ktvpokerlib;
using Parameters = IKtvPokerTable::CPokerTableParameters;
using ktvpokertest::CHeadlessWindows;

// The platform's codes of F2 and F4.
constexpr uint16_t NATIVE_F2 = 120, NATIVE_F4 = 118;
constexpr int TURNS = 12;

std::string PanelTable()
{
    return std::string(R"({
        "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
        "variables": {"playerCommonConfig": {}, "playerSeatConfig": {"2": [{}, {}]}},
        "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [
            {"type": "group", "id": "tablePlayerPos0"}, {"type": "group", "id": "tablePlayerPos1"},
            {"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}],
        "stageUILayoutLandscape": [)") +
           ktvpokertest::DRAWN_ACTION_PANEL + R"(]})";
}

// The hero's turn at action id nAid: fold, call 100 or raise from 200 to 5000.
CKtvObject HeroTurn(int nAid)
{
    std::string strPayload = ktvpokertest::HandPayload({.strKind = "pturn", .nAid = nAid});
    const std::string strTurn = "\"d\":[1,15,0]";
    strPayload.replace(strPayload.find(strTurn), strTurn.size(), "\"d\":[1,15,0,[[0],[2,100],[3,200,5000,[]]]]");
    return ktvpokertest::TableMessage("pturn", strPayload);
}

class TableInputDispatchTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The table's window: the root window's first stage while no table closed before in the process, a window of
    // its own once one did (the table that closed took the root window's stage with it).
    libzarn::IWindow* TableWindow() const
    {
        auto spTable = m_harness.Table();
        libzarn::IStage* pStage = spTable ? spTable->MainStage() : nullptr;
        return pStage ? pStage->GetWindowDevice() : nullptr;
    }
    // The key pressed and released on the root window, once the table has handled its release.
    ::testing::AssertionResult Key(uint16_t uCode)
    {
        auto spTable = m_harness.Table();
        if (!spTable)
            return ::testing::AssertionFailure() << "the table is gone";
        auto countReleases = [](const ktvpokertest::CTestPokerTable::SRecord& r) {
            size_t n = 0;
            for (const auto& h : r.vecHandled)
                n += h.nId == libzarn::ZRM_KEY_UP ? 1 : 0;
            return n;
        };
        const size_t nBefore = countReleases(spTable->Record());
        CHeadlessWindows::UserKey(TableWindow(), uCode);
        if (!spTable->WaitUntil([&](const auto& r) { return countReleases(r) > nBefore; }))
            return ::testing::AssertionFailure() << "the key never reached the table";
        return ktvpokertest::Settled(m_harness);
    }

    ::testing::AssertionResult OpenCashTable()
    {
        Parameters params;
        params.m_nCashGameId = 11;
        params.m_strInstance = "cg000001";
        if (const int nOpened = m_harness.Open(params); nOpened != 0)
            return ::testing::AssertionFailure() << "the table did not open: " << nOpened;
        if (!m_harness.WaitLoaded())
            return ::testing::AssertionFailure() << "the table did not load";
        return ::testing::AssertionSuccess();
    }

    ktvpokertest::CTableTestHarness m_harness{ktvpokertest::CTableTestHarness::DEFAULT_PRELOADER, PanelTable()};
};

TEST_F(TableInputDispatchTest, TheHerosKeysActOnTheDrawnPanelOncePerTurnWhileFramesAreDrawn)
{
    ASSERT_TRUE(OpenCashTable());
    libzarn::IWindow* pWindow = TableWindow();
    ASSERT_NE(pWindow, nullptr);
    ASSERT_TRUE(ktvpokertest::PresentWindow(pWindow).has_value());
    CKtvVariant settings;
    settings.AddToMap("tableFeatureActionKeyboardShortcuts", CKtvVariant(true));
    m_harness.Broadcast(ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, settings);
    ASSERT_TRUE(ktvpokertest::Settled(m_harness));

    std::atomic<bool> bStop{false};
    std::thread drawer([&] {
        while (!bStop.load())
            ktvpokertest::PresentWindow(pWindow, 2000);
    });
    m_harness.Push(ktvpokertest::HandMessage({.strKind = "init", .nAid = 5}));
    bool bOk = ktvpokertest::Applied(m_harness);
    for (int i = 0; bOk && i < TURNS; ++i) {
        m_harness.Push(HeroTurn(6 + i));
        bOk = ktvpokertest::Applied(m_harness) && Key(NATIVE_F4) && Key(NATIVE_F2);
        EXPECT_EQ(m_harness.Requests("call").size(), static_cast<size_t>(i + 1)) << "turn " << i;
    }
    bStop.store(true);
    drawer.join();
    ASSERT_TRUE(bOk);
    const auto vecCalls = m_harness.Requests("call");
    ASSERT_EQ(vecCalls.size(), static_cast<size_t>(TURNS));
    EXPECT_NE(vecCalls.back().strParamsJson.find("\"aid\":" + std::to_string(5 + TURNS)), std::string::npos)
        << vecCalls.back().strParamsJson;
}

TEST_F(TableInputDispatchTest, ClicksReachTheDrawnPanelUnderItsStagesLock)
{
    ASSERT_TRUE(OpenCashTable());
    auto spTable = m_harness.Table();
    libzarn::IStage* pLayout = spTable->GetLayoutStage();
    ASSERT_NE(pLayout, nullptr);
    pLayout->Lock();
    const std::shared_ptr<libzarn::IDisplayObject> spCall = pLayout->GetDisplayObjectPtr("buttonTablePlayerActionCall");
    pLayout->Unlock();
    ASSERT_NE(spCall, nullptr);
    m_harness.Push(ktvpokertest::HandMessage({.strKind = "init", .nAid = 5}));
    m_harness.Push(HeroTurn(6));
    ASSERT_TRUE(ktvpokertest::Applied(m_harness));
    // Another thread keeps changing the panel's clock under the layout stage's lock while the window hands the
    // clicks on, each of which reads that clock: the click's handling must hold the same lock.
    // The turn is an hour old by the panel's clock from now on, long enough for a click to count.
    const auto tpLater = std::chrono::steady_clock::now() + std::chrono::hours(1);
    spTable->SetActionPanelClock([tpLater] { return tpLater; });
    std::atomic<bool> bStop{false};
    std::thread clocks([&] {
        while (!bStop.load())
            spTable->SetActionPanelClock([tpLater] { return tpLater; });
    });
    for (int i = 0; i < 50; ++i)
        spCall->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    // A click's decision is posted to the window as it is handled, so it may queue behind the first marker: the
    // wait is for the decision, and a second marker lets every later click's decision through before the count.
    bool bSettled = ktvpokertest::Settled(m_harness);
    const auto tpGiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (bSettled && m_harness.Requests("call").empty() && std::chrono::steady_clock::now() < tpGiveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    bSettled = bSettled && ktvpokertest::Settled(m_harness);
    bStop.store(true);
    clocks.join();
    ASSERT_TRUE(bSettled);
    EXPECT_EQ(m_harness.Requests("call").size(), 1u) << "one decision for the turn, however many clicks";
}

} // namespace
