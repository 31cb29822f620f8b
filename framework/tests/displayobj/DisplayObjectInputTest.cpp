// Pointer and key handlers of the display object driven with the window's message maps: the framework messages
// and events they report, when they refuse input, the spot-touch cancel, and the object's own hit test with hot
// zones given as polygons or bitmaps.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "framework/assets/CBitmap.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "framework/events/IEvent.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectHitTest.h"
#include "framework/tests/displayobj/support/CInputProbe.h"
#include "framework/tests/displayobj/support/CInputRecordingWindow.h"

using libzarn::CBitmap;
using libzarn::CDisplayObject;
using libzarn::CEventDispatcher;
using libzarn::CEventListener;
using libzarn::CStage;
using libzarn::IDisplayObject;
using libzarn::IEvent;
using libzarn::TPoint;
using libzarn::TSize;
using ktvtest::CInputProbe;
using ktvtest::CInputRecordingWindow;

namespace {

// Builds the variant map that the handlers receive. PointerMessage(513, 20, 30) holds x 1020 and y
// 1030 next to xstage 20 and ystage 30, so a mix-up of the two pairs would shift a point by 1000.
CKtvVariant PointerMessage(int id, int x, int y)
{
    CKtvVariant message;
    message.AddToMap("message", id);
    message.AddToMap("x", x + 1000); // window coordinates differ from the stage's
    message.AddToMap("y", y + 1000);
    message.AddToMap("xstage", x);
    message.AddToMap("ystage", y);
    return message;
}

// Counts the events of one name dispatched on an object and keeps the last user data.
struct SEventCounter {
    int count = 0;
    // Used only to compare addresses with the message a test passed in, never read through.
    void* lastUserData = nullptr;
    std::shared_ptr<CEventListener> listener;

    void Attach(IDisplayObject& object, const char* name)
    {
        // The callback captures this, so a counter has to stay at its address once attached; the
        // tests keep counters as locals or array elements and do not copy them. The listener is
        // also held here, for as long as the counter lives.
        listener = CEventListener::Create(name, [this](IEvent* event) {
            ++count;
            lastUserData = event->GetUserData();
        });
        object.AddEventListener(listener);
    }
};

// Gives each test a visible stage with a recording window and one object on it, so a posted
// message can be read back from the window.
class DisplayObjectInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_stage->SetVisible(true);
        m_stage->AddChild(m_object, false);
        // Drops whatever the setup itself posted, so tests count from zero.
        m_window.ClearPosted();
    }

    int Count(int id) { return m_window.CountMessages(id); }

    // Declaration order matters: the stage's initializer takes the window's address, and members
    // are destroyed in reverse, so the window goes last.
    CInputRecordingWindow m_window;
    std::shared_ptr<CStage> m_stage = std::make_shared<CStage>(&m_window);
    std::shared_ptr<CInputProbe> m_object = CInputProbe::Make("object", 10, 10, 100, 50);
};

// ---- handlers -------------------------------------------------------------------------------------------------

struct SHandlerCase {
    // What one handler does on an active object, and whether it turns input away on an inactive
    // one. Two tests run the whole table, so a new handler needs only a new row.
    const char* name;
    bool (CDisplayObject::*handler)(const CKtvVariant&);
    int posts;         // framework message id, 0 for none
    const char* event; // event dispatched, or null
    bool needsActive;  // refuses input unless visible, touchable and enabled
};

// A press, a release and a move give both a message and an event, the cancel gives an event only,
// and the others a message only. Over, leave and wheel are the three that do not ask whether the
// object is active.
const SHandlerCase kHandlers[] = {
    {"OnLClick", &CDisplayObject::OnLClick, 513, IDisplayObject::EVENT_TOUCH_BEGAN, true},
    {"OnLClickEnd", &CDisplayObject::OnLClickEnd, 514, IDisplayObject::EVENT_TOUCH_END, true},
    {"OnLDblClick", &CDisplayObject::OnLDblClick, 515, nullptr, true},
    {"OnRClick", &CDisplayObject::OnRClick, 516, nullptr, true},
    {"OnRClickEnd", &CDisplayObject::OnRClickEnd, 517, nullptr, true},
    {"OnRDblClick", &CDisplayObject::OnRDblClick, 518, nullptr, true},
    {"OnMClick", &CDisplayObject::OnMClick, 519, nullptr, true},
    {"OnMClickEnd", &CDisplayObject::OnMClickEnd, 520, nullptr, true},
    {"OnMDblClick", &CDisplayObject::OnMDblClick, 521, nullptr, true},
    {"OnMouseMove", &CDisplayObject::OnMouseMove, 512, IDisplayObject::EVENT_TOUCH_MOVE, true},
    {"OnLClickCancel", &CDisplayObject::OnLClickCancel, 0, IDisplayObject::EVENT_TOUCH_CANCEL, true},
    {"OnMouseOver", &CDisplayObject::OnMouseOver, 2304, nullptr, false},
    {"OnMouseLeave", &CDisplayObject::OnMouseLeave, 675, nullptr, false},
    {"OnMouseWheel", &CDisplayObject::OnMouseWheel, 522, nullptr, false},
};

