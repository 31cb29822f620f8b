// The flip table's two seats with the levelled variant's equity bars, drawn on the headless root window and read
// back: each bar's fill reaches as far as its seat's equity and takes the colour of its mode.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "client/games/tumblo/CKtvTumbloPlayerContainer.h"
#include "client/tests/games/tumblo/support/CTumbloSeatOwner.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {
namespace {

// Seat n at y = 20 + 100 n: its name text, and below it its bar, a 200 x 20 clip group at x = 10 holding the fill.
std::string Seat(int n)
{
    // Both ids derive from this one: the seat frame is "seat0" and its bar "seat0AIEIndicator".
    // The test hands only the seat's own object to Create, so the shared prefix is what ties the
    // two together.
    const std::string strId = "seat" + std::to_string(n);
    const std::string strTop = std::to_string(20 + 100 * n);
    // The result is two sibling objects joined by a comma, not one JSON value, so it parses only
    // inside a "children" array. For n = 1 the seat's top is 120 and the bar's 150, so the bar
    // covers y 150 to 170. The bar's child order matters: barConfig addresses the children by
    // index, with "2" the clip group and "2/0" the quad.
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "layout_size": [200, 20], "layout_gravity": "top|left",
        "layout_marginLeft": 10, "layout_marginTop": )" +
           strTop + R"(, "tag": {"playerSeatIndex": )" + std::to_string(n) +
           R"(, "childrenPatterns": {"textPlayerAlias": "0"}},
        "children": [{"type": "text", "layout_size": [100, 10], "layout_gravity": "top|left"}]},
        {"type": "framelayout", "id": ")" +
           strId + R"(AIEIndicator", "visible": false, "layout_size": [200, 20],
        "layout_gravity": "top|left", "layout_marginLeft": 10, "layout_marginTop": )" +
           std::to_string(50 + 100 * n) +
           R"(, "tag": {"configurationId": "barConfig"}, "children": [
            {"type": "image", "layout_size": [1, 1], "layout_gravity": "top|left", "visible": false},
            {"type": "text", "layout_size": [1, 1], "layout_gravity": "top|left"},
            {"type": "framelayout", "layout_size": [200, 20], "layout_gravity": "top|left", "clip": true, "children": [
                {"type": "quad", "layout_size": [200, 20], "layout_gravity": "top|left", "color": 4294967295}]}]})";
}

std::string Rgb(const std::array<uint8_t, 3>& rgb)
{
    // std::to_string promotes each uint8_t to int, so a channel of 255 becomes the digits "255"
    // and not a single character.
    return std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]);
}

class TumbloSeatsEquityFrameTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        // The first child is an opaque black quad over the whole 320 x 240 area, drawn behind the
        // seats, so a point no fill covers reads "0,0,0".
        const std::string strTree = R"({"type": "framelayout", "width": 320, "height": 240, "layout_size": [320, 240],
            "children": [{"type": "quad", "layout_size": [320, 240], "layout_gravity": "top|left",
            "color": 4278190080}, )" +
                                    Seat(0) + ", " + Seat(1) + "]}";
        ASSERT_NE(m_upStage->Add(strTree.c_str()), nullptr);
        // As ARGB the colours are 0xFF00FF00 for the win mode and 0xFFFF0000 for the loose mode,
        // the green and red the test expects. The quad itself is white, so either colour shows
        // that the mode was applied.
        const char* pszConfig = R"({"childrenPatterns": {"landscape": {"imageLabel": "0", "textValue": "1",
            "progressClipGroup": "2", "progressFill": "2/0"}}, "colorWinMode": 4278255360,
            "colorLooseMode": 4294901760})";
        ktvdefparser::CKtvDefinitionParser2 parser(pszConfig, static_cast<int>(std::strlen(pszConfig)), {}, {});
        CKtvVariant config;
        ASSERT_TRUE(parser.ParseJson(config));
        // The key must equal the "configurationId" in the tag Seat() writes for the bar.
        m_definitions.SetParameter("barConfig", config);
    }
    void TearDown() override
    {
        // The seats were created on objects of the stage, so they go before it.
        m_upSeats[0].reset();
        m_upSeats[1].reset();
        m_upStage.reset();
    }

    std::unique_ptr<CViewStage> m_upStage;
    CKtvObject m_definitions;
    CTumbloSeatOwner m_game;
    // Declared last and so destroyed first, ahead of m_game and m_definitions, whose addresses the
    // seats were given.
    std::array<std::unique_ptr<ketra_tumblo::CKtvTumbloPlayerContainer>, 2> m_upSeats;
};

TEST_F(TumbloSeatsEquityFrameTest, EachBarIsFilledToItsSeatsEquityInItsModesColour)
{
    for (int n = 0; n < 2; ++n) {
        m_upSeats[n] = std::make_unique<ketra_tumblo::CKtvTumbloPlayerContainer>(&m_game, true);
        ASSERT_TRUE(m_upSeats[n]->Create(m_upStage->Find("seat" + std::to_string(n)), &m_definitions));
        ASSERT_TRUE(m_upSeats[n]->Show(true));
    }
    // The player leads with 70%, the house trails with 30%.
    m_upSeats[0]->ShowAllInEquityIndicator(70.0f, true);
    m_upSeats[1]->ShowAllInEquityIndicator(30.0f, false);
    // The first frame's result is dropped and only the second is read, here and again after the
    // hide.
    PresentRootWindow();
    std::optional<SPresentedFrame> frame = PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // The bars start at x = 10 and are 200 wide, so 70% fills 140 pixels, up to x = 150, and 30%
    // fills 60, up to x = 70. The samples at 140 and 160, and at 60 and 80, lie ten pixels either
    // side of those edges. The last point lies between the two seats.
    const struct {
        int x;
        int y;
        const char* pszRgb;
    } rows[] = {{15, 60, "0,255,0"}, {140, 60, "0,255,0"}, {160, 60, "0,0,0"},
                {205, 60, "0,0,0"},  {15, 160, "255,0,0"}, {60, 160, "255,0,0"},
                {80, 160, "0,0,0"},  {205, 160, "0,0,0"},  {100, 100, "0,0,0"}};
    for (const auto& row : rows)
        EXPECT_EQ(Rgb(frame->Rgb(row.x, row.y)), row.pszRgb) << row.x << "," << row.y;

    // Hiding the house seat takes its bar away.
    ASSERT_TRUE(m_upSeats[1]->Show(false));
    PresentRootWindow();
    frame = PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(Rgb(frame->Rgb(15, 160)), "0,0,0");
    // The other seat's bar must survive the hide.
    EXPECT_EQ(Rgb(frame->Rgb(15, 60)), "0,255,0");
}

} // namespace
} // namespace ktvpokertest
