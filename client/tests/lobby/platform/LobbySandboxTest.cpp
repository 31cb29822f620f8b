// The client run in this process, headless, against the sandbox, as a player starts it with a login ticket: the
// start-up hands over to the lobby once the ticket logged in (the lobby's stage shown, no login view, "Lobby shown"
// once; the bundle's static banner drawn at the foot of the content area); the version text clicked with the mouse shows the about popup with the version (read back as pixels and as
// text), its close button hides it, a second click shows the same popup again, its licence link opens the
// configuration's https address, and a click on the shaded area (not on its body) closes it. A ticket the token
// service refuses, answered late, shows the refusal in the lobby's box, and its OK button brings the login
// placeholder, with the start-up handing over once. The balance widget clicked opens the balance popup under it
// with the sandbox's balance, money in play and tickets; a first login registers an alias typed into the
// first-login view, refused at first with suggestions, one of which is touched and logs the player in. The identity badge, once the
// profile is in, opens the identity creation view on the current identity from its popup's edit button; a press
// outside the badge's popup or the balance popup closes it, a press inside the balance popup leaves it open.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <standin/headless.h>

#include <algorithm>
#include <array>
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
#include "client/popups/CTalvekAppAboutPopup.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "client/startup/CTalvekModuleFactories.h"
#include "client/tests/support/CAppRunScope.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/tools/CKtvFormatAmount.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalancePopup.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalanceWidget.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyFirstLoginView.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityQuickSelector.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "framework/tests/support/CFrameRequest.h"

using namespace std::chrono_literals;

// This file's helpers and tests in a namespace of their own: other sandbox tests have helpers of the same names.
namespace lobbysandboxtest {

namespace {

namespace fs = std::filesystem;
using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t Occurrences(const std::string& strText, const std::string& strPart)
{
    size_t n = 0;
    for (size_t at = strText.find(strPart); at != std::string::npos; at = strText.find(strPart, at + 1))
        ++n;
    return n;
}

// The text of a text field of the stage, or a marker when there is none.
std::string TextOn(libzarn::IStage* pStage, const char* pszId)
{
    if (!pStage)
        return "<no stage>";
    pStage->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(pszId);
    auto* pField = spObject ? static_cast<libzarn::ITextField*>(
                                  spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                            : nullptr;
    std::string strText = pField ? std::string(pField->GetText()) : "<no text field>";
    pStage->Unlock();
    return strText;
}

// A left click in the middle of an object (the stages fill the window one to one).
bool ClickOn(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, const char* pszId)
{
    return pStage && pNative && Pointer::ClickMiddle(pNative, ClientRun::BoundsOf(pStage, ClientRun::ById(pszId)));
}

// What the test reaches of the running client: taken on the main thread once the lobby has its stages,
// and handed to the test's thread under the lock.
struct SClient {
    std::shared_ptr<CTalvekLobby> spLobby;
    libzarn::ZarneloWindow* pNative = nullptr;
    libzarn::IStage* pMainStage = nullptr;
    libzarn::IStage* pModalStage = nullptr;
    std::string strVersion;
};

// The colour at a point of a frame the root window presented after this call and begun after it: three presents
// later, as the shown frame may lag the layer's presents and one frame may be in flight at the call.
std::optional<std::array<int, 3>> FreshPixel(libzarn::ZarneloWindow* pNative, int x, int y)
{
    if (!pNative)
        return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        const auto last = standin::headless::LastPresentedFrame(pNative);
        // An unchanged window presents nothing: each wait asks for the frame it waits for.
        ktvtest::CFrameRequest::Ask(pNative);
        if (!standin::headless::WaitForPresent(pNative, last ? last->serial : 0, 5000))
            return std::nullopt;
    }
    const auto frame = standin::headless::LastPresentedFrame(pNative);
    if (!frame)
        return std::nullopt;
    const auto bgra = frame->Pixel(x, y);
    return std::array<int, 3>{bgra[2], bgra[1], bgra[0]};
}

// Fresh frames until one shows what is wanted at (x, y): the pixel of the last frame read, which is the wanted one
// unless none came within the time. A change is drawn by a frame that starts after it, which a count of frames
// presented since cannot promise.
std::optional<std::array<int, 3>> PixelOnceShown(libzarn::ZarneloWindow* pNative, int x, int y,
                                                 const std::function<bool(const std::array<int, 3>&)>& fnWanted)
{
    std::optional<std::array<int, 3>> last;
    ClientRun::WaitUntil([&] {
        last = FreshPixel(pNative, x, y);
        return !last || fnWanted(*last);
    }, 30s);
    return last;
}

std::string Euro(int64_t nAmount)
{
    const auto spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    return spFormatter ? std::string(spFormatter->FormatEuro(nAmount, libzarn::FORMAT_AMOUNT_AUTO).c_str()) : "";
}

// True when a fresh frame shows, inside the object's bounds, a pixel far from the colour at its top-left corner:
// something (the text of a text field) is drawn there.
bool InkIn(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, const char* pszId)
{
    libzarn::TRect<int> rect;
    pStage->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(pszId);
    if (spObject)
        spObject->GetBounds(pStage, rect);
    pStage->Unlock();
    if (!spObject || rect.right <= rect.left || rect.bottom <= rect.top || !FreshPixel(pNative, rect.left, rect.top))
        return false;
    const auto frame = standin::headless::LastPresentedFrame(pNative);
    if (!frame)
        return false;
    const auto corner = frame->Pixel(rect.left, rect.top);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const auto pixel = frame->Pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(static_cast<int>(pixel[c]) - static_cast<int>(corner[c])) > 80)
                    return true;
            }
        }
    }
    return false;
}

class LobbySandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(m_state.users.size(), UserIndex());
        m_user = m_state.users[UserIndex()];
        m_root = fs::temp_directory_path() / ("ktv-lobby-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        WriteOperator(m_state.httpsBase);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("STANDIN_BACKEND", "headless", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);

        // The game service's default answers for this player's connections, under this test's owner.
        std::string strRules = ReadFile(fs::path(KTV_SOURCE_DIR) / "sandbox/profiles/client-default.json");
        ASSERT_FALSE(strRules.empty());
        m_strOwner = "lobby-" + std::to_string(getpid());
        for (size_t at = strRules.find("\"client-default\""); at != std::string::npos;
             at = strRules.find("\"client-default\"", at))
            strRules.replace(at, 16, "\"" + m_strOwner + "\",\"from\":\"" + m_user.jid + "\"");
        m_control.Call("POST", "/_sandbox/game/rules", strRules);
    }
    // An operator profile whose configuration comes from this base.
    void WriteOperator(const std::string& strBase)
    {
        const fs::path profile = m_root / "operator.json";
        std::ofstream(profile) << "{\"name\":\"test\",\"configServiceBase\":" << ktvsandbox::CSandboxControl::Quote(strBase)
                               << ",\"reachabilityUrl\":" << ktvsandbox::CSandboxControl::Quote(strBase + "/ping")
                               << ",\"caFile\":" << ktvsandbox::CSandboxControl::Quote(m_state.caFile)
                               << ",\"monitorPassword\":" << ktvsandbox::CSandboxControl::Quote(m_state.monitorPassword) << "}";
        chmod(profile.c_str(), 0600);
        setenv("KTV_OPERATOR_FILE", profile.c_str(), 1);
    }
    void TearDown() override
    {
        m_control.RemoveGameRules(m_strOwner);
        unsetenv("KTV_OPERATOR_FILE");
        fs::remove_all(m_root);
    }

    // The sandbox player of the test; tests that log in at the same time need players of their own.
    virtual size_t UserIndex() const { return 2; }
    // Runs the client with the ticket of the player while fnDrive acts as the user; the run's exit code.
    int RunClient(const std::string& strTicket, const std::function<void(const SClient&)>& fnDrive)
    {
        const ktvclienttest::CAppRunScope appRun;
        standin::headless::SetArguments({"ketrapoker", "ticket=" + strTicket});
        standin::headless::SetMainBundleFolder(KTV_CLIENT_BUNDLE_DIR);
        CTalvekModuleFactories::RegisterBuiltModules();
        // The bundle's files are found from the working folder, as the program enters it.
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
            libzarn::ZarneloWindow* pNative = ClientRun::NativeRootWindow();
            if (!spLobby || !spLobby->GetModalStage() || !pNative)
                return;
            SClient client{spLobby, pNative, spLobby->GetValidGameModuleMainStage(), spLobby->GetModalStage(), {}};
            TKtvString<char> strVersion;
            libzarn::CApp::GetInstance()->GetAppVersion(strVersion);
            client.strVersion = strVersion;
            published = std::move(client);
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
            if (client)
                fnDrive(*client);
            else
                ADD_FAILURE() << "the lobby never made its stages";
            // The lobby goes with the client, not with this thread.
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
    std::string Log() const { return ReadFile(m_root / "data" / "ketrapoker" / "Poker_log.txt"); }

    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    ktvsandbox::SSandboxUser m_user;
    fs::path m_root;
    std::string m_strOwner;
};

// The about popup as the lobby holds it (made on the first request only).
std::shared_ptr<CTalvekAppAboutPopup> AboutPopupOf(const CTalvekLobby& lobby)
{
    return std::dynamic_pointer_cast<CTalvekAppAboutPopup>(lobby.GetView(talveklobby::APP_ABOUT_POPUP));
}

// A left click in the middle of the message box's button of that index.
bool ClickBoxButton(libzarn::ZarneloWindow* pNative, libzarn::IStage* pModal, int nButton)
{
    const ClientRun::FnFind fnButton =
        Pointer::ChildOf(Pointer::ChildOf(Pointer::ChildOf(ClientRun::ById("appFullScreenMsgBox"), 1), 2), nButton);
    return pModal && pNative && Pointer::ClickMiddle(pNative, ClientRun::BoundsOf(pModal, fnButton));
}

