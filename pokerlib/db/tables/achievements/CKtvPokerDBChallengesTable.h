/*
 * Keeps the latest challenges, rewards, points and reset time in memory for the rest of the
 * library. Update fills them and the getters only read.
 */
#pragma once
// Challenges and rewards under one recursive lock; points and reset time are atomics, readable without it.

#include <atomic>
#include <map>
#include <mutex>

#include "pokerlib/db/tables/achievements/IKtvPokerDBChallengesTable.h"

namespace ktvpokerlib {

class CKtvPokerDBChallengesTable : public IKtvPokerDBChallengesTable {
public:
    uint32_t GetPoints() override { return m_uPoints.load(); }
    uint64_t GetResetsTime() override { return m_ullResets.load(); }
    bool GetRewards(std::vector<std::shared_ptr<CKtvVariant>>& vecOut) override;
    bool GetChallengeRecord(const TKtvString<char>& strGame, const TKtvString<char>& strSize,
                            CKtvVariant& out) override;
    void Reset() override;
    void Update(const CKtvVariant& payload) override;

private:
    std::recursive_mutex m_mutex;
    std::atomic<uint32_t> m_uPoints{0};
    std::atomic<uint64_t> m_ullResets{0};
    CKtvVariant::VariantVector m_vecRewards;
    // Keyed by "challengeid": a repeated id in one answer overwrites the earlier record, and
    // GetChallengeRecord returns the match with the lowest id.
    std::map<uint32_t, CKtvVariant> m_mapChallenges;
};

} // namespace ktvpokerlib
