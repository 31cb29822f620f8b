#pragma once
// CDashboardWidgetProviderLoyalty: the loyalty widget's data (type 15): levels, points, progress and step prizes
// read from the loyalty table on each of its updates; hidden by the settings keys and while the opt-in waits.

#include <cstdint>
#include <mutex>
#include <vector>

#include "client/services/dashboard/providers/CDashboardWidgetProviderByNotExistedSettingsKeys.h"
#include "client/services/dashboard/providers/IDashboardWidgetProviderLoyalty.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {
class IKtvPokerDBLoyaltyFrTable;
class IPromotionsHelperService;
} // namespace ktvpokerlib

class CDashboardWidgetProviderLoyalty : public CDashboardWidgetProviderByNotExistedSettingsKeys,
                                        public IDashboardWidgetProviderLoyalty {
public:
    static constexpr const char* OPT_IN_CATEGORY = "newloyalty";

    // Looks the loyalty table and the promotions service up; either may be missing.
    CDashboardWidgetProviderLoyalty();
    ~CDashboardWidgetProviderLoyalty() override = default;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool IsReady() override;
    bool IsActive() override;

    int32_t GetCurrentLevel() override;
    float GetCurrentLevelPointsMultiplier() override;
    int64_t GetCurrentLevelStartPoints() override;
    int32_t GetNextLevel() override;
    float GetNextLevelPointsMultiplier() override;
    int64_t GetNextLevelStartPoints() override;
    float GetNextLevelProgressRatio() override;
    int64_t GetCurrentPointsValue() override;
    bool GetNextPrizesData(int64_t& llPointsOut, TKtvString<char>& strTextOut) override;
    bool GetCurrentLevelStepPrizes(std::vector<SStepPrizeData>& vecOut) override;

    // Reads the table's level and answer into the values.
    virtual void UpdateData();
    // Whether the loyalty programme still waits for the player's opt-in.
    virtual bool IsRequiredDynamicActivation();

    // A point value of outside origin times the multiplier: the product in single precision, truncated toward
    // zero and held to the 32-bit range (not a number gives 0).
    static int64_t PointsProduct(float fValue, float fMultiplier);
    // A single-precision point value truncated toward zero and held to the 32-bit range (not a number gives 0).
    static int64_t TruncatedPoints(float fPoints);
    // min(1, (points - start) / (next - start)) in single precision; 0 when the span is not positive.
    static float ProgressRatio(int64_t llPoints, int64_t llStart, int64_t llNext);

protected:
    bool OnStartingProvider() override;
    void OnStoppingProvider() override;

private:
    // Step 9 of the update: the next level's start, the step prizes and the next prize's texts of the level's entry.
    void ReadLevelEntry(const CKtvVariant& entry, const CKtvVariant& data, float fValueMultiplier);
    void ClearValues();

    mutable std::recursive_mutex m_mutex;
    int32_t m_nCurrentLevel = 0;
    float m_fCurrentMultiplier = 0.0f;
    int64_t m_llCurrentLevelStart = 0;
    int32_t m_nNextLevel = 0;
    float m_fNextMultiplier = 0.0f;
    int64_t m_llNextLevelStart = 0;
    float m_fProgressRatio = 0.0f;
    int64_t m_llCurrentPoints = 0;
    int64_t m_llNextPrizePoints = 0;
    TKtvString<char> m_strNextPrizeText;
    std::vector<SStepPrizeData> m_vecStepPrizes;
    ktvpokerlib::IKtvPokerDBLoyaltyFrTable* m_pLoyaltyTable = nullptr;
    ktvpokerlib::IPromotionsHelperService* m_pPromotions = nullptr;
};
