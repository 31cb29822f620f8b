// The new-feature balloon on a harness stage with the real configuration and user settings tables: what Create
// refuses (activation, configuration, key formats), the date window, the viewed setting per feature id, clicks,
// and its placement beside the linked object after a real layout pass of the stage.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "client/lobby/bottombar/CTalvekLobbyNewFeatureInfoBalloon.h"
#include "client/tests/lobby/bottombar/support/CLobbyBarTestDatabase.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using ktvpokertest::CViewHarnessModule;

namespace {

using Balloon = CTalvekLobbyNewFeatureInfoBalloon;
// The clock is pinned to this value, so dates just before and after it give the same result on
// every run.
constexpr int64_t NOW = 1800000000;

// The linked object at (200, 100)-(240, 140); the balloon 100 x 50 with its arrow where the case puts it.
std::string Tree(const std::string& strArrow)
{
    // The button's stage position is the sum of the offsets: 150 + 50 = 200 across and 60 + 40 =
    // 100 down. The balloon starts at (3, 4), a position no placement case produces, so an unmoved
    // balloon is easy to tell.
    return R"({"type": "group", "id": "lobby", "width": 320, "height": 240, "children": [
        {"type": "group", "id": "bar", "x": 150, "y": 60, "width": 120, "height": 120, "children": [
            {"type": "quad", "id": "promoButton", "x": 50, "y": 40, "width": 40, "height": 40}]},
        {"type": "group", "id": "balloon", "x": 3, "y": 4, "width": 100, "height": 50, "visible": false,
         "tag": {"configDefId": "balloonConfig"}, "children": [
            {"type": "quad", "width": 100, "height": 50},
            {"type": "quad", "id": "balloonArrow", )" + strArrow + R"(},
            {"type": "text", "id": "balloonTextInfo", "width": 80, "height": 20}]}]})";
}

// Spans y 40 to 50 and so touches the bottom edge of the 50 high balloon; its centre is at x 50.
constexpr const char* BOTTOM_ARROW = R"("x": 40, "y": 40, "width": 20, "height": 10)";

std::string Config(const std::string& strExtra)
{
    // strExtra is inserted right after the last member, so it must start with a comma or be empty.
    // It may repeat a key already given here, such as broadcastMsgIdForClick, and the tests rely
    // on the later value winning.
    return R"({"balloonConfig": {"currentFeatureId": 7, "langIdMsgFormat": "lobby.newFeature.text%d",
        "broadcastMsgIdForClick": 120501, "disableShowNotifyMsgId": 120502,
        "linkedDisplayObject": {"objectId": "promoButton"},
        "arrowPointer": {"desktop": {"landscape": {"childPattern": "1", "offsetToLinkedObject": [0, 0]}}})" +
           strExtra + "}}";
}

class LobbyNewFeatureInfoBalloonTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The device type and the fixed time are static settings that outlast the fixture, so
        // TearDown puts both back for the tests that follow.
        libzarn::CDevice::SetDeviceTypeForTesting(1);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        // Without this value Create refuses the balloon, so it is set for all tests and only the
        // activation cases use other tables.
        m_db.Tables().m_config.AddCustomParameter("showLobbyNewFeatureInfoBalloon", CKtvVariant(true));
        Fresh();
    }
    void TearDown() override
    {
        m_spBalloon.reset();
        m_upHarness.reset();
        ktvpokerlib::CDateTimeUtil::Reset();
        libzarn::CDevice::SetDeviceTypeForTesting(0);
    }
    void Fresh(const std::string& strArrow = BOTTOM_ARROW)
    {
        // The balloon goes before the harness it is bound to. The old harness is reset explicitly,
        // because assigning the new one directly would construct it while the old one still
        // existed.
        m_spBalloon.reset();
        m_upHarness.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(Tree(strArrow)));
    }
    bool Create(const std::string& strExtra = "")
    {
        // Kept in a member because Bind takes its address; each call replaces the definitions of
        // the previous balloon.
        m_definitions = CViewHarnessModule::Definitions(Config(strExtra));
        m_spBalloon = std::make_shared<Balloon>();
        // Hands the result back instead of asserting it, so tests can also expect a refusal.
        return m_upHarness->Bind(m_spBalloon, "balloon", &m_definitions);
    }
    libzarn::IDisplayObject* Obj(const char* pszId) const { return m_upHarness->Find(pszId).get(); }
    bool RootVisible() const
    {
        // Display object state is read under the stage lock, which is released again on return.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return Obj("balloon")->GetVisible();
    }
    // A layout pass of the stage, as a frame runs it.
    void LayOut()
    {
        libzarn::CStage* pStage = m_upHarness->Stage();
        ktvpokerlib::CKtvStageLock lock(pStage);
        // Requested explicitly, so that the Render below includes a layout pass even if nothing
        // has changed.
        pStage->RequestLayout();
        pStage->Render(nullptr, 1.0f);
    }

    // Survives Fresh, so a viewed setting written by one balloon is still there for the next.
    ktvpokertest::CLobbyBarTestDatabase m_db;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<Balloon> m_spBalloon;
};

