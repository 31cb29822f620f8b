#pragma once
// The application database of the sit-and-go buy-in popup: the buy-in views' balance and stored settings, the
// real sit-and-go queues and tournament tickets tables, and token data with a set jurisdiction.

#include <cstring>
#include <string>

#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/tests/ui/buyin/support/CBuyInDatabase.h"

namespace ktvpokertest {

class CSngTokenData : public CFakeTokenData {
public:
    TKtvString<char> GetJurisdiction() override { return m_strJurisdiction.c_str(); }
    std::string m_strJurisdiction;
};

class CSngBuyInDatabase : public CBuyInDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBSNGQueuesTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBSNGQueuesTable*>(&m_queues);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTournamentTicketsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentTicketsTable*>(&m_tourTickets);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_jurisdictionToken);
            return true;
        }
        return CBuyInDatabase::QueryAppDBTable(pszIID, ppTable);
    }

    ktvpokerlib::CKtvPokerDBSNGQueuesTable m_queues;
    ktvpokerlib::CKtvPokerDBTournamentTicketsTable m_tourTickets;
    CSngTokenData m_jurisdictionToken;
};

} // namespace ktvpokertest
