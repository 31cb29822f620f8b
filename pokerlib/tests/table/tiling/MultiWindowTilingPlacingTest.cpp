#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/tests/table/tiling/support/CMultiWindowTilingFixture.h"

namespace ktvpokertest {
namespace {

using libzarn::TPoint;
using libzarn::TRect;
using libzarn::TSize;
using Table = CTilingTableModules::STable;

class MultiWindowTilingPlacingTest : public CMultiWindowTilingFixture {
protected:
    // A 3 x 2 grid of monitor 0 in mode 0 (windows 604 x 368, spacing 658 by 672), with or without window data.
    static CKtvVariant ThreeByTwoFile(bool bWindowData = false)
    {
        return Json(bWindowData ? R"({"gridsV2": [{"key": [0, 0, 0, 1920, 1040, 0], "targetWindowSize": [604, 368],
                        "gridSize": [3, 2], "xSpacing": 658, "ySpacing": 672, "sizingType": 1, "windows": []}]})"
                                : R"({"gridsV2": [{"key": [0, 0, 0, 1920, 1040, 0], "targetWindowSize": [604, 368],
                        "gridSize": [3, 2], "xSpacing": 658, "ySpacing": 672, "sizingType": 1}]})");
    }
    static TPoint<int> SlotPos(int nSlot) { return {(nSlot % 3) * 658, ((nSlot / 3) % 2) * 672}; }
};

TEST_F(MultiWindowTilingPlacingTest, WithoutAGridWindowsStayWhereTheyOpen)
{
    Manager& manager = Start();
    const Table table = m_upTables->Open("cg000001");
    const TPoint<int> ptBefore = table.pWindow->GetPos();
    table.spModule->MakeReady();
    EXPECT_EQ(table.pWindow->GetPos(), ptBefore);
    EXPECT_FALSE(manager.IsTilingModeActivated());
    EXPECT_EQ(manager.GetTilingGrid(table.nId), TPoint<int>(0, 0));
    // The mode's limits are set all the same.
    EXPECT_EQ(table.pWindow->GetWindowMinSize(), TSize<int>(604, 340));
}

TEST_F(MultiWindowTilingPlacingTest, ReadyWindowsFillTheGridAndTheSeventhOverflowsToMonitorOneUnsaved)
{
    WriteTilingFile(ThreeByTwoFile());
    Manager& manager = Start();
    std::vector<Table> tables;
    for (int i = 0; i < 7; ++i)
        tables.push_back(m_upTables->OpenReady(("cg00000" + std::to_string(i)).c_str()));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tables[i].pWindow->GetPos(), SlotPos(i));
        EXPECT_EQ(tables[i].pWindow->GetWindowSize(), TSize<int>(604, 368));
        EXPECT_EQ(SlotOf(tables[i].pWindow, Key{0, 0, kWork0}), i);
    }
    // Slot 4 lies in column 1, row 1.
    EXPECT_EQ(tables[4].pWindow->GetPos(), TPoint<int>(658, 672));
    // A copy of the layout on monitor 1, not saved.
    const auto grids = manager.GetGrids();
    ASSERT_EQ(grids.count(Key{0, 0, kWork1}) + grids.count(Key{1, 0, kWork1}), 1u);
    const Grid& copy = grids.at(Key{1, 0, kWork1});
    EXPECT_TRUE(copy.m_bTemporary);
    EXPECT_EQ(copy.m_ptGridSize, TPoint<int>(3, 2));
    EXPECT_EQ(tables[6].pWindow->GetPos(), TPoint<int>(1920, 0));
    EXPECT_EQ(manager.GetTilingGrid(tables[6].nId), TPoint<int>(3, 2));
    manager.DestroyService();
    EXPECT_EQ(ReadTilingFile().GetFromMap("gridsV2")->GetSize(), 1u);
}

