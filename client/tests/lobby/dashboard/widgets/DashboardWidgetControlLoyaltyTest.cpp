// The loyalty and Game Lab tiles over their providers, the real loyalty table and the real level badges: badge
// room, progress width and indicator, points texts and their centring, the next prize, the step-prize markers and
// the badges' levels; the Game Lab's level texts and bar.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlGameLab.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlLoyalty.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderGameLab.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderLoyalty.h"
#include "client/tests/lobby/dashboard/widgets/support/CDashboardWidgetSuite.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/images/CProgressBar.h"
#include "framework/render/IVideoDriver.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"

using namespace ktvclienttest::dashboard;

namespace {

// Builds one marker whose child ids all derive from the container's id. The children stand in the
// order in which LOYALTY_PATTERNS numbers them: image 0, completed sign 1, background 2, bar 3.
// Changing the order here needs the same change there. The left margin is a percentage, so the
// tile can place the marker as a fraction, such as 0.25 for a prize at 25 %.
std::string StepPrizeMarker(int i)
{
    const std::string strId = "loyStepPrizeContainer" + std::to_string(i);
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "layout_width": 20, "layout_height": 20, "layout_marginLeft": "0%",
        "children": [{"type": "image", "id": ")" + strId + R"(Image", "layout_width": 10, "layout_height": 10},
                     {"type": "framelayout", "id": ")" + strId + R"(Done", "layout_width": 10, "layout_height": 10},
                     {"type": "framelayout", "id": ")" + strId + R"(Back", "layout_width": 10, "layout_height": 10},
                     {"type": "progressbar", "id": ")" + strId + R"(Bar", "layout_width": 10, "layout_height": 10}]})";
}

// Builds the loyalty page with the given number of markers, from 0 up. Each marker brings its own
// leading comma, because the list is appended after the last fixed child.
std::string LoyaltyPage(int nMarkers)
{
    std::string strMarkers;
    for (int i = 0; i < nMarkers; ++i)
        strMarkers += "," + StepPrizeMarker(i);
    // Several start values here are relied on by the tests. The badges are 20 % wide, which
    // becomes the 0.2 right margin while the next badge shows. The points text has its margin in
    // vw, a share of the stage width, and its tag limits its movement to half of that width.
    return R"({"loyLandscape": {"type": "framelayout", "id": "loy", "layout_width": 400, "layout_height": 300, "children": [
        {"type": "framelayout", "id": "loyContainerProgress", "layout_width": 300, "layout_height": 20, "layout_marginRight": "0%",
         "children": [{"type": "framelayout", "id": "loyCurrentProgressBar", "layout_width": "10%", "layout_height": 20}]},
        {"type": "framelayout", "id": "loyContainerCurrentPointsProgressIndicator", "layout_width": 300, "layout_height": 20,
         "layout_marginRight": "0%", "children": [{"type": "framelayout", "id": "loyCurrentPointsProgressIndicator",
         "layout_width": 4, "layout_height": 20, "layout_marginLeft": "0%"}]},
        {"type": "text", "id": "loyTextCurrentLevelPoints", "layout_width": 100, "layout_height": 20, "text": "-"},
        {"type": "text", "id": "loyTextNextLevelPoints", "layout_width": 100, "layout_height": 20, "text": "-"},
        {"type": "text", "id": "loyTextCurrentPointsValue", "layout_height": 20, "text": "-", "layout_marginLeft": "0vw",
         "tag": {"predefinedMoveAreaWidth": 0.5}},
        {"type": "text", "id": "loyTextPointsToNextLevelInfo", "layout_width": 200, "layout_height": 20, "text": "-"},
        {"type": "text", "id": "loyTextPointsToNextLevelInfoPrizes", "layout_width": 200, "layout_height": 40, "text": "-"},
        {"type": "framelayout", "id": "loyWidgetCurrentLevel", "layout_width": "20%", "layout_height": 40, "children": [
            {"type": "text", "id": "loyWidgetCurrentLevelTextLoyaltyLevel", "layout_width": 40, "layout_height": 20, "text": "-"}]},
        {"type": "framelayout", "id": "loyWidgetNextLevel", "layout_width": "20%", "layout_height": 40, "children": [
            {"type": "text", "id": "loyWidgetNextLevelTextLoyaltyLevel", "layout_width": 40, "layout_height": 20, "text": "-"}]})" +
           strMarkers + "]}}";
}

