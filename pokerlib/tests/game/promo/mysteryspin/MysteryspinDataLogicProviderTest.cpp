// The slot game's requests read through the request sink: play keyed by the game's own id, the two test actions,
// and the requests refused for missing inputs or an unknown test action.

#include <gtest/gtest.h>

#include <string>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/mysteryspin/CMysteryspinDataLogicProviderPromoXmpp.h"
#include "pokerlib/tests/support/CRequestRecorder.h"

namespace ktvpokertest {
namespace {

using SlotProvider = ketra_mysteryspin::CMysteryspinDataLogicProviderPromoXmpp;

// Each row is one call on a fresh provider, checked three ways: the returned flag, the number of
// requests recorded, and the exact text of the request. A refused call must both return false and
// leave nothing recorded.
TEST(MysteryspinDataLogicProviderTest, BuildsEachRequestOrRefusesIt)
{
    // pszSent is compared as plain text, so key order counts: the expected texts have their keys
    // in alphabetical order, whatever the order in pszParams.
    struct SCase {
        const char* pszOperation;
        const char* pszParams;
        const char* pszAction; // null: nothing sent
        const char* pszSent;
    };
    // Play takes its id from "gameId" and is refused when only "promogameId" is given, while
    // login, restore, finish and custom read "promogameId" and send it on as "gameId". Tier 0 is a
    // real tier: {"tier": 0} is sent, a missing tier is refused. For custom, the inner "action"
    // names the request and only the expected key is copied, so "x" is dropped, and giveTokens
    // without "tokens" still goes out with an empty list.
    const SCase aCases[] = {
        {"login", R"({"promogameId": "mysteryspin"})", "login", R"({"gameId":"mysteryspin"})"},
        {"login", R"({})", nullptr, ""},
        {"play", R"({"gameId": "mysteryspin", "tier": 2, "restoreState": "spin"})", "play",
         R"({"gameId":"mysteryspin","restoreState":"spin","tier":2})"},
        {"play", R"({"gameId": "mysteryspin", "tier": 0})", "play", R"({"gameId":"mysteryspin","tier":0})"},
        {"play", R"({"promogameId": "mysteryspin", "tier": 0})", nullptr, ""},
        {"play", R"({"gameId": "mysteryspin"})", nullptr, ""},
        {"collect", R"({"gameId": "mysteryspin", "tier": 1})", nullptr, ""},
        {"restore", R"({"promogameId": "mysteryspin", "tier": 1, "restoreState": "highlight"})", "setRestoreState",
         R"({"gameId":"mysteryspin","restoreState":"highlight","tier":1})"},
        {"restore", R"({"promogameId": "mysteryspin", "restoreState": "highlight"})", nullptr, ""},
        {"restore", R"({"promogameId": "mysteryspin", "tier": 1})", nullptr, ""},
        {"finish", R"({"promogameId": "mysteryspin", "tier": 2})", "finishGame",
         R"({"gameId":"mysteryspin","tier":2})"},
        {"finish", R"({"promogameId": "mysteryspin"})", nullptr, ""},
        {"custom", R"({"promogameId": "mysteryspin", "action": {"action": "addForcedOutcome", "reelStops": [1, 2, 3]}})",
         "addForcedOutcome", R"({"gameId":"mysteryspin","reelStops":[1,2,3]})"},
        {"custom", R"({"promogameId": "mysteryspin", "action": {"action": "giveTokens", "tokens": [5, 0, 2], "x": 1}})",
         "giveTokens", R"({"gameId":"mysteryspin","tokens":[5,0,2]})"},
        {"custom", R"({"promogameId": "mysteryspin", "action": {"action": "giveTokens"}})", "giveTokens",
         R"({"gameId":"mysteryspin","tokens":[]})"},
        {"custom", R"({"promogameId": "mysteryspin", "action": {"action": "moreTokens", "tokens": [1]}})", nullptr, ""},
        {"custom", R"({"promogameId": "mysteryspin", "action": "giveTokens"})", nullptr, ""},
        {"custom", R"([1, 2])", nullptr, ""},
    };
    for (const SCase& c : aCases) {
        // A recorder per row keeps the count below limited to this row's request.
        CRequestRecorder recorder;
        SlotProvider provider;
        CKtvVariant params;
        ktvpokerlib::dbread::ParseJsonText(c.pszParams, params);
        const std::string strOperation = c.pszOperation;
        // An operation that matches none of the five names runs Custom, so a misspelt name in a
        // new row would test the wrong method.
        const bool bSent = strOperation == "login"     ? provider.Login(params)
                           : strOperation == "play"    ? provider.Play(params)
                           : strOperation == "collect" ? provider.Collect(params)
                           : strOperation == "restore" ? provider.SetRestoreState(params)
                           : strOperation == "finish"  ? provider.GameRoundFinish(params)
                                                       : provider.Custom(params);
        EXPECT_EQ(bSent, c.pszAction != nullptr) << c.pszParams;
        // Counting over all the names catches a request sent under the wrong action, including the
        // refused "moreTokens". A name missing from this list is not counted, so a new action has
        // to be added here too.
        size_t nSent = 0;
        for (const char* pszAction :
             {"login", "play", "setRestoreState", "finishGame", "addForcedOutcome", "giveTokens", "moreTokens"})
            nSent += recorder.Params(pszAction).size();
        EXPECT_EQ(nSent, c.pszAction ? 1u : 0u) << c.pszParams;
        if (c.pszAction) {
            const auto vecParams = recorder.Params(c.pszAction);
            // The size must hold before element 0 is read. A failed ASSERT leaves the whole test,
            // so later rows are not run.
            ASSERT_EQ(vecParams.size(), 1u) << c.pszParams;
            EXPECT_EQ(vecParams[0], c.pszSent) << c.pszParams;
        }
    }
}

// No recorder is created here, and that is the only reason for the refusals: the parameters hold
// each input that the table above shows to be enough for these five calls.
TEST(MysteryspinDataLogicProviderTest, WithoutAConnectionNothingCountsAsSent)
{
    SlotProvider provider;
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(
        R"({"promogameId": "mysteryspin", "gameId": "mysteryspin", "tier": 1, "restoreState": "spin",
            "action": {"action": "giveTokens", "tokens": [1]}})",
        params);
    EXPECT_FALSE(provider.Login(params));
    EXPECT_FALSE(provider.Play(params));
    EXPECT_FALSE(provider.SetRestoreState(params));
    EXPECT_FALSE(provider.GameRoundFinish(params));
    EXPECT_FALSE(provider.Custom(params));
}

} // namespace
} // namespace ktvpokertest
