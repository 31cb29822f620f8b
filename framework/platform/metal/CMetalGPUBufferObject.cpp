/*
 * Holds one Metal buffer and records this object with its driver as the current vertex or index
 * buffer. Create ties it to a driver, and Bind, Unbind and SetData answer false before that and
 * after Destroy. Vertex data is also set on the current render encoder at index 0, by Bind for
 * static buffers and by SetData for dynamic ones, whereas index buffers are only recorded.
 */
#include "framework/platform/metal/CMetalGPUBufferObject.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <standin/gpu/Device.h>
#include <standin/gpu/RenderCommandEncoder.h>
#include <standin/gpu/Types.h>

#include "framework/platform/metal/CVideoDriverMetal.h"

namespace libzarn {

namespace sg = standin::gpu;

CMetalGPUBufferObject::~CMetalGPUBufferObject()
{
    // The raw driver pointer does not show whether the driver still exists; only the token does,
    // so it is tested before the pointer is used.
    if (m_pDriver && !m_wpDriverLifetime.expired())
        ClearDriverRecord();
    m_spMetalBuffer.reset();
}

void CMetalGPUBufferObject::ClearDriverRecord()
{
    // Uses m_pDriver unchecked, so callers test it first.
    if (m_eType == BUFFER_TYPE_INDEX)
        m_pDriver->SetGPUIndexBufferToUse(nullptr);
    else
        m_pDriver->SetGPUVertexBufferToUse(nullptr);
}

bool CMetalGPUBufferObject::Create(IVideoDriver* pDriver, eBufferType type, eBufferUsage usage, const void* pData,
                                   int length, unsigned int valueA, unsigned int valueB)
{
    // The cast gives null for a null driver as well as for another kind, and this object is still
    // unchanged at that point.
    auto* pMetalDriver = dynamic_cast<CVideoDriverMetal*>(pDriver);
    if (!pMetalDriver)
        return false;
    m_pDriver = pMetalDriver;
    m_wpDriverLifetime = pMetalDriver->GetLifetimeToken();
    m_nLength = length;
    m_uValueA = valueA;
    m_uValueB = valueB;
    m_eType = type;
    m_eUsage = usage;
    const std::shared_ptr<sg::Device>& spDevice = CVideoDriverMetal::GetMetalDevice();
    // With length 0 no buffer is made; a dynamic buffer can start that way and get its contents
    // from SetData.
    if (length > 0 && spDevice)
        m_spMetalBuffer = spDevice->NewBuffer(pData, static_cast<size_t>(length), sg::ResourceOptions::WriteCombined);
    return true;
}

bool CMetalGPUBufferObject::Destroy()
{
    // Has to come before m_pDriver is cleared, because Unbind does nothing without it.
    Unbind();
    m_spMetalBuffer.reset();
    m_pDriver = nullptr;
    m_wpDriverLifetime.reset();
    return true;
}

bool CMetalGPUBufferObject::Bind()
{
    if (!m_pDriver)
        return false;
    if (m_eType == BUFFER_TYPE_INDEX) {
        m_pDriver->SetGPUIndexBufferToUse(this);
        return true;
    }
    // Without a current encoder the buffer is only recorded with the driver, and the call still
    // answers true.
    if (m_spMetalBuffer && m_eUsage == BUFFER_USAGE_STATIC) {
        if (std::shared_ptr<sg::RenderCommandEncoder> spEncoder = m_pDriver->GetCurrentMetalRenderCommandEncoder())
            spEncoder->SetVertexBuffer(m_spMetalBuffer, 0, 0);
    }
    m_pDriver->SetGPUVertexBufferToUse(this);
    return true;
}

bool CMetalGPUBufferObject::Unbind()
{
    if (!m_pDriver)
        return false;
    ClearDriverRecord();
    return true;
}

bool CMetalGPUBufferObject::SetData(const void* pData, int length)
{
    if (!m_pDriver || m_eUsage != BUFFER_USAGE_DYNAMIC || !pData || length <= 0)
        return false;
    // Indices are read from the buffer object by the indexed draws, never from inline bytes: they always go into a
    // buffer of their own, which the draw then reads.
    if (m_eType == BUFFER_TYPE_INDEX) {
        const std::shared_ptr<sg::Device>& spDevice = CVideoDriverMetal::GetMetalDevice();
        if (spDevice && !HoldsData(pData, length))
            m_spMetalBuffer = spDevice->NewBuffer(pData, static_cast<size_t>(length), sg::ResourceOptions::WriteCombined);
        m_nLength = length;
        return true;
    }
    std::shared_ptr<sg::RenderCommandEncoder> spEncoder = m_pDriver->GetCurrentMetalRenderCommandEncoder();
    // 4096 bytes still go inline, 4097 need a buffer. The inline path leaves m_spMetalBuffer and
    // m_nLength as they were.
    if (length <= MAX_INLINE_BYTES) {
        if (spEncoder)
            spEncoder->SetVertexBytes(pData, static_cast<size_t>(length), 0);
        return true;
    }
    const std::shared_ptr<sg::Device>& spDevice = CVideoDriverMetal::GetMetalDevice();
    if (!spDevice)
        return true;
    // A fresh buffer for new data, made from the data alone: the previous one may still be read by draws already
    // encoded, and nothing reads past the data. Data equal to the previous buffer's is drawn from that buffer.
    m_nLength = std::max(m_nLength, length);
    if (!HoldsData(pData, length))
        m_spMetalBuffer = spDevice->NewBuffer(pData, static_cast<size_t>(length), sg::ResourceOptions::WriteCombined);
    // Set even when the old buffer was kept, since a new encoder or an inline upload in between
    // may have left something else at index 0.
    if (spEncoder && m_spMetalBuffer)
        spEncoder->SetVertexBuffer(m_spMetalBuffer, 0, 0);
    return true;
}

bool CMetalGPUBufferObject::HoldsData(const void* pData, int length) const
{
    // The lengths must match before the comparison, which reads that many bytes from both sides.
    return m_spMetalBuffer && m_spMetalBuffer->Length() == static_cast<size_t>(length) &&
           std::memcmp(std::as_const(*m_spMetalBuffer).Contents(), pData, static_cast<size_t>(length)) == 0;
}

std::shared_ptr<sg::Buffer> CMetalGPUBufferObject::GetMetalBuffer() const
{
    // The shared pointer keeps the buffer alive for its holder when SetData swaps in another.
    return m_spMetalBuffer;
}

} // namespace libzarn
