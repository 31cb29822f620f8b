// The server-triggered reality check on a host's stage: the texts of time played and results, the session-time
// periods with their rings and colours, the smallest time left, the buttons and the closes in every window.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/compliance/support/RealityCheckLayouts.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltySuite.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace {

using ktvpokertest::CHeldRealityCheckPopup;
using ktvpokertest::CViewHarnessModule;
using Popup = ktvpokerlib::CRealityCheckPopup;

// Feeds server payloads to the popup as trigger messages and compares its texts, rings and
// containers with the values listed for each case. The fixture binds one popup on each of two
// stages to a shared configuration, whose third range row has no colour. Triggers add up while a
// popup is shown and a hide clears them, so the table-driven tests hide it after each case. A
// close by button goes out as a broadcast, which the test passes to the second popup itself.
constexpr const char* kConfiguration =
    R"({"defRealityCheckPopupConfiguration": {"circleRanges": [[0, 25, 4294901760], [26, 100, 4278255360], [1, 2]]}})";

// The suite that knows the circle progress bars.
class RealityCheckPopupTest : public ktvpokertest::CLoyaltySuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        m_localizer.Labels({{"realityCheck.popup.timePlayed", "Played {0} min"},
                            {"realityCheck.popup.wonAmount", "Won {0}, lost {1}"},
                            {"realityCheck.popup.winLooseWagerAmount", "Result {0}, wagered {1}"},
                            {"units.h", "h"}});
        for (auto& upHarness : m_aHarness) {
            upHarness = std::make_unique<CViewHarnessModule>();
            ASSERT_TRUE(upHarness->IsUp());
            ASSERT_NE(upHarness->Build(ktvpokertest::RealityCheckPopupLayout()), nullptr);
        }
        // Both popups get the address of this one member, so it is filled before the binds and not
        // changed afterwards.
        m_definitions = CViewHarnessModule::Definitions(kConfiguration);
        for (size_t i = 0; i < 2; ++i) {
            m_aPopups[i] = std::make_shared<CHeldRealityCheckPopup>();
            ASSERT_TRUE(m_aHarness[i]->Bind(m_aPopups[i], "realityCheckPopupContainer", &m_definitions));
        }
    }
    void TearDown() override
    {
        // The popups are released while their stages still exist, and the factory lets go of the
        // formatter last.
        for (auto& spPopup : m_aPopups)
            spPopup.reset();
        for (auto& upHarness : m_aHarness)
            upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // The result 0 means that the trigger is consumed, in contrast to the -1 of messages on which
    // the popup acts but which it lets pass. It is expected even when the popup cannot show.
    void Trigger(const char* pszPayload, size_t nWindow = 0)
    {
        EXPECT_EQ(0, m_aPopups[nWindow]->OnMessage(nullptr, Popup::ZRM_KTVPOKERLIB_REALITY_CHECK_TRIGGERED,
                                                   CViewHarnessModule::DefinitionValue(pszPayload)));
    }
    libzarn::IDisplayObject* Object(const std::string& strSuffix, size_t nWindow = 0) const
    {
        return m_aHarness[nWindow]->Find("realityCheckPopup" + strSuffix).get();
    }
    std::string Text(const std::string& strSuffix) const
    {
        // The text is reached through the object's interface query, so the concrete class does not
        // matter. The suffix must name an object of the layout, because its pointer is used
        // directly; an object without the interface gives the marker.
        auto* pField = static_cast<libzarn::ITextField*>(
            Object(strSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    ktvpokerlib::CCircleProgressBar* Ring(const char* pszPeriod) const
    {
        return dynamic_cast<ktvpokerlib::CCircleProgressBar*>(Object(std::string("ProgressCtrl") + pszPeriod));
    }
    std::string Euro(int64_t nAmount) const
    {
        // Expected euro texts come from the formatter that the factory hands out, so the cases fix
        // the amounts and their order and not the euro format.
        return m_spFormatter->FormatEuro(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED).c_str();
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    std::unique_ptr<CViewHarnessModule> m_aHarness[2];
    std::shared_ptr<CHeldRealityCheckPopup> m_aPopups[2];
    CKtvObject m_definitions;
};

TEST_F(RealityCheckPopupTest, TheConfigurationGivesItsColourRangesAndSkipsShortRows)
{
    // Three rows are configured and two remain, as [1, 2] has no colour. Percent bounds become
    // fractions, 26 to 0.26 and 100 to 1.0, and the decimal 4278255360 is 0xFF00FF00.
    const auto& vecRanges = m_aPopups[0]->GetCircleRanges();
    ASSERT_EQ(2u, vecRanges.size());
    EXPECT_FLOAT_EQ(0.26f, vecRanges[1].fLower);
    EXPECT_FLOAT_EQ(1.0f, vecRanges[1].fUpper);
    EXPECT_EQ(0xFF00FF00u, vecRanges[1].color.m_uARGB);
    EXPECT_FALSE(m_aPopups[0]->GetVisible());
    EXPECT_FALSE(Object("Container")->GetVisible());
}

// An empty strDuration expects the duration text to be hidden, so its content is compared only in
// the cases that have one.
struct STextCase {
    const char* pszName;
    const char* pszPayload;
    std::string strDuration;
    std::string strAmounts;
};

// The operator block takes precedence over the top-level keys. Its duration of 7260 seconds gives
// 121 minutes in place of the 59 from 3599, and its winloss and wagered amounts switch to the
// second label and push the top-level win of 1 aside.
TEST_F(RealityCheckPopupTest, TheTextsComeFromTheKeysThatArePresent)
{
    // The native amount follows in brackets when its number differs from the euro amount: 1234
    // against 1100 adds (12.34 SEK), while the loss of 0 against 0 adds nothing in the same
    // payload. Amounts that are absent count as 0, which is why a bare session length still shows
    // two zero amounts.
    const STextCase cases[] = {
        {"session length only", R"({"sessionlength": 3599})", "Played 59 min", "Won " + Euro(0) + ", lost " + Euro(0)},
        {"operator duration wins", R"({"sessionlength": 3599, "operator": {"duration": 7260}})", "Played 121 min",
         "Won " + Euro(0) + ", lost " + Euro(0)},
        {"euro equal to native", R"({"currency": "EUR", "win": 1100, "eurwin": 1100, "loss": 5, "eurloss": 5})", "",
         "Won " + Euro(1100) + ", lost " + Euro(5)},
        {"native differs", R"({"currency": "SEK", "win": 1234, "eurwin": 1100, "loss": 0, "eurloss": 0})", "",
         "Won " + Euro(1100) + " (12.34 SEK), lost " + Euro(0)},
        {"operator blocks", R"({"currency": "SEK", "win": 1, "operator": {"winloss": {"currencycode": "DKK",
          "amount": 250, "euramount": 30}, "wagered": {"amount": 900, "euramount": 900}}})", "",
         "Result " + Euro(30) + " (2.50 DKK), wagered " + Euro(900)},
    };
    for (const STextCase& c : cases) {
        Trigger(c.pszPayload);
        EXPECT_TRUE(m_aPopups[0]->GetVisible()) << c.pszName;
        EXPECT_EQ(c.strDuration, m_aPopups[0]->GetDurationText().c_str()) << c.pszName;
        EXPECT_EQ(c.strAmounts, m_aPopups[0]->GetWinLossText().c_str()) << c.pszName;
        EXPECT_EQ(!c.strDuration.empty(), Object("TextDuration")->GetVisible()) << c.pszName;
        if (!c.strDuration.empty()) {
            EXPECT_EQ(c.strDuration, Text("TextDuration")) << c.pszName;
        }
        EXPECT_EQ(c.strAmounts, Text("TextWinAmount")) << c.pszName;
        // The hide clears what this trigger brought, so no key of one case carries over into the
        // next.
        m_aPopups[0]->Show(false);
    }
}

