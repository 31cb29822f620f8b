// The whole client run in this process, headless, against the sandbox, with a cash table of the table engine opened
// by the client's link as a player opens one: the table's popups reached through the window's pointer input. The
// first buy-in the table offers when the player sits shows the buy-in popup (checked against its reference frame);
// its "most" sets the amount, which the buy-in button sends to the table once and the popup closes on the table's
// answer; the table's low-stack warning, which the sandbox sends as the server would, offers the top-up in the same
// popup (its reference frame), whose close button declines it. The main menu's loyalty entry opens the loyalty
// overview with the player's level and points from the achievements service (its reference frame), which its loyalty
// button closes. A sit-and-go table opened by its game alone shows its buy-in popup (its reference frame), whose Play
// joins the queue once and closes it.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <standin/headless.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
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

#include "assets/tests/support/CReferenceImage.h"
#include "client/app/CTalvekApp.h"
#include "client/lobby/CTalvekLobby.h"
#include "client/log/CClientLog.h"
#include "client/platform/CTerminationSignals.h"
#include "client/startup/CTalvekModuleFactories.h"
#include "client/tests/support/CAppRunScope.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "framework/app/CBoss.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/TablesManagerMessageIds.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "framework/tests/support/CFrameRequest.h"

using namespace std::chrono_literals;

// This file's helpers in a namespace of their own: other sandbox tests have helpers of the same names.
namespace tablepopupstest {

namespace {

namespace fs = std::filesystem;
using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;

// player11 to player14: no other test logs these players in; each suite has its own, as the suites run at the same
// time.
constexpr size_t CASH_TABLE_USER = 10;
constexpr size_t SNG_TABLE_USER = 11;
constexpr size_t LOW_STACK_USER = 12;
constexpr size_t LOYALTY_USER = 13;
// The suites' cash games, each also its table's id; the engine lists each at 50/100 with buy-ins from 20 to 100 big
// blinds.
constexpr int CASH_TABLE_GAME = 7961;
constexpr int LOW_STACK_GAME = 7963;
constexpr int LOYALTY_GAME = 7964;
constexpr long long LEAST_BUY_IN = 2000;
constexpr long long MOST_BUY_IN = 10000;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The open table of the cash game, once its layout and modal stages are there. The table's message thread sets its
// parameters and stages: they are read here through its held view only.
std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> FindCashTable(int nGame)
{
    return ClientRun::FindModuleOf<ktvpokerlib::CKtvPokerTableBase>([nGame](ktvpokerlib::CKtvPokerTableBase& table) {
        const ktvpokerlib::CKtvPokerTableBase::SHeldView view = table.GetHeldView();
        return view.params.m_nCashGameId == nGame && view.pLayoutStage && view.pModalStage;
    });
}

libzarn::IStage* ModalStageOf(const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase>& spTable)
{
    return spTable->GetHeldView().pModalStage;
}

libzarn::IStage* LayoutStageOf(const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase>& spTable)
{
    return spTable->GetHeldView().pLayoutStage;
}

using Object = ClientRun::Object;
// Finds an object of the stage; called under the stage's lock.
using FnFind = ClientRun::FnFind;

// A left click in the middle of the object as the mouse gives it to the stage's window; false (and no click) while
// the object is hidden or the stage waits for a layout.
bool ClickOn(libzarn::IStage* pStage, const FnFind& fnFind)
{
    libzarn::ZarneloWindow* pNative = Pointer::NativeWindowOf(pStage);
    const auto rect = Pointer::OwnVisibleWindowRect(pStage, fnFind);
    return pNative && rect && Pointer::ClickMiddle(pNative, *rect);
}

bool ClickOn(libzarn::IStage* pStage, const std::string& strId)
{
    return ClickOn(pStage, Pointer::ById(strId));
}

bool Shown(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const Object spObject = pStage->GetDisplayObjectPtr(strId);
    const bool bShown = spObject && spObject->GetVisible();
    pStage->Unlock();
    return bShown;
}

// A frame the window presented after this call and begun after it: three presents later, as the shown frame may
// lag the layer's presents and one frame may be in flight at the call.
std::optional<standin::headless::Frame> FreshFrame(libzarn::ZarneloWindow* pNative)
{
    for (int i = 0; pNative && i < 3; ++i) {
        const auto last = standin::headless::LastPresentedFrame(pNative);
        // An unchanged window presents nothing: each wait asks for the frame it waits for.
        ktvtest::CFrameRequest::Ask(pNative);
        if (!standin::headless::WaitForPresent(pNative, last ? last->serial : 0, 10000))
            return std::nullopt;
    }
    return pNative ? standin::headless::LastPresentedFrame(pNative) : std::nullopt;
}

// The frame's pixels inside the rectangle, as RGBA rows.
std::vector<uint8_t> Crop(const standin::headless::Frame& frame, const libzarn::TRect<int>& rect)
{
    std::vector<uint8_t> vecRgba;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const auto bgra = frame.Pixel(x, y);
            vecRgba.insert(vecRgba.end(), {bgra[2], bgra[1], bgra[0], 255});
        }
    }
    return vecRgba;
}

