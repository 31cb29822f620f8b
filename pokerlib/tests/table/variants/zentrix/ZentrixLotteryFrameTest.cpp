// The multiplier draw on the headless root window: the waiting screen centred on the stage, then the level-1 duel
// with the runner-up's colour on the left and the winner's on the right, read back from the frame; the one-level
// winner's growth on the window's juggler, and a stop that finishes it.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <chrono>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/variants/zentrix/CZentrixLottery.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawObjects.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/variants/zentrix/support/ZentrixDrawLayout.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CZentrixLottery;
using Rgb = std::array<uint8_t, 3>;

// The draw's design area holds a 320 x 240 picture in its middle, from (1120, 648) to (1440, 888).
std::string FrameLayout()
{
    // Returns properties to be spliced into a group's definition. A plain fill gives areas of one
    // known colour, which the tests can compare exactly.
    auto fill = [](const char* pszRgb) {
        return std::string(R"("objectFill": true, "objectFillColor": )") + pszRgb +
               R"(, "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15)";
    };
    // Each item is a white 80 x 80 quad, so the colour given to it shows unchanged. The tween goes
    // from 0 to 0 and keeps the item in place: at x 40 and 200 and y 80 the centres are (80, 120)
    // and (240, 120), the points read later.
    auto item = [](int k, int x) {
        return R"({"type": "tweenanimation", "id": "jpsng_lottery_level1_item)" + std::to_string(k) + R"(", "x": )" +
               std::to_string(x) + R"(, "y": 80, "width": 80, "height": 80, "repeat": 1, "play": false,
            "tweens": [{"time": 0, "x": 0}, {"time": 200, "x": 0}], "children": [
            {"type": "quad", "width": 80, "height": 80, "color": 4294967295}]})";
    };
    // Both levels start hidden, so only the waiting screen can be seen at first. In level 1 the
    // dark background comes before the items and is therefore drawn beneath them.
    return R"({"type": "group", "id": "ktvpokerJPSNGLotteryGameGroup", "width": 2560, "height": 1536, "children": [
        {"type": "group", "id": "ktvpokerJPSNGLotteryWaitingScreen", "x": 1120, "y": 648, "width": 320, "height": 240, )" +
           fill("[0, 0, 200]") + R"(, "children": [
            {"type": "group", "id": "ktvpokerJPSNGLotteryWaitingScreenGameTypeTradLayout"}]},
        {"type": "group", "id": "ktvpokerJPSNGLotteryLevel0", "x": 1120, "y": 648, "width": 320, "height": 240,
         "visible": false},
        {"type": "group", "id": "ktvpokerJPSNGLotteryLevel1", "x": 1120, "y": 648, "width": 320, "height": 240,
         "visible": false, "children": [{"type": "group", "width": 320, "height": 240, )" +
           fill("[20, 20, 20]") + "}," + item(0, 40) + "," + item(1, 200) + R"(]}]})";
}

// Modes 0 to 4 are blue, mode 5 is green and mode 6 is red, so the two finalists can be told from
// each other and from the rest. The pattern "0" leads to the item's first child, the quad that
// takes the colour.
constexpr const char* kVariables = R"({"lottery_items_colors": [4278190335, 4278190335, 4278190335, 4278190335,
    4278190335, 4278255360, 4294901760],
    "childrenPatterns": {"itemLevel1": [{"imageColored": "0"}]}})";

