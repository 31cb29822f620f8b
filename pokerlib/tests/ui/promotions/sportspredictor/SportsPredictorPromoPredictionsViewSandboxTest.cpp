// The predictions view against the sandbox through the real sports predictor provider: the campaign announced by a
// "promoInfo" push, its legs and events answered to "getcampaigns" and "getLeg", and the player's confirmation
// answered to "setLeg" with an OK (picks cleared, the leg redrawn from the server's data) or a refusal (error
// panel, picks kept); a double click sends one "setLeg", and a leg switch while waiting keeps the other leg's picks.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/window/IWindow.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderSportsPredictor.h"
#include "pokerlib/tests/services/promotions/providers/support/CProviderOnRootWindow.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/sportspredictor/support/SportsPredictorDefinitions.h"
#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoPredictionsView.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

using namespace std::chrono_literals;

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderSportsPredictor;
using ktvpokerlib::CSportsPredictorPromoPredictionsView;
namespace spdef = ktvpokertest::sportspredictor;

// Overrides a single answer, that the jurisdiction is monetary whatever name is passed; everything
// else stays as the interface defines it. The fixture owns it and its service query hands out a
// plain pointer.
class CSandboxSportsService : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
};

// Turns literal JSON into the variant the provider is initialised with. The parser is given the
// text's buffer and length, and the text outlives it here.
CKtvVariant SandboxJson(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// Answer to "getLeg" with two events: the first comes from the caller, and the second gets an id
// built around the leg number, 102 for leg 0 and 112 for leg 1. Their event times lie far in the
// future, so both events are open for picks.
std::string LegAnswer(int nLeg, const char* pszFirst)
{
    return R"({"json": {"tags": ["getLeg"], "payLoad": {"gameId": "sportspredictor", "campaignId": "c1", "leg": {"legno": )" +
           std::to_string(nLeg) + R"(, "settled": false, "predictions": [)" + pszFirst +
           R"(, {"id": 1)" + std::to_string(nLeg) + R"(2, "eventTime": 4000000000, "teams": [3, 4]}]}}}})";
}

// Runs the view and the real provider in a logged-in sandbox session. A test sets its rules first
// and opens the view afterwards, because the provider's requests are answered from those rules.
class SportsPredictorPromoPredictionsViewSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        // The session's resource makes the owner name this session's own, so TearDown() removes
        // only the rules this test added.
        m_strOwner = "sportspredictor-" + m_session.Resource();
        // Installed before the provider is initialised and started, so that a lookup made during
        // either call already finds the service.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_service);
            return true;
        });
        // The same id appears as the key in the "promoInfo" push and as the gameId in the answers;
        // they have to agree for the provider to take the data as its own.
        ASSERT_TRUE(m_provider.InitializePromotionProvider(SandboxJson(R"({"id": "sportspredictor", "icon": "sp"})")));
        ASSERT_TRUE(m_provider.StartPromotionProvider());
        // The provider is registered on the root window through this wrapper, which holds a
        // pointer to it. The registration therefore has to end before the provider is destroyed.
        m_spOnRoot = std::make_shared<CProviderOnRootWindow>(&m_provider);
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spOnRoot);
    }
    // Releases the view before the provider it points to. The wrapper is checked because a failed
    // assertion in SetUp() can end it before the wrapper exists, and TearDown() still runs then.
    void TearDown() override
    {
        m_spView.reset();
        m_upHarness.reset();
        if (m_spOnRoot)
            CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spOnRoot);
        m_session.m_control.RemoveGameRules(m_strOwner);
        // The query captured the fixture, so it must not stay installed after the test.
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }
    // Adds one rule for each of the three requests. The text passed in becomes the payload of the
    // "setLeg" answer unchanged, so the test decides between OK and refusal; the delay applies to
    // "setLeg" alone.
    void Rules(const std::string& strSetLegAnswer, int nSetLegDelayMs)
    {
        // Starts by closing the owner's string and ends with a comma, so it fits between an owner
        // name and the "action" key in each of the rules.
        const std::string strFrom = R"(","from":")" + m_session.MasterJid() + R"(",)";
        m_session.m_control.AddGameRules(
            R"([{"owner":")" + m_strOwner + strFrom + R"("action":"getcampaigns","answers":[{"json":{"tags":["getcampaigns"],
              "payLoad":{"gameId":"sportspredictor","campaigns":[{"campaignId":"c1","type":0,
              "legs":[{"legno":0},{"legno":1}]}]}}}]},
              {"owner":")" + m_strOwner + strFrom + R"("action":"getLeg","answers":[)" +
            LegAnswer(0, R"({"id": 11, "eventTime": 4000000000, "teams": [1, 2]})") + "," +
            LegAnswer(1, R"({"id": 21, "eventTime": 4000000000, "teams": [5, 6]})") + R"(]},
              {"owner":")" + m_strOwner + strFrom + R"("action":"setLeg","delayMs":)" + std::to_string(nSetLegDelayMs) +
            R"(,"answers":[{"json":{"tags":["setLeg"],"payLoad":)" + strSetLegAnswer + "}}]}]");
    }
    // The campaign is announced, its legs asked for and the view shown on leg 0 with its events drawn.
    void OpenView()
    {
        // The campaign has to be known before its legs are requested, and the legs must have
        // arrived before the view opens. The last test leaves out that second wait on purpose.
        AnnounceCampaign();
        ASSERT_TRUE(m_provider.SendCampaignRequest());
        ASSERT_TRUE(WaitFor([this] { return m_provider.GetLegsCount() == 2; }));
        ShowView();
        ASSERT_TRUE(PumpUntil([this] { return EventsDrawn(); }));
    }
    // The campaign runs from 1000 to 4100000000, which covers the event times of 4000000000 used
    // in the leg answers. Returns once the provider has taken over the campaign id.
    void AnnounceCampaign()
    {
        m_session.m_control.PushMessage(m_session.MasterJid(), "promogame",
                                        R"({"tags":["promoInfo"],"payLoad":{"sportspredictor":{"campaigns":[
            {"campaignId":"c1","theme":"football","visibleStartingTime":1000,"visibleEndingTime":4100000000,
             "startingTime":1000,"endingTime":4100000000}]}}})");
        ASSERT_TRUE(WaitFor([this] { return m_provider.GetCampaignIdSafe() == "c1"; }));
    }
    // The harness and host come first because Bind() looks for the view's object in them. The
    // definitions are a member since the view is given their address.
    void ShowView()
    {
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(spdef::Host()));
        m_definitions = CViewHarnessModule::Definitions(spdef::Definitions());
        m_spView = std::make_shared<CSportsPredictorPromoPredictionsView>(&m_provider);
        ASSERT_TRUE(m_upHarness->Bind(m_spView, spdef::VIEW_ID, &m_definitions));
        ASSERT_TRUE(m_spView->Show(true));
    }
    // Each leg is answered with two events, so fewer than two slots means the answer is not drawn
    // yet. The size is tested before the slots are read.
    bool EventsDrawn() const
    {
        const auto& vecItems = m_spView->GetCurrentSet()->vecEventItems;
        return vecItems.size() >= 2 && vecItems[0].spRoot->GetVisible() && vecItems[1].spRoot->GetVisible();
    }
    template <typename Predicate>
    static bool WaitFor(Predicate fnDone)
    {
        // Up to 20 seconds on a clock that changes of the system time do not move.
        const auto tpEnd = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < tpEnd) {
            if (fnDone())
                return true;
            std::this_thread::sleep_for(5ms);
        }
        // One last look after the deadline, for a condition that came true during the final sleep.
        return fnDone();
    }
    // Hands the view what reached its stage and the root window until the condition holds.
    template <typename Predicate>
    bool PumpUntil(Predicate fnDone)
    {
        // Pumps before each check. WaitFor() on its own only sleeps, so an answer that has arrived
        // would not reach the view and a condition on the view could not change.
        return WaitFor([&] {
            m_upHarness->Pump();
            return fnDone();
        });
    }
    // Gives the message straight to the view, without a pointer position or hit test. A click on a
    // disabled button therefore still arrives, and the view itself has to ignore it.
    void Click(const std::shared_ptr<libzarn::IDisplayObject>& spTarget)
    {
        m_spView->OnMessage(spTarget.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    }
    // Bounds are checked, so a missing slot or option fails the test with an exception instead of
    // reading past the end.
    void Pick(size_t nEvent, size_t nOption)
    {
        Click(m_spView->GetCurrentSet()->vecEventItems.at(nEvent).vecPredictionItems.at(nOption).spRoot);
    }
    // Filtered by this session's JID, so requests from other sessions are not counted.
    size_t SetLegRequests()
    {
        return m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", "setLeg"}}).size();
    }

    // Declared first and so destroyed last, after the provider and the view that work over it.
    CSandboxSession m_session;
    std::string m_strOwner;
    CSandboxSportsService m_service;
    CPromotionProviderSportsPredictor m_provider;
    std::shared_ptr<CProviderOnRootWindow> m_spOnRoot;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CSportsPredictorPromoPredictionsView> m_spView;
};

