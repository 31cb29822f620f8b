/*
 * Exercises an event dispatcher through its public calls: listeners are registered, removed or
 * dropped, an event is dispatched, and what the listeners recorded is compared with an expected
 * order. The fixture gives a test one dispatcher and one call log. Listeners are held weakly by
 * the dispatcher, so a test has to keep its own pointer for as long as a listener should be
 * called. Threading tests park a dispatch inside a listener on a second thread, so that changes
 * made meanwhile are queued. The later tests compare two paths of the dispatcher, or drive it with
 * seeded random operations beside a simple model that must see the same changes in the same order.
 */
#include "framework/events/CEventDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using libzarn::CEvent;
using libzarn::CEventDispatcher;
using libzarn::CEventListener;
using libzarn::IEvent;
using ListenerPtr = std::shared_ptr<CEventListener>;

// Records the order in which listeners were called.
class EventDispatcherTest : public ::testing::Test {
protected:
    // The listener captures the fixture and writes to its log. The caller must keep the returned
    // pointer: a listener registered from a temporary is already dead when the statement ends.
    ListenerPtr Recorder(const char* type, std::string name)
    {
        return CEventListener::Create(type, [this, name](IEvent*) { m_calls.push_back(name); });
    }
    // Logs the name before running the given action, so calls made by a nested dispatch inside the
    // action appear after the name of the listener that started it.
    ListenerPtr Calling(const char* type, std::string name, std::function<void(IEvent*)> then)
    {
        return CEventListener::Create(type, [this, name, then](IEvent* e) {
            m_calls.push_back(name);
            then(e);
        });
    }
    // Hands out the log and leaves it empty in one step, so each expectation covers only the calls
    // since the previous TakeCalls.
    std::vector<std::string> TakeCalls() { return std::exchange(m_calls, {}); }

    CEventDispatcher m_dispatcher;
    std::vector<std::string> m_calls;
};

using Calls = std::vector<std::string>;

TEST_F(EventDispatcherTest, CallsListenersOfTheTypeInRegistrationOrderOncePerObject)
{
    auto fn = [this](IEvent*) { m_calls.push_back("same"); };
    ListenerPtr first = CEventListener::Create("e", fn);
    ListenerPtr second = CEventListener::Create("e", fn); // equal contents, still a different listener
    ListenerPtr other = Recorder("other", "other");
    m_dispatcher.AddEventListener(first);
    m_dispatcher.AddEventListener(other);
    m_dispatcher.AddEventListener(second);
    m_dispatcher.AddEventListener(first); // duplicate, ignored
    ListenerPtr later = Recorder("e", "later");
    m_dispatcher.AddEventListener(later);

    m_dispatcher.DispatchEventWith("e", false, nullptr);
    // Two entries "same" come from two objects with equal contents; registering the first object
    // again adds no third. The listener of type "other" stays silent.
    EXPECT_EQ(TakeCalls(), (Calls{"same", "same", "later"}));

    m_dispatcher.RemoveEventListener(second);
    // This listener has a listened type but is a new object. Removal goes by identity, so the
    // registered ones of the same type stay.
    m_dispatcher.RemoveEventListener(Recorder("e", "never added")); // no effect
    m_dispatcher.DispatchEventWith("e", false, nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"same", "later"}));
}

