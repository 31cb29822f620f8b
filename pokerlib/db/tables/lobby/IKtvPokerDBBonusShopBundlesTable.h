#pragma once
// The bundles of the bonus shop as the server describes them, in server order, and their selection for a shop page
// by the first item's type, tags and variant. Any thread; bundles are handed out shared and never changed.

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBBonusShopBundlesTable {
public:
    static constexpr const char* IID = "f3084603-d3f6-4029-a919-8d6ed713991f";
    static constexpr int ZRM_KTVPOKERLIB_BONUS_SHOP_BUNDLES_UPDATED = 108723;
    using BundleList = std::vector<std::shared_ptr<const CKtvVariant>>;

    virtual ~IKtvPokerDBBonusShopBundlesTable() = default;

    virtual bool HasRecords() = 0;
    // A copy of the first bundle whose "bundleid" is the id.
    virtual bool GetBundleById(uint32_t uId, CKtvVariant& out) = 0;
    // Appends the bundles passing the filter ("tags", "tagsExclusive", "variants", "variantsExcluded",
    // "itemtype" when the type is empty); whether out is non-empty afterwards.
    virtual bool GetBundles(const TKtvString<char>& strItemType, const CKtvVariant& filter, BundleList& out) = 0;
    virtual void Reset() = 0;
    // "getbundles": "bundles" replaces the list.
    virtual void Update(const CKtvVariant& payload) = 0;
};

} // namespace ktvpokerlib
