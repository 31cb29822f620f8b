// The tiling service as the poker manager makes it once the lobby's assets are in: the multi-window tiling
// manager, initialised from its block of "appServices", answering the tiling interface (never the one-window one).

#include <gtest/gtest.h>

#include <memory>

#include "client/manager/CTalvekPokerManager.h"
#include "client/manager/CTalvekServiceFactories.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "pokerlib/table/tiling/CKtvPokerMultiWindowTilingManager.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Manager = CTalvekPokerManager;
using Tiling = ktvpokerlib::IKtvPokerGameModulesTilingManager;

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
        Manager::Destroy();
        m_upFolders.reset();
    }
    static Tiling* Query(const char* pszIID = Tiling::IID)
    {
        void* p = nullptr;
        return Manager::GetInstance()->QueryService(pszIID, &p) ? static_cast<Tiling*>(p) : nullptr;
    }

    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
};

TEST_F(TilingServiceFactoryTest, TheMultiWindowManagerIsMadeWhenTheLobbyAssetsAreInWithItsTileModes)
{
    CKtvVariant services;
    services.AddToMap("multiWindowTilingService",
                      ktvpokertest::Json(R"({"tileModes": {"1": {"aspectRatio": [16, 9], "minSizeWindow": [480, 270],
                                            "maxSizeWindow": [1600, 900], "fitByMonitorWidth": true}}})"));
    CKtvObject definition;
    definition.SetParameter("appServices", services);
    ASSERT_TRUE(Manager::GetInstance()->Initialize(definition));
    EXPECT_EQ(Query(), nullptr);
    ASSERT_TRUE(Manager::GetInstance()->TryInitializeAppOneWindowModeTiling());
    Tiling* pTiling = Query();
    ASSERT_NE(pTiling, nullptr);
    EXPECT_TRUE(pTiling->IsTilingModeAllowed());
    EXPECT_FALSE(pTiling->IsTilingModeActivated());
    auto* pMulti = dynamic_cast<ktvpokerlib::CKtvPokerMultiWindowTilingManager*>(pTiling);
    ASSERT_NE(pMulti, nullptr);
    EXPECT_EQ(pMulti->GetTileModes().count(1), 1u);
    EXPECT_EQ(Query("9ebfcc34-a46e-461a-80c9-0ec5c9c322b5"), nullptr);
}

} // namespace
