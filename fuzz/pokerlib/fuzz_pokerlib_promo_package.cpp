// Fuzzes the downloaded client configuration's "promoPackageService" block, merged by position with a fixed local
// block of three packages. The first line is "<UTC seconds> <jurisdiction> <country>", the rest the block's JSON
// (packages and items of any shape: times of any kind, flags, jurisdiction and country lists).
// Checks: no abort or UB; accepted packages are in ascending start and never meet (closed periods); every item
// lies inside its package with a start before its end; the active package's items read back inside it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/packagesvc/CPromotionsPackageService.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

using ktvpokerlib::CPromotionsPackageService;

constexpr CFuzzCheck kCheck("fuzz_pokerlib_promo_package");
constexpr size_t kMaxInput = 64 * 1024;

// Three packages around 2027-01-15 (the seeds' clocks lie before, inside and after them).
constexpr const char* kLocalBlock = R"({"promoPackageService": {"packages": [
    {"start": 1800000000, "end": 1800086400, "title": "first", "items": [
        {"promotionId": "wheel"}, {"start": 1800003600, "end": 1800007200, "promotionId": "slot"}]},
    {"start": 1800100000, "end": 1800200000, "jurisdictions": ["SE"], "items": [{"end": 1800150000}, {}]},
    {"start": 1800300000, "end": 1800400000, "monetaryOnly": true, "items": [{"countries": ["se"]}]}]}})";

void CheckConfigured(CPromotionsPackageService& service)
{
    const auto vecPackages = service.GetConfiguredPackages();
    for (size_t i = 0; i < vecPackages.size(); ++i) {
        const auto& package = vecPackages[i];
        kCheck(package.ullStart != 0 && package.ullStart < package.ullEnd, "a package has a period");
        kCheck(!package.vecItems.empty(), "a package has items");
        if (i > 0)
            kCheck(vecPackages[i - 1].ullStart < package.ullStart, "ascending start");
        for (size_t j = 0; j < i; ++j)
            kCheck(package.ullStart > vecPackages[j].ullEnd || package.ullEnd < vecPackages[j].ullStart,
                  "accepted packages never meet");
        for (const auto& item : package.vecItems)
            kCheck(item.ullStart >= package.ullStart && item.ullEnd <= package.ullEnd && item.ullStart < item.ullEnd,
                  "an item lies inside its package");
    }
}

void CheckActive(CPromotionsPackageService& service)
{
    uint64_t ullStart = 0, ullEnd = 0;
    if (!service.GetActivePackagePeriod(ullStart, ullEnd)) {
        kCheck(service.GetActivePackageItemsCount() == 0, "no items without an active package");
        return;
    }
    for (int i = 0; i < service.GetActivePackageItemsCount(); ++i) {
        uint64_t ullItemStart = 0, ullItemEnd = 0;
        kCheck(service.GetActivePackageItemPeriod(i, ullItemStart, ullItemEnd), "an item in range answers");
        kCheck(ullItemStart >= ullStart && ullItemEnd <= ullEnd, "an active item lies inside its package");
    }
    uint64_t ullOut = 7;
    kCheck(!service.GetActivePackageItemPeriod(service.GetActivePackageItemsCount(), ullOut, ullOut) && ullOut == 7,
          "an index past the items answers nothing");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > kMaxInput)
        return 0;
    const std::string strInput(reinterpret_cast<const char*>(pData), nSize);
    const size_t nLine = strInput.find('\n');
    std::istringstream head(nLine == std::string::npos ? strInput : strInput.substr(0, nLine));
    long long llNow = 0;
    std::string strJurisdiction, strCountry;
    head >> llNow >> strJurisdiction >> strCountry;
    // A frozen clock at 0 would run again: the times start at 1.
    llNow = std::clamp<long long>(llNow, 1, 4'000'000'000LL);
    ktvpokerlib::CDateTimeUtil::SetFixedTime(llNow);

    auto spDatabase = std::make_shared<ktvpokertest::CFakeHelpersDatabase>();
    spDatabase->m_token.m_strJurisdiction = strJurisdiction.c_str();
    spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
    CKtvVariant varOverride;
    if (nLine != std::string::npos)
        ktvpokerlib::dbread::ParseJsonText(strInput.substr(nLine + 1).c_str(), varOverride);
    spDatabase->m_config.m_values.AddToMap("promoPackageService", varOverride);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);

    CKtvVariant varLocal;
    ktvpokerlib::dbread::ParseJsonText(kLocalBlock, varLocal);
    {
        CPromotionsPackageService service;
        kCheck(service.InitializeService(varLocal), "initialisation always succeeds");
        CheckConfigured(service);
        kCheck(service.StartService() || !service.IsInitialised(), "an initialised service starts");
        CheckActive(service);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(llNow + 86'400);
        service.DeactivatePackage(true);
        CheckActive(service);
        service.DestroyService();
    }
    ktvpokerlib::CDateTimeUtil::Reset();
    CKtvPokerLibApplicationFactory::Reset();
    return 0;
}
