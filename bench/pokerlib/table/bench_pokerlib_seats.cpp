// The seats of a nine-seat table. BM_SeatsPlayerData: every seat handed its record for each of a cycle of fixture
// messages, against copying the same record fields into a plain struct and the same SetText/SetVisible calls on
// bare text fields (goal 3x): the whole program unpinned (cores 4-14, load 14-25) 2.65x, 2.82-2.83x while the refresh
// still read every text and copied both pot lists whether it showed them or not; the case alone pinned to one core
// 3.06-3.15x (one run of ten 3.45x), 3.37-3.45x before. Left of the case (one core): the status changes' fades 36 %
// (the tweens' restarts and their easing looked up by name 11 %, the juggler's check of its queued additions 4 %), the
// balance text 16 % (its SetText 9 %), the action text 8 %, the message's apply 19 % (both sides pay it), the timers,
// cards, avatar and the record's reads 21 %. The player data runs on a scene of its own, so its messages never change
// what the frames below draw. BM_SeatsStateFrame: a frame drawn (juggler, stage update and the headless drivers' draw
// of the seats' plates) while the seats switch between folded and in play, against the same frame drawn with the
// seats standing still, folded (goal 1.3x); both rasterise every frame (the stand-in GPU's reuse of a pass whose
// result its target already holds is off, which would otherwise make a standing frame cost no drawing at all). Every
// frame of a switch draws the seats' group mid-fade, translucent, as a folded seat stands; a seat standing in play is
// opaque and drawn at half the cost, so a still side left in play by the switches' parity printed 2.1x, and 1.04x
// when left folded, by the order of the repetitions.
// BM_SeatsStateUpdate: the same without the draw (no goal: the seats' own share of a frame). BM_SeatsTimersFrame:
// a frame (juggler and stage update, not drawn) of nine seats whose time-bank countdowns tick, one of them with a
// running turn timer, against the same frame of nine seats whose timers stand still, their time-bank texts' frame
// timers running as well (goal 1.2x): a countdown ticks through its text's object timer, and every running object
// timer takes the stage lock and reads the clock at each frame update, which a baseline without them left out (the
// stage's walk of its registered objects, those locks and clock reads were most of the difference).
// BM_SeatsFourWindows: four windows, each with its own table of nine seats on its own message thread, each
// handling ten seconds of 50 messages a second, against one window alone handling the same (goal 1.15x). What it
// measures is what the windows cost each other (shared locks, shared lines of memory), so the baseline is one
// window's batch for each round the four must take on the cores the program may use: one batch on four cores or
// more, two on two or three, four on one. Pinned to one core the four threads could not take less than four
// batches' time, and a baseline of one batch printed 3.8-4.0x for work no code can overlap on one core. Every
// futex call of a run is the benchmark's own start and wait: the windows share no lock. Their juggler is never
// stepped here, and its queue of additions once took every fade again (some 170 MB faulted in per run); it keeps
// one of each now. Each window's table and seats are made on its own thread, as a table builds its layout on its
// window's message thread: made on the benchmark's main thread, the four tables' objects came from that thread's
// allocator heap, side by side, and every thread's frees went back to it, so that each window's batch took
// 3.5-3.8 ms of its thread's CPU time with the other three running against 3.05 ms alone (four separate processes
// doing the same took 3-6 % more, not 15-25 %), which printed 1.26-1.32x unpinned. Made on their own threads the
// four take 3.06-3.09 ms each: 1.02-1.04x unpinned, 1.00-1.01x pinned to one core (load 8-12). The counters give
// each side's mean per batch: from the start's notice to the thread's first step (wake), on the clock (work) and
// on the thread's CPU clock (cpu). Where the four still print more on a loaded machine, their wake and work times
// rise over their cpu time: the threads wait for cores other programs hold.
// BM_SitOutSlideFrame: a frame (the render frame's two events, 16 ms of the panel's juggler, the messages it posted
// handed back, a stage update and the headless drivers' draw, every frame rasterised) of a seated cash table's leave and sit-out panel opening and closing over
// its eight rows with the countdown popup shown, against the same frame of the same panel standing open (goal
// 1.3x). The frames and the slide's juggler are stepped here, so the slide advances however busy the machine is.

