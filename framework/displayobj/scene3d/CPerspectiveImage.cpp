// The perspective image: its definition key, model matrix and the draw of its quad in 3D.

#include "framework/displayobj/scene3d/CPerspectiveImage.h"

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

// Turns a byte position in the bound vertex buffer into the pointer form that SetVertexAttribArray
// takes; the value is never read as an address here.
const void* Offset(int bytes)
{
    return reinterpret_cast<const void*>(static_cast<intptr_t>(bytes));
}

} // namespace

std::shared_ptr<CPerspectiveImage> CPerspectiveImage::Create()
{
    CPerspectiveImage* image = new (std::nothrow) CPerspectiveImage();
    if (!image)
        return {};
    // The constructor is protected, so std::make_shared cannot reach it and the object is wrapped
    // after a plain new.
    return std::shared_ptr<CPerspectiveImage>(image);
}

std::shared_ptr<IDisplayObject> CPerspectiveImage::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CPerspectiveImage> image = Create();
    // A definition that is not a map is ignored, and the caller still gets an image with its
    // default values.
    if (image && definition.GetType() == CKtvVariant::Type::MAP)
        image->SetPropertiesAsVariant(definition);
    return image;
}

CPerspectiveImage::CPerspectiveImage()
{
    m_strGPUProgram = LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP;
    m_bDepthTestEnabled = false;
    for (SRenderVertexData& vertex : m_aVertices)
        vertex.unit = 0.0f;
}

CPerspectiveImage::~CPerspectiveImage()
{
    // The driver is asked for through the handle, not through m_pVideoDriver. An image that never
    // got as far as taking a driver has no handle, and then the shared pointer simply drops
    // whatever it holds.
    IVideoDriver* driver = m_spVideoDriverHandle ? m_spVideoDriverHandle->Get() : nullptr;
    if (m_spVertexBuffer && driver)
        driver->GarbageGPUBufferObject(std::move(m_spVertexBuffer));
}

void CPerspectiveImage::SetSizeIn3D(float width, float height)
{
    m_fWidth3D = width;
    m_fHeight3D = height;
    // Without this mark UpdateRenderVertices would return early at an unchanged alpha and keep the
    // corners of the old size.
    MarkVertexDataChanged();
}

void CPerspectiveImage::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CImage::SetPropertiesAsVariant(definition);
    if (definition.GetType() != CKtvVariant::Type::MAP)
        return;
    float size[2];
    // Only a list of exactly two numbers sets the size; any other shape leaves the current one.
    if (def3d::NumberList(definition.GetFromMap("sizeIn3d"), size))
        SetSizeIn3D(size[0], size[1]);
}

// Returns the cached matrix until something sets the dirty flag. The centre passed on is zero
// because UpdateRenderVertices already lays the corners out evenly around the origin.
const glm::mat4& CPerspectiveImage::GetTransformationMatrix()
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

