// The mini-games' hot paths on the headless framework, each against its bare baseline in the same run, one set per
// game: a queued play answer taken from the game's receipt of 112199 to the play-answer state (the queueing and the
// post that hands it over happen before, untimed) against the storage's Parse of the same answer followed by the
// posts that state change has to make; Parse of a login answer's text (3 tiers of 20 prizes) against the bare
// JSON-to-variant parse of the same text; the game stage's resize against setting the goal's position and the
// scene's size directly; the flip game's login answer (3 tiers of 20 prizes) against the bare parse of the same text.
// The rags-to-riches game: a queued play answer from 112199 to its state change against Parse and the same posts.
// The flip seat's equity box: ShowValue against a bare SetText of the same label.
//
// The posts in the answers' baselines: entering the play-answer state reports the tokens to the application, as
// 108729 queued on the root window (the climb also queues 328192 on its game stage first). A post to a window whose
// message thread sleeps wakes that thread, a system call that on its own costs several times the parse; Parse
// alone would leave that required work out of the baseline, so the baseline makes the same posts, built from its
// own parsed storage, straight to the window. What the answer path does beyond it is the state entry's own: the
// release of the queue's deep copy of the answer, the tier buttons' counts, the info bar's clearing, the response
// and whistle timers, the whistle, and the look-up of the root window under the windows manager's reader lock.
// The penalty answer, pinned to one core, read 1.54-1.74x (goal 1.5x) while every first read hold of that lock
// (and of each window's callbacks lock) took three mutex rounds and every release signalled its condition with
// nobody waiting; with one round and no signal it reads 1.22-1.35x against 1.69-1.74x for the same binary with the
// old lock, runs alternated at load 22-30. On the CPU, what the answer does beyond its baseline is, in shares of
// the answer's user-space samples: the release of the queue's deep copy 11 %, the registered controls offered the
// message 5 %, the tier buttons' counts 5 %, the two timers 6.5 %, the stage locks 3 %, against the baseline's parse
// and post; the wake of the window's thread is the same on both sides. The pinned figure moves with anything that
// changes when that thread runs (a profiler, a counter in the timed span): read it as a median of runs.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "bench/PairedRatio.h"
#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "client/games/ragstoriches/RagsToRichesGameMessageIds.h"
#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "client/games/tumblo/CKtvTumbloPlayerEquityBoxCtrl.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "shared/variant/CKtvObject.h"
#include "client/tests/games/penalty/support/CTestPenaltyGame.h"
#include "client/tests/games/penalty/support/PenaltyTestDefinition.h"
#include "client/tests/games/ragstoriches/support/CTestRagsToRichesGame.h"
#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CMessageRecorder.h"

namespace {

using Penalty = ktvpokertest::CTestPenaltyGame;
constexpr const char* PENALTY_ANSWER_NAME = "PenaltyAnswerToPlayReceived";
constexpr const char* PENALTY_LOGIN_NAME = "PenaltyLoginParse";
constexpr const char* PENALTY_RESIZE_NAME = "PenaltyStageResize";
constexpr const char* TUMBLO_LOGIN_NAME = "TumbloLoginParse";

CKtvVariant Json(const std::string& str)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(str.c_str(), value);
    return value;
}

std::string PenaltyLoginText()
{
    std::string strTiers;
    for (int t = 0; t < 3; ++t) {
        std::string strPrizes;
        for (int p = 1; p <= 20; ++p)
            strPrizes += (p > 1 ? "," : "") + std::string("[") + std::to_string(p) + ",\"" + std::to_string(p * 5) +
                         " EUR\\ncash\"]";
        strTiers += (t ? "," : "") + std::string(R"({"prizes": [)") + strPrizes + "]}";
    }
    return R"({"tags": ["login", "ok"], "payLoad": {"gameId": "penalty", "tokensAvailable": [3, 2, 1], "prizeTable": [)" +
           strTiers + "]}}";
}

// Returns once the window has handed out what was posted to it, so that its thread is idle in the next turn.
void DrainWindow(libzarn::IWindow* pWindow)
{
    auto spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    pWindow->RegisterWindowMessageCallback(spRecorder);
    pWindow->PostDisplayObjectMessage(nullptr, 999003, CKtvVariant());
    spRecorder->WaitFor(999003, 1, std::chrono::seconds(10));
    pWindow->UnregisterWindowMessageCallback(spRecorder);
}

