// The launch promotion provider: switched off by the app configuration, waiting for the jackpot game's queue and
// re-evaluating on the queue messages, the phase-end call (once for an end already passed), the texts of a
// time-based promotion, the active theme's icons by the round's kind, the progress of the available rounds, and
// the table nudge by rules, levels and table rules.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/animation/CJuggler.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderZentrixPromo.h"
#include "pokerlib/tests/services/promotions/providers/support/CFakeLaunchPromoTable.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/support/CFakeThemeService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderZentrixPromo;
using ktvpokerlib::IKtvPokerDBPromotionTable;
// The test clock, 1800000000 in the case data below. The promotion rules set in SetUp open at
// 1799990000 and stop at 1800090000, so the promotion is running at this instant.
constexpr int64_t LAUNCH_NOW = CPromoGamesTestDatabase::NOW;
constexpr int LAUNCH_STATUS = ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED;

// Queue tags choose the availability filter: "shown" lets a game through and "hidden" rejects it.
// The "timebased" block gives its own icon, title and layout, so a test can tell from the returned
// text which set was used.
constexpr const char* LAUNCH_DEFINITION = R"({"id": "zentrixpromo", "icon": "zpIcon", "statusMessages": [108700],
    "promoTitle": "Launch", "customDefData": {"layout": "normal"},
    "gamesAvailabilityFilters": {"hidden": [{"available": false}], "shown": [{"available": true}]},
    "alternativePromoParams": {"timebased": {"icon": "tbIcon", "promoTitle": "Timed", "customDefData": {"layout": "tb"}}}})";

class ZentrixPromoProviderTest : public CFrameworkSuite {
protected:
    // The database and the juggler have to be in place before a provider is started, because the
    // provider works through both. The closing Collect drops whatever was broadcast during setup,
    // so it is not counted by a test.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDb = std::make_shared<CPromoGamesTestDatabase>();
        m_spDb->SetToken(R"({"jurisdiction":"SE","country":"SE"})");
        m_spDb->Rules(R"({"zentrixpromo":{"start":1799990000,"stop":1800090000}})");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        m_witness.Collect();
    }
    // The provider goes first, while the scheduler still has its juggler and the application
    // factory its database. Resetting those earlier would leave a live provider without them.
    void TearDown() override
    {
        m_upProvider.reset();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        m_witness.Collect();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Can be called again within a test: the new provider is built before the assignment destroys
    // the old one. A failed ASSERT returns from this helper only, so the calling test carries on.
    void Start(const std::string& strDefinition = LAUNCH_DEFINITION)
    {
        m_upProvider = std::make_unique<CPromotionProviderZentrixPromo>();
        ASSERT_TRUE(m_upProvider->InitializePromotionProvider(Json(strDefinition.c_str())));
        ASSERT_TRUE(m_upProvider->StartPromotionProvider());
    }
    // Makes the database hand out m_fake instead of its own launch table. The database gets a
    // plain pointer and owns nothing. Tests using the fake call this before Start.
    void UseFakeTable() { m_spDb->pLaunch = &m_fake; }
    // Returns the "active" flags in broadcast order. Collect drains the witness, so this also
    // discards any phase-end messages waiting there; the same batch cannot be examined with
    // PhaseEnds afterwards.
    std::vector<bool> ActiveAnnouncements()
    {
        std::vector<bool> vec;
        for (const auto& message : m_witness.Collect())
            if (message.id == ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED)
                vec.push_back(ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(message.payload, "active")));
        return vec;
    }
    // The phase-end broadcasts of the status message since the last call.
    int PhaseEnds()
    {
        int n = 0;
        for (const auto& message : m_witness.Collect()) {
            const CKtvVariant* pState = ktvpokerlib::dbread::Find(message.payload, "zentrixpromo");
            // The status id alone is not enough: the payload must hold a "zentrixpromo" entry
            // whose "updated" is true. The null check on pState skips status messages that lack
            // the entry.
            n += message.id == LAUNCH_STATUS && pState && ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(*pState, "updated"))
                     ? 1
                     : 0;
        }
        return n;
    }

    std::shared_ptr<CPromoGamesTestDatabase> m_spDb;
    // Shared with the scheduler. The tests move its time by hand through AdvanceTime, so delays
    // are checked to the millisecond without real waiting.
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<CPromotionProviderZentrixPromo> m_upProvider;
    // Has an effect only after UseFakeTable. Tests that skip that call fill the database's
    // m_launch with JSON phases instead.
    CFakeLaunchPromoTable m_fake;
    CBroadcastWitness m_witness;
};

