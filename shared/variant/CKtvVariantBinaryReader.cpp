// CKtvVariantBinaryReader: the bounded reader of the variant binary form.

#include "shared/variant/CKtvVariantBinaryReader.h"

#include <bit>
#include <cstring>
#include <memory>
#include <utility>

#include "shared/text/KtvStringUtils.h"

namespace {

// The smallest complete value (lead bytes and kind code): what each announced vector element needs at least.
constexpr size_t kMinValueSize = 6;

} // namespace

CKtvVariantBinaryReader::CKtvVariantBinaryReader(unsigned char const* pData, size_t nSize)
    : m_pBegin(pData), m_pCur(pData), m_pEnd(pData ? pData + nSize : pData)
{
}

bool CKtvVariantBinaryReader::Fail(char const* pszReason)
{
    KtvLogDebug("CKtvVariantBinaryReader: %s at byte %zu", pszReason, GetConsumed());
    m_bFailed = true;
    return false;
}

bool CKtvVariantBinaryReader::NeedFailed(size_t nSize, char const* pszReason)
{
    if (m_bFailed)
        return false;
    if (GetRemaining() >= nSize)
        return true;
    // Like a stream that reaches its end: what is left is used up.
    m_pCur = m_pEnd;
    m_bHitEnd = true;
    return Fail(pszReason);
}

bool CKtvVariantBinaryReader::Skip(size_t nSize)
{
    if (!Need(nSize, "input ends early"))
        return false;
    m_pCur += nSize;
    return true;
}

bool CKtvVariantBinaryReader::ReadText(size_t nLength, TKtvString<char>& strOut)
{
    if (!Need(nLength, "input ends inside a text"))
        return false;
    strOut.assign(reinterpret_cast<char const*>(m_pCur), nLength);
    m_pCur += nLength;
    return true;
}

bool CKtvVariantBinaryReader::ReadValue(CKtvVariant& target)
{
    if (m_bFailed)
        return false;
    if (target.GetType() == CKtvVariant::Type::NONE) {
        // The usual case, a fresh value: read in place and drop what was built if the input turns out bad.
        if (ReadInto(target, 0))
            return true;
        target.Clear();
        return false;
    }
    unsigned char const* pStart = m_pCur;
    CKtvVariant value;
    if (!ReadInto(value, 0))
        return false;
    // ReadInto succeeded, so at least the two lead bytes were there.
    if (pStart[0] != 1 || pStart[1] != 1)
        return true;
    Merge(target, std::move(value));
    return true;
}

void CKtvVariantBinaryReader::Merge(CKtvVariant& target, CKtvVariant&& value)
{
    using Type = CKtvVariant::Type;
    if (target.m_type != value.m_type) {
        // Reading a new kind resets the target; a map ended by an empty key was cleared to NONE.
        target = std::move(value);
        return;
    }
    switch (value.m_type) {
    case Type::STRING:
        // A length of 0 or less keeps the old text.
        if (!value.m_value.pStr->empty())
            target.m_value.pStr->swap(*value.m_value.pStr);
        return;
    case Type::VECTOR: {
        auto& vec = *target.m_value.pVec;
        for (auto& ptr : *value.m_value.pVec)
            vec.push_back(std::move(ptr));
        return;
    }
    case Type::MAP: {
        // Keys already present keep their values.
        auto& map = *target.m_value.pMap;
        for (auto& [key, ptr] : *value.m_value.pMap)
            map.try_emplace(key, std::move(ptr));
        return;
    }
    case Type::BYTE:
    case Type::INT16:
    case Type::UINT16:
    case Type::INT:
    case Type::UINT:
    case Type::INT64:
    case Type::UINT64:
    case Type::FLOAT:
    case Type::DOUBLE:
    case Type::BOOL:
        target.m_value = value.m_value;
        return;
    default:
        // NONE, VOID_P, VARIANT_PTR and unknown codes: a kind without payload keeps what it had.
        return;
    }
}

template <typename U>
bool CKtvVariantBinaryReader::ReadFixed(CKtvVariant& value, CKtvVariant::Type eType)
{
    unsigned char payload[sizeof(U)];
    if (!Take(payload, sizeof(U)))
        return false;
    // Converting to 64 bits sign-extends the signed kinds and zero-extends the others.
    value.SetScalar(eType, static_cast<uint64_t>(LoadLE<U>(payload)));
    return true;
}

