// The advent calendar's provider against the sandbox: a "campaignUpdate" push fills the real campaigns table as
// the database's router does, the table's 108730 reaches the provider through the root window, which announces the
// campaign active; the day's mission from a "getmissions" answer decides its progress.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "framework/window/IWindow.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderDaysOfChristmas.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsWorld.h"
#include "pokerlib/tests/services/promotions/providers/support/CProviderOnRootWindow.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"

using namespace std::chrono_literals;

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderDaysOfChristmas;
using SMessage = CMessageRecorder::SMessage;

// The payload of a server message of that first tag the connection handed on.
const CKtvVariant* TaggedPayload(const SMessage& m, const char* pszTag)
{
    // Each level is checked before the next is read, so messages of other kinds and shapes give
    // null and can be passed in freely. The expected shape is {"data": {"tags": [...], "payLoad":
    // ...}}.
    if (m.id != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED || !m.payload.AsVariantPtr())
        return nullptr;
    const CKtvVariant* pData = m.payload.AsVariantPtr()->GetFromMap("data");
    const CKtvVariant* pTags = pData ? pData->GetFromMap("tags") : nullptr;
    // Only the first tag is compared: ["getmissions","ok"] matches "getmissions" and doesn't match
    // "ok". An empty list or one that isn't a vector counts as no tag.
    const CKtvVariant* pTag = pTags && pTags->GetType() == CKtvVariant::Type::VECTOR && pTags->GetSize() > 0
                                  ? pTags->VectorAt(0)
                                  : nullptr;
    if (!pTag || pTag->GetType() != CKtvVariant::Type::STRING || pTag->AsString() != pszTag)
        return nullptr;
    // Points into the message, so it is usable only while that message lives. It is null when the
    // tag fits but there is no "payLoad", which callers treat as no match.
    return pData->GetFromMap("payLoad");
}

TEST(MissionsCampaignSandboxTest, ACampaignPushActivatesTheCalendarAndItsDayDecidesTheProgress)
{
    CSandboxSession session;
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
    // The database gets the session's password and token, which exist only after the login, and is
    // set in the factory before the provider is initialized.
    auto spDatabase = std::make_shared<CMissionsTestDatabase>();
    spDatabase->missionsToken.SetMonitorPassword(session.m_state.monitorPassword);
    spDatabase->missionsToken.SetToken(session.m_token);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CPromotionProviderDaysOfChristmas provider;
    ASSERT_TRUE(provider.InitializePromotionProvider(
        PromotionsJson(R"({"id": "advent", "icon": "a", "statusMessages": [108730]})")));
    ASSERT_TRUE(provider.StartPromotionProvider());
    // Holds a raw pointer to the provider on the stack, so it is unregistered at the end of the
    // test, before the provider is stopped and destroyed.
    auto spOnRoot = std::make_shared<CProviderOnRootWindow>(&provider);
    CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(spOnRoot);
    // What the database's router does with a message of the tag: hands its payload to the table.
    const auto Route = [&](const char* pszTag, const std::function<void(const CKtvVariant&)>& fnUpdate) {
        const auto vecSeen = session.m_spRecorder->WaitUntil(
            [&](const SMessage& m) { return TaggedPayload(m, pszTag) != nullptr; }, 20s);
        const CKtvVariant* pPayload = nullptr;
        // Keeps the first message that fits and ignores later ones of the same tag.
        for (const auto& message : vecSeen)
            pPayload = pPayload ? pPayload : TaggedPayload(message, pszTag);
        // Inside a lambda this leaves only the lambda. The test itself goes on after a message
        // that didn't come, and its later checks fail too.
        ASSERT_NE(pPayload, nullptr) << pszTag;
        const CKtvVariant payload = *pPayload;
        // Cleared before the update, because the update sets off the announcement that the test
        // waits for next; clearing afterwards could throw it away. The payload is copied first, so
        // it doesn't depend on the recorder's messages.
        session.m_spRecorder->Clear();
        fnUpdate(payload);
    };

    EXPECT_FALSE(provider.IsPromotionProviderItemActive(nullptr));
    // Mission 801 runs from 1 to 4000000000 and 802 starts only then, so 801 is today's mission on
    // the real clock. Together they have three steps, one of them done, which gives (3 << 32) | 1.
    session.m_control.PushMessage(session.MasterJid(), "promogame",
                                  R"({"tags":["campaignUpdate"],"payLoad":{"advent":{"missions":[
        {"missionid":801,"start":1,"end":4000000000,"steps":[[1,true],[2,false]]},
        {"missionid":802,"start":4000000000,"end":4100000000,"steps":[[1,false]]}]}}})");
    Route("campaignUpdate", [&](const CKtvVariant& payload) { spDatabase->campaigns.Update(payload); });
    // Compares the whole payload as text, so the members must come in the order "active", "id" and
    // without spaces.
    const auto vecAnnounced = session.m_spRecorder->WaitUntil([](const SMessage& m) {
        return m.id == ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED &&
               KtvJsonStringify(m.payload, false) == R"({"active":true,"id":"advent"})";
    }, 20s);
    EXPECT_FALSE(vecAnnounced.empty());
    EXPECT_TRUE(provider.IsPromotionProviderItemActive(nullptr));
    EXPECT_EQ(provider.GetPromotionProviderItemProgressData(), (3LL << 32) | 1) << "no mission record: the steps";

    // Gives today's mission 801 a record with one phase that isn't done. The steps no longer count
    // and progress becomes 0 of 1, which is 1 << 32 = 4294967296.
    session.m_control.PushMessage(session.MasterJid(), "ach",
                                  R"({"tags":["getmissions","ok"],"payLoad":{"missions":[
        {"missionid":801,"missionType":6,"phases":[{"phase":1,"done":0}]}]}})");
    Route("getmissions", [&](const CKtvVariant& payload) { spDatabase->missions.Update(payload); });
    // Needs no wait for a message: Route returns after the table's update, and progress is read
    // from the table.
    EXPECT_EQ(provider.GetPromotionProviderItemProgressData(), 1LL << 32) << "today's mission open: 0 of 1";

    CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(spOnRoot);
    provider.StopPromotionProvider();
    provider.DestroyPromotionProvider();
}

} // namespace
} // namespace ktvpokertest
