#pragma once
// The database of the promo-games, launch promotion and boost provider tests: the real token data, eligibility,
// promo-games container, launch promotion and sit-and-go queues tables, in-memory user settings, cash games and
// tournaments tables and the app configuration the test sets; the server clock frozen at its start. Also the JSON helpers the tests feed them.

#include <cstring>
#include <string>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/promogames/CKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBZentrixLaunchPromoTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/tests/support/CPromotionsTestDatabase.h"

namespace ktvpokertest {

// App configuration values as the test sets them.
class CPromoGamesAppConfig : public ktvpokerlib::IKtvCommonDBAppConfigTable {
public:
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& value) override
    {
        const CKtvVariant* pValue = ktvpokerlib::dbread::Find(values, strKey.c_str());
        if (!pValue)
            return false;
        value = *pValue;
        return true;
    }
    bool GetValueRaw(const TKtvString<char>&, CKtvVariant*&) override { return false; }
    CKtvVariant values{CKtvVariant::VariantMap()};
};

class CPromoGamesTestDatabase : public CPromotionsTestDatabase {
public:
    static constexpr int64_t NOW = 1'800'000'000;

    CPromoGamesTestDatabase() : CPromotionsTestDatabase(NOW)
    {
        m_launch.SetBroadcastUpdateMessageId(ktvpokerlib::CKtvPokerDBZentrixLaunchPromoTable::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED);
    }
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        if (std::strcmp(pszIID, IKtvPokerDBPromoGamesContainerTable::IID) == 0 && m_bHasContainer) {
            *ppTable = static_cast<IKtvPokerDBPromoGamesContainerTable*>(&m_container);
            return true;
        }
        if (std::strcmp(pszIID, IKtvCommonDBUserSettingsTable::IID) == 0 && m_bHasSettings) {
            *ppTable = static_cast<IKtvCommonDBUserSettingsTable*>(&m_settings);
            return true;
        }
        if (std::strcmp(pszIID, IKtvPokerDBZentrixLaunchPromoTable::IID) == 0) {
            *ppTable = pLaunch ? pLaunch : static_cast<IKtvPokerDBZentrixLaunchPromoTable*>(&m_launch);
            return true;
        }
        if (std::strcmp(pszIID, IKtvPokerDBSNGQueuesTable::IID) == 0) {
            *ppTable = static_cast<IKtvPokerDBSNGQueuesTable*>(&m_queues);
            return true;
        }
        if (std::strcmp(pszIID, IKtvPokerDBCashGamesTable::IID) == 0) {
            *ppTable = static_cast<IKtvPokerDBCashGamesTable*>(&m_cashGames);
            return true;
        }
        if (std::strcmp(pszIID, IKtvPokerDBTournamentsDataTable::IID) == 0) {
            *ppTable = static_cast<IKtvPokerDBTournamentsDataTable*>(&m_tournaments);
            return true;
        }
        if (std::strcmp(pszIID, IKtvCommonDBAppConfigTable::IID) == 0) {
            *ppTable = static_cast<IKtvCommonDBAppConfigTable*>(&m_appConfig);
            return true;
        }
        return CPromotionsTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    void Rules(const char* pszRules) { m_eligibility.Parse(Json(pszRules)); }
    // A multiplier sit-and-go queue with its buy-in and tags.
    void Queue(int nId, int nBuyIn, const char* pszTags = "[]")
    {
        const std::string strQueue = "{\"sngid\":" + std::to_string(nId) + R"(,"rules":{"type":"JPSNG","tournamentTags":)" +
                                     pszTags + R"(,"buyIn":)" + std::to_string(nBuyIn) + "}}";
        m_queues.Update(Json(strQueue.c_str()), "rules");
    }

    ktvpokerlib::CKtvPokerDBPromoGamesContainerTable m_container{this};
    ktvpokerlib::CKtvPokerDBZentrixLaunchPromoTable m_launch{this};
    // Without an owner: the queue records are written on the test's thread, not the database thread.
    ktvpokerlib::CKtvPokerDBSNGQueuesTable m_queues;
    CFakeUserSettingsTable m_settings;
    CFakeCashGamesTable m_cashGames;
    CFakeTournamentsTable m_tournaments;
    CPromoGamesAppConfig m_appConfig;
    // The launch promotion table a test sets instead of the real one.
    ktvpokerlib::IKtvPokerDBZentrixLaunchPromoTable* pLaunch = nullptr;
    bool m_bHasContainer = true;
    bool m_bHasSettings = true;
};

} // namespace ktvpokertest
