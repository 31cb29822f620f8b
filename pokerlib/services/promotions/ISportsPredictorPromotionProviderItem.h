#pragma once
// The sports-predictor promotion as its item offers it beside the generic item: the campaign running now with its
// legs, prizes, events, the player's predictions and mission, and the requests that refresh and confirm them.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class ISportsPredictorPromotionProviderItem {
public:
    static constexpr const char* IID = "6dbaeda8-cfd2-41f5-a76b-1f2d6d6191f9";

    // Broadcast by the item: new campaign data, one leg's events (payload the leg index), the answer to a
    // confirmation, and a change of the mission summary.
    static constexpr int ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED = 108750;
    static constexpr int ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_LEG_RECEIVED = 108751;
    static constexpr int ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_SET_LEG_OK = 108752;
    static constexpr int ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_SET_LEG_FAILED = 108753;
    static constexpr int ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_MISSIONS_UPDATED = 108754;

    // A campaign where the player picks one event per leg (always with option 0); other types pick per event.
    static constexpr int32_t PREDICTION_TYPE_ONE_PER_LEG = 1;

    // One event of a leg.
    struct SPredictionData {
        uint64_t id = 0;
        // The player's prediction is stored on the server.
        bool confirmed = false;
        // The option the stored prediction chose; -1 none.
        int32_t selection = -1;
        // The winning option once decided; -1 not decided. At or beyond the event's option count: cancelled.
        int32_t result = -1;
        // Unix seconds of the event's start; predictions close then.
        uint64_t eventTime = 0;
        std::vector<int32_t> teams;
    };

    // The mission of a campaign; a missionId of 0 means none.
    struct SMissionData {
        uint32_t missionId = 0;
        int32_t legIndex = -1;
        bool completed = false;
        uint64_t expires = 0;
        int32_t current = -1;
        int32_t max = -1;
        uint32_t step = 0;
        std::vector<std::shared_ptr<CKtvVariant>> stepParams;
    };

    // (correct predictions needed, prize number).
    using LegPrizes = std::vector<std::pair<int32_t, int32_t>>;
    // (correct, total); a negative correct count is not known yet.
    using LegCorrectPredictions = std::pair<int32_t, int32_t>;
    // (event index, option).
    using LegPicks = std::vector<std::pair<int32_t, int32_t>>;

    virtual ~ISportsPredictorPromotionProviderItem() = default;

    // The label prefix + "." + campaign theme + "." + key, else prefix + "." + key; empty without a campaign.
    virtual TKtvString<char> GetTranslatedCampaignString(const char*, const char*) { return {}; }
    // Both empty without a running campaign.
    virtual TKtvString<char> GetCampaignIdSafe() = 0;
    virtual TKtvString<char> GetCampaignCategorySafe() = 0;
    virtual int32_t GetLegsCount() { return 0; }
    virtual int32_t GetPredictionType() { return 0; }
    // Shared data: callers bracket them with LockData/UnlockData (CSportsPredictorDataLock).
    virtual LegPrizes GetLegPrizes(int32_t) { return {}; }
    virtual LegCorrectPredictions GetLegCorrectPredictions(int32_t) { return {-1, -1}; }
    virtual int32_t GetLegPredictionsCount(int32_t) { return 0; }
    // False for an unknown leg.
    virtual bool GetLegPredictions(int32_t, std::vector<SPredictionData>&) { return false; }
    virtual bool IsLegSettled(int32_t) { return false; }
    virtual uint64_t GetLegLastEventStartTime(int32_t) { return 0; }
    virtual bool IsMissionIncompletedForLeg(int32_t) { return false; }
    // At least one leg is not settled.
    virtual bool IsPossibleToMakePredictions() { return false; }
    // False without a mission.
    virtual bool GetMissionData(SMissionData&) { return false; }
    // 0 without a mission.
    virtual uint64_t GetMissionExpires() { return 0; }
    // "getcampaigns"; nothing when asked again within the item's interval.
    virtual void RequestCampaign() {}
    // "getLeg" for one leg, throttled per leg.
    virtual void RequestLegData(int32_t) {}
    // "setLeg" with the pairs whose event exists and whose option is >= 0; false when none was sent.
    virtual bool ConfirmLegPredictions(int32_t, const LegPicks&) { return false; }
    virtual void LockData() {}
    virtual void UnlockData() {}
};

} // namespace ktvpokerlib
