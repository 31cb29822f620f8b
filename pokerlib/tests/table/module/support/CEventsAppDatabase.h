#pragma once
// An application database for the table event tests holding only a token of the sandbox's shape (every service on
// one domain, two tournament controllers listed) whose user has the jurisdiction "XX" and the country "YY".

#include <cstring>

#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/tests/support/CFakeTokenData.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

namespace ktvpokertest {

// The token: set once at construction, read from any thread.
class CEventsTokenData : public CFakeTokenData {
public:
    CEventsTokenData()
    {
        SetTokenJson(R"({"notifyjid": "notify@game.localhost", "cgctrljid": "cgctrl@game.localhost",
                         "monitorjid": "monitor@game.localhost",
                         "tourctrljids": ["tourctrl1@game.localhost", "tourctrl2@game.localhost"]})");
        m_lists = ParseTableJson(R"(["tourctrl1@game.localhost", "tourctrl2@game.localhost"])");
    }
    TKtvString<char> GetJurisdiction() override { return "XX"; }
    TKtvString<char> GetCountry() override { return "YY"; }
    bool GetParameterRaw(const TKtvString<char>& strName, const CKtvVariant*& pValueOut) override
    {
        if (strName != "tourctrljids")
            return false;
        pValueOut = &m_lists;
        return true;
    }

private:
    CKtvVariant m_lists;
};

class CEventsAppDatabase : public CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) != 0)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_token);
        return true;
    }
    CEventsTokenData m_token;
};

} // namespace ktvpokertest
