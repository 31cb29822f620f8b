#pragma once
// The sports predictor provider, its own single item: the campaigns the server announces ("promoInfo"), the one
// visible now with its legs, events, predictions and mission, the timers at the visibility boundaries, and the
// requests the pages trigger ("getcampaigns", "getLeg", "setLeg") with their answers.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "pokerlib/services/promotions/ISportsPredictorPromotionProviderItem.h"
#include "pokerlib/services/promotions/TPromotionSingleItemProvider.h"
#include "pokerlib/services/promotions/providers/CPromoDelayedCall.h"
#include "shared/sync/CKtvReentrantSharedMutex.h"

class CKtvObject;

namespace libzarn {
class CLangLocalizer;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerDBMissionsTable;
class IKtvPokerPromoEligibilityTable;
class IKtvPokerTokenData;

class CPromotionProviderSportsPredictor : public TPromotionSingleItemProvider<IPromotionProviderItem>,
                                          public ISportsPredictorPromotionProviderItem {
public:
    static constexpr int ZRM_KTVPOKERLIB_MISSIONS_UPDATED = 108707;
    // Private to the provider: its start and end timers' posts to the root window's message thread.
    static constexpr int ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_START_DUE = 109957;
    static constexpr int ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_END_DUE = 109958;

    // One leg of a campaign; legs are addressed by their index, in ascending legNo order.
    struct SLegData {
        int32_t legNo = -1;
        bool settled = false;
        uint32_t missionId = 0;
        bool missionCompleted = false;
        bool missionExpired = false;
        int32_t missionStatus = 0;
        uint64_t startingTime = 0;
        uint64_t endingTime = 0;
        // Descending by correct predictions, ties by descending prize id.
        LegPrizes prizes;
        LegCorrectPredictions correctPredictions{-1, -1};
        std::vector<SPredictionData> predictions;
    };
    // One campaign.
    struct SSportsPredictorPromoData {
        uint64_t startingTime = 0;
        uint64_t endingTime = 0;
        uint64_t visibleStartingTime = 0;
        uint64_t visibleEndingTime = 0;
        TKtvString<char> campaignId;
        int32_t predictionType = 0;
        std::vector<SLegData> legs;
        SMissionData mission;
        TKtvString<char> category;
    };

    CPromotionProviderSportsPredictor();
    ~CPromotionProviderSportsPredictor() override;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    bool InitializePromotionProvider(const CKtvVariant& definition) override;
    bool StartPromotionProvider() override;
    bool StopPromotionProvider() override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) override;
    bool IsJurisdictionMonetary() override;
    int32_t GetPromotionProviderItemPriority() override;
    uint64_t GetPromotionProviderItemExpireDate() override;
    int64_t GetPromotionProviderItemProgressData() override;
    bool IsPromotionProviderItemActivedDynamically() override;
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>& strSubItemId, bool bFlag) override;
    bool ActivatePromotionByUser(const TKtvString<char>& strSubItemId) override;

    // The item's face.
    TKtvString<char> GetTranslatedCampaignString(const char* pszPrefix, const char* pszKey) override;
    TKtvString<char> GetCampaignIdSafe() override;
    TKtvString<char> GetCampaignCategorySafe() override;
    int32_t GetLegsCount() override;
    int32_t GetPredictionType() override;
    LegPrizes GetLegPrizes(int32_t nLeg) override;
    LegCorrectPredictions GetLegCorrectPredictions(int32_t nLeg) override;
    int32_t GetLegPredictionsCount(int32_t nLeg) override;
    bool GetLegPredictions(int32_t nLeg, std::vector<SPredictionData>& vecOut) override;
    uint64_t GetLegStartTime(int32_t nLeg);
    uint64_t GetLegEndTime(int32_t nLeg);
    uint64_t GetLegLastEventStartTime(int32_t nLeg) override;
    bool IsLegSettled(int32_t nLeg) override;
    bool IsPossibleToMakePredictions() override;
    bool GetMissionData(SMissionData& out) override;
    uint64_t GetMissionExpires() override;
    bool IsMissionIncompletedForLeg(int32_t nLeg) override;
    void RequestCampaign() override;
    void RequestLegData(int32_t nLeg) override;
    bool ConfirmLegPredictions(int32_t nLeg, const LegPicks& picks) override;
    void LockData() override;
    void UnlockData() override;

    // The requests, with whether they were sent.
    virtual bool SendCampaignRequest();
    virtual bool SendLegRequest(int32_t nLeg);

    virtual void HandlePromoInfoMessage(const CKtvVariant& info);
    virtual void HandleGetCampaignsMessage(const CKtvVariant& payLoad);
    virtual void HandleGetLegMessage(const CKtvVariant& payLoad);
    virtual void HandleSetLegResponseMessage(const CKtvVariant& payLoad);
    virtual void FindAndScheduleNextCampaignToStart(uint64_t ullAt);
    virtual void UpdateMissionsData(bool bBroadcast);

protected:
    // Sends {"action", "params"} to the promo-game service; false when it could not go out.
    virtual bool SendPromoGameAction(const char* pszAction, const CKtvObject& params);

private:
    void HandleServerMessage(const CKtvVariant& message);
    SSportsPredictorPromoData* CurrentLocked();
    SLegData* LegLocked(int32_t nLeg);
    void PostTimerDue(int nId, uint64_t ullGeneration);
    void OnTimerDue(int nId, const CKtvVariant& payload);
    void OnStartTimer();
    void OnEndTimer();
    void ArmEndTimerLocked(uint64_t ullNow);
    bool ApplyCampaignLocked(SSportsPredictorPromoData& campaign, const CKtvVariant& entry, bool bChanged);
    bool ApplyMissionRecord(uint32_t uMissionId, int32_t nLeg, SMissionData& summary);

    IKtvPokerPromoEligibilityTable* m_pEligibilityTable = nullptr;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    IKtvPokerDBMissionsTable* m_pMissionsTable = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    uint64_t m_ullCampaignRequestInterval = 0;
    uint64_t m_ullLastCampaignRequest = 0;
    uint64_t m_ullLegRequestInterval = 0;
    std::vector<uint64_t> m_vecLegRequestTimes;
    std::atomic<int32_t> m_nPriority{DEFAULT_PROMOTION_PRIORITY};
    std::map<TKtvString<char>, SSportsPredictorPromoData> m_mapCampaigns;
    // The key of the current campaign in the map; empty for none.
    TKtvString<char> m_strCurrentId;
    // Readers share it, writers of the campaigns and request times hold it alone; a thread takes it again at once,
    // so that a page holding LockData can call the item's own-lock readers while a writer waits.
    mutable CKtvReentrantSharedMutex m_mutexData;
    CPromoDelayedCall m_startTimer;
    CPromoDelayedCall m_endTimer;
    // The arming each timer's post must carry to be acted on.
    std::atomic<uint64_t> m_ullStartGeneration{0};
    std::atomic<uint64_t> m_ullEndGeneration{0};
};

} // namespace ktvpokerlib
