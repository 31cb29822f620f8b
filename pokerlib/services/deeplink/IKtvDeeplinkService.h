#pragma once
// IKtvDeeplinkService: asks the servers to resolve a named view into deep-link data and hands each answer back to
// the asker as the event below (user data: the response record), or as the messages configured for its view.

#include <cstdint>

#include "framework/events/IEventDispatcher.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvDeeplinkService : public libzarn::IEventDispatcher {
public:
    static constexpr const char* IID = "2be940e6-c7ae-4fd8-9a84-553882a6b3c1";
    // Dispatched with a CKtvVariant* to the record {"id", "customData"?, "deeplink" | "error"}.
    static constexpr const char* EVENT_DEEPLINK_SERVICE_RESPONSE_RECEIVED =
        "ktvpokerlib::deeplinkServiceResponseReceived";

    ~IKtvDeeplinkService() override = default;

    // The request id (from 1, rising for the whole run), or -1 when nothing was sent.
    virtual int64_t RequestDeeplinkData(const TKtvString<char>& strView, const CKtvVariant& customData) = 0;
    virtual int64_t RequestDeeplinkData(const TKtvString<char>& strView, CKtvVariant&& customData) = 0;
};

} // namespace ktvpokerlib
