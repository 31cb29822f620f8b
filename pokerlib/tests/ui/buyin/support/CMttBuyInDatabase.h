#pragma once
// The application database of the tournament registration popup: the buy-in views' balance and stored settings,
// the real tournaments data and tournament tickets tables, and token data with a set jurisdiction.

#include <cstring>

#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/ui/buyin/support/CSngBuyInDatabase.h"

namespace ktvpokertest {

class CMttBuyInDatabase : public CSngBuyInDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&m_tournaments);
            return true;
        }
        return CSngBuyInDatabase::QueryAppDBTable(pszIID, ppTable);
    }

    ktvpokerlib::CKtvPokerDBTournamentsDataTable m_tournaments;
};

} // namespace ktvpokertest
