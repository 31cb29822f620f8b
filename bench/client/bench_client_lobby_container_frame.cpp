// A lobby frame with the single-view container showing a child view that holds a list view of 500 rows (quads of
// 40 pixels, laid out in the container's page view), against the bare draw of the same quads, placed where the
// list shows its rows, on a stage of a window of its own (goal at most 1.3x). The time of each window's
// RenderFrame on the headless framework, the display links left to the benchmark; the GPU stand-in runs a frame's
// passes only when its pixels are read, so the times are those of the CPU's side of a frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <standin/headless.h>

#include "bench/PairedRatio.h"
#include "bench/support/BenchWindowFrame.h"
#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/tests/lobby/container/support/CFakeChildView.h"
#include "framework/app/CBoss.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CCountingListProvider.h"
#include "framework/window/CWindowStub.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace {

using ktvclienttest::CFakeChildView;
using ktvpokertest::CViewHarnessModule;

constexpr const char* FRAME_NAME = "client_lobby_container_frame";
constexpr int ROWS = 500;
constexpr int ROW_HEIGHT = 40;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 600;

constexpr const char* TREE = R"({"type": "framelayout", "id": "sdi", "layout_gravity": "top|left",
    "layout_size": [1280, 600], "tag": {"configurationId": "sdiConfig"}, "children": [
        {"type": "framelayout", "id": "sdiMainMenuContainer", "layout_gravity": "top|left", "layout_size": [1280, 48],
         "children": [{"type": "pagerstrip", "id": "sdiMainMenu", "layout_gravity": "top|left",
                       "layout_size": [1280, 48]}]},
        {"type": "framelayout", "id": "sdiPageView", "layout_gravity": "top|left", "layout_size": [1280, 550],
         "layout_marginTop": 50}]})";

constexpr const char* DEFINITIONS = R"({"sdiConfig": {"mainMenuDataProviderPrefix": "menu", "supportedViews": [
        {"viewType": 1, "availableInMainMenu": true, "settingsStoreValue": "rows"}]},
    "menuDataProviderConfig": {"childrenPatterns": {"landscape": {"text": "0"}}},
    "menuDataProviderItemLandscape": {"type": "group", "width": 160, "height": 48}})";

// The container's child: a list view of ROWS quad rows filling its host.
class CListChildView : public CFakeChildView {
public:
    CListChildView(int nType, std::shared_ptr<SShared> spShared) : CFakeChildView(nType, std::move(spShared)) {}
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spHost, CKtvObject* pDefinitions) override
    {
        if (!CFakeChildView::Create(spHost, pDefinitions) || !spHost)
            return false;
        m_spProvider = std::make_shared<ktvtest::CCountingListProvider>(ROWS, ROW_HEIGHT);
        m_spList = libzarn::CListView::Create();
        libzarn::CLayoutParams params;
        params.m_nWidth = libzarn::CLayoutParams::MATCH_PARENT;
        params.m_nHeight = libzarn::CLayoutParams::MATCH_PARENT;
        m_spList->SetLayoutParams(params);
        m_spList->SetVisible(false);
        spHost->AddChild(m_spList, true);
        m_spList->SetDataProvider(m_spProvider);
        return true;
    }
    bool Show(bool bShow) override
    {
        if (m_spList)
            m_spList->SetVisible(bShow);
        return CFakeChildView::Show(bShow);
    }
    const std::shared_ptr<libzarn::CListView>& List() const { return m_spList; }

private:
    std::shared_ptr<ktvtest::CCountingListProvider> m_spProvider;
    std::shared_ptr<libzarn::CListView> m_spList;
};

class CBenchApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

libzarn::CWindowStub& RootStub()
{
    auto* pRoot = dynamic_cast<libzarn::CWindowStub*>(ktvpokertest::CHeadlessFramework::RootWindow());
    if (!pRoot)
        throw std::runtime_error("the root window cannot draw headless");
    return *pRoot;
}

// Waits (generously) until the list has laid out more than one row.
void WaitForRows(libzarn::CListView& list, libzarn::IStage& stage)
{
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < tpEnd) {
        stage.Lock();
        const int nRows = list.GetChildrenCount();
        stage.Unlock();
        if (nRows > 1)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("the list lays out no rows");
}