TEST_F(EventDispatcherTest, IgnoresInvalidListeners)
{
    m_dispatcher.AddEventListener(nullptr);
    m_dispatcher.RemoveEventListener(nullptr);
    m_dispatcher.AddEventListener(Recorder("", "unnamed"));
    m_dispatcher.AddEventListener(CEventListener::Create("e", nullptr));
    // An expired listener still counts as listened to until its type is dispatched, as the pruning
    // test below shows. False before any dispatch therefore means the listener was never entered,
    // not that the temporary has died.
    EXPECT_FALSE(m_dispatcher.HasEventListener("e"));
    EXPECT_FALSE(m_dispatcher.HasEventListener(""));
    m_dispatcher.DispatchEventWith("e", false, nullptr);
    m_dispatcher.DispatchEventWith("", false, nullptr);
    m_dispatcher.DispatchEvent(nullptr);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(EventDispatcherTest, EventCarriesTypePayloadAndTargets)
{
    int payload = 7;
    CEventDispatcher other;
    IEvent* seen = nullptr;
    ListenerPtr listener = CEventListener::Create(CEvent::EVENT_RESIZE, [&](IEvent* e) {
        seen = e;
        EXPECT_EQ(e->GetType(), "resize");
        EXPECT_EQ(e->GetUserData(), &payload);
        EXPECT_EQ(e->GetTarget(), &m_dispatcher);
        EXPECT_EQ(e->GetCurrentTarget(), &m_dispatcher);
        // Dispatched again elsewhere from inside a listener, the event keeps its first target.
        other.DispatchEvent(e);
        EXPECT_EQ(e->GetTarget(), &m_dispatcher);
    });
    // While the nested dispatch runs, this listener sees the other dispatcher as target. Once that
    // call returns, the outer listener finds the first target back in place.
    ListenerPtr onOther = CEventListener::Create(CEvent::EVENT_RESIZE, [&](IEvent* e) {
        EXPECT_EQ(e->GetTarget(), &other);
        EXPECT_EQ(e->GetCurrentTarget(), &other);
        m_calls.push_back("other");
    });
    m_dispatcher.AddEventListener(listener);
    other.AddEventListener(onOther);

    CEvent event(CEvent::EVENT_RESIZE, false, &payload);
    m_dispatcher.DispatchEvent(&event);
    EXPECT_EQ(seen, &event);
    EXPECT_EQ(TakeCalls(), (Calls{"other"}));
    EXPECT_EQ(event.GetTarget(), &m_dispatcher);
    // Unlike the target, the current target is not put back after the nested dispatch, so it still
    // names the dispatcher that delivered the event last.
    EXPECT_EQ(event.GetCurrentTarget(), &other);

    // Nobody listens: the event is not touched.
    CEvent unheard(CEvent::EVENT_MOVE, false, nullptr);
    m_dispatcher.DispatchEvent(&unheard);
    EXPECT_EQ(unheard.GetTarget(), nullptr);
    EXPECT_EQ(unheard.GetCurrentTarget(), nullptr);

    // A bubbling event on a dispatcher that is no display object is delivered as usual; only the early
    // return for a type without listeners is skipped.
    CEvent bubbling(CEvent::EVENT_MOVE, true, nullptr);
    m_dispatcher.DispatchEvent(&bubbling);
    EXPECT_EQ(bubbling.GetTarget(), &m_dispatcher);
    // The target was set although nobody listens, but the current target stays null because no
    // listener was called.
    EXPECT_EQ(bubbling.GetCurrentTarget(), nullptr);
    CEvent bubblingHeard(CEvent::EVENT_RESIZE, true, &payload);
    other.DispatchEvent(&bubblingHeard);
    EXPECT_EQ(TakeCalls(), (Calls{"other"}));
}

TEST_F(EventDispatcherTest, StopPropagationVersusStopImmediatePropagation)
{
    // Stopping propagation still lets the other listeners of the same dispatcher run; stopping it
    // immediately ends the walk after the current listener. The flag checked inside the listener
    // is true for both.
    struct Case { bool immediate; Calls expected; };
    for (const Case& c : {Case{false, {"first", "second", "third"}}, Case{true, {"first"}}}) {
        CEventDispatcher dispatcher;
        ListenerPtr first = Calling("e", "first", [&](IEvent* e) {
            if (c.immediate)
                e->StopImmediatePropagation();
            else
                e->StopPropagation();
            EXPECT_TRUE(e->IsPropagationStopped());
        });
        ListenerPtr second = Recorder("e", "second");
        ListenerPtr third = Recorder("e", "third");
        for (const auto& l : {first, second, third})
            dispatcher.AddEventListener(l);
        CEvent event("e", false, nullptr);
        // InvokeEvent returns true whichever of the two stops was used, so its result does not
        // tell whether the remaining listeners ran.
        EXPECT_TRUE(dispatcher.InvokeEvent(&event)) << "immediate " << c.immediate;
        EXPECT_EQ(TakeCalls(), c.expected);
    }
    CEvent quiet("e", false, nullptr);
    EXPECT_FALSE(m_dispatcher.InvokeEvent(&quiet));
}

TEST_F(EventDispatcherTest, ListenersChangingTheListDuringDispatchSkipAndRepeatNobody)
{
    // The pointers are declared before the listeners are made because the actions capture them by
    // reference. A copy taken at that moment would be null, and a copy of the final pointer would
    // make the listener own itself.
    ListenerPtr a, b, c, d, added;
    added = Recorder("e", "added");
    a = Calling("e", "a", [&](IEvent*) { m_dispatcher.RemoveEventListener(a); });         // removes itself
    b = Calling("e", "b", [&](IEvent*) { m_dispatcher.RemoveEventListener(d); });         // removes a later one
    c = Calling("e", "c", [&](IEvent*) { m_dispatcher.AddEventListener(added); });        // adds one at the end
    d = Recorder("e", "d");
    for (const auto& l : {a, b, c, d})
        m_dispatcher.AddEventListener(l);
    m_dispatcher.DispatchEventWith("e", false, nullptr);
    // Removing a in its own call must not make the walk skip b. d goes before its turn and is not
    // called, while the listener c adds on the dispatching thread is entered at once and still
    // runs in this dispatch.
    EXPECT_EQ(TakeCalls(), (Calls{"a", "b", "c", "added"}));
    m_dispatcher.DispatchEventWith("e", false, nullptr);
    // a and d are gone. c adds the same listener again, which is a duplicate, so it is called only
    // once.
    EXPECT_EQ(TakeCalls(), (Calls{"b", "c", "added"}));
}

TEST_F(EventDispatcherTest, ListenerThatRemovesAndReAddsItselfKeepsTheRestOfTheDispatch)
{
    ListenerPtr a = Recorder("e", "a"), b = Recorder("e", "b"), c = Recorder("e", "c");
    ListenerPtr again;
    // Removing and adding again moves the listener from second place to last while the walk stands
    // on it. The walk must then neither skip b, which moved up into its place, nor call this
    // listener again at the end.
    again = Calling("e", "again", [&](IEvent*) {
        m_dispatcher.RemoveEventListener(again);
        m_dispatcher.AddEventListener(again);
    });
    for (const auto& l : {a, again, b, c})
        m_dispatcher.AddEventListener(l);
    m_dispatcher.DispatchEventWith("e", false, nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"a", "again", "b", "c"}));
    // Re-added, it now comes last, and it still runs once per dispatch.
    m_dispatcher.DispatchEventWith("e", false, nullptr);
    // The list is now a, b, c, again. The listener moves itself from last to last, which must not
    // make the walk run it a second time or go on without end.
    EXPECT_EQ(TakeCalls(), (Calls{"a", "b", "c", "again"}));
    m_dispatcher.DispatchEventWith("e", false, nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"a", "b", "c", "again"}));

    // Removing an earlier listener and itself moves nobody either.
    ListenerPtr x = Recorder("f", "x"), z = Recorder("f", "z");
    ListenerPtr y;
    // Two entries at or before the current position vanish in one call, so z moves from index 2 to
    // index 0. It still has to be called in this dispatch.
    y = Calling("f", "y", [&](IEvent*) {
        m_dispatcher.RemoveEventListener(x);
        m_dispatcher.RemoveEventListener(y);
    });
    for (const auto& l : {x, y, z})
        m_dispatcher.AddEventListener(l);
    m_dispatcher.DispatchEventWith("f", false, nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"x", "y", "z"}));
    m_dispatcher.DispatchEventWith("f", false, nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"z"}));
}