// The four touch events; listening to all of them shows that a handler sends its own event and
// none of the others.
const char* kAllEvents[] = {IDisplayObject::EVENT_TOUCH_BEGAN, IDisplayObject::EVENT_TOUCH_END,
                            IDisplayObject::EVENT_TOUCH_MOVE, IDisplayObject::EVENT_TOUCH_CANCEL};

TEST_F(DisplayObjectInputTest, ActiveObjectReportsEachHandlerWithTheMessageAsPayloadAndUserData)
{
    for (const SHandlerCase& c : kHandlers) {
        SCOPED_TRACE(c.name);
        m_window.ClearPosted();
        SEventCounter events[4];
        for (int i = 0; i < 4; ++i)
            events[i].Attach(*m_object, kAllEvents[i]);
        // The cancel row has no message id of its own, so its message borrows 513; the handler is
        // expected to post nothing regardless.
        CKtvVariant message = PointerMessage(c.posts ? c.posts : 513, 20, 30);
        // An extra field that must come through in the payload unchanged.
        message.AddToMap("delta", 3);

        // A shared_ptr has no ->* operator, so the member pointer is applied to the raw pointer.
        EXPECT_TRUE((m_object.get()->*c.handler)(message));

        const auto posted = m_window.Posted();
        if (c.posts) {
            // Asserted, because the lines below index the first entry.
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0].id, c.posts);
            EXPECT_EQ(posted[0].target, m_object.get());
            EXPECT_EQ(posted[0].payload, message);
        } else {
            EXPECT_TRUE(posted.empty());
        }
        for (int i = 0; i < 4; ++i) {
            // Event names are compared as text, and the null check comes first because a
            // std::string must not be built from a null pointer.
            const bool expected = c.event && std::string(c.event) == kAllEvents[i];
            EXPECT_EQ(events[i].count, expected ? 1 : 0) << kAllEvents[i];
            if (expected) {
                // The event carries the address of the caller's own message, while the posted
                // payload is checked by value. A listener may therefore use the user data only
                // while the handler is running.
                EXPECT_EQ(events[i].lastUserData, &message);
            }
        }
    }
}

// Touch events are skipped only while no listener was ever offered: one added later, or queued from another
// thread that held the object's lock, hears the very next move, as it does on the plain path.
TEST_F(DisplayObjectInputTest, TouchEventsReachListenersAddedAfterEarlierMoves)
{
    // Both dispatcher walks must behave alike. The switch is global to the dispatcher, so it is
    // put back after the loop.
    for (const bool plain : {true, false}) {
        SCOPED_TRACE(plain);
        CEventDispatcher::UsePlainWalk(plain);
        // A new object for each pass, because the case to cover is one that has never had a
        // listener.
        auto object = CInputProbe::Make("late", 0, 0, 10, 10);
        m_stage->AddChild(object, false);
        m_window.ClearPosted();
        const CKtvVariant move = PointerMessage(512, 5, 5);
        // With no listener the event has nobody to reach, but the message is still posted.
        EXPECT_TRUE(object->OnMouseMove(move));
        EXPECT_EQ(Count(512), 1);
        SEventCounter moves;
        moves.Attach(*object, IDisplayObject::EVENT_TOUCH_MOVE);
        EXPECT_TRUE(object->OnMouseMove(move));
        EXPECT_EQ(moves.count, 1);
        EXPECT_EQ(moves.lastUserData, &move);

        SEventCounter ends;
        // The lock is taken on this thread, so the adding thread cannot get it. Joining while the
        // lock is held would hang if AddEventListener waited for it, so the listener must be put
        // aside and picked up by the next dispatch.
        object->Lock();
        // Queued: another thread holds the object's lock.
        std::thread adder([&object, &ends] { ends.Attach(*object, IDisplayObject::EVENT_TOUCH_END); });
        adder.join();
        object->Unlock();
        EXPECT_TRUE(object->OnLClickEnd(move));
        EXPECT_EQ(ends.count, 1);
        // The release was given a message carrying id 512 but does not count as a move: the
        // handler chooses the posted id, not the message. The two are the moves before and after
        // the first listener.
        EXPECT_EQ(Count(512), 2);
        m_stage->RemoveChild(object, false);
    }
    // The checks above are EXPECT, which do not leave the function, so a failed one cannot leave
    // the plain walk switched on for later tests.
    CEventDispatcher::UsePlainWalk(false);
}

