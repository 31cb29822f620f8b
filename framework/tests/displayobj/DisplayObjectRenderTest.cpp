// The display object's render pass, drawn headlessly through the Metal driver from a stage and checked by reading
// the presented pixels: alpha down the tree, the z-order sort before drawing, clip rectangles and their areas,
// stencil masks and the object fill; and, without a driver, which children the pass visits and hands to filters.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRenderProbe.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CDisplayObject;
using libzarn::CRenderSupport;
using libzarn::CStage;
using libzarn::IDisplayObject;
using libzarn::ITexture;
using libzarn::SColor;
using libzarn::TRect;
using libzarn::TSize;
using libzarn::metaltest::MetalDriverTest;
using libzarn::metaltest::Near;
using libzarn::metaltest::Rgba;
using libzarn::metaltest::SFrame;
using ktvtest::CRecordingFilter;
using ktvtest::CRenderProbe;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
const Rgba kRed = {255, 0, 0, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};

CKtvVariant RenderDef(std::initializer_list<std::pair<const char*, CKtvVariant>> entries)
{
    CKtvVariant map;
    map.Reset(CKtvVariant::Type::MAP);
    for (const auto& [key, value] : entries)
        map.AddToMap(key, value);
    return map;
}

CKtvVariant RenderList(std::initializer_list<CKtvVariant> items)
{
    CKtvVariant list;
    list.Reset(CKtvVariant::Type::VECTOR);
    for (const CKtvVariant& item : items)
        list.AddToVector(item);
    return list;
}

// Where a colour shows in a frame: the bounding box of its pixels and how many there are.
struct SCoverage {
    TRect<int> bounds;
    int count = 0;
};

SCoverage CoverageOf(const SFrame& frame, const Rgba& colour)
{
    SCoverage c;
    c.bounds = TRect<int>(frame.width, frame.height, 0, 0);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (!Near(frame.At(x, y), colour, 1))
                continue;
            ++c.count;
            c.bounds.left = std::min(c.bounds.left, x);
            c.bounds.top = std::min(c.bounds.top, y);
            c.bounds.right = std::max(c.bounds.right, x + 1);
            c.bounds.bottom = std::max(c.bounds.bottom, y + 1);
        }
    }
    return c;
}

// The colour fills exactly the rectangle (an empty rectangle: the colour is nowhere).
::testing::AssertionResult FillsExactly(const SFrame& frame, const Rgba& colour, const TRect<int>& rect)
{
    const SCoverage c = CoverageOf(frame, colour);
    const int area = std::max(rect.right - rect.left, 0) * std::max(rect.bottom - rect.top, 0);
    if (area == 0 && c.count == 0)
        return ::testing::AssertionSuccess();
    if (c.count == area && c.bounds == rect)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << c.count << " pixels in (" << c.bounds.left << ", " << c.bounds.top << ")-("
                                         << c.bounds.right << ", " << c.bounds.bottom << "), expected " << area
                                         << " in (" << rect.left << ", " << rect.top << ")-(" << rect.right << ", "
                                         << rect.bottom << ")";
}

class DisplayObjectRenderTest : public MetalDriverTest {
protected:
    void SetUp() override
    {
        MetalDriverTest::SetUp();
        if (HasFatalFailure())
            return;
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        m_spStage = std::make_shared<CStage>(&m_window);
    }
    void TearDown() override
    {
        m_spStage.reset();
        m_upSupport.reset();
    }

    // One frame as the window draws it: the stage rendered between the frame's start and its last flush.
    SFrame Frame()
    {
        EXPECT_TRUE(m_driver.BeginScene(false, false, false));
        m_upSupport->StartRender();
        m_spStage->Lock();
        m_spStage->Render(m_upSupport.get(), 1.0f);
        m_spStage->Unlock();
        EXPECT_EQ(m_upSupport->GetClipStackDepth(), 0u) << "every clip pushed was popped";
        EXPECT_EQ(m_upSupport->GetStencilStackDepth(), 0u) << "every mask pushed was popped";
        m_upSupport->FinishQuadBatch();
        return EndFrame();
    }

    std::shared_ptr<CRenderProbe> Add(std::shared_ptr<CRenderProbe> child, IDisplayObject* parent = nullptr)
    {
        (parent ? parent : m_spStage.get())->AddChild(child, false);
        return child;
    }

