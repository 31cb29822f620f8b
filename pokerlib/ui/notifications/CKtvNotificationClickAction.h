#pragma once
// Carries out a click action that came with outside data ({"postMsg" or "broadcastMsg", "msgParams"}): posts the
// message to a stage or broadcasts it, but only ids of the library's and the application's own ranges that do not
// close modules, end the session or quit; a refused id is logged once per id.

#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IStage;
}

namespace ktvpokerlib {

class CKtvNotificationClickAction {
public:
    // The lowest id of the library's and the application's own messages.
    static constexpr int FIRST_ACCEPTED_ID = 108000;

    // Whether a click may send this id.
    static bool IsAcceptedId(long long nId);
    // "postMsg" when greater than 0 goes to the stage, else "broadcastMsg" when greater than 0 is broadcast; true
    // when the action is a map (whether or not anything was sent). A refused id sends nothing.
    static bool Run(const CKtvVariant& action, libzarn::IStage* pStage);
    // Posts (bPost, to the stage) or broadcasts the id when it is accepted; false when refused or not sent.
    static bool Send(long long nId, const CKtvVariant& params, bool bPost, libzarn::IStage* pStage);
};

} // namespace ktvpokerlib
