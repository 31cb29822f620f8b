// The multiplier draw on a stage with the draw's layout: the show from the lottery details to its final message,
// level-0 timing and the winner over many seeds, the table transition, the finish request by state, stop, the
// level-1 blinking, the ambient sound settings, the waiting-screen opponents, item filling and the theme's colours,
// the background texture delivered from another thread, a turn of the device in every state of the show, and
// input under the stage's lock meeting calls from another thread.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/tests/support/CFakeThemeService.h"
#include "pokerlib/tests/table/variants/zentrix/support/CZentrixDrawFixture.h"

namespace ktvpokertest {
namespace {

using namespace ktvpokerlib;
using Draw = CZentrixLottery;

// Adds to the fixture what these tests share: reading texts and textures by object id, moving the
// draw to a new stage, and driving the show one event at a time without naming the state it is in.
class ZentrixLotteryTest : public CZentrixDrawFixture {
protected:
    std::string TextOf(const std::string& strId)
    {
        libzarn::ITextField* pText = zentrixdraw::Text(Find(strId));
        return pText ? pText->GetText().c_str() : std::string("<none>");
    }
    std::string TextureOf(const std::string& strId)
    {
        std::string strName;
        // An object that isn't an image yields an empty name.
        if (libzarn::IImage* pImage = zentrixdraw::Image(Find(strId)))
            pImage->GetTextureName(strName);
        return strName;
    }
    // The device turns to landscape: the draw leaves its stage for a new one built from the same layout (what is
    // checked between the two runs after the draw left the old stage).
    void Turn(const std::function<void()>& fnBetween = {})
    {
        // The draw is told of the turn while the old stage is still in place, so it can leave its
        // objects before the stage is exchanged.
        m_upDraw->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
        if (fnBetween)
            fnBetween();
        // The old stage is kept alive until the test ends, so raw pointers taken from it, and
        // anything that still refers to its objects, don't dangle.
        m_vecOldStages.push_back(m_spStage);
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        // The size differs from that of the first stage, so a position computed for the old one
        // can't pass by accident.
        m_spStage->SetSize(3000, 2000);
        // The layout is built with the default options whatever Build() was given, so a test that
        // turns the device must itself use the defaults.
        m_spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                                Json(DrawLayout({}).c_str())),
                            false);
        // The new stage is handed over only once its layout is in place, because the draw has to
        // find its objects there by id.
        m_upDraw->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_spStage.get());
    }
    // One step of the show as the stage would bring it: the end of the animation the state waits for, else the
    // helper timer; false when neither is there to bring.
    bool Step()
    {
        // Level 0 runs on highlight and disappearance animations of its single items, which the
        // list below doesn't name, so the fixture's own helper plays it and the whole level counts
        // as one step.
        if (m_upDraw->GetCurrentGameState() == Draw::GAME_STATE_PLAY_LEVEL0) {
            PlayLevel0(7, 1);
            return true;
        }
        // The winner's slot depends on the draw, so its animation id is built at each call. With
        // slot 1 it equals the entry before it in the list, which does no harm since the first
        // match returns.
        const std::string strWinner = "jpsng_lottery_level1_item" + std::to_string(m_upDraw->GetLevel1WinnerSlot());
        for (const std::string& strId :
             {std::string("ktvpokerJPSNGLotteryTransitionLevel0"), std::string("ktvpokerJPSNGLotteryTransitionLevel1"), std::string("jpsng_lottery_level1_item1"), strWinner,
              std::string("ktvpokerJPSNGLotteryTransitionWinshow"), std::string("ktvpokerJPSNGLotteryTransitionTable")}) {
            // Only one animation is ended per call, so a caller can stop between two of them and
            // turn the device in the middle of a state.
            if (Playing(strId)) {
                End(strId);
                return true;
            }
        }
        // The timer is tried last, when none of the listed animations is playing. Returning false
        // lets the caller's assertion fail at once on a stuck show, rather than use up its loop
        // guard.
        if (!m_upDraw->IsHelperTimerArmed())
            return false;
        Tick();
        return true;
    }
    std::vector<std::shared_ptr<libzarn::CStage>> m_vecOldStages;
};

TEST_F(ZentrixLotteryTest, ATwoLevelDrawPlaysFromTheDetailsThroughTheWinShowToItsFinalMessage)
{
    Build();
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_WAITING_SCREEN), 1u);
    EXPECT_TRUE(Find("ktvpokerJPSNGLotteryGameGroup")->GetVisible());
    EXPECT_TRUE(Playing("jpsngLotteryWaitingScreenIdleLogo1"));
    // The arguments are the number of modes, the second screen time and the time of the win show,
    // which comes back below as the helper timer's delay. A third argument of 0 means no win show.
    ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, 3000, 2000).c_str())));
    EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_TRANSITION_LEVEL0);
    EXPECT_FALSE(m_upDraw->StartPlay(Json(Details(7, 3000, 2000).c_str()))) << "a second lottery message does nothing";
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_LEVEL0), 1u);
    EXPECT_TRUE(Find("ktvpokerJPSNGLotteryLevel0")->GetVisible());

    // Ending an animation by hand stands in for the stage's frames. Each End() here must come in
    // the order of the show, because the draw moves on from the animation its current state waits
    // for.
    End("ktvpokerJPSNGLotteryTransitionLevel0");
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_PLAY_LEVEL0);
    EXPECT_FALSE(Playing("jpsngLotteryWaitingScreenIdleLogo1"));
    PlayLevel0();
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_TRANSITION_LEVEL1);
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_LEVEL1), 1u);

    End("ktvpokerJPSNGLotteryTransitionLevel1");
    EXPECT_FALSE(Find("ktvpokerJPSNGLotteryLevel0")->GetVisible());
    EXPECT_TRUE(Find("jpsng_lottery_level1_item0")->GetVisible());
    EXPECT_EQ(Sounds("jpsng_lottery_transitionLevel1"), 1u);
    // The level-1 items come in after the transition, still in the same state. It is the end of
    // item 1 that starts the blinking.
    End("jpsng_lottery_level1_item1");
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_PLAY_LEVEL1);
    // The guard bounds the loop, so blinking that never stops fails at the assertion below instead
    // of hanging the run.
    for (int nGuard = 0; nGuard < 1000 && m_upDraw->GetCurrentGameState() == Draw::GAME_STATE_PLAY_LEVEL1; ++nGuard)
        Tick();
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_LEVEL1_SHOW_WINNER);
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_LEVEL1_WINNER), 1u);
    EXPECT_EQ(Sounds("jpsng_lottery_itemLevel1Winner"), 1u);

    // The slot is asked from the draw, since it can be 0 or 1 depending on which finalist is worth
    // more.
    End("jpsng_lottery_level1_item" + std::to_string(m_upDraw->GetLevel1WinnerSlot()));
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_TRANSITION_WINSHOW);
    EXPECT_TRUE(Find("ktvpokerJPSNGLotteryWinshow")->GetVisible());
    EXPECT_EQ(TextOf("text_lottery_value_winshow_item"), "700") << "the winner is the last mode of the order";
    End("ktvpokerJPSNGLotteryTransitionWinshow");
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_PLAY_WINSHOW);
    EXPECT_EQ(Sounds("jpsng_lottery_BigWinCelebration"), 1u);
    EXPECT_TRUE(Playing("ktvpokerJPSNGLotteryBigWinHighlightAni0"));
    // The win show lasts as long as the third time in the details says, 2000 ms, and only the
    // timer ends it.
    EXPECT_EQ(m_upDraw->GetHelperTimerDelay(), 2000);
    Tick();
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_TRANSITION_TABLE);
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_TRANSITION_TABLE), 1u);

    End("ktvpokerJPSNGLotteryTransitionTable");
    EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_INACTIVE);
    // The closing message goes out once, after the table transition has ended, and carries the
    // table's id so that its receiver knows which table to show.
    ASSERT_EQ(m_window.Payloads(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STAGE_UPDATE).size(), 1u);
    EXPECT_EQ(std::string(m_window.Payloads(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STAGE_UPDATE)[0].AsString().c_str()), "zx001");
    EXPECT_FALSE(Find("ktvpokerJPSNGLotteryGameGroup")->GetVisible());
    EXPECT_TRUE(PlayingLoops().empty()) << "no ambient is left playing";
}

