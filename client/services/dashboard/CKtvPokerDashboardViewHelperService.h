#pragma once
// CKtvPokerDashboardViewHelperService: creates one widget provider per "widgetProviders" entry (ids from 1, only
// for created providers), starts them by market at login, stops them at disconnection, tells the view when every
// started provider is ready (209192) and answers which provider wins each tile area.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "client/services/dashboard/IKtvPokerDashboardViewHelperService.h"
#include "shared/variant/CKtvVariant.h"

class CDashboardWidgetProviderBase;

namespace ktvpokerlib {
class IKtvCommonDBUserSettingsTable;
class IPromotionsHelperService;
} // namespace ktvpokerlib

class CKtvPokerDashboardViewHelperService : public IKtvPokerDashboardViewHelperService {
public:
    static constexpr const char* CONFIGURATION_KEY = "dashboardViewService";
    static constexpr const char* STARTUP_PARAM_TARGET_LOBBY_PAGE = "targetLobbyPage";
    static constexpr int32_t SPECIAL_CONDITION_NONE = -1;
    static constexpr int32_t DEFAULT_TARGET_PAGE_CONDITION = 2;

    // The provider class of a widget type; types without a factory create no provider. Process-wide: the classes
    // join as they exist (1, 8 and 13 use the plain base); tests register their own.
    using ProviderFactory = std::function<std::unique_ptr<CDashboardWidgetProviderBase>()>;
    static void RegisterWidgetProviderFactory(int32_t nType, ProviderFactory fnFactory);
    static void ResetWidgetProviderFactories();

    // Looks the promotions service and the user settings table up once; either may be missing.
    CKtvPokerDashboardViewHelperService();
    ~CKtvPokerDashboardViewHelperService() override;
    CKtvPokerDashboardViewHelperService(const CKtvPokerDashboardViewHelperService&) = delete;
    CKtvPokerDashboardViewHelperService& operator=(const CKtvPokerDashboardViewHelperService&) = delete;

    // The user settings changed or came from the settings service.
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool InitializeService(const CKtvVariant& configuration) override;
    void DestroyService() override;
    bool StartService() override;
    bool StopService() override;
    bool QueryProvider(const char* pszIID, void** ppOut) override;
    IKtvPokerDashboardViewServiceWidgetProvider* GetActiveWidgetProviderByTileArea(int32_t nTileArea) override;
    void RequestProvidersDataUpdate() override;
    int32_t GetDetectedSpecialConditionOnStart() override;

    bool IsInitialized() const { return m_bInitialized; }
    bool IsStarted() const { return m_bStarted; }
    // Started, with the login not yet counted: the settings have not come from their service.
    bool IsStartConditionPending()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_bConditionPending;
    }
    // The created providers by id (ids 1..n), for the view's tests and the fuzz checks.
    const std::map<int32_t, std::unique_ptr<CDashboardWidgetProviderBase>>& GetProviders() const { return m_mapProviders; }

protected:
    virtual std::unique_ptr<CDashboardWidgetProviderBase> CreateWidgetProviderInstance(int32_t nId,
                                                                                       const CKtvVariant* pEntry);
    // Whether promotions are monetary for the user; monetary without the promotions service.
    virtual bool IsMarketMonetary();
    virtual void PostToRootWindow(int nId, const CKtvVariant& payload);

private:
    void HandleReadiness(const CKtvVariant& payload);
    // Counts the login and posts the start's condition once the settings hold the settings service's copy.
    void ReportStartConditionOnceSynced();
    // The counter under the key, plus one (saturated); 1 for a missing key or a stored value that is no count.
    uint64_t NextCounterValue(const TKtvString<char>& strKey);
    // Stores the counter under the key and has the settings saved and uploaded now.
    void StoreCounter(const TKtvString<char>& strKey, uint64_t nCounter);
    static bool HasTargetLobbyPageParameter();

    bool m_bInitialized = false;
    bool m_bStarted = false;
    // The start's condition waits for the settings' first synchronisation.
    bool m_bConditionPending = false;
    std::map<int32_t, std::unique_ptr<CDashboardWidgetProviderBase>> m_mapProviders;
    // The same providers in id order, contiguous: every root-window message and every tile-area question walks them.
    std::vector<CDashboardWidgetProviderBase*> m_vecProviders;
    std::set<int32_t> m_setPending;
    std::recursive_mutex m_mutex;
    ktvpokerlib::IPromotionsHelperService* m_pPromotions = nullptr;
    std::shared_ptr<ktvpokerlib::IKtvCommonDBUserSettingsTable> m_spUserSettings;
    // A copy of "startSpecialConditions": the service does not depend on the configuration's lifetime.
    CKtvVariant m_varSpecialConditions;
};
