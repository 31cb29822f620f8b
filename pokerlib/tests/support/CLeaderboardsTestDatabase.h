#pragma once
// An application database for the leaderboards table's tests: the promotion tables' database (real token data,
// frozen server clock) plus client configuration values a test sets in a plain map.

#include <map>

#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/tests/support/CPromotionsTestDatabase.h"

namespace ktvpokertest {

class CLeaderboardsTestDatabase : public CPromotionsTestDatabase, public ktvpokerlib::IKtvCommonDBAppConfigTable {
public:
    using CPromotionsTestDatabase::CPromotionsTestDatabase;
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBAppConfigTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(this);
            return true;
        }
        return CPromotionsTestDatabase::QueryAppDBTable(pszIID, ppTable);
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
