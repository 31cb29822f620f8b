// System messages as the platform pushes them, applied at the start of a frame: the queue's coalescing of moves,
// the dispatch by number, coordinate conversion into a stage, key routing to the stages and pointer routing with
// button captures, hover, keyboard focus and the mouse cursor over one or two stacked stages.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/tests/window/support/CRecordingCallback.h"
#include "framework/tests/window/support/CRoutingProbe.h"
#include "framework/tests/window/support/CTestStubWindow.h"

namespace ktvwindowtest {
namespace {

using namespace libzarn;
using Names = std::vector<std::string>;

CKtvVariant Msg(int id, int x = 0, int y = 0)
{
    CKtvVariant m;
    m.AddToMap("message", id);
    m.AddToMap("x", x);
    m.AddToMap("y", y);
    return m;
}

CKtvVariant Key(int id, int key)
{
    CKtvVariant m;
    m.AddToMap("message", id);
    m.AddToMap("key", key);
    return m;
}

class WindowInputTest : public ::testing::Test {
protected:
    WindowInputTest()
    {
        m_window.Show(true);
        m_pStage = m_window.AddShownStage();
        // A sits left, B right; N is a child that takes no pointer, so that the stage's own bounds reach x = 300.
        m_spA = Probe(m_pStage, "A", 10, 10, 50, 50);
        m_spB = Probe(m_pStage, "B", 110, 10, 50, 50);
        m_spN = Probe(m_pStage, "N", 250, 10, 50, 50);
        m_spN->SetTouchable(false);
        m_window.RegisterWindowMessageCallback(m_spCallback);
    }

    std::shared_ptr<CRoutingProbe> Probe(CStage* stage, const std::string& name, int x, int y, int w, int h)
    {
        auto probe = CRoutingProbe::Make(name, m_spLog, x, y, w, h);
        stage->AddChild(probe, false);
        return probe;
    }
    // Queues the messages and draws one frame, which applies them; returns the notifications sent.
    Names Send(std::initializer_list<CKtvVariant> messages)
    {
        for (const CKtvVariant& m : messages)
            m_window.PushSystemMessageQueue(m);
        m_window.Clock().AdvanceMs(1);
        m_window.RenderFrame();
        return m_spLog->TakeNames();
    }
    Names Send(const CKtvVariant& message) { return Send({message}); }
    // The notifications one message causes, with their maps.
    std::vector<SRoutingCall> Calls(const CKtvVariant& message)
    {
        m_window.PushSystemMessageQueue(message);
        m_window.RenderFrame();
        return m_spLog->Take();
    }
    // Framework messages the window posted since the last call: everything delivered before a marker posted now
    // (delivery keeps posting order).
    std::vector<CRecordingCallback::SMessage> Posted()
    {
        constexpr int kMarker = -1;
        m_window.PostDisplayObjectMessage({}, kMarker, CKtvVariant());
        size_t n = m_nSeenMessages;
        do {
            if (!m_spCallback->WaitForCount(++n)) {
                ADD_FAILURE() << "the marker message never arrived";
                return {};
            }
        } while (m_spCallback->Messages()[n - 1].id != kMarker);
        const auto all = m_spCallback->Messages();
        std::vector<CRecordingCallback::SMessage> posted(all.begin() + std::ptrdiff_t(m_nSeenMessages),
                                                         all.begin() + std::ptrdiff_t(n - 1));
        m_nSeenMessages = n;
        return posted;
    }

