// The turn highlight border on a stage of the headless root window: the two settings' truth table at creation and
// on the window's key changes, key changes of another window, settings changes while shown, the focused colour on
// the listed objects, pointer moves over a focused table, the border kept through an orientation change, and four
// table windows of which only the key window shows it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/window/IWindow.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/widgets/CKtvPokerTableActionHighlightBorder.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CTestWindows.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

using namespace ktvpokerlib;

namespace {

// The same two colours stand in LAYOUT as decimals, since JSON has no hexadecimal numbers:
// 0xFF20C040 is 4280336448 and 0xFF101010 is 4279242768. Change them in both places.
constexpr uint32_t kFocused = 0xFF20C040u;
constexpr uint32_t kNormal = 0xFF101010u;

// The container starts hidden, so a visible one was shown by the border. The colour list names
// children 0 and 1, leaves out child 2 for comparison, and also names 7, which does not exist
// among the three children and must be tolerated.
constexpr const char* LAYOUT = R"({"type": "group", "id": "tableActionHighlightBorder", "width": 320, "height": 240,
    "visible": false, "tag": {"objectsColorFill": ["0", "1", "7"], "colorFocusedState": 4280336448,
                             "colorNormalState": 4279242768},
    "children": [{"type": "group", "width": 320, "height": 4}, {"type": "group", "y": 236, "width": 320, "height": 4},
                 {"type": "group", "width": 4, "height": 240}]})";

// Holds one border on one container of the root window's stage. Tests store the settings first,
// then call Make, then feed messages straight into the border through Send, so a reaction can be
// checked as soon as the call returns.
class ActionHighlightBorderTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upDatabase = std::make_unique<ktvpokertest::CScopedAppDatabase>();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the stage
        // and the container without checking them again.
        ASSERT_NE(m_upStage->Stage(), nullptr);
        m_spContainer = m_upStage->Add(LAYOUT);
        ASSERT_NE(m_spContainer, nullptr);
    }
    void TearDown() override
    {
        // Taken down from the user to what it uses: the border before the container it was created
        // on, the container before its stage, and the settings store last.
        m_upBorder.reset();
        m_spContainer.reset();
        m_upStage.reset();
        m_upDatabase.reset();
    }
    // Writes the store without sending an update message, so the values are meant for the next
    // Make and not for a border that already exists.
    void Store(bool bShortcuts, bool bHover)
    {
        (*m_upDatabase)->m_settings.Set("tableFeatureActionKeyboardShortcuts", CKtvVariant(bShortcuts));
        (*m_upDatabase)->m_settings.Set("tableWindowFocusOnHover", CKtvVariant(bHover));
    }
    // Replaces an earlier border, so one test can go through several settings. Create runs under
    // the stage lock, as the messages in Send do.
    void Make()
    {
        m_upBorder = std::make_unique<CKtvPokerTableActionHighlightBorder>();
        m_upStage->Stage()->Lock();
        ASSERT_TRUE(m_upBorder->Create(m_spContainer, nullptr));
        m_upStage->Stage()->Unlock();
    }
    // Calls the handler directly instead of posting to the window, which also gives the test the
    // return value. A result of -1 means the message goes on to other handlers.
    int Send(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        m_upStage->Stage()->Lock();
        const int nResult = m_upBorder->OnMessage(pTarget, nId, payload);
        m_upStage->Stage()->Unlock();
        return nResult;
    }
    libzarn::IWindow* Window() const { return ktvpokertest::CHeadlessFramework::RootWindow(); }
    // The payload is the handle of the window whose key state changed. It lets a border tell its
    // own window from another one.
    void Key(int nId, void* pHandle) { Send(nullptr, nId, CKtvVariant(pHandle)); }
    // Carries just the changed key, as a map with one entry, and leaves the store as it was. The
    // expected -1 lets other listeners see the same update.
    void Settings(const char* pszKey, bool bOn)
    {
        CKtvVariant change;
        change.AddToMap(pszKey, CKtvVariant(bOn));
        EXPECT_EQ(Send(nullptr, ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, change), -1);
    }
    // Checks the border's own flag and the container together because they can differ: during an
    // orientation change the border counts as visible while its container is hidden.
    bool Shown() const { return m_upBorder->GetVisible() && m_spContainer->GetVisible(); }

    std::unique_ptr<ktvpokertest::CScopedAppDatabase> m_upDatabase;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::unique_ptr<CKtvPokerTableActionHighlightBorder> m_upBorder;
};