TEST_F(ZentrixPromoProviderTest, TheAppConfigurationCanSwitchItOff)
{
    struct SCase {
        const char* pszConfig;
        bool bInitialises;
    };
    // Only a boolean true switches the provider off. The string "yes" and a missing key both leave
    // it on.
    const SCase aCases[] = {{R"({"disableZentrixPromo": true})", false},
                            {R"({"disableZentrixPromo": false})", true},
                            {R"({"disableZentrixPromo": "yes"})", true},
                            {R"({})", true}};
    for (const SCase& c : aCases) {
        m_spDb->m_appConfig.values = Json(c.pszConfig);
        // Each case needs a new provider, since the configuration is consulted during
        // initialisation. It is never started, so it stays local to the loop.
        CPromotionProviderZentrixPromo provider;
        EXPECT_EQ(provider.InitializePromotionProvider(Json(LAUNCH_DEFINITION)), c.bInitialises) << c.pszConfig;
    }
}

TEST_F(ZentrixPromoProviderTest, AMissingJackpotQueueWaitsAndTheQueueMessagesReEvaluate)
{
    // The phase points at queue 5, which the database does not hold yet. That gap is what puts the
    // provider into its waiting state.
    m_spDb->m_launch.Update(Json(R"({"phases":[{"sngId":5,"active":true,"maxRounds":5}]})"));
    Start();
    // Discards the announcements made by Start, so the next check counts just the two status
    // messages.
    m_witness.Collect();
    // The table is active but the jackpot game's queue is unknown: inactive, every status message says so.
    for (int i = 0; i < 2; ++i)
        m_upProvider->OnMessage(nullptr, LAUNCH_STATUS, CKtvVariant());
    // Two messages give two announcements, although the state did not change between them.
    EXPECT_EQ(ActiveAnnouncements(), (std::vector<bool>{false, false}));
    EXPECT_TRUE(m_upProvider->IsWaitingForGameData());
    EXPECT_FALSE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    // Adding the queue announces nothing by itself; the queue message that follows makes the
    // provider look again.
    m_spDb->Queue(5, 100, R"(["shown"])");
    m_upProvider->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_JPSNG_QUEUE_UPDATED, CKtvVariant());
    EXPECT_EQ(ActiveAnnouncements(), std::vector<bool>{true});
    EXPECT_FALSE(m_upProvider->IsWaitingForGameData());
    EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    // No longer waiting: queue messages are not looked at.
    m_upProvider->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED, CKtvVariant());
    EXPECT_TRUE(ActiveAnnouncements().empty());
    // A queue whose tag's filter fails makes the promotion unavailable.
    m_spDb->Queue(5, 100, R"(["hidden"])");
    // No message is sent after the tag changes, so this answer comes from the current queue data
    // and not from the last announced state.
    EXPECT_FALSE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    void* pFace = nullptr;
    ASSERT_TRUE(m_upProvider->QueryInterface(ktvpokerlib::IPromotionProviderItemZentrixPromo::IID, &pFace));
    // The cast matters because an interface base may sit at a different address than the provider
    // object. The pointer handed out must be that of the interface.
    EXPECT_EQ(pFace, static_cast<ktvpokerlib::IPromotionProviderItemZentrixPromo*>(m_upProvider.get()));
    EXPECT_FALSE(m_upProvider->QueryInterface("nope", &pFace));
}

