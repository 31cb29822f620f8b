// The multi-window tiling manager on a real X desktop: the SDL2 backend under a private Xvfb with openbox as the
// window manager. Two table windows snapped 2 by 1 stay in their slots while the window manager answers, leave them
// when the user drags them, and keep their slot through full screen. Skipped where the X desktop cannot start.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/tiling/CKtvPokerMultiWindowTilingManager.h"
#include "pokerlib/tests/platform/support/CX11Desktop.h"
#include "pokerlib/tests/services/xmpp/support/CTestJuggler.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/table/tiling/support/CTilingTableModules.h"
#include "shared/files/CKtvPathResolver.h"

namespace ktvpokertest {
namespace {

using libzarn::TPoint;
using libzarn::TRect;
using libzarn::TSize;
using Manager = ktvpokerlib::CKtvPokerMultiWindowTilingManager;
using Table = CTilingTableModules::STable;

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 900;
// What the window manager and the program are given to settle, in milliseconds: generous, never a measure.
constexpr int kBudgetMs = 15000;

class MultiWindowTilingX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strScratch =
            (std::filesystem::path(KTV_POKERLIB_TESTS_SCRATCH_DIR) / "tiling" / (std::to_string(getpid()) + "-x11")).string();
        std::filesystem::remove_all(m_strScratch);
        std::filesystem::create_directories(m_strScratch);
        m_upDesktop = std::make_unique<CX11Desktop>();
        std::string strError;
        if (!m_upDesktop->Start(kScreenWidth, kScreenHeight, m_strScratch, strError))
            GTEST_SKIP() << "no X desktop with a window manager here, so tiling is not tried on it: " << strError;
        setenv("XDG_CACHE_HOME", (m_strScratch + "/cache").c_str(), 1);
        CKtvPathResolver::Instance().SetAppName("");
        CKtvPathResolver::Instance().SetAppName(("tiling-x11-" + std::to_string(getpid())).c_str());
        std::filesystem::create_directories(CKtvPathResolver::Instance().GetCacheFolder().c_str());
        m_upJuggler = std::make_unique<CTestJuggler>();
        CKtvPokerLibApplicationFactory::SetAppDatabase(std::make_shared<CFakeAppDatabase>());
        m_upTables = std::make_unique<CTilingTableModules>();
        m_upManager = std::make_unique<Manager>();
        m_upManager->InitializeService(CKtvVariant());
    }
    void TearDown() override
    {
        m_upManager.reset();
        m_upTables.reset();
        CKtvPokerLibApplicationFactory::Reset();
        m_upJuggler.reset();
        m_upDesktop.reset();
        std::filesystem::remove_all(m_strScratch);
    }

    // A ready table whose window shows on the display with the title.
    Table OpenShown(const char* pszInstance, const std::string& strTitle)
    {
        Table table = m_upTables->Open(pszInstance);
        if (!table.pWindow)
            return table;
        table.pWindow->SetTitle(strTitle.c_str());
        table.pWindow->Show(true);
        table.spModule->MakeReady();
        return table;
    }
    // The slot holding the window, or nothing.
    std::optional<Manager::STiledWindowInfo> SlotOf(const libzarn::IWindow* pWindow)
    {
        for (const auto& [key, grid] : m_upManager->GetGrids())
            for (const auto& slot : grid.m_vecSlots)
                if (slot.m_pWindow == pWindow)
                    return slot;
        return std::nullopt;
    }
    bool Shown(const std::string& strTitle) { return m_upDesktop->FrameOf(strTitle).has_value(); }
    // Whether the window manager shows the titled window's frame at the slot's position.
    bool ShownInSlot(const libzarn::IWindow* pWindow, const std::string& strTitle)
    {
        const std::optional<Manager::STiledWindowInfo> optSlot = SlotOf(pWindow);
        const std::optional<TRect<int>> optFrame = m_upDesktop->FrameOf(strTitle);
        return optSlot && optFrame && optFrame->left == optSlot->m_nX && optFrame->top == optSlot->m_nY;
    }
    // Where the slot, the framework and the window manager have the window, for failure messages.
    std::string Describe(const libzarn::IWindow* pWindow, const std::string& strTitle)
    {
        std::string strOut = strTitle + ":";
        if (const std::optional<Manager::STiledWindowInfo> optSlot = SlotOf(pWindow))
            strOut += " slot " + std::to_string(optSlot->m_nX) + "," + std::to_string(optSlot->m_nY);
        else
            strOut += " no slot";
        const TPoint<int> ptPos = pWindow->GetPos();
        const TSize<int> size = pWindow->GetWindowSize();
        strOut += ", framework " + std::to_string(ptPos.x) + "," + std::to_string(ptPos.y) + " " +
                  std::to_string(size.width) + "x" + std::to_string(size.height);
        if (const std::optional<TRect<int>> optFrame = m_upDesktop->FrameOf(strTitle))
            strOut += ", shown " + std::to_string(optFrame->left) + "," + std::to_string(optFrame->top) + " " +
                      std::to_string(optFrame->GetWidth()) + "x" + std::to_string(optFrame->GetHeight());
        else
            strOut += ", not shown";
        return strOut;
    }
    // Pumps the events for the time, with the delayed calls kept in step.
    bool PumpUntil(const std::function<bool()>& fnDone, int nBudgetMs = kBudgetMs)
    {
        return CX11Desktop::PumpUntil(fnDone, nBudgetMs, [this](int nMs) { m_upJuggler->Advance(nMs); });
    }
    // Two tables snapped 2 by 1, shown in their slots.
    void SnapTwo(Table& a, Table& b)
    {
        a = OpenShown("cg000001", "tiling-x11-a");
        b = OpenShown("cg000002", "tiling-x11-b");
        ASSERT_TRUE(a.pWindow && b.pWindow);
        ASSERT_TRUE(PumpUntil([&] { return Shown("tiling-x11-a") && Shown("tiling-x11-b"); }))
            << "the windows never showed";
        ASSERT_TRUE(m_upManager->SnapAllWindowsOnDisplay(a.nId, {2, 1}, Manager::SIZING_TYPE_FILL_CELLS, false));
        ASSERT_TRUE(SlotOf(a.pWindow) && SlotOf(b.pWindow));
        EXPECT_NE(SlotOf(a.pWindow)->m_nX, SlotOf(b.pWindow)->m_nX);
        EXPECT_TRUE(PumpUntil(
            [&] { return ShownInSlot(a.pWindow, "tiling-x11-a") && ShownInSlot(b.pWindow, "tiling-x11-b"); }))
            << "the window manager never showed both windows in their slots: " << Describe(a.pWindow, "tiling-x11-a")
            << "; " << Describe(b.pWindow, "tiling-x11-b");
    }

