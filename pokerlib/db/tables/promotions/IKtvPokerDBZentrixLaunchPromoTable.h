#pragma once
// The multiplier sit-and-go launch promotion: its rounds (step-based, time-based or mystery), the active one, and
// the news that one of its queues changed. Getters on any thread; records handed out stay valid after an update.

#include <cstdint>
#include <memory>
#include <vector>

#include "pokerlib/db/tables/promotions/IKtvPokerDBPromotionTable.h"

namespace ktvpokerlib {

// One round of the promotion for one sit-and-go template; shared between the table and its readers.
struct SZentrixLaunchPromoJackpotHitData {
    int32_t m_iTemplateId = 0;
    uint64_t m_ullStartingTime = 0;
    uint64_t m_ullEndingTime = 0;
    uint64_t m_ullLastHitTime = 0;
    uint64_t m_ullHitTournamentId = 0;
    uint32_t m_uTournamentsPlayed = 0;
    uint32_t m_uMaxRounds = 0;
    uint32_t m_uEntryCount = 0;
    uint32_t m_uHitCount = 0;
    // 0 means the queue's largest multiplier.
    uint32_t m_uGuaranteedMultiplier = 0;
    bool m_bActive = false;
};

class IKtvPokerDBZentrixLaunchPromoTable : public IKtvPokerDBPromotionTable {
public:
    static constexpr const char* IID = "7d054b2a-a0b1-479e-a6e6-37dc3d3c9063";
    static constexpr const char* PROMO_SERVER_ID = "zentrixpromo";
    using RecordPtr = std::shared_ptr<const SZentrixLaunchPromoJackpotHitData>;

    ~IKtvPokerDBZentrixLaunchPromoTable() override = default;

    // For a time-based promotion the next available round when it is of the template; else the template's round.
    virtual RecordPtr GetPromotionDataBySngId(int nTemplateId) = 0;
    // Empty while the promotion is not active.
    virtual RecordPtr GetActiveJPGameData() = 0;
    // -1 while the promotion is not active, 0 without an active round.
    virtual int GetActiveJPGameId() = 0;
    // A jackpot sit-and-go queue of the id was changed (database thread).
    virtual void NotifyZentrixGameUpdateReceived(uint32_t uQueueId) = 0;
    // Time-based rounds in server order, else the rounds by ascending template id.
    virtual void GetPromotionRecords(std::vector<RecordPtr>& vecRecords) = 0;
    virtual bool IsMystery() = 0;
    virtual bool IsTimeBased() = 0;
    virtual uint64_t GetNextRoundStartsTime() = 0;
    // The first time-based round, in server order, whose end is later than the server clock.
    virtual RecordPtr GetNextAvailableTimeBasedJPGameData() = 0;
};

} // namespace ktvpokerlib
