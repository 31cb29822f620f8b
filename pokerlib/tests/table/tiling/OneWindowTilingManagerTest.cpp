// The one-window tiling manager on the headless root window with fake table modules of the real game modules
// manager: the tiler area and grid for the window's size, the cells, switching tiling on and off by the user and
// by the grid, following the window's size, and when the service may start at all.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/onewindow/CKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/tiling/CKtvPokerOneWindowTilingManager.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CFakeJurisdictionService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/tiling/support/CTilingTableModules.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CKtvPokerOneWindowTilingManager;
using ktvpokerlib::CTilingLinkedModuleSet;
using Orientation = libzarn::IDevice::eDeviceOrientation;
using Rect = libzarn::TRect<int>;
using Point = libzarn::TPoint<int>;

// The area test hands this to Make(), and the tiler sees it through CTestTiler::GetOrientation().
// The other tests run in landscape.
constexpr Orientation kPortrait = static_cast<Orientation>(1);

// The manager with the device's orientation as the test says (the desktop reports landscape only).
class CTestTiler : public CKtvPokerOneWindowTilingManager {
public:
    std::atomic<Orientation> m_eOrientation{libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE};

protected:
    Orientation GetOrientation() const override { return m_eOrientation; }
};

// Each test opens tables in m_tables, builds a tiler with Make(), and then reads the result in
// three places: the tiler's cells, the areas and shows recorded by the fake modules, and the
// broadcasts kept by m_witness.
class OneWindowTilingManagerTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        Root()->SetSize(1920, 1080);
        // The lambda reads m_spOneWindow when it is asked, not now, so a test can take the
        // one-window manager away by resetting the member before Make().
        CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery(
            [this]() -> std::shared_ptr<ktvpokerlib::IKtvPokerAppOneWindowModeManager> { return m_spOneWindow; });
        // Only the jurisdiction service is answered, with the fixture's own fake. Any other
        // interface id gets false and *ppOut is left untouched.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppOut) {
            if (std::string(pszIID) != ktvpokerlib::IKtvPokerJurisdictionService::IID)
                return false;
            *ppOut = static_cast<ktvpokerlib::IKtvPokerJurisdictionService*>(&m_jurisdiction);
            return true;
        });
    }
    void TearDown() override
    {
        // The tiler goes first, while the tables, the jurisdiction fake and the witness it worked
        // with still exist.
        m_upTiler.reset();
        // The device type is set through a static call and would outlast the fixture. The device
        // test ends with type 3, so the desktop's 0 has to be put back for later tests.
        libzarn::CDevice::SetDeviceTypeForTesting(0);
    }
    static libzarn::IWindow* Root() { return CTilingTableModules::RootWindow(); }
    // A manager initialised with the block under "oneWindowModeAppTiling" (none for null).
    bool Make(const char* pszBlock = nullptr, Orientation eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE)
    {
        // The new tiler is constructed before the assignment destroys the previous one, so a test
        // may call Make() repeatedly.
        m_upTiler = std::make_unique<CTestTiler>();
        // The orientation must be in place before InitializeService(), because the tests read the
        // finished layout straight after it.
        m_upTiler->m_eOrientation = eOrientation;
        CKtvVariant services;
        // With a null block the key is absent altogether, which is a different case from a block
        // with an empty list: the desktop starts in the first and not in the second.
        if (pszBlock)
            services.AddToMap(CKtvPokerOneWindowTilingManager::CONFIG_BLOCK, Json(pszBlock));
        return m_upTiler->InitializeService(services);
    }
    // The payloads of the tiling status broadcast since the last call.
    std::vector<CKtvVariant> Statuses()
    {
        // Collect() empties the witness, so messages with other ids are dropped here too. A test
        // that needs those, like the initialisation one, has to go through Collect() itself.
        // Calling Statuses() and ignoring the result clears the slate for the next step.
        std::vector<CKtvVariant> vecOut;
        for (const auto& message : m_witness.Collect())
            if (message.id == CKtvPokerOneWindowTilingManager::ZRM_KTVPOKERLIB_TILING_STATUS)
                vecOut.push_back(message.payload);
        return vecOut;
    }
    // A missing key reads as false, the same as a key sent with false.
    static bool Flag(const CKtvVariant& status, const char* pszKey)
    {
        const CKtvVariant* pValue = status.GetFromMap(pszKey);
        return pValue && pValue->AsBool();
    }
    // Looks the set up by the table's id on every call. The result is compared by pointer with the
    // entries of GetCells().
    CTilingLinkedModuleSet* SetOf(const CTilingTableModules::STable& table)
    {
        return m_upTiler->FindLinkedModuleSet(table.nId);
    }

    CScopedAppDatabase m_db;
    CFakeJurisdictionService m_jurisdiction;
    // A manager exists by default, so one-window mode is on unless a test resets this pointer.
    std::shared_ptr<ktvpokerlib::CKtvPokerAppOneWindowModeManager> m_spOneWindow =
        std::make_shared<ktvpokerlib::CKtvPokerAppOneWindowModeManager>();
    CTilingTableModules m_tables;
    CBroadcastWitness m_witness;
    std::unique_ptr<CTestTiler> m_upTiler;
};

