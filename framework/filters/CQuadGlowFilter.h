#pragma once
// One pass that colours every texel below the threshold by its distance to the nearest texel reaching it along its
// row and its column: fully within the spread, fading out towards the glow distance, nothing beyond.

#include <memory>

#include "framework/filters/CFragmentFilter.h"

class CKtvVariant;

namespace libzarn {

class IGPUProgram;

class CQuadGlowFilter : public CFragmentFilter {
public:
    static constexpr const char* QUADGLOWFILTER_GPU_PROGRAM = "Zarnelo_QuadGlowFilterShader";

    // Always a new filter; the definition map's "glowColor", "alpha", "glowThreshold", "glowSpread" and
    // "glowDistance" are applied in that order when present.
    static std::shared_ptr<IFragmentFilter> CreateQuadGlowFilter(const CKtvVariant* data);

    CQuadGlowFilter();
    ~CQuadGlowFilter() override;

    // The glow colour's channels; its alpha then goes to SetGlowAlpha.
    virtual void SetGlowColor(const SColor& color);
    // The colour the pass draws: the glow colour's red, green and blue times alpha, with alpha 1.
    virtual void SetGlowAlpha(float alpha);

    void CreatePrograms() override;
    void Activate(int pass, CRenderSupport* support, ITexture* source) override;
    void Deactivate(int pass, CRenderSupport* support, ITexture* source) override;
    bool HasStageSizeRelatedParameter() const override;
    void RecalculateStageSizeRelatedParameters(IStage* stage) override;

    void GetGlowColorUniform(float (&color)[4]) const;
    float GetGlowDistance() const;
    float GetGlowSpread() const;
    float GetGlowThreshold() const;

private:
    IGPUProgram* m_pProgram = nullptr;
    float m_afGlowColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_afGlowColorUniform[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fGlowDistance = 2.0f;
    int m_nGlowDistanceUnit = UNIT_PIXELS;
    float m_fGlowDistanceFactor = 0.0f;
    float m_fGlowSpread = 0.3f;
    float m_fGlowThreshold = 0.5f;
    float m_afTextureSize[2] = {};
};

} // namespace libzarn
