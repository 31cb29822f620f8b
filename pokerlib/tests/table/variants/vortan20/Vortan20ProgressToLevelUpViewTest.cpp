// The levelled table's level progress view: the level bar's fill, avatar and gradient for a level, its animated
// changes over the stored levelUp's share of the whole time, the mastered last level, the sensei bar against the top
// stack, and server values that would index the colours out of range or divide by zero.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/animation/CTween.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/table/variants/vortan20/CVortan20ProgressToLevelUpView.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

namespace {

using View = ktvpokerlib::CVortan20ProgressToLevelUpView;
using ktvpokertest::CSeatsStageFixture;

// An opaque grey that differs for each level, for example 0xFF030303 for 3, so a vertex colour
// tells which entry of the list was read. Up to 255 the product stays out of the alpha byte.
constexpr uint32_t kColor(int n) { return 0xFF000000u | static_cast<uint32_t>(n) * 0x010101u; }

// The hero's record is the test's own; the rest of the state is unused.
class CHeroState : public ktvpokerlib::CKtvPokerDataTableState {
public:
    // Null until a test stores a record, so only the sensei bar test gives the view a hero.
    SeatPtr GetLocalPlayerData() const override { return m_spHero; }
    SeatPtr m_spHero;
};

class CHeroTable : public ktvpokertest::CFakeTableModule {
public:
    CHeroTable() : CFakeTableModule("vortan20-table") {}
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    CHeroState m_state;
};

class Vortan20ProgressToLevelUpViewTest : public CSeatsStageFixture {
protected:
    // The prefix of every object's id; the helpers below add the suffix, so "AvatarSensei" is
    // looked up as "pvAvatarSensei".
    static constexpr const char* ID = "pv";

    // Builds by hand the tree that the view looks up by id. The base class comes first because it
    // provides the stage, and both the tree and the configuration have to be ready before Create.
    void SetUp() override
    {
        CSeatsStageFixture::SetUp();
        auto root = libzarn::CFrameLayout::Create();
        root->SetID(ID);
        root->SetVisible(false);
        CKtvVariant tag;
        tag.Reset(CKtvVariant::Type::MAP);
        // The tag names the definitions entry that holds the configuration, so this text and the
        // key given to SetParameter below must stay the same.
        tag.AddToMap("configurationDefId", CKtvVariant("pvConfig"));
        root->SetTag(tag);
        auto group = [&](const char* pszSuffix, libzarn::IDisplayObject& parent) {
            auto spGroup = libzarn::CFrameLayout::Create();
            spGroup->SetID((std::string(ID) + pszSuffix).c_str());
            // The width of 200 enters the expected margin of the moving item in the sensei test,
            // so the two have to change together.
            spGroup->SetSize(200, 20);
            parent.AddChild(spGroup, false);
            return spGroup;
        };
        auto avatar = [&](const char* pszSuffix, libzarn::IDisplayObject& parent) {
            auto spAvatar = ktvpokerlib::CKtvPokerAvatar::Create();
            spAvatar->SetID((std::string(ID) + pszSuffix).c_str());
            parent.AddChild(spAvatar, false);
        };
        auto sensei = group("ContainerSenseiData", *root);
        auto progress = group("ContainerSenseiProgressObjects", *sensei);
        group("ContainerSenseiProgressFill", *progress);
        auto marker = group("ContainerSenseiMovingItem", *progress);
        libzarn::CLayoutParams params;
        // A margin of its own lets the sensei test see that the view adds its offset to the
        // layout's margin instead of replacing it.
        params.m_nMarginLeft = 7;
        marker->SetLayoutParams(params);
        avatar("AvatarSensei", *sensei);
        avatar("AvatarCurrentLevel", *sensei);
        group("ContainerYouAreSensei", *sensei);
        auto bars = group("ContainerLevelProgressBars", *root);
        auto fill = group("ContainerLevelProgressFill", *bars);
        // This image carries the gradient in its four vertex colours, while the clipping is read
        // from the group around it.
        auto bar = libzarn::CImage::Create();
        bar->SetID((std::string(ID) + "LevelProgressFillBar").c_str());
        bar->SetSize(200, 20);
        fill->AddChild(bar, false);
        avatar("AvatarLevelProgress", *root);
        group("ContainerMasteredVortan", *root);
        m_spStage->AddChild(root, false);
        m_spRoot = root;

        // Ten colours make ten levels. The list counts from 0 and the levels from 1, so level 3
        // takes the entry with index 2, and level 10 is the last.
        std::string colors;
        for (int n = 1; n <= 10; ++n)
            colors += (n > 1 ? "," : "") + std::to_string(kColor(n));
        // The time is that of a whole bar, 1000; one step of a level with a levelUp of 5 therefore
        // takes 200.
        m_definitions.SetParameter("pvConfig",
                                   Json(("{\"levelColors\": [" + colors + "], \"timeFullBarProgressFill\": 1000}").c_str()));
        m_upView = std::make_unique<View>(&m_hero);
        ASSERT_TRUE(m_upView->Create(m_spRoot, &m_definitions));
    }
    // The view goes before the tree it works on and before the base class takes down the stage.
    void TearDown() override
    {
        m_upView.reset();
        m_spRoot.reset();
        CSeatsStageFixture::TearDown();
    }

