// The two circle progress bars: their program definitions, ratio, colour and angle rules, and what the headless
// root window shows of them at chosen angles (in turns from 12 o'clock, clockwise) for several ratios and arcs.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/render/CGPUProgramDefinition.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/displayobject/bars/CCircleFreeShapeGradientProgressBar.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/displayobject/bars/CircleBarPrograms.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using ktvpokerlib::CCircleFreeShapeGradientProgressBar;
using ktvpokerlib::CCircleProgressBar;
using GradientBar = CCircleFreeShapeGradientProgressBar;

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a function that returns void.
// A text that doesn't parse therefore marks the test as failed, but the caller still receives the
// value and goes on.
CKtvVariant Parse(const char* pszJson)
{
    ktvdefparser::CKtvDefinitionParser2 parser(pszJson, static_cast<int>(std::strlen(pszJson)), {}, {});
    CKtvVariant value;
    EXPECT_TRUE(parser.ParseJson(value)) << pszJson;
    return value;
}

TEST(CircleProgressBarsTest, EachProgramHasThreeDefinitionsAndTheMetalOneItsConstants)
{
    // The definitions each bar's registration hands to the registry (which is one per process, so not made here).
    struct SCase {
        const char* pszProgram;
        bool bGradient;
        const char* pszName;
        const char* pszVertex;
        const char* pszFragment;
        // The order counts: the test compares entry i of the parsed list with string i here, so
        // the same constants in another order fail.
        std::vector<std::string> constants; // "name size count"
    };
    const SCase cases[] = {
        {CCircleProgressBar::GPU_PROGRAM_NAME, false, "CircleProgressBarShader", "CircleProgressBar_vertex_main",
         "CircleProgressBar_fragment_main", {"u_ratio 4 1"}},
        {GradientBar::GPU_PROGRAM_NAME, true, "CircleFreeShapeGradientProgressBarShader",
         "CircleFreeShapeGradientProgressBar_vertex_main", "CircleFreeShapeGradientProgressBar_fragment_main",
         {"u_ColorGradient 4 4", "u_ratio 4 1", "u_angleStart 4 1", "u_angleEnd 4 1", "u_useTextureColor 4 1"}},
    };
    for (const SCase& c : cases) {
        const auto definitions = ktvpokerlib::circlebar::Definitions(c.pszProgram, c.bGradient);
        // Stops the test when the count is wrong, since the code below indexes definitions 0 to 2
        // without a further check.
        ASSERT_EQ(definitions.size(), 3u) << c.pszName;
        // Masks 2 and 6 share the bit of value 2, so for that driver type the first and last
        // definitions are told apart by the minimum version: "3.2" against an empty string. Mask
        // 24 shares no bit with either.
        const int masks[3] = {2, 24, 6};
        const char* versions[3] = {"3.2", "1", ""};
        for (int i = 0; i < 3; ++i) {
            const auto& d = *definitions[static_cast<size_t>(i)];
            EXPECT_EQ(d.GetGPUProgramName(), c.pszName);
            EXPECT_EQ(d.GetSupportedDriverType(), masks[i]) << c.pszName << " " << i;
            EXPECT_EQ(d.GetSupportedDriverMinimumVersion(), versions[i]) << c.pszName << " " << i;
            EXPECT_EQ(d.GetMaxSamplersCount(), 1);
        }
        const auto& gl32 = *definitions[0];
        // rfind with position 0 can match only at the very start of the text, so this is a prefix
        // test. GLSL wants the version directive ahead of any other statement.
        EXPECT_EQ(gl32.GetOriginalVertexProgramSources().rfind("#version 150", 0), 0u);
        EXPECT_NE(gl32.GetOriginalFragmentProgramSources().find("discard"), std::string::npos);
        const auto& legacy = *definitions[2];
        EXPECT_NE(legacy.GetOriginalVertexProgramSources().find("attribute vec2 a_HelperPoint"), std::string::npos);
        EXPECT_EQ(legacy.GetOriginalFragmentProgramSources().find("discard"), std::string::npos);

        const auto& metal = *definitions[1];
        // For Metal the two source fields hold the names of the entry functions, not shader text,
        // so they are compared whole instead of being searched.
        EXPECT_EQ(metal.GetOriginalVertexProgramSources(), c.pszVertex);
        EXPECT_EQ(metal.GetOriginalFragmentProgramSources(), c.pszFragment);
        CKtvVariant extra = Parse(metal.GetGPUProgramExtraData().c_str());
        const CKtvVariant* cbuffer = extra.GetFromMap("fs_cbuffer");
        ASSERT_NE(cbuffer, nullptr);
        // Equal sizes are needed before the loop, which uses one index for both the parsed list
        // and the expected strings.
        ASSERT_EQ(cbuffer->GetSize(), c.constants.size());
        for (size_t i = 0; i < c.constants.size(); ++i) {
            const CKtvVariant* entry = cbuffer->VectorAt(static_cast<int>(i));
            ASSERT_EQ(entry->GetSize(), 3u);
            // Joins the three elements of an entry with spaces, so ["u_ColorGradient", 4, 4]
            // becomes "u_ColorGradient 4 4" and one comparison covers the name and both numbers.
            EXPECT_EQ(std::string(entry->VectorAt(0)->AsString()) + " " + std::to_string(entry->VectorAt(1)->AsInt()) +
                          " " + std::to_string(entry->VectorAt(2)->AsInt()),
                      c.constants[i]);
        }
        EXPECT_EQ(extra.GetFromMap("vs_input"), nullptr) << "the layout comes from the functions";
    }
}

