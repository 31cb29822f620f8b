// The stage as a root: its reduced display-object answers, children with z-order and arrival, the frame timer,
// per-frame update calls (including changes made from inside them), resize, designed size and destruction.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectMatrix.h"
#include "framework/tests/displayobj/support/CProbeDisplayObject.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"

using libzarn::CDisplayObject;
using libzarn::CStage;
using libzarn::IDisplayObject;
using libzarn::TPoint;
using libzarn::TSize;
using ktvtest::CProbeDisplayObject;
using ktvtest::CRecordingWindow;

namespace {

// Joins the children's names with commas in the order the list holds them, so a whole arrangement
// can be compared as one string. It does not sort, so tests that change a z-order sort the list
// first; a parent without children gives an empty string.
std::string Order(IDisplayObject& parent)
{
    std::string out;
    for (int i = 0; i < parent.GetChildrenCount(); ++i) {
        if (!out.empty())
            out += ",";
        out += parent.GetChildAt(i)->GetID();
    }
    return out;
}

class StageTest : public ::testing::Test {
protected:
    // Declared before the stage, which is given its address: members are built in this order and
    // destroyed in reverse, so the window outlives the stage.
    CRecordingWindow m_window{TSize<int>(640, 480)};
    std::shared_ptr<CStage> m_stage = std::make_shared<CStage>(&m_window);

    // The result is in the order of the names, so children[i] belongs to ids[i]. Holding these
    // pointers keeps the objects alive after the stage removes them, which lets tests look at
    // their parent and stage afterwards.
    std::vector<std::shared_ptr<CProbeDisplayObject>> AddNamed(const std::vector<std::string>& ids)
    {
        std::vector<std::shared_ptr<CProbeDisplayObject>> children;
        for (const auto& id : ids) {
            children.push_back(CProbeDisplayObject::Make(id.c_str()));
            m_stage->AddChild(children.back(), false);
        }
        return children;
    }
};

// Counts the events of one name dispatched on a dispatcher while the listener lives.
struct SEventCounter {
    int count = 0;
    // Kept for comparing addresses only. What it points at belongs to the dispatcher and may be
    // gone once the dispatch returns.
    void* lastData = nullptr;
    std::shared_ptr<libzarn::CEventListener> listener;
    // The listener captures the counter's own address, so a counter must stay where it was
    // constructed and not be copied or moved while events can still arrive.
    SEventCounter(libzarn::IDisplayObject& dispatcher, const char* name)
    {
        listener = libzarn::CEventListener::Create(name, [this](libzarn::IEvent* e) {
            ++count;
            lastData = e->GetUserData();
        });
        dispatcher.AddEventListener(listener);
    }
};

} // namespace

