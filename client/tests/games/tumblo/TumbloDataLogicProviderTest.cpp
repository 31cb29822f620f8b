// The flip game's requests read through the request sink: each operation's action and parameters, the restore
// state sent only when given, the cash-out request, the free-form request and the requests refused for missing
// inputs.

#include <gtest/gtest.h>

#include <string>

#include "client/games/tumblo/dataprovider/CKtvTumbloDataLogicProviderPromoXmpp.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CRequestRecorder.h"

namespace {

using Provider = ketra_tumblo::CKtvTumbloDataLogicProviderPromoXmpp;

// Each row runs one operation on its own provider and checks two results against each other: the
// returned flag and what the recorder caught. The sent parameters are compared as exact text, so
// key order matters: "promogameId" goes out as "gameId", and the keys appear in alphabetical order
// whatever order the input had.
TEST(TumbloDataLogicProviderTest, BuildsEachRequestOrRefusesIt)
{
    struct SCase {
        const char* pszOperation;
        const char* pszParams;
        const char* pszAction; // null: nothing sent
        // Compared only when pszAction is set; refused rows leave it empty.
        const char* pszSent;
    };
    // Tier 0 counts as given, while a row without "tier" is refused for every operation that needs
    // one. For the free-form request the nested object's "action" becomes the request's action and
    // its other keys become the parameters, so "action" has to be an object and not a plain
    // string.
    const SCase aCases[] = {
        {"login", R"({"promogameId": "vortanflips"})", "login", R"({"gameId":"vortanflips"})"},
        {"login", R"({})", nullptr, ""},
        {"play", R"({"promogameId": "tumblo", "tier": 2, "restoreState": "preflop"})", "play",
         R"({"gameId":"tumblo","restoreState":"preflop","tier":2})"},
        // Without "restoreState" none is sent.
        {"play", R"({"promogameId": "tumblo", "tier": 0})", "play", R"({"gameId":"tumblo","tier":0})"},
        {"play", R"({"promogameId": "tumblo", "restoreState": "preflop"})", nullptr, ""},
        {"play", R"({"tier": 1})", nullptr, ""},
        {"collect", R"({"promogameId": "tumblo", "tier": 1})", "cashout", R"({"gameId":"tumblo","tier":1})"},
        {"collect", R"({"promogameId": "vortanflips"})", nullptr, ""},
        {"collect", R"({"tier": 1})", nullptr, ""},
        {"restore", R"({"promogameId": "tumblo", "tier": 0, "restoreState": "river"})", "setRestoreState",
         R"({"gameId":"tumblo","restoreState":"river","tier":0})"},
        {"restore", R"({"promogameId": "tumblo", "restoreState": "flop"})", nullptr, ""},
        {"restore", R"({"promogameId": "tumblo", "tier": 0})", nullptr, ""},
        {"finish", R"({"promogameId": "tumblo", "tier": 2})", "finishGame", R"({"gameId":"tumblo","tier":2})"},
        {"finish", R"({"promogameId": "tumblo"})", nullptr, ""},
        // The Vortan variant names itself; without a game id the free-form request keeps "tumblo".
        {"custom", R"({"promogameId": "vortanflips", "action": {"action": "forceCards", "cards": ["As", "Kd"]}})",
         "forceCards", R"({"cards":["As","Kd"],"gameId":"vortanflips"})"},
        {"custom", R"({"action": {"action": "ping"}})", "ping", R"({"gameId":"tumblo"})"},
        {"custom", R"({"action": "ping"})", nullptr, ""},
        {"custom", R"({"promogameId": "tumblo"})", nullptr, ""},
        {"custom", R"(["ping"])", nullptr, ""},
    };
    for (const SCase& c : aCases) {
        // A new recorder for each row keeps the count below at this row's requests alone.
        ktvpokertest::CRequestRecorder recorder;
        Provider provider;
        CKtvVariant params;
        ktvpokerlib::dbread::ParseJsonText(c.pszParams, params);
        const std::string strOperation = c.pszOperation;
        // The last branch takes any name not matched above it, so a misspelt operation in the
        // table would run as the free-form request.
        const bool bSent = strOperation == "login"     ? provider.Login(params)
                           : strOperation == "play"    ? provider.Play(params)
                           : strOperation == "collect" ? provider.Collect(params)
                           : strOperation == "restore" ? provider.SetRestoreState(params)
                           : strOperation == "finish"  ? provider.GameRoundFinish(params)
                                                       : provider.Custom(params);
        EXPECT_EQ(bSent, c.pszAction != nullptr) << c.pszOperation << " " << c.pszParams;
        const auto vecRequests = recorder.Requests();
        // Leaving the row here also keeps the null pszAction out of the string comparison below.
        if (!c.pszAction) {
            EXPECT_TRUE(vecRequests.empty()) << c.pszOperation << " " << c.pszParams;
            continue;
        }
        // Fatal on purpose: the lines below index the first request, which exists only if the
        // count is right. A failure here also skips the remaining rows.
        ASSERT_EQ(vecRequests.size(), 1u) << c.pszParams;
        EXPECT_EQ(vecRequests[0].strAction, c.pszAction) << c.pszParams;
        EXPECT_EQ(vecRequests[0].strParams, c.pszSent) << c.pszParams;
    }
}

} // namespace
