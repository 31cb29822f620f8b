#pragma once
// The tables the loyalty views read, real ones: loyalty (behind a token of loyalty type 2), balance (bonus points)
// and playthrough bonuses, fed through their update calls as the server's answers and pushes feed them. The
// database is registered with the library's factory for its lifetime, with a request recorder, a test clock and
// a test juggler for the loyalty table's throttle.

#include <cstring>
#include <memory>

#include "pokerlib/db/tables/account/CKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBLoyaltyFrTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBPlaythroughBonusTable.h"
#include "pokerlib/tests/support/CAchievementsTestDatabase.h"

namespace ktvpokertest {

class CLoyaltyDatabase : public CAchievementsDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        if (m_bHasLoyalty && std::strcmp(pszIID, IKtvPokerDBLoyaltyFrTable::IID) == 0)
            *ppTable = static_cast<IKtvPokerDBLoyaltyFrTable*>(m_upLoyalty.get());
        else if (std::strcmp(pszIID, IKtvPokerDBBalanceTable::IID) == 0)
            *ppTable = static_cast<IKtvPokerDBBalanceTable*>(&m_balance);
        else if (std::strcmp(pszIID, IKtvPokerDBPlaythroughBonusTable::IID) == 0)
            *ppTable = static_cast<IKtvPokerDBPlaythroughBonusTable*>(&m_bonuses);
        else
            return CAchievementsDatabase::QueryAppDBTable(pszIID, ppTable);
        return true;
    }

    // Made after the database is registered: the table looks its token up through the factory.
    std::unique_ptr<ktvpokerlib::CKtvPokerDBLoyaltyFrTable> m_upLoyalty;
    ktvpokerlib::CKtvPokerDBBalanceTable m_balance;
    ktvpokerlib::CKtvPokerDBPlaythroughBonusTable m_bonuses;
    bool m_bHasLoyalty = true;
};

class CLoyaltyEnvironment {
public:
    CLoyaltyEnvironment()
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        ktvpokerlib::CKtvPokerDBClock::SetClock([] { return int64_t{1'000'000}; });
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        ktvpokerlib::CKtvPokerDBServerRequests::SetSender(
            [](const TKtvString<char>&, const TKtvString<char>&) { return true; });
        m_db.m_upLoyalty = std::make_unique<ktvpokerlib::CKtvPokerDBLoyaltyFrTable>();
    }
    ~CLoyaltyEnvironment()
    {
        ktvpokerlib::CKtvPokerDBServerRequests::SetSender(nullptr);
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        ktvpokerlib::CKtvPokerDBClock::SetClock(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
    }
    CLoyaltyEnvironment(const CLoyaltyEnvironment&) = delete;
    CLoyaltyEnvironment& operator=(const CLoyaltyEnvironment&) = delete;

    ktvpokerlib::CKtvPokerDBLoyaltyFrTable& Loyalty() { return *m_db.m_upLoyalty; }

    std::shared_ptr<CLoyaltyDatabase> m_spDatabase = std::make_shared<CLoyaltyDatabase>();
    CLoyaltyDatabase& m_db = *m_spDatabase;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
};

} // namespace ktvpokertest