TEST_F(StageTest, ReducedDisplayObject)
{
    EXPECT_STREQ(m_stage->GetID(), "STAGE");
    EXPECT_FALSE(m_stage->GetVisible());
    EXPECT_FALSE(m_stage->IsInUse());
    EXPECT_TRUE(m_stage->IsLayoutRequested());
    // Size and viewport are both taken from the window when the stage is constructed.
    EXPECT_EQ(m_stage->GetSize(), TSize<int>(640, 480));
    EXPECT_EQ(m_stage->GetViewport(), libzarn::TRect<int>(0, 0, 640, 480));
    EXPECT_EQ(m_stage->GetParent(), nullptr);
    EXPECT_EQ(m_stage->GetStage(), m_stage.get());
    EXPECT_EQ(m_stage->GetSelfDisplayObjectPtr(), m_stage);
    EXPECT_EQ(m_stage->GetLayoutParams(), nullptr);
    EXPECT_EQ(m_stage->GetBlendingFunction(), libzarn::SBlendFunc::ALPHA_NON_PREMULTIPLIED);

    // On a stage the point overload of SetPos, the rotation and the pivot have no effect. The
    // overload with two integers, used further down, does move it, so the two are not
    // interchangeable here.
    m_stage->SetPos(TPoint<int>(5, 5));
    m_stage->SetRotation(45.0f);
    m_stage->SetPivot(3, 3);
    EXPECT_EQ(m_stage->GetPos(), TPoint<int>(0, 0));
    EXPECT_EQ(m_stage->GetRotation(), 0.0f);
    EXPECT_EQ(m_stage->GetPivot(), TPoint<int>(0, 0));
    m_stage->SetPos(10, 20);
    EXPECT_EQ(m_stage->GetPos(), TPoint<int>(10, 20));

    m_stage->SetScale(2.0f);
    const glm::mat4& m = m_stage->GetTransformationMatrix();
    // The matrix is indexed column by column: 0 and 5 hold the scale and 12 the horizontal
    // translation.
    EXPECT_EQ(libzarn::displaymatrix::At(m, 0), 2.0f);
    EXPECT_EQ(libzarn::displaymatrix::At(m, 5), 2.0f);
    EXPECT_EQ(libzarn::displaymatrix::At(m, 12), 10.0f);
    // Scale is applied before position: 3 * 2 + 10 = 16 and 4 * 2 + 20 = 28.
    EXPECT_EQ(m_stage->LocalCoordinatesToGlobal(TPoint<int>(3, 4)), TPoint<int>(16, 28));
    // The way back divides and drops the fraction: (17 - 10) / 2 = 3.5 becomes 3 and (29 - 20) / 2
    // = 4.5 becomes 4. Odd offsets therefore do not survive a round trip.
    EXPECT_EQ(m_stage->GlobalCoordinatesToLocal(TPoint<int>(17, 29)), TPoint<int>(3, 4));

    // Values above one are cut to one.
    m_stage->SetAlpha(3.0f);
    EXPECT_EQ(m_stage->GetAlpha(), 1.0f);
    m_stage->SetVisible(true);
    EXPECT_TRUE(m_stage->HasVisibleArea());
    // A zero scale on one axis is enough to leave no area, even with the stage visible and opaque.
    m_stage->SetScaleX(0.0f);
    EXPECT_FALSE(m_stage->HasVisibleArea());
}

TEST_F(StageTest, ZOrderTiesGoByArrivalAndStageOrderGoesToTheWindow)
{
    auto children = AddNamed({"a", "b"});
    auto low = CProbeDisplayObject::Make("low");
    m_stage->AddChild(low, -1, false);
    // Render has to cope with a null render support, and by the time it returns the list is in
    // z-order: "low" at -1 comes first, then a and b, which tie and keep their order of arrival.
    m_stage->Render(nullptr, 1.0f);
    EXPECT_EQ(Order(*m_stage), "low,a,b");

    // A child's z-order change reaches the stage's ReorderChild and marks the list.
    children[0]->SetLocalZOrder(3);
    m_stage->SortAllChildren();
    EXPECT_EQ(Order(*m_stage), "low,b,a");

    // The swap exchanges the z-orders as well: "low" takes 3 and a takes -1, with b between them
    // at 0. The sort that follows therefore keeps the swapped places instead of undoing them.
    m_stage->SwapChildren(children[0], low);
    EXPECT_EQ(low->GetLocalZOrder(), 3);
    m_stage->SortAllChildren();
    EXPECT_EQ(Order(*m_stage), "a,b,low");

    const int before = m_window.m_nSortRequests;
    // Setting the same value twice asks the window to sort once; a stage's own z-order matters to
    // the window that holds it, not to its children.
    m_stage->SetLocalZOrder(4);
    m_stage->SetLocalZOrder(4);
    EXPECT_EQ(m_window.m_nSortRequests, before + 1);
    auto later = std::make_shared<CStage>(&m_window);
    EXPECT_GT(later->GetOrderOfArrival(), m_stage->GetOrderOfArrival());
}