// Each table made ready in the grid is sized and moved into its slot and raised: it becomes the key window, and
// every window (the lobby's too) hears the resigning key window, then the new one.
TEST_F(MultiWindowTilingPlacingTest, EachPlacedTableBecomesTheKeyWindowInItsSlotAndTheLobbyHearsTheChange)
{
    WriteTilingFile(ThreeByTwoFile());
    Manager& manager = Start();
    CBroadcastWitness witness;
    libzarn::IWindow* pRoot = CTilingTableModules::RootWindow();
    void* pKey = pRoot && CHeadlessWindows::IsKeyWindow(pRoot) ? pRoot->GetWindowHandle() : nullptr;
    witness.Collect();
    std::vector<Table> tables;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        tables.push_back(m_upTables->OpenReady(("cg00000" + std::to_string(i)).c_str()));
        libzarn::IWindow* pWindow = tables.back().pWindow;
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->GetPos(), SlotPos(i));
        EXPECT_EQ(pWindow->GetWindowSize(), TSize<int>(604, 368));
        EXPECT_EQ(pWindow->GetSize(), TSize<int>(604, 340));
        EXPECT_TRUE(CHeadlessWindows::IsKeyWindow(pWindow));
        std::vector<std::pair<int, void*>> heard;
        for (const CMessageRecorder::SMessage& message : witness.Collect())
            if (message.id == libzarn::ZRM_WINDOW_DID_RESIGN_KEY || message.id == libzarn::ZRM_WINDOW_DID_BECOME_KEY)
                heard.emplace_back(message.id, message.payload.AsVoidP());
        std::vector<std::pair<int, void*>> expected;
        if (pKey)
            expected.emplace_back(libzarn::ZRM_WINDOW_DID_RESIGN_KEY, pKey);
        expected.emplace_back(libzarn::ZRM_WINDOW_DID_BECOME_KEY, pWindow->GetWindowHandle());
        EXPECT_EQ(heard, expected);
        pKey = pWindow->GetWindowHandle();
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(CHeadlessWindows::IsKeyWindow(tables[i].pWindow)) << i;
    manager.DestroyService();
}

TEST_F(MultiWindowTilingPlacingTest, TheManagersOwnMovesKeepAWindowTiledAndAUserDragFreesItsSlot)
{
    WriteTilingFile(ThreeByTwoFile());
    Start();
    const Table a = m_upTables->OpenReady("cg000001");
    const Table b = m_upTables->OpenReady("cg000002");
    ASSERT_EQ(a.pWindow->GetPos(), SlotPos(0));
    // The platform reporting the slot position again (a window manager's echo) is no user move.
    CHeadlessWindows::UserMove(a.pWindow, SlotPos(0));
    CHeadlessWindows::UserMove(b.pWindow, SlotPos(1));
    EXPECT_TRUE(IsTiled(a.pWindow));
    EXPECT_TRUE(IsTiled(b.pWindow));
    // Minimising and restoring keep the slot.
    CHeadlessWindows::SetMinimized(a.pWindow, true);
    CHeadlessWindows::SetMinimized(a.pWindow, false);
    EXPECT_EQ(SlotOf(a.pWindow, Key{0, 0, kWork0}), 0);
    // A drag elsewhere frees it; the next window takes it.
    CHeadlessWindows::UserMove(a.pWindow, {300, 200});
    EXPECT_FALSE(IsTiled(a.pWindow));
    EXPECT_EQ(a.pWindow->GetPos(), TPoint<int>(300, 200));
    const Table c = m_upTables->OpenReady("cg000003");
    EXPECT_EQ(SlotOf(c.pWindow, Key{0, 0, kWork0}), 0);
    EXPECT_EQ(c.pWindow->GetPos(), SlotPos(0));
}

