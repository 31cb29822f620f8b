// The rags-to-riches game's requests read through the request sink: the play request that opens a level without a
// picked item and the one that carries it, the play request refused without a tier, and the game's default id.

#include <gtest/gtest.h>

#include <string>

#include "client/games/ragstoriches/CKtvRagsToRichesDataLogicProviderPromoXmpp.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CRequestRecorder.h"

namespace {

using Provider = ketra_ragstoriches::CKtvRagsToRichesDataLogicProviderPromoXmpp;

// Each row runs one operation on a provider of its own and checks both its return value and what
// reached the request sink. A refused operation has to return false and send nothing.
TEST(RagsToRichesDataLogicProviderTest, BuildsEachRequestOrRefusesIt)
{
    struct SCase {
        const char* pszOperation;
        const char* pszParams;
        const char* pszAction; // null: nothing sent
        const char* pszSent;
    };
    // The sent texts are compared character by character, so key order counts. The provider turns
    // "promogameId" into "gameId" and, for a custom request, lifts the action's name out of the
    // parameters: {"action": "ping", "n": 2} goes out as "ping" with "n" left. Tier 0 is a real
    // tier, so a play with "tier": 0 passes while one lacking the key is refused. A target that is
    // text, such as "left", stops the play too.
    const SCase aCases[] = {
        {"login", R"({"promogameId": "ragstoriches"})", "login", R"({"gameId":"ragstoriches"})"},
        // Opening a level: no picked item.
        {"play", R"({"gameId": "ragstoriches", "tier": 1, "restoreState": "pick"})", "play",
         R"({"gameId":"ragstoriches","restoreState":"pick","tier":1})"},
        {"play", R"({"gameId": "ragstoriches", "tier": 1, "target": 2, "restoreState": "play"})", "play",
         R"({"gameId":"ragstoriches","restoreState":"play","target":2,"tier":1})"},
        {"play", R"({"gameId": "ragstoriches", "tier": 0})", "play", R"({"gameId":"ragstoriches","tier":0})"},
        {"play", R"({"gameId": "ragstoriches", "target": 2, "restoreState": "play"})", nullptr, ""},
        {"play", R"({"gameId": "ragstoriches", "tier": 0, "target": "left"})", nullptr, ""},
        {"play", R"({"tier": 0})", nullptr, ""},
        {"collect", R"({"promogameId": "ragstoriches", "tier": 1})", nullptr, ""},
        {"restore", R"({"promogameId": "ragstoriches", "tier": 2, "restoreState": "result"})", "setRestoreState",
         R"({"gameId":"ragstoriches","restoreState":"result","tier":2})"},
        {"restore", R"({"promogameId": "ragstoriches", "tier": 2})", nullptr, ""},
        {"finish", R"({"promogameId": "ragstoriches", "tier": 1})", "finishGame",
         R"({"gameId":"ragstoriches","tier":1})"},
        {"finish", R"({"promogameId": "ragstoriches"})", nullptr, ""},
        {"custom", R"({"action": {"action": "ping", "n": 2}})", "ping", R"({"gameId":"ragstoriches","n":2})"},
        {"custom", R"({"promogameId": "other", "action": {"action": "ping"}})", "ping", R"({"gameId":"other"})"},
        {"custom", R"([1, 2])", nullptr, ""},
    };
    for (const SCase& c : aCases) {
        // A new recorder for each row keeps the requests of earlier rows out of the count below.
        ktvpokertest::CRequestRecorder recorder;
        Provider provider;
        CKtvVariant params;
        ktvpokerlib::dbread::ParseJsonText(c.pszParams, params);
        const std::string strOperation = c.pszOperation;
        // The last branch takes every other name, so a new operation needs its own branch here or
        // its row would run Custom.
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
            // A refused row has no first request, so the checks that index the list must not be
            // reached.
            continue;
        }
        // Fatal on purpose: the two checks after it read element 0, which exists only when a
        // request was recorded.
        ASSERT_EQ(vecRequests.size(), 1u) << c.pszParams;
        EXPECT_EQ(vecRequests[0].strAction, c.pszAction) << c.pszParams;
        EXPECT_EQ(vecRequests[0].strParams, c.pszSent) << c.pszParams;
    }
}

} // namespace
