// The token win overlay drawn by the headless root window: the metal jumbotron shows the won token while it
// stays up and is gone at the spin's final frame, read back as pixels with the animations' clock stepped by hand.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/variants/zentrix/CZentrix21TokenWinAnimation.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/variants/zentrix/support/Zentrix21TokenWinLayout.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {
namespace {

using TokenWinRgb = std::array<uint8_t, 3>;

// Builds the overlay as JSON: a 320 by 240 group filled with one dark colour, with a metal box at
// x 40 and a diamond box at x 240. The three fills differ, so a single pixel tells which of them
// was drawn there. The group starts invisible, so it takes the view's Start to bring it up.
std::string TokenWinFrameLayout()
{
    // pszColor is pasted in as a JSON array. The filled child covers the whole 40 by 40 box, so
    // the metal one spans x 40 to 79 and y 100 to 139, and the pixel read at (60, 120) lies well
    // inside it.
    const auto jumbotron = [](const char* pszId, int x, const char* pszColor) {
        return std::string(R"({"type": "tweenanimation", "id": "z21win)") + pszId + R"(", "x": )" +
               std::to_string(x) + R"(, "y": 100, "width": 40, "height": 40, "play": false, "repeat": 1,
            "tweens": [{"time": 0, "alpha": 1}, {"time": 100, "alpha": 1}], "children": [
            {"type": "group", "width": 40, "height": 40, "objectFill": true, "objectFillColor": )" + pszColor +
               R"(, "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15}]})";
    };
    return R"({"type": "group", "id": "z21win", "width": 320, "height": 240, "visible": false, "children": [
        {"type": "group", "width": 320, "height": 240, "objectFill": true, "objectFillColor": [10, 10, 60],
         "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},)" +
           jumbotron("JumbotronSpinAnimationMetal", 40, "[250, 250, 250]") + "," +
           jumbotron("JumbotronSpinAnimationDiamond", 240, "[0, 220, 220]") + "]}";
}

class Zentrix21TokenWinFrameTest : public CFrameworkSuite {
protected:
    // Presents a new frame on each call, so it drives the window as well as reading it; the
    // play-out loop below calls it just for that. Without a frame it returns {1, 2, 3}, a colour
    // the layout does not use, so a comparison for equality with a layout colour fails.
    TokenWinRgb At(int x, int y)
    {
        std::optional<SPresentedFrame> frame = PresentRootWindow();
        return frame ? frame->Rgb(x, y) : TokenWinRgb{1, 2, 3};
    }
    // Gives the clock to the object and, by recursion, to its whole subtree. An object that is not
    // a CDisplayObject is skipped, but its children are still visited. Children added later are
    // not reached.
    static void HoldTree(const std::shared_ptr<libzarn::IDisplayObject>& spObject,
                         const std::shared_ptr<ktvtest::CManualClock>& spClock)
    {
        if (auto* pObject = dynamic_cast<libzarn::CDisplayObject*>(spObject.get()))
            pObject->SetClock(spClock);
        for (int i = 0; i < spObject->GetChildrenCount(); ++i)
            HoldTree(spObject->GetChildAt(i), spClock);
    }

    CViewStage m_stage;
};

TEST_F(Zentrix21TokenWinFrameTest, TheWinningTokenShowsAndIsGoneAtTheFinalFrame)
{
    auto spTree = m_stage.Add(TokenWinFrameLayout().c_str());
    ASSERT_TRUE(spTree);
    auto spClock = std::make_shared<ktvtest::CManualClock>();
    // Done before the view starts, so the spin runs on the hand-stepped clock from its beginning.
    HoldTree(spTree, spClock);
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(TokenWinDefinitions().c_str(), value);
    // Built from a pointer into value's map, so value is declared first and outlives it.
    CKtvObject definitions(&value.AsMap());
    ktvpokerlib::CZentrix21TokenWinAnimation view;
    // A fixed seed, so that a random timeline does not vary between runs.
    view.SetRandomSeedForTest(5);
    ASSERT_TRUE(view.Create(m_stage.Find("z21win"), &definitions));
    CKtvVariant request;
    request.AddToMap("tier", 1);
    view.Start(request);
    ASSERT_TRUE(view.GetVisible());
    const auto& metal = view.GetLastTimeline().metal;
    // The index metal.size() - 2 below is unsigned and would wrap with fewer than two keys.
    ASSERT_GE(metal.size(), 2u);
    const auto keyTime = [](const std::shared_ptr<CKtvVariant>& spKey) {
        return static_cast<int64_t>(ktvpokerlib::dbread::Double(ktvpokerlib::dbread::Find(*spKey, "time")));
    };
    const int64_t llWinner = keyTime(metal[metal.size() - 2]);
    const int64_t llHidden = keyTime(metal.back());
    // The overlay lies at the stage's top left corner.
    const int x0 = 0;
    const int y0 = 0;
    auto spMetal = m_stage.Find("z21winJumbotronSpinAnimationMetal");
    auto* pMetal =
        static_cast<libzarn::IAnimation*>(spMetal->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    // One frame per millisecond: the spin held at a moment of its timeline.
    const auto showAt = [&](int64_t llMs) {
        m_stage.Stage()->Lock();
        // Stopped before the frame is chosen, so playback does not move on from it; the stage lock
        // keeps both calls together.
        pMetal->Play(false);
        pMetal->ShowFrame(static_cast<int>(llMs));
        m_stage.Stage()->Unlock();
    };
    ASSERT_EQ(pMetal->GetFrameCount(), llHidden) << "the hide key ends the metal's spin";
    showAt(llWinner + 1);
    EXPECT_EQ(At(x0 + 60, y0 + 120), (TokenWinRgb{250, 250, 250})) << "the won token stays up on the metal";
    EXPECT_EQ(At(x0 + 10, y0 + 10), (TokenWinRgb{10, 10, 60})) << "over the overlay's background";
    // From its last frame the spin plays out to its end on the window's passes.
    showAt(pMetal->GetFrameCount() - 1);
    m_stage.Stage()->Lock();
    pMetal->Play(true);
    m_stage.Stage()->Unlock();
    // Steps of 20 ms, at most 50 of them, give the spin one second of clock time for its last
    // frame. The limit keeps the test from hanging if the animation never stops.
    for (int nPass = 0; nPass < 50 && pMetal->IsPlaying(); ++nPass) {
        spClock->AdvanceMs(20);
        At(0, 0);
    }
    ASSERT_FALSE(pMetal->IsPlaying());
    EXPECT_EQ(At(x0 + 60, y0 + 120), (TokenWinRgb{10, 10, 60})) << "the final frame hides the metal jumbotron";
    view.Show(false);
    EXPECT_NE(At(x0 + 10, y0 + 10), (TokenWinRgb{10, 10, 60})) << "the hidden overlay draws nothing";
}

} // namespace
} // namespace ktvpokertest