TEST(CircleProgressBarsTest, RatiosOutside0To1AreRefusedByBothBars)
{
    auto spPlain = CCircleProgressBar::Create();
    auto spGradient = GradientBar::Create();
    // Both bars are driven through their common progress bar interface, so one loop body holds
    // them to the same rule. The shared pointers outside the loop keep the bars alive while the
    // raw pointers are used.
    for (libzarn::IProgressBar* bar : {static_cast<libzarn::IProgressBar*>(spPlain.get()),
                                       static_cast<libzarn::IProgressBar*>(spGradient.get())}) {
        EXPECT_TRUE(bar->SetProgressRatio(0.4f));
        // NaN has its own place in the list because every ordered comparison with it is false: a
        // test of the form "below 0 or above 1" would let it through.
        for (float bad : {1.5f, -0.5f, std::numeric_limits<float>::quiet_NaN()})
            EXPECT_FALSE(bar->SetProgressRatio(bad)) << bad;
        // A refused value must leave the last accepted one in place, neither clamping it to 0 or 1
        // nor resetting it.
        EXPECT_FLOAT_EQ(bar->GetProgressRatio(), 0.4f);
    }
    // The cast on the expected side selects the progress bar base of the object. With several
    // bases its address can differ from that of the whole object, so comparing with the plain
    // pointer would not be the same test.
    EXPECT_EQ(spPlain->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR),
              static_cast<libzarn::IProgressBar*>(spPlain.get()));
    EXPECT_EQ(spGradient->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR),
              static_cast<libzarn::IProgressBar*>(spGradient.get()));
    EXPECT_EQ(spPlain->GetGPUPorgram(), CCircleProgressBar::GPU_PROGRAM_NAME);
    EXPECT_EQ(spGradient->GetGPUPorgram(), GradientBar::GPU_PROGRAM_NAME);
}