// The tokens report the play-answer state hands to the application, built from the storage and posted to the root
// window without going through the framework's look-up of it.
void PostTokensReport(libzarn::IWindow* pWindow, ktvpokerlib::IKtvPokerTokensTiersPromotionGameDataStorage& storage,
                      const char* pszGameId)
{
    CKtvVariant tokens;
    tokens.Reset(CKtvVariant::Type::VECTOR);
    for (int t = 0; t < storage.GetTiersCount(); ++t)
        tokens.AsVector().push_back(std::make_shared<CKtvVariant>(storage.GetAvailableTokensCount(t)));
    CKtvVariant data;
    data.Reset(CKtvVariant::Type::MAP);
    data.AddToMap("tokensAvailable", std::move(tokens));
    CKtvVariant report;
    report.Reset(CKtvVariant::Type::MAP);
    report.AddToMap("gameId", CKtvVariant(pszGameId));
    report.AddToMap("data", std::move(data));
    pWindow->PostDisplayObjectMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TOKENS_CHANGED, report);
}

// Beside the program, in the build folder.
std::string PenaltyDefinitionPath()
{
    static const std::string s_str = [] {
        const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                           ("penalty-bench-" + std::to_string(getpid()) + ".def");
        std::ofstream(file, std::ios::trunc) << ktvpokertest::PenaltyTestDefinitionText();
        return file.string();
    }();
    return s_str;
}

// The penalty game started and logged in, in Idle.
struct SPenaltyInIdle {
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    libzarn::CStage* pStage = pWindow ? dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage()) : nullptr;
    ktvpokertest::CPenaltySettingsTable settings;
    std::unique_ptr<Penalty> upGame = std::make_unique<Penalty>(PenaltyDefinitionPath());
    SPenaltyInIdle()
    {
        ktvpokerlib::SPromotionGameModuleInitData record{"penalty", 502};
        CKtvVariant params = Json(R"({"promoGameData": {"tier": 0}})");
        settings.SetValue("talvekPenaltyHideGameInfoPopup", CKtvVariant(true));
        upGame->UseSettings(&settings);
        if (!pStage || !upGame->Initialize(pStage, &record) || !upGame->Load({}, &params)) {
            upGame.reset();
            return;
        }
        for (int nId : {112192, 112193, 112194, 112195, 112196})
            upGame->OnMessage(pStage, nId, CKtvVariant());
        if (upGame->Handle(Json(PenaltyLoginText())) != 0 || upGame->GetCurrentGameState() != 5)
            upGame.reset();
    }
    ~SPenaltyInIdle()
    {
        upGame.reset();
        if (pStage)
            pWindow->RemoveStage(pStage);
    }
};

void PenaltyAnswerToPlayReceived(benchmark::State& state)
{
    SPenaltyInIdle penalty;
    if (!penalty.upGame) {
        state.SkipWithError("the penalty game does not start");
        return;
    }
    Penalty& game = *penalty.upGame;
    const CKtvVariant answer = Json(R"({"tags": ["play", "ok"], "payLoad": {"gameId": "penalty", "tier": 0,
        "target": 2, "result": "win", "newPosition": 1, "reachedPosition": 1, "availablePrize": "5 EUR\ncash",
        "tokensAvailable": [2, 2, 1]}})");
    ketra_penalty::CKtvPenaltyPromoGameDataStorage bare;
    bare.Parse(Json(PenaltyLoginText()));
    game.ForceStates(5, 6);
    game.QueueServerAnswer(answer);
    bool bReached = true;
    bool bTaken = false;
    bool bOneQueued = true;
    ktvbench::RunPaired(
        state,
        [&] {
            game.OnMessage(penalty.pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_SERVER_MESSAGE, CKtvVariant());
            bReached = bReached && game.GetCurrentGameState() == 7;
            bTaken = true;
        },
        [&] {
            benchmark::DoNotOptimize(bare.Parse(answer));
            PostTokensReport(penalty.pWindow, bare, "penalty");
        },
        [&] {
            DrainWindow(penalty.pWindow);
            // Only the game's turn takes the queued answer: the next one queued after the baseline's turn would
            // make the game handle two answers in one turn.
            if (bTaken) {
                game.ForceStates(5, 6);
                game.QueueServerAnswer(answer);
                bTaken = false;
            }
            bOneQueued = bOneQueued && game.QueuedServerAnswers() == 1;
        });
    if (!bReached)
        state.SkipWithError("the answer did not reach the play-answer state");
    else if (!bOneQueued)
        state.SkipWithError("a turn of the game found other than one answer queued");
}