    std::shared_ptr<SRoutingLog> m_spLog = std::make_shared<SRoutingLog>();
    std::shared_ptr<CRecordingCallback> m_spCallback = std::make_shared<CRecordingCallback>();
    size_t m_nSeenMessages = 0;
    CTestStubWindow m_window;
    CStage* m_pStage = nullptr;
    std::shared_ptr<CRoutingProbe> m_spA;
    std::shared_ptr<CRoutingProbe> m_spB;
    std::shared_ptr<CRoutingProbe> m_spN;
};

TEST_F(WindowInputTest, MovesQueuedBetweenFramesCollapseIntoTheLastButOtherMessagesStay)
{
    EXPECT_EQ(Send({Msg(ZRM_MOUSE_MOVE, 20, 20), Msg(ZRM_MOUSE_MOVE, 21, 21), Msg(ZRM_MOUSE_MOVE, 22, 23)}),
              (Names{"A.Over"}));
    EXPECT_EQ(Send({Msg(ZRM_MOUSE_MOVE, 24, 24), Msg(ZRM_LCLICK, 25, 25), Msg(ZRM_MOUSE_MOVE, 26, 26)}),
              (Names{"A.Move", "A.LClick", "A.Move"}));
}

TEST_F(WindowInputTest, APressedObjectKeepsThePointerThroughADragAndTheReleaseEndsTheCapture)
{
    EXPECT_EQ(Send(Msg(ZRM_LCLICK, 20, 20)), (Names{"A.LClick"}));
    const auto drag = Calls(Msg(ZRM_MOUSE_MOVE, 120, 20));
    ASSERT_EQ(drag.size(), 1u);
    EXPECT_EQ(drag[0].object + "." + drag[0].call, "A.Move");
    EXPECT_EQ(drag[0].xstage, 120);
    EXPECT_EQ(Send(Msg(ZRM_LCLICK_END, 121, 21)), (Names{"A.LClickEnd"}));
    EXPECT_EQ(Send(Msg(ZRM_MOUSE_MOVE, 122, 22)), (Names{"B.Over"}));
    EXPECT_EQ(Send(Msg(ZRM_LCLICK_END, 122, 22)), (Names{})) << "no capture left";
}

TEST_F(WindowInputTest, HoverMovesFromObjectToObjectAndEndsOverEmptyArea)
{
    EXPECT_EQ(Send(Msg(ZRM_MOUSE_MOVE, 20, 20)), (Names{"A.Over"}));
    EXPECT_EQ(Send(Msg(ZRM_MOUSE_MOVE, 30, 20)), (Names{"A.Move"}));
    EXPECT_EQ(Send(Msg(ZRM_MOUSE_MOVE, 120, 20)), (Names{"A.Leave", "B.Over"}));
    // Over the stage's own area (inside its bounds, on no touchable object) the hover ends.
    EXPECT_EQ(Send(Msg(ZRM_MOUSE_MOVE, 200, 20)), (Names{"B.Leave"}));
    EXPECT_EQ(Send(Msg(ZRM_MOUSE_MOVE, 201, 20)), (Names{}));
}

TEST_F(WindowInputTest, APressGivesAFocusableObjectTheFocusAfterItsClickAndAnotherPressTakesItAway)
{
    m_spA->SetFocusable(true);
    EXPECT_EQ(Send(Msg(ZRM_LCLICK, 20, 20)), (Names{"A.LClick", "A.Focus"}));
    EXPECT_EQ(m_window.GetFocusedStateObject(), m_spA);
    Send(Msg(ZRM_LCLICK_END, 20, 20));
    EXPECT_EQ(Send(Msg(ZRM_LCLICK, 120, 20)), (Names{"A.Blur", "B.LClick"}));
    EXPECT_EQ(m_window.GetFocusedStateObject(), nullptr);
    Send(Msg(ZRM_LCLICK_END, 120, 20));
    // A double click focuses like a press, without taking the button.
    EXPECT_EQ(Send(Msg(ZRM_LDBLCLICK, 20, 20)), (Names{"A.LDblClick", "A.Focus"}));
    EXPECT_EQ(Send(Msg(ZRM_LCLICK_END, 20, 20)), (Names{}));
}

TEST_F(WindowInputTest, FocusLeavesAStageWhereThePointerFindsNothingButNotWhereItFindsTheStageItself)
{
    m_spA->SetFocusable(true);
    Send({Msg(ZRM_MOUSE_MOVE, 20, 20), Msg(ZRM_LCLICK, 20, 20), Msg(ZRM_LCLICK_END, 20, 20)});
    EXPECT_EQ(Send(Msg(ZRM_MOUSE_MOVE, 200, 20)), (Names{"A.Leave"}));
    EXPECT_EQ(m_window.GetFocusedStateObject(), m_spA) << "the stage itself was found";

    m_pStage->SetTouchable(false);
    EXPECT_EQ(Send(Msg(ZRM_MOUSE_MOVE, 200, 20)), (Names{"A.Blur"}));
    EXPECT_EQ(m_window.GetFocusedStateObject(), nullptr);
}

TEST_F(WindowInputTest, OtherButtonsReachTheObjectUnderThePointer)
{
    struct SCase {
        int id;
        Names expected;
    };
    const SCase cases[] = {
        {ZRM_RCLICK, {"A.RClick"}},      {ZRM_RCLICK_END, {"A.RClickEnd"}}, {ZRM_RCLICK_END, {}},
        {ZRM_RDBLCLICK, {"A.RDblClick"}}, {ZRM_MDBLCLICK, {"A.MDblClick"}},  {ZRM_MCLICK, {}},
        {ZRM_MCLICK_END, {}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Send(Msg(c.id, 20, 20)), c.expected) << c.id;
}

TEST_F(WindowInputTest, TheWheelGoesToTheHoveredObjectWithAWholeDelta)
{
    Send(Msg(ZRM_MOUSE_MOVE, 20, 20));
    m_spLog->Take();
    CKtvVariant wheel = Msg(ZRM_MOUSE_WHEEL, 20, 20);
    wheel.AddToMap("delta", 2.7);
    // The pointer moved over B without a move message: the wheel still belongs to A.
    wheel.AddToMap("x", 120);
    auto calls = Calls(wheel);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].object + "." + calls[0].call, "A.Wheel");
    EXPECT_EQ(calls[0].message.GetFromMap("delta")->GetType(), CKtvVariant::Type::INT);
    EXPECT_EQ(calls[0].message.GetFromMap("delta")->AsInt(), 2);

