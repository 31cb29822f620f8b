// The loyalty page over the real loyalty and balance tables in a harness: what the promotion statuses show, the
// points, reset, level and prize texts the data gives, the level points explanation in its four cases, the opt-in
// click and the data a logout clears.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <memory>
#include <string>

#include "client/lobby/playerProfile/loyalty/CLobbyPlayerProfileLoyaltyFrView.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltySuite.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltyTestDatabase.h"
#include "pokerlib/tests/ui/loyalty/support/LoyaltyWidgetLayout.h"

using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;
using View = CLobbyPlayerProfileLoyaltyFrView;

namespace {

// The promotions service as the page meets it: a status and the opt-in choices it was given.
class CRecordingPromotions : public ktvpokertest::CFakePromotionsHelper {
public:
    // Counts a call only if it names the page's own category and opts in. Anything else is still
    // answered with true but leaves the counter alone, so a wrong category shows up as a missing
    // opt-in.
    bool SetPromotionDynamicActivationStatus(const TKtvString<char>& strCategory, bool bOptIn) override
    {
        nOptIns += strCategory == View::PROMOTION_CATEGORY && bOptIn ? 1 : 0;
        return true;
    }
    int nOptIns = 0;
};

// The extra text is pasted in before the closing brace, so it has to start with a comma. The
// initial "-" lets a test tell a text that was emptied from one that was never written.
std::string Text(const char* pszId, const char* pszExtra = "")
{
    return std::string(R"({"type": "text", "id": ")") + pszId + R"(", "width": 200, "height": 20, "text": "-")" +
           pszExtra + "}";
}

// The page's layout: the named objects it fills, under its root "lv".
std::string PageDefinitions()
{
    const std::string strMain = R"({"type": "framelayout", "id": "lvMainViewContainer", "width": 600, "height": 300,
        "children": [)" + Text("lvTextTotalPoints") + "," + Text("lvTextNextReset") + "," +
                                Text("lvTextLevelPointsExplanation") + "," + Text("lvTextBonusPoints") + "," +
                                R"({"type": "framelayout", "id": "lvContainerMonetaryBottom", "width": 600,
        "height": 100, "children": [)" + Text("lvTextCurrentLevelWithName") + "," +
                                Text("lvTextCurrentLevelPrizes") + "," + Text("lvTextNextLevelLabel") + "," +
                                Text("lvTextNextLevelPrizes") + "]}]}";
    // The exclusion text and the opt-in container are siblings of the main container, which lets
    // the page show or hide each of them by itself.
    const std::string strPage = R"({"type": "framelayout", "id": "lv", "width": 800, "height": 600, "children": [)" +
                                strMain + "," + Text("lvExcludedFromPromotionsText") + "," +
                                R"({"type": "framelayout", "id": "lvContainerOptIn", "width": 200, "height": 40,
        "children": [{"type": "framelayout", "id": "lvButtonOptIn", "width": 200, "height": 40}]}]})";
    // Both orientations get the same tree, so the ids are found whichever one the page picks.
    return R"({"loyaltyConfiguration": {"useLoyalty2026": true}, "lvPageLandscape": )" + strPage +
           R"(, "lvPagePortrait": )" + strPage + "}";
}

// Five levels of 100 points each from 0, the third with its steps and prizes and a 2.5 multiplier next.
constexpr const char* LEVELS = R"([{"levelUpPoints": 100, "pointMultiplier": 1.0},
    {"levelUpPoints": 200, "pointMultiplier": 1.5, "stepPrizes": [[50, [["Ticket A"]]], [100, [["Spins B"], ["Cash C"]]]]},
    {"levelUpPoints": 300, "pointMultiplier": 2.0, "stepPrizes": [[50, [["Ticket D"]]], [100, [["Cash E"]]]]},
    {"levelUpPoints": 400, "pointMultiplier": 2.5}, {"levelUpPoints": 500, "pointMultiplier": 3.0}])";

