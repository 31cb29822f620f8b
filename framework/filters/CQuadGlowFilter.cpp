/*
 * Builds a one-pass glow filter from a definition map and hands its parameters to the GPU program
 * on each activation. CreatePrograms has to have found the program first; until then Activate sets
 * nothing. The glow colour is held twice, as given and multiplied by alpha, and only the
 * multiplied copy reaches the shader. The glow distance is either plain pixels or a factor of the
 * stage size that a recalculation turns into pixels, and the margins follow it so that the
 * off-screen area has room for the halo.
 */
#include "framework/filters/CQuadGlowFilter.h"

#include <algorithm>
#include <new>

#include "framework/render/IGPUProgram.h"
#include "framework/stage/IStage.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/filters/FilterDefinitionValues.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

namespace {

constexpr float DEFAULT_MARGIN = 2.0f;
// What a stage-relative glow distance becomes with a factor of 0, and the smallest magnitude it takes.
constexpr float MINIMUM_GLOW_DISTANCE = 1.0f;

} // namespace

std::shared_ptr<IFragmentFilter> CQuadGlowFilter::CreateQuadGlowFilter(const CKtvVariant* data)
{
    std::shared_ptr<CQuadGlowFilter> filter(new (std::nothrow) CQuadGlowFilter());
    if (!filter || !data || data->GetSize() == 0)
        return filter;
    using namespace filterdefs;
    CQuadGlowFilter& f = *filter;
    // The colour goes before "alpha" because SetGlowColor also applies the colour's own alpha,
    // which a separate "alpha" then replaces. Red 1.0 with colour alpha 0.5 gives 0.5; an "alpha"
    // of 0.25 after it gives 0.25, not 0.125.
    if (Find(data, "glowColor"))
        f.SetGlowColor(ReadColor(data, "glowColor", SColor(0xFFFFFFFFu)));
    if (const CKtvVariant* alpha = Find(data, "alpha"); alpha && IsScalar(*alpha))
        f.SetGlowAlpha(alpha->AsFloat());
    std::lock_guard lock(f.m_mutex);
    f.m_fGlowThreshold = ReadFloat(data, "glowThreshold", f.m_fGlowThreshold);
    // The clamp keeps the spread distance from exceeding the glow distance: a spread of 1.5 is
    // taken as 1.
    f.m_fGlowSpread = std::clamp(ReadFloat(data, "glowSpread", f.m_fGlowSpread), 0.0f, 1.0f);
    if (const CKtvVariant* distance = Find(data, "glowDistance")) {
        if (IsNumber(*distance)) {
            f.m_fGlowDistance = f.m_fXMargin = f.m_fYMargin = distance->AsFloat();
        } else if (IsString(*distance)) {
            const SDimension dimension = ParseDimension(*distance);
            // Unit and factor are kept for RecalculateStageSizeRelatedParameters. A text such as
            // "10vw" leaves the distance and margins at their defaults until then, while a pixel
            // text takes effect at once.
            f.m_nGlowDistanceUnit = dimension.unit;
            f.m_fGlowDistanceFactor = dimension.value;
            if (dimension.unit == UNIT_PIXELS)
                f.m_fGlowDistance = f.m_fXMargin = f.m_fYMargin = dimension.value;
        }
    }
    return filter;
}

CQuadGlowFilter::CQuadGlowFilter() : CFragmentFilter(1, 1.0f)
{
    SetUniformColor(false, SColor(0xFFFFFFFFu), 1.0f);
    // Equal to the default glow distance of 2, so an unconfigured halo fits the off-screen area.
    m_fXMargin = DEFAULT_MARGIN;
    m_fYMargin = DEFAULT_MARGIN;
}

CQuadGlowFilter::~CQuadGlowFilter() = default;

void CQuadGlowFilter::SetGlowColor(const SColor& color)
{
    std::lock_guard lock(m_mutex);
    m_afGlowColor[0] = color.GetRedF();
    m_afGlowColor[1] = color.GetGreenF();
    m_afGlowColor[2] = color.GetBlueF();
    m_afGlowColor[3] = color.GetAlphaF();
    // Runs after the channels are stored, since it multiplies them. It locks m_mutex again on the
    // same thread, so that mutex has to be recursive.
    SetGlowAlpha(m_afGlowColor[3]);
}

