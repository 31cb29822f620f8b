#pragma once
// A stage of a window that records what its objects post and lends its juggler to the test, a fake table whose
// settings and street the test sets, trees built from inline definitions, and the default localizer with labels.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

namespace ktvpokertest {

class CHandInfoStage : public ::testing::Test {
protected:
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

    void SetUp() override
    {
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(400, 300);
        m_localizer.Labels({{"table.handId.hand", "Hand #"}});
    }
    void TearDown() override
    {
        m_spStage.reset();
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
    }

    // The tree of the definition text added to the stage.
    ObjectPtr Add(const std::string& strDefinition)
    {
        const CKtvVariant definition = ParseTableJson(strDefinition);
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        ObjectPtr spTree = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
        EXPECT_NE(spTree, nullptr) << strDefinition;
        if (spTree)
            m_spStage->AddChild(spTree, true);
        return spTree;
    }
    ObjectPtr Find(const std::string& strId) const { return m_spStage->GetDisplayObjectPtr(strId); }
    size_t Posted(int nId) { return m_window.Payloads(nId).size(); }
    // Lays the stage out as a frame would.
    void Layout()
    {
        m_spStage->Measure(0, 0);
        m_spStage->Layout(0, 0, 400, 300);
    }

    CSeatsWindow m_window;
    std::shared_ptr<libzarn::CStage> m_spStage;
    CSeatsTable m_table;
    CScopedDefaultLocalizer m_localizer;
};

} // namespace ktvpokertest