TEST_F(DisplayObjectInputTest, HiddenUntouchableOrDisabledObjectRefusesPointerInput)
{
    // Each entry switches off one condition only, so one missing check cannot hide behind another.
    const std::vector<std::pair<const char*, void (*)(CInputProbe&)>> states = {
        {"hidden", [](CInputProbe& o) { o.SetVisible(false); }},
        {"untouchable", [](CInputProbe& o) { o.SetTouchable(false); }},
        {"disabled", [](CInputProbe& o) { o.SetEnabled(false); }},
    };
    for (const auto& [stateName, apply] : states) {
        // A new object for each state keeps the previous state from carrying over.
        auto object = CInputProbe::Make("inactive", 0, 0, 10, 10);
        m_stage->AddChild(object, false);
        apply(*object);
        for (const SHandlerCase& c : kHandlers) {
            SCOPED_TRACE(std::string(stateName) + " " + c.name);
            m_window.ClearPosted();
            SEventCounter event;
            if (c.event)
                event.Attach(*object, c.event);
            // The id passed in is the same for each handler, since the posted id does not depend
            // on it.
            const bool handled = (object.get()->*c.handler)(PointerMessage(513, 1, 1));
            EXPECT_EQ(handled, !c.needsActive);
            // Inactive, the handlers that need an active object post nothing, and neither does the
            // cancel. Over, leave and wheel still post their one message.
            EXPECT_EQ(m_window.Posted().size(), (c.needsActive || !c.posts) ? 0u : 1u);
            // Zero for the whole table: each handler that has an event also needs an active
            // object.
            EXPECT_EQ(event.count, 0);
        }
        object->RemoveFromParent(false);
    }
}

TEST_F(DisplayObjectInputTest, WithoutStageOrWindowMessagesAreDroppedButHandlersStillAnswer)
{
    // Events are dispatched on the object itself and need no stage; only the message needs the way
    // through stage and window. The handler returns true although the message goes nowhere.
    auto loose = CInputProbe::Make("loose", 0, 0, 10, 10);
    SEventCounter began;
    began.Attach(*loose, IDisplayObject::EVENT_TOUCH_BEGAN);
    EXPECT_TRUE(loose->OnLClick(PointerMessage(513, 1, 1)));
    EXPECT_EQ(began.count, 1);

    // The second way to lose a message: there is a stage, but it has no window.
    auto windowless = std::make_shared<CStage>(nullptr);
    windowless->AddChild(loose, false);
    EXPECT_TRUE(loose->OnMouseWheel(PointerMessage(522, 1, 1)));
    EXPECT_TRUE(m_window.Posted().empty());
    loose->RemoveFromParent(false);
}

// ---- spot touch -----------------------------------------------------------------------------------------------

