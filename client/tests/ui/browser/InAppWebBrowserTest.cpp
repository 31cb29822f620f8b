// The in-app browser on headless windows and the scripted engine: one window reused for the next page, the limit
// box, logout closing the window, the close button's question to the page, the window's own close while the
// compliance bar is required, and definition files that make no window.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "client/tests/ui/operator/support/COperatorPageFixture.h"
#include "client/ui/browser/CInAppWebBrowserGameModule.h"
#include "client/ui/browser/CInAppWebBrowserService.h"
#include "client/ui/operator/COperatorWebUIView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/tests/support/CFakeJurisdictionService.h"

namespace {

namespace fs = std::filesystem;
using Str = TKtvString<char>;
using Module = CInAppWebBrowserGameModule;

// Window definition written to browser.def for these tests. The view starts hidden, so the first
// test's GetVisible check proves that opening a page shows it. The close button's id is looked up
// by name in the close test, and message 113192 is listed as allowed because that test has the
// page send it to close its own window.
constexpr const char* BROWSER_DEFINITION = R"(
window: { size: [800, 600], min_size: [640, 480] }
cfg: { avatarVisible: false }
layout: [
  { type: framelayout, id: operatorWebUIView, layout_size: ["match_parent", "match_parent"], visible: false,
    tag: { configurationId: cfg },
    children: [
      { type: framelayout, id: operatorWebUIViewNavigationBar, layout_size: ["match_parent", 48], children: [
          { type: framelayout, id: operatorWebUIViewButtonClose, layout_size: [40, 40] } ] },
      { type: operatorwebviewctrl, id: operatorWebUIViewCtrl, layout_size: [640, 400],
        allowedJSMessagesToHandle: { "113192": 1 } } ] }
])";

// Filler module that only takes up a place in the manager's count of active modules. It agrees to
// every destroy request, so TearDown can remove it without asking a page.
class CPlainModule : public libzarn::IGameModule {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    // Fails on a null stage. The stage is borrowed: the module hands it out again but never
    // deletes it.
    bool Initialize(libzarn::CStage* pStage, void*) override { return (m_pStage = pStage) != nullptr; }
    bool Load(const ProgressFunction&, void*) override { return true; }
    bool CanDestroy() override { return true; }
    void ShowGameModuleStages(bool) override {}
    void GetModuleStages(std::vector<libzarn::CStage*>& vec) override { vec.push_back(m_pStage); }
    libzarn::CStage* GetValidGameModuleMainStage() override { return m_pStage; }
    bool QueryInterface(const char*, void**) override { return false; }
    libzarn::CStage* m_pStage = nullptr;
};