TEST_F(MultiWindowTilingPlacingTest, WindowDataGridsKeepTheUsersPlacesAndSaveThemOnceAfterTheDelay)
{
    WriteTilingFile(ThreeByTwoFile(true));
    Start();
    const Table a = m_upTables->OpenReady("cg000001");
    const Table b = m_upTables->OpenReady("cg000002");
    std::filesystem::remove(TilingFile());
    for (int i = 1; i <= 20; ++i)
        CHeadlessWindows::UserMove(a.pWindow, {100 + i, 120});
    CHeadlessWindows::UserResize(a.pWindow, {640, 360});
    EXPECT_TRUE(IsTiled(a.pWindow));
    // Not written on every move: once, after the delay.
    EXPECT_FALSE(std::filesystem::exists(TilingFile()));
    m_juggler.Advance(Manager::SAVE_DELAY_MS);
    ASSERT_TRUE(std::filesystem::exists(TilingFile()));
    const CKtvVariant saved = ReadTilingFile();
    const CKtvVariant* pWindows = saved.GetFromMap("gridsV2")->VectorAt(0)->GetFromMap("windows");
    ASSERT_NE(pWindows, nullptr);
    ASSERT_EQ(pWindows->GetSize(), 2u);
    const CKtvVariant* pSlot = pWindows->VectorAt(0);
    EXPECT_EQ(pSlot->VectorAt(0)->AsInt(), 120);
    EXPECT_EQ(pSlot->VectorAt(1)->AsInt(), 120);
    EXPECT_EQ(pSlot->VectorAt(2)->AsInt(), 640);
    EXPECT_EQ(pSlot->VectorAt(3)->AsInt(), 388);
    // A second manager puts the window back where the user left it.
    m_upManager.reset();
    Start();
    const Table again = m_upTables->OpenReady("cg000003");
    EXPECT_EQ(again.pWindow->GetPos(), TPoint<int>(120, 120));
    EXPECT_EQ(again.pWindow->GetWindowSize(), TSize<int>(640, 388));
    // Dragged to the other monitor, a window leaves the grid.
    CHeadlessWindows::UserMove(b.pWindow, {2000, 100});
    EXPECT_FALSE(IsTiled(b.pWindow));
}

TEST_F(MultiWindowTilingPlacingTest, SnappingOrdersSeatedTablesBeforeWatchedOnesByInstanceAndSavesLater)
{
    Manager& manager = Start();
    const Table watched = m_upTables->OpenReady("cg000001", true);
    const Table third = m_upTables->OpenReady("cg000003");
    const Table second = m_upTables->OpenReady("cg000002");
    EXPECT_FALSE(manager.IsTilingModeActivated());
    // A zero count changes nothing; an unknown module is refused.
    EXPECT_TRUE(manager.SnapAllWindowsOnDisplay(second.nId, {0, 2}, Manager::SIZING_TYPE_FILL_CELLS, false));
    EXPECT_FALSE(manager.IsTilingModeActivated());
    EXPECT_FALSE(manager.SnapAllWindowsOnDisplay(987654321, {2, 2}, Manager::SIZING_TYPE_FILL_CELLS, false));

    ASSERT_TRUE(manager.SnapAllWindowsOnDisplay(second.nId, {2, 2}, Manager::SIZING_TYPE_FILL_CELLS, false));
    const Grid grid = manager.GetGrids().at(Key{0, 0, kWork0});
    EXPECT_EQ(grid.m_nSizingType, 2);
    // Columns fill the width: the target is what the window's limits make of 960 pixels.
    EXPECT_EQ(grid.m_ptSpacing.x, grid.m_sizeTargetWindow.width);
    EXPECT_NEAR(grid.m_sizeTargetWindow.width, 960, 4);
    EXPECT_EQ(SlotOf(second.pWindow, Key{0, 0, kWork0}), 0);
    EXPECT_EQ(SlotOf(third.pWindow, Key{0, 0, kWork0}), 1);
    EXPECT_EQ(SlotOf(watched.pWindow, Key{0, 0, kWork0}), 2);
    EXPECT_EQ(watched.pWindow->GetPos(), TPoint<int>(0, grid.m_ptSpacing.y));
    EXPECT_EQ(third.pWindow->GetWindowSize(), grid.m_sizeTargetWindow);
    EXPECT_LE(third.pWindow->GetWindowHeight(), 1040);
    EXPECT_EQ(manager.GetTilingGrid(watched.nId), TPoint<int>(2, 2));
    EXPECT_FALSE(std::filesystem::exists(TilingFile()));
    m_juggler.Advance(Manager::SAVE_DELAY_MS);
    EXPECT_TRUE(std::filesystem::exists(TilingFile()));
}