    // A texture whose left half passes a stencil test (alpha 255) and right half does not (alpha 0).
    std::shared_ptr<ITexture> LeftHalfMask()
    {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                for (uint8_t byte : {uint8_t(255), uint8_t(255), uint8_t(255), uint8_t(x < 2 ? 255 : 0)})
                    rgba.push_back(byte);
            }
        }
        auto texture = m_shared.AddTexture(rgba.data(), 4u, 4u, libzarn::ECF_A8R8G8B8, false, false, false, false);
        EXPECT_TRUE(texture);
        return texture;
    }

    std::unique_ptr<CRenderSupport> m_upSupport;
    std::shared_ptr<CStage> m_spStage;
};

TEST_F(DisplayObjectRenderTest, AlphaMultipliesDownTheTree)
{
    Add(CRenderProbe::Make(0, 0, kWidth, kHeight, 0xFF000000));
    auto group = Add(CRenderProbe::Make(0, 0, 32, 32));
    group->SetAlpha(0.5f);
    auto half = Add(CRenderProbe::Make(0, 0, 16, 16, 0xFFFFFFFF), group.get());
    half->SetAlpha(0.5f);
    Add(CRenderProbe::Make(16, 0, 16, 16, 0xFFFFFFFF), group.get());

    const SFrame frame = Frame();
    EXPECT_FLOAT_EQ(group->m_fBeforeChildrenAlpha, 0.5f);
    EXPECT_FLOAT_EQ(half->m_fBeforeChildrenAlpha, 0.25f);
    EXPECT_FLOAT_EQ(half->m_fAfterChildrenAlpha, 0.25f);
    // White at 0.25 and at 0.5 over opaque black (alpha blended as the colour: a·a + 1·(1 − a)).
    EXPECT_TRUE(Near(frame.At(4, 4), {64, 64, 64, 207}, 2));
    EXPECT_TRUE(Near(frame.At(20, 4), {128, 128, 128, 191}, 2));
    EXPECT_TRUE(Near(frame.At(40, 4), {0, 0, 0, 255}, 0));
}

TEST_F(DisplayObjectRenderTest, ChildrenAreSortedByZOrderBeforeEachDraw)
{
    auto group = Add(CRenderProbe::Make(0, 0, 32, 32));
    auto red = CRenderProbe::Make(8, 8, 16, 16, 0xFFFF0000);
    auto green = CRenderProbe::Make(8, 8, 16, 16, 0xFF00FF00);
    auto blue = CRenderProbe::Make(8, 8, 16, 16, 0xFF0000FF);
    group->AddChild(red, 2, false);
    group->AddChild(green, 0, false);
    group->AddChild(blue, 1, false);
    // The stage sorts its own children the same way.
    auto over = CRenderProbe::Make(40, 8, 8, 8, 0xFF0000FF);
    auto under = CRenderProbe::Make(40, 8, 8, 8, 0xFFFF0000);
    m_spStage->AddChild(over, 5, false);
    m_spStage->AddChild(under, -1, false);

    SFrame frame = Frame();
    EXPECT_TRUE(Near(frame.At(12, 12), kRed, 0)) << "the highest z-order is drawn last";
    EXPECT_TRUE(Near(frame.At(44, 12), kBlue, 0));
    EXPECT_EQ(group->GetChildAt(0), green);
    EXPECT_EQ(group->GetChildAt(2), red);

    green->SetLocalZOrder(3);
    under->SetLocalZOrder(6);
    frame = Frame();
    EXPECT_TRUE(Near(frame.At(12, 12), kGreen, 0)) << "a changed z-order takes effect at the next frame";
    EXPECT_TRUE(Near(frame.At(44, 12), kRed, 0));
}

