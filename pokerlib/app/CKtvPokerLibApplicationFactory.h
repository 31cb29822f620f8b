#pragma once
// The poker library's way to what the application owns: the database and the services by interface id. The
// application (and tests) fill this registry; the library looks up on every use and keeps nothing.

#include <functional>
#include <memory>

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
class CXmppConnectionManager;
class IKtvPokerAppDB;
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
    // Forgets every registration (tests, and the application's shut-down).
    static void Reset();

    CKtvPokerLibApplicationFactory() = delete;
};