TEST_F(OneWindowTilingManagerTest, TheTilerAreaAndGridFollowTheWindowAndTheAllowedRatios)
{
    struct SCase {
        const char* pszName;
        int nWidth;
        int nHeight;
        const char* pszBlock;
        Orientation eOrientation;
        bool bComplianceOnTables;
        Rect rcTiler;
        // Columns in x and rows in y; {0, 0} means that no grid fits the window.
        Point ptGrid;
        // The cell's width in x and height in y, not a position.
        Point ptCell;
    };
    const Orientation kLandscape = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    // The last two entries are incomplete: one has a single viewport number, the other a single
    // grid number. At 1920 x 1080 the 3 by 3 entry would beat the 2 by 2 if it counted, so the
    // expected {2, 2} shows that it is passed over.
    const char* pszDynamic = R"({"dynamicTilingGridDef": [
        {"gridSize": [1, 1], "minViewport": [0, 0]},
        {"gridSize": [2, 2], "minViewport": [1600, 900]},
        {"gridSize": [3, 3], "minViewport": [100]},
        {"gridSize": [4], "minViewport": [10, 10]}]})";
    // Pillarbox: 1000 high at 16:9 gives 1777 wide, (3000 - 1777) / 2 = 611 on the left, and 611 +
    // 1777 = 2388 on the right. Letterbox: 1200 wide at 4:3 gives 900 high, which leaves 50 above
    // and below. Halves are rounded down throughout.
    const SCase cases[] = {
        {"defaults fill a 16:9 window", 1920, 1080, nullptr, kLandscape, false, {0, 0, 1920, 1080}, {2, 2}, {960, 540}},
        {"a wide window is pillarboxed", 3000, 1000, nullptr, kLandscape, false, {611, 0, 2388, 1000}, {2, 2},
         {888, 500}},
        {"a narrow window is letterboxed", 1200, 1000, nullptr, kLandscape, false, {0, 50, 1200, 950}, {2, 2},
         {600, 450}},
        {"too small for the minimum viewport: no grid", 1000, 600, nullptr, kLandscape, false, {0, 0, 1000, 600},
         {0, 0}, {0, 0}},
        {"the compliance bar takes the top of the area", 1920, 1080, nullptr, kLandscape, true, {0, 54, 1920, 1080},
         {2, 2}, {960, 513}},
        {"one row becomes two; three columns widen the ratios", 1920, 1080,
         R"({"tiling_grid_rows_count": 1, "tiling_grid_columns_count": 3})", kLandscape, false, {0, 60, 1920, 1020},
         {3, 2}, {640, 480}},
        {"portrait swaps the sides and the ratios", 1080, 1920, R"({"tiling_grid_columns_count": 3})", kPortrait,
         false, {60, 0, 1020, 1920}, {2, 3}, {480, 640}},
        {"the largest dynamic grid that fits", 1920, 1080, pszDynamic, kLandscape, false, {0, 0, 1920, 1080}, {2, 2},
         {960, 540}},
        {"a smaller window takes the smaller dynamic grid", 1280, 720, pszDynamic, kLandscape, false,
         {0, 0, 1280, 720}, {1, 1}, {1280, 720}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_jurisdiction.m_bRequiredOnTables = c.bComplianceOnTables;
        // The size and the compliance flag are set before Make(), which lays out for what it
        // finds. The previous case's tiler is still alive during this resize.
        Root()->SetSize(c.nWidth, c.nHeight);
        ASSERT_EQ(Root()->GetSize().width, c.nWidth);
        ASSERT_TRUE(Make(c.pszBlock, c.eOrientation));
        // The compliance bar comes off after the ratio is fitted: the area starts at 54 and stays
        // 1920 wide, although 1920 x 1026 is wider than 16:9.
        EXPECT_EQ(m_upTiler->GetTilerRect(), c.rcTiler);
        // Three columns by two rows of 4:3 cells make an area of 2:1, so 1920 wide allows 960
        // high, with 60 left above and below. Portrait gives the same numbers with the sides
        // exchanged.
        EXPECT_EQ(m_upTiler->GetTilingGrid(0), c.ptGrid);
        // The cell is the area divided by the grid in whole pixels: 1777 / 2 = 888, and under the
        // compliance bar 1026 / 2 = 513.
        EXPECT_EQ(m_upTiler->GetCellSize(), c.ptCell);
        // Tiling is allowed exactly when a grid fits; among these cases only the 1000 x 600 window
        // has none.
        EXPECT_EQ(m_upTiler->IsTilingModeAllowed(), c.ptGrid.x != 0);
    }
    m_jurisdiction.m_bRequiredOnTables = false;
}

