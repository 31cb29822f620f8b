// The start-up module's window set-up from its definition: the position of the "window" block, and the window's
// video driver with its depth and stencil tests off.

#include <gtest/gtest.h>

#include <memory>

#include "client/startup/CTalvekStartupGameModule.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace {

// The module on a stage of its own with a definition of the test's own.
class CWindowModule : public CTalvekStartupGameModule {
public:
    // The qualified call runs the base class's Initialize and bypasses any override in the
    // start-up module, so the stage is set without the rest of its start.
    bool InitializeBase(libzarn::CStage* pStage)
    {
        int64_t llId = 78;
        return CKtvAppGameModuleBase::Initialize(pStage, &llId);
    }
    // The definition is changed first, because SetupAppWindowParams takes the position from it.
    void Setup(const char* pszWindow)
    {
        m_objModuleDef.SetParameter("window", ktvpokertest::Json(pszWindow));
        SetupAppWindowParams();
    }
};

class StartupWindowParamsTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
        ASSERT_NE(m_pWindow, nullptr);
        m_pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
        ASSERT_NE(m_pStage, nullptr);
        m_spModule = std::make_shared<CWindowModule>();
        ASSERT_TRUE(m_spModule->InitializeBase(m_pStage));
    }
    void TearDown() override
    {
        // The module is released before the stage it was initialised on is removed.
        m_spModule.reset();
        // SetUp can stop before there is a stage. With a null stage, m_pWindow, which may be null
        // too, is not used.
        if (m_pStage)
            m_pWindow->RemoveStage(m_pStage);
        CKtvPokerLibApplicationFactory::Reset();
    }

    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::CStage* m_pStage = nullptr;
    std::shared_ptr<CWindowModule> m_spModule;
};

TEST_F(StartupWindowParamsTest, ThePositionIsAppliedAndDepthAndStencilTestsAreOff)
{
    libzarn::IVideoDriver* pDriver = m_pWindow->GetVideoDriver();
    ASSERT_NE(pDriver, nullptr);
    m_pStage->Lock();
    // Both tests are switched on first, so finding them off later shows that Setup did it and not
    // that they started that way.
    pDriver->EnableDepthTest(true);
    pDriver->EnableStencilTest(true);
    m_pStage->Unlock();
    const libzarn::TPoint<int> before = m_pWindow->GetPos();
    m_spModule->Setup(R"({"pos": [30, 40]})");
    EXPECT_EQ(m_pWindow->GetPos().x, 30);
    EXPECT_EQ(m_pWindow->GetPos().y, 40);
    // Put back before the remaining checks, since the position belongs to the root window and not
    // to this test's module.
    m_pWindow->SetPos(before);
    m_pStage->Lock();
    EXPECT_FALSE(pDriver->IsDepthTestEnabled());
    EXPECT_FALSE(pDriver->IsStencilTestEnabled());
    m_pStage->Unlock();
}

} // namespace
