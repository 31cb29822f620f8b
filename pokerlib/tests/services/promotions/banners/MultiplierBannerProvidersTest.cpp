// The two multiplier-format promotion banners against scripted promotion items: the token check of the launch
// banner, what makes either active, the categories that list them, and 109018 only on a real change of activity
// (also right after the start, which counts as inactive).

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/promotions/IKtvPokerPromoBannersService.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrix21.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderZentrix21Promo.h"
#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderZentrixPromo.h"
#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CPromotionsTestDatabase.h"

namespace ktvpokertest {
namespace {

using namespace ktvpokerlib;

// Adds an application configuration table to the promotions test database, so that a test can set
// the configuration keys the banners read.
class CMultiplierBannerDatabase : public CPromotionsTestDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Only this table is answered here and the rest goes to the base. The pointer handed out
        // refers to a member, so it is valid as long as the database lives.
        if (std::strcmp(pszIID, IKtvCommonDBAppConfigTable::IID) == 0) {
            *ppTable = static_cast<IKtvCommonDBAppConfigTable*>(&m_config);
            return true;
        }
        return CPromotionsTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    CFakeAppConfigTable m_config;
};

// The launch promotion as two switches: whether it runs and whether it has entries. The banners'
// activity depends on these; the other answers are neutral values.
class CScriptedLaunchItem : public IPromotionProviderItemZentrixPromo {
public:
    bool IsPromotionProviderItemActive(const SPromotionServiceFilter*) override { return bActive; }
    bool IsTimeBased() override { return false; }
    DataPtr GetActiveJPGameData() override { return {}; }
    DataPtr GetNextAvailableTimeBasedJPGameData() override { return {}; }
    uint64_t GetNextRoundStartsTime() override { return 0; }
    int GetActiveJPGameId() override { return 0; }
    bool HasJPEntriesData() override { return bEntries; }
    bool IsZentrixGameAvailableForPromo(uint32_t) override { return true; }
    bool bActive = true;
    bool bEntries = true;
};

// The multiplier-21 item with its generic face.
class CScripted21Item : public IPromotionProviderItem, public IPromotionProviderItemZentrix21 {
public:
    // The object has two polymorphic bases at different addresses. Each branch casts to the
    // requested one before the pointer loses its type in the void pointer; storing "this" directly
    // would hand out a wrong address for at least one of them.
    bool QueryInterface(const char* pszIID, void** ppOut) override
    {
        if (std::strcmp(pszIID, IPromotionProviderItemZentrix21::IID) == 0)
            *ppOut = static_cast<IPromotionProviderItemZentrix21*>(this);
        else if (std::strcmp(pszIID, libzarn::ILibZarneloUnknown::IID) == 0)
            *ppOut = static_cast<IPromotionProviderItem*>(this);
        else
            return false;
        return true;
    }
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool IsPromotionProviderItemActive(const SPromotionServiceFilter*) override { return bActive; }
    bool IsJurisdictionMonetary() override { return true; }
    int32_t GetPromotionProviderItemPriority() override { return 0; }
    uint64_t GetPromotionProviderItemExpireDate() override { return 0; }
    bool GetPromotionProviderItemId(TKtvString<char>&) override { return false; }
    bool GetPromotionProviderItemNativeId(TKtvString<char>&) override { return false; }
    bool GetPromotionProviderItemIconId(TKtvString<char>&) override { return false; }
    bool GetPromotionProviderItemTitle(TKtvString<char>&) override { return false; }
    int64_t GetPromotionProviderItemProgressData() override { return 0; }
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return nullptr; }
    bool IsPromotionProviderItemActivedDynamically() override { return false; }
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool) override { return false; }
    bool ActivatePromotionByUser(const TKtvString<char>&) override { return false; }
    std::vector<int> GetRecentMultipers() override { return {}; }
    bool IsActiveCollectingTokens() override { return bCollecting; }
    bool IsEligibleGame(uint32_t) override { return true; }
    // The banner needs the item to be collecting tokens: a test turns bCollecting off while
    // bActive stays true and expects the banner to go inactive.
    bool bActive = true;
    bool bCollecting = true;
};

// The items it holds (none until set) and the opt-in statuses by promotion id.
class CMultiplierPromotions : public IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
    // An id without an entry has status 0, which leaves the banner open to the player, so most
    // tests set nothing.
    int GetPromotionDynamicActivationStatus(const TKtvString<char>& strKey) override
    {
        auto it = mapStatus.find(std::string(strKey.c_str()));
        return it == mapStatus.end() ? 0 : it->second;
    }
    // A null pointer means that the promotion does not exist and the query fails. The items are
    // borrowed from the fixture and may be set or cleared during a test to make a promotion appear
    // or vanish.
    bool QueryProviderItem(const char* pszIID, bool, void** ppItem) override
    {
        if (pLaunch && std::strcmp(pszIID, IPromotionProviderItemZentrixPromo::IID) == 0) {
            *ppItem = static_cast<IPromotionProviderItemZentrixPromo*>(pLaunch);
            return true;
        }
        if (p21 && std::strcmp(pszIID, IPromotionProviderItemZentrix21::IID) == 0) {
            *ppItem = static_cast<IPromotionProviderItemZentrix21*>(p21);
            return true;
        }
        return false;
    }
    std::map<std::string, int> mapStatus;
    CScriptedLaunchItem* pLaunch = nullptr;
    CScripted21Item* p21 = nullptr;
};

class MultiplierBannerProvidersTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // One key is true and one is false, and names such as "absent" are missing altogether: the
        // three states the launch banner's token check has to tell apart.
        m_spDb->SetToken(R"({"zentrixBanner": true, "offBanner": false})");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<IPromotionsHelperService*>(&m_promotions);
            return true;
        });
        // Only the launch item exists from the beginning. The multiplier-21 item stays unset until
        // a test needs it, because its late arrival is itself a case.
        m_promotions.pLaunch = &m_launch;
        m_witness.Collect();
    }
    void TearDown() override
    {
        m_witness.Collect();
        // The installed query holds this fixture's address, so it is removed before the fixture is
        // destroyed.
        CKtvPokerLibApplicationFactory::Reset();
    }
    // The extra text is appended inside the still open object, so it has to begin with a comma. It
    // replaces the default token key instead of adding to it: a caller with other extras must
    // repeat the key, or the banner will not start.
    static CKtvVariant LaunchConfig(const std::string& strExtra = R"(,"tokenKeyEnabled":"zentrixBanner")")
    {
        return Json((R"({"id":"zentrixPromo","promotionProviderId":"zentrixpromo")" + strExtra + "}").c_str());
    }
    static CKtvVariant Config21(const std::string& strExtra = "")
    {
        return Json((R"({"id":"zentrix21","promotionProviderId":"zentrix21")" + strExtra + "}").c_str());
    }
    // Counting also empties the witness, so each call reports the announcements since the previous
    // one, and a second call with nothing in between gives 0.
    int Updates()
    {
        int n = 0;
        for (const auto& message : m_witness.Collect())
            n += message.id == IKtvPokerPromoBannersService::ZRM_KTVPOKERLIB_PROMO_BANNERS_LIST_UPDATED ? 1 : 0;
        return n;
    }
    // The return value is ignored, since an inactive banner simply leaves the list empty.
    static std::vector<SKtvPokerPromoBannerRecord> List(IKtvPokerPromoBannersProvider& provider,
                                                        const char* pszCategory, bool bUncategorised)
    {
        std::vector<SKtvPokerPromoBannerRecord> vec;
        provider.GetBannersList(pszCategory, bUncategorised, vec);
        return vec;
    }

    std::shared_ptr<CMultiplierBannerDatabase> m_spDb = std::make_shared<CMultiplierBannerDatabase>();
    CMultiplierPromotions m_promotions;
    CScriptedLaunchItem m_launch;
    CScripted21Item m_item21;
    CBroadcastWitness m_witness;
};

