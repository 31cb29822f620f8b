#pragma once
// The fragment filter base: renders the object into a render target over its bounds plus margins, runs the derived
// class's passes between two ping-pong targets and draws the result (or a cached image of it); thread-safe.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <glm/mat4x4.hpp>

#include "framework/render/CVertexData2D.h"
#include "framework/base/SColor.h"
#include "framework/base/TSize.h"
#include "framework/filters/IFragmentFilter.h"

namespace libzarn {

class IGPUBufferObject;
class IGPUProgram;
class IVideoDriver;

class CFragmentFilter : public IFragmentFilter {
public:
    // Stage-relative units of offsets and margins, as the layout-dimension parser gives them.
    static constexpr int UNIT_PIXELS = 0;
    static constexpr int UNIT_STAGE_WIDTH = 1;
    static constexpr int UNIT_STAGE_HEIGHT = 2;
    static constexpr int UNIT_PERCENT_OF_PARENT = 3;

    // The default minimum stage-relative offset of filters created afterwards; negative values and NaN are ignored.
    static void SetMinPxOffsetInLayoutModeGlobalDefaultValue(float value);
    static float GetMinPxOffsetInLayoutModeGlobalDefaultValue();

    // Disposes the pass textures and the cache (through the driver that drew them, which must still exist).
    ~CFragmentFilter() override;

    CFragmentFilter(const CFragmentFilter&) = delete;
    CFragmentFilter& operator=(const CFragmentFilter&) = delete;

    float GetResolution() const override;
    void SetResolution(float resolution) override;
    float GetXOffset() const override;
    void SetXOffset(float offset) override;
    float GetYOffset() const override;
    void SetYOffset(float offset) override;
    float GetXMargin() const override;
    void SetXMargin(float margin) override;
    float GetYMargin() const override;
    void SetYMargin(float margin) override;
    float GetMinPxOffsetInLayoutMode() const override;
    void SetMinPxOffsetInLayoutMode(float offset) override;
    eFragmentFilterMode GetMode() const override;
    void SetMode(eFragmentFilterMode mode) override;
    bool IsAllowedUseCache() const override;
    void SetUseCacheAllowed(bool allowed) override;

    void Render(IDisplayObject* object, CRenderSupport* support, float parentAlpha) override;
    void Deactivate(int pass, CRenderSupport* support, ITexture* source) override;
    void CreateCache() override;
    void ClearCache() override;
    void SetFilterResultGPUProgram(const TKtvString<char>& name) override;
    void SetUniformColor(bool enabled, const SColor& color, float alpha) override;

    std::shared_ptr<IDisplayObject> RenderPasses(IDisplayObject* object, CRenderSupport* support, float alpha,
                                                 bool intoCache) override;
    void CalculateBounds(IDisplayObject* object, IDisplayObject* target, float resolution, bool clipToStage,
                         TRect<int>& out) override;
    void UpdateBuffers(const TRect<int>& bounds, int z) override;
    void UpdatePassTextures(int width, int height, float resolution) override;
    std::shared_ptr<ITexture> GetPassTexture(int pass) override;
    void DisposePassTextures() override;
    void DisposeCache() override;
    bool HasStageSizeRelatedParameter() const override;
    void RecalculateStageSizeRelatedParameters(IStage* stage) override;

    int GetPassCount() const;
    // The cached image, empty when there is none.
    std::shared_ptr<IDisplayObject> GetCache() const;
    // The size of the pass textures for an area of width x height at a resolution: scaled, rounded up, at least 1.
    static TSize<int> PassTextureSize(int width, int height, float resolution);

protected:
    CFragmentFilter(int passCount, float resolution);

    // The stage's reference size: its designed size while it has a designed aspect ratio, else its size.
    static TSize<int> StageReferenceSize(IStage* stage);
    // A stage-relative value in pixels: zeroFactorValue for a factor of 0, factor x the stage width (unit 1) or
    // height (unit 2), the stored value for other units.
    static float ResolveStageRelative(int unit, float factor, float stored, float zeroFactorValue,
                                      const TSize<int>& stage);
    // A positive value is raised to the limit, any other one lowered to it.
    static float LimitStageRelative(float value, float limit);

    // Every pass draws the result quad through the current model-view and projection, as packed (x, y, z, u, v)
    // floats. BeginPass makes the program current and binds the source to unit 0, that quad and the quad indices;
    // the caller then sets its constants and commits. EndPass unbinds them and cancels the program.
    void BeginPass(CRenderSupport* support, IGPUProgram* program, ITexture* source);
    void EndPass(CRenderSupport* support, IGPUProgram* program);

    IVideoDriver* GetDriver() const { return m_pDriver; }

    // Guards the cache state and every parameter: the render thread holds it while it renders, so that other
    // threads can reconfigure the filter in between.
    mutable std::recursive_mutex m_mutex;

    eFragmentFilterMode m_eMode = FRAGMENT_FILTER_MODE_REPLACE;
    int m_nPassCount;
    float m_fResolution;
    bool m_bUniformColor = false;
    float m_fUniformRed = 0.0f;
    float m_fUniformGreen = 0.0f;
    float m_fUniformBlue = 0.0f;
    float m_fUniformAlpha = 0.0f;
    SColor m_clearColor{0u};
    float m_fXOffset = 0.0f;
    float m_fYOffset = 0.0f;
    int m_nXOffsetUnit = UNIT_PIXELS;
    int m_nYOffsetUnit = UNIT_PIXELS;
    float m_fXOffsetFactor = 0.0f;
    float m_fYOffsetFactor = 0.0f;
    float m_fMinPxOffsetInLayoutMode;
    float m_fXMargin = 0.0f;
    float m_fYMargin = 0.0f;
    int m_nXMarginUnit = UNIT_PIXELS;
    int m_nYMarginUnit = UNIT_PIXELS;
    float m_fXMarginFactor = 0.0f;
    float m_fYMarginFactor = 0.0f;
    float m_fMinMargin = 1.0f;

private:
    // The result quad (or the cached image) with colour and alpha applied, added to the render support's batch.
    void AddResultQuad(IDisplayObject* object, CRenderSupport* support, const std::shared_ptr<ITexture>& texture,
                       float alpha);
    void DrawCache(IDisplayObject* object, CRenderSupport* support, float parentAlpha);
    // Renders the object and the passes into the output texture; false (nothing drawn) when a target is missing.
    bool RunPasses(IDisplayObject* object, CRenderSupport* support, float alpha, bool intoCache,
                   const TRect<int>& bounds, const std::shared_ptr<ITexture>& output);
    std::shared_ptr<IDisplayObject> MakeCacheImage(const std::shared_ptr<ITexture>& texture,
                                                   const TRect<int>& bounds, CRenderSupport* support);

    static std::atomic<float> ms_fMinPxOffsetGlobalDefault;

    static constexpr int PASS_QUAD_FLOATS = 20;
    static constexpr int PASS_QUAD_STRIDE = 20;

    CVertexData2D m_resultQuad{4, false};
    CVertexData2D m_passScratch{4, false};
    float m_passQuad[PASS_QUAD_FLOATS] = {};
    std::shared_ptr<IGPUBufferObject> m_spPassBuffer;
    CVertexData2D m_drawQuad{4, false};
    bool m_bCacheRequested = false;
    bool m_bCacheAllowed = true;
    std::vector<std::shared_ptr<ITexture>> m_vecPassTextures;
    IVideoDriver* m_pDriver = nullptr;
    std::shared_ptr<IDisplayObject> m_spCache;
    glm::mat4 m_matCache{1.0f};
    TKtvString<char> m_strResultProgram;
};

} // namespace libzarn
