// The loyalty brief-info popup in a harness over the real loyalty, balance and playthrough-bonus tables: the bar,
// its indicator and the points texts, the last level, step-prize markers, the texts towards the next goal in the
// three schemes, the playthrough progress, the guards against inconsistent records, the buttons and the one-touch
// close.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/loyalty/support/BriefInfoPopupLayout.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltySuite.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltyTestDatabase.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyBriefInfoPopup.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using ktvpokerlib::CKtvPokerLoyaltyBriefInfoPopup;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

constexpr const char* POPUP_ID = "loyaltyBriefInfoPopup";
// An available entry makes the market monetary, an unavailable one non-monetary.
constexpr const char* MONETARY = R"([{"available": true}])";
constexpr const char* NON_MONETARY = R"([{"available": false}])";

// A missing object or one without a text field gives a marker text instead of a crash, so a failed
// comparison names the cause.
std::string PopupText(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    auto* pText = spObject ? static_cast<libzarn::ITextField*>(
                                 spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pText ? pText->GetText().c_str() : "<no text field>";
}

// Wraps the levels array and the record's other members into one answer. The rest must hold at
// least one member and no trailing comma, since a comma is already written before it.
std::string Levels(const char* pszLevels, const char* pszRest)
{
    return std::string(R"({"rewards": {"loyaltyLevels": )") + pszLevels + "}, " + pszRest + "}";
}

// Level 3 runs from 300 to 600 points and is the only level with step prizes. Its first step
// carries two prizes, which lets a test see how several are joined.
constexpr const char* BRIEF_FIVE_LEVELS = R"([{"levelUpPoints": 100}, {"levelUpPoints": 300},
    {"levelUpPoints": 600, "stepPrizes": [[1, [["Ticket A"], ["Spins B"]]], [2, [["Ticket C"]]], [3, [["Cash D"]]],
      [4, [["Cash E"]]]]}, {"levelUpPoints": 1000}, {"levelUpPoints": 2000}])";

class LoyaltyBriefInfoPopupTest : public ktvpokertest::CLoyaltySuite {
protected:
    void SetUp() override
    {
        CLoyaltySuite::SetUp();
        // Only level 4 has a name here. A key without a label comes back as the key itself, which
        // the last-level test relies on for level 5.
        m_localizer.Labels({{"newLoyalty.text.experiencePointsAbbrev", "XP"},
                            {"newLoyaltyInfoPopup.text.pointsToPrize", "{0} to the prize{1}"},
                            {"newLoyaltyInfoPopup.text.pointsToNextLevel", "{0} to the next level"},
                            {"loyalty2026.text.pointsToNextLevelWithName", "{0} to level {1} ({2})"},
                            {"loyalty2026.text.nameLevel4", "Gold"},
                            {"myProfile.frontPage.bonusNextPayout2", "Next payout {0}"}});
    }
    // The second argument picks the newer or the older scheme through the configuration
    // definition. False means the harness, the layout or the binding failed, so callers assert it.
    bool Make(const char* pszFilter = MONETARY, bool bNewer = false)
    {
        // Kept in a member because Bind receives its address; a local would be gone once this
        // function returned.
        m_definitions = CViewHarnessModule::Definitions(
            std::string(R"({"defLoyalty2026BriefInfoPopupConfiguration": {"useLoyalty2026": )") +
            (bNewer ? "true" : "false") + "}}");
        if (!m_harness.IsUp() || !m_harness.Build(R"({"type": "group", "id": "root", "width": 320, "height": 240,
                "children": [)" + ktvpokertest::BriefInfoPopupDefinition(pszFilter) + "]}"))
            return false;
        return m_harness.Bind(m_spPopup, POPUP_ID, &m_definitions);
    }
    // Updates the table, delivers the messages, then shows the popup if it is still hidden. Show
    // is skipped for an open popup because it reports false when nothing changes, which would fail
    // the assertion.
    void Open(const std::string& strData)
    {
        m_env.Loyalty().Update(Json(strData.c_str()));
        ASSERT_TRUE(m_harness.Pump());
        if (!m_spPopup->GetVisible()) {
            ASSERT_TRUE(m_spPopup->Show(true));
        }
        ASSERT_TRUE(m_harness.Pump());
    }
    // The layout's ids are the popup's id followed by the child's suffix.
    std::shared_ptr<libzarn::IDisplayObject> Child(const std::string& strSuffix)
    {
        return m_harness.Find(POPUP_ID + strSuffix);
    }
    float MarginLeft(const std::string& strSuffix)
    {
        auto spObject = Child(strSuffix);
        // A share of the parent's width, so 0.5 is the middle. A missing object or missing layout
        // parameters give -1, which none of the expected values equals.
        return spObject && spObject->GetLayoutParams() ? spObject->GetLayoutParams()->m_fMarginValueLeft : -1.0f;
    }
    float WidthRatio(const std::string& strSuffix)
    {
        auto spObject = Child(strSuffix);
        return spObject && spObject->GetLayoutParams() ? spObject->GetLayoutParams()->m_fWidthFraction : -1.0f;
    }