TEST_F(MultiplierBannerProvidersTest, TheLaunchBannerStartsOnlyWhenItsTokenKeyIsTrue)
{
    struct SCase {
        const char* pszName;
        std::string strExtra;
        bool bStarts;
    };
    // Only a key that is present and true lets the banner start. A configuration without any key
    // counts as a refusal and not as "no check needed".
    const SCase aCases[] = {
        {"key true", R"(,"tokenKeyEnabled":"zentrixBanner")", true},
        {"key false", R"(,"tokenKeyEnabled":"offBanner")", false},
        {"key not in the token", R"(,"tokenKeyEnabled":"absent")", false},
        {"no key configured", "", false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CKtvPokerPromoBannersProviderZentrixPromo provider;
        // Initialize accepts all four configurations; the token is consulted at the start, which
        // is where the refused rows fail.
        ASSERT_TRUE(provider.Initialize(LaunchConfig(c.strExtra)));
        EXPECT_EQ(provider.Start(), c.bStarts);
        EXPECT_EQ(provider.IsActive(), c.bStarts);
        const auto vec = List(provider, "", false);
        // The size is asserted because the lines below read element 0.
        ASSERT_EQ(vec.size(), c.bStarts ? 1u : 0u);
        if (c.bStarts) {
            // The listed id is the configured id with two underscores in front. Priority 10 and
            // secondary order 1 apply although the configuration names neither.
            EXPECT_EQ(vec[0].strId, "__zentrixPromo");
            EXPECT_EQ(vec[0].nProviderType, PROMO_BANNERS_PROVIDER_ZENTRIX_PROMO);
            EXPECT_EQ(vec[0].nPriority, 10);
            EXPECT_EQ(vec[0].nSecondaryOrder, 1);
        }
    }
}

TEST_F(MultiplierBannerProvidersTest, ActiveOnlyWhileThePromotionRunsWithEntriesAndIsOpenToThePlayer)
{
    struct SCase {
        const char* pszName;
        bool bItemActive;
        bool bEntries;
        const char* pszEntriesRequired;
        int nStatus;
        bool bActive;
    };
    // Running, with entries and status 0 are all needed; each of the other rows breaks one of
    // them. The entries can be waived by the configuration, as the fourth row does with
    // activeStatusValidWhenEntriesExist set to false. Status 1 blocks as well as 2: a player who
    // may still opt in does not see the banner yet.
    const SCase aCases[] = {
        {"running with entries", true, true, "", 0, true},
        {"not running", false, true, "", 0, false},
        {"no entries", true, false, "", 0, false},
        {"no entries needed", true, false, R"(,"activeStatusValidWhenEntriesExist":false)", 0, true},
        {"the player may opt in", true, true, "", 1, false},
        {"opted out", true, true, "", 2, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_launch.bActive = c.bItemActive;
        m_launch.bEntries = c.bEntries;
        // The status is looked up by the promotion id "zentrixpromo" in lower case and not by the
        // banner's own id "zentrixPromo". The two differ only in one letter's case, and the wrong
        // one would find no entry and read as status 0.
        m_promotions.mapStatus = {{"zentrixpromo", c.nStatus}};
        CKtvPokerPromoBannersProviderZentrixPromo provider;
        ASSERT_TRUE(provider.Initialize(LaunchConfig(std::string(R"(,"tokenKeyEnabled":"zentrixBanner")") +
                                                     c.pszEntriesRequired)));
        // The start succeeds in each row, also where the banner is inactive: the token decides on
        // starting, and the promotion's state only on being active.
        ASSERT_TRUE(provider.Start());
        EXPECT_EQ(provider.IsActive(), c.bActive);
    }
}

TEST_F(MultiplierBannerProvidersTest, ActivityChangesAreAnnouncedOnceAndOnlyForTheOwnPromotion)
{
    CKtvPokerPromoBannersProviderZentrixPromo provider;
    ASSERT_TRUE(provider.Initialize(LaunchConfig()));
    ASSERT_TRUE(provider.Start());
    // The banner is active as soon as it has started, but the state used to detect changes still
    // says inactive. That is why the first own status message below announces an update although
    // nothing about the promotion has changed.
    ASSERT_TRUE(provider.IsActive());
    EXPECT_EQ(Updates(), 0) << "the start announces nothing";
    CKtvVariant other;
    // The payload's id names the promotion concerned. One that is not the banner's own is ignored
    // before any comparison, so it does not use up the pending first announcement.
    other.AddToMap("id", "zentboost");
    provider.OnMessage(nullptr, ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED, other);
    EXPECT_EQ(Updates(), 0) << "another promotion's status";
    CKtvVariant own;
    own.AddToMap("id", "zentrixpromo");
    // The banner reacts but returns -1, so other receivers may have the message too.
    EXPECT_EQ(provider.OnMessage(nullptr, ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED, own), -1);
    EXPECT_EQ(Updates(), 1) << "right after the start the banner counted as inactive";
    provider.OnMessage(nullptr, ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED, own);
    EXPECT_EQ(Updates(), 0) << "no change";
    // Status 3 makes the banner inactive as well. The activation message carries no id, so the
    // banner looks up its own status, finds the change and announces it once.
    m_promotions.mapStatus = {{"zentrixpromo", 3}};
    provider.OnMessage(nullptr, ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED, CKtvVariant());
    EXPECT_EQ(Updates(), 1);
    EXPECT_TRUE(List(provider, "", false).empty());
}

TEST_F(MultiplierBannerProvidersTest, CategoriesThatListTheBanners)
{
    struct SCase {
        const char* pszCategory;
        bool bUncategorised;
        bool bAllowedKey; // the app configuration's "bannersElsewhere"
        bool bLaunchListed;
        bool b21Listed;
    };
    // Both banners are listed without a category and under "zentrix"; "dashboard" lists only the
    // multiplier-21 one. Any other category, here "cash", needs two permissions together: the
    // caller's flag for uncategorised banners and the configuration key. With the flag but a false
    // key neither banner is listed.
    const SCase aCases[] = {
        {"", false, true, true, true},          {"zentrix", false, true, true, true},
        {"dashboard", false, true, false, true}, {"cash", false, true, false, false},
        {"cash", true, true, true, true},        {"cash", true, false, false, false},
    };
    m_item21.bActive = true;
    // The item has to be there before the start, where the multiplier-21 banner looks for it; no
    // update message follows in this test.
    m_promotions.p21 = &m_item21;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::string(c.pszCategory) + (c.bUncategorised ? " +flag" : "") + (c.bAllowedKey ? "" : " -key"));
        // The map is replaced and the key set before the providers are created, so each row runs
        // with its own value.
        m_spDb->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        m_spDb->m_config.m_values.AddToMap("bannersElsewhere", c.bAllowedKey);
        const std::string strKey = R"(,"configKeyAllowedInOtherGameTypes":"bannersElsewhere")";
        CKtvPokerPromoBannersProviderZentrixPromo launch;
        // The token key is given again because the extra text replaces the default one.
        ASSERT_TRUE(launch.Initialize(LaunchConfig(R"(,"tokenKeyEnabled":"zentrixBanner")" + strKey)));
        ASSERT_TRUE(launch.Start());
        CKtvPokerPromoBannersProviderZentrix21Promo zentrix21;
        ASSERT_TRUE(zentrix21.Initialize(Config21(strKey)));
        ASSERT_TRUE(zentrix21.Start());
        EXPECT_EQ(List(launch, c.pszCategory, c.bUncategorised).size(), c.bLaunchListed ? 1u : 0u);
        EXPECT_EQ(List(zentrix21, c.pszCategory, c.bUncategorised).size(), c.b21Listed ? 1u : 0u);
    }
}

