// A table's nudge as the headless root window draws it: the first nudge with its image and close button, the next
// one after a close press by the window's input, and nothing after a press on the nudge itself, each against a
// reference frame; the presses send what a close and a click send.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/base/TPoint.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"
#include "pokerlib/ui/notifications/CKtvNotificationNudgeCtrl.h"

using ktvpokerlib::CKtvNotificationNudgeCtrl;
using ktvpokertest::CHeadlessWindows;
using ktvpokertest::Json;
using Rgb = std::array<uint8_t, 3>;

namespace {

constexpr const char* GROUP = "nudgeframes";
const Rgb kPanel{200, 200, 0};
const Rgb kClose{255, 0, 0};
const Rgb kFirstImage{0, 255, 0};
const Rgb kSecondImage{0, 255, 255};

// Flat colours in quads: a yellow content panel with the image at its left, a red close button beside it.
constexpr const char* NUDGE_LAYOUT = R"({"type": "group", "id": "nudgeRoot", "width": 320, "height": 240,
    "children": [{"type": "group", "id": "notificationNudgeCtrl", "x": 20, "y": 100, "visible": false,
        "children": [{"type": "group", "id": "notificationNudgeCtrlContainerAnimation",
            "children": [{"type": "quad", "id": "notificationNudgeCtrlContainerContent", "width": 170, "height": 40,
                          "color": [200, 200, 0], "touchable": true, "children": [
                {"type": "image", "id": "notificationNudgeCtrlImageObj", "x": 4, "y": 4, "width": 32, "height": 32},
                {"type": "text", "id": "notificationNudgeCtrlTextObj", "x": 40, "width": 120, "height": 20}]},
                {"type": "quad", "id": "notificationNudgeCtrlButtonClose", "x": 176, "width": 20, "height": 20,
                 "color": [255, 0, 0], "touchable": true}]}]}]})";

class NotificationNudgeCtrlFramesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        AddSolidTexture("nudge.first", kFirstImage);
        AddSolidTexture("nudge.second", kSecondImage);
        ASSERT_TRUE(m_harness.IsUp());
        ASSERT_TRUE(m_harness.Build(NUDGE_LAYOUT));
        ASSERT_TRUE(m_harness.Bind(m_spNudge, "notificationNudgeCtrl", nullptr));
    }
    void TearDown() override
    {
        EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(GROUP, false));
    }
    static void AddSolidTexture(const char* pszName, const Rgb& rgb)
    {
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        ASSERT_NE(pDriver, nullptr);
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 16 * 16; ++i)
            pixels.insert(pixels.end(), {rgb[0], rgb[1], rgb[2], 0xFF});
        libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->AddTexture(
            pszName, pDriver->AddTexture(pixels.data(), 16, 16, libzarn::ECF_A8R8G8B8, false, false, false, false),
            GROUP);
    }
    // A press by the window's input at a window point, handed to the nudge once a frame has handled it.
    void Press(int x, int y)
    {
        CHeadlessWindows::UserClick(m_harness.Window(), libzarn::TPoint<int>(x, y));
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "no frame was presented";
        ASSERT_TRUE(m_harness.Pump());
        ASSERT_TRUE(m_harness.Pump());
    }
    static std::string CheckFrame(const char* pszName)
    {
        return ktvpokertest::CViewStageFrame::Check(pszName, "notifications", 2);
    }

    ktvpokertest::CViewHarnessModule m_harness;
    std::shared_ptr<CKtvNotificationNudgeCtrl> m_spNudge = std::make_shared<CKtvNotificationNudgeCtrl>();
};

TEST_F(NotificationNudgeCtrlFramesTest, TheNudgeIsDrawnAndAnswersPressesOnItsCloseButtonAndItself)
{
    ASSERT_TRUE(m_spNudge->ShowWithParams(Json(R"({"id": 1, "textureId": "nudge.first", "text": ""})")));
    ASSERT_TRUE(m_spNudge->ShowWithParams(Json(
        R"({"id": 2, "textureId": "nudge.second", "text": "", "clickMsgId": 110240, "postMessage": true})")));
    ASSERT_TRUE(m_harness.Pump());
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->Rgb(20 + 100, 100 + 30), kPanel);
    EXPECT_EQ(frame->Rgb(20 + 20, 100 + 20), kFirstImage);
    EXPECT_EQ(frame->Rgb(20 + 186, 100 + 10), kClose);
    EXPECT_EQ(CheckFrame("nudge-first"), "");

    // The close button dismisses the first nudge in every table and shows the next.
    ktvpokertest::CBroadcastWitness witness;
    Press(20 + 186, 100 + 10);
    bool bDismissed = false;
    for (const auto& message : witness.Collect())
        bDismissed |= message.id == CKtvNotificationNudgeCtrl::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_NEXT &&
                      message.payload.AsInt64() == 1;
    EXPECT_TRUE(bDismissed);
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->Rgb(20 + 20, 100 + 20), kSecondImage);
    EXPECT_EQ(CheckFrame("nudge-second"), "");

    // A press on the nudge posts its message to the table and hides the control after the last nudge.
    m_harness.ClearPosted();
    Press(20 + 100, 100 + 30);
    const auto vecPosted = m_harness.Posted(110240);
    ASSERT_EQ(vecPosted.size(), 1u);
    EXPECT_FALSE(vecPosted[0].strTarget.empty()) << "posted to the table's stage, not broadcast";
    EXPECT_FALSE(m_spNudge->GetVisible());
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_NE(frame->Rgb(20 + 100, 100 + 30), kPanel) << "gone";
    EXPECT_EQ(CheckFrame("nudge-gone"), "");
}

} // namespace