void CQuadGlowFilter::SetGlowAlpha(float alpha)
{
    std::lock_guard lock(m_mutex);
    // Reads the unmultiplied colour, so repeated calls replace one another instead of compounding.
    for (int i = 0; i < 3; ++i)
        m_afGlowColorUniform[i] = m_afGlowColor[i] * alpha;
    m_afGlowColorUniform[3] = 1.0f;
}

void CQuadGlowFilter::CreatePrograms()
{
    std::lock_guard lock(m_mutex);
    // A lookup that found no driver or no program is tried again on the next call; a found program
    // is kept.
    if (!m_pProgram && GetDriver())
        m_pProgram = GetDriver()->GetGPUProgram(QUADGLOWFILTER_GPU_PROGRAM);
}

void CQuadGlowFilter::Activate(int, CRenderSupport* support, ITexture* source)
{
    std::lock_guard lock(m_mutex);
    if (!m_pProgram || !source || !source->IsValid())
        return;
    const TSize<int>& size = source->GetOriginalSize();
    BeginPass(support, m_pProgram, source);
    m_afTextureSize[0] = static_cast<float>(size.width);
    m_afTextureSize[1] = static_cast<float>(size.height);
    m_pProgram->SetUniform2fvArrayPointer("u_TextureSize", 1, m_afTextureSize);
    m_pProgram->SetUniform4fvArrayPointer("u_vfGlowColor", 1, m_afGlowColorUniform);
    m_pProgram->SetUniform1f("u_fGlowDistance", m_fGlowDistance);
    // The spread is a fraction of the distance: the defaults 0.3 and 2 give 0.6 pixels of full
    // colour.
    m_pProgram->SetUniform1f("u_fGlowSpreadDistance", m_fGlowSpread * m_fGlowDistance);
    m_pProgram->SetUniform1f("u_fGlowThreshold", m_fGlowThreshold);
    m_pProgram->Commit();
}

void CQuadGlowFilter::Deactivate(int, CRenderSupport* support, ITexture*)
{
    std::lock_guard lock(m_mutex);
    if (m_pProgram)
        EndPass(support, m_pProgram);
}

bool CQuadGlowFilter::HasStageSizeRelatedParameter() const
{
    std::lock_guard lock(m_mutex);
    return CFragmentFilter::HasStageSizeRelatedParameter() || m_nGlowDistanceUnit != UNIT_PIXELS;
}

void CQuadGlowFilter::RecalculateStageSizeRelatedParameters(IStage* stage)
{
    if (!stage)
        return;
    std::lock_guard lock(m_mutex);
    CFragmentFilter::RecalculateStageSizeRelatedParameters(stage);
    if (m_nGlowDistanceUnit == UNIT_PIXELS)
        return;
    const float distance = ResolveStageRelative(m_nGlowDistanceUnit, m_fGlowDistanceFactor, m_fGlowDistance,
                                                MINIMUM_GLOW_DISTANCE, StageReferenceSize(stage));
    // A positive result under one pixel is raised to one, margins included: 0.4 becomes 1. The
    // factor itself stays untouched, so the next stage size is resolved from the definition's
    // value again.
    if (distance > 0.0f) {
        // The off-screen area has to reach as far as the glow does.
        m_fGlowDistance = std::max(distance, MINIMUM_GLOW_DISTANCE);
        m_fXMargin = m_fYMargin = m_fGlowDistance;
    } else {
        // The margins keep their previous values here.
        m_fGlowDistance = std::min(distance, MINIMUM_GLOW_DISTANCE);
    }
}

void CQuadGlowFilter::GetGlowColorUniform(float (&color)[4]) const
{
    // Copying under the lock keeps a caller from seeing channels of two different SetGlowAlpha
    // calls.
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < 4; ++i)
        color[i] = m_afGlowColorUniform[i];
}

float CQuadGlowFilter::GetGlowDistance() const
{
    std::lock_guard lock(m_mutex);
    return m_fGlowDistance;
}

float CQuadGlowFilter::GetGlowSpread() const
{
    std::lock_guard lock(m_mutex);
    return m_fGlowSpread;
}

float CQuadGlowFilter::GetGlowThreshold() const
{
    std::lock_guard lock(m_mutex);
    return m_fGlowThreshold;
}

} // namespace libzarn
