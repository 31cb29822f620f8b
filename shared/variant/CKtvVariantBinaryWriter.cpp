// CKtvVariantBinaryWriter: the writer of the variant binary form.

#include "shared/variant/CKtvVariantBinaryWriter.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "shared/text/KtvStringUtils.h"

namespace {

template <typename U>
inline void StoreLE(unsigned char* p, U v)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof(v));
    } else {
        for (size_t i = 0; i < sizeof(v); ++i)
            p[i] = static_cast<unsigned char>(static_cast<uint64_t>(v) >> (8 * i));
    }
}

// Counts and lengths are signed 32-bit: larger containers and texts are cut to what the format can describe.
size_t FormatLimit(size_t n)
{
    if (n > static_cast<size_t>(INT_MAX)) {
        KtvLogDebug("CKtvVariantBinaryWriter: %zu items cut to %d", n, INT_MAX);
        return static_cast<size_t>(INT_MAX);
    }
    return n;
}

// Scratch space kept per thread between writes; a buffer grown beyond this is released after the write.
constexpr size_t kScratchKeepLimit = size_t{8} << 20;
constexpr size_t kScratchMinSize = size_t{64} << 10;

} // namespace

CKtvVariantBinaryWriter::CKtvVariantBinaryWriter(std::vector<unsigned char>& vecOut) : m_vecOut(vecOut)
{
    ScratchBuffer& scratch = ThreadScratch();
    if (!scratch.bInUse) {
        scratch.bInUse = true;
        m_pScratch = &scratch.vecBytes;
    } else {
        m_pScratch = &m_vecOwnScratch;
    }
    m_pBegin = m_pCur = m_pScratch->data();
    m_pEnd = m_pBegin + m_pScratch->size();
}

CKtvVariantBinaryWriter::~CKtvVariantBinaryWriter()
{
    ReleaseScratch();
}

CKtvVariantBinaryWriter::ScratchBuffer& CKtvVariantBinaryWriter::ThreadScratch()
{
    thread_local ScratchBuffer s_scratch;
    return s_scratch;
}

void CKtvVariantBinaryWriter::ReleaseScratch() noexcept
{
    ScratchBuffer& scratch = ThreadScratch();
    if (m_pScratch == &scratch.vecBytes) {
        if (scratch.vecBytes.size() > kScratchKeepLimit)
            std::vector<unsigned char>().swap(scratch.vecBytes);
        scratch.bInUse = false;
    }
    m_pScratch = nullptr;
    m_pBegin = m_pCur = m_pEnd = nullptr;
}

void CKtvVariantBinaryWriter::Finish()
{
    if (!m_pScratch)
        return;
    // One exact-size copy into the output; growing the output itself while writing would refault fresh pages and
    // recopy everything at every doubling.
    try {
        m_vecOut.insert(m_vecOut.end(), m_pBegin, m_pCur);
    } catch (...) {
        ReleaseScratch();
        throw;
    }
    ReleaseScratch();
}

void CKtvVariantBinaryWriter::Grow(size_t nSize)
{
    size_t nUsed = static_cast<size_t>(m_pCur - m_pBegin);
    // The scratch vector's size is its high-water mark, so these zeroed bytes are paid for once per thread.
    size_t nNew = std::max({m_pScratch->size() * 2, nUsed + nSize, kScratchMinSize});
    m_pScratch->resize(nNew);
    m_pBegin = m_pScratch->data();
    m_pCur = m_pBegin + nUsed;
    m_pEnd = m_pBegin + m_pScratch->size();
}

void CKtvVariantBinaryWriter::WriteHeader(CKtvVariant::Type eType, size_t nPayload)
{
    unsigned char* p = Room(6 + nPayload);
    p[0] = 1;
    p[1] = 1;
    StoreLE(p + 2, static_cast<int32_t>(eType));
}

template <typename U>
void CKtvVariantBinaryWriter::WriteFixed(CKtvVariant::Type eType, U bits)
{
    WriteHeader(eType, sizeof(U));
    StoreLE(m_pCur - sizeof(U), bits);
}

void CKtvVariantBinaryWriter::WriteValue(CKtvVariant const& value)
{
    WriteElement(&value);
}

void CKtvVariantBinaryWriter::WriteElement(CKtvVariant const* pValue)
{
    using Type = CKtvVariant::Type;
    if (!pValue) {
        WriteHeader(Type::NONE, 0);
        return;
    }
    CKtvVariant const& v = *pValue;
    Type eType = v.m_type;
    switch (eType) {
    case Type::BYTE:
    case Type::BOOL:
        WriteFixed(eType, v.m_value.byte);
        return;
    case Type::INT16:
    case Type::UINT16:
        WriteFixed(eType, static_cast<uint16_t>(v.m_value.u64));
        return;
    case Type::INT:
    case Type::UINT:
        WriteFixed(eType, static_cast<uint32_t>(v.m_value.u64));
        return;
    case Type::INT64:
    case Type::UINT64:
        WriteFixed(eType, v.m_value.u64);
        return;
    case Type::FLOAT:
        WriteFixed(eType, std::bit_cast<uint32_t>(v.m_value.f));
        return;
    case Type::DOUBLE:
        WriteFixed(eType, std::bit_cast<uint64_t>(v.m_value.d));
        return;
    case Type::STRING: {
        TKtvString<char> const& str = *v.m_value.pStr;
        size_t n = FormatLimit(str.size());
        WriteHeader(eType, 4 + n);
        StoreLE(m_pCur - 4 - n, static_cast<int32_t>(n));
        if (n)
            std::memcpy(m_pCur - n, str.data(), n);
        return;
    }
    case Type::VECTOR: {
        CKtvVariant::VariantVector const& vec = *v.m_value.pVec;
        size_t n = FormatLimit(vec.size());
        WriteHeader(eType, 4);
        StoreLE(m_pCur - 4, static_cast<int32_t>(n));
        for (size_t i = 0; i < n; ++i)
            WriteElement(vec[i].get());
        return;
    }
    case Type::MAP:
        WriteMap(*v.m_value.pMap);
        return;
    default:
        // NONE, VOID_P, VARIANT_PTR and unknown codes carry no payload.
        WriteHeader(eType, 0);
        return;
    }
}

void CKtvVariantBinaryWriter::WriteMap(CKtvVariant::VariantMap const& map)
{
    auto it = map.begin();
    size_t nCount = map.size();
    // The empty key sorts first. Written, it would read back as the end of the map and wipe the whole map,
    // so that one entry is left out instead.
    if (it != map.end() && it->first.empty()) {
        KtvLogDebug("CKtvVariantBinaryWriter: map entry with an empty key left out");
        ++it;
        --nCount;
    }
    nCount = FormatLimit(nCount);
    WriteHeader(CKtvVariant::Type::MAP, 4);
    StoreLE(m_pCur - 4, static_cast<int32_t>(nCount));
    for (size_t i = 0; i < nCount; ++i, ++it) {
        size_t k = FormatLimit(it->first.size());
        unsigned char* p = Room(4 + k);
        StoreLE(p, static_cast<int32_t>(k));
        std::memcpy(p + 4, it->first.data(), k);
        WriteElement(it->second.get());
    }
}