TEST_F(OneWindowTilingManagerTest, InitialisationPostsTheTilerAndTheReadyMessageAndSizesTheCellsByTheLargestGrid)
{
    Root()->SetSize(3000, 1000);
    // Drops what the setup and the resize broadcast, so that the loop below sees only messages
    // from Make() onwards.
    m_witness.Collect();
    ASSERT_TRUE(Make(R"({"dynamicTilingGridDef": [{"gridSize": [2, 2], "minViewport": [0, 0]},
                                                  {"gridSize": [3, 3], "minViewport": [5000, 5000]}]})"));
    // The 3 by 3 grid needs 5000 x 5000 and is not in force here, yet it sets the number of cells
    // to 3 * 3 = 9.
    EXPECT_EQ(m_upTiler->GetCells().size(), 9u);
    // Positions still follow the 2 by 2 grid in force: index 3 is row 1, column 1, hence 611 + 888
    // = 1499 and 500. With three columns it would be the start of row 1. The right edge is 2387,
    // one short of the tiler's 2388, because halving 1777 loses a pixel.
    EXPECT_EQ(m_upTiler->GetCellRect(3), Rect(611 + 888, 500, 611 + 2 * 888, 1000)) << "cells fill row by row";
    bool bTiler = false;
    bool bReady = false;
    for (const auto& message : m_witness.Collect()) {
        if (message.id == CKtvPokerOneWindowTilingManager::ZRM_KTVPOKERLIB_TILER_VIEW_PARAMS) {
            bTiler = true;
            EXPECT_EQ(message.payload.GetFromMap("x")->AsInt(), 611);
            EXPECT_EQ(message.payload.GetFromMap("y")->AsInt(), 0);
            EXPECT_EQ(message.payload.GetFromMap("width")->AsInt(), 1777);
            EXPECT_EQ(message.payload.GetFromMap("height")->AsInt(), 1000);
        }
        // The flag is accumulated, so a later message with another id cannot clear it. The order
        // of the two messages is not checked.
        bReady |= message.id == CKtvPokerOneWindowTilingManager::ZRM_KTVPOKERLIB_ONE_WINDOW_TILING_SERVICE_INITIALIZED;
    }
    EXPECT_TRUE(bTiler);
    EXPECT_TRUE(bReady);
}

