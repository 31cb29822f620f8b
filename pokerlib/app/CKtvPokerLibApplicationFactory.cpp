/*
 * Keeps one process-wide table of what the application registers and hands it out on demand.
 * Setters replace a slot under the mutex; getters turn a weak slot into an owning pointer, while
 * the callback paths copy the slot's shared pointer under the mutex and call the function after
 * releasing it. Registrations may come in any order: an unfilled slot gives null, false, the
 * default limit or no action.
 */
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"

namespace {

// Objects sit in weak slots, so registering one does not prolong its life. Functions sit in shared
// slots because the registry owns them, and a caller can take a cheap copy that outlives a
// concurrent replacement.
struct SRegistry {
    // Guards all the other fields. It is not recursive, so code that holds it must not call
    // another factory method.
    std::mutex mutex;
    std::weak_ptr<ktvpokerlib::IKtvPokerAppDB> wpDatabase;
    std::weak_ptr<ktvpokerlib::CXmppConnectionManager> wpManager;
    std::shared_ptr<CKtvPokerLibApplicationFactory::ServiceQuery> spQuery;
    std::weak_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> wpFormatter;
    std::shared_ptr<std::function<void()>> spInactivityReset;
    std::shared_ptr<CKtvPokerLibApplicationFactory::OneWindowModeManagerQuery> spOneWindowQuery;
    std::weak_ptr<libzarn::CEventListener> wpLinkListener;
    std::shared_ptr<CKtvPokerLibApplicationFactory::LinkOpener> spLinkOpener;
};

SRegistry& Registry()
{
    // Built on the first call, which C++ makes thread-safe, so even a static initializer elsewhere
    // can register before this file's own statics would be ready.
    static SRegistry s_registry;
    return s_registry;
}

} // namespace

std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> CKtvPokerLibApplicationFactory::GetAppDatabase()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Yields an owning pointer or null in one atomic step; testing for expiry first would leave a
    // gap in which the last owner could let go.
    return registry.wpDatabase.lock();
}

bool CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(const char* pszIID, void** ppService)
{
    // On this path, and when no query is set, *ppService is left untouched, so the caller's
    // initial value stays in it.
    if (!pszIID || !ppService)
        return false;
    // The copy keeps the function alive if another thread replaces or resets it meanwhile. A call
    // already under way can therefore still run the old function after SetServiceQuery or Reset
    // has returned.
    std::shared_ptr<ServiceQuery> spQuery;
    {
        SRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        spQuery = registry.spQuery;
    }
    // Called outside the lock: the application's lookup may take locks of its own.
    return spQuery && (*spQuery)(pszIID, ppService);
}

void CKtvPokerLibApplicationFactory::SetAppDatabase(const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB>& spDatabase)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.wpDatabase = spDatabase;
}

std::shared_ptr<ktvpokerlib::CXmppConnectionManager> CKtvPokerLibApplicationFactory::GetXmppConnectionManager()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.wpManager.lock();
}

void CKtvPokerLibApplicationFactory::SetXmppConnectionManager(
    const std::shared_ptr<ktvpokerlib::CXmppConnectionManager>& spManager)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.wpManager = spManager;
}

void CKtvPokerLibApplicationFactory::SetServiceQuery(ServiceQuery fnQuery)
{
    // An empty function becomes a null pointer, so callers need to test only the pointer and never
    // invoke an empty std::function, which would throw. Allocating here also keeps that work
    // outside the lock.
    auto spQuery = fnQuery ? std::make_shared<ServiceQuery>(std::move(fnQuery)) : nullptr;
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.spQuery = std::move(spQuery);
}

std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.wpFormatter.lock();
}

void CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(
    const std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter>& spFormatter)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.wpFormatter = spFormatter;
}

// Drops the registry's references only: the weakly held objects live on with their owners. A slot
// added to SRegistry needs a line here too, or its registration would survive.
void CKtvPokerLibApplicationFactory::Reset()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.wpDatabase.reset();
    registry.spQuery.reset();
    registry.wpManager.reset();
    registry.wpFormatter.reset();
    registry.spInactivityReset.reset();
    registry.spOneWindowQuery.reset();
    registry.wpLinkListener.reset();
    registry.spLinkOpener.reset();
}

void CKtvPokerLibApplicationFactory::ResetInactivityTimeout()
{
    // Same copy-then-call pattern as the service query, so the registered function may itself use
    // the factory without deadlocking.
    std::shared_ptr<std::function<void()>> spReset;
    {
        SRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        spReset = registry.spInactivityReset;
    }
    if (spReset)
        (*spReset)();
}

void CKtvPokerLibApplicationFactory::SetInactivityTimeoutReset(std::function<void()> fnReset)
{
    auto spReset = fnReset ? std::make_shared<std::function<void()>>(std::move(fnReset)) : nullptr;
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.spInactivityReset = std::move(spReset);
}

std::shared_ptr<ktvpokerlib::IKtvPokerAppOneWindowModeManager>
CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager()
{
    std::shared_ptr<OneWindowModeManagerQuery> spQuery;
    {
        SRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        spQuery = registry.spOneWindowQuery;
    }
    // Null has two sources, no query or a query that found no manager, and callers cannot tell
    // them apart.
    return spQuery ? (*spQuery)() : nullptr;
}

int64_t CKtvPokerLibApplicationFactory::GetMaximumOpenedGameModulesCount()
{
    // Going through the getter means the registry lock is already free when the manager is asked
    // for its limit.
    std::shared_ptr<ktvpokerlib::IKtvPokerAppOneWindowModeManager> spManager = GetAppOneWindowModeManager();
    // With no manager the result is 21; a manager that answers 4 gives 4, passed on without
    // clamping.
    return spManager ? spManager->GetMaxAllowedOpenedGamesLimit() : MULTI_WINDOW_MODULES_LIMIT;
}

void CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery(OneWindowModeManagerQuery fnQuery)
{
    auto spQuery = fnQuery ? std::make_shared<OneWindowModeManagerQuery>(std::move(fnQuery)) : nullptr;
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.spOneWindowQuery = std::move(spQuery);
}

std::shared_ptr<libzarn::CEventListener> CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.wpLinkListener.lock();
}

void CKtvPokerLibApplicationFactory::SetAppTounchEndForLinkOpenEventListener(
    const std::shared_ptr<libzarn::CEventListener>& spListener)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.wpLinkListener = spListener;
}

void CKtvPokerLibApplicationFactory::OpenAppLink(const TKtvString<char>& strLink, bool bDeepLink)
{
    std::shared_ptr<LinkOpener> spOpen;
    {
        SRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        spOpen = registry.spLinkOpener;
    }
    // Called outside the lock: opening a link may post messages and look services up.
    if (spOpen) {
        (*spOpen)(strLink, bDeepLink);
        return;
    }
    // Lives outside the registry, so Reset does not clear it and the message appears at most once
    // per process.
    static std::atomic<bool> s_bLogged{false};
    // exchange returns the previous value, so of several threads arriving together exactly one
    // sees false and prints.
    if (!s_bLogged.exchange(true))
        std::fprintf(stderr, "No link opener is registered; links are not opened (logged once)\n");
}

void CKtvPokerLibApplicationFactory::SetAppLinkOpener(LinkOpener fnOpen)
{
    auto spOpen = fnOpen ? std::make_shared<LinkOpener>(std::move(fnOpen)) : nullptr;
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.spLinkOpener = std::move(spOpen);
}