    ktvpokertest::CLoyaltyEnvironment m_env;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    CViewHarnessModule m_harness;
    CKtvObject m_definitions;
    std::shared_ptr<CKtvPokerLoyaltyBriefInfoPopup> m_spPopup = std::make_shared<CKtvPokerLoyaltyBriefInfoPopup>();
};

// Show returns whether the visibility changed. The second Show(true) therefore returns false, and
// the count of one shown message proves that it posts nothing either.
TEST_F(LoyaltyBriefInfoPopupTest, OpeningAndClosingPostTheirPair)
{
    // Creating a popup without a display object has to fail cleanly and return false.
    CKtvPokerLoyaltyBriefInfoPopup bare;
    EXPECT_FALSE(bare.Create(nullptr, nullptr));
    ASSERT_TRUE(Make());
    EXPECT_FALSE(m_harness.Find(POPUP_ID)->GetVisible()) << "hidden by Create";
    ASSERT_NE(m_spPopup->GetCurrentLevelWidget(), nullptr);
    ASSERT_NE(m_spPopup->GetNextLevelWidget(), nullptr);
    EXPECT_TRUE(m_spPopup->Show(true));
    EXPECT_FALSE(m_spPopup->Show(true)) << "unchanged";
    EXPECT_TRUE(m_harness.Find(POPUP_ID)->GetVisible());
    EXPECT_TRUE(m_spPopup->Show(false));
    // The posted messages are counted only after the pump.
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_EQ(m_harness.Posted(CKtvPokerLoyaltyBriefInfoPopup::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_POPUP_SHOWN).size(),
              1u);
    EXPECT_EQ(m_harness.Posted(CKtvPokerLoyaltyBriefInfoPopup::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_POPUP_HIDDEN).size(),
              1u);
}

// The progress is (450 - 300) / (600 - 300) = 0.5, and the bar's width and the indicator's margin
// must both carry it. The two ends of the bar are labelled with the level's own thresholds, 300
// and 600.
TEST_F(LoyaltyBriefInfoPopupTest, LevelThreeOfFive)
{
    ASSERT_TRUE(Make());
    Open(Levels(BRIEF_FIVE_LEVELS, R"("loyaltyLevel": 3, "points": 450, "currentStep": 0, "pointsToNextStep": 20)"));
    EXPECT_FLOAT_EQ(WidthRatio("CurrentProgressBar"), 0.5f);
    EXPECT_FLOAT_EQ(MarginLeft("CurrentPointsProgressIndicator"), 0.5f);
    EXPECT_EQ(PopupText(Child("TextCurrentLevelPoints")), "300 XP");
    EXPECT_EQ(PopupText(Child("TextNextLevelPoints")), "600 XP");
    EXPECT_TRUE(Child("TextNextLevelPoints")->GetVisible());
    EXPECT_EQ(PopupText(Child("TextCurrentPointsValue")), "450 XP");
    EXPECT_EQ(m_spPopup->GetCurrentLevelWidget()->GetLevel(), 3);
    EXPECT_EQ(m_spPopup->GetNextLevelWidget()->GetLevel(), 4);
    EXPECT_TRUE(m_spPopup->GetNextLevelWidget()->GetVisible());
    // The older scheme counts towards the next step prize, so the 20 comes from pointsToNextStep.
    // With no step completed, the prizes listed are those of the first step, one on each line.
    EXPECT_EQ(PopupText(Child("TextPointsToNextLevelInfo")), "20 to the prize") << "older scheme";
    EXPECT_EQ(PopupText(Child("TextPointsToNextLevelInfoPrizes")), "Ticket A\nSpins B");
    EXPECT_TRUE(Child("ContainerMonetary")->GetVisible());
    EXPECT_FALSE(Child("ContainerNonMonetary")->GetVisible());
}

