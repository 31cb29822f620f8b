/*
 * Answers a sports-predictor page from plain public fields that a test fills in directly. The
 * per-leg getters look the leg up through Leg(), so an unknown leg number yields a neutral answer
 * instead of an out-of-range access. Requests and confirmations change none of those answers; they
 * are only appended or counted for the test to read afterwards.
 */
#pragma once
// A sports-predictor promotion item a test sets up: legs with prizes, correct predictions, events and flags, the
// campaign's strings, mission and expiry; it records the campaign, leg and confirmation requests it is asked for and
// counts how its data lock is taken and released.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pokerlib/services/promotions/ISportsPredictorPromotionProviderItem.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

class CFakeSportsPredictorItem : public CStubPromotionProviderItem,
                                 public ktvpokerlib::ISportsPredictorPromotionProviderItem {
public:
    using Face = ktvpokerlib::ISportsPredictorPromotionProviderItem;

    // A leg left at its defaults reports the pair (-1, -1) for correct predictions, the same pair
    // a missing leg reports.
    struct SLeg {
        Face::LegPrizes prizes;
        Face::LegCorrectPredictions correct{-1, -1};
        std::vector<Face::SPredictionData> events;
        bool bSettled = false;
        bool bMissionIncomplete = false;
        uint64_t ullLastStart = 0;
    };

    bool QueryInterface(const char* pszIID, void** ppOut) override
    {
        // Only this one interface id is answered; for another id ppOut is left untouched. The cast
        // before the store matters because the class has two bases: the void pointer must hold the
        // address of the Face part, not of the whole object.
        if (std::strcmp(pszIID, Face::IID) != 0)
            return false;
        *ppOut = static_cast<Face*>(this);
        return true;
    }
    uint64_t GetPromotionProviderItemExpireDate() override { return ullExpires; }
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return &customData; }

    TKtvString<char> GetTranslatedCampaignString(const char* pszPrefix, const char* pszKey) override
    {
        // Prefix and key are joined with a dot, so prefix "a" and key "title" look up "a.title" in
        // mapStrings. A missing entry gives an empty string.
        auto it = mapStrings.find(std::string(pszPrefix) + "." + pszKey);
        return it == mapStrings.end() ? TKtvString<char>() : TKtvString<char>(it->second.c_str());
    }
    TKtvString<char> GetCampaignIdSafe() override { return "campaign-1"; }
    TKtvString<char> GetCampaignCategorySafe() override { return strCategory.c_str(); }
    int32_t GetLegsCount() override { return static_cast<int32_t>(vecLegs.size()); }
    int32_t GetPredictionType() override { return nType; }
    Face::LegPrizes GetLegPrizes(int32_t nLeg) override { return Leg(nLeg) ? Leg(nLeg)->prizes : Face::LegPrizes(); }
    Face::LegCorrectPredictions GetLegCorrectPredictions(int32_t nLeg) override
    {
        return Leg(nLeg) ? Leg(nLeg)->correct : Face::LegCorrectPredictions(-1, -1);
    }
    int32_t GetLegPredictionsCount(int32_t nLeg) override
    {
        return Leg(nLeg) ? static_cast<int32_t>(Leg(nLeg)->events.size()) : 0;
    }
    bool GetLegPredictions(int32_t nLeg, std::vector<Face::SPredictionData>& out) override
    {
        if (!Leg(nLeg))
            return false;
        // Replaces what out held. A leg without events still returns true with an empty list,
        // while a missing leg returns false and leaves out alone.
        out = Leg(nLeg)->events;
        return true;
    }
    bool IsLegSettled(int32_t nLeg) override { return Leg(nLeg) && Leg(nLeg)->bSettled; }
    uint64_t GetLegLastEventStartTime(int32_t nLeg) override { return Leg(nLeg) ? Leg(nLeg)->ullLastStart : 0; }
    bool IsMissionIncompletedForLeg(int32_t nLeg) override { return Leg(nLeg) && Leg(nLeg)->bMissionIncomplete; }
    bool IsPossibleToMakePredictions() override { return bPossible; }
    bool GetMissionData(Face::SMissionData& out) override
    {
        // A missionId of 0 stands for no mission, and GetMissionExpires follows the same rule.
        if (mission.missionId == 0)
            return false;
        out = mission;
        return true;
    }
    uint64_t GetMissionExpires() override { return mission.missionId ? mission.expires : 0; }
    void RequestCampaign() override { ++nCampaignRequests; }
    void RequestLegData(int32_t nLeg) override { vecLegRequests.push_back(nLeg); }
    bool ConfirmLegPredictions(int32_t nLeg, const Face::LegPicks& picks) override
    {
        // Recorded before the result is chosen, so refused confirmations and unknown legs show up
        // here too.
        vecConfirms.emplace_back(nLeg, picks);
        return bConfirmSends;
    }
    void LockData() override { ++nLocks; }
    void UnlockData() override { ++nUnlocks; }

    // With three legs, 0 to 2 give a pointer and -1 or 3 give null. The pointer goes into vecLegs,
    // so adding legs can invalidate it.
    SLeg* Leg(int32_t nLeg)
    {
        return nLeg >= 0 && static_cast<size_t>(nLeg) < vecLegs.size() ? &vecLegs[static_cast<size_t>(nLeg)] : nullptr;
    }

    std::string strCategory = "football";
    int32_t nType = 0;
    std::vector<SLeg> vecLegs;
    std::map<std::string, std::string> mapStrings;
    Face::SMissionData mission;
    bool bPossible = true;
    bool bConfirmSends = true;
    uint64_t ullExpires = 0;
    CKtvVariant customData;
    int nCampaignRequests = 0;
    std::vector<int32_t> vecLegRequests;
    std::vector<std::pair<int32_t, Face::LegPicks>> vecConfirms;
    int nLocks = 0;
    int nUnlocks = 0;
};

} // namespace ktvpokertest
