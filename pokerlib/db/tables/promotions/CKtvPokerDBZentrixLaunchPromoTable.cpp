/*
 * Turns a payload's phases into records of one of two sorts: step-based ones, merged by template
 * id in a map, or time-based rounds, kept in payload order in a vector. Update rebuilds the
 * records, stores the packed progress, then asks IsActive and sends the summary; the order matters
 * because IsActive and the summary's tail read the stored progress. While the active game's queue
 * is unknown the summary goes out without "activeData", and NotifyZentrixGameUpdateReceived can
 * send a second one when the queue arrives. The records are used under the recursive lock, which
 * methods take again as they call each other.
 */
#include "pokerlib/db/tables/promotions/CKtvPokerDBZentrixLaunchPromoTable.h"

#include <algorithm>

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// A negative clock reading becomes 0; cast directly it would be a huge time, and every round would
// look finished.
uint64_t Now() { return static_cast<uint64_t>(std::max<int64_t>(CDateTimeUtil::GetTimestamp(), 0)); }

// Rounds left, never below 0 (hostile counts must not wrap into a huge number).
int32_t GamesLeft(uint32_t uMaxRounds, uint32_t uPlayed)
{
    // Subtracted in 64 bits so that the result can go negative: 10 rounds with 12 played gives -2,
    // which the clamp turns into 0.
    const int64_t llLeft = static_cast<int64_t>(uMaxRounds) - static_cast<int64_t>(uPlayed);
    return static_cast<int32_t>(std::clamp<int64_t>(llLeft, 0, INT32_MAX));
}

} // namespace

// The base gets a reference to m_mutex before that member is constructed, which works because the
// base constructor only binds it.
CKtvPokerDBZentrixLaunchPromoTable::CKtvPokerDBZentrixLaunchPromoTable(IKtvPokerAppDB* pOwner)
    : CKtvPokerDBPromotionBaseTable(pOwner, m_mutex, IKtvPokerDBZentrixLaunchPromoTable::PROMO_SERVER_ID),
      m_pOwner(pOwner)
{
}

// Callers hold the table lock, which guards the cached pointer. A lookup that finds nothing is
// tried again on the next call.
IKtvPokerDBSNGQueuesTable* CKtvPokerDBZentrixLaunchPromoTable::Queues()
{
    // Looked up on first use: the owner builds its registry after its members.
    if (!m_pQueues && m_pOwner)
        m_pQueues = QueryAppDBTable<IKtvPokerDBSNGQueuesTable>(*m_pOwner);
    return m_pQueues;
}

bool CKtvPokerDBZentrixLaunchPromoTable::IsActive()
{
    Lock lock(m_mutex);
    if (!CKtvPokerDBPromotionBaseTable::IsActive())
        return false;
    if (IsMystery() || IsTimeBased())
        return true;
    const int64_t llProgress = CKtvPokerDBPromotionBaseTable::GetProgressData();
    // With three phases, two hits leave the promotion active and the third ends it. Progress of 0
    // out of 0, as after Reset, is inactive too.
    return ProgressCompleted(llProgress) < ProgressTotal(llProgress);
}

// The first round in payload order whose end is still ahead. The start is not checked, so the
// round may be running or yet to come. Callers hold the lock.
CKtvPokerDBZentrixLaunchPromoTable::RecordPtr CKtvPokerDBZentrixLaunchPromoTable::NextAvailableRound() const
{
    if (!m_bTimeBased.load(std::memory_order_acquire))
        return nullptr;
    const uint64_t ullNow = Now();
    for (const auto& spRound : m_vecTimeBased)
        if (spRound->m_ullEndingTime > ullNow)
            return spRound;
    return nullptr;
}

CKtvPokerDBZentrixLaunchPromoTable::RecordPtr CKtvPokerDBZentrixLaunchPromoTable::GetNextAvailableTimeBasedJPGameData()
{
    Lock lock(m_mutex);
    return NextAvailableRound();
}

