// The promotion package overlay's showing with 10 items (configuration, the timeline's marks, bars, markers,
// statuses and texts, then the hide) against the bare work of the same drawn state: writing each item's title,
// status and the bar's layout directly. The goal is an absolute one: a showing within 16 ms; the ratio is printed
// for reference. On the headless framework's root window, in a view harness stage.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/promo/CTalvekLobbyPromoPackageOverlayView.h"
#include "client/tests/lobby/promo/support/CPromoPackageFakes.h"
#include "client/tests/lobby/promo/support/CPromoPackageTestDefinitions.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace {

using ktvpokertest::CViewHarnessModule;

constexpr const char* SHOW_NAME = "client_promo_package_show_10_items";
constexpr int ITEMS = 10;
// Times here are in seconds. D0 is 20815 whole days of this length, so the package and its items
// begin and end on day boundaries.
constexpr uint64_t DAY = 86400;
constexpr uint64_t D0 = 1798416000;
constexpr double GOAL_MS = 16.0;

class CBenchApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// Takes any JSON value, not just an object: the text is wrapped as member "v" of an object, parsed
// as definitions, and that member is read back out.
CKtvVariant Json(const std::string& strJson)
{
    CKtvObject object = CViewHarnessModule::Definitions(R"({"v": )" + strJson + "}");
    CKtvVariant value;
    object.GetParameter("v", value);
    return value;
}

libzarn::ITextField* Field(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

// The mean time of one showing and its hide over every run.
double g_dMeanMs = -1;

void OverlayShow(benchmark::State& state)
{
    ktvclienttest::promo::CFakePackageService package;
    ktvclienttest::promo::CFakePromotionsHelper helper;
    // Holds the addresses of both fakes, so it is declared after them and destroyed before them.
    ktvclienttest::promo::CScopedPackageServices services(&package, &helper);
    package.nStart = D0;
    package.nEnd = D0 + 60 * DAY;
    package.params = Json(R"({"pkg": {"assets": {"groupName": "bench", "textures": {}}, "timelineUnitDaysValue": 7}})");
    for (int n = 0; n < ITEMS; ++n) {
        ktvclienttest::promo::CFakePackageService::SItem item;
        // Item n runs from day 5n to day 5n + 10, so neighbours overlap by five days; the last, n
        // = 9, covers days 45 to 55 and still lies within the package's 60.
        item.nStart = D0 + static_cast<uint64_t>(n) * 5 * DAY;
        item.nEnd = item.nStart + 10 * DAY;
        item.params = Json(R"({"pkg": {"textTextFieldTitle": "Item", "colorDecoration": 4278190335}})");
        package.vecItems.push_back(std::move(item));
    }
    ktvclienttest::promo::RegisterPackageTypes();
    CViewHarnessModule harness;
    CKtvObject definitions = CViewHarnessModule::Definitions(ktvclienttest::promo::OverlayDefinitions(ITEMS));
    if (!harness.IsUp() || !harness.Build(ktvclienttest::promo::HOST_TREE)) {
        state.SkipWithError("no harness");
        return;
    }
    auto spView = std::make_shared<CTalvekLobbyPromoPackageOverlayView>();
    // Json removes the wrapper it added; the text has a "v" level of its own, hence the second
    // step down. at() throws if that level is absent.
    spView->SetCreationParams(*Json(ktvclienttest::promo::CREATION_PARAMS).AsMap().at("v"));
    // One showing and hide ahead of the measured runs keeps the first showing's cost out of the
    // mean and leaves the view hidden for the loop.
    if (!harness.Bind(spView, "host", &definitions) || !spView->Show(true) || !spView->Show(false)) {
        state.SkipWithError("no overlay");
        return;
    }
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecTitles, vecStatuses, vecBars;
    for (int n = 0; n < ITEMS; ++n) {
        auto spItem = harness.Find("ovPromoItem" + std::to_string(n));
        // Looked up once, so the bare side pays for writes and not for searches. Child 1 of an
        // item is its status and child 2 its title; the bar is a separate object with its own id.
        vecStatuses.push_back(libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), "1"));
        vecTitles.push_back(libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), "2"));
        vecBars.push_back(harness.Find("ovPromoItemTimeline" + std::to_string(n)));
    }
    double dSubjectTotal = 0;
    int64_t nSubjectRuns = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            // The subject clocks itself because the goal is in milliseconds, which a ratio cannot
            // show.
            const auto t0 = std::chrono::steady_clock::now();
            spView->Show(true);
            spView->Show(false);
            const double dMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            dSubjectTotal += dMs;
            ++nSubjectRuns;
        },
        [&] {
            harness.Stage()->Lock();
            for (int n = 0; n < ITEMS; ++n) {
                if (libzarn::ITextField* pTitle = Field(vecTitles[static_cast<size_t>(n)]))
                    pTitle->SetText("Item");
                if (libzarn::ITextField* pStatus = Field(vecStatuses[static_cast<size_t>(n)]))
                    pStatus->SetText("");
                libzarn::CLayoutParams* pParams = vecBars[static_cast<size_t>(n)]->GetLayoutParams();
                // A 10-day bar in a 60-day package is 10/60 = 1/6 wide and starts at 5n/60 = n/12,
                // so bar 9 starts at 0.75. These fractions must follow the items' dates set above.
                pParams->m_fWidthFraction = 1.0f / 6.0f;
                pParams->m_fMarginValueLeft = static_cast<float>(n) / 12.0f;
                vecBars[static_cast<size_t>(n)]->RequestLayout();
            }
            harness.Stage()->Unlock();
        });
    // Without a run the mean is -1, which main takes as nothing to print; the counter below shows
    // 0 instead.
    g_dMeanMs = nSubjectRuns ? dSubjectTotal / static_cast<double>(nSubjectRuns) : -1;
    state.counters["ms_per_show"] = std::max(g_dMeanMs, 0.0);
    spView->Show(false);
}

} // namespace

BENCHMARK(OverlayShow)->Name(SHOW_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    auto upApp = std::make_unique<CBenchApp>();
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    const int nResult = ktvbench::RunAndReport(argc, argv, {{SHOW_NAME, 0.0}});
    // A missed goal changes the printed word and not the exit code, which comes from RunAndReport
    // alone.
    if (g_dMeanMs >= 0)
        std::printf("time  %-44s %.3f ms a showing (goal %.0f ms) %s\n", SHOW_NAME, g_dMeanMs, GOAL_MS,
                    g_dMeanMs <= GOAL_MS ? "met" : "MISSED");
    return nResult;
}