TEST_F(LobbyNewFeatureInfoBalloonTest, CreateNeedsTheActivationAConfigurationAndOneIntegerInTheKeyFormat)
{
    const struct {
        const char* pszName;
        const char* pszActivation; // JSON of the configuration value, null for none
        std::string strExtra;
        bool bCreated;
    } cases[] = {
        {"activated", "true", "", true},
        {"activation false", "false", "", false},
        {"activation missing", nullptr, "", false},
        {"own activation key", "false", R"(, "appConfigGlobalActivationKey": "otherSwitch")", true},
        {"key format of two integers", "true", R"(, "settingKeyFormatToSaveUse": "viewed%d_%d")", false},
        {"key format without a conversion", "true", R"(, "settingKeyFormatToSaveUse": "viewed")", false},
        {"key format reading a text", "true", R"(, "settingKeyFormatToSaveUse": "viewed%s")", false},
        {"key format with a width", "true", R"(, "settingKeyFormatToSaveUse": "viewed%999999d")", false},
        {"key format with a percent sign", "true", R"(, "settingKeyFormatToSaveUse": "100%%viewed%d")", true},
        {"key format not a text", "true", R"(, "settingKeyFormatToSaveUse": 5)", true},
    };
    // The key format receives the feature id, so it must contain exactly one plain %d. Two
    // conversions, none, %s or a width are refused, while %% is only a literal percent sign and
    // passes. A format that is not a text does not stop creation; the default key is used then.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A separate database for each case, because the one in the fixture already holds a true
        // activation and could not represent a missing one.
        ktvpokertest::CLobbyBarTestDatabase db;
        if (c.pszActivation)
            db.Tables().m_config.AddCustomParameter("showLobbyNewFeatureInfoBalloon",
                                                    ktvpokertest::Json(c.pszActivation));
        // Present in every case, yet it helps only the one whose configuration names it as its
        // activation key.
        db.Tables().m_config.AddCustomParameter("otherSwitch", CKtvVariant(true));
        Fresh();
        EXPECT_EQ(Create(c.strExtra), c.bCreated);
    }
    // The configuration entry, its feature id and the tables are required too.
    m_db.Install();
    Fresh();
    // Feature id 0 counts as no feature, so Create refuses it.
    m_definitions = CViewHarnessModule::Definitions(R"({"balloonConfig": {"currentFeatureId": 0}})");
    EXPECT_FALSE(Balloon().Create(m_upHarness->Find("balloon"), &m_definitions));
    // The balloon's tag asks for balloonConfig, which does not exist in these definitions.
    m_definitions = CViewHarnessModule::Definitions(R"({"otherConfig": {"currentFeatureId": 3}})");
    EXPECT_FALSE(Balloon().Create(m_upHarness->Find("balloon"), &m_definitions));
    // A valid configuration again, so the two refusals below come from the null definitions and
    // the missing settings table alone.
    m_definitions = CViewHarnessModule::Definitions(Config(""));
    EXPECT_FALSE(Balloon().Create(m_upHarness->Find("balloon"), nullptr));
    m_db.Tables().bSettings = false;
    EXPECT_FALSE(Balloon().Create(m_upHarness->Find("balloon"), &m_definitions));
}