TEST_F(EventDispatcherTest, ListenerMayRemoveEverythingOrDropItselfDuringItsCall)
{
    ListenerPtr self;
    self = Calling("e", "self", [&](IEvent*) {
        self.reset(); // the dispatcher keeps the object alive until the call returns
        m_dispatcher.RemoveEventListeners("");
    });
    ListenerPtr next = Recorder("e", "next");
    ListenerPtr elsewhere = Recorder("f", "elsewhere");
    // The braces copy the pointers, and those copies are gone when the loop ends. That leaves self
    // as the only owner outside the dispatcher, so the reset inside the call really drops the last
    // one.
    for (const auto& l : {self, next, elsewhere})
        m_dispatcher.AddEventListener(l);
    m_dispatcher.DispatchEventWith("e", false, nullptr);
    // next was still waiting for its turn when the list was cleared, so it must not be called any
    // more.
    EXPECT_EQ(TakeCalls(), (Calls{"self"}));
    EXPECT_FALSE(m_dispatcher.HasEventListener("e"));
    EXPECT_FALSE(m_dispatcher.HasEventListener("f"));
}

TEST_F(EventDispatcherTest, RemoveEventListenersOfOneTypeOrAll)
{
    ListenerPtr e1 = Recorder("e", "e1"), e2 = Recorder("e", "e2"), f = Recorder("f", "f");
    for (const auto& l : {e1, e2, f})
        m_dispatcher.AddEventListener(l);
    m_dispatcher.RemoveEventListeners("e");
    EXPECT_FALSE(m_dispatcher.HasEventListener("e"));
    EXPECT_TRUE(m_dispatcher.HasEventListener("f"));
    m_dispatcher.RemoveEventListeners("");
    EXPECT_FALSE(m_dispatcher.HasEventListener("f"));
    m_dispatcher.DispatchEventWith("e", false, nullptr);
    m_dispatcher.DispatchEventWith("f", false, nullptr);
    EXPECT_TRUE(TakeCalls().empty());
    // Clearing a type leaves nothing behind that would make the dispatcher take the same object
    // for a duplicate later.
    m_dispatcher.AddEventListener(e1); // registrable again
    EXPECT_TRUE(m_dispatcher.HasEventListener("e"));
}

TEST_F(EventDispatcherTest, DeadListenerIsPrunedByTheNextDispatchOfItsType)
{
    ListenerPtr dying = Recorder("e", "dying");
    ListenerPtr living = Recorder("e", "living");
    m_dispatcher.AddEventListener(dying);
    m_dispatcher.DispatchEventWith("e", false, nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"dying"}));
    dying.reset();
    EXPECT_TRUE(m_dispatcher.HasEventListener("e")); // the dead entry is still there
    // A dispatch of another type does not walk this list, so the dead entry survives it and the
    // next question still answers true.
    m_dispatcher.DispatchEventWith("other", false, nullptr);
    EXPECT_TRUE(m_dispatcher.HasEventListener("e"));
    m_dispatcher.DispatchEventWith("e", false, nullptr);
    EXPECT_TRUE(TakeCalls().empty());
    // The dispatch above called nobody but walked past the dead entry and dropped it, so the type
    // no longer counts as listened to.
    EXPECT_FALSE(m_dispatcher.HasEventListener("e"));
    m_dispatcher.AddEventListener(living);
    m_dispatcher.DispatchEventWith("e", false, nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"living"}));
}

TEST_F(EventDispatcherTest, NestedDispatchOnTheSameThreadRuns)
{
    int depth = 0;
    ListenerPtr inner = Recorder("inner", "inner");
    ListenerPtr outer = Calling("outer", "outer", [&](IEvent*) {
        // The counter ends the recursion: the first call sees 1 and dispatches twice more, the
        // nested call of the same listener sees 2 and returns. The log is therefore outer, inner,
        // outer.
        if (++depth == 1) {
            // A change made by the dispatching thread itself takes effect at once instead of being
            // queued, so the next line already reaches the inner listener.
            m_dispatcher.AddEventListener(inner);
            m_dispatcher.DispatchEventWith("inner", false, nullptr);
            m_dispatcher.DispatchEventWith("outer", false, nullptr);
        }
    });
    m_dispatcher.AddEventListener(outer);
    m_dispatcher.DispatchEventWith("outer", false, nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"outer", "inner", "outer"}));
}