TEST_F(StageTest, ChildOperations)
{
    auto children = AddNamed({"P", "Q", "R", "S", "T"});
    // The end index is exclusive, so 1 to 3 removes Q and R and leaves S. The removed objects lose
    // both parent and stage.
    m_stage->RemoveChildren(1, 3, false);
    EXPECT_EQ(Order(*m_stage), "P,S,T");
    EXPECT_EQ(children[1]->GetParent(), nullptr);
    EXPECT_EQ(children[2]->GetStage(), nullptr);
    EXPECT_EQ(children[3]->GetParent(), m_stage.get());

    // An end of -1 runs to the last child, which here is T alone.
    m_stage->RemoveChildren(2, -1, false);
    EXPECT_EQ(Order(*m_stage), "P,S");

    // Past the end: appended through AddChild, with a layout request whatever was asked.
    m_stage->ResetLayoutRequestFlags();
    auto appended = CProbeDisplayObject::Make("X");
    // The layout flags were cleared just before, so the request seen below can only come from this
    // call, although it passed false.
    m_stage->AddChildAt(appended, 99, false);
    EXPECT_EQ(Order(*m_stage), "P,S,X");
    EXPECT_TRUE(m_stage->IsLayoutRequested());
    EXPECT_GT(appended->GetOrderOfArrival(), 0);

    auto first = CProbeDisplayObject::Make("F");
    // A negative index inserts at the front. The child gets no order of arrival and stays at 0,
    // unlike the appended one above.
    m_stage->AddChildAt(first, -5, false);
    EXPECT_EQ(Order(*m_stage), "F,P,S,X");
    EXPECT_EQ(first->GetOrderOfArrival(), 0);

    // An index of -1 reads the last child, while 4 is one past the end of the four children and
    // gives null.
    EXPECT_EQ(m_stage->GetChildAt(-1), appended);
    EXPECT_EQ(m_stage->GetChildAt(4), nullptr);
    EXPECT_EQ(m_stage->GetChildIndex(std::shared_ptr<IDisplayObject>()), -1);

    auto replacement = CProbeDisplayObject::Make("Y");
    // The replacement takes over the place and the order of arrival of the old child, so a later
    // sort among equal z-orders will not move it.
    EXPECT_TRUE(m_stage->ReplaceChild(appended.get(), replacement, false));
    EXPECT_EQ(Order(*m_stage), "F,P,S,Y");
    EXPECT_EQ(replacement->GetOrderOfArrival(), appended->GetOrderOfArrival());
    EXPECT_EQ(replacement->GetStage(), m_stage.get());
    EXPECT_EQ(appended->GetStage(), nullptr);
}

TEST_F(StageTest, TimerPostsAndDispatches)
{
    SEventCounter timer(*m_stage, libzarn::CEvent::EVENT_TIMER);
    // An interval of 15 is accepted but starts no timer, as the value of 0 shows; 16 is accepted
    // and runs further down. The return value alone does not tell whether a timer is running.
    EXPECT_TRUE(m_stage->SetTimer(15, true));
    EXPECT_EQ(m_stage->GetTimerSetValue(), 0);
    EXPECT_FALSE(m_stage->SetTimer(-1, true));

    EXPECT_TRUE(m_stage->SetTimer(60000, true));
    m_stage->UpdateFrame(16);
    EXPECT_EQ(timer.count, 0);
    // The refused call must leave the running timer as it was.
    EXPECT_FALSE(m_stage->SetTimer(-1, false));
    EXPECT_EQ(m_stage->GetTimerSetValue(), 60000);

    EXPECT_TRUE(m_stage->SetTimer(16, true));
    // The sleep and the elapsed value passed in both exceed the 16 of the timer, so it is due by
    // either measure.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    m_stage->UpdateFrame(20);
    // A tick on the stage both dispatches the event and posts the message.
    EXPECT_EQ(timer.count, 1);
    EXPECT_EQ(m_window.CountMessages(CStage::TIMER_MESSAGE_ID), 1);
    EXPECT_EQ(m_stage->GetTimerSetValue(), 16);

    // With false the timer fires once: two frames follow but the count goes up by one only, and
    // the set value falls back to 0.
    EXPECT_TRUE(m_stage->SetTimer(16, false));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    m_stage->UpdateFrame(20);
    m_stage->UpdateFrame(20);
    EXPECT_EQ(timer.count, 2);
    EXPECT_EQ(m_stage->GetTimerSetValue(), 0);
}

