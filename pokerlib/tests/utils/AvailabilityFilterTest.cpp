// The availability filter against fixed tables: fixed, nested and special entries, comparing entries of every
// storage type, the value rules by kind (numbers as "reference OP value"), and the all and any modes.

#include <gtest/gtest.h>

#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFakeThemeService.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

using namespace ktvpokerlib;
using ktvpokertest::CScopedHelpersDatabase;
using ktvpokertest::Json;

namespace {

// Gives the filter an application to ask for its partner id, while the startup override does
// nothing but report success.
class CTestPokerApp : public CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void GetAppVersion(TKtvString<char>& out) override { out = "1.0.0"; }
};

class CTheme : public ktvpokertest::CFakeThemeService {
public:
    // Read by the entries of storage type 8: snow is compared as a flag and name as a text, while
    // rain is left out for the row that demands a missing key.
    CTheme() { m_properties = Json(R"({"snow": true, "name": "winter"})"); }
};

// One row of the table below. The name becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct SFilterCase {
    const char* pszName;
    const char* pszFilter; // the JSON array of entries
    // True asks that the entries all pass and stops at the first failure; false is content with
    // the first one that passes. An empty list passes either way.
    bool bAll;
    bool bExpected;
};

// Each row gets a new fixture with the same tables, so no row depends on what another one left
// behind.
class AvailabilityFilterTest : public ::testing::TestWithParam<SFilterCase> {
protected:
    void SetUp() override
    {
        // The value that entries of storage type 3 compare under the key partner; another key,
        // such as brand, fails.
        m_app.GetAppPartnerId() = "pellor";
        // Read by storage type 1. The keys differ in kind because the rule follows the stored
        // value: country is compared as a text, level as a number, and list is searched for the
        // reference.
        m_db->m_token.SetTokenJson(R"({"country": "SE", "flag": true, "level": 3, "list": ["a", "b"]})");
        // Set apart from the country in the token: storage type 4 looks for this value in a list
        // or map of the configuration.
        m_db->m_token.m_strJurisdiction = "SE";
        // Read by storage types 2 and 4. The rows count on the kinds: jmap holds SE with the value
        // false, so the entry passes when false is wanted, and jnums has no texts and therefore
        // cannot contain SE.
        const std::string strConfig = R"({"on": true, "off": false, "name": "x", "count": 5, "real": 5.5,
            "future": )" + std::to_string(CDateTimeUtil::GetTimestamp() + 100000) + R"(,
            "past": 1000, "jlist": ["DK", "SE"], "jmap": {"SE": false, "DK": true}, "jnums": [1, 2],
            "jtext": "SE"})";
        m_db->m_config.m_values = Json(strConfig.c_str());
        // Storage type 6 needs an event whose tags include those asked for. With spins and weekend
        // set, asking for spins and monday fails, and so does an empty list of tags.
        m_db->m_dailySpecials.m_bHasEvent = true;
        // An entry that asks for table type 2 or for -1, which accepts any type, passes; one that
        // asks for 1 fails.
        m_db->m_dailySpecials.m_event.nEventTableType = 2;
        m_db->m_dailySpecials.m_event.vecTags = {"spins", "weekend"};
        // The last argument holds the flags. Omaha has 4 and 2, this game has neither, so noFlags
        // 2 passes as long as HoldEm is among the candidates and fails once the entry narrows them
        // to Omaha.
        m_db->m_cashGames.Add(1, "HoldEm", "NL", "", 1);
        m_db->m_cashGames.Add(2, "Omaha", "PL", "vortan", 4 | 2);
        // Answers for the theme service alone and says false to other interfaces. The cast to the
        // interface has to come before the pointer is stored as void*.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::string(pszIID) != IKtvAppGlobalThemeService::IID)
                return false;
            *ppService = static_cast<IKtvAppGlobalThemeService*>(&m_theme);
            return true;
        });
    }

    CTestPokerApp m_app;
    CScopedHelpersDatabase m_db;
    CTheme m_theme;
};

