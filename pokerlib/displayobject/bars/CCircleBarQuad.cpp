/*
 * Turns one display object's four corners into vertex records and draws them as two triangles with
 * a program chosen by the caller. The calls have an order: Driver or Program first, since they
 * remember the driver, then Fill to write the records, then Draw to upload them. Draw relies on
 * the remembered driver and returns false if neither accessor has found one. Helper points are
 * written at construction and Fill leaves them alone, so they hold for every frame.
 */
#include "pokerlib/displayobject/bars/CCircleBarQuad.h"

#include <cstdint>

#include "framework/displayobj/CVideoDriverHandle.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/IVideoDriver.h"

namespace ktvpokerlib {

namespace {

// The float type code of vertex attributes, as the render support declares its own.
constexpr int ATTRIBUTE_FLOAT = 8;
constexpr unsigned int BLEND_SRC_ALPHA = 770;
constexpr unsigned int BLEND_ONE_MINUS_SRC_ALPHA = 771;

// While a vertex buffer is bound, an attribute pointer is read as a byte offset into that buffer,
// so the number is only dressed up as a pointer and never dereferenced.
const void* Offset(int bytes)
{
    return reinterpret_cast<const void*>(static_cast<intptr_t>(bytes));
}

} // namespace

CCircleBarQuad::CCircleBarQuad()
{
    // Record i is later filled from corner i of the object's quad, so this order must follow the
    // corner order used there.
    const float helpers[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        m_aVertices[i].hx = helpers[i][0];
        m_aVertices[i].hy = helpers[i][1];
    }
}

CCircleBarQuad::~CCircleBarQuad()
{
    // Asks the handle rather than m_pDriver, because the raw pointer may outlive the driver. With
    // no driver left, the buffer is simply let go by its shared pointer.
    libzarn::IVideoDriver* driver = m_spDriverHandle ? m_spDriverHandle->Get() : nullptr;
    if (m_spVertexBuffer && driver)
        driver->GarbageGPUBufferObject(std::move(m_spVertexBuffer));
}

libzarn::IVideoDriver* CCircleBarQuad::Driver(libzarn::CRenderSupport& support)
{
    // The pointer and its handle are taken together, once; later calls ignore the driver of the
    // support they are given.
    if (!m_pDriver) {
        m_pDriver = support.GetVideoDriver();
        m_spDriverHandle = libzarn::CVideoDriverHandle::Of(m_pDriver);
    }
    return m_pDriver;
}

libzarn::IGPUProgram* CCircleBarQuad::Program(libzarn::CRenderSupport& support, const std::string& name)
{
    libzarn::IVideoDriver* driver = Driver(support);
    // A failed lookup leaves null and is tried again on the next call. After a success the name is
    // no longer looked at.
    if (!m_pProgram && driver)
        m_pProgram = driver->GetGPUProgram(name);
    return m_pProgram;
}

void CCircleBarQuad::Fill(libzarn::IDisplayObject& object, libzarn::CRenderSupport& support, float alpha)
{
    object.CopyVertexDataTransformedToWithProjectionMatrix(m_copy, 0, &support.GetModelViewMatrix(), false,
                                                           &support.GetProjectionMatrix());
    if (alpha != 1.0f)
        m_copy.ScaleAlpha(0, alpha, 4);
    const float* positions = m_copy.GetPositionsArray();
    const float* colours = m_copy.GetColorsArray();
    const float* uvs = m_copy.GetTxCoordinatesArray();
    // The source arrays are packed with 3, 4 and 2 floats per vertex: for i = 2 the position
    // starts at index 6, the colour at 8 and the texture pair at 4.
    for (int i = 0; i < 4; ++i) {
        SVertex& vertex = m_aVertices[i];
        vertex.x = positions[3 * i];
        vertex.y = positions[3 * i + 1];
        vertex.z = positions[3 * i + 2];
        vertex.r = colours[4 * i];
        vertex.g = colours[4 * i + 1];
        vertex.b = colours[4 * i + 2];
        vertex.a = colours[4 * i + 3];
        vertex.u = uvs[2 * i];
        vertex.v = uvs[2 * i + 1];
    }
}

bool CCircleBarQuad::Draw(libzarn::CRenderSupport& support, libzarn::IGPUProgram& program,
                          const std::function<void(libzarn::IGPUProgram&)>& setUniforms)
{
    if (!m_pDriver)
        return false;
    if (!m_spVertexBuffer) {
        // Reserves room for 4 records of 44 bytes, 176 in all, without data; the contents are
        // uploaded below on every draw.
        m_spVertexBuffer = m_pDriver->CreateGPUBufferObject(nullptr, libzarn::IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                            libzarn::IGPUBufferObject::BUFFER_USAGE_DYNAMIC,
                                                            static_cast<int>(sizeof(m_aVertices)), STRIDE, 0);
    }
    support.InitializeIndexBuffer();
    const std::shared_ptr<libzarn::IGPUBufferObject> indices = support.GetGPUIndexBuffer();
    if (!m_spVertexBuffer || !indices)
        return false;
    m_spVertexBuffer->Bind();
    m_spVertexBuffer->SetData(m_aVertices, static_cast<int>(sizeof(m_aVertices)));
    indices->Bind();
    m_pDriver->SetBlending(BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA);
    // Offsets follow the field order of SVertex: 12 bytes of position, 16 of colour (28), 8 of
    // texture (36), 8 of helper point (44). Changing the struct means changing these constants
    // too.
    program.SetVertexAttribArray("a_position", 3, ATTRIBUTE_FLOAT, false, STRIDE, Offset(0));
    program.SetVertexAttribArray("a_texCoord", 2, ATTRIBUTE_FLOAT, false, STRIDE, Offset(TEX_COORD_OFFSET));
    program.SetVertexAttribArray("a_color", 4, ATTRIBUTE_FLOAT, false, STRIDE, Offset(COLOR_OFFSET));
    program.SetVertexAttribArray("a_HelperPoint", 2, ATTRIBUTE_FLOAT, false, STRIDE, Offset(HELPER_OFFSET));
    if (setUniforms)
        setUniforms(program);
    program.Commit();
    // The null pointer means offset 0 in the index buffer bound above, so that buffer must stay
    // bound until this call is done.
    m_pDriver->DrawTriangleElements(6, static_cast<unsigned short*>(nullptr));
    indices->Unbind();
    m_spVertexBuffer->Unbind();
    support.IncreaseDrawCount(1);
    return true;
}

} // namespace ktvpokerlib
