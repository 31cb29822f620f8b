// The schedule's legend on a harness stage of its own definition, under a page root as the schedule page hands it:
// the expand button folds and unfolds it while shown, every other click passes, hiding folds it, its indicator
// flips while folded, and the JP PKO entry follows the app configuration.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttScheduleLegendView.h"
#include "client/tests/lobby/gamesSelector/support/CGamesSelectorTestDatabase.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using ktvpokertest::CViewHarnessModule;

// Named, not anonymous: the folder's unity batch joins this file with its neighbours.
namespace mttschedulelegendviewtest {

using LegendView = CLobbyGamesSelectorMttScheduleLegendView;

// Two legends of the same id: one under another page, one under the schedule page's root "lgPage".
constexpr const char* LEGEND_TREE = R"({"type": "group", "id": "lgHost", "width": 400, "height": 300, "children": [
  {"type": "group", "id": "lgOther", "children": [{"type": "group", "id": "lg", "visible": false}]},
  {"type": "group", "id": "lgPage", "width": 400, "height": 300, "children": [
    {"type": "group", "id": "lg", "width": 200, "height": 200, "visible": false, "children": [
      {"type": "group", "id": "lgExpandedViewContainer", "width": 200, "height": 150, "children": [
        {"type": "image", "id": "lgIndicatorJpPko", "width": 10, "height": 10}]},
      {"type": "group", "id": "lgClosedViewContainer", "width": 200, "height": 20},
      {"type": "button", "id": "lgButtonExpand", "width": 20, "height": 20},
      {"type": "image", "id": "lgExpandedIndicator", "width": 10, "height": 10},
      {"type": "button", "id": "lgButtonOther", "width": 20, "height": 20}]}]}]})";

// Fixture that gives each test a new harness stage and a legend created on the "lg" container
// under lgPage. The helpers look parts up under the page, pass click messages to the legend
// directly and compare its reported state with what the stage shows.
class MttScheduleLegendViewTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        MakeStage();
    }
    void TearDown() override
    {
        // The legend goes before the harness, because it was created on a container of that
        // harness's stage.
        m_spLegend.reset();
        m_upHarness.reset();
    }
    // Runs from SetUp, and again inside a test that needs a legend created under changed
    // conditions. An ASSERT that fails here during SetUp keeps gtest from running the test body.
    void MakeStage()
    {
        m_spLegend.reset();
        // Assigning a new harness directly would construct it while the old one still exists; the
        // reset ends the old one first.
        m_upHarness.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_spTree = m_upHarness->Build(LEGEND_TREE);
        ASSERT_TRUE(m_spTree);
        m_spLegend = std::make_shared<LegendView>();
        // The parent goes in before Create. The first test then checks that the set in use holds
        // the page's "lg" and not the one under lgOther.
        m_spLegend->SetParentView(Page().get());
        ASSERT_TRUE(m_spLegend->Create(Container(), nullptr));
    }
    std::shared_ptr<libzarn::IDisplayObject> Page() const { return m_upHarness->Find("lgPage"); }
    // The id "lg" occurs twice in LEGEND_TREE, so the lookup passes the page along with the id.
    std::shared_ptr<libzarn::IDisplayObject> Container() const
    {
        return m_upHarness->Stage()->GetDisplayObjectPtr(TKtvString<char>("lg"), Page().get());
    }
    std::shared_ptr<libzarn::IDisplayObject> Part(const char* pszId) const
    {
        return m_upHarness->Stage()->GetDisplayObjectPtr(TKtvString<char>(pszId), Page().get());
    }
    // Calls OnMessage with the part as sender, without any pointer input or hit testing, so the
    // result is the legend's own answer: 0 for a click it takes, -1 for one it passes on.
    int Click(const char* pszId) { return m_spLegend->OnMessage(Part(pszId).get(), LegendView::ZRM_LCLICK_END, CKtvVariant()); }
    // Needs lgExpandedIndicator to remain an image in LEGEND_TREE, since the queried interface is
    // dereferenced directly.
    bool Flipped() const
    {
        return static_cast<libzarn::IImage*>(
                   Part("lgExpandedIndicator")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
            ->GetFlipTextureV();
    }
    // Checks the four signs of the state together: IsExpanded, the two containers, of which
    // exactly one may be visible, and the indicator, which is flipped only while folded.
    void ExpectFolded(bool bFolded) const
    {
        EXPECT_EQ(m_spLegend->IsExpanded(), !bFolded);
        EXPECT_EQ(Part("lgExpandedViewContainer")->GetVisible(), !bFolded);
        EXPECT_EQ(Part("lgClosedViewContainer")->GetVisible(), bFolded);
        EXPECT_EQ(Flipped(), bFolded);
    }

    // Constructed with the fixture, so it exists before SetUp creates the first legend. The JP PKO
    // test writes the app configuration through it.
    ktvclienttest::CGamesSelectorTestDatabase m_db;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<libzarn::IDisplayObject> m_spTree;
    std::shared_ptr<LegendView> m_spLegend;
};

