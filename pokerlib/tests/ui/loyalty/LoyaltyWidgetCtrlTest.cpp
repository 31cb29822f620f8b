// The loyalty badge in a harness over the real loyalty table: multiplier texts, progress from the table's record
// (the worked examples, the first level, above the target, levels outside the list, equal thresholds), the retained
// level of the newer scheme with its background, updates on 108726 and the click message.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/window/CWindowStub.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltySuite.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltyTestDatabase.h"
#include "pokerlib/tests/ui/loyalty/support/LoyaltyWidgetLayout.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"

using ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

// Runs the real badge controller against a JSON layout bound by id and checks both the
// controller's getters and the child objects it drives. Make builds the layout and binds the
// widget. Data then arrives through direct setters, tag keys in the layout or records passed to
// the loyalty table's Update. Tests that wait for a message call Pump before they check, because
// messages posted to the harness are handled there. The layout starts hidden, so tests of what is
// shown call Show(true) first.
constexpr const char* WIDGET_ID = "loyaltyTableWidget";

// A missing object and an object without a text interface both give the marker string, so a wrong
// child id fails as a readable text mismatch and not as a null access.
std::string WidgetText(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    // The cast is unchecked, so the interface constant asked for and the type cast to must stay a
    // matching pair.
    auto* pText = spObject ? static_cast<libzarn::ITextField*>(
                                 spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    // The characters are copied into the returned std::string before the return expression ends,
    // so the pointer from c_str() is not kept.
    return pText ? pText->GetText().c_str() : "<no text field>";
}

class LoyaltyWidgetCtrlTest : public ktvpokertest::CLoyaltySuite {
protected:
    void SetUp() override
    {
        CLoyaltySuite::SetUp();
        // The widget takes its level text from this label and puts the level in place of {0}:
        // level 3 reads "Lvl 3". A fixed label keeps the expected texts independent of real
        // translations.
        m_localizer.Labels({{CKtvPokerLoyaltyWidgetCtrl::LEVEL_LANG_ID, "Lvl {0}"}});
    }
    // strTag goes between the braces of the layout's tag object as it stands, so it holds bare
    // key-value pairs such as "showProgress": true, separated by commas. With pDefinitions left
    // null the widget runs in the older scheme; the 2026 variables come in through that pointer.
    bool Make(const std::string& strTag = "", CKtvObject* pDefinitions = nullptr)
    {
        // The order matters: the harness must be up before a layout is built, and the layout must
        // exist before the widget can be bound to an id in it. The first failure stops the chain.
        if (!m_harness.IsUp() || !m_harness.Build(R"({"type": "group", "id": "root", "width": 320, "height": 240,
                "children": [)" + ktvpokertest::LoyaltyWidgetDefinition(WIDGET_ID, 100, 100, strTag) + "]}"))
            return false;
        return m_harness.Bind(m_spWidget, WIDGET_ID, pDefinitions);
    }
    // Child ids are the widget id followed directly by a suffix, as LoyaltyWidgetDefinition writes
    // them: "ProgressBar" looks up "loyaltyTableWidgetProgressBar".
    std::shared_ptr<libzarn::IDisplayObject> Child(const char* pszSuffix)
    {
        return m_harness.Find(std::string(WIDGET_ID) + pszSuffix);
    }
    // Returns -1 when the child is absent or is no circle progress bar. Expected ratios lie
    // between 0 and 1, so that value can never pass a comparison by chance.
    float BarRatio()
    {
        auto spBar = std::dynamic_pointer_cast<ktvpokerlib::CCircleProgressBar>(Child("ProgressBar"));
        return spBar ? spBar->GetProgressRatio() : -1.0f;
    }

    // Declared first so that the database, clock and juggler are registered before the harness and
    // the widget are made. Members are destroyed in reverse order, so the registrations also
    // outlast both of them.
    ktvpokertest::CLoyaltyEnvironment m_env;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    CViewHarnessModule m_harness;
    std::shared_ptr<CKtvPokerLoyaltyWidgetCtrl> m_spWidget = std::make_shared<CKtvPokerLoyaltyWidgetCtrl>();
};

TEST_F(LoyaltyWidgetCtrlTest, CreateNeedsANamedContainerOnAStage)
{
    // This instance is never created successfully, so Show must refuse it. The fixture's own
    // widget then covers the successful path.
    CKtvPokerLoyaltyWidgetCtrl widget;
    EXPECT_FALSE(widget.Create(nullptr, nullptr));
    EXPECT_FALSE(widget.Show(true)) << "not created";
    ASSERT_TRUE(Make());
    EXPECT_FALSE(m_spWidget->GetVisible()) << "the container's own visibility";
    EXPECT_EQ(m_spWidget->GetContainerDisplayObject(), m_harness.Find(WIDGET_ID).get());
}

// The value is held in whole tenths and the text is made from them: 1.25 is 12.5 tenths, kept as
// 12 and shown as "1.2", while 20 tenths drop the decimal and read "2". Negative values, NaN and
// anything under one tenth become 0, which hides the container. Huge values stop at 1000000000
// tenths, which still fits an int.
TEST_F(LoyaltyWidgetCtrlTest, MultiplierTextsAndZeroHiding)
{
    ASSERT_TRUE(Make(R"("showMultiplier": true)"));
    ASSERT_TRUE(m_spWidget->Show(true));
    struct SCase {
        float fValue;
        int nTenths;
        const char* pszText;
        bool bShown;
    } const cases[] = {
        {1.25f, 12, "1.2", true},  {2.0f, 20, "2", true}, {1.5f, 15, "1.5", true}, {-3.0f, 0, nullptr, false},
        {0.05f, 0, nullptr, false}, {NAN, 0, nullptr, false}, {1e30f, 1000000000, nullptr, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.fValue);
        m_spWidget->SetMultiplerValue(c.fValue);
        EXPECT_EQ(m_spWidget->GetMultiplierTenths(), c.nTenths);
        // Cases with a null text check only the tenths and the visibility.
        if (c.pszText) {
            EXPECT_EQ(WidgetText(Child("TextMultiplierValue")), c.pszText);
        }
        EXPECT_EQ(Child("MultiplierContainer")->GetVisible(), c.bShown);
    }
    m_spWidget->SetHideZeroMultiplierVisibility(false);
    EXPECT_TRUE(Child("MultiplierContainer")->GetVisible()) << "zero shown without zero-hiding";
    m_spWidget->SetMultiplierVisibility(false);
    EXPECT_FALSE(Child("MultiplierContainer")->GetVisible());
}

// Progress is the share of the way from the previous level's threshold to the current one's. Level
// 2 at 250 points with thresholds 100 and 300 gives (250 - 100) / (300 - 100) = 0.75; level 1 has
// no previous entry and counts from 0, so 25 of 100 is 0.25.
TEST_F(LoyaltyWidgetCtrlTest, ProgressFromTheLoyaltyTable)
{
    // The multiplier case expects (120 - 50) / (150 - 50) = 0.7, the same as without a multiplier;
    // doubling the points alone would give 240 and a full ring. Equal thresholds leave a span of
    // zero, which must count as full and not be divided by. Unusable levels or points give 0.
    struct SCase {
        const char* pszWhat;
        const char* pszData;
        float fProgress;
    } const cases[] = {
        {"level 2 of 100, 300, 600 at 250 points", R"({"loyaltyLevel": 2, "points": 250,
            "rewards": {"loyaltyLevels": [{"levelUpPoints": 100}, {"levelUpPoints": 300}, {"levelUpPoints": 600}]}})",
         0.75f},
        {"multiplier 2 at 120 points, thresholds 50 and 150", R"({"loyaltyLevel": 2, "points": 120,
            "pointsValueMultiplier": 2.0,
            "rewards": {"loyaltyLevels": [{"levelUpPoints": 50}, {"levelUpPoints": 150}]}})",
         0.7f},
        {"level 1 starts at 0", R"({"loyaltyLevel": 1, "points": 25,
            "rewards": {"loyaltyLevels": [{"levelUpPoints": 100}]}})",
         0.25f},
        {"above the target is full", R"({"loyaltyLevel": 1, "points": 900,
            "rewards": {"loyaltyLevels": [{"levelUpPoints": 100}]}})",
         1.0f},
        {"a level beyond the list", R"({"loyaltyLevel": 7, "points": 900,
            "rewards": {"loyaltyLevels": [{"levelUpPoints": 100}]}})",
         0.0f},
        {"equal thresholds", R"({"loyaltyLevel": 2, "points": 100,
            "rewards": {"loyaltyLevels": [{"levelUpPoints": 100}, {"levelUpPoints": 100}]}})",
         1.0f},
        {"a level without levelUpPoints", R"({"loyaltyLevel": 1, "points": 10, "rewards": {"loyaltyLevels": [{}]}})",
         0.0f},
        {"points not a number", R"({"loyaltyLevel": 1, "points": "lots",
            "rewards": {"loyaltyLevels": [{"levelUpPoints": 100}]}})",
         0.0f},
    };
    ASSERT_TRUE(Make(R"("showProgress": true, "automaticProgressUpdate": true)"));
    ASSERT_TRUE(m_spWidget->Show(true));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // 0.5 is the expected result of none of the cases, so an update that never reached the
        // widget cannot pass on a value left by the case before.
        m_spWidget->SetProgressValue(0.5f);
        m_env.Loyalty().Update(Json(c.pszData));
        ASSERT_TRUE(m_harness.Pump());
        EXPECT_NEAR(m_spWidget->GetProgress(), c.fProgress, 1e-6);
        EXPECT_NEAR(BarRatio(), c.fProgress, 1e-6) << "the bar follows";
    }
    // A record with no level list leaves the old progress alone, unlike a list that lacks the
    // current level, which resets it to 0.
    m_spWidget->SetProgressValue(0.5f);
    m_env.Loyalty().Update(Json(R"({"loyaltyLevel": 2, "points": 250})"));
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_FLOAT_EQ(m_spWidget->GetProgress(), 0.5f) << "a record without levels keeps the progress";
}

