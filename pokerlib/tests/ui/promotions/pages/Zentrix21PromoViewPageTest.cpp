// The multiplier-21 page: daily attempts as the attempt the player is on or the limit text, tier rows from the
// item, play buttons held back by a pending opt-in until the opt-in status changes, refreshes on the item's
// message only, the banner from the item's definition and the page refused to an item without the interface.

#include <gtest/gtest.h>

#include <cstring>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrix21.h"
#include "pokerlib/tests/ui/promotions/pages/support/PromoGamePagesFixture.h"
#include "pokerlib/ui/promotions/pages/CZentrix21PromoViewPage.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CZentrix21PromoViewPage;

// A settable item drives the real page on the fixture's stage, and the results are read back from
// the stage by object id. A test changes the item's public fields first; the page is then expected
// to pick them up on Show(true) or on a message delivered through Refresh. The item hands out
// itself as the Zentrix21 interface, so page and test look at the same object and no copy has to
// be kept in step. The daily-attempts text is also checked alone, as a static function that needs
// neither item nor stage.
class CZentrix21PageItem : public TPageTestItem<>, public ktvpokerlib::IPromotionProviderItemZentrix21 {
public:
    bool QueryInterface(const char* pszIID, void** ppOut) override
    {
        // The id is compared as text, so a copy of the string matches too. On refusal *ppOut is
        // left untouched. The cast below matters because the class has two bases: a void* must
        // hold the address of the interface part, not that of the whole item.
        if (!bOffersInterface || std::strcmp(pszIID, ktvpokerlib::IPromotionProviderItemZentrix21::IID) != 0)
            return false;
        *ppOut = static_cast<ktvpokerlib::IPromotionProviderItemZentrix21*>(this);
        return true;
    }
    std::pair<int32_t, int32_t> GetDailyAttempts() override { return attempts; }
    uint64_t GetPromotionActivePhaseEndTime() override { return ullPhaseEnd; }
    uint64_t GetPromotionExpireDate() override { return ullExpiry; }
    // The range test comes before the array access, so tier -1 or 3 answers false instead of
    // reading outside bTiers.
    bool IsTierAvailable(int32_t nTier) override { return nTier >= 0 && nTier < 3 && bTiers[nTier]; }
    int32_t GetAvailableTokensByTier(int32_t nTier) override { return nTier >= 0 && nTier < 3 ? nTokens[nTier] : 0; }
    std::vector<int> GetRecentMultipers() override { return {}; }
    bool IsActiveCollectingTokens() override { return bCollecting; }
    bool IsEligibleGame(uint32_t) override { return false; }

    bool bOffersInterface = true;
    std::pair<int32_t, int32_t> attempts{0, 3};
    // The phase ends 4000 before the promotion expires. Moving only this value behind NOW
    // therefore gives a promotion whose phase is over but which has not expired.
    uint64_t ullPhaseEnd = CPromoGamesTestDatabase::NOW + 1000;
    uint64_t ullExpiry = CPromoGamesTestDatabase::NOW + 5000;
    bool bTiers[3] = {true, true, true};
    // Tier 1 is available but has no tokens, which makes it the row that tells the running phase
    // from the ended one.
    int32_t nTokens[3] = {1, 0, 2};
    bool bCollecting = true;
};

class Zentrix21PromoViewPageTest : public CPromoGamePagesSuite {
protected:
    void SetUp() override
    {
        CPromoGamePagesSuite::SetUp();
        m_definitions = CViewHarnessModule::Definitions(PromoGamePageDefinitions());
        m_item.strItemId = "zentrix21";
        // Opt-in applies to the item, but none is pending as long as bOptInNeeded keeps its
        // default of false.
        m_item.bOptInRequired = true;
        // The prefix has to match the keys pgPageLandscape and pgPageConfiguration from
        // PromoGamePageDefinitions, otherwise the page's layout and settings are not found under
        // it.
        m_item.customData = CViewHarnessModule::DefinitionValue(
            R"({"view": {"containerDefPrefix": "pgPage"}, "cpViewBannerDef": {"bannerId": 1}})");
    }
    // Only creates the page and passes on the result of Create; the tests call Show(true)
    // themselves so that they can check each step separately.
    bool MakePage()
    {
        m_upPage = std::make_unique<CZentrix21PromoViewPage>();
        return m_upPage->Create(&m_item, m_spPages, &m_definitions);
    }
    // Calls the page directly with no sender and an empty value, so the expectations can follow at
    // once without running a message loop.
    void Refresh(int nId) { m_upPage->OnMessage(nullptr, nId, CKtvVariant()); }

    CZentrix21PageItem m_item;
    CKtvObject m_definitions;
    // Declared last and so destroyed first, before the item and the definitions whose addresses
    // Create received.
    std::unique_ptr<CZentrix21PromoViewPage> m_upPage;
};

TEST(Zentrix21DailyAttemptsTextTest, TheAttemptThePlayerIsOn)
{
    struct SCase {
        int32_t nUsed;
        int32_t nAllowed;
        // The number shown is used plus one, capped at the allowed count: 0 of 3 gives 1/3, 2
        // gives 3/3, and both 3 and 5 stay at 3/3. With nothing allowed the cap wins and gives
        // 0/0. The largest int32 must give 4/4, which adding one before the cap would break by
        // overflowing.
        const char* pszText;
    } const cases[] = {{0, 3, "1/3"}, {2, 3, "3/3"}, {3, 3, "3/3"}, {5, 3, "3/3"}, {0, 0, "0/0"},
                       {std::numeric_limits<int32_t>::max(), 4, "4/4"}};
    for (const SCase& test : cases)
        EXPECT_EQ(std::string(CZentrix21PromoViewPage::DailyAttemptsText(test.nUsed, test.nAllowed).c_str()),
                  test.pszText)
            << test.nUsed << "/" << test.nAllowed;
}

