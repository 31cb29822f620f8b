/*
 * Keeps a running copy of the render state as drawing code changes it and freezes that copy into
 * an SDraw at each indexed draw. Programs and buffers report back when they are used or bound,
 * which lets a draw name its program and read its geometry out of buffer memory. State must be set
 * before the draw it is meant for, since a later change reaches only later records. The log keeps
 * the order of calls, while the draws keep the values.
 */
#include "framework/tests/render/support/CRecordingVideoDriver.h"

#include <algorithm>
#include <cstring>

#include "framework/render/CGPUProgramCache.h"
#include "framework/tests/render/support/CTestTexture.h"

namespace libzarn::test {

namespace {

// Gives the edges, not a width and height: a rectangle from 10,20 to 40,60 reads "10,20,40,60".
std::string RectText(const TRect<int>& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// A memory buffer that tells the driver when it is bound, as a GPU back end tracks its current buffers.
class CBindReportingBuffer : public CTestGPUBufferObject {
public:
    explicit CBindReportingBuffer(CRecordingVideoDriver& driver) : m_driver(driver) {}
    bool Bind() override
    {
        m_driver.SetBoundBuffer(GetType(), this);
        return true;
    }
    bool Unbind() override
    {
        // Clears the slot for this buffer's type, even if another buffer of that type was bound in
        // the meantime.
        m_driver.SetBoundBuffer(GetType(), nullptr);
        return true;
    }

private:
    CRecordingVideoDriver& m_driver;
};

} // namespace

void CRecordingGPUProgram::Use()
{
    // Later draws record this pointer until another program is used or one is cancelled.
    m_driver.SetCurrentProgram(this);
    m_driver.Log("use " + m_strName);
}

void CRecordingGPUProgram::Commit()
{
    // Marks only the moment in the log. The uniform values were already stored when they were set.
    m_driver.Log("commit " + m_strName);
}

void CRecordingGPUProgram::Cancel()
{
    // Draws after this have a null program, whichever program was current before.
    m_driver.SetCurrentProgram(nullptr);
    m_driver.Log("cancel " + m_strName);
}

CRecordingVideoDriver::CRecordingVideoDriver(bool bDepthZeroOne)
    : CTestVideoDriver(TEST_DRIVER_TYPE, 2048), m_bDepthZeroOne(bDepthZeroOne)
{
}

CRecordingGPUProgram* CRecordingVideoDriver::AddProgram(const std::string& strName, int maxSamplers,
                                                        std::set<std::string> uniforms)
{
    // The cache exists only after Initialize. Checking first means that a second AddProgram does
    // not initialise again and keeps using the cache that holds the earlier programs.
    if (!GetProgramCache())
        Initialize(nullptr, nullptr);
    // The cache and the caller get the same pointer, so a test can read what drawing code did with
    // the program it looked up by name.
    auto* pProgram = new CRecordingGPUProgram(*this, strName, maxSamplers, std::move(uniforms));
    GetProgramCache()->AddGPUProgram(pProgram, strName);
    return pProgram;
}

std::shared_ptr<ITexture> CRecordingVideoDriver::MakeTexture(int width, int height)
{
    // The one level is four zero bytes whatever the size, so only the dimensions are meaningful.
    // The texture is built directly, without passing through AddTexture.
    auto spTexture = std::make_shared<CTestTexture>(
        TSize<int>(width, height), std::vector<std::vector<unsigned char>>{std::vector<unsigned char>(4)}, false,
        false, false);
    return spTexture;
}

bool CRecordingVideoDriver::SetActiveTexture(void* pDeviceTexture, int slot)
{
    // Unbinding removes the entry, so the map holds bound slots only and a draw's copy has no null
    // textures. The log names just the slot; which texture it was is in the map.
    if (pDeviceTexture)
        m_mapBoundTextures[slot] = pDeviceTexture;
    else
        m_mapBoundTextures.erase(slot);
    Log(std::string(pDeviceTexture ? "bind " : "unbind ") + std::to_string(slot));
    return true;
}

void CRecordingVideoDriver::SetScissorRectangle(const TRect<int>* pRectangle)
{
    // A null rectangle turns the scissor off, which is kept as an empty optional and so differs
    // from a rectangle of zero size.
    if (pRectangle)
        m_scissor = *pRectangle;
    else
        m_scissor.reset();
    Log(pRectangle ? "scissor " + RectText(*pRectangle) : "scissor off");
}

void CRecordingVideoDriver::SetViewPort(const TRect<int>& viewport, bool bClamp)
{
    // GetViewport returns a member of the base class that is not set here, so the base call is
    // needed.
    CTestVideoDriver::SetViewPort(viewport, bClamp);
    Log("viewport " + RectText(viewport));
}

std::shared_ptr<IGPUBufferObject> CRecordingVideoDriver::CreateGPUBufferObject(void* pData,
                                                                               IGPUBufferObject::eBufferType type,
                                                                               IGPUBufferObject::eBufferUsage usage,
                                                                               int length, unsigned int valueA,
                                                                               unsigned int valueB)
{
    auto spBuffer = std::make_shared<CBindReportingBuffer>(*this);
    // A failed creation returns before anything is recorded, leaving neither a log line nor an
    // entry in the buffer list.
    if (!spBuffer->Create(this, type, usage, pData, length, valueA, valueB))
        return {};
    // This reference keeps the buffer alive after drawing code drops its own, so the raw pointers
    // to the bound buffers stay valid. ClearRecords does not release it.
    m_vecBuffers.push_back(spBuffer);
    Log("create buffer " + std::to_string(int(type)) + " " + std::to_string(int(usage)) + " " +
        std::to_string(length) + " " + std::to_string(valueA));
    return spBuffer;
}

// Only the index type has a slot of its own; other types share the vertex slot. Null marks the
// slot as unbound.
void CRecordingVideoDriver::SetBoundBuffer(IGPUBufferObject::eBufferType type, CTestGPUBufferObject* pBuffer)
{
    (type == IGPUBufferObject::BUFFER_TYPE_INDEX ? m_pBoundIndexBuffer : m_pBoundVertexBuffer) = pBuffer;
}

void CRecordingVideoDriver::DrawTriangleElements(unsigned long count, unsigned short* pIndices)
{
    CTestVideoDriver::DrawTriangleElements(count, pIndices);
    SDraw draw;
    // The state is copied, so changes after this draw do not alter its record.
    draw.pProgram = m_pCurrentProgram;
    draw.indexCount = count;
    draw.mapTextures = m_mapBoundTextures;
    draw.blend = m_blend;
    draw.colorMask = m_colorMask;
    draw.bDepthTest = m_bDepthTestOn;
    draw.scissor = m_scissor;
    draw.stencil = m_stencil;
    // Indices come from the bound index buffer, or from the caller's array when none is bound.
    std::vector<uint16_t> indices(count);
    if (m_pBoundIndexBuffer) {
        const auto& bytes = m_pBoundIndexBuffer->GetBytes();
        // Reads from the start of the buffer and no further than its end. Six indices need 12
        // bytes; if the buffer has only 8, the last two indices stay 0.
        std::memcpy(indices.data(), bytes.data(), std::min(bytes.size(), count * sizeof(uint16_t)));
    } else if (pIndices) {
        std::copy(pIndices, pIndices + count, indices.begin());
    }
    // The count check matters because max_element on an empty range returns the end, which must
    // not be dereferenced.
    if (m_pBoundVertexBuffer && count > 0) {
        // The highest index decides how many vertices are needed: indices 0, 1, 2, 2, 1, 3 give 3
        // + 1 = 4.
        const size_t vertices = size_t(*std::max_element(indices.begin(), indices.end())) + 1;
        const auto& bytes = m_pBoundVertexBuffer->GetBytes();
        // Limited to the whole vertices the buffer really holds, so an index past the end shortens
        // the list instead of reading beyond the bytes.
        draw.vecVertices.resize(std::min(vertices, bytes.size() / sizeof(SRenderVertexData)));
        std::memcpy(draw.vecVertices.data(), bytes.data(), draw.vecVertices.size() * sizeof(SRenderVertexData));
    }
    // Moved only now, since the vertex count above still needed the indices.
    draw.vecIndices = std::move(indices);
    m_vecDraws.push_back(std::move(draw));
    Log("draw " + std::to_string(count));
}

void CRecordingVideoDriver::EnableDepthTest(bool bEnabled)
{
    CTestVideoDriver::EnableDepthTest(bEnabled);
    // Not logged: the setting shows up only in the draws that follow.
    m_bDepthTestOn = bEnabled;
}

void CRecordingVideoDriver::EnableStencilTest(bool bEnabled)
{
    CTestVideoDriver::EnableStencilTest(bEnabled);
    m_stencil.bTest = bEnabled;
    Log(bEnabled ? "stencil test on" : "stencil test off");
}

void CRecordingVideoDriver::EnableColorMask(bool bRed, bool bGreen, bool bBlue, bool bAlpha)
{
    // True only if all four channels are on. With red alone it is false, and the log line "colour
    // writes r---" tells which channels were left.
    m_stencil.bColorWrites = bRed && bGreen && bBlue && bAlpha;
    Log(std::string("colour writes ") + (bRed ? "r" : "-") + (bGreen ? "g" : "-") + (bBlue ? "b" : "-") +
        (bAlpha ? "a" : "-"));
}

void CRecordingVideoDriver::EnableDepthMask(bool bEnabled)
{
    m_stencil.bDepthWrites = bEnabled;
    Log(bEnabled ? "depth writes on" : "depth writes off");
}

void CRecordingVideoDriver::SetStencilMask(unsigned int mask)
{
    // Separate from the compare mask that SetStencilFunc sets. The log shows masks in decimal, so
    // 0xFF appears as 255.
    m_stencil.writeMask = mask;
    Log("stencil write mask " + std::to_string(mask));
}

void CRecordingVideoDriver::SetStencilFunc(eVideoDriverTestFunc function, int reference, unsigned int mask)
{
    m_stencil.function = function;
    m_stencil.reference = reference;
    m_stencil.compareMask = mask;
    Log("stencil func " + std::to_string(int(function)) + " ref " + std::to_string(reference) + " mask " +
        std::to_string(mask));
}

void CRecordingVideoDriver::SetStencilOperation(eVideoDriverTestOperation stencilFail,
                                                eVideoDriverTestOperation depthFail, eVideoDriverTestOperation pass)
{
    // Only the pass operation enters the state copied into draws; the two fail operations can be
    // found in the log alone.
    m_stencil.pass = pass;
    Log("stencil op " + std::to_string(int(stencilFail)) + " " + std::to_string(int(depthFail)) + " " +
        std::to_string(int(pass)));
}

void CRecordingVideoDriver::SetBlending(const SBlendFunc& blendFunc)
{
    CTestVideoDriver::SetBlending(blendFunc);
    // Kept for the next draw record without a log line, as is the colour write mask below.
    m_blend = blendFunc;
}

void CRecordingVideoDriver::SetColorWriteMask(eColorWriteMask mask)
{
    CTestVideoDriver::SetColorWriteMask(mask);
    m_colorMask = mask;
}

void CRecordingVideoDriver::ClearStencilBuffer(unsigned char value)
{
    // There is no stencil memory to clear, so the log line is the whole effect and the recorded
    // stencil state stays as it was.
    Log("clear stencil " + std::to_string(int(value)));
}

} // namespace libzarn::test