TEST_F(LoyaltyWidgetCtrlTest, LevelTextAndTheRetainedLevelOfTheNewerScheme)
{
    // Passing loyalty2026Variables is what switches the widget to the newer scheme. The colour
    // list is indexed by level minus one, so level 3 takes its third and last entry.
    CKtvObject definitions = CViewHarnessModule::Definitions(
        R"({"loyalty2026Variables": {"iconWidgetTexturePrefix": "testLoyaltyBadge",
            "colorsLoyaltyWidget": [4294901760, 4278255360, 4278190335]}})");
    ASSERT_TRUE(Make(R"("automaticLevelUpdate": true, "showMultiplier": true, "setMultiplierValue": 1.5)",
                     &definitions));
    EXPECT_TRUE(m_spWidget->IsLoyalty2026());
    // The retained level counts only while it is the higher one: 2 with 3 retained shows 3, and
    // the later record of 4 with 3 retained shows 4.
    m_env.Loyalty().Update(Json(R"({"loyaltyLevel": 2, "loyaltyLevelRetained": 3, "points": 10})"));
    ASSERT_TRUE(m_harness.Pump());
    ASSERT_TRUE(m_spWidget->Show(true));
    EXPECT_EQ(m_spWidget->GetLevel(), 3) << "the retained level shows instead of a lower one";
    EXPECT_EQ(WidgetText(Child("TextLoyaltyLevel")), "Lvl 3");
    EXPECT_EQ(Child("ImageMultiplier")->GetColor().m_uARGB, 4278190335u) << "the colour of level 3";
    m_env.Loyalty().Update(Json(R"({"loyaltyLevel": 4, "loyaltyLevelRetained": 3, "points": 10})"));
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_EQ(WidgetText(Child("TextLoyaltyLevel")), "Lvl 4") << "108726 updates the level";
    // Replacing the label does not by itself redraw the text; the language message makes the
    // widget build it again, with the level it already holds.
    m_localizer.Labels({{CKtvPokerLoyaltyWidgetCtrl::LEVEL_LANG_ID, "Level {0}"}});
    m_harness.Post("", libzarn::ZRM_LANGUAGE_CHANGED);
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_EQ(WidgetText(Child("TextLoyaltyLevel")), "Level 4");
}

