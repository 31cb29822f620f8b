// The back-office banners provider: what Initialize needs, the request's query, the listing by category after an
// answer, the live set's change detection and the global opt-in status blocking and renewing the list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderPokerBODefinedBanners.h"
#include "pokerlib/tests/services/jurisdiction/support/CScriptedHttpPool.h"
#include "pokerlib/tests/services/promotions/banners/support/BannerRecordIds.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/KtvMsg.h"

using namespace ktvpokerlib;
using ktvpokertest::BANNER_HOUR;
using ktvpokertest::BANNER_SUNDAY;
using ktvpokertest::BannerJson;
using CProvider = CKtvPokerPromoBannersProviderPokerBODefinedBanners;

namespace {

// Token data answering its strings and booleans from the token parameters.
class CBannerTokenData : public ktvpokertest::CJurisdictionTokenData {
public:
    // A parameter the token lacks gives an empty string.
    TKtvString<char> GetString(const TKtvString<char>& strName) override
    {
        CKtvVariant value;
        return GetParameter(strName, value) ? value.ToString() : TKtvString<char>();
    }
    // A parameter the token lacks counts as false.
    bool GetBoolean(const TKtvString<char>& strName) override
    {
        CKtvVariant value;
        return GetParameter(strName, value) && value.AsBool();
    }
};

// A listener that keeps the address and query of each GET and starts no transfer.
class CRecordingListener : public ktvpokertest::CScriptedListener {
public:
    // The parameters are packed by the same helper the query test uses, so the recorded text shows
    // the encoded query. Without parameters the address still ends in a question mark. True tells
    // the provider that the request has started; the answer comes later from the test through
    // StoreResponseBody.
    bool HttpGet(TKtvString<char> const& strUrl, CKtvParameterSet const* pParams,
                 std::vector<TKtvString<char>> const*) override
    {
        TKtvString<char> strQuery;
        if (pParams)
            ktvmsg::Pack(*pParams, strQuery);
        vecRequests.push_back(strUrl + "?" + strQuery);
        return true;
    }
    std::vector<TKtvString<char>> vecRequests;
};

// Supplies the opt-in status the provider asks for; the rest are fixed answers that satisfy the
// interface.
class CStatusPromotionsService : public IPromotionsHelperService {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    // The same status goes out for whatever promotion id is asked, so a test steers the provider
    // by setting nStatus before it sends the change message.
    int GetPromotionDynamicActivationStatus(const TKtvString<char>&) override { return nStatus; }
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
    int nStatus = 0;
};

class BODefinedBannersProvider : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        m_spDatabase->m_config.m_values.AddToMap("bannerserver", "http://127.0.0.1:9/banners");
        m_pool.m_spListener = m_spListener;
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The ids are compared as text and not as pointers. The lambda holds the fixture's address
        // and reads m_bPoolPresent at each query, so a test can take the listener pool away
        // without installing a new query.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::string(pszIID) == IHttpListenerPoolService::IID && m_bPoolPresent)
                *ppService = static_cast<IHttpListenerPoolService*>(&m_pool);
            else if (std::string(pszIID) == IPromotionsHelperService::IID)
                *ppService = static_cast<IPromotionsHelperService*>(&m_promotions);
            else
                return false;
            return true;
        });
    }
    void TearDown() override
    {
        // The factory's query still points into this fixture and the fixed clock is shared by the
        // whole process. Both must go before the next test, which would otherwise call into a
        // destroyed object or run at this test's time.
        CKtvPokerLibApplicationFactory::Reset();
        CDateTimeUtil::Reset();
    }

    std::shared_ptr<ktvpokertest::CFakeHelpersDatabase> m_spDatabase =
        std::make_shared<ktvpokertest::CFakeHelpersDatabase>();
    std::shared_ptr<CRecordingListener> m_spListener = std::make_shared<CRecordingListener>();
    ktvpokertest::CScriptedHttpPool m_pool;
    CStatusPromotionsService m_promotions;
    bool m_bPoolPresent = true;
};

} // namespace