TEST_F(MultiWindowTilingPlacingTest, CascadingStepsByTheTitleBarAndRemovesTheGridForGood)
{
    WriteTilingFile(ThreeByTwoFile());
    Manager& manager = Start();
    const Table a = m_upTables->OpenReady("cg000001");
    const Table b = m_upTables->OpenReady("cg000002");
    const Table c = m_upTables->OpenReady("cg000003");
    a.pWindow->SetWindowSize(700, 422);
    ASSERT_TRUE(manager.CascadeWindows(a.nId));
    const TPoint<int> expected[] = {{0, 0}, {28, 28}, {56, 56}};
    const Table* tables[] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tables[i]->pWindow->GetPos(), expected[i]);
        EXPECT_EQ(tables[i]->pWindow->GetWindowSize(), TSize<int>(700, 422));
        EXPECT_FALSE(IsTiled(tables[i]->pWindow));
    }
    EXPECT_FALSE(manager.IsTilingModeActivated());
    // The saved grid is cleared from the file, so that the next start does not bring it back.
    m_juggler.Advance(Manager::SAVE_DELAY_MS);
    m_upManager.reset();
    EXPECT_FALSE(Start().IsTilingModeActivated());
}

// A work area narrower than the window: the window is made to fit it, its aspect ratio kept, although keeping the
// ratio of the height alone would push the width out of the area again.
TEST_F(MultiWindowTilingPlacingTest, AWindowKeepingItsRatioIsSizedInsideANarrowWorkArea)
{
    CHeadlessWindows::SetScreens({{0, 0, 683, 502, 0, 0, 683, 474}});
    Manager& manager = Start();
    const Table a = m_upTables->OpenReady("cg000001");
    ASSERT_TRUE(manager.SnapAllWindowsOnDisplay(a.nId, {1, 1}, Manager::SIZING_TYPE_WINDOW_SIZE, false));
    const TSize<int> size = a.pWindow->GetWindowSize();
    EXPECT_LE(size.width, 683);
    EXPECT_LE(size.height, 474);
    EXPECT_GT(size.width, 0);
    manager.DestroyService();
}

TEST_F(MultiWindowTilingPlacingTest, AWindowLeavesEveryGridWhenItsModuleGoes)
{
    Manager& manager = Start();
    const Table a = m_upTables->OpenReady("cg000001");
    const Table b = m_upTables->OpenReady("cg000002");
    ASSERT_TRUE(manager.SnapAllWindowsOnDisplay(a.nId, {2, 1}, Manager::SIZING_TYPE_FILL_CELLS, false));
    // The panel grows: the grid of the old work area keeps the windows, and a snap makes a grid for the new one.
    CHeadlessWindows::SetScreens({{0, 0, 1920, 1080, 0, 0, 1920, 1000}, {1920, 0, 1280, 1024, 1920, 0, 1280, 1024}});
    ASSERT_TRUE(manager.SnapAllWindowsOnDisplay(a.nId, {2, 1}, Manager::SIZING_TYPE_FILL_CELLS, false));
    const TRect<int> rcNew{0, 0, 1920, 1000};
    EXPECT_EQ(SlotOf(a.pWindow, Key{0, 0, rcNew}), 0);
    EXPECT_EQ(SlotOf(a.pWindow, Key{0, 0, kWork0}), -1) << "a window is in one slot at most";
    CTilingTableModules::Close(a);
    for (const auto& [key, grid] : manager.GetGrids())
        for (const auto& slot : grid.m_vecSlots)
            EXPECT_NE(slot.m_pWindow, a.pWindow);
    // Cascading detaches the grids' windows: only live ones are touched.
    EXPECT_TRUE(manager.CascadeWindows(b.nId));
    manager.DestroyService();
}

