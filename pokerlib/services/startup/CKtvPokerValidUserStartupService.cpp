// The start-up messages: the waiting entries built at the start, their arrival, the time-out on the root window's
// juggler and the follow-ups sent when the wait ends.

#include "pokerlib/services/startup/CKtvPokerValidUserStartupService.h"

#include <algorithm>
#include <vector>

#include "framework/app/CBoss.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

using Type = CKtvVariant::Type;

// A single entry: an array of at least three elements whose first is a number.
const CKtvVariant::VariantVector* SingleEntry(const CKtvVariant* pEntry)
{
    // The elements are read by position: 0 is the message id, 1 the payload to match, 2 the wait
    // in seconds and 3, when present, the list of follow-ups. An array of two elements has no wait
    // and is not taken as an entry.
    if (!dbread::IsVector(pEntry) || pEntry->AsVector().size() < 3 || !dbread::IsNumber(dbread::At(*pEntry, 0)))
        return nullptr;
    return &pEntry->AsVector();
}

// The first element tells the two forms apart: [7, p, 30] starts with a number and is a single
// entry, [[7, p, 30], [8, q, 10]] starts with an array and is a group. An empty array is neither.
bool IsGroupEntry(const CKtvVariant* pEntry)
{
    return dbread::VectorSize(pEntry) > 0 && !dbread::IsNumber(dbread::At(*pEntry, 0));
}

bool MatchesAny(const CKtvVariant* pPayload)
{
    return !pPayload || pPayload->GetType() == Type::NONE;
}

} // namespace

CKtvPokerValidUserStartupService::~CKtvPokerValidUserStartupService()
{
    // The life token ends first, so that a time-out firing from here on does not enter OnTimeout.
    // Virtual calls in a destructor resolve to this class, so the follow-ups sent by StopService
    // go through this class's Broadcast even if a derived class overrides it.
    m_life.End();
    StopService();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ResetServiceData();
}

bool CKtvPokerValidUserStartupService::InitializeService(const CKtvVariant& config)
{
    const CKtvVariant* pBlock = config.GetType() == Type::MAP ? dbread::Find(config, "userStartupService") : nullptr;
    const CKtvVariant* pWait = dbread::IsMap(pBlock) ? dbread::Find(*pBlock, "waitMessages") : nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Entries and received records point into this copy, which lives as long as the service.
    if (!m_bActivated)
        m_spWaitMessages = dbread::IsVector(pWait) ? std::make_shared<const CKtvVariant>(*pWait) : nullptr;
    // True also when the block is missing or is no array, and when a running wait keeps the old
    // entries. StartService treats a missing list as nothing to wait for.
    return true;
}

void CKtvPokerValidUserStartupService::DestroyService()
{
    StopService();
}

bool CKtvPokerValidUserStartupService::IsActivated()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bActivated;
}

bool CKtvPokerValidUserStartupService::StartService()
{
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    if (m_bActivated)
        return false;
    // With nothing configured the service does not become activated. It still announces the end,
    // because those who hold work back until 109031 would otherwise keep waiting.
    if (!m_spWaitMessages || m_spWaitMessages->AsVector().empty()) {
        ResetServiceData();
        lock.unlock();
        Broadcast(ZRM_KTVPOKERLIB_VALID_USER_STARTUP_FINISHED, CKtvVariant());
        return true;
    }
    int32_t nGroup = 0;
    for (const std::shared_ptr<CKtvVariant>& spEntry : m_spWaitMessages->AsVector()) {
        if (!spEntry || dbread::VectorSize(spEntry.get()) == 0)
            continue;
        if (!IsGroupEntry(spEntry.get())) {
            AddWaiting(*spEntry, 0);
            continue;
        }
        // Counting starts at 1, since 0 marks a single entry in Visit and must not link unrelated
        // entries together.
        ++nGroup;
        for (const std::shared_ptr<CKtvVariant>& spMember : spEntry->AsVector()) {
            if (spMember)
                AddWaiting(*spMember, nGroup);
        }
    }
    // The start time has to be set before the time-out is armed, because the remaining time is
    // computed from it.
    m_llStartTime = CDateTimeUtil::GetTimestamp();
    m_bActivated = SetupDelayCallForNextMessage();
    if (!m_bActivated)
        ResetServiceData();
    const bool bActivated = m_bActivated;
    // The lock is released before the broadcast, so listeners are not called while this thread
    // holds the mutex.
    lock.unlock();
    Broadcast(bActivated ? ZRM_KTVPOKERLIB_VALID_USER_STARTUP_STARTED : ZRM_KTVPOKERLIB_VALID_USER_STARTUP_FINISHED,
              CKtvVariant());
    return true;
}

