#pragma once
// Carries out a click action that came with outside data ({"postMsg" or "broadcastMsg", "msgParams"}): posts the
// message to a stage or broadcasts it, but only the user-interface actions of NotificationClickActionIds.h; any other
// id is refused and logged once per id.

#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IStage;
}

namespace ktvpokerlib {

class CKtvNotificationClickAction {
public:
    // Whether a click may send this id: one of the accepted user-interface actions.
    static bool IsAcceptedId(long long nId);
    // "postMsg" when greater than 0 goes to the stage, else "broadcastMsg" when greater than 0 is broadcast; true
    // when the action is a map (whether or not anything was sent). A refused id sends nothing.
    static bool Run(const CKtvVariant& action, libzarn::IStage* pStage);
    // Posts (bPost, to the stage) or broadcasts the id when it is accepted; false when refused or not sent.
    static bool Send(long long nId, const CKtvVariant& params, bool bPost, libzarn::IStage* pStage);
};

} // namespace ktvpokerlib
