// CKtvVariant: construction, assignment, deep copy, lifecycle, container access and comparison.
// Conversions are in CKtvVariantConvert.cpp, the binary form in CKtvVariantBinary.cpp.

#include "shared/variant/CKtvVariant.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "shared/text/KtvStringUtils.h"

CKtvVariant const CKtvVariant::ms_varEmpty;
TKtvString<char> const CKtvVariant::ms_strEmpty;
CKtvVariant::VariantVector const CKtvVariant::ms_vecEmpty;
CKtvVariant::VariantMap const CKtvVariant::ms_mapEmpty;

namespace {

// A kind precondition is a programming error: debug builds stop at once so the caller is found; release builds
// log it and let the operation answer its neutral result.
bool KindViolation(char const* pszOperation, char const* pszCondition)
{
    KtvLogDebug("CKtvVariant::%s: kind check failed: %s", pszOperation, pszCondition);
#ifndef NDEBUG
    std::fprintf(stderr, "CKtvVariant::%s: kind check failed: %s\n", pszOperation, pszCondition);
    std::abort();
#endif
    return false;
}

#define KTV_VARIANT_REQUIRE(cond, op) ((cond) ? true : KindViolation(op, #cond))

[[noreturn]] void ThrowIndex(int nIndex, size_t nSize)
{
    throw std::out_of_range(KtvFormatString("CKtvVariant::VectorAt: index %d outside a vector of %zu", nIndex, nSize));
}

} // namespace

// ---- construction ------------------------------------------------------------------------------------------------

CKtvVariant::CKtvVariant(float v)
{
    m_value.f = v;
    m_type = Type::FLOAT;
}

CKtvVariant::CKtvVariant(double v)
{
    m_value.d = v;
    m_type = Type::DOUBLE;
}

CKtvVariant::CKtvVariant(char const* psz)
{
    m_value.pStr = new TKtvString<char>(psz);
    m_type = Type::STRING;
}

CKtvVariant::CKtvVariant(TKtvString<char> const& str)
{
    m_value.pStr = new TKtvString<char>(str);
    m_type = Type::STRING;
}

CKtvVariant::CKtvVariant(VariantVector const& vec)
{
    m_value.pVec = new VariantVector(vec);
    m_type = Type::VECTOR;
}

CKtvVariant::CKtvVariant(VariantVector&& vec)
{
    m_value.pVec = new VariantVector(std::move(vec));
    vec.clear();
    m_type = Type::VECTOR;
}

CKtvVariant::CKtvVariant(VariantMap const& map)
{
    m_value.pMap = new VariantMap(map);
    m_type = Type::MAP;
}

CKtvVariant::CKtvVariant(VariantMap&& map)
{
    m_value.pMap = new VariantMap(std::move(map));
    map.clear();
    m_type = Type::MAP;
}

CKtvVariant::CKtvVariant(std::shared_ptr<CKtvVariant> const& ptr) : m_ptrVariant(ptr), m_type(Type::VARIANT_PTR) {}

CKtvVariant::CKtvVariant(void* p)
{
    m_value.pVoid = p;
    m_type = Type::VOID_P;
}

CKtvVariant::CKtvVariant(CKtvVariant const& other)
{
    *this = other;
}

CKtvVariant::CKtvVariant(CKtvVariant&& other) noexcept
{
    *this = std::move(other);
}

CKtvVariant::~CKtvVariant()
{
    Clear();
}

// ---- lifecycle ---------------------------------------------------------------------------------------------------

void CKtvVariant::Clear() noexcept
{
    // Detach first: freeing the storage may destroy variants that refer back to this one.
    Value value = m_value;
    Type type = m_type;
    std::shared_ptr<CKtvVariant> ptr = std::move(m_ptrVariant);
    m_value.u64 = 0;
    m_type = Type::NONE;
    switch (type) {
    case Type::STRING:
        delete value.pStr;
        break;
    case Type::VECTOR:
        delete value.pVec;
        break;
    case Type::MAP:
        delete value.pMap;
        break;
    default:
        break;
    }
}

void CKtvVariant::Reset(Type eType, bool bForce)
{
    if (!bForce && m_type == eType)
        return;
    Clear();
    switch (eType) {
    case Type::STRING:
        m_value.pStr = new TKtvString<char>();
        break;
    case Type::VECTOR:
        m_value.pVec = new VariantVector();
        break;
    case Type::MAP:
        m_value.pMap = new VariantMap();
        break;
    default:
        break;
    }
    m_type = eType;
}

// ---- assignment --------------------------------------------------------------------------------------------------

template <typename T>
CKtvVariant& CKtvVariant::AssignScalar(Type eType, T v)
{
    if (m_type != eType)
        Clear();
    *this = CKtvVariant(v);
    return *this;
}

CKtvVariant& CKtvVariant::operator=(unsigned char v) { return AssignScalar(Type::BYTE, v); }
CKtvVariant& CKtvVariant::operator=(short v) { return AssignScalar(Type::INT16, v); }
CKtvVariant& CKtvVariant::operator=(unsigned short v) { return AssignScalar(Type::UINT16, v); }
CKtvVariant& CKtvVariant::operator=(int v) { return AssignScalar(Type::INT, v); }
CKtvVariant& CKtvVariant::operator=(unsigned int v) { return AssignScalar(Type::UINT, v); }
CKtvVariant& CKtvVariant::operator=(long v) { return AssignScalar(Type::INT64, v); }
CKtvVariant& CKtvVariant::operator=(unsigned long v) { return AssignScalar(Type::UINT64, v); }
CKtvVariant& CKtvVariant::operator=(long long v) { return AssignScalar(Type::INT64, v); }
CKtvVariant& CKtvVariant::operator=(unsigned long long v) { return AssignScalar(Type::UINT64, v); }
CKtvVariant& CKtvVariant::operator=(float v) { return AssignScalar(Type::FLOAT, v); }
CKtvVariant& CKtvVariant::operator=(double v) { return AssignScalar(Type::DOUBLE, v); }
CKtvVariant& CKtvVariant::operator=(bool v) { return AssignScalar(Type::BOOL, v); }
CKtvVariant& CKtvVariant::operator=(void* p) { return AssignScalar(Type::VOID_P, p); }

CKtvVariant& CKtvVariant::operator=(char const* psz)
{
    // Copy first: the text may live inside this variant's own storage.
    TKtvString<char> str(psz);
    Reset(Type::STRING);
    m_value.pStr->swap(str);
    return *this;
}

CKtvVariant& CKtvVariant::operator=(TKtvString<char> const& strValue)
{
    TKtvString<char> str(strValue);
    Reset(Type::STRING);
    m_value.pStr->swap(str);
    return *this;
}

CKtvVariant& CKtvVariant::operator=(VariantVector const& vecValue)
{
    VariantVector vec(vecValue);
    Reset(Type::VECTOR);
    m_value.pVec->swap(vec);
    return *this;
}

CKtvVariant& CKtvVariant::operator=(VariantVector&& vecValue)
{
    VariantVector vec(std::move(vecValue));
    vecValue.clear();
    Reset(Type::VECTOR);
    m_value.pVec->swap(vec);
    return *this;
}

CKtvVariant& CKtvVariant::operator=(VariantMap const& mapValue)
{
    VariantMap map(mapValue);
    Reset(Type::MAP);
    m_value.pMap->swap(map);
    return *this;
}

CKtvVariant& CKtvVariant::operator=(VariantMap&& mapValue)
{
    VariantMap map(std::move(mapValue));
    mapValue.clear();
    Reset(Type::MAP);
    m_value.pMap->swap(map);
    return *this;
}

CKtvVariant& CKtvVariant::operator=(std::shared_ptr<CKtvVariant> const& ptrValue)
{
    std::shared_ptr<CKtvVariant> ptr(ptrValue);
    Reset(Type::VARIANT_PTR);
    m_ptrVariant = std::move(ptr);
    return *this;
}

CKtvVariant& CKtvVariant::operator=(CKtvVariant const& other)
{
    if (this == &other)
        return *this;
    // Each branch copies what it needs before this value's old storage is released, because the source may be
    // owned by that storage (a = *a.VectorAt(0)).
    switch (other.m_type) {
    case Type::STRING:
        return *this = *other.m_value.pStr;
    case Type::VECTOR:
        return *this = *other.m_value.pVec;
    case Type::MAP:
        return *this = *other.m_value.pMap;
    case Type::VARIANT_PTR:
        return *this = other.m_ptrVariant;
    default: {
        Value value = other.m_value;
        Type type = other.m_type;
        Clear();
        m_value = value;
        m_type = type;
        return *this;
    }
    }
}

CKtvVariant& CKtvVariant::operator=(CKtvVariant&& other) noexcept
{
    if (this == &other)
        return *this;
    // Take the source over before clearing: it may be owned by this value's storage.
    Value value = other.m_value;
    Type type = other.m_type;
    std::shared_ptr<CKtvVariant> ptr = std::move(other.m_ptrVariant);
    other.m_value.u64 = 0;
    other.m_type = Type::NONE;
    Clear();
    m_value = value;
    m_type = type;
    m_ptrVariant = std::move(ptr);
    return *this;
}

// ---- deep copy ---------------------------------------------------------------------------------------------------

namespace {

// One allocation for the element and its count; texts and scalars are made as copies at once rather than empty
// first and then assigned.
std::shared_ptr<CKtvVariant> DeepCopyElement(std::shared_ptr<CKtvVariant> const& ptr)
{
    if (!ptr)
        return nullptr;
    CKtvVariant const& source = *ptr;
    switch (source.GetType()) {
    case CKtvVariant::Type::STRING:
        return std::make_shared<CKtvVariant>(source.AsString());
    case CKtvVariant::Type::VECTOR:
    case CKtvVariant::Type::MAP: {
        auto copy = std::make_shared<CKtvVariant>();
        copy->CopyFrom(source);
        return copy;
    }
    default:
        return std::make_shared<CKtvVariant>(source);
    }
}

} // namespace

CKtvVariant& CKtvVariant::CopyFrom(CKtvVariant const& other)
{
    if (this == &other)
        return *this;
    if (other.m_type == Type::VECTOR)
        return CopyFrom(*other.m_value.pVec);
    if (other.m_type == Type::MAP)
        return CopyFrom(*other.m_value.pMap);
    return *this = other;
}

CKtvVariant& CKtvVariant::CopyFrom(VariantVector const& vecSource)
{
    // Built aside and moved in, so a source reachable from this value stays alive while it is read.
    VariantVector vec;
    vec.reserve(vecSource.capacity());
    for (auto const& ptr : vecSource)
        vec.push_back(DeepCopyElement(ptr));
    Reset(Type::VECTOR, true);
    m_value.pVec->swap(vec);
    return *this;
}

CKtvVariant& CKtvVariant::CopyFrom(VariantMap const& mapSource)
{
    // The map's own copy clones the tree as it stands (no key comparison, no rebalancing); each entry then gets a
    // copy of the element it shares with the source for that moment.
    VariantMap map(mapSource);
    for (auto& entry : map)
        entry.second = DeepCopyElement(entry.second);
    Reset(Type::MAP, true);
    m_value.pMap->swap(map);
    return *this;
}

// ---- kind checks -------------------------------------------------------------------------------------------------

bool CKtvVariant::MapRequired(char const* pszOperation) const
{
    return KTV_VARIANT_REQUIRE(m_type == Type::MAP, pszOperation);
}

bool CKtvVariant::VectorRequired(char const* pszOperation) const
{
    return KTV_VARIANT_REQUIRE(m_type == Type::VECTOR, pszOperation);
}

bool CKtvVariant::ScalarRequired(char const* pszOperation) const
{
    return KTV_VARIANT_REQUIRE(m_type != Type::VECTOR && m_type != Type::MAP, pszOperation);
}

// ---- map access --------------------------------------------------------------------------------------------------

template <typename T>
bool CKtvVariant::AddToMapValue(char const* pszKey, T&& v)
{
    if (m_type == Type::NONE)
        Reset(Type::MAP);
    if (!MapRequired("AddToMap"))
        return false;
    // The new variant is complete before the entry changes: the value may be read from the entry it replaces.
    auto ptr = std::make_shared<CKtvVariant>(std::forward<T>(v));
    m_value.pMap->insert_or_assign(TKtvString<char>(pszKey), std::move(ptr));
    return true;
}

bool CKtvVariant::AddToMap(char const* k, unsigned char v) { return AddToMapValue(k, v); }
bool CKtvVariant::AddToMap(char const* k, short v) { return AddToMapValue(k, v); }
bool CKtvVariant::AddToMap(char const* k, unsigned short v) { return AddToMapValue(k, v); }
bool CKtvVariant::AddToMap(char const* k, int v) { return AddToMapValue(k, v); }
bool CKtvVariant::AddToMap(char const* k, unsigned int v) { return AddToMapValue(k, v); }
bool CKtvVariant::AddToMap(char const* k, long v) { return AddToMapValue(k, v); }
bool CKtvVariant::AddToMap(char const* k, unsigned long v) { return AddToMapValue(k, v); }
bool CKtvVariant::AddToMap(char const* k, long long v) { return AddToMapValue(k, v); }
bool CKtvVariant::AddToMap(char const* k, unsigned long long v) { return AddToMapValue(k, v); }
bool CKtvVariant::AddToMap(char const* k, float v) { return AddToMapValue(k, v); }
bool CKtvVariant::AddToMap(char const* k, double v) { return AddToMapValue(k, v); }
bool CKtvVariant::AddToMap(char const* k, bool v) { return AddToMapValue(k, v); }
bool CKtvVariant::AddToMap(char const* k, char const* v) { return AddToMapValue(k, v); }
bool CKtvVariant::AddToMap(char const* k, TKtvString<char> const& v) { return AddToMapValue(k, v); }
bool CKtvVariant::AddToMap(char const* k, void* v) { return AddToMapValue(k, v); }
bool CKtvVariant::AddToMap(char const* k, CKtvVariant&& v) { return AddToMapValue(k, std::move(v)); }
bool CKtvVariant::AddToMap(char const* k, CKtvVariant const& v) { return AddToMapValue(k, v); }

bool CKtvVariant::AddToMap(char const* pszKey, std::shared_ptr<CKtvVariant> const& ptrValue)
{
    if (m_type == Type::NONE)
        Reset(Type::MAP);
    if (!MapRequired("AddToMap"))
        return false;
    std::shared_ptr<CKtvVariant> ptr(ptrValue);
    m_value.pMap->insert_or_assign(TKtvString<char>(pszKey), std::move(ptr));
    return true;
}

CKtvVariant* CKtvVariant::GetFromMap(char const* pszKey) const
{
    if (!MapRequired("GetFromMap"))
        return nullptr;
    auto it = m_value.pMap->find(TKtvString<char>(pszKey));
    return it == m_value.pMap->end() ? nullptr : it->second.get();
}

std::shared_ptr<CKtvVariant> CKtvVariant::GetPtrFromMap(char const* pszKey) const
{
    if (!MapRequired("GetPtrFromMap"))
        return nullptr;
    auto it = m_value.pMap->find(TKtvString<char>(pszKey));
    return it == m_value.pMap->end() ? nullptr : it->second;
}

bool CKtvVariant::KeyExists(TKtvString<char> const& strKey) const
{
    return m_type == Type::MAP && m_value.pMap->find(strKey) != m_value.pMap->end();
}

bool CKtvVariant::KeyExists(char const* pszKey) const
{
    return m_type == Type::MAP && KeyExists(TKtvString<char>(pszKey));
}

bool CKtvVariant::GetExistingValue(TKtvString<char> const& strKey, std::shared_ptr<CKtvVariant>& ptrOut) const
{
    if (m_type != Type::MAP)
        return false;
    auto it = m_value.pMap->find(strKey);
    if (it == m_value.pMap->end())
        return false;
    ptrOut = it->second;
    return true;
}

bool CKtvVariant::GetExistingValueRaw(TKtvString<char> const& strKey, CKtvVariant*& pOut) const
{
    if (m_type != Type::MAP)
        return false;
    auto it = m_value.pMap->find(strKey);
    if (it == m_value.pMap->end())
        return false;
    pOut = it->second.get();
    return true;
}

// ---- vector access -----------------------------------------------------------------------------------------------

template <typename T>
void CKtvVariant::AddToVectorValue(T&& v)
{
    if (m_type == Type::NONE)
        Reset(Type::VECTOR);
    if (!VectorRequired("AddToVector"))
        return;
    auto ptr = std::make_shared<CKtvVariant>(std::forward<T>(v));
    m_value.pVec->push_back(std::move(ptr));
}

void CKtvVariant::AddToVector(unsigned char v) { AddToVectorValue(v); }
void CKtvVariant::AddToVector(short v) { AddToVectorValue(v); }
void CKtvVariant::AddToVector(unsigned short v) { AddToVectorValue(v); }
void CKtvVariant::AddToVector(int v) { AddToVectorValue(v); }
void CKtvVariant::AddToVector(unsigned int v) { AddToVectorValue(v); }
void CKtvVariant::AddToVector(long v) { AddToVectorValue(v); }
void CKtvVariant::AddToVector(unsigned long v) { AddToVectorValue(v); }
void CKtvVariant::AddToVector(long long v) { AddToVectorValue(v); }
void CKtvVariant::AddToVector(unsigned long long v) { AddToVectorValue(v); }
void CKtvVariant::AddToVector(float v) { AddToVectorValue(v); }
void CKtvVariant::AddToVector(double v) { AddToVectorValue(v); }
void CKtvVariant::AddToVector(bool v) { AddToVectorValue(v); }
void CKtvVariant::AddToVector(char const* v) { AddToVectorValue(v); }
void CKtvVariant::AddToVector(TKtvString<char> const& v) { AddToVectorValue(v); }
void CKtvVariant::AddToVector(void* v) { AddToVectorValue(v); }
void CKtvVariant::AddToVector(CKtvVariant&& v) { AddToVectorValue(std::move(v)); }
void CKtvVariant::AddToVector(CKtvVariant const& v) { AddToVectorValue(v); }

