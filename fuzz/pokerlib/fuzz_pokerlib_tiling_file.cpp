// The tiling file as a user's cache may hold it. The first byte chooses 1 to 3 headless screens and the next four
// per screen their sizes and panels; then one byte each: the file's form (binary variant or JSON text), the number
// of ready tables (0 to 6), the snap's columns and rows (0 included), its sizing type and window data, the mode the
// switch goes to, and the user's drag of the first window; the rest is the file. The manager loads it, places the
// tables, snaps, cascades, follows the drag, switches mode and saves; a second manager loads what was saved.
// Never a crash or undefined behaviour; no tiled window beyond its work area; a "key" of fewer than five numbers ends the
// walk; the second load gives the grids the first saved.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <standin/app.h>
#include <standin/headless.h>

#include "framework/app/CBoss.h"
#include "framework/app/MainAppThread.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/tiling/CKtvPokerMultiWindowTilingManager.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/table/tiling/support/CTilingTableModules.h"
#include "shared/files/CKtvPathResolver.h"

namespace {

using Manager = ktvpokerlib::CKtvPokerMultiWindowTilingManager;
constexpr CFuzzCheck Check("fuzz_pokerlib_tiling_file");
constexpr size_t kHeader = 1 + 3 * 4 + 6;

std::string TilingFile()
{
    return std::string(CKtvPathResolver::Instance().GetCacheFolder().c_str()) + "tiling.dat";
}

CKtvVariant Config()
{
    CKtvVariant config;
    ktvpokerlib::dbread::ParseJsonText(R"({"multiWindowTilingService": {"tileModes": {"1": {"aspectRatio": [16, 9],
        "minSizeWindow": [480, 270], "maxSizeWindow": [1600, 900], "fitByMonitorWidth": true}}}})",
                                       config);
    return config;
}

// Whether the file's first grid entry is a map whose "key" is a vector of fewer than five values.
bool FirstKeyTooShort(const CKtvVariant& root)
{
    const CKtvVariant* pGrids = root.GetType() == CKtvVariant::Type::MAP ? root.GetFromMap("gridsV2") : nullptr;
    if (!pGrids || pGrids->GetType() != CKtvVariant::Type::VECTOR || pGrids->GetSize() == 0)
        return false;
    const CKtvVariant* pFirst = pGrids->VectorAt(0);
    const CKtvVariant* pKey = pFirst->GetType() == CKtvVariant::Type::MAP ? pFirst->GetFromMap("key") : nullptr;
    return pKey && pKey->GetType() == CKtvVariant::Type::VECTOR && pKey->GetSize() < 5;
}

// The grids that are saved, as comparable values.
std::vector<std::string> Saved(Manager& manager)
{
    std::vector<std::string> vecOut;
    for (const auto& [key, grid] : manager.GetGrids()) {
        if (grid.m_bTemporary)
            continue;
        std::string str = std::to_string(key.m_uMonitorIndex) + "/" + std::to_string(key.m_nTileMode) + "/" +
                          std::to_string(key.m_rcWorkArea.left) + "," + std::to_string(key.m_rcWorkArea.top) + "," +
                          std::to_string(key.m_rcWorkArea.right) + "," + std::to_string(key.m_rcWorkArea.bottom) +
                          " " + std::to_string(grid.m_ptGridSize.x) + "x" + std::to_string(grid.m_ptGridSize.y) +
                          " " + std::to_string(grid.m_sizeTargetWindow.width) + "x" +
                          std::to_string(grid.m_sizeTargetWindow.height) + " " + std::to_string(grid.m_ptSpacing.x) +
                          "," + std::to_string(grid.m_ptSpacing.y) + " " + std::to_string(grid.m_nSizingType) +
                          (grid.m_bWindowData ? " data" : "");
        if (grid.m_bWindowData)
            for (const auto& slot : grid.m_vecSlots)
                str += " " + std::to_string(slot.m_nX) + "," + std::to_string(slot.m_nY) + "," +
                       std::to_string(slot.m_nWidth) + "," + std::to_string(slot.m_nHeight);
        vecOut.push_back(str);
    }
    return vecOut;
}