CKtvPokerDBZentrixLaunchPromoTable::RecordPtr CKtvPokerDBZentrixLaunchPromoTable::GetPromotionDataBySngId(int nTemplateId)
{
    Lock lock(m_mutex);
    // In a time-based promotion just the next available round can match; the template of a later
    // round gives null until the rounds before it have ended.
    if (IsTimeBased()) {
        RecordPtr spRound = NextAvailableRound();
        return spRound && spRound->m_iTemplateId == nTemplateId ? spRound : nullptr;
    }
    const auto it = m_mapRecords.find(nTemplateId);
    return it == m_mapRecords.end() ? nullptr : it->second;
}

// For time-based rounds only the next available one counts: if it is not flagged active the answer
// is null, even when a later round is flagged. Otherwise the map's order decides, so the lowest
// active template id wins.
CKtvPokerDBZentrixLaunchPromoTable::RecordPtr CKtvPokerDBZentrixLaunchPromoTable::GetActiveJPGameData()
{
    Lock lock(m_mutex);
    if (!IsActive())
        return nullptr;
    if (IsTimeBased()) {
        RecordPtr spRound = NextAvailableRound();
        return spRound && spRound->m_bActive ? spRound : nullptr;
    }
    for (const auto& [nId, spRecord] : m_mapRecords)
        if (spRecord->m_bActive)
            return spRecord;
    return nullptr;
}

// Returns -1 when the promotion is not active and 0 when it is active but has no active game.
int CKtvPokerDBZentrixLaunchPromoTable::GetActiveJPGameId()
{
    Lock lock(m_mutex);
    if (!IsActive())
        return -1;
    const RecordPtr spActive = GetActiveJPGameData();
    return spActive ? spActive->m_iTemplateId : 0;
}

void CKtvPokerDBZentrixLaunchPromoTable::GetPromotionRecords(std::vector<RecordPtr>& vecRecords)
{
    Lock lock(m_mutex);
    if (IsTimeBased()) {
        // With no round kept, the caller's vector is left as it was; the branch below replaces its
        // contents even when there are no records.
        if (!m_vecTimeBased.empty())
            vecRecords.assign(m_vecTimeBased.begin(), m_vecTimeBased.end());
        return;
    }
    vecRecords.clear();
    vecRecords.reserve(m_mapRecords.size());
    for (const auto& [nId, spRecord] : m_mapRecords)
        vecRecords.push_back(spRecord);
}

uint64_t CKtvPokerDBZentrixLaunchPromoTable::GetNextRoundStartsTime()
{
    Lock lock(m_mutex);
    if (IsTimeBased()) {
        const RecordPtr spRound = NextAvailableRound();
        // This time may already be past, since a running round is still the next available one; 0
        // means that none is left.
        return spRound ? spRound->m_ullStartingTime : 0;
    }
    return m_ullNextRoundStarts;
}

void CKtvPokerDBZentrixLaunchPromoTable::Reset()
{
    CKtvPokerDBPromotionBaseTable::Reset();
    Lock lock(m_mutex);
    m_mapRecords.clear();
    m_vecTimeBased.clear();
    // The base keeps the progress over a reset, so it has to be cleared here.
    SetProgressData(PackProgress(0, 0));
    m_bMystery.store(false, std::memory_order_release);
    m_bTimeBased.store(false, std::memory_order_release);
    m_ullNextRoundStarts = 0;
    // The one place that raises the flag again: once "activeData" has been sent,
    // NotifyZentrixGameUpdateReceived does nothing until the next reset.
    m_bAwaitingActiveData = true;
}

