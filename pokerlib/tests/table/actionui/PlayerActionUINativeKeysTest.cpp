// The hero's action panel hearing keys as the platform reports them on the headless root window: F1 to F4 by their
// native codes act on the visible buttons, while a held modifier (Alt+F4 stays the window manager's) or the key's
// automatic repeat does nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/table/actionui/support/CActionPanelTable.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

using namespace ktvpokerlib;
using Keys = ktvpokertest::CHeadlessWindows;

namespace {

// The action buttons and the bet group start hidden, so a key finds a visible button only after a
// turn has brought it up. Call and Check share one place, as do Bet and Raise.
constexpr const char* NATIVE_KEYS_PANEL = R"({"type": "group", "id": "tableActionUI", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "buttonTablePlayerActionFold", "y": 200, "width": 60, "height": 30, "visible": false},
    {"type": "group", "id": "buttonTablePlayerActionCall", "x": 70, "y": 200, "width": 60, "height": 30,
     "visible": false},
    {"type": "group", "id": "buttonTablePlayerActionCheck", "x": 70, "y": 200, "width": 60, "height": 30,
     "visible": false},
    {"type": "group", "id": "buttonTablePlayerActionBet", "x": 140, "y": 200, "width": 60, "height": 30,
     "visible": false},
    {"type": "group", "id": "buttonTablePlayerActionRaise", "x": 140, "y": 200, "width": 60, "height": 30,
     "visible": false},
    {"type": "group", "id": "tableBetGroup", "x": 210, "y": 150, "width": 100, "height": 80, "visible": false,
     "children": [{"type": "group", "id": "betButtonMinus", "width": 20, "height": 20},
                  {"type": "group", "id": "betButtonPlus", "x": 20, "width": 20, "height": 20}]}]})";

// The turn offers fold, call and raise but no check, so F2 has to come out as a call and F3 as a
// raise.
constexpr const char* NATIVE_KEYS_FOLD_CALL_RAISE = "[[0],[2,10000],[3,20000,150000,[30000,60000,90000,120000]]]";
// Must differ from each message id the recorder is asked for, or a wait for the sentinel could end
// on another message.
constexpr int kNativeKeysSentinel = 999778;
// The platform's codes of F1 to F4.
constexpr uint16_t NATIVE_F1 = 122, NATIVE_F2 = 120, NATIVE_F3 = 99, NATIVE_F4 = 118;

