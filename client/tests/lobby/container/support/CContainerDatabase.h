#pragma once
// The client configuration and the real user settings table in memory: what the single-view container reads its
// availability filters from and stores its last visited view in.

#include <cstring>

#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"

namespace ktvclienttest {

class CContainerDatabase : public ktvpokertest::CConfigAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) != 0)
            return CConfigAppDatabase::QueryAppDBTable(pszIID, ppTable);
        *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
        return true;
    }
    ktvpokerlib::CKtvCommonDBUserSettingsTable m_settings;
};

} // namespace ktvclienttest