TEST_F(DisplayObjectInputTest, SpotTouchCancelsAPressThatDriftsBeyondTheSlop)
{
    m_object->SetEnabledSpotTouchMode(true);
    m_object->SetTouchSlop(8);
    SEventCounter cancel, end;
    cancel.Attach(*m_object, IDisplayObject::EVENT_TOUCH_CANCEL);
    end.Attach(*m_object, IDisplayObject::EVENT_TOUCH_END);

    // The press at (100, 100) is below the object's rectangle, whose y runs from 10 to 60, and is
    // still taken. Handlers do not test the position; choosing the object is the hit test's job.
    ASSERT_TRUE(m_object->OnLClick(PointerMessage(513, 100, 100)));
    EXPECT_TRUE(m_object->OnMouseMove(PointerMessage(512, 105, 108))); // within the slop on both axes
    EXPECT_EQ(cancel.count, 0);
    // The drift is measured from the press, not from the previous move, and must exceed the slop:
    // 108 - 100 = 8 was still allowed, 109 - 100 = 9 cancels. One axis is enough.
    EXPECT_TRUE(m_object->OnMouseMove(PointerMessage(512, 109, 100))); // 9 > 8 on x
    EXPECT_EQ(cancel.count, 1);
    EXPECT_EQ(Count(512), 2); // the cancelling move is still reported
    // A move after the cancel is reported as usual but must not cancel a second time.
    EXPECT_TRUE(m_object->OnMouseMove(PointerMessage(512, 200, 200)));
    EXPECT_EQ(cancel.count, 1); // no press left to cancel

    // The release is taken but reports no click.
    EXPECT_TRUE(m_object->OnLClickEnd(PointerMessage(514, 100, 100)));
    EXPECT_EQ(Count(514), 0);
    EXPECT_EQ(end.count, 0);

    // A press that stays within the slop on both axes clicks.
    ASSERT_TRUE(m_object->OnLClick(PointerMessage(513, 100, 100)));
    // Drift to the left and up counts by its size: 92 - 100 is -8, exactly the slop, so the press
    // survives.
    EXPECT_TRUE(m_object->OnMouseMove(PointerMessage(512, 92, 92)));
    EXPECT_TRUE(m_object->OnLClickEnd(PointerMessage(514, 92, 92)));
    // Still 1 from the first press; the new press added no cancel, and its release gives the first
    // message and the first event of this test.
    EXPECT_EQ(cancel.count, 1);
    EXPECT_EQ(Count(514), 1);
    EXPECT_EQ(end.count, 1);
}

TEST_F(DisplayObjectInputTest, WithoutSpotTouchModeMovesNeverCancelAndEveryReleaseClicks)
{
    // With the mode off, a 500 pixel drift does not matter, and the handler does not pair releases
    // with presses: one press followed by two releases gives two messages.
    SEventCounter cancel;
    cancel.Attach(*m_object, IDisplayObject::EVENT_TOUCH_CANCEL);
    ASSERT_TRUE(m_object->OnLClick(PointerMessage(513, 0, 0)));
    EXPECT_TRUE(m_object->OnMouseMove(PointerMessage(512, 500, 500)));
    EXPECT_TRUE(m_object->OnLClickEnd(PointerMessage(514, 500, 500)));
    EXPECT_TRUE(m_object->OnLClickEnd(PointerMessage(514, 500, 500)));
    EXPECT_EQ(cancel.count, 0);
    EXPECT_EQ(Count(514), 2);
}

// ---- keys -----------------------------------------------------------------------------------------------------

TEST_F(DisplayObjectInputTest, KeysReachObjectsThatAcceptTheKeyboardOrHoldTheFocus)
{
    // The six inputs that could decide whether a key is taken, and the answer expected from both
    // key handlers.
    struct SKeyCase {
        const char* name;
        bool visible, touchable, enabled, accept, focusable, focused;
        bool handled;
    };
    // The rows add up to: touchable and enabled, and either accepting the keyboard or both
    // focusable and focused. Visibility plays no part, unlike for pointer input. The last row
    // meets both keyboard conditions and is still refused because it is disabled.
    const SKeyCase cases[] = {
        {"accepts keyboard", true, true, true, true, false, false, true},
        {"focusable and focused", true, true, true, false, true, true, true},
        {"focused but not focusable", true, true, true, false, false, true, false},
        {"focusable, not focused", true, true, true, false, true, false, false},
        {"invisible but accepting", false, true, true, true, false, false, true},
        {"untouchable", true, false, true, true, false, false, false},
        {"disabled", true, true, false, true, true, true, false},
    };
    for (const SKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = CInputProbe::Make("keys", 0, 0, 10, 10);
        m_stage->AddChild(object, false);
        object->SetVisible(c.visible);
        object->SetTouchable(c.touchable);
        object->SetEnabled(c.enabled);
        object->SetAcceptKeyboard(c.accept);
        object->SetFocusable(c.focusable);
        // The focus flag is set directly on the object, so rows such as "focused but not
        // focusable" can be built at all.
        object->SetFocusedState(c.focused);
        m_window.ClearPosted();

        // The same message serves both directions, yet key down must post 256 and key up 257, as
        // the handler sets the id.
        CKtvVariant key;
        key.AddToMap("message", 256);
        key.AddToMap("key", 13);
        EXPECT_EQ(object->OnKeyDown(key), c.handled);
        EXPECT_EQ(object->OnKeyUp(key), c.handled);
        // The character handler answers false in each row, even where key down and key up are
        // taken.
        EXPECT_FALSE(object->OnCharKey(key));
        EXPECT_EQ(Count(256), c.handled ? 1 : 0);
        EXPECT_EQ(Count(257), c.handled ? 1 : 0);
        object->RemoveFromParent(false);
    }
}

