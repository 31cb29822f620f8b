// The missions provider and its items over the real missions table: which missions become items and with which
// description, progress and expiry from the first open phase, activity, attention marks, the rebuild and its
// announcement, ids and titles, the opt-in rules, and items that outlive a rebuild while a view holds them.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "pokerlib/services/promotions/CPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderMissions.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsSuite.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CDateTimeUtil;
using ktvpokerlib::CMissionsProviderItem;
using ktvpokerlib::CPromotionProviderMissions;
using ktvpokerlib::IPromotionProviderItem;
using ktvpokerlib::SPromotionServiceFilter;

// Runs the missions provider against a table that the tests fill by hand, with the clock pinned to
// this second. Start builds a provider from a JSON definition; Missions fills the table and then
// sends the change message, on which the provider reads the table and replaces its items. The
// tests then look at the items, or at the messages which the rebuild broadcast. Token, eligibility
// and opt-in answers come from objects of the base suite, so whatever a rebuild reads has to be
// set before Missions is called.
constexpr int64_t kMissionsNow = 1'800'000'000;

// One open mission of the type, its phase expiring an hour from now with steps [1, 0] and [2, 1].
std::string Mission(uint32_t uId, int nType, const std::string& strExtra = "")
{
    // strExtra lands after the phases array but inside the mission object, so it has to begin with
    // a comma. Without it the mission has one finished step out of two and expires at
    // 1,800,003,600.
    return "{\"missionid\": " + std::to_string(uId) + ", \"missionType\": " + std::to_string(nType) +
           ", \"phases\": [{\"phase\": 1, \"done\": 0, \"expires\": " + std::to_string(kMissionsNow + 3600) +
           ", \"steps\": [[1, 0], [2, 1]]}]" + strExtra + "}";
}

class MissionsProviderTest : public CMissionsPromotionsSuite {
protected:
    void SetUp() override
    {
        // The base suite goes first because the tests reach its members, such as m_spDatabase, as
        // soon as they start.
        CMissionsPromotionsSuite::SetUp();
        CDateTimeUtil::SetFixedTime(kMissionsNow);
    }
    void TearDown() override
    {
        // A test that never calls Start, such as the one on initialisation, leaves the pointer
        // null.
        if (m_upProvider)
            m_upProvider->DestroyPromotionProvider();
        // The provider goes before the clock and the suite are torn down, so its destructor still
        // finds both as the test left them.
        m_upProvider.reset();
        // The clock is static, so a time left pinned here would carry over into tests that run
        // later in the same process.
        CDateTimeUtil::SetFixedTime(0);
        CMissionsPromotionsSuite::TearDown();
    }
    // Makes, initialises and starts the provider with these "items" and extra definition keys.
    void Start(const std::string& strItems, const std::string& strExtra = "")
    {
        // Calling Start again replaces the provider of an earlier call, which lets one test walk
        // through several definitions.
        m_upProvider = std::make_unique<CPromotionProviderMissions>();
        // strItems must be a whole JSON array, while strExtra is spliced in behind it and so needs
        // its own leading comma, as in `, "showUndefined": true`.
        const std::string strDefinition = R"({"id": "missions", "icon": "missionIcon", "langIdTitlePrefix": "mt.",
            "defaultReadMoreLinkId": "defaultLink", "items": )" + strItems + strExtra + "}";
        // Initialisation has to succeed before the start; the ASSERT leaves Start at the first
        // failure, so a provider that was refused is not started.
        ASSERT_TRUE(m_upProvider->InitializePromotionProvider(PromotionsJson(strDefinition)));
        ASSERT_TRUE(m_upProvider->StartPromotionProvider());
    }
    // The table answers with these missions and the provider rebuilds on the table's change message.
    void Missions(const std::string& strMissions)
    {
        // The table is filled before the message goes out, because the message itself carries an
        // empty variant and the provider can learn the missions from the table alone. The direct
        // OnMessage call has rebuilt the items by the time it returns, so a test can read them on
        // its next line.
        m_spDatabase->missions.Update(PromotionsJson("{\"missions\": [" + strMissions + "]}"));
        m_upProvider->OnMessage(nullptr, CPromotionProviderMissions::ZRM_KTVPOKERLIB_MISSIONS_UPDATED, CKtvVariant());
    }
    // Finds an item by the provider's id followed by the mission id, for example "missions50". An
    // id that is not found gives null, which the cast keeps, so callers can compare the result
    // with nullptr.
    CMissionsProviderItem* Item(uint32_t uId)
    {
        return static_cast<CMissionsProviderItem*>(
            m_upProvider->GetPromotionProviderItemById(("missions" + std::to_string(uId)).c_str()));
    }
    std::vector<uint32_t> ItemIds()
    {
        // Keeps the provider's own order, so comparing the result with {61, 62} checks the order
        // of the items as well as their presence.
        std::vector<IPromotionProviderItem*> vec;
        m_upProvider->GetProviderItemsList(vec);
        std::vector<uint32_t> vecIds;
        for (IPromotionProviderItem* pItem : vec)
            vecIds.push_back(static_cast<CMissionsProviderItem*>(pItem)->GetMissionId());
        return vecIds;
    }
    static std::string Icon(IPromotionProviderItem* pItem)
    {
        // A null item and an item without an icon id both read as "-", which lets a table of cases
        // state "no item" as a plain string.
        TKtvString<char> strIcon;
        return pItem && pItem->GetPromotionProviderItemIconId(strIcon) ? strIcon.c_str() : "-";
    }

    std::unique_ptr<CPromotionProviderMissions> m_upProvider;
};