    CKtvVariant sideways = Msg(ZRM_MOUSE_WHEEL, 20, 20);
    sideways.AddToMap("deltaX", -3.0);
    calls = Calls(sideways);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message.GetFromMap("delta")->AsInt(), 0);
}

TEST_F(WindowInputTest, TheCursorFollowsTheObjectUnderThePointerAndFallsBackToTheArrow)
{
    m_spA->SetCursorType(APP_CURSOR_HAND);
    m_spB->SetCursorType(APP_CURSOR_NONE);
    m_window.TakeCursors();
    Send(Msg(ZRM_MOUSE_MOVE, 20, 20));
    EXPECT_EQ(m_window.TakeCursors(), (std::vector<eAppCursor>{APP_CURSOR_HAND}));
    // An object without a preference leaves the cursor alone.
    Send(Msg(ZRM_MOUSE_MOVE, 120, 20));
    EXPECT_TRUE(m_window.TakeCursors().empty());
    // Over the stage's own area: the arrow, once for the empty area and once because no object chose a cursor.
    Send(Msg(ZRM_MOUSE_MOVE, 200, 20));
    EXPECT_EQ(m_window.TakeCursors(), (std::vector<eAppCursor>{APP_CURSOR_ARROW, APP_CURSOR_ARROW}));
    // Dragging shows the captured object's cursor wherever the pointer is.
    Send(Msg(ZRM_LCLICK, 20, 20));
    m_window.TakeCursors();
    Send(Msg(ZRM_MOUSE_MOVE, 200, 20));
    EXPECT_EQ(m_window.TakeCursors(), (std::vector<eAppCursor>{APP_CURSOR_HAND}));
    Send(Msg(ZRM_LCLICK_END, 200, 20));
    EXPECT_EQ(m_window.TakeCursors(), (std::vector<eAppCursor>{APP_CURSOR_ARROW}));
}

