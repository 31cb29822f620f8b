// The loyalty badge drawn on the headless root window and pressed by real input: the progress ring at half and at
// full, and a press on the badge (a window message, and a click of the window's own pointer input) asking for the
// brief info with the owner's parameter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/window/CWindowStub.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltySuite.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltyTestDatabase.h"
#include "pokerlib/tests/ui/loyalty/support/LoyaltyWidgetLayout.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"

using ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl;

namespace {

// Draws the badge on the headless root window and samples single pixels, or sends presses through
// the window and looks for the posted request. Make gives the progress bar a plain white texture,
// so a bright pixel means the ring covers that point. In the input tests a frame is presented
// first and the harness is pumped after it, and only then are the posted requests read.
constexpr const char* FRAMES_WIDGET_ID = "loyaltyTableWidget";
// The ring's centre on the root window and a radius inside the 80 px bar.
constexpr int CX = 140;
// The badge is placed at 100 and is 80 px wide and high, so its centre is 100 + 80 / 2 = 140 on
// both axes. These constants must move with the position given in Make.
constexpr int CY = 140;
// Less than the 40 px half-width, so the sampled points stay clear of the bar's outer edge.
constexpr int R = 30;

class LoyaltyWidgetFramesTest : public ktvpokertest::CLoyaltySuite {
protected:
    // Returns false when the harness, the binding, the video driver or the bar's image interface
    // is missing, so a test stops at its ASSERT before it samples any pixel.
    bool Make()
    {
        if (!m_harness.IsUp() || !m_harness.Build(R"({"type": "group", "id": "root", "width": 320, "height": 240,
                "children": [)" + ktvpokertest::LoyaltyWidgetDefinition(FRAMES_WIDGET_ID, 100, 100, R"("showProgress": true)") + "]}"))
            return false;
        if (!m_harness.Bind(m_spWidget, FRAMES_WIDGET_ID, nullptr))
            return false;
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        if (!pDriver)
            return false;
        // Four bytes per pixel, all 0xFF, make an opaque white 80 x 80 picture of the same size as
        // the bar.
        std::vector<unsigned char> pixels(80 * 80 * 4, 0xFF);
        auto spTexture = pDriver->AddTexture(pixels.data(), 80, 80, libzarn::ECF_A8R8G8B8, false, false, false, false);
        // The texture is set while the stage is locked. The null check on the image sits inside
        // the lock and the return comes after Unlock, so both outcomes release it.
        m_harness.Stage()->Lock();
        auto* pImage = static_cast<libzarn::IImage*>(
            m_harness.Find(std::string(FRAMES_WIDGET_ID) + "ProgressBar")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
        if (pImage)
            pImage->SetTexture(spTexture);
        m_harness.Stage()->Unlock();
        return pImage != nullptr;
    }
    // Reads the red channel only, which is enough because the ring's texture is white; the
    // threshold of 200 leaves room for blending.
    static bool Lit(const ktvpokertest::SPresentedFrame& frame, int x, int y) { return frame.Rgb(x, y)[0] > 200; }

    ktvpokertest::CLoyaltyEnvironment m_env;
    ktvpokertest::CViewHarnessModule m_harness;
    std::shared_ptr<CKtvPokerLoyaltyWidgetCtrl> m_spWidget = std::make_shared<CKtvPokerLoyaltyWidgetCtrl>();
};

TEST_F(LoyaltyWidgetFramesTest, TheRingShowsTheProgressClockwiseFromTwelve)
{
    ASSERT_TRUE(Make());
    ASSERT_TRUE(m_spWidget->Show(true));
    // The ring fills clockwise from the top, so half covers the right side only: 3 o'clock is lit
    // while half past seven and 9 o'clock stay dark. The case of 0 shows that nothing else lights
    // these points.
    struct SCase {
        float fProgress;
        bool bRight, bBottomLeft, bLeft;
    } const cases[] = {{0.5f, true, false, false}, {1.0f, true, true, true}, {0.0f, false, false, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.fProgress);
        m_spWidget->SetProgressValue(c.fProgress);
        const auto frame = ktvpokertest::PresentRootWindow();
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(Lit(*frame, CX + R, CY), c.bRight) << "3 o'clock";
        // 30 * 7 / 10 is 21 in integer arithmetic, so the point lies 21 px left and 21 px down,
        // about 29.7 px from the centre and thus nearly on the same radius.
        EXPECT_EQ(Lit(*frame, CX - R * 7 / 10, CY + R * 7 / 10), c.bBottomLeft) << "half past seven";
        EXPECT_EQ(Lit(*frame, CX - R, CY), c.bLeft) << "9 o'clock";
    }
    // The last case left the ring empty. Filling it first makes the dark pixel below the effect of
    // hiding the part and not of zero progress.
    m_spWidget->SetProgressValue(1.0f);
    m_spWidget->SetProgressVisibility(false);
    const auto frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_FALSE(Lit(*frame, CX + R, CY)) << "the progress part hidden";
}

TEST_F(LoyaltyWidgetFramesTest, APressByRealInputAsksForTheBriefInfo)
{
    ASSERT_TRUE(Make());
    ASSERT_TRUE(m_spWidget->Show(true));
    // Queuing raw window messages is done through the stub window class, so any other window type
    // ends the test here.
    auto* pStub = dynamic_cast<libzarn::CWindowStub*>(m_harness.Window());
    ASSERT_NE(pStub, nullptr);
    CKtvVariant message;
    message.AddToMap("message", libzarn::ZRM_LCLICK);
    message.AddToMap("x", CX);
    message.AddToMap("y", CY);
    pStub->PushSystemMessageQueue(message);
    // The release reuses the map with x and y unchanged, so press and release fall on the same
    // point.
    message.AddToMap("message", libzarn::ZRM_LCLICK_END);
    pStub->PushSystemMessageQueue(message);
    // The picture is not examined; the frame is presented so that the window can work through its
    // queue before Pump delivers what follows.
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    ASSERT_TRUE(m_harness.Pump());
    // The press and its release together give exactly one request.
    EXPECT_EQ(m_harness.Posted(CKtvPokerLoyaltyWidgetCtrl::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_SHOW).size(), 1u);
}

TEST_F(LoyaltyWidgetFramesTest, AClickOfTheWindowsPointerAsksForTheBriefInfoWithItsParameter)
{
    ASSERT_TRUE(Make());
    ASSERT_TRUE(m_spWidget->Show(true));
    CKtvVariant parameter;
    parameter.AddToMap("tableId", 42);
    m_spWidget->SetClickMessageParameter(parameter);
    struct SCase {
        const char* pszWhat;
        int x, y;
        bool bAsks;
    } const cases[] = {{"on the ring", CX + R, CY, true}, {"beside the badge", 40, 40, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        constexpr int ASK = CKtvPokerLoyaltyWidgetCtrl::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_SHOW;
        // The record is not cleared between cases, so each compares with the count before its own
        // click: the ring click raises it from 0 to 1, and the one beside the badge must leave it
        // at 1.
        const size_t nBefore = m_harness.Posted(ASK).size();
        // The badge covers 100 to 180 on both axes, so (170, 140) hits it and (40, 40) misses.
        ktvpokertest::CHeadlessWindows::UserClick(m_harness.Window(), libzarn::TPoint<int>(c.x, c.y));
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        ASSERT_TRUE(m_harness.Pump());
        const auto posted = m_harness.Posted(ASK);
        ASSERT_EQ(posted.size(), nBefore + (c.bAsks ? 1 : 0));
        // Only a click that asks adds an entry. After a miss, the last one would still be that of
        // the earlier click.
        if (c.bAsks) {
            const CKtvVariant* pTable = posted.back().payload.GetFromMap("tableId");
            ASSERT_NE(pTable, nullptr);
            EXPECT_EQ(pTable->AsInt(), 42);
        }
    }
}

} // namespace
