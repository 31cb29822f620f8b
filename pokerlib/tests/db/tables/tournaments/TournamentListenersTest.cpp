// The per-tournament update listeners: each case runs through the table twice, once with the normal walk (weak
// handles checked, function copies called) and once with the plain walk (each handle locked, the listener's own
// function called), and both must call the same listeners in the same order. A last case drops and adds listeners
// on other threads while updates are dispatched.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentListeners.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;
using TournamentsTable = CKtvPokerDBTournamentsDataTable;
using ListenerPtr = std::shared_ptr<libzarn::CEventListener>;

namespace {

// The name a listener must be created with to be called here; one created as "another_event" stays
// silent in the second case below.
constexpr const char* EVENT = IKtvPokerDBTournamentsDataTable::EVENT_TOURNAMENT_DATA_UPDATED;

// One run of a case on a table of its own. The listeners made here capture this, so a run must
// stay where it was built and outlive each dispatch that may call them.
struct SRun {
    TournamentsTable table;
    // The owning handles, in the order of the Listen calls. The table holds the listeners weakly,
    // so resetting an entry drops that listener, while the other indexes stay valid for the cases
    // that use them.
    std::vector<ListenerPtr> vecListeners;
    // A "name@id" entry for each call and a "|" once an update has returned. A "|" with no call
    // before it means that nobody was told.
    std::vector<std::string> vecTrace;

