#pragma once
// A vertex or index buffer of the Metal driver. Static buffers hold their contents in one Metal buffer from creation;
// dynamic ones get them before each draw: up to 4096 vertex bytes inline with the draw, more in a fresh Metal buffer
// unless they equal the last buffer's (a buffer handed to an encoder is never written again). Used on the creating
// driver's render thread.

#include <cstdint>
#include <memory>

#include <standin/gpu/Buffer.h>

#include "framework/render/IGPUBufferObject.h"

namespace libzarn {

class CVideoDriverMetal;

class CMetalGPUBufferObject : public IGPUBufferObject {
public:
    // Metal's limit for bytes passed inline with a draw.
    static constexpr int MAX_INLINE_BYTES = 4096;

    CMetalGPUBufferObject() = default;
    // Clears the driver's current buffer of this type while the driver lives.
    ~CMetalGPUBufferObject() override;

    CMetalGPUBufferObject(const CMetalGPUBufferObject&) = delete;
    CMetalGPUBufferObject& operator=(const CMetalGPUBufferObject&) = delete;

    // False for a driver that is not a Metal driver. A positive length makes a Metal buffer (from the data when
    // given); a failed allocation still answers true, and draws then read no buffer.
    bool Create(IVideoDriver* pDriver, eBufferType type, eBufferUsage usage, const void* pData, int length,
                unsigned int valueA, unsigned int valueB) override;
    bool Destroy() override;
    // Index buffers become the driver's current index buffer; static vertex buffers are set as vertex buffer 0.
    bool Bind() override;
    bool Unbind() override;
    // Dynamic buffers only: false for a static buffer or empty data, leaving the previous contents bound.
    bool SetData(const void* pData, int length) override;
    virtual std::shared_ptr<standin::gpu::Buffer> GetMetalBuffer() const;

    eBufferType GetType() const { return m_eType; }
    eBufferUsage GetUsage() const { return m_eUsage; }
    // The largest length given so far; each dynamic Metal buffer holds just the bytes of its SetData.
    int GetLength() const { return m_nLength; }

private:
    void ClearDriverRecord();
    // Whether the current Metal buffer holds exactly these bytes, so that an unchanged frame draws from it again.
    bool HoldsData(const void* pData, int length) const;

    CVideoDriverMetal* m_pDriver = nullptr;
    // Expires with the driver, so that a buffer outliving it does not touch it.
    std::weak_ptr<const void> m_wpDriverLifetime;
    std::shared_ptr<standin::gpu::Buffer> m_spMetalBuffer;
    int m_nLength = 0;
    unsigned int m_uValueA = 0;
    unsigned int m_uValueB = 0;
    eBufferType m_eType = BUFFER_TYPE_VERTEX;
    eBufferUsage m_eUsage = BUFFER_USAGE_STATIC;
};

} // namespace libzarn