TEST_F(WindowInputTest, OutsideEveryStageNobodyIsNotifiedAndAnUnhandledMoveEndsTheHover)
{
    m_pStage->SetViewport(TRect<int>(0, 0, 200, 200));
    Send(Msg(ZRM_MOUSE_MOVE, 20, 20));
    Send(Msg(ZRM_LCLICK, 20, 20));
    m_window.TakeCursors();
    // A drag outside all stages does not reach the captured object; the hover ends with raw coordinates.
    const auto calls = Calls(Msg(ZRM_MOUSE_MOVE, 250, 220));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].object + "." + calls[0].call, "A.Leave");
    EXPECT_EQ(calls[0].xstage, 250);
    EXPECT_EQ(calls[0].ystage, 220);
    EXPECT_EQ(m_window.TakeCursors(), (std::vector<eAppCursor>{APP_CURSOR_ARROW}));
    EXPECT_EQ(Send(Msg(ZRM_LCLICK_END, 250, 220)), (Names{"A.LClickEnd"}));
}

TEST_F(WindowInputTest, LeavingTheWindowEndsEveryPressAndTheHover)
{
    Send({Msg(ZRM_MOUSE_MOVE, 20, 20), Msg(ZRM_LCLICK, 20, 20), Msg(ZRM_RCLICK, 20, 20)});
    m_spLog->Take();
    m_window.TakeCursors();
    EXPECT_EQ(Send(Msg(ZRM_MOUSE_LEAVE)), (Names{"A.LClickEnd", "A.RClickEnd", "A.Leave"}));
    EXPECT_EQ(m_window.TakeCursors(), (std::vector<eAppCursor>{APP_CURSOR_ARROW, APP_CURSOR_ARROW}));
    EXPECT_EQ(Send(Msg(ZRM_MOUSE_LEAVE)), (Names{}));
}

TEST_F(WindowInputTest, ACapturedObjectThatDiedReceivesNothing)
{
    Send(Msg(ZRM_LCLICK, 20, 20));
    m_pStage->RemoveChild(m_spA, false);
    m_spA.reset();
    EXPECT_EQ(Send(Msg(ZRM_MOUSE_MOVE, 120, 20)), (Names{"B.Over"}));
    EXPECT_EQ(Send(Msg(ZRM_LCLICK_END, 120, 20)), (Names{}));
}

TEST_F(WindowInputTest, ThePointerIsConvertedIntoTheDesignCoordinatesOfTheStage)
{
    m_pStage->SetViewport(TRect<int>(100, 50, 260, 130));
    m_pStage->SetSize(320, 160);
    int x = 180;
    int y = 90;
    m_window.ConvertCoordinatesFromViewportToStage(m_pStage, x, y);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 80);
    // A at (10, 10)-(60, 60) in design coordinates is at (105, 55)-(130, 80) in the window.
    const auto calls = Calls(Msg(ZRM_LCLICK, 120, 70));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].object, "A");
    EXPECT_EQ(calls[0].xstage, 40);
    EXPECT_EQ(calls[0].ystage, 40);

    m_pStage->SetViewport(TRect<int>(100, 50, 100, 130));
    x = y = 5;
    m_window.ConvertCoordinatesFromViewportToStage(m_pStage, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    x = y = 5;
    m_window.ConvertCoordinatesFromViewportToStage(nullptr, x, y);
    EXPECT_EQ(x, 0);
}

