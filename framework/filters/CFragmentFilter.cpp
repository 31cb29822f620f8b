// The fragment filter's parameters, its cache and the drawing of a filtered object; the passes themselves are in
// CFragmentFilterPasses.cpp.
#include "framework/filters/CFragmentFilter.h"

#include <algorithm>
#include <cmath>

#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/stage/IStage.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"

namespace libzarn {

// Copied by each filter when it is constructed, so a change affects only filters made afterwards.
// It is atomic because no lock guards it.
std::atomic<float> CFragmentFilter::ms_fMinPxOffsetGlobalDefault{0.5f};

void CFragmentFilter::SetMinPxOffsetInLayoutModeGlobalDefaultValue(float value)
{
    // Written as a negated comparison so that NaN is refused along with negative values; the old
    // default then stays.
    if (!(value >= 0.0f))
        return;
    ms_fMinPxOffsetGlobalDefault.store(value);
}

float CFragmentFilter::GetMinPxOffsetInLayoutModeGlobalDefaultValue()
{
    return ms_fMinPxOffsetGlobalDefault.load();
}

// The result is drawn with the plain sprite program until SetFilterResultGPUProgram names another.
// The driver is not needed yet, as the first Render fetches it.
CFragmentFilter::CFragmentFilter(int passCount, float resolution)
    : m_nPassCount(passCount),
      m_fResolution(resolution),
      m_fMinPxOffsetInLayoutMode(ms_fMinPxOffsetGlobalDefault.load()),
      m_strResultProgram(LIBZARNELO_SHADER_NAME_SPRITE2D)
{
    m_resultQuad.SetTxCoordinates(0, 0.0f, 1.0f);
    m_resultQuad.SetTxCoordinates(1, 1.0f, 1.0f);
    m_resultQuad.SetTxCoordinates(2, 0.0f, 0.0f);
    m_resultQuad.SetTxCoordinates(3, 1.0f, 0.0f);
}

CFragmentFilter::~CFragmentFilter()
{
    // The buffer is handed to the driver that the filter was rendered with. A filter that never
    // got a driver skips this step.
    if (m_spPassBuffer && m_pDriver)
        m_pDriver->GarbageGPUBufferObject(std::move(m_spPassBuffer));
    DisposePassTextures();
    DisposeCache();
}

// ---- parameters -----------------------------------------------------------------------------------------------

float CFragmentFilter::GetResolution() const
{
    std::lock_guard lock(m_mutex);
    return m_fResolution;
}

void CFragmentFilter::SetResolution(float resolution)
{
    // Refuses zero, negative values and NaN, since the resolution is used as a divisor, for
    // example in the blur filter's margins.
    if (!(resolution > 0.0f))
        return;
    std::lock_guard lock(m_mutex);
    m_fResolution = resolution;
}

float CFragmentFilter::GetXOffset() const
{
    std::lock_guard lock(m_mutex);
    return m_fXOffset;
}

void CFragmentFilter::SetXOffset(float offset)
{
    std::lock_guard lock(m_mutex);
    m_fXOffset = offset;
}

float CFragmentFilter::GetYOffset() const
{
    std::lock_guard lock(m_mutex);
    return m_fYOffset;
}

void CFragmentFilter::SetYOffset(float offset)
{
    std::lock_guard lock(m_mutex);
    m_fYOffset = offset;
}

float CFragmentFilter::GetXMargin() const
{
    std::lock_guard lock(m_mutex);
    return m_fXMargin;
}

void CFragmentFilter::SetXMargin(float margin)
{
    std::lock_guard lock(m_mutex);
    m_fXMargin = margin;
}

float CFragmentFilter::GetYMargin() const
{
    std::lock_guard lock(m_mutex);
    return m_fYMargin;
}

void CFragmentFilter::SetYMargin(float margin)
{
    std::lock_guard lock(m_mutex);
    m_fYMargin = margin;
}

float CFragmentFilter::GetMinPxOffsetInLayoutMode() const
{
    std::lock_guard lock(m_mutex);
    return m_fMinPxOffsetInLayoutMode;
}

void CFragmentFilter::SetMinPxOffsetInLayoutMode(float offset)
{
    std::lock_guard lock(m_mutex);
    // An unchanged value must not throw away a cached result that is still right.
    if (offset == m_fMinPxOffsetInLayoutMode)
        return;
    m_fMinPxOffsetInLayoutMode = offset;
    // The offsets derived from it change, so a cached result is rebuilt on the next render.
    if (m_spCache)
        CreateCache();
}

IFragmentFilter::eFragmentFilterMode CFragmentFilter::GetMode() const
{
    std::lock_guard lock(m_mutex);
    return m_eMode;
}

void CFragmentFilter::SetMode(eFragmentFilterMode mode)
{
    std::lock_guard lock(m_mutex);
    m_eMode = mode;
}

bool CFragmentFilter::IsAllowedUseCache() const
{
    std::lock_guard lock(m_mutex);
    return m_bCacheAllowed;
}

void CFragmentFilter::SetUseCacheAllowed(bool allowed)
{
    std::lock_guard lock(m_mutex);
    if (allowed == m_bCacheAllowed)
        return;
    // Has to be stored before CreateCache runs, because CreateCache copies it into the request
    // flag; the other way round, allowing the cache would request nothing.
    m_bCacheAllowed = allowed;
    if (allowed)
        CreateCache();
    else
        ClearCache();
}

void CFragmentFilter::SetFilterResultGPUProgram(const TKtvString<char>& name)
{
    std::lock_guard lock(m_mutex);
    m_strResultProgram = name;
}

void CFragmentFilter::SetUniformColor(bool enabled, const SColor& color, float alpha)
{
    // The four values are set together under the lock, so a draw cannot mix two colours. They are
    // kept even when disabled, but AddResultQuad then ignores them.
    std::lock_guard lock(m_mutex);
    m_bUniformColor = enabled;
    m_fUniformRed = color.GetRedF();
    m_fUniformGreen = color.GetGreenF();
    m_fUniformBlue = color.GetBlueF();
    m_fUniformAlpha = alpha;
}

int CFragmentFilter::GetPassCount() const
{
    std::lock_guard lock(m_mutex);
    return m_nPassCount;
}

// Does nothing by default; a filter with something to undo after a pass overrides it, as the blur
// filter does to end its pass.
void CFragmentFilter::Deactivate(int, CRenderSupport*, ITexture*)
{
}

// ---- cache ----------------------------------------------------------------------------------------------------

void CFragmentFilter::CreateCache()
{
    std::lock_guard lock(m_mutex);
    // Draws nothing itself: it only leaves a request that the next Render fulfils, and drops the
    // old result so that it is not drawn meanwhile. While caching is not allowed the request stays
    // false and only the dropping takes effect.
    m_bCacheRequested = m_bCacheAllowed;
    DisposeCache();
}

void CFragmentFilter::ClearCache()
{
    std::lock_guard lock(m_mutex);
    // Also withdraws a request that no Render has fulfilled yet; otherwise the next one would
    // build the cache after all.
    m_bCacheRequested = false;
    DisposeCache();
}

std::shared_ptr<IDisplayObject> CFragmentFilter::GetCache() const
{
    std::lock_guard lock(m_mutex);
    return m_spCache;
}

void CFragmentFilter::DisposeCache()
{
    std::lock_guard lock(m_mutex);
    if (!m_spCache)
        return;
    // The texture can only be reached through the image, so it is passed to the driver before the
    // image is released.
    auto* pImage = static_cast<IImage*>(m_spCache->QueryInterface(DISPLAY_OBJECT_INTERFACE_IMAGE));
    if (pImage && m_pDriver) {
        if (std::shared_ptr<ITexture> texture = pImage->GetTexture())
            m_pDriver->GarbageTexture(std::move(texture));
    }
    m_spCache.reset();
}

// ---- drawing --------------------------------------------------------------------------------------------------

void CFragmentFilter::Render(IDisplayObject* object, CRenderSupport* support, float parentAlpha)
{
    if (!object || !support)
        return;
    // Read once and used for both checks below. If another thread changed the mode between two
    // separate reads, the object could be drawn twice or not at all.
    eFragmentFilterMode mode;
    {
        std::lock_guard lock(m_mutex);
        // Runs on the first render that finds a driver, so CreatePrograms is called once per
        // filter. The driver is stored first because CreatePrograms needs it to look up programs.
        if (!m_pDriver) {
            m_pDriver = support->GetVideoDriver();
            if (m_pDriver)
                CreatePrograms();
        }
        mode = m_eMode;
    }
    // The object goes first here so that the result covers it; in the below mode it is drawn last.
    // In any other mode only the filtered result appears.
    if (mode == FRAGMENT_FILTER_MODE_ABOVE)
        object->Render(support, parentAlpha);
    {
        // Held through the passes too: the parameters they read may be changed by other threads.
        std::lock_guard lock(m_mutex);
        // The request is used up before the passes run. If they return no cache, this render goes
        // on to draw the passes directly, and so do later ones until CreateCache is called again.
        if (m_bCacheRequested) {
            m_bCacheRequested = false;
            if (HasStageSizeRelatedParameter())
                RecalculateStageSizeRelatedParameters(object->GetStage());
            // Built at alpha 1 because DrawCache applies the parent's alpha on every draw; an
            // alpha baked in here would be counted twice and could not follow later changes.
            m_spCache = RenderPasses(object, support, 1.0f, true);
            // Later renders draw only the finished cache, so the intermediate textures need not be
            // kept.
            DisposePassTextures();
        }
        if (m_spCache) {
            DrawCache(object, support, parentAlpha);
        } else {
            // Without a cache the stage may have changed size since the last frame, so
            // stage-relative values are worked out again on each render.
            RecalculateStageSizeRelatedParameters(object->GetStage());
            RenderPasses(object, support, parentAlpha, false);
        }
    }
    if (mode == FRAGMENT_FILTER_MODE_BELOW)
        object->Render(support, parentAlpha);
}

void CFragmentFilter::DrawCache(IDisplayObject* object, CRenderSupport* support, float parentAlpha)
{
    auto* pImage = static_cast<IImage*>(m_spCache->QueryInterface(DISPLAY_OBJECT_INTERFACE_IMAGE));
    std::shared_ptr<ITexture> texture = pImage ? pImage->GetTexture() : nullptr;
    // Leaves before PushMatrix, so the matrix stack stays balanced.
    if (!texture || !texture->IsValid())
        return;
    // The caller holds the lock and has checked m_spCache. The cache's own matrix is applied on
    // top of the current one and removed again by PopMatrix, so later objects are not shifted.
    support->PushMatrix();
    support->TransformMatrix(m_matCache);
    // AddResultQuad changes m_drawQuad in place, so its vertices are filled anew from the cache
    // for each draw.
    m_spCache->CopyVertexDataTransformedToWithProjectionMatrix(m_drawQuad, 0, &support->GetModelViewMatrix(), false,
                                                               &support->GetProjectionMatrix());
    AddResultQuad(object, support, texture, parentAlpha);
    support->PopMatrix();
}

void CFragmentFilter::AddResultQuad(IDisplayObject* object, CRenderSupport* support,
                                    const std::shared_ptr<ITexture>& texture, float alpha)
{
    // The tint brings its own alpha and therefore has to come before the scaling: a uniform alpha
    // of 0.8 under a parent alpha of 0.5 ends as 0.4. In the reverse order the parent's 0.5 would
    // be lost.
    if (m_bUniformColor)
        m_drawQuad.SetUniformColor(m_fUniformRed, m_fUniformGreen, m_fUniformBlue, m_fUniformAlpha);
    if (alpha != 1.0f)
        m_drawQuad.ScaleAlpha(0, alpha, 4);
    // Blending and depth test come from the filtered object, so the result mixes with the scene as
    // the object itself would.
    support->AddQuadBatch(m_drawQuad, m_strResultProgram, texture, object->GetBlendingFunction(),
                          COLOR_WRITE_MASK_ALL, object->GetDepthTestEnabled());
}

// ---- stage-relative parameters --------------------------------------------------------------------------------

TSize<int> CFragmentFilter::StageReferenceSize(IStage* stage)
{
    // A layout with a designed aspect ratio is measured by its calculated designed size, not by
    // the full stage. The stage must not be null; RecalculateStageSizeRelatedParameters checks
    // that.
    if (stage->GetLayoutDesignedAspectRatio() > 0.0f)
        return stage->GetLayoutDesignedSizeCalculated();
    return stage->GetSize();
}

float CFragmentFilter::ResolveStageRelative(int unit, float factor, float stored, float zeroFactorValue,
                                            const TSize<int>& stage)
{
    // Tested before the unit, so a factor of 0 gives the caller's value whatever the unit is.
    // Otherwise a factor of 0.02 on a stage 1280 wide gives 25.6, and a unit that is neither stage
    // width nor height keeps the stored value.
    if (factor == 0.0f)
        return zeroFactorValue;
    if (unit == UNIT_STAGE_WIDTH)
        return factor * static_cast<float>(stage.width);
    if (unit == UNIT_STAGE_HEIGHT)
        return factor * static_cast<float>(stage.height);
    return stored;
}

float CFragmentFilter::LimitStageRelative(float value, float limit)
{
    // Raises small positive values: with a limit of 0.5, 0.2 becomes 0.5 and 3 stays 3. With a
    // limit of 0 or more, zero and negative values pass unchanged, so a factor of 0 still means no
    // offset.
    return value > 0.0f ? std::max(value, limit) : std::min(value, limit);
}

bool CFragmentFilter::HasStageSizeRelatedParameter() const
{
    // Lets Render skip the recalculation before it builds a cache when all four parameters are in
    // plain pixels.
    std::lock_guard lock(m_mutex);
    return m_nXOffsetUnit != UNIT_PIXELS || m_nYOffsetUnit != UNIT_PIXELS || m_nXMarginUnit != UNIT_PIXELS ||
           m_nYMarginUnit != UNIT_PIXELS;
}

void CFragmentFilter::RecalculateStageSizeRelatedParameters(IStage* stage)
{
    // An object that is on no stage keeps the values worked out last.
    if (!stage)
        return;
    std::lock_guard lock(m_mutex);
    const TSize<int> size = StageReferenceSize(stage);
    struct SParameter {
        int unit;
        float factor;
        // A reference to the member itself, so the loop below writes its result straight into the
        // filter although the array is const.
        float& value;
        float limit;
    };
    const SParameter parameters[] = {
        {m_nXOffsetUnit, m_fXOffsetFactor, m_fXOffset, m_fMinPxOffsetInLayoutMode},
        {m_nYOffsetUnit, m_fYOffsetFactor, m_fYOffset, m_fMinPxOffsetInLayoutMode},
        {m_nXMarginUnit, m_fXMarginFactor, m_fXMargin, m_fMinMargin},
        {m_nYMarginUnit, m_fYMarginFactor, m_fYMargin, m_fMinMargin},
    };
    for (const SParameter& p : parameters) {
        // Values in pixels are left exactly as set; neither the stage size nor the minimum applies
        // to them.
        if (p.unit == UNIT_PIXELS)
            continue;
        p.value = LimitStageRelative(ResolveStageRelative(p.unit, p.factor, p.value, 0.0f, size), p.limit);
    }
}

} // namespace libzarn
