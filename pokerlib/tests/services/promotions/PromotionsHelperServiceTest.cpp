// The promotions service: which configurations make providers, the global and per-category opt-in statuses, the
// server's opt-in answers, the requests it sends, the monetary jurisdictions and the intervention deep link.

#include <gtest/gtest.h>

#include "pokerlib/services/promotions/IPromotionProvider.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/tests/services/promotions/support/CPromotionsServiceFixture.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED;
using ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED;

class PromotionsHelperServiceTest : public CPromotionsServiceSuite {};

TEST_F(PromotionsHelperServiceTest, InitialisationNeedsTheBlockTheListAndOneUsableProvider)
{
    struct SCase {
        const char* pszName;
        const char* pszConfig; // the whole service configuration
        bool bHighHandTable;
        bool bResult;
    };
    // A provider is usable when its id is known in exactly this spelling, it has an icon and, for
    // "besthands", the high hand table exists. The last row mixes three broken entries with a good
    // "frenchcup": broken ones are skipped, and one usable provider is enough for success.
    const SCase aCases[] = {
        {"no block", R"({"other": {}})", true, false},
        {"no provider list", R"({"promotionsService": {}})", true, false},
        {"list of another kind", R"({"promotionsService": {"promotionProviders": {"id": "besthands"}}})", true, false},
        {"unknown id without virtual",
         R"({"promotionsService": {"promotionProviders": [{"id": "nosuch", "icon": "i"}]}})", true, false},
        {"ids are case-sensitive",
         R"({"promotionsService": {"promotionProviders": [{"id": "BestHands", "icon": "i"}]}})", true, false},
        {"no icon", R"({"promotionsService": {"promotionProviders": [{"id": "besthands"}]}})", true, false},
        {"no high hand table", R"({"promotionsService": {"promotionProviders": [{"id": "besthands", "icon": "i"}]}})",
         false, false},
        {"one usable among broken ones",
         R"({"promotionsService": {"promotionProviders": [{"icon": "i"}, 7, {"id": "nosuch", "icon": "i"},
                                                           {"id": "frenchcup", "icon": "i"}]}})",
         true, true},
    };
    for (const SCase& c : aCases) {
        // Set before the initialisation, because that is when the table's presence decides whether
        // "besthands" counts.
        m_spDatabase->bHasHighHand = c.bHighHandTable;
        // A service accepts one successful initialisation, so each row needs its own.
        ktvpokerlib::CPromotionsHelperService service;
        EXPECT_EQ(service.InitializeService(Json(c.pszConfig)), c.bResult) << c.pszName;
        EXPECT_EQ(service.IsInitialized(), c.bResult) << c.pszName;
    }
    ktvpokerlib::CPromotionsHelperService service;
    // A configuration that is a plain string must be refused as well, even when its text is the
    // name of the expected block.
    EXPECT_FALSE(service.InitializeService(CKtvVariant(TKtvString<char>("promotionsService"))));
}

TEST_F(PromotionsHelperServiceTest, ASecondDefinitionOfAnIdReplacesTheFirst)
{
    ASSERT_TRUE(m_spService->InitializeService(PromotionsConfig(R"({"promotionProviders": [
        {"id": "besthands", "icon": "first"}, {"id": "besthands", "icon": "second"}]})")));
    // The provider is looked up by id and recognised by its icon, the one thing in which the two
    // definitions differ.
    ktvpokerlib::IPromotionProvider* pProvider = m_spService->GetPromotionProviderById("besthands", false);
    ASSERT_NE(pProvider, nullptr);
    TKtvString<char> strIcon;
    ASSERT_TRUE(pProvider->GetProviderDefaultIconId(strIcon));
    EXPECT_EQ(strIcon, "second");
    // A further initialisation fails although its configuration is a valid one, so changing the
    // providers takes a new service.
    EXPECT_FALSE(m_spService->InitializeService(PromotionsConfig(kTwoProviders))) << "initialised once";
}

