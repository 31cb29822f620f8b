#pragma once
// CKtvVariantBinaryWriter: appends the binary form of variants to a byte vector (little-endian, lead bytes 1 1,
// kind code, payload). It writes through a raw cursor into per-thread scratch space and appends the bytes to the
// vector, in one exact-size copy, when it finishes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/variant/CKtvVariant.h"

class CKtvVariantBinaryWriter
{
public:
    explicit CKtvVariantBinaryWriter(std::vector<unsigned char>& vecOut);
    // Without Finish() nothing reaches the vector (a write cut short by an exception leaves it as it was).
    ~CKtvVariantBinaryWriter();

    CKtvVariantBinaryWriter(CKtvVariantBinaryWriter const&) = delete;
    CKtvVariantBinaryWriter& operator=(CKtvVariantBinaryWriter const&) = delete;

    // One complete value, nested values included. An empty element pointer is written as a NONE value; a map
    // entry with an empty key is left out, because the reader takes a key length of 0 as the end of the map.
    void WriteValue(CKtvVariant const& value);
    // Appends the bytes written to the vector; nothing can be written afterwards.
    void Finish();

private:
    struct ScratchBuffer {
        std::vector<unsigned char> vecBytes;
        bool bInUse = false;
    };
    static ScratchBuffer& ThreadScratch();
    void ReleaseScratch() noexcept;

    void WriteElement(CKtvVariant const* pValue);
    void WriteMap(CKtvVariant::VariantMap const& map);
    void WriteHeader(CKtvVariant::Type eType, size_t nPayload);
    // A header and the little-endian bytes of a scalar payload.
    template <typename U>
    void WriteFixed(CKtvVariant::Type eType, U bits);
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
    // The thread's scratch vector, or m_vecOwnScratch when another writer on this thread holds it.
    std::vector<unsigned char>* m_pScratch = nullptr;
    std::vector<unsigned char> m_vecOwnScratch;
    unsigned char* m_pBegin = nullptr;
    unsigned char* m_pCur = nullptr;
    unsigned char* m_pEnd = nullptr;
};
