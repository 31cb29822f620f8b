// The banners service with scripted providers: replacement by id, the skip list's two passes, the list order and
// the message fan-out.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersService.h"
#include "pokerlib/tests/services/promotions/banners/support/BannerRecordIds.h"
#include "shared/variant/CKtvVariant.h"

using namespace ktvpokerlib;

namespace {

// Feeds the banners service configuration variants built by small helpers and reads back its
// answers. The test service overrides CreateProvider, so InitializeService fills it with scripted
// providers; each of these answers from its own configuration entry and writes its tag into the
// one log the service object owns. Most tests initialise a service, ask it for a list or send it a
// message, and compare whole id lists or the log. The last two tests use the service class itself,
// with its own CreateProvider.
struct SScriptedLog {
    std::vector<TKtvString<char>> vecDestroyed;
    std::vector<TKtvString<char>> vecMessaged;
};

// Answers what its configuration entry says: "type", "active", "banners" [[id, priority, position]...], "consume".
class CScriptedProvider : public IKtvPokerPromoBannersProvider {
public:
    CScriptedProvider(SScriptedLog& log) : m_log(log) {}
    // The tag is logged before the answer is chosen, so a provider that consumes a message still
    // appears in the log.
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override
    {
        m_log.vecMessaged.push_back(m_strTag);
        return m_bConsume ? MESSAGE_CONSUMED : MESSAGE_PASSED_ON;
    }
    bool Initialize(const CKtvVariant& config) override
    {
        // "id" and "type" are read without a presence check, so each entry must carry both. The
        // keys below are optional.
        m_strId = config.GetFromMap("id")->ToString();
        // Without a "tag" the id is logged. A separate tag tells two providers of the same id
        // apart in the log.
        m_strTag = config.GetFromMap("tag") ? config.GetFromMap("tag")->ToString() : m_strId;
        m_nType = config.GetFromMap("type")->AsInt();
        // A missing "active" means active, whereas a missing "consume" means the message is passed
        // on.
        m_bActive = !config.GetFromMap("active") || config.GetFromMap("active")->AsBool();
        m_bConsume = config.GetFromMap("consume") && config.GetFromMap("consume")->AsBool();
        // The type must already be read, because each record copies it. In an entry of type 2, the
        // banner [bo1, 100, 1] becomes the record {bo1, 2, 100, 1, empty variant}.
        if (const CKtvVariant* pBanners = config.GetFromMap("banners"))
            for (const auto& sp : pBanners->AsVector())
                m_vecRecords.push_back({sp->VectorAt(0)->ToString(), m_nType, sp->VectorAt(1)->AsInt(),
                                        sp->VectorAt(2)->AsInt(), CKtvVariant()});
        return true;
    }
    void Destroy() override { m_log.vecDestroyed.push_back(m_strTag); }
    bool Start() override { return true; }
    bool Stop() override { return true; }
    bool IsActive() override { return m_bActive; }
    const TKtvString<char>& GetProviderId() const override { return m_strId; }
    int32_t GetProviderType() const override { return m_nType; }
    bool GetBannersList(const TKtvString<char>&, bool, std::vector<SKtvPokerPromoBannerRecord>& vecOut) override
    {
        // Records are appended, so those already in the caller's vector stay, and the answer below
        // speaks for the whole vector, not just this provider's share.
        vecOut.insert(vecOut.end(), m_vecRecords.begin(), m_vecRecords.end());
        return !vecOut.empty();
    }

private:
    SScriptedLog& m_log;
    TKtvString<char> m_strId, m_strTag;
    int32_t m_nType = 0;
    bool m_bActive = true, m_bConsume = false;
    std::vector<SKtvPokerPromoBannerRecord> m_vecRecords;
};

class CScriptedBannersService : public CKtvPokerPromoBannersService {
public:
    // The providers log into this object: they go before it does.
    ~CScriptedBannersService() override { DestroyService(); }
    // The id argument is ignored: the scripted provider takes everything from the entry. The raw
    // pointer passes to the caller, who has to release it.
    IKtvPokerPromoBannersProvider* CreateProvider(const TKtvString<char>&, const CKtvVariant& config) override
    {
        auto* pProvider = new CScriptedProvider(log);
        pProvider->Initialize(config);
        return pProvider;
    }
    SScriptedLog log;
};

// The order of the three values is fixed, since CScriptedProvider::Initialize reads them back by
// index 0, 1 and 2.
CKtvVariant Banner(const char* pszId, int nPriority, int nPosition)
{
    CKtvVariant banner;
    banner.AddToVector(pszId);
    banner.AddToVector(nPriority);
    banner.AddToVector(nPosition);
    return banner;
}

CKtvVariant Provider(const char* pszId, int nType, std::vector<CKtvVariant> vecBanners, bool bActive = true)
{
    CKtvVariant entry;
    entry.AddToMap("id", pszId);
    entry.AddToMap("type", nType);
    entry.AddToMap("active", bActive);
    CKtvVariant banners;
    for (auto& banner : vecBanners)
        banners.AddToVector(banner);
    // With no banners the key is left out altogether, and the provider then keeps an empty record
    // list.
    if (!vecBanners.empty())
        entry.AddToMap("banners", banners);
    return entry;
}

// Wraps the entries the way InitializeService expects them: a "promoBannersService" block with a
// "providers" list. The numbers in vecSkip are provider types, not ids; {2} names the providers
// whose entry has type 2.
CKtvVariant Services(std::vector<CKtvVariant> vecProviders, std::vector<int> vecSkip = {})
{
    CKtvVariant providers, block, services;
    for (auto& provider : vecProviders)
        providers.AddToVector(provider);
    block.AddToMap("providers", providers);
    // The skip key exists only when a test asks for it, so the other tests run without any skip
    // list.
    if (!vecSkip.empty()) {
        CKtvVariant skip;
        for (int n : vecSkip)
            skip.AddToVector(n);
        block.AddToMap("skipProviderTypesWhenDataExists", skip);
    }
    services.AddToMap("promoBannersService", block);
    return services;
}

} // namespace