TEST_F(MultiWindowTilingPlacingTest, TheSlotPassesToTheNextWindowWhenTheFirstModuleOfASetGoes)
{
    WriteTilingFile(ThreeByTwoFile());
    Manager& manager = Start();
    const Table first = m_upTables->OpenReady("cg000001");
    const Table linked = m_upTables->Open("cg000002");
    ASSERT_TRUE(manager.LinkGameModule(first.nId, linked.nId));
    linked.spModule->MakeReady();
    ASSERT_EQ(SlotOf(first.pWindow, Key{0, 0, kWork0}), 0);
    CTilingTableModules::Close(first);
    EXPECT_EQ(SlotOf(linked.pWindow, Key{0, 0, kWork0}), 0);
    EXPECT_EQ(linked.pWindow->GetPos(), SlotPos(0));
}

TEST_F(MultiWindowTilingPlacingTest, ASwitchOfTileModeRebuildsTheGridsAndSwitchingBackFindsTheOldOnes)
{
    Manager& manager = Start(R"({"multiWindowTilingService": {"tileModes": {"1": {"aspectRatio": [16, 9],
        "minSizeWindow": [480, 270], "maxSizeWindow": [1600, 900], "fitByMonitorWidth": true}}}})");
    const Table b = m_upTables->OpenReady("cg000002");
    const Table a = m_upTables->OpenReady("cg000001");
    ASSERT_TRUE(manager.SnapAllWindowsOnDisplay(a.nId, {3, 1}, Manager::SIZING_TYPE_WINDOW_SIZE, false));
    ASSERT_EQ(SlotOf(a.pWindow, Key{0, 0, kWork0}), 0);
    CKtvVariant update(CKtvVariant::VariantMap{});
    update.AddToMap("settingTilingMode1", true);
    EXPECT_EQ(manager.OnMessage(nullptr, Manager::ZRM_GLOBAL_USER_SETTINGS_UPDATED, update), -1);
    EXPECT_EQ(manager.GetCurrentTileMode(), 1);
    const auto grids = manager.GetGrids();
    ASSERT_EQ(grids.count(Key{0, 1, kWork0}), 1u);
    EXPECT_EQ(grids.at(Key{0, 1, kWork0}).m_nSizingType, 2);
    EXPECT_EQ(grids.at(Key{0, 1, kWork0}).m_ptGridSize, TPoint<int>(3, 1));
    EXPECT_EQ(SlotOf(a.pWindow, Key{0, 1, kWork0}), 0);
    EXPECT_EQ(SlotOf(b.pWindow, Key{0, 1, kWork0}), 1);
    EXPECT_EQ(SlotOf(a.pWindow, Key{0, 0, kWork0}), -1);
    EXPECT_EQ(a.pWindow->GetWindowMinSize(), TSize<int>(480, 270));
    // Back to mode 0: its grid was kept, empty, and takes the windows again.
    update.AddToMap("settingTilingMode1", false);
    manager.OnMessage(nullptr, Manager::ZRM_GLOBAL_USER_SETTINGS_UPDATED, update);
    EXPECT_EQ(manager.GetCurrentTileMode(), 0);
    EXPECT_EQ(SlotOf(a.pWindow, Key{0, 0, kWork0}), 0);
    EXPECT_EQ(SlotOf(b.pWindow, Key{0, 0, kWork0}), 1);
    EXPECT_EQ(manager.GetGrids().at(Key{0, 0, kWork0}).m_nSizingType, 1);
}

} // namespace
} // namespace ktvpokertest
