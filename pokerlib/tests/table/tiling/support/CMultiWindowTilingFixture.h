#pragma once
// The multi-window tiling manager over the headless desktop: two screens (1920 x 1080 with a 40-pixel panel, and
// 1280 x 1024 to its right), 28-pixel title bars, a private cache folder for the tiling file under the build
// folder, a database with user settings, a juggler the test advances for the delayed save, and table windows.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/tiling/CKtvPokerMultiWindowTilingManager.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/services/xmpp/support/CTestJuggler.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/tiling/support/CTilingTableModules.h"
#include "shared/files/CKtvPathResolver.h"

namespace ktvpokertest {

class CMultiWindowTilingFixture : public CFrameworkSuite {
protected:
    using Manager = ktvpokerlib::CKtvPokerMultiWindowTilingManager;
    using Grid = Manager::SGridConfigV2;
    using Key = Manager::SMonitorKey;

    static constexpr libzarn::TRect<int> kWork0{0, 0, 1920, 1040};
    static constexpr libzarn::TRect<int> kWork1{1920, 0, 3200, 1024};

    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        const std::string strTest = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_strScratch = (std::filesystem::path(KTV_POKERLIB_TESTS_SCRATCH_DIR) / "tiling" /
                        (std::to_string(getpid()) + "-" + strTest))
                           .string();
        std::filesystem::remove_all(m_strScratch);
        std::filesystem::create_directories(m_strScratch);
        setenv("XDG_CACHE_HOME", (m_strScratch + "/cache").c_str(), 1);
        CKtvPathResolver::Instance().SetAppName("");
        CKtvPathResolver::Instance().SetAppName(("tiling-" + std::to_string(getpid()) + "-" + strTest).c_str());
        std::filesystem::create_directories(CKtvPathResolver::Instance().GetCacheFolder().c_str());
        CHeadlessWindows::SetScreens({{0, 0, 1920, 1080, 0, 0, 1920, 1040}, {1920, 0, 1280, 1024, 1920, 0, 1280, 1024}});
        CHeadlessWindows::SetDecorations(0, 28);
        m_spDatabase = std::make_shared<CFakeAppDatabase>();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_upTables = std::make_unique<CTilingTableModules>();
    }
    void TearDown() override
    {
        m_upManager.reset();
        m_upTables.reset();
        CKtvPokerLibApplicationFactory::Reset();
        CHeadlessWindows::SetDecorations(0, 0);
        CHeadlessWindows::SetScreens({{0, 0, 1920, 1080, 0, 0, 1920, 1080}});
        std::filesystem::remove_all(m_strScratch);
    }

    // A manager initialised with the configuration text (JSON of the "appServices" block).
    Manager& Start(const char* pszConfig = "{}")
    {
        m_upManager.reset();
        m_upManager = std::make_unique<Manager>();
        m_upManager->InitializeService(Json(pszConfig));
        return *m_upManager;
    }
    std::string TilingFile() const
    {
        return std::string(CKtvPathResolver::Instance().GetCacheFolder().c_str()) + "tiling.dat";
    }
    // Writes the value as the tiling file.
    static void WriteTilingFile(const CKtvVariant& value)
    {
        value.Serialize(TKtvString<char>(Manager::TILING_CONFIG_PATH));
    }
    static CKtvVariant ReadTilingFile()
    {
        CKtvVariant value;
        value.Deserialize(TKtvString<char>(Manager::TILING_CONFIG_PATH));
        return value;
    }
    // The slot of the window in the grid under the key, or -1.
    int SlotOf(const libzarn::IWindow* pWindow, const Key& key)
    {
        const auto grids = m_upManager->GetGrids();
        const auto it = grids.find(key);
        if (it == grids.end())
            return -1;
        for (size_t i = 0; i < it->second.m_vecSlots.size(); ++i)
            if (it->second.m_vecSlots[i].m_pWindow == pWindow)
                return static_cast<int>(i);
        return -1;
    }
    bool IsTiled(const libzarn::IWindow* pWindow)
    {
        for (const auto& [key, grid] : m_upManager->GetGrids())
            for (const auto& slot : grid.m_vecSlots)
                if (slot.m_pWindow == pWindow)
                    return true;
        return false;
    }

    std::string m_strScratch;
    CTestJuggler m_juggler;
    std::shared_ptr<CFakeAppDatabase> m_spDatabase;
    std::unique_ptr<CTilingTableModules> m_upTables;
    std::unique_ptr<Manager> m_upManager;
};

} // namespace ktvpokertest
