// The NL reality check on a host's stage: the answer's session and deposit limits, balance limit and session
// length, the buy-in and periodic modes with their auto-close and close notices, the compliance marks, a buy-in
// answer arriving while another is shown, closes from other windows and language changes.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/compliance/support/RealityCheckLayouts.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltySuite.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace {

using ktvpokertest::CHeldRealityCheckNlPopup;
using ktvpokertest::CViewHarnessModule;
using Jurisdiction = ktvpokerlib::IKtvPokerJurisdictionService;
using Ids = std::vector<int64_t>;

// Drives the popup through ShowView with canned answers keyed by request id, and checks what
// reaches the stage, the service and the message queues. The fixture builds two stages that stand
// for two windows, and its service query hands out the fake service that holds the answers and
// records the completed ids. Time moves through the popup's own juggler, so the auto-close is
// stepped to the millisecond without waiting. Posted messages are read after a pump of the window,
// whereas broadcasts are read from the popup and handed to the second window by hand.
constexpr const char* kAnswer = R"({"status": "ok", "limits": {
    "session": {"daily": {"limit": 7200, "remaining": 1800}, "weekly": {"limit": 36000}},
    "deposit": {"daily": {"amount": 150000}, "monthly": {"amount": 500}},
    "balance": {"amount": 100000}}, "rcinfo": {"duration": 3599}})";