    std::shared_ptr<libzarn::IDisplayObject> Obj(const char* pszSuffix) const
    {
        return m_spStage->GetDisplayObjectPtr(std::string(ID) + pszSuffix);
    }
    // The part cut off from the right, as a fraction: 0 is a full bar and 1 an empty one, so 40 %
    // filled reads as 0.6.
    float Clip(const char* pszSuffix) const
    {
        CKtvVariant value;
        EXPECT_TRUE(Obj(pszSuffix)->GetPropertyValue("clipAreaRight", value));
        return static_cast<float>(value.AsDouble());
    }
    // Avatar ids run one behind the level: level n has 5000 + n - 1 as its own. A bar on level 3
    // shows level 4's avatar, 5003.
    int AvatarId(const char* pszSuffix) const
    {
        // Without texture services an id stays on its way.
        const auto spAvatar = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerAvatar>(Obj(pszSuffix));
        return spAvatar->GetPendingAvatarId() ? spAvatar->GetPendingAvatarId() : spAvatar->GetAvatarId();
    }
    bool Visible(const char* pszSuffix) const { return Obj(pszSuffix)->GetVisible(); }
    uint32_t Vertex(int n) const { return static_cast<uint32_t>(Obj("LevelProgressFillBar")->GetVertexColor(n)); }
    // Follows the two steps of the table: the payload is handed over first, and Show then works it
    // into the display. Without the second call a test would still see the old values.
    void Event(const char* pszKind, const std::string& strPayload)
    {
        m_upView->UpdateProgressData(Json(strPayload.c_str()), pszKind);
        m_upView->Show(true);
    }
    void Xp(int level, int count, int levelUp)
    {
        Event("xp", "{\"level\": " + std::to_string(level) + ", \"count\": " + std::to_string(count) +
                        ", \"levelUp\": " + std::to_string(levelUp) + "}");
    }

