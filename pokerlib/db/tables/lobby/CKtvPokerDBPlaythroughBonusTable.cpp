/*
 * Holds the player's playthrough bonuses as a list of records built from positional arrays. Update
 * either replaces the list or, for a notification, merges entries by id, and then broadcasts
 * summaries of the bonuses that were new. The getters pick records by status text and copy them
 * out under the same lock, so callers never hold references into the list. The received flag is
 * atomic and can be polled without waiting for an update in progress.
 */
#include "pokerlib/db/tables/lobby/CKtvPokerDBPlaythroughBonusTable.h"

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

bool IKtvPokerDBPlaythroughBonusTable::SBonusRecord::Fill(const CKtvVariant::VariantVector& entry)
{
    // Checked before the first assignment, so an entry with fewer than 12 elements leaves the
    // record as it was.
    if (entry.size() < 12)
        return false;
    auto pos = [&entry](size_t nIndex) { return entry[nIndex].get(); };
    m_uId = dbread::UInt(pos(0));
    m_uSecondNumber = dbread::UInt(pos(1));
    m_strName = dbread::String(pos(2));
    // A value of another kind counts as no steps.
    m_vecSteps = dbread::IsVector(pos(3)) ? pos(3)->AsVector() : std::vector<std::shared_ptr<CKtvVariant>>();
    m_ullExpires = dbread::UInt64(pos(4));
    m_uCompletedSteps = dbread::UInt(pos(5));
    m_llPlayedAmount = dbread::Int64(pos(6));
    m_strStatus = dbread::String(pos(7));
    m_ullValue8 = dbread::UInt64(pos(8));
    m_ullValue9 = dbread::UInt64(pos(9));
    m_ullValue10 = dbread::UInt64(pos(10));
    m_uValue11 = dbread::UInt(pos(11));
    return true;
}

int64_t CKtvPokerDBPlaythroughBonusTable::TotalAmount(const SBonusRecord& record)
{
    int64_t llTotal = 0;
    for (const std::shared_ptr<CKtvVariant>& spStep : record.m_vecSteps) {
        // Wrapping sum: a hostile amount must not be undefined behaviour.
        const uint64_t ullStep = static_cast<uint64_t>(dbread::Int64(spStep ? dbread::At(*spStep, 0) : nullptr));
        // Steps whose element 0 is 100, 250 and 50 give 400; a record without steps gives 0.
        llTotal = static_cast<int64_t>(static_cast<uint64_t>(llTotal) + ullStep);
    }
    return llTotal;
}

bool CKtvPokerDBPlaythroughBonusTable::IsDataReceived() { return m_bReceived.load(); }

bool CKtvPokerDBPlaythroughBonusTable::GetActiveBonus(SBonusRecord& out)
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    Lock lock(m_mutex);
    for (const SBonusRecord& bonus : m_vecBonuses) {
        // The first match in list order wins. The expiry test is strict, so a bonus expiring
        // exactly now is no longer active; with no match, out stays untouched.
        if (bonus.m_strStatus == "active" && bonus.m_ullExpires > static_cast<uint64_t>(nNow)) {
            out = bonus;
            return true;
        }
    }
    return false;
}

bool CKtvPokerDBPlaythroughBonusTable::GetUpcomingBonuses(std::vector<SBonusRecord>& out)
{
    Lock lock(m_mutex);
    for (const SBonusRecord& bonus : m_vecBonuses) {
        if (bonus.m_strStatus == "pending")
            out.push_back(bonus);
    }
    // Matches are appended without clearing out, and the result tells whether out holds anything.
    // Pass an empty vector if the result is to speak for this call.
    return !out.empty();
}

void CKtvPokerDBPlaythroughBonusTable::Reset()
{
    Lock lock(m_mutex);
    m_vecBonuses.clear();
    m_bReceived.store(false);
}

void CKtvPokerDBPlaythroughBonusTable::Update(const CKtvVariant& payload, bool bNotification)
{
    // A payload without "bonuses" changes nothing: the old list stays, the flag is not set and
    // nothing is announced.
    const CKtvVariant* pBonuses = dbread::Find(payload, "bonuses");
    if (!pBonuses)
        return;
    Lock lock(m_mutex);
    if (!bNotification)
        m_vecBonuses.clear();
    // A reader may see true while the list is still being filled; the getters then wait on the
    // lock and see the finished list.
    m_bReceived.store(true);
    CKtvVariant announced;
    // A value of another kind than an array counts as an empty one.
    const CKtvVariant::VariantVector& vecEntries =
        dbread::IsVector(pBonuses) ? pBonuses->AsVector() : CKtvVariant::ms_vecEmpty;
    for (const CKtvVariant::VariantPtr& spEntry : vecEntries) {
        // Skipped here so that entry[0] exists when the id is read below.
        if (dbread::VectorSize(spEntry.get()) == 0)
            continue;
        const CKtvVariant::VariantVector& entry = spEntry->AsVector();
        if (!bNotification) {
            m_vecBonuses.emplace_back().Fill(entry);
            continue;
        }
        const uint32_t uId = dbread::UInt(entry[0].get());
        bool bKnown = false;
        for (SBonusRecord& bonus : m_vecBonuses) {
            if (bonus.m_uId == uId) {
                // A known bonus is refilled in place: it keeps its position and gets no summary.
                // An id that appears twice in one notification is added the first time and lands
                // here the second time, so it is announced once.
                bonus.Fill(entry);
                bKnown = true;
                break;
            }
        }
        if (bKnown)
            continue;
        // The reference holds until the next emplace_back may move the records, so the summary is
        // built within this pass.
        SBonusRecord& bonus = m_vecBonuses.emplace_back();
        bonus.Fill(entry);
        CKtvVariant summary;
        summary.AddToMap("id", bonus.m_uId);
        summary.AddToMap("name", bonus.m_strName);
        summary.AddToMap("expires", static_cast<unsigned long long>(bonus.m_ullExpires));
        summary.AddToMap("amount", static_cast<long long>(TotalAmount(bonus)));
        announced.AddToVector(std::move(summary));
    }
    // Sent on each update that carried "bonuses". After a full list, or a notification with known
    // ids alone, the value has no summaries in it.
    CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED, announced);
}

} // namespace ktvpokerlib
