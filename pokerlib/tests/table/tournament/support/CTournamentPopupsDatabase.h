#pragma once
// The application database of the tournament popups' tests: the real tournaments data and tournament tickets
// tables of the registration popup's tests and the computer's own settings.

#include <cstring>

#include "pokerlib/tests/table/tournament/support/CLocalSettingsTable.h"
#include "pokerlib/tests/ui/buyin/support/CMttBuyInDatabase.h"

namespace ktvpokertest {

class CTournamentPopupsDatabase : public CMttBuyInDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBUserLocalSettingsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserLocalSettingsTable*>(&m_localSettings);
            return true;
        }
        return CMttBuyInDatabase::QueryAppDBTable(pszIID, ppTable);
    }

    CLocalSettingsTable m_localSettings;
};

} // namespace ktvpokertest