TEST_F(MissionsProviderTest, DescriptionMatching)
{
    // pszSpecial is the token's map from a special name to one mission id or an array of ids. It
    // gives a mission the name that missionNamePrefix is compared with.
    struct SCase {
        const char* pszName;
        std::string strItems;
        std::string strMission;
        const char* pszSpecial;
        bool bShowUndefined;
        const char* pszIcon; // "-": no item
    };
    // Id 200 hits [100, 200], so the upper bound belongs to the range, and the prefix "zzz" no
    // longer matters. Id 50 misses [1, 9] and is then judged by its name: "weekly" begins with
    // "wee" but not with "day". Entries that are not objects, such as null and 5, are passed over,
    // and type 6 stays hidden even with a matching description and showUndefined set.
    const std::vector<SCase> vecCases = {
        {"range hit beats a prefix that does not match",
         R"([{"missionType": 4, "range": [7, [100, 200]], "missionNamePrefix": "zzz", "icon": "ranged"}])",
         Mission(200, 4), R"({"weekly": 200})", false, "ranged"},
        {"plain range value", R"([{"missionType": 4, "range": [150], "icon": "ranged"}])", Mission(150, 4), "{}",
         false, "ranged"},
        {"range miss falls to the prefix rule", R"([{"missionType": 4, "range": [[1, 9]], "missionNamePrefix": "wee",
         "icon": "ranged"}])", Mission(50, 4), R"({"weekly": 50})", false, "ranged"},
        {"range miss, prefix not matching", R"([{"missionType": 4, "range": [[1, 9]], "missionNamePrefix": "day",
         "icon": "ranged"}])", Mission(50, 4), R"({"weekly": 50})", false, "-"},
        {"first of two same-type descriptions", R"([{"missionType": 2, "icon": "first"}, {"missionType": 2,
         "icon": "second"}])", Mission(11, 2), "{}", false, "first"},
        {"other type skipped", R"([{"missionType": 3, "icon": "three"}, {"missionType": 2, "icon": "two"}])",
         Mission(11, 2), "{}", false, "two"},
        {"prefix only, in an id array", R"([{"missionNamePrefix": "daily", "icon": "prefix"}])", Mission(12, 1),
         R"({"dailyChallenge": [3, 12]})", false, "prefix"},
        {"prefix only without a special name", R"([{"missionNamePrefix": "daily", "icon": "prefix"}])",
         Mission(12, 1), "{}", false, "-"},
        {"nothing matches", R"([{"missionType": 9, "icon": "nine"}, null, 5])", Mission(13, 1), "{}", false, "-"},
        {"nothing matches, shown undefined with the provider's icon", R"([{"missionType": 9}])", Mission(13, 1),
         "{}", true, "missionIcon"},
        {"campaign missions are never shown", R"([{"missionType": 6, "icon": "six"}])", Mission(14, 6), "{}", true,
         "-"},
    };
    for (const SCase& c : vecCases) {
        // The token is in place before the rebuild, since the special names decide which
        // description a mission gets.
        m_spDatabase->missionsToken.SetTokenJson(("{\"specialmissions\": " + std::string(c.pszSpecial) + "}").c_str());
        Start(c.strItems, c.bShowUndefined ? R"(, "showUndefined": true)" : "");
        Missions(c.strMission);
        std::vector<IPromotionProviderItem*> vec;
        m_upProvider->GetProviderItemsList(vec);
        // Each case has a single mission, so the front item is the whole result; an empty list
        // goes to Icon as null and gives "-".
        EXPECT_EQ(Icon(vec.empty() ? nullptr : vec.front()), c.pszIcon) << c.pszName;
        // Ends this case's provider before the next Start replaces it. TearDown calls the same
        // method again on the last one, so destroying twice has to be harmless.
        m_upProvider->DestroyPromotionProvider();
    }
}