// ---- the object's hit test ------------------------------------------------------------------------------------

class DisplayObjectHitTestTest : public ::testing::Test {
protected:
    // Starts at the root, which sits at (0, 0) unscaled, so the points in the tests are also the
    // root's local points.
    IDisplayObject* Hit(int x, int y) { return m_root->FindTopTouchableDisplayObject(nullptr, {x, y}, m_root.get()); }

    std::shared_ptr<CInputProbe> m_root = CInputProbe::Make("root", 0, 0, 300, 300);
};

// The direct walk over the child lists against the walk through GetChildAt: random trees of overlapping, partly
// hidden, disabled or untouchable objects (nested up to three deep) give the same object at every point.
TEST_F(DisplayObjectHitTestTest, DirectChildWalkMatchesThePlainWalk)
{
    // A fixed seed, so a failing tree comes back on the next run of the same build.
    std::mt19937 random(30);
    // Both limits are included: pick(0, 3) != 0 is true three times out of four.
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int tree = 0; tree < 20; ++tree) {
        SCOPED_TRACE(tree);
        auto root = CInputProbe::Make("root", 0, 0, 200, 200);
        // A touchable root can be the answer itself, an untouchable one lets misses come out as
        // null; both occur.
        root->SetTouchable(pick(0, 1) == 1);
        std::vector<std::shared_ptr<CInputProbe>> nodes{root};
        for (int i = 0; i < 60; ++i) {
            // Positions from -20 to 180 let objects stick out of the 200 by 200 root, and sizes
            // may be 0.
            auto node = CInputProbe::Make("n", pick(-20, 180), pick(-20, 180), pick(0, 60), pick(0, 60));
            node->SetTouchable(pick(0, 3) != 0);
            node->SetVisible(pick(0, 7) != 0);
            node->SetEnabled(pick(0, 7) != 0);
            // The parent is one of the first twelve nodes, or fewer at the start: with one node
            // the range is 0 to 0, which is the root. A small set of parents gives them many
            // children, which overlap.
            nodes[static_cast<size_t>(pick(0, static_cast<int>(std::min<size_t>(nodes.size(), 12)) - 1))]->AddChild(
                node, false);
            nodes.push_back(node);
        }
        // From -25 to 245 in steps of 9 gives 31 values per axis, or 961 points per tree, and
        // starts and ends outside the root.
        for (int y = -25; y <= 245; y += 9) {
            for (int x = -25; x <= 245; x += 9) {
                libzarn::hittest::UsePlainChildWalk(true);
                IDisplayObject* plain = root->FindTopTouchableDisplayObject(nullptr, {x, y}, root.get());
                // The switch is global. Turning it off again before the assert means that a
                // mismatch, which ends the test, cannot leave the plain walk on.
                libzarn::hittest::UsePlainChildWalk(false);
                IDisplayObject* direct = root->FindTopTouchableDisplayObject(nullptr, {x, y}, root.get());
                ASSERT_EQ(direct, plain) << "at " << x << ", " << y;
            }
        }
    }
}

