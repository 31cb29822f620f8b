// Fuzzes the banner server's answer. The first line is "<UTC seconds> <jurisdiction>", the rest the answer body:
// {"banners": [objects with dates as numbers, texts or nulls, hours and week days of any value, "included",
// "excluded", "banner_name", "game_type", "position"]}. The answer is handled, the live set taken at the time and
// the list asked for a few categories.
// Checks: no abort or UB; every listed banner reads back as a valid record that is live at that time for that
// jurisdiction and belongs to the category asked for; each list is in ascending position.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderPokerBODefinedBanners.h"
#include "pokerlib/tests/services/jurisdiction/support/CScriptedHttpPool.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

using ktvpokerlib::CKtvPokerPromoBannersProviderPokerBODefinedBanners;
using ktvpokerlib::SKtvPokerPromoBannerRecord;

constexpr CFuzzCheck kCheck("fuzz_pokerlib_promo_banners");
constexpr size_t kMaxInput = 64 * 1024;

ktvpokertest::CScriptedHttpPool g_pool;

CKtvVariant ProviderConfig()
{
    CKtvVariant config, excluded;
    config.AddToMap("id", "pokerBODefined");
    excluded.AddToVector("casino");
    config.AddToMap("excludeCategoriesFromAll", excluded);
    return config;
}

void CheckList(const std::vector<SKtvPokerPromoBannerRecord>& vecList, int64_t llNow,
               const TKtvString<char>& strJurisdiction, const TKtvString<char>& strCategory, bool bUncategorised)
{
    using CProvider = CKtvPokerPromoBannersProviderPokerBODefinedBanners;
    for (size_t i = 0; i < vecList.size(); ++i) {
        CProvider::__SBannerRecord__ banner;
        kCheck(CProvider::ParseBannerRecord(vecList[i].varData, banner), "a listed banner is a valid record");
        kCheck(CProvider::IsBannerLive(banner, llNow, strJurisdiction), "a listed banner is live");
        kCheck(vecList[i].strId == banner.strBannerName, "the id is the banner name");
        if (strCategory.empty())
            kCheck(banner.strGameType != "casino", "an excluded category stays out of the full list");
        else
            kCheck(banner.strGameType.empty() ? bUncategorised : banner.strGameType == strCategory,
                  "a banner belongs to the category asked for");
        kCheck(i == 0 || vecList[i - 1].nSecondaryOrder <= vecList[i].nSecondaryOrder, "ascending position");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > kMaxInput)
        return 0;
    const std::string strInput(reinterpret_cast<const char*>(pData), nSize);
    const size_t nLine = strInput.find('\n');
    const std::string strHead = nLine == std::string::npos ? strInput : strInput.substr(0, nLine);
    const std::string strBody = nLine == std::string::npos ? std::string() : strInput.substr(nLine + 1);
    const size_t nSpace = strHead.find(' ');
    // A frozen clock at 0 would run again: the times start at 1.
    const int64_t llNow = std::max<int64_t>(1, std::strtoll(strHead.c_str(), nullptr, 10));
    const TKtvString<char> strJurisdiction = nSpace == std::string::npos ? "" : strHead.substr(nSpace + 1).c_str();

    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
        if (std::string(pszIID) != ktvpokerlib::IHttpListenerPoolService::IID)
            return false;
        *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&g_pool);
        return true;
    });
    CKtvPokerPromoBannersProviderPokerBODefinedBanners provider;
    kCheck(provider.Initialize(ProviderConfig()), "the provider initialises");
    provider.SetJurisdiction(strJurisdiction);
    provider.StoreResponseBody(TKtvString<char>(strBody.data(), strBody.size()));
    provider.HandleIncomingServerList();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(llNow);
    provider.PrepareActiveBannersListSnapshot();
    for (const char* pszCategory : {"", "poker", "casino", "zentrix"}) {
        for (bool bUncategorised : {false, true}) {
            std::vector<SKtvPokerPromoBannerRecord> vecList;
            kCheck(provider.GetBannersList(pszCategory, bUncategorised, vecList) == !vecList.empty(),
                  "the result says whether the list is empty");
            CheckList(vecList, ktvpokerlib::CDateTimeUtil::GetTimestamp(), strJurisdiction, pszCategory,
                      bUncategorised);
        }
    }
    ktvpokerlib::CDateTimeUtil::Reset();
    CKtvPokerLibApplicationFactory::Reset();
    return 0;
}
