#pragma once
// A halo around the object's silhouette: optionally two Gaussian pre-blur passes (horizontal, vertical), then a glow
// pass that gives every texel below the threshold the glow colour at the mean alpha of its 9 x 9 neighbourhood.

#include <memory>

#include "framework/base/TSize.h"
#include "framework/filters/CFragmentFilter.h"

class CKtvVariant;

namespace libzarn {

class IGPUProgram;

class CGlow2Filter : public CFragmentFilter {
public:
    static constexpr const char* GLOW2FILTER_GPU_PROGRAM = "Zarnelo_Glow2FilterShader";

    // Always a new filter; the definition map's "glowColor", "alpha", "glowThreshold", "glowIntensity", "glowSize",
    // "distance" and "preBlur" are applied in that order when present.
    static std::shared_ptr<IFragmentFilter> CreateGlow2Filter(const CKtvVariant* data);

    CGlow2Filter();
    ~CGlow2Filter() override;

    // The glow colour's channels; its alpha then goes to SetGlowAlpha.
    virtual void SetGlowColor(const SColor& color);
    // The colour the glow pass draws: the glow colour's red, green and blue times alpha, with alpha 1.
    virtual void SetGlowAlpha(float alpha);
    // With pre-blur three passes, without one; the halo is drawn under the object either way.
    virtual void SetPreBlur(bool preBlur);
    // The Gaussian parameters of pre-blur pass 0 (horizontal) or 1 (vertical) over a source of that size.
    virtual void UpdateParameters(int pass, const TSize<int>& size);

    void CreatePrograms() override;
    void Activate(int pass, CRenderSupport* support, ITexture* source) override;
    void Deactivate(int pass, CRenderSupport* support, ITexture* source) override;
    bool HasStageSizeRelatedParameter() const override;
    void RecalculateStageSizeRelatedParameters(IStage* stage) override;

    void GetGlowColorUniform(float (&color)[4]) const;
    float GetGlowSize() const;
    float GetGlowThreshold() const;
    float GetGlowIntensity() const;
    bool GetPreBlur() const;

private:
    bool IsBlurPass(int pass) const { return m_bPreBlur && pass < 2; }

    float m_fBlurStrength = 2.0f;
    IGPUProgram* m_pGlowProgram = nullptr;
    IGPUProgram* m_pBlurProgram = nullptr;
    float m_fGlowSize = 4.0f;
    int m_nGlowSizeUnit = UNIT_PIXELS;
    float m_fGlowSizeFactor = 0.0f;
    float m_fGlowIntensity = 1.0f;
    float m_fGlowThreshold = 0.5f;
    float m_afGlowColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_afGlowColorUniform[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_afTextureSize[2] = {};
    bool m_bPreBlur = true;
    float m_afBlurWeights[4] = {};
    float m_afBlurOffsets[4] = {};
};

} // namespace libzarn