TEST_F(Zentrix21PromoViewPageTest, AttemptsShowTheValueWhileCollectingElseTheLimitText)
{
    struct SCase {
        std::pair<int32_t, int32_t> attempts;
        bool bCollecting;
        // A null value means that the limit text is expected in place of the number.
        const char* pszValue;
    } const cases[] = {{{0, 3}, true, "1/3"}, {{2, 3}, true, "3/3"}, {{3, 3}, false, nullptr}, {{0, 0}, false, nullptr}};
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    // One page goes through all cases, so a refresh also has to undo the state before it: the
    // third case must hide the 3/3 that the second one showed.
    for (const SCase& test : cases) {
        m_item.attempts = test.attempts;
        m_item.bCollecting = test.bCollecting;
        Refresh(CZentrix21PromoViewPage::ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED);
        EXPECT_EQ(Visible("pgTextDailyAttemptsValue"), test.pszValue != nullptr) << test.attempts.first;
        EXPECT_EQ(Visible("pgTextDailyAttemptsReachedLimit"), test.pszValue == nullptr) << test.attempts.first;
        if (test.pszValue) {
            EXPECT_EQ(TextOf("pgTextDailyAttemptsValue"), test.pszValue);
        }
    }
}

TEST_F(Zentrix21PromoViewPageTest, RowsComeFromTheItemAndTheEndedPhaseKeepsOnlyTiersWithTokens)
{
    // Tier 2 still holds two tokens, so its hidden row shows that tokens alone do not bring up an
    // unavailable tier.
    m_item.bTiers[2] = false;
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_TRUE(Visible("pgItem0"));
    EXPECT_TRUE(Visible("pgItem1")) << "during the phase a tier without tokens stays";
    EXPECT_FALSE(Visible("pgItem2"));
    EXPECT_EQ(TextOf("pg0Tokens"), "1");
    // With the phase over by 10, tier 1 with 0 tokens must go, and tier 2, now available with 2
    // tokens, must appear.
    m_item.ullPhaseEnd = CPromoGamesTestDatabase::NOW - 10;
    m_item.bTiers[2] = true;
    Refresh(CZentrix21PromoViewPage::ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED);
    EXPECT_FALSE(Visible("pgItem1"));
    EXPECT_TRUE(Visible("pgItem2"));
    EXPECT_TRUE(Find("pg2Button")->GetEnabled());
    // The expected text comes from the same formatter, so the check is about which time and format
    // the page uses, not about the time zone of the machine.
    EXPECT_EQ(TextOf("pgTextExpiredValue"), std::string(ktvpokerlib::CDateTimeUtil::FormatTimestamp(
                                                             static_cast<int64_t>(m_item.ullExpiry), "%Y-%m-%d  %H:%M",
                                                             true, true, false)
                                                             .c_str()));
    m_item.bActive = false;
    Refresh(CZentrix21PromoViewPage::ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED);
    EXPECT_FALSE(Visible("pg")) << "an ended promotion shows no stale values";
}

TEST_F(Zentrix21PromoViewPageTest, APendingOptInDisablesPlayUntilTheStatusChanges)
{
    m_item.bOptInNeeded = true;
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_FALSE(Find("pg0Button")->GetEnabled());
    // The field changes without a message first. The unrelated message must leave the button
    // disabled; otherwise the later check would not prove that the activation message is what
    // enables it.
    m_item.bOptInNeeded = false;
    Refresh(CZentrix21PromoViewPage::ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED);
    EXPECT_FALSE(Find("pg0Button")->GetEnabled()) << "the container's message is not this page's";
    Refresh(CZentrix21PromoViewPage::ZRM_KTVPOKERLIB_DYNAMIC_PROMO_ACTIVATION_CHANGED);
    EXPECT_TRUE(Find("pg0Button")->GetEnabled());
    // The temporary shared pointer from Find lives until the end of the whole expression, so the
    // raw sender pointer stays valid during the call.
    EXPECT_EQ(m_upPage->OnMessage(Find("pg1Button").get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
}

TEST_F(Zentrix21PromoViewPageTest, WithoutGamesManagerThePlayButtonsStayHidden)
{
    // The fixture's service query reads this flag on each call, so setting it after SetUp still
    // works, provided it happens before the page is made.
    m_bHasGamesManager = false;
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_TRUE(Visible("pgItem0"));
    EXPECT_FALSE(Visible("pg0Button"));
}

TEST_F(Zentrix21PromoViewPageTest, TheBannerAndTheInterfaceDecideThePage)
{
    ASSERT_TRUE(MakePage());
    CKtvVariant banner;
    ASSERT_TRUE(m_upPage->GetPageBannerDefinition(banner));
    EXPECT_EQ(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(banner, "bannerId")), 1);
    m_item.bOffersInterface = false;
    EXPECT_FALSE(m_upPage->Show(true)) << "the interface is asked again before every show";
    // The first page was created while the interface was offered and fails only in Show; a new
    // page must already be refused by Create.
    CZentrix21PromoViewPage other;
    EXPECT_FALSE(other.Create(&m_item, m_spPages, &m_definitions));
}

} // namespace
} // namespace ktvpokertest