// A subclass that forwards dispatch, as classes with another main base do; DispatchEventWith must go through it.
class CountingDispatcher : public CEventDispatcher {
public:
    void DispatchEvent(IEvent* event) override
    {
        ++m_nDispatched;
        CEventDispatcher::DispatchEvent(event);
    }
    int m_nDispatched = 0;
};

TEST_F(EventDispatcherTest, DispatchEventWithGoesThroughTheVirtualDispatch)
{
    CountingDispatcher dispatcher;
    // Nobody listens to this type, yet the override must count one call: DispatchEventWith may not
    // return early before going through DispatchEvent.
    dispatcher.DispatchEventWith("nobody", false, nullptr);
    EXPECT_EQ(dispatcher.m_nDispatched, 1);
    EXPECT_TRUE(TakeCalls().empty());
}

// Holds a dispatch open on another thread inside a listener, until released.
class BlockedDispatch {
public:
    // Returns only once the second thread is inside the listener, so the caller can rely on the
    // dispatch being under way. The dispatcher must outlive this object, because the thread uses
    // it by reference.
    BlockedDispatch(CEventDispatcher& dispatcher, const char* type)
        : m_listener(CEventListener::Create(type, [this](IEvent*) {
              ++m_nCalls;
              // Only the first call signals and waits. A promise can be set, and its future
              // fetched, only once, so a second pass through this block would throw; later calls
              // are just counted.
              if (m_nCalls == 1) {
                  m_inside.set_value();
                  m_release.get_future().wait();
              }
          }))
    {
        // Registration has to come before the thread starts. Otherwise the dispatch could find no
        // listener to stop in, and the wait below would never end.
        dispatcher.AddEventListener(m_listener);
        m_thread = std::thread([&dispatcher, type] { dispatcher.DispatchEventWith(type, false, nullptr); });
        m_inside.get_future().wait();
    }
    // Releasing here also covers a test that leaves its scope early. Destroying a thread that is
    // still joinable would end the program.
    ~BlockedDispatch() { Release(); }
    void Release()
    {
        // After the join the thread is no longer joinable, so a second Release, such as the
        // destructor's after an explicit one, does nothing instead of setting the promise twice.
        if (m_thread.joinable()) {
            m_release.set_value();
            m_thread.join();
        }
    }
    const ListenerPtr& Listener() const { return m_listener; }
    int Calls() const { return m_nCalls; }

private:
    ListenerPtr m_listener;
    // Atomic because the listener may run on the blocked thread while the test reads the count on
    // its own.
    std::atomic<int> m_nCalls{0};
    std::promise<void> m_inside;
    std::promise<void> m_release;
    std::thread m_thread;
};

TEST_F(EventDispatcherTest, ChangesFromAnotherThreadDuringDispatchAreQueuedForTheNextDispatch)
{
    std::atomic<int> lateCalls{0}, flickerCalls{0}, againCalls{0};
    ListenerPtr late = CEventListener::Create("e", [&](IEvent*) { ++lateCalls; });
    ListenerPtr flicker = CEventListener::Create("e", [&](IEvent*) { ++flickerCalls; });
    ListenerPtr again = CEventListener::Create("e", [&](IEvent*) { ++againCalls; });
    // Registered ahead of the blocker, so the blocked dispatch has already called it once by the
    // time the blocker's constructor returns.
    m_dispatcher.AddEventListener(again);
    {
        BlockedDispatch blocked(m_dispatcher, "e");
        // The dispatch lock is held by the other thread: each of these is queued, none waits.
        m_dispatcher.AddEventListener(late);
        m_dispatcher.AddEventListener(again);           // already registered: still once per dispatch
        m_dispatcher.AddEventListener(flicker);
        m_dispatcher.RemoveEventListener(flicker);      // added and removed while queued: stays out
        m_dispatcher.RemoveEventListener(blocked.Listener());
        blocked.Release();
        EXPECT_EQ(lateCalls.load(), 0);                 // not part of the dispatch that was running
        EXPECT_EQ(againCalls.load(), 1);
        m_dispatcher.DispatchEventWith("e", false, nullptr);
        // The blocker is still alive at this point, so a count of one shows that its queued
        // removal was applied, not merely that it had expired.
        EXPECT_EQ(blocked.Calls(), 1);
    }
    EXPECT_EQ(lateCalls.load(), 1);
    EXPECT_EQ(againCalls.load(), 2);
    EXPECT_EQ(flickerCalls.load(), 0);
}

TEST_F(EventDispatcherTest, QueuedChangesApplyInTheOrderTheyWereMade)
{
    // The final state depends on the order of the changes as well as on their number: starting
    // from unregistered, add, remove, add must end registered, while add, remove must not.
    struct Case {
        const char* name;
        std::vector<bool> changes; // true adds, false removes, in this order
        bool registeredBefore;
        bool registeredAfter;
    };
    const Case cases[] = {
        {"remove then add", {false, true}, true, true},
        {"add, remove, add", {true, false, true}, false, true},
        {"remove, add, remove", {false, true, false}, true, false},
        {"add then remove", {true, false}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEventDispatcher dispatcher;
        ListenerPtr listener = Recorder("e", "listener");
        if (c.registeredBefore)
            dispatcher.AddEventListener(listener);
        {
            // The blocker uses a type of its own, so the listener under test is never part of the
            // blocked dispatch. Leaving this scope releases and joins the thread before the check.
            BlockedDispatch blocked(dispatcher, "block");
            for (bool bAdd : c.changes) {
                if (bAdd)
                    dispatcher.AddEventListener(listener);
                else
                    dispatcher.RemoveEventListener(listener);
            }
        }
        dispatcher.DispatchEventWith("e", false, nullptr);
        EXPECT_EQ(TakeCalls(), c.registeredAfter ? Calls{"listener"} : Calls{});
        EXPECT_EQ(dispatcher.HasEventListener("e"), c.registeredAfter);
    }
}

TEST_F(EventDispatcherTest, QueuedAdditionIsAppliedByADispatchOfAnyType)
{
    ListenerPtr late = Recorder("late", "late");
    {
        BlockedDispatch blocked(m_dispatcher, "block");
        m_dispatcher.AddEventListener(late);
    }
    // Nobody listens to this type, yet dispatching it still applies the queue, including changes
    // that concern other types.
    m_dispatcher.DispatchEventWith("unrelated", false, nullptr);
    EXPECT_TRUE(m_dispatcher.HasEventListener("late"));
    m_dispatcher.DispatchEventWith("late", false, nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"late"}));
}

