// The perspective text field: colours, alpha, the rectangle fitted to the text texture, and its draw in 3D.

#include "framework/displayobj/scene3d/CPerspectiveTextField.h"

#include <new>

#include "framework/displayobj/CVideoDriverHandle.h"
#include "framework/displayobj/scene3d/Definition3DValues.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"

namespace libzarn {

namespace {

// The float type code of vertex attributes, as the render support declares its own.
constexpr int ATTRIBUTE_FLOAT = 8;

// Gives a byte position in the bound vertex buffer the pointer type that the attribute call
// expects.
const void* Offset(int bytes)
{
    return reinterpret_cast<const void*>(static_cast<intptr_t>(bytes));
}

// The text field picks its 2D programs by texture type and colour; drawn in 3D, the program chosen before stays.
void KeepProgram(std::string& program, const std::string& before)
{
    // Only these two program names are undone; any other name the base class leaves in place is
    // kept.
    if (program == LIBZARNELO_SHADER_NAME_SPRITE2D || program == LIBZARNELO_SHADER_NAME_TEXTFIELD_ALPHA)
        program = before;
}

} // namespace

std::shared_ptr<CPerspectiveTextField> CPerspectiveTextField::Create()
{
    CPerspectiveTextField* field = new (std::nothrow) CPerspectiveTextField();
    if (!field)
        return {};
    return std::shared_ptr<CPerspectiveTextField>(field);
}

std::shared_ptr<IDisplayObject> CPerspectiveTextField::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CPerspectiveTextField> field = Create();
    // Anything but a map leaves the new field at its defaults.
    if (field && definition.GetType() == CKtvVariant::Type::MAP)
        field->SetPropertiesAsVariant(definition);
    return field;
}

CPerspectiveTextField::CPerspectiveTextField()
{
    m_strGPUProgram = LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP;
    m_bDepthTestEnabled = false;
    // The starting rectangle is 300 by 440. Its width matches the default m_fWidth3D, while its
    // height holds only until UpdateModelVertices has a texture to take the aspect from.
    const float corners[4][2] = {{-150, -220}, {150, -220}, {-150, 220}, {150, 220}};
    for (int i = 0; i < 4; ++i) {
        SRenderVertexData& vertex = m_aVertices[i];
        vertex.x = corners[i][0];
        vertex.y = corners[i][1];
        vertex.u = m_aBaseTexCoords[i][0];
        vertex.v = m_aBaseTexCoords[i][1];
        vertex.unit = 0.0f;
    }
}

CPerspectiveTextField::~CPerspectiveTextField()
{
    // A field that never took a driver has no handle; the buffer is handed over only when the
    // handle still yields a driver.
    IVideoDriver* driver = m_spBufferDriver ? m_spBufferDriver->Get() : nullptr;
    if (m_spVertexBuffer && driver)
        driver->GarbageGPUBufferObject(std::move(m_spVertexBuffer));
}

void CPerspectiveTextField::SetAlpha(float alpha)
{
    if (alpha == m_fAlpha)
        return;
    CTextField::SetAlpha(alpha);
    // -1 lies outside the 0 to 1 range of alpha, so the next ApplyAlpha cannot mistake the new
    // value for the one already written to the vertices.
    m_fLastAlpha = -1.0f;
    m_bVerticesDirty = true;
}

void CPerspectiveTextField::SetColor(const SColor& color)
{
    if (color == m_color)
        return;
    // The name is saved before the base call because that call may switch m_strGPUProgram to a 2D
    // program, which KeepProgram then undoes.
    const std::string program = m_strGPUProgram;
    CTextField::SetColor(color);
    KeepProgram(m_strGPUProgram, program);
    // The colour's alpha byte becomes the object's alpha: 255 gives 1.0 and 51 gives 0.2.
    CTextField::SetAlpha(static_cast<float>(color.GetAlpha()) / 255.0f);
    // The plain colour is written here without premultiplying. Resetting m_fLastAlpha below makes
    // the next Render pass the vertices through ApplyAlpha, which sets the final alpha with the
    // parent's share included.
    for (SRenderVertexData& vertex : m_aVertices) {
        vertex.r = color.GetRedF();
        vertex.g = color.GetGreenF();
        vertex.b = color.GetBlueF();
        vertex.a = static_cast<float>(color.GetAlpha()) / 255.0f;
    }
    m_fLastAlpha = -1.0f;
    m_bVerticesDirty = true;
}

void CPerspectiveTextField::SetPremultipliedAlpha(bool premultiplied)
{
    if (premultiplied == m_bPremultipliedAlpha)
        return;
    m_bPremultipliedAlpha = premultiplied;
    m_fLastAlpha = -1.0f;
    m_bVerticesDirty = true;
}