TEST_F(ZentrixPromoProviderTest, APhaseEndingIn90SecondsIsAnnouncedAfter90000Ms)
{
    m_spDb->Rules(R"({"zentrixpromo":{"start":1799990000,"stop":1800090000,"timebased":true}})");
    // The end, 1800000090, lies 90 seconds after the test clock, which is 90'000 ms on the
    // juggler. The rules above add "timebased" so that the phase end counts.
    m_spDb->m_launch.Update(Json(R"({"phases":[{"sngId":8,"startingTime":1799999000,"endingTime":1800000090,
        "active":true}]})"));
    Start();
    m_upProvider->OnMessage(nullptr, LAUNCH_STATUS, CKtvVariant());
    m_witness.Collect();
    // Stops one millisecond short of the end, and the next step of 1 ms reaches exactly 90'000.
    // Together they catch a call that comes too early or too late.
    m_spJuggler->AdvanceTime(89'999);
    EXPECT_EQ(PhaseEnds(), 0);
    m_spJuggler->AdvanceTime(1);
    EXPECT_EQ(PhaseEnds(), 1);
    m_spJuggler->AdvanceTime(100'000);
    EXPECT_EQ(PhaseEnds(), 0) << "once";
}

TEST_F(ZentrixPromoProviderTest, APhaseWhoseEndHasPassedIsAnnouncedOnceAndArmsNothing)
{
    UseFakeTable();
    m_fake.bTimeBased = true;
    // The third argument is the phase end, here five seconds in the past, so there is no remaining
    // time to schedule.
    m_fake.spActive = CFakeLaunchPromoTable::Round(8, true, LAUNCH_NOW - 5);
    Start();
    for (int i = 0; i < 3; ++i) {
        // Its own broadcast comes back as the status message: no storm.
        m_upProvider->OnMessage(nullptr, LAUNCH_STATUS, CKtvVariant());
        // Lets any delayed call run between the messages. A provider that re-armed itself with a
        // zero delay would push the count above one.
        m_spJuggler->AdvanceTime(10);
    }
    EXPECT_EQ(PhaseEnds(), 1);
    // A new phase that has ended too is announced once again.
    m_fake.spActive = CFakeLaunchPromoTable::Round(9, true, LAUNCH_NOW - 1);
    m_upProvider->OnMessage(nullptr, LAUNCH_STATUS, CKtvVariant());
    m_upProvider->OnMessage(nullptr, LAUNCH_STATUS, CKtvVariant());
    EXPECT_EQ(PhaseEnds(), 1);
}

TEST_F(ZentrixPromoProviderTest, ATimeBasedPromotionUsesItsAlternativeTextsAndShowsNoProgress)
{
    UseFakeTable();
    // The last two arguments are the rounds and the hits. Queues 5 and 6 count, giving 4 + 3 = 7
    // rounds and 1 + 2 = 3 hits. Queue 7 is tagged "hidden", so its 9 of 9 must stay out of the
    // sum.
    m_fake.vecRecords = {CFakeLaunchPromoTable::Round(5, true, 0, 4, 1), CFakeLaunchPromoTable::Round(6, false, 0, 3, 2),
                         CFakeLaunchPromoTable::Round(7, false, 0, 9, 9)};
    m_spDb->Queue(5, 100, R"(["shown"])");
    // Carries no tags and still counts as available.
    m_spDb->Queue(6, 200);
    m_spDb->Queue(7, 300, R"(["hidden"])");
    Start();
    TKtvString<char> strText;
    ASSERT_TRUE(m_upProvider->GetPromotionProviderItemTitle(strText));
    EXPECT_EQ(strText, "Launch");
    ASSERT_TRUE(m_upProvider->GetPromotionProviderItemIconId(strText));
    EXPECT_EQ(strText, "zpIcon");
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemProgressData(), IKtvPokerDBPromotionTable::PackProgress(3, 7))
        << "hits over rounds of the available queues";
    // A mystery or time-based promotion reports -1 hits of 0 rounds, which stands for no progress.
    // It is distinct from a real 0 hits.
    m_fake.bMystery = true;
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemProgressData(), IKtvPokerDBPromotionTable::PackProgress(-1, 0));
    m_fake.bMystery = false;
    // The flag changes without a restart, so title, icon, layout and progress must be worked out
    // on each call rather than kept from Start.
    m_fake.bTimeBased = true;
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemProgressData(), IKtvPokerDBPromotionTable::PackProgress(-1, 0));
    ASSERT_TRUE(m_upProvider->GetPromotionProviderItemTitle(strText));
    EXPECT_EQ(strText, "Timed");
    ASSERT_TRUE(m_upProvider->GetPromotionProviderItemIconId(strText));
    EXPECT_EQ(strText, "tbIcon");
    EXPECT_EQ(ktvpokerlib::dbread::String(
                  ktvpokerlib::dbread::Find(*m_upProvider->GetPromotionProviderItemCustomDefData(), "layout")),
              "tb");
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemPriority(), 7);
}

