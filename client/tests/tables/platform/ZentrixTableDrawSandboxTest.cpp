// The whole client run in this process, headless, against the sandbox: the player confirms a multiplier sit-and-go
// as the lobby's buy-in popup does, the multiplier table opens, joins the queue once with cash, and when the queue
// is full plays the server's draw over its felt: seven prize tiles in their colours (read back from the window),
// then the hand-over to the table, whose own controls and blinds panel come back once the draw is over.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <standin/headless.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/app/CTalvekApp.h"
#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/log/CClientLog.h"
#include "client/platform/CTerminationSignals.h"
#include "client/startup/CTalvekModuleFactories.h"
#include "client/tests/support/CAppRunScope.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "client/tests/tables/platform/support/ZentrixTableSandboxScript.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/IStage.h"
#include "framework/tests/support/CFrameRequest.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

using namespace std::chrono_literals;

// This file's helpers in a namespace of their own: other sandbox tests have helpers of the same names.
namespace zentrixtabledrawtest {

namespace {

namespace fs = std::filesystem;

// Player 47: no other test logs this player in (client/tests/support/README.md).
constexpr size_t USER = 46;
// The multiplier queue, also its table's and tournament's id.
constexpr int SNG = 7471;
// The draw's seven modes, the winner (mode 0, the gold tile) and the runner-up (mode 4, the blue one) last.
constexpr int MODES = 7;
constexpr int WINNER = 0;
constexpr int RUNNER_UP = 4;

bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout = 60s)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (fnDone())
            return true;
        if (std::chrono::steady_clock::now() >= tpEnd)
            return false;
        std::this_thread::sleep_for(10ms);
    }
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The client log's last lines, for a failure's message.
std::string ClientLogTail(size_t nLines)
{
    CClientLog::GetInstance().Flush();
    std::ifstream in(CClientLog::GetLogFilePath());
    std::deque<std::string> lines;
    for (std::string strLine; std::getline(in, strLine);) {
        if (strLine.find("[CASsetsManager]") != std::string::npos)
            continue;
        lines.push_back(strLine);
        if (lines.size() > nLines)
            lines.pop_front();
    }
    std::string strTail = "--- the end of the client's log:\n";
    for (const std::string& strLine : lines)
        strTail += strLine + "\n";
    return strTail;
}

std::shared_ptr<CTalvekLobby> FindLobby()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    for (int i = 0; pModules && i < 16; ++i) {
        if (auto spLobby = std::dynamic_pointer_cast<CTalvekLobby>(pModules->GetGameModuleInstanceByIndex(i)))
            return spLobby;
    }
    return nullptr;
}

libzarn::ZarneloWindow* NativeWindowOf(libzarn::IStage* pStage)
{
    auto* pWindow = pStage ? dynamic_cast<libzarn::CWindow*>(pStage->GetWindowDevice()) : nullptr;
    return pWindow ? pWindow->GetNativeWindow().get() : nullptr;
}

// The multiplier table of the queue, once its layout stage is in a window.
std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> FindDrawTable()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    for (int i = 0; pModules && i < 16; ++i) {
        auto spTable =
            std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableBase>(pModules->GetGameModuleInstanceByIndex(i));
        if (!spTable)
            continue;
        const ktvpokerlib::CKtvPokerTableBase::SHeldView view = spTable->GetHeldView();
        if (view.params.m_nSngId == SNG && NativeWindowOf(view.pLayoutStage))
            return spTable;
    }
    return nullptr;
}

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Whether the object and every object above it are visible.
bool Shown(libzarn::IStage* pStage, const std::string& strId)
{
    if (!pStage)
        return false;
    pStage->Lock();
    const Object spObject = pStage->GetDisplayObjectPtr(strId);
    bool bShown = spObject != nullptr;
    for (libzarn::IDisplayObject* p = spObject.get(); p && bShown; p = p->GetParent())
        bShown = p->GetVisible();
    pStage->Unlock();
    return bShown;
}