TEST_F(ZentrixLotteryTest, LevelZeroEliminatesOnScheduleAndLeavesTheWinnerWhateverTheRandomDraws)
{
    for (uint32_t uSeed = 1; uSeed <= 40; ++uSeed) {
        // The fixture is taken down and set up by hand for each seed, which leaves no state from
        // the previous draw. The framework's own TearDown then closes the last round.
        TearDown();
        SetUp();
        // Seeding comes after SetUp and before Build, so the run follows its seed from the start
        // and a failure can be repeated from the printed number.
        m_engine.seed(uSeed);
        Build();
        // Even seeds play two levels and odd seeds one, so each kind gets 20 of the 40 seeds.
        const bool bTwoLevels = uSeed % 2 == 0;
        ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, bTwoLevels ? 3000 : 0, 0).c_str())));
        End("ktvpokerJPSNGLotteryTransitionLevel0");
        // Elimination times count from the start of level 0, not from the lottery message, so the
        // zero point is taken right after the transition ends.
        const int64_t llStart = m_spClock->NowMs();
        const std::vector<int32_t>& vecTimes = m_upDraw->GetPlan().m_vecLevel0Times;
        const std::vector<int32_t>& vecElim = m_upDraw->GetPlan().m_vecEliminations;
        std::vector<int> vecDisappeared;
        std::set<int> setGone;
        int64_t llPreviousHighlight = -1;
        for (int nGuard = 0; nGuard < 10000 && m_upDraw->GetCurrentGameState() == Draw::GAME_STATE_PLAY_LEVEL0; ++nGuard) {
            int nPlace = -1;
            bool bDisappear = false;
            // Finds the one item being animated. Disappearing is tested before highlighting, so an
            // elimination isn't taken for another highlight of the same item.
            for (int k = 0; k < 7 && nPlace < 0; ++k) {
                const std::string strId = "jpsng_lottery_level0_item" + std::to_string(k);
                if (Playing(strId + "Disappear")) {
                    nPlace = k;
                    bDisappear = true;
                } else if (Playing(strId + "Highlight")) {
                    nPlace = k;
                }
            }
            // A one-level draw stays in the level-0 state while its zoomed winner waits for the
            // timer. Nothing is playing then, and this is how the loop ends for it.
            if (nPlace < 0)
                break;
            const std::string strId = "jpsng_lottery_level0_item" + std::to_string(nPlace);
            if (bDisappear) {
                const size_t s = vecDisappeared.size();
                ASSERT_LT(s, vecElim.size());
                // Comparing a place with a mode index works because this layout shows mode i at
                // place i.
                EXPECT_EQ(nPlace, vecElim[s]) << "seed " << uSeed << ": eliminations follow the server's order";
                // The elimination's highlight started within one pick time of its schedule (the last of a
                // one-level draw may be drawn by a teaser within two).
                const int64_t llAhead = !bTwoLevels && s + 1 == vecElim.size() ? 200 : 100;
                // With a schedule of 5000 ms, the highlight before an elimination must have
                // started at 4900 ms or later, or at 4800 for the last elimination of a one-level
                // draw. This catches eliminations that come too early; a late one would pass.
                EXPECT_GE(llPreviousHighlight + llAhead, vecTimes[s]) << "seed " << uSeed << " elimination " << s;
                vecDisappeared.push_back(nPlace);
                setGone.insert(nPlace);
                End(strId + "Disappear");
                continue;
            }
            EXPECT_EQ(setGone.count(nPlace), 0u) << "seed " << uSeed << ": an eliminated item is never highlighted";
            // Read before the clock is moved, so this is the moment the highlight began. The
            // starts fall at 0, 100, 200 ms and so on.
            llPreviousHighlight = m_spClock->NowMs() - llStart;
            m_spClock->AdvanceMs(100);
            End(strId + "Highlight");
        }
        EXPECT_EQ(vecDisappeared, vecElim) << "seed " << uSeed;
        // Seven modes have the indices 0 to 6, and the details make the last of them the winner.
        EXPECT_EQ(setGone.count(6), 0u) << "seed " << uSeed << ": the winner is never eliminated";
        if (!vecTimes.empty()) {
            EXPECT_GE(llPreviousHighlight + (bTwoLevels ? 100 : 200), 5000)
                << "the last elimination comes at the first screen time";
        }
        // Only a two-level draw leaves the state by itself; the other one needs the tick below to
        // reach the table transition.
        EXPECT_EQ(m_upDraw->GetCurrentGameState(),
                  bTwoLevels ? Draw::GAME_STATE_TRANSITION_LEVEL1 : Draw::GAME_STATE_PLAY_LEVEL0);
        if (!bTwoLevels) {
            EXPECT_TRUE(m_upDraw->IsHelperTimerArmed()) << "the zoomed winner waits for the helper timer";
            Tick();
            EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_TRANSITION_TABLE);
        }
    }
}

