/*
 * Passes delayed calls on to a juggler: the one set through SetJuggler if there is one, else the
 * one of the root window. The set juggler is shared state behind the mutex, while the root
 * window's is looked up afresh on each call and not kept here.
 */
#include "pokerlib/db/CKtvPokerDBScheduler.h"

#include "framework/app/CBoss.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

std::mutex CKtvPokerDBScheduler::ms_mutex;
std::shared_ptr<libzarn::IJuggler> CKtvPokerDBScheduler::ms_spJuggler;

std::shared_ptr<libzarn::IAnimateable> CKtvPokerDBScheduler::DelayCall(const libzarn::AnimationCallback& func,
                                                                      long long nDelay)
{
    // This copy keeps the juggler alive through the call even if SetJuggler replaces it meanwhile.
    std::shared_ptr<libzarn::IJuggler> spTest;
    {
        std::lock_guard<std::mutex> lock(ms_mutex);
        spTest = ms_spJuggler;
    }
    // Called outside the lock: the juggler runs its calls under its own lock, and they may schedule again.
    if (spTest)
        return spTest->DelayCall(func, nDelay, CKtvVariant::ms_varEmpty);
    // Each link of the chain may be null, and the first null one makes the result an empty handle:
    // func is then dropped, not kept for later.
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pManager = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pManager ? pManager->GetRootWindow() : nullptr;
    libzarn::IJuggler* pJuggler = pRoot ? pRoot->GetJuggler() : nullptr;
    return pJuggler ? pJuggler->DelayCall(func, nDelay, CKtvVariant::ms_varEmpty) : nullptr;
}

void CKtvPokerDBScheduler::SetJuggler(const std::shared_ptr<libzarn::IJuggler>& spJuggler)
{
    std::lock_guard<std::mutex> lock(ms_mutex);
    ms_spJuggler = spJuggler;
}

} // namespace ktvpokerlib
