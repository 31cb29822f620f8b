// The render support's matrix stacks, projection, clip rectangles and stencil masks, against the recording
// driver: the matrices themselves, the scissor and stencil state each draw is made under, and the call order.
#include "framework/render/CRenderSupport.h"
#include "framework/render/CTexture.h"
#include "framework/displayobj/DisplayObjectMatrix.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "framework/tests/render/support/CTestSprite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

using libzarn::CRenderSupport;
using libzarn::CTexture;
using libzarn::ITexture;
using libzarn::SRenderVertexData;
using libzarn::TRect;
using libzarn::VIDEO_DRIVER_TEST_FUNC_ALWAYS;
using libzarn::VIDEO_DRIVER_TEST_FUNC_EQUAL;
using libzarn::test::CRecordingGPUProgram;
using libzarn::test::CRecordingVideoDriver;
using libzarn::test::CTestSprite;
using libzarn::displaymatrix::At;
using ::testing::ElementsAre;

// The flat index runs column by column, so 12 and 13 are the x and y of the fourth column, where a
// matrix that multiplies column vectors keeps its translation.
glm::mat4 Translation(float x, float y)
{
    glm::mat4 m(1.0f);
    At(m, 12) = x;
    At(m, 13) = y;
    return m;
}

// Elements 0 and 5 are the first two diagonal entries; z and w keep a factor of 1.
glm::mat4 Scale(float sx, float sy)
{
    glm::mat4 m(1.0f);
    At(m, 0) = sx;
    At(m, 5) = sy;
    return m;
}

glm::vec3 Apply(const glm::mat4& m, float x, float y)
{
    return libzarn::displaymatrix::Apply(m, x, y);
}

// Gives each test a fresh recording driver and a render support whose stage and viewport are both
// 200 x 100. Stage units therefore equal pixels, and a stage point (x, y) lands in clip space at
// (x / 100 - 1, 1 - y / 50), the form the vertex checks use.
class RenderSupportStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        m_upSupport->UpdateViewPort(TRect<int>(0, 0, 200, 100), false);
        m_upSupport->SetOrtho(0, 0, 200, 100);
        // Starting a frame resets the model-view to identity, so the tests can place objects in
        // plain stage coordinates.
        m_upSupport->StartRender();
        // Drops whatever the setup calls recorded, since several tests assert on an empty log or
        // compare draw counts from zero.
        m_driver.ClearRecords();
    }

    CRenderSupport& Support() { return *m_upSupport; }
    const std::vector<CRecordingVideoDriver::SDraw>& Draws() const { return m_driver.GetDraws(); }
    // Only queues a quad: a draw record appears once something flushes the batch, either
    // FinishQuadBatch or a state change such as a clip push. The sprite itself is gone by the end
    // of the statement, while its quad is still pending.
    void DrawSprite(int x = 0, int y = 0) { CTestSprite::Draw(Support(), *CTestSprite::Make(x, y, 10, 10, 0xFFFFFFFF)); }
    // An object carrying a stencil mask, of the given size and reference value.
    std::shared_ptr<CTestSprite> MaskObject(int width, int height, int reference, bool bClear = false,
                                            std::shared_ptr<ITexture> spMask = {})
    {
        auto spObject = CTestSprite::Make(0, 0, width, height, 0xFFFFFFFF);
        // Without a mask of its own the object gets a small texture from the fixture's driver,
        // because an object with no mask is refused by PushStencilObject.
        spObject->SetMaskTexture(spMask ? spMask : m_driver.MakeTexture(8, 8));
        spObject->SetStencilReferenceValue(reference);
        spObject->SetClearStencilBufferBeforeRender(bClear);
        return spObject;
    }
    // The log lines from the first that starts with prefix on.
    std::vector<std::string> LogFrom(const std::string& prefix) const
    {
        const auto& log = m_driver.GetLog();
        // rfind with position 0 can match only at the start of the line, which makes this a prefix
        // test.
        auto it = std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        // If no line matches, the iterator is the end and the result is empty, so an ElementsAre
        // check fails with a readable message.
        return std::vector<std::string>(it, log.end());
    }

    // Declaration order matters here: the programs below are added through the driver, so it must
    // be constructed first. The support holds a pointer to the driver and, being declared last, is
    // destroyed before it.
    CRecordingVideoDriver m_driver;
    CRecordingGPUProgram* m_pSprite = m_driver.AddProgram("ShaderSprite2D", 1);
    CRecordingGPUProgram* m_pStencil = m_driver.AddProgram("ShaderStencilRed2D", 1);
    std::unique_ptr<CRenderSupport> m_upSupport;
};

