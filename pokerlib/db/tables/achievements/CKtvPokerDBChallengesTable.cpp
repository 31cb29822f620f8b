/*
 * Stores the server's challenges answer and hands out its parts. Update merges an answer under the
 * lock and then announces it; the getters read what the last answers left behind. A challenge
 * missing from the newest answer is dropped, so the map mirrors that answer.
 */
#include "pokerlib/db/tables/achievements/CKtvPokerDBChallengesTable.h"

#include <set>

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

bool CKtvPokerDBChallengesTable::GetRewards(std::vector<std::shared_ptr<CKtvVariant>>& vecOut)
{
    Lock lock(m_mutex);
    // Only the pointers are copied: the caller shares the reward records with the table, and its
    // list outlives a later Update.
    vecOut = m_vecRewards;
    return true;
}

bool CKtvPokerDBChallengesTable::GetChallengeRecord(const TKtvString<char>& strGame, const TKtvString<char>& strSize,
                                                    CKtvVariant& out)
{
    Lock lock(m_mutex);
    for (const auto& [uId, challenge] : m_mapChallenges) {
        const CKtvVariant* pGame = dbread::Find(challenge, "game");
        const CKtvVariant* pSize = dbread::Find(challenge, "size");
        // A record without a plain game or size can't match and is passed over.
        if (!dbread::IsScalar(pGame) || !dbread::IsScalar(pSize))
            continue;
        if (pGame->ToString() == strGame && pSize->ToString() == strSize) {
            out.CopyFrom(challenge);
            return true;
        }
    }
    return false;
}

void CKtvPokerDBChallengesTable::Reset()
{
    Lock lock(m_mutex);
    m_uPoints.store(0);
    m_ullResets.store(0);
    m_mapChallenges.clear();
}

void CKtvPokerDBChallengesTable::Update(const CKtvVariant& payload)
{
    // An answer without "challenges" is dropped whole, points and rewards included, and nothing is
    // announced.
    const CKtvVariant* pChallenges = dbread::Find(payload, "challenges");
    if (!pChallenges)
        return;
    {
        Lock lock(m_mutex);
        if (const CKtvVariant* pRewards = dbread::Find(payload, "rewards"))
            m_vecRewards = dbread::IsVector(pRewards) ? pRewards->AsVector() : CKtvVariant::VariantVector();
        // Starts with each id held and loses those the answer repeats. Holding 1, 2, 3 and
        // receiving 2, 3, 4 leaves 1 here, which is erased below, while 4 is added.
        std::set<uint32_t> setGone;
        for (const auto& [uId, challenge] : m_mapChallenges)
            setGone.insert(uId);
        if (dbread::IsVector(pChallenges)) {
            for (const std::shared_ptr<CKtvVariant>& spChallenge : pChallenges->AsVector()) {
                const CKtvVariant* pId = spChallenge ? dbread::Find(*spChallenge, "challengeid") : nullptr;
                if (!dbread::IsScalar(pId))
                    continue;
                const uint32_t uId = dbread::UInt(pId);
                m_mapChallenges[uId].CopyFrom(*spChallenge);
                setGone.erase(uId);
            }
        }
        for (uint32_t uId : setGone)
            m_mapChallenges.erase(uId);
        // The points and the reset time are read without the lock: stored last, so a reader that sees them finds
        // the answer's challenges in place.
        if (const CKtvVariant* pResets = dbread::Find(payload, "resets"))
            m_ullResets.store(dbread::UInt64(pResets));
        if (const CKtvVariant* pPoints = dbread::Find(payload, "points"))
            m_uPoints.store(dbread::UInt(pPoints));
    }
    // Sent after the lock scope ends, even when the answer changed nothing.
    CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_CHALLENGES_UPDATED);
}

} // namespace ktvpokerlib