// Asking whether anyone listens sees the changes queued during another thread's dispatch, with no dispatch since.
TEST_F(EventDispatcherTest, QueuedChangesAreSeenByTheNextQuestionWithoutADispatch)
{
    for (const bool bAdd : {true, false}) {
        SCOPED_TRACE(bAdd ? "added" : "removed");
        CEventDispatcher dispatcher;
        ListenerPtr listener = Recorder("e", "listener");
        if (!bAdd)
            dispatcher.AddEventListener(listener);
        {
            BlockedDispatch blocked(dispatcher, "block");
            if (bAdd)
                dispatcher.AddEventListener(listener);
            else
                dispatcher.RemoveEventListener(listener);
        }
        // This is the first call on the dispatcher after the blocked dispatch ended, so the
        // question itself must apply the queue. The listener is still alive, which makes false
        // proof of a removal.
        EXPECT_EQ(dispatcher.HasEventListener("e"), bAdd);
    }
}

// Threads add, remove, drop and dispatch on one dispatcher at once. Nothing may crash or race, and once all is
// quiet the listeners still registered are exactly the ones the threads left in.
TEST(EventDispatcherStress, ConcurrentChangesAndDispatches)
{
    CEventDispatcher dispatcher;
    constexpr int kThreads = 4;
    constexpr int kRounds = 500;
    std::atomic<int> calls{0};
    // Sized up front so that each thread writes only its own slot and the vector is never resized
    // while threads run. It is read again after the joins.
    std::vector<ListenerPtr> keepers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                ListenerPtr temp = CEventListener::Create("e", [&](IEvent*) { ++calls; });
                dispatcher.AddEventListener(temp);
                dispatcher.DispatchEventWith("e", false, nullptr);
                // Odd rounds remove the listener. Even rounds let it die at the end of the round
                // while registered, possibly while another thread is dispatching the same type.
                if (i % 2)
                    dispatcher.RemoveEventListener(temp);
                // otherwise dropped while still registered: pruned by some later dispatch
                dispatcher.HasEventListener("e");
            }
            keepers[t] = CEventListener::Create("e", [&](IEvent*) { ++calls; });
            dispatcher.AddEventListener(keepers[t]);
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_GT(calls.load(), 0);
    calls = 0;
    dispatcher.DispatchEventWith("e", false, nullptr); // applies anything still queued
    calls = 0;
    dispatcher.DispatchEventWith("e", false, nullptr);
    // By now every temporary listener has been removed or destroyed, so the count must be exactly
    // 4, one call for each thread's keeper. More would mean a leftover or repeated entry, fewer a
    // lost addition.
    EXPECT_EQ(calls.load(), kThreads);
}

// Types nobody listens to hold no entry once no dispatch runs: dispatching, asking about or clearing a type does not
// make one, and the last listener's removal drops it, so types that come and go do not pile up.
TEST_F(EventDispatcherTest, TypesWithoutListenersLeaveNoEntry)
{
    ListenerPtr kept = Recorder("kept", "kept");
    m_dispatcher.AddEventListener(kept);
    for (int i = 0; i < 50; ++i) {
        const std::string type = "table-" + std::to_string(i);
        m_dispatcher.DispatchEventWith(type.c_str(), false, nullptr);
        m_dispatcher.DispatchEventWith(type.c_str(), true, nullptr);
        m_dispatcher.HasEventListener(type.c_str());
        m_dispatcher.RemoveEventListeners(type.c_str());
        ListenerPtr passing = Recorder(type.c_str(), type);
        m_dispatcher.AddEventListener(passing);
        m_dispatcher.RemoveEventListener(passing);
        ListenerPtr selfRemoving;
        selfRemoving = Calling(type.c_str(), "self", [&](IEvent*) { m_dispatcher.RemoveEventListener(selfRemoving); });
        m_dispatcher.AddEventListener(selfRemoving);
        m_dispatcher.DispatchEventWith(type.c_str(), false, nullptr);
        ListenerPtr cleared = Recorder(type.c_str(), "cleared");
        m_dispatcher.AddEventListener(cleared);
        m_dispatcher.RemoveEventListeners(type.c_str());
    }
    // Of the listeners made in a round only the self-removing one is registered during a dispatch
    // of its type, which gives 50 calls. The passing one is removed before that dispatch and the
    // cleared one is added after it.
    EXPECT_EQ(TakeCalls().size(), 50u);
    EXPECT_EQ(m_dispatcher.GetTypeEntryCount(), 1u);
    m_dispatcher.DispatchEventWith("kept", false, nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"kept"}));
}