void CPerspectiveTextField::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    // The base class may pick a program while it reads its keys, so the earlier name is remembered
    // here too.
    const std::string program = m_strGPUProgram;
    CTextField::SetPropertiesAsVariant(definition);
    KeepProgram(m_strGPUProgram, program);
    if (definition.GetType() != CKtvVariant::Type::MAP)
        return;
    if (const auto width = def3d::Number(definition.GetFromMap("width3d"))) {
        m_fWidth3D = *width;
        // False makes the x coordinates follow the new width; the height follows as well once
        // there is a texture.
        UpdateModelVertices(false);
    }
    // Only a true boolean counts; a number such as 1 is ignored.
    if (const CKtvVariant* flag = definition.GetFromMap("premultipliedAlpha");
        flag && flag->GetType() == CKtvVariant::Type::BOOL)
        SetPremultipliedAlpha(flag->AsBool());
}

void CPerspectiveTextField::UpdateModelVertices(bool keepWidth)
{
    const float halfWidth = m_fWidth3D * 0.5f;
    // Even vertices are the left edge and odd ones the right, so a width of 300 gives x values of
    // -150 and 150.
    if (!keepWidth) {
        for (int i = 0; i < 4; ++i)
            m_aVertices[i].x = (i % 2 == 0) ? -halfWidth : halfWidth;
        // Marked already here because the x values have changed even if the method returns below
        // for want of a texture.
        m_bVerticesDirty = true;
    }
    const std::shared_ptr<ITexture>& texture = GetTexture();
    if (!texture)
        return;
    const TSize<int>& content = texture->GetOriginalSize();
    const TSize<int>& allocated = texture->GetSize();
    // A texture of no size has no aspect: the rectangle stays as it was.
    if (content.width <= 0 || content.height <= 0 || allocated.width <= 0 || allocated.height <= 0)
        return;
    const float ow = static_cast<float>(content.width);
    const float oh = static_cast<float>(content.height);
    // Height is width divided by the text's aspect. Content of 200 by 100 at a width of 300 has an
    // aspect of 2, so the height is 150 and half of it 75.
    const float halfHeight = m_fWidth3D / (ow / oh) / 2.0f;
    // The content may fill only part of the allocated texture. For 200 by 100 inside 256 by 128
    // both factors are 0.78125, which keeps the unused margin out of the quad.
    const float su = ow / static_cast<float>(allocated.width);
    const float sv = oh / static_cast<float>(allocated.height);
    for (int i = 0; i < 4; ++i) {
        m_aVertices[i].y = i < 2 ? -halfHeight : halfHeight;
        // Scaling starts from the untouched base coordinates each time, so repeated calls do not
        // shrink the result further.
        m_aVertices[i].u = m_aBaseTexCoords[i][0] * su;
        m_aVertices[i].v = m_aBaseTexCoords[i][1] * sv;
    }
    m_bVerticesDirty = true;
}

// Rebuilds the matrix only when it is dirty. The rectangle is centred on its own origin, so no
// centre shift is passed.
const glm::mat4& CPerspectiveTextField::GetTransformationMatrix()
{
    if (!m_bTransformationDirty)
        return m_matTransformation;
    m_bTransformationDirty = false;
    if (m_bAnchorPointInUse)
        m_bSizeChangedSinceAnchor = false;
    m_matTransformation = def3d::ModelMatrix(glm::vec3(m_ptPos3D.x, m_ptPos3D.y, m_ptPos3D.z), m_fRotationRadians,
                                             m_fRotationYDegrees, m_fRotationXDegrees,
                                             glm::vec3(m_ptScale.x, m_ptScale.y, m_ptScale.z), glm::vec3(0.0f));
    return m_matTransformation;
}

void CPerspectiveTextField::ApplyAlpha(float alpha)
{
    if (alpha == m_fLastAlpha)
        return;
    for (SRenderVertexData& vertex : m_aVertices) {
        // The product is taken from m_color, not from the vertex, so successive alphas do not
        // compound. A red of 1.0 at alpha 0.5 is stored as 0.5.
        if (m_bPremultipliedAlpha) {
            vertex.r = m_color.GetRedF() * alpha;
            vertex.g = m_color.GetGreenF() * alpha;
            vertex.b = m_color.GetBlueF() * alpha;
        }
        vertex.a = alpha;
    }
    m_fLastAlpha = alpha;
    m_bVerticesDirty = true;
}