// The argument is a run of JSON members without braces. It must not be empty, because a comma is
// always written before it.
std::string Data(const std::string& strRest)
{
    return std::string(R"({"rewards": {"loyaltyLevels": )") + LEVELS + "}, " + strRest + "}";
}

// Sets up the loyalty environment, the labels and a recording promotions service. Open is the
// usual way in: it updates the table, lets the announcement through and shows the page if it isn't
// showing yet.
class LobbyPlayerProfileLoyaltyFrViewTest : public ktvpokertest::CLoyaltySuite {
protected:
    void SetUp() override
    {
        CLoyaltySuite::SetUp();
        // The query answers for the promotions service alone and returns false for every other id.
        // It captures the fixture, so TearDown has to take it away before the fixture dies.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_promotions);
            return true;
        });
        // The explanation labels start with different letters (R, N, LR, LK), so an expected text
        // reveals which case was chosen as well as the order of its values.
        m_localizer.Labels({{"newLoyalty.text.experiencePointsAbbrev", "XP"},
                            {"newLoyaltyFullView.label.nextReset", "Next reset:"},
                            {"common.text.monthAbbrev.month2", "Feb"},
                            {"common.text.monthAbbrev.month3", "Mar"},
                            {"loyalty2026.text.nameLevel2", "Silver"},
                            {"loyalty2026.text.nameLevel3", "Gold"},
                            {"loyalty2026.text.nameLevel4", "Platinum"},
                            {"loyalty2026.text.nameLevel5", "Diamond"},
                            {"loyalty2026.text.currentLevelWithName", "L{0} {1}"},
                            {"loyalty2026.text.currentLevelRetainedPointsExplanation", "R {0} {1} {2} {3} {4} {5}"},
                            {"loyalty2026.text.currentLevelPointsToNextExplanation", "N {0} {1} {2} {3} {4}"},
                            {"loyalty2026.text.lastLevelRetainedPointsExplanation", "LR {0} {1} {2}"},
                            {"loyalty2026.text.lastLevelKeepLevelExplanation", "LK {0} {1}"},
                            {"newLoyaltyFullView.label.multiplierPrizeDescription", "x{0}"}});
    }
    void TearDown() override
    {
        // Released while the promotions service can still be queried and the base fixture is still
        // up.
        m_spView.reset();
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        CLoyaltySuite::TearDown();
    }
    // May be called several times in one test: it rebuilds the host and replaces the view. The
    // promotions status has to be set beforehand or at least before the page is shown.
    bool Make()
    {
        // Held by the fixture, since the view is bound with a pointer to it.
        m_definitions = CViewHarnessModule::Definitions(PageDefinitions());
        if (!m_harness.IsUp() ||
            !m_harness.Build(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})"))
            return false;
        m_spView = std::make_shared<View>();
        m_spView->SetCreationParams(
            Json(R"({"pageContainerDefPrefix": "lvPage", "configurationDefId": "loyaltyConfiguration"})"));
        return m_harness.Bind(m_spView, "host", &m_definitions);
    }
    void Open(const std::string& strData)
    {
        m_env.Loyalty().Update(Json(strData.c_str()));
        ASSERT_TRUE(m_harness.Pump());
        // On a second call the page is already showing, so the new data reaches it as an update
        // and not through Show.
        if (!m_spView->GetVisible()) {
            ASSERT_TRUE(m_spView->Show(true));
        }
        ASSERT_TRUE(m_harness.Pump());
    }
    std::string TextOf(const std::string& strId) const
    {
        auto spObject = m_harness.Find(strId);
        // The object is asked for its text interface first, as the id alone doesn't prove that it
        // is a text field. "<missing>" keeps an absent object apart from an empty text.
        auto* pText = spObject ? static_cast<libzarn::ITextField*>(
                                     spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                               : nullptr;
        return pText ? pText->GetText().c_str() : "<missing>";
    }
    bool Visible(const std::string& strId) const
    {
        // An object that isn't found counts as invisible. A misspelt id would therefore satisfy an
        // expectation of false, so ids have to match the layout exactly.
        auto spObject = m_harness.Find(strId);
        return spObject && spObject->GetVisible();
    }

    ktvpokertest::CLoyaltyEnvironment m_env;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    // Declared before the view, so the stage and the promotions service outlive it.
    CViewHarnessModule m_harness;
    CKtvObject m_definitions;
    CRecordingPromotions m_promotions;
    std::shared_ptr<View> m_spView;
};