TEST_F(OneWindowTilingManagerTest, TheServiceStartsOnlyInOneWindowModeOnAnAllowedDevice)
{
    struct SCase {
        const char* pszName;
        bool bOneWindowManager;
        int nDeviceType; // 0: the desktop
        const char* pszBlock;
        bool bStarts;
    };
    // Without a block the desktop starts and device 3 does not. Once a list is given it alone
    // decides, and an empty one refuses even the desktop.
    const SCase cases[] = {
        {"no one-window mode manager", false, 0, nullptr, false},
        {"the desktop without a block", true, 0, nullptr, true},
        {"another device without a block", true, 3, nullptr, false},
        {"an empty list of devices", true, 0, R"({"allowedDeviceTypes": []})", false},
        {"a list without the device", true, 0, R"({"allowedDeviceTypes": [2, 3]})", false},
        {"a list with the device", true, 3, R"({"allowedDeviceTypes": [2, 3]})", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Keeps the manager alive while the member is reset, so the same object can be put back
        // for the next case.
        std::shared_ptr<ktvpokerlib::CKtvPokerAppOneWindowModeManager> spKeep = m_spOneWindow;
        if (!c.bOneWindowManager)
            m_spOneWindow.reset();
        // Set before Make(), since the value returned by InitializeService() is what is being
        // tested.
        libzarn::CDevice::SetDeviceTypeForTesting(c.nDeviceType);
        EXPECT_EQ(Make(c.pszBlock), c.bStarts);
        m_spOneWindow = spKeep;
    }
}

TEST_F(OneWindowTilingManagerTest, TheUsersActivationPutsTheModuleFirstAndARepeatIsSilent)
{
    ASSERT_TRUE(Make());
    const auto a = m_tables.OpenReadyInRootWindow("cg000001");
    const auto b = m_tables.OpenReadyInRootWindow("cg000002");
    const auto c = m_tables.OpenReadyInRootWindow("cg000003");
    ASSERT_EQ(m_upTiler->GetGridModuleCount(), 3);
    EXPECT_FALSE(m_upTiler->IsTilingActive()) << "nobody asked for tiling yet";
    // Clears the broadcasts caused by the three arrivals, so the count below belongs to the
    // activation alone.
    Statuses();

    CKtvVariant request;
    // The request has no "activate" key, and it still switches tiling on. Switching off needs the
    // key with false, as the user setting test does.
    request.AddToMap("gameModuleId", static_cast<int64_t>(c.nId));
    EXPECT_EQ(m_upTiler->OnMessage(nullptr, CKtvPokerOneWindowTilingManager::ZRM_KTVPOKERLIB_TILING_ACTIVATION_REQUEST,
                                   request),
              -1);
    EXPECT_TRUE(m_upTiler->IsTilingModeActivated());
    EXPECT_TRUE(m_upTiler->IsTilerAreaVisible());
    const std::vector<CTilingLinkedModuleSet*> vecCells = m_upTiler->GetCells();
    ASSERT_EQ(vecCells.size(), 4u);
    // The requested module moves to the front and the others keep their order of arrival: c, a, b,
    // then an empty cell.
    EXPECT_EQ(vecCells[0], SetOf(c));
    EXPECT_EQ(vecCells[1], SetOf(a));
    EXPECT_EQ(vecCells[2], SetOf(b));
    EXPECT_EQ(vecCells[3], nullptr);
    EXPECT_EQ(m_upTiler->GetPlacedCount(), 3);
    ASSERT_FALSE(c.spModule->Areas().empty());
    EXPECT_EQ(c.spModule->Areas().back(), Rect(0, 0, 960, 540));
    // b sits in cell 2, which is row 1, column 0 of the 960 x 540 cells.
    EXPECT_EQ(b.spModule->Areas().back(), Rect(0, 540, 960, 1080));
    EXPECT_EQ(b.spModule->Shows().back(), true);
    // The user's choice is also written to the settings, in a single update.
    const std::vector<CKtvVariant> vecUpdates = m_db->m_settings.Updates();
    ASSERT_EQ(vecUpdates.size(), 1u);
    EXPECT_TRUE(vecUpdates[0].GetFromMap(CKtvPokerOneWindowTilingManager::USER_ACTIVATION_SETTINGS_KEY)->AsBool());
    std::vector<CKtvVariant> vecStatus = Statuses();
    // One status for the whole activation, not one for each module placed.
    ASSERT_EQ(vecStatus.size(), 1u);
    EXPECT_TRUE(Flag(vecStatus[0], "IsTilingActive"));
    EXPECT_TRUE(Flag(vecStatus[0], "IsActivatedByUser"));
    EXPECT_TRUE(Flag(vecStatus[0], "IsAvailableToSwitch"));

    m_upTiler->ActivateTiling(0, true);
    EXPECT_TRUE(Statuses().empty()) << "a repeated activation broadcasts nothing";

    // The tiler area hides and shows the tiled modules without switching tiling off.
    m_upTiler->ShowTilerArea(false);
    EXPECT_EQ(a.spModule->Shows().back(), false);
    EXPECT_TRUE(m_upTiler->IsTilingActive());
    m_upTiler->ShowTilerArea(true);
    EXPECT_EQ(a.spModule->Shows().back(), true);

    // 109097 switches it off: the modules' areas are emptied.
    m_upTiler->OnMessage(nullptr, CKtvPokerOneWindowTilingManager::ZRM_KTVPOKERLIB_TILING_ACTIVATE, CKtvVariant());
    EXPECT_FALSE(m_upTiler->IsTilingActive());
    EXPECT_FALSE(m_upTiler->IsTilerAreaVisible());
    // An empty rectangle is how a module learns that it is no longer tiled.
    EXPECT_EQ(a.spModule->Areas().back(), Rect());
    EXPECT_EQ(m_upTiler->GetPlacedCount(), 0);
    vecStatus = Statuses();
    ASSERT_EQ(vecStatus.size(), 1u);
    EXPECT_FALSE(Flag(vecStatus[0], "IsTilingActive"));
}

TEST_F(OneWindowTilingManagerTest, ModulesArrivingFillTheGridAndTheFifthSwitchesTilingOff)
{
    // The setting is stored before Make(), so the tiler finds it while initialising and needs no
    // settings message.
    m_db->m_settings.Set(CKtvPokerOneWindowTilingManager::USER_ACTIVATION_SETTINGS_KEY, CKtvVariant(true));
    ASSERT_TRUE(Make());
    EXPECT_TRUE(m_upTiler->IsActivatedByUser());
    std::vector<CTilingTableModules::STable> vecTables;
    for (const char* pszInstance : {"cg000001", "cg000002", "cg000003", "cg000004"})
        vecTables.push_back(m_tables.OpenReadyInRootWindow(pszInstance));
    EXPECT_TRUE(m_upTiler->IsTilingActive()) << "the user's setting switches tiling on with the first module";
    EXPECT_EQ(m_upTiler->GetPlacedCount(), 4);
    EXPECT_EQ(vecTables[3].spModule->Areas().back(), Rect(960, 540, 1920, 1080));
    Statuses();

    const auto fifth = m_tables.OpenReadyInRootWindow("cg000005");
    EXPECT_FALSE(m_upTiler->IsTilingActive());
    EXPECT_EQ(m_upTiler->GetPlacedCount(), 0);
    EXPECT_EQ(vecTables[0].spModule->Areas().back(), Rect());
    const std::vector<CKtvVariant> vecStatus = Statuses();
    // Checked first because back() on an empty vector is undefined. Only the last status counts
    // here, however many the fifth arrival causes.
    ASSERT_FALSE(vecStatus.empty());
    EXPECT_FALSE(Flag(vecStatus.back(), "IsTilingActive"));
    EXPECT_FALSE(Flag(vecStatus.back(), "IsAvailableToSwitch")) << "five modules do not fit two by two";
    EXPECT_TRUE(Flag(vecStatus.back(), "IsActivatedByUser"));

    // With four again, the user's choice holds but tiling waits for the next arrival or resize.
    CTilingTableModules::Close(fifth);
    EXPECT_FALSE(m_upTiler->IsTilingActive());
    // This is the size already in force, so the handler is called directly below and does not
    // depend on the window reporting a change.
    Root()->SetSize(1920, 1080);
    m_upTiler->OnRootWindowResized(nullptr);
    EXPECT_TRUE(m_upTiler->IsTilingActive()) << "a resize with a grid in force switches it on again";
}

TEST_F(OneWindowTilingManagerTest, RemovingBelowTheMinimumSwitchesTilingOff)
{
    ASSERT_TRUE(Make(R"({"min_modules_count_for_tiling_activation": 2})"));
    const auto a = m_tables.OpenReadyInRootWindow("cg000001");
    m_upTiler->ActivateTiling(0, true);
    EXPECT_FALSE(m_upTiler->IsTilingActive()) << "one module is below the minimum";
    const auto b = m_tables.OpenReadyInRootWindow("cg000002");
    const auto c = m_tables.OpenReadyInRootWindow("cg000003");
    m_upTiler->ActivateTiling(b.nId, true);
    ASSERT_TRUE(m_upTiler->IsTilingActive());
    // The activation names b, so the cells now hold b, a, c.
    EXPECT_EQ(m_upTiler->GetCells()[0], SetOf(b));

    CTilingTableModules::Close(a);
    EXPECT_TRUE(m_upTiler->IsTilingActive());
    EXPECT_EQ(m_upTiler->GetPlacedCount(), 2);
    // The freed cell is the first a new module takes.
    const auto d = m_tables.OpenReadyInRootWindow("cg000004");
    // Closing a left cell 1 empty and c stayed in cell 2. Had the cells closed up, d would have
    // landed in cell 2.
    EXPECT_EQ(m_upTiler->GetCells()[1], SetOf(d));
    // This leaves b and d, exactly the minimum of two; closing d then leaves one, which ends
    // tiling.
    CTilingTableModules::Close(c);
    CTilingTableModules::Close(d);
    EXPECT_FALSE(m_upTiler->IsTilingActive());
    EXPECT_EQ(b.spModule->Areas().back(), Rect());
}

TEST_F(OneWindowTilingManagerTest, ResizingMovesTheCellsOrEndsTilingAndAWindowWithoutAreaIsLeftAlone)
{
    ASSERT_TRUE(Make());
    const auto a = m_tables.OpenReadyInRootWindow("cg000001");
    const auto b = m_tables.OpenReadyInRootWindow("cg000002");
    m_upTiler->ActivateTiling(0, true);
    ASSERT_TRUE(m_upTiler->IsTilingActive());

    Root()->SetSize(3000, 1000);
    EXPECT_EQ(m_upTiler->GetTilerRect(), Rect(611, 0, 2388, 1000));
    // b is in cell 1, so it spans 1499 to 2387 in the top row. No handler was called by hand, so
    // the resize alone moved it.
    EXPECT_EQ(b.spModule->Areas().back(), Rect(611 + 888, 0, 611 + 2 * 888, 500)) << "the cells follow the tiler";

    m_upTiler->OnRootWindowResized(nullptr);
    // With a height of 0 the handler must keep the last layout and leave tiling on. Compare the
    // 1000 x 600 window below, which has an area but no fitting grid and does end tiling.
    Root()->SetSize(1920, 0);
    m_upTiler->OnRootWindowResized(nullptr);
    EXPECT_EQ(m_upTiler->GetTilerRect(), Rect(611, 0, 2388, 1000)) << "no layout for a window without height";
    EXPECT_TRUE(m_upTiler->IsTilingActive());

    Root()->SetSize(1000, 600);
    m_upTiler->OnRootWindowResized(nullptr);
    EXPECT_FALSE(m_upTiler->IsTilingActive()) << "no grid fits";
    EXPECT_EQ(a.spModule->Areas().back(), Rect());
}

TEST_F(OneWindowTilingManagerTest, SnappingIsBoundedByTheGridInForceNotTheLargestDefined)
{
    ASSERT_TRUE(Make(R"({"dynamicTilingGridDef": [{"gridSize": [2, 2], "minViewport": [0, 0]},
                                                  {"gridSize": [3, 3], "minViewport": [5000, 5000]}]})"));
    ASSERT_EQ(m_upTiler->GetCells().size(), 9u);
    // Five modules exceed the four places of the 2 by 2 grid in force but would fit the nine
    // cells, which tells the two limits apart.
    for (const char* pszInstance : {"cg000001", "cg000002", "cg000003", "cg000004", "cg000005"})
        m_tables.OpenReadyInRootWindow(pszInstance);
    EXPECT_FALSE(m_upTiler->SnapAllWindowsOnDisplay(0, {}, CKtvPokerOneWindowTilingManager::SIZING_TYPE_KEEP_GRID,
                                                    false));
    m_upTiler->ActivateTiling(0, true);
    EXPECT_FALSE(m_upTiler->IsTilingActive());
    // Both refusals leave all nine cells empty, so nothing is placed halfway.
    for (CTilingLinkedModuleSet* pSet : m_upTiler->GetCells())
        EXPECT_EQ(pSet, nullptr);
}