TEST(CircleProgressBarsTest, ThePlainBarsRatioIsANamedPropertyAndAFloatKey)
{
    struct SCase {
        const char* pszJson;
        float ratio;
    };
    // Only a number written as a float and within range is taken from the key. The integer 1 and
    // the string "0.5" leave the ratio at 0, so a full bar has to be written as 1.0.
    // EXPECT_FLOAT_EQ treats -0.0 and 0.0 as equal, so the last case accepts either sign.
    const SCase cases[] = {{R"({"ratio": 0.5})", 0.5f}, {R"({"ratio": 1})", 0.0f}, {R"({"ratio": "0.5"})", 0.0f},
                           {R"({"ratio": 1.5})", 0.0f}, {R"({"ratio": -0.0})", 0.0f}};
    for (const SCase& c : cases) {
        auto spBar = std::static_pointer_cast<CCircleProgressBar>(CCircleProgressBar::CreateWithInit(Parse(c.pszJson)));
        EXPECT_FLOAT_EQ(spBar->GetProgressRatio(), c.ratio) << c.pszJson;
    }
    auto spBar = CCircleProgressBar::Create();
    spBar->SetPropertyValue("ratio", CKtvVariant(0.75));
    EXPECT_FLOAT_EQ(spBar->GetProgressRatio(), 0.75f);
    // An out-of-range value set by name is dropped just as in the direct setter, and 0.75 stays.
    spBar->SetPropertyValue("ratio", CKtvVariant(2.0));
    EXPECT_FLOAT_EQ(spBar->GetProgressRatio(), 0.75f);
    CKtvVariant value;
    // The value was set as "ratio" and is read back as "Ratio"; both spellings reach the same
    // property.
    ASSERT_TRUE(spBar->GetPropertyValue("Ratio", value));
    EXPECT_FLOAT_EQ(value.AsFloat(), 0.75f);
}