// Render must have set the program and created the vertex buffer, since both are used here without
// a check.
void CPerspectiveTextField::DrawQuad(CRenderSupport* support, IVideoDriver& driver, ITexture& texture,
                                     IGPUBufferObject& indices)
{
    IGPUProgram& program = *m_pProgram;
    program.Use();
    m_spVertexBuffer->Bind();
    indices.Bind();
    driver.SetBlending(m_blendFunc);
    const int stride = SRenderVertexData::STRIDE;
    program.SetVertexAttribArray("a_position", 3, ATTRIBUTE_FLOAT, false, stride, Offset(0));
    // Colour starts after three position floats, at byte 12, and the texture coordinates after
    // four colour floats, at byte 28.
    program.SetVertexAttribArray("a_color", 4, ATTRIBUTE_FLOAT, false, stride, Offset(12));
    program.SetVertexAttribArray("a_texCoord", 2, ATTRIBUTE_FLOAT, false, stride, Offset(28));
    program.SetUniformMatrix4fPointer("ZRC_MMatrix", 1, false, &GetTransformationMatrix()[0][0]);
    program.SetUniformMatrix4fPointer("ZRC_VMatrix", 1, false, &support->GetCameraMatrix()[0][0]);
    program.SetUniformMatrix4fPointer("ZRC_PMatrix", 1, false, &support->GetProjectionMatrix()[0][0]);
    driver.SetActiveTexture(texture.GetDeviceTextureID(), 0);
    const int units[1] = {0};
    program.SetUniformiArrayPointer("ZRC_Texture", 1, units);
    program.Commit();
    // The null pointer is offset 0 in the bound index buffer, not a missing array.
    driver.DrawTriangleElements(6, static_cast<unsigned short*>(nullptr));
    indices.Unbind();
    m_spVertexBuffer->Unbind();
    support->IncreaseDrawCount(1);
    driver.SetActiveTexture(static_cast<void*>(nullptr), 0);
    program.Cancel();
}

void CPerspectiveTextField::Render(CRenderSupport* support, float parentAlpha)
{
    // Without a font object there is no text to rasterise, so the method leaves before it touches
    // the driver.
    if (!support || !m_pStage || !GetFontObject())
        return;
    support->FinishQuadBatch();
    IVideoDriver* driver = support->GetVideoDriver();
    if (!driver)
        return;
    if (!m_spBufferDriver)
        m_spBufferDriver = CVideoDriverHandle::Of(driver);
    if (!m_pProgram)
        m_pProgram = driver->GetGPUProgram(m_strGPUProgram);
    // This must run before the texture is fetched below, since it may replace it. The width does
    // not depend on the texture, so x is kept and only the height and texture coordinates are
    // refitted.
    if (RebuildPendingTexture(support)) {
        if (GetTexture())
            UpdateModelVertices(true);
        m_bVerticesDirty = true;
    }
    const std::shared_ptr<ITexture> texture = GetTexture();
    if (!m_pProgram || !texture || !texture->IsValid())
        return;
    // The quad's two triangles come from the render support's shared index buffer; without one nothing is drawn.
    support->InitializeIndexBuffer();
    const std::shared_ptr<IGPUBufferObject> indices = support->GetGPUIndexBuffer();
    if (!indices)
        return;
    // Must come before the buffer check: a changed alpha rewrites the vertices and raises
    // m_bVerticesDirty, which the check then acts on in the same frame.
    ApplyAlpha(parentAlpha * m_fAlpha);

    // The driver's depth setting is remembered so that objects drawn later find it unchanged.
    const bool savedDepthTest = driver->IsDepthTestEnabled();
    if (savedDepthTest != m_bDepthTestEnabled)
        driver->EnableDepthTest(m_bDepthTestEnabled);
    // A dirty flag costs a new buffer, while an unchanged field draws again from the old one.
    // After a failed creation the null pointer alone brings the next Render back here.
    if (!m_spVertexBuffer || m_bVerticesDirty) {
        if (m_spVertexBuffer)
            driver->GarbageGPUBufferObject(std::move(m_spVertexBuffer));
        m_spVertexBuffer = driver->CreateGPUBufferObject(m_aVertices, IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                         IGPUBufferObject::BUFFER_USAGE_STATIC,
                                                         static_cast<int>(sizeof(m_aVertices)),
                                                         SRenderVertexData::STRIDE, 0);
        m_bVerticesDirty = false;
    }
    if (m_spVertexBuffer)
        DrawQuad(support, *driver, *texture, *indices);
    if (savedDepthTest != m_bDepthTestEnabled)
        driver->EnableDepthTest(savedDepthTest);
}

} // namespace libzarn
