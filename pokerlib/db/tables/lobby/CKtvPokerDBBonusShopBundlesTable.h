#pragma once
// Bonus-shop bundles under one recursive lock; the list is replaced whole and announced after the lock is let go.

#include <mutex>

#include "pokerlib/db/tables/lobby/IKtvPokerDBBonusShopBundlesTable.h"

namespace ktvpokerlib {

class CKtvPokerDBBonusShopBundlesTable : public IKtvPokerDBBonusShopBundlesTable {
public:
    bool HasRecords() override;
    bool GetBundleById(uint32_t uId, CKtvVariant& out) override;
    bool GetBundles(const TKtvString<char>& strItemType, const CKtvVariant& filter, BundleList& out) override;
    void Reset() override;
    void Update(const CKtvVariant& payload) override;

    // Whether a bundle passes the item type (when not empty) and the filter's lists.
    static bool Passes(const CKtvVariant& bundle, const TKtvString<char>& strItemType, const CKtvVariant& filter);

private:
    std::recursive_mutex m_mutex;
    BundleList m_vecBundles;
};

} // namespace ktvpokerlib
