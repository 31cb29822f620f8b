// The Game Lab's two hot paths against bare baselines in the same run. Forwarding: one framework message that no
// one takes, handed by the view through six tiles and 20 cached pages, against a bare loop of 26 virtual calls
// under a recursive mutex (goal 1.5x). Page change: one progress step of a page with five ratio lists of twelve
// channels each, against setting the same twelve alphas directly, each its channel's eased ratio (goal 2x). On a
// recording window's stage.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/playerProfile/gameLab/CGameLabSectionPageBase.h"
#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabViewDefinitions.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

constexpr const char* FORWARD_NAME = "client_gamelab_forward_6_tiles_20_pages";
constexpr const char* PROGRESS_NAME = "client_gamelab_page_change_step_12_channels";
constexpr int UNTAKEN_MESSAGE = 399001;

CKtvVariant ParseText(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

struct SStage {
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(800, 600)};
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    SStage()
    {
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                              ParseText(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})")),
                          true);
    }
};

// What the bare loop calls: a message callback that takes nothing.
class CUntaking : public libzarn::IWindowMessageCallback {
public:
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override { return nId == 0 ? 0 : -1; }
};

void Forward(benchmark::State& state)
{
    ktvclienttest::gamelab::CGameLabEnvironment env;
    env.m_table.AnswerLevel(7);
    SStage stage;
    std::string strSections = "[";
    for (int n = 1; n <= 6; ++n)
        strSections += std::string(n > 1 ? ", " : "") + R"({"type": )" + std::to_string(n) + R"(, "pages": )" +
                       ktvclienttest::gamelab::PagesList(n == 1 ? 5 : 3) + "}";
    strSections += "]";
    CKtvVariant definitionsValue = ParseText("{" + ktvclienttest::gamelab::ViewDefinitions(strSections) + "}");
    CKtvObject definitions(&definitionsValue.AsMap());
    CLobbyPlayerProfileGameLabView view;
    view.SetCreationParams(ParseText(R"({"pageContainerDefPrefix": "gl"})"));
    if (!view.Create(stage.spStage->GetDisplayObjectPtr("host"), &definitions) || !view.Show(true)) {
        state.SkipWithError("the Game Lab cannot be shown");
        return;
    }
    for (int nSection = 1; nSection <= 6; ++nSection) {
        for (int nPage = 0; nPage < (nSection == 1 ? 5 : 3); ++nPage)
            view.GetPageInstance(nSection, 0, nPage);
    }
    view.ShowOrSelectSpecificSectionAndPage(1, 0, 0);
    if (view.GetCachedPages().size() != 20 || view.GetSectionWidgets().size() != 6) {
        state.SkipWithError("not six tiles and 20 pages");
        return;
    }
    std::vector<std::unique_ptr<libzarn::IWindowMessageCallback>> vecBare;
    for (int n = 0; n < 26; ++n)
        vecBare.push_back(std::make_unique<CUntaking>());
    std::recursive_mutex mutex;
    const CKtvVariant payload(1);
    constexpr int kRounds = 1000;
    ktvbench::RunPaired(
        state,
        [&] {
            for (int n = 0; n < kRounds; ++n)
                benchmark::DoNotOptimize(view.OnMessage(nullptr, UNTAKEN_MESSAGE, payload));
        },
        [&] {
            for (int n = 0; n < kRounds; ++n) {
                std::lock_guard<std::recursive_mutex> lock(mutex);
                for (const auto& upCallback : vecBare)
                    benchmark::DoNotOptimize(upCallback->OnMessage(nullptr, UNTAKEN_MESSAGE, payload));
            }
        });
    view.Show(false);
}

void PageChangeStep(benchmark::State& state)
{
    ktvclienttest::gamelab::CGameLabEnvironment env;
    SStage stage;
    std::string strRecords;
    for (int nChannel = 0; nChannel < 12; ++nChannel)
        strRecords += std::string(nChannel ? ", " : "") + R"({"channel": )" + std::to_string(nChannel) +
                      R"(, "range": [0, 1], "transition": "easeInOut", "value": 0.25})";
    std::string strLists;
    for (const char* pszList : {"ratioRangesAnimationPageChangeByBookmarkTouchPageBecomesVisible",
                                "ratioRangesAnimationPageChangeByBookmarkTouchPageHides",
                                "ratioRangesAnimationIntermediatePageChangeByBookmarkTouch",
                                "ratioRangesAnimationPageChangeBySwipePageBecomesVisible",
                                "ratioRangesAnimationPageChangeBySwipePageHides"})
        strLists += std::string(strLists.empty() ? "" : ", ") + "\"" + pszList + R"(": {"landscape": [)" + strRecords + "]}";
    CKtvVariant definitionsValue = ParseText("{" + ktvclienttest::gamelab::PageDefinitions(strLists) + "}");
    CKtvObject definitions(&definitionsValue.AsMap());
    CGameLabSectionPageBase page;
    page.SetCreationParams(ParseText(R"({"level": 1, "prefixPageBaseDefId": "gpb", "prefixPageBookmarkDefId": "gbm"})"));
    if (!page.Create(stage.spStage->GetDisplayObjectPtr("host"), &definitions)) {
        state.SkipWithError("the page cannot be made");
        return;
    }
    const CGameLabSectionPageBase::__SDisplayBasePageObjectsSet__& set = *page.GetBaseSet();
    const std::array<libzarn::IDisplayObject*, 12> apObjects{
        set.pMainBackground, set.pContainerContentInjection, set.pContainerPageTitle, set.pContainerDecorativePageTitle,
        set.pButtonInfo, set.pContainerLockedStateDefault, set.pContainerDecorationCorners, set.pRoot,
        page.GetBookmarkSet()->pRoot, set.pFakeBackground, set.pFakeBackground, set.pMainBackground};
    page.OnAnimationStartedPageChangeBySwipe(true, true);
    constexpr int kSteps = 200;

    ktvbench::RunPaired(
        state,
        [&] {
            for (int n = 1; n <= kSteps; ++n)
                page.OnAnimationProgressPageChangeBySwipe(true, true, static_cast<float>(n) / kSteps);
        },
        [&] {
            // The same alphas written directly: each channel's eased ratio, set on its object.
            for (int n = 1; n <= kSteps; ++n) {
                const double dRatio = static_cast<double>(n) / kSteps;
                for (libzarn::IDisplayObject* pObject : apObjects)
                    pObject->SetAlpha(static_cast<float>(libzarn::CTweenTransitions::EaseInOut(dRatio)));
            }
        });
}

} // namespace

BENCHMARK(Forward)->Name(FORWARD_NAME)->UseManualTime();
BENCHMARK(PageChangeStep)->Name(PROGRESS_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    ktvclienttest::gamelab::RegisterGameLabTypes();
    return ktvbench::RunAndReport(argc, argv, {{FORWARD_NAME, 1.5}, {PROGRESS_NAME, 2.0}});
}
