// A flash-notification toast as the headless root window draws it, in a frame layout that places it by its top
// margin: before its set-up frame, half-way through the slide in, shown, and gone after a close press by the
// window's input, each against a reference frame.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/base/TPoint.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/notifications/support/CNotificationsTestDatabase.h"
#include "pokerlib/tests/ui/notifications/support/CToastWindow.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"

using ktvpokerlib::CKtvPokerSystemNotificationsPopup;
using ktvpokertest::CHeadlessWindows;
using ktvpokertest::CToastWindow;
using Rgb = std::array<uint8_t, 3>;

namespace {

constexpr int kTolerance = 2;
const Rgb kBlue{0, 0, 255};
const Rgb kRed{255, 0, 0};

// The toast's layout in a frame layout of the frames' size: the container 10 pixels in, moved by its top margin.
std::string FramedToastLayout()
{
    std::string strLayout = ktvpokertest::ToastLayout();
    const auto replace = [&](const std::string& strFrom, const std::string& strTo) {
        const size_t nAt = strLayout.find(strFrom);
        if (nAt != std::string::npos)
            strLayout.replace(nAt, strFrom.size(), strTo);
    };
    // The stage lays out its child at the window's size, which is larger than the frames read back.
    replace(R"("type": "group", "id": "toastRoot", "width": 320, "height": 240,)",
            R"("type": "framelayout", "id": "toastRoot", "children": [
               {"type": "framelayout", "id": "toastFrame", "layout_size": [320, 240], "layout_gravity": "left|top",)");
    replace(R"("x": 10, "width": 300, "height": 60,)",
            R"("width": 300, "height": 60, "layout_size": [300, 60], "layout_gravity": "left|top",
               "layout_marginLeft": 10,)");
    return strLayout + "]}";
}

// The toast's container as an entry of the window's stage itself, 300 x 60 at the top left, 10 pixels in, hidden
// above the window by its top margin: 8 % of the 768-pixel window is its height.
std::string StageEntryToastLayout()
{
    return R"({"type": "framelayout", "id": "genericServerNotificationsPopup", "layout_size": [300, 60],
        "layout_gravity": "left|top", "layout_marginLeft": 10, "layout_marginTop": "-8%", "visible": false,
        "touchable": true, "tag": {"layout_marginTop": -0.08, "popupVisibilityTime": 5000}, "children": [
            {"type": "quad", "id": "toastBackground", "layout_size": [300, 60], "layout_gravity": "left|top",
             "color": [0, 0, 255]},
            {"type": "quad", "id": "genericServerNotificationsPopupButtonClose", "layout_size": [20, 20],
             "layout_gravity": "left|top", "layout_marginLeft": 276, "layout_marginTop": 4, "color": [255, 0, 0],
             "touchable": true}]})";
}

CKtvVariant Toast(int64_t nId)
{
    CKtvVariant map;
    map.AddToMap("clientFlashNotificationId", static_cast<long long>(nId));
    map.AddToMap("textSubject", "");
    map.AddToMap("textBody", "body");
    return map;
}

class SystemNotificationsPopupFramesTest : public ktvpokertest::CFrameworkSuite {
protected:
    static std::optional<ktvpokertest::SPresentedFrame> Present()
    {
        std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        EXPECT_TRUE(frame.has_value()) << "no frame was presented";
        return frame;
    }
    // The rows of column x that show the toast's blue panel.
    static int BlueRows(const ktvpokertest::SPresentedFrame& frame, int x)
    {
        int nRows = 0;
        for (int y = 0; y < ktvpokertest::CViewStage::HEIGHT; ++y)
            nRows += frame.Rgb(x, y) == kBlue ? 1 : 0;
        return nRows;
    }
    static std::string CheckFrame(const char* pszName)
    {
        return ktvpokertest::CViewStageFrame::Check(pszName, "notifications", kTolerance);
    }

    ktvpokertest::CScopedNotificationsDatabase m_database{"{}"};
};

