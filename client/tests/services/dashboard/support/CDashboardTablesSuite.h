#pragma once
// The dashboard's widgets over the real client database at a fixed clock: the database as the library's, answers
// of the servers routed into its tables, user settings written as the tables write them, and the readiness and
// data reports of the provider under test (id 1) since the last look.

#include <memory>
#include <string>
#include <vector>

#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/tests/support/CTalvekDBSuite.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvclienttest::dashboard {

class CDashboardTablesSuite : public CTalvekDBSuite {
public:
    // Sunday 2027-01-03 12:00:00 UTC.
    static constexpr int64_t SUNDAY_NOON = 1'798'977'600;
    static constexpr int64_t DAY = 86'400;
    static constexpr int64_t HOUR = 3'600;

protected:
    void SetUp() override
    {
        CTalvekDBSuite::SetUp();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(SUNDAY_NOON);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        m_spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(
            ktvpokertest::Json(R"({"euro": {"default": {"currency": "€{amount}"}}})"));
        m_spFormatter->Setup("en_US");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
    }
    void TearDown() override
    {
        m_witness.Collect();
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
        CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
        CTalvekDBSuite::TearDown();
    }

    // A provider of the class initialised as id 1 from the entry's text; null when initialising failed.
    template <typename T>
    static std::unique_ptr<T> Make(const std::string& strEntry)
    {
        auto upProvider = std::make_unique<T>();
        const CKtvVariant entry = ktvpokertest::CViewHarnessModule::DefinitionValue(strEntry);
        if (!upProvider->Initialize(1, &entry))
            return nullptr;
        return upProvider;
    }

    // The reports of provider 1 since the last look: "ready" and "data" in their order.
    std::vector<std::string> Reports()
    {
        std::vector<std::string> vecOut;
        for (const auto& message : m_witness.Collect()) {
            const bool bReady = message.id == ::dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_PROVIDER_READY;
            if (!bReady && message.id != ::dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED)
                continue;
            if (ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(message.payload, "id")) == 1)
                vecOut.emplace_back(bReady ? "ready" : "data");
        }
        return vecOut;
    }
    // The user-settings changes broadcast since the last look, as the root window got them.
    std::vector<CKtvVariant> SettingsChanges()
    {
        std::vector<CKtvVariant> vecOut;
        for (const auto& message : m_witness.Collect())
            if (message.id == ::dashboard::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED)
                vecOut.push_back(message.payload);
        return vecOut;
    }

    ktvpokerlib::IKtvCommonDBUserSettingsTable& Settings()
    {
        return *Table<ktvpokerlib::IKtvCommonDBUserSettingsTable>();
    }
    // Writes the setting from JSON text as the tables do (the table announces the change).
    void Set(const std::string& strKey, const std::string& strJson)
    {
        Settings().SetValue(strKey.c_str(), ktvpokertest::Json(strJson.c_str()));
    }
    // The changed-keys payload naming the keys.
    static CKtvVariant Changes(std::initializer_list<const char*> keys)
    {
        CKtvVariant changes{CKtvVariant::VariantMap()};
        for (const char* pszKey : keys)
            changes.AddToMap(pszKey, 1);
        return changes;
    }

    // "getcashgames" with the games [id, name] (blinds 5/10, buy-in 200 to 1000) and their pools.
    void CashGames(const std::vector<std::pair<int, std::string>>& vecGames)
    {
        std::string strList;
        for (const auto& [nId, strName] : vecGames)
            strList += (strList.empty() ? "" : ",") + std::string("[") + std::to_string(nId) + ",\"" + strName +
                       R"(","trad","HoldEm","NL",5,10,200,1000,0,"",0])";
        Route((R"({"tags":["getcashgames","ok"],"payLoad":{"cashgames":[)" + strList + "]}}").c_str());
    }
    // "getjpsngs" with the multiplier queues: id and the tags as a JSON list.
    void Queues(const std::vector<std::pair<int, std::string>>& vecQueues)
    {
        std::string strList;
        for (const auto& [nId, strTags] : vecQueues)
            strList += (strList.empty() ? "" : ",") + std::string(R"({"sngId":)") + std::to_string(nId) +
                       R"(,"playing":0,"queued":0,"rules":{"type":"JPSNG","game":"HoldEm","buyIn":200,"maxMultiplier":100,"tournamentTags":)" +
                       strTags + "}}";
        Route((R"({"tags":["getjpsngs","ok"],"payLoad":{"games":[)" + strList + "]}}").c_str());
    }
    // A listed tournament's rules as the server pushes them: id, start time, name and the rest as JSON members.
    void Tournament(uint64_t nId, int64_t llTime, const std::string& strName, const std::string& strMore = "")
    {
        const std::string strRules = R"({"trid":)" + std::to_string(nId) + R"(,"tournamentType":"MTT","time":)" +
                                     std::to_string(llTime) +
                                     R"(,"tname":")" + strName + "\"" + (strMore.empty() ? "" : "," + strMore) + "}";
        Route((R"({"tags":["trnupdate","rules"],"payLoad":{"trid":)" + std::to_string(nId) + R"(,"rules":)" +
               strRules + "}}")
                  .c_str());
    }
    // "gettourtickets" and "getcgtickets" answers with the ticket arrays as text.
    void TournamentTickets(const std::string& strList)
    {
        Route((R"({"tags":["gettourtickets","ok"],"payLoad":{"tourtickets":)" + strList + "}}").c_str());
    }
    void CashTickets(const std::string& strList)
    {
        Route((R"({"tags":["getcgtickets","ok"],"payLoad":{"cgtickets":)" + strList + "}}").c_str());
    }

    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
};

} // namespace ktvclienttest::dashboard