TEST_F(MttScheduleLegendViewTest, TheLegendIsFoundUnderThePageAndShowsFolded)
{
    ASSERT_TRUE(m_spLegend->GetCurrentSet());
    EXPECT_EQ(m_spLegend->GetCurrentSet()->spContainer, Container());
    // The only child of lgOther is the other "lg", so this fails if the legend picks its container
    // by id alone.
    EXPECT_NE(m_spLegend->GetCurrentSet()->spContainer, m_upHarness->Find("lgOther")->GetChildAt(0));
    ASSERT_TRUE(m_spLegend->Show(true));
    EXPECT_TRUE(Container()->GetVisible());
    // LEGEND_TREE gives neither container a visible value, so a difference between them can only
    // come from the legend.
    ExpectFolded(true);
    EXPECT_FALSE(m_spLegend->Show(true)) << "no change";
}

TEST_F(MttScheduleLegendViewTest, OnlyTheExpandButtonsClickWhileShownIsTaken)
{
    // The sender is the right button, yet the click must be passed on and must not unfold
    // anything, because the legend has not been shown.
    EXPECT_EQ(Click("lgButtonExpand"), -1) << "hidden";
    EXPECT_FALSE(m_spLegend->IsExpanded());
    ASSERT_TRUE(m_spLegend->Show(true));
    struct SCase {
        const char* pszSender;
        int nAnswer;
        bool bFoldedAfter;
    };
    // The rows form one sequence, each starting from the state the row before left: folded, still
    // folded after the other button, unfolded, still unfolded after a click on a container,
    // folded, unfolded. Reordering them changes what bFoldedAfter must be.
    const std::vector<SCase> vecCases = {
        {"lgButtonOther", -1, true}, {"lgButtonExpand", 0, false}, {"lgClosedViewContainer", -1, false},
        {"lgButtonExpand", 0, true}, {"lgButtonExpand", 0, false}};
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszSender);
        EXPECT_EQ(Click(c.pszSender), c.nAnswer);
        ExpectFolded(c.bFoldedAfter);
    }
    // First the right sender with a different message, then the right message without a sender:
    // both conditions must hold for a click to be taken.
    EXPECT_EQ(m_spLegend->OnMessage(Part("lgButtonExpand").get(), 515, CKtvVariant()), -1) << "another message";
    EXPECT_EQ(m_spLegend->OnMessage(nullptr, LegendView::ZRM_LCLICK_END, CKtvVariant()), -1);
}

TEST_F(MttScheduleLegendViewTest, HidingWhileExpandedReopensFolded)
{
    ASSERT_TRUE(m_spLegend->Show(true));
    ASSERT_EQ(Click("lgButtonExpand"), 0);
    ExpectFolded(false);
    ASSERT_TRUE(m_spLegend->Show(false));
    EXPECT_FALSE(Container()->GetVisible());
    // The state is already folded while the legend is hidden, not only once Show(true) runs again.
    EXPECT_FALSE(m_spLegend->IsExpanded());
    ASSERT_TRUE(m_spLegend->Show(true));
    ExpectFolded(true);
}

TEST_F(MttScheduleLegendViewTest, TheJpPkoEntryFollowsTheAppConfiguration)
{
    struct SCase {
        const char* pszName;
        std::optional<CKtvVariant> value;
        bool bShown;
    };
    // Only the boolean true shows the entry; a missing key, false and the text "true" all leave it
    // out. nullopt means that nothing is written for the case.
    const std::vector<SCase> vecCases = {
        {"missing", std::nullopt, false},
        {"false", CKtvVariant(false), false},
        {"true", CKtvVariant(true), true},
        {"a text is not a switch", CKtvVariant("true"), false},
    };
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        // The cases run in order: the key is missing only in the first.
        if (c.value)
            m_db.Tables().m_config.AddCustomParameter(LegendView::SHOW_JP_PKO_CONFIG_KEY, *c.value);
        // The new legend is made after the value is written, so the value is in place whether
        // Create or Show reads it.
        MakeStage();
        ASSERT_TRUE(m_spLegend->Show(true));
        EXPECT_EQ(Part("lgIndicatorJpPko")->GetVisible(), c.bShown);
        m_spLegend->Show(false);
    }
}

// Differs from a plain Show(false), which folds the legend: the hiding before an orientation
// change must keep the unfolded state, so that the legend comes back unfolded.
TEST_F(MttScheduleLegendViewTest, AnOrientationChangeShowsTheLegendAgainAsItWas)
{
    ASSERT_TRUE(m_spLegend->Show(true));
    ASSERT_EQ(Click("lgButtonExpand"), 0);
    m_spLegend->OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation(2));
    EXPECT_FALSE(Container()->GetVisible());
    m_spLegend->OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(2), m_upHarness->Stage());
    EXPECT_TRUE(Container()->GetVisible());
    ExpectFolded(false);
}

// Uses no fixture, so there is no stage at all. Create must refuse the null container, and Show on
// the legend left without a set must answer false.
TEST(MttScheduleLegendViewCreateTest, CreateNeedsAContainerOnAStageWithAnId)
{
    LegendView legend;
    EXPECT_FALSE(legend.Create(nullptr, nullptr));
    EXPECT_FALSE(legend.Show(true)) << "no stage";
}

} // namespace mttschedulelegendviewtest