TEST_F(MissionsProviderTest, PriorityIsFortyOrTheTokensEntryForTheSpecialName)
{
    // promopriority is keyed by special name, not by mission id: 21 is "weekly" and gets 7, while
    // 22 is "other", whose entry is a string.
    m_spDatabase->missionsToken.SetTokenJson(
        R"({"specialmissions": {"weekly": 21, "other": [22]}, "promopriority": {"weekly": 7, "other": "x"}})");
    Start(R"([{"missionType": 1}])", R"(, "showUndefined": true)");
    Missions(Mission(20, 1) + "," + Mission(21, 1) + "," + Mission(22, 1));
    // Mission 20 appears under no special name, so there is no entry to look up and the default of
    // 40 stands.
    EXPECT_EQ(Item(20)->GetPromotionProviderItemPriority(), 40);
    EXPECT_EQ(Item(21)->GetPromotionProviderItemPriority(), 7);
    EXPECT_EQ(Item(22)->GetPromotionProviderItemPriority(), 40) << "a priority that is not a number is ignored";
}

TEST_F(MissionsProviderTest, ProgressAndExpiryFromTheFirstOpenPhase)
{
    // ullExpire is in seconds on the same scale as kMissionsNow, and 0 means that the phase gave
    // no expiry.
    struct SCase {
        const char* pszName;
        std::string strPhases;
        int64_t nProgress;
        uint64_t ullExpire;
    };
    // Total steps sit in the upper 32 bits and finished steps in the lower 32, so 2 of 4 is 4 *
    // 2^32 + 2 = 17,179,869,186.
    const auto Packed = [](int64_t nDone, int64_t nTotal) { return (nTotal << 32) | nDone; };
    // In the first case steps 1 and 2 count, as both 1 and true mean finished, which gives 2 of 4.
    // The step [2] has no flag, so counting ends there with 1 finished, yet the total remains 3.
    // In the last case phase 1 is done and phase 2 is absent: the gap itself is taken as the open
    // phase, giving 0 of 0 and expiry 0, and phase 3 is not reached.
    const std::vector<SCase> vecCases = {
        {"done phase skipped", R"([{"phase": 1, "done": 1, "expires": 5, "steps": [[1, 1]]},
          {"phase": 2, "done": 0, "expires": 1800003600, "steps": [[1, 1], [2, true], [3, 0], [4, false]]}])",
         Packed(2, 4), 1'800'003'600},
        {"later phases are not read", R"([{"phase": 1, "done": 0, "expires": 1800000100, "steps": [[1, 0]]},
          {"phase": 2, "done": 0, "expires": 9, "steps": [[1, 1], [2, 1]]}])", Packed(0, 1), 1'800'000'100},
        {"count stops at a short step", R"([{"phase": 1, "done": 0, "expires": 1800000100,
          "steps": [[1, 1], [2], [3, 1]]}])", Packed(1, 3), 1'800'000'100},
        {"total from the record", R"([{"phase": 1, "done": 0, "totalSteps": 10, "expires": 1800000100,
          "steps": [[1, 1]]}])", Packed(1, 10), 1'800'000'100},
        {"done never above total", R"([{"phase": 1, "done": 0, "totalSteps": 1, "expires": 1800000100,
          "steps": [[1, 1], [2, 1], [3, 1]]}])", Packed(1, 1), 1'800'000'100},
        {"a missing phase number reads as open and empty", R"([{"phase": 1, "done": 1, "steps": [[1, 1]]},
          {"phase": 3, "done": 0, "expires": 1800000100, "steps": [[1, 1]]}])", Packed(0, 0), 0},
    };
    // One provider serves all cases. Each call to Missions replaces the record of mission 30, so a
    // value left over from the previous case would show up as a failure.
    Start(R"([{"missionType": 1}])");
    for (const SCase& c : vecCases) {
        Missions("{\"missionid\": 30, \"missionType\": 1, \"phases\": " + c.strPhases + "}");
        // The item is looked up anew for each case because the rebuild before it may have put
        // another object in its place.
        ASSERT_NE(Item(30), nullptr) << c.pszName;
        EXPECT_EQ(Item(30)->GetPromotionProviderItemProgressData(), c.nProgress) << c.pszName;
        EXPECT_EQ(Item(30)->GetPromotionProviderItemExpireDate(), c.ullExpire) << c.pszName;
    }
}

