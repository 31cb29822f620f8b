// The about popup on a stage built from the bundle's own lobby definition (its modal stage), on the headless root
// window: shown with the version and drawn (read back), posted once per change, closed by the close button and
// the shaded area but not the body, its version line following a language change only while shown, the credits of
// what this build links, one https URL opened from the licence link and nothing for other schemes, and a layout
// without some links. The only client test folder that reaches the stand-ins (the opened URLs).

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <standin/headless.h>

#include "client/popups/CTalvekAppAboutPopup.h"
#include "client/db/CTalvekDB.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/tests/support/CAppRunScope.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/platform/osx/CApp.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/variant/CKtvObject.h"

namespace {

namespace fs = std::filesystem;

// The folder the client executable lies in; the language file and the lobby definition are read
// from below it.
const fs::path BUNDLE = fs::path(KTV_CLIENT_EXECUTABLE).parent_path();
// A known colour under the popup: a pixel reads 255, 255, 255 while the popup is hidden and darker
// once the shaded area lies over it.
constexpr const char* WHITE = R"({"type": "group", "id": "testBackdrop", "width": 2000, "height": 2000,
    "objectFill": true, "objectFillColor": [255, 255, 255], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15})";

// Gives a marker instead of an empty text when the object is null or has no text field interface,
// so a missing field can't be taken for an empty one.
std::string TextOf(libzarn::IDisplayObject* pObject)
{
    auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                 pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pField ? std::string(pField->GetText()) : std::string("<no text field>");
}

// Empty when there is no application object; SetUp stops the test in that case.
std::string AppVersion()
{
    TKtvString<char> strVersion;
    if (libzarn::CApp* pApp = libzarn::CApp::TryGetInstance())
        pApp->GetAppVersion(strVersion);
    return strVersion;
}