// This has no comma at either end, so the caller must supply the one before it.
constexpr const char* LOYALTY_PATTERNS = R"("stepPrizeItemChildrenPatterns": {"landscape": {"imagePrize": "0",
    "indicatorPrizeCompleted": "1", "progressBackground": "2", "progressBar": "3"}})";

// Level 1 from 0 to 1000 with step prizes at 25, 50, 75 and 100 %; level 2 to 3000 with three steps; level 3 to 6000.
constexpr const char* LOYALTY_LEVELS = R"("rewards": {"loyaltyLevels": [
    {"levelUpPoints": 1000, "pointMultiplier": 1.0, "stepPrizes": [
        [25, [["Ten spins", 1]]], [50, [["A", 2], ["B", 3]]], [75, [["Ticket", 4]]], [100, [["Level up", 1]]]]},
    {"levelUpPoints": 3000, "pointMultiplier": 1.5, "stepPrizes": [[20, [["P", 2]]], [60, [["Q", 3]]], [100, [["R", 1]]]]},
    {"levelUpPoints": 6000, "pointMultiplier": 2.5}]})";

// Drives the loyalty tile from a routed answer through the real table and the provider to the
// page. The Game Lab tests reuse this fixture under an alias, so a change to the set-up or to the
// level table affects both groups.
class DashboardWidgetControlLoyaltyTest : public CDashboardWidgetSuite {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the lines after it already use the tables and
        // the localizer.
        CDashboardWidgetSuite::SetUp();
        Table<ktvpokerlib::IKtvPokerTokenData>()->SetTokenData(
            ktvpokertest::Json(R"({"status": "ok", "tokendata": {"loyalty": "newloyalty"}})"));
        libzarn::CLangLocalizer* pLocalizer =
            libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        // The expected texts depend on these entries: "XP" ends each points text, "{0} to the
        // prize" becomes "150 to the prize", and "Lvl {0}" becomes "Lvl 2". A failed load is fatal
        // here, and gtest then skips the test body.
        ASSERT_TRUE(pLocalizer && pLocalizer->LoadBuffer(R"({"newLoyalty": {"text": {"experiencePointsAbbrev": "XP"}},
            "newLoyaltyInfoPopup": {"text": {"pointsToPrize": "{0} to the prize"}},
            "common": {"text": {"levelAbrrevWithNumber": "Lvl {0}"}}})",
                                                         "en_TEST", true));
    }
    // Takes the bare members of the payload without braces. The text must not be empty, because a
    // comma and the shared level table follow it.
    void Answer(const std::string& strMembers)
    {
        Route((R"({"tags":["getnewloyalty","ok"],"payLoad":{)" + strMembers + "," + LOYALTY_LEVELS + "}}").c_str());
    }
    // The tile over a started provider fed with the answer, shown.
    CDashboardWidgetControlLoyalty* Loyalty(const std::string& strMembers, int nMarkers = 4)
    {
        // The answer is routed before the provider exists, and the provider is updated before the
        // tile is created, so the first Show already works on the wanted level and points.
        Answer(strMembers);
        auto* pProvider = Provide<CDashboardWidgetProviderLoyalty>(
            std::string(R"({"widgetType": 15, "tileArea": 1, "widgetControlData": {"pageContainerDefPrefix": "loy", )") +
            LOYALTY_PATTERNS + "}}");
        if (!pProvider)
            return nullptr;
        pProvider->UpdateData();
        auto* pControl = Create<CDashboardWidgetControlLoyalty>(LoyaltyPage(nMarkers));
        if (pControl)
            pControl->Show(true);
        return pControl;
    }
    // Feeds a new answer and tells the tile its provider reported.
    void Update(const std::string& strMembers)
    {
        Answer(strMembers);
        // The cast is unchecked, so this helper fits only tests whose provider is the loyalty one,
        // as Loyalty() makes it.
        static_cast<CDashboardWidgetProviderLoyalty*>(m_upProvider.get())->UpdateData();
        CKtvVariant report;
        report.AddToMap("id", 1);
        Message(::dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED, report);
    }
    // Returns a copy, so it must be called again after an update to see new values, and writing to
    // it changes nothing on the page. The id must exist, as the pointers are not checked.
    libzarn::CLayoutParams Params(const std::string& strId) const { return *Object(strId)->GetLayoutParams(); }
    // Expected texts go through the suite's own formatter, so the tests do not fix how digits are
    // grouped or shortened.
    std::string Credits(int64_t llAmount, libzarn::ELIBZARNELOFORMATAMOUNT eKind) const
    {
        return std::string(m_spFormatter->FormatCredits(llAmount, eKind).c_str()) + " XP";
    }
};

