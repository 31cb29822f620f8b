// The daily-specials week view drawn headless and read back: today's header in its own colour and the other days'
// in the normal one, the no-event mark on the day without an event only, and the selected day's details band shown
// for a day with an event and gone for the day without one.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "client/tests/ui/promotions/pages/dailySpecials/support/CDailySpecialsPagesFixture.h"
#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoFullView.h"
#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"

namespace ktvpokertest {
namespace {

constexpr const char* POPUP = "dailySpecialsFullViewPopup";

// Drawn by layout: every part placed by size, gravity and margins. The band (a green quad under the selected
// day's texts), each day's no-event mark (red) and header (coloured by the view) are quads.
std::string FrameTree()
{
    std::string str = R"({"type": "framelayout", "id": "dailySpecialsFullViewPopup", "layout_size": [700, 300],
        "layout_gravity": "top|left", "visible": false, "tag": {"configurationDefId": "dswConfig"}, "children": [
        {"type": "quad", "id": "dailySpecialsFullViewPopupOuterQuad", "layout_size": [700, 300], "layout_gravity": "top|left",
         "color": 4278190080},
        {"type": "framelayout", "id": "dailySpecialsFullViewPopupSelectedEventDataLayout", "layout_size": [700, 40],
         "layout_gravity": "top|left", "layout_marginTop": 250, "children": [
            {"type": "quad", "layout_size": [700, 40], "layout_gravity": "top|left", "color": 4278255360},
            {"type": "text", "id": "dailySpecialsFullViewPopupTextSelectedEventName", "layout_size": [10, 10], "layout_gravity": "top|left"},
            {"type": "text", "id": "dailySpecialsFullViewPopupTextSelectedEventDescription", "layout_size": [10, 10], "layout_gravity": "top|left"}]})";
    for (int n = 0; n < 7; ++n) {
        const std::string strId = std::string(POPUP) + "EventItem" + std::to_string(n);
        str += R"(, {"type": "framelayout", "id": ")" + strId + R"(", "layout_size": [90, 200], "layout_gravity": "top|left",
            "layout_marginLeft": )" + std::to_string(10 + 95 * n) + R"(, "layout_marginTop": 20, "touchable": true, "children": [
            {"type": "quad", "layout_size": [90, 20], "layout_gravity": "top|left", "layout_marginTop": 100, "color": 4294901760},
            {"type": "image", "layout_size": [1, 1], "layout_gravity": "top|left", "visible": false},
            {"type": "image", "layout_size": [1, 1], "layout_gravity": "top|left"},
            {"type": "quad", "layout_size": [90, 20], "layout_gravity": "top|left", "color": 4294967295},
            {"type": "image", "layout_size": [1, 1], "layout_gravity": "top|left"},
            {"type": "text", "layout_size": [1, 1], "layout_gravity": "top|left"},
            {"type": "text", "layout_size": [1, 1], "layout_gravity": "top|left"},
            {"type": "text", "layout_size": [1, 1], "layout_gravity": "top|left"}]})";
    }
    return str + "]}";
}

std::string Rgb(const std::array<uint8_t, 3>& rgb)
{
    return std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]);
}

class DailySpecialsWeekViewFrameTest : public CDailySpecialsPagesSuite {};

TEST_F(DailySpecialsWeekViewFrameTest, TodaysHeaderTheNoEventMarkAndTheSelectedDaysBand)
{
    ASSERT_TRUE(m_upHarness->Build(FrameTree()));
    Calendar(R"([{"id":1},{"id":2},{"id":3},{"id":0},{"id":-1},{"id":6},{"id":7}])");
    CKtvObject definitions = CViewHarnessModule::Definitions(DailySpecialsDefinitions());
    auto spView = std::make_shared<CDailySpecialsPromoFullView>();
    ASSERT_TRUE(spView->Create(Find(POPUP), &definitions));
    spView->SetShowParams(Json(R"({"eventId": 3})"));
    ASSERT_TRUE(spView->Show(true));
    std::optional<SPresentedFrame> frame = PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // Monday is today: orange (0xFFFFA500); the other days grey (0xFF808080).
    for (int n = 0; n < 7; ++n) {
        const auto header = frame->Rgb(10 + 95 * n + 45, 30);
        EXPECT_EQ(Rgb(header), n == 0 ? "255,165,0" : "128,128,128") << "day " << n;
        const auto mark = frame->Rgb(10 + 95 * n + 45, 130);
        EXPECT_EQ(Rgb(mark) == "255,0,0", n == 3) << "day " << n << ": " << Rgb(mark);
    }
    EXPECT_EQ(Rgb(frame->Rgb(350, 270)), "0,255,0") << "the band of the selected day's event";
    // The day without an event: no band.
    ASSERT_EQ(spView->OnMessage(Find(std::string(POPUP) + "EventItem3").get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    frame = PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(Rgb(frame->Rgb(350, 270)), "0,0,0");
    spView->Show(false);
}

} // namespace
} // namespace ktvpokertest
