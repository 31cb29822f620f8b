#pragma once
// The tournament monitor as the rest of the program sees it: tournaments whose players and status it pulls from
// the server while a table of theirs is open (each subscription counted, an unsubscription takes one back), and
// the framework's pause and resume, which stop and restart its pulling.

#include <cstdint>

#include "pokerlib/services/IKtvPokerLibService.h"

namespace libzarn {
class IEvent;
}

namespace ktvpokerlib {

class IKtvPokerTournamentMonitorService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "4da25682-797c-4f68-8fb4-4c81782ea089";

    ~IKtvPokerTournamentMonitorService() override = default;

    // Always false: callers rely on the tournament's data reaching the tournaments table.
    virtual bool SubscribeMTTForPulling(uint64_t nTournamentId) = 0;
    // True when the id was subscribed.
    virtual bool UnsubscribeMTTFromPulling(uint64_t nTournamentId) = 0;
    virtual void OnAppPauseEventHandler(libzarn::IEvent* /*pEvent*/) {}
    virtual void OnAppResumeEventHandler(libzarn::IEvent* /*pEvent*/) {}

    // The defaults serve stand-ins that only count subscriptions; the service itself overrides every operation.
    int OnMessage(libzarn::IDisplayObject* /*pSender*/, int /*nId*/, const CKtvVariant& /*data*/) override
    {
        return -1;
    }
    bool InitializeService(const CKtvVariant& /*config*/) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return false; }
    bool StopService() override { return false; }
};

} // namespace ktvpokerlib
