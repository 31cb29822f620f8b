// The lobby's notifications in the client run in this process, headless, against the sandbox, driven by the mouse:
// the notifications button of the bottom bar opens the notifications list with the player's notification, whose
// header closes it again, and a flash notification the server pushes slides in as the lobby's toast with its
// texts, whose close button closes it; the server's reality check shows its popup with the session's figures, whose
// continue button closes it. Each is checked against a reference frame of its panel (frames/, within 2 per channel;
// KTV_UPDATE_REFERENCE_FRAMES=1 rewrites them).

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

#include "client/app/CTalvekApp.h"
#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/log/CClientLog.h"
#include "client/platform/CTerminationSignals.h"
#include "client/startup/CTalvekModuleFactories.h"
#include "client/tests/support/CAppRunScope.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "client/tests/lobby/dashboard/platform/support/DashboardClientProbes.h"
#include "client/tests/support/platform/StageObjectReads.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/IStage.h"
#include "pokerlib/tests/support/CReferenceFrame.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopup.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopupListDataProvider.h"
#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;
using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;
namespace ids = talveklobby;

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using Rect = libzarn::TRect<int>;

constexpr int FRAME_TOLERANCE = 2;

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where the object of that id is on its stage, taken under the stage's lock; empty when it is not there.
Rect BoundsOn(libzarn::IStage* pStage, const std::string& strId)
{
    return ClientRun::BoundsOf(pStage, ClientRun::ById(strId));
}

// A left click at the middle of the object, as the mouse gives it; false when it is not on the stage.
bool ClickOnObject(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, const std::string& strId)
{
    return Pointer::ClickMiddle(pNative, BoundsOn(pStage, strId));
}

// The object's bounds once they stay the same over three fresh frames (its slide has ended).
Rect SettledBoundsOn(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, const std::string& strId)
{
    return ClientRun::SettledBounds(pNative, pStage, ClientRun::ById(strId));
}

// The rectangle of a fresh frame against the reference frame of that name: empty when it matches.
std::string CheckFrameOf(libzarn::ZarneloWindow* pNative, const Rect& rect, const std::string& strName)
{
    const auto frame = ClientRun::FreshFrame(pNative);
    if (!frame)
        return "no frame was presented";
    if (ClientRun::IsEmpty(rect) || rect.left < 0 || rect.top < 0 || rect.right > frame->width ||
        rect.bottom > frame->height)
        return "the panel is not inside the window";
    const int nWidth = rect.right - rect.left;
    const int nHeight = rect.bottom - rect.top;
    std::vector<uint8_t> vecRgba;
    vecRgba.reserve(static_cast<size_t>(nWidth) * nHeight * 4);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const auto bgra = frame->Pixel(x, y);
            vecRgba.insert(vecRgba.end(), {bgra[2], bgra[1], bgra[0], 255});
        }
    }
    return ktvpokertest::CReferenceFrame::Check(strName, nWidth, nHeight, vecRgba,
                                                KTV_SOURCE_DIR "/client/tests/lobby/platform/frames",
                                                KTV_CLIENT_TESTS_FRAMES_OUT_DIR, FRAME_TOLERANCE);
}

struct SLobbyClient {
    std::shared_ptr<CTalvekLobby> spLobby;
    libzarn::ZarneloWindow* pNative = nullptr;
    libzarn::IStage* pMainStage = nullptr;
    libzarn::IStage* pModalStage = nullptr;
};

class LobbyNotificationsSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(m_state.users.size(), USER_INDEX) << "the sandbox fixture starts twenty players";
        m_user = m_state.users[USER_INDEX];
        m_root = fs::temp_directory_path() / ("ktv-lobby-notifications-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        const fs::path profile = m_root / "operator.json";
        std::ofstream(profile) << "{\"name\":\"test\",\"configServiceBase\":"
                               << ktvsandbox::CSandboxControl::Quote(m_state.httpsBase) << ",\"reachabilityUrl\":"
                               << ktvsandbox::CSandboxControl::Quote(m_state.httpsBase + "/ping")
                               << ",\"caFile\":" << ktvsandbox::CSandboxControl::Quote(m_state.caFile)
                               << ",\"monitorPassword\":" << ktvsandbox::CSandboxControl::Quote(m_state.monitorPassword)
                               << "}";
        chmod(profile.c_str(), 0600);
        setenv("KTV_OPERATOR_FILE", profile.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("STANDIN_BACKEND", "headless", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        m_strOwner = "lobby-notifications-" + std::to_string(getpid());
        for (const char* pszProfile : {"lobby-default", "client-default"})
            InstallRules(pszProfile);
        // The player's list holds one notification: subject 47 and body 48 with its placeholder.
        m_control.Call("POST", "/_sandbox/game/rules",
                       "{\"rules\":[{\"owner\":" + ktvsandbox::CSandboxControl::Quote(m_strOwner) +
                           ",\"from\":" + ktvsandbox::CSandboxControl::Quote(m_user.jid) +
                           R"(,"action":"getnotis","answers":[{"json":{"tags":["getnotis","ok"],"payLoad":{"notis":[)"
                           R"(["bonus",1,[47,48,0],0,{"ph":["Sunday Major"]},1709629620]]}}}]}]})");
    }
    void InstallRules(const std::string& strProfile)
    {
        std::string strRules = FileText(fs::path(KTV_SOURCE_DIR) / ("sandbox/profiles/" + strProfile + ".json"));
        ASSERT_FALSE(strRules.empty()) << strProfile;
        const std::string strOwner = "\"" + strProfile + "\"";
        for (size_t at = strRules.find(strOwner); at != std::string::npos; at = strRules.find(strOwner, at))
            strRules.replace(at, strOwner.size(), "\"" + m_strOwner + "\",\"from\":\"" + m_user.jid + "\"");
        m_control.Call("POST", "/_sandbox/game/rules", strRules);
    }
    void TearDown() override
    {
        m_control.RemoveGameRules(m_strOwner);
        unsetenv("KTV_OPERATOR_FILE");
        fs::remove_all(m_root);
    }

    // Runs the client logged in with the player's ticket while fnDrive acts as the user.
    int RunClient(const std::function<void(const SLobbyClient&)>& fnDrive)
    {
        const ktvclienttest::CAppRunScope appRun;
        standin::headless::SetArguments({"ketrapoker", "ticket=T" + std::to_string(USER_INDEX + 1)});
        standin::headless::SetMainBundleFolder(KTV_CLIENT_BUNDLE_DIR);
        CTalvekModuleFactories::RegisterBuiltModules();
        const fs::path previous = fs::current_path();
        fs::current_path(KTV_CLIENT_BUNDLE_DIR);
        std::mutex mutex;
        std::optional<SLobbyClient> published;
        bool bDone = false;
        // The lobby is looked for from the driver, once the window's thread has run a pass (the framework is up): on
        // that thread, its lock could wait for a lobby thread that itself waits for the window's thread to make a
        // table's window.
        std::atomic<bool> bPassed{false};
        standin::headless::SetPassHook([&bPassed] { bPassed = true; });
        const auto fnPublish = [&] {
            std::shared_ptr<CTalvekLobby> spLobby = ClientRun::FindLobby();
            libzarn::ZarneloWindow* pNative = ClientRun::NativeRootWindow();
            if (!spLobby || !spLobby->GetModalStage() || !pNative)
                return;
            published =
                SLobbyClient{spLobby, pNative, spLobby->GetValidGameModuleMainStage(), spLobby->GetModalStage()};
        };
        std::thread driver([&] {
            std::optional<SLobbyClient> client;
            ClientRun::WaitUntil([&] {
                std::lock_guard<std::mutex> lock(mutex);
                if (!published && !bDone && bPassed)
                    fnPublish();
                client = published;
                return client.has_value();
            }, 90s);
            if (client)
                fnDrive(*client);
            else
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

    // Player 15: no other test logs in with it (client/tests/support/README.md).
    static constexpr size_t USER_INDEX = 14;
    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    ktvsandbox::SSandboxUser m_user;
    fs::path m_root;
    std::string m_strOwner;
};

// The flash notification the server pushes for the lobby: subject 47 and body 48 with one placeholder.
std::string FlashNotification()
{
    return R"({"tags":["notify","system"],"payLoad":{"popup":{"type":"flash","scope":["lobby"]},"msg":[47,48],)"
           R"("props":{"ph":["Sunday Major"]}}})";
}

TEST_F(LobbyNotificationsSandbox, TheListOpensFromItsButtonAndAPushedFlashNotificationShowsItsToast)
{
    const int nResult = RunClient([&](const SLobbyClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spLobby->IsLoggedIn() && spLobby->IsReadyReported(); }));

        // The button in the bottom bar, shown once logged in, opens the list; a press on its header closes it.
        const auto spButton = spLobby->GetView(ids::NOTIFICATIONS_BUTTON);
        ASSERT_NE(spButton, nullptr) << "the lobby makes its notifications button";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spButton->GetVisible(); })) << "shown from the login";
        SettledBoundsOn(client.pNative, client.pMainStage, ids::NOTIFICATIONS_BUTTON);
        ASSERT_TRUE(ClickOnObject(client.pNative, client.pMainStage, ids::NOTIFICATIONS_BUTTON));
        std::shared_ptr<ktvpokerlib::CKtvPokerNotificationsListPopup> spList;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            spList = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerNotificationsListPopup>(
                spLobby->GetView(ids::NOTIFICATIONS_LIST_POPUP));
            return spList && spList->GetVisible();
        })) << "the button's click opens the list";
        // The list below the header, through which the top bar's clock shows (it moves on every minute), and left of
        // the rows' date column (324 in), which follows the player's zone. The stored notification's row comes with
        // the server's answer, which may follow the opening.
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            const Rect rows = BoundsOn(client.pModalStage, "lobbyNotificationsListPopupListView");
            const auto spRows = spList->GetDataProvider();
            return !ClientRun::IsEmpty(rows) && spList->GetVisible() && spRows && spRows->GetCount() > 0;
        })) << "the list shows the stored notification";
        Rect list = SettledBoundsOn(client.pNative, client.pModalStage, ids::NOTIFICATIONS_LIST_POPUP);
        list.top = std::max(list.top, BoundsOn(client.pModalStage, "lobbyNotificationsListPopupListView").top);
        list.right = list.left + 324;
        EXPECT_EQ(CheckFrameOf(client.pNative, list, "lobby-notifications-list-open"), "");
        ASSERT_TRUE(ClickOnObject(client.pNative, client.pModalStage, "lobbyNotificationsListPopupHeaderContainer"));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !spList->GetVisible(); })) << "its header closes it";

        // The server's flash notification for the lobby slides in at the top; its close button closes it.
        m_control.PushMessage(m_user.jid, "notify", FlashNotification());
        std::shared_ptr<ktvpokerlib::CKtvPokerSystemNotificationsPopup> spToast;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            spToast = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerSystemNotificationsPopup>(
                spLobby->GetView(ids::SYSTEM_NOTIFICATIONS_POPUP));
            // The client numbers flash notifications itself.
            return spToast && spToast->GetCurrentNotificationId() > 0 && spToast->GetVisible() && !spToast->IsSliding();
        })) << "the pushed notification shows its toast";
        const Rect toast = SettledBoundsOn(client.pNative, client.pModalStage, ids::SYSTEM_NOTIFICATIONS_POPUP);
        EXPECT_EQ(CheckFrameOf(client.pNative, toast, "lobby-flash-notification-toast"), "");
        ASSERT_TRUE(ClickOnObject(client.pNative, client.pModalStage, "genericServerNotificationsPopupButtonClose"));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !spToast->GetVisible() && spToast->GetQueuedCount() == 0; }))
            << "its close button closes it";
    });
    EXPECT_EQ(0, nResult);
}