// The application object as far as the popup uses it (its version, opening URLs), never run.
class CBundleApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// One localizer serves the whole suite. Tests that expect "Version" in the text rely on SetUp
// loading en_US into it first, as the language test loads other texts.
libzarn::CLangLocalizer* Localizer()
{
    return libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

// The application object and the folders last for the suite, while the stage, recorder and popup
// are made anew for each test. Clicks and language messages go straight into the popup's
// OnMessage, and results are read from the stage's objects, the recorder and presented frames.
class AboutPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The tests build their expected text from the same function, so an empty version would
        // let them pass without proving anything.
        ASSERT_FALSE(AppVersion().empty()) << "the bundle's Info.json";
        ASSERT_TRUE(Localizer()->Load((BUNDLE / "assets/language/en_US.txt").c_str(), "en_US", true));
        m_lobby.Deserialize((BUNDLE / "assets/lobby/lobby-Desktop.rdf.bin").c_str());
        // Deserialize's result is not looked at; a definition that failed to load shows up here as
        // one without parameters.
        ASSERT_FALSE(m_lobby.GetParameters().empty()) << "the bundle's lobby definition";
        CKtvVariant modal;
        ASSERT_TRUE(m_lobby.GetParameter("stageModalLandscape", modal));
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        libzarn::IStage* pStage = m_upStage->Stage();
        ASSERT_NE(pStage, nullptr);
        ASSERT_NE(m_upStage->Add(WHITE), nullptr);
        libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
        pStage->Lock();
        // Stage and viewport both take the window's size from 0, 0, so stage coordinates and
        // window pixels coincide when a frame is read back.
        pStage->SetSize(pWindow->GetSize());
        pStage->SetViewport(libzarn::TRect<int>(0, 0, pWindow->GetSize().width, pWindow->GetSize().height));
        // The result is kept and asserted after Unlock: a failing ASSERT returns from SetUp at
        // once and would leave the stage locked.
        const bool bBuilt =
            libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateStuctureFromDefFile(pStage, modal);
        pStage->RequestLayout();
        pStage->Unlock();
        ASSERT_TRUE(bBuilt);
        m_spContainer = m_upStage->Find("appAboutPopup");
        ASSERT_NE(m_spContainer, nullptr);
        m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
        // Registered before the popup exists, so no message it posts can be missed.
        pWindow->RegisterWindowMessageCallback(m_spRecorder);
        m_spPopup = std::make_shared<CTalvekAppAboutPopup>();
        ASSERT_TRUE(m_spPopup->Create(m_spContainer, &m_lobby));
    }
    void TearDown() override
    {
        ktvpokertest::CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
        CKtvPokerLibApplicationFactory::Reset();
        // Released from the user to the used: the popup, then its container, then the stage that
        // holds the container.
        m_spPopup.reset();
        m_spContainer.reset();
        m_upStage.reset();
        // The popup's shown and hidden notices are handed out before the next test listens to the window.
        EXPECT_TRUE(ktvpokertest::DrainWindowMessages(ktvpokertest::CHeadlessFramework::RootWindow()));
    }
    // The application object exists before the framework's threads start and goes after they end, as in the
    // client; the client log and the application's folders go to a folder of this test.
    static void SetUpTestSuite()
    {
        // The process id keeps test programs running at the same time out of each other's folders.
        ms_home = fs::temp_directory_path() / ("ktv-about-popup-" + std::to_string(::getpid()));
        // Set before the run scope and the application object are created, so whatever they read
        // of these variables is already the test's. The final 1 replaces a value that is already
        // set.
        setenv("XDG_DATA_HOME", (ms_home / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (ms_home / "cache").c_str(), 1);
        ms_upAppRun = std::make_unique<ktvclienttest::CAppRunScope>();
        standin::headless::SetMainBundleFolder(BUNDLE);
        ms_pApp = new CBundleApp();
        CFrameworkSuite::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        // Undoes SetUpTestSuite in reverse, and removes the folders last, when nothing created
        // here can still write to them.
        CFrameworkSuite::TearDownTestSuite();
        delete ms_pApp;
        ms_pApp = nullptr;
        ms_upAppRun.reset();
        std::error_code ec;
        // With the error code argument a failed removal is ignored instead of throwing out of the
        // teardown.
        fs::remove_all(ms_home, ec);
    }
    libzarn::IDisplayObject* Object(const char* pszSuffix) const
    {
        // An empty suffix gives the popup's container itself. The pointer owns nothing and is
        // meant for use while the stage still holds the object.
        return m_upStage->Find(std::string("appAboutPopup") + pszSuffix).get();
    }
    // Bypasses mouse input and hit testing. The result is 0 when the popup handled the click and
    // -1 when it leaves the message to others.
    int Click(const char* pszSuffix) { return m_spPopup->OnMessage(Object(pszSuffix), 514, CKtvVariant()); }

    static inline fs::path ms_home;
    static inline std::unique_ptr<ktvclienttest::CAppRunScope> ms_upAppRun;
    static inline CBundleApp* ms_pApp = nullptr;
    // Create receives its address, so it belongs to the fixture and outlives the popup, which
    // TearDown releases.
    CKtvObject m_lobby;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder;
    std::shared_ptr<CTalvekAppAboutPopup> m_spPopup;
};

TEST_F(AboutPopupTest, ShownWithTheVersionAndDrawnOverTheLobby)
{
    // The same pixel is read before, during and after showing, so the two changes can be put down
    // to the popup alone.
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->Rgb(3, 3), (std::array<uint8_t, 3>{255, 255, 255})) << "hidden: the backdrop shows";

    EXPECT_TRUE(m_spPopup->Show(true));
    EXPECT_FALSE(m_spPopup->Show(true));
    EXPECT_TRUE(m_spContainer->GetVisible());
    EXPECT_EQ(TextOf(Object("TextVersion")), "Version " + AppVersion());
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    const auto shaded = frame->Rgb(3, 3);
    // From a white 255, every channel has to fall below half, so a barely visible shade would
    // fail.
    for (uint8_t c : shaded)
        EXPECT_LT(c, 128) << "the shaded area covers the lobby";

    EXPECT_TRUE(m_spPopup->Show(false));
    EXPECT_FALSE(m_spPopup->Show(false));
    // The hidden message was posted last. Once it has arrived the shown one must be there too, and
    // a size above 1 would mean an unchanged Show had posted.
    ASSERT_EQ(m_spRecorder->WaitFor(CTalvekAppAboutPopup::GM_KTVPOKER_APP_ABOUT_POPUP_HIDDEN, 1).size(), 1u);
    EXPECT_EQ(m_spRecorder->WaitFor(CTalvekAppAboutPopup::GM_KTVPOKER_APP_ABOUT_POPUP_SHOWN, 1).size(), 1u);
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->Rgb(3, 3), (std::array<uint8_t, 3>{255, 255, 255})) << "hidden again";
}

