#pragma once
// Where the poker manager keeps its one-window mode manager: shared ownership, so that a release during shut-down
// (the lobby's destructor) never deletes the manager under a message thread that is still calling it; the last
// caller lets it go.

#include <functional>
#include <memory>

#include "shared/variant/CKtvVariant.h"

class CTalvekAppOneWindowModeManager;

namespace libzarn {
class IDisplayObject;
}

class CTalvekOneWindowModeSlot {
public:
    using ManagerFactory = std::function<std::shared_ptr<CTalvekAppOneWindowModeManager>()>;

    // Makes the manager (once) and keeps it when its Initialize succeeds; whether the one-window mode is on.
    static bool Create();
    // The manager, or null in multi-window mode; the copy keeps it alive while it is used.
    static std::shared_ptr<CTalvekAppOneWindowModeManager> Get();
    // Forgets the manager; calls in flight finish on their own copies.
    static void Release();
    // The manager's answer to a root-window message, or -1 without a manager.
    static int OnWindowMessageCallback(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data);
    // Replaces what Create makes (tests; a platform with a one window); empty restores the plain manager.
    static void SetManagerFactory(ManagerFactory factory);

    CTalvekOneWindowModeSlot() = delete;
};