TEST_F(StageTest, UpdateFrameCallsLiveRegisteredObjects)
{
    auto a = CProbeDisplayObject::Make();
    auto b = CProbeDisplayObject::Make();
    // Null and an object already registered are refused with false, so one object cannot be called
    // twice in a frame.
    EXPECT_FALSE(m_stage->RegisterForUpdateFrameCall(nullptr));
    EXPECT_TRUE(m_stage->RegisterForUpdateFrameCall(a));
    EXPECT_FALSE(m_stage->RegisterForUpdateFrameCall(a));
    EXPECT_TRUE(m_stage->RegisterForUpdateFrameCall(b));

    m_stage->UpdateFrame(33);
    EXPECT_EQ(a->m_nFrameUpdates, 1);
    EXPECT_EQ(a->m_llLastElapsed, 33);

    // Destroyed without unregistering: dropped at the next frame and never called.
    std::weak_ptr<CProbeDisplayObject> gone = b;
    b.reset();
    m_stage->UpdateFrame(16);
    // The registration did not keep the object alive: dropping the test's pointer was enough to
    // destroy it.
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(a->m_nFrameUpdates, 2);

    // Removal goes by address and reports whether there was an entry, hence false the second time.
    EXPECT_TRUE(m_stage->UnregisterForUpdateFrameCall(a.get()));
    EXPECT_FALSE(m_stage->UnregisterForUpdateFrameCall(a.get()));
    m_stage->UpdateFrame(16);
    EXPECT_EQ(a->m_nFrameUpdates, 2);
}

TEST_F(StageTest, ObjectsChangeTheRegistryAndTheTreeFromInsideTheirUpdate)
{
    auto container = CProbeDisplayObject::Make("container");
    auto other = CProbeDisplayObject::Make("other");
    m_stage->AddChild(container, false);
    m_stage->AddChild(other, false);
    auto newcomer = CProbeDisplayObject::Make("newcomer");
    auto victim = CProbeDisplayObject::Make("victim");
    auto moving = CProbeDisplayObject::Make("moving");
    container->AddChild(moving, false);

    // The first update adds a child, re-parents another, starts a newcomer's frame updates, stops the victim's
    // and drops the last reference to it.
    int round = 0;
    // The container stays registered and is called again in the second frame, so the counter keeps
    // the changes to the first call.
    container->m_fnOnUpdate = [&] {
        if (round++ != 0)
            return;
        container->AddChild(CProbeDisplayObject::Make("added"), true);
        // The test's own pointer keeps the object alive between leaving one parent and joining the
        // other.
        moving->RemoveFromParent(true);
        other->AddChild(moving, true);
        m_stage->RegisterForUpdateFrameCall(newcomer);
        m_stage->UnregisterForUpdateFrameCall(victim.get());
        victim.reset();
    };
    // Taken before the frame, because the callback gives up the victim's last reference.
    std::weak_ptr<CProbeDisplayObject> victimWatch = victim;
    ASSERT_TRUE(m_stage->RegisterForUpdateFrameCall(container));
    ASSERT_TRUE(m_stage->RegisterForUpdateFrameCall(victim));

    // The callback calls back into the stage on the thread that already holds the lock, so those
    // calls must neither block nor upset the walk over the registered objects.
    m_stage->Lock();
    m_stage->UpdateFrame(16);
    m_stage->Unlock();
    // The walk in progress must not leave an owning reference to the victim behind once the frame
    // is over.
    EXPECT_TRUE(victimWatch.expired());
    EXPECT_EQ(Order(*container), "added");
    EXPECT_EQ(Order(*other), "moving");
    EXPECT_EQ(moving->GetParent(), other.get());
    EXPECT_EQ(moving->GetStage(), m_stage.get());
    // Leaving and joining inside the update also has to carry the name entry along.
    EXPECT_EQ(m_stage->GetDisplayObject("moving"), moving.get());

    m_stage->UpdateFrame(16);
    // One call after two frames: an object registered during a frame is first called in the next
    // one.
    EXPECT_EQ(newcomer->m_nFrameUpdates, 1);
    EXPECT_EQ(container->m_nFrameUpdates, 2);
}