// The suite that knows the circle progress bars.
class RealityCheckNlOriginPopupTest : public ktvpokertest::CLoyaltySuite {
protected:
    void SetUp() override
    {
        CLoyaltySuite::SetUp();
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // The query reads m_bWithService at each call, so a test can take the service away without
        // installing a new query. The cast to the interface comes before the pointer is stored as
        // void*, because the receiver has no type by which to adjust the address.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (!m_bWithService || std::strcmp(pszIID, Jurisdiction::IID) != 0)
                return false;
            *ppService = static_cast<Jurisdiction*>(&m_service);
            return true;
        });
        m_localizer.Labels({{"realityCheck.popup.timePlayed", "Played {0} min"}, {"units.h", "h"}});
        // The three answers differ in what they lack: 7 has limits and a duration, 8 has limits
        // without a duration, 9 has a duration without limits. The texts therefore tell which
        // answer was applied.
        m_service.SetAnswer(7, CViewHarnessModule::DefinitionValue(kAnswer));
        m_service.SetAnswer(8, CViewHarnessModule::DefinitionValue(
                                   R"({"limits": {"session": {"daily": {"limit": 3600, "remaining": 3600}}}})"));
        m_service.SetAnswer(9, CViewHarnessModule::DefinitionValue(R"({"status": "ok", "rcinfo": {"duration": 60}})"));
        for (auto& upHarness : m_aHarness) {
            upHarness = std::make_unique<CViewHarnessModule>();
            ASSERT_TRUE(upHarness->IsUp());
            ASSERT_NE(upHarness->Build(ktvpokertest::RealityCheckNlPopupLayout()), nullptr);
        }
    }
    void TearDown() override
    {
        // Popups go before the stages they are bound to, and the factory is reset last, which
        // drops the query that captured this fixture.
        for (auto& spPopup : m_aPopups)
            spPopup.reset();
        for (auto& upHarness : m_aHarness)
            upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // A second call for the same window replaces the popup held there, so a reference from the
    // earlier call must not be used afterwards.
    CHeldRealityCheckNlPopup& Make(const char* pszConfiguration = "{}", size_t nWindow = 0)
    {
        // The definitions are a member because Bind receives their address; a local would be gone
        // when this helper returns.
        m_definitions = CViewHarnessModule::Definitions(
            std::string(R"({"defRealityCheckNlOriginPopupConfiguration": )") + pszConfiguration + "}");
        m_aPopups[nWindow] = std::make_shared<CHeldRealityCheckNlPopup>();
        EXPECT_TRUE(m_aHarness[nWindow]->Bind(m_aPopups[nWindow], "realityCheckNlOriginPopup", &m_definitions));
        return *m_aPopups[nWindow];
    }
    // An empty suffix names the container itself. The pointer is borrowed and good only while that
    // window's stage keeps the object.
    libzarn::IDisplayObject* Object(const std::string& strSuffix, size_t nWindow = 0) const
    {
        return m_aHarness[nWindow]->Find("realityCheckNlOriginPopup" + strSuffix).get();
    }
    std::string Text(const std::string& strSuffix) const
    {
        // A null object or one that is no text field gives the marker, so a comparison fails with
        // a readable value instead of a crash.
        auto* pField = dynamic_cast<libzarn::CTextField*>(Object(strSuffix));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    ktvpokerlib::CCircleProgressBar* Ring(const char* pszPeriod) const
    {
        return dynamic_cast<ktvpokerlib::CCircleProgressBar*>(Object(std::string("ProgressCtrl") + pszPeriod));
    }
    std::vector<int64_t> Posted(int nId, size_t nWindow = 0)
    {
        // The pump runs first, so queued clicks are handled and their notices are in the list
        // before it is read.
        EXPECT_TRUE(m_aHarness[nWindow]->Pump());
        std::vector<int64_t> vec;
        for (const auto& posted : m_aHarness[nWindow]->Posted(nId))
            vec.push_back(posted.payload.AsInt64());
        return vec;
    }
    std::string Native(int64_t nAmount) const
    {
        // Expected amounts come from the same formatter that the factory hands out, so the tests
        // check which amount is shown and not how it is grouped.
        return m_spFormatter->FormatNative(nAmount, libzarn::FORMAT_AMOUNT_WHOLE_GROUPED, "").c_str();
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    ktvpokertest::CAnsweringJurisdictionService m_service;
    bool m_bWithService = true;
    std::unique_ptr<CViewHarnessModule> m_aHarness[2];
    std::shared_ptr<CHeldRealityCheckNlPopup> m_aPopups[2];
    CKtvObject m_definitions;
};

TEST_F(RealityCheckNlOriginPopupTest, TheAnswerFillsEveryLimitAndTheSessionLength)
{
    // The ranges are percentages of the time left. Daily has 1800 of 7200 seconds left, which is
    // 25 percent and falls into 0 to 30, while the ring itself shows the used share, 1 - 0.25 =
    // 0.75.
    auto& popup = Make(R"({"circleRanges": [[0, 30, 4294901760], [31, 100, 4278255360]]})");
    ASSERT_TRUE(popup.ShowView(7, false));
    EXPECT_TRUE(popup.GetVisible());
    EXPECT_TRUE(Object("")->GetVisible());
    // Limits arrive in seconds and are shown in hours with one decimal: 7200 / 3600 = 2.0 and
    // 36000 / 3600 = 10.0.
    EXPECT_EQ("2.0h", Text("TextDailySessionLimit"));
    EXPECT_EQ("10.0h", Text("TextWeeklySessionLimit"));
    EXPECT_FLOAT_EQ(0.75f, Ring("Daily")->GetProgressRatio());
    EXPECT_EQ(0xFFFF0000u, Ring("Daily")->GetColor().m_uARGB) << "a quarter left";
    EXPECT_FLOAT_EQ(1.0f, Ring("Weekly")->GetProgressRatio()) << "no remaining: a full ring";
    // A period that the answer lacks has its container hidden, here monthly for the session and
    // weekly for the deposit.
    EXPECT_FALSE(Object("ContainerMonthlySessionLimit")->GetVisible());
    EXPECT_EQ(Native(150000), Text("TextDailyDepositLimit"));
    EXPECT_TRUE(Object("ContainerMonthlyDepositLimit")->GetVisible());
    EXPECT_FALSE(Object("ContainerWeeklyDepositLimit")->GetVisible());
    EXPECT_EQ(Native(100000), Text("TextBalanceLimit"));
    // Minutes are cut, not rounded: 3599 / 60 is 59.98 and shows as 59.
    EXPECT_EQ("Played 59 min", Text("TextCurrentSession"));
    EXPECT_EQ(Ids{7}, Posted(ktvpokerlib::CRealityCheckNlOriginPopup::ZRM_KTVPOKERLIB_REALITY_CHECK_NL_VIEW_SHOWN));
}

TEST_F(RealityCheckNlOriginPopupTest, ABuyInCloseAfterThreeSecondsPostsItsNoticeAndMarksTheRequest)
{
    auto& popup = Make();
    ASSERT_TRUE(popup.ShowView(7, false));
    popup.m_spJuggler->AdvanceTime(2999);
    EXPECT_TRUE(popup.GetVisible());
    popup.m_spJuggler->AdvanceTime(1);
    EXPECT_FALSE(popup.GetVisible());
    EXPECT_FALSE(Object("")->GetVisible());
    // The close marks the request at the service, posts the notice with its id in this window and
    // sets the id back to 0. In buy-in mode nothing is broadcast.
    EXPECT_EQ(Ids{7}, m_service.Marked());
    EXPECT_EQ(Ids{7}, Posted(110282));
    EXPECT_TRUE(popup.Broadcasts().empty());
    EXPECT_EQ(0, popup.GetRequestId());
}

TEST_F(RealityCheckNlOriginPopupTest, APeriodicCloseAfterFiveSecondsIsBroadcastAndClosesTheOtherWindows)
{
    auto& popup = Make();
    auto& other = Make("{}", 1);
    ASSERT_TRUE(popup.ShowView(7, true));
    ASSERT_TRUE(other.ShowView(8, true));
    popup.m_spJuggler->AdvanceTime(4999);
    EXPECT_TRUE(popup.GetVisible());
    popup.m_spJuggler->AdvanceTime(1);
    EXPECT_FALSE(popup.GetVisible());
    const auto vecBroadcasts = popup.Broadcasts();
    ASSERT_EQ(1u, vecBroadcasts.size());
    EXPECT_EQ(110327, vecBroadcasts[0].nId);
    EXPECT_EQ(7, vecBroadcasts[0].payload.AsInt64());
    EXPECT_TRUE(Posted(110282).empty());
    // The message carries id 7 while this window shows 8; it closes all the same and marks its own
    // id. The result -1 leaves the message to further handlers.
    EXPECT_EQ(-1, other.OnMessage(nullptr, 110327, vecBroadcasts[0].payload));
    EXPECT_FALSE(other.GetVisible());
    EXPECT_EQ((Ids{7, 8}), m_service.Marked()) << "each window completes its own request";
}

TEST_F(RealityCheckNlOriginPopupTest, ABuyInAnswerWhilePeriodicIsShownIsCompletedAtOnce)
{
    auto& popup = Make();
    ASSERT_TRUE(popup.ShowView(8, true));
    // The buy-in request is marked inside ShowView, since the popup goes on tracking 8 and its
    // close marks just that one. Answer 8 has no duration, so the minutes below can come only from
    // answer 7.
    ASSERT_TRUE(popup.ShowView(7, false));
    EXPECT_EQ(Ids{7}, m_service.Marked());
    EXPECT_EQ(8, popup.GetRequestId());
    EXPECT_TRUE(popup.IsPeriodicMode());
    EXPECT_EQ("Played 59 min", Text("TextCurrentSession")) << "the new figures";
    popup.m_spJuggler->AdvanceTime(5000);
    EXPECT_FALSE(popup.GetVisible());
    EXPECT_EQ((Ids{7, 8}), m_service.Marked());
}

TEST_F(RealityCheckNlOriginPopupTest, AFurtherAnswerWhileABuyInIsShownMakesThePopupPeriodic)
{
    auto& popup = Make();
    ASSERT_TRUE(popup.ShowView(7, false));
    // The id stays 7 although 8 arrives second, and the close is then announced by broadcast as
    // for a periodic check. A buy-in would have closed at 3000 ms; 3000 + 2000 reaches the
    // periodic 5000.
    ASSERT_TRUE(popup.ShowView(8, false));
    EXPECT_TRUE(popup.IsPeriodicMode());
    EXPECT_EQ(7, popup.GetRequestId());
    popup.m_spJuggler->AdvanceTime(3000);
    EXPECT_TRUE(popup.GetVisible()) << "the auto-close restarted with the periodic time";
    popup.m_spJuggler->AdvanceTime(2000);
    EXPECT_FALSE(popup.GetVisible());
    ASSERT_EQ(1u, popup.Broadcasts().size());
    EXPECT_EQ(110327, popup.Broadcasts()[0].nId);
}

TEST_F(RealityCheckNlOriginPopupTest, AnAnswerWithoutLimitsLeavesTheLayoutAsItWas)
{
    auto& popup = Make();
    ASSERT_TRUE(popup.ShowView(7, true));
    // The duration of 60 in answer 9 would read as 1 minute, but without a limits block the texts
    // stay. The request still changes: 7 is marked and 9 becomes the current one.
    ASSERT_TRUE(popup.ShowView(9, true));
    EXPECT_EQ("Played 59 min", Text("TextCurrentSession"));
    EXPECT_EQ("2.0h", Text("TextDailySessionLimit"));
    EXPECT_EQ(9, popup.GetRequestId());
    EXPECT_EQ(Ids{7}, m_service.Marked());
}

// bAnswer is the result expected from ShowView, not whether the popup shows. A bad id or an absent
// service gives true, a request with no stored answer gives false, and the popup stays hidden in
// all four cases.
struct SNoOpCase {
    const char* pszName;
    int64_t nId;
    bool bService;
    bool bAnswer;
};

TEST_F(RealityCheckNlOriginPopupTest, ShowViewDoesNothingWithoutIdServiceOrAnswer)
{
    const SNoOpCase cases[] = {{"id 0", 0, true, true}, {"id -3", -3, true, true}, {"no service", 7, false, true},
                               {"no answer", 42, true, false}};
    for (const SNoOpCase& c : cases) {
        m_bWithService = c.bService;
        auto& popup = Make();
        EXPECT_EQ(c.bAnswer, popup.ShowView(c.nId, false)) << c.pszName;
        EXPECT_FALSE(popup.GetVisible()) << c.pszName;
    }
    // One check after the loop covers the four cases, as they share the stage and its list of
    // posts.
    EXPECT_TRUE(Posted(110326).empty());
}

TEST_F(RealityCheckNlOriginPopupTest, AnAutoCloseOfZeroStaysUntilTheCloseButton)
{
    auto& popup = Make(R"({"autoCloseTimeBuyIn": 0})");
    ASSERT_TRUE(popup.ShowView(7, false));
    // A time of 0 starts no auto-close at all, rather than closing at once.
    EXPECT_FALSE(popup.IsAutoClosePending());
    popup.m_spJuggler->AdvanceTime(60000);
    EXPECT_TRUE(popup.GetVisible());
    // Post queues the click and Posted pumps it through the popup, so the visibility can be
    // checked only after that call.
    m_aHarness[0]->Post("realityCheckNlOriginPopupButtonClose", 514);
    EXPECT_EQ(Ids{7}, Posted(110282));
    EXPECT_FALSE(popup.GetVisible());
    EXPECT_EQ(Ids{7}, m_service.Marked());
}

TEST_F(RealityCheckNlOriginPopupTest, ALanguageChangeRefreshesTheHourUnit)
{
    auto& popup = Make();
    ASSERT_TRUE(popup.ShowView(7, false));
    m_localizer.Labels({{"units.h", " Std."}});
    // The popup writes the limit again from the figures it holds, without a new answer. The unit
    // label brings its own space, because nothing is put between number and unit.
    EXPECT_EQ(-1, popup.OnMessage(nullptr, 4108, CKtvVariant()));
    EXPECT_EQ("2.0 Std.", Text("TextDailySessionLimit"));
}

} // namespace
