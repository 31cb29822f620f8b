#pragma once
// The application's database as the poker library sees it: tables reached by interface id and the counters it hands
// out. The application owns it and registers it with CKtvPokerLibApplicationFactory; any thread may call it.

#include <cstdint>

#include "shared/text/TKtvString.h"

class CKtvVariant;
namespace libzarn {
class IDisplayObject;
}

namespace ktvpokerlib {

class IKtvPokerAppDB {
public:
    virtual ~IKtvPokerAppDB() = default;

    // True and the table (of the interface the id names) in *ppTable for a known id; false, *ppTable untouched,
    // for an id the database does not know. The table lives as long as the database.
    virtual bool QueryAppDBTable(const char* pszIID, void** ppTable) = 0;
    // The next table or queue instance id, "sg%06x" (sit-and-go) or "cg%06x"; distinct across threads.
    virtual TKtvString<char> GetNextUniqueInstance(bool bSitAndGo) = 0;
    // When the player logged in (Unix seconds, server clock); 0 while nobody is.
    virtual int64_t GetLoggedInTime() = 0;

    // Increments the run's flash-notification counter and returns the new value: distinct and increasing even when
    // two threads ask at once.
    virtual int64_t GetNextFlashNotificationId() = 0;
    // The framework messages the database acts on (server messages, login and logout); always -1.
    virtual int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) = 0;
    // Feature switches of the token and the configuration; true when the table that knows is absent.
    virtual bool IsZenTrixEnabled() = 0;
    virtual bool IsSngEnabled() = 0;
    virtual bool IsSngTypeEnabled(const TKtvString<char>& strGameType) = 0;
    virtual bool IsVortanEnabled() = 0;
};

// The table of the interface T, or null when the database does not know T::IID.
template <typename T>
T* QueryAppDBTable(IKtvPokerAppDB& db)
{
    void* pTable = nullptr;
    return db.QueryAppDBTable(T::IID, &pTable) ? static_cast<T*>(pTable) : nullptr;
}

} // namespace ktvpokerlib
