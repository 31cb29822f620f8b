#pragma once
// The application database the jurisdiction elements read: a token whose jurisdiction code the test sets, the login
// time, and the real balance and French time-limit tables (either may be left out); registered with the library's
// factory for its lifetime, with a link-button listener the test can recognise.

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "framework/events/CEventListener.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/account/CKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/account/CKtvPokerDBTimeLimitFr.h"
#include "pokerlib/tests/support/CFakeTokenData.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokertest {

class CJurisdictionCodeTokenData : public CFakeTokenData {
public:
    void SetJurisdiction(const std::string& strCode)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strCode = strCode;
    }
    TKtvString<char> GetJurisdiction() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return TKtvString<char>(m_strCode.c_str());
    }

private:
    std::mutex m_mutex;
    std::string m_strCode;
};

class CJurisdictionTestDatabase : public CStubAppDatabase {
public:
    // The event the test's link listener answers to.
    static constexpr const char* LINK_EVENT = "jurisdictionTestLinkTouchEnd";

    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_token);
            return true;
        }
        if (m_bWithBalance && std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBBalanceTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBBalanceTable*>(&m_balance);
            return true;
        }
        if (m_bWithTimeLimit && std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTimeLimitFr::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTimeLimitFr*>(&m_timeLimit);
            return true;
        }
        return false;
    }
    int64_t GetLoggedInTime() override { return m_llLoginTime; }

    void SetEuros(int64_t llCents)
    {
        m_balance.Update(Json("{\"balance\": {\"eur\": " + std::to_string(llCents) + "}}"));
    }
    // A "frtimelimit" payload as the database hands it to the table.
    void SetTimeLimit(const std::string& strJson) { m_timeLimit.Update(Json(strJson)); }
    static CKtvVariant Json(const std::string& strJson)
    {
        CKtvVariant value;
        ktvpokerlib::dbread::ParseJsonText(TKtvString<char>(strJson.c_str()), value);
        return value;
    }

    CJurisdictionCodeTokenData m_token;
    ktvpokerlib::CKtvPokerDBBalanceTable m_balance;
    ktvpokerlib::CKtvPokerDBTimeLimitFr m_timeLimit;
    std::atomic<int64_t> m_llLoginTime{0};
    bool m_bWithBalance = true;
    bool m_bWithTimeLimit = true;
};

// Registers the database, a currency formatter and the link listener for its lifetime.
class CScopedJurisdictionDatabase {
public:
    CScopedJurisdictionDatabase()
        : m_spDatabase(std::make_shared<CJurisdictionTestDatabase>()),
          m_spFormatter(std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant())),
          m_spListener(libzarn::CEventListener::Create(CJurisdictionTestDatabase::LINK_EVENT, [](libzarn::IEvent*) {}))
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        CKtvPokerLibApplicationFactory::SetAppTounchEndForLinkOpenEventListener(m_spListener);
    }
    ~CScopedJurisdictionDatabase() { CKtvPokerLibApplicationFactory::Reset(); }
    CScopedJurisdictionDatabase(const CScopedJurisdictionDatabase&) = delete;
    CScopedJurisdictionDatabase& operator=(const CScopedJurisdictionDatabase&) = delete;

    CJurisdictionTestDatabase* operator->() { return m_spDatabase.get(); }
    const std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter>& Formatter() const { return m_spFormatter; }

private:
    std::shared_ptr<CJurisdictionTestDatabase> m_spDatabase;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    std::shared_ptr<libzarn::CEventListener> m_spListener;
};

} // namespace ktvpokertest
