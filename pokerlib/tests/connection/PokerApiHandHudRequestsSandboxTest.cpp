// The hand and HUD requests as the sandbox's game service receives them: body byte for byte and the address (the
// hand's own JID or "hudjid"), and the argument checks that send nothing.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "pokerlib/connection/PokerApiHandRequests.h"
#include "pokerlib/connection/PokerApiHudRequests.h"
#include "pokerlib/tests/support/TSandboxRequestSuite.h"

using namespace ktvpokertest;

namespace {

// Handed to the hand calls and expected back unchanged as the address of the request.
const char* const HAND_JID = "h9@game.localhost/1";

// One row of the table below: a call to make and the request it should produce. The last three
// members are null together for a call that must refuse.
struct SHandCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* pszName;
    // Wrapped in a function because the table is built when the tests are registered, before the
    // suite has logged in; the call itself runs inside the test body.
    std::function<bool()> fnSend;
    const char* pszAction; // null: the call must refuse and send nothing
    // Compared as text, so the key order counts. The expected bodies list their keys
    // alphabetically, for example aid, cost, hid.
    const char* pszBody;
    const char* pszAddress; // a logical key of the token, or a JID as it is
};

class PokerApiHandHudSandboxTest : public TSandboxRequestSuite<SHandCase> {
protected:
    // Runs once before the first case, so all cases share one login instead of each making its
    // own.
    static void SetUpTestSuite() { LogIn(false); }
};

TEST_P(PokerApiHandHudSandboxTest, GoesOutAsTheServerExpects)
{
    // A failed login stops the case here instead of dereferencing a null session further down.
    ASSERT_NE(ms_pSession, nullptr);
    const SHandCase& request = GetParam();
    // A refusing case ends with the false return value, since its null body and address must not
    // reach ExpectSent.
    if (!request.pszAction) {
        EXPECT_FALSE(request.fnSend());
        return;
    }
    // Stops on a refused call, because there would be no request to compare.
    ASSERT_TRUE(request.fnSend());
    ExpectSent(ms_pSession->MasterJid(), request.pszAction, request.pszBody, request.pszAddress);
}

using namespace pokerapi;