// Keeps the stage, the table and the definitions alive for longer than the draw, which is declared
// last and so is destroyed first.
class ZentrixLotteryFrameTest : public CFrameworkSuite {
protected:
    Rgb At(int x, int y)
    {
        // Each reading presents a new frame, so it shows the state after the latest step. Without
        // a frame it returns a colour that no equality check in this test expects.
        std::optional<SPresentedFrame> frame = PresentRootWindow();
        return frame ? frame->Rgb(x, y) : Rgb{1, 2, 3};
    }
    // Reports an animation as finished, in place of the stage, so a test moves the draw on without
    // waiting for it to play.
    int End(libzarn::IDisplayObject* pObject)
    {
        return m_upDraw->OnMessage(pObject, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    }

    CViewStage m_stage;
    CZentrixDrawTable m_table;
    CKtvObject m_definitions;
    std::unique_ptr<CZentrixLottery> m_upDraw;
};

TEST_F(ZentrixLotteryFrameTest, TheWaitingScreenAndThenTheDuelAreDrawnCentred)
{
    ASSERT_TRUE(m_stage.Add(FrameLayout().c_str()));
    CKtvVariant variables;
    ktvpokerlib::dbread::ParseJsonText(kVariables, variables);
    // The colours and patterns must be among the definitions before Create is called with them.
    m_definitions.SetParameter("jpsng_variables", variables);
    m_upDraw = std::make_unique<CZentrixLottery>(&m_table);
    // The manual clock is not advanced, so the draw moves only when the test tells it to.
    m_upDraw->SetClockForTests(std::make_shared<ktvtest::CManualClock>());
    ASSERT_TRUE(m_upDraw->Create(m_stage.Find("ktvpokerJPSNGLotteryGameGroup"), &m_definitions));
    ASSERT_TRUE(m_upDraw->StartWaitingScreen("zx", nullptr));
    // Where the design area's middle lands once the root is centred on the stage.
    const int x0 = ((m_stage.Stage()->GetWidth() - 2560) >> 1) + 1120;
    // The offset is negative on a stage smaller than the design area. For a height of 768 it is
    // (768 - 1536) >> 1 = -384, and the picture starts at 264.
    const int y0 = ((m_stage.Stage()->GetHeight() - 1536) >> 1) + 648;
    // Points ten pixels inside two opposite corners of the 320 x 240 picture, and one just
    // outside, show both its place and its extent.
    EXPECT_EQ(At(x0 + 10, y0 + 10), (Rgb{0, 0, 200})) << "the waiting screen fills the stage's middle";
    EXPECT_EQ(At(x0 + 310, y0 + 230), (Rgb{0, 0, 200}));
    EXPECT_NE(At(x0 - 10, y0 - 10), (Rgb{0, 0, 200})) << "and no more";

    // Seven modes worth 100 to 700. The order 0 to 6 leaves mode 5 as runner-up and mode 6 as
    // winner, the two with colours of their own.
    std::string strModes;
    for (int i = 0; i < 7; ++i)
        strModes += std::string(i ? "," : "") + R"({"value": )" + std::to_string((i + 1) * 100) + "}";
    CKtvVariant details;
    ktvpokerlib::dbread::ParseJsonText(R"({"modeList": [)" + strModes +
                                           R"(], "eliminationOrder": [0, 1, 2, 3, 4, 5, 6], "secondScreenTime": 3000})",
                                       details);
    ASSERT_TRUE(m_upDraw->StartPlay(details));
    // No level-0 items or transitions in this layout: the show moves on to level 1 at once.
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), CZentrixLottery::GAME_STATE_TRANSITION_LEVEL1);
    // The end of this item's tween completes the transition. Until then the state is still the
    // transition and not the duel.
    End(m_stage.Find("jpsng_lottery_level1_item1").get());
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), CZentrixLottery::GAME_STATE_PLAY_LEVEL1);
    // Read beside the items, where only the background lies, so it shows that the waiting screen
    // is gone and the board is up.
    EXPECT_EQ(At(x0 + 10, y0 + 10), (Rgb{20, 20, 20})) << "the level-1 board replaces the waiting screen";
    EXPECT_EQ(At(x0 + 80, y0 + 120), (Rgb{0, 255, 0})) << "the runner-up on the left";
    EXPECT_EQ(At(x0 + 240, y0 + 120), (Rgb{255, 0, 0})) << "the winner, worth more, on the right";
    m_upDraw->Stop();
}

// Stops every animation of the tree from moving on its own: their clock stands still.
void HoldAnimations(const std::shared_ptr<libzarn::IDisplayObject>& spObject,
                    const std::shared_ptr<ktvtest::CManualClock>& spClock)
{
    // The clock is set on the concrete class and not through the interface, hence the cast. An
    // object of another kind is passed over, but its children are still visited.
    if (auto* pObject = dynamic_cast<libzarn::CDisplayObject*>(spObject.get()))
        pObject->SetClock(spClock);
    for (int i = 0; i < spObject->GetChildrenCount(); ++i)
        HoldAnimations(spObject->GetChildAt(i), spClock);
}

