#include "pokerlib/db/tables/lobby/CKtvPokerDBBonusShopBundlesTable.h"

#include <algorithm>

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;
using VariantVector = CKtvVariant::VariantVector;

namespace {

// A value that should be an array: any other kind counts as an empty one.
const VariantVector& ArrayOf(const CKtvVariant* pValue)
{
    return dbread::IsVector(pValue) ? pValue->AsVector() : CKtvVariant::ms_vecEmpty;
}

// Whether a text element equals one of the texts of the list; containers equal nothing.
bool Contains(const VariantVector& vecList, const CKtvVariant* pText)
{
    if (!dbread::IsScalar(pText))
        return false;
    const TKtvString<char> strText = pText->ToString();
    return std::any_of(vecList.begin(), vecList.end(), [&](const std::shared_ptr<CKtvVariant>& spItem) {
        return dbread::IsScalar(spItem.get()) && spItem->ToString() == strText;
    });
}

} // namespace

bool CKtvPokerDBBonusShopBundlesTable::HasRecords()
{
    Lock lock(m_mutex);
    return !m_vecBundles.empty();
}

bool CKtvPokerDBBonusShopBundlesTable::GetBundleById(uint32_t uId, CKtvVariant& out)
{
    Lock lock(m_mutex);
    for (const std::shared_ptr<const CKtvVariant>& spBundle : m_vecBundles) {
        const CKtvVariant* pId = dbread::Find(*spBundle, "bundleid");
        if (dbread::IsScalar(pId) && dbread::UInt(pId) == uId) {
            // A deep copy: the caller may change it without touching the stored bundle.
            out.CopyFrom(*spBundle);
            return true;
        }
    }
    return false;
}

bool CKtvPokerDBBonusShopBundlesTable::Passes(const CKtvVariant& bundle, const TKtvString<char>& strItemType,
                                              const CKtvVariant& filter)
{
    const CKtvVariant* pItems = dbread::Find(bundle, "items");
    const CKtvVariant* pFirst = pItems ? dbread::At(*pItems, 0) : nullptr;
    const CKtvVariant* pType = pFirst ? dbread::Find(*pFirst, "itemtype") : nullptr;
    if (!pType || (!strItemType.empty() && dbread::String(pType) != strItemType))
        return false;
    // A "filters" of another kind than a map counts as an empty one.
    const CKtvVariant* pFilters = dbread::Find(*pFirst, "filters");
    const CKtvVariant* pTags = dbread::IsMap(pFilters) ? dbread::Find(*pFilters, "tags") : nullptr;
    const CKtvVariant* pVariant = dbread::IsMap(pFilters) ? dbread::Find(*pFilters, "variant") : nullptr;
    if (const CKtvVariant* pAllowed = dbread::Find(filter, "tags")) {
        if (!pTags)
            return false;
        for (const std::shared_ptr<CKtvVariant>& spTag : ArrayOf(pTags)) {
            if (!Contains(ArrayOf(pAllowed), spTag.get()))
                return false;
        }
    }
    if (const CKtvVariant* pExclusive = dbread::Find(filter, "tagsExclusive")) {
        if (!pTags)
            return false;
        for (const std::shared_ptr<CKtvVariant>& spTag : ArrayOf(pTags)) {
            if (Contains(ArrayOf(pExclusive), spTag.get()))
                return false;
        }
    }
    if (const CKtvVariant* pVariants = dbread::Find(filter, "variants")) {
        if (!pVariant || !Contains(ArrayOf(pVariants), pVariant))
            return false;
    }
    if (const CKtvVariant* pExcluded = dbread::Find(filter, "variantsExcluded")) {
        if (!pVariant || Contains(ArrayOf(pExcluded), pVariant))
            return false;
    }
    return true;
}

bool CKtvPokerDBBonusShopBundlesTable::GetBundles(const TKtvString<char>& strItemType, const CKtvVariant& filter,
                                                  BundleList& out)
{
    TKtvString<char> strType = strItemType;
    if (strType.empty())
        strType = dbread::String(dbread::Find(filter, "itemtype"));
    Lock lock(m_mutex);
    for (const std::shared_ptr<const CKtvVariant>& spBundle : m_vecBundles) {
        if (Passes(*spBundle, strType, filter))
            out.push_back(spBundle);
    }
    return !out.empty();
}

void CKtvPokerDBBonusShopBundlesTable::Reset()
{
    BundleList vecOld;
    Lock lock(m_mutex);
    vecOld.swap(m_vecBundles);
}

void CKtvPokerDBBonusShopBundlesTable::Update(const CKtvVariant& payload)
{
    const CKtvVariant* pBundles = dbread::Find(payload, "bundles");
    if (!pBundles)
        return;
    BundleList vecBundles;
    for (const std::shared_ptr<CKtvVariant>& spBundle : ArrayOf(pBundles)) {
        if (spBundle)
            vecBundles.push_back(spBundle);
    }
    {
        Lock lock(m_mutex);
        m_vecBundles.swap(vecBundles);
    }
    CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_BONUS_SHOP_BUNDLES_UPDATED);
}

} // namespace ktvpokerlib