TEST_F(LobbySandbox, LogsInWithTheTicketAndShowsTheAboutPopupFromTheVersionText)
{
    const int nResult = RunClient("T3", [&](const SClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spLobby->IsLoggedIn() && spLobby->IsReadyReported(); }));
        EXPECT_EQ(spLobby->GetLoginView(), nullptr) << "a ticket login has no login view";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.pMainStage->GetVisible(); }))
            << "the lobby's stage is shown";
        EXPECT_NE(TextOn(client.pMainStage, talveklobby::TOPBAR_VERSION_TEXT).find(client.strVersion),
                  std::string::npos);

        // The logo in the top bar, drawn although the start-up showed the same picture under its own id.
        const auto logo = PixelOnceShown(client.pNative, 48, 36,
                                         [](const auto& rgb) { return std::max({rgb[0], rgb[1], rgb[2]}) > 100; });
        const auto bar = FreshPixel(client.pNative, 80, 36);
        ASSERT_TRUE(logo.has_value() && bar.has_value());
        EXPECT_GT(std::max({(*logo)[0], (*logo)[1], (*logo)[2]}), 100) << "the logo's middle is drawn";
        EXPECT_LT(std::max({(*bar)[0], (*bar)[1], (*bar)[2]}), 60) << "the bar beside it is dark";

        // The client's banners service lists the bundle's static banner: the carousel shows its picture, the felt
        // on its left and the red chips right of its middle.
        libzarn::TRect<int> banner;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            client.pMainStage->Lock();
            std::shared_ptr<libzarn::IDisplayObject> spBanner =
                client.pMainStage->GetDisplayObjectPtr(std::string(talveklobby::PROMO_BANNERS_CAROUSEL_CONTAINER));
            const bool bShown = spBanner && spBanner->GetVisible();
            if (bShown)
                spBanner->GetBounds(client.pMainStage, banner);
            client.pMainStage->Unlock();
            return bShown;
        })) << "the carousel is shown once logged in";
        ASSERT_GT(banner.right - banner.left, 100);
        const int nHeight = banner.bottom - banner.top;
        const auto felt = PixelOnceShown(client.pNative, banner.left + 40, banner.top + nHeight / 3,
                                         [](const auto& rgb) { return rgb[1] > 100 && rgb[1] > rgb[0] + 40; });
        ASSERT_TRUE(felt.has_value());
        EXPECT_GT((*felt)[1], 100) << "the banner's bright felt, not the lobby's dark background";
        const auto chips = FreshPixel(client.pNative, banner.left + (banner.right - banner.left) * 62 / 100,
                                      banner.top + nHeight * 80 / 100);
        ASSERT_TRUE(chips.has_value());
        EXPECT_GT((*chips)[0], (*chips)[1] + 60) << "the chip stack is red";

        // The balance widget shows the sandbox's balance from the login on, before any popup asked for it, and
        // its amount is drawn.
        auto spWidget = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerLobbyBalanceWidget>(
            spLobby->GetView(talveklobby::BALANCE_WIDGET));
        ASSERT_NE(spWidget, nullptr);
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return spWidget->GetVisible() && TextOn(client.pMainStage, "lobbyBalanceWidgetBalanceText") == Euro(150000);
        })) << TextOn(client.pMainStage, "lobbyBalanceWidgetBalanceText");
        EXPECT_EQ(spLobby->GetView(talveklobby::BALANCE_POPUP), nullptr) << "no popup asked for the balance";
        EXPECT_TRUE(InkIn(client.pNative, client.pMainStage, "lobbyBalanceWidgetBalanceText")) << "the amount is drawn";

        libzarn::IStage* pModal = client.pModalStage;
        const auto before = FreshPixel(client.pNative, 20, 400);
        ASSERT_TRUE(before.has_value());
        EXPECT_EQ(AboutPopupOf(*spLobby), nullptr) << "made on the first request only";

        ASSERT_TRUE(ClickOn(client.pNative, client.pMainStage, talveklobby::TOPBAR_VERSION_TEXT));
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return AboutPopupOf(*spLobby) && AboutPopupOf(*spLobby)->GetVisible();
        })) << "the version text shows the popup";
        const std::shared_ptr<CTalvekAppAboutPopup> spPopup = AboutPopupOf(*spLobby);
        ASSERT_FALSE(client.strVersion.empty());
        EXPECT_EQ(TextOn(pModal, "appAboutPopupTextVersion"), "Version " + client.strVersion);
        const auto shown =
            PixelOnceShown(client.pNative, 20, 400, [&](const auto& rgb) { return rgb[1] * 2 < (*before)[1]; });
        ASSERT_TRUE(shown.has_value());
        EXPECT_LT((*shown)[1] * 2, (*before)[1]) << "the shade covers the lobby";

        ASSERT_TRUE(ClickOn(client.pNative, pModal, "appAboutPopupButtonClose"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !spPopup->GetVisible(); })) << "the close button hides it";
        const auto hidden = PixelOnceShown(client.pNative, 20, 400, [&](const auto& rgb) { return rgb == *before; });
        ASSERT_TRUE(hidden.has_value());
        EXPECT_EQ(*hidden, *before) << "the lobby again";

        ASSERT_TRUE(ClickOn(client.pNative, client.pMainStage, talveklobby::TOPBAR_VERSION_TEXT));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spPopup->GetVisible(); })) << "shown again";
        EXPECT_EQ(AboutPopupOf(*spLobby), spPopup) << "the same popup";

        // The licence link opens the configuration's https address, once; a click on the body leaves the popup
        // open, one on the shaded area around it closes it.
        const size_t nOpened = standin::headless::OpenedURLs().size();
        ASSERT_TRUE(ClickOn(client.pNative, pModal, "appAboutPopupLinkOpenSSLLicense"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return standin::headless::OpenedURLs().size() > nOpened; }, 10s));
        const std::vector<std::string> vecOpened = standin::headless::OpenedURLs();
        ASSERT_EQ(nOpened + 1, vecOpened.size());
        EXPECT_EQ("https://www.openssl.org/source/license.html", vecOpened.back());
        ASSERT_TRUE(ClickOn(client.pNative, pModal, "appAboutPopupTextVersion"));
        ASSERT_TRUE(FreshPixel(client.pNative, 20, 400).has_value()); // the click has been handled by then
        EXPECT_TRUE(spPopup->GetVisible()) << "the body keeps it open";
        Pointer::ClickAt(client.pNative, 20, 400);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !spPopup->GetVisible(); })) << "the shaded area closes it";
    });
    EXPECT_EQ(0, nResult);
    const std::string strLog = Log();
    EXPECT_EQ(1u, Occurrences(strLog, "] Lobby shown")) << strLog;
    EXPECT_EQ(1u, Occurrences(strLog, "Start-up finished, the lobby is ready")) << strLog;
    EXPECT_LT(strLog.find("User logged in"), strLog.find("] Lobby shown")) << "shown once the ticket logged in";
    EXPECT_EQ(std::string::npos, strLog.find("Lobby stand-in shown"));
}

