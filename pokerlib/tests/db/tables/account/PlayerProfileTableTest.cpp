// The profile answer (stored only when complete) and the identity answers.

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "pokerlib/db/CKtvPokerDBServerRequests.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::Json;

namespace {

// Checks how the profile table takes in a whole profile and the smaller answers that change single
// identities. A profile is stored completely or not at all, while an identity answer edits the
// stored aliases, the active identity and the quota. Most tests therefore load the same profile
// first, throw away its announcement, and then compare state and messages after each answer. A
// replaced request sender counts what the table asks of the server.
constexpr int UPDATE_ID = 108695;
constexpr int ERROR_ID = 108704;
// By position: active identity, all identities, a value the tests do not read, background, three
// background lists, four avatar lists, expired identities, and the quota with its reset time. The
// last two may be missing. The text is two adjacent literals that form one JSON value.
constexpr const char* PROFILE =
    R"({"profile":[["ann",501],[["ann",501],["bob",502]],0,14,[[1,2],[3],[]],[[500,501],[],[501],[7]],)"
    R"([["old",4,1767225600],["solo"],[]],[3,1767225600]]})";

using Identity = IKtvPokerDBPlayerProfileTable::Identity;

class PlayerProfileTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_table.SetBroadcastUpdateMessageId(UPDATE_ID);
        m_table.SetBroadcastCreateIdentityErrorMessageId(ERROR_ID);
        // The lambda keeps the action and ignores the address. It holds this fixture's address and
        // so has to be removed in TearDown.
        CKtvPokerDBServerRequests::SetSender([this](const TKtvString<char>& strAction, const TKtvString<char>&) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecRequests.push_back(strAction);
            return true;
        });
    }
    void TearDown() override { CKtvPokerDBServerRequests::SetSender(nullptr); }
    // Gives the ids of the messages since the last call and uses them up, so calling it without
    // looking at the result clears what the setup caused.
    std::vector<int> Announced()
    {
        std::vector<int> vec;
        for (const auto& message : m_witness.Collect())
            vec.push_back(message.id);
        return vec;
    }
    // Counts under the same lock the sender takes when it adds a request.
    size_t Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecRequests.size();
    }

    CKtvPokerDBPlayerProfileTable m_table;
    CBroadcastWitness m_witness;
    std::mutex m_mutex;
    std::vector<TKtvString<char>> m_vecRequests;
};

