#pragma once
// The poker library's way to what the application owns: the database, the services by interface id, the
// one-window mode manager and link opening. The application (and tests) fill this registry; the library looks up
// on every use and keeps nothing.

#include <cstdint>
#include <functional>
#include <memory>

#include "shared/text/TKtvString.h"

namespace libzarn {
class CEventListener;
}

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
class CXmppConnectionManager;
class IKtvPokerAppDB;
class IKtvPokerAppOneWindowModeManager;
} // namespace ktvpokerlib

class CKtvPokerLibApplicationFactory {
public:
    // Answers a service lookup: true and the service in *ppService for a known interface id, else false.
    using ServiceQuery = std::function<bool(const char* pszIID, void** ppService)>;

    // The application's database while it exists (held weakly here), or null.
    static std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> GetAppDatabase();
    // True and the registered service with that interface; false for an unknown id or before a query is set.
    static bool QueryKtvPokerLibService(const char* pszIID, void** ppService);

    // Registration by the application; any thread. An empty pointer or function unregisters.
    static void SetAppDatabase(const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB>& spDatabase);
    static void SetServiceQuery(ServiceQuery fnQuery);
    // The connection manager the poker manager owns (held weakly here), or null.
    static std::shared_ptr<ktvpokerlib::CXmppConnectionManager> GetXmppConnectionManager();
    static void SetXmppConnectionManager(const std::shared_ptr<ktvpokerlib::CXmppConnectionManager>& spManager);
    // The currency formatter the poker manager owns (held weakly here), or null.
    static std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> GetPokerCurrencyFormatter();
    static void SetPokerCurrencyFormatter(const std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter>& spFormatter);
    // Restarts the idle-logout timer through the function the application registered; nothing without one.
    static void ResetInactivityTimeout();
    static void SetInactivityTimeoutReset(std::function<void()> fnReset);
    // The one-window mode manager through the application's lookup: null in multi-window mode, before the lobby
    // has loaded and without a lookup. The copy keeps the manager alive while it is used.
    using OneWindowModeManagerQuery = std::function<std::shared_ptr<ktvpokerlib::IKtvPokerAppOneWindowModeManager>()>;
    static std::shared_ptr<ktvpokerlib::IKtvPokerAppOneWindowModeManager> GetAppOneWindowModeManager();
    static void SetAppOneWindowModeManagerQuery(OneWindowModeManagerQuery fnQuery);
    // Game modules that may be open at once: the one-window mode manager's games limit while there is one,
    // otherwise MULTI_WINDOW_MODULES_LIMIT.
    static constexpr int64_t MULTI_WINDOW_MODULES_LIMIT = 21;
    static int64_t GetMaximumOpenedGameModulesCount();
    // The application's touch-end listener of link buttons (held weakly here), or null: added to a button, a touch
    // end opens the link its tag names ("linkId", else "link").
    static std::shared_ptr<libzarn::CEventListener> GetAppTounchEndForLinkOpenEventListener();
    static void SetAppTounchEndForLinkOpenEventListener(const std::shared_ptr<libzarn::CEventListener>& spListener);
    // Opens a configured link id or a URL (with bDeepLink, asks the server for the link's data) through the
    // function the application registered; without one nothing opens and the first such call is logged.
    using LinkOpener = std::function<void(const TKtvString<char>& strLink, bool bDeepLink)>;
    static void OpenAppLink(const TKtvString<char>& strLink, bool bDeepLink);
    static void SetAppLinkOpener(LinkOpener fnOpen);
    // Forgets every registration (tests, and the application's shut-down).
    static void Reset();

    CKtvPokerLibApplicationFactory() = delete;
};