    std::string m_strScratch;
    std::unique_ptr<CX11Desktop> m_upDesktop;
    std::unique_ptr<CTestJuggler> m_upJuggler;
    std::unique_ptr<CTilingTableModules> m_upTables;
    std::unique_ptr<Manager> m_upManager;
};

TEST_F(MultiWindowTilingX11Test, SnappedWindowsStayTiledWhileIdleAndADragFreesTheSlot)
{
    EXPECT_TRUE(m_upManager->IsTilingModeAllowed()) << "windows are placed on X11";
    Table a, b;
    SnapTwo(a, b);
    // Two seconds of the window manager's answers to the placements leave both windows in their slots.
    PumpUntil([] { return false; }, 2000);
    ASSERT_TRUE(SlotOf(a.pWindow) && SlotOf(b.pWindow)) << "a window manager's echo was taken for a user's move";
    EXPECT_TRUE(ShownInSlot(a.pWindow, "tiling-x11-a"));
    EXPECT_TRUE(ShownInSlot(b.pWindow, "tiling-x11-b"));
    EXPECT_EQ(a.pWindow->GetPos(), TPoint<int>(SlotOf(a.pWindow)->m_nX, SlotOf(a.pWindow)->m_nY));

    // A user's drag of the first window frees its slot; the framework follows the window to where it went.
    ASSERT_TRUE(m_upDesktop->MoveWindow("tiling-x11-a", 300, 250));
    EXPECT_TRUE(PumpUntil([&] { return !SlotOf(a.pWindow); }))
        << "the drag never freed the slot: " << Describe(a.pWindow, "tiling-x11-a");
    EXPECT_TRUE(SlotOf(b.pWindow));
    ASSERT_TRUE(PumpUntil([&] {
        const std::optional<TRect<int>> optFrame = m_upDesktop->FrameOf("tiling-x11-a");
        return optFrame && a.pWindow->GetPos() == TPoint<int>(optFrame->left, optFrame->top) && optFrame->left != 0;
    })) << "the framework's position never matched the dragged window's";
}

TEST_F(MultiWindowTilingX11Test, AFullScreenWindowKeepsItsSlotAndComesBackToIt)
{
    Table a, b;
    SnapTwo(a, b);
    const Manager::STiledWindowInfo slot = *SlotOf(b.pWindow);
    const TSize<int> sizeInSlot = b.pWindow->GetWindowSize();
    b.pWindow->EnterToFullScreenMode();
    ASSERT_TRUE(PumpUntil([&] {
        const std::optional<TRect<int>> optFrame = m_upDesktop->FrameOf("tiling-x11-b");
        return b.pWindow->IsFullscreenMode() && optFrame && optFrame->GetWidth() == kScreenWidth &&
               optFrame->GetHeight() == kScreenHeight;
    })) << "the window never went full screen";
    // Full screen moved and resized the window: no user's move, the slot is kept.
    EXPECT_TRUE(SlotOf(b.pWindow));
    EXPECT_TRUE(SlotOf(a.pWindow));

    b.pWindow->ExitFromFullScreenMode();
    EXPECT_TRUE(PumpUntil([&] {
        return !b.pWindow->IsFullscreenMode() && ShownInSlot(b.pWindow, "tiling-x11-b") &&
               b.pWindow->GetWindowSize() == sizeInSlot;
    })) << "the window never came back to its slot: " << Describe(b.pWindow, "tiling-x11-b");
    ASSERT_TRUE(SlotOf(b.pWindow));
    EXPECT_EQ(SlotOf(b.pWindow)->m_nX, slot.m_nX);
    EXPECT_EQ(SlotOf(b.pWindow)->m_nY, slot.m_nY);
}

} // namespace
} // namespace ktvpokertest
