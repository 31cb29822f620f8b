// Tables of different kinds build their seats at the same time on their own threads, from their own and from shared
// definitions: each seat binds the children its own table's patterns name, and its states and fades run on. The hero's
// automatic reveal and time-to-act alert fall due on the render thread while seats come and go on the message thread.
// A seat's fades, stepped by the render thread, write under the seat stage's lock.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatHoleCards.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatTimers.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

namespace {

using namespace ktvpokerlib;

class SeatThreadsTest : public ktvpokertest::CSeatsStageFixture {};

TEST_F(SeatThreadsTest, FourTablesWithTheirOwnSeatDefinitionsBindTheirOwnChildrenAtOnce)
{
    // Tables 0 and 2 share one definitions map, 1 and 3 another: the action text is child 0/3 or 0/2/1.
    const CKtvVariant configs[2] = {Json(COMMON_CONFIG),
                                    Json(R"([{}, {"childrenPatterns": {"fadeableGroup": "0", "actionText": "0/2/1"},
                                                  "playerPlateHeightNormal": 30}])")};
    constexpr int kTables = 4;
    std::vector<int> bound(kTables, 0);
    std::vector<int> dimmed(kTables, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kTables; ++t) {
        threads.emplace_back([&, t] {
            ktvpokertest::CSeatsWindow window{libzarn::TSize<int>(1000, 600)};
            auto stage = std::make_shared<libzarn::CStage>(&window);
            ktvpokertest::CSeatsTable table;
            std::vector<std::unique_ptr<Seat>> seats;
            for (int n = 0; n < 9; ++n) {
                auto seat = std::make_unique<Seat>(&table);
                seat->SetCommonConfig(configs[t % 2]);
                seat->Create(AddSeatTreeTo(*stage, n), &m_definitions);
                seat->SetLocalIndex(n);
                seats.push_back(std::move(seat));
            }
            const Seat& first = *seats.front();
            auto group = first.GetDisplayGroup()->GetChildAt(0);
            auto expected = t % 2 == 0 ? group->GetChildAt(3) : group->GetChildAt(2)->GetChildAt(1);
            bound[t] = first.GetCurrentObjectsSet()->m_spActionText ==
                       std::dynamic_pointer_cast<libzarn::CTextField>(expected);
            for (auto& seat : seats)
                seat->SetPlayerState(POKER_TABLE_PLAYER_STATUS_FOLDED);
            for (int i = 0; i < 5; ++i) {
                window.m_juggler.AdvanceTime(50);
                stage->Lock();
                stage->UpdateFrame(50);
                stage->Unlock();
            }
            dimmed[t] = seats.back()->GetFadeableGroupObj()->GetAlpha() == 0.7f;
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kTables; ++t) {
        EXPECT_TRUE(bound[t]) << "table " << t;
        EXPECT_TRUE(dimmed[t]) << "table " << t;
    }
}

struct SFadeCase {
    const char* pszName;
    std::vector<int32_t> vecStates;
    bool bRoot;
    float fAlpha;
};

// The message thread changes a seat's state under its stage's lock, as the table does; the render thread steps the
// window's juggler meanwhile. No fade writes the seat's objects until that lock is let go.
TEST_F(SeatThreadsTest, ASeatsFadesWriteUnderItsStagesLock)
{
    using namespace std::chrono_literals;
    const SFadeCase cases[] = {
        {"a player sits down: the seat fades in", {POKER_TABLE_PLAYER_STATUS_IN_PLAY}, true, 1.0f},
        {"a player folds: the seat dims", {POKER_TABLE_PLAYER_STATUS_IN_PLAY, POKER_TABLE_PLAYER_STATUS_FOLDED}, false,
         0.7f}};
    for (const SFadeCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ktvpokertest::CSeatsWindow window{libzarn::TSize<int>(1000, 600)};
        auto stage = std::make_shared<libzarn::CStage>(&window);
        ktvpokertest::CSeatsTable table;
        Seat seat(&table);
        seat.SetCommonConfig(Json(COMMON_CONFIG));
        seat.Create(AddSeatTreeTo(*stage, 0), &m_definitions);
        seat.SetLocalIndex(0);
        for (size_t i = 0; i + 1 < c.vecStates.size(); ++i) {
            stage->Lock();
            seat.SetPlayerState(c.vecStates[i]);
            stage->Unlock();
            window.m_juggler.AdvanceTime(1000);
        }
        const std::shared_ptr<libzarn::IDisplayObject> spFaded = c.bRoot ? seat.GetDisplayGroup() : seat.GetFadeableGroupObj();
        ASSERT_NE(spFaded, nullptr);
        stage->Lock();
        seat.SetPlayerState(c.vecStates.back());
        const float fBefore = spFaded->GetAlpha();
        std::atomic<bool> bStarted{false};
        std::thread render([&] {
            bStarted = true;
            window.m_juggler.AdvanceTime(1000);
        });
        while (!bStarted)
            std::this_thread::yield();
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(spFaded->GetAlpha(), fBefore) << "written while the stage's lock was held";
        stage->Unlock();
        render.join();
        stage->Lock();
        EXPECT_EQ(spFaded->GetAlpha(), c.fAlpha);
        stage->Unlock();
    }
}

// A table that deals the hero's second card face down.
class CFaceDownTable : public ktvpokertest::CSeatsTable {
public:
    int32_t GetDealHeroHandCardsFaceDownMode() override { return 1; }
};

TEST_F(SeatThreadsTest, CallsDueOnTheRenderThreadOnlyPostAndOutliveNoSeat)
{
    CFaceDownTable table;
    std::atomic<bool> bStop{false};
    std::thread render([&] {
        while (!bStop) {
            m_window.m_juggler.AdvanceTime(50);
            m_spStage->Lock();
            m_spStage->UpdateFrame(50);
            m_spStage->Unlock();
            std::this_thread::yield();
        }
    });
    int nRevealed = 0;
    for (int round = 0; round < 40; ++round) {
        auto seat = std::make_unique<Seat>(&table);
        seat->SetCommonConfig(Json(COMMON_CONFIG));
        m_spStage->Lock();
        ASSERT_TRUE(seat->Create(AddSeatTree(round), &m_definitions));
        seat->SetLocalIndex(round);
        seat->Configure(6, Json(R"({"handCardsOwner": true, "timeFaceDownCardAutoReveal": 101})"));
        auto hero = Record(round, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "ann", 5000, 0, true);
        hero->UpdateCards({"as", "kd"});
        // A turn of five seconds: its alert is due on the next frame.
        hero->UpdateMessageSpecificData(std::make_shared<CKtvPokerTableTagData>(
            "pturn", Json(("[" + std::to_string(round) + ", 5, 0]").c_str()).AsVector(), round));
        seat->OnPlayerDataChangedNotify(hero);
        m_spStage->Unlock();
        // Every other seat waits for its reveal; the others go while their calls may be due.
        if (round % 2 == 0) {
            const auto budget = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (seat->IsPlayerHandCardDealtFaceDown() && std::chrono::steady_clock::now() < budget) {
                std::this_thread::yield();
                m_spStage->Lock();
                m_window.Deliver(*seat);
                m_spStage->Unlock();
            }
            nRevealed += seat->IsPlayerHandCardDealtFaceDown() ? 0 : 1;
        }
        m_spStage->Lock();
        seat.reset();
        m_spStage->Unlock();
    }
    bStop = true;
    render.join();
    EXPECT_EQ(nRevealed, 20);
}

} // namespace