TEST_F(DisplayObjectHitTestTest, LaterSiblingWinsAndEdgesAreIncluded)
{
    // Otherwise the root would answer wherever its children do not, and a miss could not be told
    // from a hit on the root.
    m_root->SetTouchable(false);
    auto a = CInputProbe::Make("a", 0, 0, 100, 100);
    // Covers 50 to 150 on both axes, so it shares the square from 50 to 100 with a and was added
    // after it.
    auto b = CInputProbe::Make("b", 50, 50, 100, 100);
    m_root->AddChild(a, false);
    m_root->AddChild(b, false);

    EXPECT_EQ(Hit(75, 75), b.get());
    EXPECT_EQ(Hit(10, 10), a.get());
    EXPECT_EQ(Hit(150, 150), b.get()); // right and bottom edge
    EXPECT_EQ(Hit(100, 20), a.get());  // a's right edge, outside b
    EXPECT_EQ(Hit(151, 150), nullptr);
    EXPECT_EQ(Hit(-1, 0), nullptr);

    // A disabled object does not block: the search goes on to the sibling beneath it.
    b->SetEnabled(false);
    EXPECT_EQ(Hit(75, 75), a.get());
    // Hiding the root hides its whole subtree, although an untouchable root, as here, still lets
    // its children be found.
    m_root->SetVisible(false);
    EXPECT_EQ(Hit(10, 10), nullptr);
}

// Untouchable and disabled take only the object itself out of the search, while hidden takes its
// children out too.
TEST_F(DisplayObjectHitTestTest, SkippedObjectsStillLetTheirChildrenBeHit)
{
    m_root->SetTouchable(false);
    // In root coordinates the group covers 10 to 110 and the child 15 to 35. So (20, 20) is on
    // both, and (80, 80) is on the group alone.
    auto group = CInputProbe::Make("group", 10, 10, 100, 100);
    auto child = CInputProbe::Make("child", 5, 5, 20, 20);
    group->AddChild(child, false);
    m_root->AddChild(group, false);

    group->SetTouchable(false);
    EXPECT_EQ(Hit(20, 20), child.get());
    EXPECT_EQ(Hit(80, 80), nullptr);

    group->SetTouchable(true);
    group->SetEnabled(false);
    // Touchable is switched back on first, so that being disabled is the only reason to skip the
    // group.
    EXPECT_EQ(Hit(20, 20), child.get());

    // The object's own walk enters even a group that claims its children's touches (the stage's walk does not).
    group->SetEnabled(true);
    group->m_bIntercepts = true;
    EXPECT_EQ(Hit(20, 20), child.get());
    EXPECT_EQ(Hit(80, 80), group.get());
    group->SetVisible(false);
    EXPECT_EQ(Hit(20, 20), nullptr);
}

// A touchable group without children (a plain object with a size, as definitions make a "group") is hit inside
// its own rectangle, moved and scaled as it is drawn, by both the object's walk and the stage's.
TEST_F(DisplayObjectHitTestTest, AChildlessTouchableGroupIsHitInsideItsOwnRectangle)
{
    CInputRecordingWindow window;
    auto stage = std::make_shared<CStage>(&window);
    stage->SetVisible(true);
    // Stage and root are both untouchable, so anything but the group comes out as null from either
    // walk.
    stage->SetTouchable(false);
    m_root->SetTouchable(false);
    stage->AddChild(m_root, false);
    // The plain class rather than the probe, so that the rectangle comes from the object's real
    // bounds.
    auto group = CDisplayObject::Create();
    group->SetPos(40, 30);
    group->SetSize(60, 20);
    group->SetTouchable(true);
    m_root->AddChild(group, false);
    // The stage's own search, asked for the same points. The root lies at the stage's origin, so
    // both walks take the same numbers.
    auto stageHit = [&](int x, int y) {
        return stage->FindTopTouchableDisplayObject(stage.get(), {x, y}, stage.get());
    };

    struct SCase {
        int x;
        int y;
        bool hit;
    };
    // The group covers 40 to 100 by 30 to 50 with its edges included: (100, 50) hits, and one
    // pixel further on either axis misses.
    const SCase unscaled[] = {{70, 40, true}, {40, 30, true}, {100, 50, true}, {101, 40, false}, {70, 51, false},
                              {39, 40, false}};
    for (const SCase& c : unscaled) {
        EXPECT_EQ(Hit(c.x, c.y), c.hit ? group.get() : nullptr) << c.x << ", " << c.y;
        EXPECT_EQ(stageHit(c.x, c.y), c.hit ? group.get() : nullptr) << "stage " << c.x << ", " << c.y;
    }
    // Position stays and the size doubles: 40 to 160 by 30 to 70. So (150, 65), outside before,
    // now hits, and 161 is one pixel too far.
    group->SetScale(2.0f);
    EXPECT_EQ(Hit(150, 65), group.get()) << "inside the scaled rectangle";
    EXPECT_EQ(Hit(161, 65), nullptr);
    group->SetTouchable(false);
    EXPECT_EQ(Hit(70, 40), nullptr);
}