// The status values seen here are 0 for no restriction, 2 for opted out and 3 for blocked. Opt-out
// is examined first and hides a block that is set at the same time.
TEST_F(PromotionsHelperServiceTest, TheGlobalStatusFollowsOptOutThenBlock)
{
    struct SCase {
        const char* pszMap;
        int nBefore;
        bool bChanged;
        int nAfter;
    };
    // The lower-case keys outrank the mixed-case ones even when false, so "bonusoptout": false
    // beats "customerBonusOptOut": true. One known key is enough to recompute the whole status:
    // {"bonusoptout": false} takes 3 to 0, as no block is mentioned. A map without known keys
    // changes nothing. Values that are not booleans count as false, so "yes" and 1 also lead from
    // 3 to 0.
    const SCase aCases[] = {
        {R"({"bonusoptout": true})", 0, true, 2},
        {R"({"customerBonusOptOut": true, "newbonusblock": true})", 0, true, 2},
        {R"({"bonusoptout": false, "customerBonusOptOut": true})", 0, false, 0},
        {R"({"bonusoptout": false, "newbonusblock": true})", 0, true, 3},
        {R"({"newBonusBlock": true})", 2, true, 3},
        {R"({"newbonusblock": false, "newBonusBlock": true})", 3, true, 0},
        {R"({"bonusoptout": false})", 3, true, 0},
        {R"({"other": true})", 3, false, 3},
        {R"({"bonusoptout": "yes", "newbonusblock": 1})", 3, true, 0},
        {R"({"bonusoptout": true})", 2, false, 2},
    };
    CBroadcastWitness witness;
    for (const SCase& c : aCases) {
        ktvpokerlib::CPromotionsHelperService service;
        // A boolean "bonusoptout" in the token is what switches the feature on; the value false
        // makes every row start from status 0.
        m_spDatabase->token.SetTokenJson(R"({"bonusoptout": false})");
        ASSERT_TRUE(service.InitializeService(PromotionsConfig(kTwoProviders)));
        ASSERT_TRUE(service.StartService());
        // Brings the service to nBefore through the method under test itself. An empty map has no
        // known key and so leaves the initial 0.
        service.UpdateGlobalDynamicPromoActivationStatus(
            Json(c.nBefore == 2 ? R"({"bonusoptout": true})" : c.nBefore == 3 ? R"({"newbonusblock": true})" : "{}"),
            false);
        ASSERT_EQ(service.GetPromotionDynamicActivationStatus(""), c.nBefore) << c.pszMap;
        // Discards the broadcasts caused by the preparation, so that the count below belongs to
        // the tested update alone.
        witness.Collect();
        EXPECT_EQ(service.UpdateGlobalDynamicPromoActivationStatus(Json(c.pszMap), true), c.bChanged) << c.pszMap;
        EXPECT_EQ(service.GetPromotionDynamicActivationStatus(""), c.nAfter) << c.pszMap;
        // The broadcast must go with the return value: one when the status changed, none when it
        // stayed the same.
        EXPECT_EQ(Count(witness.Collect(), ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED), c.bChanged ? 1 : 0)
            << c.pszMap;
    }
}

// A status lookup combines the player's global status with the category lists of the server. The
// key may be a whole category name or the beginning of one.
TEST_F(PromotionsHelperServiceTest, CategoryStatusesAndThePrefixSearch)
{
    struct SCase {
        const char* pszGlobal; // token data
        const char* pszKey;
        int nStatus;
        const char* pszCategory; // suggested category, "" for none
    };
    // The lists hold awkward content on purpose: "loyalty" is in both optedIn and optableIn, and 5
    // is not a name. "loyalty" must come out as 1, so optable wins over opted in, and the number
    // must be ignored. "prizedrop" shows that reOptableIn counts like optableIn.
    const char* pszOptIns = R"({"tags": ["getoptins"], "payLoad": {"optedIn": ["cash_races", "loyalty"],
        "optableIn": ["besthand_2027", "loyalty", 5], "reOptableIn": ["prizedrop"]}})";
    // The key has to be a prefix of the category, not the other way round: "besthand" finds
    // "besthand_2027", but "besthand_2027x" finds nothing. A block spares categories already opted
    // in (0) and gives 3 for the rest, whereas an opt-out gives 2 even for "cash_races". Without
    // "bonusoptout" in the token the lists have no effect at all.
    const SCase aCases[] = {
        {R"({"bonusoptout": false})", "loyalty", 1, "loyalty"},
        {R"({"bonusoptout": false})", "cash_races", 0, "cash_races"},
        {R"({"bonusoptout": false})", "besthand", 1, "besthand_2027"},
        {R"({"bonusoptout": false})", "cash", 0, "cash_races"},
        {R"({"bonusoptout": false})", "prize", 1, "prizedrop"},
        {R"({"bonusoptout": false})", "unknown", 0, ""},
        {R"({"bonusoptout": false})", "besthand_2027x", 0, ""},
        {R"({"bonusoptout": false, "newbonusblock": true})", "cash_races", 0, "cash_races"},
        {R"({"bonusoptout": false, "newbonusblock": true})", "loyalty", 3, "loyalty"},
        {R"({"bonusoptout": false, "newbonusblock": true})", "unknown", 3, ""},
        {R"({"bonusoptout": true})", "cash_races", 2, "cash_races"},
        {R"({"bonusoptout": true})", "", 2, ""},
        {R"({"jurisdiction": "xx"})", "loyalty", 0, ""},
    };
    for (const SCase& c : aCases) {
        // A new service ensures that neither categories nor global status carry over from the
        // previous row.
        m_spService = std::make_shared<ktvpokerlib::CPromotionsHelperService>();
        ASSERT_TRUE(StartWithToken(c.pszGlobal));
        // Delivers the server's message by a direct call, so its effect can be checked immediately
        // afterwards.
        m_spService->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(pszOptIns));
        EXPECT_EQ(m_spService->GetPromotionDynamicActivationStatus(c.pszKey), c.nStatus) << c.pszGlobal << c.pszKey;
        TKtvString<char> strCategory;
        const bool bFound = m_spService->GetSuggestedPromotionDynamicActivationCategoryName(c.pszKey, strCategory);
        EXPECT_EQ(bFound, *c.pszCategory != '\0') << c.pszGlobal << c.pszKey;
        // When no category matches, the output string must still be empty, not just the return
        // value false.
        EXPECT_EQ(strCategory, c.pszCategory) << c.pszGlobal << c.pszKey;
    }
}