TEST_F(LobbyPlayerProfileLoyaltyFrViewTest, TheStatusesChooseBetweenTheLevelDataTheOptInAndTheExclusion)
{
    // Status 0 shows the level data alone, 1 adds the opt-in, 2 shows nothing but the exclusion
    // text and 3 shows none of the three. nRequests serves as a flag: 1 where the page is expected
    // to have read the data.
    struct SCase {
        int nStatus;
        bool bExclusion, bMain, bOptIn;
        size_t nRequests;
    } const cases[] = {{0, false, true, false, 1}, {1, false, true, true, 1}, {2, true, false, false, 0},
                       {3, false, false, false, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nStatus);
        // Set before the page is made and shown, because the page chooses its containers by it.
        m_promotions.nDynamicStatus = c.nStatus;
        ASSERT_TRUE(Make());
        // The table has its data before Show in all four cases, so an empty result for statuses 2
        // and 3 comes from the page not reading it.
        m_env.Loyalty().Update(Json(Data(R"("loyaltyLevel": 2, "points": 150)").c_str()));
        ASSERT_TRUE(m_spView->Show(true));
        ASSERT_TRUE(m_harness.Pump());
        EXPECT_EQ(Visible("lvExcludedFromPromotionsText"), c.bExclusion);
        EXPECT_EQ(Visible("lvMainViewContainer"), c.bMain);
        EXPECT_EQ(Visible("lvContainerOptIn"), c.bOptIn);
        EXPECT_EQ(m_spView->GetLoyaltyData().GetType() == CKtvVariant::Type::MAP, c.nRequests == 1)
            << "the data is read only where it is shown";
        // Closes the page before the next round replaces it with a new one on a rebuilt host.
        m_spView->Show(false);
    }
}

