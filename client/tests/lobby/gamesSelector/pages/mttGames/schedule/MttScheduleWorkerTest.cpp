// The schedule's worker held at its steps: requests during a pass coalesce into one more pass, a stop during a long
// sort ends the sort at its next comparison and drops the pass, as does a stop before the walk over the whole list,
// a stop asked under the stage lock never waits for the worker's publish, a worker that left on its own is started
// afresh, and favourites change under passes.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "client/tests/lobby/gamesSelector/pages/mttGames/schedule/support/CScheduleSuite.h"

using ktvclienttest::CPassGate;

namespace {

class MttScheduleWorkerTest : public ktvclienttest::CScheduleSuite {
protected:
    void PushMany(int nCount)
    {
        for (int n = 0; n < nCount; ++n)
            m_db.Push(5000 + static_cast<uint64_t>(n), "Tour " + std::to_string(n),
                      R"("time": )" + At(60 + (n * 37) % 500) + R"(, "buyIn": )" + std::to_string((n * 13) % 7));
    }
    // Runs a pass whose worker waits at the 50th hearing of the step until the stop is asked, and asks it; the
    // number of times the worker heard the step after the stop.
    int StopAtTheFiftieth(const std::shared_ptr<Provider>& spProvider, CPassGate& gate, int nWaitingStep)
    {
        std::atomic<int> nHeard{0};
        std::atomic<int> nAfterStop{0};
        std::atomic<bool> bWaiting{false};
        gate.OnStep([&](int nStep) {
            if (nStep != nWaitingStep)
                return;
            if (spProvider->IsStopRequested())
                ++nAfterStop;
            if (++nHeard == 50) {
                bWaiting = true;
                while (!spProvider->IsStopRequested())
                    std::this_thread::yield();
            }
        });
        spProvider->SetPassHookForTesting(gate.Hook());
        spProvider->RequestDataUpdate();
        while (!bWaiting)
            std::this_thread::yield();
        spProvider->FinishDataUpdateThread();
        gate.OnStep({});
        return nAfterStop.load();
    }
    size_t Refreshes()
    {
        EXPECT_TRUE(m_upHarness->Pump());
        return m_upHarness->Posted(Provider::GM_KTVPOKER_MTT_SCHEDULE_DATA_REFRESHED).size();
    }
};

TEST_F(MttScheduleWorkerTest, TwoRequestsDuringAPassMakeExactlyOneMorePass)
{
    PushMany(5);
    auto spProvider = Make();
    CPassGate gate;
    spProvider->SetPassHookForTesting(gate.Hook());
    gate.HoldAt(Provider::PASS_STEP_RETRIEVED);
    spProvider->RequestDataUpdate();
    gate.WaitHeld();
    spProvider->RequestDataUpdate();
    spProvider->RequestDataUpdate();
    gate.Release();
    gate.WaitFor(Provider::PASS_STEP_POSTED, 2);
    spProvider->FinishDataUpdateThread();
    EXPECT_EQ(gate.Count(Provider::PASS_STEP_WOKEN), 2);
    EXPECT_EQ(gate.Count(Provider::PASS_STEP_PUBLISHED), 2);
    EXPECT_EQ(Refreshes(), 2u);
    EXPECT_EQ(spProvider->GetCount(), 5 + 1) << "five rows and the empty row";
}

TEST_F(MttScheduleWorkerTest, AStopDuringALongSortOrTheLinksWalkEndsItAtItsNextItemAndDropsThePass)
{
    PushMany(400);
    struct SCase {
        int nWaitingStep;
        int nStepNotReached;
        const char* pszWhat;
    };
    const SCase cases[] = {
        {Provider::PASS_STEP_COMPARING, Provider::PASS_STEP_FILTERED, "a sort's comparison"},
        {Provider::PASS_STEP_LINKING, Provider::PASS_STEP_SORTED, "the links of a record of the whole list"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        const size_t nRefreshed = Refreshes();
        auto spProvider = Make();
        CPassGate gate;
        EXPECT_EQ(StopAtTheFiftieth(spProvider, gate, c.nWaitingStep), 0) << "none starts once the stop is asked";
        EXPECT_EQ(gate.Count(c.nStepNotReached), 0) << "the pass ends where it was stopped";
        EXPECT_EQ(gate.Count(Provider::PASS_STEP_PUBLISHED), 0);
        EXPECT_EQ(Refreshes(), nRefreshed);
        EXPECT_FALSE(spProvider->IsWorkerRunning());
        EXPECT_EQ(spProvider->GetCount(), 1) << "only the empty row: the pass was dropped";

        // The next request starts a fresh worker that publishes.
        CPassGate next;
        spProvider->SetPassHookForTesting(next.Hook());
        spProvider->RequestDataUpdate();
        next.WaitFor(Provider::PASS_STEP_POSTED, 1);
        EXPECT_EQ(spProvider->GetCount(), 401);
        spProvider->FinishDataUpdateThread();
        EXPECT_EQ(Refreshes(), nRefreshed + 1);
    }
}

TEST_F(MttScheduleWorkerTest, AStopAskedUnderTheStageLockDoesNotWaitForThePublish)
{
    PushMany(3);
    auto spProvider = Make();
    CPassGate gate;
    spProvider->SetPassHookForTesting(gate.Hook());
    m_upHarness->Stage()->Lock();
    spProvider->RequestDataUpdate();
    // The worker reaches the publish and waits for the lock held here.
    gate.WaitFor(Provider::PASS_STEP_FILTERED, 1);
    spProvider->FinishDataUpdateThread();
    m_upHarness->Stage()->Unlock();
    EXPECT_EQ(gate.Count(Provider::PASS_STEP_PUBLISHED), 0);
    EXPECT_EQ(gate.Count(Provider::PASS_STEP_EXITING), 1);
    EXPECT_EQ(Refreshes(), 0u);
}

TEST_F(MttScheduleWorkerTest, AWorkerThatLeftWithoutAStageIsStartedAfreshByTheNextRequest)
{
    PushMany(2);
    auto spProvider = Make();
    CPassGate gate;
    spProvider->SetPassHookForTesting(gate.Hook());
    m_owner.m_pStage = nullptr;
    spProvider->RequestDataUpdate();
    gate.WaitFor(Provider::PASS_STEP_EXITING, 1);
    EXPECT_FALSE(spProvider->IsWorkerRunning());
    EXPECT_EQ(gate.Count(Provider::PASS_STEP_PUBLISHED), 0);

    m_owner.m_pStage = m_upHarness->Stage();
    spProvider->RequestDataUpdate();
    gate.WaitFor(Provider::PASS_STEP_POSTED, 1);
    EXPECT_TRUE(spProvider->IsWorkerRunning());
    EXPECT_EQ(Ids(*spProvider), (std::vector<uint64_t>{5000, 5001, 0}));
    spProvider->FinishDataUpdateThread();
    EXPECT_EQ(Refreshes(), 1u);
}

TEST_F(MttScheduleWorkerTest, AHiddenListStopsTheWorkerAndTheDestructorJoinsARunningOne)
{
    PushMany(3);
    auto spProvider = Make();
    CPassGate gate;
    spProvider->SetPassHookForTesting(gate.Hook());
    spProvider->RequestDataUpdate();
    gate.WaitFor(Provider::PASS_STEP_POSTED, 1);
    spProvider->NotifyOwnerListVisiblityState(true);
    EXPECT_TRUE(spProvider->IsWorkerRunning());
    spProvider->NotifyOwnerListVisiblityState(false);
    EXPECT_FALSE(spProvider->IsWorkerRunning());
    EXPECT_EQ(gate.Count(Provider::PASS_STEP_EXITING), 1);

    spProvider->RequestDataUpdate();
    gate.WaitFor(Provider::PASS_STEP_POSTED, 2);
    m_vecProviders.clear();
    spProvider.reset();
    EXPECT_EQ(gate.Count(Provider::PASS_STEP_EXITING), 2);
}

TEST_F(MttScheduleWorkerTest, FavouritesChangingDuringPassesAreReadFromACopy)
{
    for (int n = 0; n < 40; ++n)
        m_db.Push(6000 + static_cast<uint64_t>(n), "Fav " + std::to_string(n),
                  R"("time": )" + At(30 + n) + R"(, "templateId": )" + std::to_string(n % 8));
    auto spProvider = Make(R"(, "staticFilter": {"__favorites": true})");
    CPassGate gate;
    spProvider->SetPassHookForTesting(gate.Hook());
    m_owner.ToggleFavorite("1");
    for (int nRound = 1; nRound <= 30; ++nRound) {
        spProvider->RequestDataUpdate();
        m_owner.ToggleFavorite(std::to_string(nRound % 8).c_str());
    }
    spProvider->FinishDataUpdateThread();
    // Settle on one favourite and make one pass of it.
    m_owner.m_favorites = CKtvVariant();
    m_owner.ToggleFavorite("3");
    CPassGate last;
    spProvider->SetPassHookForTesting(last.Hook());
    spProvider->RequestDataUpdate();
    last.WaitFor(Provider::PASS_STEP_POSTED, 1);
    spProvider->FinishDataUpdateThread();
    EXPECT_EQ(Ids(*spProvider), (std::vector<uint64_t>{6003, 6011, 6019, 6027, 6035, 0}));
}

} // namespace
