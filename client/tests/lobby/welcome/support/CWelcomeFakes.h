#pragma once
// What the welcome-screen tests stand in for: a database of the real user settings and tournaments tables, fed as
// the server would, and the services of a test (the database and the shared promotions helper fake).

#include <cstring>
#include <memory>
#include <string>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace ktvclienttest::welcome {

class CWelcomeDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&m_tournaments);
            return true;
        }
        return false;
    }
    // A tournament's rules as the server sends them; a negative time leaves "time" out, an empty status the status.
    void AddTournament(uint64_t nId, int64_t nTime, const char* pszStatus, const char* pszTag = "daily")
    {
        CKtvVariant rules;
        rules.AddToMap("tname", ("Tournament " + std::to_string(nId)).c_str());
        rules.AddToMap("tournamentType", "MTT");
        if (nTime >= 0)
            rules.AddToMap("time", static_cast<long long>(nTime));
        if (*pszStatus)
            rules.AddToMap("tournamentStatus", pszStatus);
        CKtvVariant tags;
        tags.AddToVector(pszTag);
        rules.AddToMap("tournamentTags", tags);
        CKtvVariant wrapper;
        wrapper.AddToMap("trid", static_cast<unsigned long long>(nId));
        wrapper.AddToMap("rules", rules);
        m_tournaments.Update(wrapper, "rules", 0.0);
    }

    ktvpokerlib::CKtvCommonDBUserSettingsTable m_settings;
    ktvpokerlib::CKtvPokerDBTournamentsDataTable m_tournaments;
};

// Installs the database and the helper (when given) for a test, and removes them again.
class CScopedWelcomeServices {
public:
    CScopedWelcomeServices(const std::shared_ptr<CWelcomeDatabase>& spDatabase,
                           ktvpokertest::CFakePromotionsHelper* pHelper)
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([pHelper](const char* pszIID, void** ppService) {
            if (!pHelper || std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(pHelper);
            return true;
        });
    }
    ~CScopedWelcomeServices() { CKtvPokerLibApplicationFactory::Reset(); }
    CScopedWelcomeServices(const CScopedWelcomeServices&) = delete;
    CScopedWelcomeServices& operator=(const CScopedWelcomeServices&) = delete;
};

} // namespace ktvclienttest::welcome
