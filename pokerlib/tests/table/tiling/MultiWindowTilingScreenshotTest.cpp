// What the user sees of the tiling: the headless desktop's two screens with the table windows' frames drawn where
// the manager put them, against reviewed references (a 2 by 2 snap, a cascade, a seventh window overflowing to
// monitor 1). KTV_UPDATE_REFERENCE_FRAMES=1 rewrites the references; every shot is also written under the build.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pokerlib/tests/support/CReferenceFrame.h"
#include "pokerlib/tests/table/tiling/support/CDesktopShot.h"
#include "pokerlib/tests/table/tiling/support/CMultiWindowTilingFixture.h"

namespace ktvpokertest {
namespace {

using Table = CTilingTableModules::STable;
using Manager = ktvpokerlib::CKtvPokerMultiWindowTilingManager;

constexpr int kTolerance = 2;
// Title bars, so that overlapping windows can be told apart.
constexpr CDesktopShot::Rgb kTitles[] = {{200, 40, 40},  {40, 160, 40},  {40, 80, 200},  {200, 160, 40},
                                         {160, 40, 160}, {40, 160, 160}, {230, 230, 230}};

// A 3 x 2 grid of monitor 0 in mode 0 (windows 604 x 368, spacing 658 by 672).
constexpr const char* kThreeByTwo = R"({"gridsV2": [{"key": [0, 0, 0, 1920, 1040, 0], "targetWindowSize": [604, 368],
    "gridSize": [3, 2], "xSpacing": 658, "ySpacing": 672, "sizingType": 1}]})";

struct SShotCase {
    const char* pszName;
    int nTables;
    const char* pszTilingFile; // null: none
    // Arranges the ready tables; the windows are drawn in their order.
    std::function<bool(Manager&, const std::vector<Table>&)> fnArrange;
};

const SShotCase kShots[] = {
    {"tiling_snap_2x2", 4, nullptr,
     [](Manager& manager, const std::vector<Table>& tables) {
         return manager.SnapAllWindowsOnDisplay(tables[0].nId, {2, 2}, Manager::SIZING_TYPE_FILL_CELLS, false);
     }},
    {"tiling_cascade", 4, nullptr,
     [](Manager& manager, const std::vector<Table>& tables) { return manager.CascadeWindows(tables[0].nId); }},
    {"tiling_seventh_on_monitor_1", 7, kThreeByTwo, [](Manager&, const std::vector<Table>&) { return true; }},
};

class MultiWindowTilingScreenshotTest : public CMultiWindowTilingFixture {
};

TEST_F(MultiWindowTilingScreenshotTest, TheArrangedWindowsLookAsReviewed)
{
    for (const SShotCase& shot : kShots) {
        SCOPED_TRACE(shot.pszName);
        if (!m_upTables)
            m_upTables = std::make_unique<CTilingTableModules>();
        if (shot.pszTilingFile)
            WriteTilingFile(Json(shot.pszTilingFile));
        else
            std::filesystem::remove(TilingFile());
        Manager& manager = Start();
        std::vector<Table> tables;
        for (int i = 0; i < shot.nTables; ++i)
            tables.push_back(m_upTables->OpenReady(("cg00000" + std::to_string(i + 1)).c_str()));
        ASSERT_TRUE(shot.fnArrange(manager, tables));

        CDesktopShot desktop({0, 0, 3200, 1080});
        desktop.AddScreen({0, 0, 1920, 1080}, kWork0);
        desktop.AddScreen({1920, 0, 3200, 1024}, kWork1);
        for (size_t i = 0; i < tables.size(); ++i)
            ASSERT_TRUE(desktop.AddWindow(tables[i].pWindow, kTitles[i])) << "window " << i << " presented no frame";
        EXPECT_EQ(CReferenceFrame::Check(shot.pszName, desktop.Width(), desktop.Height(), desktop.Rgba(),
                                         KTV_POKERLIB_REFERENCE_DIR "/tiling", KTV_POKERLIB_FRAMES_OUT_DIR "/tiling",
                                         kTolerance),
                  "");
        // The tables go with their modules, before the next arrangement.
        m_upManager.reset();
        m_upTables.reset();
    }
}

} // namespace
} // namespace ktvpokertest
