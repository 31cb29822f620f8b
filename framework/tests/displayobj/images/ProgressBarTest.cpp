// The progress bar: the ratio clamped (a NaN ignored), the moving edge of the quad for each orientation and
// direction with and without cutting the texture, and the shrinking of a bar with a scale area.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "framework/displayobj/images/CProgressBar.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace libzarn {

namespace {

// The tests read positions and texture coordinates, never pixels, so the content can be one zero
// byte for any size.
std::shared_ptr<ITexture> MakeBarTexture(int width, int height)
{
    return std::make_shared<test::CTestTexture>(TSize<int>(width, height),
                                                std::vector<std::vector<unsigned char>>{{0}}, false, false, false);
}

// Runs the text through the real definition parser, so a case sets orientation and direction by
// the same keys a definition would. The text must be null-terminated, and the unchecked cast
// relies on the factory being that of CProgressBar.
std::shared_ptr<CProgressBar> BarOf(const char* json)
{
    CKtvVariant definition;
    ktvdefparser::CKtvDefinitionParser2 parser(json, static_cast<int>(std::char_traits<char>::length(json)), {}, {});
    parser.ParseJson(definition);
    return std::static_pointer_cast<CProgressBar>(CProgressBar::CreateWithInit(definition));
}

TEST(ProgressBar, ClampsTheRatioAndIgnoresNaN)
{
    auto bar = CProgressBar::Create();
    // The setter answers true for a clamped value, and further down for a NaN too, so its result
    // does not tell whether the ratio was taken as given.
    EXPECT_TRUE(bar->SetProgressRatio(1.5f));
    EXPECT_EQ(bar->GetProgressRatio(), 1.0f);
    EXPECT_TRUE(bar->SetProgressRatio(-0.2f));
    EXPECT_EQ(bar->GetProgressRatio(), 0.0f);
    // A value between the two clamping ends, so that a NaN turned into 0 or 1 would show.
    bar->SetProgressRatio(0.4f);
    EXPECT_TRUE(bar->SetProgressRatio(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(bar->GetProgressRatio(), 0.4f);
    // The same rule by way of the property, where the value arrives as text.
    bar->SetPropertyValue("ratio", CKtvVariant("nan"));
    EXPECT_EQ(bar->GetProgressRatio(), 0.4f);
    CKtvVariant value;
    ASSERT_TRUE(bar->GetPropertyValue("ratio", value));
    EXPECT_FLOAT_EQ(value.AsFloat(), 0.4f);
    EXPECT_EQ(static_cast<IProgressBar*>(bar->QueryInterface(DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR)),
              static_cast<IProgressBar*>(bar.get()));
}

struct SEdgeCase {
    const char* name;
    const char* definition;
    // The two vertices on the moving edge. Vertices 0 and 1 are the bottom left and right, 2 and 3
    // the top left and right.
    int moved[2];
    bool horizontal;
    float position;
    float coordinate; // the texture coordinate along the axis, or -1 when the texture is squeezed
};

TEST(ProgressBar, MovesOneEdgeOfItsQuad)
{
    // At a ratio of 0.25 a bar of 200 by 100 ends at x = 50, or starts at 200 - 50 = 150 when it
    // grows from the right; the vertical ones stop at y = 25 or 75. A cut texture has its
    // coordinate move along with the edge. The orientation is matched with regard to case, so the
    // capitalised word falls back to horizontal.
    const SEdgeCase cases[] = {
        {"horizontal", R"({"resize_texture": false})", {1, 3}, true, 50, 0.25f},
        {"horizontal squeezed", R"({})", {1, 3}, true, 50, -1},
        {"horizontal reversed", R"({"resize_texture": false, "direction": "from_right"})", {0, 2}, true, 150, 0.75f},
        {"vertical", R"({"resize_texture": false, "orientation": "vertical"})", {0, 1}, false, 25, 0.25f},
        {"vertical reversed", R"({"resize_texture": false, "orientation": "vertical", "direction": "from_bottom"})",
         {2, 3}, false, 75, 0.75f},
        {"capital Vertical is horizontal", R"({"resize_texture": false, "orientation": "Vertical"})", {1, 3}, true, 50,
         0.25f},
    };
    for (const SEdgeCase& c : cases) {
        auto bar = BarOf(c.definition);
        bar->SetScaleType(IMAGE_SCALE_FIT_XY);
        bar->SetSize(200, 100);
        auto texture = MakeBarTexture(200, 100);
        bar->SetTexture(texture);
        bar->SetProgressRatio(0.25f);
        CVertexData2D quad(4, false);
        bar->CopyVertexDataTransformedTo(quad, 0, nullptr, false);
        for (int vertex : c.moved) {
            float x = 0, y = 0, u = 0, v = 0;
            quad.GetPosition(vertex, x, y);
            quad.GetTxCoordinates(vertex, u, v);
            EXPECT_FLOAT_EQ(c.horizontal ? x : y, c.position) << c.name << " vertex " << vertex;
            // A squeezed texture is shown whole, so the moved edge keeps its own end of it. That
            // end is 1 for a right or bottom edge; a squeezed case moving the left or top edge
            // would need another value here.
            const float expected = c.coordinate >= 0 ? c.coordinate : 1.0f;
            EXPECT_FLOAT_EQ(c.horizontal ? u : v, expected) << c.name << " vertex " << vertex;
        }
    }
}

TEST(ProgressBar, AScaledBarShrinksAlongItsAxisOnly)
{
    auto bar = BarOf(R"({"scaletype": "fitxy"})");
    auto texture = MakeBarTexture(30, 10);
    bar->SetTexture(texture);
    // Left and right differ while top and bottom are equal, which makes a three-patch stretching
    // in width alone.
    bar->SetScaleArea(TRect<int>(10, 0, 20, 0));
    // The measured width is the full length the ratio is applied to: 300 * 0.5 = 150.
    bar->SetMeasuredDimension(300, 10);
    bar->SetProgressRatio(0.5f);
    EXPECT_EQ(bar->GetWidth(), 150);

    // The patch does not stretch along this bar's axis, so the ratio leaves the size at the 30 by
    // 10 taken from the texture.
    auto vertical = BarOf(R"({"orientation": "vertical"})");
    vertical->SetTexture(texture);
    vertical->SetScaleArea(TRect<int>(10, 0, 20, 0));
    vertical->SetMeasuredDimension(300, 10);
    vertical->SetProgressRatio(0.5f);
    EXPECT_EQ(vertical->GetSize(), TSize<int>(30, 10)) << "a horizontal three-patch on a vertical bar stays";
}

} // namespace

} // namespace libzarn
