#pragma once

// Carries a modal box's result function inside a message payload: every copy of the payload shares it, the first
// module that takes it owns it, and when nobody takes it the last copy of the payload frees it.
// Thread-safe: a function is handed over at most once, whatever thread takes it.

#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvModalResultHandoff {
public:
    using ModalResultFunction = IKtvPokerAppOneWindowModeManager::ModalResultFunction;

    // A payload value holding the function (an empty function gives an empty value).
    static CKtvVariant Wrap(ModalResultFunction fnResult);
    // The function a value made by `Wrap` holds, handed over once: the caller owns it (delete). A later take, and any
    // value `Wrap` did not make, give null.
    static ModalResultFunction* Take(const CKtvVariant& value);
    // Functions wrapped and neither taken nor freed yet (for tests of ownership).
    static size_t Pending();
};

} // namespace ktvpokerlib