// A point of the object in the window's pixels (stage coordinates through the stage's viewport): across its
// middle, a fifth of the way down, above the text a tile carries in its middle.
std::optional<std::pair<int, int>> WindowPoint(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const Object spObject = pStage->GetDisplayObjectPtr(strId);
    libzarn::TRect<int> rect;
    if (spObject)
        spObject->GetBounds(pStage, rect);
    const libzarn::TSize<int> size = pStage->GetSize();
    const libzarn::TRect<int> viewport = pStage->GetViewport();
    pStage->Unlock();
    if (rect.right <= rect.left || rect.bottom <= rect.top || size.width <= 0 || size.height <= 0)
        return std::nullopt;
    const int x = (rect.left + rect.right) / 2, y = rect.top + (rect.bottom - rect.top) / 5;
    return std::make_pair(viewport.left + x * (viewport.right - viewport.left) / size.width,
                          viewport.top + y * (viewport.bottom - viewport.top) / size.height);
}

// A frame the window presented after this call and begun after it.
std::optional<standin::headless::Frame> FreshFrame(libzarn::ZarneloWindow* pNative)
{
    for (int i = 0; pNative && i < 3; ++i) {
        const auto last = standin::headless::LastPresentedFrame(pNative);
        ktvtest::CFrameRequest::Ask(pNative);
        if (!standin::headless::WaitForPresent(pNative, last ? last->serial : 0, 10000))
            return std::nullopt;
    }
    return pNative ? standin::headless::LastPresentedFrame(pNative) : std::nullopt;
}

struct SRgb {
    int r = 0, g = 0, b = 0;
};

// The window's pixel at the object's point, from a fresh frame.
std::optional<SRgb> PixelAt(libzarn::IStage* pStage, const std::string& strId)
{
    const auto middle = WindowPoint(pStage, strId);
    const auto frame = middle ? FreshFrame(NativeWindowOf(pStage)) : std::nullopt;
    if (!frame || middle->first >= frame->width || middle->second >= frame->height)
        return std::nullopt;
    const auto bgra = frame->Pixel(middle->first, middle->second);
    return SRgb{bgra[2], bgra[1], bgra[0]};
}

std::string Level0Item(int k)
{
    return "jpsng_lottery_level0_item" + std::to_string(k);
}

