// The leaderboards pages against the sandbox's achievements service with the real promotions service: the list
// hides the standings of a leaderboard the player has not opted in to; its row's opt-in button sends one
// "selectoptin", the service's answer announces the new statuses (111287), and the same row then opens the
// leaderboard's standings page.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/IListView.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/promotions/CPromotionsHelperService.h"
#include "pokerlib/tests/services/promotions/support/CPromotionsServiceDatabase.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/ui/promotions/leaderboards/support/CLeaderboardsViewsFixture.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewContextPage.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewContextPageListDataProvider.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewDetailsPage.h"
#include "shared/json/KtvJsonFunctions.h"

using namespace std::chrono_literals;
using ktvpokerlib::CLeaderboardsPromoViewPages;
using ktvpokertest::CMessageRecorder;

namespace {

// The payload of an answer of the action as the connection handed it on, or null.
bool IsAnswer(const CMessageRecorder::SMessage& m, const char* pszAction)
{
    // Only received messages whose payload holds a variant can match; all others are turned away
    // before the payload is opened.
    if (m.id != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED || !m.payload.AsVariantPtr())
        return false;
    const CKtvVariant* pData = m.payload.AsVariantPtr()->GetFromMap("data");
    const CKtvVariant* pTags = pData ? pData->GetFromMap("tags") : nullptr;
    // The tags must be a vector with at least one entry, since front() on an empty one is
    // undefined.
    if (!pTags || pTags->GetType() != CKtvVariant::Type::VECTOR || pTags->AsVector().empty())
        return false;
    // The action is the first tag, as in ["getoptins","ok"]. The outcome in the second tag is not
    // looked at.
    return pTags->AsVector().front()->AsString() == pszAction;
}

// Joins a real sandbox session and the real promotions service to the fixture's pages and table.
// SetUp logs in and lays down the scripted answers, the test starts the service, and HandAnswer
// carries each answer from the recorder to the service.
class LeaderboardsPromoViewPagesSandboxTest : public ktvpokertest::CLeaderboardsViewsFixture {
protected:
    void SetUp() override
    {
        CLeaderboardsViewsFixture::SetUp();
        // The session's player logs in with this database's token, whose addresses the requests use; the player
        // may opt in to bonuses.
        CKtvObject token = m_session.m_token;
        token.SetParameter("bonusoptout", false);
        m_spDatabase->SetToken(KtvJsonStringify(token, false).c_str());
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        // The session's resource makes the owner's name this session's own, so TearDown can remove
        // exactly the rules added here.
        m_strOwner = "leaderboards-" + m_session.Resource();
        // The first rule answers "getoptins" with weekly_race as open for opt-in, which the
        // service turns into status 1. The second answers "selectoptin" once with the choice true,
        // which turns it into status 0. Both are in place before the service starts.
        m_session.m_control.AddGameRules(
            R"([{"owner":")" + m_strOwner + R"(","from":")" + m_session.MasterJid() +
            R"(","action":"getoptins","answers":[{"json":{"tags":["getoptins","ok"],)"
            R"("payLoad":{"optedIn":[],"optableIn":["weekly_race"]}}}]},)"
            R"({"owner":")" + m_strOwner + R"(","from":")" + m_session.MasterJid() +
            R"(","action":"selectoptin","times":1,"answers":[{"json":{"tags":["selectoptin","ok"],)"
            R"("payLoad":{"optInCategory":"weekly_race","optInChoice":true}}}]}])");
        m_spService = std::make_shared<ktvpokerlib::CPromotionsHelperService>();
        // The fixture's own helper is withdrawn, so the pages get the real service through the
        // query below.
        m_bHelperOffered = false;
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // Any other interface is left unanswered. The cast to the interface comes before the
            // pointer is stored as void*, since the receiver takes it for that interface and the
            // object's own address may differ from it.
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(m_spService.get());
            return true;
        });
    }
    void TearDown() override
    {
        m_session.m_control.RemoveGameRules(m_strOwner);
        // The pages go before the service they reach through the query, and both before the base
        // fixture is torn down.
        m_upPages.reset();
        m_spService.reset();
        CLeaderboardsViewsFixture::TearDown();
    }
    // Waits for the service's answer of the action and hands it to the promotions service, as the window does.
    void HandAnswer(const char* pszAction)
    {
        // Waits up to 20 seconds for a matching message. The recorder also holds other traffic, so
        // the result is searched again below.
        const auto vecMessages = m_session.m_spRecorder->WaitUntil(
            [&](const CMessageRecorder::SMessage& m) { return IsAnswer(m, pszAction); }, 20s);
        // Only the first match is passed on, so that one answer changes the service's statuses
        // once.
        bool bHanded = false;
        for (const auto& message : vecMessages) {
            if (!bHanded && IsAnswer(message, pszAction)) {
                m_spService->OnMessage(nullptr, message.id, message.payload);
                bHanded = true;
            }
        }
        // An ASSERT in a helper leaves only the helper; the test itself would run on with the
        // failure recorded.
        ASSERT_TRUE(bHanded) << "no answer to " << pszAction;
    }

