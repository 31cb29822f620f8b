// The missions provider against the sandbox: its start asks the achievements service for the missions, the
// answer the sandbox gives (and a later push) fills the real missions table as the database's router does, the
// table's 108707 reaches the provider through the root window, and the items follow: one per open mission, a
// completed one dropped, attention raised by the server's "changes", 111243 after every rebuild.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "framework/window/IWindow.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderMissions.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsWorld.h"
#include "pokerlib/tests/services/promotions/providers/support/CProviderOnRootWindow.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"

using namespace std::chrono_literals;

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderMissions;
using SMessage = CMessageRecorder::SMessage;

// The payload of a "getmissions" message the connection handed on whose "marker" is the one given.
const CKtvVariant* MissionsPayload(const SMessage& m, const char* pszMarker)
{
    // Checks every level before reading the next, so unrelated messages give null. The marker is
    // looked up only when the payload is a map.
    if (m.id != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED || !m.payload.AsVariantPtr())
        return nullptr;
    const CKtvVariant* pData = m.payload.AsVariantPtr()->GetFromMap("data");
    const CKtvVariant* pPayload = pData ? pData->GetFromMap("payLoad") : nullptr;
    const CKtvVariant* pMarker = pPayload && pPayload->GetType() == CKtvVariant::Type::MAP
                                     ? pPayload->GetFromMap("marker")
                                     : nullptr;
    // Returns the whole payload and not the marker, which only tells the test's three answers
    // "first", "push" and "last" apart. The pointer leads into the message and lives no longer
    // than it.
    return pMarker && pMarker->GetType() == CKtvVariant::Type::STRING && pMarker->AsString() == pszMarker ? pPayload
                                                                                                        : nullptr;
}

// One mission with a single phase of two steps, the first done and the second open. nDone = 1
// marks the phase, and with it the mission, as completed. strChanges is put in behind the phases
// and must begin with a comma, as in R"(,"changes":{...})"; empty adds nothing.
std::string Mission(int nId, int nDone, const std::string& strChanges = "")
{
    return R"({"missionid":)" + std::to_string(nId) + R"(,"missionType":1,"phases":[{"phase":1,"done":)" +
           std::to_string(nDone) + R"(,"expires":4000000000,"steps":[[1,1],[2,0]]}])" + strChanges + "}";
}