// Both callers make sure that the template id is above 0, so the cast to the unsigned queue id
// keeps its value. For an unknown queue the summary and the waiting flag stay untouched, which
// leaves the work to a later queue notification.
bool CKtvPokerDBZentrixLaunchPromoTable::AddActiveData(CKtvVariant& summary, const SCandidate& candidate)
{
    IKtvPokerDBSNGQueuesTable* pQueues = Queues();
    const IKtvPokerDBSNGQueuesTable::RecordPtr spQueue =
        pQueues ? pQueues->GetQueueById(static_cast<uint32_t>(candidate.nTemplateId)) : nullptr;
    if (!spQueue)
        return false;
    const int64_t llBuyIn = spQueue->GetBuyIn();
    CKtvVariant activeData;
    activeData.AddToMap("sngId", static_cast<int>(candidate.nTemplateId));
    activeData.AddToMap("gamesLeft", static_cast<int>(candidate.nGamesLeft));
    activeData.AddToMap("buyInValue", static_cast<long long>(llBuyIn));
    activeData.AddToMap("prizepoolValue", static_cast<long long>(CKtvPokerLibHelpersCollection::GetJPSNGPrizepoolValue(
                                              candidate.uGuaranteedMultiplier, llBuyIn, spQueue.get())));
    summary.AddToMap("activeData", std::move(activeData));
    m_bAwaitingActiveData = false;
    return true;
}

// Reads the stored progress, so in Update it must come after SetProgressData.
void CKtvPokerDBZentrixLaunchPromoTable::AddTail(CKtvVariant& summary, bool bUpdated)
{
    const int64_t llProgress = CKtvPokerDBPromotionBaseTable::GetProgressData();
    summary.AddToMap("updated", bUpdated);
    summary.AddToMap("priority", static_cast<int>(GetPromoPriority()));
    summary.AddToMap("stepsCompleted", static_cast<int>(ProgressCompleted(llProgress)));
    summary.AddToMap("stepsTotal", static_cast<int>(ProgressTotal(llProgress)));
}

void CKtvPokerDBZentrixLaunchPromoTable::Broadcast(CKtvVariant&& summary)
{
    // The id is 0 until SetBroadcastUpdateMessageId is called; until then updates change the
    // records but announce nothing. Both callers still hold the table lock here.
    const int nId = GetBroadcastUpdateMessageId();
    if (nId <= 0)
        return;
    CKtvVariant payload;
    payload.AddToMap(PROMO_SERVER_ID, std::move(summary));
    CKtvPokerDBAnnouncer::Broadcast(nId, payload);
}

