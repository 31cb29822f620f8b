// The lobby's menus and screens on their hot paths, each against a baseline in the same run.
// Welcome page change: the welcome screen's accordion of three pages built from the bundle's page definitions,
// changing page by swipe (300 ms changes, 16 ms frames, the next change started when one ends); one turn is one
// frame (UpdateFrame and a layout pass). Beside it the same screen whose page configurations have no ratio records,
// so only the accordion's own channels run (goal 1.2x). The page list is built once per show, never per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "client/lobby/welcome/CTalvekWelcomeScreen.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/stage/CStage.h"
#include "pokerlib/displayobject/CCheckBox2Frame.h"
#include "pokerlib/displayobject/CGameLabSectionPagesAccordion.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using MC = libzarn::CMeasureConstraint;
using Accordion = ktvpokerlib::CGameLabSectionPagesAccordion;

const std::string BUNDLE_DEFINITION = std::string(KTV_CLIENT_BUNDLE_DIR) + "/assets/lobby/lobby-Desktop.rdf.bin";
constexpr const char* PAGES = R"([{"id": "one", "prefixPageBaseDefId": "welcomePageIntro"},
    {"id": "two", "prefixPageBaseDefId": "welcomePageIntro"}, {"id": "three", "prefixPageBaseDefId": "welcomePageIntro"}])";
constexpr const char* TREE = R"({"type": "framelayout", "id": "bench", "width": 760, "height": 500, "children": [
    {"type": "gameLabAccordion", "id": "benchAccordionCtrl", "width": 720, "height": 380, "animatePageChange": true,
     "durationAnimationPageChangeBySwipe": 300}]})";
constexpr const char* RANGE_KEYS[] = {
    "ratioRangesAnimationPageChangeByBookmarkTouchPageBecomesVisible",
    "ratioRangesAnimationPageChangeByBookmarkTouchPageHides",
    "ratioRangesAnimationIntermediatePageChangeByBookmarkTouch",
    "ratioRangesAnimationPageChangeBySwipePageBecomesVisible",
    "ratioRangesAnimationPageChangeBySwipePageHides",
};

CKtvVariant Json(const char* text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text, static_cast<int>(std::char_traits<char>::length(text)), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

libzarn::CDisplayObjectsCreator* Creator()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    libzarn::CDisplayObjectsCreator* pCreator = pBoss->GetDisplayObjectsCreator();
    if (!pCreator->IsObjectRegisteredByType("gameLabAccordion"))
        pCreator->Register("gameLabAccordion", &Accordion::CreateWithInit);
    return pCreator;
}

struct SWelcome {
    ktvpokertest::CPayloadRecordingWindow window;
    std::shared_ptr<libzarn::CStage> stage = std::make_shared<libzarn::CStage>(&window);
    CKtvObject definitions;
    CTalvekWelcomeScreen screen;
    Accordion* pAccordion = nullptr;
    int nTarget = 1;

    explicit SWelcome(bool bRecords)
    {
        stage->SetSize(1000, 600);
        definitions.Deserialize(BUNDLE_DEFINITION.c_str());
        CKtvVariant configuration;
        definitions.GetParameter(CTalvekWelcomeScreen::CONFIGURATION_ID, configuration);
        configuration.AddToMap("pages", Json(PAGES));
        definitions.SetParameter(CTalvekWelcomeScreen::CONFIGURATION_ID, configuration);
        if (!bRecords) {
            CKtvVariant page;
            definitions.GetParameter("welcomePageIntroConfiguration", page);
            CKtvVariant stripped;
            stripped.CopyFrom(page);
            for (const char* pszKey : RANGE_KEYS)
                stripped.AsMap().erase(pszKey);
            definitions.SetParameter("welcomePageIntroConfiguration", stripped);
        }
        auto spTree = Creator()->CreateDisplayObjectFromDefWithChildren(Json(TREE));
        stage->AddChild(spTree, false);
        pAccordion = static_cast<Accordion*>(stage->GetDisplayObjectPtr("benchAccordionCtrl").get());
        if (!screen.Create(spTree, &definitions) || !screen.Show(true) || screen.GetAvailablePagesCount() != 3)
            std::abort();
        Lay();
        // The measured path is a running change: the first one must reach its page.
        int nFrames = 0;
        for (Frame(); pAccordion->GetCurrentPageIndex() != 1 && nFrames < 1000; ++nFrames)
            Frame();
        if (nFrames < 5 || nFrames >= 1000)
            std::abort();
    }
    void Lay()
    {
        pAccordion->Measure(MC::Make(720, MC::AT_MOST), MC::Make(380, MC::AT_MOST));
        pAccordion->Layout(0, 0, pAccordion->GetMeasuredWidth(), pAccordion->GetMeasuredHeight());
    }
    void Frame()
    {
        if (!pAccordion->IsAnimationActive() && pAccordion->GetNextCurrentPageIndex() < 0) {
            nTarget = (pAccordion->GetCurrentPageIndex() + 1) % 3;
            pAccordion->BrowseToPage(nTarget, ktvpokerlib::IGameLabSectionPagesAccordion::ANIMATION_PAGE_CHANGE_BY_SWIPE);
        }
        pAccordion->UpdateFrame(16);
        Lay();
    }
};

void WelcomePageChange(benchmark::State& state)
{
    SWelcome records(true);
    SWelcome bare(false);
    ktvbench::RunPaired(state, [&] { records.Frame(); }, [&] { bare.Frame(); },
                        [&] {
                            records.window.Clear();
                            bare.window.Clear();
                        });
}

} // namespace

BENCHMARK(WelcomePageChange)->Name("welcome_page_change_frame")->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"welcome_page_change_frame", 1.2}});
}
