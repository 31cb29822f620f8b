// The mini-game base's hot paths on the headless framework, each against its bare baseline in the same run: a
// second launch's definition (copied from the process-wide cache) against parsing the file; emptying a queue of 100
// play answers against popping a deque and looking each answer's command up in a map; sizing the stages for one
// resize (stage locks included) against computing the size formula alone.

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/CKtvPromoGameStageSize.h"
#include "pokerlib/tests/game/promo/support/CTestPromotionGame.h"
#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using Game = ktvpokertest::CTestPromotionGame;
constexpr const char* LAUNCH_NAME = "SecondLaunchDefinition";
constexpr const char* QUEUE_NAME = "HundredQueuedPlayAnswers";
constexpr const char* RESIZE_NAME = "OneResize";
constexpr int kAnswers = 100;

struct SGameOnStage {
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    libzarn::CStage* pStage = pWindow ? dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage()) : nullptr;
    std::unique_ptr<Game> upGame;
    explicit SGameOnStage(const std::string& strPath)
    {
        upGame = std::make_unique<Game>(strPath);
        ktvpokerlib::SPromotionGameModuleInitData record{"testgame", 500};
        if (!pStage || !upGame->Initialize(pStage, &record))
            upGame.reset();
    }
    ~SGameOnStage()
    {
        upGame.reset();
        if (pStage)
            pWindow->RemoveStage(pStage);
    }
};

// Beside the program, in the build folder.
std::string DefinitionPath()
{
    static const std::string s_str = [] {
        const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                           ("promo-game-bench-" + std::to_string(getpid()) + ".def");
        std::ofstream(file, std::ios::trunc) << ktvpokertest::TestPromotionGameDefinitionText();
        return file.string();
    }();
    return s_str;
}

CKtvVariant Json(const char* psz)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(psz, value);
    return value;
}

void SecondLaunch(benchmark::State& state)
{
    SGameOnStage game(DefinitionPath());
    if (!game.upGame) {
        state.SkipWithError("the test game does not start");
        return;
    }
    const std::string strPath = DefinitionPath();
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(game.upGame->ParseGameDefinitionFile()); },
        [&] {
            CKtvObject object;
            ktvdefparser::CKtvDefinitionParser2 parser(strPath.c_str(), std::vector<TKtvString<char>>{},
                                                       std::vector<TKtvString<char>>{});
            benchmark::DoNotOptimize(parser.ParseJson(object));
        });
}

void QueuedAnswers(benchmark::State& state)
{
    SGameOnStage game(DefinitionPath());
    if (!game.upGame) {
        state.SkipWithError("the test game does not start");
        return;
    }
    Game& g = *game.upGame;
    g.SetLoading(false);
    g.Handle(Json(R"({"tags": ["login", "ok"], "payLoad": {"gameId": "testgame", "tokensAvailable": [1000000000],
        "prizeTable": [[1]]}})"));
    const CKtvVariant answer =
        Json(R"({"tags": ["play", "ok"], "payLoad": {"gameId": "testgame", "tier": 0, "result": 3}})");
    std::deque<CKtvVariant> bareQueue;
    const std::map<TKtvString<char>, int> mapCommands{{"login", 0}, {"play", 1}};
    int nBareHits = 0;
    auto fill = [&] {
        for (int i = 0; i < kAnswers; ++i) {
            g.Enqueue(answer);
            bareQueue.push_back(answer);
        }
    };
    fill();
    ktvbench::RunPaired(
        state, [&] { g.HandleServerMessagesQueue(); },
        [&] {
            while (!bareQueue.empty()) {
                const CKtvVariant message = std::move(bareQueue.front());
                bareQueue.pop_front();
                const CKtvVariant* pTags = ktvpokerlib::dbread::Find(message, "tags");
                const CKtvVariant* pCommand = pTags ? ktvpokerlib::dbread::At(*pTags, 0) : nullptr;
                if (pCommand && mapCommands.count(pCommand->AsString()))
                    ++nBareHits;
            }
        },
        fill);
    benchmark::DoNotOptimize(nBareHits);
}

void Resize(benchmark::State& state)
{
    SGameOnStage game(DefinitionPath());
    if (!game.upGame) {
        state.SkipWithError("the test game does not start");
        return;
    }
    Game& g = *game.upGame;
    g.SetLoading(false);
    int nTurn = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            const int nWidth = 1600 + (++nTurn % 400);
            g.SetupStagesSizeByViewport(libzarn::TRect<int>(0, 0, nWidth, 900));
        },
        [&] {
            const int nWidth = 1600 + (++nTurn % 400);
            libzarn::TSize<int> size;
            ktvpokerlib::CKtvPromoGameStageSize::Landscape(libzarn::TRect<int>(0, 0, nWidth, 900), {}, size);
            benchmark::DoNotOptimize(size);
        });
}

} // namespace

// The kept definition answers in about 0.1 us while the bare parse takes some 25 us, so a run sized by the timed side's
// total would parse for minutes: the turns are counted instead (about half a second of bare parsing each repetition).
BENCHMARK(SecondLaunch)->Name(LAUNCH_NAME)->UseManualTime()->Iterations(20000);
BENCHMARK(QueuedAnswers)->Name(QUEUE_NAME)->UseManualTime();
BENCHMARK(Resize)->Name(RESIZE_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    const int nResult = ktvbench::RunAndReport(argc, argv, {{LAUNCH_NAME, 0.2}, {QUEUE_NAME, 3.0}, {RESIZE_NAME, 5.0}});
    std::error_code error;
    std::filesystem::remove(DefinitionPath(), error);
    return nResult;
}
