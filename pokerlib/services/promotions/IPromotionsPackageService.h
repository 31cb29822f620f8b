#pragma once
// The active promotion package: its period as spanned by its items, its parameters, and each item's period and
// parameters. The returned values stay owned by the service; every answer is false without an active package.

#include <cstdint>

#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace ktvpokerlib {

class IPromotionsPackageService {
public:
    static constexpr const char* IID = "1625f8a6-1406-4501-8a57-0e8abc16abfc";
    // Posted when the active package is deactivated.
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_DEACTIVATED = 109045;

    virtual ~IPromotionsPackageService() = default;

    // Whether a package is active; a service that answers only the package's contents has one while it lists items
    // or a period.
    virtual bool HasActivePackage()
    {
        uint64_t nStart = 0;
        uint64_t nEnd = 0;
        return GetActivePackageItemsCount() > 0 || GetActivePackagePeriodByItems(nStart, nEnd);
    }

    // Unix seconds.
    virtual bool GetActivePackagePeriodByItems(uint64_t& nStartOut, uint64_t& nEndOut) = 0;
    virtual bool GetActivePackageParamValue(const TKtvString<char>& strKey, const CKtvVariant*& pValueOut) = 0;
    virtual int GetActivePackageItemsCount() = 0;
    // False when the item has no period.
    virtual bool GetActivePackageItemPeriod(int nIndex, uint64_t& nStartOut, uint64_t& nEndOut) = 0;
    virtual bool GetActivePackageItemParamValue(int nIndex, const TKtvString<char>& strKey,
                                                const CKtvVariant*& pValueOut) = 0;
};

} // namespace ktvpokerlib