// Every window in a slot fits the work area of its grid (windows the manager never placed keep their own size).
void CheckWindows(Manager& manager)
{
    for (const auto& [key, grid] : manager.GetGrids())
        for (const auto& slot : grid.m_vecSlots) {
            if (!slot.m_pWindow)
                continue;
            const libzarn::TSize<int> size = slot.m_pWindow->GetWindowSize();
            Check(size.width > 0 && size.height > 0, "a window keeps a size");
            // Only a window whose smallest size is larger than the area may stand out of it.
            libzarn::TSize<int> sizeMin(1, 1);
            if (!slot.m_pWindow->CalculateValidWindowSize({1, 1}, sizeMin))
                sizeMin = {1, 1};
            Check(size.width <= std::max(key.m_rcWorkArea.GetWidth(), sizeMin.width) &&
                      size.height <= std::max(key.m_rcWorkArea.GetHeight(), sizeMin.height),
                  "no tiled window beyond its work area");
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    // Beside the program, in the build folder; gone at exit.
    static const std::string s_strCache =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / ("fuzz-tiling-" + std::to_string(getpid())))
            .string();
    const std::string& strCache = s_strCache;
    std::filesystem::create_directories(strCache);
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(s_strCache, error);
    });
    setenv("XDG_CACHE_HOME", strCache.c_str(), 1);
    CKtvPathResolver::Instance().SetAppName("fuzz_pokerlib_tiling_file");
    std::filesystem::create_directories(CKtvPathResolver::Instance().GetCacheFolder().c_str());
    standin::headless::Reset();
    standin::ui::Application::CreateShared(standin::Backend::Headless);
    g_idLibzarneloMainAppThread = std::this_thread::get_id();
    libzarn::CBoss::GetInstance()->Initialize();
    CKtvPokerLibApplicationFactory::SetAppDatabase(std::make_shared<ktvpokertest::CFakeAppDatabase>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < kHeader)
        return 0;
    const int nScreens = 1 + pData[0] % 3;
    std::vector<ktvpokertest::SHeadlessScreen> vecScreens;
    int nX = 0;
    for (int i = 0; i < nScreens; ++i) {
        const uint8_t* p = pData + 1 + 4 * i;
        const int nWidth = 640 + (p[0] | ((p[1] & 0x0f) << 8)) % 3201;
        const int nHeight = 480 + (p[2] | ((p[3] & 0x07) << 8)) % 1681;
        const int nPanel = p[3] >> 3;
        vecScreens.push_back({nX, 0, nWidth, nHeight, nX, 0, nWidth, nHeight - nPanel});
        nX += nWidth;
    }
    const uint8_t* pOptions = pData + 1 + 3 * 4;
    const bool bJson = pOptions[0] & 1;
    const int nTables = pOptions[1] % 7;
    const libzarn::TPoint<int> ptGrid(pOptions[2] % 18, pOptions[3] % 18);
    const auto eSizing = static_cast<Manager::eSizingType>(pOptions[4] % 3);
    const bool bWindowData = pOptions[4] & 4;
    const bool bMode1 = pOptions[5] & 1;
    const libzarn::TPoint<int> ptDrag((pOptions[5] >> 1) * 40, (pOptions[4] >> 3) * 30);
    const std::string strFile(reinterpret_cast<const char*>(pData + kHeader), nSize - kHeader);

    ktvpokertest::CHeadlessWindows::SetScreens(vecScreens);
    ktvpokertest::CHeadlessWindows::SetDecorations(0, 28);
    CKtvVariant root;
    if (bJson) {
        ktvpokerlib::dbread::ParseJsonText(strFile.c_str(), root);
        std::filesystem::remove(TilingFile());
        root.Serialize(TKtvString<char>(Manager::TILING_CONFIG_PATH));
    } else {
        std::ofstream(TilingFile(), std::ios::binary | std::ios::trunc).write(strFile.data(), strFile.size());
        root.Deserialize(TKtvString<char>(Manager::TILING_CONFIG_PATH));
    }
    std::vector<std::string> vecSaved;
    {
        ktvpokertest::CTilingTableModules modules;
        Manager manager;
        manager.InitializeService(Config());
        if (FirstKeyTooShort(root))
            Check(manager.GetGrids().empty(), "a key of fewer than five numbers ends the walk");
        std::vector<ktvpokertest::CTilingTableModules::STable> vecTables;
        for (int i = 0; i < nTables; ++i) {
            vecTables.push_back(modules.OpenReady(("cg00000" + std::to_string(i)).c_str(), i == 2));
            Check(vecTables.back().pWindow != nullptr, "a table has a window");
        }
        CheckWindows(manager);
        if (!vecTables.empty()) {
            manager.SnapAllWindowsOnDisplay(vecTables[0].nId, ptGrid, eSizing, bWindowData);
            CheckWindows(manager);
            ktvpokertest::CHeadlessWindows::UserMove(vecTables[0].pWindow, ptDrag);
            manager.GetTilingGrid(vecTables.back().nId);
        }
        CKtvVariant update(CKtvVariant::VariantMap{});
        update.AddToMap(Manager::SETTING_TILING_MODE, bMode1);
        manager.OnMessage(nullptr, Manager::ZRM_GLOBAL_USER_SETTINGS_UPDATED, update);
        CheckWindows(manager);
        if (vecTables.size() > 1) {
            ktvpokertest::CTilingTableModules::Close(vecTables[1]);
            vecTables.erase(vecTables.begin() + 1);
            manager.CascadeWindows(vecTables.back().nId);
            CheckWindows(manager);
        }
        vecSaved = Saved(manager);
        manager.DestroyService();
    }
    {
        Manager second;
        second.InitializeService(Config());
        Check(Saved(second) == vecSaved, "the second load gives the grids the first saved");
        second.DestroyService();
    }
    libzarn::CBoss::GetInstance()->UpdateOnNextFrame();
    return 0;
}
