// The reel driven by random sequences of its operations (strip sizes 0..30, frame counts 0..200, speeds 0..3,
// symbol heights 0..200), laid out and drawn after every step: no out-of-range access, no division by zero, no
// unbounded walk; and the reel's own mutex shared by a second thread changing strip and symbols while it draws.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "framework/displayobj/animations/CReelAnimation.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CProbeDisplayObject.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"

namespace libzarn {

namespace {

std::vector<int> RandomStrip(std::mt19937& random)
{
    std::vector<int> strip(random() % 31);
    // Ids run from -1 to 10, the same range case 4 below uses to register symbol objects, so a
    // strip often names ids that have no object. The cast comes before the subtraction because the
    // generator's value is unsigned, where 0 - 1 would wrap.
    for (int& id : strip)
        id = static_cast<int>(random() % 12) - 1;
    return strip;
}

TEST(ReelAnimationRandom, SurvivesRandomOperationSequences)
{
    // The fixed seed makes a failing sequence repeat on the next run. One generator serves all 200
    // runs, so an added or removed draw changes every step after it.
    std::mt19937 random(20261227);
    CRenderSupport support(nullptr);
    for (int run = 0; run < 200; ++run) {
        auto reel = CReelAnimation::Create();
        reel->SetSize(static_cast<int>(random() % 400), static_cast<int>(random() % 400));
        std::vector<std::shared_ptr<ktvtest::CProbeDisplayObject>> symbols;
        for (int step = 0; step < 60; ++step) {
            switch (random() % 12) {
            case 0: reel->SetReelStrip(RandomStrip(random), 0); break;
            case 1: reel->SetFrameCount(static_cast<int>(random() % 201)); break;
            case 2: reel->SetSpeed(static_cast<float>(random() % 3001) / 1000.0f); break;
            case 3: reel->SetDuration(static_cast<long long>(random() % 5000)); break;
            case 4: {
                auto symbol = ktvtest::CProbeDisplayObject::Make();
                symbol->SetSize(static_cast<int>(random() % 201), static_cast<int>(random() % 201));
                symbols.push_back(symbol);
                reel->SetReelSymbolObject(static_cast<int>(random() % 12) - 1, symbol);
                break;
            }
            case 5:
                reel->SetSymbolFrameDimensions(static_cast<int>(random() % 201) - 1,
                                               static_cast<int>(random() % 201) - 1);
                break;
            // Strip indexes run from -5 to 34 while a strip holds at most 30 places, so both ends
            // are overrun, and an empty strip is hit as well.
            case 6: reel->ReplaceReelSymbol(static_cast<int>(random() % 40) - 5, static_cast<int>(random() % 12)); break;
            case 7: reel->RestoreOriginalReelStrip(static_cast<int>(random() % 40) - 5); break;
            case 8: reel->ShowByReelSymbolIndex(static_cast<int>(random() % 80) - 40); break;
            case 9: reel->ShowFrame(static_cast<int>(random() % 500) - 100); break;
            // Half of these calls stop the reel. That matters because a playing reel refuses a new
            // strip, frame count, duration or shift, and cases 0, 1 and 3 would then change
            // nothing.
            case 10: reel->Play(random() % 2 == 0); break;
            default:
                // The shift runs from -2.0 to 1.998. The stop frame, -10 to 209, may lie outside
                // the frame count, so the reel can be told to stop on a frame it does not have.
                reel->SetShift(static_cast<float>(random() % 2000) / 500.0f - 2.0f);
                reel->StopAtFrame(static_cast<int>(random() % 220) - 10);
                reel->SetSymbolsRenderPriority({static_cast<int>(random() % 12)});
                break;
            }
            reel->UpdateFrame(static_cast<long long>(random() % 2000));
            reel->Render(&support, 1.0f);
            const int strip = reel->GetReelStripSize();
            const int index = reel->GetReelSymbolIndexByFrame(reel->GetCurrentFrame());
            EXPECT_TRUE(strip == 0 ? index == 0 : index >= 0 && index < strip);
            const int frames = reel->GetFrameCount();
            // The index checked just above is fed back here, so the two mappings are tested as a
            // pair. In the next check the whole "||" expression is the condition of "?:", so
            // either empty case demands frame 0.
            const int frame = reel->GetFrameByReelSymbolIndex(index);
            EXPECT_TRUE(frames <= 0 || strip == 0 ? frame == 0 : frame >= 0 && frame < frames);
            // At least one pixel per symbol, plus one cut symbol at each end: an area 300 high
            // allows 302 items. The max keeps a negative height from turning into a huge size_t.
            EXPECT_LE(reel->GetRenderItems().size(), size_t(std::max(reel->GetRenderArea().GetHeight(), 0)) + 2);
        }
    }
}

TEST(ReelAnimationRandom, SharesItsMutexWithASecondThread)
{
    ktvtest::CRecordingWindow window;
    auto stage = std::make_shared<CStage>(&window);
    auto reel = CReelAnimation::Create();
    reel->SetSize(100, 300);
    reel->SetSymbolFrameDimensions(100, 50);
    std::vector<int> strip;
    for (int i = 0; i < 20; ++i) {
        strip.push_back(i % 5);
        auto symbol = ktvtest::CProbeDisplayObject::Make();
        symbol->SetSize(100, 50);
        reel->SetReelSymbolObject(i % 5, symbol);
    }
    reel->SetReelStrip(strip, 0);
    stage->AddChild(reel, false);
    std::atomic<bool> done{false};
    std::thread game([&] {
        // The thread has a generator of its own, since sharing one between threads would be a data
        // race. The strip is shared, but both threads only read it while this one runs.
        std::mt19937 random(7);
        while (!done.load()) {
            reel->ReplaceReelSymbol(static_cast<int>(random() % 20), static_cast<int>(random() % 5));
            auto symbol = ktvtest::CProbeDisplayObject::Make();
            symbol->SetSize(100, 50);
            reel->SetReelSymbolObject(static_cast<int>(random() % 5), symbol);
            reel->SetReelStrip(strip, 0);
            reel->RestoreOriginalReelStrip(static_cast<int>(random() % 20));
        }
    });
    CRenderSupport support(nullptr);
    for (int frame = 0; frame < 2000; ++frame) {
        // The stage lock covers the drawing side only. The other thread's calls take no lock here,
        // so any exclusion between the two has to happen inside the reel.
        stage->Lock();
        reel->ShowFrame(frame % 100);
        stage->UpdateFrame(16);
        reel->Render(&support, 1.0f);
        stage->Unlock();
    }
    // The flag must be set before the join, or the loop would never end. The join must come before
    // the locals go, because the lambda holds them by reference.
    done.store(true);
    game.join();
    EXPECT_EQ(reel->GetReelStripSize(), 20);
    stage->RemoveChildren(0, -1, false);
}

} // namespace

} // namespace libzarn