// The reality check the server pushes: an hour and a half played, what was won and lost, and the session limits.
std::string RealityCheckTrigger()
{
    return R"({"tags":["notify","rctrigger"],"payLoad":{"sessionlength":5400,"win":12500,"eurwin":12500,)"
           R"("loss":4000,"eurloss":4000,"currency":"EUR","limits":{"session":{"daily":{"limit":4,)"
           R"("remaining":1800},"weekly":{"limit":20,"remaining":36000}}}}})";
}

TEST_F(LobbyNotificationsSandbox, TheServersRealityCheckShowsItsPopupWhoseContinueButtonClosesIt)
{
    const int nResult = RunClient([&](const SLobbyClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spLobby->IsLoggedIn() && spLobby->IsReadyReported(); }));
        const auto spPopup = spLobby->GetView(ids::REALITY_CHECK_POPUP);
        ASSERT_NE(spPopup, nullptr) << "the lobby makes the reality check popup";
        EXPECT_FALSE(spPopup->GetVisible());

        m_control.PushMessage(m_user.jid, "notify", RealityCheckTrigger());
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spPopup->GetVisible(); }))
            << "the server's check shows the popup";
        using ktvclienttest::TextOn;
        EXPECT_EQ(TextOn(client.pModalStage, "realityCheckPopupTextDuration"), "You have been playing for 90 minutes.");
        EXPECT_EQ(TextOn(client.pModalStage, "realityCheckPopupTextWinAmount"), "Won: $125  Lost: $40");
        // The panel's title, the time played and the figures, above the limits' rings and the time left.
        const Rect whole = SettledBoundsOn(client.pNative, client.pModalStage, ids::REALITY_CHECK_POPUP);
        ASSERT_FALSE(ClientRun::IsEmpty(whole));
        const int nLeft = (whole.left + whole.right) / 2 - 260;
        const int nTop = (whole.top + whole.bottom) / 2 - 210;
        EXPECT_EQ(CheckFrameOf(client.pNative, {nLeft, nTop, nLeft + 520, nTop + 148}, "lobby-reality-check"), "");
        ASSERT_TRUE(ClickOnObject(client.pNative, client.pModalStage, "realityCheckPopupButtonOk"));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !spPopup->GetVisible(); })) << "its continue button closes it";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