void CKtvVariant::AddToVector(std::shared_ptr<CKtvVariant> const& ptrValue)
{
    if (m_type == Type::NONE)
        Reset(Type::VECTOR);
    if (!VectorRequired("AddToVector"))
        return;
    std::shared_ptr<CKtvVariant> ptr(ptrValue);
    m_value.pVec->push_back(std::move(ptr));
}

CKtvVariant* CKtvVariant::VectorAt(int nIndex)
{
    if (m_type == Type::NONE)
        Reset(Type::VECTOR);
    return const_cast<CKtvVariant*>(static_cast<CKtvVariant const*>(this)->VectorAt(nIndex));
}

CKtvVariant const* CKtvVariant::VectorAt(int nIndex) const
{
    return VectorPtrAt(nIndex).get();
}

std::shared_ptr<CKtvVariant> CKtvVariant::VectorPtrAt(int nIndex) const
{
    // On another kind (release builds) the value counts as an empty vector, so every index is out of range.
    size_t nSize = VectorRequired("VectorAt") ? m_value.pVec->size() : 0;
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= nSize)
        ThrowIndex(nIndex, nSize);
    return (*m_value.pVec)[static_cast<size_t>(nIndex)];
}

size_t CKtvVariant::GetSize() const
{
    if (m_type == Type::VECTOR)
        return m_value.pVec->size();
    if (m_type == Type::MAP)
        return m_value.pMap->size();
    return 0;
}

// ---- storage access ----------------------------------------------------------------------------------------------

CKtvVariant::VariantVector& CKtvVariant::AsVector()
{
    if (VectorRequired("AsVector"))
        return *m_value.pVec;
    // Release builds only: a scratch vector nobody else sees, so a misuse cannot corrupt another value.
    thread_local VariantVector vecScratch;
    vecScratch.clear();
    return vecScratch;
}

CKtvVariant::VariantVector* CKtvVariant::AsVectorRaw()
{
    return VectorRequired("AsVectorRaw") ? m_value.pVec : nullptr;
}

CKtvVariant::VariantVector const& CKtvVariant::AsVector() const
{
    return m_type == Type::VECTOR ? *m_value.pVec : ms_vecEmpty;
}

CKtvVariant::VariantMap& CKtvVariant::AsMap()
{
    if (MapRequired("AsMap"))
        return *m_value.pMap;
    thread_local VariantMap mapScratch;
    mapScratch.clear();
    return mapScratch;
}

CKtvVariant::VariantMap* CKtvVariant::AsMapRaw()
{
    return MapRequired("AsMapRaw") ? m_value.pMap : nullptr;
}

CKtvVariant::VariantMap const& CKtvVariant::AsMap() const
{
    return m_type == Type::MAP ? *m_value.pMap : ms_mapEmpty;
}

void* CKtvVariant::AsVoidP() const
{
    return KTV_VARIANT_REQUIRE(m_type == Type::VOID_P, "AsVoidP") ? m_value.pVoid : nullptr;
}

TKtvString<char> const& CKtvVariant::AsString() const
{
    return m_type == Type::STRING ? *m_value.pStr : ms_strEmpty;
}

// ---- comparison --------------------------------------------------------------------------------------------------

