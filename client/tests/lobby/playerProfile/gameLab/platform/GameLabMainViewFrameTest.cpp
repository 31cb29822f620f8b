// The Game Lab's main view drawn headless and read back: six tiles side by side, the one whose section the
// player's level has not reached under its red cover, the others without it.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <regex>
#include <string>

#include "client/lobby/playerProfile/gameLab/CGameLabSectionWidgetCtrl.h"
#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabViewDefinitions.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvpokertest::CViewHarnessModule;
using namespace ktvclienttest::gamelab;

namespace {

// Fixture for the frame test: m_env supplies the table whose level decides which sections are
// locked, and both members outlive everything the test body creates.
class GameLabMainViewFrameTest : public ktvpokertest::CFrameworkSuite {
protected:
    CGameLabEnvironment m_env;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
};

TEST_F(GameLabMainViewFrameTest, OnlyTheLockedTileIsCovered)
{
    RegisterGameLabTypes();
    CViewHarnessModule harness;
    ASSERT_TRUE(harness.IsUp());
    ASSERT_TRUE(harness.Build(R"({"type": "framelayout", "id": "host", "layout_size": [800, 600], "layout_gravity": "top|left"})"));
    std::string strSections = "[";
    // Section 4 asks for level 5 and the others for level 1, so a player of level 3 is short of
    // exactly one of them.
    for (int n = 1; n <= 6; ++n)
        strSections += std::string(n > 1 ? ", " : "") + R"({"type": )" + std::to_string(n) + R"(, "levelToUnlock": )" +
                       (n == 4 ? "5" : "1") + R"(, "pages": [{"level": 1}]})";
    strSections += "]";
    // Drawn sizes are layout sizes.
    const std::string strText = std::regex_replace("{" + ViewDefinitions(strSections) + "}",
                                                   std::regex(R"re("width": (\d+), "height": (\d+))re"),
                                                   R"("layout_size": [$1, $2], "layout_gravity": "top|left")");
    CKtvObject definitions = CViewHarnessModule::Definitions(strText);
    auto spView = std::make_shared<CLobbyPlayerProfileGameLabView>();
    spView->SetCreationParams(CViewHarnessModule::DefinitionValue(R"({"pageContainerDefPrefix": "gl"})"));
    // The level is answered before the view is bound and shown. Any value from 1 to 4 would lock
    // the same single tile.
    m_env.m_table.AnswerLevel(3);
    ASSERT_TRUE(harness.Bind(spView, "host", &definitions));
    ASSERT_TRUE(spView->Show(true));
    // The count is checked first because the pixel test below cannot tell a missing tile from an
    // uncovered one: neither is red.
    ASSERT_EQ(spView->GetSectionWidgets().size(), 6u);

    const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    for (int nTile = 0; nTile < 6; ++nTile) {
        // Tiles are sampled at their centre, 100 pixels apart: index 3, which is section 4, is
        // read at (350, 50).
        const std::array<uint8_t, 3> rgb = frame->Rgb(nTile * 100 + 50, 50);
        // The thresholds leave room for blending, so the cover need not be pure red.
        const bool bRed = rgb[0] > 200 && rgb[1] < 60 && rgb[2] < 60;
        EXPECT_EQ(bRed, nTile == 3) << "tile " << nTile << ": " << int(rgb[0]) << "," << int(rgb[1]) << "," << int(rgb[2]);
    }
    // The view is hidden while the harness, the definitions and the environment it was bound to
    // still exist.
    spView->Show(false);
}

} // namespace
