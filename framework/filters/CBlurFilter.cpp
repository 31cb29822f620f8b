/*
 * Turns two blur amounts into a series of one-axis shader passes and sets up each of them. The
 * factories build the filter and, for glows and shadows, add a tint, a place under the object and
 * an offset. The constructor and the setters go through UpdateMarginsAndPasses, which derives the
 * pass count and the margins. For each pass Activate works out weights and offsets in member
 * arrays and uploads them, and Deactivate ends the pass. The state is guarded by m_mutex, which
 * must be recursive because methods that hold it call others that lock it again.
 */
#include "framework/filters/CBlurFilter.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/filters/FilterDefinitionValues.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

namespace {

// Replaces the horizontal amount when both amounts are 0, so that at least one pass remains.
constexpr float MINIMUM_BLUR = 0.001f;
// Added to an axis's pass count before the division by the resolution, so even an axis without
// passes gets a margin: (0 + 3) / 1 = 3.
constexpr float MARGIN_TAPS = 3.0f;
constexpr float PI = 3.14159265358979f;

// Each unit of blur costs a full pass every frame: amounts beyond this would stall drawing for nothing visible.
constexpr float MAXIMUM_BLUR = 64.0f;

// A blur amount as the filter uses it: negative values and NaN count as 0.
float BlurAmount(float value)
{
    // The comparison is false for NaN, which therefore becomes 0 without reaching std::min; 100
    // and infinity both become 64.
    return value > 0.0f ? std::min(value, MAXIMUM_BLUR) : 0.0f;
}

// A failed allocation of the filter gives an empty pointer, not an exception, so callers must test
// the result before they use it.
std::shared_ptr<CBlurFilter> MakeFilter(float xBlur, float yBlur, float resolution)
{
    CBlurFilter* filter = new (std::nothrow) CBlurFilter(xBlur, yBlur, resolution);
    return std::shared_ptr<CBlurFilter>(filter);
}

std::shared_ptr<CBlurFilter> MakeGlow(const SColor& color, float alpha, float blur, float resolution)
{
    std::shared_ptr<CBlurFilter> filter = MakeFilter(blur, blur, resolution);
    if (filter) {
        // In this mode Render draws the filtered result first and the object over it.
        filter->SetMode(IFragmentFilter::FRAGMENT_FILTER_MODE_BELOW);
        filter->SetUniformColor(true, color, alpha);
    }
    return filter;
}

// One offset component from a definition value: pixels from a number; unit and factor from a layout dimension
// text (its pixel count also becomes the offset when the unit is plain pixels).
void ReadOffset(const CKtvVariant& value, float scale, float& offset, int& unit, float& factor)
{
    // A number leaves unit and factor as they were. A text in a stage unit leaves the offset as it
    // was, and RecalculateStageSizeRelatedParameters fills it in from the factor at render time. A
    // value of any other type changes nothing.
    if (filterdefs::IsNumber(value)) {
        offset = value.AsFloat() * scale;
    } else if (filterdefs::IsString(value)) {
        const filterdefs::SDimension dimension = filterdefs::ParseDimension(value);
        unit = dimension.unit;
        factor = dimension.value * scale;
        if (unit == CFragmentFilter::UNIT_PIXELS)
            offset = factor;
    }
}

} // namespace

std::shared_ptr<IFragmentFilter> CBlurFilter::CreateBlurFilter(float xBlur, float yBlur, float resolution)
{
    return MakeFilter(xBlur, yBlur, resolution);
}

std::shared_ptr<IFragmentFilter> CBlurFilter::CreateGlowFilter(const SColor& color, float alpha, float blur,
                                                               float resolution)
{
    return MakeGlow(color, alpha, blur, resolution);
}

std::shared_ptr<IFragmentFilter> CBlurFilter::CreateDropShadowFilter(const CKtvVariant& offset, const SColor& color,
                                                                     float alpha, float blur, float resolution)
{
    // Must come before the two VectorAt calls, which read elements 0 and 1.
    if (offset.GetType() != CKtvVariant::Type::VECTOR || offset.GetSize() < 2)
        return {};
    std::shared_ptr<CBlurFilter> filter = MakeGlow(color, alpha, blur, resolution);
    if (filter) {
        std::lock_guard lock(filter->m_mutex);
        ReadOffset(*offset.VectorAt(0), 1.0f, filter->m_fXOffset, filter->m_nXOffsetUnit, filter->m_fXOffsetFactor);
        ReadOffset(*offset.VectorAt(1), 1.0f, filter->m_fYOffset, filter->m_nYOffsetUnit, filter->m_fYOffsetFactor);
    }
    return filter;
}