namespace {

constexpr float kFloatEqualEpsilon = 1.1920929e-07f;           // 2^-23
constexpr double kDoubleEqualEpsilon = 1.1920928955078125e-07; // 2^-23 as well: settings compare loosely

bool SharedEqual(std::shared_ptr<CKtvVariant> const& a, std::shared_ptr<CKtvVariant> const& b)
{
    // An empty element pointer equals only another empty one; nothing is read through it.
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

// Same length and equal elements in order.
bool VectorsEqual(CKtvVariant::VariantVector const& a, CKtvVariant::VariantVector const& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SharedEqual);
}

// Same entry count, and every key of the left present in the right with an equal value.
bool MapsEqual(CKtvVariant::VariantMap const& a, CKtvVariant::VariantMap const& b)
{
    if (a.size() != b.size())
        return false;
    for (auto const& [key, ptr] : a) {
        auto it = b.find(key);
        if (it == b.end() || !SharedEqual(ptr, it->second))
            return false;
    }
    return true;
}

// -1, 0 or 1 for an ordered pair; 2 when the values have no order (NaN).
template <typename T>
int ThreeWay(T a, T b)
{
    if (a < b)
        return -1;
    if (b < a)
        return 1;
    return a == b ? 0 : 2;
}

} // namespace

bool CKtvVariant::IsEqual(CKtvVariant const& other) const
{
    if (this == &other)
        return true;
    bool bComparable = (IsIntegerKind() && other.IsIntegerKind()) || m_type == other.m_type;
    if (!bComparable)
        return false;
    switch (m_type) {
    case Type::NONE:
        return true;
    case Type::BYTE:
        return static_cast<uint8_t>(m_value.u64) == static_cast<uint8_t>(other.m_value.u64);
    case Type::INT16:
    case Type::UINT16:
    case Type::INT:
    case Type::UINT:
    case Type::INT64:
    case Type::UINT64:
        return m_value.u64 == other.m_value.u64;
    case Type::FLOAT:
        return std::fabs(m_value.f - other.m_value.f) <= kFloatEqualEpsilon;
    case Type::DOUBLE:
        return std::fabs(m_value.d - other.m_value.d) <= kDoubleEqualEpsilon;
    case Type::BOOL:
        return m_value.byte == other.m_value.byte;
    case Type::STRING:
        return *m_value.pStr == *other.m_value.pStr;
    case Type::VECTOR:
        return VectorsEqual(*m_value.pVec, *other.m_value.pVec);
    case Type::MAP:
        return MapsEqual(*m_value.pMap, *other.m_value.pMap);
    case Type::VOID_P:
        return m_value.pVoid == other.m_value.pVoid;
    default:
        return false;
    }
}

int CKtvVariant::Order(CKtvVariant const& other) const
{
    bool bComparable = (IsIntegerKind() && other.IsIntegerKind()) || m_type == other.m_type;
    if (!bComparable)
        return 2;
    switch (m_type) {
    case Type::BYTE:
        return ThreeWay(static_cast<uint8_t>(m_value.u64), static_cast<uint8_t>(other.m_value.u64));
    case Type::INT16:
    case Type::INT:
    case Type::INT64:
        return ThreeWay(m_value.i64, other.m_value.i64);
    case Type::UINT16:
    case Type::UINT:
    case Type::UINT64:
        return ThreeWay(m_value.u64, other.m_value.u64);
    case Type::FLOAT:
        return ThreeWay(m_value.f, other.m_value.f);
    case Type::DOUBLE:
        return ThreeWay(m_value.d, other.m_value.d);
    case Type::STRING: {
        int n = m_value.pStr->compare(*other.m_value.pStr);
        return n < 0 ? -1 : (n > 0 ? 1 : 0);
    }
    default:
        return 2;
    }
}

bool CKtvVariant::operator==(CKtvVariant const& other) const { return IsEqual(other); }
bool CKtvVariant::operator!=(CKtvVariant const& other) const { return !IsEqual(other); }

// Two NONE values satisfy every ordering; a value is never strictly less or greater than itself.
bool CKtvVariant::operator<(CKtvVariant const& other) const
{
    if (this == &other)
        return false;
    if (m_type == Type::NONE && other.m_type == Type::NONE)
        return true;
    return Order(other) == -1;
}

bool CKtvVariant::operator<=(CKtvVariant const& other) const
{
    if (m_type == Type::NONE && other.m_type == Type::NONE)
        return true;
    int n = Order(other);
    return n == -1 || n == 0;
}

bool CKtvVariant::operator>(CKtvVariant const& other) const
{
    if (this == &other)
        return false;
    if (m_type == Type::NONE && other.m_type == Type::NONE)
        return true;
    return Order(other) == 1;
}

bool CKtvVariant::operator>=(CKtvVariant const& other) const
{
    if (m_type == Type::NONE && other.m_type == Type::NONE)
        return true;
    int n = Order(other);
    return n == 1 || n == 0;
}
