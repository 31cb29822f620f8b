#pragma once
// A promotion tile on the widget harness: the fake promotions service for each test and the texts of the tile's
// language keys, dropped after the tile and its provider.

#include <memory>

#include "client/tests/lobby/dashboard/widgets/support/CDashboardWidgetSuite.h"
#include "client/tests/services/dashboard/support/CFakePromotionItems.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"

namespace ktvclienttest::dashboard {

class CPromotionTileSuite : public CDashboardWidgetSuite {
protected:
    void SetUp() override
    {
        CDashboardWidgetSuite::SetUp();
        m_upWorld = std::make_unique<SPromotionsWorld>();
    }
    void TearDown() override
    {
        m_upControl.reset();
        m_upProvider.reset();
        m_upWorld.reset();
        CDashboardWidgetSuite::TearDown();
    }
    // The default language's texts from JSON text.
    static bool LoadTexts(const char* pszJson)
    {
        libzarn::CLangLocalizer* pLocalizer =
            libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        return pLocalizer && pLocalizer->LoadBuffer(pszJson, "en_TEST", true);
    }
    // Tells the tile its provider (id 1) reported new data.
    void Report()
    {
        CKtvVariant report;
        report.AddToMap("id", 1);
        Message(::dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED, report);
    }

    std::unique_ptr<SPromotionsWorld> m_upWorld;
};

} // namespace ktvclienttest::dashboard