TEST_F(LobbyPlayerProfileLoyaltyFrViewTest, TheDataGivesThePointsResetLevelAndPrizeTexts)
{
    ASSERT_TRUE(Make());
    // 29 February 2024, 23:59:59 UTC: the day before the month's edge.
    m_env.m_db.m_balance.UpdateBonusPoints(Json(R"({"balance": 42})"));
    Open(Data(R"("loyaltyLevel": 3, "loyaltyLevelRetained": 2, "points": 234.9, "pointsValueMultiplier": 1,
        "pointMultiplier": 2.0, "resets": 1709251199)"));
    // Points are cut, not rounded: 234.9 gives 234.
    EXPECT_EQ(TextOf("lvTextTotalPoints"), "234 XP");
    // The day is taken in UTC. One second later, at 1709251200, the text moves on to "Mar 1",
    // which the second update below checks.
    EXPECT_EQ(TextOf("lvTextNextReset"), "Next reset: Feb 29");
    // Level 3 is reached and level 2 retained, and the higher one is shown. The next test has it
    // the other way round, with 4 retained and 2 reached.
    EXPECT_EQ(TextOf("lvTextCurrentLevelWithName"), "L3 Gold");
    // Comes from the balance table, which was filled before the page opened, and not from the
    // loyalty data.
    EXPECT_EQ(TextOf("lvTextBonusPoints"), "42");
    // Level 2's last step is the prize of reaching level 3; level 3's the prize of the next.
    EXPECT_EQ(TextOf("lvTextCurrentLevelPrizes"), "• x2\n• Spins B\n• Cash C");
    // The multiplier 2.5 is read from level 4's own entry, while "Cash E" is the 100 step of level
    // 3, since completing a level is what earns the next one.
    EXPECT_EQ(TextOf("lvTextNextLevelPrizes"), "• x2.5\n• Cash E");
    EXPECT_TRUE(Visible("lvTextNextLevelLabel"));
    // Levels count from 1 and indexes from 0, so level 3 is index 2.
    EXPECT_EQ(m_spView->GetOpenedLevelIndex(), 2) << "the current level opens first";

    m_env.Loyalty().Update(Json(Data(R"("loyaltyLevel": 3, "points": 10, "resets": 1709251200)").c_str()));
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_EQ(TextOf("lvTextNextReset"), "Next reset: Mar 1");
}

TEST_F(LobbyPlayerProfileLoyaltyFrViewTest, TheRetainedLevelIsTheOneShown)
{
    ASSERT_TRUE(Make());
    // There is no "resets" member here, so the reset text must be emptied and must not keep its
    // initial "-".
    Open(Data(R"("loyaltyLevel": 2, "loyaltyLevelRetained": 4, "points": 120)"));
    EXPECT_EQ(TextOf("lvTextCurrentLevelWithName"), "L4 Platinum");
    EXPECT_EQ(TextOf("lvTextNextReset"), "") << "no reset time, no text";
    // Two levels are in play: the retained 4 names the level in the text, while the reached 2
    // decides the opened segment, index 1.
    EXPECT_EQ(m_spView->GetOpenedLevelIndex(), 1) << "the scala's current level stays the reached one";
}

TEST_F(LobbyPlayerProfileLoyaltyFrViewTest, TheLevelPointsExplanationHasFourCases)
{
    ASSERT_TRUE(Make());
    // A level starts where the one before it ends: level 3 at 200, level 4 at 300, level 5 at 400.
    // So the second case lacks 300 − 250 = 50 points for level 4. The third is on the last level
    // but would keep only level 4, and needs 400 − 350 = 50 to stay. The fourth has passed 400
    // already and names no number.
    struct SCase {
        const char* pszData;
        const char* pszExplanation;
    } const cases[] = {
        // Below the last level, qualifying for less than shown: keep it with 200 − 150 more, reach 4 at 300.
        {R"("loyaltyLevel": 2, "loyaltyLevelRetained": 3, "nextQLoyaltyLevel": 2, "points": 150)",
         "R 3 Gold 50 150 4 Platinum"},
        {R"("loyaltyLevel": 3, "points": 250)", "N 3 Gold 50 4 Platinum"},
        {R"("loyaltyLevel": 5, "loyaltyLevelRetained": 5, "nextQLoyaltyLevel": 4, "points": 350)", "LR 5 Diamond 50"},
        {R"("loyaltyLevel": 5, "points": 450)", "LK 5 Diamond"},
        // No level reached: nothing to explain.
        {R"("loyaltyLevel": 0, "points": 0)", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszData);
        // The texts are composed straight from the given data, so neither the table nor a shown
        // page is involved.
        EXPECT_EQ(std::string(m_spView->ComposeLevelTexts(Json(Data(c.pszData).c_str())).strExplanation.c_str()),
                  c.pszExplanation);
    }
}

TEST_F(LobbyPlayerProfileLoyaltyFrViewTest, TheFirstLevelHasOnlyItsMultiplierLine)
{
    ASSERT_TRUE(Make());
    // Level 1 has no level before it, so no step prize can have led to it and its text ends after
    // the multiplier with the line break still there. The next level's text gets "x3" from the
    // second entry and "Ticket" from the first entry's 100 step.
    const View::SLevelTexts texts = m_spView->ComposeLevelTexts(Json(
        R"({"rewards": {"loyaltyLevels": [{"levelUpPoints": 100, "stepPrizes": [[100, [["Ticket"]]]]},
            {"levelUpPoints": 200, "pointMultiplier": 3.0}]}, "loyaltyLevel": 1, "pointMultiplier": 1.0})"));
    EXPECT_EQ(std::string(texts.strCurrentPrizes.c_str()), "• x1\n");
    EXPECT_EQ(std::string(texts.strNextPrizes.c_str()), "• x3\n• Ticket");
    // The argument is in tenths: 25 gives "x2.5", and 30 drops the empty decimal and gives "x3".
    EXPECT_EQ(std::string(m_spView->MultiplierText(25).c_str()), "x2.5");
    EXPECT_EQ(std::string(m_spView->MultiplierText(30).c_str()), "x3");
}

