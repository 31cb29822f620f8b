#pragma once
// An application database with the real client configuration, login token, user settings and games-exclusion
// tables, registered with the library's factory while it lives; tests feed them as the server answers would.

#include <cstring>
#include <memory>
#include <string>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/settings/CKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace ktvpokertest {

class CLobbyBarTestDatabase {
public:
    class CDatabase : public CStubAppDatabase {
    public:
        bool QueryAppDBTable(const char* pszIID, void** ppTable) override
        {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBAppConfigTable::IID) == 0)
                *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(&m_config);
            else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0)
                *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_token);
            else if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) == 0 && bSettings)
                *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
            else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerGamesExclusionByJurisdictionHelperTable::IID) == 0 &&
                     bExclusions)
                *ppTable = static_cast<ktvpokerlib::IKtvPokerGamesExclusionByJurisdictionHelperTable*>(&m_exclusion);
            else
                return false;
            return true;
        }
        ktvpokerlib::CKtvCommonDBAppConfigTable m_config;
        ktvpokerlib::CKtvPokerTokenData m_token;
        ktvpokerlib::CKtvCommonDBUserSettingsTable m_settings;
        ktvpokerlib::CKtvPokerGamesExclusionByJurisdictionHelperTable m_exclusion;
        bool bSettings = true;
        bool bExclusions = true;
    };

    CLobbyBarTestDatabase() { Install(); }
    // Registers this database again (another one took its place meanwhile).
    void Install() { CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase); }
    ~CLobbyBarTestDatabase() { CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr); }
    CLobbyBarTestDatabase(const CLobbyBarTestDatabase&) = delete;
    CLobbyBarTestDatabase& operator=(const CLobbyBarTestDatabase&) = delete;

    // The login answer with these token data (a JSON object's members, without braces).
    void LogIn(const std::string& strTokenData)
    {
        m_spDatabase->m_token.SetTokenData(
            Json((R"({"status": "ok", "tokendata": {)" + strTokenData + "}}").c_str()));
    }
    CDatabase& Tables() { return *m_spDatabase; }

private:
    std::shared_ptr<CDatabase> m_spDatabase = std::make_shared<CDatabase>();
};

} // namespace ktvpokertest