TEST_F(MissionsProviderTest, ActivityByTimesEligibilityAndTableTypes)
{
    m_spDatabase->missionsToken.SetTokenJson(R"({"specialmissions": {"named": 42}})");
    Start(R"([{"missionType": 1, "tableTypes": [0, 3]}, {"missionType": 2}])");
    // Mission 43 is written out because Mission always adds an expiry, and this one must have
    // none.
    Missions(Mission(41, 1) + "," + Mission(42, 2) + "," +
             R"({"missionid": 43, "missionType": 2, "phases": [{"phase": 1, "done": 0, "steps": []}]})");
    // The first number is the table type, the second the game. The description of mission 41 lists
    // types 0 and 3, so type 0 passes and type 2 does not; -1 stands for any type and passes too.
    const SPromotionServiceFilter cash{0, 5};
    const SPromotionServiceFilter sng{2, 5};
    const SPromotionServiceFilter any{-1, 5};
    // A null filter names no table, so neither the table types nor the refusal by name can hide
    // the item; its times and the jurisdiction still count, as the later checks show.
    EXPECT_TRUE(Item(41)->IsPromotionProviderItemActive(nullptr));
    EXPECT_TRUE(Item(41)->IsPromotionProviderItemActive(&cash));
    EXPECT_FALSE(Item(41)->IsPromotionProviderItemActive(&sng));
    EXPECT_TRUE(Item(41)->IsPromotionProviderItemActive(&any));
    EXPECT_TRUE(Item(42)->IsPromotionProviderItemActive(&sng)) << "no table types: every type";
    EXPECT_FALSE(Item(43)->IsPromotionProviderItemActive(nullptr)) << "expire date 0";

    // Takes effect without a rebuild: eligibility is asked at the moment of the activity call. The
    // refusal stays set to the end of the test, which is why the checks on time below pass a null
    // filter.
    m_spDatabase->keyedEligibility.setRefused = {"named"};
    EXPECT_FALSE(Item(42)->IsPromotionProviderItemActive(&cash)) << "the eligibility of the special name";
    EXPECT_TRUE(Item(42)->IsPromotionProviderItemActive(nullptr));

    // The mission gets a window from 10 to 20 seconds after now. Its end replaces the phase's own
    // expiry an hour from now, so the item reports kMissionsNow + 20.
    m_spDatabase->keyedEligibility.mapStart["named"] = kMissionsNow + 10;
    m_spDatabase->keyedEligibility.mapFinish["named"] = kMissionsNow + 20;
    Missions(Mission(41, 1) + "," + Mission(42, 2));
    EXPECT_EQ(Item(42)->GetPromotionProviderItemExpireDate(), static_cast<uint64_t>(kMissionsNow + 20));
    EXPECT_FALSE(Item(42)->IsPromotionProviderItemActive(nullptr)) << "before the start";
    // Only the clock moves here and the items are not rebuilt, so activity is worked out from the
    // current time on each call and not stored.
    CDateTimeUtil::SetFixedTime(kMissionsNow + 15);
    EXPECT_TRUE(Item(42)->IsPromotionProviderItemActive(nullptr));
    CDateTimeUtil::SetFixedTime(kMissionsNow + 21);
    EXPECT_FALSE(Item(42)->IsPromotionProviderItemActive(nullptr)) << "after the finish";

    // Back inside the window, where the item was active a moment ago, so the jurisdiction is the
    // only thing left that can turn it off.
    CDateTimeUtil::SetFixedTime(kMissionsNow + 15);
    m_spDatabase->keyedEligibility.setJurisdictionRefused = {"named"};
    Missions(Mission(41, 1) + "," + Mission(42, 2));
    // Unlike the refusal by name, this one holds even when no filter is given.
    EXPECT_FALSE(Item(42)->IsPromotionProviderItemActive(nullptr)) << "jurisdiction refused";
}

