// The tiling service as the poker manager makes it once the lobby's assets are in: the multi-window tiling
// manager, initialised from its block of "appServices", answering the tiling interface (never the one-window one);
// where the one-window mode manager initialises, the one-window tiling manager answering both interfaces.

#include <gtest/gtest.h>

#include <memory>

#include "client/manager/CTalvekPokerManager.h"
#include "client/manager/CTalvekServiceFactories.h"
#include "client/tables/CTalvekAppOneWindowModeManager.h"
#include "client/tables/CTalvekOneWindowModeSlot.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "pokerlib/table/tiling/CKtvPokerMultiWindowTilingManager.h"
#include "pokerlib/table/tiling/CKtvPokerOneWindowTilingManager.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowDefinitionFile.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Manager = CTalvekPokerManager;
using Tiling = ktvpokerlib::IKtvPokerGameModulesTilingManager;

// Each test supplies its own "appServices" block, initialises the poker manager and then asks for
// the tiling service in a separate step. The manager and the one-window slot are process-wide, so
// TearDown has to return both to their initial state.
class TilingServiceFactoryTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        CTalvekServiceFactories::RegisterBuiltServices();
    }
    void TearDown() override
    {
        // The poker manager goes before the slot is released, so its services are gone while the
        // slot's manager still exists. Clearing the factory keeps one test's one-window manager
        // out of the next.
        Manager::Destroy();
        CTalvekOneWindowModeSlot::Release();
        CTalvekOneWindowModeSlot::SetManagerFactory(nullptr);
        m_upFolders.reset();
    }
    static Tiling* Query(const char* pszIID = Tiling::IID)
    {
        void* p = nullptr;
        // The cast is right only for the tiling interface's own id. With any other id the result
        // may be compared with null but must not be used.
        return Manager::GetInstance()->QueryService(pszIID, &p) ? static_cast<Tiling*>(p) : nullptr;
    }

    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
};

TEST_F(TilingServiceFactoryTest, TheMultiWindowManagerIsMadeWhenTheLobbyAssetsAreInWithItsTileModes)
{
    CKtvVariant services;
    // The mode's key is the string "1" here and is looked up below as the integer 1 in
    // GetTileModes.
    services.AddToMap("multiWindowTilingService",
                      ktvpokertest::Json(R"({"tileModes": {"1": {"aspectRatio": [16, 9], "minSizeWindow": [480, 270],
                                            "maxSizeWindow": [1600, 900], "fitByMonitorWidth": true}}})"));
    CKtvObject definition;
    definition.SetParameter("appServices", services);
    ASSERT_TRUE(Manager::GetInstance()->Initialize(definition));
    // Initialize alone does not create the tiling service; it answers only after
    // TryInitializeAppOneWindowModeTiling.
    EXPECT_EQ(Query(), nullptr);
    ASSERT_TRUE(Manager::GetInstance()->TryInitializeAppOneWindowModeTiling());
    Tiling* pTiling = Query();
    ASSERT_NE(pTiling, nullptr);
    EXPECT_TRUE(pTiling->IsTilingModeAllowed());
    EXPECT_FALSE(pTiling->IsTilingModeActivated());
    auto* pMulti = dynamic_cast<ktvpokerlib::CKtvPokerMultiWindowTilingManager*>(pTiling);
    ASSERT_NE(pMulti, nullptr);
    EXPECT_EQ(pMulti->GetTileModes().count(1), 1u);
    // The multi-window manager must leave this other interface id unanswered.
    EXPECT_EQ(Query("9ebfcc34-a46e-461a-80c9-0ec5c9c322b5"), nullptr);
}

// The application's manager as an application using the one-window mode would have it.
class CSupportedOneWindow : public CTalvekAppOneWindowModeManager {
public:
    explicit CSupportedOneWindow(std::string strDefinition) : m_strDefinition(std::move(strDefinition)) {}
    TKtvString<char> GetDefinitionFilename() const override { return m_strDefinition.c_str(); }
    // Reports the mode as supported whatever the running application is, so that the one-window
    // path can be taken.
    bool IsModeSupportedByCurrentApp() override { return true; }

private:
    std::string m_strDefinition;
};

TEST_F(TilingServiceFactoryTest, InOneWindowModeTheOneWindowManagerAnswersBothInterfaces)
{
    // The factory below captures this object by reference and asks for its path when it makes the
    // manager, so it is declared first and stays until the test body ends.
    ktvpokertest::COneWindowDefinitionFile definition(ktvpokertest::OneWindowDefinition().c_str());
    CTalvekOneWindowModeSlot::SetManagerFactory(
        [&definition] { return std::make_shared<CSupportedOneWindow>(definition.Path()); });
    CKtvObject config;
    // An empty block is enough to name the service; no multi-window block is given, so that
    // manager has no configuration here.
    config.SetParameter("appServices", ktvpokertest::Json(R"({"oneWindowModeAppTiling": {}})"));
    ASSERT_TRUE(Manager::GetInstance()->Initialize(config));
    ASSERT_TRUE(Manager::GetInstance()->TryInitializeAppOneWindowModeTiling());
    Tiling* pTiling = Query();
    ASSERT_NE(pTiling, nullptr);
    auto* pOneWindow = dynamic_cast<ktvpokerlib::CKtvPokerOneWindowTilingManager*>(pTiling);
    ASSERT_NE(pOneWindow, nullptr);
    void* pAsOneWindow = nullptr;
    ASSERT_TRUE(Manager::GetInstance()->QueryService(ktvpokerlib::IKtvPokerOneWindowTilingManager::IID, &pAsOneWindow));
    // Both sides are converted to the same interface before comparing. An object with several base
    // classes can hold them at different addresses, so comparing the raw pointers could fail for
    // one and the same object.
    EXPECT_EQ(static_cast<ktvpokerlib::IKtvPokerOneWindowTilingManager*>(pAsOneWindow),
              static_cast<ktvpokerlib::IKtvPokerOneWindowTilingManager*>(pOneWindow));
    // Creating the one-window tiling manager does not switch tiling on.
    EXPECT_FALSE(pTiling->IsTilingModeActivated());
}

} // namespace
