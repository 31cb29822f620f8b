// The promotion-game page over the real promo-games container and missions tables: which tier rows show and may
// be played, daily attempts and limits in their colours, the game-type progress rows in configured order, the
// mission step texts, the launch request of a row, the inactive page and the banner by theme.

#include <gtest/gtest.h>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/images/CImage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/ui/promotions/pages/support/PromoGamePagesFixture.h"
#include "pokerlib/ui/promotions/pages/CGenericPromoGamesPromoViewPages.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CGenericPromoGamesPromoViewPages;

// Opaque ARGB values in decimal, compared with the font colours found on the page: ACTIVE is
// 0xFF0000FF, COMPLETED 0xFFFF0000, ITEM_ACTIVE 0xFF00FF00 and ITEM_INACTIVE 0xFF808080. The first
// two belong to attempt counts, the ITEM pair to game-type rows and mission steps.
constexpr uint32_t ACTIVE = 4278190335u;
constexpr uint32_t COMPLETED = 4294901760u;
constexpr uint32_t ITEM_ACTIVE = 4278255360u;
constexpr uint32_t ITEM_INACTIVE = 4286611584u;

// Drives the page through its data: View writes the item's configuration, Campaign fills the
// promo-games container, MakePage creates the page, and a test then calls Show and reads texts,
// colours and visibility by object id. View has to come before MakePage, because the row order is
// taken over during Create.
class GenericPromoGamesPromoViewPagesTest : public CPromoGamePagesSuite {
protected:
    void SetUp() override
    {
        CPromoGamePagesSuite::SetUp();
        m_definitions = CViewHarnessModule::Definitions(PromoGamePageDefinitions());
        // The order mixes usable pairs with a null and with kinds 5 and -1, which the page does
        // not know, so every test using this default also passes through the skipping of such
        // entries.
        View(R"("prefixLangId": "promo.pg", "tierGameTypeRowOrder": [[0, 0], [5, 0], null, [2, 0], [-1, 3], [0, 2]])");
    }
    // Takes members without braces and replaces the whole custom data. A second call therefore
    // drops what the first one set, including the row order from SetUp.
    void View(const std::string& strEntries)
    {
        m_item.customData = CViewHarnessModule::DefinitionValue(R"({"view": {"containerDefPrefix": "pgPage", )" +
                                                                strEntries + R"(}, "cpViewBannerTextures": {"gold": ["g"], "default": ["d"]}})");
    }
    // Three tiers (the middle one without games when asked), tokens per tier, daily attempts and per-tier states.
    void Campaign(const std::string& strTokens, const std::string& strDaily = "[2, 3]", bool bMiddleTier = true,
                  const std::string& strExtra = "")
    {
        // Play ends at 1800050000 but the promotion stays visible until 1800090000. A clock
        // between the two gives the ended phase, and one after both gives an expired record.
        const std::string strTiers = bMiddleTier ? "[[101], [102], [103]]" : "[[101], {}, [103]]";
        m_spDb->m_container.Update(Json((R"({"tumblo": {"tiers": )" + strTiers + R"(, "visibleStartingTime": 1799990000,
            "visibleEndingTime": 1800090000, "startingTime": 1799990000, "endingTime": 1800050000, "theme": "Gold"}})")
                                            .c_str()),
                                   "promoInfo");
        m_spDb->m_container.Update(Json((R"({"tumblo": {"tokensAvailable": )" + strTokens + "}}").c_str()),
                                   "promogameupdate");
        // The game-type rows take their counts from here: "flops" feeds type 0, "sngs" type 2 and
        // "vortan20" type 0 variant 2. The third tier has only a zero limit and no game types,
        // which leaves its limit and kind rows hidden.
        m_spDb->m_container.Update(Json((R"({"tumblo": {"campaignId": "C1", "customData": {"dailyAttempts": )" +
                                         strDaily + R"(}, "progressStates": [{"paid": [1, 3], "flops": [2, 5],
            "sngs": [0, 0], "vortan20": [4, 4]}, {"paid": [3, 3], "flops": [5, 5], "sngs": [1, 2]},
            {"paid": [0, 0]}])" + strExtra + "}}")
                                            .c_str()),
                                   "campaignUpdate");
    }
    // Returns the result of Create for the caller to assert. The page is given the addresses of
    // fixture members, so tests that rebuild the fixture drop the page first.
    bool MakePage()
    {
        m_upPage = std::make_unique<CGenericPromoGamesPromoViewPages>();
        return m_upPage->Create(&m_item, m_spPages, &m_definitions);
    }
    uint32_t Color(const std::string& strId) const { return Text(strId)->GetFontColor().m_uARGB; }
    // Tells whether the button accepts play, not whether it is seen: a row that may not be played
    // keeps its button visible but disabled.
    bool PlayEnabled(int n) const { return Find("pg" + std::to_string(n) + "Button")->GetEnabled(); }

    TPageTestItem<> m_item;
    CKtvObject m_definitions;
    std::unique_ptr<CGenericPromoGamesPromoViewPages> m_upPage;
};