// The popup's part of the window's next frames against its committed reference: written to the build folder for
// review each time (KTV_UPDATE_REFERENCE_FRAMES=1 writes it over the reference instead). The frames come until one
// matches, as a popup may still be fading in or filling its texts.
void CheckReferenceFrame(libzarn::IStage* pStage, const std::string& strId, const std::string& strName)
{
    constexpr int TOLERANCE = 2;
    const fs::path out = fs::path(KTV_CLIENT_TEST_SCRATCH_DIR) / "frames";
    fs::create_directories(out);
    const std::string strReference = std::string(KTV_TABLE_REFERENCE_DIR) + "/" + strName + ".png";
    const char* pszUpdate = std::getenv("KTV_UPDATE_REFERENCE_FRAMES");
    const bool bUpdate = pszUpdate && *pszUpdate == '1';
    int nWidth = 0, nHeight = 0;
    std::vector<uint8_t> vecExpected;
    if (!bUpdate) {
        ASSERT_TRUE(ktvbundletest::CReferenceImage::Read(strReference, nWidth, nHeight, vecExpected)) << strReference;
    }
    std::string strDifference = "no frame";
    std::vector<uint8_t> vecPrevious;
    ClientRun::WaitUntil([&] {
        const auto rect = Pointer::OwnVisibleWindowRect(pStage, Pointer::ById(strId));
        const auto frame = rect ? FreshFrame(Pointer::NativeWindowOf(pStage)) : std::nullopt;
        if (!frame)
            return false;
        const int w = rect->right - rect->left, h = rect->bottom - rect->top;
        const std::vector<uint8_t> vecRgba = Crop(*frame, *rect);
        ktvbundletest::CReferenceImage::Write((out / (strName + ".png")).string(), w, h, vecRgba);
        if (bUpdate) {
            // A new reference is taken once two frames half a second apart agree (textures loaded, tweens done).
            const bool bSettled = vecRgba == vecPrevious;
            vecPrevious = vecRgba;
            std::this_thread::sleep_for(500ms);
            strDifference = bSettled ? "" : "the frame still changes";
            return bSettled && ktvbundletest::CReferenceImage::Write(strReference, w, h, vecRgba);
        }
        strDifference = w != nWidth || h != nHeight
                            ? "size " + std::to_string(w) + " x " + std::to_string(h)
                            : ktvbundletest::CReferenceImage::Compare(w, h, vecRgba, vecExpected, TOLERANCE);
        return strDifference.empty();
    }, 20s);
    EXPECT_EQ(strDifference, "") << strName << ": the frame is in " << out;
}

// What the test reaches of the running client, taken on the main thread once the lobby has its stages.
struct SClient {
    std::shared_ptr<CTalvekLobby> spLobby;
};