TEST_F(SportsPredictorPromoPredictionsViewSandboxTest, ConfirmedPicksAreClearedAndRedrawnFromTheServer)
{
    // The 300 ms delay keeps the answer away long enough for the second click to fall into the
    // wait. [11,2] stands for event id 11, the first of leg 0, and option 2.
    Rules(R"({"gameId":"sportspredictor","campaignId":"c1","leg":0,"predictions":[[11,2]]})", 300);
    OpenView();
    Pick(0, 2);
    const auto& set = *m_spView->GetCurrentSet();
    Click(set.spButtonConfirm);
    // The second click while the answer is awaited sends nothing.
    Click(set.spButtonConfirm);
    EXPECT_TRUE(set.spWaiting->GetVisible());
    ASSERT_TRUE(PumpUntil([this] { return !m_spView->IsWaitingForConfirmation(); }));
    // Counted after the answer is in, when a second request would have had time to show up.
    EXPECT_EQ(SetLegRequests(), 1u);
    const auto vecRequests = m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", "setLeg"}});
    ASSERT_EQ(vecRequests.size(), 1u);
    // The request names the event by its id, not by its position: Pick(0, 2) becomes [11,2].
    EXPECT_NE(vecRequests[0].body.find(R"("predictions":[[11,2]])"), std::string::npos) << vecRequests[0].body;
    EXPECT_EQ(m_spView->GetPicks()[0], (std::vector<int32_t>{-1, -1}));
    EXPECT_FALSE(set.spWaiting->GetVisible());
    // The picks are empty by now, so these marks can come only from the prediction the server
    // stored. A stored prediction can no longer be changed, so the option does not take touches.
    const auto& option = set.vecEventItems[0].vecPredictionItems[2];
    EXPECT_TRUE(option.spConfirmed->GetVisible());
    EXPECT_TRUE(option.spSelection->GetVisible());
    EXPECT_FALSE(option.spRoot->GetTouchable());
}

