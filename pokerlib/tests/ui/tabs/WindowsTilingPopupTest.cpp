// The windows tiling popup in a harness module: what Create refuses, the cells of the grid holding the table's
// window on opening, the hover preview and its end, choosing a grid, the two apply buttons with the save toggle,
// the one-touch close rules and the window's pixels with cells driven by real pointer input, against reference frames.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/window/CWindowStub.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/onewindow/CKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFakeTilingManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/tabs/CKtvWindowsTilingPopup.h"

using ktvpokerlib::CKtvWindowsTilingPopup;
using ktvpokertest::CFakeTilingManager;
using ktvpokertest::CViewHarnessModule;
using Sizing = ktvpokerlib::IKtvPokerGameModulesTilingManager::eSizingType;

namespace {

// Drives a popup for choosing a table window grid through a headless module and checks its state,
// its messages and what it passes to a fake tiling manager. Most tests build a JSON layout, bind
// the popup to its container, open it and hand it messages, then read cell alpha and colour back
// under the stage lock. The last test instead queues pointer events on the window and reads
// presented frames. Cells count row by row, six to a row, and choosing one stands for the
// rectangle from cell 0 to that cell.
constexpr int64_t MODULE_ID = 4711;
constexpr int CELLS = 24;
// Both colours equal the decimal numbers in the default layout tag: 4278241280 is 0xFF00C800 and
// 4291297280 is 0xFFC80000. Change a constant and its tag number together, or the colour checks
// fail.
constexpr uint32_t HOVER = 0xFF00C800u;
constexpr uint32_t SELECTED = 0xFFC80000u;
constexpr int SHOWN = CKtvWindowsTilingPopup::ZRM_KTVPOKERLIB_WINDOWS_TILING_POPUP_SHOWN;
constexpr int HIDDEN = CKtvWindowsTilingPopup::ZRM_KTVPOKERLIB_WINDOWS_TILING_POPUP_HIDDEN;
constexpr int ACTION = CKtvWindowsTilingPopup::ZRM_KTVPOKERLIB_WINDOWS_TILING_POPUP_ACTION;

// Cells are 20 wide at a pitch of 30, which leaves gaps of 10. Cell 8 has column 8 % 6 = 2 and row
// 8 / 6 = 1, so its corner is at (70, 40).
int CellX(int nCell) { return 10 + 30 * (nCell % 6); }
int CellY(int nCell) { return 10 + 30 * (nCell / 6); }

// 24 cells of 20 x 20 in rows of six, the two apply buttons, the save toggle and a touchable caption inside the
// container; a touchable square outside it.
std::string PopupDefinition(const std::string& strTag = R"({"colorCellHover": 4278241280,
                                                             "colorCellSelected": 4291297280})")
{
    // The dark grey fill differs from both tag colours, so a cell showing one of those has been
    // coloured by the popup and not by the layout.
    const auto quad = [](const std::string& strId, int x, int y, int w, int h) {
        return R"({"type": "quad", "id": ")" + strId + R"(", "x": )" + std::to_string(x) + R"(, "y": )" +
               std::to_string(y) + R"(, "width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) +
               R"(, "color": [40, 40, 40], "touchable": true})";
    };
    std::string strChildren;
    // The comma after every cell, the last included, keeps the JSON valid because the buttons
    // follow in the same array.
    for (int nCell = 0; nCell < CELLS; ++nCell)
        strChildren += quad("tilingCell" + std::to_string(nCell), CellX(nCell), CellY(nCell), 20, 20) + ",";
    strChildren += quad("tilingButtonCurrentSize", 10, 140, 60, 20) + "," + quad("tilingButtonResize", 80, 140, 60, 20) +
                   "," + R"({"type": "toggle", "id": "tilingSaveDataToggle", "x": 150, "y": 140, "width": 30,
                             "height": 10},)" +
                   quad("tilingCaption", 200, 140, 60, 20);
    // The container starts invisible, so a visible one proves that the popup opened it. It is 320
    // wide, and the outside square at x 400 lies clear of it as a sibling, not a child.
    return R"({"type": "group", "id": "tilingRoot", "width": 640, "height": 240, "children": [
        {"type": "group", "id": "tiling", "width": 320, "height": 240, "visible": false, "tag": )" +
           strTag + R"(, "children": [)" + strChildren + "]}," + quad("tilingOutside", 400, 10, 40, 40) + "]}";
}