// Runs the filter of one row in the mode of that row and compares the answer.
TEST_P(AvailabilityFilterTest, DecidesAsTheEntriesSay)
{
    const SFilterCase& c = GetParam();
    // The array is placed under a key of an object and taken out again, so each row can hold the
    // bare array.
    const std::string strWrapped = std::string(R"({"f": )") + c.pszFilter + "}";
    const CKtvVariant wrapped = Json(strWrapped.c_str());
    // Has to be fatal, because the next statement dereferences what GetFromMap returns. A typing
    // mistake in a row then fails here with its text.
    ASSERT_TRUE(wrapped.KeyExists("f")) << c.pszFilter;
    EXPECT_EQ(CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*wrapped.GetFromMap("f"), c.bAll), c.bExpected)
        << c.pszFilter;
}

// Names the tests after their rows, so a failure shows which rule broke and not just an index.
std::string FilterCaseName(const ::testing::TestParamInfo<SFilterCase>& info)
{
    return info.param.pszName;
}

// Numbers put the reference first: with level 3, greater and a reference of 4 ask 4 > 3 and pass,
// while 2 > 3 fails, and compareResult false does not turn that round. An entry that cannot be
// decided leaves the result true: an unknown function, a text as reference for a number, or
// storage type 99. In the any mode such an entry passes the whole filter at once, even with a
// failing one behind it. A missing key passes too unless keyMustExists is set. Nested filters use
// the any mode even inside an all filter.
INSTANTIATE_TEST_SUITE_P(
    Entries, AvailabilityFilterTest,
    ::testing::Values(
        SFilterCase{"EmptyAll", "[]", true, true}, SFilterCase{"EmptyAny", "[]", false, true},
        SFilterCase{"FixedFalse", R"([{"available": false}])", true, false},
        SFilterCase{"FixedWithoutAvailableLeavesTrue", R"([{"x": 1}, null, 5])", true, true},
        SFilterCase{"AnyFirstUnchangedEntryPassesAtOnce", R"([{"storageType": 99}, {"available": false}])", false, true},
        SFilterCase{"AllStopsAtTheFirstFailure", R"([{"available": false}, {"available": true}])", true, false},
        SFilterCase{"AnyPassesOnALaterEntry", R"([{"available": false}, {"available": true}])", false, true},
        SFilterCase{"NestedEmptyPasses", R"([{"storageType": 0, "filters": []}])", true, true},
        SFilterCase{"NestedIsAny", R"([{"storageType": 0, "filters": [{"available": false}, {"available": true}]}])", true, true},
        SFilterCase{"NestedAllFail", R"([{"storageType": 0, "filters": [{"available": false}, {"available": false}]}])", true, false},
        SFilterCase{"ConfigBoolTrue", R"([{"storageType": 2, "storageKey": "on", "compareResult": true}])", true, true},
        SFilterCase{"ConfigBoolFalse", R"([{"storageType": 2, "storageKey": "off", "compareResult": true}])", true, false},
        SFilterCase{"ConfigBoolExpectedFalse", R"([{"storageType": 2, "storageKey": "off", "compareResult": false}])", true, true},
        SFilterCase{"ConfigMissingMustExist", R"([{"storageType": 2, "storageKey": "nope", "compareResult": true, "keyMustExists": true}])", true, false},
        SFilterCase{"ConfigMissingMayBeMissing", R"([{"storageType": 2, "storageKey": "nope", "compareResult": true}])", true, true},
        SFilterCase{"TokenStringOtherThan", R"([{"storageType": 1, "storageKey": "country", "storageKeyValue": "DK", "compareResult": false}])", true, true},
        SFilterCase{"TokenStringEqualNotWanted", R"([{"storageType": 1, "storageKey": "country", "storageKeyValue": "SE", "compareResult": false}])", true, false},
        SFilterCase{"TokenStringEqual", R"([{"storageType": 1, "storageKey": "country", "storageKeyValue": "SE"}, {"storageType": 1, "storageKey": "country", "storageKeyValue": "SE", "compareResult": true}])", true, true},
        SFilterCase{"TokenMissingPasses", R"([{"storageType": 1, "storageKey": "nope", "storageKeyValue": "X", "compareResult": false}])", true, true},
        SFilterCase{"TokenMissingMustExist", R"([{"storageType": 1, "storageKey": "nope", "compareResult": true, "keyMustExists": true}])", true, false},
        SFilterCase{"StringWithoutReferenceUnchanged", R"([{"storageType": 1, "storageKey": "country", "compareResult": false}])", true, true},
        SFilterCase{"TokenListHoldsReference", R"([{"storageType": 1, "storageKey": "list", "storageKeyValue": "b", "compareResult": true}])", true, true},
        SFilterCase{"TokenListLacksReference", R"([{"storageType": 1, "storageKey": "list", "storageKeyValue": "c", "compareResult": true}])", true, false},
        SFilterCase{"NowBelowFuture", R"([{"storageType": 2, "storageKey": "future", "compareFunc": "less", "getValueFunc": "datetimenow"}])", true, true},
        SFilterCase{"NowNotBelowPast", R"([{"storageType": 2, "storageKey": "past", "compareFunc": "less", "getValueFunc": "datetimenow"}])", true, false},
        SFilterCase{"ReferenceOpValueOrder", R"([{"storageType": 1, "storageKey": "level", "compareFunc": "greater", "storageKeyValue": 4}])", true, true},
        SFilterCase{"ReferenceOpValueOrderFails", R"([{"storageType": 1, "storageKey": "level", "compareFunc": "greater", "storageKeyValue": 2}])", true, false},
        SFilterCase{"CompareResultDoesNotInvertNumbers", R"([{"storageType": 1, "storageKey": "level", "compareFunc": "greater", "storageKeyValue": 4, "compareResult": false}])", true, true},
        SFilterCase{"EqualAndNotEqual", R"([{"storageType": 2, "storageKey": "count", "compareFunc": "equal", "storageKeyValue": 5}, {"storageType": 2, "storageKey": "count", "compareFunc": "notequal", "storageKeyValue": 6}, {"storageType": 2, "storageKey": "count", "compareFunc": "lesseq", "storageKeyValue": 5}, {"storageType": 2, "storageKey": "count", "compareFunc": "greatereq", "storageKeyValue": 5}])", true, true},
        SFilterCase{"IntegerAgainstReal", R"([{"storageType": 2, "storageKey": "real", "compareFunc": "less", "storageKeyValue": 5}])", true, true},
        SFilterCase{"UnknownFuncUnchanged", R"([{"storageType": 2, "storageKey": "count", "compareFunc": "between", "storageKeyValue": 1}])", true, true},
        SFilterCase{"NumberReferenceNoNumberUnchanged", R"([{"storageType": 2, "storageKey": "count", "compareFunc": "less", "storageKeyValue": "9"}])", true, true},
        SFilterCase{"NumberWithoutFuncUnchanged", R"([{"storageType": 2, "storageKey": "count", "compareResult": false}])", true, true},
        SFilterCase{"PartnerMatches", R"([{"storageType": 3, "storageKey": "partner", "storageKeyValue": "pellor", "compareResult": true}])", true, true},
        SFilterCase{"PartnerDiffers", R"([{"storageType": 3, "storageKey": "partner", "storageKeyValue": "other", "compareResult": true}])", true, false},
        SFilterCase{"AppKeyOtherThanPartnerFails", R"([{"storageType": 3, "storageKey": "brand", "compareResult": true}])", true, false},
        SFilterCase{"JurisdictionInList", R"([{"storageType": 4, "storageKey": "jlist", "compareResult": true}])", true, true},
        SFilterCase{"JurisdictionInListNotWanted", R"([{"storageType": 4, "storageKey": "jlist", "compareResult": false}])", true, false},
        SFilterCase{"JurisdictionMapEntry", R"([{"storageType": 4, "storageKey": "jmap", "compareResult": true}])", true, false},
        SFilterCase{"JurisdictionMapEntryFalseWanted", R"([{"storageType": 4, "storageKey": "jmap", "compareResult": false}])", true, true},
        SFilterCase{"JurisdictionTextIsNoMap", R"([{"storageType": 4, "storageKey": "jtext", "compareResult": false}])", true, true},
        SFilterCase{"JurisdictionListOfNumbers", R"([{"storageType": 4, "storageKey": "jnums", "compareResult": true}])", true, false},
        SFilterCase{"JurisdictionKeyMissing", R"([{"storageType": 4, "storageKey": "nope", "compareResult": true}])", true, true},
        SFilterCase{"JurisdictionKeyMissingMustExist", R"([{"storageType": 4, "storageKey": "nope", "compareResult": true, "keyMustExists": true}])", true, false},
        SFilterCase{"GamesExclusionActive", R"([{"storageType": 5, "filterValue": "fine"}])", true, true},
        SFilterCase{"GamesExclusionExcluded", R"([{"storageType": 5, "filterValue": "excluded"}])", true, false},
        SFilterCase{"GamesExclusionWithoutValueUnchanged", R"([{"storageType": 5}])", true, true},
        SFilterCase{"DailyTagsPresent", R"([{"storageType": 6, "filterValue": {"tags": ["spins"], "tableType": 2}}])", true, true},
        SFilterCase{"DailyAnyTableType", R"([{"storageType": 6, "filterValue": {"tags": ["spins", "weekend"], "tableType": -1}}])", true, true},
        SFilterCase{"DailyOtherTableType", R"([{"storageType": 6, "filterValue": {"tags": ["spins"], "tableType": 1}}])", true, false},
        SFilterCase{"DailyTagMissing", R"([{"storageType": 6, "filterValue": {"tags": ["spins", "monday"]}}])", true, false},
        SFilterCase{"DailyNoTags", R"([{"storageType": 6, "filterValue": {"tags": []}}])", true, false},
        SFilterCase{"DailyWithoutValue", R"([{"storageType": 6}])", true, false},
        SFilterCase{"CashGamesExist", R"([{"storageType": 7, "filterValue": {"game": "Omaha", "type": "PL", "variant": "vortan"}}])", true, true},
        SFilterCase{"CashGamesMissing", R"([{"storageType": 7, "filterValue": {"game": "Stud"}}])", true, false},
        SFilterCase{"CashGamesMissingWanted", R"([{"storageType": 7, "compareResult": false, "filterValue": {"game": "Stud"}}])", true, true},
        SFilterCase{"CashGamesNoFlagsAllHaveThem", R"([{"storageType": 7, "filterValue": {"game": "Omaha", "noFlags": 2}}])", true, false},
        SFilterCase{"CashGamesNoFlagsOneLacksThem", R"([{"storageType": 7, "filterValue": {"noFlags": 2}}])", true, true},
        SFilterCase{"CashGamesFlags", R"([{"storageType": 7, "filterValue": {"flags": 4}}])", true, true},
        SFilterCase{"CashGamesWithoutValue", R"([{"storageType": 7}])", true, false},
        SFilterCase{"ThemeBool", R"([{"storageType": 8, "storageKey": "snow", "compareResult": true}])", true, true},
        SFilterCase{"ThemeText", R"([{"storageType": 8, "storageKey": "name", "storageKeyValue": "summer", "compareResult": true}])", true, false},
        SFilterCase{"ThemeMissingMustExist", R"([{"storageType": 8, "storageKey": "rain", "compareResult": true, "keyMustExists": true}])", true, false},
        SFilterCase{"SpecialOfComparingTypeUnchanged", R"([{"storageType": 2, "storageKey": "off"}])", true, true},
        SFilterCase{"StorageTypeAsTextAndContainer", R"([{"storageType": [2], "available": false}])", true, true}),
    FilterCaseName);

