// The tournament rules of the virtual series pages: their order on any input, which tournaments are listed or count
// as open flights, the opt-in status over the categories, the prize-pool digits and the period text's bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/promotions/pages/virtual/CVirtualPromoTourList.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakePromotions.h"

namespace ktvpokertest {
namespace {

using Tours = CVirtualPromoTourList;

// Runs the static rules of CVirtualPromoTourList over tables of small JSON tournaments and plain
// values, without a stage or a database. Sort works in place on a vector, and Ids turns the
// outcome into comparable numbers, with -1 for an element that is no map or has no id. The listing
// rules take the current time as an argument, which lets the rows hit a limit exactly. For the
// opt-in status a recording helper shows which categories were asked.
std::vector<int> Ids(const std::vector<CKtvVariant>& vecTournaments)
{
    std::vector<int> vecIds;
    for (const CKtvVariant& tournament : vecTournaments) {
        const CKtvVariant* pId = tournament.GetType() == CKtvVariant::Type::MAP ? tournament.GetFromMap("id") : nullptr;
        vecIds.push_back(pId ? pId->AsInt() : -1);
    }
    return vecIds;
}

// Time sorts ascending and buy-in descending, and the order has to stay consistent when kinds are
// mixed. In the row "not maps" the list [1,2] and the number 7 both count as time 0, so they go
// before id 2 with time 1. In "wrong kinds" the texts "9" count as 0, so id 2 wins with its buy-in
// of 1.
TEST(VirtualPromoTourListTest, SortsByTimeThenHigherBuyInKeepingTies)
{
    struct SCase {
        const char* pszName;
        std::vector<const char*> vecTournaments;
        std::vector<int> vecIds;
    } const cases[] = {
        {"equal times: higher buy-in first", {R"({"id":1,"time":100,"buyIn":10})", R"({"id":2,"time":100,"buyIn":50})"}, {2, 1}},
        {"time first", {R"({"id":1,"time":200,"buyIn":90})", R"({"id":2,"time":100,"buyIn":10})"}, {2, 1}},
        {"equal pairs keep their order", {R"({"id":1,"time":5,"buyIn":1})", R"({"id":2,"time":5,"buyIn":1})",
                                          R"({"id":3,"time":5,"buyIn":1})"}, {1, 2, 3}},
        // A missing value counts as 0; buy-ins compare signed, so a negative buy-in goes after a missing one.
        {"missing and negative buy-ins", {R"({"id":1,"time":5,"buyIn":-3})", R"({"id":2,"time":5})",
                                          R"({"id":3,"time":5,"buyIn":2})"}, {3, 2, 1}},
        // Times compare unsigned: a negative time is later than any real one.
        {"negative time last", {R"({"id":1,"time":-1})", R"({"id":2,"time":1700000000})", R"({"id":3})"}, {3, 2, 1}},
        {"wrong kinds count as missing", {R"({"id":1,"time":"9","buyIn":"9"})", R"({"id":2,"time":0,"buyIn":1})"}, {2, 1}},
        {"not maps", {R"([1,2])", R"({"id":2,"time":1})", R"(7)"}, {-1, -1, 2}},
    };
    for (const SCase& test : cases) {
        std::vector<CKtvVariant> vecTournaments;
        for (const char* psz : test.vecTournaments)
            vecTournaments.push_back(Json(psz));
        Tours::Sort(vecTournaments);
        EXPECT_EQ(Ids(vecTournaments), test.vecIds) << test.pszName;
    }
}

// An open flight must be listed, carry a status, have a lastPlayedLevel above 0 and a non-zero
// targetTournament, and not start at level 0 or later. No status is enough for the list but not
// for a flight, so the two answers are checked separately on the same tournament.
TEST(VirtualPromoTourListTest, WhichTournamentsAreListedAndWhichFlightsAreOpen)
{
    // Registration must close strictly later than now: with NOW at 1000, a running tournament
    // closing at 1001 is listed and one closing at 1000 is not. A running one without
    // registrationCloses is left out too, while a missing entryAllowed counts as allowed.
    constexpr int64_t NOW = 1000;
    struct SCase {
        const char* pszTournament;
        bool bListed;
        bool bOpenFlight;
    } const cases[] = {
        {R"({"lastPlayedLevel":4,"targetTournament":9})", true, false},  // no status: listed, not an open flight
        {R"({"tournamentStatus":"NOT_STARTED","lastPlayedLevel":4,"targetTournament":9})", true, true},
        {R"({"tournamentStatus":"ENDED","lastPlayedLevel":4,"targetTournament":9})", false, false},
        {R"({"tournamentStatus":"CANCELLED"})", false, false},
        {R"({"tournamentStatus":"RUNNING","registrationCloses":1001,"lastPlayedLevel":4,"targetTournament":9})", true, true},
        {R"({"tournamentStatus":"RUNNING","registrationCloses":1000,"lastPlayedLevel":4,"targetTournament":9})", false, false},
        {R"({"tournamentStatus":"RUNNING","registrationCloses":2000,"entryAllowed":false,"lastPlayedLevel":4,"targetTournament":9})", false, false},
        {R"({"tournamentStatus":"RUNNING","registrationCloses":2000,"entryAllowed":true,"lastPlayedLevel":4,"targetTournament":9})", true, true},
        {R"({"tournamentStatus":"RUNNING"})", false, false},
        {R"({"tournamentStatus":"NOT_STARTED","lastPlayedLevel":4,"targetTournament":0})", true, false},
        {R"({"tournamentStatus":"NOT_STARTED","lastPlayedLevel":0,"targetTournament":9})", true, false},
        {R"({"tournamentStatus":"NOT_STARTED","targetTournament":9})", true, false},
        // Phase 2 is never a flight; a negative first level is phase 1.
        {R"({"tournamentStatus":"NOT_STARTED","firstPlayedLevel":0,"lastPlayedLevel":4,"targetTournament":9})", true, false},
        {R"({"tournamentStatus":"NOT_STARTED","firstPlayedLevel":-1,"lastPlayedLevel":4,"targetTournament":9})", true, true},
    };
    for (const SCase& test : cases) {
        const CKtvVariant tournament = Json(test.pszTournament);
        EXPECT_EQ(Tours::IsListed(tournament, NOW), test.bListed) << test.pszTournament;
        EXPECT_EQ(Tours::IsOpenFlight(tournament, NOW), test.bOpenFlight) << test.pszTournament;
    }
}

// Answers each category by its name: "in" 1, "out" 0, anything else 2.
class CCategoriesHelper : public CFakePromotionsHelper {
public:
    int GetPromotionDynamicActivationStatus(const TKtvString<char>& strKey) override
    {
        // The key is recorded before the answer is chosen, so the length of vecAsked equals the
        // number of calls.
        vecAsked.push_back(strKey.c_str());
        return strKey == "in" ? 1 : strKey == "out" ? 0 : 2;
    }
    std::vector<std::string> vecAsked;
};

// One opted-in category decides for 1; otherwise an opted-out one gives 0, and 2 remains when no
// category gives a clear answer or the list is empty. Without support the result is 0 and the
// helper is not asked at all.
TEST(VirtualPromoTourListTest, ActivationStatusOverTheOptInCategories)
{
    struct SCase {
        bool bSupported;
        std::vector<const char*> vecCategories;
        int nStatus;
        // Shows where the scan ended: for "other", "in", "out" it is 2, since "out" must no longer
        // be asked.
        size_t nAsked;
    } const cases[] = {
        {true, {"other", "in", "out"}, 1, 2}, // the scan stops at the first opted-in category
        {true, {"out", "other"}, 0, 2},
        {true, {"other", "unknown"}, 2, 2},
        {true, {}, 2, 0},
        {false, {"in"}, 0, 0},
    };
    for (const SCase& test : cases) {
        // A new helper for each row keeps the calls of earlier rows out of the count.
        CCategoriesHelper helper;
        std::vector<CKtvVariant> vecCategories;
        for (const char* psz : test.vecCategories)
            vecCategories.emplace_back(psz);
        EXPECT_EQ(Tours::ActivationStatus(&helper, test.bSupported, vecCategories), test.nStatus) << test.vecCategories.size();
        EXPECT_EQ(helper.vecAsked.size(), test.nAsked);
    }
}

// The pool is divided by 100 and the remainder dropped, then split from the last digit: 1234567
// becomes 12345 and reads "54321". 99 becomes 0 and still yields one digit, while a negative pool
// yields none. INT64_MAX has to pass through in 64 bits, giving 92233720368547758 before it is
// reversed.
TEST(VirtualPromoTourListTest, PrizePoolDigitsFromTheRightWithoutWrapping)
{
    struct SCase {
        int64_t nMinorUnits;
        std::string strDigitsFromRight;
    } const cases[] = {
        {1234567, "54321"},
        {99, "0"},
        {0, "0"},
        {3000000000LL, "00000003"}, // above 2^31 - 1 minor units: still positive
        {INT64_MAX, "85774586302733229"},
        {-500, ""},
    };
    for (const SCase& test : cases) {
        const std::vector<char> vecDigits = Tours::DigitsFromRight(Tours::PoolInCurrencyUnits(test.nMinorUnits));
        // The elements are characters such as '5', not the numbers 0 to 9; otherwise the string
        // built from them would not match.
        EXPECT_EQ(std::string(vecDigits.begin(), vecDigits.end()), test.strDigitsFromRight) << test.nMinorUnits;
    }
}

TEST(VirtualPromoTourListTest, SpacesBecomeNoBreakSpacesByteForByte)
{
    // C2 A0 is the UTF-8 form of the no-break space, and the trailing space is replaced as well.
    // The literal is split before 20:00 because a hex escape takes in every hex digit that follows
    // it; the M of Mar ends the escape by itself.
    EXPECT_EQ(std::string(Tours::WithNoBreakSpaces("9 Mar, 20:00 ").c_str()), "9\xC2\xA0Mar,\xC2\xA0" "20:00\xC2\xA0");
    EXPECT_EQ(std::string(Tours::WithNoBreakSpaces("").c_str()), "");
}

} // namespace
} // namespace ktvpokertest