TEST_F(SportsPredictorPromoPredictionsViewSandboxTest, RefusedConfirmationShowsTheErrorAndKeepsThePicks)
{
    Rules(R"({"gameId":"sportspredictor","errorcode":"legClosed","legno":0})", 0);
    OpenView();
    // The second event this time, so the kept picks read -1 for event 0 and option 0 for event 1.
    Pick(1, 0);
    const auto& set = *m_spView->GetCurrentSet();
    Click(set.spButtonConfirm);
    ASSERT_TRUE(PumpUntil([&set] { return set.spError->GetVisible(); }));
    EXPECT_FALSE(set.spWaiting->GetVisible());
    EXPECT_EQ(m_spView->GetPicks()[0], (std::vector<int32_t>{-1, 0}));
    // Enabled again, so the kept pick can be sent once more.
    EXPECT_TRUE(set.spButtonConfirm->GetEnabled());
}

TEST_F(SportsPredictorPromoPredictionsViewSandboxTest, LegSwitchWhileWaitingKeepsTheOtherLegsPicks)
{
    // The longer delay leaves room to switch legs and receive leg 1 before the confirmation of leg
    // 0 is answered.
    Rules(R"({"gameId":"sportspredictor","campaignId":"c1","leg":0,"predictions":[[11,1]]})", 500);
    OpenView();
    Pick(0, 1);
    const auto& set = *m_spView->GetCurrentSet();
    Click(set.spButtonConfirm);
    Click(set.vecLegButtons[1]);
    // Waits both for the provider to hold the events of leg 1 and for the view to offer the first
    // option; a pick made earlier could meet a slot that is not open yet.
    ASSERT_TRUE(PumpUntil([this] {
        std::vector<ktvpokerlib::ISportsPredictorPromotionProviderItem::SPredictionData> vecEvents;
        return m_provider.GetLegPredictions(1, vecEvents) && !vecEvents.empty() &&
               m_spView->GetCurrentSet()->vecEventItems[0].vecPredictionItems[0].spRoot->GetTouchable();
    }));
    Pick(0, 2);
    ASSERT_TRUE(PumpUntil([this] { return !m_spView->IsWaitingForConfirmation(); }));
    // The answer clears the leg that was confirmed, not the one on screen: leg 0 loses its pick
    // and leg 1 keeps option 2 on its first event.
    EXPECT_EQ(m_spView->GetPicks()[0], (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(m_spView->GetPicks()[1], (std::vector<int32_t>{2, -1}));
    EXPECT_EQ(SetLegRequests(), 1u);
}

// The page offers the view as soon as the campaign is announced, before the answer that brings its legs: the view
// shown then asks for the first leg once the legs arrive, and draws its events.
TEST_F(SportsPredictorPromoPredictionsViewSandboxTest, ViewShownBeforeTheCampaignsLegsArriveDrawsTheFirstLeg)
{
    Rules(R"({"gameId":"sportspredictor","campaignId":"c1","leg":0,"predictions":[[11,2]]})", 0);
    const auto legRequests = [this] {
        return m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", "getLeg"}}).size();
    };
    // Requests already recorded for this session are subtracted, so only those made from here on
    // count.
    const size_t nEarlier = legRequests();
    AnnounceCampaign();
    // Makes sure the case is the intended one: the campaign is known while its legs are not.
    ASSERT_EQ(m_provider.GetLegsCount(), 0);
    ShowView();
    ASSERT_TRUE(m_provider.SendCampaignRequest());
    ASSERT_TRUE(PumpUntil([this] { return EventsDrawn(); }))
        << "legs known: " << m_provider.GetLegsCount() << ", legs asked for: " << legRequests() - nEarlier;
    // Exactly one more: the view must ask when the legs arrive and must not ask again on later
    // updates.
    EXPECT_EQ(legRequests(), nEarlier + 1) << "the first leg asked for once";
}

} // namespace
} // namespace ktvpokertest
