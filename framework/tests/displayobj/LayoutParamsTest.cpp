// Layout parameters and measureSpecs: the layout dimension grammar as a table, viewport-relative margins and
// minimum sizes resolved against a stage, the resolution of sizes against measureSpecs, the measure and layout
// passes skipping work they need not do, and layout requests climbing the tree.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>

#include "framework/app/CDevice.h"
#include "framework/stage/CStage.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/layouts/CGravity.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "shared/variant/CKtvVariant.h"

using libzarn::CDisplayObject;
using libzarn::CGravity;
using libzarn::CLayoutParams;
using libzarn::CMeasureConstraint;
using libzarn::TSize;

namespace {

// Counts the measure and layout hooks.
class CLayoutProbe : public CDisplayObject {
public:
    static std::shared_ptr<CLayoutProbe> Make() { return std::make_shared<CLayoutProbe>(); }

    void OnMeasure(int widthSpec, int heightSpec) override
    {
        // The hooks count and then pass on to the base class, so the object measures and lays out
        // as usual.
        ++m_nMeasures;
        CDisplayObject::OnMeasure(widthSpec, heightSpec);
    }
    void OnLayout(bool changed, int left, int top, int right, int bottom) override
    {
        ++m_nLayouts;
        m_bLastChanged = changed;
        CDisplayObject::OnLayout(changed, left, top, right, bottom);
    }
    void RequestLayout() override
    {
        // Counts calls, not requests that took effect. A request climbing from a child arrives
        // here as well, which is how a test sees whether the walk reached an ancestor.
        ++m_nLayoutRequests;
        CDisplayObject::RequestLayout();
    }