TEST_F(LobbyNewFeatureInfoBalloonTest, KeysComeFromTheFormatsAndABadTextFormatSetsNoTextKey)
{
    const struct {
        std::string strExtra;
        const char* pszSettingKey;
        const char* pszTextKey;
    } cases[] = {
        {"", "offeredNewFeatureViewedByPlayer7", "lobby.newFeature.text7"},
        {R"(, "settingKeyFormatToSaveUse": "seen.%d.%%")", "seen.7.%", "lobby.newFeature.text7"},
        {R"(, "langIdMsgFormat": "lobby.text%n")", "offeredNewFeatureViewedByPlayer7", ""},
        {R"(, "langIdMsgFormat": "lobby.text%d%d")", "offeredNewFeatureViewedByPlayer7", ""},
        {R"(, "langIdMsgFormat": 12)", "offeredNewFeatureViewedByPlayer7", ""},
    };
    // With feature 7, "seen.%d.%%" becomes "seen.7.%". A bad text format is treated more mildly
    // than a bad setting format: the balloon is still created and only its text key stays empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strExtra);
        Fresh();
        ASSERT_TRUE(Create(c.strExtra));
        EXPECT_EQ(std::string(m_spBalloon->GetViewedSettingKey().c_str()), c.pszSettingKey);
        EXPECT_EQ(std::string(m_spBalloon->GetTextLangId().c_str()), c.pszTextKey);
    }
}

TEST_F(LobbyNewFeatureInfoBalloonTest, TheDateWindowBoundsShowingAndZeroMeansNoBound)
{
    const struct {
        uint64_t ullStart;
        uint64_t ullFinish;
        bool bShown;
    } cases[] = {
        {0, 0, true},           {NOW - 10, 0, true},   {NOW + 10, 0, false}, {0, NOW + 10, true},
        {0, NOW - 1, false},    {NOW, NOW, true},      {NOW - 20, NOW - 10, false},
        {UINT64_MAX, 0, false}, {0, UINT64_MAX, true},
    };
    // Both bounds are inclusive, so a window from NOW to NOW shows the balloon while a finish of
    // NOW - 1 does not. UINT64_MAX must be handled as a very late date: as a start it blocks
    // showing, and as a finish it must not wrap to a date in the past.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ullStart) + " " + std::to_string(c.ullFinish));
        Fresh();
        ASSERT_TRUE(Create(", \"startDate\": " + std::to_string(c.ullStart) +
                           ", \"finishDate\": " + std::to_string(c.ullFinish)));
        EXPECT_EQ(m_spBalloon->Show(true), c.bShown);
        EXPECT_EQ(RootVisible(), c.bShown);
        // The shown notice is posted rather than delivered at once, so the queue is pumped before
        // it is counted.
        ASSERT_TRUE(m_upHarness->Pump());
        // A refused showing must not announce itself either.
        EXPECT_EQ(m_upHarness->Posted(Balloon::GM_KTVPOKER_NEW_FEATURE_INFO_BALLOON_SHOWN).size(),
                  c.bShown ? 1u : 0u);
    }
}