TEST_F(LobbyPlayerProfileLoyaltyFrViewTest, TheOptInIsSentOnceAndTheContainerHides)
{
    // Status 1 is the one that shows the opt-in container.
    m_promotions.nDynamicStatus = 1;
    ASSERT_TRUE(Make());
    Open(Data(R"("loyaltyLevel": 1, "points": 10)"));
    ASSERT_TRUE(Visible("lvContainerOptIn"));
    // Each click is pumped through before the next is posted, so the second one meets the page as
    // the first has left it. The counter must stay at 1.
    for (int n = 0; n < 2; ++n) {
        m_harness.Post("lvButtonOptIn", libzarn::ZRM_LCLICK_END);
        ASSERT_TRUE(m_harness.Pump());
    }
    EXPECT_EQ(m_promotions.nOptIns, 1);
    EXPECT_FALSE(Visible("lvContainerOptIn"));
}

TEST_F(LobbyPlayerProfileLoyaltyFrViewTest, ALogoutClearsTheDataEvenWhileHiddenAndAShowReopensTheCurrentLevel)
{
    ASSERT_TRUE(Make());
    Open(Data(R"("loyaltyLevel": 3, "points": 250)"));
    ASSERT_EQ(m_spView->GetOpenedLevelIndex(), 2);
    ASSERT_TRUE(m_spView->Show(false));
    // Hiding forgets the opened level, and -1 stands for none.
    EXPECT_EQ(m_spView->GetOpenedLevelIndex(), -1);
    // The message is handed over directly while the page is hidden. Were it ignored in that state,
    // the data of the user who left would still be there at the next showing.
    m_spView->OnMessage(nullptr, View::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    EXPECT_NE(m_spView->GetLoyaltyData().GetType(), CKtvVariant::Type::MAP);
}

} // namespace

namespace {

View::GeometryTable TableOf(const char* pszJson)
{
    // The table starts empty and the reader appends to it, so after unusable input it holds
    // whatever was read up to that point.
    View::GeometryTable table;
    const CKtvVariant value = CViewHarnessModule::DefinitionValue(pszJson);
    View::ReadSpecificConfigValueFromObjectTag(&value, table);
    return table;
}

TEST(LoyaltyFrViewScalaGeometry, TablesGiveTheValueOfTheLargestCountNotAboveTheSteps)
{
    const View::GeometryTable table = TableOf("[[0, 0.1], [3, 0.2], [6, 0.3]]");
    // The entry with the largest count that is not above the asked one wins: 5 steps fall to the
    // entry for 3 and give 0.2, and 40 still gets the last value. A count below the first entry,
    // such as -1, finds none and gives 0.
    struct SCase {
        int32_t nCount;
        float fValue;
    } const cases[] = {{0, 0.1f}, {2, 0.1f}, {3, 0.2f}, {5, 0.2f}, {6, 0.3f}, {40, 0.3f}, {-1, 0.0f}};
    for (const SCase& c : cases)
        EXPECT_FLOAT_EQ(View::LookUp(table, c.nCount), c.fValue) << c.nCount;
    EXPECT_FLOAT_EQ(View::LookUp(TableOf("0.25"), 9), 0.25f) << "a single number serves every count";
    // Reading stops at the malformed element and doesn't skip it, so the valid [6, 0.3] behind it
    // is lost as well.
    EXPECT_EQ(TableOf("[[0, 0.1], [3, 0.2, 9], [6, 0.3]]").size(), 1u) << "a three-value element ends the reading";
    EXPECT_TRUE(TableOf(R"("wide")").empty());
    // An empty table isn't an error; every count simply gives 0.
    EXPECT_FLOAT_EQ(View::LookUp({}, 3), 0.0f);
}

} // namespace

