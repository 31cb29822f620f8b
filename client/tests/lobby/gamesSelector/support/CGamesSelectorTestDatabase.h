#pragma once
// An application database with the real configuration, login token, user settings, games-exclusion, cash-games
// and cash-game tickets tables, registered with the library's factory while it lives, what is saved kept under a
// scratch folder; tests feed the tables as the server's answers would. Tables can be withheld one by one.

#include <cstring>
#include <memory>

#include "client/tests/support/CScratchUserFolders.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/settings/CKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace ktvclienttest {

class CGamesSelectorTestDatabase {
public:
    class CDatabase : public ktvpokertest::CStubAppDatabase {
    public:
        bool QueryAppDBTable(const char* pszIID, void** ppTable) override
        {
            using namespace ktvpokerlib;
            void* pTable = nullptr;
            if (std::strcmp(pszIID, IKtvCommonDBAppConfigTable::IID) == 0)
                pTable = static_cast<IKtvCommonDBAppConfigTable*>(&m_config);
            else if (std::strcmp(pszIID, IKtvPokerTokenData::IID) == 0)
                pTable = static_cast<IKtvPokerTokenData*>(&m_token);
            else if (std::strcmp(pszIID, IKtvCommonDBUserSettingsTable::IID) == 0 && bSettings)
                pTable = static_cast<IKtvCommonDBUserSettingsTable*>(&m_settings);
            else if (std::strcmp(pszIID, IKtvPokerGamesExclusionByJurisdictionHelperTable::IID) == 0 && bExclusions)
                pTable = static_cast<IKtvPokerGamesExclusionByJurisdictionHelperTable*>(&m_exclusion);
            else if (std::strcmp(pszIID, IKtvPokerDBCashGamesTable::IID) == 0 && bCashGames)
                pTable = static_cast<IKtvPokerDBCashGamesTable*>(&m_cashGames);
            else if (std::strcmp(pszIID, IKtvPokerDBCashGamesTicketsTable::IID) == 0 && bTickets)
                pTable = static_cast<IKtvPokerDBCashGamesTicketsTable*>(&m_tickets);
            if (!pTable)
                return false;
            *ppTable = pTable;
            return true;
        }
        ktvpokerlib::CKtvCommonDBAppConfigTable m_config;
        ktvpokerlib::CKtvPokerTokenData m_token;
        ktvpokerlib::CKtvCommonDBUserSettingsTable m_settings;
        ktvpokerlib::CKtvPokerGamesExclusionByJurisdictionHelperTable m_exclusion;
        ktvpokerlib::CKtvPokerDBCashGamesTable m_cashGames;
        ktvpokerlib::CKtvPokerDBCashGamesTicketsTable m_tickets;
        bool bSettings = true;
        bool bExclusions = true;
        bool bCashGames = true;
        bool bTickets = true;
    };

    CGamesSelectorTestDatabase() { CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase); }
    ~CGamesSelectorTestDatabase() { CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr); }
    CGamesSelectorTestDatabase(const CGamesSelectorTestDatabase&) = delete;
    CGamesSelectorTestDatabase& operator=(const CGamesSelectorTestDatabase&) = delete;

    CDatabase& Tables() { return *m_spDatabase; }

private:
    CScratchUserFolders m_folders;
    std::shared_ptr<CDatabase> m_spDatabase = std::make_shared<CDatabase>();
};

} // namespace ktvclienttest