void CKtvPokerDBZentrixLaunchPromoTable::Update(const CKtvVariant& payload)
{
    Lock lock(m_mutex);
    // A payload without the key keeps the earlier flag. Turning mystery on drops the time-based
    // mode, which timed phases further down can switch on again.
    if (const CKtvVariant* pMystery = dbread::Find(payload, "mystery")) {
        m_bMystery.store(dbread::Bool(pMystery), std::memory_order_release);
        if (IsMystery())
            m_bTimeBased.store(false, std::memory_order_release);
    }
    // Assigned whether or not the key is there, unlike "mystery", so an old time is not carried
    // over.
    m_ullNextRoundStarts = dbread::UInt64(dbread::Find(payload, "nextRoundStarts"));
    const CKtvVariant* pPhases = dbread::Find(payload, "phases");
    if (!pPhases)
        return;

    // Taken before the containers are emptied below. It is also true after a reset, or when the
    // update before left no records.
    const bool bFirst = m_mapRecords.empty() && m_vecTimeBased.empty();
    if (bFirst) {
        ApplyPromoPriority();
        IsActive(); // only so that the base works out its status
        IKtvPokerPromoEligibilityTable* pRules =
            m_pOwner ? QueryAppDBTable<IKtvPokerPromoEligibilityTable>(*m_pOwner) : nullptr;
        // Shared: a parse of new rules on another thread may replace the record while it is read here.
        const std::shared_ptr<const CKtvVariant> spRecord =
            !IsMystery() && pRules ? pRules->GetPromotionOriginalRecord(GetPromoServerId()) : nullptr;
        if (const CKtvVariant* pTimeBased = spRecord ? dbread::Find(*spRecord, "timebased") : nullptr)
            m_bTimeBased.store(dbread::Bool(pTimeBased), std::memory_order_release);
    }

    // The old records are moved out, not changed: pointers handed out earlier keep their contents,
    // the counts start afresh, and the old active flags remain for the comparison below.
    std::map<int32_t, std::shared_ptr<Record>> mapBefore;
    std::vector<std::shared_ptr<Record>> vecBefore;
    if (IsTimeBased())
        vecBefore = std::exchange(m_vecTimeBased, {});
    else
        mapBefore = std::exchange(m_mapRecords, {});
    int32_t nCompleted = 0;
    int32_t nTotal = 0;
    const uint64_t ullNow = Now();
    SCandidate candidate;

    // A "phases" value that is not an array counts as an empty list: the old rounds are dropped
    // and a summary still goes out.
    const size_t nEntries = dbread::IsVector(pPhases) ? pPhases->AsVector().size() : 0;
    for (size_t i = 0; i < nEntries; ++i) {
        const CKtvVariant* pEntry = dbread::At(*pPhases, i);
        const CKtvVariant* pSngId = pEntry ? dbread::Find(*pEntry, "sngId") : nullptr;
        if (!pSngId)
            continue;
        const int32_t nTemplateId = dbread::Int(pSngId);
        const CKtvVariant* pStart = dbread::Find(*pEntry, "startingTime");
        const CKtvVariant* pEnd = dbread::Find(*pEntry, "endingTime");
        const CKtvVariant* pHit = dbread::Find(*pEntry, "hitTime");
        std::shared_ptr<Record> spRecord;
        // One entry with both times makes the whole promotion time-based from here on. Step
        // entries after it are skipped, and those already read are thrown away after the loop.
        if (pStart && pEnd) {
            m_bTimeBased.store(true, std::memory_order_release);
            if (pHit)
                continue; // a finished round is not kept
            spRecord = std::make_shared<Record>();
            spRecord->m_ullStartingTime = dbread::UInt64(pStart);
            spRecord->m_ullEndingTime = dbread::UInt64(pEnd);
            m_vecTimeBased.push_back(spRecord);
        } else {
            if (IsTimeBased())
                continue;
            nTotal = static_cast<int32_t>(static_cast<uint32_t>(nTotal) + 1u);
            // Phases with the same template id share one record. Three phases for id 7, two of
            // them hit, give one record with 3 entries and 2 hits, while the progress is 2 of 3.
            std::shared_ptr<Record>& spSlot = m_mapRecords[nTemplateId];
            if (!spSlot)
                spSlot = std::make_shared<Record>();
            spRecord = spSlot;
        }
        spRecord->m_iTemplateId = nTemplateId;
        if (const CKtvVariant* pMultiplier = dbread::Find(*pEntry, "guaranteedMultiplier"))
            spRecord->m_uGuaranteedMultiplier = dbread::UInt(pMultiplier);
        if (dbread::Bool(dbread::Find(*pEntry, "active"))) {
            // Never set back to false in this loop, so one active phase is enough to make a shared
            // record active.
            spRecord->m_bActive = true;
            if (const CKtvVariant* pPlayed = dbread::Find(*pEntry, "tournamentsPlayed"))
                spRecord->m_uTournamentsPlayed = dbread::UInt(pPlayed);
            if (const CKtvVariant* pMax = dbread::Find(*pEntry, "maxRounds"))
                spRecord->m_uMaxRounds = dbread::UInt(pMax);
            // A round already over cannot be the candidate. Among several active entries the last
            // one in the payload wins.
            if (!IsTimeBased() || spRecord->m_ullEndingTime > ullNow)
                candidate = {nTemplateId, GamesLeft(spRecord->m_uMaxRounds, spRecord->m_uTournamentsPlayed),
                             spRecord->m_uGuaranteedMultiplier};
        }
        if (!IsTimeBased() && pHit) {
            nCompleted = static_cast<int32_t>(static_cast<uint32_t>(nCompleted) + 1u);
            const uint64_t ullHit = dbread::UInt64(pHit);
            // Keeps the latest hit whatever the order of the phases: times 50, 80 and 60 leave 80
            // and count three hits.
            if (ullHit > spRecord->m_ullLastHitTime) {
                spRecord->m_ullLastHitTime = ullHit;
                if (const CKtvVariant* pTournament = dbread::Find(*pEntry, "hitTournamentId"))
                    spRecord->m_ullHitTournamentId = dbread::UInt64(pTournament);
            }
            ++spRecord->m_uHitCount;
        }
        ++spRecord->m_uEntryCount;
    }

    const CKtvVariant* pTemplates = dbread::Find(payload, "sngTemplateIds");
    // Gives each listed template a record, so that lookups by id find it. Records made from phases
    // stay as they are, and the added ones do not count as steps.
    if (IsMystery() && dbread::IsVector(pTemplates)) {
        for (size_t i = 0; i < pTemplates->AsVector().size(); ++i) {
            const int32_t nId = dbread::Int(dbread::At(*pTemplates, i));
            std::shared_ptr<Record>& spSlot = m_mapRecords[nId];
            if (!spSlot) {
                spSlot = std::make_shared<Record>();
                spSlot->m_iTemplateId = nId;
            }
        }
    }
    // Removes what step entries read before the first timed one left behind; time-based rounds
    // have no step progress.
    if (IsTimeBased()) {
        m_mapRecords.clear();
        nCompleted = nTotal = 0;
    }
    SetProgressData(PackProgress(nCompleted, nTotal));

    // Says that the number of timed rounds changed or that a template known before flipped its
    // active flag. If 7 goes inactive and 9 active it is true; a new template 11 alone leaves it
    // false. A first payload is never an update.
    bool bUpdated = false;
    if (!bFirst) {
        bUpdated = m_vecTimeBased.size() != vecBefore.size();
        for (const auto& [nId, spRecord] : m_mapRecords) {
            const auto it = mapBefore.find(nId);
            bUpdated = bUpdated || (it != mapBefore.end() && it->second->m_bActive != spRecord->m_bActive);
        }
    }

    // Read once, so that "active" and the presence of "activeData" rest on the same answer even if
    // the window ends meanwhile.
    const bool bActive = IsActive();
    CKtvVariant summary;
    summary.AddToMap("mystery", IsMystery());
    summary.AddToMap("nextRoundStarts", static_cast<unsigned long long>(m_ullNextRoundStarts));
    summary.AddToMap("active", bActive);
    // A template id of 0 means that no entry qualified as the candidate.
    if (candidate.nTemplateId > 0 && bActive)
        AddActiveData(summary, candidate);
    AddTail(summary, bUpdated);
    Broadcast(std::move(summary));
}