    // A listener that notes its name and the id it was told, then runs the extra step.
    ListenerPtr Make(const std::string& strName, std::function<void(libzarn::IEvent*)> fnThen = {})
    {
        // The name and the extra step are captured by value because the arguments are gone when
        // the event comes. The user data is read as a pointer to the 64-bit tournament id, so "a"
        // told of tournament 1 notes "a@1".
        return libzarn::CEventListener::Create(EVENT, [this, strName, fnThen](libzarn::IEvent* pEvent) {
            vecTrace.push_back(strName + "@" + std::to_string(*static_cast<uint64_t*>(pEvent->GetUserData())));
            if (fnThen)
                fnThen(pEvent);
        });
    }
    void Listen(uint64_t nId, const ListenerPtr& spListener)
    {
        vecListeners.push_back(spListener);
        table.ListenTournamentUpdate(nId, spListener);
    }
    // The bar is added after the table's Update returns, so a call made within the dispatch stands
    // before it. The sub kind "removed" turns the update into a removal; the default "x" is an
    // ordinary one.
    void Update(uint64_t nId, const char* pszSubKind = "x")
    {
        table.Update(Json(("{\"trid\":" + std::to_string(nId) + ",\"tname\":\"T\"}").c_str()), pszSubKind, 0.0);
        vecTrace.push_back("|");
    }
};

// The script gets its run as an argument and keeps no state of its own, so the same case can be
// played on a fresh run for each walk.
struct SCase {
    const char* pszName;
    std::function<void(SRun&)> fnRun;
    std::vector<std::string> vecExpected;
};

// The choice of walk is shared by the whole class, not held by a table. It is set before the run
// starts and put back to the normal walk afterwards, so that later tests are not left on the plain
// one. The trace is returned by value because the run ends here.
std::vector<std::string> Trace(const SCase& testCase, bool bPlain)
{
    CKtvPokerDBTournamentListeners::UsePlainWalk(bPlain);
    SRun run;
    testCase.fnRun(run);
    CKtvPokerDBTournamentListeners::UsePlainWalk(false);
    return run.vecTrace;
}

const std::vector<SCase>& Cases()
{
    static const std::vector<SCase> s_vec = {
        {"order of registration, per tournament",
         [](SRun& r) {
             // Tournament 2 is registered between those of tournament 1, which shows that the
             // lists are kept apart: 1 calls a, b, c, 2 calls "other", and 3 has no listeners and
             // leaves a bare "|".
             r.Listen(1, r.Make("a"));
             r.Listen(2, r.Make("other"));
             r.Listen(1, r.Make("b"));
             r.Listen(1, r.Make("c"));
             r.Update(1);
             r.Update(2);
             r.Update(3);
         },
         {"a@1", "b@1", "c@1", "|", "other@2", "|", "|"}},
        {"one listener added twice, a foreign event name and no function",
         [](SRun& r) {
             const ListenerPtr spA = r.Make("a");
             r.Listen(1, spA);
             r.Listen(1, spA);
             // If the event name were not checked, this function would leave "foreign" in the
             // trace. The next two lines add a listener with an empty function and a null handle,
             // which must neither be called nor upset the walk.
             r.Listen(1, libzarn::CEventListener::Create("another_event", [&r](libzarn::IEvent*) { r.vecTrace.push_back("foreign"); }));
             r.Listen(1, libzarn::CEventListener::Create(EVENT, {}));
             r.table.ListenTournamentUpdate(1, nullptr);
             r.Update(1);
         },
         {"a@1", "|"}},
        {"dropped listeners are skipped, before and during a dispatch",
         [](SRun& r) {
             // Index 3 is d, dropped by a while the dispatch is under way, and index 1 is b,
             // dropped before it. The first update therefore calls a and c. In the second, a
             // resets a handle that is already empty, which does nothing.
             r.Listen(1, r.Make("a", [&r](libzarn::IEvent*) { r.vecListeners[3].reset(); }));
             r.Listen(1, r.Make("b"));
             r.Listen(1, r.Make("c"));
             r.Listen(1, r.Make("d"));
             r.vecListeners[1].reset();
             r.Update(1);
             r.Update(1);
             r.vecListeners[0].reset();
             r.Update(1);
         },
         {"a@1", "c@1", "|", "a@1", "c@1", "|", "c@1", "|"}},
        {"a listener stops the immediate propagation",
         [](SRun& r) {
             r.Listen(1, r.Make("a"));
             r.Listen(1, r.Make("b", [](libzarn::IEvent* pEvent) { pEvent->StopImmediatePropagation(); }));
             r.Listen(1, r.Make("c"));
             r.Update(1);
         },
         {"a@1", "b@1", "|"}},
        {"a listener added during a dispatch hears the next one",
         [](SRun& r) {
             r.Listen(1, r.Make("a", [&r](libzarn::IEvent*) {
                 // The size is 1 only in the first dispatch, so "late" is added once. It joins the
                 // list while the walk is running and is first heard in the second update.
                 if (r.vecListeners.size() == 1)
                     r.Listen(1, r.Make("late"));
             }));
             r.Update(1);
             r.Update(1);
         },
         {"a@1", "|", "a@1", "late@1", "|"}},
        {"a listener resets the table: the dispatch ends its walk, the lists are gone",
         [](SRun& r) {
             // b is still called after a has reset the table, because the walk goes on over the
             // list it started with. Both listeners are still owned by the run, so the silent
             // second update shows that the table's list is gone, not the listeners.
             r.Listen(1, r.Make("a", [&r](libzarn::IEvent*) { r.table.Reset(); }));
             r.Listen(1, r.Make("b"));
             r.Update(1);
             r.Update(1);
         },
         {"a@1", "b@1", "|", "|"}},
        {"a removal tells the listeners once more, then drops them",
         [](SRun& r) {
             r.Listen(1, r.Make("a"));
             // a is still owned after the removal, yet the next update calls nobody: the list
             // itself was dropped. b, registered afterwards, starts a new one.
             r.Update(1, "removed");
             r.Update(1);
             r.Listen(1, r.Make("b"));
             r.Update(1);
         },
         {"a@1", "|", "|", "b@1", "|"}},
    };
    return s_vec;
}

class TournamentListenersTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(TournamentListenersTest, NormalWalkCallsWhatThePlainWalkCalls)
{
    for (const SCase& testCase : Cases()) {
        const std::vector<std::string> vecNormal = Trace(testCase, false);
        // Comparing the two walks finds a difference between them; comparing with the expected
        // trace finds a change that both share.
        EXPECT_EQ(vecNormal, Trace(testCase, true)) << testCase.pszName;
        EXPECT_EQ(vecNormal, testCase.vecExpected) << testCase.pszName;
    }
}

TEST_F(TournamentListenersTest, DroppedSlotsAreReleased)
{
    CKtvPokerDBTournamentListeners list;
    // A probe for the lifetime of the function: once the local handle is reset, the captured
    // copies alone keep the integer alive, so the weak handle expires when the last copy of the
    // function is destroyed.
    auto spCounted = std::make_shared<int>(0);
    std::weak_ptr<int> wpCounted = spCounted;
    ListenerPtr spListener = libzarn::CEventListener::Create(EVENT, [spCounted](libzarn::IEvent*) { ++*spCounted; });
    spCounted.reset();
    ASSERT_TRUE(list.Add(spListener, EVENT));
    EXPECT_FALSE(list.Add(spListener, EVENT));
    // Taken while the slot is still in the list, so it shows what a walk already under way would
    // see when the list is cleaned up.
    CKtvPokerDBTournamentListeners::Snapshot spHeld = list.GetSnapshot();
    spListener.reset();
    EXPECT_FALSE(wpCounted.expired()) << "the slot's copy of the function still holds what it captured";
    libzarn::CEvent event(EVENT, false, nullptr);
    // A result of true reports that a dropped listener was met. The walk does not remove the slot;
    // DropDead does that on the list.
    EXPECT_TRUE(CKtvPokerDBTournamentListeners::Walk(spHeld, event)) << "a dropped listener was met";
    list.DropDead();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(spHeld->size(), 1u) << "a snapshot held by a walk is not changed";
    // The list is empty by now, so this snapshot holds the last copy of the function, and letting
    // it go releases the captured integer.
    spHeld.reset();
    EXPECT_TRUE(wpCounted.expired());
}

TEST_F(TournamentListenersTest, ListenersComeAndGoOnOtherThreadsDuringDispatches)
{
    TournamentsTable table;
    std::atomic<bool> bStop{false};
    std::atomic<int> nCalls{0};
    std::vector<std::thread> vecThreads;
    for (int t = 0; t < 3; ++t) {
        vecThreads.emplace_back([&] {
            while (!bStop.load()) {
                std::vector<ListenerPtr> vec;
                // Each round makes eight listeners, four for tournament 1 and four for tournament
                // 2, and drops them when vec goes out of scope. Updates are sent for tournament 1
                // alone, while the lists of both keep changing.
                for (int i = 0; i < 8; ++i) {
                    vec.push_back(libzarn::CEventListener::Create(EVENT, [&](libzarn::IEvent*) { ++nCalls; }));
                    table.ListenTournamentUpdate(1 + i % 2, vec.back());
                }
                // Dropped while the writer may be walking them.
            }
        });
    }
    // The sub kind is "removed" at i = 499, 999 and so on up to 2999, six times in all, so whole
    // lists are also dropped while other threads add to them.
    for (int i = 0; i < 3000; ++i)
        table.Update(Json(R"({"trid":1,"tname":"T"})"), i % 500 == 499 ? "removed" : "x", 0.0);
    // Must come before the joins, as the threads loop until they see it. Joining before the end of
    // the test also keeps the table and the counters alive for as long as the threads use them.
    bStop.store(true);
    for (std::thread& thread : vecThreads)
        thread.join();
    // How many calls are made depends on the timing of the threads, so the number is printed and
    // not checked.
    SUCCEED() << nCalls.load() << " calls";
}

} // namespace