// Runs one script on a fresh dispatcher on the plain path or the normal one and returns who was called, in order.
Calls RunOnPath(bool bPlain, const std::function<void(CEventDispatcher&, Calls&)>& script)
{
    // The switch is static and so reaches beyond one dispatcher. It is set before the dispatcher
    // is made and put back before returning.
    CEventDispatcher::UsePlainWalk(bPlain);
    CEventDispatcher dispatcher;
    Calls calls;
    script(dispatcher, calls);
    // The end state goes into the log too, so a comparison covers entries as well as calls. The
    // script's listeners have gone out of scope by now; an entry counted here may belong to a dead
    // listener whose type was not dispatched since.
    calls.push_back("types " + std::to_string(dispatcher.GetTypeEntryCount()));
    calls.push_back(dispatcher.HasEventListener("e") ? "listened" : "unlistened");
    CEventDispatcher::UsePlainWalk(false);
    return calls;
}

TEST_F(EventDispatcherTest, DispatchCallsTheSameListenersAsThePlainPath)
{
    using Script = std::function<void(CEventDispatcher&, Calls&)>;
    // Works like the fixture's helpers but writes to the log of the current run. The action is
    // optional and is tested before use, because calling an empty std::function throws.
    auto named = [](Calls& calls, const char* type, std::string name, std::function<void(IEvent*)> then = {}) {
        return CEventListener::Create(type, [&calls, name, then](IEvent* e) {
            calls.push_back(name);
            if (then)
                then(e);
        });
    };
    const std::pair<const char*, Script> cases[] = {
        {"type with no listeners", [&](CEventDispatcher& d, Calls& calls) {
             ListenerPtr other = named(calls, "other", "other");
             d.AddEventListener(other);
             d.DispatchEventWith("e", false, nullptr);
             d.DispatchEventWith("e", true, nullptr);
         }},
        {"listener removes itself and the last listener goes", [&](CEventDispatcher& d, Calls& calls) {
             ListenerPtr self;
             self = named(calls, "e", "self", [&](IEvent*) { d.RemoveEventListener(self); });
             d.AddEventListener(self);
             d.DispatchEventWith("e", false, nullptr);
             d.DispatchEventWith("e", false, nullptr);
         }},
        {"listener adds and removes others", [&](CEventDispatcher& d, Calls& calls) {
             ListenerPtr late = named(calls, "e", "late");
             ListenerPtr second = named(calls, "e", "second");
             // Both dispatches log first, late: the second listener is removed before its turn,
             // and the late one is appended during the walk. In the second dispatch both changes
             // have no effect.
             ListenerPtr first = named(calls, "e", "first", [&](IEvent*) {
                 d.RemoveEventListener(second);
                 d.AddEventListener(late);
             });
             d.AddEventListener(first);
             d.AddEventListener(second);
             d.DispatchEventWith("e", false, nullptr);
             d.DispatchEventWith("e", false, nullptr);
         }},
        {"re-entrant dispatch of the same and another type", [&](CEventDispatcher& d, Calls& calls) {
             int nDepth = 0;
             ListenerPtr inner = named(calls, "f", "inner", [&](IEvent*) { d.DispatchEventWith("g", false, nullptr); });
             ListenerPtr outer = named(calls, "e", "outer", [&](IEvent*) {
                 // The depth check lets only the outermost call dispatch again. The log becomes
                 // outer, outer, inner, and the inner listener in turn dispatches a type without
                 // listeners.
                 if (nDepth++ == 0) {
                     d.DispatchEventWith("e", false, nullptr);
                     d.DispatchEventWith("f", false, nullptr);
                 }
             });
             d.AddEventListener(outer);
             d.AddEventListener(inner);
             d.DispatchEventWith("e", false, nullptr);
         }},
        {"another thread changes the list during a dispatch", [&](CEventDispatcher& d, Calls& calls) {
             ListenerPtr late = named(calls, "e", "late");
             ListenerPtr gone = named(calls, "e", "gone");
             d.AddEventListener(gone);
             {
                 BlockedDispatch blocked(d, "block");
                 d.AddEventListener(late);
                 d.RemoveEventListener(gone);
                 d.RemoveEventListener(blocked.Listener());
             }
             d.DispatchEventWith("e", false, nullptr);
             // The blocker is destroyed before its queued removal is applied, and a dead
             // listener's change is dropped. Dispatching its type walks past the dead entry and
             // prunes it, so it does not show in the type count.
             d.DispatchEventWith("block", false, nullptr);
         }},
    };
    for (const auto& [name, script] : cases) {
        SCOPED_TRACE(name);
        // Each run sets and resets the path switch itself, so it does not matter which of the two
        // arguments is evaluated first.
        EXPECT_EQ(RunOnPath(false, script), RunOnPath(true, script));
    }
}