#include <benchmark/benchmark.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <standin/gpu/MetalLayer.h>
#include <standin/gpu/RenderCommandEncoder.h>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchHeadlessDrivers.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/platform/metal/LibZarneloMetalView.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/CTexture.h"
#include "framework/stage/CStage.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/displayobject/bars/CKtvPokerPlayerTurnTimer.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatTimers.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutUI.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/tests/table/sitout/support/SitOutTableAndLayout.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;

constexpr int SEATS = 9;
constexpr int MESSAGES = 10000;
constexpr int WINDOWS = 4;
// Ten seconds of a table's messages at 50 a second.
constexpr int WINDOW_BATCH = 500;
constexpr const char* COMMON_CONFIG = R"([{}, {"childrenPatterns": {
    "fadeableGroup": "0", "playerPlateImage": "0/0", "avatar": "0/1", "playerDataContainer": "0/2",
    "aliasText": "0/2/0", "balanceText": "0/2/1", "actionText": "0/3", "handStrengthText": "0/4",
    "sitoutIndicatorImage": "0/5"}, "playerPlateHeightNormal": 40, "playerPlateHeightExtended": 60}])";

CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.data(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

class CBenchTable : public ktvpokertest::CFakeTableModule {
public:
    CBenchTable() : CFakeTableModule("bench-seats")
    {
        CKtvVariant settings;
        settings.Reset(CKtvVariant::Type::MAP);
        settings.AddToMap("blurFoldedAvatars", CKtvVariant(true));
        m_settings.Update(&settings);
    }
    CKtvPokerTableSettingsCache* GetCachedSettings() override { return &m_settings; }
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    bool IsAvatarVisible() override { return true; }
    // A live table answers at once, as the client's tables do; the fake's answer copies all of its parameters.
    bool IsReplayerTable() override { return false; }
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat, eSpecialChipsFormat) override
    {
        return TKtvString<char>("$" + std::to_string(nAmount));
    }
    CKtvPokerTableSettingsCache m_settings;
    CKtvPokerDataTableState m_state;
};

class CBenchWindow : public ktvpokertest::CPayloadRecordingWindow {
public:
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>&, int, const CKtvVariant&) override {}
    mutable libzarn::CJuggler m_juggler;
};

// The headless drivers a frame is drawn with, and the plates' picture (a region of one grey texture).
struct SDrawing {
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;
    SDrawing()
    {
        if (!drivers.bReady)
            return;
        std::vector<uint8_t> pixels(size_t(64) * 64 * 4, 0xC0);
        spAtlas = drivers.shared->AddTexture(pixels.data(), 64, 64, libzarn::ECF_A8R8G8B8, false, false, false, false);
        if (spAtlas)
            spPlate = libzarn::CTexture::CreateFromTexture(spAtlas, libzarn::TRect<int>(0, 0, 48, 48),
                                                           libzarn::TRect<int>(), false);
        upSupport = std::make_unique<libzarn::CRenderSupport>(drivers.driver.get());
    }
    ~SDrawing()
    {
        upSupport.reset();
        spPlate.reset();
        spAtlas.reset();
    }
    // Gives seat n's root its place on the stage and its plate the picture.
    void Dress(libzarn::IDisplayObject& root, int n) const
    {
        root.SetPos(60 + (n % 5) * 230, n < 5 ? 520 : 140);
        auto spPlate = std::dynamic_pointer_cast<libzarn::CImage>(root.GetChildAt(0)->GetChildAt(0));
        if (spPlate && this->spPlate) {
            spPlate->SetTexture(this->spPlate);
            spPlate->SetSize(150, 45);
        }
    }
    // Turns the stand-in GPU's reuse of unchanged passes off while it lives, so that every frame is rasterised.
    struct SEveryFrameDrawn {
        SEveryFrameDrawn() : bBefore(standin::gpu::FrameReuseEnabled()) { standin::gpu::SetFrameReuseEnabled(false); }
        ~SEveryFrameDrawn() { standin::gpu::SetFrameReuseEnabled(bBefore); }
        SEveryFrameDrawn(const SEveryFrameDrawn&) = delete;
        SEveryFrameDrawn& operator=(const SEveryFrameDrawn&) = delete;
        bool bBefore;
    };
    void Draw(libzarn::CStage& stage)
    {
        if (!upSupport || !drivers.driver->BeginScene(false, false, false))
            return;
        libzarn::CRenderSupport& s = *upSupport;
        s.StartRender();
        s.UpdateViewPort(libzarn::TRect<int>(0, 0, WIDTH, HEIGHT), true);
        s.SetOrtho(0, 0, WIDTH, HEIGHT);
        stage.Lock();
        stage.Render(&s, 1.0f);
        stage.Unlock();
        s.FinishQuadBatch();
        drivers.driver->EndScene();
        drivers.driver->GetView()->GetMetalLayer()->LatchPendingFrame();
    }