// Each level-0 highlight is timed from the step that starts it, on the draw's clock: 200 ms of two frames after the
// end of the one before, neither earlier nor never.
TEST_F(ZentrixLotteryTest, ALevelZeroHighlightRunsOnTheDrawsClockFromItsStep)
{
    Build();
    ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, 3000, 0).c_str())));
    End("ktvpokerJPSNGLotteryTransitionLevel0");
    // Gives the id of the highlight now playing, or an empty string when there is none. The id is
    // needed because the item is a random pick.
    auto playingHighlight = [this] {
        for (int k = 0; k < 7; ++k) {
            const std::string strId = "jpsng_lottery_level0_item" + std::to_string(k) + "Highlight";
            if (Playing(strId))
                return strId;
        }
        return std::string();
    };
    std::string strFirst = playingHighlight();
    ASSERT_FALSE(strFirst.empty());
    // The first highlight ends at 120 ms, so the next must run from 120 to 320. Timed from the
    // start of the level instead, it would be over at 200, and the check at 319 would fail.
    m_spClock->AdvanceMs(120);
    End(strFirst);
    const std::string strNext = playingHighlight();
    ASSERT_FALSE(strNext.empty()) << "a teaser follows";
    m_spClock->AdvanceMs(199);
    // The frame is told that 16 ms passed while the clock moved by 199. The highlight has to go by
    // the draw's clock: adding up the two frames would give 32 ms and it would still be playing at
    // the end.
    Find(strNext)->UpdateFrame(16);
    EXPECT_TRUE(Playing(strNext)) << "not before its two frames";
    m_spClock->AdvanceMs(1);
    Find(strNext)->UpdateFrame(16);
    EXPECT_FALSE(Playing(strNext)) << "ended 200 ms after the step that started it";
}

TEST_F(ZentrixLotteryTest, TheTableTransitionStartsAtOnceOrAfterTheTimeLeftOnlyFromTheWaitingScreen)
{
    // The table animation takes 200 ms. With 150 ms left there is no time to wait; with 1200 the
    // draw waits the difference, 1000, so that the animation ends together with the time left.
    const struct {
        const char* pszName;
        int32_t nMsLeft;
        bool bAtOnce;
        int32_t nDelay;
    } cases[] = {
        {"nothing left", 0, true, 0},
        {"less than the animation", 150, true, 0},
        {"more than the animation: waits the difference", 1200, false, 1000},
        {"within the timer's dead zone", 205, false, 5},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        Build();
        // Counted beforehand, so the check further down sees just the messages this transition
        // adds.
        const size_t nBefore = Posted(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_TRANSITION_TABLE);
        ASSERT_TRUE(m_upDraw->StartTransitionToTable(c.nMsLeft)) << c.pszName;
        if (c.bAtOnce) {
            EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_TRANSITION_TABLE) << c.pszName;
            continue;
        }
        EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_WAITING_SCREEN) << c.pszName;
        EXPECT_EQ(m_upDraw->GetHelperTimerDelay(), c.nDelay) << c.pszName;
        // The draw reports the delay it wants, 5 ms, but the timer object is set to more than 15,
        // since a shorter setting wouldn't run and the transition would never start.
        EXPECT_GT(Find("ktvpokerJPSNGLotteryJustATimer")->GetTimerSetValue(), 15) << c.pszName << ": the timer runs";
        Tick();
        EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_TRANSITION_TABLE) << c.pszName;
        EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_TRANSITION_TABLE), nBefore + 1) << c.pszName;
    }
    TearDown();
    SetUp();
    Build();
    ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, 3000, 0).c_str())));
    EXPECT_FALSE(m_upDraw->StartTransitionToTable(0)) << "refused outside the waiting screen";
}


TEST_F(ZentrixLotteryTest, TheTablesFinishRequestIsRefusedDuringTheLevelOneIntroAndWinnerButTakenOtherwise)
{
    // The states are listed in the order of the show. The request is refused only where the
    // level-1 intro or its winner is on screen, and the other level-1 and win-show states give way
    // to the table.
    const struct {
        int32_t nState;
        bool bTaken;
    } cases[] = {
        {Draw::GAME_STATE_TRANSITION_LEVEL1, false}, {Draw::GAME_STATE_PLAY_LEVEL1, true},
        {Draw::GAME_STATE_LEVEL1_SHOW_WINNER, false}, {Draw::GAME_STATE_TRANSITION_WINSHOW, true},
        {Draw::GAME_STATE_PLAY_WINSHOW, true},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        Build();
        ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, 3000, 2000).c_str())));
        End("ktvpokerJPSNGLotteryTransitionLevel0");
        PlayLevel0();
        // These comparisons rely on the state constants growing along the show. A new state
        // inserted out of order would make the setup stop at the wrong point.
        if (c.nState >= Draw::GAME_STATE_PLAY_LEVEL1) {
            End("ktvpokerJPSNGLotteryTransitionLevel1");
            End("jpsng_lottery_level1_item1");
        }
        // The blinking is played out only for rows that lie beyond it; the row for the blinking
        // state itself must stay there.
        for (int nGuard = 0; nGuard < 1000 && m_upDraw->GetCurrentGameState() == Draw::GAME_STATE_PLAY_LEVEL1 &&
                             c.nState > Draw::GAME_STATE_PLAY_LEVEL1;
             ++nGuard)
            Tick();
        if (c.nState >= Draw::GAME_STATE_TRANSITION_WINSHOW)
            End("jpsng_lottery_level1_item" + std::to_string(m_upDraw->GetLevel1WinnerSlot()));
        if (c.nState >= Draw::GAME_STATE_PLAY_WINSHOW)
            End("ktvpokerJPSNGLotteryTransitionWinshow");
        ASSERT_EQ(m_upDraw->GetCurrentGameState(), c.nState);
        // The answer is -1 in every row, whether the request is taken or refused, so only the
        // state afterwards tells the two apart.
        EXPECT_EQ(Send(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STOP), -1);
        EXPECT_EQ(m_upDraw->GetCurrentGameState(), c.bTaken ? Draw::GAME_STATE_TRANSITION_TABLE : c.nState)
            << "state " << c.nState;
    }
}

