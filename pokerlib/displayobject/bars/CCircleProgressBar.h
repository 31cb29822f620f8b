#pragma once
// An image shown as a sector of itself: from 12 o'clock clockwise over ratio x 360 degrees, cut out per pixel by
// its own GPU program. Answers as a progress bar; tweens animate its "ratio".

#include <memory>

#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/images/IProgressBar.h"
#include "pokerlib/displayobject/bars/CCircleBarQuad.h"

namespace libzarn {
class CGPUProgramDefinitionsRegistrator;
}

namespace ktvpokerlib {

class CCircleProgressBar : public libzarn::CImage, public libzarn::IProgressBar {
public:
    static constexpr const char* TYPE_NAME = "circleprogressbar";
    static constexpr const char* GPU_PROGRAM_NAME = "CircleProgressBarShader";

    static std::shared_ptr<CCircleProgressBar> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);
    // The program's three definitions (Metal, OpenGL 3.2, legacy OpenGL) into the process-wide registry, or into
    // the one given; false without a registry.
    static bool RegisterGPUProgram();
    static bool RegisterGPUProgram(libzarn::CGPUProgramDefinitionsRegistrator& registrator);

    // IProgressBar: only 0 <= ratio <= 1 is accepted.
    float GetProgressRatio() const override { return m_fRatio; }
    bool SetProgressRatio(float ratio) override;

    // "ratio" (a float or double) after the image's keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    // "ratio" (any case) when the display object does not know the name.
    bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) override;
    // The display object's handling, then "ratio" sets the ratio.
    void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) override;
    void* QueryInterface(libzarn::eDisplayObjectInterfaces id) override;
    // The sector with the program (only with a valid texture and the program), then the children.
    void Render(libzarn::CRenderSupport* support, float parentAlpha) override;

    const CCircleBarQuad& GetQuad() const { return m_quad; }

protected:
    CCircleProgressBar();

private:
    float m_fRatio = 0.0f;
    CCircleBarQuad m_quad;
};

} // namespace ktvpokerlib
