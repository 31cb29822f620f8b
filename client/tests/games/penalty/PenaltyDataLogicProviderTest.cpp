// The penalty game's requests read through the request sink: each operation's action and parameters, the play
// request's required tier and kick zone, the free-form request, and the requests refused for missing inputs.

#include <gtest/gtest.h>

#include <string>

#include "client/games/penalty/CKtvPenaltyDataLogicProviderPromoXmpp.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CRequestRecorder.h"

namespace {

using Provider = ketra_penalty::CKtvPenaltyDataLogicProviderPromoXmpp;

TEST(PenaltyDataLogicProviderTest, BuildsEachRequestOrRefusesIt)
{
    struct SCase {
        const char* pszOperation;
        const char* pszParams;
        const char* pszAction; // null: nothing sent
        const char* pszSent;
    };
    const SCase aCases[] = {
        {"login", R"({"promogameId": "penalty"})", "login", R"({"gameId":"penalty"})"},
        {"login", R"({})", nullptr, ""},
        {"play", R"({"gameId": "penalty", "tier": 1, "target": 4, "restoreState": "play"})", "play",
         R"({"gameId":"penalty","restoreState":"play","target":4,"tier":1})"},
        // Without "restoreState" the parameters are exactly the three keys.
        {"play", R"({"gameId": "penalty", "tier": 0, "target": 2})", "play", R"({"gameId":"penalty","target":2,"tier":0})"},
        {"play", R"({"gameId": "penalty", "tier": 0})", nullptr, ""},
        {"play", R"({"gameId": "penalty", "target": 3})", nullptr, ""},
        {"play", R"({"gameId": "penalty", "tier": 0, "target": "left"})", nullptr, ""},
        // The play input names the game by "gameId", not by "promogameId".
        {"play", R"({"promogameId": "penalty", "tier": 0, "target": 1})", nullptr, ""},
        {"collect", R"({"promogameId": "penalty", "tier": 1})", nullptr, ""},
        {"restore", R"({"promogameId": "penalty", "tier": 2, "restoreState": "idle"})", "setRestoreState",
         R"({"gameId":"penalty","restoreState":"idle","tier":2})"},
        {"restore", R"({"promogameId": "penalty", "tier": 2})", nullptr, ""},
        {"restore", R"({"promogameId": "penalty", "restoreState": "idle"})", nullptr, ""},
        {"finish", R"({"promogameId": "penalty", "tier": 1})", "finishGame", R"({"gameId":"penalty","tier":1})"},
        {"finish", R"({"promogameId": "penalty"})", nullptr, ""},
        // The inner "action" names the request; its other keys follow, the name itself is not copied.
        {"custom", R"({"promogameId": "penalty", "action": {"action": "addForcedOutcome", "outcome": [1, "win"]}})",
         "addForcedOutcome", R"({"gameId":"penalty","outcome":[1,"win"]})"},
        {"custom", R"({"action": {"action": "ping", "n": 2}})", "ping", R"({"gameId":"penalty","n":2})"},
        {"custom", R"({"promogameId": "penalty"})", nullptr, ""},
        {"custom", R"({"action": "addForcedOutcome"})", nullptr, ""},
        {"custom", R"({"action": {"outcome": 1}})", nullptr, ""},
        {"custom", R"([1, 2])", nullptr, ""},
    };
    for (const SCase& c : aCases) {
        ktvpokertest::CRequestRecorder recorder;
        Provider provider;
        CKtvVariant params;
        ktvpokerlib::dbread::ParseJsonText(c.pszParams, params);
        const std::string strOperation = c.pszOperation;
        const bool bSent = strOperation == "login"     ? provider.Login(params)
                           : strOperation == "play"    ? provider.Play(params)
                           : strOperation == "collect" ? provider.Collect(params)
                           : strOperation == "restore" ? provider.SetRestoreState(params)
                           : strOperation == "finish"  ? provider.GameRoundFinish(params)
                                                       : provider.Custom(params);
        EXPECT_EQ(bSent, c.pszAction != nullptr) << c.pszOperation << " " << c.pszParams;
        const auto vecRequests = recorder.Requests();
        if (!c.pszAction) {
            EXPECT_TRUE(vecRequests.empty()) << c.pszOperation << " " << c.pszParams;
            continue;
        }
        ASSERT_EQ(vecRequests.size(), 1u) << c.pszParams;
        EXPECT_EQ(vecRequests[0].strAction, c.pszAction) << c.pszParams;
        EXPECT_EQ(vecRequests[0].strParams, c.pszSent) << c.pszParams;
    }
}

TEST(PenaltyDataLogicProviderTest, NothingIsSentWithoutAConnection)
{
    // No recorder and no connection manager: every request answers that it was not sent.
    Provider provider;
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promogameId": "penalty", "gameId": "penalty", "tier": 0, "target": 1})",
                                       params);
    EXPECT_FALSE(provider.Login(params));
    EXPECT_FALSE(provider.Play(params));
    EXPECT_FALSE(provider.GameRoundFinish(params));
}

} // namespace
