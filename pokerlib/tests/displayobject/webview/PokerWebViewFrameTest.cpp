// The web view's page on the headless root window: a page image of four coloured quarters, painted as the browser
// paints it, reaches the presented frame stretched over the view (which the stage lays out over the whole window),
// rows from the top, and a new image of the same size replaces it.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

namespace {

using Rgb = std::array<uint8_t, 3>;
constexpr int kWidth = 64;
constexpr int kHeight = 32;

// BGRA rows, top first: red and green above, blue and white below.
std::vector<uint8_t> Quarters(const std::array<Rgb, 4>& colours)
{
    std::vector<uint8_t> vec(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb& c = colours[(y < kHeight / 2 ? 0 : 2) + (x < kWidth / 2 ? 0 : 1)];
            uint8_t* p = &vec[(size_t(y) * kWidth + x) * 4];
            p[0] = c[2];
            p[1] = c[1];
            p[2] = c[0];
            p[3] = 0xFF;
        }
    }
    return vec;
}

class PokerWebViewFrameTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(PokerWebViewFrameTest, ThePageImageReachesThePresentedFrameAtTheViewsPlace)
{
    ktvpokertest::CViewStage stage;
    ASSERT_NE(stage.Stage(), nullptr);
    auto spView = std::static_pointer_cast<ktvpokerlib::CPokerWebView>(ktvpokerlib::CPokerWebView::Create());
    stage.Stage()->Lock();
    stage.Stage()->AddChild(spView, false);
    stage.Stage()->Unlock();
    const std::array<Rgb, 4> first{Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}, Rgb{255, 255, 255}};
    const std::vector<uint8_t> vecFirst = Quarters(first);
    spView->OnBrowserClientPaint(vecFirst.data(), kWidth, kHeight);
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    ASSERT_EQ(spView->GetWidth(), frame->width);
    ASSERT_EQ(spView->GetHeight(), frame->height);
    const int w = frame->width;
    const int h = frame->height;
    const struct {
        int x, y, nQuarter;
    } probes[] = {{w / 4, h / 4, 0}, {3 * w / 4, h / 4, 1}, {w / 4, 3 * h / 4, 2}, {3 * w / 4, 3 * h / 4, 3},
                  {2, 2, 0}, {w - 3, h - 3, 3}};
    for (const auto& probe : probes)
        EXPECT_EQ(frame->Rgb(probe.x, probe.y), first[probe.nQuarter]) << probe.x << "," << probe.y;

    const std::array<Rgb, 4> second{Rgb{0, 0, 255}, Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 0}};
    const std::vector<uint8_t> vecSecond = Quarters(second);
    spView->OnBrowserClientPaint(vecSecond.data(), kWidth, kHeight);
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    for (const auto& probe : probes)
        EXPECT_EQ(frame->Rgb(probe.x, probe.y), second[probe.nQuarter]) << probe.x << "," << probe.y;
    stage.Stage()->Lock();
    spView->RemoveFromParent(false);
    stage.Stage()->Unlock();
}

} // namespace