TEST_F(MissionsProviderTest, OnlyANamedMissionAsksItsEligibilityWhereverTheNameComesFrom)
{
    // 51 takes its name from its description, 52 from the token, 53 has none: refusing the empty name as well
    // shows that a mission without a name is never asked about.
    m_spDatabase->missionsToken.SetTokenJson(R"({"specialmissions": {"tokened": 52}})");
    // missionServerId names missions of type 3 through their description. Type 5 has no such key,
    // so there only the token can supply a name.
    Start(R"([{"missionType": 3, "missionServerId": "described"}, {"missionType": 5}])");
    Missions(Mission(51, 3) + "," + Mission(52, 5) + "," + Mission(53, 5));
    const SPromotionServiceFilter cash{0, 5};
    const SPromotionServiceFilter any{-1, 5};
    // Set after the items were built, so a refusal can reach them only if each activity call asks
    // again.
    m_spDatabase->keyedEligibility.setRefused = {"described", "tokened", ""};
    for (uint32_t uId : {51u, 52u}) {
        ASSERT_NE(Item(uId), nullptr) << uId;
        EXPECT_FALSE(Item(uId)->IsPromotionProviderItemActive(&cash)) << uId;
        EXPECT_FALSE(Item(uId)->IsPromotionProviderItemActive(&any)) << uId << ": any table type asks too";
        EXPECT_TRUE(Item(uId)->IsPromotionProviderItemActive(nullptr)) << uId << ": no filter, nothing to ask";
    }
    ASSERT_NE(Item(53), nullptr);
    EXPECT_TRUE(Item(53)->IsPromotionProviderItemActive(&cash));
    // Lifting the refusal brings the same items back without a rebuild, which shows that nothing
    // else had kept them inactive.
    m_spDatabase->keyedEligibility.setRefused.clear();
    for (uint32_t uId : {51u, 52u, 53u})
        EXPECT_TRUE(Item(uId)->IsPromotionProviderItemActive(&cash)) << uId;
}

TEST_F(MissionsProviderTest, AttentionRaisedOnceAndCleared)
{
    Start(R"([{"missionType": 1}])");
    // The two change records each fill only one of the lists, phases or steps, because either
    // alone must be enough to raise attention.
    const std::string strChangesA = R"(, "changes": {"phases": [1], "steps": []})";
    const std::string strChangesB = R"(, "changes": {"phases": [], "steps": [[2, 1]]})";
    // nOn is how many 109019 messages the step should broadcast, and bAttention is the state of
    // the mark after it.
    struct SStep {
        std::string strMission;
        int nOn;
        bool bAttention;
    };
    // Step 1 raises the mark. Step 2 repeats the same change and step 3 brings empty lists:
    // neither sends a message, and the mark stays although every step rebuilds the items. Step 4
    // leaves out the steps list altogether and also changes nothing.
    const std::vector<SStep> vecSteps = {
        {Mission(50, 1), 0, false},
        {Mission(50, 1, strChangesA), 1, true},
        {Mission(50, 1, strChangesA), 0, true},
        {Mission(50, 1, R"(, "changes": {"phases": [], "steps": []})"), 0, true},
        {Mission(50, 1, R"(, "changes": {"phases": [3]})"), 0, true},
    };
    CBroadcastWitness witness;
    for (size_t i = 0; i < vecSteps.size(); ++i) {
        // Throws away what was broadcast before the step, so that the next Collect holds only the
        // messages of this rebuild.
        witness.Collect();
        Missions(vecSteps[i].strMission);
        const auto vecMessages = witness.Collect();
        EXPECT_EQ(Payloads(vecMessages, 109019).size(), static_cast<size_t>(vecSteps[i].nOn)) << "step " << i;
        EXPECT_EQ(Item(50)->HasActiveUserAttention(), vecSteps[i].bAttention) << "step " << i;
    }
    // The provider itself has no mark to set here; its answer follows that of its items and falls
    // back to false once the only marked item is cleared.
    EXPECT_TRUE(m_upProvider->HasActiveUserAttention());
    // Clearing broadcasts 109020 with the item's id, but only if the mark was on; the second call
    // further down sends nothing.
    Item(50)->ClearActiveUserAttention();
    auto vecMessages = witness.Collect();
    EXPECT_EQ(Payloads(vecMessages, 109020), std::vector<std::string>{"missions50"});
    EXPECT_FALSE(m_upProvider->HasActiveUserAttention());
    Item(50)->ClearActiveUserAttention();
    EXPECT_EQ(Count(witness.Collect(), 109020), 0);
    // After a clear the next change counts as new again, this time through the steps list alone.
    Missions(Mission(50, 1, strChangesB));
    EXPECT_EQ(Payloads(witness.Collect(), 109019), std::vector<std::string>{"missions50"});
}

