// Fuzzes the deep-link service's answers: requests for a few views, then server messages of any shape (the input
// as JSON for their "data", one per line). Each answer completes at most one request, an event or 109022 only
// comes with a completed request, and a view with nothing pending that is not configured sends nothing.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/CEventListener.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/deeplink/CKtvDeeplinkService.h"

namespace {

// Counts what the service does for each message and compares the counters before and after it. The
// derived service counts broadcasts, a listener counts events and Pending counts open requests, so
// each rule is about the differences made by one message. The requests go out once, before the
// first message, and the pending ones are used up from there.
const CFuzzCheck Check("deeplink answer");

class CFuzzDeeplinkService : public ktvpokerlib::CKtvDeeplinkService {
public:
    size_t nReceived = 0;
    size_t nConfigured = 0;

protected:
    // Replaces the sending, so nothing leaves the service. Any id other than the received one
    // counts as configured.
    void Broadcast(int nId, const CKtvVariant&) override
    {
        if (nId == ZRM_KTVPOKERLIB_DEEPLINK_RECEIVED)
            ++nReceived;
        else
            ++nConfigured;
    }
};

const char* const kViews[] = {"a", "b", "c"};

// Sums over kViews only, which is enough because the requests below use no other view.
size_t Pending(CFuzzDeeplinkService& service)
{
    size_t n = 0;
    for (const char* pszView : kViews)
        n += service.GetPendingRequestIds(pszView).size();
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The sink is set outside the service, so destroying the service does not clear it; the end of
    // the run does.
    pokerapi::helpers::SetRequestSink([](const CKtvObject&, const TKtvString<char>&, bool) { return true; });
    CFuzzDeeplinkService service;
    CKtvVariant config;
    ktvpokerlib::dbread::ParseJsonText("{\"deeplinkService\":{\"messagesBroadcastByDeeplinkId\":{\"c\":[5,6]}}}", config);
    service.InitializeService(config);
    service.StartService();
    size_t nEvents = 0;
    auto spListener = libzarn::CEventListener::Create(
        ktvpokerlib::IKtvDeeplinkService::EVENT_DEEPLINK_SERVICE_RESPONSE_RECEIVED, [&](libzarn::IEvent*) { ++nEvents; });
    service.AddEventListener(spListener);
    // Four requests over three views: a, b, c and a again, so one view is asked for twice.
    for (size_t i = 0; i < 4; ++i)
        service.RequestDeeplinkData(kViews[i % 3], CKtvVariant());
    const std::string strInput(reinterpret_cast<const char*>(pData), nSize);
    size_t nStart = 0;
    // With <= an empty last line counts too, so empty input still sends one message.
    for (size_t nLine = 0; nLine < 64 && nStart <= strInput.size(); ++nLine) {
        size_t nEnd = strInput.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = strInput.size();
        CKtvVariant data;
        // The result is not checked: text that fails to parse still leads to a message.
        ktvpokerlib::dbread::ParseJsonText(strInput.substr(nStart, nEnd - nStart).c_str(), data);
        auto spRecord = std::make_shared<CKtvVariant>();
        spRecord->AddToMap("data", std::move(data));
        const size_t nPendingBefore = Pending(service);
        const size_t nEventsBefore = nEvents;
        const size_t nReceivedBefore = service.nReceived;
        service.OnMessage(nullptr, 108996, CKtvVariant(spRecord));
        const size_t nPendingAfter = Pending(service);
        // The first test also guards the subtraction: from 2 to 3 pending, the unsigned difference
        // would wrap to a huge number.
        Check(nPendingAfter <= nPendingBefore && nPendingBefore - nPendingAfter <= 1, "at most one request completed");
        Check(nEvents - nEventsBefore == service.nReceived - nReceivedBefore, "each event with its 109022");
        Check(nEvents - nEventsBefore <= nPendingBefore - nPendingAfter, "an event only for a completed request");
        nStart = nEnd + 1;
    }
    // Two ids are configured for "c" and at most 64 lines are read, hence 128.
    Check(service.nConfigured <= 2 * 64, "configured broadcasts bounded");
    // The listener holds a reference to the local nEvents, so it is removed before that goes out
    // of scope.
    service.RemoveEventListener(spListener);
    service.DestroyService();
    pokerapi::helpers::SetRequestSink({});
    return 0;
}