// The active theme's launch icons go by the round's kind, its "default" standing in for a kind it leaves out; a
// theme without a usable set leaves the alternative and the configured icons.
TEST_F(ZentrixPromoProviderTest, TheActiveThemesLaunchIconsGoByTheRoundsKind)
{
    CFakeThemeService theme;
    // Answers the theme service id only and refuses the rest. The cast before storing into the
    // void pointer gives the caller the address of the interface part.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&theme](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvAppGlobalThemeService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvAppGlobalThemeService*>(&theme);
        return true;
    });
    UseFakeTable();
    m_fake.vecRecords = {CFakeLaunchPromoTable::Round(5, true, 0, 4, 1)};
    m_spDb->Queue(5, 100, R"(["shown"])");
    Start();
    constexpr const char* ALL_THREE =
        R"({"promoProviderIcons": {"zentpromoCPIcons": {"default": "wDefault", "timeBased": "wTimed",
            "mystery": "wMystery"}}})";
    enum EKind { NORMAL, TIME_BASED, MYSTERY };
    struct SCase {
        const char* pszTheme; // the active theme's custom properties
        EKind eKind;
        const char* pszIcon;
    };
    // The order is the theme's icon for the kind, the theme's "default", the "timebased" icon,
    // then the configured icon. A non-string entry such as 3 counts as left out. A set that is a
    // plain string is ignored, and mystery without a theme set falls to "zpIcon".
    const SCase aCases[] = {
        {"{}", NORMAL, "zpIcon"},
        {"{}", TIME_BASED, "tbIcon"},
        {ALL_THREE, NORMAL, "wDefault"},
        {ALL_THREE, TIME_BASED, "wTimed"},
        {ALL_THREE, MYSTERY, "wMystery"},
        {R"({"promoProviderIcons": {"zentpromoCPIcons": {"default": "wDefault"}}})", TIME_BASED, "wDefault"},
        {R"({"promoProviderIcons": {"zentpromoCPIcons": {"timeBased": 3, "default": "wDefault"}}})", TIME_BASED,
         "wDefault"},
        {R"({"promoProviderIcons": {"zentpromoCPIcons": {"mystery": "wMystery"}}})", NORMAL, "zpIcon"},
        {R"({"promoProviderIcons": {"zentpromoCPIcons": {"mystery": "wMystery"}}})", TIME_BASED, "tbIcon"},
        {R"({"promoProviderIcons": {"zentpromoCPIcons": "wDefault"}})", NORMAL, "zpIcon"},
        {R"({"promoProviderIcons": {"prizeDropCPIcon": "wDrop"}})", MYSTERY, "zpIcon"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::string(c.pszTheme) + " kind " + std::to_string(c.eKind));
        theme.m_properties = Json(c.pszTheme);
        // The kind is spread over two flags of the table. NORMAL is the case where both are false.
        m_fake.bTimeBased = c.eKind == TIME_BASED;
        m_fake.bMystery = c.eKind == MYSTERY;
        TKtvString<char> strIcon;
        ASSERT_TRUE(m_upProvider->GetPromotionProviderItemIconId(strIcon));
        EXPECT_EQ(strIcon, c.pszIcon);
    }
}

// The jackpot game: queue 8 (buy-in 100), its phase ending at LAUNCH_NOW + 600; the table asking is queue 9.
class ZentrixPromoNudgeTest : public ZentrixPromoProviderTest {
protected:
    // Starts a provider with the given rules and asks about queue 9. The answer is the number of
    // seconds until the nudge may show: 0 means now and -1 means not at all. The fake table and
    // provider stay set up, so tests can ask again afterwards.
    int64_t Nudge(const char* pszRules, uint64_t ullEnd = LAUNCH_NOW + 600, const char* pszTableTags = R"(["a","b"])")
    {
        m_spDb->Queue(8, 100);
        m_spDb->Queue(9, 100, pszTableTags);
        m_fake.bTimeBased = true;
        m_fake.spNext = CFakeLaunchPromoTable::Round(8, true, ullEnd);
        // Both point at the same round here. The later tests change spNext alone, and that is
        // enough to turn the answer to -1.
        m_fake.spActive = m_fake.spNext;
        // The rules are pasted in as text, so pszRules has to be a complete JSON array.
        const std::string strDefinition = std::string(R"({"id": "zentrixpromo", "icon": "zp",
            "tableNudgesEligibility": {"timebased": )") + pszRules + "}}";
        Start(strDefinition);
        return m_upProvider->IsTableEligibleToShowNudge(ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX, 9);
    }
    void SetUp() override
    {
        // The base must run first because it creates m_spDb, which UseFakeTable dereferences.
        ZentrixPromoProviderTest::SetUp();
        UseFakeTable();
    }
};