TEST_F(MissionsProviderTest, RebuildDropsCompletedMissionsAndAnnouncesEveryTime)
{
    Start(R"([{"missionType": 1}])");
    // The only phase is done and no other follows, so the mission is complete and gets no item.
    const std::string strDone = R"({"missionid": 61, "missionType": 1, "phases": [{"phase": 1, "done": 1}]})";
    struct SStep {
        std::string strMissions;
        std::vector<uint32_t> vecIds;
        const char* pszAnnounced;
    };
    // The second step repeats the first exactly and must still be announced, since the provider
    // does not compare old and new items. With 61 done the provider stays active through 62; with
    // nothing left it announces false.
    const std::vector<SStep> vecSteps = {
        {Mission(61, 1) + "," + Mission(62, 1), {61, 62}, R"({"active":true,"id":"missions"})"},
        {Mission(61, 1) + "," + Mission(62, 1), {61, 62}, R"({"active":true,"id":"missions"})"},
        {strDone + "," + Mission(62, 1), {62}, R"({"active":true,"id":"missions"})"},
        {strDone, {}, R"({"active":false,"id":"missions"})"},
    };
    CBroadcastWitness witness;
    for (size_t i = 0; i < vecSteps.size(); ++i) {
        witness.Collect();
        Missions(vecSteps[i].strMissions);
        EXPECT_EQ(ItemIds(), vecSteps[i].vecIds) << "step " << i;
        // Comparing with a list of one entry also proves that a rebuild announces once and not
        // once per item.
        EXPECT_EQ(Payloads(witness.Collect(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED),
                  std::vector<std::string>{vecSteps[i].pszAnnounced})
            << "step " << i;
    }
}

TEST_F(MissionsProviderTest, StartAsksForMissionsAndStopDropsTheItems)
{
    Start(R"([{"missionType": 1}])");
    // The start itself sends the request, with an empty parameter object.
    EXPECT_EQ(m_requests.Params("getmissions"), std::vector<std::string>{"{}"});
    // Starting twice still answers true, so the return value cannot tell a caller whether a
    // request went out; the count of requests can.
    EXPECT_TRUE(m_upProvider->StartPromotionProvider());
    EXPECT_EQ(m_requests.Params("getmissions").size(), 1u) << "a started provider does not ask again";
    Missions(Mission(70, 1));
    EXPECT_TRUE(m_upProvider->HasActivePromotionItem(nullptr));
    // The answer is false although the stop does its work, as the empty list and the new request
    // after the next start show.
    EXPECT_FALSE(m_upProvider->StopPromotionProvider());
    EXPECT_TRUE(ItemIds().empty());
    // A stopped provider has lost its missions, so starting it again has to ask for them anew,
    // which makes two requests in all.
    EXPECT_TRUE(m_upProvider->StartPromotionProvider());
    EXPECT_EQ(m_requests.Params("getmissions").size(), 2u);
}

TEST_F(MissionsProviderTest, InitialisationNeedsIdIconAndTheMissionsTable)
{
    struct SCase {
        const char* pszDefinition;
        bool bTable;
        bool bResult;
    };
    // The first case is the smallest definition that is accepted; the others each take away one
    // thing it needs: the id, the icon or the table.
    const SCase aCases[] = {
        {R"({"id": "missions", "icon": "i"})", true, true},
        {R"({"icon": "i"})", true, false},
        {R"({"id": "missions"})", true, false},
        {R"({"id": "missions", "icon": "i"})", false, false},
    };
    for (const SCase& c : aCases) {
        m_spDatabase->bHasMissions = c.bTable;
        // Each case needs its own provider, because one that has been initialised refuses a second
        // call, as the last check shows.
        CPromotionProviderMissions provider;
        EXPECT_EQ(provider.InitializePromotionProvider(PromotionsJson(c.pszDefinition)), c.bResult)
            << c.pszDefinition;
    }
    // The last case switched the table off, and without it the first initialisation below would
    // fail for the wrong reason.
    m_spDatabase->bHasMissions = true;
    CPromotionProviderMissions provider;
    ASSERT_TRUE(provider.InitializePromotionProvider(PromotionsJson(R"({"id": "missions", "icon": "i"})")));
    EXPECT_FALSE(provider.InitializePromotionProvider(PromotionsJson(R"({"id": "missions", "icon": "i"})")));
}

TEST_F(MissionsProviderTest, IdsTitleLinksAndCustomData)
{
    // The three descriptions cover custom data of their own, none, and an empty object, each
    // against the provider's defaults.
    Start(R"([{"missionType": 1, "readMoreLinkId": "own", "customDefData": {"a": 1}},
              {"missionType": 2, "cpViewBannerTextures": "descBanner"}, {"missionType": 3, "customDefData": {}}])",
          R"(, "customDefData": {"cpViewBannerTextures": "providerBanner", "b": 2})");
    Missions(Mission(1234, 1) + "," + Mission(1235, 2) + "," + Mission(1236, 3));
    IPromotionProviderItem* pItem = Item(1234);
    ASSERT_NE(pItem, nullptr);
    TKtvString<char> strText;
    EXPECT_TRUE(pItem->GetPromotionProviderItemNativeId(strText));
    EXPECT_EQ(strText, "1234");
    // Only the success of the call is checked here; the text itself is not compared.
    EXPECT_TRUE(pItem->GetPromotionProviderItemTitle(strText));
    EXPECT_TRUE(pItem->GetPromotionProviderItemReadMoreLinkId(strText));
    EXPECT_EQ(strText, "own");
    EXPECT_TRUE(Item(1235)->GetPromotionProviderItemReadMoreLinkId(strText));
    EXPECT_EQ(strText, "defaultLink");
    EXPECT_FALSE(pItem->GetPromotionProviderItemSubTitle(strText));
    EXPECT_TRUE(pItem->IsPromotionProviderItemMission());
    // A description's own data replaces the provider's as a whole, so "b" is gone, but a missing
    // banner is still filled in from the provider.
    EXPECT_EQ(KtvJsonStringify(*pItem->GetPromotionProviderItemCustomDefData(), false),
              R"({"a":1,"cpViewBannerTextures":"providerBanner"})");
    // Without data of its own the item takes the provider's, and the banner named in the
    // description wins over the provider's.
    EXPECT_EQ(KtvJsonStringify(*Item(1235)->GetPromotionProviderItemCustomDefData(), false),
              R"({"b":2,"cpViewBannerTextures":"descBanner"})");
    // An empty object still counts as the description's own data: "b" is not inherited and only
    // the banner is added.
    EXPECT_EQ(KtvJsonStringify(*Item(1236)->GetPromotionProviderItemCustomDefData(), false),
              R"({"cpViewBannerTextures":"providerBanner"})");
    void* pOut = nullptr;
    EXPECT_TRUE(pItem->QueryInterface(libzarn::ILibZarneloUnknown::IID, &pOut));
    EXPECT_FALSE(pItem->QueryInterface("3080159d-af24-497e-aa02-a276d61999b3", &pOut));
}