class InAppWebBrowserTest : public ktvpokertest::COperatorPageFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the tests use the window and scripted engine it
        // provides.
        COperatorPageFixture::SetUp();
        m_pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager();
        ASSERT_NE(m_pModules, nullptr);
        // The definition contains a web view element, so its creator has to be registered before
        // any window is built from the file.
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->Register(COperatorWebViewCtrl::TYPE_NAME,
                                                                           COperatorWebViewCtrl::CreateWithInit);
        const fs::path folder = fs::path(KTV_CLIENT_FRAMES_OUT_DIR).parent_path() / "in-app-browser";
        fs::create_directories(folder);
        m_strDefinition = (folder / "browser.def").string();
        WriteWhole(m_strDefinition, BROWSER_DEFINITION);
        m_strBroken = (folder / "broken.def").string();
        // The list and the object are left open on purpose, so the text cannot be read as a
        // complete definition.
        WriteWhole(m_strBroken, "layout: [ { type: framelayout ");
        // The cache outlives a single test and the file path is the same for each, so it is
        // emptied before a definition is used.
        Module::ClearDefinitionCache();
        UseDefinition(m_strDefinition);
        // TearDown leaves this name registered, so the check keeps a second test in the same
        // process from registering it twice.
        if (!m_pModules->IsGameModuleRegistered("inAppBrowserTestPlain"))
            m_pModules->RegisterGameModule("inAppBrowserTestPlain", [] { return std::make_shared<CPlainModule>(); });
        // Answers for the jurisdiction service alone and refuses any other id. The cast to the
        // interface matters: the caller gets a void pointer, which must hold the address of the
        // interface part and not that of the whole fake. It captures the fixture, so a test can
        // change m_jurisdiction later and the client sees it.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::string(pszIID) != ktvpokerlib::IKtvPokerJurisdictionService::IID)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerJurisdictionService*>(&m_jurisdiction);
            return true;
        });
        m_spService = std::make_shared<CInAppWebBrowserService>();
        ASSERT_TRUE(m_spService->InitializeService(CKtvVariant()));
    }
    void TearDown() override
    {
        // The service shuts down while the browser module is still registered and the manager
        // still holds its instances; the fillers and the registration go after it.
        m_spService->DestroyService();
        m_spService.reset();
        for (long long llId : m_vecPlain)
            m_pModules->DestroyGameModule(llId, true, false);
        m_pModules->UnregisterGameModule(Module::MODULE_NAME);
        COperatorPageFixture::TearDown();
    }
    // Another run of these tests (another build's, or the same program started twice) may be reading the file:
    // it is replaced whole, never seen truncated or half written.
    static void WriteWhole(const std::string& strFile, const char* pszText)
    {
        // The process id keeps two runs from sharing one temporary file. It lies in the same
        // folder as the target, so the rename stays within one file system and swaps the file in a
        // single step.
        const std::string strTemp = strFile + "." + std::to_string(::getpid());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the rename.
        std::ofstream(strTemp) << pszText;
        fs::rename(strTemp, strFile);
    }
    void UseDefinition(const std::string& strFile)
    {
        // The old factory is removed first so that the name can be registered again with another
        // file. The path is captured by value because the factory runs later, when the service
        // opens a window.
        m_pModules->UnregisterGameModule(Module::MODULE_NAME);
        m_pModules->RegisterGameModule(Module::MODULE_NAME,
                                       [strFile] { return std::make_shared<Module>(Str(strFile.c_str())); });
    }
    // Null when the service's id leads to no browser module. The shared pointer ends with this
    // call, so the result is valid only while the manager keeps the module; call it again after
    // any step that may close the window.
    Module* Opened()
    {
        auto spModule = m_pModules->GetGameModuleInstance(m_spService->GetOpenedModuleId());
        return dynamic_cast<Module*>(spModule.get());
    }
    // The opened window's page, its browser made and the page loaded and bound.
    void LoadPage(const std::string& strUrl)
    {
        // The browser is not there as soon as ShowWebView returns; the pumps let it be made before
        // LastBrowser is read. A failed ASSERT here leaves only this helper, and the calling test
        // goes on.
        Pump();
        Pump();
        ASSERT_NE(m_engine->LastBrowser(), nullptr);
        ASSERT_TRUE(m_engine->LastBrowser()->Navigate("main", strUrl));
        m_engine->LastBrowser()->EmitLoadEnd("main", 200);
        m_engine->BindingsReady();
    }
    // Polls every 5 ms for up to 20 s and does not pump, so it suits only conditions that come
    // true without pumping. The last call after the deadline catches a condition met during the
    // final sleep.
    static bool WaitFor(const std::function<bool()>& fnDone)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < tpEnd) {
            if (fnDone())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return fnDone();
    }

    libzarn::CGameModulesManager* m_pModules = nullptr;
    std::string m_strDefinition;
    std::string m_strBroken;
    ktvpokertest::CFakeJurisdictionService m_jurisdiction;
    std::shared_ptr<CInAppWebBrowserService> m_spService;
    // Ids of the fillers, kept for TearDown: the manager belongs to the whole process, and
    // leftovers would count towards the limit in later tests.
    std::vector<long long> m_vecPlain;
};