namespace {

// The lobby's auxiliary tab control: once logged in its home button shows at the bottom left with its words, the
// reopen and open-new buttons stay hidden (a lobby opens no table from there), and the home button's click brings up
// the dashboard, the lobby's home.
TEST_F(LobbyNotificationsSandbox, TheAuxiliaryTabControlsHomeButtonShowsAndItsClickOpensTheDashboard)
{
    const int nResult = RunClient([&](const SLobbyClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spLobby->IsLoggedIn() && spLobby->IsReadyReported(); }));
        const auto spControl = spLobby->GetView(ids::AUX_TAB_CONTROL);
        ASSERT_NE(spControl, nullptr) << "the lobby makes the control";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spControl->GetVisible(); })) << "it shows once logged in";
        using ktvclienttest::dashboardprobes::ShownOnStage;
        EXPECT_TRUE(ShownOnStage(client.pModalStage, "pokerAppAuxTabControlItem0"));
        EXPECT_FALSE(ShownOnStage(client.pModalStage, "pokerAppAuxTabControlItem1"));
        EXPECT_FALSE(ShownOnStage(client.pModalStage, "pokerAppAuxTabControlItem2"));
        const Rect home = SettledBoundsOn(client.pNative, client.pModalStage, "pokerAppAuxTabControlItem0");
        ASSERT_FALSE(ClientRun::IsEmpty(home));
        EXPECT_EQ(CheckFrameOf(client.pNative, home, "lobby-aux-tab-control-home"), "");

        EXPECT_FALSE(ShownOnStage(client.pMainStage, "lobbyDashboardView")) << "no dashboard before the click";
        ASSERT_TRUE(ClickOnObject(client.pNative, client.pModalStage, "pokerAppAuxTabControlItem0"));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(client.pMainStage, "lobbyDashboardView"); }))
            << "the home button opens the dashboard";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace
