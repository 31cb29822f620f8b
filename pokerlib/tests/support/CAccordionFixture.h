#pragma once
// A Game Lab accordion on a 1000 x 600 stage with a test adapter of five pages (page containers 200 x 100,
// bookmarks 100 x 40), a manual clock, the page-change events recorded, and helpers to lay it out and step frames.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "pokerlib/tests/support/CAccordionTestAdapter.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"

namespace ktvpokertest {

class CAccordionFixture : public CDisplayObjectStageFixture {
protected:
    using Accordion = ktvpokerlib::CGameLabSectionPagesAccordion;

    void Build(const char* definition = "{}", int pages = 5, int current = 2)
    {
        m_spAccordion = std::static_pointer_cast<Accordion>(Accordion::CreateWithInit(Json(definition)));
        m_spAccordion->SetClock(m_spClock);
        m_spStage->AddChild(m_spAccordion, false);
        for (const char* type : {Accordion::EVENT_PAGE_CHANGE_STARTED, Accordion::EVENT_PAGE_CHANGE_FINISHED}) {
            auto listener = libzarn::CEventListener::Create(type, [this, type](libzarn::IEvent* e) {
                auto* pages = static_cast<std::pair<int32_t, int32_t>*>(e->GetUserData());
                m_vecEvents.push_back(std::string(std::string(type) == Accordion::EVENT_PAGE_CHANGE_STARTED ? "started " : "finished ") +
                                      std::to_string(pages->first) + " " + std::to_string(pages->second));
            });
            m_spAccordion->AddEventListener(listener);
            m_vecListeners.push_back(listener);
        }
        m_spAdapter = std::make_shared<CAccordionTestAdapter>(pages, 200, 100, 100, 40);
        m_spAccordion->SetPagesAdapter(m_spAdapter);
        m_spAccordion->SetCurrentPageIndex(current);
        Lay();
    }
    void Lay()
    {
        using MC = libzarn::CMeasureConstraint;
        m_spAccordion->Measure(MC::Make(1000, MC::AT_MOST), MC::Make(600, MC::AT_MOST));
        m_spAccordion->Layout(0, 0, m_spAccordion->GetMeasuredWidth(), m_spAccordion->GetMeasuredHeight());
    }
    // Frames of the given length until the change has finished (at most the budget), laying out after each as
    // the stage would; the number of frames run.
    int RunFrames(long long frameMs, int budget = 100000)
    {
        int frames = 0;
        while (frames < budget) {
            m_spAccordion->UpdateFrame(frameMs);
            ++frames;
            if (!m_spAccordion->IsAnimationActive())
                break;
        }
        Lay();
        return frames;
    }
    std::vector<int> Changed() { return m_window.Ints(ktvpokerlib::ZRM_KTVPOKERLIB_GAME_LAB_ACCORDION_CHANGED); }
    libzarn::IDisplayObject* At(int page) { return m_spAccordion->GetPageObject(page).get(); }

    std::shared_ptr<ktvtest::CManualClock> m_spClock = std::make_shared<ktvtest::CManualClock>();
    std::shared_ptr<Accordion> m_spAccordion;
    std::shared_ptr<CAccordionTestAdapter> m_spAdapter;
    std::vector<std::shared_ptr<libzarn::CEventListener>> m_vecListeners;
    std::vector<std::string> m_vecEvents;
};

} // namespace ktvpokertest