namespace {

// A scala of three segments with their bars, one step and its completed mark, the opened width by step count.
std::string ScalaDefinitions()
{
    // The widths travel in the container's tag: an opened level takes 0.5 without steps and 0.6
    // from one step on, and a closed level takes 0.2 whatever its steps. The popup starts hidden,
    // as do its three rows, so a visible row means that the page turned it on.
    std::string strChildren = R"({"type": "framelayout", "id": "lvLevelScalaContainer", "width": 600, "height": 20,
        "tag": {"scalaWidthOpenedLevels": [[0, 0.5], [1, 0.6]], "scalaWidthClosedLevels": 0.2}},
        {"type": "framelayout", "id": "lvMainViewContainer"},
        {"type": "framelayout", "id": "lvExpandedLevelDataContainer", "width": 300, "height": 40},
        {"type": "framelayout", "id": "lvStepPrizeCompletedIndicator0", "width": 10, "height": 10},
        {"type": "framelayout", "id": "loyaltyLobbyProfileViewStepPrizesInfoPopup", "width": 100, "height": 60,
         "visible": false, "children": [)";
    // The rows form an array of their own, so the first one has no comma before it. The later
    // loops append to a list that already has members and always begin with one.
    for (int i = 0; i < 3; ++i)
        strChildren += std::string(i ? "," : "") + R"({"type": "framelayout", "id": "loyaltyLobbyProfileViewStepPrizesInfoPopupContainerTextPrize)" +
                       std::to_string(i) + R"(", "visible": false, "children": [{"type": "text", "id": "loyaltyLobbyProfileViewStepPrizesInfoPopupTextPrize)" +
                       std::to_string(i) + R"(", "text": "-"}]})";
    strChildren += "]}";
    // Six step containers but a single completed mark: step counts up to six can be laid out,
    // while completion can be observed for step 0 only.
    for (int i = 0; i < 6; ++i)
        strChildren += R"(, {"type": "framelayout", "id": "lvStepProgressContainer)" + std::to_string(i) +
                       R"(", "width": 10, "height": 10})";
    for (int i = 0; i < 3; ++i)
        strChildren += "," + ktvpokertest::LoyaltyWidgetDefinition("lvLevelItemContainer" + std::to_string(i), 100 * i, 300);
    // Every level has a delimiter, whose width shows whether it is open, and a progress bar inside
    // the same numbering.
    for (int i = 0; i < 3; ++i)
        strChildren += R"(, {"type": "framelayout", "id": "lvLevelDelimiterContainer)" + std::to_string(i) +
                       R"(", "width": 100, "height": 10}, {"type": "framelayout", "id": "lvLevelProgressbar)" +
                       std::to_string(i) + R"(", "width": 100, "height": 10})";
    const std::string strPage =
        R"({"type": "framelayout", "id": "lv", "width": 800, "height": 600, "children": [)" + strChildren + "]}";
    return R"({"lvPageLandscape": )" + strPage + R"(, "lvPagePortrait": )" + strPage + "}";
}

// Reuses the labels, the promotions service and the helpers of the base fixture but binds a page
// that has the scala's objects. The texts of the other layout are missing in it.
class LoyaltyFrViewScala : public LobbyPlayerProfileLoyaltyFrViewTest {
protected:
    bool MakeScala()
    {
        m_definitions = CViewHarnessModule::Definitions(ScalaDefinitions());
        if (!m_harness.IsUp() ||
            !m_harness.Build(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})"))
            return false;
        m_spView = std::make_shared<View>();
        // No configuration id is given, unlike in Make, as these definitions have no configuration
        // section.
        m_spView->SetCreationParams(Json(R"({"pageContainerDefPrefix": "lvPage"})"));
        return m_harness.Bind(m_spView, "host", &m_definitions);
    }
    bool SwitchRunning() { return m_spView->IsLevelSwitchInProgress(); }
    // Reads the width as a fraction of the parent, not in pixels. A missing object or one without
    // layout parameters gives -1, which no real fraction equals.
    float Width(const std::string& strId) const
    {
        auto spObject = m_harness.Find(strId);
        return spObject && spObject->GetLayoutParams() ? spObject->GetLayoutParams()->m_fWidthFraction : -1.0f;
    }
};

