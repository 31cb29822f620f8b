// Four tables with different definitions made at once, each on its own thread with its own stage and juggler: every
// seat stack keeps its own table's action colours and flight timeline, and the flights of each end in its own pots.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/table/chips/CKtvPokerTableChipStackMainPot.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPlayer.h"
#include "pokerlib/tests/table/chips/support/CChipsStageFixture.h"

namespace {

using ktvpokerlib::CKtvPokerTableChipStackPlayer;
using ktvpokerlib::CKtvPokerTableChipStackRenderer;

// Runs each table wholly inside its own thread and leaves the checking to the main thread. What
// the tables can still mix up is state shared by the classes themselves, such as the published
// timelines.
class ChipStackThreadsTest : public ktvpokertest::CChipsStageFixture {};

// One thread's results. The zero defaults match none of the expected values, so a table that did
// not get through its run fails the checks.
struct SOutcome {
    uint32_t color = 0;
    size_t toPotKeys = 0;
    size_t arrivals = 0;
    int64_t moved = 0;
};

TEST_F(ChipStackThreadsTest, FourTablesWithTheirOwnDefinitionsAtOnce)
{
    constexpr int kTables = 4;
    // Sized before any thread starts: each thread writes only its own element, so the vector needs
    // no lock and never reallocates.
    std::vector<SOutcome> outcomes(kTables);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    // The index t is captured by value because the loop goes on changing it. The rest is captured
    // by reference and outlives the threads, which are joined below.
    for (int t = 0; t < kTables; ++t)
        threads.emplace_back([&, t] {
            ktvpokertest::CJugglerRecordingWindow window(libzarn::TSize<int>(1000, 600));
            auto stage = std::make_shared<libzarn::CStage>(&window);
            stage->SetSize(1000, 600);
            ktvpokertest::CChipsTable table;
            table.SetChipAnimations(true);
            table.Set("coloredBetAmountsLabels", true);
            // Each table's definitions: its own bet colour and a flight of its own number of keys.
            std::string flight = R"({"chip_stack_move_animation": [{"time": 0, "x": "from_x"})";
            // Table t gets t + 1 keys after the opening one: table 0 has two and ends at 100 ms,
            // table 3 has five and ends at 400 ms.
            for (int k = 0; k <= t; ++k)
                flight += R"(, {"time": )" + std::to_string(100 * (k + 1)) + R"(, "x": "target_x"})";
            flight += "]}";
            const CKtvVariant definitions = Json(flight.c_str());
            const std::string common =
                R"({"chips_label_distance": 30, "action_colors": {"3": )" + std::to_string(0x100 * (t + 1)) + "}}";
            // A start gate: no thread goes on until all four have built their definitions, so that
            // the calls from here on overlap.
            ready.fetch_add(1);
            while (ready.load() < kTables)
                std::this_thread::yield();
            auto timeLines = CKtvPokerTableChipStackRenderer::ConfigureAnimationTimeLines(definitions);
            auto container = libzarn::CFrameLayout::Create();
            container->SetID("seat0PotStack");
            auto plate = libzarn::CImage::Create();
            plate->SetWidth(60);
            plate->AddChild(libzarn::CTextField::Create(), false);
            container->AddChild(plate, false);
            auto tower = CKtvPokerTableChipStackRenderer::Create();
            tower->SetTextures(MakeTextures({}));
            container->AddChild(tower, false);
            stage->AddChild(container, false);
            CKtvPokerTableChipStackPlayer stack(&table);
            stack.Create(container, nullptr);
            stack.Configure({Json(R"({"chips_pos": [10, 10]})"), Json(R"({"chips_pos": [10, 10]})")},
                            {Json(common.c_str()), Json(common.c_str())}, 6);
            stack.SetPotCoordinates({{400, 300}});
            stack.SetAction(ktvpokerlib::POKER_TABLE_ACTION_BET);
            stack.SetValue(100 * (t + 1));
            // Set before the move, and by hand: a lookup without definitions gives the timelines
            // published last, which may be another table's.
            stack.GetTransitionStackRenderer(0)->SetAnimationTimeLines(timeLines);
            outcomes[t].moved = stack.MoveChipsToPots({100 * (t + 1)}, {});
            // Twenty steps of 50 ms make one second, well past the longest flight of 400 ms.
            for (int step = 0; step < 20; ++step) {
                window.m_juggler.AdvanceTime(50);
                stage->Lock();
                stage->UpdateFrame(50);
                stage->Unlock();
            }
            outcomes[t].color = plate->GetColor().m_uARGB;
            outcomes[t].toPotKeys = timeLines->m_varToPot.GetSize();
            outcomes[t].arrivals = window.Payloads(109214).size();
        });
    // All results are read after the joins, so the main thread sees every write.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kTables; ++t) {
        // The definitions give no alpha, and the plate's colour comes out opaque: 0x100 becomes
        // 0xff000100 for table 0.
        EXPECT_EQ(outcomes[t].color, 0xff000000u | static_cast<uint32_t>(0x100 * (t + 1))) << t;
        EXPECT_EQ(outcomes[t].toPotKeys, static_cast<size_t>(t + 2)) << t;
        EXPECT_EQ(outcomes[t].arrivals, 1u) << t;
        EXPECT_EQ(outcomes[t].moved, 100 * (t + 1)) << t;
    }
}

} // namespace
