#pragma once
// A tournament notice view at a table: it is offered the payload of every tournament notice but a break and says
// whether it took it (then the table handles the notice no further).

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerMttNotificationView : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    ~IKtvPokerMttNotificationView() override = default;
    // True when the payload is a notice this view shows; it then shows it in place of any shown one.
    virtual bool ShowByPayloadData(const CKtvVariant& payload) = 0;
};

} // namespace ktvpokerlib