// ---- hot zones ------------------------------------------------------------------------------------------------

TEST(DisplayObjectHotZoneTest, TrianglePolygonFollowsTheDesignSizeAndTheObjectScale)
{
    auto object = CInputProbe::Make("triangle", 0, 0, 200, 200);
    // The first corner is repeated to close the outline, so a triangle is stored as four points.
    object->SetHotZonePoints({{0, 0}, {100, 0}, {0, 100}, {0, 0}});
    // The points are in design units and the object is twice as large: (150, 20) is design (75,
    // 10), inside as 75 + 10 is below 100, while (150, 150) is (75, 75) and lies beyond the
    // slanted side.
    object->SetHotZoneDesignSize(100, 100);
    ASSERT_TRUE(object->IsHotZoneEnabled());
    EXPECT_TRUE(object->IsPointInHotZone({150, 20}));
    EXPECT_FALSE(object->IsPointInHotZone({150, 150}));
    EXPECT_TRUE(object->IsPointInHotZone({20, 150}));
    EXPECT_FALSE(object->IsPointInHotZone({-1, 5}));

    // Without a design size the points are the object's own pixels; the object's scale then enlarges them.
    auto scaled = CInputProbe::Make("scaled", 0, 0, 100, 100);
    scaled->SetHotZonePoints({{0, 0}, {100, 0}, {0, 100}, {0, 0}});
    EXPECT_FALSE(scaled->IsPointInHotZone({150, 20}));
    // The scale applies to points set earlier: at 2 the query (150, 20) corresponds to (75, 10) in
    // the triangle, which it missed at scale 1.
    scaled->SetScale(2.0f);
    EXPECT_TRUE(scaled->IsPointInHotZone({150, 20}));
    EXPECT_FALSE(scaled->IsPointInHotZone({150, 150}));

    // The hit test consults the hot zone relative to the top-left corner of the bounds.
    auto root = CInputProbe::Make("root", 0, 0, 0, 0);
    // A root with no size still has its children searched; it does not clip them.
    root->SetTouchable(false);
    object->SetPos(50, 50);
    root->AddChild(object, false);
    // The object now starts at (50, 50), so (200, 70) is asked as (150, 20) and hits. (200, 200)
    // becomes (150, 150): inside the bounds, yet refused by the hot zone.
    EXPECT_EQ(root->FindTopTouchableDisplayObject(nullptr, {200, 70}, root.get()), object.get());
    EXPECT_EQ(root->FindTopTouchableDisplayObject(nullptr, {200, 200}, root.get()), nullptr);
}

TEST(DisplayObjectHotZoneTest, FewerThanFourStoredPointsLeaveTheWholeBoundsTouchable)
{
    auto object = CInputProbe::Make("line", 0, 0, 100, 100);
    // A line and back is three points and encloses no area. Asked directly, the zone answers false
    // even for a point on the line, but the hit test does not consult a zone that is not enabled.
    object->SetHotZonePoints({{0, 0}, {10, 0}, {0, 0}});
    EXPECT_FALSE(object->IsHotZoneEnabled());
    EXPECT_FALSE(object->IsPointInHotZone({5, 0}));
    auto root = CInputProbe::Make("root", 0, 0, 0, 0);
    root->SetTouchable(false);
    root->AddChild(object, false);
    EXPECT_EQ(root->FindTopTouchableDisplayObject(nullptr, {90, 90}, root.get()), object.get());
}

