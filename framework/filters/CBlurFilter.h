#pragma once
// The separable Gaussian blur: one pass per whole unit of blur along each axis (horizontal first, the last one by the
// remainder). Also the glow (the silhouette in one colour under the object) and the drop shadow (a glow moved away).

#include <memory>

#include "framework/base/TSize.h"
#include "framework/filters/CFragmentFilter.h"

class CKtvVariant;

namespace libzarn {

class IGPUProgram;

class CBlurFilter : public CFragmentFilter {
public:
    static constexpr const char* BLURFILTER_GPU_PROGRAM = "Zarnelo_BlurFilterShader";
    // Degrees to radians, as the drop shadow's angle is converted.
    static constexpr float DEGREES_TO_RADIANS = 0.017453292f;

    // A blur of the object alone.
    static std::shared_ptr<IFragmentFilter> CreateBlurFilter(float xBlur, float yBlur, float resolution);
    // The blurred silhouette in the colour (its alpha byte unused) at the alpha, under the object.
    static std::shared_ptr<IFragmentFilter> CreateGlowFilter(const SColor& color, float alpha, float blur,
                                                             float resolution);
    // A glow moved by the offset: a list of at least two elements (x, y), each a number of pixels or a layout
    // dimension text; empty for any other value.
    static std::shared_ptr<IFragmentFilter> CreateDropShadowFilter(const CKtvVariant& offset, const SColor& color,
                                                                   float alpha, float blur, float resolution);
    // A glow moved by the distance (a number of pixels or a layout dimension text) at the angle in degrees; y grows
    // downward, so 45 points down and right.
    static std::shared_ptr<IFragmentFilter> CreateDropShadowFilter(const CKtvVariant& distance, float angle,
                                                                   const SColor& color, float alpha, float blur,
                                                                   float resolution);

    // The weights (centre, inner pair, outer pair, 0) and tap offsets (inner x, y, outer x, y in texture
    // coordinates) of one Gaussian pass of sigma = blurStrength x strength; each tap pair is read once between its
    // two texels.
    static void ComputePassParameters(float blurStrength, float strength, float texelStep, bool bHorizontal,
                                      float (&weights)[4], float (&offsets)[4]);

    // Negative blur amounts (and NaN) count as 0; amounts are limited to 64 passes per axis.
    CBlurFilter(float xBlur, float yBlur, float resolution);
    ~CBlurFilter() override;

    virtual float GetXBlur() const;
    virtual float GetYBlur() const;
    virtual void SetXBlur(float blur);
    virtual void SetYBlur(float blur);
    virtual void SetBlur(float xBlur, float yBlur);
    // The parameters of a pass over a source of width x height texels.
    virtual void UpdateParameters(int pass, int width, int height);
    virtual void UpdateParameters(int pass, const TSize<int>& size);
    // Pass count and margins from the blur amounts and the resolution.
    virtual void UpdateMarginsAndPasses();

    void CreatePrograms() override;
    void Activate(int pass, CRenderSupport* support, ITexture* source) override;
    void Deactivate(int pass, CRenderSupport* support, ITexture* source) override;

    // The parameters of the last pass set up.
    void GetPassParameters(float (&weights)[4], float (&offsets)[4]) const;

protected:
    float m_fBlurStrength = 2.0f;
    float m_fXBlur;
    float m_fYBlur;
    float m_afWeights[4] = {};
    float m_afOffsets[4] = {};
    IGPUProgram* m_pBlurProgram = nullptr;
};

} // namespace libzarn