void CKtvPokerValidUserStartupService::AddWaiting(const CKtvVariant& entry, int32_t nGroup)
{
    const CKtvVariant::VariantVector* pEntry = SingleEntry(&entry);
    if (!pEntry)
        return;
    __SWaitingMessageData__ waiting;
    waiting.llWaitTime = dbread::Int64((*pEntry)[2].get());
    waiting.pPayload = (*pEntry)[1].get();
    waiting.nGroup = nGroup;
    waiting.ullSerial = ++m_ullNextSerial;
    m_mapWaiting.emplace(dbread::Int((*pEntry)[0].get()), waiting);
}

bool CKtvPokerValidUserStartupService::SetupDelayCallForNextMessage()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_mapWaiting.empty())
        return false;
    int64_t llLongest = 0;
    for (const auto& [nId, waiting] : m_mapWaiting)
        llLongest = std::max(llLongest, waiting.llWaitTime);
    if (llLongest <= 0)
        return false;
    // Configured times beyond a week are taken as a week: the sum below and its milliseconds stay in range.
    llLongest = std::min(llLongest, MAX_WAIT_SECONDS);
    // The longest open wait counts from the start, not from the last arrival. With waits of 12 and
    // 30 seconds, if the 30 second entry arrives after 8 seconds, 12 + start - now leaves 4
    // seconds, so the call is armed for 4000 ms. Had it arrived after 15 seconds, the result would
    // be -3 and the wait would be over.
    const int64_t llRemaining = llLongest + m_llStartTime - CDateTimeUtil::GetTimestamp();
    if (llRemaining <= 0)
        return false;
    CKtvLifeToken::Weak life = m_life.GetWeak();
    // Replacing the handle cancels the call it held.
    m_spDelayedCall = CKtvPokerDBScheduler::DelayCall(
        [this, life](const CKtvVariant&) { life.RunIfAlive([this] { OnTimeout(); }); }, llRemaining * 1000);
    return true;
}

void CKtvPokerValidUserStartupService::OnTimeout()
{
    // The result of StopService decides: if the last arrival already ended the wait in OnMessage,
    // it is false here and 109031 is not sent a second time.
    if (StopService())
        Broadcast(ZRM_KTVPOKERLIB_VALID_USER_STARTUP_FINISHED, CKtvVariant());
}

int CKtvPokerValidUserStartupService::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (pSender)
        return -1;
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    if (!m_bActivated || m_mapWaiting.find(nId) == m_mapWaiting.end())
        return -1;
    // Serials are collected instead of iterators, because a visit can erase further entries of the
    // same id and would leave stored iterators dangling.
    std::vector<uint64_t> vecSerials;
    auto range = m_mapWaiting.equal_range(nId);
    for (auto it = range.first; it != range.second; ++it)
        vecSerials.push_back(it->second.ullSerial);
    for (uint64_t ullSerial : vecSerials) {
        // A group member that arrived before may have taken this one with it.
        if (!Visit(nId, ullSerial, data))
            continue;
        // Also after a payload that did not match: the visit cancelled the time-out, which must run again.
        if (SetupDelayCallForNextMessage())
            continue;
        if (StopService()) {
            lock.unlock();
            Broadcast(ZRM_KTVPOKERLIB_VALID_USER_STARTUP_FINISHED, CKtvVariant());
            return -1;
        }
    }
    return -1;
}