    ktvpokertest::CSandboxSession m_session;
    std::string m_strOwner;
    std::shared_ptr<ktvpokerlib::CPromotionsHelperService> m_spService;
};

TEST_F(LeaderboardsPromoViewPagesSandboxTest, TheOptInButtonSendsOneOptInAndTheAnswerOpensTheBoard)
{
    // Drops the traffic of the login, so that HandAnswer finds an answer that came after the
    // service was started.
    m_session.m_spRecorder->Clear();
    ASSERT_TRUE(m_spService->InitializeService(
        ktvpokertest::PromotionsConfig(R"({"promotionProviders": [{"id": "leaderboard", "icon": "lb", "statusMessages": [108706]}]})")));
    ASSERT_TRUE(m_spService->StartService());
    ASSERT_TRUE(m_spService->IsPromotionDynamicActivationStatusFeatureSupported());
    HandAnswer("getoptins");
    // Status 1: weekly_race is in the answer's "optableIn" and not in "optedIn".
    ASSERT_EQ(m_spService->GetPromotionDynamicActivationStatus("weekly_race"), 1);

    ASSERT_TRUE(table().List("[" + ktvpokertest::Board("weekly", R"("size": 40, "optInCategory": "weekly_race")") + "]"));
    CLeaderboardsPromoViewPages& pages = MakePages();
    ASSERT_TRUE(pages.Show(true));
    // Selects row 0, the only board. The lambda is called on the spot just to build the payload
    // with "selection" 0.
    Deliver(Find("lbcList").get(), libzarn::ZRM_ITEM_SELECTED_CLICKED, [] {
        CKtvVariant payload;
        payload.AddToMap("selection", 0);
        return payload;
    }());
    // The messages a click may have posted must be passed on first, or the missing page would
    // prove nothing.
    PumpToPages();
    EXPECT_EQ(pages.GetSlotPage(0), nullptr) << "not opted in: the standings stay closed";

    auto* pList = static_cast<libzarn::IListView*>(Find("lbcList")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW));
    ASSERT_TRUE(pList && pList->GetDataProvider());
    // The row is taken straight from the provider, with nothing to recycle. Its button carries the
    // category in its tag, so clicking it works like a click in the list.
    const std::shared_ptr<libzarn::IDisplayObject> spRow = pList->GetDataProvider()->GetDisplayObject(0, nullptr);
    const std::shared_ptr<libzarn::IDisplayObject> spButton =
        libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "3");
    ASSERT_TRUE(spButton && spButton->GetVisible());
    m_session.m_spRecorder->Clear();
    EXPECT_EQ(Deliver(spButton.get(), libzarn::ZRM_LCLICK_END), 0);
    EXPECT_EQ(Deliver(spButton.get(), libzarn::ZRM_LCLICK_END), -1) << "a second press sends nothing";
    // Waits up to 10 seconds for one request to arrive, as the sending does not finish within the
    // click.
    const auto vecRequests = m_session.m_control.GameRequests(
        {{"from", m_session.MasterJid()}, {"action", "selectoptin"}}, 1, 10s);
    ASSERT_EQ(vecRequests.size(), 1u);
    EXPECT_NE(vecRequests[0].body.find(R"("optInCategory":"weekly_race")"), std::string::npos) << vecRequests[0].body;

    HandAnswer("selectoptin");
    // The service knows the new status as soon as it has the answer, but the pages learn of it
    // only from the message it posts.
    EXPECT_EQ(m_spService->GetPromotionDynamicActivationStatus("weekly_race"), 0);
    ASSERT_TRUE(m_upHarness->Pump());
    ASSERT_FALSE(m_upHarness->Posted(ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED).empty())
        << "the service announces the new statuses";
    // The announcement was pumped and recorded, and is now handed to the pages by hand. The record
    // is then cleared, so that what is posted next stems from the second selection.
    Deliver(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED);
    ClearPosted();
    Deliver(Find("lbcList").get(), libzarn::ZRM_ITEM_SELECTED_CLICKED, [] {
        CKtvVariant payload;
        payload.AddToMap("selection", 0);
        return payload;
    }());
    PumpToPages();
    ASSERT_NE(pages.GetSlotPage(0), nullptr) << "opted in: the row opens its standings";
    // The standings page exists right after the selection, but the list's view is expected to be
    // hidden only once the change of pages has had time to run.
    Advance(220);
    PumpToPages();
    EXPECT_FALSE(pages.IsContextViewVisible());
    EXPECT_TRUE(pages.GetSlotPage(0)->GetVisible());
    EXPECT_EQ(table().Subscriptions("weekly"), 1);
    // Counted once more at the end: neither the second press nor opening the standings has sent
    // another opt-in.
    EXPECT_EQ(m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", "selectoptin"}}).size(), 1u);
}

} // namespace