// One popup goes through four records in turn, so each update must also undo what the previous one
// hid or showed.
TEST_F(LoyaltyBriefInfoPopupTest, TheLastLevelHidesWhatComesNext)
{
    ASSERT_TRUE(Make(MONETARY, true));
    Open(Levels(BRIEF_FIVE_LEVELS, R"("loyaltyLevel": 4, "points": 700, "pointsToNextLevel": 299.5)"));
    // Level 5 has no label, so its key appears in the brackets.
    EXPECT_EQ(PopupText(Child("TextPointsToNextLevelInfo")), "300 to level 5 (loyalty2026.text.nameLevel5)")
        << "rounded up, the name of the next level";
    EXPECT_TRUE(Child("TextPointsToNextLevelInfo")->GetVisible());
    // Level 5 is the end of the list, so there is no following level to show. Its range is 1000 to
    // 2000, and 2500 points are held at a full bar instead of 1.5.
    m_env.Loyalty().Update(Json(Levels(BRIEF_FIVE_LEVELS, R"("loyaltyLevel": 5, "points": 2500)").c_str()));
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_FALSE(Child("TextNextLevelPoints")->GetVisible());
    EXPECT_FALSE(m_spPopup->GetNextLevelWidget()->GetVisible());
    EXPECT_FALSE(Child("TextPointsToNextLevelInfo")->GetVisible()) << "newer scheme at the last level";
    EXPECT_FLOAT_EQ(WidthRatio("CurrentProgressBar"), 1.0f) << "above the target";
    m_env.Loyalty().Update(Json(Levels(BRIEF_FIVE_LEVELS, R"("loyaltyLevel": 3, "loyaltyLevelRetained": 4,
        "points": 450)").c_str()));
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_FALSE(Child("TextPointsToNextLevelInfo")->GetVisible()) << "a higher level is retained";
    // The table keeps a retained level that an answer leaves out, and announces only changed values.
    m_env.Loyalty().Update(Json(Levels(BRIEF_FIVE_LEVELS, R"("loyaltyLevel": 3, "loyaltyLevelRetained": 3, "points": 451,
        "pointsToNextLevel": 150)").c_str()));
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_EQ(PopupText(Child("TextPointsToNextLevelInfo")), "150 to level 4 (Gold)");
}

// With four steps, marker i stands at (i + 1) / 4 of the bar. The fourth would fall on the bar's
// end and stays hidden, which is why only three completed flags and margins are listed.
TEST_F(LoyaltyBriefInfoPopupTest, StepPrizeMarkers)
{
    struct SCase {
        const char* pszWhat;
        const char* pszStep;
        bool bVisible[4];
        // Marker i is completed when i is below the current step: step 2 completes markers 0 and
        // 1, -3 completes none and 9 completes all three.
        bool bCompleted[3];
        float fMargins[3];
    } const cases[] = {
        {"step 2 of 4", "2", {true, true, true, false}, {true, true, false}, {0.25f, 0.5f, 0.75f}},
        {"a negative step counts as 0", "-3", {true, true, true, false}, {false, false, false}, {0.25f, 0.5f, 0.75f}},
        {"a step beyond the list", "9", {true, true, true, false}, {true, true, true}, {0.25f, 0.5f, 0.75f}},
    };
    ASSERT_TRUE(Make());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // The temporary strings live until the end of this whole statement, so the pointers taken
        // from them stay valid during the update.
        m_env.Loyalty().Update(Json(Levels(BRIEF_FIVE_LEVELS, (std::string(R"("loyaltyLevel": 3, "points": 450, )") +
                                                          R"("currentStep": )" + c.pszStep).c_str()).c_str()));
        ASSERT_TRUE(m_harness.Pump());
        // Only the first case opens the popup; the later ones update it while it is open.
        if (!m_spPopup->GetVisible()) {
            ASSERT_TRUE(m_spPopup->Show(true));
        }
        EXPECT_TRUE(Child("ContainerStepPrizes")->GetVisible());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Child("ContainerStepPrize" + std::to_string(i))->GetVisible(), c.bVisible[i]) << i;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Child("StepPrizeCompleted" + std::to_string(i))->GetVisible(), c.bCompleted[i]) << i;
            EXPECT_FLOAT_EQ(MarginLeft("ContainerStepPrize" + std::to_string(i)), c.fMargins[i]) << i;
        }
    }
    // A level without step prizes: every marker hidden, none placed at index -1.
    m_env.Loyalty().Update(Json(Levels(BRIEF_FIVE_LEVELS, R"("loyaltyLevel": 2, "points": 150, "currentStep": 1)").c_str()));
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_FALSE(Child("ContainerStepPrizes")->GetVisible());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Child("ContainerStepPrize" + std::to_string(i))->GetVisible()) << i;
    // The prizes text must be emptied as well, or the previous level's prizes would stay on
    // screen.
    EXPECT_EQ(PopupText(Child("TextPointsToNextLevelInfoPrizes")), "");
}

