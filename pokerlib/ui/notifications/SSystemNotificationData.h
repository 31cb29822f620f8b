#pragma once
// One toast as it waits in a window's queue: the client-side id, the server's subject and body text ids or literal
// texts, the placeholder values, the event's result text and whether the toast plays the notification sound.

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

struct SSystemNotificationData {
    // 0 or less: none.
    int64_t clientFlashNotificationId = 0;
    // 0 or less: the literal text is used.
    int32_t idBody = 0;
    int32_t idSubject = 0;
    // Values of the tags "{0}", "{1}", ... of subject and body.
    std::vector<std::shared_ptr<CKtvVariant>> placeHolders;
    TKtvString<char> result;
    TKtvString<char> textSubject;
    TKtvString<char> textBody;
    bool playSound = true;
};

} // namespace ktvpokerlib