    int m_nMeasures = 0;
    int m_nLayouts = 0;
    int m_nLayoutRequests = 0;
    bool m_bLastChanged = false;
};

CKtvVariant LayoutDef(std::initializer_list<std::pair<const char*, CKtvVariant>> entries)
{
    CKtvVariant map;
    // Set explicitly, so that an empty entry list still gives a map.
    map.Reset(CKtvVariant::Type::MAP);
    for (const auto& [key, value] : entries)
        map.AddToMap(key, value);
    return map;
}

CKtvVariant LayoutList(std::initializer_list<CKtvVariant> items)
{
    CKtvVariant list;
    list.Reset(CKtvVariant::Type::VECTOR);
    for (const CKtvVariant& item : items)
        list.AddToVector(item);
    return list;
}

// The size and the mode share one int, the mode in the top bits. A bare number such as 100
// therefore carries no mode and limits nothing.
constexpr int AtMost(int size)
{
    return CMeasureConstraint::Make(size, CMeasureConstraint::AT_MOST);
}

constexpr int Exactly(int size)
{
    return CMeasureConstraint::Make(size, CMeasureConstraint::EXACTLY);
}

// ---- layout dimensions ----------------------------------------------------------------------------------------

struct SDimensionCase {
    // The index selects what the value is for: 0 width, 1 height, 2 all four margins at once, and
    // from 3 on the single margins, such as 3 left, 4 top and 6 bottom. Others are ignored.
    const char* name;
    CKtvVariant value;
    int index;
    std::function<void(const CLayoutParams&)> check;
};

void ExpectAllMargins(const CLayoutParams& p, int mode, float value)
{
    for (int m : {p.m_nMarginModeLeft, p.m_nMarginModeTop, p.m_nMarginModeRight, p.m_nMarginModeBottom})
        EXPECT_EQ(m, mode);
    for (float v : {p.m_fMarginValueLeft, p.m_fMarginValueTop, p.m_fMarginValueRight, p.m_fMarginValueBottom})
        EXPECT_FLOAT_EQ(v, value);
}

TEST(LayoutParams, DimensionGrammar)
{
    // Worked out from the real screen, so the test holds at any DPI. At 96 DPI, 10dp is 10 * 96 /
    // 72 = 13.33, cut to 13.
    const int dips = static_cast<int>(
        10.0f * (static_cast<float>(libzarn::CDevice::GetInstance()->GetMainScreenDPI()) / 72.0f));
    const SDimensionCase cases[] = {
        {"number as width", CKtvVariant(100), 0, [](const CLayoutParams& p) { EXPECT_EQ(p.m_nWidth, 100); }},
        {"match_parent", CKtvVariant("match_parent"), 0,
         [](const CLayoutParams& p) { EXPECT_EQ(p.m_nWidth, CLayoutParams::MATCH_PARENT); }},
        {"wrap_content height", CKtvVariant("wrap_content"), 1,
         [](const CLayoutParams& p) { EXPECT_EQ(p.m_nHeight, CLayoutParams::WRAP_CONTENT); }},
        {"match_parent as a margin is ignored", CKtvVariant("match_parent"), 3,
         [](const CLayoutParams& p) { EXPECT_EQ(p.m_nMarginLeft, 0); }},
        {"percent width", CKtvVariant("50%"), 0,
         [](const CLayoutParams& p) {
             // A relative size is stored in two parts: a marker in the integer field and the
             // share, 0.5 for "50%", in the fraction field.
             EXPECT_EQ(p.m_nWidth, CLayoutParams::FRACTION_OF_PARENT);
             EXPECT_FLOAT_EQ(p.m_fWidthFraction, 0.5f);
         }},
        {"negative percent width", CKtvVariant("-20%"), 0,
         [](const CLayoutParams& p) {
             // A negative width is raised to 0, whereas margins may be negative and stop only at
             // -1.0, as the next case shows.
             EXPECT_EQ(p.m_nWidth, CLayoutParams::FRACTION_OF_PARENT);
             EXPECT_FLOAT_EQ(p.m_fWidthFraction, 0.0f);
         }},
        {"percent margins stop at -100", CKtvVariant("-150%"), 2,
         [](const CLayoutParams& p) {
             ExpectAllMargins(p, CLayoutParams::MARGIN_PERCENT_OF_PARENT, -1.0f);
             EXPECT_FALSE(p.m_bRelativeMarginsChanged);
         }},
        {"percent single margin marks the change", CKtvVariant("10%"), 3,
         [](const CLayoutParams& p) {
             EXPECT_EQ(p.m_nMarginModeLeft, CLayoutParams::MARGIN_PERCENT_OF_PARENT);
             EXPECT_FLOAT_EQ(p.m_fMarginValueLeft, 0.1f);
             EXPECT_EQ(p.m_nMarginModeTop, CLayoutParams::MARGIN_PIXELS);
             // The mark tells that relative margins have yet to be worked out; GetLayoutParams
             // clears it once the object is on a stage.
             EXPECT_TRUE(p.m_bRelativeMarginsChanged);
         }},
        {"viewport width as height", CKtvVariant("10vw"), 1,
         [](const CLayoutParams& p) {
             EXPECT_EQ(p.m_nHeight, CLayoutParams::FRACTION_OF_VIEWPORT_WIDTH);
             EXPECT_FLOAT_EQ(p.m_fHeightFraction, 0.1f);
         }},
        {"viewport width margins mark the change", CKtvVariant("10vw"), 2,
         [](const CLayoutParams& p) {
             ExpectAllMargins(p, CLayoutParams::MARGIN_VIEWPORT_WIDTH, 0.1f);
             EXPECT_TRUE(p.m_bRelativeMarginsChanged);
         }},
        {"viewport height margins do not", CKtvVariant("5vh"), 2,
         [](const CLayoutParams& p) {
             ExpectAllMargins(p, CLayoutParams::MARGIN_VIEWPORT_HEIGHT, 0.05f);
             EXPECT_FALSE(p.m_bRelativeMarginsChanged);
         }},
        {"viewport height bottom margin does", CKtvVariant("5vh"), 6,
         [](const CLayoutParams& p) {
             EXPECT_EQ(p.m_nMarginModeBottom, CLayoutParams::MARGIN_VIEWPORT_HEIGHT);
             EXPECT_TRUE(p.m_bRelativeMarginsChanged);
         }},
        {"pixel string top margin", CKtvVariant("12px"), 4,
         [](const CLayoutParams& p) {
             // A pixel margin is stored twice, as the integer used for layout and as the float
             // value that goes with the mode.
             EXPECT_EQ(p.m_nMarginModeTop, CLayoutParams::MARGIN_PIXELS);
             EXPECT_EQ(p.m_nMarginTop, 12);
             EXPECT_FLOAT_EQ(p.m_fMarginValueTop, 12.0f);
         }},
        {"number as all margins", CKtvVariant(7), 2,
         [](const CLayoutParams& p) {
             ExpectAllMargins(p, CLayoutParams::MARGIN_PIXELS, 7.0f);
             EXPECT_EQ(p.m_nMarginRight, 7);
         }},
        {"dp width", CKtvVariant("10dp"), 0, [dips](const CLayoutParams& p) { EXPECT_EQ(p.m_nWidth, dips); }},
        {"index above 6", CKtvVariant(9), 7,
         [](const CLayoutParams& p) { EXPECT_FALSE(p.IsChanged(CLayoutParams())); }},
        {"negative index", CKtvVariant(9), -1,
         [](const CLayoutParams& p) { EXPECT_FALSE(p.IsChanged(CLayoutParams())); }},
        {"a list is no dimension", LayoutList({1, 2}), 0,
         [](const CLayoutParams& p) { EXPECT_FALSE(p.IsChanged(CLayoutParams())); }},
        {"huge percentages stay finite", CKtvVariant("1e400%"), 0,
         [](const CLayoutParams& p) { EXPECT_TRUE(std::isfinite(p.m_fWidthFraction)); }},
    };
    for (const SDimensionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from defaults, so rows whose input must be ignored can simply compare
        // the result with a fresh CLayoutParams.
        CLayoutParams params;
        CDisplayObject::ParseLayoutDimensionValueFromDef(c.value, &params, c.index);
        c.check(params);
    }
    // A null target must be tolerated; there is no result to check beyond returning.
    CDisplayObject::ParseLayoutDimensionValueFromDef(CKtvVariant(1), nullptr, 0);
}

TEST(LayoutParams, ChangesIgnoreTheRelativeMarginMarkAndCountNaN)
{
    CLayoutParams a;
    CLayoutParams b;
    b.m_bRelativeMarginsChanged = true;
    EXPECT_FALSE(a.IsChanged(b));
    b.m_fWeight = std::numeric_limits<float>::quiet_NaN();
    // Both sides now hold NaN, and NaN is unequal even to itself, so the two count as different
    // although the weight was copied.
    a.m_fWeight = b.m_fWeight;
    EXPECT_TRUE(a.IsChanged(b));

    CLayoutParams c;
    c.m_bRelativeMarginsChanged = true;
    c = b;
    EXPECT_TRUE(c.m_bRelativeMarginsChanged) << "assignment leaves the mark of the target";
    EXPECT_TRUE(std::isnan(c.m_fWeight));
}

// ---- viewport-relative values ---------------------------------------------------------------------------------

class LayoutParamsOnStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Round numbers for the cases below: 10vw is 100, 5vh is 30 and 50vh is 300.
        m_spStage->SetSize(1000, 600);
        m_spStage->AddChild(m_spObject, false);
    }
    void TearDown() override { m_spObject->RemoveFromParent(false); }

    std::shared_ptr<libzarn::CStage> m_spStage = std::make_shared<libzarn::CStage>(nullptr);
    std::shared_ptr<CLayoutProbe> m_spObject = CLayoutProbe::Make();
};