TEST_F(ZentrixLotteryTest, StopAnswersOnceAndLeavesNoTimerToStartAShowWithoutDetails)
{
    Build();
    // With 5000 ms left the draw stays on the waiting screen with its timer armed, which is the
    // situation a stop has to clear up.
    ASSERT_TRUE(m_upDraw->StartTransitionToTable(5000));
    ASSERT_TRUE(m_upDraw->IsHelperTimerArmed());
    // The first stop reports that it ended something. The second finds the draw inactive and says
    // so by returning false.
    EXPECT_TRUE(m_upDraw->Stop());
    EXPECT_FALSE(m_upDraw->Stop());
    EXPECT_FALSE(m_upDraw->IsHelperTimerArmed());
    // The timer object on the stage is checked as well as the draw's own flag: a timer left set
    // there would still tick after the stop.
    EXPECT_EQ(Find("ktvpokerJPSNGLotteryJustATimer")->GetTimerSetValue(), 0);
    // Play again: the waiting screen comes back and a stray tick starts nothing.
    ASSERT_TRUE(m_upDraw->StartWaitingScreen("zx001", nullptr));
    // Without the clean-up, this tick would act on the earlier request and start the table
    // transition.
    Tick();
    EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_WAITING_SCREEN);
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_TRANSITION_TABLE), 0u);
}

// Mouse input reaches the draw holding its stage's lock, while the table calls it from its server thread: each
// such call waits for the stage before the draw's own lock, so the two never wait for each other.
TEST_F(ZentrixLotteryTest, InputUnderTheStageLockAndCallsFromTheServerThreadNeverWaitForEachOther)
{
    Build();
    struct SCase {
        const char* pszCall;
        std::function<void(Draw&, int)> fnCall;
    };
    // Each row is one call the server thread can make while a click is being handled. The last row
    // leaves and re-enters the waiting screen, so every row ends in the state checked below.
    const SCase cases[] = {
        {"the players still needed", [](Draw& draw, int i) { draw.UpdateRequiredPlayersCountInQueue(1 + i % 3); }},
        {"the waiting screen again", [](Draw& draw, int) { draw.StartWaitingScreen("zx001", nullptr); }},
        {"a resize", [](Draw& draw, int) { draw.OnStageResizedNotify(); }},
        {"a stop and the waiting screen",
         [](Draw& draw, int) {
             draw.Stop();
             draw.StartWaitingScreen("zx001", nullptr);
         }},
    };
    // A deadlock shows only when the two threads interleave in an unlucky way, so each pair of
    // calls is repeated many times.
    constexpr int ROUNDS = 300;
    libzarn::IStage* pStage = m_spStage.get();
    for (const SCase& c : cases) {
        std::atomic<int> nFinished{0};
        // The lambda reads the row and the loop's locals by reference. That holds because both
        // threads are joined before the loop goes on to the next row.
        std::thread server([&] {
            for (int i = 0; i < ROUNDS; ++i)
                c.fnCall(*m_upDraw, i);
            ++nFinished;
        });
        std::thread input([&] {
            for (int i = 0; i < ROUNDS; ++i) {
                // The order on this side is the stage's lock first, then the draw's inside
                // OnMessage. A server call that took the draw's lock first and then wanted the
                // stage would close the circle.
                pStage->Lock();
                m_upDraw->OnMessage(pStage, libzarn::ZRM_LCLICK_END, CKtvVariant());
                pStage->Unlock();
            }
            ++nFinished;
        });
        // The main thread watches a counter with a time limit instead of joining straight away,
        // since a join on a deadlocked thread would never return.
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (nFinished.load() < 2 && std::chrono::steady_clock::now() < tpEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (nFinished.load() < 2) {
            // Threads waiting for each other's lock can be neither joined nor left to the fixture's end.
            std::fprintf(stderr, "The draw and its stage's lock deadlocked: %s against a click\n", c.pszCall);
            // Ends the process without running destructors. Leaving the scope normally would
            // destroy threads that are still joinable, which calls std::terminate.
            std::_Exit(EXIT_FAILURE);
        }
        server.join();
        input.join();
        EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_WAITING_SCREEN) << c.pszCall;
    }
}

TEST_F(ZentrixLotteryTest, TheExtraRoundStartedStopsTheDraw)
{
    Build();
    ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, 3000, 0).c_str())));
    // The extra round takes over the screen, so the draw goes inactive at once, without passing
    // through its table transition.
    EXPECT_EQ(Send(ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STARTED), -1);
    EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_INACTIVE);
}

TEST_F(ZentrixLotteryTest, LevelOneBlinksFasterAfterAThirdAndStopsOnTheWinnerSlotAfterTheLevelsTime)
{
    Build();
    ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, 3000, 0).c_str())));
    End("ktvpokerJPSNGLotteryTransitionLevel0");
    PlayLevel0();
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_TRANSITION_LEVEL1);
    End("ktvpokerJPSNGLotteryTransitionLevel1");
    // Start place 0, no early check (set when the level began: drawn before), then the draws of the blinks.
    m_dequeRandom = {0};
    // The end of the second item starts the blinking. The single queued draw must be in place
    // before it, because the start place is drawn at that moment.
    End("jpsng_lottery_level1_item1");
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_PLAY_LEVEL1);
    const int32_t nWinnerSlot = m_upDraw->GetLevel1WinnerSlot();
    int64_t llElapsed = 0;
    std::vector<int32_t> vecIntervals;
    while (m_upDraw->GetCurrentGameState() == Draw::GAME_STATE_PLAY_LEVEL1 && vecIntervals.size() < 200) {
        // The interval is read before the tick, which may already set the one for the next blink.
        vecIntervals.push_back(m_upDraw->GetLevel1Interval());
        llElapsed += m_upDraw->GetLevel1Interval();
        Tick();
    }
    ASSERT_FALSE(vecIntervals.empty());
    // The first blink at 0 ms, the following at 100 ms apart until 1000 ms, then 25 ms slower each blink.
    int64_t llAt = 0;
    int32_t nExpected = 100;
    for (size_t i = 0; i < vecIntervals.size(); ++i) {
        if (i > 0 && llAt >= 1000)
            nExpected += 25;
        EXPECT_EQ(vecIntervals[i], nExpected) << "blink " << i << " at " << llAt;
        llAt += vecIntervals[i];
    }
    EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_LEVEL1_SHOW_WINNER);
    EXPECT_EQ(m_upDraw->GetLevel1CurrentPlace(), nWinnerSlot);
    EXPECT_GE(llElapsed, 3000);
    // After 3000 ms at most one more blink may be needed to reach the winner's slot, as there are
    // two slots. Taking off the last two intervals must therefore lead back below 3000: a stop at
    // 3025 gives 3025 - 325 - 300 = 2400.
    EXPECT_LT(llElapsed - vecIntervals.back() - vecIntervals[vecIntervals.size() - 2], 3000)
        << "the show stops on the first blink onto the winner slot after the level's time";
}