TEST(PromoBannersService, RefusesConfigurationsWithoutProviders)
{
    // Three shapes are refused: no service block at all, a "providers" value to which no element
    // was added, and a text where the list should be.
    CKtvVariant noBlock, emptyProviders = Services({}), notArray;
    notArray.AddToMap("promoBannersService", CKtvVariant());
    // The block is changed through the pointer into notArray, so the text ends up inside the
    // configuration under test.
    notArray.GetFromMap("promoBannersService")->AddToMap("providers", "x");
    for (const CKtvVariant* pConfig : {&noBlock, &emptyProviders, &notArray}) {
        CScriptedBannersService service;
        EXPECT_FALSE(service.InitializeService(*pConfig));
        std::vector<SKtvPokerPromoBannerRecord> vecOut;
        EXPECT_FALSE(service.GetBannersList("", true, vecOut));
        // With no provider to take the message, the answer is -1, the same as when every provider
        // passes it on.
        EXPECT_EQ(service.OnMessage(nullptr, 1, CKtvVariant()), -1);
    }
}

TEST(PromoBannersService, LaterProviderOfTheSameIdReplacesTheEarlierOne)
{
    CScriptedBannersService service;
    CKtvVariant first = Provider("singleStatic", 1, {Banner("old", 1000, 1)});
    // Both entries share the id "singleStatic", so only the tags can show which of the two was
    // destroyed.
    first.AddToMap("tag", "first");
    CKtvVariant second = Provider("singleStatic", 1, {Banner("new", 1000, 1)});
    second.AddToMap("tag", "second");
    ASSERT_TRUE(service.InitializeService(Services({first, second})));
    // Checked while the service is still alive: at this point only the replaced provider may be
    // gone. The second one is destroyed later, together with the service.
    EXPECT_EQ(service.log.vecDestroyed, std::vector<TKtvString<char>>{"first"});
    std::vector<SKtvPokerPromoBannerRecord> vecOut;
    ASSERT_TRUE(service.GetBannersList("", true, vecOut));
    EXPECT_EQ(ktvpokertest::BannerRecordIds(vecOut), std::vector<TKtvString<char>>{"new"});
    EXPECT_FALSE(service.InitializeService(Services({first}))) << "a second initialisation is refused";
}

TEST(PromoBannersService, SortsByPriorityThenPositionThenId)
{
    CScriptedBannersService service;
    // The entries are given out of order on purpose, so configuration order cannot pass for
    // sorting. Lower priorities come first: 10, then 100, then 1000. Within 100 the positions run
    // 1, 2, 2, 3, and the tie at position 2 is settled by id, which puts bo2a before bo2b although
    // bo2b is configured first.
    ASSERT_TRUE(service.InitializeService(Services({
        Provider("pokerBODefined", 2, {Banner("bo3", 100, 3), Banner("bo1", 100, 1), Banner("bo2b", 100, 2),
                                       Banner("bo2a", 100, 2)}),
        Provider("singleStatic", 1, {Banner("__static", 1000, 1)}),
        Provider("zentrixPromo", 3, {Banner("__zentrix", 10, 1)}),
    })));
    std::vector<SKtvPokerPromoBannerRecord> vecOut;
    ASSERT_TRUE(service.GetBannersList("", false, vecOut));
    EXPECT_EQ(ktvpokertest::BannerRecordIds(vecOut),
              (std::vector<TKtvString<char>>{"__zentrix", "bo1", "bo2a", "bo2b", "bo3", "__static"}));
}