TEST_F(SystemNotificationsPopupFramesTest, TheToastSlidesInIsShownAndIsGoneAfterItsClosePress)
{
    CToastWindow window("lobby", FramedToastLayout());
    ASSERT_TRUE(window.Bound());
    ASSERT_TRUE(window.Popup().AddNotification(Toast(7)));
    window.Pump();
    std::optional<ktvpokertest::SPresentedFrame> frame = Present();
    ASSERT_TRUE(frame);
    EXPECT_EQ(BlueRows(*frame, 150), 0) << "nothing before its set-up frame";

    window.Frame();
    window.Advance(250);
    ASSERT_TRUE(window.Popup().IsSliding());
    frame = Present();
    ASSERT_TRUE(frame);
    const int nHalfWay = BlueRows(*frame, 150);
    EXPECT_GT(nHalfWay, 0) << "half-way in, part of the panel shows";
    EXPECT_LT(nHalfWay, 60) << "half-way in, part of the panel is above the window";
    EXPECT_EQ(CheckFrame("toast-sliding"), "");

    window.Advance(250);
    ASSERT_FALSE(window.Popup().IsSliding());
    frame = Present();
    ASSERT_TRUE(frame);
    EXPECT_EQ(BlueRows(*frame, 150), 60) << "the whole panel shows";
    EXPECT_EQ(frame->Rgb(296, 14), kRed) << "its close button";
    EXPECT_EQ(CheckFrame("toast-shown"), "");

    // The close button pressed by the window's input: the toast slides out and every window hears of it.
    ktvpokertest::CBroadcastWitness witness;
    CHeadlessWindows::UserClick(window.Harness().Window(), libzarn::TPoint<int>(296, 14));
    ASSERT_TRUE(Present());
    window.Pump();
    bool bClosedEverywhere = false;
    for (const auto& message : witness.Collect())
        bClosedEverywhere |= message.id == CKtvPokerSystemNotificationsPopup::ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_CLOSED &&
                             message.payload.AsInt64() == 7;
    EXPECT_TRUE(bClosedEverywhere);
    window.Advance(500);
    EXPECT_FALSE(window.Popup().GetVisible());
    frame = Present();
    ASSERT_TRUE(frame);
    EXPECT_EQ(BlueRows(*frame, 150), 0) << "gone";
    EXPECT_NE(frame->Rgb(296, 14), kRed);
    EXPECT_EQ(CheckFrame("toast-gone"), "");
}

// Shown for its set-up frame, the container still sits at its hidden margin above the window; it slides down
// from there and ends at the top.
TEST_F(SystemNotificationsPopupFramesTest, AToastContainerOnTheStageItselfStaysHiddenUntilItSlidesIn)
{
    CToastWindow window("lobby", StageEntryToastLayout());
    ASSERT_TRUE(window.Bound());
    ASSERT_TRUE(window.Popup().AddNotification(Toast(8)));
    window.Pump();
    window.Frame();
    ASSERT_TRUE(window.Visible());
    std::optional<ktvpokertest::SPresentedFrame> frame = Present();
    ASSERT_TRUE(frame);
    EXPECT_EQ(BlueRows(*frame, 150), 0) << "at its hidden margin, above the window";

    window.Advance(250);
    frame = Present();
    ASSERT_TRUE(frame);
    const int nHalfWay = BlueRows(*frame, 150);
    EXPECT_GT(nHalfWay, 0) << "half-way in";
    EXPECT_LT(nHalfWay, 60) << "half-way in";

    window.Advance(250);
    frame = Present();
    ASSERT_TRUE(frame);
    EXPECT_EQ(BlueRows(*frame, 150), 60) << "the whole panel shows";
    EXPECT_EQ(frame->Rgb(296, 14), kRed) << "its close button, 10 pixels in";
    EXPECT_NE(frame->Rgb(5, 20), kBlue) << "left of the panel";
    EXPECT_NE(frame->Rgb(150, 61), kBlue) << "below the panel";
}

} // namespace