    // Declared before the view, which holds a pointer to it, so the table is destroyed later.
    CHeroTable m_hero;
    std::shared_ptr<libzarn::IDisplayObject> m_spRoot;
    std::unique_ptr<View> m_upView;
};

TEST_F(Vortan20ProgressToLevelUpViewTest, ALevelShowsTheNextLevelsAvatarItsFillAndTheGradientOfBothColours)
{
    struct Case {
        int level, count, levelUp;
        float clip;
        int avatar;
        bool mastered;
    };
    // In the first row 2 of 5 is 0.4, so 0.6 is clipped. The rows with levelUp 0 and with 9 of 5
    // both have to end as a full bar, not as a division by zero or a negative clip.
    const Case cases[] = {
        {3, 2, 5, 0.6f, 5003, false},  // 40 % filled towards level 4
        {1, 0, 4, 1.0f, 5001, false},  // the very first values: empty
        {9, 3, 3, 0.0f, 5009, false},  // the last level before the top
        {10, 1, 8, 0.0f, 5009, true},  // the last level: mastered, with its own avatar
        {12, 0, 0, 0.0f, 5011, true},  // beyond the colours: still mastered
        {4, 3, 0, 0.0f, 5004, false},  // a levelUp of 0 divides nothing: full
        {4, 9, 5, 0.0f, 5004, false},  // a count beyond the level: no more than full
    };
    for (const Case& c : cases) {
        // A new view for each case has no stored values, so the first payload is drawn at once and
        // no tween is left over from the case before.
        View view(&m_hero);
        ASSERT_TRUE(view.Create(m_spRoot, &m_definitions));
        view.UpdateProgressData(Json(("{\"level\": " + std::to_string(c.level) + ", \"count\": " +
                                      std::to_string(c.count) + ", \"levelUp\": " + std::to_string(c.levelUp) + "}")
                                         .c_str()),
                                "xp");
        ASSERT_TRUE(view.Show(true)) << c.level;
        EXPECT_TRUE(m_spRoot->GetVisible());
        EXPECT_EQ(AvatarId("AvatarLevelProgress"), c.avatar) << c.level;
        EXPECT_EQ(Visible("ContainerMasteredVortan"), c.mastered) << c.level;
        EXPECT_EQ(Visible("ContainerLevelProgressBars"), !c.mastered) << c.level;
        // A mastered level hides the bars and has no next colour in the list, so fill and gradient
        // are checked only below the top. For level 9 the next colour is the tenth, the last one.
        if (!c.mastered) {
            EXPECT_NEAR(Clip("ContainerLevelProgressFill"), c.clip, 1e-6) << c.level;
            EXPECT_EQ(Vertex(0), kColor(c.level));
            EXPECT_EQ(Vertex(2), kColor(c.level));
            EXPECT_EQ(Vertex(1), kColor(c.level + 1));
            EXPECT_EQ(Vertex(3), kColor(c.level + 1));
        }
        EXPECT_EQ(view.GetTween(), nullptr) << "nothing stored before: at once";
        // The cases share one root. It is hidden again here so that each case starts from an
        // invisible view.
        view.Show(false);
    }
}

TEST_F(Vortan20ProgressToLevelUpViewTest, ACountChangeMovesTheFillOverItsShareOfTheWholeTime)
{
    Xp(3, 2, 5);
    ASSERT_NEAR(Clip("ContainerLevelProgressFill"), 0.6f, 1e-6);
    Xp(3, 3, 5);
    ASSERT_NE(m_upView->GetTween(), nullptr);
    // One step out of the stored 5 is a fifth of 1000.
    EXPECT_EQ(m_upView->GetTween()->GetTotalTime(), 200);
    // Half of the 200 has passed, so the clip is about midway between 0.6 and 0.4. The wide
    // tolerance allows for the tween's own steps.
    Step(100);
    EXPECT_NEAR(Clip("ContainerLevelProgressFill"), 0.5f, 0.03f);
    EXPECT_EQ(m_upView->GetCount(), 2) << "stored only at the end";
    // Together 250, which is past the end. The clip has to stop at 0.4 and the count is stored
    // now.
    Step(150);
    EXPECT_NEAR(Clip("ContainerLevelProgressFill"), 0.4f, 1e-5);
    EXPECT_EQ(m_upView->GetCount(), 3);
}

TEST_F(Vortan20ProgressToLevelUpViewTest, ALevelUpFillsTheBarThenShowsTheNewLevel)
{
    Xp(3, 4, 5);
    Xp(4, 0, 6);
    ASSERT_NE(m_upView->GetTween(), nullptr);
    // The time comes from the levelUp of the level being left, 1000 / 5. The new level's 6 would
    // give about 167.
    EXPECT_EQ(m_upView->GetTween()->GetTotalTime(), 200);
    EXPECT_EQ(AvatarId("AvatarLevelProgress"), 5003) << "the old level while the bar fills";
    Step(250);
    // The new payload has 0 of 6, so the bar jumps from full to fully clipped once the old level
    // has been filled.
    EXPECT_NEAR(Clip("ContainerLevelProgressFill"), 1.0f, 1e-6) << "the new level starts empty";
    EXPECT_EQ(AvatarId("AvatarLevelProgress"), 5004);
    EXPECT_EQ(Vertex(0), kColor(4));
    EXPECT_EQ(Vertex(1), kColor(5));
    EXPECT_EQ(m_upView->GetLevel(), 4);
    EXPECT_EQ(m_upView->GetLevelUp(), 6);
}

TEST_F(Vortan20ProgressToLevelUpViewTest, ReachingTheLastLevelAnimatesAlsoWithAnUnchangedCount)
{
    Xp(9, 2, 4);
    Xp(10, 2, 4);
    ASSERT_NE(m_upView->GetTween(), nullptr) << "the level alone changed";
    // One step of the stored levelUp, 1000 / 4, although two of the four steps are still open. The
    // time of a level change does not grow with the distance left to fill.
    EXPECT_EQ(m_upView->GetTween()->GetTotalTime(), 250);
    // Until the tween ends the view still shows level 9 with its bars; the mastered look comes
    // only with the stored level.
    EXPECT_FALSE(Visible("ContainerMasteredVortan"));
    Step(300);
    EXPECT_TRUE(Visible("ContainerMasteredVortan"));
    EXPECT_FALSE(Visible("ContainerLevelProgressBars"));
    EXPECT_EQ(AvatarId("AvatarLevelProgress"), 5009);
}

TEST_F(Vortan20ProgressToLevelUpViewTest, ALevelBelowOneLeavesTheViewAsItWas)
{
    Xp(3, 2, 5);
    // The last value is one above the smallest int, so that even level - 1, the index into the
    // colours, still fits the type.
    for (int level : {0, -1, -2147483647}) {
        Xp(level, 1, 5);
        EXPECT_EQ(m_upView->GetLevel(), 3) << level;
        EXPECT_NEAR(Clip("ContainerLevelProgressFill"), 0.6f, 1e-6) << level;
        EXPECT_EQ(Vertex(0), kColor(3)) << level;
        // A refused payload neither changes the stored level nor starts a tween, and it must not
        // disturb what is drawn.
        EXPECT_EQ(m_upView->GetTween(), nullptr) << level;
    }
}

TEST_F(Vortan20ProgressToLevelUpViewTest, AStoredLevelUpOfZeroOrLessNeverAnimates)
{
    for (int levelUp : {0, -3}) {
        // A new view makes the first payload the one whose levelUp is stored; the second is then
        // the change that would normally be animated.
        m_upView = std::make_unique<View>(&m_hero);
        ASSERT_TRUE(m_upView->Create(m_spRoot, &m_definitions));
        Xp(3, 1, levelUp);
        Xp(3, 2, 5);
        EXPECT_EQ(m_upView->GetTween(), nullptr) << levelUp;
        // The second payload is applied at once, and its own levelUp of 5 is used for the fill: 2
        // of 5 leaves 0.6 clipped.
        EXPECT_NEAR(Clip("ContainerLevelProgressFill"), 0.6f, 1e-6) << levelUp;
    }
}

TEST_F(Vortan20ProgressToLevelUpViewTest, TheSenseiBarComparesTheHerosStackWithTheTopStack)
{
    struct Case {
        int64_t balance, mot, top;
        bool sensei;
        float clip;
        bool progressShown;
    };
    // The share is the hero's balance plus the bet in front over the top stack, held to at most 1.
    // So 300 of 1200 and 200 + 100 of 1200 both clip 0.75, and 3000 clips 0. A top stack of 0
    // counts as no progress.
    const Case cases[] = {
        {300, 0, 1200, false, 0.75f, true},   // 25 % of the way
        {200, 100, 1200, false, 0.75f, true}, // the bet in front counts
        {3000, 0, 1200, false, 0.0f, true},   // above the top stack: no further than the end
        {300, 0, 0, false, 1.0f, true},       // no top stack: empty
        {300, 0, 1200, true, 0.0f, false},    // the hero is the sensei
    };
    // An xp event has to come first, because the other two kinds do not show the view by
    // themselves.
    Xp(3, 2, 5);
    for (const Case& c : cases) {
        // The record is replaced before the events, as the view reads the hero's stack from the
        // table state and not from the payload.
        m_hero.m_state.m_spHero = Record(0, 1, "hero", c.balance, c.mot, true);
        Event("senseiupdate", c.sensei ? R"({"sensei": true})" : R"({"sensei": false})");
        Event("topstack", "{\"has_sensei\": true, \"topstack\": " + std::to_string(c.top) + "}");
        EXPECT_NEAR(Clip("ContainerSenseiProgressFill"), c.clip, 1e-6) << c.balance << "/" << c.top;
        EXPECT_EQ(Visible("ContainerSenseiProgressObjects"), c.progressShown) << c.balance;
        EXPECT_EQ(Visible("ContainerYouAreSensei"), !c.progressShown) << c.balance;
        EXPECT_TRUE(Visible("ContainerSenseiData"));
        // The item moves with the filled part of the 200 wide bar: a quarter gives 50 and the
        // layout's 7 makes 57, the full bar 207. The cast drops any fraction.
        EXPECT_EQ(Obj("ContainerSenseiMovingItem")->GetLayoutParams()->m_nMarginLeft,
                  static_cast<int>((1.0f - c.clip) * 200.0f) + 7)
            << c.balance;
    }
    // Level 3's own avatar, one less than the 5003 that the level bar shows for the next level.
    EXPECT_EQ(AvatarId("AvatarCurrentLevel"), 5002) << "the hero's own level beside the sensei bar";
    // Without a sensei at the table the top stack value does not matter and the whole sensei part
    // is hidden.
    Event("topstack", R"({"has_sensei": false, "topstack": 1200})");
    EXPECT_FALSE(Visible("ContainerSenseiData"));
}

TEST_F(Vortan20ProgressToLevelUpViewTest, OnlyAnXpEventShowsTheViewAndHidingForgetsThePayloads)
{
    Event("topstack", R"({"has_sensei": true, "topstack": 1200})");
    Event("senseiupdate", R"({"sensei": true})");
    // Show was called after both events, yet neither of them may open the view.
    EXPECT_FALSE(m_upView->GetVisible());
    EXPECT_FALSE(m_spRoot->GetVisible());
    Event("xp", R"({"level": 2, "count": 1, "levelUp": 4})");
    EXPECT_TRUE(m_upView->GetVisible());
    // The sensei's avatar is that of the last of the ten levels, whatever the hero's own level is.
    EXPECT_EQ(AvatarId("AvatarSensei"), 5009);
    ASSERT_TRUE(m_upView->Show(false));
    EXPECT_FALSE(m_spRoot->GetVisible());
    EXPECT_FALSE(m_upView->IsSensei());
    EXPECT_EQ(AvatarId("AvatarSensei"), 0);
    // Hiding has dropped the xp payload as well, so there is nothing to show until the next one
    // arrives.
    EXPECT_FALSE(m_upView->Show(true)) << "the next show needs a new xp event";
    // The level is kept as the base for the next comparison, so a later xp event can still be told
    // from the very first one.
    EXPECT_EQ(m_upView->GetLevel(), 2) << "the level survives hiding";
}

} // namespace