TEST_F(LayoutParamsOnStage, ViewportMarginsBecomePixelsWhenTheParametersAreRead)
{
    // Setting the properties stores fractions only. The read below turns them into pixels, 0.1 *
    // 1000 = 100 and 0.05 * 600 = 30, because the viewport is known only through the stage.
    m_spObject->SetPropertiesAsVariant(LayoutDef({{"layout_marginLeft", "10vw"}, {"layout_marginBottom", "5vh"},
                                            {"layout_marginTop", "10%"}}));
    const CLayoutParams* params = m_spObject->GetLayoutParams();
    EXPECT_EQ(params->m_nMarginLeft, 100);
    EXPECT_EQ(params->m_nMarginBottom, 30);
    EXPECT_EQ(params->m_nMarginTop, 0) << "a percentage of the parent is left to the container";
    EXPECT_FALSE(params->m_bRelativeMarginsChanged);
}

TEST_F(LayoutParamsOnStage, MinimumAndMaximumSizesFollowTheViewport)
{
    m_spObject->SetPropertiesAsVariant(LayoutDef({{"size_min", LayoutList({"10vw", 40})}, {"size_max", LayoutList({"200", "50vh"})}}));
    // Plain numbers count at once, but the viewport parts still stand at their open limits, 0 for
    // the minimum and the largest int for the maximum.
    EXPECT_EQ(m_spObject->GetMinimumSize(), TSize<int>(0, 40));
    EXPECT_EQ(m_spObject->GetMaximumSize(), TSize<int>(200, 0x7FFFFFFF));
    // Called for its side effect: reading the parameters also resolves the sizes, so 10vw becomes
    // 100 and 50vh becomes 300.
    m_spObject->GetLayoutParams();
    EXPECT_EQ(m_spObject->GetMinimumSize(), TSize<int>(100, 40));
    EXPECT_EQ(m_spObject->GetMaximumSize(), TSize<int>(200, 300));
}