// Puts a real panel on a stage and lets it listen to the root window, with a recorder registered
// behind it. Calls into the panel and the table's turn are made under the stage's lock.
class PlayerActionUINativeKeysTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        m_spContainer = m_upStage->Add(NATIVE_KEYS_PANEL);
        ASSERT_NE(m_spContainer, nullptr);
        m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
        m_spPanel = std::make_shared<CKtvPokerTablePlayerActionUI>(&m_table);
        // The panel takes its time from m_tpNow, so a test moves the clock on by hand instead of
        // sleeping.
        m_spPanel->SetClock([this] { return m_tpNow; });
        m_upStage->Stage()->Lock();
        // The result is kept and asserted only after the unlock: a failing ASSERT returns at once
        // and would leave the stage locked.
        const bool bCreated = m_spPanel->Create(m_spContainer, nullptr);
        m_upStage->Stage()->Unlock();
        ASSERT_TRUE(bCreated);
        CKtvVariant settings;
        settings.AddToMap("tableFeatureActionKeyboardShortcuts", CKtvVariant(true));
        m_upStage->Stage()->Lock();
        m_spPanel->OnMessage(nullptr, ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, settings);
        m_upStage->Stage()->Unlock();
        // The panel hears each message before the recorder: once the recorder has a key, the panel is done with it.
        Root()->RegisterWindowMessageCallback(m_spPanel);
        Root()->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        // Both callbacks come off the window before the panel is released, and the panel goes
        // before the container and the stage it was built on.
        Root()->UnregisterWindowMessageCallback(m_spRecorder);
        Root()->UnregisterWindowMessageCallback(m_spPanel);
        m_spPanel.reset();
        m_spContainer.reset();
        m_upStage.reset();
    }
    static libzarn::IWindow* Root() { return ktvpokertest::CHeadlessFramework::RootWindow(); }
    // Gives the hero a turn with these actions, then moves the clock on outside the lock. Returns
    // whether the table applied the turn.
    bool Turn(int nAid, const char* pszActions)
    {
        m_upStage->Stage()->Lock();
        const bool bApplied = m_table.HeroTurn(nAid, pszActions);
        m_upStage->Stage()->Unlock();
        m_tpNow += std::chrono::seconds(1); // the buttons have been on screen for a while
        return bApplied;
    }
    // The decisions posted to the stage for the key, once the window handed the key's release on and a sentinel
    // posted after that arrived.
    std::vector<int> Decisions()
    {
        EXPECT_EQ(m_spRecorder->WaitFor(libzarn::ZRM_KEY_UP, 1).size(), 1u) << "the key never reached the window";
        // Posted behind whatever the key caused, so its arrival makes an empty result mean that no
        // decision was sent, not that one is still on its way.
        m_upStage->Stage()->PostFrameworkMessage(kNativeKeysSentinel, CKtvVariant());
        EXPECT_EQ(m_spRecorder->WaitFor(kNativeKeysSentinel, 1).size(), 1u);
        std::vector<int> vec;
        // The result follows the order of this list, not of arrival, and a decision sent twice
        // appears twice. A raise is posted under the bet id, so F3 yields one ACTION_BET.
        for (const int nId : {ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD, ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK,
                              ZRM_KTVPOKERLIB_TABLE_ACTION_CALL, ZRM_KTVPOKERLIB_TABLE_ACTION_BET})
            for (const auto& message : m_spRecorder->WaitFor(nId, 0, std::chrono::milliseconds(0)))
                vec.push_back(message.id);
        // Without this, the next case's waits would be met at once by this case's key release and
        // sentinel.
        m_spRecorder->Clear();
        return vec;
    }

    // The panel keeps a pointer to this table, so it is declared before the panel and outlives it.
    ktvpokertest::CActionPanelTable m_table;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder;
    std::shared_ptr<CKtvPokerTablePlayerActionUI> m_spPanel;
    // Starts at one hour and gains a second per turn: after the ten cases below it stands at one
    // hour and ten seconds.
    std::chrono::steady_clock::time_point m_tpNow{std::chrono::hours(1)};
};

TEST_F(PlayerActionUINativeKeysTest, FunctionKeysByNativeCodeActWithoutModifiersOrRepeats)
{
    // One key press and the decisions it must post; an empty list means the key must post none.
    struct SCase {
        const char* pszName;
        uint16_t uCode;
        unsigned uModifiers;
        bool bRepeat;
        std::vector<int> vecDecisions;
    };
    const SCase cases[] = {
        {"F1 folds", NATIVE_F1, 0, false, {ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD}},
        {"F2 calls", NATIVE_F2, 0, false, {ZRM_KTVPOKERLIB_TABLE_ACTION_CALL}},
        {"F3 raises", NATIVE_F3, 0, false, {ZRM_KTVPOKERLIB_TABLE_ACTION_BET}},
        {"F4 without instant bet only moves the slider", NATIVE_F4, 0, false, {}},
        {"Alt+F4 stays the window manager's", NATIVE_F4, Keys::KEY_OPTION, false, {}},
        {"Shift+F1", NATIVE_F1, Keys::KEY_SHIFT, false, {}},
        {"Ctrl+F2", NATIVE_F2, Keys::KEY_CONTROL, false, {}},
        {"Alt+F3", NATIVE_F3, Keys::KEY_OPTION, false, {}},
        {"Super+F1", NATIVE_F1, Keys::KEY_COMMAND, false, {}},
        {"a held F3 repeating", NATIVE_F3, 0, true, {}},
    };
    // Raised before each use, so the cases run with action ids 6 to 15 and each key meets a new
    // turn, not one an earlier key has already answered.
    int nAid = 5;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(Turn(++nAid, NATIVE_KEYS_FOLD_CALL_RAISE));
        Keys::UserKey(Root(), c.uCode, c.uModifiers, c.bRepeat);
        EXPECT_EQ(Decisions(), c.vecDecisions);
    }
}

} // namespace
