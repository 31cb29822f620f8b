#pragma once
// CKtvVariantBinaryReader: parses variants (and the raw fields around them) from a fixed byte range. Input may be
// hostile: it never reads past the range, allocates only what the remaining bytes can back, and nests at most
// CKtvVariant::ms_nMaxReadDepth containers deep. Any truncated or corrupt field fails the read as a whole.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

class CKtvVariantBinaryReader
{
public:
    CKtvVariantBinaryReader(unsigned char const* pData, size_t nSize);

    // Reads one value into target. Wrong lead bytes leave the target unchanged (two bytes consumed); a kind the
    // target already has is added to (a MAP gains the new keys, a VECTOR the new elements). False, with the target
    // unchanged, when the input is truncated or corrupt.
    bool ReadValue(CKtvVariant& target);
    // A little-endian signed 32-bit number; false when fewer than 4 bytes remain.
    bool ReadInt32(int32_t& nOut)
    {
        unsigned char bytes[4];
        if (!Take(bytes, 4))
            return false;
        nOut = LoadLE<int32_t>(bytes);
        return true;
    }
    // Passes over nSize bytes; false when fewer remain.
    bool Skip(size_t nSize);
    // nLength bytes as a text; false when fewer remain.
    bool ReadText(size_t nLength, TKtvString<char>& strOut);

    size_t GetConsumed() const { return static_cast<size_t>(m_pCur - m_pBegin); }
    size_t GetRemaining() const { return static_cast<size_t>(m_pEnd - m_pCur); }
    // Whether a field was cut off by the end of the input (rather than corrupt).
    bool HitEnd() const { return m_bHitEnd; }

private:
    // Reads into a value that is NONE on entry (nested values always are).
    bool ReadInto(CKtvVariant& value, int nDepth);
    bool ReadVector(CKtvVariant& value, int nDepth);
    bool ReadMap(CKtvVariant& value, int nDepth);
    // The little-endian payload of a scalar kind stored as U, widened to the 64-bit value slot.
    template <typename U>
    bool ReadFixed(CKtvVariant& value, CKtvVariant::Type eType);
    // Whether nSize more bytes are left; otherwise the rest of the input is used up and the read fails.
    bool Need(size_t nSize, char const* pszReason)
    {
        return !m_bFailed && GetRemaining() >= nSize ? true : NeedFailed(nSize, pszReason);
    }
    bool NeedFailed(size_t nSize, char const* pszReason);
    // Inline, so that the copies of the fixed-size fields compile to plain loads.
    bool Take(void* pOut, size_t nSize)
    {
        if (!Need(nSize, "input ends inside a field"))
            return false;
        std::memcpy(pOut, m_pCur, nSize);
        m_pCur += nSize;
        return true;
    }
    template <typename U>
    static U LoadLE(unsigned char const* p)
    {
        U v;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, p, sizeof(v));
        } else {
            uint64_t n = 0;
            for (size_t i = 0; i < sizeof(v); ++i)
                n |= static_cast<uint64_t>(p[i]) << (8 * i);
            v = static_cast<U>(n);
        }
        return v;
    }
    bool Fail(char const* pszReason);
    static void Merge(CKtvVariant& target, CKtvVariant&& value);

    unsigned char const* m_pBegin;
    unsigned char const* m_pCur;
    unsigned char const* m_pEnd;
    bool m_bFailed = false;
    bool m_bHitEnd = false;
};
