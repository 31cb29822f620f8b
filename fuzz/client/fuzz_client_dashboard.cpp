// The dashboard service and the widget control base over outside input. Selector "configuration": the
// "dashboardViewService" block of any shape (types, areas and priorities of any kind and size, jurisdictions and
// special conditions of any kind) with a stored login counter of any kind ("counter"), through initialise, start,
// the tile-area query for areas -1 to 30, readiness reports of any payload ("ready"), stop and destroy. Selector
// "widgetControlData": a control's data of any kind, with a definition parameter of any kind ("parameter") that a
// "configurationId" may name, into the control base's Create and showing. Never a crash or undefined behaviour;
// provider ids are 1..n without gaps; a chosen provider is ready, active and in its area.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"
#include "client/services/dashboard/CKtvPokerDashboardViewHelperService.h"
#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/tests/services/dashboard/support/CDashboardTestSupport.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using namespace ktvclienttest::dashboard;

namespace {

constexpr CFuzzCheck Check("fuzz_client_dashboard");
constexpr size_t MAX_READY_REPORTS = 16;

CMarketPromotions g_promotions;

void CheckProviders(CKtvPokerDashboardViewHelperService& service)
{
    int32_t nExpected = 1;
    for (const auto& [nId, upProvider] : service.GetProviders()) {
        Check(nId == nExpected++, "provider ids are 1..n without gaps");
        Check(upProvider && upProvider->GetWidgetProviderId() == nId, "a provider knows its id");
    }
    for (int32_t nArea = -1; nArea <= 30; ++nArea) {
        IKtvPokerDashboardViewServiceWidgetProvider* pChosen = service.GetActiveWidgetProviderByTileArea(nArea);
        if (!pChosen)
            continue;
        Check(pChosen->IsReady() && pChosen->IsActive(), "a chosen provider is ready and active");
        Check(pChosen->GetWidgetTileArea() == nArea, "a chosen provider is in its area");
    }
}

void RunConfiguration(const CKtvVariant& input, const CKtvVariant& block)
{
    CScopedDashboardWorld world(&g_promotions);
    g_promotions.bMonetary = dbread::Bool(dbread::Find(input, "monetary"), true);
    world.spDatabase->token.strJurisdiction = dbread::String(dbread::Find(input, "jurisdiction"));
    if (const CKtvVariant* pCounter = dbread::Find(input, "counter"); pCounter && pCounter->GetType() != CKtvVariant::Type::NONE)
        world.spDatabase->settings.SetValue(dbread::String(dbread::Find(input, "counterKey"), "k"), *pCounter);
    CKtvVariant services;
    services.AddToMap("dashboardViewService", block);
    CKtvPokerDashboardViewHelperService service;
    if (!service.InitializeService(services))
        return;
    Check(!service.InitializeService(services), "initialised once");
    for (int nLogin = 0; nLogin < 2; ++nLogin) {
        service.StartService();
        CheckProviders(service);
        const CKtvVariant* pReady = dbread::Find(input, "ready");
        for (size_t n = 0; n < dbread::VectorSize(pReady) && n < MAX_READY_REPORTS; ++n)
            service.OnMessage(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_PROVIDER_READY, *dbread::At(*pReady, n));
        service.OnMessage(nullptr, 108693, CKtvVariant());
        service.RequestProvidersDataUpdate();
        CheckProviders(service);
        service.StopService();
        for (int32_t nArea = -1; nArea <= 30; ++nArea)
            Check(!service.GetActiveWidgetProviderByTileArea(nArea), "stopped providers are never chosen");
    }
    service.DestroyService();
    Check(service.GetProviders().empty(), "destroyed providers are gone");
}

void RunControl(const CKtvVariant& input, const CKtvVariant& controlData)
{
    CScopedDashboardWorld world;
    CKtvVariant entry;
    entry.AddToMap("widgetType", 5);
    entry.AddToMap("tileArea", 1);
    entry.AddToMap("widgetControlData", controlData);
    CTestProvider provider;
    if (!provider.Initialize(1, &entry))
        return;
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(400, 200));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    CKtvVariant tile;
    dbread::ParseJsonText(R"({"type": "framelayout", "id": "tile", "width": 200, "height": 100})", tile);
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(tile), true);
    CKtvVariant defs;
    dbread::ParseJsonText(R"({"wLandscape": {"type": "framelayout", "id": "w", "width": 200, "height": 100}})", defs);
    if (const CKtvVariant* pParameter = dbread::Find(input, "parameter"))
        defs.AddToMap("param", *pParameter);
    CKtvObject definitions(&defs.AsMap());
    CDashboardViewWidgetControlBase control;
    control.SetWidgetProvider(&provider);
    if (!control.Create(spStage->GetDisplayObjectPtr("tile"), &definitions))
        return;
    Check(!control.GetPagePrefix().empty(), "a created control has its page prefix");
    control.Show(true);
    if (auto spRoot = control.GetPageRoot())
        control.OnMessage(spRoot.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    CKtvVariant report;
    report.AddToMap("id", 1);
    control.OnMessage(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED, report);
    control.Show(false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 65536)
        return 0;
    CKtvVariant input;
    dbread::ParseJsonText(TKtvString<char>(reinterpret_cast<const char*>(pData), nSize), input);
    if (!dbread::IsMap(&input))
        return 0;
    if (const CKtvVariant* pBlock = dbread::Find(input, "configuration"))
        RunConfiguration(input, *pBlock);
    if (const CKtvVariant* pControlData = dbread::Find(input, "widgetControlData"))
        RunControl(input, *pControlData);
    return 0;
}