TEST_F(BODefinedBannersProvider, InitializeNeedsAnAddressAndTheListenerPool)
{
    struct SCase {
        const char* pszName;
        const char* pszConfig;
        const char* pszAddress;
        bool bPool;
        bool bCreated;
    };
    const SCase cases[] = {
        {"default key", R"({"id":"pokerBODefined"})", "http://a.b/c", true, true},
        {"address of 9 characters", R"({"id":"pokerBODefined"})", "http://ab", true, false},
        {"address of 10 characters", R"({"id":"pokerBODefined"})", "http://abc", true, true},
        {"own key present", R"({"id":"pokerBODefined","configKeyUrl":"otherserver"})", nullptr, true, true},
        {"own key missing", R"({"id":"pokerBODefined","configKeyUrl":"missing"})", nullptr, true, false},
        {"empty key", R"({"id":"pokerBODefined","configKeyUrl":""})", nullptr, true, false},
        {"no listener pool", R"({"id":"pokerBODefined"})", "http://a.b/c", false, false},
        {"disabled", R"({"id":"pokerBODefined","enabled":false})", "http://a.b/c", true, false},
        {"no id", R"({"priority":3})", "http://a.b/c", true, false},
    };
    for (const SCase& c : cases) {
        // The map is rebuilt for each row; otherwise the "bannerserver" entry of an earlier row
        // would still be there for the rows that are meant to run without it.
        m_spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        m_spDatabase->m_config.m_values.AddToMap("otherserver", "https://banners.example/list");
        if (c.pszAddress)
            m_spDatabase->m_config.m_values.AddToMap("bannerserver", c.pszAddress);
        m_bPoolPresent = c.bPool;
        // A new provider for each row, so that no address or listener from a row that succeeded
        // can carry over.
        CProvider provider;
        EXPECT_EQ(provider.Initialize(BannerJson(c.pszConfig)), c.bCreated) << c.pszName;
    }
}

TEST(BODefinedBannersRequest, QueryHoldsTheFixedParametersEncodedAndTheExtras)
{
    CBannerTokenData token;
    token.SetTokenJson(R"({"newplayer":true,"locale":"fr_FR"})");
    // The extras try to override the locale and hold a space, an ampersand and an equals sign,
    // which would break the query if they were not encoded. The number and the boolean check that
    // values other than strings are written too.
    const CKtvVariant extras = BannerJson(R"({"locale":"xx","campaign":"a b&c=d","count":3,"flag":true})");
    struct SCase {
        IKtvPokerTokenData* pToken;
        const char* pszPartner;
        int nOSType;
        const CKtvVariant* pExtras;
        const char* pszQuery;
    };
    // An empty variant stands for a configuration without extras and adds nothing to the query.
    const CKtvVariant none;
    // A fixed parameter wins over an extra of the same name: the token's fr_FR stays and the extra
    // "xx" is dropped. The fixed newplayer is written as 1 or 0, whereas a boolean extra is
    // written as true. Without a token the locale is en_US and newplayer is 0. The system numbers
    // 0, 1, 2 and 4 give windows, linux, osx and ios.
    const SCase cases[] = {
        {&token, "brand 1", 2, &extras,
         "brand=brand%201&campaign=a%20b%26c%3Dd&count=3&flag=true&locale=fr_FR&newplayer=1&platform=osx"},
        {nullptr, "b", 0, &none, "brand=b&locale=en_US&newplayer=0&platform=windows"},
        {nullptr, "b", 1, &none, "brand=b&locale=en_US&newplayer=0&platform=linux"},
        {nullptr, "b", 4, &none, "brand=b&locale=en_US&newplayer=0&platform=ios"},
    };
    for (const SCase& c : cases) {
        TKtvString<char> strQuery;
        // The comparison is with the packed text, in which the parameters stand in alphabetical
        // order, so a new fixed parameter has to be put at its sorted place in the expected
        // strings.
        ktvmsg::Pack(CProvider::BuildRequestParameters(c.pToken, c.pszPartner, c.nOSType, *c.pExtras), strQuery);
        EXPECT_EQ(strQuery, c.pszQuery);
    }
}