TEST_F(LobbySandbox, ALateRefusedTicketShowsTheBoxAndThenTheLoginPlaceholder)
{
    // The client's own configuration, whose token service answers a second and a half late with a refusal.
    const std::string strPrefix = "/t/lobby-error-" + std::to_string(getpid());
    const std::string strBase = m_state.httpsBase + strPrefix;
    const std::string strOwner = ktvsandbox::CSandboxControl::Quote(strPrefix);
    m_control.AddHttpRoutes(
        "[{\"owner\":" + strOwner + ",\"path\":\"" + strPrefix + "/capi/1.0/poker/clientconfig/getconfig\"," +
        "\"json\":{\"emapi\":\"" + m_state.httpsBase + "/emapi/status\",\"versionfile2\":\"" + m_state.httpsBase +
        "/update/versionfile2.json\",\"geoip\":\"" + m_state.httpsBase + "/geoip\",\"gettoken\":\"" + strBase +
        "/platform/gettoken\",\"getBalancePollingTimeInterval\":0,\"countryblocks\":{\"osx\":[\"KP\"]}}}," +
        "{\"owner\":" + strOwner + ",\"method\":\"POST\",\"path\":\"" + strPrefix + "/platform/gettoken\"," +
        "\"delayMs\":1500,\"json\":{\"status\":\"error\",\"errorcode\":\"INVALID_TICKET\"}}]");
    WriteOperator(strBase);
    const int nResult = RunClient("T3", [&](const SClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        EXPECT_FALSE(spLobby->IsLoggedIn());
        auto spBox = std::dynamic_pointer_cast<ktvpokerlib::CKtvFullScreenMsgBox>(
            spLobby->GetView(talveklobby::APP_FULL_SCREEN_MSG_BOX));
        ASSERT_NE(spBox, nullptr);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spBox->IsShown(); })) << "the refusal comes in the lobby's box";
        EXPECT_EQ(std::string(spBox->GetText()), "The login ticket is no longer valid. Please log in again.");
        EXPECT_TRUE(spLobby->IsReadyReported()) << "the lobby shows itself to tell";
        // Each box the failure brings is closed with its OK button; the login view comes back after the last.
        // A click that lands while the box still comes in is clicked again; a box counts once per showing.
        std::vector<std::string> vecTexts;
        bool bNewShowing = true;
        for (int i = 0; i < 20 && (spBox->IsShown() || spLobby->GetLoginView() == nullptr); ++i) {
            if (!spBox->IsShown()) {
                bNewShowing = true;
                ClientRun::WaitUntil([&] { return spBox->IsShown() || spLobby->GetLoginView() != nullptr; }, 5s);
                continue;
            }
            if (bNewShowing)
                vecTexts.push_back(std::string(spBox->GetText()));
            bNewShowing = false;
            ASSERT_TRUE(ClientRun::WaitUntil([&] { return ClickBoxButton(client.pNative, client.pModalStage, 0); }));
            ClientRun::WaitUntil([&] { return !spBox->IsShown(); }, 5s);
        }
        std::string strTexts;
        for (const std::string& strText : vecTexts)
            strTexts += strText + " | ";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !spBox->IsShown() && spLobby->GetLoginView() != nullptr; }))
            << "OK brings the login view back; boxes: " << strTexts;
        EXPECT_EQ(vecTexts.size(), 1u) << "one box for one refusal: " << strTexts;
        libzarn::IStage* pLogin = spLobby->GetLoginStage();
        ASSERT_NE(pLogin, nullptr);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return pLogin->GetVisible(); }));
        EXPECT_EQ(TextOn(pLogin, "lobbyWebLoginUIPlaceholderText"),
                  "The sign-in page needs the embedded browser. Start the client with a ticket.");
    });
    m_control.RemoveHttpRoutes(strPrefix);
    EXPECT_EQ(0, nResult);
    const std::string strLog = Log();
    EXPECT_EQ(1u, Occurrences(strLog, "] Lobby shown")) << strLog;
    EXPECT_EQ(1u, Occurrences(strLog, "Start-up finished, the lobby is ready")) << strLog;
}

} // namespace

