#pragma once
// A view the lobby's single-view container shows in its content area: creation parameters once before Create,
// show parameters before every Show(true); a view whose Create fails is destroyed at once; Show(false) hides it.

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

class CKtvVariant;

class ILobbySDIContainerChildView : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    ~ILobbySDIContainerChildView() override = default;

    // 0 when the view consumed the message, -1 to pass it on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override = 0;
    // The view keeps a copy.
    virtual void SetCreationParams(const CKtvVariant& params) = 0;
    // The view keeps a copy for the showing that follows.
    virtual void SetShowParams(const CKtvVariant& params) = 0;
};