// Owns the fake manager, the harness and the popup for one test. The popup is made in the test
// body, so a test can change the services or the layout before it is created.
class WindowsTilingPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The manager has to be on offer before a popup is created, since Create refuses without
        // one.
        m_tiling.Offer();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    void TearDown() override
    {
        // The popup goes before the harness whose objects it was bound to. The two queries are set
        // through static calls and outlive the fixture, so they are emptied here to keep one
        // test's services out of the next.
        m_spPopup.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::SetServiceQuery({});
        CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery({});
    }

    // Returns false when either the layout or the binding fails, and after a failed build
    // m_spPopup stays null. The grid can still be set on the fake afterwards, because the popup
    // asks for it on opening.
    bool BuildAndBind(const std::string& strDefinition = PopupDefinition())
    {
        if (!m_upHarness->Build(strDefinition))
            return false;
        m_spPopup = std::make_shared<CKtvWindowsTilingPopup>(MODULE_ID);
        return m_upHarness->Bind(m_spPopup, "tiling", nullptr);
    }
    void Open()
    {
        // Show returns true only when it changes the state, so this helper needs a closed popup. A
        // failed ASSERT leaves just this function; the calling test runs on.
        ASSERT_TRUE(m_spPopup->Show(true));
        ASSERT_TRUE(m_upHarness->Pump());
        // Drops the message that opening posted, so that Ids() afterwards reports only what the
        // test itself caused.
        m_upHarness->ClearPosted();
    }
    // The pointer does not own the object: the shared pointer from Find is gone on return, so use
    // it only while the built layout keeps the object alive.
    libzarn::IDisplayObject* Obj(const std::string& strId) const { return m_upHarness->Find(strId).get(); }
    std::string Cell(int nCell) const { return "tilingCell" + std::to_string(nCell); }
    // The message as input would queue it, handed to the module.
    void Send(const std::string& strTarget, int nId)
    {
        m_upHarness->Post(strTarget, nId);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The cells shown (alpha 1) and the colour of each shown one.
    std::set<int> ShownCells() const
    {
        // The lock is held over the whole loop, so the 24 alphas belong to one state of the stage
        // and not to two frames.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        std::set<int> setShown;
        for (int nCell = 0; nCell < CELLS; ++nCell) {
            // Only full opacity counts, and the container's visibility is not looked at. A cell at
            // 0.5 would be left out.
            if (Obj(Cell(nCell))->GetAlpha() == 1.0f)
                setShown.insert(nCell);
        }
        return setShown;
    }
    // Reads the colour whatever the alpha is, which lets tests check hidden cells for leftover
    // colours too.
    uint32_t Colour(int nCell) const
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return Obj(Cell(nCell))->GetColor().m_uARGB;
    }
    // Keeps the popup's three notifications in posting order and skips other recorded messages, so
    // tests can compare both the order and the number of notifications.
    std::vector<int> Ids() const
    {
        std::vector<int> vecIds;
        for (const CViewHarnessModule::SPosted& posted : m_upHarness->Posted()) {
            if (posted.nId == SHOWN || posted.nId == HIDDEN || posted.nId == ACTION)
                vecIds.push_back(posted.nId);
        }
        return vecIds;
    }

    // Declared first and therefore destroyed last, so the fake outlives the harness and the popup
    // that use it.
    CFakeTilingManager m_tiling;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<CKtvWindowsTilingPopup> m_spPopup;
};