TEST_F(ActionHighlightBorderTest, ShownOnlyWithBothSettingsForTheKeyWindow)
{
    struct SCase {
        bool bShortcuts;
        bool bHover;
    };
    const SCase cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    void* pOwn = Window()->GetWindowHandle();
    ASSERT_NE(pOwn, nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "shortcuts " << c.bShortcuts << ", hover " << c.bHover);
        Store(c.bShortcuts, c.bHover);
        // The container is shared by the four cases, so it is hidden again to keep the previous
        // border's state out of this one.
        m_spContainer->SetVisible(false);
        Make();
        const bool bBoth = c.bShortcuts && c.bHover;
        // Directly after creation the outcome depends on whether the root window really has the
        // focus, which the test does not control. The key messages that follow make the state
        // definite.
        EXPECT_EQ(Shown(), bBoth && Window()->IsFocused());
        // From here on the own handle stands for this window, and the address of m_spContainer
        // serves as a handle that belongs to no window.
        Key(libzarn::ZRM_WINDOW_DID_BECOME_KEY, pOwn);
        EXPECT_EQ(Shown(), bBoth);
        // Another window's key changes change nothing.
        Key(libzarn::ZRM_WINDOW_DID_RESIGN_KEY, &m_spContainer);
        EXPECT_EQ(Shown(), bBoth);
        Key(libzarn::ZRM_WINDOW_DID_RESIGN_KEY, pOwn);
        EXPECT_FALSE(Shown());
        Key(libzarn::ZRM_WINDOW_DID_BECOME_KEY, &m_spContainer);
        EXPECT_FALSE(Shown());
        // Every message goes on to other handlers.
        EXPECT_EQ(Send(nullptr, libzarn::ZRM_WINDOW_DID_BECOME_KEY, CKtvVariant(pOwn)), -1);
    }
}

TEST_F(ActionHighlightBorderTest, TakesTheFocusedColour)
{
    Store(true, true);
    Make();
    Key(libzarn::ZRM_WINDOW_DID_BECOME_KEY, Window()->GetWindowHandle());
    ASSERT_TRUE(Shown());
    EXPECT_EQ(m_spContainer->GetChildAt(0)->GetColor().m_uARGB, kFocused);
    EXPECT_EQ(m_spContainer->GetChildAt(1)->GetColor().m_uARGB, kFocused);
    EXPECT_NE(m_spContainer->GetChildAt(2)->GetColor().m_uARGB, kFocused); // not listed
    // Called directly to reach the normal colour, because losing the key state would hide the
    // border instead of repainting it.
    m_upBorder->FillItemsWithColorByState(CKtvPokerTableActionHighlightBorder::PLAYER_TURN_STATE_NORMAL);
    EXPECT_EQ(m_spContainer->GetChildAt(0)->GetColor().m_uARGB, kNormal);
}

