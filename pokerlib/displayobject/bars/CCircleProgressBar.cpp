/*
 * Draws an image as a circular progress bar by handing the ratio to a GPU program as a uniform,
 * while the quad keeps the image's usual geometry. The ratio can come from the setter, a
 * definition map or a named property, and all three end in SetProgressRatio, which checks the
 * range and asks for a redraw. Render draws the picture through m_quad and then passes on to the
 * display object's own rendering.
 */
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"

#include <new>

#include "framework/render/CGPUProgramDefinitionsRegistrator.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/displayobject/bars/CircleBarPrograms.h"

namespace ktvpokerlib {

namespace {

using VariantType = CKtvVariant::Type;

} // namespace

std::shared_ptr<CCircleProgressBar> CCircleProgressBar::Create()
{
    // Running out of memory for the bar gives an empty pointer rather than an exception.
    CCircleProgressBar* bar = new (std::nothrow) CCircleProgressBar();
    if (!bar)
        return {};
    return std::shared_ptr<CCircleProgressBar>(bar);
}

std::shared_ptr<libzarn::IDisplayObject> CCircleProgressBar::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CCircleProgressBar> bar = Create();
    if (bar && definition.GetType() == VariantType::MAP)
        bar->SetPropertiesAsVariant(definition);
    return bar;
}

bool CCircleProgressBar::RegisterGPUProgram()
{
    libzarn::CGPUProgramDefinitionsRegistrator* registrator = libzarn::CGPUProgramDefinitionsRegistrator::GetInstance();
    return registrator && RegisterGPUProgram(*registrator);
}

bool CCircleProgressBar::RegisterGPUProgram(libzarn::CGPUProgramDefinitionsRegistrator& registrator)
{
    return circlebar::RegisterPrograms(registrator, GPU_PROGRAM_NAME, false);
}

CCircleProgressBar::CCircleProgressBar()
{
    // Must stay the name used in RegisterGPUProgram, because Render finds the program by it.
    m_strGPUProgram = GPU_PROGRAM_NAME;
}

bool CCircleProgressBar::SetProgressRatio(float ratio)
{
    // The negated form also refuses NaN. Setting the current ratio again returns true but causes
    // no redraw.
    if (!(ratio >= 0.0f && ratio <= 1.0f))
        return false;
    if (ratio != m_fRatio) {
        m_fRatio = ratio;
        Invalidate(true);
    }
    return true;
}

void CCircleProgressBar::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CImage::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    if (const CKtvVariant* v = definition.GetFromMap("ratio");
        v && (v->GetType() == VariantType::FLOAT || v->GetType() == VariantType::DOUBLE))
        SetProgressRatio(v->AsFloat());
}

bool CCircleProgressBar::GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value)
{
    // The display object answers every name (unknown ones leave the value), so the ratio is looked at first.
    if (name.CompareNoCase("ratio") != 0)
        return CImage::GetPropertyValue(name, value);
    value = CKtvVariant(m_fRatio);
    return true;
}

void CCircleProgressBar::SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value)
{
    // The base sees every name first, "ratio" included. Vectors and maps are then left out because
    // they hold no single number, and a number outside 0..1 is dropped silently, as the setter's
    // result is not used.
    CImage::SetPropertyValue(name, value);
    if (name == "ratio" && value.GetType() != VariantType::VECTOR && value.GetType() != VariantType::MAP)
        SetProgressRatio(value.AsFloat());
}

void* CCircleProgressBar::QueryInterface(libzarn::eDisplayObjectInterfaces id)
{
    // Converts to the IProgressBar part before the type is lost in the void pointer; the address
    // may differ from that of the object.
    if (id == libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR)
        return static_cast<libzarn::IProgressBar*>(this);
    return CImage::QueryInterface(id);
}

void CCircleProgressBar::Render(libzarn::CRenderSupport* support, float parentAlpha)
{
    if (!support || parentAlpha == 0.0f)
        return;
    support->FinishQuadBatch();
    const float alpha = m_fAlpha * parentAlpha;
    libzarn::IGPUProgram* program = m_quad.Program(*support, m_strGPUProgram);
    const std::shared_ptr<libzarn::ITexture> texture = GetTexture();
    libzarn::IVideoDriver* driver = m_quad.Driver(*support);
    // Unlike the drawing, the flush above and the display object's rendering below do not depend
    // on a valid texture, so a bar still waiting for its picture goes on to render the rest.
    if (texture && texture->IsValid() && program && driver) {
        program->Use();
        driver->SetActiveTexture(texture.get(), 0);
        m_quad.Fill(*this, *support, alpha);
        const float ratio = m_fRatio;
        m_quad.Draw(*support, *program, [ratio](libzarn::IGPUProgram& p) {
            p.SetUniform1f("u_ratio", ratio);
            // Unit 0 is where the texture was set above; the two numbers must change together.
            p.SetUniform1i("ZRC_Texture", 0);
        });
        driver->SetActiveTexture(static_cast<void*>(nullptr), 0);
        program->Cancel();
    }
    // Calls the display object directly, past CImage, so that the picture is not drawn a second
    // time as a plain image. It gets parentAlpha, not the product used for the quad.
    CDisplayObject::Render(support, parentAlpha);
}

} // namespace ktvpokerlib
