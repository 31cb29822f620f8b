/*
 * A test steers the rating service from two sides: the tables it queries by interface id are plain
 * members of CRatingDatabase, and the hooks it calls for platform facts read public fields of
 * CTestRatingService. The hooks look at those fields on each call, so a value must be set before
 * the service asks for it. Work scheduled on the juggler stays pending until the test advances it.
 */
#pragma once
// The app rating service with its broadcasts kept, its activation on a juggler the caller advances, the OS type and
// application version it is given, and table balances set by the caller; the database of what it reads (user
// settings kept in memory, client configuration, registered tournaments with their start times). For tests.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/rating/CKtvAppRatingService.h"
#include "pokerlib/tests/services/tickets/support/CTicketAwardDatabase.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/TBroadcastRecorder.h"

namespace ktvpokertest {

class CRegisteredTournaments : public CFakeTournamentsTable {
public:
    // Answers only a filter whose "__registered" is true; otherwise it returns 0 and leaves vecOut
    // alone. Records are appended and the whole size of vecOut is returned, so starts {100, 200}
    // give 2 when vecOut came in empty.
    int32_t GetMttValidList(const CKtvVariant& filter, std::vector<CKtvVariant>& vecOut) override
    {
        if (!ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(filter, "__registered"), false))
            return 0;
        for (int64_t llStart : m_vecStarts) {
            CKtvVariant record(CKtvVariant::VariantMap{});
            record.AddToMap("time", static_cast<long long>(llStart));
            vecOut.push_back(record);
        }
        return static_cast<int32_t>(vecOut.size());
    }
    std::vector<int64_t> m_vecStarts;
};

class CRatingDatabase : public CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        const std::string strIID(pszIID);
        // With m_bHasSettings false the settings id matches no branch and gets the same false as
        // an unknown table.
        if (strIID == ktvpokerlib::IKtvCommonDBUserSettingsTable::IID && m_bHasSettings)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
        else if (strIID == ktvpokerlib::IKtvCommonDBAppConfigTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(&m_config);
        else if (strIID == ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&m_tournaments);
        else
            return false;
        return true;
    }
    CSyncedSettingsTable m_settings;
    CFakeAppConfigTable m_config;
    CRegisteredTournaments m_tournaments;
    bool m_bHasSettings = true;
};

class CTestRatingService : public TBroadcastRecorder<ktvpokerlib::CKtvAppRatingService> {
public:
    // The service is destroyed here, while the overrides and the juggler still exist; in the base
    // destructor virtual calls would no longer reach this class. A test may have destroyed it
    // already.
    ~CTestRatingService() override { DestroyService(); }
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    int m_nOSType = 2;
    TKtvString<char> m_strVersion = "2.0.0";
    std::map<std::string, int64_t> m_mapBalances;

protected:
    libzarn::IJuggler* GetRootJuggler() override { return m_spJuggler.get(); }
    int GetOSType() override { return m_nOSType; }
    TKtvString<char> GetApplicationVersion() override { return m_strVersion; }
    // An instance missing from m_mapBalances returns false and leaves llBalance unchanged, which
    // keeps "no balance" apart from a balance of 0.
    bool ReadFirstSeatBalance(const TKtvString<char>& strInstance, int64_t& llBalance) override
    {
        const auto it = m_mapBalances.find(strInstance.c_str());
        if (it == m_mapBalances.end())
            return false;
        llBalance = it->second;
        return true;
    }
};

} // namespace ktvpokertest
