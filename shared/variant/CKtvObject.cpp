// CKtvObject: named parameters and the ".rdf.bin" reader.

#include "shared/variant/CKtvObject.h"

#include <climits>
#include <utility>

#include "shared/files/CKtvBlob.h"
#include "shared/files/CKtvFile.h"
#include "shared/files/CKtvFileAccessMode.h"
#include "shared/variant/CKtvVariantBinaryReader.h"
#include "shared/text/KtvStringUtils.h"

// The source's map already holds unique, ordered names: copying its tree gives what inserting each entry into an
// empty map would, without a search per entry.
CKtvObject::CKtvObject(CKtvObject const& other) : m_mapParameters(other.m_mapParameters) {}

CKtvObject::CKtvObject(CKtvObject&& other) noexcept
{
    m_mapParameters.swap(other.m_mapParameters);
}

CKtvObject::CKtvObject(ParameterMap const* pMap) : m_mapParameters(pMap ? *pMap : ParameterMap()) {}

CKtvObject::~CKtvObject() = default;

CKtvObject& CKtvObject::operator=(CKtvObject const& other)
{
    if (this != &other) {
        ParameterMap map(other.m_mapParameters);
        m_mapParameters.swap(map);
    }
    return *this;
}

CKtvObject& CKtvObject::operator=(CKtvObject&& other) noexcept
{
    if (this != &other) {
        ParameterMap map(std::move(other.m_mapParameters));
        other.m_mapParameters.clear();
        m_mapParameters.swap(map);
    }
    return *this;
}

// ---- parameters --------------------------------------------------------------------------------------------------

bool CKtvObject::AddParameter(TKtvString<char> const& strName, CKtvVariant const& value)
{
    if (strName.empty() || m_mapParameters.count(strName))
        return false;
    m_mapParameters.emplace(strName, std::make_shared<CKtvVariant>(value));
    return true;
}

bool CKtvObject::AddParameter(TKtvString<char> const& strName, CKtvVariant&& value)
{
    // The value is moved from in every outcome, as callers rely on.
    auto ptr = std::make_shared<CKtvVariant>(std::move(value));
    if (strName.empty() || m_mapParameters.count(strName))
        return false;
    m_mapParameters.emplace(strName, std::move(ptr));
    return true;
}

bool CKtvObject::AddParameter(TKtvString<char> const& strName, TKtvString<char> const& strValue)
{
    return AddParameter(strName, CKtvVariant(strValue));
}

bool CKtvObject::AddParameter(TKtvString<char> const& strName, int nValue)
{
    return AddParameter(strName, CKtvVariant(nValue));
}

bool CKtvObject::AddParameter(TKtvString<char> const& strName, char const* pszValue)
{
    return AddParameter(strName, CKtvVariant(pszValue));
}

bool CKtvObject::SetParameter(TKtvString<char> const& strName, CKtvVariant const& value)
{
    if (strName.empty())
        return false;
    // Built before the old entry goes: the value may be the variant stored under this very name.
    auto ptr = std::make_shared<CKtvVariant>(value);
    m_mapParameters.insert_or_assign(strName, std::move(ptr));
    return true;
}

bool CKtvObject::SetParameter(TKtvString<char> const& n, TKtvString<char> const& v) { return SetParameter(n, CKtvVariant(v)); }
bool CKtvObject::SetParameter(TKtvString<char> const& n, char const* v) { return SetParameter(n, CKtvVariant(v)); }
bool CKtvObject::SetParameter(TKtvString<char> const& n, int v) { return SetParameter(n, CKtvVariant(v)); }
bool CKtvObject::SetParameter(TKtvString<char> const& n, unsigned int v) { return SetParameter(n, CKtvVariant(v)); }
bool CKtvObject::SetParameter(TKtvString<char> const& n, long v) { return SetParameter(n, CKtvVariant(v)); }
bool CKtvObject::SetParameter(TKtvString<char> const& n, unsigned long v) { return SetParameter(n, CKtvVariant(v)); }
bool CKtvObject::SetParameter(TKtvString<char> const& n, long long v) { return SetParameter(n, CKtvVariant(v)); }
bool CKtvObject::SetParameter(TKtvString<char> const& n, unsigned long long v) { return SetParameter(n, CKtvVariant(v)); }
bool CKtvObject::SetParameter(TKtvString<char> const& n, bool v) { return SetParameter(n, CKtvVariant(v)); }
bool CKtvObject::SetParameter(TKtvString<char> const& n, double v) { return SetParameter(n, CKtvVariant(v)); }

bool CKtvObject::SetParameter(TKtvString<char> const& strName, CKtvVariant::VariantVector const& vecValue)
{
    return SetParameter(strName, CKtvVariant(vecValue));
}

bool CKtvObject::RemoveParameter(TKtvString<char> const& strName)
{
    return m_mapParameters.erase(strName) > 0;
}