// The rows pin down the edges of each argument. Fold sends coordinates for 120 and 0, but leaves
// them out for 0 and 0 or for negative ones. The largest 64-bit hand id and a cost above 32 bits
// must appear with all their digits. SetNote omits a tag of -1 yet still sends an empty note,
// while SetTag accepts 0 and refuses -1. An empty game type is left out, whereas an empty alias
// list is sent as []. The flag of SubscribeToMTT selects unsubscribing. Zero ids and empty aliases
// or addresses are refused.
INSTANTIATE_TEST_SUITE_P(
    HandAndHud, PokerApiHandHudSandboxTest,
    ::testing::Values(
        SHandCase{"Ping", [] { return hand::Ping(9, HAND_JID); }, "ping", R"({"action":"ping","params":{"hid":9}})", HAND_JID},
        SHandCase{"Status", [] { return hand::Status(9, HAND_JID); }, "status", R"({"action":"status","params":{"hid":9}})", HAND_JID},
        SHandCase{"FastFold", [] { return hand::FastFold(9, HAND_JID); }, "ffold", R"({"action":"ffold","params":{"hid":9}})", HAND_JID},
        SHandCase{"FoldWithoutCoordinates", [] { return hand::Fold(9, 0, 3, 0, HAND_JID, 0, 0); }, "fold", R"({"action":"fold","params":{"aid":3,"cost":0,"hid":9,"sitout":0}})", HAND_JID},
        SHandCase{"FoldWithCoordinates", [] { return hand::Fold(9, 0, 4, 1, HAND_JID, 120, 0); }, "fold", R"({"action":"fold","params":{"aid":4,"coord":[120,0],"cost":0,"hid":9,"sitout":1}})", HAND_JID},
        SHandCase{"FoldNegativeCoordinatesLeftOut", [] { return hand::Fold(9, 0, 5, 0, HAND_JID, -3, -1); }, "fold", R"({"action":"fold","params":{"aid":5,"cost":0,"hid":9,"sitout":0}})", HAND_JID},
        SHandCase{"Check", [] { return hand::Check(9, 0, 6, HAND_JID); }, "check", R"({"action":"check","params":{"aid":6,"cost":0,"hid":9}})", HAND_JID},
        SHandCase{"Call", [] { return hand::Call(9, 250, 3, HAND_JID); }, "call", R"({"action":"call","params":{"aid":3,"cost":250,"hid":9}})", HAND_JID},
        SHandCase{"BetLargeHand", [] { return hand::Bet(18446744073709551615ULL, 5000000000LL, 7, HAND_JID); }, "bet", R"({"action":"bet","params":{"aid":7,"cost":5000000000,"hid":18446744073709551615}})", HAND_JID},
        SHandCase{"AllIn", [] { return hand::AllIn(9, 1200, 8, HAND_JID); }, "all-in", R"({"action":"all-in","params":{"aid":8,"cost":1200,"hid":9}})", HAND_JID},
        SHandCase{"ManualTBWithoutCost", [] { return hand::ManualTB(9, 9, HAND_JID); }, "manualtb", R"({"action":"manualtb","params":{"aid":9,"hid":9}})", HAND_JID},
        SHandCase{"EmptyHandAddressRefused", [] { return hand::Call(9, 250, 3, ""); }, nullptr, nullptr, nullptr},
        SHandCase{"SubscribeToTable", [] { return hud::SubscribeToTable(42, {"ann", "bob"}, "NL"); }, "subscribeToTable", R"({"action":"subscribeToTable","params":{"aliases":["ann","bob"],"gameType":"NL","tid":42}})", "hudjid"},
        SHandCase{"SubscribeToTableOnResume", [] { return hud::SubscribeToTable(42, {}, ""); }, "subscribeToTable", R"({"action":"subscribeToTable","params":{"aliases":[],"tid":42}})", "hudjid"},
        SHandCase{"GetLevel2Stats", [] { return hud::GetLevel2Stats(42, "ann"); }, "getLevel2Stats", R"({"action":"getLevel2Stats","params":{"alias":"ann","tid":42}})", "hudjid"},
        SHandCase{"GetLevel2StatsWithoutTableRefused", [] { return hud::GetLevel2Stats(0, "ann"); }, nullptr, nullptr, nullptr},
        SHandCase{"GetLevel2StatsWithoutAliasRefused", [] { return hud::GetLevel2Stats(42, ""); }, nullptr, nullptr, nullptr},
        SHandCase{"GetNotes", [] { return hud::GetNotes({"ann", "bob"}); }, "getNotes", R"({"action":"getNotes","params":{"aliases":["ann","bob"]}})", "hudjid"},
        SHandCase{"GetNotesEmptyRefused", [] { return hud::GetNotes({}); }, nullptr, nullptr, nullptr},
        SHandCase{"GetNote", [] { return hud::GetNote("ann"); }, "getNotes", R"({"action":"getNotes","params":{"aliases":["ann"]}})", "hudjid"},
        SHandCase{"GetNoteEmptyRefused", [] { return hud::GetNote(""); }, nullptr, nullptr, nullptr},
        SHandCase{"SetNoteWithTag", [] { return hud::SetNote("ann", "tight", 2); }, "setNote", R"({"action":"setNote","params":{"alias":"ann","note":"tight","playerTag":2}})", "hudjid"},
        SHandCase{"SetNoteWithoutTag", [] { return hud::SetNote("ann", "", -1); }, "setNote", R"({"action":"setNote","params":{"alias":"ann","note":""}})", "hudjid"},
        SHandCase{"SetNoteWithoutAliasRefused", [] { return hud::SetNote("", "x", 1); }, nullptr, nullptr, nullptr},
        SHandCase{"SetTag", [] { return hud::SetTag("ann", 0); }, "setNote", R"({"action":"setNote","params":{"alias":"ann","playerTag":0}})", "hudjid"},
        SHandCase{"SetTagNegativeRefused", [] { return hud::SetTag("ann", -1); }, nullptr, nullptr, nullptr},
        SHandCase{"SubscribeToMTT", [] { return hud::SubscribeToMTT(77, false); }, "subscribeToMttLobby", R"({"action":"subscribeToMttLobby","params":{"tournamentId":77}})", "hudjid"},
        SHandCase{"UnsubscribeFromMTT", [] { return hud::SubscribeToMTT(77, true); }, "unsubscribeFromMttLobby", R"({"action":"unsubscribeFromMttLobby","params":{"tournamentId":77}})", "hudjid"},
        SHandCase{"SubscribeToMTTWithoutIdRefused", [] { return hud::SubscribeToMTT(0, true); }, nullptr, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<SHandCase>& info) { return std::string(info.param.pszName); });

// Checks the helper directly, without a session. Three different values make a swapped argument
// visible: the call passes hand id, cost and action id in that order, while the text lists them
// alphabetically.
TEST(PokerApiHandRequestsSandboxTest, HandActionParametersAreHidCostAid)
{
    // The negative cost shows that the helper passes the amount through with its sign, neither
    // refusing nor clamping it.
    const CKtvObject params = hand::helpers::CreateHandAction(9, -250, 3);
    EXPECT_EQ(KtvJsonStringify(params, false), R"({"aid":3,"cost":-250,"hid":9})");
}

} // namespace
