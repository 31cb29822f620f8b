// One root-window message, without a sender and consumed by nobody, handed to the logged-in lobby module as the root
// window hands it: through the lobby's routing and every view it created and registered as a message handler,
// against a bare loop of as many virtual calls under a recursive mutex, each handler reached through a weak
// reference locked for the call as the lobby holds its handlers (a view may go while it is registered: a plain
// pointer would skip the work that keeps a message from reaching a destroyed view) (goal at most 1.5x, and at most
// 10 us a message). The lobby is made by the game modules manager on the headless framework's root window from the bundle's
// own lobby definition and language, with a tables manager that answers nothing, and is told it is logged in.
// Besides the ratio: the views it went through (handlers) and the time of one message (message_us). Views pass a
// message that is none of theirs without a lock where they can tell so from its id alone; what is left over the
// baseline is the lobby's own lock and the content area's stage and children locks, which every message needs.


#include <benchmark/benchmark.h>


#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <standin/headless.h>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchLobbyModule.h"
#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/lobby/support/CRecordingTablesManager.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CMessageRecorder.h"

namespace {

namespace fs = std::filesystem;
namespace ids = talveklobby;
using namespace std::chrono_literals;

const fs::path BUNDLE = KTV_CLIENT_BUNDLE_DIR;
const char* const DISPATCH_NAME = "client_lobby_dispatch";
constexpr double MESSAGE_GOAL_US = 10;
constexpr int UNHANDLED_MESSAGE = 990002; // no handler of the lobby consumes it
constexpr int MESSAGES_PER_TURN = 64;     // many clock readings' worth of work per turn
constexpr int TURNS = 5000;               // fixed: one run of the function is one repetition

// The lobby with a count of its views and of the message handlers among them that a message without a sender
// reaches (the registered ones, then the carousel).
class CCountingLobby : public CTalvekLobby {
public:
    size_t Views()
    {
        std::lock_guard lock(m_mutexLobby);
        return m_mapViews.size();
    }
    size_t Handlers()
    {
        size_t nHandlers = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
            nHandlers = static_cast<size_t>(std::count_if(m_vecMessageHandlerUIElements.begin(),
                                                          m_vecMessageHandlerUIElements.end(),
                                                          [](const auto& ref) { return !ref.wpHandler.expired(); }));
        }
        std::lock_guard lock(m_mutexLobby);
        const auto it = m_mapViews.find(ids::PROMO_BANNERS_CAROUSEL_CONTAINER);
        return nHandlers + (it != m_mapViews.end() && it->second.created.spHandler ? 1 : 0);
    }
};

// The bare side: a handler that passes every message on.
class CBareHandler : public libzarn::IWindowMessageCallback {
public:
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override { return nId == m_nTaken ? 0 : -1; }
    int m_nTaken = -1;
};

std::vector<double> g_vecMessageUs; // the mean time of one message in each repetition

void DispatchThroughViews(benchmark::State& state, CCountingLobby& lobby)
{
    const size_t nHandlers = lobby.Handlers();
    std::vector<std::shared_ptr<libzarn::IWindowMessageCallback>> vecOwned;
    std::vector<std::weak_ptr<libzarn::IWindowMessageCallback>> vecBare;
    for (size_t i = 0; i < nHandlers; ++i) {
        vecOwned.push_back(std::make_shared<CBareHandler>());
        vecBare.push_back(vecOwned.back());
    }
    std::recursive_mutex mutexBare;
    const CKtvVariant payload;
    int nPassedOn = 0;
    double dSubject = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            const auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < MESSAGES_PER_TURN; ++i)
                nPassedOn += lobby.OnMessage(nullptr, UNHANDLED_MESSAGE, payload) != 0;
            dSubject += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        },
        [&] {
            for (int i = 0; i < MESSAGES_PER_TURN; ++i) {
                std::lock_guard<std::recursive_mutex> lock(mutexBare);
                for (const auto& wpHandler : vecBare)
                    if (const auto spHandler = wpHandler.lock())
                        nPassedOn += spHandler->OnMessage(nullptr, UNHANDLED_MESSAGE, payload) != 0;
            }
        });
    benchmark::DoNotOptimize(nPassedOn);
    const double dMessages = static_cast<double>(state.iterations()) * MESSAGES_PER_TURN;
    state.counters["handlers"] = static_cast<double>(nHandlers);
    state.counters["message_us"] = dSubject / dMessages;
    g_vecMessageUs.push_back(dSubject / dMessages);
}

void PrintMessageTime()
{
    if (g_vecMessageUs.empty())
        return;
    std::vector<double> vec = g_vecMessageUs;
    std::sort(vec.begin(), vec.end());
    const size_t nMiddle = vec.size() / 2;
    const double dMedian = vec.size() % 2 ? vec[nMiddle] : (vec[nMiddle - 1] + vec[nMiddle]) / 2;
    std::printf("time  %-44s %.2f us a message (goal at most %.0f us) %s\n", DISPATCH_NAME, dMedian, MESSAGE_GOAL_US,
                dMedian <= MESSAGE_GOAL_US ? "met" : "MISSED");
}

int RunWithLobby(int argc, char** argv)
{
    ktvbench::CBenchLobbyModule module([] { return std::make_shared<CCountingLobby>(); });
    module.LogIn();
    auto& lobby = static_cast<CCountingLobby&>(*module.spLobby);
    std::printf("views of the logged-in lobby: %zu, of them message handlers: %zu\n", lobby.Views(),
                lobby.Handlers());
    benchmark::RegisterBenchmark(DISPATCH_NAME, [&lobby](benchmark::State& state) {
        DispatchThroughViews(state, lobby);
    })->Iterations(TURNS)->UseManualTime()->Unit(benchmark::kMicrosecond);
    const int nResult = ktvbench::RunAndReport(argc, argv, {{DISPATCH_NAME, 1.5}});
    PrintMessageTime();
    return nResult;
}

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::CBenchLobbyModule::RunInBundle(BUNDLE, [&] { return RunWithLobby(argc, argv); });
}
