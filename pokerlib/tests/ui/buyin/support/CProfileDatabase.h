#pragma once
// The application database of identity tests: the real player profile table and token data with a set identity
// limit; ProfilePayload writes the "getplayerprofile" answer of a current identity and its aliases.

#include <cstring>
#include <string>
#include <vector>

#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/ui/buyin/support/CLimitedTokenData.h"

namespace ktvpokertest {

class CProfileDatabase : public CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBPlayerProfileTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBPlayerProfileTable*>(&m_profile);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_token);
            return true;
        }
        return false;
    }
    ktvpokerlib::CKtvPokerDBPlayerProfileTable m_profile;
    CLimitedTokenData m_token;
};

// A profile of the current identity and the aliases, as the server sends "getplayerprofile".
inline CKtvVariant ProfilePayload(const char* pszCurrent, const std::vector<const char*>& vecAliases)
{
    std::string strAliases;
    int nAvatar = 500;
    for (const char* pszAlias : vecAliases)
        strAliases += std::string(strAliases.empty() ? "" : ",") + "[\"" + pszAlias + "\"," +
                      std::to_string(++nAvatar) + "]";
    return Json(("{\"profile\":[[\"" + std::string(pszCurrent) + "\",501],[" + strAliases +
                 "],0,14,[[],[],[]],[[],[],[],[]],[[],[],[]],[3,0]]}")
                    .c_str());
}

} // namespace ktvpokertest