// A window of its own whose stage holds a quad for each row the list shows, of its size and at its place.
libzarn::CWindowStub* OpenBareWindow(libzarn::CListView& list, libzarn::IStage& listStage)
{
    libzarn::IWindow* pWindow = libzarn::CBoss::GetInstance()->GetWindowsManager()->CreateNewWindow();
    auto* pStub = dynamic_cast<libzarn::CWindowStub*>(pWindow);
    auto* pStage = pWindow ? dynamic_cast<libzarn::CStage*>(pWindow->GetPrimaryStage()) : nullptr;
    if (!pStub || !pStage)
        throw std::runtime_error("no bare window");
    pWindow->SetWindowSize(WIDTH, HEIGHT);
    pStage->SetInUse(true);
    pStage->Lock();
    pStage->SetSize(WIDTH, HEIGHT);
    pStage->SetViewport(libzarn::TRect<int>(0, 0, WIDTH, HEIGHT));
    listStage.Lock();
    int nQuads = 0;
    for (int i = 0; i < list.GetChildrenCount(); ++i) {
        std::shared_ptr<libzarn::IDisplayObject> spRow = list.GetChildAt(i);
        if (!spRow || !spRow->GetVisible())
            continue;
        libzarn::TRect<int> rect;
        spRow->GetBounds(nullptr, rect);
        auto spQuad = libzarn::CQuad::Create();
        spQuad->SetColor(spRow->GetColor());
        spQuad->SetPos(rect.left, rect.top);
        spQuad->SetSize(rect.GetWidth(), rect.GetHeight());
        pStage->AddChild(spQuad, false);
        ++nQuads;
    }
    listStage.Unlock();
    pStage->SetVisible(true);
    pStage->Unlock();
    pWindow->Show(true);
    if (nQuads < 2)
        throw std::runtime_error("the list shows no rows");
    return pStub;
}

void ContainerFrame(benchmark::State& state)
{
    auto spShared = std::make_shared<CFakeChildView::SShared>();
    CListChildView* pChild = nullptr; // owned by the container
    CLobbySDIContainer::RegisterChildViewFactory(1, [spShared, &pChild]() -> std::unique_ptr<ILobbySDIContainerChildView> {
        auto upView = std::make_unique<CListChildView>(1, spShared);
        pChild = upView.get();
        return upView;
    });
    CViewHarnessModule harness;
    CKtvObject definitions = CViewHarnessModule::Definitions(DEFINITIONS);
    if (!harness.IsUp() || !harness.Build(TREE)) {
        state.SkipWithError("no harness");
        return;
    }
    auto spContainer = std::make_shared<CLobbySDIContainer>();
    if (!harness.Bind(spContainer, "sdi", &definitions) || !spContainer->Show(true)) {
        state.SkipWithError("no container");
        return;
    }
    CKtvVariant click;
    click.AddToMap("selection", 0);
    spContainer->OnMessage(harness.Find("sdiMainMenu").get(), CLobbySDIContainer::ZRM_ITEM_SELECTED_CLICKED, click);
    libzarn::CWindowStub& root = RootStub();
    root.SetWindowSize(WIDTH, HEIGHT);
    root.Show(true);
    try {
        if (!pChild || !pChild->List() || !pChild->GetVisible())
            throw std::runtime_error("the container shows no list");
        // The display links lay the list out and give the new window its first frames.
        WaitForRows(*pChild->List(), *harness.Stage());
        libzarn::CWindowStub* pBare = OpenBareWindow(*pChild->List(), *harness.Stage());
        // From now on only the benchmark draws; a frame the links asked for before has long finished after the wait.
        standin::headless::SetDisplayLinkMode(standin::headless::DisplayLinkMode::Manual);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ktvbench::CheckWindowDraws(root, "the lobby's window");
        ktvbench::CheckWindowDraws(*pBare, "the bare window");
        ktvbench::RunPaired(state, [&] { ktvbench::RenderWindowFrame(root); },
                            [&] { ktvbench::RenderWindowFrame(*pBare); });
        standin::headless::SetDisplayLinkMode(standin::headless::DisplayLinkMode::Timer);
        libzarn::CBoss::GetInstance()->GetWindowsManager()->DestroyWindow(pBare);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
    spContainer.reset();
    CLobbySDIContainer::ResetChildViewFactories();
}

} // namespace

BENCHMARK(ContainerFrame)->Name(FRAME_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    auto upApp = std::make_unique<CBenchApp>();
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv, {{FRAME_NAME, 1.3}});
}