TEST_F(LobbyNewFeatureInfoBalloonTest, TheViewedMessageHidesItForThisFeatureOnly)
{
    ASSERT_TRUE(Create());
    ASSERT_TRUE(m_spBalloon->Show(true));
    // The message is passed on although the balloon acts on it, so other receivers can still
    // handle it.
    EXPECT_EQ(m_spBalloon->OnMessage(nullptr, 120502, CKtvVariant()), Balloon::MESSAGE_PASSED_ON);
    EXPECT_FALSE(RootVisible());
    CKtvVariant viewed;
    // The setting is written under the key made from the feature id, which is what later balloons
    // look up.
    ASSERT_TRUE(m_db.Tables().m_settings.GetValue("offeredNewFeatureViewedByPlayer7", viewed));
    EXPECT_TRUE(viewed.AsBool());
    // Both notices, shown and hidden, are collected by this one pump.
    ASSERT_TRUE(m_upHarness->Pump());
    ASSERT_EQ(m_upHarness->Posted(Balloon::GM_KTVPOKER_NEW_FEATURE_INFO_BALLOON_SHOWN).size(), 1u);
    // The payload tells receivers which feature the balloon was for.
    EXPECT_EQ(m_upHarness->Posted(Balloon::GM_KTVPOKER_NEW_FEATURE_INFO_BALLOON_SHOWN)[0].payload.AsInt(), 7);
    EXPECT_EQ(m_upHarness->Posted(Balloon::GM_KTVPOKER_NEW_FEATURE_INFO_BALLOON_HIDDEN).size(), 1u);
    // A later session's balloon of the same feature stays hidden; another feature id has its own key.
    Fresh();
    // The viewed setting blocks only the showing; the balloon itself is still created.
    ASSERT_TRUE(Create());
    EXPECT_FALSE(m_spBalloon->Show(true));
    Fresh();
    // No formats are given, so the default key is used with the id 8, and the setting stored for 7
    // does not match it.
    m_definitions = CViewHarnessModule::Definitions(R"({"balloonConfig": {"currentFeatureId": 8}})");
    m_spBalloon = std::make_shared<Balloon>();
    ASSERT_TRUE(m_upHarness->Bind(m_spBalloon, "balloon", &m_definitions));
    EXPECT_TRUE(m_spBalloon->Show(true));
}

TEST_F(LobbyNewFeatureInfoBalloonTest, AClickBroadcastsAndHidesAndWithoutAMessageIsOnlyConsumed)
{
    const struct {
        std::string strExtra;
        bool bBroadcast;
    } cases[] = {{"", true}, {R"(, "broadcastMsgIdForClick": 0)", false}};
    // With a message configured, a click broadcasts it and hides the balloon. With the id 0 the
    // click is still consumed but the balloon stays visible, which is why visibility is expected
    // to be the opposite of bBroadcast.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strExtra);
        Fresh();
        ASSERT_TRUE(Create(c.strExtra));
        ktvpokertest::CBroadcastWitness witness;
        // A click on a hidden balloon is not its own and must be left to others.
        EXPECT_EQ(m_spBalloon->OnMessage(Obj("balloon"), libzarn::ZRM_LCLICK_END, CKtvVariant()),
                  Balloon::MESSAGE_PASSED_ON)
            << "hidden";
        ASSERT_TRUE(m_spBalloon->Show(true));
        EXPECT_EQ(m_spBalloon->OnMessage(Obj("balloon"), libzarn::ZRM_LCLICK_END, CKtvVariant()),
                  Balloon::MESSAGE_CONSUMED);
        bool bBroadcast = false;
        for (const auto& message : witness.Collect())
            bBroadcast = bBroadcast || message.id == 120501;
        EXPECT_EQ(bBroadcast, c.bBroadcast);
        EXPECT_EQ(RootVisible(), !c.bBroadcast);
    }
}