TEST_F(GenericPromoGamesPromoViewPagesTest, CreateNeedsItemContainerConfigurationAndLayout)
{
    CGenericPromoGamesPromoViewPages page;
    EXPECT_FALSE(page.Create(nullptr, m_spPages, &m_definitions));
    EXPECT_FALSE(page.Create(&m_item, nullptr, &m_definitions));
    // Has a landscape layout but none of the configuration, so this refusal is not caused by a
    // missing layout.
    CKtvObject noConfiguration = CViewHarnessModule::Definitions(R"({"pgPageLandscape": {"type": "framelayout"}})");
    EXPECT_FALSE(page.Create(&m_item, m_spPages, &noConfiguration));
    // The same page succeeds after three refusals, so a failed Create leaves it usable.
    ASSERT_TRUE(page.Create(&m_item, m_spPages, &m_definitions));
    EXPECT_FALSE(page.Create(&m_item, m_spPages, &m_definitions)) << "created once";
    // Kinds 5 and -1 are still in the list at this point; they go only once the page has been
    // shown with a campaign.
    EXPECT_EQ(page.GetTierGameTypeRowOrder(),
              (std::vector<std::pair<int, int>>{{0, 0}, {5, 0}, {2, 0}, {-1, 3}, {0, 2}}))
        << "null entries are skipped when read";
}

TEST_F(GenericPromoGamesPromoViewPagesTest, RowsFollowPhaseTokensAvailabilityAndOptIn)
{
    // A tier without tokens keeps its row while the phase is active and loses it once the phase
    // has ended. Opt-in never hides a row: when required, play needs it to be both given and
    // active, otherwise only the button is disabled.
    struct SCase {
        const char* pszName;
        bool bPhaseEnded;
        bool bMiddleTier;
        bool bOptInRequired;
        bool bOptInNeeded;
        bool bActivated;
        bool bRows[3];
        bool bPlayEnabled;
    } const cases[] = {
        {"active phase, every tier", false, true, false, false, false, {true, true, true}, true},
        {"ended phase hides the tier without tokens", true, true, false, false, false, {true, false, true}, true},
        {"a tier without games is hidden", false, false, false, false, false, {true, false, true}, true},
        {"opt-in still needed", false, true, true, true, true, {true, true, true}, false},
        {"opted in but not active", false, true, true, false, false, {true, true, true}, false},
        {"opted in and active", false, true, true, false, true, {true, true, true}, true},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.pszName);
        // Rebuilds the fixture by hand so that each case starts from fresh data. The framework's
        // own SetUp has already run once, hence TearDown comes first.
        TearDown();
        SetUp();
        if (test.bPhaseEnded)
            CPromotionsTestDatabase::SetNow(1'800'060'000);
        Campaign("[2, 0, 1]", "[2, 3]", test.bMiddleTier);
        m_item.bOptInRequired = test.bOptInRequired;
        m_item.bOptInNeeded = test.bOptInNeeded;
        m_item.bActivated = test.bActivated;
        ASSERT_TRUE(MakePage());
        ASSERT_TRUE(m_upPage->Show(true));
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(Visible("pgItem" + std::to_string(n)), test.bRows[n]) << "row " << n;
            if (test.bRows[n]) {
                EXPECT_EQ(PlayEnabled(n), test.bPlayEnabled) << "row " << n;
                EXPECT_TRUE(Visible("pg" + std::to_string(n) + "Button"));
            }
        }
        EXPECT_EQ(TextOf("pg0Tokens"), "2");
        EXPECT_EQ(TextOf("pg2Tokens"), "1");
        // The page must go before the next round's TearDown takes away what it was created on.
        m_upPage.reset();
    }
}

