#pragma once
// CKtvVariantBinaryWriter: appends the binary form of variants to a byte vector (little-endian, lead bytes 1 1,
// kind code, payload). It writes through a raw cursor and trims the vector to the bytes written when it finishes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/CKtvVariant.h"

class CKtvVariantBinaryWriter
{
public:
    explicit CKtvVariantBinaryWriter(std::vector<unsigned char>& vecOut);
    // Finish() if not done yet.
    ~CKtvVariantBinaryWriter();

    CKtvVariantBinaryWriter(CKtvVariantBinaryWriter const&) = delete;
    CKtvVariantBinaryWriter& operator=(CKtvVariantBinaryWriter const&) = delete;

    // One complete value, nested values included. An empty element pointer is written as a NONE value; a map
    // entry with an empty key is left out, because the reader takes a key length of 0 as the end of the map.
    void WriteValue(CKtvVariant const& value);
    // Cuts the vector to the bytes written.
    void Finish();

private:
    void WriteElement(CKtvVariant const* pValue);
    void WriteHeader(CKtvVariant::Type eType, size_t nPayload);
    void WriteLength(size_t nLength);
    void WriteBytes(void const* pData, size_t nSize);
    // Makes room for nSize more bytes and returns where they go.
    unsigned char* Room(size_t nSize)
    {
        if (static_cast<size_t>(m_pEnd - m_pCur) < nSize)
            Grow(nSize);
        unsigned char* p = m_pCur;
        m_pCur += nSize;
        return p;
    }
    void Grow(size_t nSize);

    std::vector<unsigned char>& m_vecOut;
    unsigned char* m_pCur = nullptr;
    unsigned char* m_pEnd = nullptr;
    bool m_bFinished = false;
};
