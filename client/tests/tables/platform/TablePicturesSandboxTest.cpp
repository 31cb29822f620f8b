// The whole client run in this process, headless, against the sandbox as an operator with a CDN, a cash table
// opened by the client's link as a player opens one: once the hand is dealt, the table's window shows the card
// deck's faces and backs, the seated players' avatars and the table background as pictures, which the reference
// frame holds; without the CDN the texture services cannot start and the same table draws none of them. A logout
// with the table open closes it and leaves the services running for the next login.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <standin/headless.h>

#include <algorithm>
#include <array>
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
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/textures/CKtvPokerTextureServices.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "pokerlib/tests/support/CReferenceFrame.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "framework/tests/support/CFrameRequest.h"

using namespace std::chrono_literals;

// This file's helpers in a namespace of their own: other sandbox tests have helpers of the same names.
namespace tablepicturestest {

namespace {

namespace fs = std::filesystem;
using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;

// Player 17: no other test logs this player in (client/tests/support/README.md).
constexpr size_t USER = 16;
// The link's cash game; the scenario's table has an id of its own, so that other tests may play 7101 meanwhile.
constexpr int GAME = 7101;
constexpr int TABLE = 71017;
// The avatars of the seated players and of the hero.
constexpr std::array<int, 4> AVATARS = {3, 7, 11, 5};
constexpr int TOLERANCE = 8;

bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout = 60s)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (fnDone())
            return true;
        if (std::chrono::steady_clock::now() >= tpEnd)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ktvpokerlib::CKtvPokerTablesManager* TablesManager()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerTablesManager::IID, &pService))
        return nullptr;
    return dynamic_cast<ktvpokerlib::CKtvPokerTablesManager*>(static_cast<ktvpokerlib::IKtvPokerTablesManager*>(pService));
}

ktvpokerlib::CKtvPokerTextureServices* TextureServices()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerTextureServices::IID, &pService))
        return nullptr;
    return dynamic_cast<ktvpokerlib::CKtvPokerTextureServices*>(
        static_cast<ktvpokerlib::IKtvPokerTextureServices*>(pService));
}

// The one table the client has open.
std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> OpenedTable(ktvpokerlib::CKtvPokerTablesManager& tables)
{
    for (const TKtvString<char>& strInstance : tables.GetActivatedTableRecordInstances())
        if (auto spTable = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableBase>(tables.GetTable(strInstance)))
            return spTable;
    return nullptr;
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

// A frame of the window as RGBA, rows from the top.
struct SFrame {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> vecRgba;
    bool operator==(const SFrame& other) const
    {
        return nWidth == other.nWidth && nHeight == other.nHeight && vecRgba == other.vecRgba;
    }
};

// The window's frame presented after this call and begun after it (three presents on).
std::optional<SFrame> FreshFrame(libzarn::ZarneloWindow* pNative)
{
    for (int i = 0; pNative && i < 3; ++i) {
        const auto last = standin::headless::LastPresentedFrame(pNative);
        // An unchanged window presents nothing: each wait asks for the frame it waits for.
        ktvtest::CFrameRequest::Ask(pNative);
        if (!standin::headless::WaitForPresent(pNative, last ? last->serial : 0, 10000))
            return std::nullopt;
    }
    const auto frame = pNative ? standin::headless::LastPresentedFrame(pNative) : std::nullopt;
    if (!frame || frame->width <= 0 || frame->height <= 0)
        return std::nullopt;
    SFrame out{frame->width, frame->height, {}};
    out.vecRgba.reserve(static_cast<size_t>(frame->width) * static_cast<size_t>(frame->height) * 4);
    for (int y = 0; y < frame->height; ++y) {
        for (int x = 0; x < frame->width; ++x) {
            const auto bgra = frame->Pixel(x, y);
            out.vecRgba.insert(out.vecRgba.end(), {bgra[2], bgra[1], bgra[0], 255});
        }
    }
    return out;
}

// The frame once the window has drawn the same picture for a second: dealing and chips have come to rest.
std::optional<SFrame> SettledFrame(libzarn::ZarneloWindow* pNative)
{
    std::optional<SFrame> previous = FreshFrame(pNative);
    for (int i = 0; previous && i < 60; ++i) {
        std::this_thread::sleep_for(1s);
        std::optional<SFrame> next = FreshFrame(pNative);
        if (next && *next == *previous)
            return next;
        previous = std::move(next);
    }
    return std::nullopt;
}

// Whether the table's game has been shown on its game stage.
bool GameShown(libzarn::IStage* pStage)
{
    if (!pStage)
        return false;
    pStage->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spMain = pStage->GetDisplayObjectPtr("pokerTableGameStageMainContainer");
    const bool bShown = spMain && spMain->GetVisible();
    pStage->Unlock();
    return bShown;
}

// Whether the table's layout stage shows the hand's number: the table has taken the hand's first message, which a
// frame that settled while the table's messages were still queued would lack.
bool HandNumberShown(libzarn::IStage* pStage)
{
    if (!pStage)
        return false;
    pStage->Lock();
    const std::shared_ptr<libzarn::IDisplayObject> spText = pStage->GetDisplayObjectPtr("textCurrentHandId");
    auto* pField = spText ? static_cast<libzarn::ITextField*>(
                                spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                          : nullptr;
    const bool bShown = pField && spText->GetVisible() && !std::string(pField->GetText()).empty();
    pStage->Unlock();
    return bShown;
}

// The message box's first button (its "Yes"), as the box lays out its panel's button row.
std::shared_ptr<libzarn::IDisplayObject> BoxYesButton(libzarn::IStage* pStage)
{
    const auto spBox = pStage->GetDisplayObjectPtr(std::string(talveklobby::APP_FULL_SCREEN_MSG_BOX));
    const auto spPanel = spBox && spBox->GetVisible() ? spBox->GetChildAt(1) : nullptr;
    const auto spRow = spPanel ? spPanel->GetChildAt(2) : nullptr;
    return spRow ? spRow->GetChildAt(0) : nullptr;
}

// A rectangle of the window's frame in pixels, left and top inclusive.
struct SRegion {
    const char* pszName;
    int nLeft, nTop, nRight, nBottom;
};

// How many of the region's pixels differ between the two frames by more than the tolerance.
size_t DifferingPixels(const SFrame& a, const SFrame& b, const SRegion& region)
{
    size_t nDiffering = 0;
    for (int y = region.nTop; y < region.nBottom && y < a.nHeight; ++y) {
        for (int x = region.nLeft; x < region.nRight && x < a.nWidth; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.nWidth) + static_cast<size_t>(x)) * 4;
            for (size_t c = 0; c < 3; ++c) {
                if (std::abs(int(a.vecRgba[i + c]) - int(b.vecRgba[i + c])) > TOLERANCE) {
                    ++nDiffering;
                    break;
                }
            }
        }
    }
    return nDiffering;
}