void PenaltyLoginParse(benchmark::State& state)
{
    const std::string strText = PenaltyLoginText();
    ketra_penalty::CKtvPenaltyPromoGameDataStorage storage;
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(storage.Parse(Json(strText))); },
        [&] { benchmark::DoNotOptimize(Json(strText)); });
    if (storage.GetPrizeTableItemsCount(2) != 20)
        state.SkipWithError("the login answer was not taken");
}

void PenaltyStageResize(benchmark::State& state)
{
    SPenaltyInIdle penalty;
    const auto* pSet = penalty.upGame ? penalty.upGame->GetCurrentGameStageObjects() : nullptr;
    if (!pSet || !pSet->pGroup || !pSet->pScene) {
        state.SkipWithError("the penalty game does not start");
        return;
    }
    Penalty& game = *penalty.upGame;
    int nTurn = 0;
    ktvbench::RunPaired(
        state, [&] { game.RefreshGameStageObjectsPositions(1.0f); },
        [&] {
            penalty.pStage->Lock();
            pSet->pGroup->SetPos(++nTurn % 3, -116);
            pSet->pScene->SetSize(2048, penalty.pStage->GetHeight());
            penalty.pStage->Unlock();
        });
}

std::string TumbloLoginText()
{
    std::string strTiers;
    for (int t = 0; t < 3; ++t) {
        std::string strPrizes;
        for (int p = 1; p <= 20; ++p)
            strPrizes += (p > 1 ? "," : "") + std::string("[") + std::to_string(p) + ",\"" + std::to_string(p * 5) +
                         " EUR\\ncash\", {\"payouttype\": \"cash\"}]";
        strTiers += (t ? "," : "") + std::string(R"({"maxPosition": 20, "prizes": [)") + strPrizes + "]}";
    }
    return R"({"tags": ["login", "ok"], "payLoad": {"tokensAvailable": [3, 2, 1], "houseAvatar": [1, 2, 3],
        "houseScreenname": "King", "playerAvatar": 4, "playerScreenname": "Ann", "prizeTable": [)" +
           strTiers + "]}}";
}

void TumbloLoginParse(benchmark::State& state)
{
    const std::string strText = TumbloLoginText();
    ketra_tumblo::CKtvTumbloPromoGameDataStorage storage;
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(storage.Parse(Json(strText))); },
        [&] { benchmark::DoNotOptimize(Json(strText)); });
    if (storage.GetPrizeTableItemsCount(2) != 20 || !storage.GetPrizeTableItem(2, 19).bValid)
        state.SkipWithError("the login answer was not taken");
}

// The rags-to-riches game started and logged in, in Idle.
using Rags = ktvpokertest::CTestRagsToRichesGame;
constexpr const char* RAGS_ANSWER_NAME = "RagsToRichesAnswerToPlayReceived";

std::string RagsDefinitionPath()
{
    static const std::string s_str = [] {
        const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                           ("ragstoriches-bench-" + std::to_string(getpid()) + ".def");
        std::ofstream(file, std::ios::trunc) << ktvpokertest::RagsToRichesTestDefinitionText();
        return file.string();
    }();
    return s_str;
}

struct SRagsInIdle {
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    libzarn::CStage* pStage = pWindow ? dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage()) : nullptr;
    std::unique_ptr<Rags> upGame = std::make_unique<Rags>(RagsDefinitionPath());
    SRagsInIdle()
    {
        ktvpokerlib::SPromotionGameModuleInitData record{"ragstoriches", 503};
        CKtvVariant params = Json("{}");
        if (!pStage || !upGame->Initialize(pStage, &record) || !upGame->Load({}, &params)) {
            upGame.reset();
            return;
        }
        for (int nId : {112192, 112193, 112194, 112195, 112196})
            upGame->OnMessage(pStage, nId, CKtvVariant());
        if (upGame->Handle(ktvpokertest::RagsLogin()) != 0 || upGame->GetCurrentGameState() != 5)
            upGame.reset();
    }
    ~SRagsInIdle()
    {
        upGame.reset();
        if (pStage)
            pWindow->RemoveStage(pStage);
    }
};

