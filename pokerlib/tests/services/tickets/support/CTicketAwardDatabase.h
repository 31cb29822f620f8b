/*
 * Serves database tables to the code under test out of plain members, so a test prepares and
 * inspects them directly. A query compares the interface id it is given with the known ones and
 * hands out a pointer to the matching member; the member stays owned by the database object. Three
 * tables can be switched off by a flag, which turns their query into a failed one. The settings
 * table keeps its values in a map behind one mutex and counts writes, while its two atomics can be
 * read without that mutex.
 */
#pragma once
// What the new-ticket award service reads, as plain members a test or fuzz target sets: the real cash-game and
// tournament tickets tables (filled from server payloads), a user settings table whose synchronised flag the
// caller sets and whose stored values are kept, and the client configuration. Registered with the factory by
// the caller.

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace ktvpokertest {

class CSyncedSettingsTable : public ktvpokerlib::IKtvCommonDBUserSettingsTable {
public:
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        CKtvVariant* pValue = nullptr;
        // A key that is missing and a key whose stored pointer is null both count as absent, and
        // valueOut is then left as it was.
        if (!m_values.GetExistingValueRaw(strKey, pValue) || !pValue)
            return false;
        valueOut = CKtvVariant().CopyFrom(*pValue);
        return true;
    }
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_values.AddToMap(strKey.c_str(), CKtvVariant().CopyFrom(value));
        // Counts calls, not changes: writing the same value twice adds two.
        ++m_nWrites;
    }
    bool UpdateSettings(const CKtvVariant&, bool) override { return false; }
    bool IsSyncedWithServerStorage() override { return m_bSynced.load(); }

    std::atomic<bool> m_bSynced{true};
    std::atomic<int> m_nWrites{0};
    std::recursive_mutex m_mutex;
    CKtvVariant m_values{CKtvVariant::VariantMap{}};
};

class CTicketAwardDatabase : public CStubAppDatabase {
public:
    // The casts matter because the result travels through a void pointer: the caller reads it back
    // as the interface, so the address stored must be that of the interface part. On false,
    // *ppTable is not written.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        const std::string strIID(pszIID);
        if (strIID == ktvpokerlib::IKtvCommonDBUserSettingsTable::IID && m_bHasSettings)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
        else if (strIID == ktvpokerlib::IKtvPokerDBCashGamesTicketsTable::IID && m_bHasCashTickets)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBCashGamesTicketsTable*>(&m_cashTickets);
        else if (strIID == ktvpokerlib::IKtvPokerDBTournamentTicketsTable::IID && m_bHasTournamentTickets)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentTicketsTable*>(&m_tournamentTickets);
        else if (strIID == ktvpokerlib::IKtvCommonDBAppConfigTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(&m_config);
        else
            return false;
        return true;
    }

    CSyncedSettingsTable m_settings;
    ktvpokerlib::CKtvPokerDBCashGamesTicketsTable m_cashTickets;
    ktvpokerlib::CKtvPokerDBTournamentTicketsTable m_tournamentTickets;
    CFakeAppConfigTable m_config;
    // With a flag at false its branch is skipped and the query ends in the final else. The
    // configuration table has no such flag.
    bool m_bHasSettings = true;
    bool m_bHasCashTickets = true;
    bool m_bHasTournamentTickets = true;
};

} // namespace ktvpokertest