TEST_F(PlayerProfileTableTest, StoresAWholeProfile)
{
    m_table.Update(Json(PROFILE), "getplayerprofile");
    EXPECT_EQ(m_table.GetPlayerNickname(), "ann");
    EXPECT_EQ(m_table.GetPlayerAvatarId(), 501);
    EXPECT_EQ(m_table.GetPlayerBackgroundId(), 14);
    EXPECT_EQ(m_table.GetPlayerAliasesData(), (std::vector<Identity>{{501, "ann"}, {502, "bob"}}));
    EXPECT_EQ(m_table.GetAllBackgrounds(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(m_table.GetLockedBackgrounds(), (std::vector<int32_t>{3}));
    EXPECT_EQ(m_table.GetAllAvatars(), (std::vector<int32_t>{500, 501}));
    // The new avatars are the third of the four lists and the custom ones the fourth; the second
    // is empty in this profile.
    EXPECT_EQ(m_table.GetNewAvatars(), (std::vector<int32_t>{501}));
    EXPECT_EQ(m_table.GetCustomAvatars(), (std::vector<int32_t>{7}));
    // An expired entry may be short: "solo" gets 0 for both missing values. The entry without any
    // value is dropped.
    EXPECT_EQ(m_table.GetExpiredPlayerProfiles(),
              (std::vector<IKtvPokerDBPlayerProfileTable::SPlayerExpiredProfile>{{"old", 4, 1767225600}, {"solo", 0, 0}}));
    EXPECT_EQ(m_table.GetRemainingIdentityCreations(), 3u);
    EXPECT_EQ(m_table.GetIdentityCreationsResetTime(), 1767225600u);
    EXPECT_EQ(Announced(), std::vector<int>{UPDATE_ID});
}

TEST_F(PlayerProfileTableTest, MalformedProfilesLeaveTheTableAsItWas)
{
    m_table.Update(Json(PROFILE), "getplayerprofile");
    Announced();
    // Most rows name "x" as the active player and break at a later place, so a table that stored
    // values while still checking would show "x" instead of "ann".
    const char* malformed[] = {
        R"({"profile":[["x",1],[],0,1,[[],[],[]]]})",                     // five values
        R"({"profile":[["x",1],[],0,1,[[],[]],[[],[],[],[]]]})",         // two background lists
        R"({"profile":[["x"],[],0,1,[[],[],[]],[[],[],[],[]]]})",         // active identity without avatar
        R"({"profile":[["x",1],[["y"]],0,1,[[],[],[]],[[],[],[],[]]]})",  // identity without avatar
        R"({"profile":[["x",1],[],0,[2],[[],[],[]],[[],[],[],[]]]})",     // background not a number
        R"({"profile":[["x",1],[],0,1,[[],[],[]],[[],[],[],[[1]]]]})",    // an avatar id that is an array
        R"({"profile":[["x",1],[],0,1,[[],[],[]],[[],[],[],[]],{}]})",    // expired not an array
        R"({"profile":[["x",1],[],0,1,[[],[],[]],[[],[],[],[]],[],[9]]})", // quota of one value
        R"({"profile":{"a":1}})",
        R"({"other":1})",
    };
    for (const char* pszPayload : malformed) {
        m_table.Update(Json(pszPayload), "getplayerprofile");
        EXPECT_EQ(m_table.GetPlayerNickname(), "ann") << pszPayload;
        EXPECT_EQ(m_table.GetPlayerIdentitiesCount(), 2u) << pszPayload;
        EXPECT_EQ(m_table.GetRemainingIdentityCreations(), 3u) << pszPayload;
    }
    // A refused profile is not announced either.
    EXPECT_TRUE(Announced().empty());
    // Six values: the quota of the previous profile stays.
    m_table.Update(Json(R"({"profile":[["x",1],[],0,2,[[],[],[]],[[],[],[],[]]]})"), "getplayerprofile");
    EXPECT_EQ(m_table.GetPlayerNickname(), "x");
    EXPECT_EQ(m_table.GetRemainingIdentityCreations(), 3u);
    // The expired list is emptied when it is missing, while the quota keeps its 3.
    EXPECT_TRUE(m_table.GetExpiredPlayerProfiles().empty());
    EXPECT_EQ(Announced(), std::vector<int>{UPDATE_ID});
}

TEST_F(PlayerProfileTableTest, IdentityAnswers)
{
    m_table.Update(Json(PROFILE), "getplayerprofile");
    Announced();
    struct SStep {
        const char* pszServerId;
        const char* pszPayload;
        const char* pszNickname;
        int nAvatar;
        std::vector<Identity> identities;
        std::vector<int> announced;
    };
    // The identities as PROFILE leaves them; the rows below start from here.
    const std::vector<Identity> start{{501, "ann"}, {502, "bob"}};
    // The rows run on one table, so each expects the state left by those before it and cannot be
    // moved alone. Changing bob's avatar leaves the active 501 alone, but changing ann's also
    // changes the active one. Aliases compare by exact case. An unknown "replacealias" puts the
    // new identity in front; a known one is replaced in its place, as "dog" takes the second place
    // from "ann". An error code wins over the alias and avatar sent with it.
    const SStep steps[] = {
        {"changeavatar", R"({"alias":"bob","avatarid":600})", "ann", 501, {{501, "ann"}, {600, "bob"}}, {UPDATE_ID}},
        {"changeavatar", R"({"alias":"ann","avatarid":601})", "ann", 601, {{601, "ann"}, {600, "bob"}}, {UPDATE_ID}},
        {"changeavatar", R"({"alias":"zed","avatarid":1})", "ann", 601, {{601, "ann"}, {600, "bob"}}, {}},
        {"setidentity", R"({"alias":"bob"})", "bob", 600, {{601, "ann"}, {600, "bob"}}, {UPDATE_ID}},
        {"setidentity", R"({"alias":"Bob"})", "bob", 600, {{601, "ann"}, {600, "bob"}}, {}},
        {"createidentity", R"({"errorcode":"ALIAS_RESERVED","alias":"c","avatarid":1})", "bob", 600,
         {{601, "ann"}, {600, "bob"}}, {ERROR_ID}},
        {"createidentity", R"({"alias":"cat"})", "bob", 600, {{601, "ann"}, {600, "bob"}}, {}},
        {"createidentity", R"({"alias":"cat","avatarid":7,"replacealias":"nobody"})", "cat", 7,
         {{7, "cat"}, {601, "ann"}, {600, "bob"}}, {UPDATE_ID}},
        {"createidentity", R"({"alias":"dog","avatarid":8,"replacealias":"ann"})", "dog", 8,
         {{7, "cat"}, {8, "dog"}, {600, "bob"}}, {UPDATE_ID}},
        {"setbackground", R"({"bg":[1]})", "dog", 8, {{7, "cat"}, {8, "dog"}, {600, "bob"}}, {UPDATE_ID}},
        {"unknown", R"({"bg":3})", "dog", 8, {{7, "cat"}, {8, "dog"}, {600, "bob"}}, {}},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(std::string(step.pszServerId) + " " + step.pszPayload);
        m_table.Update(Json(step.pszPayload), step.pszServerId);
        EXPECT_EQ(m_table.GetPlayerNickname(), step.pszNickname);
        EXPECT_EQ(m_table.GetPlayerAvatarId(), step.nAvatar);
        EXPECT_EQ(m_table.GetPlayerAliasesData(), step.identities);
        // Compares the whole list, so an empty one means that the answer must pass in silence.
        EXPECT_EQ(Announced(), step.announced);
    }
    EXPECT_EQ(m_table.GetPlayerBackgroundId(), 0) << "a background that is no number reads as 0";
    // "cat" with an avatar and "dog" count, 3 - 2 = 1; the refused creation and the one without an
    // avatar cost nothing.
    EXPECT_EQ(m_table.GetRemainingIdentityCreations(), 1u) << "two identities created from a quota of 3";
    EXPECT_EQ(Requests(), 0u);
    // Takes the quota from 1 to 0, and reaching 0 is what sends the request.
    m_table.Update(Json(R"({"alias":"eel","avatarid":9})"), "createidentity");
    EXPECT_EQ(m_table.GetRemainingIdentityCreations(), 0u);
    EXPECT_EQ(Requests(), 1u) << "the last creation asks for the new reset time";
    // With the quota already at 0, a further creation neither takes it below 0 nor asks again.
    m_table.Update(Json(R"({"alias":"fox","avatarid":9})"), "createidentity");
    EXPECT_EQ(m_table.GetRemainingIdentityCreations(), 0u);
    EXPECT_EQ(Requests(), 1u);

    // A reset goes back to avatar 500 and background 13, not to 0, and empties the name and the
    // identities.
    m_table.Reset();
    EXPECT_EQ(m_table.GetPlayerAvatarId(), 500);
    EXPECT_EQ(m_table.GetPlayerBackgroundId(), 13);
    EXPECT_EQ(m_table.GetPlayerNickname(), "");
    EXPECT_EQ(m_table.GetPlayerIdentitiesCount(), 0u);
    EXPECT_EQ(m_table.GetIdentityCreationsResetTime(), 1767225600u) << "the quota survives a reset";
}

} // namespace