TEST_F(OneWindowTilingManagerTest, TheUserSettingAndItsMessagesSwitchTiling)
{
    ASSERT_TRUE(Make());
    m_tables.OpenReadyInRootWindow("cg000001");
    // Here the setting changes after Make(), and the tiler takes it up on the message that
    // follows.
    m_db->m_settings.Set(CKtvPokerOneWindowTilingManager::USER_ACTIVATION_SETTINGS_KEY, CKtvVariant(true));
    m_upTiler->OnMessage(nullptr, CKtvPokerOneWindowTilingManager::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                         CKtvVariant());
    EXPECT_TRUE(m_upTiler->IsTilingModeActivated());

    CKtvVariant request;
    request.AddToMap("activate", false);
    m_upTiler->OnMessage(nullptr, CKtvPokerOneWindowTilingManager::ZRM_KTVPOKERLIB_TILING_ACTIVATION_REQUEST,
                         request);
    EXPECT_FALSE(m_upTiler->IsTilingActive());
    EXPECT_FALSE(m_upTiler->IsActivatedByUser());
    const std::vector<CKtvVariant> vecUpdates = m_db->m_settings.Updates();
    // The one update comes from the request to switch off. Neither Set() nor the tiler's reaction
    // to the settings message counts as an update.
    ASSERT_EQ(vecUpdates.size(), 1u);
    EXPECT_FALSE(vecUpdates[0].GetFromMap(CKtvPokerOneWindowTilingManager::USER_ACTIVATION_SETTINGS_KEY)->AsBool());

    // The jurisdiction's change lays the tiler out again with the compliance bar.
    m_jurisdiction.m_bRequiredOnTables = true;
    m_upTiler->OnMessage(nullptr, CKtvPokerOneWindowTilingManager::ZRM_KTVPOKERLIB_JURISDICTION_STATE_CHANGED,
                         CKtvVariant());
    EXPECT_EQ(m_upTiler->GetTilerRect().top, 54);
    m_jurisdiction.m_bRequiredOnTables = false;
}

} // namespace
} // namespace ktvpokertest