// The record has step prizes and a current step, so the markers are hidden because of the market
// and not for lack of data.
TEST_F(LoyaltyBriefInfoPopupTest, ANonMonetaryMarketShowsTheReducedLayout)
{
    ASSERT_TRUE(Make(NON_MONETARY));
    EXPECT_FALSE(m_spPopup->IsMonetaryMarket());
    Open(Levels(BRIEF_FIVE_LEVELS, R"("loyaltyLevel": 3, "points": 450, "currentStep": 2, "pointsToNextLevel": 150.7)"));
    EXPECT_FALSE(Child("ContainerMonetary")->GetVisible());
    EXPECT_TRUE(Child("ContainerNonMonetary")->GetVisible());
    EXPECT_FALSE(Child("ContainerStepPrizes")->GetVisible());
    EXPECT_FALSE(Child("TextPointsToNextLevelInfoPrizes")->GetVisible());
    // The fraction is dropped here, 150.7 giving 150, whereas the newer scheme in the last-level
    // test rounds 299.5 up to 300.
    EXPECT_EQ(PopupText(Child("TextPointsToNextLevelInfo")), "150 to the next level") << "truncated";
}

// The progress must stay within 0 and 1 whatever the record says. Level 3 with 10 points would be
// (10 - 300) / 300, below zero, and gives 0; a level outside the list gives 0 too.
TEST_F(LoyaltyBriefInfoPopupTest, InconsistentRecordsGiveBoundedProgress)
{
    struct SCase {
        const char* pszWhat;
        // Held as a string, not a pointer, because Levels returns a temporary that ends with the
        // initialiser.
        std::string strData;
        // Equal thresholds would divide by zero and count as full. Decreasing ones do too: 200
        // points between 300 and 100 would otherwise compute as a plausible but wrong 0.5. The
        // huge multiplier must leave the bar at its ordinary 0.5.
        float fProgress;
    } const cases[] = {
        {"level 0", Levels(BRIEF_FIVE_LEVELS, R"("loyaltyLevel": 0, "points": 450)"), 0.0f},
        {"a negative level", Levels(BRIEF_FIVE_LEVELS, R"("loyaltyLevel": -4, "points": 450)"), 0.0f},
        {"a level beyond the list", Levels(BRIEF_FIVE_LEVELS, R"("loyaltyLevel": 9, "points": 450)"), 0.0f},
        {"equal thresholds", Levels(R"([{"levelUpPoints": 300}, {"levelUpPoints": 300}])",
                                    R"("loyaltyLevel": 2, "points": 300)"), 1.0f},
        {"decreasing thresholds", Levels(R"([{"levelUpPoints": 300}, {"levelUpPoints": 100}])",
                                         R"("loyaltyLevel": 2, "points": 200)"), 1.0f},
        {"points below the start", Levels(BRIEF_FIVE_LEVELS, R"("loyaltyLevel": 3, "points": 10)"), 0.0f},
        {"a huge multiplier", Levels(BRIEF_FIVE_LEVELS, R"("loyaltyLevel": 3, "points": 450, "pointsValueMultiplier": 1e30)"),
         0.5f},
    };
    ASSERT_TRUE(Make());
    ASSERT_TRUE(m_spPopup->Show(true));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Straight into the view: the table keeps values it cannot take and announces only changes.
        m_spPopup->ShowLoyaltyData(Json(c.strData.c_str()));
        EXPECT_FLOAT_EQ(WidthRatio("CurrentProgressBar"), c.fProgress);
        EXPECT_FLOAT_EQ(MarginLeft("CurrentPointsProgressIndicator"), c.fProgress);
        EXPECT_NE(PopupText(Child("TextCurrentPointsValue")), "") << "the points text is always shown";
    }
}

