// The HUD statistic hover box on the headless framework: its configuration read from the definitions, the box
// placed at the anchor over two layout passes (margins once measured, shown only on the second), margins held
// inside the stage for anchors from outside, and hidden when its own seat empties.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/seatpopups/CKtvPokerTableHUDStatsHoverInfoBox.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace hudhoverboxtest {

using namespace ktvpokerlib;
using ktvpokertest::CViewHarnessModule;
using Box = CKtvPokerTableHUDStatsHoverInfoBox;

// Each test builds a small JSON stage in the view harness, binds the box to its only container,
// hands over a parameter map and reads margins, alpha and visibility back from the stage objects.
// Make has to run before the other helpers, because they work on the harness and the box it
// creates. Layout happens while frames are presented, so margins are worth reading only after
// Frame. The expected margins all follow from the 1280 by 720 stage, the 200 by 60 box and the
// vertical offset of -5 in the definitions.
constexpr const char* TREE = R"({"type": "framelayout", "id": "tableLayoutStageContainerDynamicPopups",
    "layout_size": ["match_parent", "match_parent"]})";

// Builds the definitions with the vertical offset pasted in as raw JSON, so the argument must be a
// valid number. The box hangs at the bottom left, which is why the tests look at the left and
// bottom margins only.
std::string Definitions(const char* pszOffsetY = "-5")
{
    return std::string(R"({"defTableHUDElementsConfiguration": {"colorVpip": 4283215696, "colorPfr": 4280391411,
        "color3bet": 4294099278, "langIdDescriptionVpip": "hud.vpip", "langIdDescriptionPfr": "hud.pfr",
        "langIdDescription3bet": "hud.3bet", "hoverInfoBoxOffsetX": 0, "hoverInfoBoxOffsetY": )") + pszOffsetY + R"(},
      "defTableHudElementsStatHoverInfoBoxLandscape": {"type": "framelayout", "id": "hoverBox",
        "layout_gravity": "bottom|left", "layout_size": [200, 60], "children": [
          {"type": "quad", "id": "hoverBoxImage", "layout_size": [10, 10]},
          {"type": "text", "id": "hoverBoxValueText", "layout_size": [100, 20]},
          {"type": "text", "id": "hoverBoxDescriptionText", "layout_size": [100, 20]}]}})";
}

// The keys are the ones the box looks up. The value goes in as finished text, the statistic index
// picks a colour of the configuration, and the anchor is a fraction of the stage with y counted
// downwards.
CKtvVariant ShowParams(double dX, double dY, int nStat, int nSeat = 3)
{
    CKtvVariant params;
    params.AddToMap("show", CKtvVariant(true));
    params.AddToMap("value", CKtvVariant(TKtvString<char>("23%")));
    params.AddToMap("statIdx", CKtvVariant(nStat));
    params.AddToMap("clientSeatIdx", CKtvVariant(nSeat));
    params.AddToMap("normalizedX", CKtvVariant(dX));
    params.AddToMap("normalizedY", CKtvVariant(dY));
    return params;
}

class HUDStatsHoverInfoBoxTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Can be called again within one test: the old box is let go before the harness it was bound
    // to is replaced. A failing ASSERT leaves only this function, so the calling test would carry
    // on.
    void Make(const std::string& strDefinitions = Definitions())
    {
        m_spBox.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(TREE), nullptr);
        {
            // The lock lasts for this block only and is released before the box is bound.
            CKtvStageLock lock(m_upHarness->Stage());
            m_upHarness->Stage()->SetSize(1280, 720);
        }
        m_definitions = CViewHarnessModule::Definitions(strDefinitions);
        m_spBox = std::make_shared<Box>();
        ASSERT_TRUE(m_upHarness->Bind(m_spBox, "tableLayoutStageContainerDynamicPopups", &m_definitions));
    }
    libzarn::IDisplayObject* Root() const { return m_spBox->GetBoxRoot(); }
    void Frame() { ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()); }
    // Returns a copy made while the lock is still held, so the caller can compare values without
    // locking.
    libzarn::CLayoutParams Margins() const
    {
        CKtvStageLock lock(m_upHarness->Stage());
        return *Root()->GetLayoutParams();
    }

    // Members are destroyed in reverse order: the box goes first, then the definitions whose
    // address Bind received, then the harness.
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<Box> m_spBox;
};

// The first colour, 4283215696, is 0xFF4CAF50, so its top byte is already full alpha, and an
// offset of -5 comes back as -0.05. Create must refuse both null definitions and definitions that
// lack the HUD configuration.
TEST_F(HUDStatsHoverInfoBoxTest, TheConfigurationGivesOpaqueColoursAndOffsetsInHundredths)
{
    Make();
    EXPECT_EQ(m_spBox->GetColor(0), 4283215696u);
    EXPECT_EQ(m_spBox->GetColor(2) >> 24, 0xFFu);
    EXPECT_FLOAT_EQ(m_spBox->GetOffsetY(), -0.05f);
    EXPECT_FALSE(Box().Create(m_upHarness->Find("tableLayoutStageContainerDynamicPopups"), nullptr));
    CKtvObject noConfiguration = CViewHarnessModule::Definitions(R"({"other": {}})");
    EXPECT_FALSE(Box().Create(m_upHarness->Find("tableLayoutStageContainerDynamicPopups"), &noConfiguration));
}