TEST_F(BODefinedBannersProvider, BlockedOptInStatusEmptiesTheListAndRenewedStatusFetchesAgain)
{
    CProvider provider;
    ASSERT_TRUE(provider.Initialize(BannerJson(R"({"id":"pokerBODefined"})")));
    ASSERT_TRUE(provider.Start());
    // The count is asserted first because the next line reads element 0.
    ASSERT_EQ(m_spListener->vecRequests.size(), 1u);
    EXPECT_EQ(m_spListener->vecRequests[0], "http://127.0.0.1:9/banners?brand=&locale=en_US&newplayer=0&platform=osx");
    // This takes the place of the finished transfer: the body is stored first, and the message
    // below then makes the provider read it. Sent the other way round, the message would find no
    // body. The banner has no dates, hours or days and is live at any time.
    provider.StoreResponseBody(R"({"banners":[{"banner_name":"a"}]})");
    CDateTimeUtil::SetFixedTime(BANNER_SUNDAY);
    EXPECT_EQ(provider.OnMessage(nullptr, CProvider::ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_RECEIVED, {}), 0);
    ASSERT_TRUE(provider.IsActive());

    // Status 2 blocks the provider. It reads the status when the change message arrives, so the
    // message has to follow the assignment.
    m_promotions.nStatus = 2;
    // The result is -1 here although the provider acts on the message, whereas its own list
    // message above gives 0.
    EXPECT_EQ(provider.OnMessage(nullptr, ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED, {}), -1);
    EXPECT_FALSE(provider.IsActive());
    EXPECT_EQ(m_spListener->vecRequests.size(), 1u) << "no request while blocked";
    m_promotions.nStatus = 0;
    // The list was emptied by the block, so the return to status 0 asks the server anew; the
    // second request is the proof.
    provider.OnMessage(nullptr, ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED, {});
    EXPECT_EQ(m_spListener->vecRequests.size(), 2u) << "the list is fetched again";
    EXPECT_TRUE(provider.Stop());
    EXPECT_FALSE(provider.IsActive());
}

