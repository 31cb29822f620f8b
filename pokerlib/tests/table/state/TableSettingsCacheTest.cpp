// The table's settings cache: the values after construction, every rule of an update from a map of changes (the
// deck id, the doubled face-down flag, the rabbit-hunt integer, wrong kinds counted as absent), and the full
// reload from the stored settings through the real user settings table, with and without one.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

using namespace ktvpokerlib;
using ktvpokertest::ParseTableJson;

namespace {

using Cache = CKtvPokerTableSettingsCache;
using BoolGetter = bool (Cache::*)() const;

// Each row ties a settings key to the getter that must answer for it. The getter is a pointer to a
// const member function, so one loop can check every flag with (cache.*pGetter)().
struct SBoolSetting {
    const char* pszKey;
    BoolGetter pGetter;
    bool bInitial;
};

// Three tests walk this list, and each writes the opposite of bInitial. A key that set the wrong
// flag would therefore leave its own getter at the initial value and fail. A flag without a row
// here is not covered by those loops.
const SBoolSetting BOOL_SETTINGS[] = {
    {"tablePrioritization", &Cache::GetTablePrioritizationEnabled, false},
    {"tableShowAllNotifications", &Cache::GetTableShowAllNotifications, true},
    {"playInCents", &Cache::GetPlayInCentsEnabled, false},
    {"autoTopUpToInitialBuyinInCashGames", &Cache::GetAutoTopUpToInitialBuyinInCashGamesEnabled, false},
    {"playInBB", &Cache::GetPlayInBBEnabled, false},
    {"playInBBCashGames", &Cache::GetCashGamesPlayInBBEnabled, false},
    {"playInBBCashGamesTableToggleOff", &Cache::GetCashGamesPlayInBBTableToggleOffEnabled, false},
    {"tableStartAnimations", &Cache::GetTableStartAnimationEnabled, false},
    {"cardMovementAnimations", &Cache::GetCardsAnimationsEnabled, true},
    {"chipMovementAnimations", &Cache::GetChipsAnimationsEnabled, true},
    {"showHandStrength", &Cache::GetShowHandStrength, true},
    {"showdownHandStrength", &Cache::GetShowShowdownHandStrength, true},
    {"highlightWinningHand", &Cache::GetShowWinningHands, true},
    {"coloredBetAmountsLabels", &Cache::GetColoredBetAmountLabels, false},
    {"displayAvatars", &Cache::GetShowAvatarsEnabled, true},
    {"blurFoldedAvatars", &Cache::GetBlurFoldedAvatarsEnabled, true},
    {"showLowBBWarningZentrix", &Cache::GetShowLowBBWarningZentrix, true},
    {"enableThemedMttBackgrounds", &Cache::GetThemedMttBackgroundsEnabled, true},
    {"enableThemedCashGamesBackgrounds", &Cache::GetThemedCashGamesBackgroundsEnabled, true},
    {"enableTableCasinoIcons", &Cache::GetTableCasinoIconsEnabled, true},
    {"showAllInEquity", &Cache::GetShowAllInEquity, true},
    {"enableSimpleCalculatorBetUI", &Cache::GetSimpleCalculatorBetUIEnabled, true},
    {"mttITMBubbleAnimations", &Cache::GetMttItmBubbleEnabled, true},
    {"mttITMCoinRainAnimation", &Cache::GetMttItmCoinRainEnabled, true},
};

// Used after construction and again after failed updates, where it proves that nothing was half
// applied. The key is streamed into the failure text because the loop alone would not tell which
// flag differed.
void ExpectInitial(const Cache& cache)
{
    for (const SBoolSetting& setting : BOOL_SETTINGS)
        EXPECT_EQ((cache.*setting.pGetter)(), setting.bInitial) << setting.pszKey;
    EXPECT_EQ(cache.GetCardDeckId(), "normal");
    EXPECT_EQ(cache.GetHeroDealHandCardsFaceDownMode(), 2);
    EXPECT_EQ(cache.GetRabbitHuntFeatureValue(), 2);
}

CKtvVariant Map(const char* pszJson) { return ParseTableJson(pszJson); }

// The real user settings table in memory (no file), served by an application database.
class CRealSettingsDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // Answers for the user settings table alone. Any other id returns false and leaves *ppTable as
    // it was, so a caller must check the result before using the pointer.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The ids are compared by their text, not by address, so an equal id held at another
        // address still matches.
        if (std::strcmp(pszIID, IKtvCommonDBUserSettingsTable::IID) != 0)
            return false;
        *ppTable = static_cast<IKtvCommonDBUserSettingsTable*>(&m_settings);
        return true;
    }
    // Held by value, so a table pointer handed out is valid only while this database lives. It is
    // public so that a test can fill it through Initialize.
    CKtvCommonDBUserSettingsTable m_settings;
};

class TableSettingsCacheTest : public ::testing::Test {
protected:
    // The application database is set through static calls and would otherwise carry over into the
    // next test. GoogleTest runs TearDown even when an ASSERT has ended the test early.
    void TearDown() override { CKtvPokerLibApplicationFactory::Reset(); }
};

TEST_F(TableSettingsCacheTest, StartsWithTheDefaultsAndAMapTakesEveryFlagItHolds)
{
    Cache cache;
    ExpectInitial(cache);
    // The same cache serves the whole loop, so flags flipped earlier stay flipped while each new
    // map brings a single key. One known key is enough for Update to return true.
    for (const SBoolSetting& setting : BOOL_SETTINGS) {
        CKtvVariant changes;
        changes.AddToMap(setting.pszKey, !setting.bInitial);
        EXPECT_TRUE(cache.Update(&changes)) << setting.pszKey;
        EXPECT_EQ((cache.*setting.pGetter)(), !setting.bInitial) << setting.pszKey;
    }
}

TEST_F(TableSettingsCacheTest, MapUpdatesFollowTheirRules)
{
    struct SCase {
        const char* pszChanges;
        bool bResult;
        const char* pszDeck;
        int nFaceDown;
        int nRabbitHunt;
    };
    // The result tells whether a known key of the right kind was present, not whether a value
    // changed: "deck4Colors" false returns true although the deck was already "normal". When both
    // deck flags are true, "simple" wins. The face-down flag is stored doubled, so false gives 0
    // against the initial 2, and the number 7.0 is taken as the integer 7.
    const SCase aCases[] = {
        {R"({"unrelated":true})", false, "normal", 2, 2},
        {R"({"deckSimple":true,"deck4Colors":true})", true, "simple", 2, 2},
        {R"({"deck4Colors":true})", true, "4color", 2, 2},
        {R"({"deck4Colors":false})", true, "normal", 2, 2},
        {R"({"deckSimple":false})", true, "normal", 2, 2}, // no settings table looked up yet: unchanged
        {R"({"heroDealHandCardsFaceDownOnAceEnabled":false})", true, "normal", 0, 2},
        {R"({"rabbitHuntFeature":0})", true, "normal", 2, 0},
        {R"({"rabbitHuntFeature":7.0})", true, "normal", 2, 7},
        // Values of the wrong kind count as absent.
        {R"({"deck4Colors":"yes","heroDealHandCardsFaceDownOnAceEnabled":[1],"rabbitHuntFeature":{"a":1}})", false,
         "normal", 2, 2},
        {R"({"playInBB":1,"showHandStrength":"false","rabbitHuntFeature":true})", false, "normal", 2, 2},
    };
    for (const SCase& c : aCases) {
        // A new cache for each row makes every expectation count from the defaults, so the rows
        // can be reordered or extended freely.
        Cache cache;
        CKtvVariant changes = Map(c.pszChanges);
        EXPECT_EQ(cache.Update(&changes), c.bResult) << c.pszChanges;
        EXPECT_EQ(cache.GetCardDeckId(), c.pszDeck) << c.pszChanges;
        EXPECT_EQ(cache.GetHeroDealHandCardsFaceDownMode(), c.nFaceDown) << c.pszChanges;
        EXPECT_EQ(cache.GetRabbitHuntFeatureValue(), c.nRabbitHunt) << c.pszChanges;
        // These two checks hold for every row. Only the last row names the two keys, and there the
        // number 1 and the string "false" are not taken as booleans.
        EXPECT_FALSE(cache.GetPlayInBBEnabled()) << c.pszChanges;
        EXPECT_TRUE(cache.GetShowHandStrength()) << c.pszChanges;
    }
}

TEST_F(TableSettingsCacheTest, WithoutASettingsTableAFullReloadFailsAndChangesNothing)
{
    Cache cache;
    // A null pointer asks for the full reload, which fails here before this test has set up a
    // database.
    EXPECT_FALSE(cache.Update(nullptr));
    ktvpokertest::CScopedAppDatabase database;
    database->m_bHasSettings = false;
    // A value that is not a map takes the same path as null, so the 5 itself is never read as a
    // change.
    CKtvVariant notAMap(5);
    EXPECT_FALSE(cache.Update(&notAMap));
    ExpectInitial(cache);
}

TEST_F(TableSettingsCacheTest, AFullReloadReadsEveryStoredSettingThroughTheRealTable)
{
    auto spDatabase = std::make_shared<CRealSettingsDatabase>();
    // The database is installed while its table is still empty. That works because the test fills
    // the table before the first Update, which is when the cache reads it.
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvVariant stored;
    for (const SBoolSetting& setting : BOOL_SETTINGS)
        stored.AddToMap(setting.pszKey, !setting.bInitial);
    stored.AddToMap("deck4Colors", true);
    stored.AddToMap("deckSimple", false);
    stored.AddToMap("heroDealHandCardsFaceDownOnAceEnabled", false);
    stored.AddToMap("rabbitHuntFeature", 0);
    ASSERT_TRUE(spDatabase->m_settings.Initialize(stored, {}));

    Cache cache;
    EXPECT_TRUE(cache.Update(nullptr));
    for (const SBoolSetting& setting : BOOL_SETTINGS)
        EXPECT_EQ((cache.*setting.pGetter)(), !setting.bInitial) << setting.pszKey;
    EXPECT_EQ(cache.GetCardDeckId(), "4color") << "a stored deckSimple false is not applied";
    EXPECT_EQ(cache.GetHeroDealHandCardsFaceDownMode(), 0);
    EXPECT_EQ(cache.GetRabbitHuntFeatureValue(), 0);

    // Once looked up, "deckSimple" false takes the stored four-colour flag again.
    CKtvVariant simple = Map(R"({"deckSimple":true})");
    ASSERT_TRUE(cache.Update(&simple));
    // "simple" overrides the "4color" loaded before, which gives the next update something to
    // undo.
    EXPECT_EQ(cache.GetCardDeckId(), "simple");
    CKtvVariant notSimple = Map(R"({"deckSimple":false})");
    ASSERT_TRUE(cache.Update(&notSimple));
    // The map held no "deck4Colors", so "4color" can only come from the stored flag. The same map
    // gave "normal" in the rules test, where no table had been looked up.
    EXPECT_EQ(cache.GetCardDeckId(), "4color");

    // A stored value of the wrong kind is passed over.
    auto spOther = std::make_shared<CRealSettingsDatabase>();
    // Two of the three values have the wrong kind: a string for a flag and a list for an integer.
    // The valid "deckSimple" between them shows that reading goes on past a bad value.
    ASSERT_TRUE(spOther->m_settings.Initialize(Map(R"({"playInBB":"on","deckSimple":true,"rabbitHuntFeature":[2]})"), {}));
    CKtvPokerLibApplicationFactory::SetAppDatabase(spOther);
    spDatabase.reset();
    // The first cache already holds flipped values, so only a new one can show that the skipped
    // settings stay at their defaults.
    Cache fresh;
    // The reload succeeds although two stored values are passed over; it fails only when there is
    // no table to read.
    EXPECT_TRUE(fresh.Update(nullptr));
    EXPECT_FALSE(fresh.GetPlayInBBEnabled());
    EXPECT_EQ(fresh.GetCardDeckId(), "simple");
    EXPECT_EQ(fresh.GetRabbitHuntFeatureValue(), 2);
}

} // namespace
