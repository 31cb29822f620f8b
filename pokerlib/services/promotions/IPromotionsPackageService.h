#pragma once
// The active promotion package: its period as spanned by its items, its parameters, and each item's period and
// parameters. The returned values stay owned by the service; every answer is false without an active package.

#include <cstdint>

#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace ktvpokerlib {

class IPromotionsPackageService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "1625f8a6-1406-4501-8a57-0e8abc16abfc";
    // Broadcast with an empty payload: on a Monday's login while a package runs; after every start; a package
    // became active; the active package was removed; the items offered in the active package changed.
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_SPECIAL_CONDITION_MET = 109042;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_SERVICE_STARTED = 109043;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_ACTIVATED = 109044;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_DEACTIVATED = 109045;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_MESSAGE = 109046;

    ~IPromotionsPackageService() override = default;

    // The library's service operations; a view's stand-in needs none of them.
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return false; }
    void DestroyService() override {}
    bool StartService() override { return false; }
    bool StopService() override { return false; }

    // Whether a package is active; a service that answers only the package's contents has one while it lists items
    // or a period.
    virtual bool HasActivePackage()
    {
        uint64_t nStart = 0;
        uint64_t nEnd = 0;
        return GetActivePackageItemsCount() > 0 || GetActivePackagePeriodByItems(nStart, nEnd);
    }
    // Unix seconds: the active package's own period.
    virtual bool GetActivePackagePeriod(uint64_t& nStartOut, uint64_t& nEndOut)
    {
        return GetActivePackagePeriodByItems(nStartOut, nEndOut);
    }
    // Unix seconds: the earliest start and the latest end of the active package's items.
    virtual bool GetActivePackagePeriodByItems(uint64_t& nStartOut, uint64_t& nEndOut) = 0;
    virtual bool GetActivePackageParamValue(const TKtvString<char>& strKey, const CKtvVariant*& pValueOut) = 0;
    virtual int GetActivePackageItemsCount() = 0;
    // False when the item has no period.
    virtual bool GetActivePackageItemPeriod(int nIndex, uint64_t& nStartOut, uint64_t& nEndOut) = 0;
    virtual bool GetActivePackageItemParamValue(int nIndex, const TKtvString<char>& strKey,
                                                const CKtvVariant*& pValueOut) = 0;
    // The first available package is active now.
    virtual bool ActivatePackage() { return false; }
    // Removes the active (or first available) package, then with bActivateNext activates the next one.
    virtual void DeactivatePackage(bool /*bActivateNext*/) {}
    // Today is Monday, a package runs and the previous login was on another week day.
    virtual bool IsMeetSpecialConditionOnStart() { return false; }
};

} // namespace ktvpokerlib
