// The deep-link service: requests per view, the answers matched to the oldest request of their view, and the
// event, 109022 or the configured broadcasts sent after the lock is released.

#include "pokerlib/services/deeplink/CKtvDeeplinkService.h"

#include "framework/app/CBoss.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

using Type = CKtvVariant::Type;

// The "data" map of a server message record, or null.
const CKtvVariant* MessageData(const CKtvVariant& payload)
{
    // Only a payload holding a shared record is looked into. The pointer returned leads into that
    // record, so it is good only while the payload keeps the record alive.
    const std::shared_ptr<CKtvVariant>& spRecord = payload.GetType() == Type::VARIANT_PTR ? payload.AsVariantPtr()
                                                                                         : nullptr;
    const CKtvVariant* pData = spRecord ? dbread::Find(*spRecord, "data") : nullptr;
    return dbread::IsMap(pData) ? pData : nullptr;
}

// A missing tag or one that is not text reads as empty, and so matches neither "getdeeplink" nor
// "ok" in OnMessage.
TKtvString<char> TagAt(const CKtvVariant& tags, size_t nIndex)
{
    const CKtvVariant* pTag = dbread::At(tags, nIndex);
    return pTag && pTag->GetType() == Type::STRING ? pTag->AsString() : TKtvString<char>();
}

} // namespace

// This and the next five methods pass straight on to the dispatcher base. The base must be named
// in each call, as an unqualified call would find this class's own method and recurse without end.
void CKtvDeeplinkService::AddEventListener(const std::shared_ptr<libzarn::CEventListener>& listener)
{
    libzarn::CEventDispatcher::AddEventListener(listener);
}

void CKtvDeeplinkService::RemoveEventListener(const std::shared_ptr<libzarn::CEventListener>& listener)
{
    libzarn::CEventDispatcher::RemoveEventListener(listener);
}

void CKtvDeeplinkService::RemoveEventListeners(const TKtvString<char>& type)
{
    libzarn::CEventDispatcher::RemoveEventListeners(type);
}

void CKtvDeeplinkService::DispatchEvent(libzarn::IEvent* event)
{
    libzarn::CEventDispatcher::DispatchEvent(event);
}

void CKtvDeeplinkService::DispatchEventWith(const TKtvString<char>& type, bool bubbles, void* userData)
{
    libzarn::CEventDispatcher::DispatchEventWith(type, bubbles, userData);
}

bool CKtvDeeplinkService::HasEventListener(const TKtvString<char>& type)
{
    return libzarn::CEventDispatcher::HasEventListener(type);
}

// The configuration block is optional: without it the service still initializes and answers go out
// as the event. A second call, or one on a started service, is refused and changes nothing.
bool CKtvDeeplinkService::InitializeService(const CKtvVariant& config)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_bInitialized || m_bStarted)
        return false;
    const CKtvVariant* pBlock = config.GetType() == Type::MAP ? dbread::Find(config, "deeplinkService") : nullptr;
    const CKtvVariant* pViews = dbread::IsMap(pBlock) ? dbread::Find(*pBlock, "messagesBroadcastByDeeplinkId")
                                                      : nullptr;
    if (dbread::IsMap(pViews)) {
        for (const auto& [strView, spIds] : pViews->AsMap()) {
            std::vector<int32_t> vecIds;
            for (size_t i = 0; spIds && i < dbread::VectorSize(spIds.get()); ++i) {
                const CKtvVariant* pId = dbread::At(*spIds, i);
                // Entries that are not numbers are left out one by one, so a list of 7, "x" and 9
                // gives 7 and 9.
                if (dbread::IsNumber(pId))
                    vecIds.push_back(dbread::Int(pId));
            }
            // A view with no usable id gets no entry. TakeAnswer chooses the path by whether an
            // entry exists, so an empty one would silence the view instead of leaving it on the
            // event path.
            if (!vecIds.empty())
                m_mapBroadcastIds[strView] = std::move(vecIds);
        }
    }
    m_bInitialized = true;
    return true;
}

bool CKtvDeeplinkService::StartService()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bInitialized || m_bStarted)
        return false;
    m_bStarted = true;
    return true;
}

bool CKtvDeeplinkService::StopService()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bStarted)
        return false;
    m_bStarted = false;
    // Waiting requests are given up without notice to those who asked. An answer that comes after
    // a restart no longer finds them.
    m_mapPending.clear();
    return true;
}

// The service is stopped first, so no request is left waiting once it counts as uninitialized.
void CKtvDeeplinkService::DestroyService()
{
    StopService();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_bInitialized = false;
}

int64_t CKtvDeeplinkService::RequestDeeplinkData(const TKtvString<char>& strView, const CKtvVariant& customData)
{
    return Request(strView, customData);
}

int64_t CKtvDeeplinkService::RequestDeeplinkData(const TKtvString<char>& strView, CKtvVariant&& customData)
{
    return Request(strView, std::move(customData));
}

// Takes the custom data by value: the two public overloads copy or move into it, and from here it
// is only moved. The result is the id that the answer will carry, or -1 when nothing was queued.
int64_t CKtvDeeplinkService::Request(const TKtvString<char>& strView, CKtvVariant customData)
{
    int64_t llId = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_bStarted || strView.empty())
            return -1;
        // Taken before the send: a failed send still uses its id up.
        llId = ++ms_llDeeplinkRequestIdGeneratorValue;
    }
    // Sent without the lock: the send takes the connection's locks.
    if (!pokerapi::GetDeepLink(strView, "", ""))
        return -1;
    // The lock was free during the send, so the service may have been stopped meanwhile; the state
    // must be checked again before anything is queued.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bStarted)
        return -1;
    std::deque<SPending>& queue = m_mapPending[strView];
    queue.emplace_back(llId, std::move(customData));
    // Bounds the queue when answers fail to come. The longest-waiting request goes first, and its
    // id then receives no answer.
    while (queue.size() > MAX_PENDING_PER_VIEW)
        queue.pop_front();
    return llId;
}