TEST_F(ZentrixPromoNudgeTest, RulesLevelsAndTableRulesDecide)
{
    struct SCase {
        const char* pszName;
        const char* pszRules;
        uint64_t ullEnd;
        int64_t llAnswer;
    };
    // With 600 seconds left, showBeforeEnd 120 gives 600 - 120 = 480; with 100 left, -20 becomes
    // 0. A rule or phase ending exactly now has ended. When all levels exceed the buy-in of 100,
    // the search stops despite the following {}. When table rules fail, the next rule is tried:
    // 600 - 60 = 540. A level without an entry for the table kind accepts the table.
    const SCase aCases[] = {
        {"no levels", R"([{}])", LAUNCH_NOW + 600, 0},
        {"no rules", R"([])", LAUNCH_NOW + 600, -1},
        {"before end 120 of 600", R"([{"showBeforeEnd": 120}])", LAUNCH_NOW + 600, 480},
        {"before end 120 of 100", R"([{"showBeforeEnd": 120}])", LAUNCH_NOW + 100, 0},
        {"phase ended", R"([{"showBeforeEnd": 120}])", LAUNCH_NOW, -1},
        {"not started rule skipped", R"([{"start": 1800000001}, {"showBeforeEnd": 500}])", LAUNCH_NOW + 600, 100},
        {"ended rule skipped", R"([{"end": 1800000000}])", LAUNCH_NOW + 600, -1},
        {"every level above the buy-in stops", R"([{"levels": [{"buyIn": 200}]}, {}])", LAUNCH_NOW + 600, -1},
        {"chosen level without the kind", R"([{"levels": [{"buyIn": 50, "0": [{}]}]}])", LAUNCH_NOW + 600, 0},
        {"tags and bounds match",
         R"([{"levels": [{"buyIn": 50}, {"buyIn": 100, "3": [{"minBuyIn": 10, "maxBuyIn": 100, "tags": ["a"]}]},
            {"buyIn": 500}]}])",
         LAUNCH_NOW + 600, 0},
        {"tags missing",
         R"([{"levels": [{"buyIn": 100, "3": [{"tags": ["c"]}, {"maxBuyIn": 99}]}]}])", LAUNCH_NOW + 600, -1},
        {"no match tries the next rule",
         R"([{"levels": [{"buyIn": 100, "3": [{"minBuyIn": 101}]}]}, {"showBeforeEnd": 60}])", LAUNCH_NOW + 600, 540},
    };
    for (const SCase& c : aCases) {
        const int64_t llAnswer = Nudge(c.pszRules, c.ullEnd);
        EXPECT_EQ(llAnswer, c.llAnswer) << c.pszName;
        // Holds for the whole table because no case puts the phase end later than 600 seconds from
        // now.
        EXPECT_LE(llAnswer, 600) << c.pszName << ": never above the phase length";
    }
}

TEST_F(ZentrixPromoNudgeTest, CashGameAndTournamentTableRules)
{
    m_spDb->m_cashGames.Add(50, "Omaha", "PL", "trad", 2);
    // Changes the game just added, so it must directly follow the Add. The 2 in that call is the
    // flag value the "flags" cases test against.
    m_spDb->m_cashGames.m_games.back().m_llBigBlind = 200;
    m_spDb->m_tournaments.m_data[77] = Json(R"({"buyIn": 500, "tournamentTags": ["sunday"]})");
    struct SCase {
        const char* pszName;
        int32_t nKind;
        uint64_t uTable;
        const char* pszTableRules;
        int64_t llAnswer;
    };
    // Flags match on a shared bit: 2 & 4 is 0, 2 & 6 is 2, and asking for 0 accepts everything.
    // minBB includes its bound while maxBB excludes it, so a blind of 200 passes under 201 and
    // fails under 200. Unknown tables and kind 4 give -1 even with an empty rule.
    const SCase aCases[] = {
        {"cash game and pot type", 0, 50, R"([{"game": "Omaha", "potType": "PL", "variant": "trad"}])", 0},
        {"another game", 0, 50, R"([{"game": "Holdem"}])", -1},
        {"no flag in common", 0, 50, R"([{"flags": 4}])", -1},
        {"a flag in common", 0, 50, R"([{"flags": 6}])", 0},
        {"no flags asked", 0, 50, R"([{"flags": 0}])", 0},
        {"big blind inside", 0, 50, R"([{"minBB": 200, "maxBB": 201}])", 0},
        {"big blind at the upper bound", 0, 50, R"([{"maxBB": 200}])", -1},
        {"unknown cash game tries no further rule", 0, 51, R"([{"game": "x"}, {}])", -1},
        {"tournament buy-in and tags", 1, 77, R"([{"minBuyIn": 100, "tags": ["sunday"]}])", 0},
        {"tournament above the bound", 1, 77, R"([{"maxBuyIn": 400}])", -1},
        {"unknown tournament", 1, 78, R"([{}])", -1},
        {"a kind without table rules", 4, 1, R"([{}])", -1},
    };
    for (const SCase& c : aCases) {
        // Table rules are keyed by the table kind written as a string, so kind 1 becomes "1". The
        // level's 100 equals the jackpot queue's buy-in and is therefore usable.
        const std::string strRules = std::string(R"([{"levels": [{"buyIn": 100, ")") + std::to_string(c.nKind) +
                                     R"(": )" + c.pszTableRules + "}]}]";
        // Called for its setup only; its answer concerns queue 9 and is dropped. The table under
        // test is asked about on the next line.
        Nudge(strRules.c_str());
        EXPECT_EQ(m_upProvider->IsTableEligibleToShowNudge(c.nKind, c.uTable), c.llAnswer) << c.pszName;
    }
}

TEST_F(ZentrixPromoNudgeTest, NoNudgeWithoutATimeBasedActivePhase)
{
    // Shows that the empty rule allows the nudge at once, so each -1 below comes from the one
    // thing changed before it.
    EXPECT_EQ(Nudge("[{}]"), 0);
    m_fake.spNext = CFakeLaunchPromoTable::Round(8, false, LAUNCH_NOW + 600);
    EXPECT_EQ(m_upProvider->IsTableEligibleToShowNudge(3, 9), -1) << "inactive phase";
    m_fake.spNext.reset();
    EXPECT_EQ(m_upProvider->IsTableEligibleToShowNudge(3, 9), -1) << "no phase";
    m_fake.spNext = CFakeLaunchPromoTable::Round(77, true, LAUNCH_NOW + 600);
    EXPECT_EQ(m_upProvider->IsTableEligibleToShowNudge(3, 9), -1) << "the jackpot queue is unknown";
    // Puts the valid round back first, so that the missing time-based flag is the sole reason for
    // the last refusal.
    m_fake.spNext = CFakeLaunchPromoTable::Round(8, true, LAUNCH_NOW + 600);
    m_fake.bTimeBased = false;
    EXPECT_EQ(m_upProvider->IsTableEligibleToShowNudge(3, 9), -1) << "a normal promotion has no timebased rules";
}

TEST_F(ZentrixPromoNudgeTest, TournamentRuleTags)
{
    // The default definition is enough, since the rule is passed straight to the check and not
    // taken from the definition.
    Start();
    struct SCase {
        const char* pszRule;
        const char* pszTags;
        bool bEligible;
    };
    // A table without tags passes a rule that asks for "a". A rule with an empty tag list rejects
    // a tagged table, while a rule without the key accepts it. Case matters, order does not, and
    // extra table tags do no harm. The buy-in is 1 throughout, so minBuyIn 5 fails.
    const SCase aCases[] = {
        {R"({"tags": ["a"]})", "[]", true},         {R"({"tags": []})", R"(["a"])", false},
        {R"({"tags": ["a"]})", R"(["A"])", false},  {R"({"tags": ["a", "b"]})", R"(["b", "a", "c"])", true},
        {R"({"minBuyIn": 5})", "[]", false},        {R"({})", R"(["x"])", true},
    };
    for (const SCase& c : aCases) {
        // Named variables are needed: the check receives the rule's address and a view into the
        // tags, and both must outlive the call.
        const CKtvVariant rule = Json(c.pszRule);
        const CKtvVariant tags = Json(c.pszTags);
        EXPECT_EQ(m_upProvider->IsNudgeRecordEligibleForTournamentTypeGameData(&rule, 1, tags.AsVector()), c.bEligible)
            << c.pszRule << " " << c.pszTags;
    }
    EXPECT_FALSE(m_upProvider->IsNudgeRecordEligibleForTournamentTypeGameData(nullptr, 1, {}));
}

} // namespace
} // namespace ktvpokertest