TEST_F(LayoutParamsOnStage, TheDesignedSizeReplacesTheStageSize)
{
    m_spStage->SetLayoutDesignedSize(800, 600);
    m_spStage->SetLayoutDesignedAspectRatio(800.0f / 600.0f);
    const TSize<int> design = m_spStage->GetLayoutDesignedSizeCalculated();
    // With a width of 0 the expected margin would be 0 as well and the comparison below would
    // prove nothing.
    ASSERT_GT(design.width, 0);
    m_spObject->SetPropertiesAsVariant(LayoutDef({{"layout_marginRight", "10vw"}}));
    // The expected value comes from the calculated design width, not from the 800 passed in, and
    // is cut to an int rather than rounded.
    EXPECT_EQ(m_spObject->GetLayoutParams()->m_nMarginRight, static_cast<int>(design.width * 0.1f));
}

TEST_F(LayoutParamsOnStage, ExtremeFractionsSaturateInsteadOfOverflowing)
{
    // These products lie far outside the int range, where a plain cast from float is undefined in
    // C++. They have to be clamped first, so the margin ends at INT_MAX.
    m_spObject->SetPropertiesAsVariant(LayoutDef({{"layout_margin", "1e30vw"}, {"size_min", LayoutList({"-1e30vw", "1e30vh"})}}));
    // Comes after the shorthand so that it replaces only the top margin. NaN has no integer value
    // and ends up as 0.
    m_spObject->SetPropertyValue("layout_marginTop", CKtvVariant(std::numeric_limits<double>::quiet_NaN()));
    const CLayoutParams* params = m_spObject->GetLayoutParams();
    EXPECT_EQ(params->m_nMarginLeft, INT_MAX);
    EXPECT_EQ(params->m_nMarginTop, 0);
    EXPECT_EQ(m_spObject->GetMinimumHeight(), INT_MAX);
}

// ---- measureSpecs ---------------------------------------------------------------------------------------------

TEST(LayoutParams, ResolveSizeAndState)
{
    struct SCase {
        int size, measureSpec, childState, expected;
    };
    // A size of 120 under a limit of 100 gives 100 (0x64) plus the bit 0x01000000, which says that
    // more was wanted. Exactly(100) gives 100 without it. With no mode, or with both top bits set,
    // the limit is ignored. In the last row the child's 0x55 is masked off and only its state bit
    // joins 80 (0x50).
    const SCase cases[] = {
        {120, AtMost(100), 0, 0x01000064},
        {80, AtMost(100), 0, 80},
        {120, Exactly(100), 0, 100},
        {120, 100, 0, 120},
        {120, static_cast<int>(0xC0000000u) | 100, 0, 120},
        {80, AtMost(100), static_cast<int>(0x01000000u) | 0x55, 0x01000050},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CDisplayObject::ResolveSizeAndState(c.size, c.measureSpec, c.childState), c.expected)
            << std::hex << c.size << " " << c.measureSpec;
}

TEST(LayoutParams, ResolveAdjustedSize)
{
    struct SCase {
        int desired, maximum, measureSpec, expected;
    };
    // Under AtMost the smallest of the three numbers wins, so 150, 120 and 100 give 100. With no
    // mode only the maximum applies. Exactly(300) overrides even the maximum, and with both top
    // bits set the desired 150 comes back unchanged.
    const SCase cases[] = {
        {150, 120, AtMost(100), 100},
        {150, 120, 0, 120},
        {150, 120, static_cast<int>(0xC0000000u), 150},
        {150, 120, Exactly(300), 300},
        {50, 120, AtMost(100), 50},
    };
    auto object = CLayoutProbe::Make();
    for (const SCase& c : cases)
        EXPECT_EQ(object->ResolveAdjustedSize(c.desired, c.maximum, c.measureSpec), c.expected) << c.measureSpec;
}

TEST(LayoutParams, MeasuredSizeKeepsItsStateBits)
{
    auto object = CLayoutProbe::Make();
    // The low 24 bits are the size, 0x64 = 100 and 0x32 = 50, and the top byte is the state. The
    // combined state keeps the width's bits in place and moves the height's down by 16, which
    // gives 0x01000100.
    object->SetMeasuredDimension(0x01000064, 0x01000032);
    EXPECT_EQ(object->GetMeasuredWidth(), 100);
    EXPECT_EQ(object->GetMeasuredHeight(), 50);
    EXPECT_EQ(object->GetMeasuredState(), 0x01000100);
}