bool CPerspectiveImage::UpdateRenderVertices(ITexture& texture, float alpha)
{
    // m_fLastAlpha starts at -1, which no alpha from 0 to 1 equals, so the first draw gets past
    // this test.
    if (!IsVertexDataChanged() && alpha == m_fLastAlpha)
        return false;
    // The texture adjustment and the alpha are applied to a copy. Done on m_vertexData itself,
    // they would pile up with each refit.
    m_copy = m_vertexData;
    texture.AdjustVertexData(m_copy, 0, 4, 0);
    m_copy.ScaleAlpha(0, alpha, 4);
    const float* colours = m_copy.GetColorsArray();
    const float* uvs = m_copy.GetTxCoordinatesArray();
    const float w = m_fWidth3D * 0.5f;
    const float h = m_fHeight3D * 0.5f;
    // The corners run in two rows, left before right. A size of 4 by 2 gives w = 2 and h = 1, so
    // the points are (-2,-1), (2,-1), (-2,1) and (2,1).
    const float corners[4][2] = {{-w, -h}, {w, -h}, {-w, h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        SRenderVertexData& vertex = m_aVertices[i];
        vertex.x = corners[i][0];
        vertex.y = corners[i][1];
        vertex.z = 0.0f;
        // Colours are packed four floats to a vertex and texture coordinates two, so vertex 2
        // reads colours 8 to 11 and coordinates 4 and 5.
        vertex.r = colours[4 * i];
        vertex.g = colours[4 * i + 1];
        vertex.b = colours[4 * i + 2];
        vertex.a = colours[4 * i + 3];
        vertex.u = uvs[2 * i];
        vertex.v = uvs[2 * i + 1];
        vertex.unit = 0.0f;
    }
    m_fLastAlpha = alpha;
    ClearVertexDataChanged();
    return true;
}

// Needs the program, the vertex buffer and the driver to be set; Render checks all three before it
// calls this.
void CPerspectiveImage::DrawQuad(CRenderSupport* support, ITexture& texture, IGPUBufferObject& indices)
{
    IGPUProgram& program = *m_pProgram;
    program.Use();
    m_spVertexBuffer->Bind();
    indices.Bind();
    m_pVideoDriver->SetBlending(m_blendFunc);
    const int stride = SRenderVertexData::STRIDE;
    program.SetVertexAttribArray("a_position", 3, ATTRIBUTE_FLOAT, false, stride, Offset(0));
    // The offsets follow the vertex layout: three position floats take 12 bytes, and four colour
    // floats take 16 more, which puts the texture coordinates at 28.
    program.SetVertexAttribArray("a_color", 4, ATTRIBUTE_FLOAT, false, stride, Offset(12));
    program.SetVertexAttribArray("a_texCoord", 2, ATTRIBUTE_FLOAT, false, stride, Offset(28));
    program.SetUniformMatrix4fPointer("ZRC_MMatrix", 1, false, &GetTransformationMatrix()[0][0]);
    program.SetUniformMatrix4fPointer("ZRC_VMatrix", 1, false, &support->GetCameraMatrix()[0][0]);
    program.SetUniformMatrix4fPointer("ZRC_PMatrix", 1, false, &support->GetProjectionMatrix()[0][0]);
    m_pVideoDriver->SetActiveTexture(texture.GetDeviceTextureID(), 0);
    // The sampler is given unit 0, the same unit the texture was bound to just above.
    const int units[1] = {0};
    program.SetUniformiArrayPointer("ZRC_Texture", 1, units);
    program.Commit();
    // With an index buffer bound, the null pointer means offset 0 in that buffer; six indices make
    // the two triangles.
    m_pVideoDriver->DrawTriangleElements(6, static_cast<unsigned short*>(nullptr));
    indices.Unbind();
    m_spVertexBuffer->Unbind();
    support->IncreaseDrawCount(1);
    m_pVideoDriver->SetActiveTexture(static_cast<void*>(nullptr), 0);
    program.Cancel();
}

void CPerspectiveImage::Render(CRenderSupport* support, float parentAlpha)
{
    if (!support)
        return;
    const std::shared_ptr<ITexture> texture = GetTexture();
    if (!texture || !m_pStage || !texture->IsValid())
        return;
    // Closes the support's quad batch before this object binds a program and buffers of its own.
    support->FinishQuadBatch();
    if (!m_pVideoDriver) {
        m_pVideoDriver = support->GetVideoDriver();
        m_spVideoDriverHandle = CVideoDriverHandle::Of(m_pVideoDriver);
    }
    if (!m_pVideoDriver)
        return;
    if (!m_pProgram)
        m_pProgram = m_pVideoDriver->GetGPUProgram(m_strGPUProgram);
    if (!m_pProgram)
        return;
    // The quad's two triangles come from the render support's shared index buffer; without one nothing is drawn.
    support->InitializeIndexBuffer();
    const std::shared_ptr<IGPUBufferObject> indices = support->GetGPUIndexBuffer();
    if (!indices)
        return;
    // Alpha multiplies down the tree: a parent at 0.5 and an own alpha of 0.5 draw at 0.25. The
    // flag is only raised here and is lowered once the buffer has been remade.
    if (UpdateRenderVertices(*texture, parentAlpha * m_fAlpha))
        m_bBufferStale = true;

    // The depth test is shared driver state, so the value found here is put back after the draw if
    // this image needed another.
    const bool savedDepthTest = m_pVideoDriver->IsDepthTestEnabled();
    if (savedDepthTest != m_bDepthTestEnabled)
        m_pVideoDriver->EnableDepthTest(m_bDepthTestEnabled);
    // The buffer is replaced, not rewritten. If creation fails the pointer stays null, the draw is
    // skipped and the next Render tries again.
    if (m_bBufferStale || !m_spVertexBuffer) {
        if (m_spVertexBuffer)
            m_pVideoDriver->GarbageGPUBufferObject(std::move(m_spVertexBuffer));
        m_spVertexBuffer = m_pVideoDriver->CreateGPUBufferObject(
            m_aVertices, IGPUBufferObject::BUFFER_TYPE_VERTEX, IGPUBufferObject::BUFFER_USAGE_STATIC,
            static_cast<int>(sizeof(m_aVertices)), SRenderVertexData::STRIDE, 0);
        m_bBufferStale = false;
    }
    if (m_spVertexBuffer)
        DrawQuad(support, *texture, *indices);
    if (savedDepthTest != m_bDepthTestEnabled)
        m_pVideoDriver->EnableDepthTest(savedDepthTest);
}

} // namespace libzarn