// The text is centred on the bar's end unless that would push it out of the area. With a half
// width h of 0.05, the margins would be 0.25 - 0.05 = 0.2 for 450 points, 0 for 300 (centring
// gives -0.05) and 0.5 - 0.1 = 0.4 for 600.
TEST_F(LoyaltyBriefInfoPopupTest, ThePointsValueFollowsTheBar)
{
    // The move area is 0.5 of the stage's width; h is half the field's measured width over it, x the progress in
    // the area. Each case names the branch of the placement it meets.
    enum EBranch { CENTRED, AT_THE_START, AT_THE_END };
    struct SCase {
        const char* pszPoints;
        float fX;
        EBranch eBranch;
    } const cases[] = {{"450", 0.25f, CENTRED}, {"300", 0.0f, AT_THE_START}, {"600", 0.5f, AT_THE_END}};
    ASSERT_TRUE(Make());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszPoints);
        Open(Levels(BRIEF_FIVE_LEVELS, (std::string(R"("loyaltyLevel": 3, "points": )") + c.pszPoints).c_str()));
        auto spField = Child("TextCurrentPointsValue");
        // The plain width stands in when the field has no measured width.
        const int nWidth = spField->GetMeasuredWidth() > 0 ? spField->GetMeasuredWidth() : spField->GetWidth();
        const float fHalf = static_cast<float>(nWidth) / 2.0f / static_cast<float>(m_harness.Stage()->GetWidth());
        // Both bounds keep the cases apart. With a zero width all three branches would give the
        // centred value; from 0.25 on, the 450 case would reach the start of the area and no
        // longer be centred.
        ASSERT_GT(fHalf, 0.0f) << spField->GetWidth() << " stage " << m_harness.Stage()->GetWidth();
        ASSERT_LT(fHalf, 0.25f);
        const float fExpected = c.eBranch == CENTRED ? c.fX - fHalf : c.eBranch == AT_THE_START ? 0.0f : 0.5f - 2 * fHalf;
        EXPECT_NEAR(MarginLeft("TextCurrentPointsValue"), fExpected, 1e-5);
    }
}