TEST_F(StageTest, RegistrationSurvivesAnAddressReusedAfterADeath)
{
    // An object that dies without unregistering frees its address; a new object at the same address must still
    // be able to register. Reuse is up to the allocator, so the test tries a few times.
    for (int attempt = 0; attempt < 64; ++attempt) {
        auto first = CDisplayObject::Create();
        // Kept only to be compared and to remove the entry; it is not dereferenced after the
        // object dies.
        IDisplayObject* address = first.get();
        ASSERT_TRUE(m_stage->RegisterForUpdateFrameCall(first));
        first.reset();
        auto second = CDisplayObject::Create();
        if (second.get() != address) {
            // No reuse this time, so the dead object's entry is taken out by its address before
            // the next attempt.
            m_stage->UnregisterForUpdateFrameCall(address);
            continue;
        }
        // The stale entry has the same address as the new object, so a check for duplicates by
        // address alone would refuse this registration.
        EXPECT_TRUE(m_stage->RegisterForUpdateFrameCall(second));
        return;
    }
    // Without a reused address the case never arose, so the test is skipped and counts neither as
    // passed nor as failed.
    GTEST_SKIP() << "the allocator never reused an address";
}

TEST_F(StageTest, ObjectTimerRegistersWithTheStageAndStopsWhenDetached)
{
    auto parent = CProbeDisplayObject::Make();
    auto child = CProbeDisplayObject::Make();
    parent->AddChild(child, false);
    // The timer is started while the object has no stage to register with, so only its interval is
    // kept until the subtree is attached. The refused -1 leaves that interval alone.
    EXPECT_TRUE(child->SetTimer(16, true));
    EXPECT_FALSE(child->SetTimer(-1, true));
    EXPECT_EQ(child->GetTimerSetValue(), 16);

    // Attaching the subtree registers the running timer for frame updates.
    m_stage->AddChild(parent, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    m_stage->UpdateFrame(20);
    EXPECT_EQ(child->m_nFrameUpdates, 1);
    // With no listener on the object, the tick goes to the window as a message.
    EXPECT_EQ(m_window.CountMessages(275), 1);

    // A "timer" listener takes the tick instead of the message.
    SEventCounter timer(*child, libzarn::CEvent::EVENT_TIMER);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    m_stage->UpdateFrame(20);
    EXPECT_EQ(timer.count, 1);
    // Still one, from the first tick: an object's tick goes either to a listener or to the window,
    // whereas the stage's own timer does both.
    EXPECT_EQ(m_window.CountMessages(275), 1);

    // Detaching the root stops every timer below it.
    m_stage->RemoveChild(parent, false);
    // The child was not removed itself, only its parent was. The stop has to reach down the
    // subtree and reset the interval, not merely end the frame calls.
    EXPECT_EQ(child->GetTimerSetValue(), 0);
    EXPECT_EQ(child->GetStage(), nullptr);
}

TEST_F(StageTest, ResizeOfTheWindow)
{
    SEventCounter resize(*m_stage, libzarn::CEvent::EVENT_RESIZE);
    TSize<int> sizeHeard;
    // Records the size the stage has at the moment a listener runs, which a check after the
    // dispatch could not tell apart from a later update.
    auto spHeard = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_RESIZE,
                                                   [&](libzarn::IEvent*) { sizeHeard = m_stage->GetSize(); });
    m_stage->AddEventListener(spHeard);
    m_stage->ResetLayoutRequestFlags();
    m_window.DispatchEventWith(libzarn::CEvent::EVENT_RESIZE, false, nullptr);
    // A resize event that carries no size is ignored by the stage and not passed on.
    EXPECT_EQ(resize.count, 0);

    TSize<int> newSize(1024, 768);
    m_window.DispatchEventWith(libzarn::CEvent::EVENT_RESIZE, false, &newSize);
    EXPECT_EQ(resize.count, 1);
    ASSERT_NE(resize.lastData, nullptr);
    // Listeners get a pointer to the stage's own data and not the one the window sent. It is only
    // compared, since it need not be valid after the dispatch.
    EXPECT_NE(resize.lastData, &newSize);
    EXPECT_TRUE(m_stage->IsLayoutRequested());
    // A stage covering its whole window follows it, size and viewport, before its listeners hear of it.
    EXPECT_EQ(m_stage->GetSize(), TSize<int>(1024, 768));
    EXPECT_EQ(m_stage->GetViewport(), (libzarn::TRect<int>(0, 0, 1024, 768)));
    EXPECT_EQ(sizeHeard, TSize<int>(1024, 768));
}