TEST_F(DashboardWidgetControlLoyaltyTest, AtTheTopLevelTheNextLevelPartsHideAndTheBadgeLeavesNoRoom)
{
    // Level 3 starts at level 2's threshold of 3000 and ends at 6000, so 4500 points give (4500 -
    // 3000) / (6000 - 3000) = 0.5. Both the bar's width and the indicator's left margin must show
    // that ratio.
    auto* pControl = Loyalty(R"("loyaltyLevel": 3, "points": 4500, "pointMultiplier": 2.5)");
    ASSERT_TRUE(pControl);
    EXPECT_FALSE(Visible("loyTextNextLevelPoints"));
    EXPECT_EQ(Text("loyTextCurrentLevelPoints"), Credits(3000, libzarn::FORMAT_AMOUNT_CREDITS_COMPACT));
    EXPECT_EQ(Text("loyTextCurrentPointsValue"), Credits(4500, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED));
    // With the next level's badge hidden, the right margin is 0 instead of the badge's 0.2, and
    // the progress may use the full width.
    EXPECT_FLOAT_EQ(Params("loyContainerProgress").m_fMarginValueRight, 0.0f);
    EXPECT_FLOAT_EQ(Params("loyContainerCurrentPointsProgressIndicator").m_fMarginValueRight, 0.0f);
    EXPECT_FLOAT_EQ(Params("loyCurrentProgressBar").m_fWidthFraction, 0.5f) << "towards level 3's own threshold";
    EXPECT_FLOAT_EQ(Params("loyCurrentPointsProgressIndicator").m_fMarginValueLeft, 0.5f);
    ASSERT_TRUE(pControl->GetCurrentLevelBadge() && pControl->GetNextLevelBadge());
    EXPECT_EQ(pControl->GetCurrentLevelBadge()->GetLevel(), 3);
    // Badges keep the multiplier in tenths as a whole number, so 2.5 becomes 25.
    EXPECT_EQ(pControl->GetCurrentLevelBadge()->GetMultiplierTenths(), 25);
    EXPECT_TRUE(pControl->GetCurrentLevelBadge()->GetVisible());
    EXPECT_FALSE(pControl->GetNextLevelBadge()->GetVisible());
    EXPECT_FALSE(Visible("loyStepPrizeContainer0")) << "the top level has no step prizes";
}