    ktvbench::CBenchHeadlessDrivers drivers{WIDTH, HEIGHT};
    std::shared_ptr<libzarn::ITexture> spAtlas;
    std::shared_ptr<libzarn::ITexture> spPlate;
    std::unique_ptr<libzarn::CRenderSupport> upSupport;
};

std::unique_ptr<SDrawing> g_upDrawing;

SDrawing& Drawing()
{
    if (!g_upDrawing)
        g_upDrawing = std::make_unique<SDrawing>();
    return *g_upDrawing;
}

std::shared_ptr<libzarn::IDisplayObject> AddSeatTree(libzarn::IDisplayObject& stage, int n)
{
    auto spRoot = libzarn::CFrameLayout::Create();
    spRoot->SetID(("tablePlayerPos" + std::to_string(n)).c_str());
    auto spGroup = libzarn::CFrameLayout::Create();
    spGroup->AddChild(libzarn::CImage::Create(), false);
    spGroup->AddChild(CKtvPokerAvatar::Create(), false);
    auto spData = libzarn::CFrameLayout::Create();
    spData->AddChild(libzarn::CTextField::Create(), false);
    spData->AddChild(libzarn::CTextField::Create(), false);
    spGroup->AddChild(spData, false);
    spGroup->AddChild(libzarn::CTextField::Create(), false);
    spGroup->AddChild(libzarn::CTextField::Create(), false);
    spGroup->AddChild(libzarn::CImage::Create(), false);
    spRoot->AddChild(spGroup, false);
    stage.AddChild(spRoot, false);
    return spRoot;
}

// The fields a seat reads from its record, copied plainly.
struct SPlainSeat {
    TKtvString<char> strName;
    int32_t nStatus = 0;
    int64_t nBalance = 0;
    int64_t nMot = 0;
    int32_t nAction = 0;
};

struct SScene {
    SScene()
    {
        spStage = std::make_shared<libzarn::CStage>(&window);
        spStage->SetSize(1000, 600);
        const CKtvVariant common = Json(COMMON_CONFIG);
        for (int n = 0; n < SEATS; ++n) {
            auto spSeat = std::make_unique<CKtvPokerTablePlayerContainer>(&table);
            spSeat->SetCommonConfig(common);
            spSeat->Create(AddSeatTree(*spStage, n), &definitions);
            spSeat->SetLocalIndex(n);
            seats.push_back(std::move(spSeat));
            bareTexts.push_back(libzarn::CTextField::Create());
            bareTexts.push_back(libzarn::CTextField::Create());
            bareTexts.push_back(libzarn::CTextField::Create());
        }
        // A cycle of fixture messages: the statuses move round the table, balances and bets change.
        for (int m = 0; m < 8; ++m) {
            std::string statuses, balances, mots;
            for (int n = 0; n < SEATS; ++n) {
                statuses += std::string(n ? "," : "") + std::to_string(1 + (n + m) % 3);
                balances += std::string(n ? "," : "") + std::to_string(150000 - 500 * ((n * m) % 7));
                mots += std::string(n ? "," : "") + std::to_string(500 * ((n + m) % 4));
            }
            const std::string c = R"(["p0|p1|p2|p3|p4|p5|p6|p7|p8",[)" + statuses + "],[" + balances + "],[" + mots +
                                  R"(],[],"","","",3,)" + std::to_string(m + 1) +
                                  R"(,1,0,0,0,[0,0,0,0,0,0,0,0,0],20000,0,10000,5])";
            CKtvObject message;
            CKtvVariant tags;
            tags.AddToVector(m == 0 ? "init" : "tupdate");
            message.SetParameter("tags", tags);
            message.SetParameter("payLoad", Json(R"({"p":["mt000001",6,2,"AsAd"],"c":)" + c +
                                                 R"(,"hid":800001,"tid":2002})"));
            message.SetParameter("fromjid", "h800001@game.localhost/1");
            message.SetParameter("hjid", "h800001@game.localhost/1");
            messages.push_back(message);
        }
        for (size_t m = 0; m < messages.size(); ++m)
            table.m_state.UpdateFromMessageData(messages[m], m == 0 ? "init" : "tupdate");
    }

