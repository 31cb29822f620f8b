#pragma once
// How tables announce changes: a framework broadcast of the id to every window, skipped for ids of 0 or less
// (announcements the owner has not switched on). Any thread; only queues, so it may be called under a table lock.

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerDBAnnouncer {
public:
    // False when the id is off or the framework is not up.
    static bool Broadcast(int nId, const CKtvVariant& payload = CKtvVariant::ms_varEmpty);
    // Posts to the root window only (no target); false when the id is off.
    static bool PostToRootWindow(int nId, const CKtvVariant& payload);

    CKtvPokerDBAnnouncer() = delete;
};

} // namespace ktvpokerlib
