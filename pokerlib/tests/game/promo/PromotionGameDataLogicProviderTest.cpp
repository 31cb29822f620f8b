// The requests the mini-games' provider builds for the promotion-game service, read through the request sink: the
// action and parameters of each operation, and the requests it refuses to send.

#include <gtest/gtest.h>

#include <string>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/CKtvPokerPromotionGameDataLogicProviderBase.h"
#include "pokerlib/tests/support/CRequestRecorder.h"

namespace ktvpokertest {
namespace {

using Provider = ktvpokerlib::CKtvPokerPromotionGameDataLogicProviderBase;

// Each row goes through a provider of its own: the row's JSON text becomes the parameters, the
// operation name picks the method, and two results are compared, namely the method's return value
// and what the recorder caught. The two must agree, so a method that returns false yet still sends
// something fails the row.
TEST(PromotionGameDataLogicProviderTest, BuildsEachRequestOrRefusesIt)
{
    struct SCase {
        const char* pszOperation;
        const char* pszParams;
        // This pointer is also the switch for the checks below; when it is null, pszSent is never
        // read.
        const char* pszAction; // null: nothing sent
        const char* pszSent;
    };
    // The promogameId parameter goes out as gameId, and its value must be a string: 7 is refused.
    // The tier must be a number, so "1" in quotes is refused for finish, while tier 0 is a real
    // tier and passes for restore. Custom lifts the name out of the inner action object, sends
    // that object's other fields and adds gameId.
    const SCase aCases[] = {
        {"login", R"({"promogameId": "testgame"})", "login", R"({"gameId":"testgame"})"},
        {"login", R"({"promogameId": ""})", nullptr, ""},
        {"login", R"({"promogameId": 7})", nullptr, ""},
        {"play", R"({"promogameId": "testgame", "tier": 2})", "play", R"({"gameId":"testgame","tier":2})"},
        {"play", R"({"promogameId": "testgame", "tier": 1, "restoreState": "spin3"})", "play",
         R"({"gameId":"testgame","restoreState":"spin3","tier":1})"},
        {"play", R"({"promogameId": "testgame"})", nullptr, ""},
        {"collect", R"({"promogameId": "testgame", "tier": 1})", nullptr, ""},
        {"restore", R"({"promogameId": "testgame", "tier": 0, "restoreState": "spin1"})", "setRestoreState",
         R"({"gameId":"testgame","restoreState":"spin1","tier":0})"},
        {"restore", R"({"promogameId": "testgame", "tier": 0})", nullptr, ""},
        {"restore", R"({"promogameId": "testgame", "restoreState": "spin1"})", nullptr, ""},
        {"finish", R"({"promogameId": "testgame", "tier": 1})", "finishGame", R"({"gameId":"testgame","tier":1})"},
        {"finish", R"({"promogameId": "testgame", "tier": "1"})", nullptr, ""},
        {"custom", R"({"promogameId": "testgame", "action": {"action": "addForcedOutcome", "forcedOutcomes": [3]}})",
         "addForcedOutcome", R"({"forcedOutcomes":[3],"gameId":"testgame"})"},
        {"custom", R"({"promogameId": "testgame", "action": {"forcedOutcomes": [3]}})", nullptr, ""},
    };
    for (const SCase& c : aCases) {
        // A new recorder for each row keeps the requests of earlier rows out of the count.
        CRequestRecorder recorder;
        Provider provider;
        CKtvVariant params;
        ktvpokerlib::dbread::ParseJsonText(c.pszParams, params);
        const std::string strOperation = c.pszOperation;
        // A name that matches none of the five comparisons falls through to Custom, so a misspelt
        // operation in a new row would test the wrong method.
        const bool bSent = strOperation == "login"     ? provider.Login(params)
                           : strOperation == "play"    ? provider.Play(params)
                           : strOperation == "collect" ? provider.Collect(params)
                           : strOperation == "restore" ? provider.SetRestoreState(params)
                           : strOperation == "finish"  ? provider.GameRoundFinish(params)
                                                       : provider.Custom(params);
        EXPECT_EQ(bSent, c.pszAction != nullptr) << c.pszParams;
        // Every action the provider can send, so that a refused case shows that nothing went out.
        size_t nSent = 0;
        // Only these names are counted; an action added to the provider has to be added here too,
        // or a refused row could send it unnoticed.
        for (const char* pszAction : {"login", "play", "setRestoreState", "finishGame", "addForcedOutcome"})
            nSent += recorder.Params(pszAction).size();
        EXPECT_EQ(nSent, c.pszAction ? 1u : 0u) << c.pszParams;
        if (c.pszAction) {
            const auto vecParams = recorder.Params(c.pszAction);
            // This has to stop the test on a mismatch, because the next line reads element 0.
            ASSERT_EQ(vecParams.size(), 1u) << c.pszParams;
            // The comparison is on text, so the keys of pszSent must stand in the order they are
            // sent, which is alphabetical in these rows.
            EXPECT_EQ(vecParams[0], c.pszSent);
        }
    }
}

} // namespace
} // namespace ktvpokertest