// Shows which way each storage type falls when there is neither a database nor an application to
// ask. The types differ, so a change to one default must not be carried over to the others.
TEST(AvailabilityFilterWithoutTablesTest, MissingTablesDecideAsListed)
{
    // The factory is shared by the whole process, so whatever an earlier test installed is cleared
    // before the checks.
    CKtvPokerLibApplicationFactory::Reset();
    const auto check = [](const char* pszFilter) {
        const std::string strWrapped = std::string(R"({"f": )") + pszFilter + "}";
        // The variant from Json is a temporary that lasts until the end of this return statement,
        // long enough for the call that uses a part of it. The mode is all.
        return CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*Json(strWrapped.c_str()).GetFromMap("f"),
                                                                         true);
    };
    // A missing configuration counts like a missing key: the entry passes, and keyMustExists in
    // the next check turns that into a failure.
    EXPECT_TRUE(check(R"([{"storageType": 2, "storageKey": "on", "compareResult": true}])"));
    EXPECT_FALSE(check(R"([{"storageType": 2, "storageKey": "on", "compareResult": true, "keyMustExists": true}])"));
    // Unlike storage type 2, this type passes without tables in spite of keyMustExists. With
    // tables present, the same demand on a missing key fails.
    EXPECT_TRUE(check(R"([{"storageType": 4, "storageKey": "jlist", "compareResult": true, "keyMustExists": true}])"));
    // No application means no partner to compare with, and the entry fails.
    EXPECT_FALSE(check(R"([{"storageType": 3, "storageKey": "partner", "compareResult": true}])"));
    // Daily specials and cash games fail without their tables, even though the cash game entry
    // below sets no condition at all.
    EXPECT_FALSE(check(R"([{"storageType": 6, "filterValue": {"tags": ["x"]}}])"));
    EXPECT_FALSE(check(R"([{"storageType": 7, "filterValue": {}}])"));
    // The exclusion entry passes here, whereas the same value fails in the table above, where the
    // database is present.
    EXPECT_TRUE(check(R"([{"storageType": 5, "filterValue": "excluded"}])"));
}