// Progress counts within the next step alone: the wagers of the steps before it are taken off
// first. For steps of 100 and 200 with 180 wagered, the second step stands at (180 - 100) / 200 =
// 0.4.
TEST_F(LoyaltyBriefInfoPopupTest, PlaythroughBonusAndBonusPoints)
{
    ASSERT_TRUE(Make());
    Open(Levels(BRIEF_FIVE_LEVELS, R"("loyaltyLevel": 3, "points": 450)"));
    EXPECT_FALSE(Child("ContainerActivePlaythoughBonus")->GetVisible()) << "no bonus";
    EXPECT_TRUE(Child("TextNoActivePlaythoughBonus")->GetVisible());
    // An expiry ahead of the current time keeps the bonus from counting as expired during the
    // test.
    const long long llExpires = ktvpokerlib::CDateTimeUtil::GetTimestamp() + 3600;
    struct SCase {
        const char* pszWhat;
        const char* pszSteps;
        // An index into the steps from 0. Beyond the list, the bar is full once the sum is wagered
        // (300 of 100 + 200) and hidden when it is not (200 of 300).
        int nNext;
        long long llWagered;
        bool bProgressShown;
        // Compared only when the bar is shown; hidden cases just carry 0.
        float fRatio;
    } const cases[] = {
        {"the second step with 180 wagered", "[[100,5],[200,10]]", 1, 180, true, 0.4f},
        {"the first step", "[[100,5],[200,10]]", 0, 50, true, 0.5f},
        {"negative wagered", "[[100,5],[200,10]]", 1, -50, true, 0.0f},
        {"a wager of 0", "[[100,5],[0,10]]", 1, 180, false, 0.0f},
        {"the next step beyond, all wagered", "[[100,5],[200,10]]", 5, 300, true, 1.0f},
        {"the next step beyond, not all wagered", "[[100,5],[200,10]]", 5, 200, false, 0.0f},
        {"no steps", "[]", 0, 0, false, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // The entry is an array read by position, so the order of its values matters: steps,
        // expiry, next step and wagered amount follow the quoted text.
        const std::string strEntry = "[1,2,\"B1\"," + std::string(c.pszSteps) + "," + std::to_string(llExpires) +
                                     "," + std::to_string(c.nNext) + "," + std::to_string(c.llWagered) +
                                     ",\"active\",8,9,10,11]";
        m_env.m_db.m_bonuses.Update(Json(("{\"bonuses\":[" + strEntry + "]}").c_str()), true);
        // The table is filled before the message is posted, because the popup reads it while
        // handling the message.
        m_harness.Post("", CKtvPokerLoyaltyBriefInfoPopup::ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED);
        ASSERT_TRUE(m_harness.Pump());
        // The bonus container stays visible in every case, even without steps; only the progress
        // bar inside it comes and goes.
        EXPECT_TRUE(Child("ContainerActivePlaythoughBonus")->GetVisible());
        EXPECT_FALSE(Child("TextNoActivePlaythoughBonus")->GetVisible());
        EXPECT_EQ(Child("PlaythoughBonusProgress")->GetVisible(), c.bProgressShown);
        if (c.bProgressShown) {
            EXPECT_FLOAT_EQ(WidthRatio("PlaythoughBonusProgress"), c.fRatio);
        }
    }
    m_env.m_db.m_balance.UpdateBonusPoints(Json(R"({"balance": 12345})"));
    m_harness.Post("", CKtvPokerLoyaltyBriefInfoPopup::ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED);
    ASSERT_TRUE(m_harness.Pump());
    // Looks only for the leading digits, so the check does not depend on how the number's
    // thousands are separated.
    EXPECT_NE(PopupText(Child("TextBonusPoints")).find("12"), std::string::npos) << PopupText(Child("TextBonusPoints"));
}

// The click message is posted straight to the button's id, without a pointer position. Both
// buttons can therefore be tried in the monetary layout, although that layout hides the Game Lab
// container.
TEST_F(LoyaltyBriefInfoPopupTest, ButtonsCloseAndBroadcast)
{
    struct SCase {
        const char* pszButton;
        int nBroadcast;
    } const cases[] = {
        {"ButtonOpenGameLab", CKtvPokerLoyaltyBriefInfoPopup::ZRM_KTVPOKERLIB_OPEN_GAME_LAB},
        {"ButtonOpenLoyalty", CKtvPokerLoyaltyBriefInfoPopup::ZRM_KTVPOKERLIB_LOBBY_SHOW_STAGES_1},
    };
    ASSERT_TRUE(Make());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszButton);
        ktvpokertest::CBroadcastWitness witness;
        // Each button closes the popup, so every round has to open it again.
        ASSERT_TRUE(m_spPopup->Show(true));
        EXPECT_TRUE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(Child(c.pszButton).get()));
        m_harness.Post(POPUP_ID + std::string(c.pszButton), libzarn::ZRM_LCLICK_END);
        ASSERT_TRUE(m_harness.Pump());
        EXPECT_FALSE(m_spPopup->GetVisible());
        bool bSeen = false;
        // Other broadcasts may be collected as well, so the expected one is searched for instead
        // of being compared with the first.
        for (const auto& message : witness.Collect())
            bSeen = bSeen || message.id == c.nBroadcast;
        EXPECT_TRUE(bSeen);
    }
    // The popup object and its two buttons count as inside for the one-touch layer, but not every
    // child does: the bonus points text is refused.
    EXPECT_TRUE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(m_harness.Find(POPUP_ID).get()));
    EXPECT_FALSE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(Child("TextBonusPoints").get()));
    ASSERT_TRUE(m_spPopup->Show(true));
    // The layer's own close call must hide the popup just as the buttons do.
    m_spPopup->CloseItemByOneTouchLayer();
    EXPECT_FALSE(m_spPopup->GetVisible());
}

} // namespace
