/*
 * Answers the library's service lookups from plain public fields that a test fills in. While a
 * CScopedPackageServices lives, a query by interface id reaches one of the two fakes it was given,
 * and any other id is refused. Each call reads the fields afresh, so a test can change the
 * package, its records or the promotion items between calls. The scope holds bare pointers, so
 * both fakes must outlive it.
 */
#pragma once
// The package overlay's services for tests: a package service answering a package of plain records, a promotions
// helper knowing a few promotion items, and the scope that offers both (and nothing else) to the library.

#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/IPromotionsPackageService.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvclienttest::promo {

class CFakePackageService : public ktvpokerlib::IPromotionsPackageService {
public:
    struct SItem {
        uint64_t nStart = 0;
        uint64_t nEnd = 0;
        CKtvVariant params; // map: parameter name -> value
    };
    // The period is the one set on the package: it is not worked out from the records or compared
    // with the clock. bActive alone decides success, and on failure the outputs stay untouched.
    bool GetActivePackagePeriodByItems(uint64_t& nStartOut, uint64_t& nEndOut) override
    {
        if (!bActive)
            return false;
        nStartOut = nStart;
        nEndOut = nEnd;
        return true;
    }
    bool GetActivePackageParamValue(const TKtvString<char>& strKey, const CKtvVariant*& pValueOut) override
    {
        CKtvVariant* pValue = nullptr;
        // Parameters that are not a map count as a missing key, so the lookup runs only on a map.
        if (!bActive || params.GetType() != CKtvVariant::Type::MAP || !params.GetExistingValueRaw(strKey, pValue))
            return false;
        pValueOut = pValue;
        return true;
    }
    // A count set to 0 or more overrides the number of records. With 2 records and nItemsCount = 3
    // this returns 3, yet index 2 still fails in the period and parameter calls, because Item
    // checks the real size.
    int GetActivePackageItemsCount() override { return bActive ? nItemsCount >= 0 ? nItemsCount : static_cast<int>(vecItems.size()) : 0; }
    bool GetActivePackageItemPeriod(int nIndex, uint64_t& nStartOut, uint64_t& nEndOut) override
    {
        const SItem* pItem = Item(nIndex);
        if (!pItem)
            return false;
        nStartOut = pItem->nStart;
        nEndOut = pItem->nEnd;
        return true;
    }
    bool GetActivePackageItemParamValue(int nIndex, const TKtvString<char>& strKey, const CKtvVariant*& pValueOut) override
    {
        SItem* pItem = Item(nIndex);
        CKtvVariant* pValue = nullptr;
        if (!pItem || pItem->params.GetType() != CKtvVariant::Type::MAP || !pItem->params.GetExistingValueRaw(strKey, pValue))
            return false;
        pValueOut = pValue;
        return true;
    }

    bool bActive = true;
    uint64_t nStart = 0;
    uint64_t nEnd = 0;
    CKtvVariant params;
    std::vector<SItem> vecItems;
    // Below 0: the number of records.
    int nItemsCount = -1;

private:
    // Gives null for an inactive package too, so clearing bActive hides the records without
    // erasing them.
    SItem* Item(int nIndex)
    {
        if (!bActive || nIndex < 0 || static_cast<size_t>(nIndex) >= vecItems.size())
            return nullptr;
        return &vecItems[static_cast<size_t>(nIndex)];
    }
};

class CFakePromotionItem : public ktvpokertest::CStubPromotionProviderItem {
public:
    bool IsPromotionProviderItemActive(const ktvpokerlib::SPromotionServiceFilter*) override { return bActive; }
    bool IsJurisdictionMonetary() override { return bMonetary; }
    bool bActive = true;
    bool bMonetary = true;
};

class CFakePromotionsHelper : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return bMonetary; }
    // The map keeps ownership of the item returned. An inactive item is still found when
    // bOnlyActive is false.
    ktvpokerlib::IPromotionProviderItem* GetPromotionProviderItemById(const TKtvString<char>& strId, bool bOnlyActive) override
    {
        auto it = mapItems.find(strId.c_str());
        if (it == mapItems.end() || (bOnlyActive && !it->second->bActive))
            return nullptr;
        return it->second.get();
    }
    // One answer for every jurisdiction, set apart from each item's own bMonetary.
    bool bMonetary = true;
    std::map<std::string, std::shared_ptr<CFakePromotionItem>> mapItems;
};

class CScopedPackageServices {
public:
    CScopedPackageServices(CFakePackageService* pPackage, CFakePromotionsHelper* pHelper)
    {
        CKtvPokerLibApplicationFactory::SetServiceQuery([pPackage, pHelper](const char* pszIID, void** ppService) {
            // The cast comes before the store because the address passes through void*, which
            // loses the type: it must already point to the interface asked for.
            if (pPackage && std::strcmp(pszIID, ktvpokerlib::IPromotionsPackageService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IPromotionsPackageService*>(pPackage);
                return true;
            }
            if (pHelper && std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(pHelper);
                return true;
            }
            return false;
        });
    }
    ~CScopedPackageServices() { CKtvPokerLibApplicationFactory::Reset(); }
    // A copy's destructor would reset the factory while the first scope was still in use.
    CScopedPackageServices(const CScopedPackageServices&) = delete;
    CScopedPackageServices& operator=(const CScopedPackageServices&) = delete;
};

} // namespace ktvclienttest::promo