TEST_F(InAppWebBrowserTest, TheNextPageReusesTheOpenWindow)
{
    // An empty address opens nothing, and id 0 means no window. The module count is taken after
    // this, so it is the count without a browser.
    m_spService->ShowWebView("", "nothing");
    EXPECT_EQ(m_spService->GetOpenedModuleId(), 0);
    const size_t nBefore = m_pModules->GetActiveGameModulesCount();
    m_spService->ShowWebView("https://www.operator.example/one", "One");
    const int64_t llFirst = m_spService->GetOpenedModuleId();
    ASSERT_GT(llFirst, 0);
    ASSERT_NE(Opened(), nullptr);
    EXPECT_EQ(std::string(Opened()->GetTitle()), "One");
    ASSERT_NE(Opened()->GetView(), nullptr);
    EXPECT_TRUE(Opened()->GetView()->GetVisible());
    // The first page has to be fully loaded, so that the second one meets a living browser and not
    // one still to be made.
    LoadPage("https://www.operator.example/one");

    m_spService->ShowWebView("https://www.operator.example/two", "Two");
    EXPECT_EQ(m_spService->GetOpenedModuleId(), llFirst);
    EXPECT_EQ(m_pModules->GetActiveGameModulesCount(), nBefore + 1);
    EXPECT_EQ(std::string(Opened()->GetTitle()), "Two");
    EXPECT_EQ(std::string(Opened()->GetView()->GetUrl()), "https://www.operator.example/two");
    // The view knows the new address at once, but the engine gets its LoadURL only with the pump.
    Pump();
    EXPECT_EQ(Calls("LoadURL").back(), "https://www.operator.example/two");
    EXPECT_EQ(m_engine->m_backend.Browsers().size(), 1u) << "one browser for both pages";
}

TEST_F(InAppWebBrowserTest, BeyondTheWindowsLimitABoxSaysSoAndNothingOpens)
{
    libzarn::CLangLocalizer* pLocalizer =
        libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    const fs::path bundle = fs::path(KTV_CLIENT_EXECUTABLE).parent_path();
    // The real English texts are loaded so that the box's message can be checked with its number
    // filled in.
    ASSERT_TRUE(pLocalizer && pLocalizer->Load((bundle / "assets/language/en_US.txt").c_str(), "en_US", true));
    const int64_t nLimit = CKtvPokerLibApplicationFactory::GetMaximumOpenedGameModulesCount();
    // Pins the limit, since the text check below looks for this very number.
    ASSERT_EQ(nLimit, 21);
    // Fills only what is left: with 1 module already active, 20 fillers are made. The ASSERT also
    // ends the loop when a creation fails, as the count would then never reach the limit.
    while (static_cast<int64_t>(m_pModules->GetActiveGameModulesCount()) < nLimit) {
        long long llId = 0;
        ASSERT_EQ(m_pModules->CreateGameModule(llId, "inAppBrowserTestPlain", &llId, m_pWindow), 0);
        m_vecPlain.push_back(llId);
    }
    m_spService->ShowWebView("https://www.operator.example/one", "One");
    EXPECT_EQ(m_spService->GetOpenedModuleId(), 0);
    EXPECT_EQ(static_cast<int64_t>(m_pModules->GetActiveGameModulesCount()), nLimit);
    const auto boxes = MessagesOf(CInAppWebBrowserService::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].payload.AsMap().at("buttons")->AsInt(), 1);
    const std::string strText = boxes[0].payload.AsMap().at("text")->AsString().c_str();
    // The limit must have replaced the placeholder: "21" is in the text and "{0}" is gone.
    EXPECT_NE(strText.find("21"), std::string::npos) << strText;
    EXPECT_EQ(strText.find("{0}"), std::string::npos) << strText;
}

TEST_F(InAppWebBrowserTest, LogoutClosesTheWindowAndTheNextPageOpensANewOne)
{
    m_spService->ShowWebView("https://www.operator.example/one", "");
    const int64_t llFirst = m_spService->GetOpenedModuleId();
    ASSERT_GT(llFirst, 0);
    // The disconnect message is handed straight to the service. The window must be gone when the
    // call returns, so nothing is pumped or waited for before the checks.
    EXPECT_EQ(m_spService->OnMessage(nullptr, CInAppWebBrowserService::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED,
                                     CKtvVariant()),
              -1);
    EXPECT_EQ(m_spService->GetOpenedModuleId(), 0);
    EXPECT_EQ(m_pModules->GetGameModuleInstance(llFirst), nullptr);
    m_spService->ShowWebView("https://www.operator.example/two", "");
    // A greater id shows both that a window opened and that it is not the first one under its old
    // id.
    EXPECT_GT(m_spService->GetOpenedModuleId(), llFirst);
    ASSERT_NE(Opened(), nullptr);
}