// SE is not in the list and compareResult is false, so the entry passes once the jurisdiction is
// set. An empty one is not in the list either, yet it must fail: an unknown jurisdiction does not
// count as being outside the list.
TEST(AvailabilityFilterWithoutTablesTest, AnEmptyJurisdictionFailsTheJurisdictionEntries)
{
    CScopedHelpersDatabase db;
    db->m_config.m_values = Json(R"({"jlist": ["DK"]})");
    // Held in a variant of its own, since the one returned by Json ends with this statement and
    // the filter is used twice.
    const CKtvVariant filter = *Json(R"({"f": [{"storageType": 4, "storageKey": "jlist", "compareResult": false}]})")
                                    .GetFromMap("f");
    EXPECT_FALSE(CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(filter, true));
    // The same filter is asked again with this one change, so the different answer can come from
    // the jurisdiction alone.
    db->m_token.m_strJurisdiction = "SE";
    EXPECT_TRUE(CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(filter, true));
}

// Guards the recursion into nested filters: the call has to return, and with true, for a filter
// far deeper than the other rows use.
TEST(AvailabilityFilterWithoutTablesTest, DeepNestingEnds)
{
    CKtvVariant filter;
    // The innermost filter is an empty list, which passes, so a pass is also what each level
    // around it would hand outwards.
    filter.Reset(CKtvVariant::Type::VECTOR);
    // Each round puts the filter so far into an entry of storage type 0 and that entry into a new
    // list, which gives 2000 levels around the empty one.
    for (int i = 0; i < 2000; ++i) {
        CKtvVariant entry;
        entry.AddToMap("storageType", 0);
        entry.AddToMap("filters", filter);
        CKtvVariant outer;
        outer.AddToVector(std::move(entry));
        // Moved, so the new outer list becomes the filter that the next round wraps.
        filter = std::move(outer);
    }
    EXPECT_TRUE(CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(filter, true));
}

} // namespace