TEST(DisplayObjectHotZoneTest, BitmapPixelsDecideByFormat)
{
    // One pixel of a given format and whether it counts as touchable.
    struct SCase {
        const char* name;
        libzarn::ECOLOR_FORMAT format;
        std::vector<uint8_t> pixel; // the bytes of pixel (1, 0); every other pixel is zero
        bool inside;
    };
    // L8 needs the full 255. The colour formats need at least one channel above 16, and those with
    // alpha also need it to be non-zero: 1 is enough, 0 refuses even a coloured pixel.
    const SCase cases[] = {
        {"L8 full", libzarn::ECF_L8, {255}, true},
        {"L8 almost full", libzarn::ECF_L8, {254}, false},
        {"RGB coloured", libzarn::ECF_R8G8B8, {200, 0, 0}, true},
        {"RGB near black", libzarn::ECF_R8G8B8, {16, 16, 16}, false},
        {"RGB one channel above 16", libzarn::ECF_R8G8B8, {16, 17, 16}, true},
        {"RGBA coloured opaque", libzarn::ECF_A8R8G8B8, {0, 0, 200, 255}, true},
        {"RGBA coloured transparent", libzarn::ECF_A8R8G8B8, {0, 0, 200, 0}, false},
        {"RGBA opaque near black", libzarn::ECF_A8R8G8B8, {10, 10, 10, 255}, false},
        {"BGRA coloured", libzarn::ECF_B8G8R8A8, {255, 255, 255, 1}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int bpp = libzarn::GetColorFormatBytesPerPixel(c.format);
        // Sixteen pixels without row padding, so pixel (1, 0) starts bpp bytes in. The buffer is
        // declared before the bitmap and the object and outlives both.
        std::vector<uint8_t> pixels(static_cast<size_t>(4 * 4 * bpp), 0);
        std::copy(c.pixel.begin(), c.pixel.end(), pixels.begin() + bpp);
        auto bitmap = std::make_shared<CBitmap>(c.format, TSize<int>(4, 4), pixels.data(), false, false);

        // The object is twice the bitmap's width.
        auto object = CInputProbe::Make("bitmap", 0, 0, 8, 8);
        object->SetHotZoneByBitmap(bitmap);
        ASSERT_TRUE(object->IsHotZoneEnabled());
        // local / 2 + 0.5, truncated: x 1 and 2 land on column 1, x 0 on column 0, x 3 on column 2.
        EXPECT_EQ(object->IsPointInHotZone({2, 0}), c.inside);
        EXPECT_EQ(object->IsPointInHotZone({1, 0}), c.inside);
        EXPECT_FALSE(object->IsPointInHotZone({0, 0}));
        EXPECT_FALSE(object->IsPointInHotZone({3, 0}));
        // Row 1: 1 / 2 + 0.5 is exactly 1, and the pixels there are zero.
        EXPECT_FALSE(object->IsPointInHotZone({2, 1}));
        EXPECT_FALSE(object->IsPointInHotZone({7, 0})); // column 4 is off the bitmap
        // By the same formula -3 gives row -1, above the bitmap; -1 and -2 would still truncate to
        // row 0.
        EXPECT_FALSE(object->IsPointInHotZone({2, -3}));
    }
}

TEST(DisplayObjectHotZoneTest, UnsupportedBitmapFormatsAreRefusedAndAnEmptyPointerClears)
{
    auto object = CInputProbe::Make("bitmap", 0, 0, 8, 8);
    // An alpha-only bitmap does not enable the hot zone, while an L8 bitmap of the same size does.
    object->SetHotZoneByBitmap(std::make_shared<CBitmap>(libzarn::ECF_A8, TSize<int>(4, 4)));
    EXPECT_FALSE(object->IsHotZoneEnabled());
    object->SetHotZoneByBitmap(std::make_shared<CBitmap>(libzarn::ECF_L8, TSize<int>(4, 4)));
    EXPECT_TRUE(object->IsHotZoneEnabled());
    object->SetHotZoneByBitmap(nullptr);
    EXPECT_FALSE(object->IsHotZoneEnabled());

    // A zero-width object or an empty bitmap answers outside instead of dividing by zero.
    object->SetHotZoneByBitmap(std::make_shared<CBitmap>(libzarn::ECF_L8, TSize<int>(0, 0)));
    // The bitmap has no pixels, so there is none that could count.
    EXPECT_FALSE(object->IsPointInHotZone({0, 0}));
    // A bitmap with a real size goes in first, so that the object's zero width is the only thing
    // left to cause trouble in the division.
    object->SetHotZoneByBitmap(std::make_shared<CBitmap>(libzarn::ECF_L8, TSize<int>(4, 4)));
    object->SetSize(0, 8);
    EXPECT_FALSE(object->IsPointInHotZone({0, 0}));
}

} // namespace