TEST_F(StageTest, AStageItsOwnerSizedKeepsItsSizeWhenTheWindowResizes)
{
    struct SCase {
        const char* pszName;
        TSize<int> size;
        libzarn::TRect<int> viewport;
    };
    // Each case differs from the 640 by 480 window in one respect only. Either difference, in size
    // or in viewport, is enough to make the stage keep both.
    const SCase cases[] = {
        {"own size", TSize<int>(320, 200), libzarn::TRect<int>(0, 0, 640, 480)},
        {"own viewport", TSize<int>(640, 480), libzarn::TRect<int>(10, 0, 630, 480)},
    };
    for (const SCase& c : cases) {
        auto spStage = std::make_shared<CStage>(&m_window);
        spStage->SetSize(c.size);
        spStage->SetViewport(c.viewport);
        TSize<int> newSize(1024, 768);
        m_window.DispatchEventWith(libzarn::CEvent::EVENT_RESIZE, false, &newSize);
        EXPECT_EQ(spStage->GetSize(), c.size) << c.pszName;
        EXPECT_EQ(spStage->GetViewport(), c.viewport) << c.pszName;
        // It then covers nothing of the new window exactly, so later resizes leave it alone too.
        TSize<int> back(640, 480);
        m_window.DispatchEventWith(libzarn::CEvent::EVENT_RESIZE, false, &back);
        EXPECT_EQ(spStage->GetSize(), c.size) << c.pszName;
    }
}

TEST_F(StageTest, DesignedSizeFollowsTheAspectRatio)
{
    struct Case {
        float ratio;
        TSize<int> stage, expected;
    };
    // A wide ratio limits the width: 900 * 16 / 9 = 1600 cuts 2000 down but leaves 1000 alone. The
    // ratio of 0.5 limits the height: 600 / 0.5 = 1200 cuts 2000 down but leaves 800 alone. The
    // result never exceeds the stage in these cases.
    const Case cases[] = {
        {16.0f / 9.0f, {2000, 900}, {1600, 900}},
        {16.0f / 9.0f, {1000, 900}, {1000, 900}},
        {0.5f, {600, 800}, {600, 800}},
        {0.5f, {600, 2000}, {600, 1200}},
    };
    for (const Case& c : cases) {
        auto stage = std::make_shared<CStage>(nullptr);
        stage->SetSize(c.stage);
        stage->SetLayoutDesignedAspectRatio(c.ratio);
        EXPECT_EQ(stage->GetLayoutDesignedSizeCalculated(), c.expected) << c.ratio;
        // A later size change recomputes it.
        stage->SetSize(c.expected);
        // Each expected size already satisfies its ratio, so computing again from it gives the
        // same size.
        EXPECT_EQ(stage->GetLayoutDesignedSizeCalculated(), c.expected) << c.ratio;
    }
    auto frozen = std::make_shared<CStage>(nullptr);
    // Has to come before the setters: once the mode is disabled they change nothing, and both
    // values stay at their defaults.
    frozen->DisableStageLayoutMode(true);
    frozen->SetLayoutDesignedAspectRatio(2.0f);
    frozen->SetLayoutDesignedSize(10, 10);
    EXPECT_EQ(frozen->GetLayoutDesignedAspectRatio(), 0.0f);
    EXPECT_EQ(frozen->GetLayoutDesignedSize(), TSize<int>());
}