    void PlayerData(int nMessages = MESSAGES)
    {
        for (int i = 0; i < nMessages; ++i) {
            const CKtvObject& message = messages[static_cast<size_t>(i) % messages.size()];
            table.m_state.UpdateFromMessageData(message, "tupdate");
            for (int n = 0; n < SEATS; ++n)
                seats[static_cast<size_t>(n)]->OnPlayerDataChangedNotify(table.m_state.GetPlayerData(n));
        }
    }
    void BarePlayerData()
    {
        for (int i = 0; i < MESSAGES; ++i) {
            const CKtvObject& message = messages[static_cast<size_t>(i) % messages.size()];
            table.m_state.UpdateFromMessageData(message, "tupdate");
            for (int n = 0; n < SEATS; ++n) {
                const auto spPlayer = table.m_state.GetPlayerData(n);
                plain[n] = {spPlayer->GetScreenName(), spPlayer->GetStatus(), spPlayer->GetBalance(),
                            spPlayer->GetMot(), spPlayer->GetMostRecentAction()};
                const size_t k = static_cast<size_t>(n) * 3;
                bareTexts[k]->SetText(plain[n].strName);
                bareTexts[k + 1]->SetText(table.FormatMoney(plain[n].nBalance, MONEY_FORMAT_LONG,
                                                            IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED));
                bareTexts[k + 2]->SetText(TKtvString<char>());
                bareTexts[k + 2]->SetVisible(plain[n].nStatus != 0);
            }
        }
    }
    // Twelve frames of 16 ms, each drawn when a drawing is given.
    void Frame(bool bSwitch, SDrawing* pDrawing = nullptr)
    {
        if (bSwitch) {
            bFolded = !bFolded;
            for (auto& spSeat : seats)
                spSeat->SetPlayerState(bFolded ? POKER_TABLE_PLAYER_STATUS_FOLDED : POKER_TABLE_PLAYER_STATUS_IN_PLAY);
        }
        for (int i = 0; i < 12; ++i) {
            window.m_juggler.AdvanceTime(16);
            spStage->Lock();
            spStage->UpdateFrame(16);
            spStage->Unlock();
            if (pDrawing)
                pDrawing->Draw(*spStage);
        }
    }
    void Dress(const SDrawing& drawing)
    {
        for (int n = 0; n < SEATS; ++n)
            drawing.Dress(*spStage->GetChildAt(n), n);
    }

    CBenchWindow window;
    std::shared_ptr<libzarn::CStage> spStage;
    CBenchTable table;
    CKtvObject definitions;
    std::vector<std::unique_ptr<CKtvPokerTablePlayerContainer>> seats;
    std::vector<std::shared_ptr<libzarn::CTextField>> bareTexts;
    std::vector<CKtvObject> messages;
    SPlainSeat plain[SEATS];
    bool bFolded = false;
};

constexpr const char* TIMERS_CONFIG = R"([{}, {"childrenPatterns": {
    "fadeableGroup": "0", "playerPlateImage": "0/0", "avatar": "0/1", "aliasText": "0/2/0", "turnTimer": "0/3",
    "statusIndicatorsContainer": "0/4", "timebankIndicatorGroup": "0/4/0", "timebankIndicatorText": "0"}}])";