TEST_F(WindowsTilingPopupTest, CreateRefusesWithoutTheTilingServiceOrInOneWindowMode)
{
    ASSERT_TRUE(m_upHarness->Build(PopupDefinition()));
    // The same container goes into every later attempt, so the final success also shows that the
    // refusals left it usable.
    const std::shared_ptr<libzarn::IDisplayObject> spContainer = m_upHarness->Find("tiling");
    {
        CKtvWindowsTilingPopup popup(MODULE_ID);
        EXPECT_FALSE(popup.Create(nullptr, nullptr)) << "no container";
    }
    // The tiling manager is still on offer here, so one-window mode is the only reason left for
    // the refusal.
    auto spOneWindow = std::make_shared<ktvpokerlib::CKtvPokerAppOneWindowModeManager>();
    CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery(
        [spOneWindow]() -> std::shared_ptr<ktvpokerlib::IKtvPokerAppOneWindowModeManager> { return spOneWindow; });
    {
        CKtvWindowsTilingPopup popup(MODULE_ID);
        EXPECT_FALSE(popup.Create(spContainer, nullptr)) << "one-window mode";
    }
    // One-window mode is lifted before the service is withdrawn; otherwise the next refusal could
    // come from either cause.
    CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery({});
    CKtvPokerLibApplicationFactory::SetServiceQuery({});
    {
        CKtvWindowsTilingPopup popup(MODULE_ID);
        EXPECT_FALSE(popup.Create(spContainer, nullptr)) << "no tiling manager";
    }
    m_tiling.Offer();
    CKtvWindowsTilingPopup popup(MODULE_ID);
    EXPECT_TRUE(popup.Create(spContainer, nullptr));
    EXPECT_FALSE(popup.GetVisible()) << "created closed";
    EXPECT_FALSE(spContainer->GetVisible()) << "the layout's visibility is kept";
}

