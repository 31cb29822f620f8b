#pragma once
// What the HUD service's tests share: a database with the client configuration, a user settings table and a token
// (its own, or the one of the database behind it), the service's configuration block and 108996 records built as
// the XMPP message handler builds them.

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTokenData.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace ktvpokertest {

inline constexpr const char* HUD_JID = "hud@game.localhost";

class CHudTestDatabase : public CStubAppDatabase, public ktvpokerlib::IKtvCommonDBAppConfigTable {
public:
    // With bOwnToken the token is its own, holding "hudjid"; otherwise the one behind.
    explicit CHudTestDatabase(std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spBehind = nullptr, bool bOwnToken = true)
        : m_spBehind(std::move(spBehind)), m_bOwnToken(bOwnToken)
    {
        m_token.SetTokenJson(R"({"hudjid": "hud@game.localhost/hud"})");
    }
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBAppConfigTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(this);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
            return true;
        }
        if (m_bOwnToken && std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_token);
            return true;
        }
        return m_spBehind && m_spBehind->QueryAppDBTable(pszIID, ppTable);
    }
    TKtvString<char> GetNextUniqueInstance(bool bSitAndGo) override
    {
        return m_spBehind ? m_spBehind->GetNextUniqueInstance(bSitAndGo) : TKtvString<char>();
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
        pValue = &it->second;
        return true;
    }

    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> m_spBehind;
    bool m_bOwnToken = true;
    std::map<TKtvString<char>, CKtvVariant> m_mapConfig;
    CFakeUserSettingsTable m_settings;
    CFakeTokenData m_token;
};

// The configuration given to InitializeService: three tag colours.
inline CKtvVariant HudConfiguration()
{
    return Json(R"({"tableHUDService": {"colorsProfileTags": [4294901760, 4278255360, 4278190335]}})");
}

// A 108996 record of a server message: its "data" with "fromjid", its first tag.
inline CKtvVariant HudRecord(const char* pszFrom, const std::string& strData)
{
    CKtvVariant data = Json(strData.c_str());
    data.AddToMap("fromjid", pszFrom);
    const CKtvVariant* pTags = ktvpokerlib::dbread::Find(data, "tags");
    const CKtvVariant* pFirst = pTags ? ktvpokerlib::dbread::At(*pTags, 0) : nullptr;
    auto spRecord = std::make_shared<CKtvVariant>();
    spRecord->AddToMap("tag", pFirst ? pFirst->AsString() : TKtvString<char>());
    spRecord->AddToMap("data", data);
    spRecord->AddToMap("handMsg", false);
    return CKtvVariant(spRecord);
}

} // namespace ktvpokertest