TEST_F(LoyaltyWidgetCtrlTest, TheOlderSchemeShowsTheCurrentLevel)
{
    ASSERT_TRUE(Make(R"("automaticLevelUpdate": true)"));
    // The same levels as in the newer-scheme test, but without definitions, so the retained 3 is
    // ignored. Nothing is pumped before the check, so the level must be right without waiting for
    // a message.
    m_env.Loyalty().Update(Json(R"({"loyaltyLevel": 2, "loyaltyLevelRetained": 3})"));
    ASSERT_TRUE(m_spWidget->Show(true));
    EXPECT_EQ(m_spWidget->GetLevel(), 2);
}

TEST_F(LoyaltyWidgetCtrlTest, AnInactiveProgrammeBlocksShowing)
{
    ASSERT_TRUE(Make());
    // The loyalty type is looked up at each Show, so changing the token on a bound widget is
    // enough: type 1 makes Show return false and leaves the container hidden, type 2 lets it
    // through.
    m_env.m_db.m_token.m_nLoyaltyType = 1;
    EXPECT_FALSE(m_spWidget->Show(true));
    EXPECT_FALSE(m_harness.Find(WIDGET_ID)->GetVisible());
    m_env.m_db.m_token.m_nLoyaltyType = 2;
    EXPECT_TRUE(m_spWidget->Show(true));
    EXPECT_TRUE(m_harness.Find(WIDGET_ID)->GetVisible());
}

