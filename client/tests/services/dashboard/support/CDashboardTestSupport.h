#pragma once
// What the dashboard's tests and fuzzing run against: an application database with the real user settings table and a token
// whose jurisdiction the test sets, a promotions helper answering the market, a provider class whose readiness the
// test drives, and the service's configuration from JSON text.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/services/dashboard/CKtvPokerDashboardViewHelperService.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderBase.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/tests/support/CFakeTokenData.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvclienttest::dashboard {

class CJurisdictionToken : public ktvpokertest::CFakeTokenData {
public:
    TKtvString<char> GetJurisdiction() override { return strJurisdiction; }
    TKtvString<char> strJurisdiction;
};

class CDashboardDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // Synced: the settings hold the settings service's (empty) copy, as after a login's first download.
    explicit CDashboardDatabase(bool bSettingsSynced = true)
    {
        if (bSettingsSynced)
            settings.ApplyServerAnswer(R"({"status": "ok", "settings": {}})");
    }
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&token);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&settings);
            return true;
        }
        return false;
    }
    CJurisdictionToken token;
    ktvpokerlib::CKtvCommonDBUserSettingsTable settings;
};

class CMarketPromotions : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>& strJurisdiction) override
    {
        return strJurisdiction.empty() ? bMonetary : true;
    }
    bool bMonetary = true;
};

// The database and, when given, the promotions helper and the dashboard service registered with the library's
// factory for the scope.
class CScopedDashboardWorld {
public:
    explicit CScopedDashboardWorld(CMarketPromotions* pPromotions = nullptr,
                                   IKtvPokerDashboardViewHelperService* pDashboard = nullptr,
                                   bool bSettingsSynced = true)
        : spDatabase(std::make_shared<CDashboardDatabase>(bSettingsSynced))
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([pPromotions, pDashboard](const char* pszIID, void** ppOut) {
            if (pPromotions && std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
                *ppOut = static_cast<ktvpokerlib::IPromotionsHelperService*>(pPromotions);
                return true;
            }
            if (pDashboard && std::strcmp(pszIID, IKtvPokerDashboardViewHelperService::IID) == 0) {
                *ppOut = pDashboard;
                return true;
            }
            return false;
        });
    }
    ~CScopedDashboardWorld() { CKtvPokerLibApplicationFactory::Reset(); }
    CScopedDashboardWorld(const CScopedDashboardWorld&) = delete;
    CScopedDashboardWorld& operator=(const CScopedDashboardWorld&) = delete;

    std::shared_ptr<CDashboardDatabase> spDatabase;
};

// A provider that becomes ready only when the test says so (or at once with bReadyAtStart), and that consumes
// the message id the test names.
class CTestProvider : public CDashboardWidgetProviderBase {
public:
    bool IsReady() override { return IsActive() && (bReadyAtStart || bReady); }
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        vecSeen.push_back(nId);
        return nId == nConsumes ? 0 : -1;
    }
    void RequestDataUpdate() override { ++nDataRequests; }
    void NotifyWidgetBecomesVisibile() override { ++nShown; }
    void NotifyWidgetBecomesHidden() override { ++nHidden; }
    void ReportReady()
    {
        bReady = true;
        ReportWidgetProviderReadiness();
    }
    void ReportData() { ReportWidgetProviderDataUpdate(); }
    void SetPriority(int32_t nPriority) { m_nPriority = nPriority; }

    bool bReadyAtStart = true;
    bool bReady = false;
    int nConsumes = 0;
    int nDataRequests = 0;
    int nShown = 0;
    int nHidden = 0;
    std::vector<int> vecSeen;
};

// The "appServices" block holding the dashboard block of the text.
inline CKtvVariant ServicesConfig(const std::string& strDashboardJson)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(R"({"dashboardViewService": )" + strDashboardJson + "}", value);
    return value;
}

// The test provider class for every widget type of the list (until the scope ends, when the built classes return).
class CScopedTestProviders {
public:
    explicit CScopedTestProviders(std::initializer_list<int32_t> types)
    {
        for (int32_t nType : types)
            CKtvPokerDashboardViewHelperService::RegisterWidgetProviderFactory(
                nType, [] { return std::make_unique<CTestProvider>(); });
    }
    ~CScopedTestProviders() { CKtvPokerDashboardViewHelperService::ResetWidgetProviderFactories(); }
    CScopedTestProviders(const CScopedTestProviders&) = delete;
    CScopedTestProviders& operator=(const CScopedTestProviders&) = delete;
};

template <typename T = CTestProvider>
T* ProviderOf(CKtvPokerDashboardViewHelperService& service, int32_t nId)
{
    auto it = service.GetProviders().find(nId);
    return it == service.GetProviders().end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

} // namespace ktvclienttest::dashboard
