/*
 * Holds the buffer's contents in a byte vector that Create sizes and that SetData later overwrites
 * from the front. Both copy through SetBytes, which does no sizing of its own, so the vector has
 * to be long enough before it is called.
 */
#pragma once
// A GPU buffer kept in memory as bytes.

#include <algorithm>
#include <vector>

#include "framework/render/IGPUBufferObject.h"

namespace libzarn::test {

class CTestGPUBufferObject : public IGPUBufferObject {
public:
    bool Create(IVideoDriver* pDriver, eBufferType type, eBufferUsage usage, const void* pData, int length,
                unsigned int, unsigned int) override
    {
        if (!pDriver || length < 0)
            return false;
        m_eType = type;
        m_eUsage = usage;
        // A null pData leaves length zero bytes, and a length of 0 gives an empty buffer that
        // still counts as created.
        m_vecBytes.assign(size_t(length), 0);
        if (pData)
            SetBytes(pData, length);
        return true;
    }
    bool Destroy() override
    {
        m_vecBytes.clear();
        return true;
    }
    bool Bind() override { return true; }
    bool Unbind() override { return true; }
    bool SetData(const void* pData, int length) override
    {
        if (m_eUsage != BUFFER_USAGE_DYNAMIC || !pData || length <= 0)
            return false;
        // The vector only grows: 4 bytes set into a 10-byte buffer replace bytes 0 to 3 and keep
        // the other six.
        m_vecBytes.resize(std::max(m_vecBytes.size(), size_t(length)));
        SetBytes(pData, length);
        return true;
    }

    eBufferType GetType() const { return m_eType; }
    const std::vector<unsigned char>& GetBytes() const { return m_vecBytes; }

private:
    void SetBytes(const void* pData, int length)
    {
        const auto* p = static_cast<const unsigned char*>(pData);
        std::copy(p, p + length, m_vecBytes.begin());
    }

    eBufferType m_eType = BUFFER_TYPE_VERTEX;
    eBufferUsage m_eUsage = BUFFER_USAGE_STATIC;
    std::vector<unsigned char> m_vecBytes;
};

} // namespace libzarn::test
