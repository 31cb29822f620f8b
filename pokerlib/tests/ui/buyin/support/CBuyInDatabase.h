/*
 * Answers each table lookup by comparing the interface id as text and handing out the address of a
 * member, so a test that fills m_balance or m_cashGames changes what the view under test reads.
 * The pointers are borrowed and last only as long as this object. CSngBuyInDatabase, and
 * CMttBuyInDatabase through it, match their own ids first and then fall back to this lookup.
 */
#pragma once
// The application database of buy-in views: the real balance, cash-games and cash-game tickets tables, user
// settings that keep stored values, and the fake's token data.

#include <cstring>

#include "pokerlib/db/tables/account/CKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/ui/buyin/support/CStoringUserSettingsTable.h"

namespace ktvpokertest {

class CBuyInDatabase : public CFakeAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The cast to the interface must come before the pointer turns into void*, because the
        // caller casts back to that interface and a plain member address could point at another
        // base.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_storingSettings);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBBalanceTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBBalanceTable*>(&m_balance);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBCashGamesTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBCashGamesTable*>(&m_cashGames);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBCashGamesTicketsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBCashGamesTicketsTable*>(&m_tickets);
            return true;
        }
        return CFakeAppDatabase::QueryAppDBTable(pszIID, ppTable);
    }

    ktvpokerlib::CKtvPokerDBBalanceTable m_balance;
    ktvpokerlib::CKtvPokerDBCashGamesTable m_cashGames;
    ktvpokerlib::CKtvPokerDBCashGamesTicketsTable m_tickets;
    CStoringUserSettingsTable m_storingSettings;
};

} // namespace ktvpokertest