// Nine seats with a turn timer and a time-bank group each, on a stage of their own.
struct STimersTable {
    explicit STimersTable(bool bRunning)
    {
        spStage = std::make_shared<libzarn::CStage>(&window);
        spStage->SetSize(1000, 600);
        const CKtvVariant common = Json(TIMERS_CONFIG);
        for (int n = 0; n < SEATS; ++n) {
            auto spRoot = libzarn::CFrameLayout::Create();
            spRoot->SetID(("tablePlayerPos" + std::to_string(n)).c_str());
            auto spGroup = libzarn::CFrameLayout::Create();
            spGroup->AddChild(libzarn::CImage::Create(), false);
            spGroup->AddChild(CKtvPokerAvatar::Create(), false);
            auto spData = libzarn::CFrameLayout::Create();
            spData->AddChild(libzarn::CTextField::Create(), false);
            spGroup->AddChild(spData, false);
            auto spTimer = CKtvPokerPlayerTurnTimer::Create();
            spTimer->SetSize(120, 6);
            spGroup->AddChild(spTimer, false);
            auto spStatus = libzarn::CFrameLayout::Create();
            auto spTimeBank = libzarn::CFrameLayout::Create();
            spTimeBank->AddChild(libzarn::CTextField::Create(), false);
            spStatus->AddChild(spTimeBank, false);
            spGroup->AddChild(spStatus, false);
            spRoot->AddChild(spGroup, false);
            spStage->AddChild(spRoot, false);
            auto spSeat = std::make_unique<CKtvPokerTablePlayerContainer>(&table);
            spSeat->SetCommonConfig(common);
            spSeat->Create(spRoot, &definitions);
            spSeat->SetLocalIndex(n);
            CKtvPokerTableSeatTimers& timers = *spSeat->GetTimers();
            timers.GetTimeBankGroup()->SetVisible(true);
            timers.ActivateTimeBankTimer(bRunning ? 3600 : 0);
            // A standing seat's text keeps its frame timer running as a counting one's does: every frame each
            // running object timer takes the stage lock and reads the clock, which no countdown can leave out.
            if (!bRunning)
                timers.GetTimeBankText()->SetTimer(1000, true);
            if (n == 0 && bRunning) {
                timers.GetTurnTimer()->SetVisible(true);
                timers.GetTurnTimer()->SetTimeout(3600 * 1000);
                timers.GetTurnTimer()->StartTimer();
            }
            seats.push_back(std::move(spSeat));
        }
        m_bRunning = bRunning;
    }
    // Twelve frames of 16 ms; a running table's countdowns tick once a second of frames, as their timers do.
    void Frame()
    {
        for (int i = 0; i < 12; ++i) {
            if (m_bRunning && m_nFrames++ % 62 == 0)
                for (auto& spSeat : seats)
                    spSeat->GetTimers()->OnTimeBankTimerTick();
            window.m_juggler.AdvanceTime(16);
            spStage->Lock();
            spStage->UpdateFrame(16);
            spStage->Unlock();
        }
    }

    CBenchWindow window;
    std::shared_ptr<libzarn::CStage> spStage;
    CBenchTable table;
    CKtvObject definitions;
    std::vector<std::unique_ptr<CKtvPokerTablePlayerContainer>> seats;
    bool m_bRunning = false;
    long long m_nFrames = 0;
};

// One window's message thread with its own table and seats, made on that thread as a table builds its layout on
// its window's message thread: handles a batch of messages whenever asked, and keeps its batches' times: from the
// start's notice to the first step, on the clock, and on the thread's own CPU clock.
class CWindowThread {
public:
    CWindowThread() : m_thread([this] { Run(); })
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_upScene != nullptr; });
    }
    ~CWindowThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    CWindowThread(const CWindowThread&) = delete;
    CWindowThread& operator=(const CWindowThread&) = delete;
    // Handles nBatches batches of messages, one after the other.
    void Start(int nBatches = 1)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_nBatches = nBatches;
            m_tStarted = std::chrono::steady_clock::now();
            ++m_nRequested;
        }
        m_cv.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_nDone == m_nRequested; });
    }
    // The times (seconds) and the number of the batches handled since the last call.
    struct STimes {
        double dWake = 0;
        double dWork = 0;
        double dCpu = 0;
        long long nBatches = 0;
    };
    STimes TakeTimes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const STimes times{m_times.dWake, m_times.dWork, m_times.dCpu, m_nDone - m_nTimed};
        m_times = {};
        m_nTimed = m_nDone;
        return times;
    }