TEST_F(StageTest, LayoutRequestsDuringAPassAreRecordedOnce)
{
    auto parentless = CDisplayObject::Create();
    EXPECT_TRUE(m_stage->RequestLayoutDuringLayout(parentless.get()));
    auto child = CDisplayObject::Create();
    m_stage->AddChild(child, false);
    EXPECT_TRUE(m_stage->RequestLayoutDuringLayout(child.get()));
    // A repeated request returns true like the first, so the result does not reveal whether the
    // object was already recorded.
    EXPECT_TRUE(m_stage->RequestLayoutDuringLayout(child.get()));
}

TEST_F(StageTest, BoundsOfTheStage)
{
    m_stage->SetPos(7, 8);
    libzarn::TRect<int> bounds;
    m_stage->GetBounds(nullptr, bounds);
    EXPECT_EQ(bounds, libzarn::TRect<int>(7, 8, 0, 0));
    auto a = CProbeDisplayObject::Make();
    auto b = CProbeDisplayObject::Make();
    a->ReportBounds(libzarn::TRect<int>(0, 0, 10, 10));
    b->ReportBounds(libzarn::TRect<int>(20, 5, 30, 40));
    b->SetPos(100, 0);
    m_stage->AddChild(a, false);
    m_stage->AddChild(b, false);
    // Measured in the stage's own space, so its position of (7, 8) does not enter. b reports
    // 20..30 across and sits at 100, which makes 120..130; joined with a this gives (0, 0, 130,
    // 40).
    m_stage->GetBounds(m_stage.get(), bounds);
    EXPECT_EQ(bounds, libzarn::TRect<int>(0, 0, 130, 40));
}

TEST(StageLifetime, DestroyDispatchesAfterTheChildrenAreReleased)
{
    CRecordingWindow window;
    auto stage = std::make_shared<CStage>(&window);
    auto survivor = CProbeDisplayObject::Make("survivor");
    auto grandchild = CProbeDisplayObject::Make("grandchild");
    survivor->AddChild(grandchild, false);
    std::weak_ptr<CProbeDisplayObject> released;
    {
        // The inner scope leaves the stage as the only owner of this object, while the test keeps
        // holding the survivor. The two show both fates of a child when its stage goes.
        auto owned = CProbeDisplayObject::Make("owned");
        released = owned;
        stage->AddChild(owned, false);
    }
    stage->AddChild(survivor, false);

    bool releasedFirst = false;
    auto listener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_DESTROY,
                                                    [&](libzarn::IEvent*) { releasedFirst = released.expired(); });
    stage->AddEventListener(listener);
    stage.reset();
    EXPECT_TRUE(releasedFirst);
    // What lives on no longer points at the stage that is gone.
    EXPECT_EQ(survivor->GetParent(), nullptr);
    EXPECT_EQ(survivor->GetStage(), nullptr);
    EXPECT_EQ(grandchild->GetStage(), nullptr);
    // Without a stage there is nowhere to post, and the result is 0.
    EXPECT_EQ(survivor->PostFrameworkMessage(1, CKtvVariant()), 0);
    // A rename would reach into the registry of the destroyed stage if the object still pointed at
    // it. The call only has to return.
    survivor->SetID("renamed");
}

TEST(StageLifetime, AStageBeingLetGoPostsNothing)
{
    // A timer thread may tick on while the last owner lets its stage go: the post is dropped, not thrown.
    CRecordingWindow window;
    auto stage = std::make_shared<CStage>(&window);
    // A bare pointer, since the listener runs while the stage is being destroyed and no shared
    // pointer to it can be obtained any more.
    CStage* pStage = stage.get();
    bool bThrew = false;
    auto listener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_DESTROY, [&](libzarn::IEvent*) {
        // Asking an object for a shared pointer to itself throws bad_weak_ptr once its last owner
        // has gone. It is caught right here because an exception leaving a destructor would
        // normally end the program before the test could report it.
        try {
            pStage->PostFrameworkMessage(77, CKtvVariant());
        } catch (const std::bad_weak_ptr&) {
            bThrew = true;
        }
    });
    stage->AddEventListener(listener);
    stage.reset();
    EXPECT_FALSE(bThrew);
    // Not throwing is only half of it: the message must not have reached the window either.
    EXPECT_EQ(window.CountMessages(77), 0);
}