TEST_F(DashboardWidgetControlLoyaltyTest, MarkersTheNextPrizeAndTheBadgeRoomOfALowerLevel)
{
    // The current step counts from 0, so step 1 is the 50 % step with the prizes A and B. The 150
    // points come straight from the answer: the steps lie at 500 and 750 points, which would give
    // 0 or 250 if the tile worked it out.
    auto* pControl = Loyalty(R"("loyaltyLevel": 1, "points": 500, "currentStep": 1, "pointsToNextStep": 150)");
    ASSERT_TRUE(pControl);
    EXPECT_TRUE(Visible("loyTextNextLevelPoints"));
    EXPECT_EQ(Text("loyTextNextLevelPoints"), Credits(1000, libzarn::FORMAT_AMOUNT_CREDITS_COMPACT));
    EXPECT_FLOAT_EQ(Params("loyContainerProgress").m_fMarginValueRight, 0.2f) << "the badge's relative width";
    EXPECT_FLOAT_EQ(Params("loyContainerCurrentPointsProgressIndicator").m_fMarginValueRight, 0.2f);
    EXPECT_EQ(Text("loyTextPointsToNextLevelInfo"), "150 to the prize");
    EXPECT_EQ(Text("loyTextPointsToNextLevelInfoPrizes"), "A\nB");
    EXPECT_TRUE(Visible("loyTextPointsToNextLevelInfoPrizes"));
    ASSERT_TRUE(pControl->GetNextLevelBadge());
    EXPECT_EQ(pControl->GetNextLevelBadge()->GetLevel(), 2);
    // The next badge takes its multiplier from level 2's entry in the table, 1.5, as the answer
    // names none.
    EXPECT_EQ(pControl->GetNextLevelBadge()->GetMultiplierTenths(), 15);
    EXPECT_TRUE(pControl->GetNextLevelBadge()->GetVisible());

    // The prize at 500 points equals the player's points: not completed; one point more completes it.
    const struct {
        const char* pszId;
        float fMargin;
        bool bDone;
    } markers[] = {{"loyStepPrizeContainer0", 0.25f, true},
                   {"loyStepPrizeContainer1", 0.5f, false},
                   {"loyStepPrizeContainer2", 0.75f, false}};
    // The margin is the step's percentage as a fraction. Level 1 runs from 0 to 1000, so the
    // markers stand for 250, 500 and 750 points, and with 500 points only the first is passed.
    for (const auto& marker : markers) {
        EXPECT_TRUE(Visible(marker.pszId)) << marker.pszId;
        EXPECT_FLOAT_EQ(Params(marker.pszId).m_fMarginValueLeft, marker.fMargin) << marker.pszId;
        EXPECT_EQ(Visible(std::string(marker.pszId) + "Done"), marker.bDone) << marker.pszId;
        auto spBar = std::dynamic_pointer_cast<libzarn::CProgressBar>(Object(std::string(marker.pszId) + "Bar"));
        ASSERT_TRUE(spBar);
        // A marker's bar is either full or empty here; it shows no partial way to the prize.
        EXPECT_FLOAT_EQ(spBar->GetProgressRatio(), marker.bDone ? 1.0f : 0.0f) << marker.pszId;
    }
    EXPECT_FALSE(Visible("loyStepPrizeContainer3")) << "the 100 % step has no marker";

    // The prize at 500 needs more than 500 points, so 501 completes it. The current step is now 2,
    // which brings up the prize of the 75 % step.
    Update(R"("loyaltyLevel": 1, "points": 501, "currentStep": 2)");
    EXPECT_TRUE(Visible("loyStepPrizeContainer1Done"));
    EXPECT_EQ(Text("loyTextPointsToNextLevelInfoPrizes"), "Ticket");

    // Level 2 has three steps, so index 5 lies past the end and both prize texts must hide. Marker
    // 2 was visible at level 1, so the update has to hide it actively and not just skip it.
    Update(R"("loyaltyLevel": 2, "points": 1400, "currentStep": 5)");
    EXPECT_TRUE(Visible("loyStepPrizeContainer0") && Visible("loyStepPrizeContainer1"));
    EXPECT_FALSE(Visible("loyStepPrizeContainer2") || Visible("loyStepPrizeContainer3")) << "two prizes, four markers";
    EXPECT_FALSE(Visible("loyTextPointsToNextLevelInfo")) << "no prize at the current step";
    EXPECT_FALSE(Visible("loyTextPointsToNextLevelInfoPrizes"));
}

