#pragma once
// What the mission, campaign, loyalty and Game Lab tables look up: a token whose loyalty type, special missions,
// jurisdiction and country a test sets, a configuration map and a real missions table; plus a test clock and
// juggler for the throttles and a recorder of the requests the tables send. Registered with the factory for its
// lifetime.

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBClock.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/CKtvPokerDBServerRequests.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBMissionsTable.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFakeTokenData.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace ktvpokertest {

class CAchievementsTokenData : public CFakeTokenData {
public:
    CKtvVariant GetSpecialMissions() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return CKtvVariant().CopyFrom(m_specialMissions);
    }
    int32_t GetLoyaltyType() override { return m_nLoyaltyType.load(); }
    TKtvString<char> GetJurisdiction() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_strJurisdiction;
    }
    TKtvString<char> GetCountry() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_strCountry;
    }
    void SetSpecialMissions(const CKtvVariant& special)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_specialMissions.CopyFrom(special);
    }
    void SetPlace(const char* pszJurisdiction, const char* pszCountry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strJurisdiction = pszJurisdiction;
        m_strCountry = pszCountry;
    }
    std::atomic<int32_t> m_nLoyaltyType{2};

private:
    std::mutex m_mutex;
    CKtvVariant m_specialMissions;
    TKtvString<char> m_strJurisdiction;
    TKtvString<char> m_strCountry;
};

class CAchievementsDatabase : public CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        if (std::strcmp(pszIID, IKtvPokerTokenData::IID) == 0 && m_bHasToken)
            *ppTable = static_cast<IKtvPokerTokenData*>(&m_token);
        else if (std::strcmp(pszIID, IKtvCommonDBAppConfigTable::IID) == 0)
            *ppTable = static_cast<IKtvCommonDBAppConfigTable*>(&m_config);
        else if (std::strcmp(pszIID, IKtvPokerDBMissionsTable::IID) == 0)
            *ppTable = static_cast<IKtvPokerDBMissionsTable*>(&m_missions);
        else
            return false;
        return true;
    }

    CAchievementsTokenData m_token;
    CFakeAppConfigTable m_config;
    ktvpokerlib::CKtvPokerDBMissionsTable m_missions;
    bool m_bHasToken = true;
};

// The database registered, a test clock (Now answers m_nNow), a test juggler and a recorder of the requests.
class CAchievementsEnvironment {
public:
    CAchievementsEnvironment()
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        ktvpokerlib::CKtvPokerDBClock::SetClock([this] { return m_nNow.load(); });
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        ktvpokerlib::CKtvPokerDBServerRequests::SetSender(
            [this](const TKtvString<char>& strAction, const TKtvString<char>&) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_vecRequests.emplace_back(strAction.c_str());
                return true;
            });
    }
    ~CAchievementsEnvironment()
    {
        ktvpokerlib::CKtvPokerDBServerRequests::SetSender(nullptr);
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        ktvpokerlib::CKtvPokerDBClock::SetClock(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
    }
    CAchievementsEnvironment(const CAchievementsEnvironment&) = delete;
    CAchievementsEnvironment& operator=(const CAchievementsEnvironment&) = delete;

    // How many requests of the action went out since the last call (then forgets them).
    size_t Sent(const char* pszAction)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t nCount = 0;
        std::vector<std::string> vecRest;
        for (const std::string& strAction : m_vecRequests) {
            if (strAction == pszAction)
                ++nCount;
            else
                vecRest.push_back(strAction);
        }
        m_vecRequests.swap(vecRest);
        return nCount;
    }
    // Moves the clock and the juggler on together.
    void Advance(int64_t nSeconds)
    {
        m_nNow += nSeconds;
        m_spJuggler->AdvanceTime(nSeconds * 1000);
    }

    std::shared_ptr<CAchievementsDatabase> m_spDatabase = std::make_shared<CAchievementsDatabase>();
    CAchievementsDatabase& m_db = *m_spDatabase;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    std::atomic<int64_t> m_nNow{1'000'000};

private:
    std::mutex m_mutex;
    std::vector<std::string> m_vecRequests;
};

} // namespace ktvpokertest