// Unlike the other tables, these rows build on each other: one service runs through all of them,
// so inserting or moving a row changes what later rows start from.
TEST_F(PromotionsHelperServiceTest, OptInAnswersChangeCategoriesAndAnnounceOnlyChanges)
{
    ASSERT_TRUE(StartWithToken(R"({"bonusoptout": false})"));
    struct SCase {
        const char* pszMessage;
        const char* pszCategory;
        int nStatus;
        bool bAnnounced;
    };
    // "loyalty" goes from 1 to 0 with the first choice, and repeating that choice announces
    // nothing. A selectoptin answer counts only with tags as a list, no "error" among them, a
    // string category and a boolean choice; further tags such as "ok" do no harm. It may also
    // introduce a category, as with "fresh". A getoptins answer replaces all lists, so "fresh"
    // falls back to 0 when it is no longer named.
    const SCase aCases[] = {
        {R"({"tags": ["getoptins"], "payLoad": {"optableIn": ["loyalty"], "optedIn": ["races"]}})", "loyalty", 1, true},
        {R"({"tags": ["selectoptin"], "payLoad": {"optInCategory": "loyalty", "optInChoice": true}})", "loyalty", 0,
         true},
        {R"({"tags": ["selectoptin"], "payLoad": {"optInCategory": "loyalty", "optInChoice": true}})", "loyalty", 0,
         false},
        {R"({"tags": ["selectoptin", "ok"], "payLoad": {"optInCategory": "races", "optInChoice": false}})", "races", 1,
         true},
        {R"({"tags": ["selectoptin"], "payLoad": {"optInCategory": "fresh", "optInChoice": false}})", "fresh", 1, true},
        {R"({"tags": ["selectoptin"], "payLoad": {"optInCategory": "fresh"}})", "fresh", 1, false},
        {R"({"tags": ["selectoptin"], "payLoad": {"optInCategory": 7, "optInChoice": true}})", "fresh", 1, false},
        {R"({"tags": ["selectoptin"], "payLoad": {"optInCategory": "fresh", "optInChoice": "true"}})", "fresh", 1,
         false},
        {R"({"tags": ["selectoptin", "error"], "payLoad": {"optInCategory": "fresh", "optInChoice": true}})", "fresh",
         1, false},
        {R"({"tags": "selectoptin", "payLoad": {"optInCategory": "fresh", "optInChoice": true}})", "fresh", 1, false},
        {R"({"tags": ["getoptins"], "payLoad": {"optedIn": ["loyalty"], "optableIn": ["loyalty"]}})", "fresh", 0,
         true},
        {R"({"tags": ["getoptins"], "payLoad": {"optedIn": ["loyalty"], "optableIn": ["loyalty"]}})", "loyalty", 1,
         true},
    };
    CBroadcastWitness witness;
    for (const SCase& c : aCases) {
        // Empties the witness so that broadcasts of the previous row are not counted for this one.
        witness.Collect();
        m_spService->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(c.pszMessage));
        EXPECT_EQ(m_spService->GetPromotionDynamicActivationStatus(c.pszCategory), c.nStatus) << c.pszMessage;
        EXPECT_EQ(Count(witness.Collect(), ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED), c.bAnnounced ? 1 : 0)
            << c.pszMessage;
    }
}