private:
    void Run()
    {
        auto upScene = std::make_unique<SScene>();
        std::unique_lock<std::mutex> lock(m_mutex);
        m_upScene = std::move(upScene);
        m_cv.notify_all();
        for (;;) {
            m_cv.wait(lock, [this] { return m_bStop || m_nDone < m_nRequested; });
            if (m_bStop) {
                m_upScene.reset();
                return;
            }
            const int nBatches = m_nBatches;
            lock.unlock();
            const auto tStart = std::chrono::steady_clock::now();
            const double dCpuStart = ThreadCpuSeconds();
            m_upScene->PlayerData(WINDOW_BATCH * nBatches);
            const double dCpu = ThreadCpuSeconds() - dCpuStart;
            const auto tEnd = std::chrono::steady_clock::now();
            lock.lock();
            m_times.dWake += std::chrono::duration<double>(tStart - m_tStarted).count();
            m_times.dWork += std::chrono::duration<double>(tEnd - tStart).count();
            m_times.dCpu += dCpu;
            ++m_nDone;
            m_cv.notify_all();
        }
    }
    static double ThreadCpuSeconds()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    // Made and dropped on the window's thread.
    std::unique_ptr<SScene> m_upScene;
    long long m_nRequested = 0;
    long long m_nDone = 0;
    long long m_nTimed = 0;
    std::chrono::steady_clock::time_point m_tStarted;
    STimes m_times;
    int m_nBatches = 1;
    bool m_bStop = false;
    std::thread m_thread;
};

// Keeps what the panel posts, with its target, to hand back on the frame, as the message thread would.
class CSitOutWindow : public ktvpokertest::CPayloadRecordingWindow {
public:
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>& spTarget, int nId,
                                  const CKtvVariant& payload) override
    {
        m_vecPosted.emplace_back(spTarget, nId, payload);
    }
    void Deliver(libzarn::IWindowMessageCallback& callback)
    {
        std::vector<std::tuple<std::shared_ptr<libzarn::IDisplayObject>, int, CKtvVariant>> posted;
        posted.swap(m_vecPosted);
        for (auto& [spTarget, nId, payload] : posted)
            callback.OnMessage(spTarget.get(), nId, payload);
    }

private:
    std::vector<std::tuple<std::shared_ptr<libzarn::IDisplayObject>, int, CKtvVariant>> m_vecPosted;
};

constexpr long long SITOUT_FRAME_MS = 16;

// A seated cash table's panel on a 320 x 240 stage of its own, the hero sitting out next hand with two minutes left.
struct SSitOutScene {
    SSitOutScene() : spStage(std::make_shared<libzarn::CStage>(&window)), table(spStage.get(), 77, 101)
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        if (!pBoss->GetDisplayObjectsCreator())
            pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        spStage->SetSize(320, 240);
        spStage->SetLayoutDesignedSize(320, 240);
        auto spTree = pBoss->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Json(ktvpokertest::SitOutLayout()));
        if (!spTree)
            return;
        spStage->Lock();
        spStage->AddChild(spTree, true);
        spStage->Unlock();
        CKtvVariant options = Json(ktvpokertest::SitOutDefinitions());
        if (options.GetType() != CKtvVariant::Type::MAP)
            return;
        definitions = CKtvObject(&options.AsMap());
        table.Seat();
        panel.SetJuggler(spJuggler);
        bReady = panel.Create(spStage->GetDisplayObjectPtr("tableLeaveSitOutPopup"), &definitions);
        if (!bReady)
            return;
        libzarn::IDisplayObject* pStage = spStage.get();
        panel.OnMessage(pStage, ZRM_KTVPOKERLIB_TABLE_TARGET_SITOUT_MODE_CHANGED, CKtvVariant(1));
        CKtvVariant info;
        info.AddToMap("seconds", 120);
        info.AddToMap("timeReceived", static_cast<unsigned long long>(CDateTimeUtil::GetTimestamp()));
        panel.OnMessage(pStage, ZRM_KTVPOKERLIB_TABLE_SITOUT_INFO, info);
        auto spPopup = spStage->GetDisplayObjectPtr("globalSitOut");
        bReady = spPopup && spPopup->GetVisible();
    }
    // Opens the panel and runs its slide to the end, undrawn; false when it does not come to rest open.
    bool OpenAndSettle()
    {
        if (!bReady || !panel.Show(true))
            return false;
        for (int i = 0; i < 1000 && panel.IsAnimating(); ++i)
            Step();
        return panel.GetVisible() && !panel.IsAnimating();
    }
    // With bSlide a slide is always running: the next one starts as soon as one ends.
    void Frame(bool bSlide, SDrawing& drawing)
    {
        if (bSlide && !panel.IsAnimating()) {
            panel.Show(!panel.GetVisible());
            ++nSlides;
        }
        Step();
        drawing.Draw(*spStage);
    }
    void Step()
    {
        window.DispatchEventWith(libzarn::IWindow::EVENT_RENDER_FRAME_STARTED, false, &window);
        window.DispatchEventWith(libzarn::IWindow::EVENT_RENDER_FRAME_FINISHES, false, &window);
        spJuggler->AdvanceTime(SITOUT_FRAME_MS);
        window.Deliver(panel);
        spStage->Lock();
        spStage->UpdateFrame(SITOUT_FRAME_MS);
        spStage->Unlock();
    }

    CSitOutWindow window;
    std::shared_ptr<libzarn::CStage> spStage;
    ktvpokertest::CSitOutTable table;
    std::shared_ptr<libzarn::CJuggler> spJuggler = std::make_shared<libzarn::CJuggler>();
    ktvpokerlib::CKtvPokerTableLeaveSitOutUI panel{&table};
    CKtvObject definitions;
    bool bReady = false;
    int nSlides = 0;
};

