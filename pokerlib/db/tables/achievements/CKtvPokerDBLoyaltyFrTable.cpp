/*
 * Holds the player's loyalty state and limits how often the server is asked for it. RequestUpdate
 * sends at once when forced or when the interval has passed, and otherwise arms one deferred call.
 * Update takes the answer, compares it field by field with the stored values and broadcasts what
 * changed. Both work only while the token's loyalty type is the new one. Single values are
 * atomics, while the full answer, the request time and the pending call are guarded by the lock.
 */
#include "pokerlib/db/tables/achievements/CKtvPokerDBLoyaltyFrTable.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/CKtvPokerDBClock.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/CKtvPokerDBServerRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

CKtvPokerDBLoyaltyFrTable::~CKtvPokerDBLoyaltyFrTable() { m_life.End(); }

IKtvPokerTokenData* CKtvPokerDBLoyaltyFrTable::TokenData()
{
    Lock lock(m_mutex);
    // A pointer once found is kept; a failed look-up is tried again on the next call.
    if (!m_pTokenData) {
        if (std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase())
            m_pTokenData = QueryAppDBTable<IKtvPokerTokenData>(*spDatabase);
    }
    return m_pTokenData;
}

bool CKtvPokerDBLoyaltyFrTable::IsActive()
{
    // Refreshes the flag from the token; without a token table the last known value stands.
    if (IKtvPokerTokenData* pToken = TokenData())
        m_bActive.store(pToken->GetLoyaltyType() == LOYALTY_TYPE_NEW);
    return m_bActive.load();
}

bool CKtvPokerDBLoyaltyFrTable::GetLoyaltyData(CKtvVariant& out)
{
    Lock lock(m_mutex);
    // Uses the stored flag and doesn't refresh it from the token, so IsActive or the first Update
    // must have set it.
    if (!m_bActive.load() || m_loyaltyData.GetType() == CKtvVariant::Type::NONE || m_loyaltyData.GetSize() == 0)
        return false;
    out.CopyFrom(m_loyaltyData);
    return true;
}

void CKtvPokerDBLoyaltyFrTable::RequestUpdate(bool bForce)
{
    {
        Lock lock(m_mutex);
        if (!m_bIntervalRead) {
            m_bIntervalRead = true;
            std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
            IKtvCommonDBAppConfigTable* pConfig =
                spDatabase ? QueryAppDBTable<IKtvCommonDBAppConfigTable>(*spDatabase) : nullptr;
            CKtvVariant interval;
            if (pConfig && pConfig->GetValue("loyaltyUpdateInterval", interval) && dbread::IsScalar(&interval))
                m_nUpdateInterval = dbread::Int(&interval, DEFAULT_UPDATE_INTERVAL);
        }
    }
    if (!IsActive())
        return;
    std::shared_ptr<libzarn::IAnimateable> spCancelled;
    {
        Lock lock(m_mutex);
        const int64_t nNow = CKtvPokerDBClock::Now();
        // With an interval of 60 and a last request 20 seconds ago, an unforced call sends nothing
        // and arms the deferred call for 40 seconds from now.
        if (!bForce && nNow - static_cast<int64_t>(m_ullLastRequest) < m_nUpdateInterval) {
            ScheduleNextUpdate();
            return;
        }
        // This request takes the place of the deferred one. The handle moves to a variable outside
        // the block, so it is released after the lock.
        spCancelled = std::move(m_spPendingCall);
        m_spPendingCall.reset();
        m_ullLastRequest = static_cast<uint64_t>(nNow);
    }
    // Sent outside the lock: the connection takes locks of its own.
    CKtvPokerDBServerRequests::GetNewLoyalty();
}

void CKtvPokerDBLoyaltyFrTable::ScheduleNextUpdate()
{
    // Checked and armed under the lock: two threads never arm two calls.
    Lock lock(m_mutex);
    if (m_spPendingCall)
        return;
    const int64_t nElapsed = CKtvPokerDBClock::Now() - static_cast<int64_t>(m_ullLastRequest);
    // A clock that went back counts as a whole interval to wait.
    int64_t nDelay = nElapsed > m_nUpdateInterval || nElapsed < 0 ? m_nUpdateInterval : m_nUpdateInterval - nElapsed;
    nDelay = std::max<int64_t>(nDelay, 0);
    CKtvLifeToken::Weak life = m_life.GetWeak();
    m_spPendingCall = CKtvPokerDBScheduler::DelayCall(
        [this, life](const CKtvVariant&) { life.RunIfAlive([this] { OnDeferredCall(); }); }, nDelay * 1000);
}

void CKtvPokerDBLoyaltyFrTable::OnDeferredCall()
{
    std::shared_ptr<libzarn::IAnimateable> spDone;
    {
        Lock lock(m_mutex);
        spDone = std::move(m_spPendingCall);
        m_spPendingCall.reset();
        // Stamped before sending, so unforced requests arriving meanwhile already count the
        // interval from here.
        m_ullLastRequest = static_cast<uint64_t>(CKtvPokerDBClock::Now());
    }
    CKtvPokerDBServerRequests::GetNewLoyalty();
}

