#pragma once
// The data side of one dashboard widget as the service, the view and the widget control see it: whether it may be
// shown (ready and active), where (tile area) and how strongly (priority, smaller wins), and its control's data.

#include <cstdint>

#include "framework/base/ILibZarneloUnknown.h"

class CKtvVariant;

namespace libzarn {
class IDisplayObject;
}

class IKtvPokerDashboardViewServiceWidgetProvider : public libzarn::ILibZarneloUnknown {
public:
    static constexpr const char* IID = "9392e92a-455e-47de-82df-e2b488e0bf76";

    ~IKtvPokerDashboardViewServiceWidgetProvider() override = default;

    bool QueryInterface(const char* pszIID, void** ppOut) override = 0;
    // 0 when the provider consumed the root-window message, -1 to pass it on.
    virtual int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) = 0;
    virtual bool StartProvider() = 0;
    virtual bool StopProvider() = 0;
    virtual void RequestDataUpdate() = 0;
    virtual bool IsReady() = 0;
    virtual bool IsActive() = 0;
    virtual int32_t GetWidgetProviderId() = 0;
    virtual int32_t GetWidgetType() = 0;
    virtual int32_t GetWidgetTileArea() = 0;
    virtual int32_t GetWidgetPriority() = 0;
    virtual bool IsForMonetaryMarketOnly() = 0;
    virtual bool IsForNonMonetaryMarketOnly() = 0;
    virtual const CKtvVariant& GetWidgetControlData() = 0;
    virtual void NotifyWidgetBecomesVisibile() = 0;
    virtual void NotifyWidgetBecomesHidden() = 0;
};