TEST(CircleProgressBarsTest, TheGradientBarsColourAndAngles)
{
    struct SCase {
        const char* pszJson;
        uint32_t color;
        float start, end;
    };
    // 65280 is 0x00FF00 and comes out with full alpha, as does the array of three. In an array of
    // four the alpha comes first: [128, 0, 0, 255] gives 0x800000FF, a half-transparent blue.
    // Angles follow the float-only rule too, so the integer 10, the string "90" and a missing key
    // all give 0, while 1e9 is kept without clamping or wrapping.
    const SCase cases[] = {
        {R"({"colorGradient": 65280, "angleStart": 90.0, "angleEnd": 180.5})", 0xFF00FF00u, 90.0f, 180.5f},
        {R"({"colorGradient": [255, 0, 0], "angleStart": 1e9, "angleEnd": 10})", 0xFFFF0000u, 1e9f, 0.0f},
        {R"({"colorGradient": [128, 0, 0, 255], "angleStart": "90"})", 0x800000FFu, 0.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        auto spBar = std::static_pointer_cast<GradientBar>(GradientBar::CreateWithInit(Parse(c.pszJson)));
        EXPECT_EQ(spBar->GetGradientColor(), c.color) << c.pszJson;
        // The float array runs from red at index 0 to alpha at index 3, unlike the packed value,
        // which has alpha in its top byte. For 0x800000FF index 0 is 0 and index 3 is 128 / 255,
        // about 0.502.
        EXPECT_FLOAT_EQ(spBar->GetGradientColorFloats()[0], static_cast<float>((c.color >> 16) & 0xFF) / 255.0f);
        EXPECT_FLOAT_EQ(spBar->GetGradientColorFloats()[3], static_cast<float>(c.color >> 24) / 255.0f);
        EXPECT_FLOAT_EQ(spBar->GetStartAngle(), c.start) << c.pszJson;
        EXPECT_FLOAT_EQ(spBar->GetEndAngle(), c.end) << c.pszJson;
        // The factor is pi / 180, so 90 degrees must give about 1.5708.
        EXPECT_FLOAT_EQ(spBar->GetStartAngleRadians(), c.start * 0.017453292f);
        EXPECT_FLOAT_EQ(spBar->GetEndAngleRadians(), c.end * 0.017453292f);
    }
}

// The bars on a stage of the headless root window, their programs registered before the framework comes up.
class CircleProgressBarsPixelTest : public ktvpokertest::CFrameworkSuite {
protected:
    // These must agree with the x, y, width and height written out in the JSON of AddBar, because
    // At works out its pixels from them.
    static constexpr int LEFT = 20;
    static constexpr int TOP = 20;
    static constexpr int SIZE = 100;
    // Less than half of SIZE, so the sampled circle stays well within the bar: it spans 35 to 105
    // on both axes, while the bar covers 20 to 120.
    static constexpr float RADIUS = 35.0f;

    // Hides the base class's function of the same name, and gtest calls only this one, so the base
    // has to be called explicitly. The programs go in before that call; the creators go in after
    // it, since they are fetched from the running framework.
    static void SetUpTestSuite()
    {
        static std::once_flag s_once;
        // The suite's setup can run more than once in a process, for instance with gtest's repeat
        // option, while the program registry lasts for the whole process.
        std::call_once(s_once, [] {
            CCircleProgressBar::RegisterGPUProgram();
            GradientBar::RegisterGPUProgram();
        });
        CFrameworkSuite::SetUpTestSuite();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (pCreator) {
            pCreator->Register(CCircleProgressBar::TYPE_NAME, CCircleProgressBar::CreateWithInit);
            pCreator->Register(GradientBar::TYPE_NAME, GradientBar::CreateWithInit);
        }
    }

    // A white opaque texture of the bar's size, made by the shared driver.
    static std::shared_ptr<libzarn::ITexture> WhiteTexture()
    {
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        // An empty pointer tells the caller there is no driver; the test using it asserts on the
        // result.
        if (!pDriver)
            return {};
        // Every byte is 0xFF, so the order of the colour channels in the format makes no
        // difference.
        std::vector<unsigned char> pixels(SIZE * SIZE * 4, 0xFF);
        return pDriver->AddTexture(pixels.data(), SIZE, SIZE, libzarn::ECF_A8R8G8B8, false, false, false, false);
    }

    // The bar inside a group that fills the stage; the group is what is added (and removed again).
    std::shared_ptr<libzarn::IDisplayObject> AddBar(const std::string& type, const std::string& keys)
    {
        const std::string json = R"({"type": "group", "children": [{"type": ")" + type +
                                 R"(", "id": "bar", "x": 20, "y": 20, "width": 100, "height": 100)" +
                                 (keys.empty() ? "" : ", " + keys) + "}]}";
        return m_stage.Add(json.c_str());
    }

    // The frame's pixel on the circle of RADIUS around the bar's centre at the given turns.
    static std::array<uint8_t, 3> At(const ktvpokertest::SPresentedFrame& frame, float turns)
    {
        const float angle = turns * 6.2831853f;
        const int x = static_cast<int>(std::floor(LEFT + SIZE / 2.0f + RADIUS * std::sin(angle)));
        const int y = static_cast<int>(std::floor(TOP + SIZE / 2.0f - RADIUS * std::cos(angle)));
        return frame.Rgb(x, y);
    }

    // Made anew with the fixture for each test, so a test that adds a single bar leaves it in
    // place. Tests that go through several bars take the old one off first.
    ktvpokertest::CViewStage m_stage;
};