void RagsToRichesAnswerToPlayReceived(benchmark::State& state)
{
    SRagsInIdle rags;
    if (!rags.upGame) {
        state.SkipWithError("the rags-to-riches game does not start");
        return;
    }
    Rags& game = *rags.upGame;
    const CKtvVariant answer = ktvpokertest::RagsPlay(R"({"tier": 0, "target": 1, "result": "win", "newPosition": 1,
        "reachedPosition": 1, "availablePrize": "5 EUR\ncash", "wins": [false, true, false], "tokensAvailable": [2, 0, 1]})");
    ketra_ragstoriches::CKtvRagsToRichesPromoGameDataStorage bare;
    bare.Parse(ktvpokertest::RagsLogin());
    game.ForceState(6);
    game.QueueServerAnswer(answer);
    bool bReached = true;
    bool bTaken = false;
    bool bOneQueued = true;
    ktvbench::RunPaired(
        state,
        [&] {
            game.OnMessage(rags.pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_SERVER_MESSAGE, CKtvVariant());
            bReached = bReached && game.GetCurrentGameState() == 7;
            bTaken = true;
        },
        [&] {
            benchmark::DoNotOptimize(bare.Parse(answer));
            rags.pStage->PostFrameworkMessage(ketra_ragstoriches::ZRM_RAGSTORICHES_PLAY_RESULT, CKtvVariant());
            PostTokensReport(rags.pWindow, bare, "ragstoriches");
        },
        [&] {
            DrainWindow(rags.pWindow);
            if (bTaken) {
                game.ForceState(6);
                game.QueueServerAnswer(answer);
                bTaken = false;
            }
            bOneQueued = bOneQueued && game.QueuedServerAnswers() == 1;
        });
    if (!bReached)
        state.SkipWithError("the answer did not reach the play-answer state");
    else if (!bOneQueued)
        state.SkipWithError("a turn of the game found other than one answer queued");
}

// The flip seat's equity box on a stage of the root window, the label alternating between two values of the seat
// that leads (its tint set once, as along a round's streets).
constexpr const char* TUMBLO_EQUITY_NAME = "TumbloEquityShowValue";

void TumbloEquityShowValue(benchmark::State& state)
{
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    libzarn::CStage* pStage = pWindow ? dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage()) : nullptr;
    if (!pStage) {
        state.SkipWithError("no stage");
        return;
    }
    auto spBox = libzarn::CFrameLayout::Create();
    spBox->SetID("benchEquity");
    spBox->SetTag(Json(R"({"configurationId": "benchEquityConfig"})"));
    spBox->AddChild(libzarn::CImage::Create(), false);
    auto spLabel = libzarn::CTextField::Create();
    spBox->AddChild(spLabel, false);
    pStage->Lock();
    pStage->AddChild(spBox, false);
    pStage->Unlock();
    CKtvObject definitions;
    definitions.SetParameter("benchEquityConfig",
                             Json(R"({"childrenPatterns": {"landscape": {"imageLabel": "0", "textValue": "1"}}})"));
    ketra_tumblo::CKtvTumbloPlayerEquityBoxCtrl box;
    if (!box.Create(spBox, &definitions)) {
        state.SkipWithError("the box was not created");
        pWindow->RemoveStage(pStage);
        return;
    }
    const TKtvString<char> strLabels[] = {"42%", "57%"};
    const float fEquities[] = {42.0f, 57.0f};
    int nSubject = 0;
    int nBare = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            box.ShowValue(fEquities[nSubject & 1], true);
            ++nSubject;
        },
        [&] { spLabel->SetText(strLabels[nBare++ & 1]); });
    if (std::string(spLabel->GetText()) != "42%" && std::string(spLabel->GetText()) != "57%")
        state.SkipWithError("the label was not written");
    pWindow->RemoveStage(pStage);
}

} // namespace

BENCHMARK(PenaltyAnswerToPlayReceived)->Name(PENALTY_ANSWER_NAME)->UseManualTime();
BENCHMARK(PenaltyLoginParse)->Name(PENALTY_LOGIN_NAME)->UseManualTime();
BENCHMARK(PenaltyStageResize)->Name(PENALTY_RESIZE_NAME)->UseManualTime();
BENCHMARK(RagsToRichesAnswerToPlayReceived)->Name(RAGS_ANSWER_NAME)->UseManualTime();
BENCHMARK(TumbloLoginParse)->Name(TUMBLO_LOGIN_NAME)->UseManualTime();
BENCHMARK(TumbloEquityShowValue)->Name(TUMBLO_EQUITY_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv,
                                  {{PENALTY_ANSWER_NAME, 1.5}, {PENALTY_LOGIN_NAME, 2.0}, {PENALTY_RESIZE_NAME, 2.0},
                                   {TUMBLO_LOGIN_NAME, 2.0}, {RAGS_ANSWER_NAME, 1.5},
                                   {TUMBLO_EQUITY_NAME, 1.5}});
}