TEST_F(PromotionsHelperServiceTest, StartAsksForOptInsUnlessBonusesAreOff)
{
    struct SCase {
        const char* pszToken;
        bool bSupported;
        size_t nGetOptIns;
    };
    // The feature needs "bonusoptout" as a real boolean; the text "false" or the other spelling
    // leaves it unsupported. A block does not prevent the request at the start, but an opt-out
    // does.
    const SCase aCases[] = {
        {R"({"bonusoptout": false})", true, 1},
        {R"({"bonusoptout": false, "newbonusblock": true})", true, 1},
        {R"({"bonusoptout": true})", true, 0},
        {R"({"bonusoptout": "false"})", false, 0},
        {R"({"customerBonusOptOut": false})", false, 0},
    };
    for (const SCase& c : aCases) {
        // Cleared before the start, because the start itself sends the request that is counted
        // below.
        m_requests.Clear();
        m_spService = std::make_shared<ktvpokerlib::CPromotionsHelperService>();
        ASSERT_TRUE(StartWithToken(c.pszToken)) << c.pszToken;
        EXPECT_EQ(m_spService->IsPromotionDynamicActivationStatusFeatureSupported(), c.bSupported) << c.pszToken;
        EXPECT_EQ(m_requests.Params("getoptins").size(), c.nGetOptIns) << c.pszToken;
        // Starting may ask for the lists but must never make a choice on the player's behalf.
        EXPECT_TRUE(m_requests.Params("selectoptin").empty());
        // The configured notice repeats the request only while supported and started.
        m_requests.Clear();
        m_spService->OnMessage(nullptr, 4242, CKtvVariant());
        // The expectation differs from the one at the start: an opted-out player gets no request
        // then, yet the notice does send one, since it depends on support alone.
        EXPECT_EQ(m_requests.Params("getoptins").size(), c.bSupported ? 1u : 0u) << c.pszToken;
        m_spService->StopService();
        m_requests.Clear();
        m_spService->OnMessage(nullptr, 4242, CKtvVariant());
        EXPECT_TRUE(m_requests.Params("getoptins").empty()) << c.pszToken;
        // Stopping also withdraws the support and returns the global status to 0, even for the row
        // that had been opted out.
        EXPECT_FALSE(m_spService->IsPromotionDynamicActivationStatusFeatureSupported());
        EXPECT_EQ(m_spService->GetPromotionDynamicActivationStatus(""), 0);
    }
}

TEST_F(PromotionsHelperServiceTest, OptingInSendsTheChoiceOnlyForACategoryInTheOtherState)
{
    ASSERT_TRUE(StartWithToken(R"({"bonusoptout": false})"));
    // Prepares one category in each state: "loyalty" can be opted into and "races" is already
    // opted in.
    m_spService->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED,
                           ServerMessage(R"({"tags": ["getoptins"], "payLoad": {"optableIn": ["loyalty"],
                                             "optedIn": ["races"]}})"));
    struct SCase {
        const char* pszCategory;
        bool bOptIn;
        bool bSent;
        const char* pszParams;
    };
    // Sending a choice does not change the local state. After the opt-in for "loyalty" was sent,
    // opting out of it is still refused, because the category stays optable until the server's
    // answer arrives. A category the server has not named is refused too.
    const SCase aCases[] = {
        {"loyalty", true, true, R"({"optInCategory":"loyalty","optInChoice":true})"},
        {"loyalty", false, false, ""},
        {"races", false, true, R"({"optInCategory":"races","optInChoice":false})"},
        {"races", true, false, ""},
        {"unknown", true, false, ""},
    };
    for (const SCase& c : aCases) {
        m_requests.Clear();
        EXPECT_EQ(m_spService->SetPromotionDynamicActivationStatus(c.pszCategory, c.bOptIn), c.bSent) << c.pszCategory;
        const std::vector<std::string> vecSent = m_requests.Params("selectoptin");
        // Fatal, since front() on an empty vector would be undefined.
        ASSERT_EQ(vecSent.size(), c.bSent ? 1u : 0u) << c.pszCategory;
        if (c.bSent) {
            EXPECT_EQ(vecSent.front(), c.pszParams);
        }
    }
}