TEST_F(GenericPromoGamesPromoViewPagesTest, DailyAttemptsAndTierLimitsTakeTheirColours)
{
    // Reaching the limit turns the colour, so 2/3 is active and 3/3 completed. A limit of zero
    // means there is none, and [1, 0] hides the container although one attempt was made.
    struct SCase {
        const char* pszDaily;
        bool bShown;
        const char* pszText;
        uint32_t uColor;
    } const cases[] = {{"[2, 3]", true, "2/3", ACTIVE}, {"[3, 3]", true, "3/3", COMPLETED}, {"[1, 0]", false, "", 0}};
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.pszDaily);
        TearDown();
        SetUp();
        Campaign("[2, 0, 1]", test.pszDaily);
        ASSERT_TRUE(MakePage());
        ASSERT_TRUE(m_upPage->Show(true));
        EXPECT_EQ(Visible("pgDailyAttemptsContainer"), test.bShown);
        if (test.bShown) {
            EXPECT_EQ(TextOf("pgProgressDailyAttempts"), test.pszText);
            EXPECT_EQ(Color("pgProgressDailyAttempts"), test.uColor);
            EXPECT_EQ(Color("pgInfoDailyAttempts"), test.uColor);
        }
        m_upPage.reset();
    }
    // Tier 0 earned 1 of 3, tier 1 all of 3, tier 2 has no limit.
    TearDown();
    // Starts again because the loop ended with the [1, 0] case; Campaign now runs with its default
    // daily attempts.
    SetUp();
    Campaign("[2, 0, 1]");
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_EQ(TextOf("pg0DailyP"), "1/3");
    EXPECT_EQ(Color("pg0DailyP"), ACTIVE);
    EXPECT_EQ(TextOf("pg1DailyP"), "3/3");
    EXPECT_EQ(Color("pg1DailyP"), COMPLETED);
    EXPECT_FALSE(Visible("pg2Daily"));
    EXPECT_FALSE(Visible("pg2Kind0"));
}

TEST_F(GenericPromoGamesPromoViewPagesTest, GameTypeRowsFollowTheOrderWithoutUnknownKinds)
{
    Campaign("[2, 0, 1]");
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    // Row numbers count only the known kinds: {0, 0}, {2, 0} and {0, 2} become Kind0, Kind1 and
    // Kind2. The colour follows the tier and not the row's own count: 4/4 in tier 0 is active,
    // while 1/2 in tier 1 is inactive, that tier having earned 3 of 3 and holding no tokens. Kind1
    // of tier 0 has [0, 0] and is hidden, yet its label is set.
    struct SRow {
        const char* pszRow;
        const char* pszLabel;
        bool bShown;
        const char* pszText;
        uint32_t uColor;
    } const rows[] = {
        {"pg0Kind0", "promo.pg.gameTableType0", true, "2/5", ITEM_ACTIVE},
        {"pg0Kind1", "promo.pg.gameTableType2", false, "", 0},
        {"pg0Kind2", "promo.pg.gameTableType0Variant2", true, "4/4", ITEM_ACTIVE},
        {"pg1Kind0", "promo.pg.gameTableType0", true, "5/5", ITEM_INACTIVE},
        {"pg1Kind1", "promo.pg.gameTableType2", true, "1/2", ITEM_INACTIVE},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.pszRow);
        EXPECT_EQ(std::string(Text(std::string(row.pszRow) + "I")->GetTextLangId().c_str()), row.pszLabel);
        EXPECT_EQ(Visible(row.pszRow), row.bShown);
        if (row.bShown) {
            EXPECT_EQ(TextOf(std::string(row.pszRow) + "P"), row.pszText);
            EXPECT_EQ(Color(std::string(row.pszRow) + "P"), row.uColor);
        }
    }
    EXPECT_EQ(m_upPage->GetTierGameTypeRowOrder(), (std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {0, 2}}))
        << "kinds outside the four known ones leave the order for good";
}

