#pragma once
// CDashboardWidgetProviderMissions (type 11): of the missions promotion's active items, the mission whose current
// phase expires first (no expiry first, then the lower item priority); missions waiting for the opt-in only when
// no other is open. Ready with the first missions data.

#include <cstdint>
#include <mutex>

#include "client/services/dashboard/providers/CDashboardWidgetProviderPromotionsBase.h"
#include "client/services/dashboard/providers/promotions/IDashboardWidgetProviderMissions.h"

namespace ktvpokerlib {
class IKtvPokerDBMissionsTable;
class IPromotionProvider;
class IPromotionProviderItem;
} // namespace ktvpokerlib

class CDashboardWidgetProviderMissions : public CDashboardWidgetProviderPromotionsBase,
                                         public IDashboardWidgetProviderMissions {
public:
    static constexpr int ZRM_KTVPOKERLIB_MISSIONS_UPDATED = 108707;

    CDashboardWidgetProviderMissions();

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool IsReady() override;
    bool IsActive() override;
    bool IsPromotionNeedsDynamicActivationByUser() override;

    bool GetActiveMissionWidgetData(SWidgetMissionData& data) override;
    void UpdateMissionsData();

    // The mission id of a native id: the number of its leading decimal digits; 0 (the item drops out) when it does
    // not begin with a digit or the number is beyond the 32-bit range.
    static int32_t ParseMissionId(const TKtvString<char>& strNativeId);

protected:
    bool OnInitializatingProvider(const CKtvVariant& entry) override;
    bool OnStartingProvider() override;
    void OnStoppingProvider() override;

private:
    // The item's candidate, or false when its id, mission or current phase is missing.
    bool MakeCandidate(ktvpokerlib::IPromotionProviderItem& item, SWidgetMissionData& candidate) const;
    bool IsSelected() const { return m_selected.item.IsSet() && m_selected.nMissionId != 0; }

    std::recursive_mutex m_mutex;
    TKtvString<char> m_strPromotionProviderId;
    SWidgetMissionData m_selected;
    ktvpokerlib::IKtvPokerDBMissionsTable* m_pMissions = nullptr;
    ktvpokerlib::IPromotionProvider* m_pPromotionProvider = nullptr;
    bool m_bReadinessPending = true;
};
