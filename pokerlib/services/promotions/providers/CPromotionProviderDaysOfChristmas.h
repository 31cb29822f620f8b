#pragma once
// The advent calendar campaign ("daysOfChristmas", "daysOfChristmasFr"): while today's mission is open it shows
// progress 0 of 1, otherwise the steps done over all the campaign's missions.

#include "pokerlib/services/promotions/providers/CPromotionProviderMissionsCampaignsBase.h"

namespace ktvpokerlib {

class CPromotionProviderDaysOfChristmas : public CPromotionProviderMissionsCampaignsBase {
public:
    CPromotionProviderDaysOfChristmas();
    ~CPromotionProviderDaysOfChristmas() override = default;

    int64_t GetPromotionProviderItemProgressData() override;

private:
    IKtvPokerDBMissionsTable* m_pMissionsTable = nullptr;
};

} // namespace ktvpokerlib
