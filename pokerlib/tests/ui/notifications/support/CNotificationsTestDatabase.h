#pragma once
// An application database with the real server-notification helper table, filled from presentation rules a test
// gives (icons, click rules per scope, subject filter), and the flash-notification counter; registered with the
// library's factory for the lifetime of a CScopedNotificationsDatabase.

#include <atomic>
#include <cstring>
#include <memory>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/account/CKtvPokerDBServerNotificationHelperTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {

class CNotificationsTestDatabase : public CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBServerNotificationHelperTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBServerNotificationHelperTable*>(&m_helper);
            return true;
        }
        return false;
    }
    int64_t GetNextFlashNotificationId() override { return ++m_nFlashId; }

    ktvpokerlib::CKtvPokerDBServerNotificationHelperTable m_helper;
    std::atomic<int64_t> m_nFlashId{0};
};

class CScopedNotificationsDatabase {
public:
    // The rules are the "serverNotificationsVariables" of the start-up definition, as JSON text.
    explicit CScopedNotificationsDatabase(const char* pszVariables)
        : m_spDatabase(std::make_shared<CNotificationsTestDatabase>())
    {
        CKtvObject definition;
        definition.SetParameter("serverNotificationsVariables", Json(pszVariables));
        m_spDatabase->m_helper.Inititalize(definition);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
    }
    ~CScopedNotificationsDatabase() { CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr); }
    CScopedNotificationsDatabase(const CScopedNotificationsDatabase&) = delete;
    CScopedNotificationsDatabase& operator=(const CScopedNotificationsDatabase&) = delete;

    CNotificationsTestDatabase* operator->() { return m_spDatabase.get(); }

private:
    std::shared_ptr<CNotificationsTestDatabase> m_spDatabase;
};

} // namespace ktvpokertest