TEST_F(MissionsProviderTest, OptInRules)
{
    // Mission 80 is left out of the token on purpose: having no special name, it has no key under
    // which an opt-in could be required.
    m_spDatabase->missionsToken.SetTokenJson(R"({"specialmissions": {"weeklyA": 81, "dailyB": 82}})");
    Start(R"([{"missionType": 1}, {"missionType": 2, "missionNamePrefix": "daily"}])");
    Missions(Mission(80, 1) + "," + Mission(81, 1) + "," + Mission(82, 2));
    struct SCase {
        const char* pszName;
        std::map<std::string, int> mapStatus;
        uint32_t uMission;
        bool bActive;
        bool bNeeds;
        const char* pszOptIn; // "" none
    };
    // The keys are tried in order until one is open (0) or waiting (1): the special name, then the
    // name with the mission id appended, then the description's prefix. Mission 81 with weeklyA at
    // 2 and weeklyA81 at 1 is therefore active and opts in under "weeklyA81". With 2 or 3 on all
    // its keys the mission is inactive and there is nothing to opt in to.
    const std::vector<SCase> vecCases = {
        {"ordinary mission needs nothing", {{"", 3}, {"80", 3}}, 80, true, false, ""},
        {"special name open", {{"weeklyA", 0}}, 81, true, false, ""},
        {"special name waits", {{"weeklyA", 1}}, 81, true, true, "weeklyA"},
        {"special name blocked, id key waits", {{"weeklyA", 2}, {"weeklyA81", 1}}, 81, true, true, "weeklyA81"},
        {"special name and id key blocked", {{"weeklyA", 3}, {"weeklyA81", 2}}, 81, false, false, ""},
        {"prefix waits", {{"dailyB", 2}, {"daily", 1}}, 82, true, true, "daily"},
        {"prefix blocked", {{"dailyB", 2}, {"daily", 3}}, 82, false, false, ""},
    };
    for (const SCase& c : vecCases) {
        m_service.mapStatus = c.mapStatus;
        // Covers keys that a case does not list, so they count as blocked and cannot make a
        // mission active unnoticed.
        m_service.nDefaultStatus = 2;
        // Opt-ins pile up in the service object, so the list is emptied to hold only those of the
        // current case.
        m_service.vecOptIns.clear();
        CMissionsProviderItem* pItem = Item(c.uMission);
        ASSERT_NE(pItem, nullptr) << c.pszName;
        EXPECT_EQ(pItem->IsPromotionProviderItemActivedDynamically(), c.bActive) << c.pszName;
        EXPECT_EQ(pItem->IsPromotionNeedsDynamicActivationByUser("", false), c.bNeeds) << c.pszName;
        // Activation succeeds exactly when a key is waiting. A key that is already open leaves
        // nothing to do and gives false.
        EXPECT_EQ(pItem->ActivatePromotionByUser(""), *c.pszOptIn != 0) << c.pszName;
        EXPECT_EQ(m_service.vecOptIns, *c.pszOptIn ? std::vector<std::string>{c.pszOptIn} : std::vector<std::string>{})
            << c.pszName;
    }
    // Even with 3 set for its id, mission 80 must stay in the list, because that status is never
    // applied to a mission without a special name.
    m_service.mapStatus = {{"", 3}, {"80", 3}};
    std::vector<IPromotionProviderItem*> vec;
    EXPECT_TRUE(m_upProvider->GetActivePromotionProviderItems(nullptr, true, vec));
    EXPECT_EQ(vec.front(), Item(80)) << "dynamically active lists keep ordinary missions";
    // With the feature off, 81 counts as active although none of its keys is open any more, and
    // nobody can or need opt in.
    m_service.bFeature = false;
    EXPECT_TRUE(Item(81)->IsPromotionProviderItemActivedDynamically());
    EXPECT_FALSE(Item(81)->IsPromotionNeedsDynamicActivationByUser("x", false));
    EXPECT_FALSE(Item(81)->ActivatePromotionByUser("x"));
}