TEST_F(ZentrixLotteryTest, SoundSettingsMuteTheAmbientAndUnmutingRestartsTheStatesLoop)
{
    Build();
    ASSERT_EQ(Sounds("ktvpokerJPSNGLotteryWaitingScreenAmbient"), 1u);
    // The two settings read their payload in opposite senses: true mutes with the first message,
    // false with the second. The rows build on each other, each mute being followed by the message
    // that lifts it, so their order matters.
    const struct {
        int nId;
        bool bPayload;
        const char* pszRestarted;
    } cases[] = {
        {IKtvPokerSoundsManager::ZRM_KTVPOKERLIB_AMBIENT_SOUND_SETTING_CHANGED, true, nullptr},
        {IKtvPokerSoundsManager::ZRM_KTVPOKERLIB_AMBIENT_SOUND_SETTING_CHANGED, false,
         "ktvpokerJPSNGLotteryWaitingScreenAmbient"},
        {IKtvPokerSoundsManager::ZRM_KTVPOKERLIB_LOBBY_AMBIENT_SOUND_SETTING_CHANGED, false, nullptr},
        {IKtvPokerSoundsManager::ZRM_KTVPOKERLIB_LOBBY_AMBIENT_SOUND_SETTING_CHANGED, true,
         "ktvpokerJPSNGLotteryWaitingScreenAmbient"},
    };
    for (const auto& c : cases) {
        const size_t nBefore = m_sounds.FeatureSounds().size();
        EXPECT_EQ(m_upDraw->OnMessage(nullptr, c.nId, CKtvVariant(c.bPayload)), 0);
        const auto vecSounds = m_sounds.FeatureSounds();
        if (!c.pszRestarted) {
            // Muting must start no sound and must also end the loop that was playing.
            EXPECT_EQ(vecSounds.size(), nBefore) << c.nId << " " << c.bPayload;
            EXPECT_TRUE(PlayingLoops().empty()) << c.nId << " " << c.bPayload;
        } else {
            // Unmuting adds exactly one sound, so the loop doesn't start twice.
            ASSERT_EQ(vecSounds.size(), nBefore + 1) << c.nId << " " << c.bPayload;
            EXPECT_EQ(vecSounds.back().strSoundId, c.pszRestarted);
            EXPECT_TRUE(vecSounds.back().bLoop);
        }
    }
    // In level 1 the level-1 loop comes back.
    ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, 3000, 0).c_str())));
    End("ktvpokerJPSNGLotteryTransitionLevel0");
    PlayLevel0();
    End("ktvpokerJPSNGLotteryTransitionLevel1");
    End("jpsng_lottery_level1_item1");
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_PLAY_LEVEL1);
    m_upDraw->OnMessage(nullptr, IKtvPokerSoundsManager::ZRM_KTVPOKERLIB_AMBIENT_SOUND_SETTING_CHANGED, CKtvVariant(false));
    EXPECT_EQ(m_sounds.FeatureSounds().back().strSoundId, "ktvpokerJPSNGLotteryAmbient1");
}

TEST_F(ZentrixLotteryTest, TheLevelZeroAmbientIsQueuedBehindTheWaitingLoop)
{
    Build();
    ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, 3000, 0).c_str())));
    const auto vecSounds = m_sounds.FeatureSounds();
    ASSERT_GE(vecSounds.size(), 2u);
    EXPECT_EQ(vecSounds[0].strSoundId, "ktvpokerJPSNGLotteryWaitingScreenAmbient");
    EXPECT_EQ(vecSounds[1].strSoundId, "ktvpokerJPSNGLotteryAmbient0");
    // The second loop refers to the handle of the first, so the sounds manager can start it behind
    // the waiting-screen ambient without a gap or an overlap.
    EXPECT_EQ(vecSounds[1].llPlayAfterId, vecSounds[0].llHandle);
    EXPECT_TRUE(vecSounds[1].bLoop);
    EXPECT_FALSE(vecSounds[1].bWithoutWindow);
    // At this point one loop may be playing and the other still waiting its turn. Stopping just
    // the first would let the queued one start after the draw has gone.
    EXPECT_TRUE(m_upDraw->Stop());
    EXPECT_TRUE(PlayingLoops().empty()) << "stop ends the queued loop and the one it follows";
}

TEST_F(ZentrixLotteryTest, OpponentPlacesFollowThePlayersStillNeeded)
{
    Build();
    // There are two opponent places, and they fill from the first one. The taken places are 2
    // minus the players still needed, but not below zero: 1 needed gives one taken, while 3 needed
    // gives none.
    const struct {
        int32_t nCount;
        const char* pszFirst;
        const char* pszSecond;
    } cases[] = {{3, "normalSeat", "normalSeat"}, {2, "normalSeat", "normalSeat"}, {1, "takenSeat", "normalSeat"},
                 {0, "takenSeat", "takenSeat"}};
    for (const auto& c : cases) {
        m_upDraw->UpdateRequiredPlayersCountInQueue(c.nCount);
        EXPECT_EQ(TextureOf("ktvpokerJPSNGLotteryWaitingScreenSitInPlayer0"), c.pszFirst) << c.nCount;
        EXPECT_EQ(TextureOf("ktvpokerJPSNGLotteryWaitingScreenSitInPlayer1"), c.pszSecond) << c.nCount;
    }
}

TEST_F(ZentrixLotteryTest, ItemsShowValuePerWinnerAndCountAndAModeWithoutAPlaceIsFilledNowhere)
{
    SDrawLayoutOptions options;
    // Six places for seven modes: the last mode has nowhere to appear.
    options.nLevel0Items = 6;
    Build(options);
    // The order ends with mode 0, which wins, and starts with mode 6, the one without a place. The
    // first mode's 1000 is split among 3 winners and shows as 333. The second screen time of 0
    // makes it a one-level draw.
    ASSERT_TRUE(m_upDraw->StartPlay(Json(R"({"modeList": [{"value": 1000, "mainprizeCount": 3}, {"value": 200},
        {"value": 300}, {"value": 400}, {"value": 500}, {"value": 600}, {"value": 700}],
        "eliminationOrder": [6, 1, 2, 3, 4, 5, 0], "firstScreenTime": 1000, "secondScreenTime": 0})")));
    EXPECT_EQ(m_upDraw->GetCurrentObjectsSet()->level0Items.size(), 6u);
    EXPECT_EQ(TextOf("jpsng_lottery_level0_item0Text"), "333");
    EXPECT_EQ(TextOf("jpsng_lottery_level0_item0CountText"), "3");
    EXPECT_TRUE(Find("jpsng_lottery_level0_item0Count")->GetVisible());
    // The count badge is hidden for a single winner, which is also what a mode without a count
    // stands for.
    EXPECT_FALSE(Find("jpsng_lottery_level0_item1Count")->GetVisible());
    EXPECT_EQ(TextOf("jpsng_lottery_level0_item5Text"), "600");
    // Item 2 takes the entry at index 2 of the colour list in the definitions.
    EXPECT_EQ(Find("jpsng_lottery_level0_item2")->GetChildAt(0)->GetColor().m_uARGB, 4278190083u);
    // The seventh mode (eliminated first) has no place: the show goes on to the winner.
    End("ktvpokerJPSNGLotteryTransitionLevel0");
    PlayLevel0(6);
    // An armed timer means that level 0 has reached its zoomed winner, so the elimination without
    // a place didn't stall the show.
    EXPECT_TRUE(m_upDraw->IsHelperTimerArmed());
    EXPECT_TRUE(Find("jpsng_lottery_level0_item0")->GetVisible());
}