TEST_F(DashboardWidgetControlLoyaltyTest, PointsBelowTheLevelStartGiveANegativeWidthThatLaysOutWithoutFill)
{
    // Level 2 runs from 1000 to 3000, so 2000 points give 0.5, and half of the container's 300
    // makes the 150 expected below.
    ASSERT_TRUE(Loyalty(R"("loyaltyLevel": 2, "points": 2000)"));
    libzarn::CStage* pStage = m_upHarness->Stage();
    // The harness's tile area fills its host, as the dashboard's tile areas do.
    libzarn::CLayoutParams* pTile = Object("tile")->GetLayoutParams();
    pTile->m_nWidth = libzarn::CLayoutParams::MATCH_PARENT;
    pTile->m_nHeight = libzarn::CLayoutParams::MATCH_PARENT;
    // An update only changes the layout parameters; GetWidth follows after the next measure and
    // layout. That is why this runs again after the points change, under the stage lock and with
    // the same 400 by 300 in both passes.
    auto layout = [pStage] {
        pStage->Lock();
        using libzarn::CMeasureConstraint;
        pStage->Measure(CMeasureConstraint::Make(400, CMeasureConstraint::EXACTLY),
                        CMeasureConstraint::Make(300, CMeasureConstraint::EXACTLY));
        pStage->Layout(0, 0, 400, 300);
        pStage->Unlock();
    };
    layout();
    EXPECT_EQ(Object("loyCurrentProgressBar")->GetWidth(), 150) << "half of the progress container";
    // Here (500 - 1000) / 2000 = -0.25. The tile writes the negative fraction as it is, and the
    // layout turns it into a width of 0.
    Update(R"("loyaltyLevel": 2, "points": 500)");
    EXPECT_FLOAT_EQ(Params("loyCurrentProgressBar").m_fWidthFraction, -0.25f) << "not clamped at 0";
    layout();
    EXPECT_EQ(Object("loyCurrentProgressBar")->GetWidth(), 0);
}

TEST_F(DashboardWidgetControlLoyaltyTest, APrizesIconNamesTheTextureOfItsNumberLessOneAndIconZeroNone)
{
    libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
    libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
    ASSERT_TRUE(pAssets && pDriver);
    std::vector<unsigned char> pixels(4 * 4 * 4, 0xFF);
    // The name ends in the icon number less one, so this is the texture of icon 1. It has to be
    // registered before the tile is built and looks for it.
    const char* pszTexture = "newloyalty/loyaltyIconPrize0";
    ASSERT_TRUE(pAssets->AddTexture(
        pszTexture, pDriver->AddTexture(pixels.data(), 4, 4, libzarn::ECF_A8R8G8B8, false, false, false, false),
        "dashboardLoyaltyTest"));
    // Level 2's custom steps: a prize of icon 1, one of icon 0 (no texture of its own), and the last step.
    Route(R"({"tags":["getnewloyalty","ok"],"payLoad":{"loyaltyLevel":1,"points":10,"rewards":{"loyaltyLevels":[
        {"levelUpPoints":100,"stepPrizes":[[20,[["One",1]]],[40,[["Zero",0]]],[100,[["Last",2]]]]}]}}})");
    // The provider and the tile are made by hand, because Loyalty() would route the shared level
    // table over the answer above.
    auto* pProvider = Provide<CDashboardWidgetProviderLoyalty>(
        std::string(R"({"widgetType": 15, "tileArea": 1, "widgetControlData": {"pageContainerDefPrefix": "loy", )") +
        LOYALTY_PATTERNS + "}}");
    ASSERT_TRUE(pProvider);
    pProvider->UpdateData();
    auto* pControl = Create<CDashboardWidgetControlLoyalty>(LoyaltyPage(4));
    ASSERT_TRUE(pControl);
    pControl->Show(true);
    // Null stands both for an image without a texture and for an object that is not an image.
    auto image = [this](const char* pszId) {
        auto spImage = std::dynamic_pointer_cast<libzarn::CImage>(Object(pszId));
        return spImage ? spImage->GetTexture() : nullptr;
    };
    EXPECT_TRUE(image("loyStepPrizeContainer0Image")) << "icon 1 names the prefix and 0";
    EXPECT_FALSE(image("loyStepPrizeContainer1Image")) << "icon 0 names no loaded texture";
    // A missing texture does not hide the marker. The third one is hidden because the last step,
    // at 100 %, gets none.
    EXPECT_TRUE(Visible("loyStepPrizeContainer1"));
    EXPECT_FALSE(Visible("loyStepPrizeContainer2"));
    // The tile goes first, so it no longer uses the texture when that is removed. The assets
    // manager is shared by the whole process, and a texture left behind would be seen by later
    // tests.
    m_upControl.reset();
    pAssets->RemoveTexture(pszTexture, true);
}

