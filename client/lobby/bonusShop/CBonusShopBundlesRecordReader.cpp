/*
 * Turns an untyped bundle record into the fields that the bundle pages share. ReadCommon drives
 * the work: it checks the id, takes the price and the first item's value through ReadWide, and
 * hands back the first item, from which Filters then fetches the filter map.
 */
#include "client/lobby/bonusShop/CBonusShopBundlesRecordReader.h"

#include <cstdint>

#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;

namespace bundlerecord {

bool ReadWide(const CKtvVariant* pValue, int64_t& llOut)
{
    // Booleans are refused, so a flag is not read as the number 0 or 1.
    if (!dbread::IsScalar(pValue) || pValue->GetType() == CKtvVariant::Type::BOOL)
        return false;
    if (pValue->GetType() == CKtvVariant::Type::UINT64) {
        const uint64_t u = pValue->AsUInt64();
        // Values above INT64_MAX are capped: a plain cast would turn 2^63 into a negative number.
        llOut = u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
        return true;
    }
    llOut = pValue->AsInt64();
    return true;
}

bool ReadCommon(const CKtvVariant& bundle, CBonusShopBundlesViewPage::__SBundleItemData__& item,
                const CKtvVariant*& pFirstItem)
{
    pFirstItem = nullptr;
    int64_t llId = 0;
    // An id that does not fit 32 bits would open another bundle once cut.
    if (!ReadWide(dbread::Find(bundle, "bundleid"), llId) || llId <= 0 || llId > static_cast<int64_t>(UINT32_MAX))
        return false;
    item.uBundleId = static_cast<uint32_t>(llId);
    item.llPrice = 0;
    // A failed read leaves llPrice as it was, hence the 0 set beforehand.
    ReadWide(dbread::Find(bundle, "price"), item.llPrice);
    const CKtvVariant* pItems = dbread::Find(bundle, "items");
    if (dbread::VectorSize(pItems) == 0)
        return false;
    const CKtvVariant* pFirst = dbread::At(*pItems, 0);
    // A null first item still yields a bundle, with value 0 and pFirstItem left null.
    if (!pFirst || pFirst->GetType() == CKtvVariant::Type::NONE) {
        item.llValue = 0;
        return true;
    }
    const CKtvVariant* pValue = dbread::Find(*pFirst, "value");
    if (!pValue)
        return false;
    item.llValue = 0;
    ReadWide(pValue, item.llValue);
    pFirstItem = pFirst;
    return true;
}

const CKtvVariant* Filters(const CKtvVariant* pFirstItem)
{
    const CKtvVariant* pFilters = pFirstItem ? dbread::Find(*pFirstItem, "filters") : nullptr;
    return dbread::IsMap(pFilters) ? pFilters : nullptr;
}

} // namespace bundlerecord
