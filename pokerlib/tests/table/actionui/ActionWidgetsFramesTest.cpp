// The bet calculator open over the bet group and the time bank button with its countdown badge, drawn on the
// headless root window and read back, against reference frames within 2 per channel.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/table/actionui/CKtvPokerTableManualTimeBankButton.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerBetUIWithCalc.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CReferenceFrame.h"
#include "pokerlib/tests/table/actionui/support/CActionPanelTable.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"

using namespace ktvpokerlib;

namespace {

// The id and colour are pasted into the JSON unescaped, so pszRgb has to be three comma-separated
// numbers such as "150, 150, 160", and the id must not contain quotes.
std::string Key(const std::string& strId, int x, int y, const char* pszRgb)
{
    return R"({"type": "quad", "id": ")" + strId + R"(", "x": )" + std::to_string(x) + R"(, "y": )" +
           std::to_string(y) + R"(, "width": 22, "height": 22, "color": [)" + pszRgb + "]}";
}

// The keypad group is a sibling of the bet group, not a child, and starts hidden, so it appears in
// the frame only if the control shows it. The raw string leaves the children lists of both the
// keypad and the root open; the keys are appended to it before the closing brackets.
std::string CalculatorLayout()
{
    std::string str = R"({"type": "group", "id": "frameRoot", "width": 320, "height": 240, "children": [
        {"type": "group", "id": "tableBetGroup", "x": 180, "y": 170, "width": 130, "height": 60, "children": [
            {"type": "quad", "width": 130, "height": 60, "color": [60, 60, 70]},
            {"type": "quad", "id": "betButtonMinus", "x": 5, "y": 5, "width": 25, "height": 25, "color": [200, 40, 40]},
            {"type": "quad", "id": "betButtonPlus", "x": 35, "y": 5, "width": 25, "height": 25, "color": [40, 200, 40]},
            {"type": "quad", "id": "betButtonOpenCalculator", "x": 95, "y": 5, "width": 30, "height": 25,
             "color": [230, 230, 80]}]},
        {"type": "group", "id": "calc", "x": 180, "y": 30, "width": 130, "height": 135, "visible": false,
         "children": [{"type": "quad", "width": 130, "height": 135, "color": [30, 30, 40]})";
    // Two rows of five with a pitch of 25, which leaves a gap of 3 between the 22 wide keys. Digit
    // 7 lands at x = 5 + 2 * 25 = 55 and y = 30 + 1 * 25 = 55.
    for (int i = 0; i <= 9; ++i)
        str += "," + Key("calcButtonDigit" + std::to_string(i), 5 + (i % 5) * 25, 30 + (i / 5) * 25, "150, 150, 160");
    // Each key needs its leading comma because the list already holds the background quad. The
    // final "]}]}" closes first the keypad and then the root.
    str += "," + Key("calcButtonDecimal", 5, 80, "150, 150, 160") + "," + Key("calcButtonDelete", 30, 80, "200, 100, 60") +
           "," + Key("calcButtonBetDecrease", 55, 80, "90, 90, 200") + "," +
           Key("calcButtonBetIncrease", 80, 80, "90, 90, 200") + "," + Key("calcButtonSubmit", 5, 105, "60, 180, 60") +
           "," + Key("calcButtonClose", 105, 105, "180, 60, 60") + "]}]}";
    return str;
}

constexpr const char* TIME_BANK = R"({"type": "group", "id": "manualTimebankContainer", "x": 120, "y": 90,
    "width": 80, "height": 60, "visible": false, "children": [
        {"type": "quad", "id": "manualTimebankContainerButton", "width": 50, "height": 50, "color": [220, 160, 30]},
        {"type": "quad", "id": "manualTimebankContainerTimerBadge", "x": 55, "width": 20, "height": 20,
         "color": [220, 30, 30], "visible": false}]})";

class ActionWidgetsFramesTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The database exists before the stage and is released after it, so whatever a test builds on
    // the stage can read settings for its whole life.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upDatabase = std::make_unique<ktvpokertest::CScopedAppDatabase>();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        ASSERT_NE(m_upStage->Add(R"({"type": "quad", "width": 320, "height": 240, "color": [20, 60, 30]})"),
                  nullptr);
    }
    void TearDown() override
    {
        m_upStage.reset();
        m_upDatabase.reset();
    }
    // The result is an empty string on a match. Comparing it with "" makes the test output print
    // the returned text when a frame differs.
    std::string Check(const char* pszName) { return ktvpokertest::CViewStageFrame::Check(pszName, "actionui", 2); }

    std::unique_ptr<ktvpokertest::CScopedAppDatabase> m_upDatabase;
    // The controls receive a pointer to this table. They are locals of the test bodies, so they
    // are gone before the fixture and its table are.
    ktvpokertest::CActionPanelTable m_table;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
};

TEST_F(ActionWidgetsFramesTest, CalculatorOpenOverTheBetGroup)
{
    ASSERT_NE(m_upStage->Add(CalculatorLayout().c_str()), nullptr);
    CKtvPokerTablePlayerBetUIWithCalc control(&m_table, nullptr);
    CKtvVariant params;
    // The control finds the keypad by this id, because the keypad lies outside the group passed to
    // Create. The parameters are therefore set before Create is called.
    params.AddToMap("calculatorViewContainerId", CKtvVariant("calc"));
    control.SetCreationParams(params);
    m_upStage->Stage()->Lock();
    // The result is kept and asserted only after Unlock: a fatal assertion returns from the test
    // at once and would leave the stage locked.
    const bool bCreated = control.Create(m_upStage->Find("tableBetGroup"), nullptr);
    control.SetBetLimits(200, 1000, 0, 100);
    control.Show(true);
    control.OnMessage(m_upStage->Find("betButtonOpenCalculator").get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    // The control hides its step buttons once the keypad tells it is shown.
    control.OnMessage(m_upStage->Stage(), ZRM_KTVPOKERLIB_BET_CALCULATOR_VIEW_SHOWN, CKtvVariant());
    m_upStage->Stage()->Unlock();
    ASSERT_TRUE(bCreated);
    // Checked before the frame comparison, so that a keypad that never opened is reported as such
    // and not as a pixel difference.
    ASSERT_TRUE(m_upStage->Find("calc")->GetVisible());
    EXPECT_EQ(Check("bet_calculator_open"), "");
}

TEST_F(ActionWidgetsFramesTest, TimeBankButtonWithItsBadge)
{
    auto spContainer = m_upStage->Add(TIME_BANK);
    ASSERT_NE(spContainer, nullptr);
    auto spButton = std::make_shared<CKtvPokerTableManualTimeBankButton>(&m_table);
    m_upStage->Stage()->Lock();
    // As in the calculator test, the result is stored while the stage is locked and asserted once
    // it is unlocked.
    const bool bCreated = spButton->Create(spContainer, nullptr);
    spButton->Show(true);
    m_upStage->Stage()->Unlock();
    ASSERT_TRUE(bCreated);
    // The countdown shows the badge (no timer text in this layout: set as the countdown does).
    m_upStage->Find("manualTimebankContainerTimerBadge")->SetVisible(true);
    // Drawn as after an orientation change, which ends the pop-in at full size and opacity (the frame does not
    // depend on when the render thread's animation is read).
    m_upStage->Stage()->Lock();
    spButton->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    spButton->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upStage->Stage());
    m_upStage->Stage()->Unlock();
    EXPECT_EQ(Check("time_bank_with_badge"), "");
}

} // namespace