std::shared_ptr<IFragmentFilter> CBlurFilter::CreateDropShadowFilter(const CKtvVariant& distance, float angle,
                                                                     const SColor& color, float alpha, float blur,
                                                                     float resolution)
{
    std::shared_ptr<CBlurFilter> filter = MakeGlow(color, alpha, blur, resolution);
    if (filter) {
        // Splits the distance into components: 10 at 45 degrees gives about 7.07 on both axes, 10
        // at 90 degrees about 0 and 10. A text gives both axes the same unit, so a distance
        // relative to the stage width is measured by the width on y as well.
        const float radians = angle * DEGREES_TO_RADIANS;
        std::lock_guard lock(filter->m_mutex);
        ReadOffset(distance, std::cos(radians), filter->m_fXOffset, filter->m_nXOffsetUnit,
                   filter->m_fXOffsetFactor);
        ReadOffset(distance, std::sin(radians), filter->m_fYOffset, filter->m_nYOffsetUnit,
                   filter->m_fYOffsetFactor);
    }
    return filter;
}

// The pass count of 1 is only a starting value that the body replaces. A virtual call made during
// construction reaches this class's UpdateMarginsAndPasses, not an override in a derived class.
CBlurFilter::CBlurFilter(float xBlur, float yBlur, float resolution)
    : CFragmentFilter(1, resolution), m_fXBlur(BlurAmount(xBlur)), m_fYBlur(BlurAmount(yBlur))
{
    UpdateMarginsAndPasses();
}

CBlurFilter::~CBlurFilter() = default;

float CBlurFilter::GetXBlur() const
{
    std::lock_guard lock(m_mutex);
    return m_fXBlur;
}

float CBlurFilter::GetYBlur() const
{
    std::lock_guard lock(m_mutex);
    return m_fYBlur;
}

// An existing cached result is not touched here; it keeps the old blur until CreateCache or
// ClearCache drops it.
void CBlurFilter::SetXBlur(float blur)
{
    std::lock_guard lock(m_mutex);
    m_fXBlur = BlurAmount(blur);
    UpdateMarginsAndPasses();
}

void CBlurFilter::SetYBlur(float blur)
{
    std::lock_guard lock(m_mutex);
    m_fYBlur = BlurAmount(blur);
    UpdateMarginsAndPasses();
}

// Both amounts change under one lock, so a render on another thread cannot combine a new x with an
// old y.
void CBlurFilter::SetBlur(float xBlur, float yBlur)
{
    std::lock_guard lock(m_mutex);
    m_fXBlur = BlurAmount(xBlur);
    m_fYBlur = BlurAmount(yBlur);
    UpdateMarginsAndPasses();
}

void CBlurFilter::UpdateMarginsAndPasses()
{
    std::lock_guard lock(m_mutex);
    // The replacement is stored, so GetXBlur then reports 0.001. Its single pass has a sigma of
    // 0.002, for which the neighbours' weights underflow to 0 and the centre gets weight 1, so
    // nothing is smeared.
    if (m_fXBlur == 0.0f && m_fYBlur == 0.0f)
        m_fXBlur = MINIMUM_BLUR;
    // Amounts of 2.5 and 1 give 3 + 1 = 4 passes; at resolution 2 the margins are (3 + 3) / 2 = 3
    // and (1 + 3) / 2 = 2. Margins set earlier through SetXMargin or SetYMargin are overwritten.
    const float xPasses = std::ceil(m_fXBlur);
    const float yPasses = std::ceil(m_fYBlur);
    m_nPassCount = static_cast<int>(xPasses + yPasses);
    m_fXMargin = (xPasses + MARGIN_TAPS) / m_fResolution;
    m_fYMargin = (yPasses + MARGIN_TAPS) / m_fResolution;
}