TEST_F(ActionHighlightBorderTest, SettingsChangesWhileOpen)
{
    Store(true, true);
    Make();
    void* pOwn = Window()->GetWindowHandle();
    Key(libzarn::ZRM_WINDOW_DID_BECOME_KEY, pOwn);
    ASSERT_TRUE(Shown());
    Settings("tableFeatureActionKeyboardShortcuts", false);
    EXPECT_FALSE(Shown());
    Settings("tableFeatureActionKeyboardShortcuts", true);
    // The key message above was sent by hand, so the window's real focus may be different. When
    // shortcuts come back, the border is expected to follow the real focus and not the last
    // message.
    EXPECT_EQ(Shown(), Window()->IsFocused());
    // Focus on hover turned on while shortcuts are off stays off, also once shortcuts come back.
    Settings("tableFeatureActionKeyboardShortcuts", false);
    Settings("tableWindowFocusOnHover", true);
    Settings("tableFeatureActionKeyboardShortcuts", true);
    EXPECT_FALSE(m_upBorder->IsFocusOnHoverEnabled());
    // The window becoming key is not enough here: shortcuts are on again, but focus on hover was
    // dropped while they were off.
    Key(libzarn::ZRM_WINDOW_DID_BECOME_KEY, pOwn);
    EXPECT_FALSE(Shown());
    // The same update that had no effect before is accepted now, because shortcuts are on when it
    // arrives.
    Settings("tableWindowFocusOnHover", true);
    EXPECT_TRUE(m_upBorder->IsFocusOnHoverEnabled());
}

TEST_F(ActionHighlightBorderTest, PointerMovesAskForTheFocusOnlyWhenUnfocused)
{
    Store(true, true);
    Make();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Send(m_spContainer.get(), libzarn::ZRM_MOUSE_MOVE), -1);
    // Checked only if the root window really has the focus. Without it, the first moves may
    // already have led to a request.
    if (Window()->IsFocused()) {
        EXPECT_EQ(m_upBorder->GetFocusRequests(), 0);
    }
    // Over a table that is not the key window: at most one request until the key changes again.
    Key(libzarn::ZRM_WINDOW_DID_RESIGN_KEY, Window()->GetWindowHandle());
    for (int i = 0; i < 20; ++i)
        Send(m_spContainer.get(), libzarn::ZRM_MOUSE_MOVE);
    // The bound covers both loops: forty moves may lead to one request at most, so moving the
    // pointer does not flood the window with them. Zero is accepted too.
    EXPECT_LE(m_upBorder->GetFocusRequests(), 1);
    // With shortcuts off a move never asks.
    Store(false, true);
    // A new border is needed because Store does not notify the existing one. It also starts its
    // own count of requests.
    Make();
    Send(m_spContainer.get(), libzarn::ZRM_MOUSE_MOVE);
    EXPECT_EQ(m_upBorder->GetFocusRequests(), 0);
}

// A null target stands for a move that hit no object. It must not ask for the focus either before
// or after the window becomes key.
TEST_F(ActionHighlightBorderTest, AMoveWithoutATargetNeverAsksForTheFocus)
{
    Store(true, true);
    Make();
    Key(libzarn::ZRM_WINDOW_DID_RESIGN_KEY, Window()->GetWindowHandle());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Send(nullptr, libzarn::ZRM_MOUSE_MOVE), -1);
    EXPECT_EQ(m_upBorder->GetFocusRequests(), 0);
    Key(libzarn::ZRM_WINDOW_DID_BECOME_KEY, Window()->GetWindowHandle());
    EXPECT_EQ(Send(nullptr, libzarn::ZRM_MOUSE_MOVE), -1);
    EXPECT_EQ(m_upBorder->GetFocusRequests(), 0);
}

TEST_F(ActionHighlightBorderTest, KeptThroughAnOrientationChange)
{
    Store(true, true);
    Make();
    Key(libzarn::ZRM_WINDOW_DID_BECOME_KEY, Window()->GetWindowHandle());
    ASSERT_TRUE(Shown());
    // Just the container is hidden. The border keeps its own flag, which is how it knows
    // afterwards that it has to be shown again.
    m_upBorder->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(m_spContainer->GetVisible());
    EXPECT_TRUE(m_upBorder->GetVisible());
    // Wipes the colour, as a freshly laid out object would have lost it, so the check below proves
    // that the border paints again and does not merely reappear.
    m_spContainer->GetChildAt(0)->SetColor(libzarn::SColor(0u));
    m_upBorder->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upStage->Stage());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(m_spContainer->GetChildAt(0)->GetColor().m_uARGB, kFocused);
}

