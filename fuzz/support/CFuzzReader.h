#pragma once
// The fuzz input read front to back as the values a target builds from it: bytes, short texts and 64-bit words;
// past the end every byte reads as 0 and every text as empty.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

class CFuzzReader {
public:
    CFuzzReader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    bool Empty() const { return m_i >= m_n; }
    uint8_t Byte() { return m_i < m_n ? m_p[m_i++] : 0; }
    // A text of up to 23 bytes, its length taken from the byte before it.
    std::string Text()
    {
        // The length byte is read first: what is left is counted after it.
        const size_t nWanted = Byte() % 24;
        const size_t nLen = std::min<size_t>(nWanted, m_n - std::min(m_i, m_n));
        std::string str(reinterpret_cast<const char*>(m_p + m_i), nLen);
        m_i += nLen;
        return str;
    }
    // Eight bytes, the first the highest.
    uint64_t Bits()
    {
        uint64_t n = 0;
        for (int i = 0; i < 8; ++i)
            n = (n << 8) | Byte();
        return n;
    }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_i = 0;
};
