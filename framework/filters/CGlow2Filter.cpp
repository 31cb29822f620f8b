/*
 * Draws a coloured glow from the object's image, by default after blurring that image horizontally
 * and vertically. The factory method fills in the parameters from a definition; sizes given
 * relative to the stage stay unresolved until RecalculateStageSizeRelatedParameters supplies one.
 * CreatePrograms must have found the programs before Activate can set up a pass, and Deactivate
 * undoes that setup after the draw. The setters and the render calls share the base's recursive
 * mutex, so the filter can be reconfigured from another thread between renders.
 */
#include "framework/filters/CGlow2Filter.h"

#include <new>

#include "framework/render/IGPUProgram.h"
#include "framework/stage/IStage.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/filters/CBlurFilter.h"
#include "framework/filters/FilterDefinitionValues.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

namespace {

constexpr float DEFAULT_MARGIN = 2.0f;
// What a stage-relative glow size becomes with a factor of 0, and the smallest magnitude it takes.
constexpr float MINIMUM_GLOW_SIZE = 0.5f;

} // namespace

// A null or empty map gives a filter with its defaults; the result is empty when the allocation
// fails.
std::shared_ptr<IFragmentFilter> CGlow2Filter::CreateGlow2Filter(const CKtvVariant* data)
{
    std::shared_ptr<CGlow2Filter> filter(new (std::nothrow) CGlow2Filter());
    if (!filter || !data || data->GetSize() == 0)
        return filter;
    using namespace filterdefs;
    CGlow2Filter& f = *filter;
    // Colour comes before alpha because SetGlowColor also applies the colour's own alpha. A
    // separate "alpha" then replaces that value and is not multiplied with it.
    if (Find(data, "glowColor"))
        f.SetGlowColor(ReadColor(data, "glowColor", SColor(0xFFFFFFFFu)));
    if (const CKtvVariant* alpha = Find(data, "alpha"); alpha && IsScalar(*alpha))
        f.SetGlowAlpha(alpha->AsFloat());
    std::lock_guard lock(f.m_mutex);
    f.m_fGlowThreshold = ReadFloat(data, "glowThreshold", f.m_fGlowThreshold);
    f.m_fGlowIntensity = ReadFloat(data, "glowIntensity", f.m_fGlowIntensity);
    if (const CKtvVariant* size = Find(data, "glowSize")) {
        // A number is taken as pixels. A string may carry a unit: pixels take effect at once,
        // while for other units the unit and factor are stored and the present size stays until a
        // stage is known.
        if (IsNumber(*size)) {
            f.m_fGlowSize = size->AsFloat();
        } else if (IsString(*size)) {
            const SDimension dimension = ParseDimension(*size);
            f.m_nGlowSizeUnit = dimension.unit;
            f.m_fGlowSizeFactor = dimension.value;
            if (dimension.unit == UNIT_PIXELS)
                f.m_fGlowSize = dimension.value;
        }
    }
    // One distance sets both margins, which widen the bounds so that the glow has room outside the
    // object.
    if (const CKtvVariant* distance = Find(data, "distance")) {
        if (IsNumber(*distance)) {
            f.m_fXMargin = f.m_fYMargin = distance->AsFloat();
        } else if (IsString(*distance)) {
            const SDimension dimension = ParseDimension(*distance);
            f.m_nXMarginUnit = f.m_nYMarginUnit = dimension.unit;
            f.m_fXMarginFactor = f.m_fYMarginFactor = dimension.value;
            if (dimension.unit == UNIT_PIXELS)
                f.m_fXMargin = f.m_fYMargin = dimension.value;
        }
    }
    if (const CKtvVariant* preBlur = Find(data, "preBlur"); preBlur && IsScalar(*preBlur))
        f.SetPreBlur(preBlur->AsBool());
    return filter;
}

// The base starts with one pass at full resolution; SetPreBlur then raises the count to three.
CGlow2Filter::CGlow2Filter() : CFragmentFilter(1, 1.0f)
{
    SetUniformColor(false, SColor(0xFFFFFFFFu), 1.0f);
    m_fXMargin = DEFAULT_MARGIN;
    m_fYMargin = DEFAULT_MARGIN;
    SetPreBlur(true);
}

CGlow2Filter::~CGlow2Filter() = default;

void CGlow2Filter::SetGlowColor(const SColor& color)
{
    std::lock_guard lock(m_mutex);
    m_afGlowColor[0] = color.GetRedF();
    m_afGlowColor[1] = color.GetGreenF();
    m_afGlowColor[2] = color.GetBlueF();
    m_afGlowColor[3] = color.GetAlphaF();
    // Discards an alpha set earlier, so a caller who wants a different one must set it after the
    // colour.
    SetGlowAlpha(m_afGlowColor[3]);
}

void CGlow2Filter::SetGlowAlpha(float alpha)
{
    std::lock_guard lock(m_mutex);
    // Scales the stored colour and not the previous result, so repeated calls do not add up: a red
    // of 0.8 with alpha 0.5 gives 0.4 however often it is set. The fourth component stays 1, as
    // alpha is already contained in the other three.
    for (int i = 0; i < 3; ++i)
        m_afGlowColorUniform[i] = m_afGlowColor[i] * alpha;
    m_afGlowColorUniform[3] = 1.0f;
}

void CGlow2Filter::SetPreBlur(bool preBlur)
{
    std::lock_guard lock(m_mutex);
    m_bPreBlur = preBlur;
    // Three passes are a horizontal blur, a vertical blur and the glow; a single pass is the glow
    // alone. The count also decides whether UpdatePassTextures keeps one texture or two.
    m_nPassCount = preBlur ? 3 : 1;
    m_eMode = FRAGMENT_FILTER_MODE_BELOW;
}

