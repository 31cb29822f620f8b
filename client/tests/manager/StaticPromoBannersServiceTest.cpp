// The bundle's banners service: one single-static banner for any category while started, none otherwise.

#include <gtest/gtest.h>

#include <vector>

#include "client/manager/CTalvekStaticPromoBannersService.h"

// Takes the service from stopped to started and back to stopped, and checks at each stage both the
// return value and what is left in the caller's vector.
TEST(StaticPromoBannersService, ListsItsStaticBannerOnlyWhileStarted)
{
    CTalvekStaticPromoBannersService service;
    // Two blank records go in so that the empty result proves a failed call clears the vector. In
    // the loop the same vector is reused, so a size of 1 shows it is replaced and not appended to.
    std::vector<ktvpokerlib::SKtvPokerPromoBannerRecord> vecRecords(2);
    EXPECT_FALSE(service.GetBannersList("", true, vecRecords));
    EXPECT_TRUE(vecRecords.empty());
    ASSERT_TRUE(service.StartService());
    for (const char* pszCategory : {"", "cash", "mtt"}) {
        for (bool bUncategorised : {true, false}) {
            ASSERT_TRUE(service.GetBannersList(pszCategory, bUncategorised, vecRecords)) << pszCategory;
            ASSERT_EQ(vecRecords.size(), 1u);
            EXPECT_EQ(vecRecords[0].nProviderType, ktvpokerlib::PROMO_BANNERS_PROVIDER_SINGLE_STATIC);
            EXPECT_EQ(vecRecords[0].strId, CTalvekStaticPromoBannersService::STATIC_BANNER_ID);
        }
    }
    ASSERT_TRUE(service.StopService());
    EXPECT_FALSE(service.GetBannersList("cash", true, vecRecords));
    EXPECT_TRUE(vecRecords.empty());
}