TEST_F(AboutPopupTest, ClosedByTheCloseButtonAndTheShadedAreaButNotTheBody)
{
    EXPECT_EQ(Click("ButtonClose"), -1) << "hidden: not the popup's click";
    ASSERT_TRUE(m_spPopup->Show(true));
    // The last entry is the container itself. The licence link is also left alone here, because it
    // opens on its touch end event and not on this message.
    for (const char* pszBody : {"Panel", "TextVersion", "Logo", "ContainerGloox", "LinkOpenSSLLicense", ""}) {
        EXPECT_EQ(Click(pszBody), -1) << pszBody;
        EXPECT_TRUE(m_spPopup->GetVisible()) << pszBody;
    }
    // A click without a sender matches none of the popup's parts, so it stays open.
    EXPECT_EQ(m_spPopup->OnMessage(nullptr, 514, CKtvVariant()), -1);
    EXPECT_EQ(Click("ButtonClose"), 0);
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_FALSE(m_spContainer->GetVisible());

    // The first click closed the popup, so it is shown again to try the shaded area on its own.
    ASSERT_TRUE(m_spPopup->Show(true));
    EXPECT_EQ(Click("OuterQuad"), 0);
    EXPECT_FALSE(m_spContainer->GetVisible());
}

TEST_F(AboutPopupTest, TheVersionLineFollowsTheLanguageOnlyWhileShown)
{
    // Shown and hidden once, so the line holds a text written by Show before the language changes.
    ASSERT_TRUE(m_spPopup->Show(true));
    ASSERT_TRUE(m_spPopup->Show(false));
    const std::string strBefore = TextOf(Object("TextVersion"));
    ASSERT_TRUE(Localizer()->LoadBuffer(R"({"info": {"version": "Versio {0}"}})", "fi_FI", true));
    EXPECT_EQ(m_spPopup->OnMessage(nullptr, 4108, CKtvVariant()), -1);
    EXPECT_EQ(TextOf(Object("TextVersion")), strBefore) << "hidden: untouched, also by the language load";

    // Show writes the line anew, so the language skipped while hidden appears now: "Versio {0}"
    // with a version of 1.2 would read "Versio 1.2".
    ASSERT_TRUE(m_spPopup->Show(true));
    EXPECT_EQ(TextOf(Object("TextVersion")), "Versio " + AppVersion());
    ASSERT_TRUE(Localizer()->LoadBuffer(R"({"info": {"version": "Ausgabe {0}"}})", "de_DE", true));
    // Even when the popup acts on the message it returns -1, so other receivers still get it.
    EXPECT_EQ(m_spPopup->OnMessage(nullptr, 4108, CKtvVariant()), -1) << "passed on";
    EXPECT_EQ(TextOf(Object("TextVersion")), "Ausgabe " + AppVersion());
    // A language message with a sender is not the broadcast.
    ASSERT_TRUE(Localizer()->LoadBuffer(R"({"info": {"version": "V {0}"}})", "xx_XX", true));
    // The new text is already loaded, so the line would turn to "V" and the version if the popup
    // acted on this message.
    m_spPopup->OnMessage(Object("Panel"), 4108, CKtvVariant());
    EXPECT_EQ(TextOf(Object("TextVersion")), "Ausgabe " + AppVersion());
}

TEST_F(AboutPopupTest, TheCreditsAreWhatThisBuildLinks)
{
    // These expectations depend on which libraries the build links and have to change along with
    // them. Each name must exist in the bundle's layout, as the result is used without a null
    // check.
    EXPECT_TRUE(Object("ContainerGloox")->GetVisible());
    for (const char* pszHidden :
         {"ContainerStrophe", "ContainerCEF", "ContainerEMS", "LinkCEFLicense", "LinkEMSLicense"})
        EXPECT_FALSE(Object(pszHidden)->GetVisible()) << pszHidden;
    EXPECT_TRUE(Object("LinkOpenSSLLicense")->GetVisible());
}