TEST_F(BODefinedBannersProvider, ListsLiveBannersByCategory)
{
    CProvider provider;
    // The casino category is kept out of the listing that names no category, but can still be
    // asked for by name.
    ASSERT_TRUE(provider.Initialize(BannerJson(R"({"id":"pokerBODefined","excludeCategoriesFromAll":["casino"]})")));
    // Five banners with one role each: "late" has no category, "poker" and "casino" have one,
    // "sunday" is live on the wrong day for this test, and "broken" is dropped for its hour 99
    // without taking the rest of the list with it.
    provider.StoreResponseBody(R"({"banners":[
        {"banner_name":"late","position":3},
        {"banner_name":"poker","position":1,"game_type":"poker"},
        {"banner_name":"casino","position":2,"game_type":"casino"},
        {"banner_name":"sunday","position":0,"week_days":64},
        {"banner_name":"broken","start_hour":99}]})");
    // 24 + 5 hours after Sunday midnight is Monday 05:00, so the banner with day bit 64 is not
    // live.
    CDateTimeUtil::SetFixedTime(BANNER_SUNDAY + 24 * BANNER_HOUR + 5 * BANNER_HOUR);
    ASSERT_TRUE(provider.OnMessage(nullptr, CProvider::ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_RECEIVED,
                                   CKtvVariant()) == 0);
    ASSERT_TRUE(provider.IsActive());
    struct SCase {
        const char* pszCategory;
        bool bIncludeUncategorised;
        std::vector<TKtvString<char>> vecIds;
    };
    // The order follows the position and not the server's order: poker (1) comes before late (3).
    // The flag adds banners without a category to a named one, so "poker" then holds "late" as
    // well. The empty category takes in both kinds, minus the excluded casino. A category without
    // banners gives an empty list.
    const SCase cases[] = {
        {"", false, {"poker", "late"}},
        {"poker", false, {"poker"}},
        {"poker", true, {"poker", "late"}},
        {"casino", false, {"casino"}},
        {"zentrix", false, {}},
    };
    for (const SCase& c : cases) {
        std::vector<SKtvPokerPromoBannerRecord> vecOut;
        // The return value says whether anything was listed, so it is false for "zentrix".
        EXPECT_EQ(provider.GetBannersList(c.pszCategory, c.bIncludeUncategorised, vecOut), !c.vecIds.empty());
        EXPECT_EQ(ktvpokertest::BannerRecordIds(vecOut), c.vecIds) << c.pszCategory << " " << c.bIncludeUncategorised;
        // The server's position orders the banners among themselves but does not become their
        // priority, which stays the default. The banner's own data travels along unchanged under
        // its original keys.
        for (const auto& record : vecOut) {
            EXPECT_EQ(record.nPriority, CProvider::DEFAULT_PRIORITY);
            EXPECT_EQ(record.varData.GetFromMap("banner_name")->AsString(), record.strId);
        }
    }
}

TEST_F(BODefinedBannersProvider, SnapshotReportsOnlyRealChanges)
{
    CProvider provider;
    ASSERT_TRUE(provider.Initialize(BannerJson(R"({"id":"pokerBODefined"})")));
    provider.StoreResponseBody(R"({"banners":[{"banner_name":"evening","start_hour":20,"end_hour":22}]})");
    // The answer is read by a direct call instead of the message, so the test decides itself when
    // the live set is evaluated and sees each result.
    ASSERT_TRUE(provider.HandleIncomingServerList());
    // 10:00 lies outside the hours 20 to 22: nothing is live and nothing was live before, so there
    // is no change.
    CDateTimeUtil::SetFixedTime(BANNER_SUNDAY + 10 * BANNER_HOUR);
    EXPECT_FALSE(provider.PrepareActiveBannersListSnapshot()) << "empty stays empty";
    // At 20:00 the banner enters the set, which is a change; at 21:00 the set is the same again. A
    // true result therefore means "differs from the last evaluation" and not "something is live".
    CDateTimeUtil::SetFixedTime(BANNER_SUNDAY + 20 * BANNER_HOUR);
    EXPECT_TRUE(provider.PrepareActiveBannersListSnapshot());
    CDateTimeUtil::SetFixedTime(BANNER_SUNDAY + 21 * BANNER_HOUR);
    EXPECT_FALSE(provider.PrepareActiveBannersListSnapshot()) << "same live set";
    provider.SetActivationAllowed(false);
    EXPECT_FALSE(provider.IsActive()) << "a blocked opt-in status empties the list at once";
    // Blocking has already emptied the set, so an evaluation while blocked compares empty with
    // empty.
    EXPECT_FALSE(provider.PrepareActiveBannersListSnapshot());
    // Permission alone does not refill the list; the next evaluation does. The clock still stands
    // at 21:00, so the banner comes back and counts as a change.
    provider.SetActivationAllowed(true);
    EXPECT_TRUE(provider.PrepareActiveBannersListSnapshot());

    // The text fails to parse, so the records read before stay in use and the evening banner
    // remains live.
    provider.StoreResponseBody("{not json");
    EXPECT_FALSE(provider.HandleIncomingServerList());
    EXPECT_FALSE(provider.PrepareActiveBannersListSnapshot()) << "an unreadable answer keeps the previous list";
    EXPECT_TRUE(provider.IsActive());
}