TEST(LayoutParams, MeasureRunsOnlyForNewConstraintsOrARequestedLayout)
{
    auto object = CLayoutProbe::Make();
    object->Measure(Exactly(100), Exactly(50));
    object->Measure(Exactly(100), Exactly(50));
    EXPECT_EQ(object->m_nMeasures, 1);
    // The size is still 50 and only the mode differs, which is enough to measure again.
    object->Measure(Exactly(100), AtMost(50));
    EXPECT_EQ(object->m_nMeasures, 2);
    // The layout ends the pass and clears the request flag. The specs below repeat the last ones,
    // so the third measure can only come from the new RequestLayout.
    object->Layout(0, 0, 100, 50);
    object->RequestLayout();
    object->Measure(Exactly(100), AtMost(50));
    EXPECT_EQ(object->m_nMeasures, 3);
}

TEST(LayoutParams, LayoutSkipsAnUnchangedUnmeasuredRectangle)
{
    auto object = CLayoutProbe::Make();
    object->Layout(10, 20, 110, 70);
    EXPECT_EQ(object->m_nLayouts, 1);
    EXPECT_TRUE(object->m_bLastChanged);
    // Layout takes edges, not a size: 110 - 10 = 100 wide and 70 - 20 = 50 high.
    EXPECT_EQ(object->GetSize(), TSize<int>(100, 50));

    object->Layout(10, 20, 110, 70);
    EXPECT_EQ(object->m_nLayouts, 1);

    // Measuring again makes the next layout run although the rectangle is the same. The hook is
    // then told that nothing changed, and the request flag is cleared.
    object->ReMeasure();
    object->Layout(10, 20, 110, 70);
    EXPECT_EQ(object->m_nLayouts, 2);
    EXPECT_FALSE(object->m_bLastChanged);
    EXPECT_FALSE(object->IsLayoutRequested());
}

TEST(LayoutParams, EqualParametersRequestNoLayout)
{
    auto object = CLayoutProbe::Make();
    // A copy of the current values, so setting it back is no change and must not cost a layout
    // pass.
    CLayoutParams params(*object->GetLayoutParams());
    object->SetLayoutParams(params);
    EXPECT_EQ(object->m_nLayoutRequests, 0);
    params.m_nGravity = CGravity::CENTER;
    object->SetLayoutParams(params);
    EXPECT_EQ(object->m_nLayoutRequests, 1);
    EXPECT_EQ(object->GetLayoutParams()->m_nGravity, CGravity::CENTER);

    // The word stands for the gravity already set above, so the count stays at 1.
    object->SetPropertiesAsVariant(LayoutDef({{"layout_gravity", "center"}}));
    EXPECT_EQ(object->m_nLayoutRequests, 1) << "a definition that changes nothing requests nothing";
}

TEST(LayoutParams, RequestsClimbToTheFirstMarkedAncestor)
{
    auto root = CLayoutProbe::Make();
    auto middle = CLayoutProbe::Make();
    auto leaf = CLayoutProbe::Make();
    root->AddChild(middle, false);
    middle->AddChild(leaf, false);

    leaf->RequestLayout();
    EXPECT_TRUE(middle->IsLayoutRequested());
    EXPECT_TRUE(root->IsLayoutRequested());

    // The middle object is still marked from the leaf's request, so its ancestors have been told
    // already. Both the added sibling and its own request must stop there.
    root->m_nLayoutRequests = 0;
    auto sibling = CLayoutProbe::Make();
    middle->AddChild(sibling, false);
    sibling->RequestLayout();
    EXPECT_EQ(root->m_nLayoutRequests, 0) << "the walk stops at the marked middle object";

    // All three flags are cleared after requests are disabled, so a flag seen at the end could
    // only come from the leaf's last call, which has to be dropped without reaching the parent.
    leaf->DisableLayoutRequests(true);
    root->ResetLayoutRequestFlags();
    middle->ResetLayoutRequestFlags();
    leaf->ResetLayoutRequestFlags();
    leaf->RequestLayout();
    EXPECT_FALSE(leaf->IsLayoutRequested());
    EXPECT_FALSE(middle->IsLayoutRequested());
}

TEST(LayoutParams, GravityWords)
{
    struct SCase {
        const char* text;
        int expected;
    };
    // The bits of the words are joined, the horizontal part in the low hex digit and the vertical
    // in the high one: left is 0x03 and bottom 0x50, together 0x53. Words must match exactly, so
    // blanks around the bar or capitals give 0, while empty pieces as in "|top||" are skipped.
    const SCase cases[] = {
        {"center", 0x11},      {"left|bottom", 0x53}, {"right|center_vertical", 0x15}, {"left | top", 0},
        {"", 0},               {"fill|clip_vertical", 0xF7}, {"LEFT", 0},               {"|top||", 0x30},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CGravity::ParseGravityString(c.text), c.expected) << c.text;
}

} // namespace
