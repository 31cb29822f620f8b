#pragma once
// CDashboardWidgetProviderBase: one dashboard widget's data side made from a "widgetProviders" entry; ready and
// active exactly while started. Subclasses read their keys, load and watch their data through the hooks.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/services/dashboard/IKtvPokerDashboardViewServiceWidgetProvider.h"
#include "shared/variant/CKtvVariant.h"

class CDashboardWidgetProviderBase : public IKtvPokerDashboardViewServiceWidgetProvider {
public:
    static constexpr int32_t DEFAULT_PRIORITY = 2147483647;

    CDashboardWidgetProviderBase() = default;
    ~CDashboardWidgetProviderBase() override = default;
    CDashboardWidgetProviderBase(const CDashboardWidgetProviderBase&) = delete;
    CDashboardWidgetProviderBase& operator=(const CDashboardWidgetProviderBase&) = delete;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // False before Initialize, while active, on a failing availability filter, an excluded jurisdiction or a
    // refusal of OnStartingProvider. "readyOnStart" reports readiness before the active flag is set.
    bool StartProvider() override;
    bool StopProvider() override;
    void RequestDataUpdate() override {}
    bool IsReady() override { return IsActive(); }
    bool IsActive() override { return m_bActive; }
    int32_t GetWidgetProviderId() override { return m_nProviderId; }
    int32_t GetWidgetType() override { return m_bInitialized ? m_nWidgetType : 0; }
    int32_t GetWidgetTileArea() override { return m_bInitialized ? m_nTileArea : 0; }
    int32_t GetWidgetPriority() override { return m_nPriority; }
    bool IsForMonetaryMarketOnly() override { return m_bInitialized && m_bMonetaryOnly; }
    bool IsForNonMonetaryMarketOnly() override { return m_bInitialized && m_bNonMonetaryOnly; }
    const CKtvVariant& GetWidgetControlData() override;
    void NotifyWidgetBecomesVisibile() override {}
    void NotifyWidgetBecomesHidden() override {}

    // Reads the entry (a MAP with numeric "widgetType" and "tileArea"); false for an id not above 0, a missing
    // key or a refusal of OnInitializatingProvider.
    virtual bool Initialize(int32_t nWidgetProviderId, const CKtvVariant* pEntry);
    int32_t GetMaxRecords() const { return m_nMaxRecords; }

protected:
    virtual bool OnInitializatingProvider(const CKtvVariant& entry);
    virtual bool OnStartingProvider() { return true; }
    virtual void OnStoppingProvider() {}
    // 209193 and 209194 {"id"} to the root window, without sender.
    virtual void ReportWidgetProviderReadiness();
    virtual void ReportWidgetProviderDataUpdate();

    // Whether the logged-in user's jurisdiction is one of "excludeJurisdictions" (none without the token table).
    bool IsJurisdictionExcluded() const;
    void PostWithId(int nMessageId) const;

    bool m_bInitialized = false;
    // Set by the start and the stop on the root window's thread, read by the dashboard's views on theirs.
    std::atomic<bool> m_bActive{false};
    int32_t m_nProviderId = 0;
    int32_t m_nWidgetType = 0;
    int32_t m_nTileArea = 0;
    int32_t m_nPriority = DEFAULT_PRIORITY;
    bool m_bMonetaryOnly = false;
    bool m_bNonMonetaryOnly = false;
    int32_t m_nMaxRecords = 0;
    bool m_bReadyOnStart = false;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecExcludeJurisdictions;
    CKtvVariant m_varWidgetControlData;
    // A copy of the entry's filter: the provider does not depend on the configuration's lifetime.
    CKtvVariant m_varAvailabilityFilter;
    bool m_bHasAvailabilityFilter = false;
};