std::unique_ptr<SScene> g_upScene;
std::unique_ptr<SScene> g_upDataScene;
std::unique_ptr<SSitOutScene> g_upSlidingPanel;
std::unique_ptr<SSitOutScene> g_upStillPanel;
std::vector<std::unique_ptr<CWindowThread>> g_vecWindows;
std::unique_ptr<STimersTable> g_upRunningTimers;
std::unique_ptr<STimersTable> g_upStillTimers;

SScene& Scene()
{
    if (!g_upScene)
        g_upScene = std::make_unique<SScene>();
    return *g_upScene;
}

// The records' messages leave the seats in whatever state the last one set, and the repetitions of every benchmark
// are interleaved: on a scene of its own they never change what the frames' two sides draw.
SScene& DataScene()
{
    if (!g_upDataScene)
        g_upDataScene = std::make_unique<SScene>();
    return *g_upDataScene;
}

void BM_SeatsPlayerData(benchmark::State& state)
{
    SScene& s = DataScene();
    ktvbench::RunPaired(state, [&] { s.PlayerData(); }, [&] { s.BarePlayerData(); });
}
BENCHMARK(BM_SeatsPlayerData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_SeatsStateUpdate(benchmark::State& state)
{
    SScene& s = Scene();
    ktvbench::RunPaired(state, [&] { s.Frame(true); }, [&] { s.Frame(false); });
}
BENCHMARK(BM_SeatsStateUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SeatsStateFrame(benchmark::State& state)
{
    SScene& s = Scene();
    SDrawing& drawing = Drawing();
    if (!drawing.upSupport) {
        state.SkipWithError("the headless drivers did not start");
        return;
    }
    s.Dress(drawing);
    const SDrawing::SEveryFrameDrawn everyFrame;
    // The still side stands folded: each of the twelve frames after a switch draws the seats' group in the midst of
    // its 200 ms fade, translucent either way, and a folded seat stands at the fade's translucent end, where a seat in
    // play stands opaque, which the rasteriser draws on its opaque path at half the cost. Left to the switches'
    // parity, the still side stood in one state or the other by the order of the repetitions (1.04x or 2.1x).
    const auto fnStandFolded = [&](bool bSubjectNext) {
        if (bSubjectNext || s.bFolded)
            return;
        s.Frame(true);
        s.Frame(false);
    };
    ktvbench::RunPaired(state, [&] { s.Frame(true, &drawing); }, [&] { s.Frame(false, &drawing); }, [] {},
                        fnStandFolded);
}
BENCHMARK(BM_SeatsStateFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void MakeTimersTables()
{
    if (!g_upRunningTimers) {
        g_upRunningTimers = std::make_unique<STimersTable>(true);
        g_upStillTimers = std::make_unique<STimersTable>(false);
    }
}

void BM_SeatsTimersFrame(benchmark::State& state)
{
    MakeTimersTables();
    ktvbench::RunPaired(state, [&] { g_upRunningTimers->Frame(); }, [&] { g_upStillTimers->Frame(); });
}
BENCHMARK(BM_SeatsTimersFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The cores this program may run on.
int UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return CPU_COUNT(&set);
}

void BM_SeatsFourWindows(benchmark::State& state)
{
    if (g_vecWindows.empty())
        for (int i = 0; i < WINDOWS; ++i)
            g_vecWindows.push_back(std::make_unique<CWindowThread>());
    auto run = [](size_t nWindows, int nBatches) {
        for (size_t i = 0; i < nWindows; ++i)
            g_vecWindows[i]->Start(nBatches);
        for (size_t i = 0; i < nWindows; ++i)
            g_vecWindows[i]->Wait();
    };
    const int nCores = std::clamp(UsableCores(), 1, WINDOWS);
    const int nRounds = (WINDOWS + nCores - 1) / nCores;
    // The windows' own times, kept apart for the four (the subject) and the one alone (the baseline).
    CWindowThread::STimes four;
    CWindowThread::STimes alone;
    auto take = [](CWindowThread::STimes& into, size_t nWindows) {
        for (size_t i = 0; i < nWindows; ++i) {
            const CWindowThread::STimes t = g_vecWindows[i]->TakeTimes();
            into.dWake += t.dWake;
            into.dWork += t.dWork;
            into.dCpu += t.dCpu;
            into.nBatches += t.nBatches;
        }
    };
    for (auto& upWindow : g_vecWindows)
        upWindow->TakeTimes();
    ktvbench::RunPaired(
        state,
        [&] {
            run(WINDOWS, 1);
            take(four, WINDOWS);
        },
        [&] {
            run(1, nRounds);
            take(alone, 1);
        });
    state.counters["cores"] = nCores;
    auto perBatch = [](double dSeconds, long long nBatches) { return nBatches ? dSeconds * 1e6 / nBatches : 0.0; };
    state.counters["four_wake_us"] = perBatch(four.dWake, four.nBatches);
    state.counters["four_work_us"] = perBatch(four.dWork, four.nBatches);
    state.counters["four_cpu_us"] = perBatch(four.dCpu, four.nBatches);
    state.counters["alone_wake_us"] = perBatch(alone.dWake, alone.nBatches);
    state.counters["alone_work_us"] = perBatch(alone.dWork, alone.nBatches);
    state.counters["alone_cpu_us"] = perBatch(alone.dCpu, alone.nBatches);
}
BENCHMARK(BM_SeatsFourWindows)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SitOutSlideFrame(benchmark::State& state)
{
    if (!g_upSlidingPanel) {
        pokerapi::helpers::SetRequestSink([](const CKtvObject&, const TKtvString<char>&, bool) { return true; });
        g_upSlidingPanel = std::make_unique<SSitOutScene>();
        g_upStillPanel = std::make_unique<SSitOutScene>();
        g_upStillPanel->bReady = g_upStillPanel->OpenAndSettle();
    }
    if (!g_upSlidingPanel->bReady || !g_upStillPanel->bReady) {
        state.SkipWithError("the sit-out panel or its countdown popup did not come up");
        return;
    }
    SDrawing& drawing = Drawing();
    if (!drawing.upSupport) {
        state.SkipWithError("the headless drivers did not start");
        return;
    }
    const SDrawing::SEveryFrameDrawn everyFrame;
    const int nSlidesBefore = g_upSlidingPanel->nSlides;
    ktvbench::RunPaired(state, [&] { g_upSlidingPanel->Frame(true, drawing); },
                        [&] { g_upStillPanel->Frame(false, drawing); });
    // A slide lasts some twenty frames: a run of many frames that never finished one measured no sliding.
    if (state.iterations() > 100 && g_upSlidingPanel->nSlides - nSlidesBefore < 2)
        state.SkipWithError("the slide did not advance");
}
BENCHMARK(BM_SitOutSlideFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const int nResult = ktvbench::RunAndReport(
        argc, argv, {{"BM_SeatsPlayerData", 3.0}, {"BM_SeatsStateFrame", 1.3}, {"BM_SeatsTimersFrame", 1.2},
                         {"BM_SeatsStateUpdate", 0.0}, {"BM_SeatsFourWindows", 1.15}, {"BM_SitOutSlideFrame", 1.3}});
    g_upScene.reset();
    g_upDataScene.reset();
    g_upRunningTimers.reset();
    g_upStillTimers.reset();
    g_vecWindows.clear();
    g_upSlidingPanel.reset();
    g_upStillPanel.reset();
    pokerapi::helpers::SetRequestSink({});
    g_upDrawing.reset();
    return nResult;
}