// Completes an earlier summary when the queue of the active game becomes known; a notice for
// another queue changes nothing.
void CKtvPokerDBZentrixLaunchPromoTable::NotifyZentrixGameUpdateReceived(uint32_t uQueueId)
{
    Lock lock(m_mutex);
    if (!m_bAwaitingActiveData)
        return;
    const RecordPtr spActive = GetActiveJPGameData();
    // The sign is tested before the cast, or an id of -1 would match queue 4294967295.
    if (!spActive || spActive->m_iTemplateId < 0 || static_cast<uint32_t>(spActive->m_iTemplateId) != uQueueId)
        return;
    IKtvPokerDBSNGQueuesTable* pQueues = Queues();
    // Leaves the waiting flag up, so a later notice can try again.
    if (!pQueues || !pQueues->GetQueueById(uQueueId))
        return;
    m_bAwaitingActiveData = false;
    const bool bActive = IsActive();
    if (spActive->m_iTemplateId <= 0 || !bActive)
        return;
    CKtvVariant summary;
    summary.AddToMap("active", bActive);
    summary.AddToMap("mystery", IsMystery());
    summary.AddToMap("nextRoundStarts", static_cast<unsigned long long>(m_ullNextRoundStarts));
    // The active round itself gives the rounds left, so a time-based round gets its data too.
    AddActiveData(summary, {spActive->m_iTemplateId, GamesLeft(spActive->m_uMaxRounds, spActive->m_uTournamentsPlayed),
                            spActive->m_uGuaranteedMultiplier});
    AddTail(summary, false);
    Broadcast(std::move(summary));
}

} // namespace ktvpokerlib
