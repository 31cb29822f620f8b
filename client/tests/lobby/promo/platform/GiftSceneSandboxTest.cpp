// The new-ticket gift scene in the client run in this process, headless, against the sandbox: the player logged in
// with a ticket opens the balance popup, whose request brings the sandbox's cash-game tickets into the tickets
// table (the popup counts the one ticket); the gift notice for that ticket then shows the scene on the lobby's
// modal stage with the ticket's name, flops and the count of new tickets from the table and the notice.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <standin/headless.h>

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

#include "client/app/CTalvekApp.h"
#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/log/CClientLog.h"
#include "client/platform/CTerminationSignals.h"
#include "client/startup/CTalvekModuleFactories.h"
#include "client/tests/support/CAppRunScope.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "framework/app/CBoss.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyNewTicketGiftScene.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalancePopup.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalanceWidget.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

using namespace std::chrono_literals;

// This file's helpers and tests in a namespace of their own: other sandbox tests have helpers of the same names.
namespace giftscenesandboxtest {

namespace {

namespace fs = std::filesystem;
using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;
using Scene = ktvpokerlib::CKtvPokerLobbyNewTicketGiftScene;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of a text field of the stage, or a marker when there is none.
std::string TextOn(libzarn::IStage* pStage, const std::string& strId)
{
    if (!pStage)
        return "<no stage>";
    pStage->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(strId);
    auto* pField = spObject ? static_cast<libzarn::ITextField*>(
                                  spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                            : nullptr;
    std::string strText = pField ? std::string(pField->GetText()) : "<no text field>";
    pStage->Unlock();
    return strText;
}

bool VisibleOn(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(strId);
    const bool bVisible = spObject && spObject->GetVisible();
    pStage->Unlock();
    return bVisible;
}

// A left click in the middle of an object, as the mouse gives it (the stages fill the window one to one).
bool ClickOn(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, const char* pszId)
{
    return pStage && pNative && Pointer::ClickMiddle(pNative, ClientRun::BoundsOf(pStage, ClientRun::ById(pszId)));
}

// What the test reaches of the running client, taken on the main thread once the lobby has its stages.
struct SClient {
    std::shared_ptr<CTalvekLobby> spLobby;
    libzarn::ZarneloWindow* pNative = nullptr;
    libzarn::IStage* pMainStage = nullptr;
    libzarn::IStage* pModalStage = nullptr;
};

class GiftSceneSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A player no other test logs in with at the same time (the eighth): a second login of the same player
        // ends the first one's session.
        ASSERT_GT(m_state.users.size(), 7u) << "the sandbox fixture starts eight players";
        m_user = m_state.users[7];
        m_root = fs::temp_directory_path() / ("ktv-gift-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        const fs::path profile = m_root / "operator.json";
        std::ofstream(profile) << "{\"name\":\"test\",\"configServiceBase\":"
                               << ktvsandbox::CSandboxControl::Quote(m_state.httpsBase)
                               << ",\"reachabilityUrl\":" << ktvsandbox::CSandboxControl::Quote(m_state.httpsBase + "/ping")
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
        // The game service's default answers (the cash-game tickets among them) for this player, under this
        // test's owner.
        std::string strRules = ReadFile(fs::path(KTV_SOURCE_DIR) / "sandbox/profiles/client-default.json");
        ASSERT_FALSE(strRules.empty());
        m_strOwner = "gift-" + std::to_string(getpid());
        for (size_t at = strRules.find("\"client-default\""); at != std::string::npos;
             at = strRules.find("\"client-default\"", at))
            strRules.replace(at, 16, "\"" + m_strOwner + "\",\"from\":\"" + m_user.jid + "\"");
        m_control.Call("POST", "/_sandbox/game/rules", strRules);
    }
    void TearDown() override
    {
        m_control.RemoveGameRules(m_strOwner);
        unsetenv("KTV_OPERATOR_FILE");
        fs::remove_all(m_root);
    }

    // Runs the client with the player's ticket while fnDrive acts as the user; the run's exit code.
    int RunClient(const std::function<void(const SClient&)>& fnDrive)
    {
        const ktvclienttest::CAppRunScope appRun;
        standin::headless::SetArguments({"ketrapoker", "ticket=T8"});
        standin::headless::SetMainBundleFolder(KTV_CLIENT_BUNDLE_DIR);
        CTalvekModuleFactories::RegisterBuiltModules();
        const fs::path previous = fs::current_path();
        fs::current_path(KTV_CLIENT_BUNDLE_DIR);
        std::mutex mutex;
        std::optional<SClient> published;
        bool bDone = false;
        standin::headless::SetPassHook([&] {
            std::lock_guard<std::mutex> lock(mutex);
            if (published || bDone)
                return;
            std::shared_ptr<CTalvekLobby> spLobby = ClientRun::FindLobby();
            libzarn::ZarneloWindow* pNative = ClientRun::NativeRootWindow();
            if (!spLobby || !spLobby->GetModalStage() || !pNative)
                return;
            published = SClient{spLobby, pNative, spLobby->GetValidGameModuleMainStage(), spLobby->GetModalStage()};
        });
        std::thread driver([&] {
            std::optional<SClient> client;
            ClientRun::WaitUntil([&] {
                std::lock_guard<std::mutex> lock(mutex);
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

    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    ktvsandbox::SSandboxUser m_user;
    fs::path m_root;
    std::string m_strOwner;
};

TEST_F(GiftSceneSandbox, TheNoticeForATicketOfTheSandboxShowsThatTicket)
{
    const int nResult = RunClient([&](const SClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spLobby->IsLoggedIn() && client.pMainStage->GetVisible(); }));
        EXPECT_EQ(spLobby->GetView(talveklobby::GIFT_SCENE), nullptr) << "made on the first notice only";

        // The balance popup asks for the tickets; its label counts the sandbox's one cash-game ticket once the
        // answer filled the table.
        auto spWidget = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerLobbyBalanceWidget>(
            spLobby->GetView(talveklobby::BALANCE_WIDGET));
        ASSERT_NE(spWidget, nullptr);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spWidget->GetVisible(); }));
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return ClickOn(client.pNative, client.pMainStage, talveklobby::BALANCE_WIDGET); }));
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return TextOn(client.pModalStage, "lobbyBalanceWidgetPopupCashTicketsBalanceLabel") == "Cash-game tickets (1)";
        })) << TextOn(client.pModalStage, "lobbyBalanceWidgetPopupCashTicketsBalanceLabel");
        ASSERT_TRUE(ClickOn(client.pNative, client.pMainStage, talveklobby::BALANCE_WIDGET));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !spWidget->IsPopupOpen(); })) << "the popup slid out";

        // The award notice for that ticket, broadcast as an award service would send it.
        CKtvVariant payload{CKtvVariant::VariantMap()};
        payload.AddToMap("ticketId", 7);
        payload.AddToMap("newTicketsCount", 2);
        ASSERT_TRUE(libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(talveklobby::ZRM_KTVPOKERLIB_GIFT_SCENE_SHOW,
                                                                             payload));
        std::shared_ptr<Scene> spScene;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            spScene = std::dynamic_pointer_cast<Scene>(spLobby->GetView(talveklobby::GIFT_SCENE));
            return spScene && spScene->GetVisible();
        })) << "the notice shows the scene";
        EXPECT_EQ(spScene->GetTicketId(), 7u);
        const std::string strScene = talveklobby::GIFT_SCENE;
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return VisibleOn(client.pModalStage, strScene); }));
        EXPECT_EQ(TextOn(client.pModalStage, strScene + "TextTicketName"), "Cash ticket") << "the sandbox's ticket";
        EXPECT_EQ(TextOn(client.pModalStage, strScene + "TextTicketFlopsLeftValue"), "10 flops left");
        EXPECT_EQ(TextOn(client.pModalStage, strScene + "TextTicketsCount"), "2");
        EXPECT_TRUE(VisibleOn(client.pModalStage, strScene + "ContainerTicketsCounter"));
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace giftscenesandboxtest
