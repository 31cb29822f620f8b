/*
 * Turns a filter kind and its parameter map into a configured filter. Blur, glow and drop shadow
 * read their parameters here, with a default for a missing one, and go to CBlurFilter, while
 * "glow2" and "quadglow" receive the map as it is. Settings common to the kinds are applied
 * afterwards to whichever filter came back.
 */
#include "framework/filters/CFragmentFilterFactory.h"

#include "framework/filters/CBlurFilter.h"
#include "framework/filters/CGlow2Filter.h"
#include "framework/filters/CQuadGlowFilter.h"
#include "framework/filters/FilterDefinitionValues.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

namespace {

using namespace filterdefs;

// Glow and drop shadow take a white glow unless told otherwise (the colour's alpha byte is not used).
constexpr uint32_t DEFAULT_GLOW_COLOR = 0x00FFFFFFu;
constexpr float DEFAULT_DROP_SHADOW_DISTANCE = 4.0f;
// Read even when "offset" is given, but passed on only together with a distance.
constexpr float DEFAULT_DROP_SHADOW_ANGLE = 45.0f;

std::shared_ptr<IFragmentFilter> CreateBlur(const CKtvVariant* data)
{
    return CBlurFilter::CreateBlurFilter(ReadFloat(data, "x", 1.0f), ReadFloat(data, "y", 1.0f),
                                         ReadFloat(data, "res", 1.0f));
}

std::shared_ptr<IFragmentFilter> CreateGlow(const CKtvVariant* data)
{
    return CBlurFilter::CreateGlowFilter(ReadColor(data, "color", DEFAULT_GLOW_COLOR), ReadFloat(data, "alpha", 1.0f),
                                         ReadFloat(data, "blur", 1.0f), ReadFloat(data, "res", 0.5f));
}

std::shared_ptr<IFragmentFilter> CreateDropShadow(const CKtvVariant* data)
{
    const float blur = ReadFloat(data, "blur", 1.0f);
    const float resolution = ReadFloat(data, "res", 0.5f);
    const float alpha = ReadFloat(data, "alpha", 1.0f);
    const SColor color = ReadColor(data, "color", DEFAULT_GLOW_COLOR);
    const float angle = ReadFloat(data, "angle", DEFAULT_DROP_SHADOW_ANGLE);
    std::shared_ptr<IFragmentFilter> filter;
    // An "offset" wins over "distance" and "angle", which are then ignored.
    if (const CKtvVariant* offset = Find(data, "offset")) {
        filter = CBlurFilter::CreateDropShadowFilter(*offset, color, alpha, blur, resolution);
    } else {
        // The distance goes on as a variant instead of being read as a float, so CBlurFilter sees
        // the type the definition used.
        const CKtvVariant* distance = Find(data, "distance");
        filter = CBlurFilter::CreateDropShadowFilter(distance ? *distance : CKtvVariant(DEFAULT_DROP_SHADOW_DISTANCE),
                                                     angle, color, alpha, blur, resolution);
    }
    if (filter) {
        // A missing or non-scalar minimum leaves the value the filter was created with.
        if (const CKtvVariant* minimum = Find(data, "minPxOffset"); minimum && IsScalar(*minimum))
            filter->SetMinPxOffsetInLayoutMode(minimum->AsFloat());
    }
    return filter;
}

} // namespace

std::shared_ptr<IFragmentFilter> CFragmentFilterFactory::CreateFromDefinition(const TKtvString<char>& kind,
                                                                              const CKtvVariant* data)
{
    std::shared_ptr<IFragmentFilter> filter;
    if (kind == "blur")
        filter = CreateBlur(data);
    else if (kind == "glow")
        filter = CreateGlow(data);
    else if (kind == "dropshadow")
        filter = CreateDropShadow(data);
    else if (kind == "glow2")
        filter = CGlow2Filter::CreateGlow2Filter(data);
    else if (kind == "quadglow")
        filter = CQuadGlowFilter::CreateQuadGlowFilter(data);
    // An unknown kind ends here empty, and a known kind without data ends here with its defaults;
    // the lookups below need both pointers.
    if (!filter || !data)
        return filter;
    if (const CKtvVariant* program = Find(data, "gpuProgramFilterResult"); program && IsString(*program))
        filter->SetFilterResultGPUProgram(program->AsString());
    // Without the key the filter keeps its own setting, so an absent entry does not mean false.
    if (const CKtvVariant* cacheAllowed = Find(data, "cacheAllowed"); cacheAllowed && IsScalar(*cacheAllowed))
        filter->SetUseCacheAllowed(cacheAllowed->AsBool());
    return filter;
}

} // namespace libzarn