TEST_F(AboutPopupTest, TheLicenceLinkOpensOneHttpsAddress)
{
    // The links of the client configuration, through the poker manager as in the client.
    CTalvekPokerManager* pManager = CTalvekPokerManager::GetInstance();
    // Has to come before the config table is queried, since the table belongs to the manager's
    // database.
    ASSERT_TRUE(pManager->Initialize(CKtvObject()));
    auto* pConfig = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBAppConfigTable>(*pManager->GetDatabase());
    ASSERT_NE(pConfig, nullptr);
    // Covers three ways to write a link: an object with "url", a bare string, and an object with
    // "url_desktop". Only the first names an https address.
    ASSERT_TRUE(pConfig->Update(
        R"({"licenseOpenSSL": {"url": "https://www.openssl.org/source/license.html", "external": true},
            "plainLink": "http://example.org/licence", "fileLink": {"url_desktop": "file:///etc/passwd"}})"));
    // The list may already hold addresses opened earlier, so the test compares with this count and
    // not with zero.
    const size_t nBefore = standin::headless::OpenedURLs().size();
    ASSERT_TRUE(m_spPopup->Show(true));
    libzarn::IDisplayObject* pLink = Object("LinkOpenSSLLicense");
    pLink->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
    std::vector<std::string> vecOpened = standin::headless::OpenedURLs();
    ASSERT_EQ(vecOpened.size(), nBefore + 1);
    EXPECT_EQ(vecOpened.back(), "https://www.openssl.org/source/license.html");

    // The same link naming another scheme opens nothing.
    for (const char* pszTag : {R"({"linkId": "plainLink"})", R"({"linkId": "fileLink"})",
                               R"x({"link": "javascript:alert(1)"})x", R"({"link": ""})", R"(5)"}) {
        // One link object takes each tag in turn: two ids looked up in the configuration, two
        // direct addresses, one of them empty, and a number where an object is expected. The
        // javascript text needs the raw string delimiter x, because it contains a bracket followed
        // by a quote, which would end a plain raw string.
        pLink->SetTag(ktvpokertest::Json(pszTag));
        pLink->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
        EXPECT_EQ(standin::headless::OpenedURLs().size(), nBefore + 1) << pszTag;
    }
    m_spPopup->Show(false);
    // The manager is a single shared instance, so it is destroyed here to keep its database and
    // links from reaching later tests.
    EXPECT_TRUE(CTalvekPokerManager::Destroy());
}

// Needs no fixture: the filter is a static function that judges the text alone.
TEST(LinkFilter, OnlyHttpsAddressesWithAHostPass)
{
    struct SCase {
        const char* pszUrl;
        bool bHttps;
    };
    const SCase cases[] = {{"https://www.openssl.org/source/license.html", true},
                           {"HTTPS://Example.org", true},
                           {"https://127.0.0.1:41234/status.html?a=1", true},
                           {"http://example.org", false},
                           {"file:///etc/passwd", false},
                           {"https://", false},
                           {"https:///etc", false},
                           {"https://a b", false},
                           {"https://a\nb", false},
                           {" https://a", false},
                           {"mailto:x@y", false},
                           {"", false}};
    for (const SCase& c : cases)
        EXPECT_EQ(CTalvekPokerManager::IsOpenableUrl(c.pszUrl), c.bHttps) << c.pszUrl;
}

TEST_F(AboutPopupTest, ALayoutWithoutSomeLinksStillBuilds)
{
    // This layout has just the close button and the version text, so Create and Show must cope
    // with every other part being absent.
    ktvpokertest::CViewStage stage;
    ASSERT_NE(stage.Add(R"({"type": "group", "id": "thinAbout", "width": 100, "height": 100, "visible": false,
        "children": [{"type": "group", "id": "thinAboutButtonClose", "width": 10, "height": 10},
                     {"type": "text", "id": "thinAboutTextVersion", "width": 90, "height": 20}]})"),
              nullptr);
    CTalvekAppAboutPopup popup;
    // The parts are found by the container's own id plus a suffix, here "thinAbout" and
    // "ButtonClose", so the popup is not tied to the id "appAboutPopup".
    ASSERT_TRUE(popup.Create(stage.Find("thinAbout"), &m_lobby));
    ASSERT_TRUE(popup.Show(true));
    EXPECT_EQ(TextOf(stage.Find("thinAboutTextVersion").get()), "Version " + AppVersion());
    EXPECT_EQ(popup.OnMessage(stage.Find("thinAboutButtonClose").get(), 514, CKtvVariant()), 0);
    EXPECT_FALSE(stage.Find("thinAbout")->GetVisible());
}

} // namespace
