#pragma once
// The application database of the promotion-game pages: the real promo-games container (with the token data,
// eligibility and the other tables of the promo-games providers' database) and a real missions table.

#include <cstring>

#include "pokerlib/db/tables/achievements/CKtvPokerDBMissionsTable.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"

namespace ktvpokertest {

class CPromoGamePagesDatabase : public CPromoGamesTestDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBMissionsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBMissionsTable*>(&missions);
            return true;
        }
        return CPromoGamesTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    ktvpokerlib::CKtvPokerDBMissionsTable missions;
};

} // namespace ktvpokertest