class TablePopups : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(m_state.users.size(), UserIndex()) << "the sandbox fixture starts twenty players";
        m_user = m_state.users[UserIndex()];
        // One owner per suite across runs: a run ended by its time-out leaves its table and rules behind, which the
        // next run (the retry) clears before it starts the same table again.
        m_strOwner = "table-popups-" + std::to_string(UserIndex());
        m_control.StopTables(m_strOwner);
        m_control.RemoveGameRules(m_strOwner);
        // The client's folders below the build folder.
        m_root = fs::path(KTV_CLIENT_TEST_SCRATCH_DIR) / ("table-popups-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        const fs::path profile = m_root / "operator.json";
        std::ofstream(profile) << "{\"name\":\"test\",\"configServiceBase\":" << Quote(m_state.httpsBase)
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
        // The game service's default answers to a client and to the tables manager's login round, for this player.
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
        unsetenv("KTV_OPERATOR_FILE");
        fs::remove_all(m_root);
    }

    static std::string Quote(const std::string& strText) { return ktvsandbox::CSandboxControl::Quote(strText); }
    // A profile's rules under this test's owner, for this player's connections only.
    std::string OwnRules(const std::string& strProfile) const
    {
        std::string strRules = ReadFile(fs::path(KTV_SOURCE_DIR) / "sandbox/profiles" / (strProfile + ".json"));
        const std::string strOwner = "\"" + strProfile + "\"";
        for (size_t at = strRules.find(strOwner); at != std::string::npos; at = strRules.find(strOwner, at))
            strRules.replace(at, strOwner.size(), Quote(m_strOwner) + ",\"from\":" + Quote(m_user.jid));
        return strRules;
    }
    // The player, one of its own for each suite.
    virtual size_t UserIndex() const { return CASH_TABLE_USER; }
    // The cash game of the suite's table, which is also the table's id.
    virtual int Game() const { return CASH_TABLE_GAME; }
    // The scenario the table engine plays for the player; its link opens the table.
    virtual std::string Script() const { return CashScript(); }
    virtual std::vector<std::string> Links() const { return {"ketrapoker://table?id=" + std::to_string(Game())}; }
    // Heads-up at 50/100 with a buy-in from 20 to 100 big blinds; the hand waits at its deal for the test.
    std::string CashScript() const
    {
        const std::string strGame = std::to_string(Game());
        return R"({"owner":)" + Quote(m_strOwner) + R"(,"script":{"hero":)" + Quote(m_user.jid) +
               R"(,"kind":"cash","instance":null,"seed":5,"join":{"cashGameId":)" + strGame + R"(,"buyIn":[)" +
               std::to_string(LEAST_BUY_IN) + "," + std::to_string(MOST_BUY_IN) + R"(]},"table":{"tableId":)" +
               strGame + R"(,"jid":"t)" + strGame + R"(@game.localhost/1","handJid":"h{hid}@game.localhost/)" +
               strGame + R"(","firstHid":)" + strGame +
               R"(001,"heroSeat":1,"actSec":60,"blinds":[50,100],"name":"Popups"},)"
               R"("players":[{"seat":0,"name":"Alva","stack":10000},{"seat":1,"hero":true,"stack":10000}],)"
               R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":600000},)"
               R"("hands":[{"dealer":0,"pre":["0:call","1:hero"],"flop":["1:hero","0:bet:200","1:hero"],)"
               R"("expectHero":["check","check","fold"],"pause":["deal"]}],)"
               R"("afterScript":"end"}})";
    }

    // Runs the client with the player's ticket of the kind given (the sandbox's "T", or "L" for a player in the
    // newer loyalty programme) and the table's link while fnDrive acts as the user; the run's exit code.
    int RunClient(const std::function<void(const SClient&)>& fnDrive, const char* pszTicketKind = "T")
    {
        const ktvclienttest::CAppRunScope appRun;
        std::vector<std::string> vecArguments = {"ketrapoker",
                                                 "ticket=" + std::string(pszTicketKind) + std::to_string(UserIndex() + 1)};
        for (const std::string& strLink : Links())
            vecArguments.push_back(strLink);
        standin::headless::SetArguments(vecArguments);
        standin::headless::SetMainBundleFolder(KTV_CLIENT_BUNDLE_DIR);
        CTalvekModuleFactories::RegisterBuiltModules();
        const fs::path previous = fs::current_path();
        fs::current_path(KTV_CLIENT_BUNDLE_DIR);
        std::mutex mutex;
        std::optional<SClient> published;
        bool bDone = false;
        // The lobby is looked for from the driver, once the window's thread has run a pass (the framework is up): on
        // that thread, its lock could wait for a lobby thread that itself waits for the window's thread to make a
        // table's window.
        std::atomic<bool> bPassed{false};
        standin::headless::SetPassHook([&bPassed] { bPassed = true; });
        const auto fnPublish = [&] {
            std::shared_ptr<CTalvekLobby> spLobby = ClientRun::FindLobby();
            if (spLobby && spLobby->GetModalStage())
                published = SClient{spLobby};
        };
        std::thread driver([&] {
            std::optional<SClient> client;
            ClientRun::WaitUntil([&] {
                std::lock_guard<std::mutex> lock(mutex);
                if (!published && !bDone && bPassed)
                    fnPublish();
                client = published;
                return client.has_value();
            }, 90s);
            try {
                if (client)
                    fnDrive(*client);
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
            }
            if (!client)
                ADD_FAILURE() << "the lobby never made its stages";
            client.reset();
            {
                std::lock_guard<std::mutex> lock(mutex);
                published.reset();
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

    // The table the link opened, once the engine offers the hero its first buy-in.
    std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> TableAtBuyIn(const SClient& client)
    {
        if (!ClientRun::WaitUntil(
                [&] { return client.spLobby->IsLoggedIn() && client.spLobby->IsReadyReported(); }, 90s))
            return nullptr;
        const ktvsandbox::SSandboxTableState state = m_control.TableState(m_strTable, "buyin", 60s);
        if (state.waiting != "buyin")
            return nullptr;
        std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable;
        ClientRun::WaitUntil(
            [&] { return (spTable = FindCashTable(Game())) && Pointer::NativeWindowOf(ModalStageOf(spTable)); });
        return spTable;
    }
    // The first buy-in at its least, once the popup shows it; true once the table has taken it and the popup is gone.
    bool BuyInAtTheLeast(libzarn::IStage* pModal)
    {
        if (!ClientRun::WaitUntil(
                [&] { return !Pointer::TextOf(pModal, "cashGameBuyInPopupTextMinBuyInValue").empty(); }) ||
            !ClientRun::WaitUntil([&] { return ClickOn(pModal, "cashGameBuyInPopupButtonBuyIn"); }, 10s))
            return false;
        return ClientRun::WaitUntil([&] { return !Shown(pModal, "cashGameBuyInPopup"); }, 30s) &&
               m_control.TableState(m_strTable, "pause:deal", 60s).waiting == "pause:deal";
    }
    // The player's buy-in requests to the table since the test began.
    std::vector<ktvsandbox::SSandboxRecord> BuyIns()
    {
        return m_control.GameRequests({{"from", m_user.jid}, {"action", "onestep"}, {"after", std::to_string(m_nAfter)}});
    }

    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    ktvsandbox::SSandboxUser m_user;
    std::string m_strOwner;
    std::string m_strTable;
    // The player's last request recorded before the test.
    long m_nAfter = 0;
    fs::path m_root;
};

TEST_F(TablePopups, TheFirstBuyInShowsThePopupWhoseMostIsSentOnceAndThePopupClosesOnTheAnswer)
{
    const int nResult = RunClient([&](const SClient& client) {
        const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable = TableAtBuyIn(client);
        ASSERT_NE(spTable, nullptr) << "the link opens the table and the engine offers the buy-in";
        libzarn::IStage* pModal = ModalStageOf(spTable);
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return Shown(pModal, "cashGameBuyInPopup") &&
                   !Pointer::TextOf(pModal, "cashGameBuyInPopupTextMaxBuyInValue").empty();
        })) << "the offer shows the buy-in popup with its limits";
        ASSERT_NO_FATAL_FAILURE(CheckReferenceFrame(pModal, "cashGameBuyInPopupContainer", "cash-buy-in-popup-first"));

        // The most: the slider and the amount go to the table's most, which is what the buy-in sends.
        const std::string strLeast = Pointer::TextOf(pModal, "cashGameBuyInPopupInputValue");
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ClickOn(pModal, "cashGameBuyInPopupMaxBuyInContainer"); }, 10s));
        std::string strShown;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            strShown = Pointer::TextOf(pModal, "cashGameBuyInPopupInputValue");
            return strShown != strLeast && !strShown.empty();
        })) << "the amount moves from " << strLeast;
        EXPECT_NE(strShown.find("100"), std::string::npos) << strShown;
        EXPECT_TRUE(BuyIns().empty()) << "nothing is sent before the button";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ClickOn(pModal, "cashGameBuyInPopupButtonBuyIn"); }, 10s));

        const auto vecBuyIns = m_control.GameRequests(
            {{"from", m_user.jid}, {"action", "onestep"}, {"after", std::to_string(m_nAfter)}}, 1, 30s);
        ASSERT_EQ(vecBuyIns.size(), 1u);
        EXPECT_NE(vecBuyIns[0].body.find("\"amount\":" + std::to_string(MOST_BUY_IN)), std::string::npos)
            << vecBuyIns[0].body;
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !Shown(pModal, "cashGameBuyInPopup"); }, 30s))
            << "the table's answer closes the popup";
        const ktvsandbox::SSandboxTableState state = m_control.TableState(m_strTable, "pause:deal", 60s);
        EXPECT_EQ(state.waiting, "pause:deal") << "the hero is dealt in with the stack bought: " << state.json;
        EXPECT_TRUE(state.errorKinds.empty()) << state.json;
        EXPECT_EQ(BuyIns().size(), 1u) << "one buy-in";
    });
    EXPECT_EQ(0, nResult);
}

