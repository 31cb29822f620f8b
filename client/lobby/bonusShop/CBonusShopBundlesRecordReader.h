#pragma once
// Reads what every bundle page takes of a bundle record: the id (1 .. 2^32 - 1, else the bundle is left out), the
// price (64 bits, 0 when absent) and the first item with its value; kind-checked, so no record can abort.

#include "client/lobby/bonusShop/CBonusShopBundlesViewPage.h"

namespace bundlerecord {

// A whole number of any numeric or text kind, saturated to 64 bits; false for a missing or non-scalar value.
bool ReadWide(const CKtvVariant* pValue, int64_t& llOut);
// False when the bundle is left out: no usable "bundleid", no non-empty "items" array, or a first item that is not
// null and has no "value". pFirstItem is the first item, or null when it is null.
bool ReadCommon(const CKtvVariant& bundle, CBonusShopBundlesViewPage::__SBundleItemData__& item,
                const CKtvVariant*& pFirstItem);
// The first item's "filters" map, or null.
const CKtvVariant* Filters(const CKtvVariant* pFirstItem);

} // namespace bundlerecord