TEST_F(DisplayObjectRenderTest, ClipRectanglesAndAreasCutTheSubtree)
{
    struct SCase {
        const char* name;
        CKtvVariant definition;
        TRect<int> expected;  // drawable pixels covered by the clipped content; empty: nothing
        float scale;
        std::optional<TRect<int>> outerClip;  // a clipping parent around the object, in the parent's pixels
    };
    // The clipped object sits at (2, 4) with the size 60 x 40; its content covers far more than the drawable.
    const auto none = std::nullopt;
    const SCase cases[] = {
        {"no clip", RenderDef({}), {0, 0, kWidth, kHeight}, 1.0f, none},
        {"own bounds", RenderDef({{"clip", true}}), {2, 4, 62, 44}, 1.0f, none},
        {"own bounds less an area of 10 %",
         RenderDef({{"clip", true}, {"cliprectarea", RenderList({0.1f, 0.1f, 0.1f, 0.1f})}}), {8, 8, 56, 40}, 1.0f, none},
        {"x, y, w, h", RenderDef({{"clip", RenderList({10, 10, 20, 8})}}), {12, 14, 32, 22}, 1.0f, none},
        {"w, h", RenderDef({{"clip", RenderList({30, 20})}}), {2, 4, 32, 24}, 1.0f, none},
        {"rectangle less an area",
         RenderDef({{"clip", RenderList({4, 4, 40, 30})}, {"cliprectarea", RenderList({0.25f, 0.0f, 0.25f, 0.5f})}}), {16, 8, 36, 23},
         1.0f, none},
        {"crossing insets hide everything",
         RenderDef({{"clip", true}, {"cliprectarea", RenderList({0.6f, 0.0f, 0.5f, 0.0f})}}), {}, 1.0f, none},
        {"a rectangle too narrow to push hides everything", RenderDef({{"clip", RenderList({0, 0, 1, 40})}}), {}, 1.0f, none},
        {"the clip follows the object's scale", RenderDef({{"clip", RenderList({0, 0, 10, 5})}}), {2, 4, 22, 14}, 2.0f, none},
        {"nested clips intersect", RenderDef({{"clip", RenderList({10, 10, 20, 8})}}), {12, 14, 20, 20}, 1.0f,
         TRect<int>(0, 0, 20, 20)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_spStage->RemoveChildren(0, -1, false);
        IDisplayObject* parent = m_spStage.get();
        if (c.outerClip) {
            auto outer = Add(CRenderProbe::Make(0, 0, kWidth, kHeight));
            outer->SetClipRect(*c.outerClip);
            parent = outer.get();
        }
        auto clipped = Add(CRenderProbe::Make(2, 4, 60, 40), parent);
        clipped->SetPropertiesAsVariant(c.definition);
        clipped->SetScale(c.scale);
        Add(CRenderProbe::Make(-10, -10, 200, 200, 0xFFFF0000), clipped.get());
        const SFrame frame = Frame();
        EXPECT_TRUE(FillsExactly(frame, kRed, c.expected));
    }
}

TEST_F(DisplayObjectRenderTest, AnEmptyClipRectangleRemovesClipping)
{
    auto clipped = Add(CRenderProbe::Make(0, 0, 32, 32));
    Add(CRenderProbe::Make(0, 0, kWidth, kHeight, 0xFFFF0000), clipped.get());
    clipped->SetClipRect(TRect<int>(4, 4, 20, 12));
    EXPECT_TRUE(FillsExactly(Frame(), kRed, {4, 4, 20, 12}));
    clipped->SetClipRect(TRect<int>(7, 7, 7, 7));
    EXPECT_TRUE(FillsExactly(Frame(), kRed, {0, 0, kWidth, kHeight}));
}

TEST_F(DisplayObjectRenderTest, AStencilMaskShowsTheSubtreeOnlyWhereTheMaskPasses)
{
    auto masked = Add(CRenderProbe::Make(8, 8, 32, 32));
    masked->SetMaskTexture(LeftHalfMask());
    Add(CRenderProbe::Make(-8, -8, kWidth, kHeight, 0xFF00FF00), masked.get());
    // Drawn after the masked object: no mask applies any more.
    Add(CRenderProbe::Make(0, 40, kWidth, 8, 0xFF0000FF));

    SFrame frame = Frame();
    EXPECT_TRUE(FillsExactly(frame, kGreen, {8, 8, 24, 40}));
    EXPECT_TRUE(FillsExactly(frame, kBlue, {0, 40, kWidth, kHeight}));

    // The mask is written in the object's coordinates, so it moves and scales with it; a mask written after a
    // clear of the stencil (reference 0, then its own) gives the same picture.
    masked->SetPos(16, 0);
    masked->SetScaleY(0.5f);
    masked->SetClearStencilBufferBeforeRender(true);
    masked->SetStencilReferenceValue(7);
    frame = Frame();
    EXPECT_TRUE(FillsExactly(frame, kGreen, {16, 0, 32, 16}));
}

TEST_F(DisplayObjectRenderTest, TheObjectFillSetsTheDestinationAlphaAfterTheChildren)
{
    Add(CRenderProbe::Make(0, 0, kWidth, kHeight, 0xFFFF0000));
    auto filled = Add(CRenderProbe::Make(8, 8, 16, 16));
    filled->SetObjectFill(0x40000000);
    // Drawn before the fill, so the fill's alpha wins over the child's too.
    Add(CRenderProbe::Make(0, 0, 8, 8, 0xFF00FF00), filled.get());
    // A clipped object draws no fill.
    auto clipped = Add(CRenderProbe::Make(32, 8, 16, 16));
    clipped->SetObjectFill(0x40000000);
    clipped->SetClipRect(TRect<int>(0, 0, 16, 16));

    const SFrame frame = Frame();
    EXPECT_TRUE(Near(frame.At(9, 9), {0, 255, 0, 64}, 1)) << "the colour stays, the alpha is the fill's";
    EXPECT_TRUE(Near(frame.At(20, 20), {255, 0, 0, 64}, 1));
    EXPECT_TRUE(Near(frame.At(23, 23), {255, 0, 0, 64}, 1));
    EXPECT_TRUE(Near(frame.At(24, 23), kRed, 0));
    EXPECT_TRUE(Near(frame.At(7, 8), kRed, 0));
    EXPECT_TRUE(Near(frame.At(40, 16), kRed, 0)) << "no fill under a clip";
    const TKtvString<char>& program = filled->ObjectFillProgram();
    EXPECT_TRUE(program == libzarn::LIBZARNELO_SHADER_NAME_QUAD2D || program == libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D)
        << program;
}

// A leaf with nothing to wrap takes a short pass; it must draw and hand its hooks exactly what the full pass does,
// among leaves that do need the full pass (a clip, a mask, a fill) and under parents that clip, mask and fade.
TEST_F(DisplayObjectRenderTest, TheShortPassOfALeafDrawsWhatTheFullPassDraws)
{
    Add(CRenderProbe::Make(0, 0, kWidth, kHeight, 0xFF202020));
    auto faded = Add(CRenderProbe::Make(2, 2, 40, 30));
    faded->SetAlpha(0.6f);
    std::vector<std::shared_ptr<CRenderProbe>> leaves;
    leaves.push_back(Add(CRenderProbe::Make(0, 0, 20, 12, 0xFFFF0000), faded.get()));
    leaves.push_back(Add(CRenderProbe::Make(10, 6, 20, 12, 0x8000FF00), faded.get()));
    leaves.back()->SetLocalZOrder(-1);
    auto clipping = Add(CRenderProbe::Make(30, 10, 30, 30));
    clipping->SetClipRect(TRect<int>(2, 2, 20, 20));
    leaves.push_back(Add(CRenderProbe::Make(-4, -4, 40, 40, 0xFF0000FF), clipping.get()));
    auto masked = Add(CRenderProbe::Make(4, 30, 24, 16));
    masked->SetMaskTexture(LeftHalfMask());
    leaves.push_back(Add(CRenderProbe::Make(0, 0, 24, 16, 0xFFFFFF00), masked.get()));
    // Leaves that keep the full pass: a clipped one, a masked one, a filled one.
    auto clippedLeaf = Add(CRenderProbe::Make(44, 2, 16, 6, 0xFF00FFFF));
    clippedLeaf->SetClipToOwnBounds(true);
    leaves.push_back(clippedLeaf);
    auto maskedLeaf = Add(CRenderProbe::Make(44, 10, 8, 8, 0xFFFF00FF));
    maskedLeaf->SetMaskTexture(LeftHalfMask());
    leaves.push_back(maskedLeaf);
    auto filledLeaf = Add(CRenderProbe::Make(52, 10, 8, 8, 0xFFFFFFFF));
    filledLeaf->SetObjectFill(0x40000000);
    leaves.push_back(filledLeaf);

    auto drawWith = [&](bool bFullOnly, std::vector<float>& hookAlphas) {
        CDisplayObject::SetFullRenderPassOnly(bFullOnly);
        const SFrame frame = Frame();
        CDisplayObject::SetFullRenderPassOnly(false);
        for (const auto& leaf : leaves) {
            hookAlphas.push_back(leaf->m_fBeforeChildrenAlpha);
            hookAlphas.push_back(leaf->m_fAfterChildrenAlpha);
        }
        return frame;
    };
    std::vector<float> fullAlphas, shortAlphas;
    const SFrame full = drawWith(true, fullAlphas);
    const SFrame shortPass = drawWith(false, shortAlphas);
    ASSERT_EQ(full.rgba.size(), size_t(kWidth) * kHeight * 4);
    EXPECT_TRUE(full.rgba == shortPass.rgba) << "the short pass changed the picture";
    EXPECT_EQ(fullAlphas, shortAlphas);
    EXPECT_TRUE(Near(full.At(5, 5), {166, 13, 13, 194}, 3)) << "the faded red leaf is drawn at all";
}

// ---- the pass without a driver: what it visits ------------------------------------------------------------------

TEST(DisplayObjectRenderPass, ChildrenWithoutAVisibleAreaAreSkippedTogetherWithTheirFilters)
{
    struct SCase {
        const char* name;
        std::function<void(CRenderProbe&)> change;
        bool drawn;
    };
    const SCase cases[] = {
        {"visible", [](CRenderProbe&) {}, true},
        {"hidden", [](CRenderProbe& o) { o.SetVisible(false); }, false},
        {"alpha 0", [](CRenderProbe& o) { o.SetAlpha(0.0f); }, false},
        {"scale x 0", [](CRenderProbe& o) { o.SetScaleX(0.0f); }, false},
        {"scale y 0", [](CRenderProbe& o) { o.SetScaleY(0.0f); }, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRenderSupport support(nullptr);
        auto parent = CRenderProbe::Make(0, 0, 10, 10);
        parent->SetAlpha(0.5f);
        auto plain = CRenderProbe::Make(0, 0, 10, 10);
        auto filtered = CRenderProbe::Make(0, 0, 10, 10);
        auto grandchild = CRenderProbe::Make(0, 0, 10, 10);
        plain->AddChild(grandchild, false);
        auto filter = std::make_shared<CRecordingFilter>();
        filtered->SetFilter(filter);
        parent->AddChild(plain, false);
        parent->AddChild(filtered, false);
        c.change(*plain);
        c.change(*filtered);

        parent->Render(&support, 0.5f);
        EXPECT_EQ(plain->m_nRenders, c.drawn ? 1 : 0);
        EXPECT_EQ(grandchild->m_nRenders, c.drawn ? 1 : 0) << "a skipped child's subtree is not visited";
        EXPECT_EQ(filtered->m_nRenders, 0) << "a filtered child is drawn by its filter";
        ASSERT_EQ(filter->m_vecObjects.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_EQ(filter->m_vecObjects[0], filtered.get());
            EXPECT_FLOAT_EQ(filter->m_fLastAlpha, 0.25f);
        }
    }
}

TEST(DisplayObjectRenderPass, ChildrenRemovedWhileThePassRunsAreNotDrawn)
{
    CRenderSupport support(nullptr);
    auto parent = CRenderProbe::Make(0, 0, 10, 10);
    auto first = CRenderProbe::Make(0, 0, 10, 10);
    auto second = CRenderProbe::Make(0, 0, 10, 10);
    parent->AddChild(first, false);
    parent->AddChild(second, false);
    // The first child removes itself and its sibling from inside its drawing; the pass goes on over empty slots.
    struct CRemover : CRenderProbe {
        std::function<void()> onRender;
        void Render(CRenderSupport* s, float a) override
        {
            onRender();
            CRenderProbe::Render(s, a);
        }
    };
    auto remover = std::make_shared<CRemover>();
    remover->onRender = [&] { parent->RemoveChildren(0, -1, false); };
    parent->AddChildAt(remover, 0, false);
    parent->Render(&support, 1.0f);
    EXPECT_EQ(remover->m_nRenders, 1);
    EXPECT_EQ(first->m_nRenders, 0);
    EXPECT_EQ(second->m_nRenders, 0);
    EXPECT_EQ(parent->GetChildrenCount(), 0);
}

} // namespace
