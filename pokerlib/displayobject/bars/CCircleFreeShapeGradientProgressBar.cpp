/*
 * Draws an arc on a single quad, leaving its shape to a GPU program that receives the ratio, the
 * two angles and the gradient colour as uniforms. The setters store a value and invalidate only
 * when it changes; Render reads the stored values each frame, so progress never alters the
 * geometry. Whether a texture is set decides who measures and supplies the vertices: the image
 * base with one, this class without. Render then drives m_quad through program lookup, fill and
 * draw.
 */
#include "pokerlib/displayobject/bars/CCircleFreeShapeGradientProgressBar.h"

#include <algorithm>
#include <new>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/render/CGPUProgramDefinitionsRegistrator.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/displayobject/bars/CircleBarPrograms.h"

namespace ktvpokerlib {

namespace {

using VariantType = CKtvVariant::Type;
using libzarn::CMeasureConstraint;

// A missing key (null) and a value of another type both answer false, so the ratio or angle
// concerned keeps its current value.
bool IsReal(const CKtvVariant* value)
{
    return value && (value->GetType() == VariantType::FLOAT || value->GetType() == VariantType::DOUBLE);
}

} // namespace

std::shared_ptr<CCircleFreeShapeGradientProgressBar> CCircleFreeShapeGradientProgressBar::Create()
{
    // A failed allocation of the bar gives an empty pointer instead of an exception, and callers
    // such as CreateWithInit check for it.
    CCircleFreeShapeGradientProgressBar* bar = new (std::nothrow) CCircleFreeShapeGradientProgressBar();
    if (!bar)
        return {};
    return std::shared_ptr<CCircleFreeShapeGradientProgressBar>(bar);
}

std::shared_ptr<libzarn::IDisplayObject> CCircleFreeShapeGradientProgressBar::CreateWithInit(
    const CKtvVariant& definition)
{
    std::shared_ptr<CCircleFreeShapeGradientProgressBar> bar = Create();
    // A definition that is not a map still yields a bar, with its defaults untouched.
    if (bar && definition.GetType() == VariantType::MAP)
        bar->SetPropertiesAsVariant(definition);
    return bar;
}

bool CCircleFreeShapeGradientProgressBar::RegisterGPUProgram()
{
    libzarn::CGPUProgramDefinitionsRegistrator* registrator = libzarn::CGPUProgramDefinitionsRegistrator::GetInstance();
    return registrator && RegisterGPUProgram(*registrator);
}

bool CCircleFreeShapeGradientProgressBar::RegisterGPUProgram(libzarn::CGPUProgramDefinitionsRegistrator& registrator)
{
    return circlebar::RegisterPrograms(registrator, GPU_PROGRAM_NAME, true);
}

CCircleFreeShapeGradientProgressBar::CCircleFreeShapeGradientProgressBar()
{
    // Render looks the program up by this name, so it must equal the one RegisterGPUProgram
    // registers under.
    m_strGPUProgram = GPU_PROGRAM_NAME;
}

bool CCircleFreeShapeGradientProgressBar::SetProgressRatio(float ratio)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well. A refused value leaves the old ratio in place.
    if (!(ratio >= 0.0f && ratio <= 1.0f))
        return false;
    if (ratio != m_fRatio) {
        m_fRatio = ratio;
        Invalidate(true);
    }
    return true;
}

void CCircleFreeShapeGradientProgressBar::SetGradientColor(uint32_t argb)
{
    // Returning early is right even for the first call with 0, because the float array also starts
    // as all zeros.
    if (argb == m_uGradientColor)
        return;
    m_uGradientColor = argb;
    // Reorders the packed ARGB bytes to r, g, b, a in 0..1: 0x80FF0000 becomes 1, 0, 0 and about
    // 0.502.
    m_afGradient[0] = static_cast<float>((argb >> 16) & 0xFFu) / 255.0f;
    m_afGradient[1] = static_cast<float>((argb >> 8) & 0xFFu) / 255.0f;
    m_afGradient[2] = static_cast<float>(argb & 0xFFu) / 255.0f;
    m_afGradient[3] = static_cast<float>((argb >> 24) & 0xFFu) / 255.0f;
    Invalidate(true);
}

void CCircleFreeShapeGradientProgressBar::SetStartAngle(float degrees)
{
    if (degrees == m_fStartDegrees)
        return;
    // Both forms are kept: the getter returns exactly the degrees given, while the program gets
    // radians, 90 becoming about 1.5708. Nothing is wrapped, so 450 stays 450.
    m_fStartDegrees = degrees;
    m_fStartRadians = degrees * DEGREES_TO_RADIANS;
    Invalidate(true);
}

void CCircleFreeShapeGradientProgressBar::SetEndAngle(float degrees)
{
    if (degrees == m_fEndDegrees)
        return;
    m_fEndDegrees = degrees;
    m_fEndRadians = degrees * DEGREES_TO_RADIANS;
    Invalidate(true);
}

void CCircleFreeShapeGradientProgressBar::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CImage::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    if (const CKtvVariant* v = definition.GetFromMap("ratio"); IsReal(v))
        SetProgressRatio(v->AsFloat());
    if (const CKtvVariant* v = definition.GetFromMap("colorGradient"))
        SetGradientColor(libzarn::CDisplayObject::ParseDefinitionFileColorValue(*v).m_uARGB);
    if (const CKtvVariant* v = definition.GetFromMap("angleStart"); IsReal(v))
        SetStartAngle(v->AsFloat());
    if (const CKtvVariant* v = definition.GetFromMap("angleEnd"); IsReal(v))
        SetEndAngle(v->AsFloat());
}