TEST_F(MultiplierBannerProvidersTest, TheMultiplier21BannerFindsItsItemOnALaterUpdate)
{
    CKtvPokerPromoBannersProviderZentrix21Promo provider;
    ASSERT_TRUE(provider.Initialize(Config21()));
    // Unlike the launch banner without its token key, this one starts even when it cannot work
    // yet, so that a later update message can still bring it to life.
    EXPECT_TRUE(provider.Start()) << "started without its item";
    EXPECT_FALSE(provider.IsActive());
    // The search for the item is repeated on this message and fails again. Inactive before and
    // after means no announcement.
    provider.OnMessage(nullptr, ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED, CKtvVariant());
    EXPECT_EQ(Updates(), 0);
    m_promotions.p21 = &m_item21;
    // Now the search succeeds, and the change from inactive to active is announced once.
    provider.OnMessage(nullptr, ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED, CKtvVariant());
    EXPECT_TRUE(provider.IsActive());
    EXPECT_EQ(Updates(), 1);
    const auto vec = List(provider, "dashboard", false);
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].strId, "__zentrix21");
    EXPECT_EQ(vec[0].nProviderType, PROMO_BANNERS_PROVIDER_ZENTRIX21);
    // The item itself still reports active; the end of collecting is enough to turn the banner
    // off, and this change is announced too.
    m_item21.bCollecting = false;
    provider.OnMessage(nullptr, ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED, CKtvVariant());
    EXPECT_FALSE(provider.IsActive()) << "no longer collecting tokens";
    EXPECT_EQ(Updates(), 1);
    EXPECT_TRUE(provider.Stop());
    EXPECT_FALSE(provider.IsActive());
}

TEST_F(MultiplierBannerProvidersTest, TheServiceCreatesThemOnlyWhenTheirPromotionCanBeFound)
{
    CKtvPokerPromoBannersService service;
    // The test owns the provider that CreateProvider returns, so the result goes straight into a
    // unique pointer.
    std::unique_ptr<IKtvPokerPromoBannersProvider> spLaunch(service.CreateProvider("zentrixPromo", LaunchConfig()));
    ASSERT_TRUE(spLaunch);
    EXPECT_EQ(spLaunch->GetProviderType(), PROMO_BANNERS_PROVIDER_ZENTRIX_PROMO);
    // No multiplier-21 item is set in this test, yet the banner is created, while the launch
    // banner below is refused when its item is missing.
    std::unique_ptr<IKtvPokerPromoBannersProvider> sp21(service.CreateProvider("zentrix21", Config21()));
    ASSERT_TRUE(sp21) << "the multiplier-21 item is looked for only at the start";
    EXPECT_EQ(sp21->GetProviderType(), PROMO_BANNERS_PROVIDER_ZENTRIX21);
    EXPECT_FALSE(service.CreateProvider("zentrixPromo", Json(R"({"id":"zentrixPromo"})")))
        << "no promotion id";
    // Apart from "enabled" this is the configuration that was accepted above, so the switch alone
    // is what prevents the creation.
    EXPECT_FALSE(service.CreateProvider("zentrix21", Json(R"({"id":"zentrix21","promotionProviderId":"zentrix21",
                                                               "enabled":false})")));
    // The same configuration gave a provider at the top of this test; the missing item is the only
    // difference, so the launch promotion is looked for when the banner is created.
    m_promotions.pLaunch = nullptr;
    EXPECT_FALSE(service.CreateProvider("zentrixPromo", LaunchConfig())) << "no launch promotion item";
}

} // namespace
} // namespace ktvpokertest
