#pragma once
// CKtvPokerValidUserStartupService: after a login waits for the configured framework messages (single entries and
// groups of alternatives) until all arrived or the longest wait ran out, then broadcasts the follow-ups of what
// arrived, newest first, and 109031.

#include <cstdint>
#include <forward_list>
#include <map>
#include <memory>
#include <mutex>

#include "framework/animation/IAnimateable.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/services/startup/IKtvPokerValidUserStartupService.h"

namespace ktvpokerlib {

class CKtvPokerValidUserStartupService : public IKtvPokerValidUserStartupService {
public:
    struct __SWaitingMessageData__ {
        int64_t llWaitTime = 0;
        // The configured payload to match; null or a NONE value matches any payload.
        const CKtvVariant* pPayload = nullptr;
        // 0 for a single entry, 1 and up for the members of the groups in configuration order.
        int32_t nGroup = 0;
        // Tells entries apart while they are visited.
        uint64_t ullSerial = 0;
    };

    // The longest wait taken from the configuration, in seconds.
    static constexpr int64_t MAX_WAIT_SECONDS = 7 * 24 * 3600;

    CKtvPokerValidUserStartupService() = default;
    // Stops (sending the follow-ups of what arrived) and cancels the time-out.
    ~CKtvPokerValidUserStartupService() override;
    CKtvPokerValidUserStartupService(const CKtvPokerValidUserStartupService&) = delete;
    CKtvPokerValidUserStartupService& operator=(const CKtvPokerValidUserStartupService&) = delete;

    // Always -1; an awaited message without a sender is recorded.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // Keeps its own copy of "userStartupService"."waitMessages"; always true.
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    // False while activated; broadcasts 109030 when it now waits, else 109031.
    bool StartService() override;
    // Broadcasts the follow-ups of the received messages; false when not activated. No 109031.
    bool StopService() override;

    bool IsActivated() override;
    bool SetupDelayCallForNextMessage() override;
    void ResetServiceData() override;
    void SendNotificationMessagesbyWaitingMessage(const CKtvVariant::VariantVector& entry) override;

protected:
    virtual void Broadcast(int nId, const CKtvVariant& payload);

private:
    struct SReceived {
        int32_t nId = 0;
        const CKtvVariant* pPayload = nullptr;
    };

    void AddWaiting(const CKtvVariant& entry, int32_t nGroup);
    // The first configured single entry (groups' members in their order) that the record stands for.
    const CKtvVariant::VariantVector* FindConfiguredEntry(const SReceived& record) const;
    // Cancels the time-out and takes the waiting entry of that serial as arrived when the payload matches; false
    // when the entry is no longer waiting.
    bool Visit(int32_t nId, uint64_t ullSerial, const CKtvVariant& data);
    void OnTimeout();

    bool m_bActivated = false;
    // The configured entries, owned here for the life of the service.
    std::shared_ptr<const CKtvVariant> m_spWaitMessages;
    std::multimap<int32_t, __SWaitingMessageData__> m_mapWaiting;
    std::forward_list<SReceived> m_listReceived;
    int64_t m_llStartTime = 0;
    std::shared_ptr<libzarn::IAnimateable> m_spDelayedCall;
    uint64_t m_ullNextSerial = 0;
    // Message thread and the time-out on the render thread.
    std::recursive_mutex m_mutex;
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