namespace {

// A flag of an object of the stage, read under the stage lock; false when there is no such object.
bool FlagOn(libzarn::IStage* pStage, const char* pszId, bool (libzarn::IDisplayObject::*fnFlag)() const)
{
    pStage->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(std::string(pszId));
    const bool bFlag = spObject && (spObject.get()->*fnFlag)();
    pStage->Unlock();
    return bFlag;
}

bool VisibleOn(libzarn::IStage* pStage, const char* pszId)
{
    return FlagOn(pStage, pszId, &libzarn::IDisplayObject::GetVisible);
}

bool TouchableOn(libzarn::IStage* pStage, const char* pszId)
{
    return FlagOn(pStage, pszId, &libzarn::IDisplayObject::GetTouchable);
}

bool EnabledOn(libzarn::IStage* pStage, const char* pszId)
{
    return FlagOn(pStage, pszId, &libzarn::IDisplayObject::GetEnabled);
}

std::string InputTextOn(libzarn::IStage* pStage, const char* pszId)
{
    pStage->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(std::string(pszId));
    auto* pInput = spObject ? static_cast<libzarn::IEditBox*>(
                                  spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX))
                            : nullptr;
    std::string strText = pInput ? std::string(pInput->GetText().c_str()) : "<no edit box>";
    pStage->Unlock();
    return strText;
}

// Whether the object is laid out inside the other one (an object first shown keeps its place from before until a
// layout reaches it).
bool LaidOutWithin(libzarn::IStage* pStage, const char* pszId, const char* pszOuterId)
{
    libzarn::TRect<int> rect, outer;
    pStage->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(std::string(pszId));
    std::shared_ptr<libzarn::IDisplayObject> spOuter = pStage->GetDisplayObjectPtr(std::string(pszOuterId));
    if (spObject && spOuter) {
        spObject->GetBounds(pStage, rect);
        spOuter->GetBounds(pStage, outer);
    }
    pStage->Unlock();
    return rect.right > rect.left && rect.left >= outer.left && rect.right <= outer.right && rect.top >= outer.top &&
           rect.bottom <= outer.bottom;
}

// A left click in the middle of an object once a frame has laid out what changed before the call.
bool ClickOnceLaidOut(const SClient& client, libzarn::IStage* pStage, const char* pszId)
{
    return FreshPixel(client.pNative, 0, 0).has_value() && ClickOn(client.pNative, pStage, pszId);
}

// A left click on an object once a player could give it: shown, enabled and laid out inside the outer object, and
// drawn so by a frame. The views enable their controls on the message thread while the input is taken on the
// window's frame thread, so a control whose enabling is still queued drops a click that comes right away.
bool ClickOnceUsable(const SClient& client, libzarn::IStage* pStage, const char* pszId, const char* pszOuterId)
{
    return ClientRun::WaitUntil([&] {
               return VisibleOn(pStage, pszId) && EnabledOn(pStage, pszId) && LaidOutWithin(pStage, pszId, pszOuterId);
           }) &&
           ClickOnceLaidOut(client, pStage, pszId);
}

// Types the text with the keyboard, one key press per character.
void TypeText(libzarn::ZarneloWindow* pNative, const std::u16string& strText)
{
    for (char16_t c : strText) {
        standin::headless::InjectKey(pNative, true, 0, std::u16string(1, c));
        standin::headless::InjectKey(pNative, false, 0, std::u16string(1, c));
    }
}

} // namespace