bool CKtvObject::GetParameter(TKtvString<char> const& strName, CKtvVariant& valueOut) const
{
    auto it = m_mapParameters.find(strName);
    if (it == m_mapParameters.end())
        return false;
    if (it->second)
        valueOut = *it->second;
    else
        valueOut.Clear();
    return true;
}

namespace {

// A parameter read through one of the variant's conversions; false, out untouched, when it is absent.
template <typename T, typename Convert>
bool GetConverted(CKtvObject const& object, TKtvString<char> const& strName, T& out, Convert convert)
{
    CKtvVariant value;
    if (!object.GetParameter(strName, value))
        return false;
    out = convert(value);
    return true;
}

} // namespace

bool CKtvObject::GetParameter(TKtvString<char> const& strName, int& nOut) const
{
    return GetConverted(*this, strName, nOut, [](CKtvVariant const& value) { return value.AsInt(); });
}

bool CKtvObject::GetParameter(TKtvString<char> const& strName, bool& bOut) const
{
    return GetConverted(*this, strName, bOut, [](CKtvVariant const& value) { return value.AsBool(); });
}

bool CKtvObject::GetParameter(TKtvString<char> const& strName, TKtvString<char>& strOut) const
{
    auto it = m_mapParameters.find(strName);
    if (it == m_mapParameters.end())
        return false;
    strOut = it->second ? it->second->AsString() : CKtvVariant::ms_strEmpty;
    return true;
}

bool CKtvObject::AddChild(TKtvString<char> const& strName, CKtvObject const& child)
{
    return AddParameter(strName, CKtvVariant(child.m_mapParameters));
}

bool CKtvObject::GetChild(TKtvString<char> const& strName, CKtvObject& childOut) const
{
    auto it = m_mapParameters.find(strName);
    if (it == m_mapParameters.end() || !it->second || it->second->GetType() != CKtvVariant::Type::MAP)
        return false;
    if (&childOut != this) {
        childOut.Copy(it->second->AsMap());
    } else {
        // Copying a child into its own parent: copy from a snapshot, the entry itself may be replaced.
        ParameterMap map(it->second->AsMap());
        childOut.Copy(map);
    }
    return true;
}

unsigned int CKtvObject::Copy(ParameterMap const& map)
{
    if (&map == &m_mapParameters)
        return static_cast<unsigned int>(map.size());
    unsigned int nCount = 0;
    for (auto const& [name, ptr] : map) {
        m_mapParameters.insert_or_assign(name, ptr);
        ++nCount;
    }
    return nCount;
}

// ---- ".rdf.bin" reader -------------------------------------------------------------------------------------------

CKtvObject& CKtvObject::Deserialize(TKtvString<char> const& strFileName)
{
    CKtvFile file(strFileName, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
    if (!file.IsOpen())
        return *this;
    int64_t nSize = file.GetSize();
    if (nSize <= 0 || nSize > INT_MAX)
        return *this;
    CKtvBlob blob(static_cast<int>(nSize));
    if (file.Read(blob.GetData(), static_cast<unsigned int>(nSize)) < static_cast<unsigned int>(nSize))
        return *this;
    if (!DeserializeBuffer(reinterpret_cast<char const*>(blob.GetData()), static_cast<int>(nSize)))
        KtvLogDebug("CKtvObject::Deserialize: %s is not a readable definition file", strFileName.c_str());
    return *this;
}

bool CKtvObject::DeserializeBuffer(char const* pData, int nLength)
{
    if (!pData || nLength < 1)
        return false;
    unsigned char const* p = reinterpret_cast<unsigned char const*>(pData);
    if (nLength < 2 || p[0] != 2 || p[1] != 1)
        return false;
    CKtvVariantBinaryReader reader(p, static_cast<size_t>(nLength));
    int32_t nCount = 0;
    if (!reader.Skip(2) || !reader.ReadInt32(nCount))
        return false;
    if (nCount <= 0)
        return true;
    // Entries are collected aside and added only when the whole input reads cleanly, so a truncated or corrupt
    // file adds nothing. Each entry consumes at least its 4-byte name length, which bounds the loop.
    ParameterMap mapRead;
    for (int32_t i = 0; i < nCount; ++i) {
        int32_t k = 0;
        if (!reader.ReadInt32(k))
            return false;
        if (k < 0) {
            KtvLogDebug("CKtvObject::DeserializeBuffer: negative name length at byte %zu", reader.GetConsumed());
            return false;
        }
        TKtvString<char> strName;
        if (!reader.ReadText(static_cast<size_t>(k), strName))
            return false;
        CKtvVariant value;
        if (!reader.ReadValue(value))
            return false;
        // Empty values are not kept, and an empty name is refused here as everywhere else in the object.
        if (value.GetType() == CKtvVariant::Type::NONE || strName.empty())
            continue;
        mapRead.try_emplace(std::move(strName), std::make_shared<CKtvVariant>(std::move(value)));
    }
    // Names the object already holds keep their values.
    for (auto& [name, ptr] : mapRead)
        m_mapParameters.try_emplace(name, std::move(ptr));
    return true;
}