fs::path ReferenceDir()
{
    return fs::path(KTV_SOURCE_DIR) / "client/tests/tables/platform/frames";
}

fs::path FramesOutDir()
{
    return fs::path(KTV_CLIENT_TEST_SCRATCH_DIR) / "frames/tables";
}

constexpr const char* TABLES_OWNER = "table-pictures";

class TablePicturesSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(m_state.users.size(), USER) << "the sandbox fixture starts twenty players";
        m_user = m_state.users[USER];
        m_strOwner = "table-pictures-" + std::to_string(getpid());
        // The scenarios have one owner for every run: a run killed at its time-out leaves its scenario on the
        // fixed table, which the next run stops before it starts its own.
        m_control.StopTables(TABLES_OWNER);
        m_root = fs::path(KTV_CLIENT_TEST_SCRATCH_DIR) / m_strOwner;
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("STANDIN_BACKEND", "headless", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        for (const char* pszProfile : {"client-default", "tables-default"})
            m_control.Call("POST", "/_sandbox/game/rules", OwnRules(pszProfile));
    }
    void TearDown() override
    {
        m_control.StopTables(TABLES_OWNER);
        m_control.RemoveGameRules(m_strOwner);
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
    // The operator profile with the given configuration service base.
    void WriteOperator(const std::string& strConfigBase)
    {
        const fs::path profile = m_root / "operator.json";
        std::ofstream(profile) << "{\"name\":\"test\",\"configServiceBase\":" << Quote(strConfigBase)
                               << ",\"reachabilityUrl\":" << Quote(m_state.httpsBase + "/ping")
                               << ",\"caFile\":" << Quote(m_state.caFile)
                               << ",\"monitorPassword\":" << Quote(m_state.monitorPassword) << "}";
        chmod(profile.c_str(), 0600);
        setenv("KTV_OPERATOR_FILE", profile.c_str(), 1);
    }
    // Four players at six seats, the hero's hole cards fixed; the hand waits after the deal, before anyone acts,
    // so that nothing on the table moves.
    std::string Script() const
    {
        return R"({"owner":)" + Quote(TABLES_OWNER) + R"(,"script":{"hero":)" + Quote(m_user.jid) +
               R"(,"kind":"cash","instance":null,"seed":3,"join":{"cashGameId":)" + std::to_string(GAME) +
               R"(,"autoSeat":true},"table":{"tableId":)" + std::to_string(TABLE) + R"(,"jid":"t)" +
               std::to_string(TABLE) + R"(@game.localhost/1","handJid":"h{hid}@game.localhost/)" +
               std::to_string(TABLE) + R"(","firstHid":)" + std::to_string(TABLE) +
               R"(001,"heroSeat":1,"seats":6,"actSec":60,"blinds":[5,10],"name":"Birch"},)"
               R"("players":[{"seat":0,"name":"Alva","avatar":3,"stack":1000},)"
               R"({"seat":1,"hero":true,"avatar":5,"stack":1000},{"seat":2,"name":"Bruno","avatar":7,"stack":650},)"
               R"({"seat":4,"name":"Cilla","avatar":11,"stack":1200}],)"
               R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":600000},)"
               R"("hands":[{"dealer":0,"cards":{"1":"AhKs"},"pre":["4:fold","0:fold","1:hero"],)"
               R"("expectHero":["fold"],"pause":["deal"]}],"afterScript":"end"}})";
    }

    // Runs the client with the player's ticket and the table's link while fnDrive acts as the user; the exit code.
    int RunClient(const std::function<void(ktvpokerlib::CKtvPokerTablesManager&)>& fnDrive)
    {
        const ktvclienttest::CAppRunScope appRun;
        standin::headless::SetArguments({"ketrapoker", "ticket=T" + std::to_string(USER + 1),
                                         "ketrapoker://table?id=" + std::to_string(GAME)});
        standin::headless::SetMainBundleFolder(KTV_CLIENT_BUNDLE_DIR);
        CTalvekModuleFactories::RegisterBuiltModules();
        const fs::path previous = fs::current_path();
        fs::current_path(KTV_CLIENT_BUNDLE_DIR);
        std::mutex mutex;
        bool bLobby = false;
        bool bDone = false;
        // The lobby is looked for from the driver, once the window's thread has run a pass (the framework is up): on
        // that thread, its lock could wait for a lobby thread that itself waits for the window's thread to make the
        // linked table's window.
        std::atomic<bool> bPassed{false};
        standin::headless::SetPassHook([&bPassed] { bPassed = true; });
        std::thread driver([&] {
            const bool bStarted = WaitUntil([&] {
                std::lock_guard<std::mutex> lock(mutex);
                if (!bLobby && !bDone && bPassed) {
                    std::shared_ptr<CTalvekLobby> spLobby = ClientRun::FindLobby();
                    bLobby = spLobby && spLobby->GetModalStage() &&
                             Pointer::NativeWindowOf(spLobby->GetValidGameModuleMainStage());
                }
                return bLobby;
            }, 90s);
            ktvpokerlib::CKtvPokerTablesManager* pTables = bStarted ? TablesManager() : nullptr;
            try {
                if (pTables)
                    fnDrive(*pTables);
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
            }
            if (!pTables)
                ADD_FAILURE() << "the lobby never made its stages";
            {
                std::lock_guard<std::mutex> lock(mutex);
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
    std::string Log() const { return ReadFile(m_root / "data" / "ketrapoker" / "Poker_log.txt"); }

    // The table the link opened, once the engine has dealt and waits at its pause, and the window's frame once it has
    // settled after fnReady.
    std::optional<SFrame> DealtTableFrame(ktvpokerlib::CKtvPokerTablesManager& tables,
                                          const std::function<bool()>& fnReady = [] { return true; })
    {
        const ktvsandbox::SSandboxTableState dealt = m_control.TableState(m_strTable, "pause:deal", 60s);
        EXPECT_EQ(dealt.waiting, "pause:deal") << "the link opens the table and the engine deals: " << dealt.json;
        if (dealt.waiting != "pause:deal")
            return std::nullopt;
        std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable;
        EXPECT_TRUE(WaitUntil([&] {
            spTable = OpenedTable(tables);
            return spTable && Pointer::NativeWindowOf(spTable->GetLayoutStage());
        })) << "the table's window";
        if (!spTable)
            return std::nullopt;
        EXPECT_TRUE(WaitUntil([&] { return GameShown(spTable->GetValidGameModuleMainStage()); })) << "the felt shows";
        EXPECT_TRUE(WaitUntil([&] { return HandNumberShown(spTable->GetLayoutStage()); })) << "the hand is shown";
        EXPECT_TRUE(WaitUntil(fnReady));
        return SettledFrame(Pointer::NativeWindowOf(spTable->GetLayoutStage()));
    }

    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    ktvsandbox::SSandboxUser m_user;
    std::string m_strOwner;
    std::string m_strTable;
    fs::path m_root;
};

// Where the pictures lie in the reference frame: the hero's face-up cards, a player's card backs, the four seated
// players' avatars and a stretch of the felt that no seat, pot or card covers.
const std::vector<SRegion>& PictureRegions()
{
    static const std::vector<SRegion> s_regions = {
        {"the hero's cards", 641, 575, 724, 628}, {"Alva's card backs", 910, 145, 993, 197},
        {"the hero's avatar", 559, 623, 594, 658}, {"Alva's avatar", 828, 102, 863, 138},
        {"Cilla's avatar", 49, 237, 84, 272},      {"Bruno's avatar", 250, 582, 285, 618},
        {"the table background", 525, 320, 738, 452}};
    return s_regions;
}

TEST_F(TablePicturesSandbox, TheDealtTableShowsItsCardsAvatarsAndBackgroundAsPictures)
{
    const ktvclienttest::CSandboxBundleCdn cdn(m_control, m_state, m_strOwner, KTV_CLIENT_BUNDLE_DIR);
    WriteOperator(cdn.ConfigServiceBase());
    m_strTable = m_control.StartTable(Script());
    std::optional<SFrame> frame;
    const int nResult = RunClient([&](ktvpokerlib::CKtvPokerTablesManager& tables) {
        ktvpokerlib::CKtvPokerTextureServices* pTextures = TextureServices();
        ASSERT_NE(pTextures, nullptr);
        EXPECT_TRUE(pTextures->IsStarted());
        // The frame is taken once the pictures the table asked for have all come: the deck, the four avatars and
        // the default background's three layers (asked for again here, they answer from the services' caches).
        frame = DealtTableFrame(tables, [&] {
            libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
            if (!pAssets || !pAssets->GetTextureAtlas("atlas_cards_classic"))
                return false;
            for (int nAvatar : AVATARS)
                if (!pTextures->RequestAvatar(nAvatar, nullptr))
                    return false;
            const auto vecLayers = pTextures->RequestBackground(pTextures->GetDefaultBackgroundId(), nullptr);
            return vecLayers.size() == 3 && std::all_of(vecLayers.begin(), vecLayers.end(), [](const auto& sp) {
                       return sp != nullptr;
                   });
        });
    });
    EXPECT_EQ(0, nResult);
    ASSERT_TRUE(frame.has_value()) << "the table's window settles: " << Log();
    std::error_code error;
    fs::create_directories(FramesOutDir(), error);
    EXPECT_EQ(ktvpokertest::CReferenceFrame::Check("table_pictures", frame->nWidth, frame->nHeight, frame->vecRgba,
                                                   ReferenceDir().string(), FramesOutDir().string(), TOLERANCE),
              "");
    // Each picture's body came from the CDN once. A picture nobody holds any more is asked for again and the cache
    // then asks the CDN whether its copy still holds (If-None-Match); that round trip moves no body.
    for (const std::string strFile : {"assets/cards/classic.png", "assets/avatars/avatar_3.png",
                                      "assets/backgrounds/13-0.jpg"}) {
        const auto vecGets = m_control.HttpRequests({{"method", "GET"}, {"path", cdn.CdnPath(strFile)}}, 1, 10s);
        EXPECT_EQ(std::count_if(vecGets.begin(), vecGets.end(),
                                [](const auto& record) { return record.headers.count("If-None-Match") == 0; }),
                  1)
            << strFile << " came from the CDN once";
    }
}

// Today's table without the operator's CDN: the file cache cannot start, so neither can the texture services, and
// where the reference frame has its pictures the same table draws something else.
TEST_F(TablePicturesSandbox, WithoutTheTextureServicesTheSameTableDrawsNoneOfItsPictures)
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> vecReference;
    ASSERT_TRUE(ktvpokertest::CReferenceFrame::Read((ReferenceDir() / "table_pictures.png").string(), nWidth, nHeight,
                                                    vecReference));
    WriteOperator(m_state.httpsBase);
    m_strTable = m_control.StartTable(Script());
    std::optional<SFrame> frame;
    const int nResult = RunClient([&](ktvpokerlib::CKtvPokerTablesManager& tables) {
        ktvpokerlib::CKtvPokerTextureServices* pTextures = TextureServices();
        ASSERT_NE(pTextures, nullptr);
        EXPECT_FALSE(pTextures->IsStarted());
        frame = DealtTableFrame(tables);
    });
    EXPECT_EQ(0, nResult);
    ASSERT_TRUE(frame.has_value()) << "the table's window settles: " << Log();
    EXPECT_NE(Log().find("The texture services did not start"), std::string::npos);
    std::error_code error;
    fs::create_directories(FramesOutDir(), error);
    ktvpokertest::CReferenceFrame::Write((FramesOutDir() / "table_without_pictures.png").string(), frame->nWidth,
                                         frame->nHeight, frame->vecRgba);
    ASSERT_EQ(frame->nWidth, nWidth);
    ASSERT_EQ(frame->nHeight, nHeight);
    const SFrame reference{nWidth, nHeight, vecReference};
    for (const SRegion& region : PictureRegions()) {
        const size_t nPixels = static_cast<size_t>(region.nRight - region.nLeft) *
                               static_cast<size_t>(region.nBottom - region.nTop);
        EXPECT_GT(DifferingPixels(*frame, reference, region) * 2, nPixels) << region.pszName;
    }
    // Outside the pictures the two frames agree: the same table, seats and hand: the hero's plate and the insides of
    // the opaque buttons (their rounded ends left out where the felt shows); the empty seats show nothing of their
    // own.
    for (const SRegion& region : {SRegion{"the hero's name and stack", 613, 631, 746, 661},
                                  SRegion{"the leave button", 1190, 30, 1330, 66},
                                  SRegion{"the chat button", 34, 704, 124, 736}})
        EXPECT_EQ(DifferingPixels(*frame, reference, region), 0u) << region.pszName;
}

// The player logs out with the table open, as the lobby's menu asks it: the table closes and lets its pictures go,
// the texture services stay started for the next login, and the client still ends cleanly.
TEST_F(TablePicturesSandbox, ALogoutWithTheTableOpenLeavesTheTextureServicesRunning)
{
    const ktvclienttest::CSandboxBundleCdn cdn(m_control, m_state, m_strOwner, KTV_CLIENT_BUNDLE_DIR);
    WriteOperator(cdn.ConfigServiceBase());
    m_strTable = m_control.StartTable(Script());
    const int nResult = RunClient([&](ktvpokerlib::CKtvPokerTablesManager& tables) {
        ktvpokerlib::CKtvPokerTextureServices* pTextures = TextureServices();
        ASSERT_NE(pTextures, nullptr);
        ASSERT_TRUE(DealtTableFrame(tables, [&] { return pTextures->RequestAvatar(AVATARS[0], nullptr) != nullptr; }))
            << "the table shows its pictures";
        std::shared_ptr<CTalvekLobby> spLobby = ClientRun::FindLobby();
        ASSERT_NE(spLobby, nullptr);
        libzarn::IStage* pModal = spLobby->GetModalStage();
        // The main menu's "Log out" row asks the lobby the way this does: a message of one of its objects.
        libzarn::CStage* pMain = spLobby->GetValidGameModuleMainStage();
        ASSERT_NE(pMain, nullptr);
        pMain->Lock();
        const std::shared_ptr<libzarn::IDisplayObject> spSender = pMain->GetChildAt(0);
        pMain->Unlock();
        ASSERT_NE(spSender, nullptr);
        pMain->GetWindowDevice()->PostDisplayObjectMessage(spSender, talveklobby::ZRM_TALVEK_LOBBY_LOGOUT_QUESTION,
                                                           CKtvVariant());
        auto spBox = std::dynamic_pointer_cast<ktvpokerlib::CKtvFullScreenMsgBox>(
            spLobby->GetView(talveklobby::APP_FULL_SCREEN_MSG_BOX));
        ASSERT_NE(spBox, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return spBox->IsShown(); })) << "the logout question";
        ASSERT_TRUE(WaitUntil([&] { return Pointer::ClickMapped(pModal, BoxYesButton); }))
            << "the logout question's Yes";
        EXPECT_TRUE(WaitUntil([&] { return !spLobby->IsLoggedIn() && !OpenedTable(tables); }))
            << "logged out (logged in " << spLobby->IsLoggedIn() << ", a table open " << (OpenedTable(tables) != nullptr)
            << ")\n" << ClientLogTail(40);
        EXPECT_TRUE(pTextures->IsStarted());
        EXPECT_NE(pTextures->GetDefaultAvatarTexture(), nullptr) << "the default avatar stays for the next login";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace tablepicturestest
