// Filters made from the "filter" and "filter_data" of display-object definitions: the kind picks the class, the
// parameters their defaults, and the keys every kind shares.

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "framework/filters/CBlurFilter.h"
#include "framework/filters/CFragmentFilterFactory.h"
#include "framework/filters/CGlow2Filter.h"
#include "framework/filters/CQuadGlowFilter.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

namespace {

// Stands for the "filter_data" part of a definition, with the values typed as a definition may
// hold them.
CKtvVariant FilterMap(std::initializer_list<std::pair<const char*, CKtvVariant>> entries)
{
    CKtvVariant map;
    for (const auto& [key, value] : entries)
        map.AddToMap(key, value);
    return map;
}

// Used for "offset" values, where the order is x and then y, and for a value of the wrong type.
CKtvVariant FilterList(std::initializer_list<CKtvVariant> values)
{
    CKtvVariant list;
    for (const CKtvVariant& value : values)
        list.AddToVector(value);
    return list;
}

// Leaving out the data passes null, which asks for the defaults. The result is null when no filter
// can be made.
std::shared_ptr<IFragmentFilter> Make(const char* kind, const CKtvVariant* data = nullptr)
{
    return CFragmentFilterFactory::CreateFromDefinition(kind, data);
}

TEST(FragmentFilterFactory, KindsAndTheirDefaults)
{
    // A default drop shadow has a distance of 4 at 45 degrees, so both offsets are 4 * 0.7071,
    // about 2.828.
    const float diagonal = 4.0f * std::cos(45.0f * CBlurFilter::DEGREES_TO_RADIANS);
    struct SCase {
        const char* kind;
        std::function<bool(IFragmentFilter&)> isExpected;
    };
    // Gives null for another class. The predicates test it first, so a wrong class fails the check
    // before anything is read through the pointer.
    auto blur = [](IFragmentFilter& f) { return dynamic_cast<CBlurFilter*>(&f); };
    const SCase cases[] = {
        {"blur",
         [&](IFragmentFilter& f) {
             return blur(f) && blur(f)->GetXBlur() == 1.0f && blur(f)->GetYBlur() == 1.0f &&
                    f.GetResolution() == 1.0f && f.GetMode() == IFragmentFilter::FRAGMENT_FILTER_MODE_REPLACE;
         }},
        {"glow",
         [&](IFragmentFilter& f) {
             // Glow and blur share one class and differ in their settings: half resolution and
             // drawing below the object. Without an offset the glow stays centred, which sets it
             // apart from a drop shadow.
             return blur(f) && blur(f)->GetXBlur() == 1.0f && f.GetResolution() == 0.5f &&
                    f.GetMode() == IFragmentFilter::FRAGMENT_FILTER_MODE_BELOW && f.GetXOffset() == 0.0f;
         }},
        {"dropshadow",
         [&](IFragmentFilter& f) {
             return blur(f) && f.GetResolution() == 0.5f && std::fabs(f.GetXOffset() - diagonal) < 1e-4f &&
                    std::fabs(f.GetYOffset() - diagonal) < 1e-4f;
         }},
        {"glow2", [](IFragmentFilter& f) { return dynamic_cast<CGlow2Filter*>(&f) && f.GetMode() == 0; }},
        {"quadglow", [](IFragmentFilter& f) { return dynamic_cast<CQuadGlowFilter*>(&f) != nullptr; }},
    };
    for (const SCase& c : cases) {
        std::shared_ptr<IFragmentFilter> spFilter = Make(c.kind);
        // The next line dereferences the filter, so a missing one has to end the test here.
        ASSERT_TRUE(spFilter) << c.kind;
        EXPECT_TRUE(c.isExpected(*spFilter)) << c.kind;
        EXPECT_TRUE(spFilter->IsAllowedUseCache()) << c.kind;
    }
    // Kinds are matched exactly, including case, and an unknown one gives null instead of some
    // default filter.
    for (const char* kind : {"", "Blur", "shadow", "glow3"})
        EXPECT_FALSE(Make(kind)) << kind;
}

TEST(FragmentFilterFactory, ParametersFromTheData)
{
    // The three values are a whole number, a text and a fraction, and each must be read as a
    // float.
    const CKtvVariant blurData = FilterMap({{"x", CKtvVariant(2)}, {"y", CKtvVariant("3")}, {"res", CKtvVariant(0.5f)}});
    auto spBlur = std::dynamic_pointer_cast<CBlurFilter>(Make("blur", &blurData));
    ASSERT_TRUE(spBlur);
    EXPECT_FLOAT_EQ(spBlur->GetXBlur(), 2.0f);
    EXPECT_FLOAT_EQ(spBlur->GetYBlur(), 3.0f) << "a text gives the number it begins with";
    EXPECT_FLOAT_EQ(spBlur->GetResolution(), 0.5f);

    // A value of the wrong type does not reject the filter. Only that parameter falls back, here
    // to a blur of 1.
    const CKtvVariant listValued = FilterMap({{"x", FilterList({CKtvVariant(5)})}});
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<CBlurFilter>(Make("blur", &listValued))->GetXBlur(), 1.0f)
        << "a list is no number: the default stays";