TEST_F(LobbyNewFeatureInfoBalloonTest, ALayoutPassPlacesTheArrowAtTheLinkedObject)
{
    // Linked object (200, 100)-(240, 140); balloon 100 x 50.
    const struct {
        const char* pszName;
        const char* pszArrow;
        const char* pszOffsets;
        int nX, nY;
    } cases[] = {
        {"bottom edge, lower half: above", BOTTOM_ARROW, "[0, 0]", 170, 50},
        {"top edge: below", R"("x": 40, "y": 0, "width": 20, "height": 10)", "[0, 0]", 170, 140},
        {"left edge: to the right", R"("x": 0, "y": 20, "width": 10, "height": 10)", "[0, 0]", 240, 95},
        {"right edge: to the left", R"("x": 90, "y": 20, "width": 10, "height": 10)", "[0, 0]", 100, 95},
        {"pixel offsets", BOTTOM_ARROW, "[5, -3]", 175, 47},
        {"a huge relative offset is bounded", BOTTOM_ARROW, R"(["0", "100000000000vh"])", 170, INT_MIN},
    };
    // The arrow's centre is lined up with the button's centre at (220, 120). For the bottom arrow
    // x is 220 - 50 = 170 and y is 100 - 50 = 50, so the balloon ends where the button starts. For
    // the left arrow x is 240, the button's right edge, and y is 120 - 25 = 95. Pixel offsets are
    // added last: 170 + 5 = 175 and 50 - 3 = 47.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each case needs a new tree, since the arrow's geometry is part of it and the previous
        // balloon has been moved.
        Fresh(c.pszArrow);
        m_definitions = CViewHarnessModule::Definitions(
            std::string(R"({"balloonConfig": {"currentFeatureId": 7, "linkedDisplayObject": {"objectId": "promoButton"},
            "arrowPointer": {"desktop": {"landscape": {"childPattern": "1", "offsetToLinkedObject": )") +
            c.pszOffsets + "}}}}}");
        m_spBalloon = std::make_shared<Balloon>();
        ASSERT_TRUE(m_upHarness->Bind(m_spBalloon, "balloon", &m_definitions));
        ASSERT_TRUE(m_spBalloon->Show(true));
        {
            // The position is known only after a layout pass; until then a visible balloon would
            // flash at its old place.
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            EXPECT_EQ(Obj("balloon")->GetAlpha(), 0.0f) << "invisible until placed";
        }
        LayOut();
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        const int nStageHeight = m_upHarness->Stage()->GetHeight();
        // INT_MIN marks the case whose result depends on the stage: the offset is cut to four
        // stage heights and added to the unshifted y of 50.
        const int nY = c.nY == INT_MIN ? 50 + 4 * nStageHeight : c.nY;
        EXPECT_EQ(Obj("balloon")->GetPosX(), c.nX);
        EXPECT_EQ(Obj("balloon")->GetPosY(), nY);
        EXPECT_EQ(Obj("balloon")->GetAlpha(), 1.0f);
        EXPECT_FALSE(m_upHarness->Stage()->IsLayoutRequested()) << "placing asks for no further layout pass";
    }
}

TEST_F(LobbyNewFeatureInfoBalloonTest, WithoutArrowOrLinkedObjectTheLayoutPositionStays)
{
    // The arrow child exists but the linked object does not, so there is nothing to align with.
    m_definitions = CViewHarnessModule::Definitions(R"({"balloonConfig": {"currentFeatureId": 7,
        "linkedDisplayObject": {"objectId": "nothingThere"},
        "arrowPointer": {"desktop": {"landscape": {"childPattern": "1"}}}}})");
    m_spBalloon = std::make_shared<Balloon>();
    ASSERT_TRUE(m_upHarness->Bind(m_spBalloon, "balloon", &m_definitions));
    ASSERT_TRUE(m_spBalloon->Show(true));
    LayOut();
    ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
    EXPECT_EQ(Obj("balloon")->GetPosX(), 3);
    EXPECT_EQ(Obj("balloon")->GetPosY(), 4);
    // The balloon must still become opaque after the pass, or one that cannot be placed would stay
    // invisible for good.
    EXPECT_EQ(Obj("balloon")->GetAlpha(), 1.0f);
}

// Needs no fixture, because OffsetPixels is static and gets the stage size as arguments.
TEST(LobbyNewFeatureInfoBalloonOffsets, RelativeOffsetsAreBoundedToFourStageSizes)
{
    using Offset = Balloon::SOffset;
    const struct {
        Offset offset;
        int nPixels;
    } cases[] = {
        {{12, 0.0f, 0}, 12},          {{-7, 0.0f, 0}, -7},      {{0, 0.5f, 1}, 160},
        {{0, 0.5f, 2}, 120},          {{0, 1e30f, 1}, 1280},    {{0, -1e30f, 2}, -960},
        {{0, 4.0f, 1}, 1280},         {{0, -0.25f, 1}, -80},
    };
    // The last member selects the unit: 0 takes the pixels, 1 a fraction of the width and 2 of the
    // height. On 320 x 240, 0.5 gives 160 or 120. Fractions are limited to four either way, so
    // 1e30 gives 4 * 320 = 1280 and -1e30 gives -4 * 240 = -960, and exactly 4 is still allowed.
    // Without the limit such values would not fit an int.
    for (const auto& c : cases)
        EXPECT_EQ(Balloon::OffsetPixels(c.offset, 320, 240), c.nPixels) << c.offset.fFraction;
}

} // namespace
