// The lobby's frame right after a login, on the headless framework, the display links switched to manual so that
// only the benchmark draws. After a re-login: one lobby logged out (the login view back, a frame drawn) and in
// again, the time of the root window's next frame (goal 1.5x); its bare side is the same window's frame of the same
// trees with no lobby code between, its stages shown and hidden as the log-out and the log-in left them. Both sides
// draw every frame in full (the stand-in GPU's reuse of an earlier frame off): the re-login makes the lobby's
// textures anew, so the stand-in could reuse nothing of its frame and everything of the bare one's, a difference a
// GPU that draws every frame does not have (and a window of the definition's sections alone, the earlier bare side,
// lacks the pages the lobby's code fills in). First login: a lobby module made and loaded anew, logged in, the time
// of its first frame (goal 2.5x); its bare side is a window of its own whose stages hold the display trees built
// anew from the same sections of the bundle's lobby definition as plain display objects with no lobby code, each
// object shown or hidden as its counterpart on the lobby's stages is (the counters "lobby_shown" and "bare_shown"
// count the shown objects of each: the pages the lobby's code fills in are not in the sections). Each frame's passes
// run as its command buffer commits, so the times include the stand-in GPU's drawing. Only the lobby measured is on
// the root window: the re-login's lobby is made for its own runs and let go before the first logins' (it was once
// made ahead of both, so that every first-login frame drew its stages too, about twice the objects of one lobby).

#include <benchmark/benchmark.h>


#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <standin/gpu/RenderCommandEncoder.h>
#include <standin/headless.h>

#include "bench/PairedRatio.h"
#include "bench/support/BenchWindowFrame.h"
#include "bench/support/CBenchLobbyModule.h"
#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/window/CWindowStub.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path BUNDLE = KTV_CLIENT_BUNDLE_DIR;
const char* const RELOGIN_NAME = "client_lobby_relogin_frame";
const char* const FIRST_LOGIN_NAME = "client_lobby_first_login_frame";
// The stages the lobby builds from its definition, in its order: layout, landscape modal, login.
const char* const SECTIONS[] = {"layout", "stageModalLandscape", talveklobby::LAYOUT_LOGIN_WEB_VIEW};
constexpr int RELOGIN_TURNS = 20;
constexpr int FIRST_LOGIN_TURNS = 3;

// The lobby, with the definition it read.
class CFrameLobby : public CTalvekLobby {
public:
    const CKtvObject& Definition() const { return m_objModuleDef; }
    // The stages built from SECTIONS, in their order (null where a section is absent).
    libzarn::IStage* Stage(size_t nIndex) const
    {
        libzarn::IStage* apStages[] = {m_pMainStage, m_spModalLandscape.get(), m_spLoginStage.get()};
        return nIndex < std::size(apStages) ? apStages[nIndex] : nullptr;
    }
};

// The child of the lobby's object that matches the bare one at nIndex: the same id, else the same place.
std::shared_ptr<libzarn::IDisplayObject> Counterpart(libzarn::IDisplayObject& lobby, libzarn::IDisplayObject& bareChild,
                                                     int nIndex)
{
    const std::string strId = bareChild.GetID() ? bareChild.GetID() : "";
    for (int i = 0; !strId.empty() && i < lobby.GetChildrenCount(); ++i)
        if (auto spChild = lobby.GetChildAt(i); spChild && spChild->GetID() && strId == spChild->GetID())
            return spChild;
    return strId.empty() && nIndex < lobby.GetChildrenCount() ? lobby.GetChildAt(nIndex) : nullptr;
}

// The bare tree shown and hidden as the lobby's is, object by object.
void CopyVisibility(libzarn::IDisplayObject& lobby, libzarn::IDisplayObject& bare)
{
    bare.SetVisible(lobby.GetVisible());
    for (int i = 0; i < bare.GetChildrenCount(); ++i) {
        const std::shared_ptr<libzarn::IDisplayObject> spBare = bare.GetChildAt(i);
        if (const auto spLobby = spBare ? Counterpart(lobby, *spBare, i) : nullptr)
            CopyVisibility(*spLobby, *spBare);
    }
}

// The shown objects of a tree (a hidden object hides its children).
int ShownObjects(libzarn::IDisplayObject& object)
{
    if (!object.GetVisible())
        return 0;
    int nCount = 1;
    for (int i = 0; i < object.GetChildrenCount(); ++i)
        if (const auto spChild = object.GetChildAt(i))
            nCount += ShownObjects(*spChild);
    return nCount;
}

