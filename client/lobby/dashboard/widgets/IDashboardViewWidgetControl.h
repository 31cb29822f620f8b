#pragma once
// The visible side of one dashboard widget as the dashboard view sees it: a common view built in its tile area,
// offered the lobby window's messages, and the id of the provider it shows.

#include <cstdint>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

class IDashboardViewWidgetControl : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    ~IDashboardViewWidgetControl() override = default;

    // 0 when consumed, -1 to pass on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override = 0;
    // 0 without provider.
    virtual int32_t GetWidgetProviderId() = 0;
};