TEST_F(WindowInputTest, APressTheTopStageDoesNotTakeGoesToTheStageBelow)
{
    CStage* top = m_window.AddShownStage();
    auto spTop = Probe(top, "T", 10, 10, 50, 50);
    // E takes no pointer but stretches the top stage's bounds over (120, 20), so there it finds only itself.
    auto spEdge = Probe(top, "E", 200, 100, 10, 10);
    spEdge->SetTouchable(false);
    // On T: the stage below is not asked.
    EXPECT_EQ(Send({Msg(ZRM_LCLICK, 20, 20), Msg(ZRM_LCLICK_END, 20, 20)}), (Names{"T.LClick", "T.LClickEnd"}));
    EXPECT_EQ(Send({Msg(ZRM_LCLICK, 120, 20), Msg(ZRM_LCLICK_END, 120, 20)}), (Names{"B.LClick", "B.LClickEnd"}));
    // Now the top stage finds nothing at all there.
    spEdge->SetPos(10, 100);
    EXPECT_EQ(Send({Msg(ZRM_LCLICK, 120, 20), Msg(ZRM_LCLICK_END, 120, 20)}), (Names{"B.LClick", "B.LClickEnd"}));
}

TEST_F(WindowInputTest, KeysGoToTheStagesBottomFirstAndUnhandledOnesBecomeFrameworkMessages)
{
    CStage* top = m_window.AddShownStage();
    auto spTop = Probe(top, "T", 10, 10, 50, 50);
    spTop->SetAcceptKeyboard(true);
    m_spA->SetAcceptKeyboard(true);
    EXPECT_EQ(Send(Key(ZRM_KEY_DOWN, 65)), (Names{"A.KeyDown"}));
    EXPECT_EQ(Send(Key(ZRM_KEY_CHAR, 97)), (Names{"A.Char"}));
    EXPECT_EQ(Send(Key(ZRM_KEY_UP, 65)), (Names{"A.KeyUp"}));
    EXPECT_TRUE(Posted().empty());

    m_spA->m_bHandles = false;
    spTop->m_bHandles = false;
    EXPECT_EQ(Send(Key(ZRM_SYS_KEY_DOWN, 18)), (Names{"A.KeyDown", "T.KeyDown"}));
    const auto posted = Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, ZRM_SYS_KEY_DOWN);
    EXPECT_EQ(posted[0].target, nullptr);
    EXPECT_EQ(posted[0].data.GetFromMap("key")->AsInt(), 18);
}

TEST_F(WindowInputTest, WithNoVisibleStageAKeyIsNeitherHandledNorPosted)
{
    m_pStage->SetVisible(false);
    EXPECT_FALSE(m_window.HandleKeyboardMessage(Key(ZRM_KEY_DOWN, 65)));
    EXPECT_TRUE(Posted().empty());
}

TEST_F(WindowInputTest, WindowMessagesAreDispatchedByNumber)
{
    CKtvVariant moved = Msg(ZRM_WINDOW_MOVED, 33, 44);
    Send({moved, Msg(ZRM_WINDOW_ENTERED_FULL_SCREEN), Msg(ZRM_DEAD_CHAR), Msg(9999, 20, 20),
          Msg(ZRM_WINDOW_EXITED_FULL_SCREEN), CKtvVariant(), CKtvVariant("not a map")});
    EXPECT_EQ(m_window.GetPos(), TPoint<int>(33, 44));
    const auto posted = Posted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].id, ZRM_WINDOW_ENTERED_FULL_SCREEN);
    EXPECT_EQ(posted[1].id, ZRM_WINDOW_EXITED_FULL_SCREEN);
    EXPECT_EQ(posted[1].data.GetType(), CKtvVariant::Type::NONE);
    // Members of the wrong kind read as 0 instead of tripping a kind check.
    CKtvVariant odd;
    odd.AddToMap("message", ZRM_WINDOW_MOVED);
    odd.AddToMap("x", CKtvVariant(CKtvVariant::VariantMap{}));
    Send(odd);
    EXPECT_EQ(m_window.GetPos(), TPoint<int>(0, 0));
}

} // namespace
} // namespace ktvwindowtest