// Seeded random additions, removals and dispatches, some made by this thread while another holds a dispatch open,
// against a model of the registrations: every dispatch calls the model's listeners in order and no type without a
// listener keeps an entry.
TEST(EventDispatcherModel, RandomChangesAndDispatchesMatchAPlainModel)
{
    constexpr int kListeners = 6;
    const char* const kTypes[] = {"a", "b", "c"};
    for (uint32_t nSeed = 1; nSeed <= 40; ++nSeed) {
        SCOPED_TRACE("seed " + std::to_string(nSeed));
        std::mt19937 random(nSeed);
        CEventDispatcher dispatcher;
        std::vector<int> called;
        std::vector<ListenerPtr> pool;
        for (int k = 0; k < kListeners; ++k)
            pool.push_back(CEventListener::Create(kTypes[k % 3], [&called, k](IEvent*) { called.push_back(k); }));
        std::map<std::string, std::vector<int>> model;
        // Kept past their blocked dispatches, so the queued removals find them alive and drop their entries.
        std::vector<ListenerPtr> blockers;
        // Changes model and dispatcher together. The model changes at once even when the
        // dispatcher only queues, which is sound because no comparison is made until a later
        // dispatch has applied the queue in the same order.
        auto change = [&](int k, bool bAdd) {
            std::vector<int>& entries = model[kTypes[k % 3]];
            const bool bListed = std::find(entries.begin(), entries.end(), k) != entries.end();
            if (bAdd && !bListed)
                entries.push_back(k);
            else if (!bAdd)
                std::erase(entries, k);
            if (bAdd)
                dispatcher.AddEventListener(pool[k]);
            else
                dispatcher.RemoveEventListener(pool[k]);
        };
        for (int nStep = 0; nStep < 60; ++nStep) {
            // Values 0 to 7 choose the step: 0 removes, 1 and 2 add, 3 makes changes during a
            // blocked dispatch, and 4 to 7 dispatch, with 7 sending a bubbling event.
            const int nOp = static_cast<int>(random() % 8);
            if (nOp < 3) {
                change(static_cast<int>(random() % kListeners), nOp != 0);
            } else if (nOp == 3) {
                BlockedDispatch blocked(dispatcher, "block");
                blockers.push_back(blocked.Listener());
                // Counting down to and including zero gives one to four changes, so a blocked
                // dispatch never passes without at least one.
                for (int n = static_cast<int>(random() % 4); n >= 0; --n)
                    change(static_cast<int>(random() % kListeners), random() % 2 != 0);
                // Queued like the changes before it, because the blocked dispatch ends only when
                // this branch is left.
                dispatcher.RemoveEventListener(blocked.Listener());
            } else {
                const char* type = kTypes[random() % 3];
                called.clear();
                dispatcher.DispatchEventWith(type, nOp == 7, nullptr);
                ASSERT_EQ(called, model[type]) << "step " << nStep << " type " << type;
                size_t nListened = 0;
                for (const auto& [name, entries] : model)
                    nListened += entries.empty() ? 0 : 1;
                // Checked right after a dispatch, when queued changes, the blocker's removal among
                // them, have been applied. Types whose model list is empty must have no entry in
                // the dispatcher.
                ASSERT_EQ(dispatcher.GetTypeEntryCount(), nListened) << "step " << nStep;
            }
        }
    }
}

// The registrations a dispatcher should hold, for the test below: each type's listeners by id in registration order,
// dead ones kept until a dispatch of their type walks past them, and the changes queued during a blocked dispatch.
class CRegistrationModel {
public:
    // An id is the index into both vectors and is never reused. A new listener therefore stays
    // distinct from a dead one even if it takes over the same memory.
    int Make(const std::string& type)
    {
        m_vecTypes.push_back(type);
        m_vecAlive.push_back(true);
        return static_cast<int>(m_vecTypes.size()) - 1;
    }
    // Only marks the listener dead. Its entry stays listed, and counts as listened to, until a
    // dispatch of its type.
    void Die(int id) { m_vecAlive[id] = false; }
    void Change(int id, bool bAdd)
    {
        if (!m_vecAlive[id])
            return; // a dispatcher's queue holds the listener weakly: a dead one's change is dropped
        std::vector<int>& entries = m_mapEntries[m_vecTypes[id]];
        const bool bListed = std::find(entries.begin(), entries.end(), id) != entries.end();
        if (bAdd && !bListed)
            entries.push_back(id);
        else if (!bAdd)
            std::erase(entries, id);
    }
    // Keeps the change without looking at the listener. Whether it is alive is decided when the
    // queue is applied, so one that dies in between loses its change.
    void Queue(int id, bool bAdd) { m_vecQueued.emplace_back(id, bAdd); }
    // The test must call this wherever the matching call on the dispatcher would apply its own
    // queue: before a direct change, a clearing, a question or a dispatch.
    void ApplyQueued()
    {
        for (const auto& [id, bAdd] : std::exchange(m_vecQueued, {}))
            Change(id, bAdd);
    }
    void Clear(const std::string& type)
    {
        // Empties the lists but leaves their keys in the map; the counting below ignores empty
        // lists. Queued changes are not touched.
        for (auto& [name, entries] : m_mapEntries) {
            if (type.empty() || name == type)
                entries.clear();
        }
    }
    // The living listeners a dispatch of the type calls; the dead ones it passes are dropped.
    std::vector<int> Dispatch(const std::string& type)
    {
        // The returned ids are a copy, but the pruning stays in the model, so calling this counts
        // as a dispatch and must be paired with one on the dispatcher.
        std::vector<int>& entries = m_mapEntries[type];
        std::erase_if(entries, [this](int id) { return !m_vecAlive[id]; });
        return entries;
    }
    bool Listened(const std::string& type) { return !m_mapEntries[type].empty(); }
    size_t ListenedTypes() const
    {
        size_t nListened = 0;
        for (const auto& [name, entries] : m_mapEntries)
            nListened += entries.empty() ? 0 : 1;
        return nListened;
    }

private:
    std::vector<std::string> m_vecTypes;
    std::vector<bool> m_vecAlive;
    std::map<std::string, std::vector<int>> m_mapEntries;
    std::vector<std::pair<int, bool>> m_vecQueued;
};