TEST_F(MissionsProviderTest, ItemsReadOnAViewThreadWhileTheProviderRebuilds)
{
    Start(R"([{"missionType": 1}])");
    Missions(Mission(90, 1) + "," + Mission(91, 1));
    std::atomic<bool> bStop{false};
    // The loop holds no expectations: a failure would show as a crash, or as a report when the
    // test runs under a thread checker. The item calls follow the list call without a lock, so
    // items must remain usable while the other thread replaces them.
    std::thread view([&] {
        while (!bStop.load()) {
            std::vector<IPromotionProviderItem*> vec;
            m_upProvider->GetActivePromotionProviderItems(nullptr, false, vec);
            for (IPromotionProviderItem* pItem : vec) {
                pItem->GetPromotionProviderItemProgressData();
                pItem->IsPromotionProviderItemActive(nullptr);
                TKtvString<char> strId;
                pItem->GetPromotionProviderItemId(strId);
            }
        }
    });
    // Odd rounds leave only mission 90; even rounds give 91 and a fresh id from 92 to 290, so
    // items are both dropped and created all the time. The last round is 199, an odd one, which is
    // why 90 alone remains.
    for (int i = 0; i < 200; ++i)
        Missions(i % 2 ? Mission(90, 1) : Mission(91, 1) + "," + Mission(92 + i, 1));
    // The reader has to be joined before the final check and before TearDown destroys the provider
    // it uses; destroying a thread that is still joinable would also end the process.
    bStop.store(true);
    view.join();
    EXPECT_EQ(ItemIds(), std::vector<uint32_t>{90});
}

TEST_F(MissionsProviderTest, TheServiceMakesTheProviderFromItsConfiguration)
{
    auto spService = std::make_shared<ktvpokerlib::CPromotionsHelperService>();
    // A raw pointer that does not keep the service alive, so it is set back to null before
    // spService goes out of scope.
    m_pRealService = spService.get();
    ASSERT_TRUE(spService->InitializeService(
        PromotionsConfig(R"({"promotionProviders": [{"id": "missions", "icon": "m", "items": [{"missionType": 1}]}]})")));
    ASSERT_TRUE(spService->StartService());
    m_spDatabase->missions.Update(PromotionsJson("{\"missions\": [" + Mission(95, 1) + "]}"));
    // The message goes to the service and not to the provider, so the item can appear only if the
    // service has created the provider and passes messages on to it.
    spService->OnMessage(nullptr, CPromotionProviderMissions::ZRM_KTVPOKERLIB_MISSIONS_UPDATED, CKtvVariant());
    EXPECT_NE(spService->GetPromotionProviderItemById("missions95", true), nullptr);
    spService->StopService();
    spService->DestroyService();
    m_pRealService = nullptr;
}

} // namespace
} // namespace ktvpokertest
