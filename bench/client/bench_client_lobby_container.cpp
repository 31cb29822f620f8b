// A main-menu click of the lobby's single-view container switching between two created child views, with 8 items
// in its main menu pager strip, against the bare work it stands for: hiding one view and showing the other,
// telling a pager strip over the generic provider with the same 8 items that its data changed, and posting the two
// announcements a switch must make to the stage (the view shown, the main menu's view changed; the posts wake the
// window's message thread, most of a switch's time) (goal at most 1.3x). On the headless framework's root window,
// in a view harness stage.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/tests/lobby/container/support/CFakeChildView.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/menus/CKtvGenericPagerStripDataProvider.h"

namespace {

using ktvclienttest::CFakeChildView;
using ktvpokertest::CViewHarnessModule;

constexpr const char* SWITCH_NAME = "client_lobby_container_switch";

// The tag's configurationId names the sdiConfig block that Definitions writes, which ties this
// tree to its menu and views.
constexpr const char* TREE = R"({"type": "framelayout", "id": "sdi", "width": 1280, "height": 600,
    "tag": {"configurationId": "sdiConfig"}, "children": [
        {"type": "framelayout", "id": "sdiMainMenuContainer", "width": 1280, "height": 48, "children": [
            {"type": "pagerstrip", "id": "sdiMainMenu", "width": 1280, "height": 48}]},
        {"type": "framelayout", "id": "sdiPageView", "width": 1280, "height": 550}]})";

// The strip has the same size as the container's own menu strip, so telling either one that its
// data changed concerns the same area.
constexpr const char* BARE_TREE = R"({"type": "pagerstrip", "id": "bareStrip", "width": 1280, "height": 48})";

// Eight items of 160 fill the 1280-wide strip exactly. The same text is used for both providers'
// items, so the two strips have equal rows to build.
const std::string ITEM = R"({"type": "group", "width": 160, "height": 48, "children": [
    {"type": "text", "width": 160, "height": 48, "text": "item"}]})";

// Writes eight views, with viewType 1 to 8 and stored values v0 to v7, and eight plain items for
// the bare provider. Menu position n therefore stands for view type n + 1, which is why the clicks
// on 0 and 1 below bring up types 1 and 2.
std::string Definitions()
{
    std::string strViews;
    for (int n = 0; n < 8; ++n) {
        strViews += (n ? ", " : "") + std::string(R"({"viewType": )") + std::to_string(n + 1) +
                    R"(, "availableInMainMenu": true, "settingsStoreValue": "v)" + std::to_string(n) + "\"}";
    }
    std::string strItems;
    for (int n = 0; n < 8; ++n)
        strItems += (n ? ", " : "") + std::string(R"({"text": "item"})");
    return R"({"sdiConfig": {"mainMenuDataProviderPrefix": "menu", "supportedViews": [)" + strViews + R"(]},
        "menuDataProviderConfig": {"childrenPatterns": {"landscape": {"text": "0"}}},
        "menuDataProviderItemLandscape": )" + ITEM + R"(,
        "bareDataProviderConfig": {"items": [)" + strItems + R"(], "childrenPatterns": {"landscape": {"text": "0"}}},
        "bareDataProviderItemLandscape": )" + ITEM + "}";
}

class CBenchApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

void ContainerSwitch(benchmark::State& state)
{
    auto spShared = std::make_shared<CFakeChildView::SShared>();
    // Only the two types that get clicked need a factory. The registry is static, so each factory
    // captures its type and the shared state by value and does not depend on the loop's variables.
    for (int nType : {1, 2})
        CLobbySDIContainer::RegisterChildViewFactory(nType, [spShared, nType] {
            return std::make_unique<CFakeChildView>(nType, spShared);
        });
    CViewHarnessModule harness;
    CKtvObject definitions = CViewHarnessModule::Definitions(Definitions());
    if (!harness.IsUp() || !harness.Build(TREE) || !harness.Build(BARE_TREE)) {
        // SkipWithError marks the run as failed but does not leave the function, so the return has
        // to follow it.
        state.SkipWithError("no harness");
        return;
    }
    auto spContainer = std::make_shared<CLobbySDIContainer>();
    if (!harness.Bind(spContainer, "sdi", &definitions) || !spContainer->Show(true)) {
        state.SkipWithError("no container");
        return;
    }
    libzarn::IDisplayObject* pStrip = harness.Find("sdiMainMenu").get();
    CKtvVariant clicks[2];
    clicks[0].AddToMap("selection", 0);
    clicks[1].AddToMap("selection", 1);
    // Clicks both items once so that both child views exist before their pointers are taken,
    // leaving creation out of the timed switches. The last click selects item 0, which matches the
    // starting value of both counters below.
    spContainer->OnMessage(pStrip, CLobbySDIContainer::ZRM_ITEM_SELECTED_CLICKED, clicks[1]);
    spContainer->OnMessage(pStrip, CLobbySDIContainer::ZRM_ITEM_SELECTED_CLICKED, clicks[0]);
    ILobbySDIContainerChildView* aViews[2] = {spContainer->GetCreatedChildView(1), spContainer->GetCreatedChildView(2)};
    auto spBare = std::make_shared<ktvpokerlib::CKtvGenericPagerStripDataProvider>();
    auto* pBareStrip = dynamic_cast<libzarn::CPagerStrip*>(harness.Find("bareStrip").get());
    if (!aViews[0] || !aViews[1] || !pBareStrip || !spBare->Initialize(&definitions, "bare")) {
        state.SkipWithError("no children");
        return;
    }
    pBareStrip->SetDataProvider(spBare);
    int nSubject = 0;
    int nBare = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            // Flips between 0 and 1, so each click picks the view that is not showing and causes a
            // real switch.
            nSubject ^= 1;
            spContainer->OnMessage(pStrip, CLobbySDIContainer::ZRM_ITEM_SELECTED_CLICKED, clicks[nSubject]);
        },
        [&] {
            // Does the switch by hand on the same two view objects the container uses. The old
            // view is hidden before the index flips and the new one is given its parameters before
            // it is shown, all under one hold of the stage's lock.
            harness.Stage()->Lock();
            aViews[nBare]->Show(false);
            nBare ^= 1;
            aViews[nBare]->SetShowParams(CKtvVariant());
            aViews[nBare]->Show(true);
            spBare->NotifyObserversOnChanged();
            harness.Stage()->PostFrameworkMessage(CLobbySDIContainer::GM_KTVPOKER_SDI_CONTAINER_CHILD_VIEW_SHOWN,
                                                  CKtvVariant());
            harness.Stage()->PostFrameworkMessage(
                CLobbySDIContainer::GM_KTVPOKER_SDI_CONTAINER_MAIN_MENU_VIEW_CHANGED, CKtvVariant());
            harness.Stage()->Unlock();
        },
        [&] { spShared->vecLog.clear(); });
    // The container goes first, while the harness, the definitions and the factories are still
    // there. The factories are then cleared because they are static and would otherwise last
    // beyond this function.
    spContainer.reset();
    CLobbySDIContainer::ResetChildViewFactories();
}

} // namespace

BENCHMARK(ContainerSwitch)->Name(SWITCH_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    // The application object is created before the framework and, as locals are destroyed in
    // reverse, outlives it.
    auto upApp = std::make_unique<CBenchApp>();
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv, {{SWITCH_NAME, 1.3}});
}
