// The wheel game's requests read through the request sink: the play request keyed by the game's own id, the test
// channel's default id, and the requests refused for missing inputs.

#include <gtest/gtest.h>

#include <string>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21DataLogicProviderPromoXmpp.h"
#include "pokerlib/tests/support/CRequestRecorder.h"

namespace ktvpokertest {
namespace {

using Provider = ketra_zentrix21::CZentrix21DataLogicProviderPromoXmpp;

TEST(Zentrix21DataLogicProviderTest, BuildsEachRequestOrRefusesIt)
{
    struct SCase {
        const char* pszOperation;
        const char* pszParams;
        const char* pszAction; // null: nothing sent
        const char* pszSent;
    };
    // The sent parameters are compared as text, so the key order counts: the expected strings list
    // their keys alphabetically. Play turns the numeric id 21 into "21", while a custom request
    // passes the id 7 on as a number and falls back to "zentrix21" without one. For custom
    // requests the inner "action" names the request and is left out of the parameters; the rest,
    // such as [4, 2], goes along unchanged.
    const SCase aCases[] = {
        {"login", R"({"promogameId": "zentrix21"})", "login", R"({"gameId":"zentrix21"})"},
        {"play", R"({"gameId": "zentrix21", "tier": 2, "restoreState": "spin0"})", "play",
         R"({"gameId":"zentrix21","restoreState":"spin0","tier":2})"},
        {"play", R"({"gameId": 21, "tier": 0})", "play", R"({"gameId":"21","tier":0})"},
        // The play input names the game by "gameId", not by "promogameId".
        {"play", R"({"promogameId": "zentrix21", "tier": 0})", nullptr, ""},
        {"play", R"({"gameId": "zentrix21"})", nullptr, ""},
        {"collect", R"({"gameId": "zentrix21", "tier": 1})", nullptr, ""},
        {"restore", R"({"promogameId": "zentrix21", "tier": 1, "restoreState": "highlight1"})", "setRestoreState",
         R"({"gameId":"zentrix21","restoreState":"highlight1","tier":1})"},
        {"restore", R"({"promogameId": "zentrix21", "restoreState": "spin1"})", nullptr, ""},
        {"finish", R"({"promogameId": "zentrix21", "tier": 2})", "finishGame", R"({"gameId":"zentrix21","tier":2})"},
        {"finish", R"({"promogameId": "zentrix21"})", nullptr, ""},
        {"custom", R"({"action": {"action": "addForcedOutcome", "forcedOutcomes": [4, 2]}})", "addForcedOutcome",
         R"({"forcedOutcomes":[4,2],"gameId":"zentrix21"})"},
        {"custom", R"({"promogameId": 7, "action": {"action": "addForcedOutcome", "forcedOutcomes": []}})",
         "addForcedOutcome", R"({"forcedOutcomes":[],"gameId":7})"},
        {"custom", R"({"action": {"forcedOutcomes": [3]}})", nullptr, ""},
        {"custom", R"({"action": "addForcedOutcome"})", nullptr, ""},
        {"custom", R"([1, 2])", nullptr, ""},
    };
    for (const SCase& c : aCases) {
        // Made anew for each row and before the provider, so that requests of earlier rows are not
        // counted. It also stands in for the connection, without which nothing is sent.
        CRequestRecorder recorder;
        Provider provider;
        CKtvVariant params;
        ktvpokerlib::dbread::ParseJsonText(c.pszParams, params);
        const std::string strOperation = c.pszOperation;
        // Custom is the fallback of this chain, so a misspelt operation name in the table would
        // run as a custom request.
        const bool bSent = strOperation == "login"     ? provider.Login(params)
                           : strOperation == "play"    ? provider.Play(params)
                           : strOperation == "collect" ? provider.Collect(params)
                           : strOperation == "restore" ? provider.SetRestoreState(params)
                           : strOperation == "finish"  ? provider.GameRoundFinish(params)
                                                       : provider.Custom(params);
        EXPECT_EQ(bSent, c.pszAction != nullptr) << c.pszParams;
        // Counted over the five action names the table can produce, so a request sent under the
        // wrong one, or sent in spite of a refusal, is noticed as well.
        size_t nSent = 0;
        for (const char* pszAction : {"login", "play", "setRestoreState", "finishGame", "addForcedOutcome"})
            nSent += recorder.Params(pszAction).size();
        EXPECT_EQ(nSent, c.pszAction ? 1u : 0u) << c.pszParams;
        if (c.pszAction) {
            const auto vecParams = recorder.Params(c.pszAction);
            ASSERT_EQ(vecParams.size(), 1u) << c.pszParams;
            EXPECT_EQ(vecParams[0], c.pszSent) << c.pszParams;
        }
    }
}

TEST(Zentrix21DataLogicProviderTest, WithoutAConnectionNothingCountsAsSent)
{
    // No request recorder exists here, and that is the whole difference from the test above.
    Provider provider;
    CKtvVariant params;
    // Carries what each of the five operations asks for: both id names, a tier, a restore state
    // and an action object. A false answer can therefore only come from the missing connection and
    // not from a missing input.
    ktvpokerlib::dbread::ParseJsonText(
        R"({"promogameId": "zentrix21", "gameId": "zentrix21", "tier": 1, "restoreState": "spin0",
            "action": {"action": "addForcedOutcome", "forcedOutcomes": [1]}})",
        params);
    EXPECT_FALSE(provider.Login(params));
    EXPECT_FALSE(provider.Play(params));
    EXPECT_FALSE(provider.SetRestoreState(params));
    EXPECT_FALSE(provider.GameRoundFinish(params));
    EXPECT_FALSE(provider.Custom(params));
}

} // namespace
} // namespace ktvpokertest
