// The shut-down order that keeps dashboard widgets from outliving their providers: the poker manager destroys the
// game modules (the lobby with its dashboard view and widget controls) before the dashboard service, whose
// providers the controls point at. A module that still reaches its widget's provider while it goes pins it (a
// wrong order is a use after free under the address sanitizer).

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "client/lobby/dashboard/CTalvekLobbyDashboardView.h"
#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"
#include "client/lobby/dashboard/widgets/IDashboardViewWidgetControl.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/manager/CTalvekServiceFactories.h"
#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/services/dashboard/IKtvPokerDashboardViewHelperService.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/CKtvAppGameModuleBase.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "shared/variant/CKtvObject.h"

using Manager = CTalvekPokerManager;

namespace {

constexpr const char* MODULE_NAME = "dashboardShutdownTestModule";

std::atomic<int32_t> g_nProviderSeenAtModuleEnd{0};

CKtvVariant Json(const char* pszJson)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(pszJson, value);
    return value;
}

// A module showing the dashboard on its stage; going, it offers the view a data report and asks the control of
// tile area 1 for its provider's id.
class CDashboardModule : public ktvpokerlib::CKtvAppGameModuleBase {
public:
    ~CDashboardModule() override
    {
        if (!m_spView)
            return;
        CKtvVariant report;
        report.AddToMap("id", 1);
        m_spView->OnMessage(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED, report);
        if (IDashboardViewWidgetControl* pControl = m_spView->GetTileAreaControl(1))
            g_nProviderSeenAtModuleEnd = pControl->GetWidgetProviderId();
        m_spView->Show(false);
    }
    bool Load(const ProgressFunction&, void*) override { return true; }
    bool Initialize(libzarn::CStage* pStage, void* pData) override
    {
        if (!CKtvAppGameModuleBase::Initialize(pStage, pData) || !pStage)
            return false;
        const CKtvVariant host = Json(R"({"type": "framelayout", "id": "shutdownHost", "width": 400, "height": 200})");
        pStage->Lock();
        pStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(host), true);
        pStage->Unlock();
        m_definitions = CKtvObject(&Json(R"({
            "sdLandscape": {"type": "framelayout", "id": "sd", "width": 400, "height": 200, "children": [
                {"type": "framelayout", "id": "sdTileAreaContainer1", "width": 200, "height": 200}]},
            "sdwLandscape": {"type": "framelayout", "id": "sdw", "width": 200, "height": 200}})").AsMap());
        m_spView = std::make_shared<CTalvekLobbyDashboardView>();
        m_spView->SetCreationParams(Json(R"({"pageContainerDefPrefix": "sd"})"));
        return m_spView->Create(pStage->GetDisplayObjectPtr("shutdownHost"), &m_definitions) && m_spView->Show(true) &&
               m_spView->GetTileAreaControl(1);
    }

private:
    CKtvObject m_definitions;
    std::shared_ptr<CTalvekLobbyDashboardView> m_spView;
};

class DashboardShutdownTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        // Only the dashboard's row has its service: the built factory.
        CTalvekServiceFactories::RegisterBuiltServices();
        for (int i = 0; i < Manager::SERVICE_COUNT; ++i)
            if (i != Manager::SERVICE_DASHBOARD_VIEW)
                Manager::SetServiceFactory(static_cast<Manager::EService>(i), nullptr);
        CTalvekLobbyDashboardView::RegisterWidgetControlFactory(
            8, [] { return std::make_unique<CDashboardViewWidgetControlBase>(); });
    }
    void TearDown() override
    {
        Manager::Destroy();
        for (int i = 0; i < Manager::SERVICE_COUNT; ++i)
            Manager::SetServiceFactory(static_cast<Manager::EService>(i), nullptr);
        CTalvekLobbyDashboardView::ResetWidgetControlFactories();
        m_upFolders.reset();
    }

    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
};

TEST_F(DashboardShutdownTest, TheGameModulesGoBeforeTheDashboardServiceTheirWidgetsPointInto)
{
    CKtvObject definition;
    definition.SetParameter("appServices", Json(R"({"dashboardViewService": {"widgetProviders": [
        {"widgetType": 8, "tileArea": 1, "widgetControlData": {"pageContainerDefPrefix": "sdw"}}]}})"));
    ASSERT_TRUE(Manager::GetInstance()->Initialize(definition));
    Manager::GetInstance()->CreatePromotionServices();
    void* pInterface = nullptr;
    ASSERT_TRUE(Manager::GetInstance()->QueryService(IKtvPokerDashboardViewHelperService::IID, &pInterface));
    ASSERT_TRUE(static_cast<IKtvPokerDashboardViewHelperService*>(pInterface)->StartService());

    libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager();
    ASSERT_NE(pModules, nullptr);
    pModules->RegisterGameModule(MODULE_NAME, [] { return std::make_shared<CDashboardModule>(); });
    long long llId = 0;
    ASSERT_EQ(pModules->CreateGameModule(llId, MODULE_NAME, nullptr, ktvpokertest::CHeadlessFramework::RootWindow()), 0);

    g_nProviderSeenAtModuleEnd = 0;
    ASSERT_TRUE(Manager::Destroy());
    EXPECT_EQ(g_nProviderSeenAtModuleEnd.load(), 1) << "the module reached its widget's provider while it went";
    EXPECT_FALSE(pModules->GetGameModuleInstance(llId));
}

} // namespace