// The fourth player, a new one: the ticket "R4" asks for the registration.
class LobbySandboxNewPlayer : public LobbySandbox {
protected:
    size_t UserIndex() const override { return 3; }
};

// Registration from the first-login view with the keyboard and the mouse, then the balance popup of the player
// now logged in.
TEST_F(LobbySandboxNewPlayer, RegistersATouchedSuggestionAndShowsTheBalancePopup)
{
    const int nResult = RunClient("R4", [&](const SClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        std::shared_ptr<ktvpokerlib::CKtvPokerLobbyFirstLoginView> spView;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            spView = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerLobbyFirstLoginView>(
                spLobby->GetView(talveklobby::FIRST_LOGIN_VIEW));
            return spView && spView->GetVisible();
        })) << "the registration answer shows the first-login view";
        const int32_t nAvatar = spView->GetChosenAvatarId();
        EXPECT_TRUE(nAvatar >= 501 && nAvatar <= 503) << nAvatar;
        libzarn::IStage* pModal = client.pModalStage;
        EXPECT_FALSE(spLobby->IsLoggedIn());

        ASSERT_TRUE(ClickOnceUsable(client, pModal, "lobbyFirstLoginViewAliasInput", "lobbyFirstLoginView"));
        TypeText(client.pNative, u"taken");
        ASSERT_TRUE(
            ClientRun::WaitUntil([&] { return InputTextOn(pModal, "lobbyFirstLoginViewAliasInput") == "taken"; }, 20s))
            << InputTextOn(pModal, "lobbyFirstLoginViewAliasInput");
        ASSERT_TRUE(ClickOnceUsable(client, pModal, "lobbyFirstLoginViewSubmitButton", "lobbyFirstLoginView"))
            << "the typed alias enables the submit button";
        // The submission disables the button, and a refusal with suggestions leaves it so: the click was taken.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !EnabledOn(pModal, "lobbyFirstLoginViewSubmitButton"); }))
            << "the submit button takes the click";
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return VisibleOn(pModal, "lobbyFirstLoginViewAliasSuggestionContainer");
        })) << "the taken alias brings the suggestions";
        EXPECT_EQ(TextOn(pModal, "lobbyFirstLoginViewErrorText"), "That alias is taken. How about one of these?");
        EXPECT_EQ(TextOn(pModal, "lobbyFirstLoginViewAliasSuggestionItemText1"), "taken_2");
        EXPECT_TRUE(VisibleOn(pModal, "lobbyFirstLoginViewAliasSuggestionItemContainer2"));
        EXPECT_FALSE(VisibleOn(pModal, "lobbyFirstLoginViewAliasSuggestionItemContainer3")) << "three of five";

        ASSERT_TRUE(ClickOnceUsable(client, pModal, "lobbyFirstLoginViewAliasSuggestionItemTouchContainer1",
                                    "lobbyFirstLoginViewAliasSuggestionContainer"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return InputTextOn(pModal, "lobbyFirstLoginViewAliasInput") == "taken_2";
        })) << InputTextOn(pModal, "lobbyFirstLoginViewAliasInput");
        EXPECT_FALSE(VisibleOn(pModal, "lobbyFirstLoginViewAliasSuggestionContainer"));
        ASSERT_TRUE(ClickOnceUsable(client, pModal, "lobbyFirstLoginViewSubmitButton", "lobbyFirstLoginView"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spLobby->IsLoggedIn() && !spView->GetVisible(); }))
            << "the suggestion is registered and the player logged in";

        // The balance widget: its click slides the popup in, whose requests bring the balance, the money in play
        // and the tickets.
        auto spWidget = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerLobbyBalanceWidget>(
            spLobby->GetView(talveklobby::BALANCE_WIDGET));
        ASSERT_NE(spWidget, nullptr);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spWidget->GetVisible() && client.pMainStage->GetVisible(); }));
        // One click: a second, once the popup is open, would close it again.
        ASSERT_TRUE(ClickOnceLaidOut(client, client.pMainStage, talveklobby::BALANCE_WIDGET));
        std::shared_ptr<ktvpokerlib::CKtvPokerLobbyBalancePopup> spPopup;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            spPopup = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerLobbyBalancePopup>(
                spLobby->GetView(talveklobby::BALANCE_POPUP));
            return spPopup && spPopup->GetVisible() && spWidget->IsPopupOpen();
        })) << "the popup slides in";
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return TextOn(pModal, "lobbyBalanceWidgetPopupBalanceText") == Euro(150000) &&
                   TextOn(client.pMainStage, "lobbyBalanceWidgetBalanceText") == Euro(150000);
        })) << TextOn(pModal, "lobbyBalanceWidgetPopupBalanceText")
            << " / " << TextOn(client.pMainStage, "lobbyBalanceWidgetBalanceText") << " "
            << m_control.Call("GET", "/_sandbox/game/requests?action=getbalance&from=" + m_user.jid);
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return TextOn(pModal, "lobbyBalanceWidgetPopupMoneyInPlayText") == Euro(2500);
        })) << TextOn(pModal, "lobbyBalanceWidgetPopupMoneyInPlayText");
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return TextOn(pModal, "lobbyBalanceWidgetPopupCashTicketsBalanceLabel") == "Cash-game tickets (1)" &&
                   TextOn(pModal, "lobbyBalanceWidgetPopupTournamentTicketsBalanceValueText") == Euro(1100);
        })) << TextOn(pModal, "lobbyBalanceWidgetPopupCashTicketsBalanceLabel");
        EXPECT_TRUE(VisibleOn(pModal, "lobbyBalanceWidgetPopupRestrictedBalanceContainer")) << "an overdraft of 0";
        // A point of the panel's left margin below its title: the panel drawn there, then the lobby again once it
        // slid out (lower down, the games page's panels behind it are drawn alike). It drops down right below the
        // top bar, under the widget (not at the stage's left edge), once a layout has taken the slide's last step.
        libzarn::TRect<int> widget;
        client.pMainStage->Lock();
        if (auto spWidgetRoot = client.pMainStage->GetDisplayObjectPtr(std::string(talveklobby::BALANCE_WIDGET)))
            spWidgetRoot->GetBounds(client.pMainStage, widget);
        client.pMainStage->Unlock();
        libzarn::TRect<int> panel;
        ClientRun::WaitUntil([&] {
            pModal->Lock();
            if (auto spPanel = pModal->GetDisplayObjectPtr(std::string("lobbyBalanceWidgetPopupPanel")))
                spPanel->GetBounds(pModal, panel);
            pModal->Unlock();
            return panel.top >= widget.bottom;
        });
        ASSERT_GT(panel.bottom - panel.top, 16);
        const int nWidgetMiddle = (widget.left + widget.right) / 2;
        EXPECT_TRUE(panel.left < nWidgetMiddle && nWidgetMiddle < panel.right)
            << "panel " << panel.left << ".." << panel.right << ", widget " << widget.left << ".." << widget.right;
        EXPECT_GE(panel.top, widget.bottom);
        EXPECT_LT(panel.top, widget.bottom + 24) << "right below the top bar";
        const int x = panel.left + 8, y = panel.top + 48;
        const auto shown = FreshPixel(client.pNative, x, y);
        ASSERT_TRUE(shown.has_value());
        ASSERT_TRUE(ClickOn(client.pNative, client.pMainStage, talveklobby::BALANCE_WIDGET));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !spPopup->GetVisible() && !spWidget->IsPopupOpen(); }))
            << "a second click slides it out";
        const auto hidden = PixelOnceShown(client.pNative, x, y, [&](const auto& rgb) { return rgb != *shown; });
        ASSERT_TRUE(hidden.has_value());
        EXPECT_NE(*hidden, *shown) << "the panel was drawn over the lobby and is gone";
    });
    EXPECT_EQ(0, nResult);
}