TEST_F(ZentrixLotteryTest, ALayoutWithoutTransitionsOrDisappearancesStillPlaysToTheEnd)
{
    SDrawLayoutOptions options;
    // With these options off, the animations whose end would normally move the show on are absent.
    // Each state that would wait for one has to go straight to the next.
    options.bTransitions = false;
    options.bDisappear = false;
    Build(options);
    ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, 3000, 2000).c_str())));
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_PLAY_LEVEL0) << "no level-0 transition to wait for";
    PlayLevel0();
    // No level-1 transition is ended before this line: the items are already coming in when level
    // 0 is over.
    End("jpsng_lottery_level1_item1");
    for (int nGuard = 0; nGuard < 1000 && m_upDraw->GetCurrentGameState() == Draw::GAME_STATE_PLAY_LEVEL1; ++nGuard)
        Tick();
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_LEVEL1_SHOW_WINNER);
    End("jpsng_lottery_level1_item" + std::to_string(m_upDraw->GetLevel1WinnerSlot()));
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_PLAY_WINSHOW) << "no win-show transition to wait for";
    // One tick covers both the end of the win show and the table transition, which has no
    // animation here, so the draw is inactive right away and the final message is out.
    Tick();
    EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_INACTIVE);
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STAGE_UPDATE), 1u);
}

TEST_F(ZentrixLotteryTest, WithoutAWinShowTheDrawWaitsTheIntroTimeLeftAndOffersTheExtraRound)
{
    Build();
    // The third time is 0, so there is no win show, and the extra field offers a further round.
    ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, 3000, 0, R"(, "extraAvailable": true)").c_str())));
    End("ktvpokerJPSNGLotteryTransitionLevel0");
    PlayLevel0();
    End("ktvpokerJPSNGLotteryTransitionLevel1");
    End("jpsng_lottery_level1_item1");
    for (int nGuard = 0; nGuard < 1000 && m_upDraw->GetCurrentGameState() == Draw::GAME_STATE_PLAY_LEVEL1; ++nGuard)
        Tick();
    End("jpsng_lottery_level1_item" + std::to_string(m_upDraw->GetLevel1WinnerSlot()));
    // The draw uses the same state for its wait even though there is no win show, so the win-show
    // group must stay hidden while the timer runs down the rest of the intro.
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_TRANSITION_WINSHOW);
    EXPECT_FALSE(Find("ktvpokerJPSNGLotteryWinshow")->GetVisible());
    EXPECT_GE(m_upDraw->GetHelperTimerDelay(), 100);
    Tick();
    // The tick offers the round instead of starting the table transition. The message carries the
    // lottery details, as its mode list shows, for the round to work with.
    ASSERT_EQ(m_window.Payloads(ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_CREATE).size(), 1u);
    EXPECT_TRUE(m_window.Payloads(ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_CREATE)[0].KeyExists("modeList"));
    EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_TRANSITION_WINSHOW) << "the screen stays for the round";
    // From here on the draw doesn't leave by itself; it takes the table's request to start the
    // transition.
    Send(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STOP);
    EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_TRANSITION_TABLE);
}

TEST_F(ZentrixLotteryTest, TheBackgroundTextureArrivingOnAnotherThreadMovesTheDrawOnTheMessageThread)
{
    // Inserting at position 1 puts the new member right behind the opening brace of the variables,
    // which is why the fragment ends with a comma.
    const std::string strVariables = std::string(DrawVariables()).insert(1,
        R"("lotteryItemsLayouts": {"7": {"randomAllocation": true, "items": [[], []],
           "backgroundsLevel0": [{"id": "bgPortrait", "file": "p.png"}, {"id": "bgLandscape", "file": "l.png"}]}},)");
    Build({}, strVariables);
    ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, 3000, 0).c_str())));
    // The details are accepted, but level 0 is held back until its background has arrived.
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_DELAYED_TRANSITION_LEVEL0);
    const auto vecRequests = m_upTextures->UserTextureRequests();
    ASSERT_EQ(vecRequests.size(), 1u) << "the desktop loads only its own orientation's background";
    EXPECT_EQ(vecRequests[0].first, "bgLandscape");
    // The image already carries the name of the requested texture, before there is anything to
    // show under it.
    EXPECT_EQ(TextureOf("ktvpokerJPSNGLotteryBackgroundLevel0"), "bgLandscape");
    // The join makes sure that the callback has finished before the state is read, so the check
    // below can't succeed just by being early.
    std::thread deliverer([this] { m_upTextures->DeliverUserTexture("bgLandscape", {}); });
    deliverer.join();
    EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_DELAYED_TRANSITION_LEVEL0)
        << "the callback itself changes nothing";
    ASSERT_EQ(Posted(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_LEVEL0_TEXTURE_READY), 1u);
    // Handling the posted message is what moves the state. All changes to the show thus stay on
    // the thread that handles messages.
    EXPECT_EQ(Send(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_LEVEL0_TEXTURE_READY), 0);
    EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_TRANSITION_LEVEL0);
}