// The ratio and the colour look at opposite shares: fRatio is the part used, while uColor is
// looked up by the part left.
struct SRingCase {
    const char* pszName;
    const char* pszDaily;
    float fRatio;
    uint32_t uColor;
};

TEST_F(RealityCheckPopupTest, ARingShowsTheUsedShareAndTheColourOfTheShareLeft)
{
    // The used share is 1 - remaining / limit: 5400 of 7200 gives 0.25, with 75 percent left in
    // the second range. An absent remaining counts as 0 left, and a limit of 0 gives a full ring
    // without a division. A remaining of 7200 against 3600 would be 200 percent, beyond both
    // ranges, so the ring is full and its colour is 0.
    const SRingCase cases[] = {
        {"a quarter used", R"({"limit": 7200, "remaining": 5400})", 0.25f, 0xFF00FF00u},
        {"no remaining is no time left", R"({"limit": 7200})", 1.0f, 0xFFFF0000u},
        {"remaining beyond the limit", R"({"limit": 3600, "remaining": 7200})", 1.0f, 0u},
        {"zero limit", R"({"limit": 0, "remaining": 10})", 1.0f, 0xFFFF0000u},
        {"nothing used", R"({"limit": 3600, "remaining": 3600})", 0.0f, 0xFF00FF00u},
    };
    for (const SRingCase& c : cases) {
        // The joined string is a temporary that lives until the call returns, which is long enough
        // for the character pointer handed to Trigger.
        Trigger((std::string(R"({"limits": {"session": {"daily": )") + c.pszDaily + "}}}").c_str());
        EXPECT_FLOAT_EQ(c.fRatio, Ring("Daily")->GetProgressRatio()) << c.pszName;
        EXPECT_EQ(c.uColor, Ring("Daily")->GetColor().m_uARGB) << c.pszName;
        EXPECT_TRUE(Object("ContainerDailySessionLimit")->GetVisible()) << c.pszName;
        EXPECT_FALSE(Object("ContainerWeeklySessionLimit")->GetVisible()) << c.pszName;
        // One period is enough to show the container around them all, while a period without data
        // stays hidden inside it.
        EXPECT_TRUE(Object("ContainerSessionLimit")->GetVisible()) << c.pszName;
        m_aPopups[0]->Show(false);
    }
}