TEST_F(CircleProgressBarsPixelTest, ThePlainBarShowsItsSectorClockwiseFrom12)
{
    const std::shared_ptr<libzarn::ITexture> spTexture = WhiteTexture();
    ASSERT_NE(spTexture, nullptr);
    // Just after 12, before and after 3, at 6, at 9 and just before 12.
    const float turns[] = {0.02f, 0.23f, 0.27f, 0.5f, 0.75f, 0.98f};
    for (float ratio : {0.25f, 0.004f, 1.0f}) {
        // std::to_string writes six decimals, so 1.0f becomes 1.000000 and is read as a float.
        // Written as a plain 1, the key would be ignored and the ratio would stay 0.
        auto spBar = AddBar("circleprogressbar", "\"ratio\": " + std::to_string(ratio));
        ASSERT_NE(spBar, nullptr);
        // The bar is already on the stage at this point, so the texture is changed under the
        // stage's lock, as is the removal below.
        m_stage.Stage()->Lock();
        // The cast is unchecked, so the interface constant asked for and the type cast to must
        // belong together.
        static_cast<libzarn::IImage*>(m_stage.Find("bar")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
            ->SetTexture(spTexture);
        m_stage.Stage()->Unlock();
        std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        ASSERT_TRUE(frame.has_value());
        for (float t : turns) {
            // At ratio 0.25 the samples 0.02 and 0.23 are lit and 0.27 onwards are dark; at 1.0
            // all six are lit. At 0.004 none is, and both conditions are false there, since the
            // smallest sample is 0.02.
            const bool shown = ratio >= 0.005f && t < ratio;
            EXPECT_EQ(At(*frame, t)[0] > 200, shown) << "ratio " << ratio << " at " << t;
            EXPECT_EQ(At(*frame, t)[2] > 200, shown) << "ratio " << ratio << " at " << t;
        }
        m_stage.Stage()->Lock();
        // Without the removal, the sector from ratio 0.25 would still light the samples 0.02 and
        // 0.23 while ratio 0.004 expects them dark.
        m_stage.Stage()->RemoveChild(spBar.get(), true);
        m_stage.Stage()->Unlock();
    }
}

TEST_F(CircleProgressBarsPixelTest, WithoutATextureThePlainBarDrawsNothing)
{
    // A full ratio covers all four sampled points, one in each quarter, so dark pixels here come
    // from the missing texture and not from the sector's size.
    ASSERT_NE(AddBar("circleprogressbar", R"("ratio": 1.0)"), nullptr);
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    for (float t : {0.1f, 0.4f, 0.6f, 0.9f})
        EXPECT_LT(At(*frame, t)[0], 50) << t;
}

TEST_F(CircleProgressBarsPixelTest, TheGradientArcGrowsFromTheStartAngleEitherWay)
{
    struct SCase {
        const char* pszAngles;
        float turns;
        int shown; // 0 nothing, 1 mostly the gradient colour (red), 2 mostly the own colour (blue)
    };
    // Clockwise from 12 over half of 0..180 degrees (12 to 3 o'clock); counter-clockwise from 6 back to 3.
    const SCase cases[] = {
        {R"("angleStart": 0.0, "angleEnd": 180.0)", 0.02f, 1}, {R"("angleStart": 0.0, "angleEnd": 180.0)", 0.23f, 2},
        {R"("angleStart": 0.0, "angleEnd": 180.0)", 0.27f, 0}, {R"("angleStart": 0.0, "angleEnd": 180.0)", 0.5f, 0},
        {R"("angleStart": 0.0, "angleEnd": 180.0)", 0.75f, 0}, {R"("angleStart": 0.0, "angleEnd": 180.0)", 0.98f, 0},
        {R"("angleStart": 180.0, "angleEnd": 0.0)", 0.48f, 1}, {R"("angleStart": 180.0, "angleEnd": 0.0)", 0.27f, 2},
        {R"("angleStart": 180.0, "angleEnd": 0.0)", 0.23f, 0}, {R"("angleStart": 180.0, "angleEnd": 0.0)", 0.52f, 0},
        {R"("angleStart": 180.0, "angleEnd": 0.0)", 0.02f, 0}, {R"("angleStart": 180.0, "angleEnd": 0.0)", 0.75f, 0},
    };
    std::string last;
    std::optional<ktvpokertest::SPresentedFrame> frame;
    std::shared_ptr<libzarn::IDisplayObject> spBar;
    for (const SCase& c : cases) {
        // Neighbouring cases with the same angles share one bar and one frame, so the list is kept
        // grouped by angles. The comparison is by text, and the empty start value makes the first
        // case build its bar.
        if (last != c.pszAngles) {
            if (spBar) {
                m_stage.Stage()->Lock();
                m_stage.Stage()->RemoveChild(spBar.get(), true);
                m_stage.Stage()->Unlock();
            }
            // 4278190335 is 0xFF0000FF, an opaque blue, against the opaque red of the gradient. No
            // texture is set, and unlike the plain bar this one is still expected to draw.
            spBar = AddBar("circlefreeshapegradientprogressbar",
                           std::string(R"("ratio": 0.5, "color": 4278190335, "colorGradient": [255, 0, 0], )") +
                               c.pszAngles);
            ASSERT_NE(spBar, nullptr);
            frame = ktvpokertest::PresentRootWindow();
            ASSERT_TRUE(frame.has_value());
            last = c.pszAngles;
        }
        const std::array<uint8_t, 3> rgb = At(*frame, c.turns);
        // Dark in both channels counts as nothing shown; otherwise the stronger channel decides,
        // and a tie counts as blue.
        const int shown = rgb[0] < 50 && rgb[2] < 50 ? 0 : (rgb[0] > rgb[2] ? 1 : 2);
        EXPECT_EQ(shown, c.shown) << c.pszAngles << " at " << c.turns << ": " << int(rgb[0]) << " " << int(rgb[2]);
        // Where something is shown, the leading channel must also be strong, so a dim or evenly
        // mixed colour does not pass as mostly red or mostly blue.
        if (shown != 0) {
            EXPECT_GT(std::max(rgb[0], rgb[2]), 200) << c.pszAngles << " at " << c.turns;
        }
    }
}

TEST_F(CircleProgressBarsPixelTest, AGradientBarWithATextureIsTintedByIt)
{
    libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
    ASSERT_NE(pDriver, nullptr);
    // Opaque white on the left half, fully transparent on the right.
    std::vector<unsigned char> pixels(SIZE * SIZE * 4, 0);
    // Each pixel takes four bytes, so pixel (x, y) starts at (y * SIZE + x) * 4. The loop stops at
    // x = 49 and leaves the rest at the zeros the vector was filled with.
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE / 2; ++x)
            std::fill_n(pixels.begin() + (y * SIZE + x) * 4, 4, 0xFF);
    std::shared_ptr<libzarn::ITexture> spTexture =
        pDriver->AddTexture(pixels.data(), SIZE, SIZE, libzarn::ECF_A8R8G8B8, false, false, false, false);
    ASSERT_NE(spTexture, nullptr);
    // Own colour and gradient colour are the same blue and the arc is a full circle, so a
    // difference between two points can come only from the texture.
    ASSERT_NE(AddBar("circlefreeshapegradientprogressbar",
                     R"("ratio": 1.0, "color": 4278190335, "colorGradient": [0, 0, 255], "angleStart": 0.0, )"
                     R"("angleEnd": 360.0)"),
              nullptr);
    m_stage.Stage()->Lock();
    static_cast<libzarn::IImage*>(m_stage.Find("bar")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
        ->SetTexture(spTexture);
    m_stage.Stage()->Unlock();
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // At 0.75 turns the sample is at x = 35, in the left half of the bar (20 to 70); at 0.25 turns
    // it is at x = 105, in the right half.
    EXPECT_GT(At(*frame, 0.75f)[2], 200) << "over the opaque half";
    EXPECT_LT(At(*frame, 0.25f)[2], 50) << "over the transparent half";
}

TEST_F(CircleProgressBarsPixelTest, TheGradientBarsDefaultAnglesDrawNothing)
{
    // With neither angle given both are 0, so the arc has no extent and even a full ratio has
    // nothing to fill.
    ASSERT_NE(AddBar("circlefreeshapegradientprogressbar",
                     R"("ratio": 1.0, "color": 4278190335, "colorGradient": [255, 0, 0])"),
              nullptr);
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // Red and blue are both tested because either of the bar's two colours would show up in one of
    // them.
    for (float t : {0.02f, 0.25f, 0.5f, 0.75f, 0.98f}) {
        EXPECT_LT(At(*frame, t)[0], 50) << t;
        EXPECT_LT(At(*frame, t)[2], 50) << t;
    }
}

} // namespace
