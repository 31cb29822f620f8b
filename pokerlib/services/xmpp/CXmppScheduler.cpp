/*
 * Resolves the juggler on demand: an override stored under the mutex wins, otherwise a
 * null-checked walk from the boss to the root window finds one.
 */
#include "pokerlib/services/xmpp/CXmppScheduler.h"

#include "framework/app/CBoss.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"

namespace ktvpokerlib {

std::mutex CXmppScheduler::ms_mutex;
std::shared_ptr<libzarn::IJuggler> CXmppScheduler::ms_spJuggler;

std::shared_ptr<libzarn::IJuggler> CXmppScheduler::GetJuggler()
{
    {
        // The inner scope releases the lock before the framework is called, so ms_mutex guards
        // nothing but the override pointer.
        std::lock_guard<std::mutex> lock(ms_mutex);
        if (ms_spJuggler)
            return ms_spJuggler;
    }
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pManager = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pManager ? pManager->GetRootWindow() : nullptr;
    libzarn::IJuggler* pJuggler = pRoot ? pRoot->GetJuggler() : nullptr;
    // The root window owns its juggler: an aliasing pointer that owns nothing.
    return pJuggler ? std::shared_ptr<libzarn::IJuggler>(std::shared_ptr<void>(), pJuggler) : nullptr;
}

void CXmppScheduler::SetJuggler(const std::shared_ptr<libzarn::IJuggler>& spJuggler)
{
    std::lock_guard<std::mutex> lock(ms_mutex);
    // A caller that already fetched the previous override shares its ownership, so replacing it
    // here cannot destroy it mid-use.
    ms_spJuggler = spJuggler;
}

} // namespace ktvpokerlib