int ShownObjects(libzarn::CWindowStub& window)
{
    int nCount = 0;
    for (size_t i = 0; i < window.GetStagesCount(); ++i)
        if (auto* pStage = dynamic_cast<libzarn::CStage*>(window.GetStage(i))) {
            pStage->Lock();
            nCount += ShownObjects(*pStage);
            pStage->Unlock();
        }
    return nCount;
}

libzarn::CWindowStub& RootStub()
{
    auto* pRoot = dynamic_cast<libzarn::CWindowStub*>(ktvpokertest::CHeadlessFramework::RootWindow());
    if (!pRoot)
        throw std::runtime_error("the root window cannot draw headless");
    return *pRoot;
}

// The lobby definition's display trees on a window of their own, one stage per section, with no lobby code.
class CBareLobbyWindow {
public:
    explicit CBareLobbyWindow(const CKtvObject& definition) : m_definition(definition)
    {
        libzarn::IWindow* pWindow = libzarn::CBoss::GetInstance()->GetWindowsManager()->CreateNewWindow();
        m_pStub = dynamic_cast<libzarn::CWindowStub*>(pWindow);
        if (!m_pStub)
            throw std::runtime_error("no bare window");
        const libzarn::TSize<int> size = RootStub().GetWindowSize();
        m_pStub->SetWindowSize(size.width, size.height);
        for (const char* pszSection : SECTIONS) {
            libzarn::IStage* pStage = m_vecStages.empty() ? m_pStub->GetPrimaryStage() : m_pStub->CreateWindowStage();
            auto* pCStage = dynamic_cast<libzarn::CStage*>(pStage);
            if (!pCStage)
                throw std::runtime_error(std::string("no bare stage for \"") + pszSection + "\"");
            pCStage->Lock();
            pCStage->SetInUse(true);
            pCStage->SetSize(size.width, size.height);
            pCStage->SetViewport(libzarn::TRect<int>(0, 0, size.width, size.height));
            pCStage->SetVisible(true);
            pCStage->Unlock();
            m_vecStages.push_back(pCStage);
        }
        m_pStub->SetStagesNeedSorting();
        m_pStub->Show(true);
        Build();
    }
    CBareLobbyWindow(const CBareLobbyWindow&) = delete;
    CBareLobbyWindow& operator=(const CBareLobbyWindow&) = delete;

    // Each stage's tree built anew from its section of the definition.
    void Build()
    {
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        for (size_t i = 0; i < m_vecStages.size(); ++i) {
            CKtvVariant section;
            libzarn::CStage* pStage = m_vecStages[i];
            pStage->Lock();
            pStage->RemoveChildren(0, -1, false);
            const bool bBuilt = !m_definition.GetParameter(SECTIONS[i], section) ||
                                (pCreator && pCreator->CreateStuctureFromDefFile(pStage, section));
            pStage->RequestLayout();
            pStage->Unlock();
            if (!bBuilt)
                throw std::runtime_error(std::string("the lobby's section \"") + SECTIONS[i] + "\" does not build");
        }
    }
    // Every object shown or hidden as its counterpart on the lobby's stages.
    void MatchVisibility(const CFrameLobby& lobby)
    {
        for (size_t i = 0; i < m_vecStages.size(); ++i) {
            auto* pLobbyStage = dynamic_cast<libzarn::CStage*>(lobby.Stage(i));
            if (!pLobbyStage)
                continue;
            pLobbyStage->Lock();
            m_vecStages[i]->Lock();
            CopyVisibility(*pLobbyStage, *m_vecStages[i]);
            m_vecStages[i]->Unlock();
            pLobbyStage->Unlock();
        }
    }
    libzarn::CWindowStub& Window() { return *m_pStub; }

private:
    const CKtvObject& m_definition;
    libzarn::CWindowStub* m_pStub = nullptr;
    std::vector<libzarn::CStage*> m_vecStages;
};

std::shared_ptr<CTalvekLobby> MakeLobby()
{
    return std::make_shared<CFrameLobby>();
}

// Whether each stage of the window is shown, in the window's order.
std::vector<bool> StageVisibility(libzarn::CWindowStub& window)
{
    std::vector<bool> vecShown;
    for (size_t i = 0; i < window.GetStagesCount(); ++i) {
        auto* pStage = dynamic_cast<libzarn::CStage*>(window.GetStage(i));
        vecShown.push_back(pStage && pStage->GetVisible());
    }
    return vecShown;
}

// Each stage of the window shown or hidden as vecShown says.
void SetStageVisibility(libzarn::CWindowStub& window, const std::vector<bool>& vecShown)
{
    for (size_t i = 0; i < window.GetStagesCount() && i < vecShown.size(); ++i)
        if (auto* pStage = dynamic_cast<libzarn::CStage*>(window.GetStage(i))) {
            pStage->Lock();
            pStage->SetVisible(vecShown[i]);
            pStage->Unlock();
        }
}