TEST_F(LoyaltyWidgetCtrlTest, EnabledTouchableAndDepths)
{
    ASSERT_TRUE(Make(R"("setLoyaltyLevel": 2)"));
    EXPECT_EQ(m_spWidget->GetLevel(), 2) << "from the tag";
    // Disabling does two things that must stay together: the cover appears and the container stops
    // taking touches.
    m_spWidget->SetEnabled(false);
    EXPECT_TRUE(Child("ImageDisabledCover")->GetVisible());
    EXPECT_FALSE(m_harness.Find(WIDGET_ID)->GetTouchable());
    m_spWidget->SetEnabled(true);
    EXPECT_FALSE(Child("ImageDisabledCover")->GetVisible());
    EXPECT_TRUE(m_harness.Find(WIDGET_ID)->GetTouchable());
    m_spWidget->SetPosZ(10);
    // Images and texts in depth-first order: background, bar, level text, multiplier image, its text, cover.
    const char* order[] = {"WidgetBackground", "ProgressBar", "TextLoyaltyLevel", "ImageMultiplier",
                           "TextMultiplierValue", "ImageDisabledCover"};
    // Depths count up from the given value over images and texts only, so the background gets 10
    // and the cover 15. The two groups are passed over and use up no number.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Child(order[i])->GetPosZ(), 10 + i) << order[i];
    EXPECT_EQ(Child("ProgressContainer")->GetPosZ(), 0) << "groups keep their depth";
    m_spWidget->EnableDepthBufferRendering(true);
    for (const char* pszName : order)
        EXPECT_TRUE(Child(pszName)->GetDepthTestEnabled()) << pszName;
    EXPECT_FALSE(Child("MultiplierContainer")->GetDepthTestEnabled());
}

TEST_F(LoyaltyWidgetCtrlTest, AClickPostsTheBriefInfoRequestWithItsParameter)
{
    ASSERT_TRUE(Make());
    for (const char* pszParameter : {R"({"table": "cg000123"})", ""}) {
        SCOPED_TRACE(pszParameter);
        // Clears what the previous pass recorded, so that the count of exactly one below belongs
        // to this pass alone.
        m_harness.ClearPosted();
        m_spWidget->SetClickMessageParameter(*pszParameter ? Json(pszParameter) : CKtvVariant());
        // Posted straight to the widget's id, so the click arrives even though the container is
        // hidden. The widget itself has to ignore it.
        m_harness.Post(WIDGET_ID, libzarn::ZRM_LCLICK_END);
        ASSERT_TRUE(m_harness.Pump());
        EXPECT_TRUE(m_harness.Posted(CKtvPokerLoyaltyWidgetCtrl::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_SHOW).empty())
            << "hidden: nothing";
        ASSERT_TRUE(m_spWidget->Show(true));
        m_harness.Post(WIDGET_ID, libzarn::ZRM_LCLICK_END);
        ASSERT_TRUE(m_harness.Pump());
        const auto posted = m_harness.Posted(CKtvPokerLoyaltyWidgetCtrl::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_SHOW);
        ASSERT_EQ(posted.size(), 1u);
        // The request goes to the stage, not to the widget, so its handler is the owner of the
        // view.
        EXPECT_EQ(posted[0].strTarget, m_harness.Stage()->GetID());
        if (*pszParameter)
            EXPECT_EQ(std::string(posted[0].payload.GetFromMap("table")->AsString().c_str()), "cg000123");
        else
            EXPECT_EQ(posted[0].payload.GetType(), CKtvVariant::Type::NONE);
        // Hides the badge again, since each pass begins by checking that a hidden badge posts
        // nothing.
        ASSERT_TRUE(m_spWidget->Show(false));
    }
}

} // namespace