TEST_F(HUDStatsHoverInfoBoxTest, TheBoxIsPlacedAtTheAnchorAndShownOnlyOnTheSecondLayoutPass)
{
    Make();
    m_spBox->SetShowParams(ShowParams(0.9, 0.25, 1));
    ASSERT_TRUE(m_spBox->Show(true));
    ASSERT_NE(Root(), nullptr);
    EXPECT_TRUE(Root()->GetVisible());
    EXPECT_FLOAT_EQ(Root()->GetAlpha(), 0.0f);
    // What the box is after each layout pass (this listener runs after the box's own).
    std::vector<std::pair<float, int>> vecPasses;
    // The callback refers to vecPasses, a local of this test, so the listener has to be removed
    // before the test ends.
    auto spWatch = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, [&](libzarn::IEvent*) {
        vecPasses.emplace_back(Root()->GetAlpha(), Root()->GetLayoutParams()->m_nMarginLeft);
    });
    m_upHarness->Stage()->AddEventListener(spWatch);
    // Bounded at ten frames, so a box that never gets its second pass fails the size check below
    // instead of hanging the test.
    for (int i = 0; i < 10 && vecPasses.size() < 2; ++i)
        Frame();
    m_upHarness->Stage()->RemoveEventListener(spWatch);
    ASSERT_GE(vecPasses.size(), 2u);
    // First pass: the box measured 200 wide, its left edge held inside the stage's right edge; still transparent.
    EXPECT_FLOAT_EQ(vecPasses[0].first, 0.0f);
    // The anchor asks for 0.9 * 1280 = 1152, but a box 200 wide fits only up to 1280 - 200 = 1080.
    EXPECT_EQ(vecPasses[0].second, 1080);
    EXPECT_FLOAT_EQ(vecPasses[1].first, 1.0f);
    EXPECT_EQ(Margins().m_nMarginLeft, 1080);
    // The anchor 0.25 plus the offset -0.05 gives 0.20 from the top, which leaves 0.80 * 720 = 576
    // below.
    EXPECT_EQ(Margins().m_nMarginBottom, 576);
    auto* pValue = static_cast<libzarn::ITextField*>(
        m_upHarness->Find("hoverBoxValueText")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    EXPECT_EQ(pValue->GetText(), "23%");
    // Statistic 1 takes the second configured colour, colorPfr.
    EXPECT_EQ(m_upHarness->Find("hoverBoxImage")->GetColor().m_uARGB, 4280391411u);
}

// Finite anchors are clamped: 0.1 * 1280 = 128 stays as it is, 40.0 ends at 1080, and 1.7 would
// fall below the stage and becomes 0. Anchors that are not finite are not clamped to the nearest
// edge but give 0 on both axes, so plus infinity lands at 0 and not at 1080.
TEST_F(HUDStatsHoverInfoBoxTest, AnchorsFromOutsideKeepTheMarginsInsideTheStage)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const double dInf = std::numeric_limits<double>::infinity();
    struct SCase {
        const char* pszName;
        double dX;
        double dY;
        int nLeft;
        int nBottom;
    } const aCases[] = {
        {"left of the stage", -0.5, 0.25, 0, 576},
        {"below the stage", 0.1, 1.7, 128, 0},
        {"beyond the right edge", 40.0, 0.25, 1080, 576},
        {"not a number", dNaN, dNaN, 0, 0},
        {"infinite", dInf, -dInf, 0, 0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Make();
        // Statistic 7 lies beyond the three in the definitions, yet the box must still show and
        // take its margins.
        m_spBox->SetShowParams(ShowParams(c.dX, c.dY, 7));
        ASSERT_TRUE(m_spBox->Show(true));
        Frame();
        EXPECT_EQ(Margins().m_nMarginLeft, c.nLeft);
        EXPECT_EQ(Margins().m_nMarginBottom, c.nBottom);
        EXPECT_GE(Margins().m_nMarginLeft, 0);
        EXPECT_GE(Margins().m_nMarginBottom, 0);
    }
}

TEST_F(HUDStatsHoverInfoBoxTest, OnlyItsOwnSeatEmptyingHidesTheBox)
{
    Make();
    m_spBox->SetShowParams(ShowParams(0.5, 0.5, 0, 3));
    ASSERT_TRUE(m_spBox->Show(true));
    // The message is handed straight to the handler with the emptied seat as its payload, so no
    // pump is needed. Seat 4 is not the seat 3 given in the parameters and must change nothing.
    m_spBox->OnMessage(nullptr, ZRM_KTVPOKERLIB_TABLE_SEAT_EMPTIED, CKtvVariant(4));
    EXPECT_TRUE(m_spBox->GetVisible());
    m_spBox->OnMessage(nullptr, ZRM_KTVPOKERLIB_TABLE_SEAT_EMPTIED, CKtvVariant(3));
    EXPECT_FALSE(m_spBox->GetVisible());
    EXPECT_FALSE(Root()->GetVisible());
}

} // namespace hudhoverboxtest