TEST_F(GenericPromoGamesPromoViewPagesTest, MissionStepsShowNamesDescriptionsAndProgress)
{
    View(R"("prefixLangId": "promo.pg", "missionBased": true)");
    // Step 11 has two arguments and shows its description with both filled in. Step 12 has none
    // and shows its name although a description exists. Step 13 has no description label, so its
    // name takes the argument and becomes "Reach 7".
    m_upLocalizer->Labels({{"mission.step.name.11", "Play {0} hands"},
                           {"mission.step.desc.11", "Play {0} hands at {1}"},
                           {"mission.step.name.12", "Win a pot"},
                           {"mission.step.desc.12", "unused"},
                           {"mission.step.name.13", "Reach {0}"}});
    // A step lists its id, its done flag and then the arguments for its text. Progress counts
    // "current" against "max": step 11 gives 4/30, and step 13, which has an "index" but no
    // "current", gives 0/2.
    m_spDb->missions.Update(Json(R"({"missions": [{"missionid": 5, "phases": [{"phase": 1,
        "steps": [[11, 0, 30, "NL"], [12, 1], [13, 0, 7], [14]],
        "stepProgress": [{"step": 11, "current": 4, "max": 30}, {"step": 12, "index": 5, "max": 1},
                         {"step": 13, "index": 2, "max": 2}]}]}]})"));
    // Tiers 0 and 2 point to mission 5 and tier 1 to none. The per-tier attempts take the place of
    // the "paid" pairs, so tier 0 shows 1/2 and not 1/3. The extra text brings a second customData
    // member, and the checks need that later one to count.
    Campaign("[2, 0, 1]", "[2, 3]", true, R"(, "tiersMissions": [[5], [], [5]],
        "customData": {"dailyAttempts": [2, 3], "dailyAttemptsPerTier": [[1, 2], [0, 0], [2, 2]]})");
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    const std::shared_ptr<libzarn::IDisplayObject> spSteps = Find("pg0Missions");
    ASSERT_TRUE(spSteps);
    ASSERT_EQ(spSteps->GetChildrenCount(), 4);
    struct SStep {
        const char* pszDescription;
        bool bProgressShown;
        const char* pszProgress;
        bool bCompleted;
        uint32_t uColor;
    } const steps[] = {{"Play 30 hands at NL", true, "4/30", false, ITEM_ACTIVE},
                       {"Win a pot", false, "", true, ITEM_INACTIVE},
                       {"Reach 7", true, "0/2", false, ITEM_ACTIVE}};
    // In a step item child 0 is the progress text, child 1 the completed indicator and child 2 the
    // description.
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const std::shared_ptr<libzarn::IDisplayObject> spStep = spSteps->GetChildAt(j);
        auto* pDescription = static_cast<libzarn::ITextField*>(
            spStep->GetChildAt(2)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        auto* pProgress = static_cast<libzarn::ITextField*>(
            spStep->GetChildAt(0)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        EXPECT_EQ(std::string(pDescription->GetText().c_str()), steps[j].pszDescription);
        EXPECT_EQ(pDescription->GetFontColor().m_uARGB, steps[j].uColor);
        EXPECT_EQ(spStep->GetChildAt(0)->GetVisible(), steps[j].bProgressShown);
        if (steps[j].bProgressShown) {
            EXPECT_EQ(std::string(pProgress->GetText().c_str()), steps[j].pszProgress);
        }
        EXPECT_EQ(spStep->GetChildAt(1)->GetVisible(), steps[j].bCompleted);
        EXPECT_TRUE(spStep->GetVisible());
    }
    EXPECT_FALSE(spSteps->GetChildAt(3)->GetVisible()) << "a step of one element is hidden";
    EXPECT_TRUE(Visible("pg0Missions"));
    EXPECT_EQ(TextOf("pg0DailyP"), "1/2");
    EXPECT_EQ(TextOf("pg2DailyP"), "2/2");
    EXPECT_EQ(Color("pg2DailyP"), COMPLETED);
    EXPECT_FALSE(Visible("pg1Daily"));

    // The same mission now has step 11 alone, done and at 30 of 30.
    m_spDb->missions.Update(Json(R"({"missions": [{"missionid": 5, "phases": [{"phase": 1,
        "steps": [[11, 1, 30, "NL"]], "stepProgress": [{"step": 11, "current": 30, "max": 30}]}]}]})"));
    m_upPage->OnMessage(nullptr, CGenericPromoGamesPromoViewPages::ZRM_KTVPOKERLIB_MISSIONS_UPDATED, CKtvVariant());
    // Looked up again from the container, so the check does not depend on the page keeping its
    // earlier step objects.
    auto* pProgress = static_cast<libzarn::ITextField*>(
        spSteps->GetChildAt(0)->GetChildAt(0)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    EXPECT_EQ(std::string(pProgress->GetText().c_str()), "30/30") << "the changed mission is read again";
    EXPECT_TRUE(spSteps->GetChildAt(0)->GetChildAt(1)->GetVisible());
}