class TableLowStackPopup : public TablePopups {
protected:
    size_t UserIndex() const override { return LOW_STACK_USER; }
    int Game() const override { return LOW_STACK_GAME; }
};

// The table's low-stack warning, which the server sends a seated player short of chips, offers the top-up in the
// popup; its close button closes it and nothing is sent.
TEST_F(TableLowStackPopup, TheLowStackWarningOffersTheTopUpWhichTheCloseButtonDeclines)
{
    const int nResult = RunClient([&](const SClient& client) {
        const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable = TableAtBuyIn(client);
        ASSERT_NE(spTable, nullptr) << "the link opens the table and the engine offers the buy-in";
        libzarn::IStage* pModal = ModalStageOf(spTable);
        ASSERT_TRUE(BuyInAtTheLeast(pModal)) << "the player sits with the least";

        const auto vecRequests = m_control.GameRequests({{"from", m_user.jid}, {"after", std::to_string(m_nAfter)}});
        ASSERT_FALSE(vecRequests.empty());
        const std::string strInstance = spTable->GetHeldView().params.m_strInstance.c_str();
        m_control.PushMessage(vecRequests.back().from, "t" + std::to_string(Game()) + "@game.localhost/1",
                              R"({"tags":["lowstack"],"payLoad":{"instance":)" + Quote(strInstance) + "}}");
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return Shown(pModal, "cashGameBuyInPopup") &&
                   Pointer::TextOf(pModal, "cashGameBuyInPopupButtonBuyIn") == "Rebuy";
        })) << "the warning opens the popup for a top-up";
        ASSERT_NO_FATAL_FAILURE(
            CheckReferenceFrame(pModal, "cashGameBuyInPopupContainer", "cash-buy-in-popup-low-stack"));

        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ClickOn(pModal, "cashGameBuyInPopupButtonClose"); }, 10s));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !Shown(pModal, "cashGameBuyInPopup"); }, 10s)) << "closed";
        EXPECT_TRUE(m_control
                        .GameRequests({{"from", m_user.jid}, {"action", "buyin"}, {"after", std::to_string(m_nAfter)}})
                        .empty())
            << "no top-up sent";
        EXPECT_EQ(BuyIns().size(), 1u) << "only the first buy-in";
        EXPECT_TRUE(FindCashTable(Game()) != nullptr) << "the table stays open";
    });
    EXPECT_EQ(0, nResult);
}

