#pragma once
// CKtvDeeplinkService: sends "getdeeplink" per request, keeps the pending ids per view (oldest first, at most
// MAX_PENDING_PER_VIEW) and answers each server answer to the oldest request of its view, or broadcasts it.

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "pokerlib/services/IKtvPokerLibService.h"
#include "pokerlib/services/deeplink/IKtvDeeplinkService.h"

namespace ktvpokerlib {

class CKtvDeeplinkService : public IKtvDeeplinkService, public IKtvPokerLibService, public libzarn::CEventDispatcher {
public:
    // Broadcast with the response record to every window on the event path.
    static constexpr int ZRM_KTVPOKERLIB_DEEPLINK_RECEIVED = 109022;
    // A view whose answers never come cannot grow its queue for ever: the oldest request is dropped beyond this.
    static constexpr size_t MAX_PENDING_PER_VIEW = 32;

    CKtvDeeplinkService() = default;
    ~CKtvDeeplinkService() override = default;
    CKtvDeeplinkService(const CKtvDeeplinkService&) = delete;
    CKtvDeeplinkService& operator=(const CKtvDeeplinkService&) = delete;

    // Events, through the dispatcher base.
    void AddEventListener(const std::shared_ptr<libzarn::CEventListener>& listener) override;
    void RemoveEventListener(const std::shared_ptr<libzarn::CEventListener>& listener) override;
    void RemoveEventListeners(const TKtvString<char>& type) override;
    void DispatchEvent(libzarn::IEvent* event) override;
    void DispatchEventWith(const TKtvString<char>& type, bool bubbles, void* userData) override;
    bool HasEventListener(const TKtvString<char>& type) override;

    // 0 for an answer tagged "getdeeplink", -1 for everything else.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // Reads "deeplinkService"."messagesBroadcastByDeeplinkId"; false when already initialised or started.
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    // Drops the pending requests.
    bool StopService() override;

    int64_t RequestDeeplinkData(const TKtvString<char>& strView, const CKtvVariant& customData) override;
    int64_t RequestDeeplinkData(const TKtvString<char>& strView, CKtvVariant&& customData) override;

    // The ids still waiting for an answer for the view, oldest first.
    std::vector<int64_t> GetPendingRequestIds(const TKtvString<char>& strView);

protected:
    // Every window gets the message.
    virtual void Broadcast(int nId, const CKtvVariant& payload);

private:
    using SPending = std::pair<int64_t, CKtvVariant>;

    int64_t Request(const TKtvString<char>& strView, CKtvVariant customData);
    // Builds the answer's record under the lock; the ids to broadcast it as come back in vecBroadcast.
    CKtvVariant TakeAnswer(const TKtvString<char>& strView, bool bOk, const CKtvVariant& payLoad,
                           bool& bEventPath, std::vector<int32_t>& vecBroadcast);

    // Process-wide: ids rise for the whole run, across service objects.
    static inline std::atomic<int64_t> ms_llDeeplinkRequestIdGeneratorValue{0};

    // Both flags and the two maps are guarded by m_mutex.
    bool m_bInitialized = false;
    bool m_bStarted = false;
    std::map<TKtvString<char>, std::vector<int32_t>> m_mapBroadcastIds;
    std::map<TKtvString<char>, std::deque<SPending>> m_mapPending;
    std::recursive_mutex m_mutex;
};

} // namespace ktvpokerlib
