// A table's stages on its headless window: the viewport of the supported ratios, the compliance strip of the one
// window (bounded, and never while tiled), tile areas given from another thread, window resizes ignored while
// tiled, a tile change that meets a held orientation lock applied at a later frame start, window resizes while the
// table makes its stages, and tile changes from another thread while the table handles its messages.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableHandMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"

using namespace ktvpokerlib;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::CTestPokerTable;
using Rect = libzarn::TRect<int>;
using Parameters = IKtvPokerTable::CPokerTableParameters;

// Rectangles in the tests' messages.
namespace libzarn {
inline std::ostream& operator<<(std::ostream& out, const TRect<int>& rc)
{
    return out << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}
} // namespace libzarn

namespace {

// A jurisdiction that asks for the strip with the ratio given.
class CStripJurisdiction : public IKtvPokerJurisdictionService {
public:
    explicit CStripJurisdiction(bool bRequired, float fRatio) : m_bRequired(bRequired), m_fRatio(fRatio) {}
    int IsBuyInAllowed(int64_t) override { return BUYIN_ALLOWED; }
    int64_t RequestBuyInAllowance() override { return 0; }
    bool IsComplianceBarRequiredOnTables() override { return m_bRequired; }
    float GetComplianceRelatedHeight(int32_t) override { return m_fRatio; }

private:
    bool m_bRequired;
    float m_fRatio;
};

// The one window of a platform that has one.
class COneWindow : public IKtvPokerAppOneWindowModeManager {
public:
    int64_t GetMaxAllowedOpenedGamesLimit() const override { return 4; }
    int64_t GetOpenedGamesCount() const override { return 0; }
    int32_t GetWorkStageZOrder() const override { return 5; }
    bool IsTilingAllowed() const override { return false; }
    bool IsTilingActivated() const override { return false; }
    bool ShowModalMessageBox(const SModalMessageBoxShowData&) override { return false; }
    void ShowTabbedControl(bool, bool) override {}
    bool AddNewActiveTable(const TKtvString<char>&, int64_t, const std::shared_ptr<IKtvPokerTable>&) override
    {
        return true;
    }
    bool RemoveActiveTable(const TKtvString<char>&) override { return true; }
    bool ChangeTableInstance(const TKtvString<char>&, const TKtvString<char>&) override { return true; }
    bool GetComplianceBarVisible() const override { return true; }
    void SwitchToTable(const TKtvString<char>&) override {}
    bool SwitchToNonPokerTableGameModule(int64_t) override { return false; }
    void HandleTablePrioritisationNotify(const TKtvString<char>&) override {}
    int32_t OnWindowMessageCallback(libzarn::IDisplayObject*, int32_t, const CKtvVariant&) override { return -1; }
};

// Installs the jurisdiction and the one window (each optional) for the tables made while it lives.
class CScopedServices {
public:
    CScopedServices(std::shared_ptr<IKtvPokerJurisdictionService> spJurisdiction, bool bOneWindow)
        : m_spJurisdiction(std::move(spJurisdiction)), m_spWindow(bOneWindow ? std::make_shared<COneWindow>() : nullptr)
    {
        IKtvPokerJurisdictionService* pJurisdiction = m_spJurisdiction.get();
        CKtvPokerLibApplicationFactory::SetServiceQuery([pJurisdiction](const char* pszIID, void** ppService) {
            if (!pJurisdiction || std::strcmp(pszIID, IKtvPokerJurisdictionService::IID) != 0)
                return false;
            *ppService = pJurisdiction;
            return true;
        });
        auto spWindow = m_spWindow;
        CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery(
            [spWindow]() -> std::shared_ptr<IKtvPokerAppOneWindowModeManager> { return spWindow; });
    }
    ~CScopedServices() { CKtvPokerLibApplicationFactory::Reset(); }

private:
    std::shared_ptr<IKtvPokerJurisdictionService> m_spJurisdiction;
    std::shared_ptr<IKtvPokerAppOneWindowModeManager> m_spWindow;
};

Parameters StagesCashTable()
{
    Parameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "cg000001";
    return params;
}

Rect ViewportOf(libzarn::IStage* pStage)
{
    pStage->Lock();
    const Rect rc = pStage->GetViewport();
    pStage->Unlock();
    return rc;
}

libzarn::TSize<int> SizeOf(libzarn::IStage* pStage)
{
    pStage->Lock();
    const libzarn::TSize<int> size = pStage->GetSize();
    pStage->Unlock();
    return size;
}

// True once the game stage has the viewport, false when the time ran out first.
bool WaitForViewport(CTestPokerTable& table, const Rect& rc)
{
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ViewportOf(table.MainStage()) != rc && std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return ViewportOf(table.MainStage()) == rc;
}

class TableStagesTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(TableStagesTest, TheViewportKeepsTheSupportedRatiosCentred)
{
    struct SCase {
        Rect rcArea;
        Rect rcViewport;
    };
    const SCase aCases[] = {
        {{0, 0, 2560, 1080}, {80, 0, 2480, 1080}}, // wider than 20:9: side margins
        {{0, 0, 1024, 1024}, {0, 128, 1024, 896}}, // narrower than 4:3: top and bottom margins
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {{100, 50, 1124, 1074}, {100, 178, 1124, 946}},
        {{0, 0, 1024, 0}, {0, 0, 0, 0}}, // no height: left as given
    };
    CTestPokerTable table("", "");
    for (const SCase& c : aCases) {
        Rect rc;
        table.CalculateValidLayoutStageSizeAndViewport(c.rcArea, rc);
        EXPECT_EQ(rc, c.rcViewport) << c.rcArea;
    }
}

TEST_F(TableStagesTest, TheComplianceStripOfTheOneWindowTakesABoundedShareOfTheTop)
{
    struct SCase {
        const char* pszName;
        bool bRequired;
        float fRatio;
        bool bOneWindow;
        int nTop;
    };
    const SCase aCases[] = {
        {"a tenth", true, 0.1f, true, 108},
        {"not required", false, 0.1f, true, 0},
        {"separate windows", true, 0.1f, false, 0},
        {"more than the bound", true, 2.0f, true, 540},
        {"negative", true, -1.0f, true, 0},
        {"not a number", true, std::numeric_limits<float>::quiet_NaN(), true, 0},
    };
    for (const SCase& c : aCases) {
        CScopedServices services(std::make_shared<CStripJurisdiction>(c.bRequired, c.fRatio), c.bOneWindow);
        CTestPokerTable table("", "");
        Rect rc;
        table.CalculateValidLayoutStageSizeAndViewport(Rect(0, 0, 1920, 1080), rc);
        EXPECT_EQ(rc, Rect(0, c.nTop, 1920, 1080)) << c.pszName;
    }
    // A strip that would take more than the viewport left by the ratio leaves it empty, never turned over.
    CScopedServices services(std::make_shared<CStripJurisdiction>(true, 0.5f), true);
    CTestPokerTable table("", "");
    Rect rc;
    table.CalculateValidLayoutStageSizeAndViewport(Rect(0, 0, 400, 4000), rc);
    EXPECT_LE(rc.top, rc.bottom);
}

TEST_F(TableStagesTest, TileAreasSizeEveryStageAndWindowResizesAreIgnoredWhileTiled)
{
    CScopedServices services(std::make_shared<CStripJurisdiction>(true, 0.1f), true);
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(StagesCashTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    libzarn::IWindow* pWindow = spTable->MainStage()->GetWindowDevice();
    ASSERT_TRUE(pWindow);
    const libzarn::TSize<int> sizeBefore = pWindow->GetSize();
    // Untiled in the one window: the strip is kept above the stages.
    ktvpokertest::CHeadlessWindows::UserResize(pWindow, {1920, 1080});
    EXPECT_TRUE(WaitForViewport(*spTable, Rect(0, 108, 1920, 1080))) << ViewportOf(spTable->MainStage());
    // Tiled (from the tiling managers' thread): no strip, and the modal stage follows.
    std::thread([&] { spTable->SetTileableGameModuleArea(Rect(0, 0, 2560, 1080)); }).join();
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    EXPECT_EQ(ViewportOf(spTable->MainStage()), Rect(80, 0, 2480, 1080));
    // The layout stage takes the tile's pixels; the game stage keeps its designed units (2048 x 1152 here),
    // lengthened to the tile's ratio, and the viewport scales them.
    EXPECT_EQ(SizeOf(spTable->GetActiveLayoutStageByCurrentOrientation()), (libzarn::TSize<int>{2400, 1080}));
    EXPECT_EQ(SizeOf(spTable->MainStage()), (libzarn::TSize<int>{2560, 1152}));
    libzarn::IStage* pModal = spTable->GetActiveModalStageByCurrentOrientation();
    ASSERT_TRUE(pModal);
    EXPECT_EQ(ViewportOf(pModal), Rect(80, 0, 2480, 1080));
    // A window resize while tiled changes nothing.
    ktvpokertest::CHeadlessWindows::UserResize(pWindow, {1024, 1024});
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    EXPECT_EQ(ViewportOf(spTable->MainStage()), Rect(80, 0, 2480, 1080));
    // An empty area fills the window, still as a tiled table.
    spTable->SetTileableGameModuleArea(Rect());
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    EXPECT_EQ(ViewportOf(spTable->MainStage()), Rect(0, 128, 1024, 896));
    ktvpokertest::CHeadlessWindows::UserResize(pWindow, sizeBefore);
}

TEST_F(TableStagesTest, ATileChangeThatMeetsAHeldOrientationLockIsAppliedAtALaterFrameStart)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(StagesCashTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    spTable->SetTileableGameModuleArea(Rect(0, 0, 2560, 1080));
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    ASSERT_EQ(ViewportOf(spTable->MainStage()), Rect(80, 0, 2480, 1080));
    {
        std::unique_lock<std::recursive_mutex> orientation(spTable->OrientationLock());
        spTable->SetTileableGameModuleArea(Rect(0, 0, 1024, 1024));
        ASSERT_TRUE(ktvpokertest::Settled(harness));
        EXPECT_EQ(ViewportOf(spTable->MainStage()), Rect(80, 0, 2480, 1080));
    }
    EXPECT_TRUE(WaitForViewport(*spTable, Rect(0, 128, 1024, 896))) << ViewportOf(spTable->MainStage());
}

// The window is resized on the main thread while the table loads and makes its stages: the stages are sized on the
// table's message thread (a sanitizer sees no race with the stages being made), to the window's last size.
TEST_F(TableStagesTest, WindowResizesWhileTheTableLoadsSizeItsStagesToTheLastSize)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(StagesCashTable()), 0);
    auto spTable = harness.Table();
    ASSERT_TRUE(spTable && spTable->MainStage());
    libzarn::IWindow* pWindow = spTable->MainStage()->GetWindowDevice();
    ASSERT_TRUE(pWindow);
    const libzarn::TSize<int> sizeBefore = pWindow->GetSize();
    // Nothing here waits on the table meanwhile, so that only the table's own code orders the two threads.
    for (int n = 0; n < 400; ++n)
        ktvpokertest::CHeadlessWindows::UserResize(pWindow, n % 2 ? libzarn::TSize<int>{1024, 1024}
                                                                   : libzarn::TSize<int>{2560, 1080});
    ASSERT_TRUE(harness.WaitLoaded());
    ktvpokertest::CHeadlessWindows::UserResize(pWindow, {1024, 1024});
    EXPECT_TRUE(WaitForViewport(*spTable, Rect(0, 128, 1024, 896))) << ViewportOf(spTable->MainStage());
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    libzarn::IStage* pModal = spTable->GetActiveModalStageByCurrentOrientation();
    ASSERT_TRUE(pModal);
    EXPECT_EQ(ViewportOf(pModal), Rect(0, 128, 1024, 896));
    ktvpokertest::CHeadlessWindows::UserResize(pWindow, sizeBefore);
}

TEST_F(TableStagesTest, TileChangesFromAnotherThreadWhileTheTableHandlesMessages)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(StagesCashTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    constexpr int kRounds = 200;
    std::thread tiler([&] {
        for (int n = 0; n < kRounds; ++n)
            spTable->SetTileableGameModuleArea(n % 2 ? Rect(0, 0, 1024, 1024) : Rect(0, 0, 2560, 1080));
    });
    for (int n = 0; n < kRounds; ++n)
        harness.Push(ktvpokertest::HandMessage({.strKind = n == 0 ? "init" : "act", .nAid = 1 + n}));
    tiler.join();
    ASSERT_TRUE(ktvpokertest::Applied(harness));
    // The last area given wins.
    EXPECT_EQ(ViewportOf(spTable->MainStage()), Rect(0, 128, 1024, 896));
    EXPECT_EQ(spTable->GetCurrentTableState()->GetAId(), kRounds);
}

} // namespace