// Level 2 runs from 1,000 to 3,000 points; its step at 50 % is reached at 2,000.
std::string TwoLevels(int nPoints)
{
    // Only the points vary. The list holds three levels, the third without any steps, so opening
    // it looks up the count 0.
    return R"({"loyaltyLevel": 2, "points": )" + std::to_string(nPoints) +
           R"(, "rewards": {"loyaltyLevels": [{"levelUpPoints": 1000},
               {"levelUpPoints": 3000, "stepPrizes": [[50, [["Ticket", 1]]], [100, [["Cash", 2]]]]},
               {"levelUpPoints": 6000}]}})";
}

TEST_F(LoyaltyFrViewScala, TheOpenedLevelIsWideTheOthersClosedAndAStepIsReachedAtItsPoints)
{
    ASSERT_TRUE(MakeScala());
    // One point below the step: 1999 − 1000 = 999 of the level's 2000 points, which is the 0.4995
    // expected of the progress bar.
    Open(TwoLevels(1999));
    // The entry at 100 is the level's end and doesn't count as a step, so level 2 has one step and
    // takes the table's 0.6.
    EXPECT_FLOAT_EQ(Width("lvLevelDelimiterContainer1"), 0.6f) << "the opened level with its one step";
    EXPECT_FLOAT_EQ(Width("lvLevelDelimiterContainer0"), 0.2f);
    EXPECT_FLOAT_EQ(Width("lvLevelDelimiterContainer2"), 0.0f) << "the last level's segment has no width closed";
    EXPECT_FALSE(Visible("lvLevelDelimiterContainer2"));
    // A level already passed has a full bar, even though its segment is closed.
    EXPECT_FLOAT_EQ(Width("lvLevelProgressbar0"), 1.0f);
    EXPECT_NEAR(Width("lvLevelProgressbar1"), 0.4995f, 1e-4);
    // The step's container is there whether or not the step is reached; only the completed mark
    // depends on the points.
    EXPECT_TRUE(Visible("lvStepProgressContainer0"));
    EXPECT_FALSE(Visible("lvStepPrizeCompletedIndicator0")) << "one point short of the step";
    // Updates a page that is already showing. At exactly 2000 points the step counts as reached,
    // so the limit is inclusive.
    m_env.Loyalty().Update(Json(TwoLevels(2000).c_str()));
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_TRUE(Visible("lvStepPrizeCompletedIndicator0"));
}

TEST_F(LoyaltyFrViewScala, ALevelClickSwitchesThroughTheAnimationAndTheOpenedLevelOpensTheOneBefore)
{
    ASSERT_TRUE(MakeScala());
    Open(TwoLevels(1500));
    ASSERT_EQ(m_spView->GetOpenedLevelIndex(), 1);
    ASSERT_EQ(m_spView->GetLevelWidgetsCount(), 3u);
    // Serves as the sender for all the clicks. The level that was clicked travels in the payload,
    // so one item is enough.
    auto spItem = m_harness.Find("lvLevelItemContainer0");
    // Level 3, then a click on the opened one, which opens the one before it.
    // The opened segment's width by its real steps: level 2 has one (0.6), level 3 none (no entry: 0).
    struct SCase {
        int nClicked, nOpened;
        float fWidth;
    } const cases[] = {{2, 2, 0.0f}, {2, 1, 0.6f}};
    // The two rounds build on each other: the first opens index 2, and the second clicks that same
    // index while it is open and ends at index 1.
    for (const auto& [nClicked, nOpened, fWidth] : cases) {
        SCOPED_TRACE(nClicked);
        EXPECT_EQ(m_spView->OnMessage(spItem.get(), View::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_SHOW, CKtvVariant(nClicked)), 0);
        // Has to follow the accepted click at once, while the switch is still running. If it were
        // accepted, the scala would end up at another level than the round expects.
        EXPECT_EQ(m_spView->OnMessage(spItem.get(), View::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_SHOW, CKtvVariant(0)), -1)
            << "a click while the switch runs is passed on";
        // The animation runs in real time, so the test polls with a ten-second limit. It waits for
        // both the new index and the end of the switch, since the width is final only when the
        // switch is over.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline &&
               !(m_spView->GetOpenedLevelIndex() == nOpened && !SwitchRunning()))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(m_spView->GetOpenedLevelIndex(), nOpened);
        EXPECT_FALSE(SwitchRunning());
        // An animated width may miss its target by a rounding error, hence the tolerance.
        EXPECT_NEAR(Width("lvLevelDelimiterContainer" + std::to_string(nOpened)), fWidth, 1e-3);
    }
    // The page has three items, so index 7 must be turned down and must not start a switch.
    EXPECT_EQ(m_spView->OnMessage(spItem.get(), View::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_SHOW, CKtvVariant(7)), -1)
        << "a level without an item";
}