void CBlurFilter::ComputePassParameters(float blurStrength, float strength, float texelStep, bool bHorizontal,
                                        float (&weights)[4], float (&offsets)[4])
{
    // The strength must be above 0, otherwise q is 0 and the division below gives NaN.
    // UpdateParameters keeps to this for every pass below the pass count.
    const float sigma = blurStrength * strength;
    const float q = 2.0f * sigma * sigma;
    float g[5];
    for (int k = 0; k < 5; ++k)
        g[k] = std::exp(-static_cast<float>(k * k) / q);
    const float n = 1.0f / std::sqrt(q * PI);
    // Texels 1 to 4 count twice, once for each side of the centre. The factor n cancels out in the
    // weights, which makes centre + 2 x (inner + outer) equal 1: with sigma 2 they are about
    // 0.204, 0.304 and 0.094.
    const float total = n * (g[0] + 2.0f * (g[1] + g[2] + g[3] + g[4]));
    weights[0] = n * g[0] / total;
    weights[1] = n * (g[1] + g[2]) / total;
    weights[2] = n * (g[3] + g[4]) / total;
    weights[3] = 0.0f;
    // A pair whose weights vanish (a very narrow blur) is not sampled at all: its offset stays 0.
    const float inner = g[1] + g[2] > 0.0f ? texelStep * (g[1] + 2.0f * g[2]) * total / (g[1] + g[2]) : 0.0f;
    const float outer = g[3] + g[4] > 0.0f ? texelStep * (3.0f * g[3] + 4.0f * g[4]) * total / (g[3] + g[4]) : 0.0f;
    // The components of the other axis stay 0, so a pass samples along one line only.
    if (bHorizontal) {
        offsets[0] = inner;
        offsets[1] = 0.0f;
        offsets[2] = outer;
        offsets[3] = 0.0f;
    } else {
        offsets[0] = 0.0f;
        offsets[1] = inner;
        offsets[2] = 0.0f;
        offsets[3] = outer;
    }
}

void CBlurFilter::UpdateParameters(int pass, int width, int height)
{
    std::lock_guard lock(m_mutex);
    // With amounts 2.5 and 1, passes 0, 1 and 2 are horizontal with strengths 1, 1 and 0.5, and
    // pass 3 is vertical with strength 1. The rounding up must match UpdateMarginsAndPasses, or
    // passes would land on the wrong axis.
    const int xPasses = static_cast<int>(std::ceil(m_fXBlur));
    const bool bHorizontal = pass < xPasses;
    const float strength = bHorizontal ? std::min(m_fXBlur - static_cast<float>(pass), 1.0f)
                                       : std::min(m_fYBlur - static_cast<float>(pass - xPasses), 1.0f);
    const int extent = bHorizontal ? width : height;
    // An empty source gives a step of 0, so all taps fall on the centre instead of dividing by
    // zero.
    const float texelStep = extent > 0 ? 1.0f / static_cast<float>(extent) : 0.0f;
    ComputePassParameters(m_fBlurStrength, strength, texelStep, bHorizontal, m_afWeights, m_afOffsets);
}

void CBlurFilter::UpdateParameters(int pass, const TSize<int>& size)
{
    UpdateParameters(pass, size.width, size.height);
}

void CBlurFilter::GetPassParameters(float (&weights)[4], float (&offsets)[4]) const
{
    // One lock covers both copies, so the weights and offsets belong to the same pass; before the
    // first pass they are all 0.
    std::lock_guard lock(m_mutex);
    std::copy_n(m_afWeights, 4, weights);
    std::copy_n(m_afOffsets, 4, offsets);
}

void CBlurFilter::CreatePrograms()
{
    std::lock_guard lock(m_mutex);
    // Looked up once and then kept as a raw pointer that this class does not delete. Without a
    // driver nothing is stored, and Activate then does nothing.
    if (!m_pBlurProgram && GetDriver())
        m_pBlurProgram = GetDriver()->GetGPUProgram(BLURFILTER_GPU_PROGRAM);
}

void CBlurFilter::Activate(int pass, CRenderSupport* support, ITexture* source)
{
    std::lock_guard lock(m_mutex);
    if (!m_pBlurProgram || !source || !source->IsValid())
        return;
    // Must run before the uniforms are set, since it fills the two arrays they are read from.
    UpdateParameters(pass, source->GetOriginalSize());
    BeginPass(support, m_pBlurProgram, source);
    m_pBlurProgram->SetUniform4fvArrayPointer("u_weights", 1, m_afWeights);
    m_pBlurProgram->SetUniform4fvArrayPointer("u_offsets", 1, m_afOffsets);
    m_pBlurProgram->Commit();
}

void CBlurFilter::Deactivate(int, CRenderSupport* support, ITexture*)
{
    std::lock_guard lock(m_mutex);
    if (m_pBlurProgram)
        EndPass(support, m_pBlurProgram);
}

} // namespace libzarn