// Unlike the other tests, this one uses real windows and their message callbacks, so the key
// changes come from the windows and not from Send.
TEST_F(ActionHighlightBorderTest, OfFourTableWindowsOnlyTheKeyWindowShowsIt)
{
    Store(true, true);
    ktvpokertest::CTestWindows windows(4);
    ASSERT_TRUE(windows.IsUp(4));
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecContainers;
    std::vector<std::shared_ptr<CKtvPokerTableActionHighlightBorder>> vecBorders;
    for (size_t i = 0; i < windows.size(); ++i) {
        vecContainers.push_back(windows.Add(i, LAYOUT));
        ASSERT_NE(vecContainers.back(), nullptr);
        vecBorders.push_back(std::make_shared<CKtvPokerTableActionHighlightBorder>());
        windows[i].pStage->Lock();
        // The result is kept and asserted after Unlock, since ASSERT_TRUE leaves the test at once
        // on failure and the stage would stay locked.
        const bool bMade = vecBorders.back()->Create(vecContainers.back(), nullptr);
        windows[i].pStage->Unlock();
        ASSERT_TRUE(bMade);
        // As a table module hands its window's messages on: the key changes of every window reach every table.
        windows[i].pWindow->RegisterWindowMessageCallback(vecBorders.back());
    }
    // Reads one container under its own window's stage lock, because the window's messages may be
    // changing it at that time.
    const auto shown = [&](size_t i) {
        windows[i].pStage->Lock();
        const bool bShown = vecContainers[i]->GetVisible();
        windows[i].pStage->Unlock();
        return bShown;
    };
    // Locks one stage after the other, so the answer is not a single snapshot of four windows.
    // While a key change is under way it may be false for a moment, which is why it is polled.
    const auto onlyShownIn = [&](size_t nKey) {
        for (size_t i = 0; i < windows.size(); ++i)
            if (shown(i) != (i == nKey))
                return false;
        return true;
    };
    // At creation only a window that has the focus shows it, not all four.
    int nShown = 0;
    for (size_t i = 0; i < windows.size(); ++i) {
        nShown += shown(i) ? 1 : 0;
        EXPECT_TRUE(!shown(i) || windows[i].pWindow->IsFocused()) << "window " << i;
    }
    // At most one window can have the focus, and none is accepted as well, because the focus at
    // creation is up to the platform.
    EXPECT_LE(nShown, 1);
    // Makes each of the four windows key once, in an order that goes both up and down, so the
    // border has to leave the previous window as well as appear in the new one.
    for (const size_t nKey : {2u, 0u, 3u, 1u}) {
        windows.MakeKey(nKey);
        // The change reaches the borders as window messages, so the state is awaited while
        // messages are pumped instead of being read at once.
        EXPECT_TRUE(windows.PumpUntil([&] { return onlyShownIn(nKey); })) << "key window " << nKey;
    }
    // The borders are taken off the windows while both still exist, before the local vectors are
    // destroyed.
    for (size_t i = 0; i < windows.size(); ++i)
        windows[i].pWindow->UnregisterWindowMessageCallback(vecBorders[i]);
}

// The own window's key message is the one that could show a border, so it is the strictest test of
// one that was never created.
TEST_F(ActionHighlightBorderTest, FailedCreateIgnoresEverything)
{
    CKtvPokerTableActionHighlightBorder border;
    EXPECT_FALSE(border.Create(nullptr, nullptr));
    EXPECT_EQ(border.OnMessage(nullptr, libzarn::ZRM_WINDOW_DID_BECOME_KEY, CKtvVariant(Window()->GetWindowHandle())),
              -1);
    EXPECT_FALSE(border.GetVisible());
}

} // namespace