TEST(MissionsProviderSandboxTest, MissionsFromTheServerBecomeItemsAndFollowItsPushes)
{
    CSandboxSession session;
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
    // Made from the session's resource, so the rule can be told from those of other sessions and
    // removed by this name at the end.
    const std::string strOwner = "missions-" + session.Resource();
    // Must be in place before the provider starts, because the start sends the "getmissions"
    // request that this rule answers with missions 501 and 502, both open.
    session.m_control.AddGameRules(
        R"([{"owner":")" + strOwner + R"(","from":")" + session.MasterJid() + R"(","action":"getmissions",)" +
        R"("answers":[{"json":{"tags":["getmissions","ok"],"payLoad":{"marker":"first","missions":[)" + Mission(501, 0) +
        "," + Mission(502, 0) + "]}}}]}]");
    auto spDatabase = std::make_shared<CMissionsTestDatabase>();
    spDatabase->missionsToken.SetMonitorPassword(session.m_state.monitorPassword);
    spDatabase->missionsToken.SetToken(session.m_token);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    {
        CPromotionProviderMissions provider;
        // The item entry for missionType 1 carries the icon "daily". Mission writes the same type,
        // which is how the items below come by that icon.
        ASSERT_TRUE(provider.InitializePromotionProvider(CKtvVariant(PromotionsJson(
            R"({"id": "missions", "icon": "m", "items": [{"missionType": 1, "icon": "daily"}]})"))));
        // Registered before the start, so the provider already listens when the first answer is
        // fed to the table.
        auto spOnRoot = std::make_shared<CProviderOnRootWindow>(&provider);
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(spOnRoot);
        // The rebuild's announcement that follows the table's update of one marked answer.
        const auto FeedAndWait = [&](const char* pszMarker, bool bActive) {
            const auto vecSeen = session.m_spRecorder->WaitUntil(
                [&](const SMessage& m) { return MissionsPayload(m, pszMarker) != nullptr; }, 20s);
            const CKtvVariant* pPayload = nullptr;
            for (const auto& message : vecSeen)
                pPayload = pPayload ? pPayload : MissionsPayload(message, pszMarker);
            // Ends only the lambda, so the test goes on after a missing answer and its next checks
            // report the consequences.
            ASSERT_NE(pPayload, nullptr) << pszMarker;
            // Needed before the update: the "first" and "push" rounds expect the same text,
            // {"active":true,"id":"missions"}, and a leftover from the earlier round would end the
            // wait before the new rebuild. pPayload stays usable, as vecSeen still holds the
            // message.
            session.m_spRecorder->Clear();
            // What the database's router does with the answer; the table announces 108707.
            spDatabase->missions.Update(*pPayload);
            // The expected payload as text, compared whole; the order "active", "id" and the
            // missing spaces matter.
            const std::string strAnnounced = std::string(R"({"active":)") + (bActive ? "true" : "false") +
                                             R"(,"id":"missions"})";
            const auto vecAnnounced = session.m_spRecorder->WaitUntil([&](const SMessage& m) {
                return m.id == ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED &&
                       KtvJsonStringify(m.payload, false) == strAnnounced.c_str();
            }, 20s);
            ASSERT_FALSE(vecAnnounced.empty()) << pszMarker;
        };

        ASSERT_TRUE(provider.StartPromotionProvider());
        FeedAndWait("first", true);
        // The list holds plain pointers to items that the provider owns; the test doesn't delete
        // them.
        std::vector<ktvpokerlib::IPromotionProviderItem*> vecItems;
        provider.GetProviderItemsList(vecItems);
        ASSERT_EQ(vecItems.size(), 2u);
        TKtvString<char> strIcon;
        EXPECT_TRUE(vecItems[0]->GetPromotionProviderItemIconId(strIcon));
        EXPECT_EQ(strIcon, "daily");
        // Two steps, one of them done: (2 << 32) | 1 = 8589934593. The phase's own "done" of 0
        // doesn't enter this value.
        EXPECT_EQ(vecItems[0]->GetPromotionProviderItemProgressData(), (2LL << 32) | 1);
        EXPECT_TRUE(vecItems[0]->IsPromotionProviderItemActive(nullptr));

        // Completes 501 and leaves 502 open, with "changes" that name its phase 1 and its step 2.
        // One push thus covers both the dropped item and the raised attention.
        session.m_control.PushMessage(session.MasterJid(), "ach",
                                      R"({"tags":["getmissions","ok"],"payLoad":{"marker":"push","missions":[)" +
                                          Mission(501, 1) + "," +
                                          Mission(502, 0, R"(,"changes":{"phases":[1],"steps":[[2,1]]})") + "]}}");
        FeedAndWait("push", true);
        // The update has rebuilt the items, so the list is emptied and asked for again, and the
        // pointers from the first round aren't read any more.
        vecItems.clear();
        provider.GetProviderItemsList(vecItems);
        ASSERT_EQ(vecItems.size(), 1u) << "the completed mission is dropped";
        TKtvString<char> strId;
        EXPECT_TRUE(vecItems[0]->GetPromotionProviderItemId(strId));
        // The provider's id "missions" followed by the mission's id 502.
        EXPECT_EQ(strId, "missions502");
        EXPECT_TRUE(vecItems[0]->HasActiveUserAttention());

        // The only mission left is now completed, so no item remains and the rebuild announces the
        // provider as inactive.
        session.m_control.PushMessage(session.MasterJid(), "ach",
                                      R"({"tags":["getmissions","ok"],"payLoad":{"marker":"last","missions":[)" +
                                          Mission(502, 1) + "]}}");
        FeedAndWait("last", false);
        EXPECT_FALSE(provider.HasActivePromotionItem(nullptr));
        // Asks the sandbox what it received. A single request from this user shows that the two
        // pushes were taken in without the provider asking for the missions again.
        const auto vecRequests = session.m_control.GameRequests(
            {{"from", session.MasterJid()}, {"action", "getmissions"}}, 1, 10s);
        EXPECT_EQ(vecRequests.size(), 1u) << "one request at the start";
        // Both the callback and the provider must be gone before the inner scope ends, since the
        // provider lives on its stack.
        CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(spOnRoot);
        provider.DestroyPromotionProvider();
    }
    // The rule is kept by the sandbox and not by the session, so it would go on answering requests
    // after the test.
    session.m_control.RemoveGameRules(strOwner);
}

} // namespace
} // namespace ktvpokertest