TEST_F(GenericPromoGamesPromoViewPagesTest, PlayOnARowBroadcastsItsTier)
{
    Campaign("[2, 0, 1]");
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    CBroadcastWitness witness;
    witness.Collect();
    // A release on the row's button is handled and returns 0; one on the token text of the same
    // row returns -1 and must launch nothing.
    EXPECT_EQ(m_upPage->OnMessage(Find("pg2Button").get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_EQ(m_upPage->OnMessage(Find("pg2Tokens").get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    // Gathers the tier of every launch message, so a second broadcast fails the comparison just as
    // a wrong tier does. A missing tier would appear as -1.
    std::vector<int> vecTiers;
    for (const CMessageRecorder::SMessage& message : witness.Collect()) {
        if (message.id != CGenericPromoGamesPromoViewPages::ZRM_KTVPOKERLIB_PROMO_GAME_LAUNCH)
            continue;
        EXPECT_EQ(std::string(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(message.payload, "promoGameId")).c_str()), "tumblo");
        const CKtvVariant* pData = ktvpokerlib::dbread::Find(message.payload, "promoGameData");
        ASSERT_TRUE(pData);
        vecTiers.push_back(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(*pData, "tier"), -1));
    }
    EXPECT_EQ(vecTiers, std::vector<int>{2});
}

TEST_F(GenericPromoGamesPromoViewPagesTest, AnInactiveRecordHidesThePageAndTheThemeChoosesTheBanner)
{
    Campaign("[2, 0, 1]");
    // Replaces the default configuration before the page is created. The campaign's theme is
    // "Gold" and the banner key "gold", so the match must ignore case, or the default "d" would be
    // chosen.
    View(R"("themed": true, "prefixLangId": "promo.pg")");
    ASSERT_TRUE(MakePage());
    CKtvVariant banner;
    ASSERT_TRUE(m_upPage->Show(true));
    ASSERT_TRUE(m_upPage->GetPageBannerDefinition(banner));
    EXPECT_EQ(std::string(ktvpokerlib::dbread::String(ktvpokerlib::dbread::At(banner, 0)).c_str()), "g");
    EXPECT_TRUE(Visible("pg"));
    EXPECT_FALSE(Visible("pgTextRewardMessage")) << "no label for the themed reward text";
    // Later than the visible end at 1800090000, not just the end of play, after which rows with
    // tokens would still show. The list update that follows has the page judge the record by the
    // new time.
    CPromotionsTestDatabase::SetNow(1'800'100'000);
    m_upPage->OnMessage(nullptr, CGenericPromoGamesPromoViewPages::ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED, CKtvVariant());
    EXPECT_FALSE(Visible("pg")) << "past its expiry";
}

} // namespace
} // namespace ktvpokertest