TEST_F(RenderSupportStateTest, TransformAndTranslateApplyTheNewestFactorFirst)
{
    // The point (1, 1) is scaled first and moved second: (1 * 2 + 100, 1 * 3) = (102, 3). The
    // opposite order would give x = 202.
    Support().TransformMatrix(Translation(100.0f, 0.0f));
    Support().TransformMatrix(Scale(2.0f, 3.0f));
    glm::vec3 p = Apply(Support().GetModelViewMatrix(), 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(p.x, 102.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);

    // A translation under the scale moves by scaled amounts.
    Support().TranslateMatrix(5, 4);
    // The origin goes to (100 + 5 * 2, 4 * 3) = (110, 12).
    p = Apply(Support().GetModelViewMatrix(), 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(p.x, 110.0f);
    EXPECT_FLOAT_EQ(p.y, 12.0f);
    // Fractions must survive: 0.5 * 2 adds 1 to x and 0.25 * 3 adds 0.75 to y. Arguments cut to
    // whole numbers would leave 110 and 12.
    Support().TranslateMatrix(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(At(Support().GetModelViewMatrix(), 12), 111.0f);
    EXPECT_FLOAT_EQ(At(Support().GetModelViewMatrix(), 13), 12.75f);

    Support().LoadIdentity();
    EXPECT_EQ(Support().GetModelViewMatrix(), glm::mat4(1.0f));
}

// The model-view is composed on the raw floats; it must be the plain composition bit for bit, rounding, signed
// zeros and non-finite values included.
TEST_F(RenderSupportStateTest, ComposingIntoTheModelViewMatchesThePlainCompositionBitForBit)
{
    // Fills all sixteen elements, with a negative factor at every third index, so the bottom row
    // is not 0, 0, 0, 1. A composition that took a shortcut for affine matrices would differ here.
    // With seed 0.37, element 0 is -0.37 + 1/3, about -0.037.
    auto filled = [](float seed) {
        glm::mat4 m(0.0f);
        for (int i = 0; i < 16; ++i)
            At(m, i) = seed * float(i + 1) * (i % 3 == 0 ? -1.0f : 1.0f) + 1.0f / float(i + 3);
        return m;
    };
    // A turn of 30 degrees about z plus a translation; the cosine has no exact float value, so the
    // products round.
    glm::mat4 rotation(1.0f);
    At(rotation, 0) = At(rotation, 5) = 0.8660254f;
    At(rotation, 1) = -0.5f;
    At(rotation, 4) = 0.5f;
    At(rotation, 12) = 13.25f;
    // -0.0f compares equal to 0.0f, so a lost sign in these entries shows up only in a bytewise
    // comparison.
    glm::mat4 negativeZero(1.0f);
    At(negativeZero, 0) = -0.0f;
    At(negativeZero, 13) = -0.0f;
    // Composed with itself, 1e30 * 1e30 overflows a float to infinity, and the infinity and NaN
    // set below must spread exactly as in the plain composition.
    glm::mat4 nonFinite = Scale(1e30f, -1e30f);
    At(nonFinite, 12) = std::numeric_limits<float>::infinity();
    At(nonFinite, 2) = std::numeric_limits<float>::quiet_NaN();
    const glm::mat4 cases[] = {Translation(100.0f, -7.5f), Scale(2.0f, 3.0f), rotation, negativeZero, nonFinite,
                               filled(0.37f), filled(-1.9e7f), glm::mat4(1.0f)};
    // Each case is used both as outer and as inner factor, since composition is not commutative.
    for (const glm::mat4& outer : cases) {
        for (const glm::mat4& inner : cases) {
            Support().LoadIdentity();
            Support().TransformMatrix(outer);
            Support().TransformMatrix(inner);
            // The expected value also starts from identity, as the support does after
            // LoadIdentity. Leaving that step out could change the bits, because adding a positive
            // zero to -0.0f gives +0.0f.
            const glm::mat4 expected =
                libzarn::displaymatrix::Compose(libzarn::displaymatrix::Compose(glm::mat4(1.0f), outer), inner);
            // Compared by bytes: with ==, a NaN would differ from itself and the two zeros would
            // count as equal.
            EXPECT_EQ(std::memcmp(&Support().GetModelViewMatrix(), &expected, sizeof(glm::mat4)), 0);
        }
    }
}

TEST_F(RenderSupportStateTest, MatrixStacksRestoreInOrderAndIgnoreUnbalancedPops)
{
    Support().TranslateMatrix(1, 1);
    const glm::mat4 outer = Support().GetModelViewMatrix();
    Support().PushMatrix();
    Support().TranslateMatrix(2, 2);
    const glm::mat4 inner = Support().GetModelViewMatrix();
    Support().PushMatrix();
    // This change is thrown away by the pop that follows, which brings back the matrix saved by
    // the second push.
    Support().TranslateMatrix(3, 3);
    Support().PopMatrix();
    EXPECT_EQ(Support().GetModelViewMatrix(), inner);
    Support().PopMatrix();
    EXPECT_EQ(Support().GetModelViewMatrix(), outer);
    Support().PopMatrix();
    EXPECT_EQ(Support().GetModelViewMatrix(), outer) << "a pop with nothing pushed keeps the matrix";

    const glm::mat4 projection = Support().GetProjectionMatrix();
    // Nothing was pushed on the projection stack yet, so the projection set up by the fixture must
    // stay.
    Support().PopProjectionMatrix();
    EXPECT_EQ(Support().GetProjectionMatrix(), projection);
    Support().PushProjectionMatrix();
    Support().SetProjectionMatrix(Scale(4.0f, 4.0f));
    Support().PopProjectionMatrix();
    EXPECT_EQ(Support().GetProjectionMatrix(), projection);

    Support().SetCameraMatrix(Translation(7.0f, 0.0f));
    Support().PushCameraMatrix();
    Support().SetCameraMatrix(Scale(2.0f, 2.0f));
    Support().PopCameraMatrix();
    // The second pop has no matching push and must leave the camera restored by the first one.
    Support().PopCameraMatrix();
    EXPECT_EQ(Support().GetCameraMatrix(), Translation(7.0f, 0.0f));

    // A frame start forgets pushed model-views: the pop afterwards has nothing to restore.
    Support().PushMatrix();
    Support().StartRender();
    Support().TranslateMatrix(9, 9);
    Support().PopMatrix();
    // Three outcomes are told apart here: (9, 9) means the frame start reset the matrix and
    // emptied the stack, (10, 10) would mean the old (1, 1) translation was kept, and (1, 1) would
    // mean the pop found the old entry.
    EXPECT_EQ(Support().GetModelViewMatrix(), Translation(9.0f, 9.0f));
    EXPECT_TRUE(Draws().empty()) << "matrix operations never flush";
}

TEST_F(RenderSupportStateTest, NestedObjectsDrawAtTheirStagePositions)
{
    auto spParent = CTestSprite::Make(50, 10, 100, 80, 0xFFFFFFFF);
    spParent->SetScale(2.0f);
    auto spChild = CTestSprite::Make(5, 5, 10, 10, 0xFFFFFFFF);
    Support().PushMatrix();
    Support().TransformMatrix(spParent.get());
    CTestSprite::Draw(Support(), *spChild);
    Support().PopMatrix();
    // The quad is still pending after Draw, so without this flush there would be no draw record to
    // inspect.
    Support().FinishQuadBatch();

    ASSERT_EQ(Draws().size(), 1u);
    // The child's top-left corner lands at (50 + 2 * 5, 10 + 2 * 5) = (60, 20) on the 200 x 100 stage.
    const SRenderVertexData& topLeft = Draws()[0].vecVertices[2];
    EXPECT_NEAR(topLeft.x, 60.0f / 100.0f - 1.0f, 1e-6);
    EXPECT_NEAR(topLeft.y, 1.0f - 20.0f / 50.0f, 1e-6);
    // A quad's vertices are stored bottom-left, bottom-right, top-left, top-right, so index 1 is
    // the corner opposite index 2. The 10 x 10 child doubles to 20 x 20 and ends at (80, 40).
    const SRenderVertexData& bottomRight = Draws()[0].vecVertices[1];
    EXPECT_NEAR(bottomRight.x, 80.0f / 100.0f - 1.0f, 1e-6);
    EXPECT_NEAR(bottomRight.y, 1.0f - 40.0f / 50.0f, 1e-6);
}

TEST_F(RenderSupportStateTest, OrthoProjectionFollowsTheDriversDepthRange)
{
    // Holds the two depth entries that depend on whether the driver's clip depth runs from 0 to 1
    // or from -1 to 1.
    struct SCase {
        bool bZeroOne;
        float m10;
        float m14;
    };
    // Both variants map z = 0 to the near end and z = -1024 to 1. With the 0 to 1 range that is
    // 1024 / 1024 = 1; with the other it is 1024 / 512 - 1 = 1, and z = 0 gives -1.
    for (const SCase& c : {SCase{true, -1.0f / 1024.0f, 0.0f}, SCase{false, -1.0f / 512.0f, -1.0f}}) {
        SCOPED_TRACE(c.bZeroOne);
        CRecordingVideoDriver driver(c.bZeroOne);
        CRenderSupport support(&driver);
        support.SetOrtho(100, 50, 400, 200);
        const glm::mat4& p = support.GetProjectionMatrix();
        glm::mat4 expected(0.0f);
        At(expected, 0) = 2.0f / 400.0f;
        At(expected, 5) = -2.0f / 200.0f;
        // The offset is minus (left + right) over the width: -(100 + 500) / 400 = -1.5. The left
        // edge then gives 100 * 2 / 400 - 1.5 = -1.
        At(expected, 12) = -(100.0f + 500.0f) / 400.0f;
        // The y scale is negative because stage y grows downwards. The top edge gives 50 * -2 /
        // 200 + 1.5 = 1.
        At(expected, 13) = (50.0f + 250.0f) / 200.0f;
        At(expected, 10) = c.m10;
        At(expected, 14) = c.m14;
        At(expected, 15) = 1.0f;
        EXPECT_EQ(p, expected);
        // The rectangle's corners reach the corners of clip space, its top at y = 1.
        const glm::vec4 topLeft = p * glm::vec4(100.0f, 50.0f, 0.0f, 1.0f);
        const glm::vec4 bottomRight = p * glm::vec4(500.0f, 250.0f, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(topLeft.x, -1.0f);
        EXPECT_FLOAT_EQ(topLeft.y, 1.0f);
        EXPECT_FLOAT_EQ(bottomRight.x, 1.0f);
        EXPECT_FLOAT_EQ(bottomRight.y, -1.0f);
    }
}

TEST_F(RenderSupportStateTest, SetOrthoFlushesThePendingBatchAndReappliesTheScissor)
{
    DrawSprite(100, 50);
    // The push flushes the first sprite, so after the records are cleared only the sprite drawn
    // next can account for the draw below.
    ASSERT_TRUE(Support().PushClipRect(TRect<int>(0, 0, 100, 50), false, false));
    m_driver.ClearRecords();
    DrawSprite(100, 50);
    Support().SetOrtho(0, 0, 400, 200);
    ASSERT_EQ(Draws().size(), 1u);
    // Under the old 200-wide stage x = 100 gives 0; under the new 400-wide one it would give -0.5.
    EXPECT_NEAR(Draws()[0].vecVertices[2].x, 0.0f, 1e-6) << "its quads were projected when they were added";
    // The order counts: the pending draw goes out under the old scissor, and only then is the clip
    // rectangle mapped again. Its stage size of 100 x 50 is unchanged, but 200 / 400 halves it on
    // screen.
    EXPECT_THAT(LogFrom("draw"), ElementsAre("draw 6", "cancel ShaderSprite2D", "scissor 0,0,50,25"))
        << "the clip rectangle now covers a quarter of the viewport";

    const glm::mat4 projection = Support().GetProjectionMatrix();
    // The projection divides by the stage width, so a width of zero has no usable result and the
    // call must leave the matrix alone.
    Support().SetOrtho(0, 0, 0, 100);
    EXPECT_EQ(Support().GetProjectionMatrix(), projection) << "a zero-width stage keeps the last projection";
}

TEST_F(RenderSupportStateTest, ClipRectanglesMapFromStageCoordinatesIntoTheViewport)
{
    // Each row gives a viewport, a stage origin and size, a stage rectangle, the expected screen
    // rectangle and whether that has any area.
    struct SCase {
        TRect<int> viewport;
        int orthoX, orthoY, orthoWidth, orthoHeight;
        TRect<int> rect;
        TRect<int> screen;
        bool bArea;
    };
    // A coordinate loses the stage origin, is scaled by viewport size over stage size, and gains
    // the viewport origin. In the second row x = 10 becomes 10 + 30 = 40; in the third, 10 * 200 /
    // 400 = 5; in the fourth, 300 - 100 = 200.
    const SCase cases[] = {
        {{0, 0, 200, 100}, 0, 0, 200, 100, {10, 20, 60, 70}, {10, 20, 60, 70}, true},
        {{30, 40, 230, 140}, 0, 0, 200, 100, {10, 20, 60, 70}, {40, 60, 90, 110}, true},
        {{0, 0, 200, 100}, 0, 0, 400, 200, {10, 20, 60, 70}, {5, 10, 30, 35}, true},
        {{0, 0, 200, 100}, 100, 50, 200, 100, {100, 50, 300, 150}, {0, 0, 200, 100}, true},
        {{0, 0, 200, 100}, 0, 0, 200, 100, {10, 10, 10, 50}, {10, 10, 10, 50}, false},
    };
    for (const SCase& c : cases) {
        CRenderSupport support(&m_driver);
        support.UpdateViewPort(c.viewport, false);
        support.SetOrtho(c.orthoX, c.orthoY, c.orthoWidth, c.orthoHeight);
        EXPECT_EQ(support.GetCurrentViewport(), c.viewport);
        TRect<int> screen;
        // The return value tells only whether the result has area. The output rectangle is filled
        // in either way, as the last row shows with its zero width.
        EXPECT_EQ(support.ConvertRectToScreenRect(c.rect, screen), c.bArea);
        EXPECT_EQ(screen, c.screen) << c.rect.left << "," << c.rect.top << " in viewport " << c.viewport.left;
    }
}

TEST_F(RenderSupportStateTest, ClipPushAndPopFlushUnderTheOldScissor)
{
    // One sprite is queued before each clip change, so each flush yields one draw that carries the
    // scissor in force before the change.
    DrawSprite();
    ASSERT_TRUE(Support().PushClipRect(TRect<int>(10, 10, 110, 60), false, false));
    DrawSprite();
    ASSERT_TRUE(Support().PushClipRect(TRect<int>(50, 0, 200, 100), true, false));
    DrawSprite();
    Support().PopCliRect();
    DrawSprite();
    Support().PopCliRect();
    DrawSprite();
    // Flushes the fifth sprite before the surplus pop, so that anything this pop did would show up
    // after the last cancel line in the log.
    Support().FinishQuadBatch();
    Support().PopCliRect();

    ASSERT_EQ(Draws().size(), 5u);
    EXPECT_FALSE(Draws()[0].scissor.has_value());
    EXPECT_EQ(Draws()[1].scissor, TRect<int>(10, 10, 110, 60));
    // Left and top take the larger values, right and bottom the smaller: (max(10, 50), max(10, 0),
    // min(110, 200), min(60, 100)).
    EXPECT_EQ(Draws()[2].scissor, TRect<int>(50, 10, 110, 60)) << "intersected with the rectangle below";
    EXPECT_EQ(Draws()[3].scissor, TRect<int>(10, 10, 110, 60));
    EXPECT_FALSE(Draws()[4].scissor.has_value());
    EXPECT_EQ(Support().GetClipStackDepth(), 0u);
    EXPECT_EQ(m_driver.GetLog().back(), "cancel ShaderSprite2D") << "a pop with nothing pushed does nothing";

    // Without intersection the inner rectangle stands as given.
    ASSERT_TRUE(Support().PushClipRect(TRect<int>(10, 10, 110, 60), false, false));
    ASSERT_TRUE(Support().PushClipRect(TRect<int>(50, 0, 200, 100), false, false));
    EXPECT_EQ(m_driver.GetScissor(), TRect<int>(50, 0, 200, 100));
}

TEST_F(RenderSupportStateTest, ThinClipRectanglesNeedForceAndAnEmptyOneSwitchesScissoringOff)
{
    ASSERT_TRUE(Support().PushClipRect(TRect<int>(0, 0, 100, 100), false, false));
    m_driver.ClearRecords();
    // One pixel wide, then one pixel high: either side below two pixels is enough to refuse an
    // unforced push.
    EXPECT_FALSE(Support().PushClipRect(TRect<int>(10, 10, 11, 50), false, false));
    EXPECT_FALSE(Support().PushClipRect(TRect<int>(10, 10, 50, 11), false, false));
    // The intersection with 0..100 would start at x = 150 and end at 100, so its width is
    // negative.
    EXPECT_FALSE(Support().PushClipRect(TRect<int>(150, 0, 160, 50), true, false)) << "nothing left after intersection";
    // A refused push adds no stack entry, so a caller must pop only after a push that returned
    // true; otherwise it would remove somebody else's rectangle.
    EXPECT_EQ(Support().GetClipStackDepth(), 1u);
    EXPECT_TRUE(m_driver.GetLog().empty());

    EXPECT_TRUE(Support().PushClipRect(TRect<int>(10, 10, 12, 12), false, false)) << "two pixels are enough";
    Support().PopCliRect();
    EXPECT_TRUE(Support().PushClipRect(TRect<int>(10, 10, 11, 50), false, true));
    EXPECT_EQ(m_driver.GetScissor(), TRect<int>(10, 10, 11, 50));
    // A forced push counts as a stack entry even when it is empty, so it needs its own pop, which
    // then brings back the thin rectangle.
    EXPECT_TRUE(Support().PushClipRect(TRect<int>(10, 10, 10, 10), false, true));
    EXPECT_FALSE(m_driver.GetScissor().has_value()) << "a forced empty rectangle switches scissoring off";
    Support().PopCliRect();
    EXPECT_EQ(m_driver.GetScissor(), TRect<int>(10, 10, 11, 50));
}

TEST_F(RenderSupportStateTest, StencilPushNeedsAnObjectWithAMaskAndTheStencilProgram)
{
    EXPECT_FALSE(Support().PushStencilObject(nullptr));
    auto spNoMask = CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF);
    EXPECT_FALSE(Support().PushStencilObject(spNoMask.get()));

    // This driver offers the sprite program but not the stencil one, so a valid mask object is
    // still refused.
    CRecordingVideoDriver bare;
    bare.AddProgram("ShaderSprite2D");
    CRenderSupport withoutProgram(&bare);
    EXPECT_FALSE(withoutProgram.PushStencilObject(MaskObject(10, 10, 1).get()));
    EXPECT_EQ(Support().GetStencilStackDepth(), 0u);
    // Refusal has to come before any state change: neither driver may have logged a stencil or
    // colour-write call.
    EXPECT_TRUE(m_driver.GetLog().empty());
    EXPECT_TRUE(bare.GetLog().empty());
}

TEST_F(RenderSupportStateTest, AMaskIsWrittenWithItsReferenceAndThenTestedForIt)
{
    DrawSprite();
    auto spMasked = MaskObject(40, 20, 3);
    // The pending sprite was placed before this translation and keeps its position, while the mask
    // is placed by the model-view current at the push.
    Support().TranslateMatrix(100, 50);
    ASSERT_TRUE(Support().PushStencilObject(spMasked.get()));

    // The push has two phases. First the mask is drawn with colour and depth writes off and the
    // stencil writable, so it marks pixels without showing. Then stencil writes are closed, colour
    // and depth writes come back, and the function changes from always to equal, so later content
    // passes only where the reference was written.
    EXPECT_THAT(LogFrom("draw"),
                ElementsAre("draw 6", "cancel ShaderSprite2D", "colour writes ----", "depth writes off",
                            "stencil test on", "stencil func 7 ref 3 mask 4294967295", "stencil op 2 2 2",
                            "stencil write mask 255", "use ShaderStencilRed2D", "bind 0", "create buffer 0 1 160 40",
                            "commit ShaderStencilRed2D",
                            "draw 6", "unbind 0", "cancel ShaderStencilRed2D", "stencil write mask 0",
                            "stencil op 0 0 0", "colour writes rgba", "depth writes on", "stencil test on",
                            "stencil func 2 ref 3 mask 4294967295"))
        << "the pending sprite is drawn before the mask";
    ASSERT_EQ(Draws().size(), 2u);
    const auto& mask = Draws()[1];
    EXPECT_EQ(mask.pProgram, m_pStencil);
    EXPECT_EQ(mask.mapTextures.at(0), spMasked->GetMaskTexture()->GetDeviceTextureID());
    EXPECT_FALSE(mask.stencil.bColorWrites);
    EXPECT_EQ(mask.stencil.function, VIDEO_DRIVER_TEST_FUNC_ALWAYS);
    EXPECT_EQ(m_pStencil->GetIntUniforms().at("ZRC_Texture"), std::vector<int>{0});
    // The mask covers the object's size under the model-view, in clip space: (100, 50)..(140, 70).
    ASSERT_EQ(mask.vecVertices.size(), 4u);
    // Vertex 0 is the bottom-left corner (100, 70): x is 100 / 100 - 1 = 0 and y is 1 - 70 / 50 =
    // -0.4. Vertex 3 is the top-right corner (140, 50).
    EXPECT_NEAR(mask.vecVertices[0].x, 0.0f, 1e-6);
    EXPECT_NEAR(mask.vecVertices[0].y, -0.4f, 1e-6);
    EXPECT_NEAR(mask.vecVertices[3].x, 0.4f, 1e-6);
    EXPECT_NEAR(mask.vecVertices[3].y, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(mask.vecVertices[0].v, 1.0f);
    EXPECT_FLOAT_EQ(mask.vecVertices[3].u, 1.0f);

    // Content drawn now is tested against the reference.
    DrawSprite();
    Support().FinishQuadBatch();
    ASSERT_EQ(Draws().size(), 3u);
    EXPECT_TRUE(Draws()[2].stencil.bTest);
    EXPECT_EQ(Draws()[2].stencil.function, VIDEO_DRIVER_TEST_FUNC_EQUAL);
    EXPECT_EQ(Draws()[2].stencil.reference, 3);
    // With no writable bits, the content cannot alter the mask it is tested against.
    EXPECT_EQ(Draws()[2].stencil.writeMask, 0u);
    EXPECT_TRUE(Draws()[2].stencil.bColorWrites);

    Support().PopStencilObject();
    EXPECT_EQ(m_driver.GetLog().back(), "stencil test off");
    Support().PopStencilObject();
    EXPECT_EQ(m_driver.GetLog().back(), "stencil test off") << "a pop with nothing pushed does nothing";
}

TEST_F(RenderSupportStateTest, AClearingMaskIsDrawnTwiceFirstWithZero)
{
    // The last argument asks for the stencil to be cleared under this object before its reference
    // value is written.
    auto spMasked = MaskObject(10, 10, 5, true);
    ASSERT_TRUE(Support().PushStencilObject(spMasked.get()));
    ASSERT_EQ(Draws().size(), 2u);
    for (const auto& draw : Draws()) {
        EXPECT_EQ(draw.pProgram, m_pStencil);
        EXPECT_EQ(draw.stencil.function, VIDEO_DRIVER_TEST_FUNC_ALWAYS);
        EXPECT_EQ(draw.stencil.writeMask, 0xFFu);
    }
    // The first pass puts zero under the mask and the second writes 5 there; in the reverse order
    // the reference would be wiped out and the equal test would fail.
    EXPECT_EQ(Draws()[0].stencil.reference, 0);
    EXPECT_EQ(Draws()[1].stencil.reference, 5);
    EXPECT_EQ(m_driver.GetStencilState().function, VIDEO_DRIVER_TEST_FUNC_EQUAL);
    EXPECT_EQ(m_driver.GetStencilState().reference, 5);
}

TEST_F(RenderSupportStateTest, NestedMasksReplaceEachOtherAndThePopRestoresTheOuterOne)
{
    auto spOuter = MaskObject(100, 100, 1);
    auto spInner = MaskObject(20, 20, 2);
    ASSERT_TRUE(Support().PushStencilObject(spOuter.get()));
    DrawSprite();
    ASSERT_TRUE(Support().PushStencilObject(spInner.get()));
    DrawSprite();
    // The inner mask wrote its own reference into the shared stencil buffer, so returning to the
    // outer one takes another mask draw. That is why the program sequence below has a third
    // stencil draw.
    Support().PopStencilObject();
    DrawSprite();
    Support().PopStencilObject();
    DrawSprite();
    Support().FinishQuadBatch();

    // mask 1, sprite, mask 2, sprite, mask 1 again, sprite, sprite.
    ASSERT_EQ(Draws().size(), 7u);
    const std::pair<CRecordingGPUProgram*, int> expected[] = {{m_pStencil, 1}, {m_pSprite, 1}, {m_pStencil, 2},
                                                              {m_pSprite, 2},  {m_pStencil, 1}, {m_pSprite, 1}};
    // Covers the first six draws, which are made with the stencil test on; the seventh follows the
    // last pop and is checked separately.
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Draws()[i].pProgram, expected[i].first);
        EXPECT_TRUE(Draws()[i].stencil.bTest);
        EXPECT_EQ(Draws()[i].stencil.reference, expected[i].second);
        EXPECT_EQ(Draws()[i].stencil.function,
                  expected[i].first == m_pStencil ? VIDEO_DRIVER_TEST_FUNC_ALWAYS : VIDEO_DRIVER_TEST_FUNC_EQUAL);
    }
    EXPECT_NEAR(Draws()[2].vecVertices[3].x, 20.0f / 100.0f - 1.0f, 1e-6) << "the inner mask has its own size";
    EXPECT_FALSE(Draws()[6].stencil.bTest);
    EXPECT_EQ(Support().GetStencilStackDepth(), 0u);
}

TEST_F(RenderSupportStateTest, AMaskFromAnAtlasSamplesItsRegion)
{
    auto spAtlas = m_driver.MakeTexture(64, 32);
    // The region is the right half and the upper half of the 64 x 32 atlas.
    auto spRegion = CTexture::CreateFromTexture(spAtlas, TRect<int>(32, 0, 64, 16), TRect<int>(), false);
    auto spMasked = MaskObject(10, 10, 1, false, spRegion);
    ASSERT_TRUE(Support().PushStencilObject(spMasked.get()));
    ASSERT_EQ(Draws().size(), 1u);
    const auto& v = Draws()[0].vecVertices;
    // Vertex 2 is the top-left corner and vertex 1 the bottom-right, so u runs from 32 / 64 = 0.5
    // to 1 and v from 0 to 16 / 32 = 0.5.
    EXPECT_FLOAT_EQ(v[2].u, 0.5f);
    EXPECT_FLOAT_EQ(v[2].v, 0.0f);
    EXPECT_FLOAT_EQ(v[1].u, 1.0f);
    EXPECT_FLOAT_EQ(v[1].v, 0.5f);
    // The region has no device texture of its own to bind; the atlas's id is used.
    EXPECT_EQ(Draws()[0].mapTextures.at(0), spAtlas->GetDeviceTextureID());
}

TEST(RenderSupportWithoutDriverTest, EveryOperationIsSafeAndDrawsNothing)
{
    CRenderSupport support(nullptr);
    support.UpdateViewPort(TRect<int>(0, 0, 10, 10), false);
    EXPECT_EQ(support.GetCurrentViewport(), TRect<int>()) << "the viewport is only stored through a driver";
    support.SetOrtho(0, 0, 100, 100);
    // The clip stack works without a driver, so the push still reports success and is balanced by
    // a pop.
    EXPECT_TRUE(support.PushClipRect(TRect<int>(0, 0, 50, 50), false, false));
    support.PopCliRect();
    auto spSprite = CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF);
    // The sprite gets a mask so that the refusal below comes from the absent driver and not from
    // an absent mask.
    spSprite->SetMaskTexture(std::make_shared<CRecordingVideoDriver>()->MakeTexture(4, 4));
    EXPECT_FALSE(support.PushStencilObject(spSprite.get()));
    support.PopStencilObject();
    support.ClearStencilBuffer(0);
    CTestSprite::Draw(support, *spSprite);
    support.FinishQuadBatch();
    // The counter goes up when the batch is flushed, even though no driver receives a draw, so it
    // cannot be read as a count of real device draws.
    EXPECT_EQ(support.GetDrawCount(), 1) << "the program-less batch is counted";
    EXPECT_FALSE(support.GetGPUIndexBuffer());
    EXPECT_TRUE(support.CreateRenderQuadBatch());
}

} // namespace