TEST_F(ZentrixLotteryFrameTest, TheOneLevelWinnerGrowsOnTheWindowsJugglerAndStopFinishesTheGrowth)
{
    // Two passes over the same draw, each with its own stage: one waits for the growth to run its
    // course, the other stops it early. Both must end at the same scale.
    for (bool bStopEarly : {false, true}) {
        CViewStage stage;
        auto spTree = stage.Add(DrawLayout({}).c_str());
        ASSERT_TRUE(spTree);
        // One clock for the tree and the draw. It stands still, so animations end only when the
        // loop below ends them, while the growth does not depend on it and runs in real time.
        auto spClock = std::make_shared<ktvtest::CManualClock>();
        // The window's render thread draws the tree meanwhile: walked under the stage's lock.
        stage.Stage()->Lock();
        HoldAnimations(spTree, spClock);
        stage.Stage()->Unlock();
        CKtvVariant variables;
        ktvpokerlib::dbread::ParseJsonText(DrawVariables(), variables);
        CKtvObject definitions;
        definitions.SetParameter("jpsng_variables", variables);
        auto upDraw = std::make_unique<CZentrixLottery>(&m_table);
        upDraw->SetClockForTests(spClock);
        ASSERT_TRUE(upDraw->Create(stage.Find("ktvpokerJPSNGLotteryGameGroup"), &definitions));
        ASSERT_TRUE(upDraw->StartWaitingScreen("zx", nullptr));
        CKtvVariant details;
        // Mode 3 comes last in the order and wins, so item 3 is the one that grows. A first screen
        // time of 0 makes the eliminations due at once, and 2500 is the delay expected of the
        // helper timer.
        ktvpokerlib::dbread::ParseJsonText(R"({"modeList": [{"value": 1}, {"value": 2}, {"value": 3}, {"value": 4}],
            "eliminationOrder": [0, 1, 2, 3], "firstScreenTime": 0, "thirdScreenTime": 2500})",
                                           details);
        ASSERT_TRUE(upDraw->StartPlay(details));
        // The transition has to be reported as finished before the eliminations of level 0 begin.
        upDraw->OnMessage(stage.Find("ktvpokerJPSNGLotteryTransitionLevel0").get(), libzarn::ZRM_ANIMATION_STOPPED,
                          CKtvVariant());
        // Every elimination is due at once: each highlight and disappearance ends in turn.
        for (int nGuard = 0; nGuard < 100 && !upDraw->IsHelperTimerArmed(); ++nGuard) {
            for (const auto& item : upDraw->GetCurrentObjectsSet()->level0Items)
                for (const auto& spAnim : {item.aniDisappear, item.aniHighlight})
                    if (libzarn::IAnimation* pAnim = ktvpokerlib::zentrixdraw::Anim(spAnim); pAnim && pAnim->IsPlaying()) {
                        // Stopped before it is reported, since on a standing clock it would go on
                        // playing and be picked up again on the next pass. The message may start
                        // the next animation, which this pass or a later one then finds.
                        pAnim->Play(false);
                        upDraw->OnMessage(spAnim.get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
                    }
        }
        ASSERT_TRUE(upDraw->IsHelperTimerArmed()) << "level 0 ended on the winner";
        EXPECT_EQ(upDraw->GetHelperTimerDelay(), 2500) << "the winner shows for the third screen time";
        auto spWinner = stage.Find("jpsng_lottery_level0_item3");
        // The render pass writes the scale under the stage lock.
        auto scale = [&] {
            // The value is copied under the lock and compared outside it, so the render thread is
            // held up only briefly.
            stage.Stage()->Lock();
            const float fScale = spWinner->GetScaleX();
            stage.Stage()->Unlock();
            return fScale;
        };
        EXPECT_EQ(spWinner->GetLocalZOrder(), 7) << "the winner lies above the other items";
        if (bStopEarly) {
            // Stop returns true because a draw was still running. The scale must be final as soon
            // as it returns, without another render pass.
            EXPECT_TRUE(upDraw->Stop());
            EXPECT_FLOAT_EQ(scale(), 1.4f) << "a stop finishes the growth at once";
            continue;
        }
        // The window's render pass advances the growth; it ends within its half second of play.
        for (int nWait = 0; nWait < 1000 && scale() < 1.4f; ++nWait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The wait lasts at most about 10 seconds, 1000 times 10 milliseconds. If the growth has
        // not arrived by then, the loop gives up and this check fails.
        EXPECT_FLOAT_EQ(scale(), 1.4f);
        upDraw->Stop();
    }
}

} // namespace
} // namespace ktvpokertest
