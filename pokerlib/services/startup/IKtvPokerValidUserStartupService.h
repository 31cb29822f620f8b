#pragma once
// The start-up messages service as its neighbours see it: while it is activated it waits for the messages that
// follow a fresh login, and others hold their after-login work back until it ends with 109031.

#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerValidUserStartupService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "44a4ba48-7232-4b2f-9158-f6d0335ae2c4";
    // Broadcast by a start that waits for something, and when nothing (more) is awaited.
    static constexpr int ZRM_KTVPOKERLIB_VALID_USER_STARTUP_STARTED = 109030;
    static constexpr int ZRM_KTVPOKERLIB_VALID_USER_STARTUP_FINISHED = 109031;

    ~IKtvPokerValidUserStartupService() override = default;

    virtual bool IsActivated() = 0;
    // Arms the time-out for the longest wait still open; false when there is nothing to wait for.
    virtual bool SetupDelayCallForNextMessage() { return false; }
    virtual void ResetServiceData() {}
    // Broadcasts the follow-ups of one configured single entry.
    virtual void SendNotificationMessagesbyWaitingMessage(const CKtvVariant::VariantVector& /*entry*/) {}

    // The defaults serve stand-ins that only answer IsActivated; the service itself overrides every operation.
    int OnMessage(libzarn::IDisplayObject* /*pSender*/, int /*nId*/, const CKtvVariant& /*data*/) override { return -1; }
    bool InitializeService(const CKtvVariant& /*config*/) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return false; }
    bool StopService() override { return false; }
};

} // namespace ktvpokerlib
