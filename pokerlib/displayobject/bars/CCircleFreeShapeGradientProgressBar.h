#pragma once
// An arc of a circle between a start and an end angle, grown over ratio of that span from the start angle, blended
// from a gradient colour at the start to the object's own colour at its leading end; with or without a texture.

#include <cstdint>
#include <memory>

#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/images/IProgressBar.h"
#include "pokerlib/displayobject/bars/CCircleBarQuad.h"

namespace libzarn {
class CGPUProgramDefinitionsRegistrator;
}

namespace ktvpokerlib {

class CCircleFreeShapeGradientProgressBar : public libzarn::CImage, public libzarn::IProgressBar {
public:
    static constexpr const char* TYPE_NAME = "circlefreeshapegradientprogressbar";
    static constexpr const char* GPU_PROGRAM_NAME = "CircleFreeShapeGradientProgressBarShader";
    static constexpr float DEGREES_TO_RADIANS = 0.017453292f;

    static std::shared_ptr<CCircleFreeShapeGradientProgressBar> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);
    // The program's three definitions into the process-wide registry, or into the one given.
    static bool RegisterGPUProgram();
    static bool RegisterGPUProgram(libzarn::CGPUProgramDefinitionsRegistrator& registrator);

    // IProgressBar: only 0 <= ratio <= 1 is accepted.
    float GetProgressRatio() const override { return m_fRatio; }
    bool SetProgressRatio(float ratio) override;
    virtual uint32_t GetGradientColor() const { return m_uGradientColor; }
    // 0xAARRGGBB; stored with its float form when it changes.
    virtual void SetGradientColor(uint32_t argb);
    // Degrees clockwise from 12 o'clock; the getters answer degrees.
    virtual float GetStartAngle() const { return m_fStartDegrees; }
    virtual void SetStartAngle(float degrees);
    virtual float GetEndAngle() const { return m_fEndDegrees; }
    virtual void SetEndAngle(float degrees);

    // "ratio", "colorGradient", "angleStart" and "angleEnd" after the image's keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void* QueryInterface(libzarn::eDisplayObjectInterfaces id) override;
    // The image's measuring with a live texture; without one the size its layout parameters resolve to.
    void OnMeasure(int widthSpec, int heightSpec) override;
    // The arc with the program; children are not drawn.
    void Render(libzarn::CRenderSupport* support, float parentAlpha) override;
    // Without a texture the object's own quad is used as it is.
    void CopyVertexDataTransformedToWithProjectionMatrix(libzarn::CVertexData2D& target, int targetIndex,
                                                         const glm::mat4* modelView, bool copyUnits,
                                                         const glm::mat4* projection) override;
    void UpdateVerticesWithSize() override;

    const float* GetGradientColorFloats() const { return m_afGradient; }
    float GetStartAngleRadians() const { return m_fStartRadians; }
    float GetEndAngleRadians() const { return m_fEndRadians; }
    const CCircleBarQuad& GetQuad() const { return m_quad; }

protected:
    CCircleFreeShapeGradientProgressBar();

private:
    bool HasLiveTexture() const;

    float m_fRatio = 0.0f;
    uint32_t m_uGradientColor = 0;
    float m_afGradient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_fStartDegrees = 0.0f;
    float m_fStartRadians = 0.0f;
    float m_fEndDegrees = 0.0f;
    float m_fEndRadians = 0.0f;
    CCircleBarQuad m_quad;
    libzarn::CVertexData2D m_baseCopy{4, true};
};

} // namespace ktvpokerlib