bool CKtvPokerValidUserStartupService::Visit(int32_t nId, uint64_t ullSerial, const CKtvVariant& data)
{
    auto range = m_mapWaiting.equal_range(nId);
    auto it = std::find_if(range.first, range.second, [&](const auto& entry) { return entry.second.ullSerial == ullSerial; });
    if (it == range.second)
        return false;
    m_spDelayedCall.reset();
    const __SWaitingMessageData__ waiting = it->second;
    // True although the entry goes on waiting: the result says that the entry was found, not that
    // it arrived.
    if (!MatchesAny(waiting.pPayload) && !(data == *waiting.pPayload))
        return true;
    m_listReceived.push_front({nId, waiting.pPayload});
    m_mapWaiting.erase(it);
    // The members of a group are alternatives, so the first arrival settles the whole group. The
    // others are dropped without a record, and their follow-ups are not sent.
    if (waiting.nGroup > 0) {
        for (auto itOther = m_mapWaiting.begin(); itOther != m_mapWaiting.end();) {
            if (itOther->second.nGroup == waiting.nGroup)
                itOther = m_mapWaiting.erase(itOther);
            else
                ++itOther;
        }
    }
    return true;
}

bool CKtvPokerValidUserStartupService::StopService()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bActivated)
        return false;
    if (m_spWaitMessages) {
        // Newest first, as the list keeps them.
        while (!m_listReceived.empty()) {
            // The record is copied and taken off the list before its follow-ups go out, so the
            // loop does not hold a reference into the list while messages are being sent.
            const SReceived record = m_listReceived.front();
            m_listReceived.pop_front();
            if (const CKtvVariant::VariantVector* pEntry = FindConfiguredEntry(record))
                SendNotificationMessagesbyWaitingMessage(*pEntry);
        }
    }
    ResetServiceData();
    m_bActivated = false;
    return true;
}

const CKtvVariant::VariantVector* CKtvPokerValidUserStartupService::FindConfiguredEntry(const SReceived& record) const
{
    auto matches = [&](const CKtvVariant* pEntry) -> const CKtvVariant::VariantVector* {
        const CKtvVariant::VariantVector* pSingle = SingleEntry(pEntry);
        if (!pSingle || dbread::Int((*pSingle)[0].get()) != record.nId)
            return nullptr;
        if (MatchesAny(record.pPayload))
            return pSingle;
        // Payloads are compared by value, so of two entries with the same id and equal payloads
        // the one configured first supplies the follow-ups.
        return (*pSingle)[1] && *(*pSingle)[1] == *record.pPayload ? pSingle : nullptr;
    };
    for (const std::shared_ptr<CKtvVariant>& spEntry : m_spWaitMessages->AsVector()) {
        if (!IsGroupEntry(spEntry.get())) {
            if (const CKtvVariant::VariantVector* pFound = matches(spEntry.get()))
                return pFound;
            continue;
        }
        for (const std::shared_ptr<CKtvVariant>& spMember : spEntry->AsVector()) {
            if (const CKtvVariant::VariantVector* pFound = matches(spMember.get()))
                return pFound;
        }
    }
    return nullptr;
}

void CKtvPokerValidUserStartupService::SendNotificationMessagesbyWaitingMessage(const CKtvVariant::VariantVector& entry)
{
    // The follow-up list is optional. An entry of three elements is waited for like the others but
    // sends nothing when the wait ends.
    if (entry.size() < 4 || !dbread::IsVector(entry[3].get()))
        return;
    for (const std::shared_ptr<CKtvVariant>& spFollowUp : entry[3]->AsVector()) {
        if (dbread::VectorSize(spFollowUp.get()) == 0 || !dbread::IsNumber(dbread::At(*spFollowUp, 0)))
            continue;
        const CKtvVariant* pPayload = dbread::At(*spFollowUp, 1);
        // Payloads that are not maps are replaced by an empty value; the message itself still goes
        // out.
        Broadcast(dbread::Int(dbread::At(*spFollowUp, 0)), dbread::IsMap(pPayload) ? *pPayload : CKtvVariant());
    }
}

// Leaves m_bActivated to the callers, and lets the serial counter run on, so serials are not
// reused by a later start. The configured entries stay too, which allows the service to be started
// again.
void CKtvPokerValidUserStartupService::ResetServiceData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_llStartTime = 0;
    m_spDelayedCall.reset();
    m_mapWaiting.clear();
    m_listReceived.clear();
}

void CKtvPokerValidUserStartupService::Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

} // namespace ktvpokerlib