    // A glow has a single "blur" key that sets both axes, where a blur filter reads "x" and "y"
    // separately.
    const CKtvVariant glowData = FilterMap({{"blur", CKtvVariant(3)}, {"res", CKtvVariant(1)}});
    auto spGlow = std::dynamic_pointer_cast<CBlurFilter>(Make("glow", &glowData));
    EXPECT_FLOAT_EQ(spGlow->GetXBlur(), 3.0f);
    EXPECT_FLOAT_EQ(spGlow->GetYBlur(), 3.0f);

    // Both keys are present to show which is used: the distance of 10 at the default 45 degrees
    // would give about 7.07 on each axis instead of 3 and 4.
    const CKtvVariant offsetData = FilterMap({{"offset", FilterList({CKtvVariant(3), CKtvVariant(4)})},
                                        {"distance", CKtvVariant(10)}, {"minPxOffset", CKtvVariant(2)}});
    auto spOffset = Make("dropshadow", &offsetData);
    EXPECT_FLOAT_EQ(spOffset->GetXOffset(), 3.0f) << "an offset wins over a distance";
    EXPECT_FLOAT_EQ(spOffset->GetYOffset(), 4.0f);
    EXPECT_FLOAT_EQ(spOffset->GetMinPxOffsetInLayoutMode(), 2.0f);

    // An angle of 0 must count as given and not as missing. With the default of 45 degrees the x
    // offset would be 7.07 and not 10.
    const CKtvVariant distanceData = FilterMap({{"distance", CKtvVariant(10)}, {"angle", CKtvVariant(0)}});
    auto spDistance = Make("dropshadow", &distanceData);
    EXPECT_FLOAT_EQ(spDistance->GetXOffset(), 10.0f);
    EXPECT_NEAR(spDistance->GetYOffset(), 0.0f, 1e-5f);

    // A malformed offset does not fall back to the default distance, so callers have to be ready
    // for null.
    const CKtvVariant badOffset = FilterMap({{"offset", FilterList({CKtvVariant(3)})}});
    EXPECT_FALSE(Make("dropshadow", &badOffset)) << "a one-element offset makes no filter";

    // The data reaches the kind's own class: without the pre-blur only the glow pass remains of
    // the usual three.
    const CKtvVariant glow2Data = FilterMap({{"preBlur", CKtvVariant(false)}});
    EXPECT_EQ(std::dynamic_pointer_cast<CFragmentFilter>(Make("glow2", &glow2Data))->GetPassCount(), 1);
    const CKtvVariant quadData = FilterMap({{"glowDistance", CKtvVariant(5)}});
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<CQuadGlowFilter>(Make("quadglow", &quadData))->GetGlowDistance(), 5.0f);
}

TEST(FragmentFilterFactory, KeysEveryKindShares)
{
    // The same map goes to every kind, so keys that a kind does not read must not stop it from
    // being made.
    const CKtvVariant data = FilterMap({{"cacheAllowed", CKtvVariant(false)},
                                  {"gpuProgramFilterResult", CKtvVariant("ShaderQuad2D")},
                                  {"minPxOffset", CKtvVariant(3)}});
    for (const char* kind : {"blur", "glow", "dropshadow", "glow2", "quadglow"}) {
        std::shared_ptr<IFragmentFilter> spFilter = Make(kind, &data);
        ASSERT_TRUE(spFilter) << kind;
        EXPECT_FALSE(spFilter->IsAllowedUseCache()) << kind;
        const bool bDropShadow = std::string(kind) == "dropshadow";
        // Comparing two booleans checks both directions: a drop shadow must have the 3, and the
        // other kinds must keep a different value.
        EXPECT_EQ(spFilter->GetMinPxOffsetInLayoutMode() == 3.0f, bDropShadow) << "only a drop shadow reads it";
    }
}

} // namespace

} // namespace libzarn
