// The settings popup on its two hot paths, each against a baseline in the same run, in a view harness on the
// headless framework with real settings tables.
// Page switch: the popup switching between two plain pages it made before (hide one, show the other, title, tab)
// against hiding one bare root and showing another on the same stage (goal at most 1.5x): the pages' objects are
// built once and kept, so a switch rebuilds nothing.
// Settings re-sync: a visible page of 20 generic toggles following a change message of the user settings (each
// toggle's setting looked up and applied) against 20 bare SetSelectedState calls on the same toggles (goal 2x).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/factory/CTalvekLibraryFactory.h"
#include "client/factory/CTalvekPagedNavigationFactories.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsTestDatabase.h"
#include "client/tests/ui/settings/tabbed/support/CTestSettingsPopup.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvpokertest::CViewHarnessModule;

constexpr const char* SWITCH_NAME = "client_settings_page_switch";
constexpr const char* RESYNC_NAME = "client_settings_toggles_resync";
constexpr int TOGGLES = 20;
constexpr int USER_SETTINGS_UPDATED = 108694;

class CBenchApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// A page of type 1 with 20 generic toggles of the user settings.
std::string TogglesPage()
{
    std::string strIds;
    std::string strChildren;
    for (int i = 0; i < TOGGLES; ++i) {
        const std::string strId = "benchToggle" + std::to_string(i);
        strIds += (i ? ", \"" : "\"") + strId + "\"";
        strChildren += (i ? ", " : "") + std::string(R"({"type": "toggle", "id": ")") + strId +
                       R"(", "layout_size": [48, 24], "tag": {"settingId": "benchKey)" + std::to_string(i) +
                       R"(", "defaultValue": false}})";
    }
    return R"("togglesLandscape": {"type": "framelayout", "id": "toggles", "layout_size": [200, 200],
        "tag": {"toggleObjs": [)" + strIds + R"(]}, "children": [)" + strChildren + "]}";
}

struct SBench {
    std::shared_ptr<ktvclienttest::CSettingsTestDatabase> spDatabase = std::make_shared<ktvclienttest::CSettingsTestDatabase>();
    std::unique_ptr<CViewHarnessModule> upHarness;
    CKtvObject definitions;
    std::shared_ptr<ktvclienttest::CTestSettingsPopup> spPopup;

    bool Make()
    {
        CTalvekPagedNavigationFactories::Install();
        CTalvekLibraryFactory::RegisterDisplayObjects();
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        upHarness = std::make_unique<CViewHarnessModule>();
        definitions = CViewHarnessModule::Definitions(ktvclienttest::PopupDefinitions(
            R"({"pageType": 1, "pageCreationData": {"pageContainerDefPrefix": "toggles"}}, )" +
                ktvclienttest::PageEntry(6) + ", " + ktvclienttest::PageEntry(8),
            TogglesPage()));
        if (!upHarness->IsUp() || !upHarness->Build(ktvclienttest::POPUP_FRAME))
            return false;
        spPopup = std::make_shared<ktvclienttest::CTestSettingsPopup>();
        spPopup->SetPopupLayoutType(ktvpokerlib::IKtvPokerSettingsPopup::SETTINGS_POPUP_LAYOUT_LOBBY);
        if (!upHarness->Bind(spPopup, "stp", &definitions) || !spPopup->Show(true))
            return false;
        // Every page made once; the toggles' page shown last.
        spPopup->ShowPage(6, true);
        spPopup->ShowPage(8, true);
        spPopup->ShowPage(1, true);
        upHarness->Pump();
        return spPopup->GetCreatedPage(1) && spPopup->GetCreatedPage(6) && spPopup->GetCreatedPage(8);
    }
    ~SBench()
    {
        if (upHarness)
            upHarness->Pump();
        spPopup.reset();
        upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
};

void PageSwitch(benchmark::State& state)
{
    SBench bench;
    if (!bench.Make()) {
        state.SkipWithError("the popup did not open");
        return;
    }
    libzarn::CStage* pStage = bench.upHarness->Stage();
    const auto spFirst = bench.upHarness->Build(R"({"type": "framelayout", "id": "bareA", "layout_size": [100, 100]})");
    const auto spSecond = bench.upHarness->Build(R"({"type": "framelayout", "id": "bareB", "layout_size": [100, 100]})");
    int nType = 6;
    bool bFirst = true;
    ktvbench::RunPaired(
        state,
        [&] {
            pStage->Lock();
            bench.spPopup->ShowPage(nType, true);
            pStage->Unlock();
            nType = nType == 8 ? 6 : 8;
        },
        [&] {
            pStage->Lock();
            spFirst->SetVisible(!bFirst);
            spSecond->SetVisible(bFirst);
            pStage->Unlock();
            bFirst = !bFirst;
        });
}

void TogglesResync(benchmark::State& state)
{
    SBench bench;
    if (!bench.Make()) {
        state.SkipWithError("the popup did not open");
        return;
    }
    for (int i = 0; i < TOGGLES; ++i)
        bench.spDatabase->User().SetValue("benchKey" + std::to_string(i), CKtvVariant(i % 2 == 0));
    bench.upHarness->Pump();
    CSettingsTabbedViewPageBase* pPage = bench.spPopup->GetCreatedPage(1);
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecToggles;
    for (int i = 0; i < TOGGLES; ++i)
        vecToggles.push_back(bench.upHarness->Find("benchToggle" + std::to_string(i)));
    libzarn::CStage* pStage = bench.upHarness->Stage();
    CKtvVariant changes;
    changes.AddToMap("benchKey0", true);
    bool bOn = false;
    ktvbench::RunPaired(
        state, [&] { pPage->OnMessage(nullptr, USER_SETTINGS_UPDATED, changes); },
        [&] {
            pStage->Lock();
            for (const auto& spToggle : vecToggles)
                spToggle->SetSelectedState(bOn);
            pStage->Unlock();
            bOn = !bOn;
        });
}

} // namespace

BENCHMARK(PageSwitch)->Name(SWITCH_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TogglesResync)->Name(RESYNC_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    auto upApp = std::make_unique<CBenchApp>();
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv, {{SWITCH_NAME, 1.5}, {RESYNC_NAME, 2.0}});
}