// A level of the given number of real steps, each with its own prize, and the next level's prize.
std::string StepsLevel(int nSteps)
{
    // The points differ by level count: the table announces an answer whose numbers changed.
    std::string strSteps;
    // Spreads the steps evenly with integer division: three steps lie at 25, 50 and 75, six at 14,
    // 28, 42, 57, 71 and 85. Every step stays below 100, and each ends with a comma because the
    // closing 100 entry always follows.
    for (int i = 0; i < nSteps; ++i)
        strSteps += R"([)" + std::to_string((i + 1) * 100 / (nSteps + 1)) + R"(, [["Prize )" + std::to_string(i) + R"("]]],)";
    return R"({"loyaltyLevel": 1, "points": )" + std::to_string(nSteps) + R"(, "rewards": {"loyaltyLevels": [{"levelUpPoints": 1000, "stepPrizes": [)" +
           strSteps + R"([100, [["Level up"]]]]}, {"levelUpPoints": 2000}]}})";
}

TEST_F(LoyaltyFrViewScala, TheBalloonListsEveryStepOfAShortLevelAndOnlyTheHoveredOneOfALongLevel)
{
    ASSERT_TRUE(MakeScala());
    Open(StepsLevel(3));
    // Three steps fit the popup's three rows, so all are listed whichever one is hovered.
    m_spView->ShowStepPrizeBalloon(2);
    EXPECT_TRUE(Visible("loyaltyLobbyProfileViewStepPrizesInfoPopup"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TextOf("loyaltyLobbyProfileViewStepPrizesInfoPopupTextPrize" + std::to_string(i)), "Prize " + std::to_string(i));
    // A negative index means that no step is hovered and closes the popup.
    m_spView->ShowStepPrizeBalloon(-1);
    EXPECT_FALSE(Visible("loyaltyLobbyProfileViewStepPrizesInfoPopup"));

    // Six steps no longer fit the three rows, which switches the popup to showing a single prize.
    m_env.Loyalty().Update(Json(StepsLevel(6).c_str()));
    ASSERT_TRUE(m_harness.Pump());
    // Step 4 has no row of its own; its prize goes to row 1, and the rows filled before have to be
    // hidden again.
    m_spView->ShowStepPrizeBalloon(4);
    EXPECT_EQ(TextOf("loyaltyLobbyProfileViewStepPrizesInfoPopupTextPrize1"), "Prize 4") << "the middle row";
    EXPECT_FALSE(Visible("loyaltyLobbyProfileViewStepPrizesInfoPopupContainerTextPrize0"));
    EXPECT_TRUE(Visible("loyaltyLobbyProfileViewStepPrizesInfoPopupContainerTextPrize1"));
    // Index 9 lies beyond the six steps, and the popup falls back to the first step's prize
    // instead of closing.
    m_spView->ShowStepPrizeBalloon(9);
    EXPECT_EQ(TextOf("loyaltyLobbyProfileViewStepPrizesInfoPopupTextPrize1"), "Prize 0") << "a step beyond the real ones";
}

} // namespace
