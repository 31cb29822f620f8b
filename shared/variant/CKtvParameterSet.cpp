#include "shared/variant/CKtvParameterSet.h"

#include <string>

bool CKtvParameterSet::AddParameter(TKtvString<char> const& strName, TKtvString<char> const& strValue)
{
    if (strName.empty())
        return false;
    return m_mapParameters.emplace(strName, strValue).second;
}

bool CKtvParameterSet::AddParameter(TKtvString<char> const& strName, char const* pszValue)
{
    return AddParameter(strName, TKtvString<char>(pszValue));
}

bool CKtvParameterSet::AddParameter(TKtvString<char> const& strName, int nValue)
{
    if (strName.empty())
        return false;
    AddParameter(strName, TKtvString<char>(std::to_string(nValue)));
    return true;
}

bool CKtvParameterSet::AddParameter(TKtvString<char> const& strName, bool bValue)
{
    return AddParameter(strName, bValue ? 1 : 0);
}

bool CKtvParameterSet::SetParameter(TKtvString<char> const& strName, TKtvString<char> const& strValue)
{
    if (strName.empty())
        return false;
    m_mapParameters.insert_or_assign(strName, strValue);
    return true;
}

bool CKtvParameterSet::GetParameter(TKtvString<char> const& strName, TKtvString<char>& strValue) const
{
    auto it = m_mapParameters.find(strName);
    if (it == m_mapParameters.end())
        return false;
    strValue = it->second;
    return true;
}

bool CKtvParameterSet::RemoveParameter(TKtvString<char> const& strName)
{
    return m_mapParameters.erase(strName) != 0;
}

CKtvParameterSet::ParameterMap::const_iterator CKtvParameterSet::GetNextParameter(TKtvString<char> const& strName) const
{
    if (strName.empty())
        return m_mapParameters.begin();
    auto it = m_mapParameters.find(strName);
    if (it == m_mapParameters.end())
        return it;
    return ++it;
}

bool CKtvParameterSet::GetNextParameterName(TKtvString<char>& strName) const
{
    auto it = GetNextParameter(strName);
    if (it == m_mapParameters.end())
        return false;
    strName = it->first;
    return true;
}

int CKtvParameterSet::Copy(CKtvParameterSet const& other)
{
    int nCopied = 0;
    for (auto const& [name, value] : other.m_mapParameters) {
        m_mapParameters.insert_or_assign(name, value);
        ++nCopied;
    }
    return nCopied;
}