// Seeded random additions, removals, clearings, questions and dispatches, with listeners that die while registered
// (their memory is then often taken by the next listener made), some changes queued while another thread holds a
// dispatch open, on the normal path and on the plain one: every dispatch calls the model's living listeners in
// order, every question sees the model's entries, dead ones included, and no type without an entry keeps one.
TEST(EventDispatcherModel, RandomChangesDeathsAndDispatchesMatchAPlainModelOnBothPaths)
{
    constexpr int kListeners = 8;
    const char* const kTypes[] = {"a", "b", "c"};
    for (const bool bPlain : {false, true}) {
        for (uint32_t nSeed = 1; nSeed <= 60; ++nSeed) {
            SCOPED_TRACE(std::string(bPlain ? "plain" : "normal") + " path, seed " + std::to_string(nSeed));
            CEventDispatcher::UsePlainWalk(bPlain);
            std::mt19937 random(nSeed);
            CEventDispatcher dispatcher;
            CRegistrationModel model;
            std::vector<int> called;
            std::vector<ListenerPtr> pool(kListeners);
            // A slot holds -1 until its first listener is made. After a death the old id remains
            // until live() replaces it, and is not used meanwhile.
            std::vector<int> ids(kListeners, -1);
            std::vector<ListenerPtr> blockers;
            // The listener of a pool slot, made anew when the last one died.
            auto live = [&](int k) -> int {
                if (!pool[k]) {
                    const int id = model.Make(kTypes[k % 3]);
                    // The callback records the model's id instead of the slot number, so a call to
                    // an earlier, dead listener of the same slot would show up as a mismatch.
                    pool[k] = CEventListener::Create(kTypes[k % 3], [&called, id](IEvent*) { called.push_back(id); });
                    ids[k] = id;
                }
                return ids[k];
            };
            // Does nothing for an empty slot. Otherwise the pool's pointer is dropped without a
            // removal, which leaves a dead entry behind if the listener was registered.
            auto die = [&](int k) {
                if (pool[k])
                    model.Die(ids[k]);
                pool[k].reset();
            };
            auto change = [&](int k, bool bAdd, bool bQueued) {
                const int id = live(k);
                if (bQueued) {
                    model.Queue(id, bAdd);
                } else {
                    // A direct change on the dispatcher first applies what is queued. The model
                    // has to do the same, or an older queued change would later override this
                    // newer one.
                    model.ApplyQueued();
                    model.Change(id, bAdd);
                }
                if (bAdd)
                    dispatcher.AddEventListener(pool[k]);
                else
                    dispatcher.RemoveEventListener(pool[k]);
            };
            for (int nStep = 0; nStep < 80; ++nStep) {
                // Values 0 to 10 choose the step: 0 removes, 1 and 2 add, 3 kills a listener, 4
                // blocks a dispatch, 5 clears, 6 asks, and 7 to 10 dispatch, with 10 sending a
                // bubbling event.
                const int nOp = static_cast<int>(random() % 11);
                const int k = static_cast<int>(random() % kListeners);
                const char* type = kTypes[random() % 3];
                if (nOp < 3) {
                    change(k, nOp != 0, false);
                } else if (nOp == 3) {
                    die(k);
                } else if (nOp == 4) {
                    model.ApplyQueued(); // by the blocker's registration
                    BlockedDispatch blocked(dispatcher, "block");
                    blockers.push_back(blocked.Listener());
                    const int nBlocker = model.Make("block");
                    // Entered directly and not queued, because the blocker registers itself before
                    // its dispatch starts.
                    model.Change(nBlocker, true);
                    for (int n = static_cast<int>(random() % 4); n >= 0; --n) {
                        const int nOther = static_cast<int>(random() % kListeners);
                        // About one change in four is a death instead. If that listener already
                        // has a change in the queue, both sides must drop it when the queue is
                        // applied.
                        if (random() % 4 == 0)
                            die(nOther);
                        else
                            change(nOther, random() % 2 != 0, true);
                    }
                    model.Queue(nBlocker, false);
                    dispatcher.RemoveEventListener(blocked.Listener());
                } else if (nOp == 5) {
                    const std::string cleared = random() % 3 == 0 ? "" : type;
                    // Queued changes come before the clearing. Applied afterwards, a queued
                    // addition would wrongly survive in the model.
                    model.ApplyQueued();
                    model.Clear(cleared);
                    dispatcher.RemoveEventListeners(cleared.c_str());
                } else if (nOp == 6) {
                    model.ApplyQueued();
                    ASSERT_EQ(dispatcher.HasEventListener(type), model.Listened(type))
                        << "step " << nStep << " type " << type;
                } else {
                    model.ApplyQueued();
                    called.clear();
                    dispatcher.DispatchEventWith(type, nOp == 10, nullptr);
                    ASSERT_EQ(called, model.Dispatch(type)) << "step " << nStep << " type " << type;
                    // Must follow the line above: the model drops dead entries only in its own
                    // Dispatch, and before that its count could be higher than the dispatcher's.
                    ASSERT_EQ(dispatcher.GetTypeEntryCount(), model.ListenedTypes()) << "step " << nStep;
                }
            }
        }
    }
    CEventDispatcher::UsePlainWalk(false);
}

} // namespace