TEST_F(DashboardWidgetControlLoyaltyTest, ThePointsAreCentredOverTheProgressOnlyOnAStageWithAWidth)
{
    // 1500 points in level 2 give (1500 - 1000) / 2000 = 0.25, the ratio passed to the centring
    // below.
    Answer(R"("loyaltyLevel": 2, "points": 1500)");
    auto* pProvider = Provide<CDashboardWidgetProviderLoyalty>(
        R"({"widgetType": 15, "tileArea": 1, "widgetControlData": {"pageContainerDefPrefix": "loy"}})");
    ASSERT_TRUE(pProvider);
    pProvider->UpdateData();
    for (int nWidth : {1000, 0}) {
        // The stage gets its width from this window, so each round needs its own window, stage and
        // tile. The stage holds a pointer to the window and the tile works on the stage; being
        // declared in this order, they are destroyed in reverse, the tile first.
        ktvtest::CRecordingWindow window(libzarn::TSize<int>(nWidth, 300));
        auto spStage = std::make_shared<libzarn::CStage>(&window);
        spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                              ktvpokertest::CViewHarnessModule::DefinitionValue(
                                  R"({"type": "framelayout", "id": "tile", "width": 400, "height": 300})")),
                          true);
        CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(LoyaltyPage(0));
        CDashboardWidgetControlLoyalty control;
        control.SetWidgetProvider(pProvider);
        ASSERT_TRUE(control.Create(spStage->GetDisplayObjectPtr("tile"), &definitions));
        control.Show(true);
        auto spText = spStage->GetDisplayObjectPtr("loyTextCurrentPointsValue");
        ASSERT_TRUE(spText);
        const float fMargin = spText->GetLayoutParams()->m_fMarginValueLeft;
        if (nWidth == 0) {
            EXPECT_FLOAT_EQ(fMargin, 0.0f) << "a stage without width leaves the margin as it was";
            continue;
        }
        // The text's width depends on the font, so it is measured instead of written down as a
        // number. It is halved as an integer and then divided by the stage width, to give the same
        // unit as the margin.
        const float fHalf = static_cast<float>(spText->GetMeasuredWidth() / 2) / static_cast<float>(nWidth);
        EXPECT_FLOAT_EQ(fMargin, CDashboardWidgetControlLoyalty::CentredLeftMargin(0.25f, 0.5f, fHalf))
            << "the quarter of the move area less half the text";
        // Guards the comparison above: a text of 250 pixels or more would be held at 0, and the
        // equality would then say little about the centring.
        EXPECT_GT(fMargin, 0.0f);
    }
}

TEST(DashboardWidgetControlLoyaltyCentring, TheTextStaysInsideTheMoveArea)
{
    // The margin is ratio * area - half, held between 0 and area - 2 * half. Row one gives 0.25 -
    // 0.05 = 0.2; row two gives 0.025 - 0.05, which is raised to 0; row three gives 0.49 - 0.05 =
    // 0.44, which is cut to 0.5 - 0.1 = 0.4.
    const struct {
        float fRatio, fArea, fHalf, fExpected;
    } cases[] = {
        {0.5f, 0.5f, 0.05f, 0.2f},   // centred on 0.25
        {0.05f, 0.5f, 0.05f, 0.0f},  // would start left of the area
        {0.98f, 0.5f, 0.05f, 0.4f},  // would end right of it
        {-0.5f, 0.5f, 0.05f, 0.0f},  // a negative ratio starts at the left
    };
    for (const auto& test : cases)
        EXPECT_FLOAT_EQ(CDashboardWidgetControlLoyalty::CentredLeftMargin(test.fRatio, test.fArea, test.fHalf),
                        test.fExpected)
            << test.fRatio;
}