TEST_F(ZentrixLotteryTest, ARunningLevelZeroMovesFromThePortraitStageToTheLandscapeOne)
{
    // Set before Build(), because the draw picks its portrait position and item places while it is
    // being set up.
    libzarn::CDevice::SetDeviceOrientationForTesting(1);
    const std::string strVariables = std::string(DrawVariables()).insert(1,
        R"("lotteryItemsLayouts": {"7": {"randomAllocation": true, "items": [[], []]}},)");
    Build({}, strVariables);
    // A raw pointer to the old root, since Find() looks on the new stage after the turn. It stays
    // valid because the old stage is kept.
    libzarn::IDisplayObject* pPortraitRoot = Find("ktvpokerJPSNGLotteryGameGroup").get();
    // The layout is larger than the 1000 x 600 stage, so centring it gives negative positions:
    // (1000 - 1536) >> 1 = -268 and (600 - 2560) >> 1 = -980.
    EXPECT_EQ(pPortraitRoot->GetPosX(), (1000 - 1536) >> 1) << "portrait centres on 1536 x 2560";
    EXPECT_EQ(pPortraitRoot->GetPosY(), (600 - 2560) >> 1);
    ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, 3000, 0).c_str())));
    // Copied before the turn, as the order the items are expected in. The last place is never
    // shuffled, so mode 6 is still at place 6.
    const std::vector<int32_t> vecAllocation = m_upDraw->GetPlan().m_vecAllocation;
    EXPECT_EQ(vecAllocation.back(), 6);
    // In portrait mode i shows at its allocated place.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(TextOf("jpsng_lottery_level0_item" + std::to_string(vecAllocation[static_cast<size_t>(i)]) + "Text"),
                  std::to_string((i + 1) * 100));
    End("ktvpokerJPSNGLotteryTransitionLevel0");
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_PLAY_LEVEL0);

    // The orientation is switched between leaving the old stage and entering the new one, so the
    // draw already reads landscape when it lays out its objects again.
    Turn([&] {
        EXPECT_FALSE(pPortraitRoot->GetVisible());
        EXPECT_TRUE(PlayingLoops().empty()) << "the ambient stops while the stages change";
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
    });
    EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_PLAY_LEVEL0);
    EXPECT_TRUE(Find("ktvpokerJPSNGLotteryGameGroup")->GetVisible());
    // The 3000-wide stage leaves room around the landscape layout: (3000 - 2560) >> 1 = 220.
    EXPECT_EQ(Find("ktvpokerJPSNGLotteryGameGroup")->GetPosX(), (3000 - 2560) >> 1);
    EXPECT_TRUE(Find("ktvpokerJPSNGLotteryLevel0")->GetVisible());
    EXPECT_FALSE(Find("ktvpokerJPSNGLotteryWaitingScreen")->GetVisible());
    // In landscape mode i shows at place i.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(TextOf("jpsng_lottery_level0_item" + std::to_string(i) + "Text"), std::to_string((i + 1) * 100));
    // Exactly one loop is back, the one of the current state, and not the waiting screen's as
    // well.
    EXPECT_EQ(PlayingLoops(), std::vector<std::string>{"ktvpokerJPSNGLotteryAmbient0"});
    PlayLevel0();
    EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_TRANSITION_LEVEL1) << "the show goes on there";
}

// Whatever the state a turn meets, the show goes on from there on the new stage to its final message, with the
// screen of its state shown.
TEST_F(ZentrixLotteryTest, ATurnInAnyStateOfTheShowLetsItPlayToItsEnd)
{
    // Each row names a state, how far into it the show has gone, and an object that must be
    // visible after the turn. The row with a third time of 0 reaches the win-show state without a
    // win show and must keep showing the level-1 items instead.
    const struct {
        const char* pszName;
        int nThird;
        int32_t nState;
        int nEndsBefore;  // the animations ended in the state before the turn
        const char* pszShown;
    } cases[] = {
        {"level-1 transition", 2000, Draw::GAME_STATE_TRANSITION_LEVEL1, 0, "ktvpokerJPSNGLotteryLevel1"},
        {"level-1 items coming in", 2000, Draw::GAME_STATE_TRANSITION_LEVEL1, 1, "jpsng_lottery_level1_item1"},
        {"level-1 blinking", 2000, Draw::GAME_STATE_PLAY_LEVEL1, 0, "jpsng_lottery_level1_item0"},
        {"level-1 winner", 2000, Draw::GAME_STATE_LEVEL1_SHOW_WINNER, 0, "jpsng_lottery_level1_item1"},
        {"win-show transition", 2000, Draw::GAME_STATE_TRANSITION_WINSHOW, 0, "ktvpokerJPSNGLotteryWinshow"},
        {"win show", 2000, Draw::GAME_STATE_PLAY_WINSHOW, 0, "ktvpokerJPSNGLotteryBigWinHighlightAni0"},
        {"level-1 winner waiting without a win show", 0, Draw::GAME_STATE_TRANSITION_WINSHOW, 0,
         "jpsng_lottery_level1_item0"},
        {"table transition", 2000, Draw::GAME_STATE_TRANSITION_TABLE, 0, "ktvpokerJPSNGLotteryGameGroup"},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        Build();
        const size_t nFinalBefore = Posted(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STAGE_UPDATE);
        ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, 3000, c.nThird).c_str()))) << c.pszName;
        // Steps are taken until the wanted state is reached. If the show gets stuck on the way,
        // Step() returns false and the assertion stops the test.
        for (int nGuard = 0; nGuard < 2000 && m_upDraw->GetCurrentGameState() != c.nState; ++nGuard)
            ASSERT_TRUE(Step()) << c.pszName;
        // One further step ends the level-1 transition while the state remains the same, so the
        // turn falls into the part where the items come in.
        for (int n = 0; n < c.nEndsBefore; ++n)
            ASSERT_TRUE(Step()) << c.pszName;
        ASSERT_EQ(m_upDraw->GetCurrentGameState(), c.nState) << c.pszName;
        Turn();
        EXPECT_TRUE(Find(c.pszShown)->GetVisible()) << c.pszName;
        EXPECT_TRUE(Find("ktvpokerJPSNGLotteryGameGroup")->GetVisible()) << c.pszName;
        if (c.nThird == 0) {
            EXPECT_FALSE(Find("ktvpokerJPSNGLotteryWinshow")->GetVisible()) << c.pszName << ": no win show appears";
        }
        // A visible group isn't enough here: the highlight has to be started again on the new
        // stage, since the animation on the old one was left behind.
        if (c.nState == Draw::GAME_STATE_PLAY_WINSHOW) {
            EXPECT_TRUE(Playing("ktvpokerJPSNGLotteryBigWinHighlightAni0")) << c.pszName;
        }
        // The rest is played on the new stage, so each animation the draw waits for must have been
        // restarted there, or its timer armed again.
        for (int nGuard = 0; nGuard < 2000 && m_upDraw->GetCurrentGameState() != Draw::GAME_STATE_INACTIVE; ++nGuard)
            ASSERT_TRUE(Step()) << c.pszName << ": the show stopped in state " << m_upDraw->GetCurrentGameState();
        // One message more than before, not two: the turn must neither lose the final message nor
        // send it twice.
        EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STAGE_UPDATE), nFinalBefore + 1) << c.pszName;
    }
}

