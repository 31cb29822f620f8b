/*
 * Serves one object as the whole application database: QueryAppDBTable hands out its two settings
 * tables as members, and the object itself as configuration table and token data. Tests prepare it
 * through User(), Local(), m_mapConfig and m_strJurisdiction, and the code under test reads the
 * same state through the interfaces. Every pointer handed out points into this object, so it must
 * outlive its users.
 */
#pragma once
// The application database the settings tests run on: the real user and local settings tables (every write is
// announced with 108694 or 108705 as in the client), a client configuration set in a plain map and the token's
// jurisdiction.

#include <cstring>
#include <map>

#include "pokerlib/db/tables/settings/CKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/CStubTokenData.h"

namespace ktvclienttest {

class CSettingsTestDatabase : public ktvpokertest::CStubAppDatabase,
                              public ktvpokerlib::IKtvCommonDBAppConfigTable,
                              public ktvpokertest::CStubTokenData {
public:
    static constexpr int USER_SETTINGS_UPDATED = 108694;
    static constexpr int LOCAL_SETTINGS_UPDATED = 108705;

    CSettingsTestDatabase()
    {
        m_user.SetBroadcastLoadedMessageId(USER_SETTINGS_UPDATED);
        m_local.SetBroadcastLoadedMessageId(LOCAL_SETTINGS_UPDATED);
        m_user.Initialize(CKtvVariant(), {});
        m_local.Initialize(CKtvVariant(), {});
    }
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Each result is cast to the requested interface before it becomes a void*. With several
        // base classes the interfaces lie at different addresses, and a plain "this" would give
        // the caller the wrong one. An unknown id leaves *ppTable untouched, and a derived
        // database can answer further ids before falling back on this method.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBAppConfigTable::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(this);
        else if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_user);
        else if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBUserLocalSettingsTable::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserLocalSettingsTable*>(&m_local);
        else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(this);
        else
            return false;
        return true;
    }
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& value) override
    {
        const auto it = m_mapConfig.find(strKey);
        if (it == m_mapConfig.end())
            return false;
        value = it->second;
        return true;
    }
    bool GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValue) override
    {
        const auto it = m_mapConfig.find(strKey);
        if (it == m_mapConfig.end())
            return false;
        // This points at the map's own entry, so a change made through it is seen by later reads.
        // Adding other keys to the std::map keeps the pointer valid; erasing this key does not.
        pValue = &it->second;
        return true;
    }
    TKtvString<char> GetJurisdiction() override { return m_strJurisdiction; }

    ktvpokerlib::CKtvCommonDBUserSettingsTable& User() { return m_user; }
    ktvpokerlib::CKtvCommonDBUserLocalSettingsTable& Local() { return m_local; }

    // Tests write here directly, and unlike a write to the settings tables this announces nothing.
    std::map<TKtvString<char>, CKtvVariant> m_mapConfig;
    TKtvString<char> m_strJurisdiction;

private:
    ktvpokerlib::CKtvCommonDBUserSettingsTable m_user;
    ktvpokerlib::CKtvCommonDBUserLocalSettingsTable m_local;
};

} // namespace ktvclienttest
