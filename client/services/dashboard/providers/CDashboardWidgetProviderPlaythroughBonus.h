#pragma once
// CDashboardWidgetProviderPlaythroughBonus: the playthrough-bonus widget's data (type 7): a copy of the active
// bonus, taken again on each bonus update; ready once the table holds data, active while a bonus is.

#include <mutex>

#include "client/services/dashboard/providers/CDashboardWidgetProviderBase.h"
#include "client/services/dashboard/providers/IDashboardWidgetProviderPlaythroughBonus.h"

class CDashboardWidgetProviderPlaythroughBonus : public CDashboardWidgetProviderBase,
                                                 public IDashboardWidgetProviderPlaythroughBonus {
public:
    // Looks the playthrough-bonus table up; it may be missing.
    CDashboardWidgetProviderPlaythroughBonus();
    ~CDashboardWidgetProviderPlaythroughBonus() override = default;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool IsReady() override;
    bool IsActive() override;

    bool GetActiveBonus(ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::SBonusRecord& out) override;
    // Copies the table's active bonus (or clears the copy) and reports new data.
    virtual void UpdateData();

    bool IsRequestingDataOnStartup() const { return m_bRequestOnStart; }
    bool IsReadinessPending() const { return m_bReadinessPending; }

protected:
    bool OnInitializatingProvider(const CKtvVariant& entry) override;
    bool OnStartingProvider() override;
    void OnStoppingProvider() override;

private:
    bool m_bRequestOnStart = false;
    ktvpokerlib::IKtvPokerDBPlaythroughBonusTable* m_pTable = nullptr;
    // The copy is written on the message thread and read by the control from its window's thread.
    mutable std::mutex m_mutexBonus;
    ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::SBonusRecord m_activeBonus;
    bool m_bReadinessPending = true;
};
