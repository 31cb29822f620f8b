#pragma once
// A tab of the history page: a view laid out in the page's tab container that takes the page's creation data once
// and its show data before each showing, and sees every framework message the page is passed.

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

class CKtvVariant;

class ILobbyHistoryViewPageTabView : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    ~ILobbyHistoryViewPageTabView() override = default;

    // Copies kept by the view.
    virtual void SetCreationParams(const CKtvVariant& params) = 0;
    virtual void SetShowParams(const CKtvVariant& params) = 0;
};
