// The multiplier draw drawn by the headless root window: the waiting screen centred on the stage, then the
// level-1 duel with the runner-up's colour on the left and the winner's on the right, read back from the frame.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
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
    auto fill = [](const char* pszRgb) {
        return std::string(R"("objectFill": true, "objectFillColor": )") + pszRgb +
               R"(, "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15)";
    };
    auto item = [](int k, int x) {
        return R"({"type": "tweenanimation", "id": "jpsng_lottery_level1_item)" + std::to_string(k) + R"(", "x": )" +
               std::to_string(x) + R"(, "y": 80, "width": 80, "height": 80, "repeat": 1, "play": false,
            "tweens": [{"time": 0, "x": 0}, {"time": 200, "x": 0}], "children": [
            {"type": "quad", "width": 80, "height": 80, "color": 4294967295}]})";
    };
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

constexpr const char* kVariables = R"({"lottery_items_colors": [4278190335, 4278190335, 4278190335, 4278190335,
    4278190335, 4278255360, 4294901760],
    "childrenPatterns": {"itemLevel1": [{"imageColored": "0"}]}})";

class ZentrixLotteryFrameTest : public CFrameworkSuite {
protected:
    Rgb At(int x, int y)
    {
        std::optional<SPresentedFrame> frame = PresentRootWindow();
        return frame ? frame->Rgb(x, y) : Rgb{1, 2, 3};
    }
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
    m_definitions.SetParameter("jpsng_variables", variables);
    m_upDraw = std::make_unique<CZentrixLottery>(&m_table);
    m_upDraw->SetClockForTests(std::make_shared<ktvtest::CManualClock>());
    ASSERT_TRUE(m_upDraw->Create(m_stage.Find("ktvpokerJPSNGLotteryGameGroup"), &m_definitions));
    ASSERT_TRUE(m_upDraw->StartWaitingScreen("zx", nullptr));
    // Where the design area's middle lands once the root is centred on the stage.
    const int x0 = ((m_stage.Stage()->GetWidth() - 2560) >> 1) + 1120;
    const int y0 = ((m_stage.Stage()->GetHeight() - 1536) >> 1) + 648;
    EXPECT_EQ(At(x0 + 10, y0 + 10), (Rgb{0, 0, 200})) << "the waiting screen fills the stage's middle";
    EXPECT_EQ(At(x0 + 310, y0 + 230), (Rgb{0, 0, 200}));
    EXPECT_NE(At(x0 - 10, y0 - 10), (Rgb{0, 0, 200})) << "and no more";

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
    End(m_stage.Find("jpsng_lottery_level1_item1").get());
    ASSERT_EQ(m_upDraw->GetCurrentGameState(), CZentrixLottery::GAME_STATE_PLAY_LEVEL1);
    EXPECT_EQ(At(x0 + 10, y0 + 10), (Rgb{20, 20, 20})) << "the level-1 board replaces the waiting screen";
    EXPECT_EQ(At(x0 + 80, y0 + 120), (Rgb{0, 255, 0})) << "the runner-up on the left";
    EXPECT_EQ(At(x0 + 240, y0 + 120), (Rgb{255, 0, 0})) << "the winner, worth more, on the right";
    m_upDraw->Stop();
}

} // namespace
} // namespace ktvpokertest
