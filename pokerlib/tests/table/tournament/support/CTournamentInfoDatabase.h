#pragma once
// What the tournament popup tests share: a database with a tournaments table whose records the test sets, the real
// player profile, sit-and-go queues, tickets and hand history tables, token data with a jurisdiction and a balance
// with a currency and rate; and a table whose big blind and seats the test sets and whose FormatMoney shows its
// arguments ("M<money format>C<chips format>:<amount>").

#include <cstring>
#include <string>

#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBHandHistoryTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace ktvpokertest {

class CTournamentInfoDatabase : public CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        void* pTable = nullptr;
        if (std::strcmp(pszIID, IKtvPokerDBTournamentsDataTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBTournamentsDataTable*>(&m_tournaments);
        else if (std::strcmp(pszIID, IKtvPokerDBPlayerProfileTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBPlayerProfileTable*>(&m_profile);
        else if (std::strcmp(pszIID, IKtvPokerDBSNGQueuesTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBSNGQueuesTable*>(&m_queues);
        else if (std::strcmp(pszIID, IKtvPokerDBTournamentTicketsTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBTournamentTicketsTable*>(&m_tickets);
        else if (std::strcmp(pszIID, IKtvPokerDBHandHistoryTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBHandHistoryTable*>(&m_handHistory);
        else if (m_bWithToken && std::strcmp(pszIID, IKtvPokerTokenData::IID) == 0)
            pTable = static_cast<IKtvPokerTokenData*>(&m_token);
        else if (std::strcmp(pszIID, IKtvPokerDBBalanceTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBBalanceTable*>(&m_balance);
        else if (std::strcmp(pszIID, IKtvPokerDBCashGamesTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBCashGamesTable*>(&m_cashGames);
        if (!pTable)
            return m_spFallback && m_spFallback->QueryAppDBTable(pszIID, ppTable);
        *ppTable = pTable;
        return true;
    }

    CFakeTournamentsTable m_tournaments;
    ktvpokerlib::CKtvPokerDBPlayerProfileTable m_profile;
    ktvpokerlib::CKtvPokerDBSNGQueuesTable m_queues;
    ktvpokerlib::CKtvPokerDBTournamentTicketsTable m_tickets;
    ktvpokerlib::CKtvPokerDBHandHistoryTable m_handHistory;
    CJurisdictionTokenData m_token;
    CFakeBalanceTable m_balance;
    CFakeCashGamesTable m_cashGames;
    // Off where the connection's own token data must answer (the service addresses of a sandbox session), which
    // the fallback database then gives with every other table this one lacks.
    bool m_bWithToken = true;
    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> m_spFallback;
};

class CPopupsTable : public CFakeTableModule {
public:
    CPopupsTable() : CFakeTableModule("popupsTable") {}
    int64_t GetCachedHandBigBlindValue() override { return m_llBigBlind; }
    int32_t GetUsedSeatsCountConfiguration() override { return m_nSeats; }
    TKtvString<char> FormatMoney(int64_t llAmount, ktvpokerlib::eMoneyFormat eFormat,
                                 eSpecialChipsFormat eSpecial) override
    {
        return ("M" + std::to_string(static_cast<int>(eFormat)) + "C" + std::to_string(static_cast<int>(eSpecial)) +
                ":" + std::to_string(llAmount))
            .c_str();
    }
    void SetTournamentIds(uint64_t ullTournamentId, uint64_t ullSngTournamentId)
    {
        Parameters params;
        params.m_uTournamentId = ullTournamentId;
        params.m_uSngTournamentId = ullSngTournamentId;
        Initialize(nullptr, &params);
    }

    int64_t m_llBigBlind = 0;
    int32_t m_nSeats = 6;
};

} // namespace ktvpokertest