bool CKtvPokerDBLoyaltyFrTable::HasPendingCall()
{
    Lock lock(m_mutex);
    return m_spPendingCall != nullptr;
}

void CKtvPokerDBLoyaltyFrTable::Update(const CKtvVariant& payload)
{
    Lock lock(m_mutex);
    const bool bFirst = m_bFirstUpdate;
    // The first answer may arrive before anyone has called IsActive, so the flag is read here.
    // TokenData locks the same mutex again, which works because it is recursive.
    if (bFirst) {
        if (IKtvPokerTokenData* pToken = TokenData())
            m_bActive.store(pToken->GetLoyaltyType() == LOYALTY_TYPE_NEW);
    }
    // An answer for an inactive programme is dropped, yet it still uses up the first update.
    if (!m_bActive.load()) {
        m_bFirstUpdate = false;
        return;
    }
    bool bChanged = false;
    // A container where a number belongs counts as absent.
    auto scalar = [&payload](const char* pszKey) {
        const CKtvVariant* pValue = dbread::Find(payload, pszKey);
        return dbread::IsScalar(pValue) ? pValue : nullptr;
    };
    // Stores a value only when it differs, and notes the change for the broadcast at the end.
    // Fields absent from the answer never get here and keep their old value.
    auto replace = [&bChanged](auto& field, auto value) {
        if (field.load() != value) {
            field.store(value);
            bChanged = true;
        }
    };
    if (const CKtvVariant* pRetained = scalar("loyaltyLevelRetained"))
        replace(m_nRetainedLevel, dbread::Int(pRetained, m_nRetainedLevel.load()));
    if (const CKtvVariant* pStep = scalar("currentStep"))
        replace(m_nStep, dbread::Int(pStep, m_nStep.load()));
    if (const CKtvVariant* pPoints = scalar("points")) {
        const float fPoints = static_cast<float>(dbread::Double(pPoints));
        // Without a multiplier the points count as they are. 151 points with a multiplier of 0.5
        // give 75.5, stored as 75.
        const float fMultiplier = static_cast<float>(dbread::Double(scalar("pointsValueMultiplier"), 1.0));
        const float fValue = std::trunc(fMultiplier * fPoints);
        // Outside the 64-bit range (or not a number) keeps the points as they were.
        if (std::isfinite(fValue) && std::fabs(fValue) < 9.2e18f)
            replace(m_llPoints, static_cast<int64_t>(fValue));
    }
    if (const CKtvVariant* pPaid = scalar("paidPoints"))
        replace(m_llPaidPoints, dbread::Int64(pPaid, m_llPaidPoints.load()));
    // The level goes last: the getters read without the lock, so a reader that sees the new level sees the rest
    // of the answer too.
    const int32_t nLevel = dbread::Int(scalar("loyaltyLevel"), m_nLevel.load());
    if (nLevel != m_nLevel.load()) {
        // The first answer after a Reset sets the level without this message, so a login doesn't
        // look like a level change; the general update message still goes out.
        if (!bFirst)
            CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_LOYALTY_LEVEL_CHANGED, CKtvVariant(nLevel));
        m_nLevel.store(nLevel);
        bChanged = true;
    }
    // Copied before the broadcast below, so a listener that calls GetLoyaltyData gets this answer.
    // It is replaced even when no single field changed.
    m_loyaltyData.CopyFrom(payload);
    if (bChanged)
        CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_LOYALTY_UPDATED);
    // An answer counts like a request: the interval starts again here.
    m_ullLastRequest = static_cast<uint64_t>(CKtvPokerDBClock::Now());
    // An answer cancels the deferred request.
    m_spPendingCall.reset();
    m_bFirstUpdate = false;
}

void CKtvPokerDBLoyaltyFrTable::Reset()
{
    // First: a deferred call already running finishes, and none of this login runs afterwards.
    m_life.Renew();
    std::shared_ptr<libzarn::IAnimateable> spCancelled;
    Lock lock(m_mutex);
    m_loyaltyData = CKtvVariant();
    m_bFirstUpdate = true;
    m_bActive.store(false);
    m_nLevel.store(0);
    m_nRetainedLevel.store(0);
    // A first answer of 0 differs from -1 and so counts as a change, here and for both point
    // totals. The level restarts at 0, so a first level of 0 doesn't.
    m_nStep.store(-1);
    m_llPoints.store(-1);
    m_llPaidPoints.store(-1);
    // Measured from 0, the time elapsed is far longer than any usual interval, so the next
    // unforced request goes out at once.
    m_ullLastRequest = 0;
    // spCancelled is declared before the lock and so destroyed after it, which releases the call's
    // handle with the mutex already free.
    spCancelled = std::move(m_spPendingCall);
    m_spPendingCall.reset();
}

} // namespace ktvpokerlib