// The achievements service's answer for the player: level 3 of 5 at 450 points, halfway from 300 to 600, with the
// first two of its four step prizes won.
std::string LoyaltyRule(const std::string& strOwner, const std::string& strJid)
{
    return R"([{"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"action":"getnewloyalty","from":)" +
           ktvsandbox::CSandboxControl::Quote(strJid) +
           R"(,"answers":[{"json":{"tags":["getnewloyalty","ok"],"payLoad":{"loyaltyLevel":3,"points":450,)"
           R"("currentStep":2,"pointsToNextLevel":150,"rewards":{"loyaltyLevels":[{"levelUpPoints":100},)"
           R"({"levelUpPoints":300},{"levelUpPoints":600,"stepPrizes":[[1,[["Ticket"]]],[2,[["Spins"]]],)"
           R"([3,[["Cash"]]],[4,[["Bonus"]]]]},{"levelUpPoints":1000},{"levelUpPoints":2000}]}}}}]}])";
}

class TableLoyaltyPopup : public TablePopups {
protected:
    size_t UserIndex() const override { return LOYALTY_USER; }
    int Game() const override { return LOYALTY_GAME; }
};

TEST_F(TableLoyaltyPopup, TheMenusLoyaltyEntryOpensTheLoyaltyOverviewWhichItsButtonCloses)
{
    m_control.AddGameRules(LoyaltyRule(m_strOwner, m_user.jid));
    const int nResult = RunClient([&](const SClient& client) {
        const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable = TableAtBuyIn(client);
        ASSERT_NE(spTable, nullptr) << "the link opens the table and the engine offers the buy-in";
        libzarn::IStage* pModal = ModalStageOf(spTable);
        libzarn::IStage* pLayout = LayoutStageOf(spTable);
        ASSERT_TRUE(BuyInAtTheLeast(pModal)) << "the player sits with the least";
        // The overview is translucent over the felt's total pot: the table is first seen to show the dealt hand's
        // pot, so that the frame has the same scene behind it each run.
        libzarn::IStage* pGame = spTable->GetValidGameModuleMainStage();
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return Shown(pGame, "tableTotalPotTextLabel") && !Pointer::TextOf(pGame, "tableTotalPotTextLabel").empty();
        })) << "the table shows the dealt hand's pot";

        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ClickOn(pLayout, "tableMainMenuButton"); }, 10s));
        // The menu slides in: its entry is clicked once it has come to rest.
        std::optional<libzarn::TRect<int>> menuBefore;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            const auto menu = Pointer::OwnVisibleWindowRect(pModal, Pointer::ById("tableMainSlideMenuContainer"));
            const bool bAtRest = menu && menuBefore && menu->left == menuBefore->left && menu->left >= 0;
            menuBefore = menu;
            std::this_thread::sleep_for(100ms);
            return bAtRest;
        }, 30s)) << "the menu button opens the menu";
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return ClickOn(pModal, Pointer::TextFieldIn("tableMainSlideMenuContainer", "Loyalty")); }, 10s))
            << "the menu has its loyalty entry";
        const std::string strPopup = "loyalty2026BriefInfoPopup";
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return Shown(pLayout, strPopup) && !Pointer::TextOf(pLayout, strPopup + "TextCurrentPointsValue").empty();
        })) << "the entry opens the overview with the player's points: shown " << Shown(pLayout, strPopup)
             << ", made " << (spTable->GetLoyaltyBriefInfoPopup() != nullptr) << ", menu shown "
             << Shown(pModal, "tableMainSlideMenuContainer")
             << ", asked for the loyalty "
             << m_control.GameRequests({{"from", m_user.jid}, {"action", "getnewloyalty"}}).size() << " times";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !Shown(pModal, "tableMainSlideMenuContainer"); }, 10s))
            << "the menu closes behind it";
        ASSERT_NO_FATAL_FAILURE(CheckReferenceFrame(pLayout, strPopup, "table-loyalty-overview"));

        // Its loyalty button closes it on the way to the lobby's loyalty view.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ClickOn(pLayout, strPopup + "ButtonOpenLoyalty"); }, 10s));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !Shown(pLayout, strPopup); }, 10s)) << "its button closes it";
    }, "L");
    EXPECT_EQ(0, nResult);
}