void CGlow2Filter::UpdateParameters(int pass, const TSize<int>& size)
{
    std::lock_guard lock(m_mutex);
    const bool bHorizontal = pass == 0;
    const int extent = bHorizontal ? size.width : size.height;
    // One texel in texture coordinates along the blur direction: 0.005 for a width of 200. An
    // empty extent gives 0 and avoids the division.
    const float texelStep = extent > 0 ? 1.0f / static_cast<float>(extent) : 0.0f;
    CBlurFilter::ComputePassParameters(m_fBlurStrength, 1.0f, texelStep, bHorizontal, m_afBlurWeights,
                                       m_afBlurOffsets);
}

void CGlow2Filter::CreatePrograms()
{
    std::lock_guard lock(m_mutex);
    if (!GetDriver())
        return;
    // Looked up once and then kept; a program that was not found is asked for again at the next
    // call.
    if (!m_pGlowProgram)
        m_pGlowProgram = GetDriver()->GetGPUProgram(GLOW2FILTER_GPU_PROGRAM);
    if (!m_pBlurProgram)
        m_pBlurProgram = GetDriver()->GetGPUProgram(CBlurFilter::BLURFILTER_GPU_PROGRAM);
}

void CGlow2Filter::Activate(int pass, CRenderSupport* support, ITexture* source)
{
    std::lock_guard lock(m_mutex);
    const bool bBlurPass = IsBlurPass(pass);
    IGPUProgram* program = bBlurPass ? m_pBlurProgram : m_pGlowProgram;
    // Without a program or a usable source nothing is bound and no constant is set.
    if (!program || !source || !source->IsValid())
        return;
    const TSize<int>& size = source->GetOriginalSize();
    // Comes before the constants, because they are set on the program that this call makes
    // current; Commit follows once they are complete.
    BeginPass(support, program, source);
    if (bBlurPass) {
        UpdateParameters(pass, size);
        program->SetUniform4fvArrayPointer("u_weights", 1, m_afBlurWeights);
        program->SetUniform4fvArrayPointer("u_offsets", 1, m_afBlurOffsets);
    } else {
        // The size is that of the pass texture, which already includes the filter's resolution,
        // and not that of the object.
        m_afTextureSize[0] = static_cast<float>(size.width);
        m_afTextureSize[1] = static_cast<float>(size.height);
        program->SetUniform2fvArrayPointer("u_TextureSize", 1, m_afTextureSize);
        program->SetUniform4fvArrayPointer("u_vfGlowColor", 1, m_afGlowColorUniform);
        program->SetUniform1f("u_fGlowSize", m_fGlowSize);
        program->SetUniform1f("u_fGlowIntensity", m_fGlowIntensity);
        program->SetUniform1f("u_fGlowThreshold", m_fGlowThreshold);
    }
    program->Commit();
}

void CGlow2Filter::Deactivate(int pass, CRenderSupport* support, ITexture*)
{
    std::lock_guard lock(m_mutex);
    // Chooses by the same test as Activate, so the program cancelled is the one made current for
    // this pass.
    if (IGPUProgram* program = IsBlurPass(pass) ? m_pBlurProgram : m_pGlowProgram)
        EndPass(support, program);
}

bool CGlow2Filter::HasStageSizeRelatedParameter() const
{
    std::lock_guard lock(m_mutex);
    return CFragmentFilter::HasStageSizeRelatedParameter() || m_nGlowSizeUnit != UNIT_PIXELS;
}

void CGlow2Filter::RecalculateStageSizeRelatedParameters(IStage* stage)
{
    if (!stage)
        return;
    std::lock_guard lock(m_mutex);
    CFragmentFilter::RecalculateStageSizeRelatedParameters(stage);
    // A size in pixels does not depend on the stage, so it stays as set.
    if (m_nGlowSizeUnit == UNIT_PIXELS)
        return;
    // For a stage 1000 wide and a factor of 0.01 of its width the size is 10. A factor of 0 gives
    // 0.5, and one of 0.0002 gives 0.2, which the limit raises to 0.5. Starting from the stored
    // factor lets this run again after each stage change without accumulating.
    const float size = ResolveStageRelative(m_nGlowSizeUnit, m_fGlowSizeFactor, m_fGlowSize, MINIMUM_GLOW_SIZE,
                                            StageReferenceSize(stage));
    m_fGlowSize = LimitStageRelative(size, MINIMUM_GLOW_SIZE);
}

void CGlow2Filter::GetGlowColorUniform(float (&color)[4]) const
{
    // Locked for the whole copy, so the four components come from the same SetGlowAlpha call.
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < 4; ++i)
        color[i] = m_afGlowColorUniform[i];
}

float CGlow2Filter::GetGlowSize() const
{
    std::lock_guard lock(m_mutex);
    // For a stage-relative size this is the value from the latest recalculation, not the factor.
    return m_fGlowSize;
}

float CGlow2Filter::GetGlowThreshold() const
{
    std::lock_guard lock(m_mutex);
    return m_fGlowThreshold;
}

float CGlow2Filter::GetGlowIntensity() const
{
    std::lock_guard lock(m_mutex);
    return m_fGlowIntensity;
}

bool CGlow2Filter::GetPreBlur() const
{
    std::lock_guard lock(m_mutex);
    return m_bPreBlur;
}

} // namespace libzarn