TEST_F(RealityCheckPopupTest, LimitsInHoursAndTheSmallestTimeLeftOfTheShownPeriods)
{
    // Daily has 5400 seconds left and monthly 9000, so 5400 is the time left that is shown. The
    // monthly limit of 360000 / 3600 gives 100.0 hours.
    Trigger(R"({"limits": {"session": {"daily": {"limit": 7200, "remaining": 5400},
               "monthly": {"limit": 360000, "remaining": 9000}}}})");
    EXPECT_EQ("2.0h", Text("TextDailySessionLimit"));
    EXPECT_EQ("100.0h", Text("TextMonthlySessionLimit"));
    EXPECT_EQ(ktvpokerlib::CDateTimeUtil::FormatTimeLeft(5400, false, false).c_str(), Text("TextTimeRemainingValue"));
    EXPECT_TRUE(Object("ContainerMonthlySessionLimit")->GetVisible());

    // A second trigger keeps the periods it lacks.
    Trigger(R"({"limits": {"session": {"weekly": {"limit": 36000, "remaining": 100}}}})");
    EXPECT_EQ("2.0h", Text("TextDailySessionLimit"));
    EXPECT_EQ("10.0h", Text("TextWeeklySessionLimit"));
    // The new weekly value of 100 seconds is now below the kept 5400 and 9000, so it takes over
    // the time left.
    EXPECT_EQ(ktvpokerlib::CDateTimeUtil::FormatTimeLeft(100, false, false).c_str(), Text("TextTimeRemainingValue"));
    // Index 0 is the daily period, still holding the limit from the first trigger in seconds.
    EXPECT_EQ(7200u, m_aPopups[0]->GetPeriod(0).ullLimit);

    // A hide forgets them all.
    m_aPopups[0]->Show(false);
    Trigger(R"({"sessionlength": 60})");
    EXPECT_FALSE(Object("ContainerSessionLimit")->GetVisible());
    EXPECT_EQ(0u, m_aPopups[0]->GetPeriod(0).ullLimit);
}

TEST_F(RealityCheckPopupTest, AButtonWhileHiddenDoesNothing)
{
    // Neither popup has been triggered yet, so the click meets a popup with no question to answer
    // and no broadcast may go out.
    m_aHarness[0]->Post("realityCheckPopupButtonOk", 514);
    ASSERT_TRUE(m_aHarness[0]->Pump());
    EXPECT_TRUE(m_aPopups[0]->Broadcasts().empty());
}

struct SButtonCase {
    const char* pszButton;
    int nBroadcast;
};

TEST_F(RealityCheckPopupTest, AButtonClosesThePopupInEveryWindowAndTellsTheAnswer)
{
    // The same two popups serve both buttons, so the second round also shows that a closed popup
    // can be triggered again.
    for (const SButtonCase& c : {SButtonCase{"ButtonOk", 110204}, SButtonCase{"ButtonFinish", 110205}}) {
        Trigger(R"({"sessionlength": 120})", 0);
        Trigger(R"({"sessionlength": 120})", 1);
        m_aHarness[0]->Post(std::string("realityCheckPopup") + c.pszButton, 514);
        ASSERT_TRUE(m_aHarness[0]->Pump());
        EXPECT_FALSE(m_aPopups[0]->GetVisible()) << c.pszButton;
        // Broadcasts pile up in the popup over the loop, so the last one belongs to the button
        // just pressed.
        const auto vecBroadcasts = m_aPopups[0]->Broadcasts();
        ASSERT_FALSE(vecBroadcasts.empty());
        EXPECT_EQ(c.nBroadcast, vecBroadcasts.back().nId) << c.pszButton;
        // The broadcast reaches the other window, which closes too and leaves the message to others.
        EXPECT_TRUE(m_aPopups[1]->GetVisible());
        EXPECT_EQ(-1, m_aPopups[1]->OnMessage(nullptr, vecBroadcasts.back().nId, CKtvVariant()));
        EXPECT_FALSE(m_aPopups[1]->GetVisible()) << c.pszButton;
        EXPECT_FALSE(Object("Container", 1)->GetVisible()) << c.pszButton;
        // The close by button forgets the texts just as a plain hide does.
        EXPECT_TRUE(m_aPopups[0]->GetDurationText().empty());
    }
}

TEST_F(RealityCheckPopupTest, ADisconnectionHidesAndATriggerWithoutContainerIsConsumed)
{
    Trigger(R"({"sessionlength": 120})");
    // The popup hides on this message but returns -1, so other handlers get to see it too.
    EXPECT_EQ(-1, m_aPopups[0]->OnMessage(nullptr, 108992, CKtvVariant()));
    EXPECT_FALSE(m_aPopups[0]->GetVisible());
    // Without its stage the popup has no container to show. The helper still expects 0, so the
    // trigger is taken although nothing appears.
    m_aHarness[0].reset();
    Trigger(R"({"sessionlength": 120})");
    EXPECT_FALSE(m_aPopups[0]->GetVisible());
}

} // namespace