// The bar's width is a percentage, so the tile can set it as a fraction of its container. The
// dashes reveal whether a text was written at all.
constexpr const char* GAME_LAB_PAGE = R"({"labLandscape": {"type": "framelayout", "id": "lab", "width": 400,
    "height": 300, "children": [
        {"type": "text", "id": "labTextCurrentLoyaltyLevel", "width": 100, "height": 20, "text": "-"},
        {"type": "text", "id": "labTextCurrentProgressLevel", "width": 100, "height": 20, "text": "-"},
        {"type": "text", "id": "labTextNextProgressLevel", "width": 100, "height": 20, "text": "-"},
        {"type": "framelayout", "id": "labProgressContainer", "width": 300, "height": 20, "children": [
            {"type": "framelayout", "id": "labProgressToNextLevel", "layout_width": "0%", "height": 20}]}]}})";

using DashboardWidgetControlGameLabTest = DashboardWidgetControlLoyaltyTest;

TEST_F(DashboardWidgetControlGameLabTest, LevelTextsAndTheBarFollowTheLoyaltyData)
{
    // The widths are (1800 - 1000) / 2000 = 0.4 and (3600 - 3000) / 3000 = 0.2. Level 3 is the
    // last, so its next-level text is hidden and keeps its dash. Level 0 has no entry in the
    // table: no text is written and the bar stays at 0 despite the 3600 points.
    const struct {
        const char* pszMembers;
        bool bTexts;
        const char* pszCurrent;
        bool bNext;
        const char* pszNext;
        float fWidth;
    } cases[] = {
        {R"("loyaltyLevel": 2, "points": 1800)", true, "Lvl 2", true, "Lvl 3", 0.4f},
        {R"("loyaltyLevel": 3, "points": 3600)", true, "Lvl 3", false, "-", 0.2f},
        {R"("loyaltyLevel": 0, "points": 3600)", false, "-", false, "-", 0.0f},
    };
    for (const auto& test : cases) {
        Answer(test.pszMembers);
        auto* pProvider = Provide<CDashboardWidgetProviderGameLab>(
            R"({"widgetType": 14, "tileArea": 1, "widgetControlData": {"pageContainerDefPrefix": "lab"}})");
        ASSERT_TRUE(pProvider);
        pProvider->UpdateData();
        auto* pControl = Create<CDashboardWidgetControlGameLab>(GAME_LAB_PAGE);
        ASSERT_TRUE(pControl);
        pControl->Show(true);
        EXPECT_EQ(Visible("labTextCurrentLoyaltyLevel"), test.bTexts) << test.pszMembers;
        EXPECT_EQ(Text("labTextCurrentLoyaltyLevel"), test.pszCurrent) << test.pszMembers;
        EXPECT_EQ(Text("labTextCurrentProgressLevel"), test.pszCurrent) << test.pszMembers;
        EXPECT_EQ(Visible("labTextNextProgressLevel"), test.bNext) << test.pszMembers;
        EXPECT_EQ(Text("labTextNextProgressLevel"), test.pszNext) << test.pszMembers;
        EXPECT_FLOAT_EQ(Params("labProgressToNextLevel").m_fWidthFraction, test.fWidth) << test.pszMembers;
        // Each round builds a new page with the same ids, so the old one has to leave the stage
        // first.
        m_upControl.reset();
        m_upHarness->Stage()->Lock();
        Object("lab")->RemoveFromParent(false);
        m_upHarness->Stage()->Unlock();
    }
}

TEST_F(DashboardWidgetControlGameLabTest, AProviderWithoutTheLoyaltyInterfaceMakesNoTile)
{
    // The base provider itself must be created, so that the two failures below come from the
    // tiles. Both refuse a provider that cannot give them loyalty data, and the caller gets null
    // instead of an empty tile.
    ASSERT_TRUE(Provide<CDashboardWidgetProviderBase>(
        R"({"widgetType": 14, "tileArea": 1, "widgetControlData": {"pageContainerDefPrefix": "lab"}})"));
    EXPECT_FALSE(Create<CDashboardWidgetControlGameLab>(GAME_LAB_PAGE));
    EXPECT_FALSE(Create<CDashboardWidgetControlLoyalty>(LoyaltyPage(0)));
}

} // namespace