void ReloginFrame(benchmark::State& state, ktvbench::CBenchLobbyModule& lobby)
{
    libzarn::CWindowStub& root = RootStub();
    double dSubject = 0, dBare = 0;
    // Every frame drawn in full on both sides, so that neither is cheaper for what the stand-in GPU kept of an
    // earlier frame.
    standin::gpu::SetFrameReuseEnabled(false);
    for (auto _ : state) {
        lobby.LogOut();
        ktvbench::RenderWindowFrame(root);
        const std::vector<bool> vecOut = StageVisibility(root);
        lobby.LogIn();
        const double dLobby = ktvbench::RenderWindowFrame(root);
        const std::vector<bool> vecIn = StageVisibility(root);
        // The same change of the window's pixels with no lobby code: the logged-out stages back for a frame, then
        // the logged-in ones.
        SetStageVisibility(root, vecOut);
        ktvbench::RenderWindowFrame(root);
        SetStageVisibility(root, vecIn);
        const double dPlain = ktvbench::RenderWindowFrame(root);
        dSubject += dLobby;
        dBare += dPlain;
        state.SetIterationTime(dLobby / 1e6);
    }
    standin::gpu::SetFrameReuseEnabled(true);
    state.counters["lobby_us"] = dSubject / static_cast<double>(state.iterations());
    state.counters["bare_us"] = dBare / static_cast<double>(state.iterations());
    state.counters["x_bare"] = dBare > 0 ? dSubject / dBare : 0;
}

void FirstLoginFrame(benchmark::State& state, CBareLobbyWindow& bare)
{
    libzarn::CWindowStub& root = RootStub();
    double dSubject = 0, dBare = 0;
    for (auto _ : state) {
        double dLobby = 0, dPlain = 0;
        {
            ktvbench::CBenchLobbyModule lobby(MakeLobby);
            lobby.LogIn();
            dLobby = ktvbench::RenderWindowFrame(root);
            bare.Build();
            bare.MatchVisibility(static_cast<CFrameLobby&>(*lobby.spLobby));
            dPlain = ktvbench::RenderWindowFrame(bare.Window());
            state.counters["lobby_shown"] = ShownObjects(root);
            state.counters["bare_shown"] = ShownObjects(bare.Window());
        }
        dSubject += dLobby;
        dBare += dPlain;
        state.SetIterationTime(dLobby / 1e6);
    }
    state.counters["lobby_us"] = dSubject / static_cast<double>(state.iterations());
    state.counters["bare_us"] = dBare / static_cast<double>(state.iterations());
    state.counters["x_bare"] = dBare > 0 ? dSubject / dBare : 0;
}

int RunWithLobby(int argc, char** argv)
{
    // The definition is read once by a lobby of its own; the bare window keeps a copy.
    CKtvObject definition;
    {
        ktvbench::CBenchLobbyModule reader(MakeLobby);
        definition = static_cast<CFrameLobby&>(*reader.spLobby).Definition();
    }
    CBareLobbyWindow bare(definition);
    // From now on only the benchmark draws; a frame the links asked for before has long finished after the wait.
    standin::headless::SetDisplayLinkMode(standin::headless::DisplayLinkMode::Manual);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ktvbench::CheckWindowDraws(bare.Window(), "the bare window");
    // The re-login's lobby, made for the re-login's runs and let go before each run of first logins: a lobby logged
    // in on the same window would have its stages drawn in every first-login frame too. The runs are interleaved.
    std::unique_ptr<ktvbench::CBenchLobbyModule> upLobby;
    benchmark::RegisterBenchmark(FIRST_LOGIN_NAME,
                                 [&bare, &upLobby](benchmark::State& state) {
                                     upLobby.reset();
                                     FirstLoginFrame(state, bare);
                                 })
        ->Iterations(FIRST_LOGIN_TURNS)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(RELOGIN_NAME,
                                 [&upLobby](benchmark::State& state) {
                                     if (!upLobby) {
                                         upLobby = std::make_unique<ktvbench::CBenchLobbyModule>(MakeLobby);
                                         upLobby->LogIn();
                                         ktvbench::CheckWindowDraws(RootStub(), "the lobby's window");
                                     }
                                     ReloginFrame(state, *upLobby);
                                 })
        ->Iterations(RELOGIN_TURNS)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return ktvbench::RunAndReport(argc, argv, {{RELOGIN_NAME, 1.5}, {FIRST_LOGIN_NAME, 2.5}});
}

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::CBenchLobbyModule::RunInBundle(BUNDLE, [&] { return RunWithLobby(argc, argv); });
}