bool CKtvVariantBinaryReader::ReadInto(CKtvVariant& value, int nDepth)
{
    using Type = CKtvVariant::Type;
    if (nDepth > CKtvVariant::ms_nMaxReadDepth)
        return Fail("containers nested too deeply");
    unsigned char header[6];
    if (!Take(header, 2))
        return false;
    if (header[0] != 1 || header[1] != 1) {
        KtvLogDebug("CKtvVariantBinaryReader: wrong lead bytes %02x %02x at byte %zu, value skipped", header[0],
                    header[1], GetConsumed() - 2);
        return true;
    }
    int32_t nType = 0;
    if (!ReadInt32(nType))
        return false;
    auto eType = static_cast<Type>(nType);
    switch (eType) {
    case Type::BYTE:
    case Type::BOOL:
        return ReadFixed<uint8_t>(value, eType);
    case Type::INT16:
        return ReadFixed<int16_t>(value, eType);
    case Type::UINT16:
        return ReadFixed<uint16_t>(value, eType);
    case Type::INT:
        return ReadFixed<int32_t>(value, eType);
    case Type::UINT:
        return ReadFixed<uint32_t>(value, eType);
    case Type::INT64:
    case Type::UINT64:
    case Type::DOUBLE:
        return ReadFixed<uint64_t>(value, eType);
    case Type::FLOAT:
        if (!ReadFixed<uint32_t>(value, eType))
            return false;
        value.m_value.f = std::bit_cast<float>(static_cast<uint32_t>(value.m_value.u64));
        return true;
    case Type::STRING: {
        int32_t n = 0;
        if (!ReadInt32(n))
            return false;
        if (n <= 0) {
            value.Reset(Type::STRING);
            return true;
        }
        if (!Need(static_cast<size_t>(n), "input ends inside a text"))
            return false;
        // Made from its bytes in one step rather than empty first and then assigned.
        value.m_value.pStr = new TKtvString<char>(reinterpret_cast<char const*>(m_pCur), static_cast<size_t>(n));
        value.m_type = Type::STRING;
        m_pCur += n;
        return true;
    }
    case Type::VECTOR:
        return ReadVector(value, nDepth);
    case Type::MAP:
        return ReadMap(value, nDepth);
    default:
        // NONE, VOID_P (a null pointer), VARIANT_PTR (an empty pointer) and unknown codes have no payload.
        value.Reset(eType);
        return true;
    }
}

bool CKtvVariantBinaryReader::ReadVector(CKtvVariant& value, int nDepth)
{
    int32_t n = 0;
    if (!ReadInt32(n))
        return false;
    value.Reset(CKtvVariant::Type::VECTOR);
    if (n <= 0)
        return true;
    if (!Need(static_cast<size_t>(n) * kMinValueSize, "vector count larger than the input can hold"))
        return false;
    auto& vec = *value.m_value.pVec;
    vec.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        auto ptr = std::make_shared<CKtvVariant>();
        if (!ReadInto(*ptr, nDepth + 1))
            return false;
        vec.push_back(std::move(ptr));
    }
    return true;
}

bool CKtvVariantBinaryReader::ReadMap(CKtvVariant& value, int nDepth)
{
    int32_t n = 0;
    if (!ReadInt32(n))
        return false;
    value.Reset(CKtvVariant::Type::MAP);
    if (n <= 0)
        return true;
    auto& map = *value.m_value.pMap;
    // No reservation by the count: each entry consumes at least its 4-byte key length, so the loop is bounded
    // by the input, and memory grows only with entries actually read.
    for (int32_t i = 0; i < n; ++i) {
        int32_t k = 0;
        if (!ReadInt32(k))
            return false;
        if (k == 0) {
            // A key length of 0 ends the map and empties the value; the rest of the map stays unread.
            value.Clear();
            return true;
        }
        if (k < 0)
            return Fail("negative key length");
        if (!Need(static_cast<size_t>(k), "input ends inside a text"))
            return false;
        TKtvString<char> strKey(reinterpret_cast<char const*>(m_pCur), static_cast<size_t>(k));
        m_pCur += k;
        auto ptr = std::make_shared<CKtvVariant>();
        if (!ReadInto(*ptr, nDepth + 1))
            return false;
        // Keys arrive in ascending order, so the end is the right hint (two key comparisons per entry, where
        // try_emplace's would take four); a repeated key keeps its first value.
        map.emplace_hint(map.end(), std::move(strKey), std::move(ptr));
    }
    return true;
}
