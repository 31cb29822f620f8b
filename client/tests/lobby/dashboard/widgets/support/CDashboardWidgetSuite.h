#pragma once
// A widget control on a harness stage over the real client database: the host's tile area, the widget's page
// definitions from text, its provider made from an entry, the control created and shown, and what it posted.

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"
#include "client/tests/services/dashboard/support/CDashboardTablesSuite.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace ktvclienttest::dashboard {

class CDashboardWidgetSuite : public CDashboardTablesSuite {
protected:
    static constexpr int CLICK_ID = 209300;
    static constexpr int ALTERNATIVE_ID = 209301;

    void SetUp() override
    {
        CDashboardTablesSuite::SetUp();
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "host", "width": 400, "height": 300, "children": [
            {"type": "framelayout", "id": "tile", "width": 400, "height": 300}]})"));
    }
    void TearDown() override
    {
        m_upControl.reset();
        m_upProvider.reset();
        m_upHarness.reset();
        CDashboardTablesSuite::TearDown();
    }

    // The provider from its entry (its "widgetControlData" configures the control), initialised and started.
    template <typename TProvider>
    TProvider* Provide(const std::string& strEntry)
    {
        m_upControl.reset();
        auto upProvider = Make<TProvider>(strEntry);
        TProvider* pProvider = upProvider.get();
        if (!pProvider || !pProvider->StartProvider())
            return nullptr;
        m_upProvider = std::move(upProvider);
        return pProvider;
    }
    // The control of the class over the provider, created in the tile area from the page definitions.
    template <typename TControl>
    TControl* Create(const std::string& strDefinitions)
    {
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(strDefinitions);
        auto upControl = std::make_unique<TControl>();
        upControl->SetWidgetProvider(m_upProvider.get());
        if (!upControl->Create(m_upHarness->Find("tile"), &m_definitions))
            return nullptr;
        TControl* pControl = upControl.get();
        m_upControl = std::move(upControl);
        return pControl;
    }
    std::shared_ptr<libzarn::IDisplayObject> Object(const std::string& strId) const { return m_upHarness->Find(strId); }
    std::string Text(const std::string& strId) const
    {
        auto spText = std::dynamic_pointer_cast<libzarn::CTextField>(Object(strId));
        return spText ? std::string(spText->GetText().c_str()) : "<missing>";
    }
    bool Visible(const std::string& strId) const
    {
        auto spObject = Object(strId);
        return spObject && spObject->GetVisible();
    }
    // Releases the page root as a click does and answers what reached the root window or the stage.
    std::vector<ktvpokertest::CViewHarnessModule::SPosted> Click(const std::string& strRoot, int nId = CLICK_ID)
    {
        Posted(nId);
        EXPECT_EQ(m_upControl->OnMessage(Object(strRoot).get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
        return Posted(nId);
    }
    std::vector<ktvpokertest::CViewHarnessModule::SPosted> Posted(int nId)
    {
        EXPECT_TRUE(m_upHarness->Pump());
        auto vecPosted = m_upHarness->Posted(nId);
        m_upHarness->ClearPosted();
        return vecPosted;
    }
    // A message from the root window (no sender) to the control.
    int Message(int nId, const CKtvVariant& payload = CKtvVariant())
    {
        return m_upControl->OnMessage(nullptr, nId, payload);
    }

    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CDashboardWidgetProviderBase> m_upProvider;
    std::unique_ptr<CDashboardViewWidgetControlBase> m_upControl;
};

} // namespace ktvclienttest::dashboard