// Jurisdictions are monetary unless the configured list names them. An empty question means the
// player's own jurisdiction; a named one is looked up regardless of where the player is.
TEST_F(PromotionsHelperServiceTest, MonetaryJurisdictions)
{
    struct SCase {
        const char* pszList; // the configured value, null for none
        const char* pszPlayer;
        const char* pszAsked;
        bool bMonetary;
    };
    // With ["fr", "es"] a player in "it" gets true for "" but false for "es". The comparison
    // respects case, so "FR" does not cover "fr". A plain string in place of the list excludes
    // nothing, and entries that are not strings are skipped without spoiling the "fr" after them.
    const SCase aCases[] = {
        {R"(["fr", "es"])", "fr", "", false},
        {R"(["fr", "es"])", "fr", "fr", false},
        {R"(["fr", "es"])", "fr", "it", true},
        {R"(["fr", "es"])", "fr", "es", false},
        {R"(["fr", "es"])", "it", "", true},
        {R"(["fr", "es"])", "it", "es", false},
        {R"(["FR"])", "fr", "", true},
        {R"("fr")", "fr", "", true},
        {R"([7, {"fr": 1}, "fr"])", "fr", "", false},
        {nullptr, "fr", "fr", true},
        {nullptr, "fr", "es", true},
    };
    for (const SCase& c : aCases) {
        // Removes the previous row's list. Otherwise the rows with null would still find one and
        // not test the missing setting.
        m_spDatabase->m_mapValues.clear();
        if (c.pszList)
            m_spDatabase->m_mapValues["promotionsNonMonetaryJurisdictions"] = Json(c.pszList);
        m_spService = std::make_shared<ktvpokerlib::CPromotionsHelperService>();
        // The player's jurisdiction reaches the service through the token, here for example
        // {"jurisdiction": "fr"}.
        const std::string strToken = std::string(R"({"jurisdiction": ")") + c.pszPlayer + "\"}";
        ASSERT_TRUE(StartWithToken(strToken.c_str()));
        EXPECT_EQ(m_spService->IsJurisdicitonMonetary(c.pszAsked), c.bMonetary)
            << (c.pszList ? c.pszList : "no list") << " " << c.pszPlayer << " " << c.pszAsked;
        m_spService->StopService();
        // After the stop the list no longer applies: even the "fr" player, who was not monetary a
        // moment ago, is now.
        EXPECT_TRUE(m_spService->IsJurisdicitonMonetary("")) << "stopped: monetary again";
    }
}

TEST_F(PromotionsHelperServiceTest, AnInterventionAsksForItsViewOnceTheDeepLinkServiceExists)
{
    // Set before the start so that the notice arrives while there is nothing to open the view,
    // which is what makes the intervention wait.
    m_bDeeplinkService = false;
    ASSERT_TRUE(StartWithToken(R"({"bonusoptout": false})"));
    const char* pszNotice = R"({"tags": ["notify", "intervention"], "payLoad": {"view": "limits", "newbonusblock": true}})";
    CBroadcastWitness witness;
    witness.Collect(); // what earlier steps broadcast has arrived
    // One notice does two things: its "newbonusblock" takes effect at once, giving status 3 and
    // one broadcast, while its "view" has to be kept for later.
    m_spService->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(pszNotice));
    EXPECT_TRUE(m_spService->IsInterventionPending());
    EXPECT_EQ(m_spService->GetPromotionDynamicActivationStatus(""), 3);
    EXPECT_EQ(Count(witness.Collect(), ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED), 1);
    m_bDeeplinkService = true;
    // The service turning up is not noticed by itself; this message is the occasion for trying the
    // pending view again. Afterwards nothing is pending and "limits" has been requested exactly
    // once.
    m_spService->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_TABLE_MODULE_DESTROYED, CKtvVariant());
    EXPECT_FALSE(m_spService->IsInterventionPending());
    EXPECT_EQ(m_deeplink.Views(), std::vector<std::string>{"limits"});
    // Without a view only the status changes; a view of another kind is not a view.
    m_spService->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED,
                           ServerMessage(R"({"tags": ["notify", "nlintervention"], "payLoad": {"view": 12,
                                             "newbonusblock": false}})"));
    EXPECT_EQ(m_spService->GetPromotionDynamicActivationStatus(""), 0);
    // The single entry is still the earlier "limits". The number 12 asked for no view, although
    // the same notice did lift the block.
    EXPECT_EQ(m_deeplink.Views().size(), 1u);
}

} // namespace
} // namespace ktvpokertest