TEST_F(WindowsTilingPopupTest, OpeningShowsTheGridThatHoldsTheTableWindow)
{
    ASSERT_TRUE(BuildAndBind());
    // Grids are columns by rows: 3 x 2 covers columns 0 to 2 in rows 0 and 1, which are cells 0,
    // 1, 2 and 6, 7, 8.
    struct SCase {
        libzarn::TPoint<int> ptGrid;
        std::set<int> setShown;
    } const cases[] = {
        {{3, 2}, {0, 1, 2, 6, 7, 8}},
        {{0, 0}, {}},
        {{1, 1}, {0}},
        {{6, 4}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
        // A grid larger than the layout's cells shows what there is.
        {{8, 5}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
    };
    for (const SCase& c : cases) {
        m_tiling.SetGrid(MODULE_ID, c.ptGrid);
        // Show is called directly because Open() would clear the messages, and the check after the
        // loop needs all five pairs.
        ASSERT_TRUE(m_spPopup->Show(true));
        EXPECT_TRUE(Obj("tiling")->GetVisible());
        EXPECT_EQ(ShownCells(), c.setShown) << c.ptGrid.x << "x" << c.ptGrid.y;
        // All 24 cells carry the chosen colour, the hidden ones included: opening tells them apart
        // by alpha alone.
        for (int nCell = 0; nCell < CELLS; ++nCell)
            EXPECT_EQ(Colour(nCell), SELECTED) << "cell " << nCell;
        // The selection keeps the manager's numbers even beyond the layout: 8 x 5 stays 8 x 5
        // although only 6 x 4 cells exist.
        EXPECT_EQ(m_spPopup->GetGridSelection(), c.ptGrid);
        ASSERT_TRUE(m_spPopup->Show(false));
        EXPECT_FALSE(Obj("tiling")->GetVisible());
    }
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Ids(), (std::vector<int>{SHOWN, HIDDEN, SHOWN, HIDDEN, SHOWN, HIDDEN, SHOWN, HIDDEN, SHOWN, HIDDEN}));
}

TEST_F(WindowsTilingPopupTest, HoverPreviewsTheRectangleAndLeavingTheCellsRestoresTheGridOnce)
{
    ASSERT_TRUE(BuildAndBind());
    Open();
    // Cell 8 is column 2, row 1, so the preview spans 3 x 2 cells. The fake was given no grid, so
    // none of them is in a chosen grid and all take the hover colour.
    Send(Cell(8), libzarn::ZRM_MOUSE_OVER);
    EXPECT_TRUE(m_spPopup->IsHovering());
    EXPECT_EQ(ShownCells(), (std::set<int>{0, 1, 2, 6, 7, 8})) << "no grid chosen";
    for (int nCell : {0, 1, 2, 6, 7, 8})
        EXPECT_EQ(Colour(nCell), HOVER) << "cell " << nCell;

    // Cell 1 is column 0 + 1, row 0, which makes the chosen grid 2 x 1. The preview that follows
    // is larger, so it has to mix both colours.
    Send(Cell(1), libzarn::ZRM_LCLICK_END);
    EXPECT_EQ(m_spPopup->GetGridSelection(), (libzarn::TPoint<int>{2, 1}));
    EXPECT_TRUE(m_spPopup->IsHovering()) << "a click keeps the hover flag";
    Send(Cell(8), libzarn::ZRM_MOUSE_OVER);
    EXPECT_EQ(ShownCells(), (std::set<int>{0, 1, 2, 6, 7, 8}));
    for (int nCell : {0, 1})
        EXPECT_EQ(Colour(nCell), SELECTED) << "inside the chosen grid: cell " << nCell;
    for (int nCell : {2, 6, 7, 8})
        EXPECT_EQ(Colour(nCell), HOVER) << "outside the chosen grid: cell " << nCell;

    // The caption lies inside the container but is no cell, so the preview ends on leaving the
    // cells, not on leaving the popup.
    Send("tilingCaption", libzarn::ZRM_MOUSE_OVER);
    EXPECT_FALSE(m_spPopup->IsHovering());
    EXPECT_EQ(ShownCells(), (std::set<int>{0, 1})) << "the chosen grid is back";
    // These cells are hidden again, yet their colour must be reset as well, or a later larger grid
    // would show them in the hover colour.
    for (int nCell : {2, 6, 7, 8})
        EXPECT_EQ(Colour(nCell), SELECTED) << "no hover colour left on cell " << nCell;

    // Further moves outside the cells change nothing, even when the cells were changed meanwhile.
    {
        // Cell 20 serves as a probe. Restoring the 2 x 1 grid again would hide it, so its staying
        // visible shows that the second move outside did no repaint.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        Obj(Cell(20))->SetAlpha(1.0f);
    }
    Send("tilingOutside", libzarn::ZRM_MOUSE_OVER);
    EXPECT_EQ(ShownCells(), (std::set<int>{0, 1, 20}));
}

TEST_F(WindowsTilingPopupTest, AClickOnACellChoosesTheGridWithoutApplyingIt)
{
    ASSERT_TRUE(BuildAndBind());
    m_tiling.SetGrid(MODULE_ID, {3, 2});
    Open();
    // Cell 13 has column 1 and row 2, which gives 2 columns by 3 rows: cells 0, 1, 6, 7, 12 and
    // 13.
    Send(Cell(13), libzarn::ZRM_LCLICK_END);
    EXPECT_EQ(m_spPopup->GetGridSelection(), (libzarn::TPoint<int>{2, 3}));
    EXPECT_EQ(ShownCells(), (std::set<int>{0, 1, 6, 7, 12, 13}));
    EXPECT_TRUE(m_spPopup->GetVisible());
    EXPECT_TRUE(m_tiling.Snaps().empty()) << "no window moves before an apply button";
    EXPECT_TRUE(Ids().empty());

    // A second opening request does not reset the selection; closing forgets it.
    EXPECT_FALSE(m_spPopup->Show(true));
    EXPECT_EQ(m_spPopup->GetGridSelection(), (libzarn::TPoint<int>{2, 3}));
    ASSERT_TRUE(m_spPopup->Show(false));
    EXPECT_FALSE(m_spPopup->Show(false));
    // Nothing was applied, so the manager still reports 3 x 2 and the reopened popup starts from
    // that instead of the forgotten 2 x 3.
    ASSERT_TRUE(m_spPopup->Show(true));
    EXPECT_EQ(m_spPopup->GetGridSelection(), (libzarn::TPoint<int>{3, 2}));
}

TEST_F(WindowsTilingPopupTest, ApplyButtonsHandTheGridToTheManagerThenClose)
{
    ASSERT_TRUE(BuildAndBind());
    // ptCurrent is what the manager reports on opening and ptGrid what it must receive. Cell 13
    // turns 3 x 2 into 2 x 3, cell 4 turns no grid into 5 x 1, and without a click the current
    // grid is handed back.
    struct SCase {
        const char* pszButton;
        bool bToggle;
        int nCell;  // -1: none clicked
        libzarn::TPoint<int> ptCurrent;
        libzarn::TPoint<int> ptGrid;
        Sizing eSizing;
    } const cases[] = {
        {"tilingButtonResize", true, 13, {3, 2}, {2, 3}, Sizing::SIZING_TYPE_FILL_CELLS},
        {"tilingButtonCurrentSize", false, 4, {0, 0}, {5, 1}, Sizing::SIZING_TYPE_WINDOW_SIZE},
        {"tilingButtonCurrentSize", true, -1, {3, 2}, {3, 2}, Sizing::SIZING_TYPE_WINDOW_SIZE},
        // No grid at all goes to the manager unchanged.
        {"tilingButtonResize", false, -1, {0, 0}, {0, 0}, Sizing::SIZING_TYPE_FILL_CELLS},
    };
    // The fake collects snaps over all cases, so each round expects exactly one more and looks at
    // the last.
    size_t nSnaps = 0;
    for (const SCase& c : cases) {
        m_tiling.SetGrid(MODULE_ID, c.ptCurrent);
        Open();
        // The first and third cases leave the toggle on, which gives this check its meaning in the
        // second and fourth.
        EXPECT_FALSE(Obj("tilingSaveDataToggle")->GetSelectedState()) << "every opening starts with the toggle off";
        if (c.bToggle)
            Obj("tilingSaveDataToggle")->SetSelectedState(true);
        if (c.nCell >= 0)
            Send(Cell(c.nCell), libzarn::ZRM_LCLICK_END);
        Send(c.pszButton, libzarn::ZRM_LCLICK_END);
        const std::vector<CFakeTilingManager::SSnap> vecSnaps = m_tiling.Snaps();
        ASSERT_EQ(vecSnaps.size(), ++nSnaps) << c.pszButton;
        EXPECT_EQ(vecSnaps.back().nGameId, MODULE_ID);
        EXPECT_EQ(vecSnaps.back().ptGrid, c.ptGrid) << c.pszButton << " cell " << c.nCell;
        EXPECT_EQ(vecSnaps.back().eSizing, c.eSizing) << c.pszButton;
        EXPECT_EQ(vecSnaps.back().bSave, c.bToggle) << c.pszButton;
        EXPECT_FALSE(m_spPopup->GetVisible());
        EXPECT_EQ(Ids(), (std::vector<int>{ACTION, HIDDEN})) << "the action is told before the popup closes";
        m_upHarness->ClearPosted();
    }
}

TEST_F(WindowsTilingPopupTest, OtherMessagesAndTargetsPassOn)
{
    ASSERT_TRUE(BuildAndBind());
    Open();
    // OnMessage is called directly because Send() hides its result: 0 means the popup took the
    // message, -1 that it goes on to others.
    EXPECT_EQ(m_spPopup->OnMessage(nullptr, libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    EXPECT_EQ(m_spPopup->OnMessage(Obj("tilingCaption"), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    EXPECT_EQ(m_spPopup->OnMessage(Obj("tilingOutside"), libzarn::ZRM_MOUSE_OVER, CKtvVariant()), -1);
    // The press on a cell is passed on; the choice is made at the end of the click, as the last
    // call of this group shows.
    EXPECT_EQ(m_spPopup->OnMessage(Obj(Cell(3)), libzarn::ZRM_LCLICK, CKtvVariant()), -1);
    EXPECT_EQ(m_spPopup->OnMessage(Obj(Cell(3)), libzarn::ZRM_MOUSE_OVER, CKtvVariant()), 0);
    EXPECT_EQ(m_spPopup->OnMessage(Obj(Cell(3)), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_TRUE(m_tiling.Snaps().empty());
}

TEST_F(WindowsTilingPopupTest, OneTouchLayerCountsOnlyThePopupsOwnControlsAsInside)
{
    ASSERT_TRUE(BuildAndBind());
    // While closed, even the popup's own container counts as outside.
    EXPECT_FALSE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(Obj("tiling"))) << "closed";
    Open();
    // Makes the popup the component that the one-touch layer watches, so the presses sent below
    // can close it.
    m_upHarness->SetOneTouchLayerActiveUIComponent(m_spPopup.get());
    for (const std::string& strInside : {std::string("tiling"), std::string("tilingSaveDataToggle"),
                                         std::string("tilingButtonResize"), std::string("tilingButtonCurrentSize"),
                                         Cell(0), Cell(23)})
        EXPECT_TRUE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(Obj(strInside))) << strInside;
    EXPECT_FALSE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(nullptr));
    EXPECT_FALSE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(Obj("tilingOutside")));
    for (const char* pszInside : {"tilingSaveDataToggle", "tilingCell5"}) {
        // The press itself is sent, not the end of a click, because the close rule acts on the
        // press.
        Send(pszInside, libzarn::ZRM_LCLICK);
        EXPECT_TRUE(m_spPopup->GetVisible()) << pszInside;
    }
    // A caption of the popup is not one of its controls: a press on it closes the popup.
    Send("tilingCaption", libzarn::ZRM_LCLICK);
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_EQ(Ids(), (std::vector<int>{HIDDEN}));
}

TEST_F(WindowsTilingPopupTest, MissingChildrenAndABareTagLeaveTheRestWorking)
{
    // The layout has no tag, no cell 2 and no current-size button, and its save control is a plain
    // quad. Each gap tests one fallback while the resize button must go on working.
    ASSERT_TRUE(m_upHarness->Build(R"({"type": "group", "id": "tiling", "width": 100, "height": 100,
        "children": [{"type": "quad", "id": "tilingCell0", "width": 20, "height": 20},
                     {"type": "quad", "id": "tilingCell1", "x": 30, "width": 20, "height": 20},
                     {"type": "quad", "id": "tilingCell3", "x": 90, "width": 20, "height": 20},
                     {"type": "quad", "id": "tilingButtonResize", "y": 50, "width": 20, "height": 20},
                     {"type": "quad", "id": "tilingSaveDataToggle", "y": 80, "width": 20, "height": 20}]})"));
    m_spPopup = std::make_shared<CKtvWindowsTilingPopup>(MODULE_ID);
    ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "tiling", nullptr));
    // Six columns would take in cell 3 if it had been collected, so its unchanged alpha shows that
    // the search ended at the missing cell 2.
    m_tiling.SetGrid(MODULE_ID, {6, 1});
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        // Half opacity is neither shown nor hidden, so setting the cell either way would be
        // noticed.
        Obj("tilingCell3")->SetAlpha(0.5f);
    }
    Open();
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        EXPECT_EQ(Obj("tilingCell1")->GetAlpha(), 1.0f);
        EXPECT_EQ(Obj("tilingCell1")->GetColor().m_uARGB, 0xFFFFFFFFu) << "the default colour";
        EXPECT_EQ(Obj("tilingCell3")->GetAlpha(), 0.5f) << "unchanged: the cells stop at the first missing index";
    }
    // The uncollected cell is no click target either: the popup passes the message on.
    EXPECT_EQ(m_spPopup->OnMessage(Obj("tilingCell3"), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    // A save "toggle" of another type is no toggle: the save flag stays off.
    Obj("tilingSaveDataToggle")->SetSelectedState(true);
    EXPECT_FALSE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(Obj("tilingSaveDataToggle")));
    Send("tilingButtonResize", libzarn::ZRM_LCLICK_END);
    ASSERT_EQ(m_tiling.Snaps().size(), 1u);
    EXPECT_FALSE(m_tiling.Snaps()[0].bSave);
    EXPECT_FALSE(m_spPopup->GetVisible());
}

