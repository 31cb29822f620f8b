// The pick-a-card game's requests read through the request sink: each carries the round's token, the login only
// when one is given, and requests lacking what they need are not sent.

#include <gtest/gtest.h>

#include <string>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/bonustime/CBonusTimePromoGameDataLogicProviderPromoXmpp.h"
#include "pokerlib/tests/support/CRequestRecorder.h"

namespace ktvpokertest {
namespace {

using Provider = ketra_bonustime::CBonusTimePromoGameDataLogicProviderPromoXmpp;

// Each row gets its own recorder and provider, so a request counted in a row can come from no
// other row. The return value and the recorded requests are checked apart: a method that returned
// true without sending, or sent and returned false, would fail its row.
TEST(BonusTimePromoGameDataLogicProviderTest, BuildsEachRequestOrRefusesIt)
{
    struct SCase {
        const char* pszOperation;
        const char* pszParams;
        const char* pszAction; // null: nothing sent
        // Compared as whole text, so key order matters: the expected texts list the keys
        // alphabetically whatever the order in pszParams. A play given as gameId, token, target,
        // restoreState is expected as gameId, restoreState, target, token.
        const char* pszSent;
    };
    // The rows also fix which key names the game: play takes "gameId" and is refused with
    // "promogameId" alone, while login, restore, finish and custom take "promogameId". Target 0 is
    // a real card, so a play is refused for a missing target, not for a zero one. For custom, the
    // nested object's "action" becomes the request's name and its other keys the parameters.
    const SCase aCases[] = {
        {"login", R"({"promogameId": "bonustime"})", "login", R"({"gameId":"bonustime"})"},
        {"login", R"({"promogameId": "bonustime", "token": "T1"})", "login", R"({"gameId":"bonustime","token":"T1"})"},
        {"login", R"({"token": "T1"})", nullptr, ""},
        {"play", R"({"gameId": "bonustime", "token": "T1", "target": 2, "restoreState": "play"})", "play",
         R"({"gameId":"bonustime","restoreState":"play","target":2,"token":"T1"})"},
        {"play", R"({"gameId": "bonustime", "token": "T1", "target": 0})", "play",
         R"({"gameId":"bonustime","target":0,"token":"T1"})"},
        {"play", R"({"gameId": "bonustime", "target": 2})", nullptr, ""},
        {"play", R"({"gameId": "bonustime", "token": "T1"})", nullptr, ""},
        {"play", R"({"promogameId": "bonustime", "token": "T1", "target": 1})", nullptr, ""},
        {"collect", R"({"gameId": "bonustime", "token": "T1"})", nullptr, ""},
        {"restore", R"({"promogameId": "bonustime", "token": "T1", "restoreState": "pick_card12"})", "setRestoreState",
         R"({"gameId":"bonustime","restoreState":"pick_card12","token":"T1"})"},
        {"restore", R"({"promogameId": "bonustime", "token": "T1"})", nullptr, ""},
        {"restore", R"({"promogameId": "bonustime", "restoreState": "play"})", nullptr, ""},
        {"finish", R"({"promogameId": "bonustime", "token": "T1"})", "finishGame",
         R"({"gameId":"bonustime","token":"T1"})"},
        {"finish", R"({"promogameId": "bonustime"})", nullptr, ""},
        {"custom", R"({"promogameId": "bonustime", "action": {"action": "addForcedOutcome", "target": 3}})",
         "addForcedOutcome", R"({"gameId":"bonustime","target":3})"},
        {"custom", R"({"promogameId": "bonustime"})", nullptr, ""},
    };
    for (const SCase& c : aCases) {
        // Has to exist before the provider is called: without a recorder the same calls return
        // false, as the next test shows.
        CRequestRecorder recorder;
        Provider provider;
        CKtvVariant params;
        ktvpokerlib::dbread::ParseJsonText(c.pszParams, params);
        const std::string strOperation = c.pszOperation;
        // A name that matches none of the comparisons falls through to Custom, so a misspelled
        // operation in a row would exercise Custom instead of failing by itself.
        const bool bSent = strOperation == "login"     ? provider.Login(params)
                           : strOperation == "play"    ? provider.Play(params)
                           : strOperation == "collect" ? provider.Collect(params)
                           : strOperation == "restore" ? provider.SetRestoreState(params)
                           : strOperation == "finish"  ? provider.GameRoundFinish(params)
                                                       : provider.Custom(params);
        EXPECT_EQ(bSent, c.pszAction != nullptr) << c.pszOperation << " " << c.pszParams;
        // Counts over the action names the table uses, so an extra request under another of these
        // names fails the row too. A restore sent as "play" would still count as 1, but the lookup
        // by the expected action then comes back empty.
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

// The parameters hold every key the accepted rows above need for these four calls, so the missing
// recorder is the one difference left to explain a refusal.
TEST(BonusTimePromoGameDataLogicProviderTest, WithoutAConnectionNothingCountsAsSent)
{
    Provider provider;
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(
        R"({"promogameId": "bonustime", "gameId": "bonustime", "token": "T1", "target": 1, "restoreState": "play"})",
        params);
    EXPECT_FALSE(provider.Login(params));
    EXPECT_FALSE(provider.Play(params));
    EXPECT_FALSE(provider.SetRestoreState(params));
    EXPECT_FALSE(provider.GameRoundFinish(params));
}

} // namespace
} // namespace ktvpokertest
