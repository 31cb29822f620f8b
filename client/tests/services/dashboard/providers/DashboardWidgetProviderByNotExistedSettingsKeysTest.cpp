// The settings-key provider and the never-played provider over the real user settings table: the keys' existence
// and age, the reports when a watched key is written, and the never-played show limit.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "client/services/dashboard/providers/CDashboardWidgetProviderByNotExistedSettingsKeys.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderNeverPlayedGame.h"
#include "client/tests/services/dashboard/support/CDashboardTablesSuite.h"

using namespace ktvclienttest::dashboard;
using SettingsKeys = CDashboardWidgetProviderByNotExistedSettingsKeys;
using NeverPlayed = CDashboardWidgetProviderNeverPlayedGame;

namespace {

// Runs the providers against stored settings. A test writes a key with Set, hands the resulting
// broadcast over with Deliver, and then reads Reports, which returns the reports made since the
// previous call and so has to be read in step.
class DashboardWidgetProviderByNotExistedSettingsKeysTest : public CDashboardTablesSuite {
protected:
    // Offers the user-settings changes broadcast since the last look to the provider, as the service does.
    void Deliver(IKtvPokerDashboardViewServiceWidgetProvider& provider)
    {
        // The result is -1 for watched and unwatched keys and for a stopped provider alike, so it
        // says nothing about a reaction; the tests judge that by Reports and IsActive.
        for (const CKtvVariant& changes : SettingsChanges())
            EXPECT_EQ(provider.OnMessage(nullptr, ::dashboard::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, changes), -1);
    }
};

TEST_F(DashboardWidgetProviderByNotExistedSettingsKeysTest, ReadyAtStartAndActiveUntilAWatchedKeyIsWritten)
{
    auto upProvider = Make<SettingsKeys>(
        R"({"widgetType": 12, "tileArea": 1, "settingsKeysNotExisted": ["identityCreated", "identityChanged"]})");
    ASSERT_TRUE(upProvider);
    EXPECT_FALSE(upProvider->IsActive()) << "not started";
    ASSERT_TRUE(upProvider->StartProvider());
    // Reading the list also empties it, so the later checks do not see "ready" again.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"ready"}));
    EXPECT_TRUE(upProvider->IsActive());
    EXPECT_TRUE(upProvider->IsReady());
    Set("somethingElse", "1");
    Deliver(*upProvider);
    EXPECT_TRUE(Reports().empty()) << "a key the widget does not watch";
    // One existing key of the list is enough to hide the widget; "identityCreated" is still
    // missing here. Without a minimum age in the entry the stamp's value plays no part.
    Set("identityChanged", "1798977600");
    Deliver(*upProvider);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data"}));
    EXPECT_FALSE(upProvider->IsActive()) << "the second key exists";
    ASSERT_TRUE(upProvider->StopProvider());
    // Writes a key that is on the list, so the silence that follows comes from the stop and not
    // from an unwatched name.
    Set("identityCreated", "1");
    Deliver(*upProvider);
    EXPECT_TRUE(Reports().empty()) << "stopped";
}

// A stored key stops hiding the widget once its age, now minus the stamp, is strictly greater than
// the minimum. At a minimum of 24 hours, a stamp 25 hours back gives an active widget, while 23
// hours and exactly 24 hours do not.
TEST_F(DashboardWidgetProviderByNotExistedSettingsKeysTest, AKeyOldEnoughNoLongerHidesTheWidget)
{
    struct SCase {
        const char* pszWhat;
        std::string strEntryExtra;
        std::string strStored; // the first key's value; empty: not stored
        // Fractions count on both sides: 0.5 hours are 30 minutes, so a stamp 40 minutes old
        // passes. A text or a future stamp keeps hiding the widget. The largest unsigned value
        // must count as future too; wrapped to a signed number it would be -1 and look as old as
        // the -5 row. Without a numeric minimum, even 1000 hours do not help, and the text "24" is
        // no number.
        bool bActive;
    } const cases[] = {
        {"no keys stored", R"(, "settingsKeyExistenceMinHoursValue": 24)", "", true},
        {"25 hours old", R"(, "settingsKeyExistenceMinHoursValue": 24)", std::to_string(SUNDAY_NOON - 25 * HOUR), true},
        {"23 hours old", R"(, "settingsKeyExistenceMinHoursValue": 24)", std::to_string(SUNDAY_NOON - 23 * HOUR), false},
        {"exactly 24 hours old", R"(, "settingsKeyExistenceMinHoursValue": 24)", std::to_string(SUNDAY_NOON - 24 * HOUR),
         false},
        {"a float stamp 25 hours old", R"(, "settingsKeyExistenceMinHoursValue": 24.0)",
         std::to_string(SUNDAY_NOON - 25 * HOUR) + ".5", true},
        {"half an hour as a float minimum", R"(, "settingsKeyExistenceMinHoursValue": 0.5)",
         std::to_string(SUNDAY_NOON - 40 * 60), true},
        {"a text", R"(, "settingsKeyExistenceMinHoursValue": 24)", R"("yesterday")", false},
        {"a stamp in the future", R"(, "settingsKeyExistenceMinHoursValue": 24)", std::to_string(SUNDAY_NOON + 100 * HOUR),
         false},
        {"the largest unsigned stamp", R"(, "settingsKeyExistenceMinHoursValue": 24)", "18446744073709551615", false},
        {"a negative stamp", R"(, "settingsKeyExistenceMinHoursValue": 24)", "-5", true},
        {"no minimum age", "", std::to_string(SUNDAY_NOON - 1000 * HOUR), false},
        {"a minimum that is no number", R"(, "settingsKeyExistenceMinHoursValue": "24")",
         std::to_string(SUNDAY_NOON - 1000 * HOUR), false},
    };
    for (const SCase& test : cases) {
        // The settings outlive a row, so the previous stamp has to go before the row that stores
        // nothing or a different value.
        Settings().RemoveKey("firstKey");
        auto upProvider = Make<SettingsKeys>(
            R"({"widgetType": 5, "tileArea": 1, "settingsKeysNotExisted": ["firstKey", "secondKey"])" +
            test.strEntryExtra + "}");
        ASSERT_TRUE(upProvider) << test.pszWhat;
        // Stored before the start, so the provider must find the key in the table itself, with no
        // change message delivered. "secondKey" is not stored by this test, which leaves the
        // result to the first key.
        if (!test.strStored.empty())
            Set("firstKey", test.strStored);
        ASSERT_TRUE(upProvider->StartProvider()) << test.pszWhat;
        EXPECT_EQ(upProvider->IsActive(), test.bActive) << test.pszWhat;
    }
}

TEST_F(DashboardWidgetProviderByNotExistedSettingsKeysTest, WithoutAKeyListTheWidgetIsAlwaysActive)
{
    for (const char* pszKeys : {"", R"(, "settingsKeysNotExisted": [])", R"(, "settingsKeysNotExisted": "firstKey")",
                                R"(, "settingsKeysNotExisted": [7, null])"}) {
        // The key is present on purpose: if the bare text "firstKey" were taken as a list of one,
        // the widget would be hidden. A missing list, an empty one and one without any text
        // likewise leave nothing to watch.
        Set("firstKey", "1");
        auto upProvider = Make<SettingsKeys>(R"({"widgetType": 6, "tileArea": 1)" + std::string(pszKeys) + "}");
        ASSERT_TRUE(upProvider) << pszKeys;
        ASSERT_TRUE(upProvider->StartProvider());
        EXPECT_TRUE(upProvider->IsActive()) << pszKeys;
    }
}

// Adds the show limit to the inherited settings-key rule. A showing is counted under the storage
// key once one of the existence keys is stored, and the widget is active while both rules allow
// it.
class DashboardWidgetProviderNeverPlayedGameTest : public DashboardWidgetProviderByNotExistedSettingsKeysTest {
protected:
    static constexpr const char* ENTRY = R"({"widgetType": 17, "tileArea": 1, "settingsKeysNotExisted": ["lastPlayedZentrix"],
        "maxShowTimes": 2, "storageSettingsKey": "neverPlayedZentrix", "settingsKeysExistenceForMaxShowTimes": ["lastPlayedCG"]})";

    // Gives -1 when no counter is stored, which differs from a stored count of 0. A stored one
    // goes through the provider's own ReadCount, so the test sees the number the provider would
    // use.
    int64_t Count()
    {
        CKtvVariant counter;
        if (!Settings().GetValue("neverPlayedZentrix", counter))
            return -1;
        return NeverPlayed::ReadCount(&counter);
    }
};

