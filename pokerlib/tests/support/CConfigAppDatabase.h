#pragma once
// An application database holding only the client configuration, whose values a test sets in a plain map
// (set up first, then read).

#include <cstring>
#include <map>

#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace ktvpokertest {

class CConfigAppDatabase : public CStubAppDatabase, public ktvpokerlib::IKtvCommonDBAppConfigTable {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBAppConfigTable::IID) != 0)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(this);
        return true;
    }
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& value) override
    {
        const auto it = m_mapValues.find(strKey);
        if (it == m_mapValues.end())
            return false;
        value = it->second;
        return true;
    }
    bool GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValue) override
    {
        const auto it = m_mapValues.find(strKey);
        if (it == m_mapValues.end())
            return false;
        pValue = &it->second;
        return true;
    }
    std::map<TKtvString<char>, CKtvVariant> m_mapValues;
};

} // namespace ktvpokertest