// A heads-up sit-and-go of the table engine, whose table is opened as the tables' "another table of this game" opens
// one: by its game id alone, so that the table shows its buy-in popup before it joins the queue.
class TableSngPopup : public TablePopups {
protected:
    static constexpr int SNG = 7962;
    size_t UserIndex() const override { return SNG_TABLE_USER; }
    std::string Script() const override
    {
        const std::string strSng = std::to_string(SNG);
        return R"({"owner":)" + Quote(m_strOwner) + R"(,"script":{"hero":)" + Quote(m_user.jid) +
               R"(,"kind":"sng","instance":null,"seed":3,"join":{"sngId":)" + strSng +
               R"(,"queueFill":[2],"fillStepMs":0},"tournament":{"id":)" + strSng +
               R"(,"name":"Popup Turbo","buyIn":500,"seats":2,"startStack":1500,"levels":[[10,20,0,99]],)"
               R"("prizes":["9.50"]},"table":{"tableId":)" + strSng + R"(,"jid":"t)" + strSng +
               R"(@game.localhost/1","handJid":"h{hid}@game.localhost/)" + strSng + R"(","firstHid":)" + strSng +
               R"(001,"heroSeat":1,"actSec":60},"players":[{"seat":0,"name":"Alva"},{"seat":1,"hero":true}],)"
               R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":600000},)"
               R"("hands":[{"dealer":0,"pre":["0:call","1:hero"],"flop":["1:hero","0:bet:40","1:hero"],)"
               R"("expectHero":["check","check","fold"],"pause":["deal"]}],"afterScript":"end"}})";
    }
    std::vector<std::string> Links() const override { return {}; }
    // The sit-and-go's table, once its modal stage is there.
    static std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> FindSngTable()
    {
        return ClientRun::FindModuleOf<ktvpokerlib::CKtvPokerTableBase>([](ktvpokerlib::CKtvPokerTableBase& table) {
            const ktvpokerlib::CKtvPokerTableBase::SHeldView view = table.GetHeldView();
            return view.params.m_nSngId == SNG && Pointer::NativeWindowOf(view.pModalStage);
        });
    }
};

