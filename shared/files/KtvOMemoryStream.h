#pragma once
// KtvMemoryBuffer::KtvOMemoryStream: the binary writers' output, a growable byte vector to which every byte is
// appended in order. The vector is exposed so that callers can hand the bytes on without a copy.

#include <cstddef>
#include <cstring>
#include <vector>

namespace KtvMemoryBuffer {

class KtvOMemoryStream
{
public:
    KtvOMemoryStream() = default;
    virtual ~KtvOMemoryStream() = default;

    void Write(void const* pData, size_t nSize)
    {
        auto const* p = static_cast<unsigned char const*>(pData);
        m_vecBuffer.insert(m_vecBuffer.end(), p, p + nSize);
    }
    void WriteByte(unsigned char b) { m_vecBuffer.push_back(b); }

    std::vector<unsigned char>& GetBuffer() { return m_vecBuffer; }
    std::vector<unsigned char> const& GetBuffer() const { return m_vecBuffer; }
    unsigned char const* GetData() const { return m_vecBuffer.data(); }
    size_t GetSize() const { return m_vecBuffer.size(); }
    void Reserve(size_t nSize) { m_vecBuffer.reserve(nSize); }
    void Clear() { m_vecBuffer.clear(); }

private:
    std::vector<unsigned char> m_vecBuffer;
};

} // namespace KtvMemoryBuffer