void* CCircleFreeShapeGradientProgressBar::QueryInterface(libzarn::eDisplayObjectInterfaces id)
{
    // The cast matters with two base classes: the IProgressBar part may lie at another address
    // than the image part. A caller must therefore turn the void pointer back into IProgressBar
    // and nothing else.
    if (id == libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR)
        return static_cast<libzarn::IProgressBar*>(this);
    return CImage::QueryInterface(id);
}

bool CCircleFreeShapeGradientProgressBar::HasLiveTexture() const
{
    return GetTexture() != nullptr;
}

void CCircleFreeShapeGradientProgressBar::OnMeasure(int widthSpec, int heightSpec)
{
    if (HasLiveTexture()) {
        CImage::OnMeasure(widthSpec, heightSpec);
        return;
    }
    const libzarn::CLayoutParams* params = m_upLayoutParams.get();
    // A layout size of 0 or more is taken as the wish, a negative one falls back to the current
    // size. With parameters 120 by -1 and a current size of 80 by 60, the wish is 120 by 60.
    const int wantedWidth = params && params->m_nWidth >= 0 ? params->m_nWidth : m_size.width;
    const int wantedHeight = params && params->m_nHeight >= 0 ? params->m_nHeight : m_size.height;
    // The minimum is applied last, so it wins over both the maximum and the constraint.
    const int width = std::max(ResolveAdjustedSize(wantedWidth, m_sizeMaximum.width, widthSpec), GetMinimumWidth());
    const int height =
        std::max(ResolveAdjustedSize(wantedHeight, m_sizeMaximum.height, heightSpec), GetMinimumHeight());
    SetMeasuredDimension(width, height);
    // Children are measured at exactly the bar's own size, with negatives raised to 0 before they
    // go into a constraint.
    const int childWidth = CMeasureConstraint::Make(std::max(width, 0), CMeasureConstraint::EXACTLY);
    const int childHeight = CMeasureConstraint::Make(std::max(height, 0), CMeasureConstraint::EXACTLY);
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        if (m_vecChildren[i])
            m_vecChildren[i]->Measure(childWidth, childHeight);
    }
}

void CCircleFreeShapeGradientProgressBar::UpdateVerticesWithSize()
{
    CImage::UpdateVerticesWithSize();
    // Without a texture the vertices come from m_baseCopy, which is refreshed only when this mark
    // is set; leaving it out would keep drawing the old size.
    if (!HasLiveTexture())
        MarkVertexDataChanged();
}

void CCircleFreeShapeGradientProgressBar::CopyVertexDataTransformedToWithProjectionMatrix(
    libzarn::CVertexData2D& target, int targetIndex, const glm::mat4* modelView, bool copyUnits,
    const glm::mat4* projection)
{
    if (HasLiveTexture()) {
        CImage::CopyVertexDataTransformedToWithProjectionMatrix(target, targetIndex, modelView, copyUnits, projection);
        return;
    }
    // The untransformed quad is cached and copied again only after a change. The mark is cleared
    // here, once the copy is up to date.
    if (IsVertexDataChanged()) {
        m_baseCopy = m_vertexData;
        ClearVertexDataChanged();
    }
    m_baseCopy.CopyTransformedTo(target, targetIndex, modelView, 0, 4, copyUnits, projection);
}

void CCircleFreeShapeGradientProgressBar::Render(libzarn::CRenderSupport* support, float parentAlpha)
{
    if (!support || parentAlpha == 0.0f)
        return;
    // Quads batched so far are drawn now, before the program changes, so that they end up beneath
    // the arc.
    support->FinishQuadBatch();
    const float alpha = m_fAlpha * parentAlpha;
    libzarn::IGPUProgram* program = m_quad.Program(*support, m_strGPUProgram);
    libzarn::IVideoDriver* driver = m_quad.Driver(*support);
    if (!program || !driver)
        return;
    program->Use();
    const std::shared_ptr<libzarn::ITexture> texture = GetTexture();
    // An invalid texture counts as none here: it is not bound, and u_useTextureColor goes out as
    // 0.
    const bool textured = texture && texture->IsValid();
    if (textured)
        driver->SetActiveTexture(texture.get(), 0);
    m_quad.Fill(*this, *support, alpha);
    // Works on a local copy, since scaling m_afGradient itself would fade it further with each
    // frame.
    float gradient[4] = {m_afGradient[0], m_afGradient[1], m_afGradient[2], m_afGradient[3]};
    // An opaque gradient colour follows the object's alpha, a translucent one keeps its own and is
    // scaled by the parent's alone. With object alpha 0.5 and parent alpha 0.8, gradient alpha 1
    // gives 0.4 and gradient alpha 0.6 gives 0.48.
    gradient[3] = gradient[3] == 1.0f ? alpha : gradient[3] * parentAlpha;
    const float ratio = m_fRatio;
    const float start = m_fStartRadians;
    const float end = m_fEndRadians;
    // Draw runs the callback before it returns, so the locals captured by reference are still
    // alive.
    m_quad.Draw(*support, *program, [&](libzarn::IGPUProgram& p) {
        p.SetUniform1f("u_ratio", ratio);
        p.SetUniform4fvArrayPointer("u_ColorGradient", 1, gradient);
        p.SetUniform1f("u_angleStart", start);
        p.SetUniform1f("u_angleEnd", end);
        p.SetUniform1f("u_useTextureColor", textured ? 1.0f : 0.0f);
        if (textured)
            p.SetUniform1i("ZRC_Texture", 0);
    });
    // Runs whatever Draw returned, so that neither the texture in unit 0 nor the program stays set
    // for the next object.
    driver->SetActiveTexture(static_cast<void*>(nullptr), 0);
    program->Cancel();
}

} // namespace ktvpokerlib
