#pragma once
// CDashboardWidgetProviderMTT: the next tournaments carrying every configured tag, later today or on the next UTC
// day that has one; refreshed on the tournament monitor's updates while visible, ready after the first of them.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "client/services/dashboard/providers/CDashboardWidgetProviderBase.h"
#include "client/services/dashboard/providers/IDashboardWidgetProviderMTT.h"

namespace ktvpokerlib {
class IKtvPokerDBTournamentsDataTable;
}

class CDashboardWidgetProviderMTT : public CDashboardWidgetProviderBase, public IDashboardWidgetProviderMTT {
public:
    // Looks the tournaments table up; it may be missing.
    CDashboardWidgetProviderMTT();
    ~CDashboardWidgetProviderMTT() override = default;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    void RequestDataUpdate() override;
    bool IsReady() override;
    bool IsActive() override;
    void NotifyWidgetBecomesVisibile() override;
    void NotifyWidgetBecomesHidden() override;

    bool GetActiveMTTRecords(std::vector<SWidgetMTTRecord>& vecOut) override;
    const CKtvVariant& GetTags() const override { return m_varTags; }

    // Rebuilds the list from the tournaments table; reports when its length or first id changed.
    virtual void UpdateData();

    // For tests and fuzzing: a copy of the list as it stands.
    std::vector<SWidgetMTTRecord> GetRecords() const
    {
        std::lock_guard<std::mutex> lock(m_mutexRecords);
        return m_vecRecords;
    }
    bool IsWaitingForFirstUpdate() const { return m_bWaitingForFirstUpdate; }

protected:
    bool OnInitializatingProvider(const CKtvVariant& entry) override;
    bool OnStartingProvider() override;
    void OnStoppingProvider() override;

private:
    // The walk over the sorted tournaments at the moment.
    std::vector<SWidgetMTTRecord> BuildList(std::vector<CKtvVariant>& vecTournaments, int64_t llNow) const;

    std::vector<int64_t> m_vecActiveWeekDays;
    CKtvVariant m_varTags;
    CKtvVariant m_varFilter;
    bool m_bVisible = false;
    // The list is written on the message thread and may be read from others (the service's queries).
    mutable std::mutex m_mutexRecords;
    std::vector<SWidgetMTTRecord> m_vecRecords;
    ktvpokerlib::IKtvPokerDBTournamentsDataTable* m_pTournaments = nullptr;
    bool m_bWaitingForFirstUpdate = true;
};