TEST_F(DashboardWidgetProviderNeverPlayedGameTest, OnceAnotherGameWasPlayedTheWidgetShowsTheLimitPlusOneTimes)
{
    auto upProvider = Make<NeverPlayed>(ENTRY);
    ASSERT_TRUE(upProvider);
    ASSERT_TRUE(upProvider->StartProvider());
    // Discards the "ready" report of the start, leaving the list empty for the "data" check below.
    Reports();
    upProvider->NotifyWidgetBecomesVisibile();
    EXPECT_EQ(Count(), -1) << "without an existence key nothing is counted";
    EXPECT_TRUE(upProvider->IsActive());
    Set("lastPlayedCG", R"([{"gameId": 7, "time": 800}])");
    Deliver(*upProvider);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data"})) << "an existence key changed";
    // The limit is compared as count greater than 2. The counts before the three showings are 0, 1
    // and 2, so the widget is still active each time; the third showing stores 3 and ends it.
    for (int64_t nExpected : {1, 2, 3}) {
        EXPECT_TRUE(upProvider->IsActive()) << "before showing " << nExpected;
        upProvider->NotifyWidgetBecomesVisibile();
        EXPECT_EQ(Count(), nExpected);
    }
    EXPECT_FALSE(upProvider->IsActive()) << "after the third showing";
    upProvider->NotifyWidgetBecomesVisibile();
    EXPECT_EQ(Count(), 3) << "the count stops past the limit";
    Set("lastPlayedZentrix", "[]");
    Deliver(*upProvider);
    EXPECT_FALSE(upProvider->IsActive()) << "the settings-key rule";
}