// The prize a level-0 tile shows: its text part, the tile's second child.
std::string TileText(libzarn::IStage* pStage, int k)
{
    pStage->Lock();
    const Object spItem = pStage->GetDisplayObjectPtr(Level0Item(k));
    const Object spText = spItem && spItem->GetChildrenCount() > 1 ? spItem->GetChildAt(1) : nullptr;
    auto* pField = spText ? static_cast<libzarn::ITextField*>(
                                spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                          : nullptr;
    const std::string strText = pField ? std::string(pField->GetText().c_str()) : std::string();
    pStage->Unlock();
    return strText;
}

class ZentrixTableDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(m_state.users.size(), USER) << "the sandbox fixture starts fifty-two players";
        m_user = m_state.users[USER];
        m_strOwner = "zentrix-draw-" + std::to_string(getpid());
        m_root = fs::path(KTV_CLIENT_TEST_SCRATCH_DIR) / m_strOwner;
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        const fs::path profile = m_root / "operator.json";
        // The operator's CDN serves the bundle, so that the table's own pictures load through the file cache.
        m_upCdn = std::make_unique<ktvclienttest::CSandboxBundleCdn>(m_control, m_state, m_strOwner,
                                                                     KTV_CLIENT_BUNDLE_DIR);
        std::ofstream(profile) << "{\"name\":\"test\",\"configServiceBase\":" << Quote(m_upCdn->ConfigServiceBase())
                               << ",\"reachabilityUrl\":" << Quote(m_state.httpsBase + "/ping")
                               << ",\"caFile\":" << Quote(m_state.caFile)
                               << ",\"monitorPassword\":" << Quote(m_state.monitorPassword) << "}";
        chmod(profile.c_str(), 0600);
        setenv("KTV_OPERATOR_FILE", profile.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("STANDIN_BACKEND", "headless", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        for (const char* pszProfile : {"client-default", "tables-default"})
            m_control.Call("POST", "/_sandbox/game/rules", OwnRules(pszProfile));
        for (const auto& record : m_control.GameRequests({{"from", m_user.jid}}))
            m_nAfter = std::max(m_nAfter, record.seq);
        m_strTable = m_control.StartTable(Script());
    }
    void TearDown() override
    {
        m_control.StopTables(m_strOwner);
        m_control.RemoveGameRules(m_strOwner);
        m_upCdn.reset();
        unsetenv("KTV_OPERATOR_FILE");
        fs::remove_all(m_root);
    }

    static std::string Quote(const std::string& strText) { return ktvsandbox::CSandboxControl::Quote(strText); }
    std::string OwnRules(const std::string& strProfile) const
    {
        std::string strRules = ReadFile(fs::path(KTV_SOURCE_DIR) / "sandbox/profiles" / (strProfile + ".json"));
        const std::string strOwner = "\"" + strProfile + "\"";
        for (size_t at = strRules.find(strOwner); at != std::string::npos; at = strRules.find(strOwner, at))
            strRules.replace(at, strOwner.size(), Quote(m_strOwner) + ",\"from\":" + Quote(m_user.jid));
        return strRules;
    }
    // A three-seat multiplier sit-and-go whose queue fills at once; the server's draw of seven modes lasts a few
    // seconds and eliminates every mode but the winner and the runner-up on its first screen; the first hand waits
    // at its deal.
    std::string Script() const { return ktvclienttest::ZentrixTableSandboxScript(m_strOwner, m_user.jid, SNG, MODES); }

    // Runs the client with the player's ticket while fnDrive acts as the user; the run's exit code.
    int RunClient(const std::function<void(const std::shared_ptr<CTalvekLobby>&)>& fnDrive)
    {
        const ktvclienttest::CAppRunScope appRun;
        standin::headless::SetArguments({"ketrapoker", "ticket=T" + std::to_string(USER + 1)});
        standin::headless::SetMainBundleFolder(KTV_CLIENT_BUNDLE_DIR);
        CTalvekModuleFactories::RegisterBuiltModules();
        const fs::path previous = fs::current_path();
        fs::current_path(KTV_CLIENT_BUNDLE_DIR);
        std::mutex mutex;
        std::shared_ptr<CTalvekLobby> spPublished;
        bool bDone = false;
        // The lobby is looked for from the driver once the window's thread has run a pass (see the table popups'
        // test: on that thread its lock could wait for a table's window).
        std::atomic<bool> bPassed{false};
        standin::headless::SetPassHook([&bPassed] { bPassed = true; });
        std::thread driver([&] {
            std::shared_ptr<CTalvekLobby> spLobby;
            WaitUntil([&] {
                std::lock_guard<std::mutex> lock(mutex);
                if (!spPublished && !bDone && bPassed) {
                    std::shared_ptr<CTalvekLobby> spFound = FindLobby();
                    if (spFound && spFound->GetModalStage())
                        spPublished = spFound;
                }
                spLobby = spPublished;
                return spLobby != nullptr;
            }, 90s);
            try {
                if (spLobby)
                    fnDrive(spLobby);
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
            }
            if (!spLobby)
                ADD_FAILURE() << "the lobby never made its stages";
            spLobby.reset();
            {
                std::lock_guard<std::mutex> lock(mutex);
                spPublished.reset();
                bDone = true;
            }
            CTerminationSignals::Request();
        });
        int nResult = -1;
        {
            CTalvekApp app;
            nResult = app.Run();
        }
        driver.join();
        standin::headless::SetPassHook({});
        fs::current_path(previous);
        CClientLog::GetInstance().Flush();
        return nResult;
    }

    std::vector<ktvsandbox::SSandboxRecord> Joins()
    {
        return m_control.GameRequests(
            {{"from", m_user.jid}, {"action", "joinSNGQueues"}, {"after", std::to_string(m_nAfter)}});
    }

    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    ktvsandbox::SSandboxUser m_user;
    std::string m_strOwner;
    std::string m_strTable;
    long m_nAfter = 0;
    fs::path m_root;
    std::unique_ptr<ktvclienttest::CSandboxBundleCdn> m_upCdn;
};

TEST_F(ZentrixTableDraw, AConfirmedQueueOpensTheTableThatPlaysTheServersDrawAndHandsOverToTheGame)
{
    const int nResult = RunClient([&](const std::shared_ptr<CTalvekLobby>& spLobby) {
        ASSERT_TRUE(WaitUntil([&] { return spLobby->IsLoggedIn() && spLobby->IsReadyReported(); }, 90s));
        // What the lobby's multiplier buy-in popup posts on its modal stage on Play.
        CKtvVariant done;
        done.AddToMap("id", static_cast<int32_t>(SNG));
        ASSERT_NE(spLobby->GetModalStage(), nullptr);
        spLobby->GetModalStage()->PostFrameworkMessage(talveklobby::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_DONE, done);

        std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable;
        ASSERT_TRUE(WaitUntil([&] { return (spTable = FindDrawTable()) != nullptr; }, 60s)) << "the table opens\n" << ClientLogTail(40);
        libzarn::IStage* pGame = spTable->GetValidGameModuleMainStage();
        libzarn::IStage* pLayout = spTable->GetHeldView().pLayoutStage;
        ASSERT_NE(pGame, nullptr);

        // Level 0: the seven tiles, each with its prize, the winner's gold and the runner-up's blue.
        ASSERT_TRUE(WaitUntil([&] { return Shown(pGame, "ktvpokerJPSNGLotteryLevel0"); }, 60s))
            << "the draw's first screen shows once the queue is full\n" << m_control.TableState(m_strTable).json
            << "\nwaiting screen " << Shown(pGame, "ktvpokerJPSNGLotteryWaitingScreen") << " group "
            << Shown(pGame, "ktvpokerJPSNGLotteryGameGroup") << " joins " << Joins().size();
        EXPECT_FALSE(Shown(pLayout, "tableUILayout")) << "the table's own controls wait for the draw";
        // The tiles are filled as the screen's entrance ends.
        std::set<std::string> setValues;
        EXPECT_TRUE(WaitUntil([&] {
            setValues.clear();
            for (int k = 0; k < MODES; ++k)
                setValues.insert(TileText(pGame, k));
            return setValues.count("") == 0;
        }, 10s)) << "every tile shows a prize";
        EXPECT_EQ(setValues.size(), static_cast<size_t>(MODES)) << "every tile shows its own prize";
        // The window draws them: a frame with the winner's tile gold and the runner-up's blue (the tiles the first
        // screen keeps) comes while the screen plays.
        std::optional<SRgb> gold, blue;
        EXPECT_TRUE(WaitUntil([&] {
            gold = PixelAt(pGame, Level0Item(WINNER));
            blue = PixelAt(pGame, Level0Item(RUNNER_UP));
            return gold && blue && gold->r > gold->b + 60 && blue->b > blue->r + 60;
        }, 5s)) << "the winner's tile is gold: " << (gold ? gold->r : -1) << "," << (gold ? gold->g : -1) << ","
                << (gold ? gold->b : -1) << "; the runner-up's is blue: " << (blue ? blue->r : -1) << ","
                << (blue ? blue->g : -1) << "," << (blue ? blue->b : -1);

        // The duel, then the hand-over: the draw goes, the felt and the table's controls come back.
        EXPECT_TRUE(WaitUntil([&] { return Shown(pGame, "ktvpokerJPSNGLotteryLevel1"); }, 30s)) << "the duel";
        EXPECT_TRUE(WaitUntil([&] {
            return !Shown(pGame, "ktvpokerJPSNGLotteryGameGroup") && Shown(pGame, "gameGroup") &&
                   Shown(pLayout, "tableUILayout");
        }, 60s)) << "the draw hands over to the table";
        EXPECT_TRUE(WaitUntil([&] { return Shown(pLayout, "jpsngBlindsPanel"); }, 30s)) << "the blinds panel";

        const ktvsandbox::SSandboxTableState state = m_control.TableState(m_strTable, "pause:deal", 60s);
        EXPECT_EQ(state.waiting, "pause:deal") << state.json;
        EXPECT_TRUE(state.errorKinds.empty()) << state.json;
        const auto vecJoins = Joins();
        ASSERT_EQ(vecJoins.size(), 1u) << "one join";
        EXPECT_NE(vecJoins[0].body.find("\"real\""), std::string::npos) << "paid with cash: " << vecJoins[0].body;
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace zentrixtabledrawtest