TEST_F(TableSngPopup, TheTableOpenedByItsGameShowsTheBuyInPopupWhosePlayJoinsTheQueueOnce)
{
    const int nResult = RunClient([&](const SClient& client) {
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return client.spLobby->IsLoggedIn() && client.spLobby->IsReadyReported(); }, 90s));
        CKtvVariant open;
        open.AddToMap("sngId", static_cast<int32_t>(SNG));
        libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
        ASSERT_NE(pBoss, nullptr);
        pBoss->BroadcastFrameworkMessage(ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_SNG_TABLE, open);
        std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return (spTable = FindSngTable()) != nullptr; }, 60s))
            << "the table opens";
        libzarn::IStage* pModal = ModalStageOf(spTable);
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return Shown(pModal, "sngBuyInPopup") && !Pointer::TextOf(pModal, "sngBuyInPopupBuyInValueText").empty();
        })) << "the table shows its buy-in popup with the queue's buy-in";
        const auto joins = [&] {
            return m_control.GameRequests(
                {{"from", m_user.jid}, {"action", "joinSNGQueues"}, {"after", std::to_string(m_nAfter)}});
        };
        EXPECT_TRUE(joins().empty()) << "the table waits for the player's Play";
        ASSERT_NO_FATAL_FAILURE(CheckReferenceFrame(pModal, "sngBuyInPopupMainMoveableArea", "sng-buy-in-popup-table"));

        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ClickOn(pModal, "sngBuyInPopupButtonPlay"); }, 10s));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !Shown(pModal, "sngBuyInPopup"); }, 10s))
            << "Play closes the popup";
        const ktvsandbox::SSandboxTableState state = m_control.TableState(m_strTable, "pause:deal", 60s);
        EXPECT_EQ(state.waiting, "pause:deal") << "the queue fills and the hand is dealt: " << state.json;
        const auto vecJoins = joins();
        ASSERT_EQ(vecJoins.size(), 1u) << "one join";
        EXPECT_NE(vecJoins[0].body.find(std::to_string(SNG)), std::string::npos) << vecJoins[0].body;
        EXPECT_NE(vecJoins[0].body.find("\"real\""), std::string::npos) << "paid with cash: " << vecJoins[0].body;
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace tablepopupstest
