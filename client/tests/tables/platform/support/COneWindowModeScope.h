#pragma once
// While it lives, the client's start makes the one-window manager (an application that runs the mode); its end
// releases the manager and restores the slot's own factory. Made on the test's thread before the client runs.

#include <memory>

#include "client/tables/CTalvekAppOneWindowModeManager.h"
#include "client/tables/CTalvekOneWindowModeSlot.h"

namespace ktvclienttest {

class COneWindowModeScope {
public:
    COneWindowModeScope()
    {
        CTalvekOneWindowModeSlot::SetManagerFactory([] { return std::make_shared<COneWindowApp>(); });
    }
    ~COneWindowModeScope()
    {
        CTalvekOneWindowModeSlot::Release();
        CTalvekOneWindowModeSlot::SetManagerFactory(nullptr);
    }
    COneWindowModeScope(const COneWindowModeScope&) = delete;
    COneWindowModeScope& operator=(const COneWindowModeScope&) = delete;

private:
    class COneWindowApp : public CTalvekAppOneWindowModeManager {
    public:
        bool IsModeSupportedByCurrentApp() override { return true; }
    };
};

} // namespace ktvclienttest