// The ids come oldest first, the order in which answers are matched to them. Looking up with find
// avoids leaving an empty queue behind for an unknown view.
std::vector<int64_t> CKtvDeeplinkService::GetPendingRequestIds(const TKtvString<char>& strView)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<int64_t> vecIds;
    auto it = m_mapPending.find(strView);
    if (it != m_mapPending.end()) {
        for (const SPending& pending : it->second)
            vecIds.push_back(pending.first);
    }
    return vecIds;
}

// Returns -1 for a message that is not a deep-link answer and 0 for one that is, even if nothing
// is sent on for it.
int CKtvDeeplinkService::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant& data)
{
    if (nId != ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED)
        return -1;
    const CKtvVariant* pData = MessageData(data);
    const CKtvVariant* pTags = pData ? dbread::Find(*pData, "tags") : nullptr;
    const CKtvVariant* pPayLoad = pData ? dbread::Find(*pData, "payLoad") : nullptr;
    if (!dbread::IsVector(pTags) || !dbread::IsMap(pPayLoad) || TagAt(*pTags, 0) != "getdeeplink")
        return -1;
    const CKtvVariant* pView = dbread::Find(*pPayLoad, "view");
    // Requests are kept by view, so an answer without one cannot be matched; it is taken and
    // dropped.
    if (!pView)
        return 0;
    bool bEventPath = false;
    std::vector<int32_t> vecBroadcast;
    CKtvVariant record =
        TakeAnswer(dbread::String(pView), TagAt(*pTags, 1) == "ok", *pPayLoad, bEventPath, vecBroadcast);
    // Outside the lock: listeners take locks of their own and may ask again.
    if (bEventPath) {
        // Listeners get a pointer to this local record, which ends with the call; one that needs
        // the data later has to copy it.
        DispatchEventWith(EVENT_DEEPLINK_SERVICE_RESPONSE_RECEIVED, false, &record);
        Broadcast(ZRM_KTVPOKERLIB_DEEPLINK_RECEIVED, record);
        return 0;
    }
    // The list is empty when the view has no configured ids or the answer had no link, and then
    // nothing is sent.
    for (int32_t nBroadcastId : vecBroadcast)
        Broadcast(nBroadcastId, record);
    return 0;
}

// Settles one waiting request and picks the way out. A view with configured ids uses the
// broadcasts, even if nobody asked; a view without them uses the event, but only when a request
// was waiting. With neither, the record stays empty and nothing is sent.
CKtvVariant CKtvDeeplinkService::TakeAnswer(const TKtvString<char>& strView, bool bOk, const CKtvVariant& payLoad,
                                            bool& bEventPath, std::vector<int32_t>& vecBroadcast)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    CKtvVariant record;
    auto itQueue = m_mapPending.find(strView);
    if (itQueue != m_mapPending.end() && !itQueue->second.empty()) {
        // The answer is matched by its view alone, so the order of asking decides: with requests 5
        // and 7 waiting for one view, the first answer goes to 5 and the second to 7.
        SPending& oldest = itQueue->second.front();
        record.AddToMap("id", static_cast<long long>(oldest.first));
        // The key is left out when no custom data was given. Moving the data out is fine because
        // the entry is popped just below.
        if (oldest.second.GetType() != Type::NONE)
            record.AddToMap("customData", std::move(oldest.second));
        if (bOk) {
            record.AddToMap("deeplink", payLoad);
        } else {
            // A refusal carries "error" in place of "deeplink", so a receiver can tell the two
            // apart by the key that is present. Without a code the text is "UNHANDLED".
            const CKtvVariant* pCode = dbread::Find(payLoad, "errorcode");
            record.AddToMap("error", pCode ? dbread::String(pCode, "UNHANDLED") : TKtvString<char>("UNHANDLED"));
        }
        itQueue->second.pop_front();
        // Removing the emptied queue keeps the map limited to views that still have requests
        // waiting.
        if (itQueue->second.empty())
            m_mapPending.erase(itQueue);
    }
    auto itIds = m_mapBroadcastIds.find(strView);
    // The record gets its first key only when a request was found, so its type still being NONE
    // means that nobody was waiting.
    if (record.GetType() != Type::NONE && itIds == m_mapBroadcastIds.end()) {
        bEventPath = true;
        return record;
    }
    if (itIds == m_mapBroadcastIds.end())
        return record;
    // The broadcasts exist to pass on a link, so without one vecBroadcast stays empty.
    const CKtvVariant* pLink = dbread::Find(payLoad, "link");
    if (!pLink)
        return record;
    // When a request was waiting, the address joins its id and custom data in the record;
    // otherwise it is the only key.
    record.AddToMap("url", dbread::String(pLink));
    // Copied, since OnMessage goes through the ids after this lock has been released.
    vecBroadcast = itIds->second;
    return record;
}

// Without an application object the message is dropped silently.
void CKtvDeeplinkService::Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

} // namespace ktvpokerlib