TEST(PromoBannersService, SkippedTypesShowOnlyWhenNoOtherProviderHasBanners)
{
    struct SCase {
        const char* pszName;
        bool bStaticActive;
        bool bStaticHasBanner;
        bool bVectorPrefilled;
        std::vector<TKtvString<char>> vecExpected;
    };
    // Type 2 is on the skip list in each case. A static banner keeps bo1 out; if the static
    // provider is inactive or has no banner, bo1 shows. In the last case the static provider adds
    // nothing, yet bo1 stays out, because a record the caller put in counts as existing data.
    const SCase cases[] = {
        {"static banner present", true, true, false, {"__static"}},
        {"static provider inactive", false, true, false, {"bo1"}},
        {"active provider without banner", true, false, false, {"bo1"}},
        {"caller's vector not empty", false, true, true, {"prefilled"}},
    };
    for (const SCase& c : cases) {
        CScriptedBannersService service;
        std::vector<CKtvVariant> vecStatic;
        if (c.bStaticHasBanner)
            vecStatic.push_back(Banner("__static", 1000, 1));
        // The skipped type is configured first, so a list without bo1 comes from the skip list and
        // not from the order of the entries.
        ASSERT_TRUE(service.InitializeService(Services(
            {Provider("pokerBODefined", 2, {Banner("bo1", 100, 1)}), Provider("singleStatic", 1, vecStatic,
                                                                                 c.bStaticActive)},
            {2})));
        std::vector<SKtvPokerPromoBannerRecord> vecOut;
        if (c.bVectorPrefilled)
            vecOut.push_back({"prefilled", 1, 5, 1, CKtvVariant()});
        service.GetBannersList("", true, vecOut);
        EXPECT_EQ(ktvpokertest::BannerRecordIds(vecOut), c.vecExpected) << c.pszName;
    }
}

TEST(PromoBannersService, ConsumedMessageStopsTheFanOut)
{
    CScriptedBannersService service;
    CKtvVariant consumer = Provider("a", 1, {});
    consumer.AddToMap("consume", true);
    // Configured as c, a, b, but the consumer "a" is reached first: messages go round in id order.
    // Neither b nor c may then appear in the log.
    ASSERT_TRUE(service.InitializeService(Services({Provider("c", 1, {}), consumer, Provider("b", 2, {})})));
    EXPECT_EQ(service.OnMessage(nullptr, 109018, CKtvVariant()), 0);
    EXPECT_EQ(service.log.vecMessaged, std::vector<TKtvString<char>>{"a"});
    service.log.vecMessaged.clear();
    CScriptedBannersService passing;
    ASSERT_TRUE(passing.InitializeService(Services({Provider("c", 1, {}), Provider("b", 2, {})})));
    // -1 says that no provider consumed the message, against 0 above. The log shows b before c
    // although c was configured first and has the lower type.
    EXPECT_EQ(passing.OnMessage(nullptr, 109018, CKtvVariant()), -1);
    EXPECT_EQ(passing.log.vecMessaged, (std::vector<TKtvString<char>>{"b", "c"}));
}

TEST(PromoBannersService, CreatesOnlyKnownTypesThatInitialise)
{
    CKtvPokerPromoBannersService service;
    CKtvVariant entry;
    entry.AddToMap("id", "singleStatic");
    // This is the service's own CreateProvider, and the result belongs to the test, hence the
    // unique_ptr.
    std::unique_ptr<IKtvPokerPromoBannersProvider> spStatic(service.CreateProvider("singleStatic", entry));
    ASSERT_TRUE(spStatic);
    EXPECT_EQ(spStatic->GetProviderType(), PROMO_BANNERS_PROVIDER_SINGLE_STATIC);
    EXPECT_EQ(service.CreateProvider("", entry), nullptr);
    EXPECT_EQ(service.CreateProvider("somethingElse", entry), nullptr);
    // The entry is otherwise the one that succeeded above, so the refusal comes from "enabled"
    // being false.
    entry.AddToMap("enabled", false);
    EXPECT_EQ(service.CreateProvider("singleStatic", entry), nullptr);
}

TEST(PromoBannersService, StaticBannerShowsInEveryCategory)
{
    CKtvPokerPromoBannersService service;
    CKtvVariant entry, providers, block, services;
    // The entry carries nothing but the id. The banner's id "__singleStatic" and its priority 1000
    // checked below therefore come from the provider itself.
    entry.AddToMap("id", "singleStatic");
    providers.AddToVector(entry);
    block.AddToMap("providers", providers);
    services.AddToMap("promoBannersService", block);
    ASSERT_TRUE(service.InitializeService(services));
    ASSERT_TRUE(service.StartService());
    for (const char* pszCategory : {"", "zentrix", "dashboard", "poker"}) {
        for (bool bUncategorised : {false, true}) {
            // A fresh vector for each round, since records left from the round before would still
            // be in the list and would count as existing data.
            std::vector<SKtvPokerPromoBannerRecord> vecOut;
            ASSERT_TRUE(service.GetBannersList(pszCategory, bUncategorised, vecOut)) << pszCategory;
            ASSERT_EQ(ktvpokertest::BannerRecordIds(vecOut), std::vector<TKtvString<char>>{"__singleStatic"});
            EXPECT_EQ(vecOut[0].nPriority, 1000);
            EXPECT_EQ(vecOut[0].nProviderType, PROMO_BANNERS_PROVIDER_SINGLE_STATIC);
        }
    }
    service.DestroyService();
    std::vector<SKtvPokerPromoBannerRecord> vecOut;
    EXPECT_FALSE(service.GetBannersList("", true, vecOut)) << "a destroyed service lists nothing";
}