// The pointer as the platform reports it, at a window point: the render thread routes it at its next frame.
void Push(int nId, int x, int y)
{
    // The queue belongs to the stub window, so the cast must succeed; if it gives null, the ASSERT
    // ends this helper before anything is pushed.
    auto* pWindow = dynamic_cast<libzarn::CWindowStub*>(ktvpokertest::CHeadlessFramework::RootWindow());
    ASSERT_NE(pWindow, nullptr);
    CKtvVariant message;
    message.AddToMap("message", nId);
    message.AddToMap("x", x);
    message.AddToMap("y", y);
    pWindow->PushSystemMessageQueue(message);
}

TEST_F(WindowsTilingPopupTest, TheWindowDrawsTheHoveredAndTheChosenCells)
{
    ASSERT_TRUE(BuildAndBind());
    m_tiling.SetGrid(MODULE_ID, {1, 1});
    Open();
    // Drops the alpha byte for comparison with frame pixels: 0xFF00C800 becomes {0, 200, 0} and
    // 0xFFC80000 becomes {200, 0, 0}.
    const auto rgb = [](uint32_t argb) {
        return std::array<uint8_t, 3>{uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
    };
    // Presents a new frame and tests one pixel per cell. The hover set is looked up first, so a
    // cell named in both sets is expected in the hover colour.
    const auto expectCells = [&](const char* pszWhat, const std::set<int>& setHover, const std::set<int>& setChosen) {
        std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        ASSERT_TRUE(frame.has_value()) << "no frame was presented";
        for (int nCell = 0; nCell < CELLS; ++nCell) {
            // Adding 10 hits the middle of a 20 x 20 cell, away from its edges; for cell 8 that is
            // (80, 50).
            const std::array<uint8_t, 3> pixel = frame->Rgb(CellX(nCell) + 10, CellY(nCell) + 10);
            if (setHover.count(nCell))
                EXPECT_EQ(pixel, rgb(HOVER)) << pszWhat << ": cell " << nCell;
            else if (setChosen.count(nCell))
                EXPECT_EQ(pixel, rgb(SELECTED)) << pszWhat << ": cell " << nCell;
            else
                EXPECT_NE(pixel, rgb(SELECTED)) << pszWhat << ": cell " << nCell << " hidden";
        }
    };
    expectCells("opened on a 1 x 1 grid", {}, {0});
    // A move onto cell 8 (column 2, row 1) previews the rectangle; cell 0 lies in the chosen grid.
    Push(libzarn::ZRM_MOUSE_MOVE, CellX(8) + 10, CellY(8) + 10);
    // Input takes three steps: presenting a frame routes the queued pointer event, Pump lets the
    // module handle the resulting message, and the next presented frame shows the effect. Without
    // the Pump the popup would not have reacted yet.
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    ASSERT_TRUE(m_upHarness->Pump());
    expectCells("hovering cell 8", {1, 2, 6, 7, 8}, {0});
    EXPECT_EQ(ktvpokertest::CViewStageFrame::Check("tiling-hovered", "tabs", 2), "");
    Push(libzarn::ZRM_LCLICK, CellX(8) + 10, CellY(8) + 10);
    Push(libzarn::ZRM_LCLICK_END, CellX(8) + 10, CellY(8) + 10);
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_spPopup->GetGridSelection(), (libzarn::TPoint<int>{3, 2}));
    // The pointer still rests on cell 8, but the whole hovered rectangle is now the chosen 3 x 2
    // grid, so no hover colour is expected.
    expectCells("cell 8 chosen", {}, {0, 1, 2, 6, 7, 8});
    EXPECT_EQ(ktvpokertest::CViewStageFrame::Check("tiling-chosen", "tabs", 2), "");
    // The point lies in the outside square, which spans x 400 to 440 and y 10 to 50.
    Push(libzarn::ZRM_MOUSE_MOVE, 420, 30);
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    ASSERT_TRUE(m_upHarness->Pump());
    expectCells("pointer outside", {}, {0, 1, 2, 6, 7, 8});
    // The middle of the resize button, which starts at (80, 140) and measures 60 x 20. That button
    // stands for filling the cells, hence the sizing checked below.
    Push(libzarn::ZRM_LCLICK, 110, 150);
    Push(libzarn::ZRM_LCLICK_END, 110, 150);
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    ASSERT_TRUE(m_upHarness->Pump());
    ASSERT_EQ(m_tiling.Snaps().size(), 1u);
    EXPECT_EQ(m_tiling.Snaps()[0].ptGrid, (libzarn::TPoint<int>{3, 2}));
    EXPECT_EQ(m_tiling.Snaps()[0].eSizing, Sizing::SIZING_TYPE_FILL_CELLS);
    expectCells("closed", {}, {});
}

} // namespace
