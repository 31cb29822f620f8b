#pragma once
// An application database with the real configuration table and the real login token table, registered with the
// library's factory while it lives; tests feed the tables as the server answers would. The table menu's tests
// also offer a leaderboards table that answers per table kind.

#include <cstring>
#include <memory>
#include <functional>
#include <string>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace ktvpokertest {

class CMenuTestDatabase {
public:
    class CDatabase : public CStubAppDatabase {
    public:
        bool QueryAppDBTable(const char* pszIID, void** ppTable) override
        {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBAppConfigTable::IID) == 0) {
                *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(&m_config);
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
                *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_token);
                return true;
            }
            return m_fnExtra && m_fnExtra(pszIID, ppTable);
        }
        ktvpokerlib::CKtvCommonDBAppConfigTable m_config;
        ktvpokerlib::CKtvPokerTokenData m_token;
        std::function<bool(const char*, void**)> m_fnExtra;
    };

    CMenuTestDatabase() = default;
    ~CMenuTestDatabase()
    {
        if (m_bInstalled)
            CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    }
    CMenuTestDatabase(const CMenuTestDatabase&) = delete;
    CMenuTestDatabase& operator=(const CMenuTestDatabase&) = delete;

    void Install()
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_bInstalled = true;
    }
    // The login answer of a player of that jurisdiction.
    void LogIn(const std::string& strJurisdiction)
    {
        m_spDatabase->m_token.SetTokenData(
            Json((R"({"status": "ok", "tokendata": {"jurisdiction": ")" + strJurisdiction + R"("}})").c_str()));
    }
    ktvpokerlib::CKtvCommonDBAppConfigTable& Config() { return m_spDatabase->m_config; }
    CDatabase& Database() { return *m_spDatabase; }

private:
    std::shared_ptr<CDatabase> m_spDatabase = std::make_shared<CDatabase>();
    bool m_bInstalled = false;
};

} // namespace ktvpokertest
