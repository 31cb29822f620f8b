#pragma once
// The settings database with the real player profile table, filled as the server's "getplayerprofile" answer
// fills it (owned, locked and new backgrounds).

#include <cstring>

#include "client/tests/ui/settings/tabbed/support/CSettingsTestDatabase.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"

namespace ktvclienttest {

class CSettingsProfileDatabase : public CSettingsTestDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBPlayerProfileTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBPlayerProfileTable*>(&m_profile);
            return true;
        }
        return CSettingsTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    ktvpokerlib::CKtvPokerDBPlayerProfileTable m_profile;
};

} // namespace ktvclienttest