namespace {

// The ninth player, whose profile this test's own rule answers: the current identity "ann" and a second one.
class LobbySandboxIdentities : public LobbySandbox {
protected:
    size_t UserIndex() const override { return 8; }
    void AnswerProfile()
    {
        const std::string strProfile =
            R"({"profile":[["ann",501],[["ann",501],["bob",502]],0,14,[[],[],[]],[[501,502,503],[],[],[]],[],[2,0]]})";
        m_control.Call("POST", "/_sandbox/game/rules",
                       "{\"rules\":[{\"owner\":" + ktvsandbox::CSandboxControl::Quote(m_strOwner) +
                           ",\"from\":" + ktvsandbox::CSandboxControl::Quote(m_user.jid) +
                           ",\"action\":\"getplayerprofile\",\"answers\":[{\"json\":{\"tags\":[\"getplayerprofile\","
                           "\"ok\"],\"payLoad\":" + strProfile + "}}]}]}");
    }
};

// The identity badge appears once the profile is in; a click slides its popup open, and the popup's edit button
// opens the content area's identity creation view on the current identity, drawn with its alias in the input. The
// view's cancel closes it (the lobby has no main-menu view to go back to yet), and the badge takes clicks again.
// Then the one-touch close layer: a press outside the badge's popup closes it, a press inside the balance popup
// leaves it open and a press outside it closes it.
TEST_F(LobbySandboxIdentities, TheBadgesEditButtonOpensTheCreationViewOnTheCurrentIdentity)
{
    AnswerProfile();
    const int nResult = RunClient("T9", [&](const SClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        libzarn::IStage* pMain = client.pMainStage;
        libzarn::IStage* pModal = client.pModalStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spLobby->IsLoggedIn() && pMain->GetVisible(); }));
        auto spSelector = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerLobbyIdentityQuickSelector>(
            spLobby->GetView(talveklobby::IDENTITY_QUICK_SELECTOR));
        ASSERT_NE(spSelector, nullptr);
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return spSelector->GetVisible() && TextOn(pModal, "identityQuickSelectorCurrentAlias") == "ann";
        })) << "the badge shows the current identity once the profile is in: "
            << TextOn(pModal, "identityQuickSelectorCurrentAlias");
        EXPECT_FALSE(VisibleOn(pMain, "lobbyIdentityCreateView"));

        const char* pszBadge = "identityQuickSelectorCurrentIdentityContainerExtraTouchContainer";
        // One click each: a second would close the popup again (WaitUntil asks its condition once more at the end).
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return LaidOutWithin(pModal, pszBadge, "identityQuickSelectorCurrentIdentityContainer");
        }));
        ASSERT_TRUE(ClickOnceLaidOut(client, pModal, pszBadge));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spSelector->IsPopupOpen(); })) << "the popup slides open";
        ASSERT_TRUE(VisibleOn(pModal, "identityQuickSelectorCurrentIdentityEditButton"));
        // Shown only now, the button is clicked once a layout has placed it in the badge.
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return LaidOutWithin(pModal, "identityQuickSelectorCurrentIdentityEditButton",
                                 "identityQuickSelectorCurrentIdentityContainer");
        }));
        ASSERT_TRUE(ClickOnceLaidOut(client, pModal, "identityQuickSelectorCurrentIdentityEditButton"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return VisibleOn(pMain, "lobbyIdentityCreateView") &&
                   InputTextOn(pMain, "lobbyIdentityCreateViewAliasInput") == "ann";
        })) << "the creation view opens on the current identity: "
            << InputTextOn(pMain, "lobbyIdentityCreateViewAliasInput");
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !spSelector->IsPopupOpen(); })) << "the popup closes behind it";
        EXPECT_TRUE(ClientRun::WaitUntil(
            [&] { return InkIn(client.pNative, pMain, "lobbyIdentityCreateViewAliasInput"); }, 30s))
            << "the alias is drawn";

        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return LaidOutWithin(pMain, "lobbyIdentityCreateViewButtonCancel", "lobbyIdentityCreateView"); }));
        ASSERT_TRUE(ClickOnceLaidOut(client, pMain, "lobbyIdentityCreateViewButtonCancel"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !VisibleOn(pMain, "lobbyIdentityCreateView"); }))
            << "cancel closes it";
        EXPECT_TRUE(spSelector->GetVisible());
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return TouchableOn(pModal, pszBadge); })) << "told that the view closed";
        ASSERT_TRUE(ClickOnceLaidOut(client, pModal, pszBadge));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spSelector->IsPopupOpen(); })) << "the badge takes clicks again";
        // A press outside the badge's popup closes it: on the balance widget, whose click opens the balance popup,
        // which the badge's popup closing behind it leaves open.
        auto spWidget = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerLobbyBalanceWidget>(
            spLobby->GetView(talveklobby::BALANCE_WIDGET));
        ASSERT_NE(spWidget, nullptr);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spWidget->GetVisible() && !spSelector->IsSliding(); }));
        ASSERT_TRUE(ClickOnceLaidOut(client, pMain, talveklobby::BALANCE_WIDGET));
        std::shared_ptr<ktvpokerlib::CKtvPokerLobbyBalancePopup> spPopup;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            spPopup = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerLobbyBalancePopup>(
                spLobby->GetView(talveklobby::BALANCE_POPUP));
            return spPopup && spPopup->GetVisible() && !spPopup->IsSliding() && spWidget->IsPopupOpen() &&
                   !spSelector->IsPopupOpen() && !spSelector->IsSliding();
        })) << "the press closed the badge's popup and the click opened the balance popup";

        // A press inside the balance popup leaves it open: its show-balance button, whose click (handled after the
        // press) only turns the balance's showing.
        const char* pszIndicator = "lobbyBalanceWidgetPopupBalanceVisibleIndicator";
        const bool bIndicator = VisibleOn(pModal, pszIndicator);
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return LaidOutWithin(pModal, "lobbyBalanceWidgetPopupShowBalanceButton", "lobbyBalanceWidgetPopupPanel");
        }));
        ASSERT_TRUE(ClickOnceLaidOut(client, pModal, "lobbyBalanceWidgetPopupShowBalanceButton"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return VisibleOn(pModal, pszIndicator) != bIndicator; }))
            << "the click turned the balance's showing";
        EXPECT_TRUE(spPopup->GetVisible() && !spPopup->IsSliding() && spWidget->IsPopupOpen())
            << "the press inside did not start the popup's slide out";

        // A press outside the balance popup closes it: on the badge, whose click opens the badge's popup.
        ASSERT_TRUE(ClickOnceLaidOut(client, pModal, pszBadge));
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return !spPopup->GetVisible() && !spWidget->IsPopupOpen() && spSelector->IsPopupOpen() &&
                   !spSelector->IsSliding();
        })) << "the press closed the balance popup and the click opened the badge's popup";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace lobbysandboxtest