// A fraction is cut, so 1.5 reads as 1 and becomes 2. Text, a value that is no map and a map
// without the count all read as 0 and become 1. A negative count is taken as it is, -9 becoming
// -8. The value 1e300 is clamped to the largest int64_t, which is past the limit and therefore not
// incremented, so it cannot overflow.
TEST_F(DashboardWidgetProviderNeverPlayedGameTest, ACounterOfAnyShapeIsReadSafely)
{
    struct SCase {
        const char* pszStored;
        bool bActiveBefore;
        int64_t nAfter;
    } const cases[] = {
        {R"({"widgetVisibleCount": 2, "other": "kept"})", true, 3},
        {R"({"widgetVisibleCount": 3})", false, 3},
        {R"({"widgetVisibleCount": -9})", true, -8},
        {R"({"widgetVisibleCount": 1.5})", true, 2},
        {R"({"widgetVisibleCount": 1e300})", false, std::numeric_limits<int64_t>::max()},
        {R"({"widgetVisibleCount": "many"})", true, 1},
        {R"("not a map")", true, 1},
        {R"({})", true, 1},
    };
    // Needed before any showing, because without an existence key the provider would leave the
    // counters untouched.
    Set("lastPlayedCG", "[]");
    for (const SCase& test : cases) {
        Set("neverPlayedZentrix", test.pszStored);
        auto upProvider = Make<NeverPlayed>(ENTRY);
        ASSERT_TRUE(upProvider && upProvider->StartProvider());
        EXPECT_EQ(upProvider->IsActive(), test.bActiveBefore) << test.pszStored;
        upProvider->NotifyWidgetBecomesVisibile();
        EXPECT_EQ(Count(), test.nAfter) << test.pszStored;
    }
    CKtvVariant counter;
    Set("neverPlayedZentrix", R"({"widgetVisibleCount": 0, "other": "kept"})");
    auto upProvider = Make<NeverPlayed>(ENTRY);
    ASSERT_TRUE(upProvider && upProvider->StartProvider());
    upProvider->NotifyWidgetBecomesVisibile();
    ASSERT_TRUE(Settings().GetValue("neverPlayedZentrix", counter));
    // Writing the new count must update the stored map in place of replacing it, so members the
    // provider does not know survive.
    EXPECT_EQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(counter, "other")), "kept");
}

// Each entry lacks one of the three parts that counting needs: the limit, the storage key or the
// existence keys. "lastPlayedCG" is stored, so in the first two the missing part is what prevents
// the count.
TEST_F(DashboardWidgetProviderNeverPlayedGameTest, WithoutALimitNothingIsCounted)
{
    Set("lastPlayedCG", "[]");
    for (const char* pszEntry :
         {R"({"widgetType": 17, "tileArea": 1, "storageSettingsKey": "neverPlayedZentrix", "settingsKeysExistenceForMaxShowTimes": ["lastPlayedCG"]})",
          R"({"widgetType": 17, "tileArea": 1, "maxShowTimes": 2, "settingsKeysExistenceForMaxShowTimes": ["lastPlayedCG"]})",
          R"({"widgetType": 17, "tileArea": 1, "maxShowTimes": 2, "storageSettingsKey": "neverPlayedZentrix"})"}) {
        auto upProvider = Make<NeverPlayed>(pszEntry);
        ASSERT_TRUE(upProvider && upProvider->StartProvider()) << pszEntry;
        // Four showings are one more than a limit of 2 allows, so a provider that did apply the
        // limit would be inactive by the end.
        for (int i = 0; i < 4; ++i)
            upProvider->NotifyWidgetBecomesVisibile();
        EXPECT_EQ(Count(), -1) << pszEntry;
        EXPECT_TRUE(upProvider->IsActive()) << pszEntry;
    }
}

} // namespace