TEST_F(InAppWebBrowserTest, TheCloseButtonClosesTheWindowOnlyWhenThePageLetsIt)
{
    m_spService->ShowWebView("https://www.operator.example/one", "One");
    const int64_t llId = m_spService->GetOpenedModuleId();
    ASSERT_NE(Opened(), nullptr);
    LoadPage("https://www.operator.example/one");
    libzarn::CStage* pStage = Opened()->GetValidGameModuleMainStage();
    libzarn::IDisplayObject* pClose = pStage->GetDisplayObject(std::string("operatorWebUIViewButtonClose"));
    ASSERT_NE(pClose, nullptr);

    // A page that answers 1 keeps the window and closes it later itself.
    EXPECT_EQ(Opened()->OnMessage(pClose, COperatorWebUIView::ZRM_LCLICK_END, CKtvVariant()), 0);
    PageCall("ketraPokerPostMessageRequestReturnCodeHandler", {I(113194), I(1)});
    // Nothing marks a close that does not happen, so a short wait gives a wrong one time to show
    // before the window is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(Opened(), nullptr);
    EXPECT_TRUE(Opened()->GetView()->GetVisible());
    PageCall("ketraPokerHandleJSMessage", {I(113192), S("")});
    // The window goes some time after the page's call, hence the wait. It is looked up by the
    // saved id because the service forgets its own.
    EXPECT_TRUE(WaitFor([&] { return m_pModules->GetGameModuleInstance(llId) == nullptr; }));
    EXPECT_EQ(m_spService->GetOpenedModuleId(), 0) << "its destruction clears the service's id";

    // A page without the function answers -1: the window goes at once.
    m_spService->ShowWebView("https://www.operator.example/two", "Two");
    const int64_t llSecond = m_spService->GetOpenedModuleId();
    ASSERT_NE(Opened(), nullptr);
    LoadPage("https://www.operator.example/two");
    // The earlier button belonged to the destroyed window, so it has to be looked up again in the
    // new one.
    pClose = Opened()->GetValidGameModuleMainStage()->GetDisplayObject(std::string("operatorWebUIViewButtonClose"));
    EXPECT_EQ(Opened()->OnMessage(pClose, COperatorWebUIView::ZRM_LCLICK_END, CKtvVariant()), 0);
    PageCall("ketraPokerPostMessageRequestReturnCodeHandler", {I(113194), I(-1)});
    EXPECT_TRUE(WaitFor([&] { return m_pModules->GetGameModuleInstance(llSecond) == nullptr; }));
}

TEST_F(InAppWebBrowserTest, WithTheComplianceBarTheWindowAsksThePageBeforeItGoes)
{
    m_spService->ShowWebView("https://www.operator.example/one", "One");
    ASSERT_NE(Opened(), nullptr);
    LoadPage("https://www.operator.example/one");
    EXPECT_TRUE(Opened()->CanDestroy()) << "no compliance bar";
    // Changed while the window is open: CanDestroy must take the requirement as it stands at the
    // time of the call.
    m_jurisdiction.m_bRequired = true;
    // Drops the scripts run while the page loaded, so the list compared below holds only what the
    // refused close sends.
    m_engine->m_backend.ClearCalls();
    EXPECT_FALSE(Opened()->CanDestroy());
    Pump();
    // Exactly one script is expected, posting 113194 with an empty payload. This is the same
    // question whose answers the close button test plays back.
    EXPECT_EQ(Calls("ExecuteJavaScript"),
              (std::vector<std::string>{std::string(COperatorWebViewCtrl::MakePostMessageScript(113194, CKtvVariant()))}));
}

TEST_F(InAppWebBrowserTest, ADefinitionThatMakesNoWindowLeavesNothingOpen)
{
    // Two ways to fail: a file that cannot be parsed and one that does not exist. Both go through
    // the same service, so the first failure must not disturb the second attempt.
    for (const std::string& strFile : {m_strBroken, m_strDefinition + ".missing"}) {
        SCOPED_TRACE(strFile);
        UseDefinition(strFile);
        // Without this a definition kept from before could stand in for the file under test.
        Module::ClearDefinitionCache();
        const size_t nBefore = m_pModules->GetActiveGameModulesCount();
        m_spService->ShowWebView("https://www.operator.example/one", "One");
        EXPECT_EQ(m_spService->GetOpenedModuleId(), 0);
        // The count must be back where it was, so a module that was created but got no window may
        // not stay behind.
        EXPECT_EQ(m_pModules->GetActiveGameModulesCount(), nBefore);
    }
}

} // namespace
