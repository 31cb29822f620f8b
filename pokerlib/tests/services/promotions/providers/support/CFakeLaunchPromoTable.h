/*
 * Answers the launch promotion interface from public fields, so a test steers its consumer by
 * assigning members between calls. Round builds a record, and the test places it in the list, the
 * active slot or the next slot. Those three places are independent: a record that should appear
 * both in the list and as the active round must be put in both.
 */
#pragma once
// A launch promotion table whose state the test sets: activity, kind, the rounds, the active and next time-based
// round; records are shared as the real table shares them.

#include <memory>
#include <vector>

#include "pokerlib/db/tables/promotions/IKtvPokerDBZentrixLaunchPromoTable.h"

namespace ktvpokertest {

class CFakeLaunchPromoTable : public ktvpokerlib::IKtvPokerDBZentrixLaunchPromoTable {
public:
    using Data = ktvpokerlib::SZentrixLaunchPromoJackpotHitData;

    bool IsActive() override { return bActive; }
    int GetPromoPriority() override { return nPriority; }
    const TKtvString<char>& GetPromoServerId() override { return strServerId; }
    int64_t GetProgressData() override { return -1; }
    uint64_t GetPromotionExpireDate() override { return ullExpire; }
    RecordPtr GetPromotionDataBySngId(int nTemplateId) override
    {
        // The first match wins when two records share an id. The list must hold no null pointers,
        // as each entry is dereferenced.
        for (const RecordPtr& spRecord : vecRecords)
            if (spRecord->m_iTemplateId == nTemplateId)
                return spRecord;
        return nullptr;
    }
    RecordPtr GetActiveJPGameData() override { return spActive; }
    // Without an active round the id is 0, so a test's rounds should use other ids.
    int GetActiveJPGameId() override { return spActive ? spActive->m_iTemplateId : 0; }
    void NotifyZentrixGameUpdateReceived(uint32_t) override {}
    void GetPromotionRecords(std::vector<RecordPtr>& vecOut) override
    {
        // Appends to what the caller already holds; nothing is cleared first.
        vecOut.insert(vecOut.end(), vecRecords.begin(), vecRecords.end());
    }
    bool IsMystery() override { return bMystery; }
    bool IsTimeBased() override { return bTimeBased; }
    uint64_t GetNextRoundStartsTime() override { return ullNextRound; }
    RecordPtr GetNextAvailableTimeBasedJPGameData() override { return spNext; }

    // A round of the queue; time-based rounds with their ends.
    static RecordPtr Round(int nQueueId, bool bActive, uint64_t ullEnd = 0, uint32_t uEntries = 0, uint32_t uHits = 0)
    {
        auto spData = std::make_shared<Data>();
        spData->m_iTemplateId = nQueueId;
        // The flag marks the record only; GetActiveJPGameData follows spActive, which the test
        // sets separately.
        spData->m_bActive = bActive;
        spData->m_ullEndingTime = ullEnd;
        spData->m_uEntryCount = uEntries;
        spData->m_uHitCount = uHits;
        return spData;
    }

    bool bActive = true;
    bool bMystery = false;
    bool bTimeBased = false;
    int nPriority = 7;
    uint64_t ullExpire = 0;
    uint64_t ullNextRound = 0;
    TKtvString<char> strServerId = "zentrixpromo";
    std::vector<RecordPtr> vecRecords;
    RecordPtr spActive;
    RecordPtr spNext;
};

} // namespace ktvpokertest
