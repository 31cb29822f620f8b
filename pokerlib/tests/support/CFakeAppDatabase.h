#pragma once
// An application database with a token data table, a user settings table (either may be left out) and the
// flash-notification counter; registered with the library's factory by CScopedAppDatabase.

#include <atomic>
#include <cstring>
#include <memory>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/CFakeTokenData.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"

namespace ktvpokertest {

class CFakeAppDatabase : public CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (m_bHasTokenData && std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_tokenData);
            return true;
        }
        if (m_bHasSettings && std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
            return true;
        }
        return false;
    }
    int64_t GetNextFlashNotificationId() override { return ++m_nFlashId; }

    CFakeTokenData m_tokenData;
    CFakeUserSettingsTable m_settings;
    std::atomic<bool> m_bHasTokenData{true};
    std::atomic<bool> m_bHasSettings{true};
    std::atomic<int64_t> m_nFlashId{0};
};

// Registers a new database with the factory for its lifetime.
class CScopedAppDatabase {
public:
    CScopedAppDatabase() : m_spDatabase(std::make_shared<CFakeAppDatabase>())
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
    }
    ~CScopedAppDatabase() { CKtvPokerLibApplicationFactory::Reset(); }
    CScopedAppDatabase(const CScopedAppDatabase&) = delete;
    CScopedAppDatabase& operator=(const CScopedAppDatabase&) = delete;

    CFakeAppDatabase& operator*() { return *m_spDatabase; }
    CFakeAppDatabase* operator->() { return m_spDatabase.get(); }
    std::shared_ptr<CFakeAppDatabase> Shared() { return m_spDatabase; }

private:
    std::shared_ptr<CFakeAppDatabase> m_spDatabase;
};

} // namespace ktvpokertest