// The active theme's colours replace the definitions' colour map for the queue; a theme without them leaves it.
TEST_F(ZentrixLotteryTest, TheThemesColoursReplaceTheDefinitionsForTheQueue)
{
    std::string strVariables = DrawVariables();
    const std::string strList = R"([4278190081, 4278190082, 4278190083, 4278190084, 4278190085, 4278190086, 4278190087])";
    // The list has to be found first, since replacing at npos would throw and hide the reason.
    ASSERT_NE(strVariables.find(strList), std::string::npos);
    // The new colours differ from the list they replace and from those of the theme, so the colour
    // of item 2 tells which source was used: ...099 for the definitions' default, 3 for the theme.
    strVariables.replace(strVariables.find(strList), strList.size(),
                         R"({"default": [4278190097, 4278190098, 4278190099, 4278190100, 4278190101, 4278190102, 4278190103]})");
    const struct {
        const char* pszName;
        const char* pszTheme;
        uint32_t uColor2;
    } cases[] = {
        {"no theme data", nullptr, 4278190099u},
        {"the theme's map for the queue's tag", R"({"zentrixData": {"lottery_items_colors": {"vip": [1, 2, 3, 4, 5, 6, 7]}}})", 3u},
        {"a theme without item colours", R"({"zentrixData": {"tableColorCodes": {}}})", 4278190099u},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        // The theme lives for one row only, and the draw gets a plain pointer to it through the
        // service query.
        CFakeThemeService theme;
        if (c.pszTheme)
            theme.m_properties = Json(c.pszTheme);
        // This query takes the place of the fixture's, so it must answer for sounds and textures
        // as well as the theme. It is set before Build(), while no draw has asked for a service
        // yet.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this, &theme](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvAppGlobalThemeService::IID) == 0)
                *ppService = static_cast<IKtvAppGlobalThemeService*>(&theme);
            else if (std::strcmp(pszIID, IKtvPokerSoundsManager::IID) == 0)
                *ppService = static_cast<IKtvPokerSoundsManager*>(&m_sounds);
            else if (std::strcmp(pszIID, IKtvPokerTextureServices::IID) == 0)
                *ppService = static_cast<IKtvPokerTextureServices*>(m_upTextures.get());
            else
                return false;
            return true;
        });
        Build({}, strVariables);
        CKtvPokerSNGQueueRecord record;
        record.SetData(Json(R"({"id": 3, "game": "holdem", "tournamentTags": ["vip"]})"));
        // The waiting screen is started again with a record, because the queue's tag "vip" is what
        // selects the entry in the theme's map.
        ASSERT_TRUE(m_upDraw->StartWaitingScreen("zx001", &record)) << c.pszName;
        ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, 3000, 0).c_str()))) << c.pszName;
        EXPECT_EQ(Find("jpsng_lottery_level0_item2")->GetChildAt(0)->GetColor().m_uARGB, c.uColor2) << c.pszName;
        // The draw goes before the theme at the end of the scope, so it can't use the service
        // after it is destroyed.
        m_upDraw.reset();
    }
}

TEST_F(ZentrixLotteryTest, TheQueuesTagsAndSubVariantChooseTextPropertiesAndLayouts)
{
    // Two settings chosen by the queue: the alpha of the item texts by tag, and the alpha of the
    // level-1 board by game, tags and sub-variant. The omaha entry is a decoy, since the queues
    // below play holdem; its 0.1 must never show up.
    const std::string strVariables = std::string(DrawVariables()).insert(1, R"(
        "lotteryItemPrizeTypeProperties": {"monetary": {"vip": [{}, {"textLevel0": {"alpha": 0.5}}],
                                                        "default": [{}, {"textLevel0": {"alpha": 0.25}}]}},
        "gameTypeLayouts": [{"game": "omaha", "subVariants": {"default": [{"id": "ktvpokerJPSNGLotteryLevel1", "alpha": 0.1}]}},
                            {"tags": ["vip"], "subVariants": {"turbo": [{"id": "ktvpokerJPSNGLotteryLevel1", "alpha": 0.75}],
                                                              "default": [{"id": "ktvpokerJPSNGLotteryLevel1", "alpha": 0.3}]}}],)");
    // The sub-variant "turbo" changes the board from 0.3 to 0.75 but not the text, whose
    // properties depend on the tag alone. Without a matching entry the board keeps its full alpha
    // of 1.
    const struct {
        const char* pszName;
        const char* pszTags;
        const char* pszSubVariant;
        float fTextAlpha;
        float fBoardAlpha;
    } cases[] = {
        {"a tagged queue", R"(["vip"])", "", 0.5f, 0.3f},
        {"its sub-variant", R"(["vip", "turbo"])", "turbo", 0.5f, 0.75f},
        {"an untagged queue: the defaults, no layout entry matches", "[]", "", 0.25f, 1.0f},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        Build({}, strVariables);
        ktvpokerlib::CKtvPokerSNGQueueRecord record;
        record.SetData(Json((std::string(R"({"id": 3, "game": "holdem", "tournamentTags": )") + c.pszTags + "}").c_str()));
        if (*c.pszSubVariant)
            record.UpdateSubVariants({std::make_shared<CKtvVariant>(c.pszSubVariant)});
        ASSERT_TRUE(m_upDraw->StartWaitingScreen("zx001", &record)) << c.pszName;
        // The board is checked before play starts, since the layout already applies on the waiting
        // screen. The text is checked after StartPlay(), which fills the items.
        EXPECT_FLOAT_EQ(Find("ktvpokerJPSNGLotteryLevel1")->GetAlpha(), c.fBoardAlpha) << c.pszName;
        ASSERT_TRUE(m_upDraw->StartPlay(Json(Details(7, 3000, 0).c_str()))) << c.pszName;
        EXPECT_FLOAT_EQ(Find("jpsng_lottery_level0_item3Text")->GetAlpha(), c.fTextAlpha) << c.pszName;
    }
}

TEST_F(ZentrixLotteryTest, RefusedDetailsLeaveTheWaitingScreen)
{
    Build();
    // The same draw receives all three, one after the other: an empty map, a list of modes without
    // an order, and an order that repeats a mode. Staying on the waiting screen each time means
    // that later, valid details could still be taken.
    for (const char* pszDetails : {"{}", R"({"modeList": [{"value": 1}, {"value": 2}]})",
                                   R"({"modeList": [{"value": 1}, {"value": 2}], "eliminationOrder": [1, 1]})"}) {
        EXPECT_FALSE(m_upDraw->StartPlay(Json(pszDetails))) << pszDetails;
        EXPECT_EQ(m_upDraw->GetCurrentGameState(), Draw::GAME_STATE_WAITING_SCREEN) << pszDetails;
    }
}

} // namespace
} // namespace ktvpokertest
