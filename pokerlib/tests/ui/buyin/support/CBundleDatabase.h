#pragma once
// The application database of the bundle purchase popup: the real bonus-shop bundles and balance tables, either
// of which a test may take away, and the fake's token data and settings.

#include <cstring>

#include "pokerlib/db/tables/account/CKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBBonusShopBundlesTable.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"

namespace ktvpokertest {

class CBundleDatabase : public CFakeAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (m_bWithBundles && std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBBonusShopBundlesTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBBonusShopBundlesTable*>(&m_bundles);
            return true;
        }
        if (m_bWithBalance && std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBBalanceTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBBalanceTable*>(&m_balance);
            return true;
        }
        return CFakeAppDatabase::QueryAppDBTable(pszIID, ppTable);
    }

    ktvpokerlib::CKtvPokerDBBonusShopBundlesTable m_bundles;
    ktvpokerlib::CKtvPokerDBBalanceTable m_balance;
    bool m_bWithBundles = true;
    bool m_bWithBalance = true;
};

} // namespace ktvpokertest
