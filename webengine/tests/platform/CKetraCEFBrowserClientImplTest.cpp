// The off-screen browser client on the scripted backend: life span, painting and popups, loading and interception,
// new windows, cursor, title, context menu, and what follows Destroy or a close.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/CRecordingBrowserListener.h"
#include "webengine/platform/CKetraCEFBrowserClientImpl.h"

namespace KetraGaming::CEFBrowser {
namespace {

using test::CRecordingBrowserListener;
using Events = std::vector<std::string>;

class BrowserClientTest : public ::testing::Test {
protected:
    CRecordingBrowserListener listener;
    scripted::CBackend backend;
    CefRefPtr<CKetraCEFBrowserClientImpl> spClient = new CKetraCEFBrowserClientImpl(&listener, 640, 480);
    CefRefPtr<scripted::CScriptedBrowser> spBrowser;

    void SetUp() override
    {
        spBrowser = backend.CreateBrowser(spClient, "https://page.test/");
        spBrowser->AddFrame("ad", "https://ads.test/frame");
        listener.vecEvents.clear();
        backend.ClearCalls();
    }
    Events TakeEvents() { return std::exchange(listener.vecEvents, {}); }
    std::vector<std::string> Ops()
    {
        std::vector<std::string> vecOps;
        for (const auto& call : backend.Calls())
            vecOps.push_back(call.strOp + (call.strText.empty() ? "" : " " + call.strText) +
                             (call.strOp == "Invalidate" || call.strOp == "SetFocus" || call.strOp == "CloseBrowser"
                                  ? " " + std::to_string(call.nValue)
                                  : ""));
        backend.ClearCalls();
        return vecOps;
    }
};

TEST(KetraCEFBrowserClient, TheListenerGetsTheClientWhenTheBrowserExists)
{
    CRecordingBrowserListener listener;
    scripted::CBackend backend;
    CefRefPtr<CKetraCEFBrowserClientImpl> spClient = new CKetraCEFBrowserClientImpl(&listener, 10, 20);
    EXPECT_FALSE(spClient->HasValidBrowser());
    EXPECT_FALSE(spClient->HasDestroyedBrowser());
    spClient->Load("https://early.test/");
    spClient->Resize(30, 40);
    EXPECT_TRUE(backend.Calls().empty()) << "nothing reaches a browser that does not exist";
    EXPECT_EQ(spClient->GetWidth(), 30);

    CefRefPtr<scripted::CScriptedBrowser> spBrowser = backend.CreateBrowser(spClient, "https://page.test/");
    EXPECT_EQ(listener.vecEvents, Events{"Created"});
    EXPECT_EQ(listener.pClient, static_cast<IKetraCEFBrowserClient*>(spClient.get()));
    EXPECT_TRUE(spClient->HasValidBrowser());
    EXPECT_EQ(spClient->GetRenderHandler().get(), static_cast<CefRenderHandler*>(spClient.get()));
    EXPECT_EQ(spClient->GetLoadHandler().get(), static_cast<CefLoadHandler*>(spClient.get()));
    EXPECT_EQ(spBrowser->AskViewRect(), (CefRect{0, 0, 30, 40}));

    // Another browser's callbacks are not this client's.
    CRecordingBrowserListener other;
    CefRefPtr<CKetraCEFBrowserClientImpl> spOther = new CKetraCEFBrowserClientImpl(&other, 1, 1);
    CefRefPtr<scripted::CScriptedBrowser> spOtherBrowser = backend.CreateBrowser(spOther, "https://other.test/");
    listener.vecEvents.clear();
    const unsigned char pixel[4] = {};
    spClient->OnPaint(spOtherBrowser, PET_VIEW, {}, pixel, 1, 1);
    spClient->OnTitleChange(spOtherBrowser, "other");
    spClient->OnBeforeClose(spOtherBrowser);
    EXPECT_TRUE(listener.vecEvents.empty());
    EXPECT_TRUE(spClient->HasValidBrowser());
}

TEST_F(BrowserClientTest, APaintHandsOverTheWholeBufferAndRepaintsAShownPopup)
{
    std::vector<unsigned char> vecView(4 * 2 * 4);
    for (size_t i = 0; i < vecView.size(); ++i)
        vecView[i] = static_cast<unsigned char>(i);
    spBrowser->EmitPaint(PET_VIEW, vecView.data(), 4, 2, {CefRect{1, 1, 1, 1}});
    EXPECT_EQ(TakeEvents(), Events{"Paint 4x2"});
    EXPECT_EQ(listener.pLastBuffer, vecView.data());
    EXPECT_EQ(listener.vecLastPixels, vecView);
    EXPECT_TRUE(Ops().empty()) << "no popup shown: nothing to repaint";

    spBrowser->EmitPopupShow(true);
    spBrowser->EmitPopupSize(CefRect{10, 20, 30, 40});
    spBrowser->EmitPaint(PET_VIEW, vecView.data(), 4, 2);
    EXPECT_EQ(Ops(), std::vector<std::string>{"Invalidate 1"});
    std::vector<unsigned char> vecPopup(30 * 40 * 4);
    spBrowser->EmitPaint(PET_POPUP, vecPopup.data(), 30, 40);
    EXPECT_EQ(TakeEvents(), (Events{"Paint 4x2", "PaintPopup pixels 10,20 30x40"}));

    spBrowser->EmitPopupShow(false);
    EXPECT_EQ(TakeEvents(), Events{"PaintPopup null 0,0 0x0"});
    EXPECT_EQ(Ops(), std::vector<std::string>{"Invalidate 0"});
    spBrowser->EmitPaint(PET_VIEW, vecView.data(), 4, 2);
    EXPECT_TRUE(Ops().empty()) << "the hidden popup is not painted again";
}

struct SAcceleratedCase {
    RectList dirty;
    PaintElementType eType;
    Events vecEvents;
};

TEST_F(BrowserClientTest, AnAcceleratedPaintNeedsAFirstDirtyRectangleOfMoreThanTwoPixels)
{
    int nSurface = 0;
    const std::vector<SAcceleratedCase> vecCases = {
        {{}, PET_VIEW, {}},
        {{CefRect{0, 0, 2, 10}}, PET_VIEW, {}},
        {{CefRect{0, 0, 10, 2}, CefRect{0, 0, 50, 50}}, PET_VIEW, {}},
        {{CefRect{1, 2, 3, 3}}, PET_VIEW, {"AcceleratedPaint 1,2,4,5 view"}},
        {{CefRect{5, 6, 100, 50}}, PET_POPUP, {"AcceleratedPaint 5,6,105,56 popup"}},
    };
    for (const SAcceleratedCase& c : vecCases) {
        spBrowser->EmitAcceleratedPaint(c.eType, c.dirty, &nSurface);
        EXPECT_EQ(TakeEvents(), c.vecEvents);
    }
}

TEST_F(BrowserClientTest, ResizingToTheSameSizeTellsTheBrowserNothing)
{
    spClient->Resize(640, 480);
    EXPECT_TRUE(Ops().empty());
    spClient->Resize(800, 600);
    EXPECT_EQ(Ops(), std::vector<std::string>{"WasResized 800x600"});
    EXPECT_EQ(spClient->GetWidth(), 800);
    EXPECT_EQ(spClient->GetHeight(), 600);
    spClient->Resize(800, 601);
    EXPECT_EQ(Ops(), std::vector<std::string>{"WasResized 800x601"});
}

struct SLoadErrorCase {
    bool bIntercept;
    int nCode;
    bool bReported;
};

TEST_F(BrowserClientTest, AnAbortedLoadIsReportedOnlyWithoutInterception)
{
    const std::vector<SLoadErrorCase> vecCases = {
        {true, -3, false}, {false, -3, true}, {true, -105, true}, {false, -105, true}};
    for (const SLoadErrorCase& c : vecCases) {
        spClient->InterceptURLRequests(c.bIntercept);
        EXPECT_EQ(spClient->ShouldInterceptURLRequests(), c.bIntercept);
        spBrowser->EmitLoadError("ad", c.nCode, "failed", "https://x.test/");
        const Events vecExpected =
            c.bReported ? Events{"LoadFailed ad https://x.test/ sub " + std::to_string(c.nCode) + " failed"} : Events{};
        EXPECT_EQ(TakeEvents(), vecExpected) << c.bIntercept << " " << c.nCode;
    }
}

TEST_F(BrowserClientTest, InterceptionLetsTheListenerVetoNavigationsOfAnyFrame)
{
    spClient->InterceptURLRequests(true);
    listener.bDenyNavigation = true;
    EXPECT_FALSE(spBrowser->Navigate("main", "https://blocked.test/"));
    EXPECT_EQ(TakeEvents(), Events{"DenyNavigationTo? https://blocked.test/"}) << "the aborted load is not reported";
    EXPECT_FALSE(spBrowser->Navigate("ad", "https://blocked.test/ad"));
    EXPECT_EQ(TakeEvents(), Events{"DenyNavigationTo? https://blocked.test/ad"});

    listener.bDenyNavigation = false;
    EXPECT_TRUE(spBrowser->Navigate("main", "https://ok.test/"));
    EXPECT_EQ(TakeEvents(), (Events{"DenyNavigationTo? https://ok.test/", "StartLoading", "NavigateTo https://ok.test/",
                                    "LoadFinished main https://ok.test/ main 200", "StopLoading"}));

    spClient->InterceptURLRequests(false);
    listener.bDenyNavigation = true;
    EXPECT_TRUE(spBrowser->Navigate("ad", "https://ads.test/next"));
    EXPECT_EQ(TakeEvents(), (Events{"StartLoading", "LoadFinished ad https://ads.test/next sub 200", "StopLoading"}))
        << "not asked without interception; a sub-frame's start is no navigation of the view";
}

TEST_F(BrowserClientTest, APageGetsANewWindowOnlyWhenTheListenerAllowsIt)
{
    for (const bool bAllow : {false, true}) {
        listener.bAllowWindows = bAllow;
        EXPECT_EQ(spBrowser->RequestWindow("ad", "https://popup.test/"), bAllow);
        EXPECT_EQ(TakeEvents(), Events{"CanCreateChildBrowser? https://ads.test/frame https://popup.test/"});
        EXPECT_EQ(backend.CallsOf("NewWindow").size(), bAllow ? 1u : 0u);
        backend.ClearCalls();
    }
}

TEST_F(BrowserClientTest, CursorTitleScreenPointAndContextMenu)
{
    EXPECT_TRUE(spBrowser->EmitCursor(CT_HAND));
    EXPECT_TRUE(spBrowser->EmitCursor(CT_IBEAM));
    EXPECT_TRUE(spBrowser->EmitCursor(static_cast<cef_cursor_type_t>(42)));
    spBrowser->EmitTitle(CefString(std::u16string{u'T', 0xD83D, 0xDE00}));
    int nX = 0;
    int nY = 0;
    EXPECT_TRUE(spBrowser->AskScreenPoint(3, 4, nX, nY));
    EXPECT_EQ(nX, 103);
    EXPECT_EQ(nY, 204);
    EXPECT_EQ(TakeEvents(), (Events{"Cursor 2", "Cursor 3", "Cursor 42", "Title T\xF0\x9F\x98\x80", "ScreenPoint"}));

    EXPECT_FALSE(spBrowser->ShowContextMenu()) << "no menu unless allowed";
    spClient->AllowSystemContextMenu(true);
    EXPECT_TRUE(spBrowser->ShowContextMenu());
}

struct SOwnerCase {
    std::function<void(IKetraCEFBrowserClient&)> fnCall;
    std::vector<std::string> vecOps;
};

TEST_F(BrowserClientTest, OwnerOperationsReachTheBrowserAndScriptsOnlyTheMainFrame)
{
    const std::vector<SOwnerCase> vecCases = {
        {[](auto& c) { c.Load("https://next.test/"); }, {"LoadURL https://next.test/"}},
        {[](auto& c) { c.Load(""); }, {}},
        {[](auto& c) { c.Load(nullptr); }, {}},
        {[](auto& c) { c.Reload(false); }, {"Reload"}},
        {[](auto& c) { c.Reload(true); }, {"ReloadIgnoreCache"}},
        {[](auto& c) { c.SetFocus(true); }, {"SetFocus 1"}},
        {[](auto& c) { c.ExecuteJavaScript("go();"); }, {"ExecuteJavaScript go();"}},
        {[](auto& c) { c.ExecuteJavaScript(nullptr); }, {"ExecuteJavaScript"}},
        {[](auto& c) { c.TriggerEvent("close"); }, {R"(ExecuteJavaScript engine._trigger("close");)"}},
        {[](auto& c) { c.TriggerEvent("ev", "<d>"); }, {R"(ExecuteJavaScript engine._trigger("ev","\u003cd\u003e");)"}},
        {[](auto& c) { c.TriggerEvent(""); }, {}},
        {[](auto& c) { c.TriggerEvent(nullptr, "data"); }, {}},
    };
    for (const SOwnerCase& c : vecCases) {
        c.fnCall(*spClient);
        for (const auto& call : backend.Calls()) {
            if (call.strOp == "ExecuteJavaScript" || call.strOp == "LoadURL") {
                EXPECT_EQ(call.strFrame, "main");
            }
        }
        EXPECT_EQ(Ops(), c.vecOps);
    }
}

// Plays every callback the framework can make, as a late or stray delivery would.
void PlayEverything(scripted::CScriptedBrowser& browser)
{
    const unsigned char pixels[16] = {};
    int nSurface = 0;
    browser.EmitPopupSize(CefRect{0, 0, 1, 1});
    browser.EmitPaint(PET_VIEW, pixels, 2, 2);
    browser.EmitPaint(PET_POPUP, pixels, 1, 1);
    browser.EmitPopupShow(false);
    browser.EmitAcceleratedPaint(PET_VIEW, {CefRect{0, 0, 10, 10}}, &nSurface);
    browser.EmitCursor(CT_HAND);
    browser.EmitTitle("late");
    browser.EmitLoadingState(true);
    browser.EmitLoadStart("main");
    browser.EmitLoadEnd("main", 200);
    browser.EmitLoadError("main", -105, "x", "https://x.test/");
    browser.Navigate("main", "https://late.test/");
    browser.RequestWindow("main", "https://late.test/popup");
    int nX = 0;
    int nY = 0;
    browser.AskScreenPoint(1, 1, nX, nY);
    CefRefPtr<CefProcessMessage> spReady = CefProcessMessage::Create("__bindingsReady");
    spReady->GetArgumentList()->SetString(0, "main");
    spReady->GetArgumentList()->SetInt(1, 0);
    browser.GetClient()->OnProcessMessageReceived(&browser, browser.Frame("main"), PID_RENDERER, spReady);
    browser.Crash();
}

TEST_F(BrowserClientTest, AfterDestroyNoListenerCallOfAnyKindArrives)
{
    spClient->InterceptURLRequests(true);
    spClient->Destroy();
    EXPECT_EQ(Ops(), (std::vector<std::string>{"FlushStore", "CloseBrowser 1"}));
    EXPECT_TRUE(spClient->HasDestroyedBrowser());
    PlayEverything(*spBrowser);
    EXPECT_TRUE(TakeEvents().empty());
    backend.ClearCalls();
    spClient->ExecuteJavaScript("late();");
    spClient->TriggerEvent("late");
    spClient->Destroy();
    EXPECT_TRUE(Ops().empty()) << "no script, no second close";
}

TEST_F(BrowserClientTest, ABrowserThatClosesByItselfIsReportedOnce)
{
    spBrowser->Crash();
    EXPECT_EQ(TakeEvents(), Events{"Destroyed"});
    EXPECT_TRUE(spClient->HasDestroyedBrowser());
    PlayEverything(*spBrowser);
    EXPECT_TRUE(TakeEvents().empty());
}

} // namespace
} // namespace KetraGaming::CEFBrowser

namespace KetraGaming::CEFBrowser {
namespace {

// Destroys the client from inside a paint, as a view that goes away on its first frame would.
class CDestroyOnPaintListener : public test::CRecordingBrowserListener {
public:
    void OnBrowserClientPaint(const void* pBuffer, int nWidth, int nHeight) override
    {
        CRecordingBrowserListener::OnBrowserClientPaint(pBuffer, nWidth, nHeight);
        pClient->Destroy();
    }
};

TEST(KetraCEFBrowserClient, AListenerThatDestroysTheClientInsideAPaintStopsEverythingAfterIt)
{
    CDestroyOnPaintListener listener;
    scripted::CBackend backend;
    CefRefPtr<CKetraCEFBrowserClientImpl> spClient = new CKetraCEFBrowserClientImpl(&listener, 4, 4);
    CefRefPtr<scripted::CScriptedBrowser> spBrowser = backend.CreateBrowser(spClient, "https://page.test/");
    spBrowser->EmitPopupSize(CefRect{0, 0, 2, 2});
    const unsigned char pixels[4 * 4 * 4] = {};
    spBrowser->EmitPaint(PET_VIEW, pixels, 4, 4);
    EXPECT_EQ(listener.vecEvents, (Events{"Created", "Paint 4x4"}));
    EXPECT_TRUE(backend.CallsOf("Invalidate").empty()) << "no repaint asked of a closed browser";
    EXPECT_TRUE(spClient->HasDestroyedBrowser());
}

TEST_F(BrowserClientTest, EveryResourceRequestContinuesUnchanged)
{
    bool bCancelled = true;
    EXPECT_FALSE(spBrowser->EmitResourceResponse("https://page.test/a.js", 200, {}, &bCancelled));
    EXPECT_FALSE(bCancelled);
    bool bDisable = false;
    EXPECT_EQ(spClient->GetResourceRequestHandler(spBrowser, nullptr, nullptr, false, false, {}, bDisable).get(),
              static_cast<CefResourceRequestHandler*>(spClient.get()));
    CefKeyEvent key;
    EXPECT_FALSE(spBrowser->EmitKey(key));
    EXPECT_TRUE(TakeEvents().empty());
}

} // namespace
} // namespace KetraGaming::CEFBrowser

namespace KetraGaming::CEFBrowser {
namespace {

struct SCookieHeaderCase {
    std::string strHeader;
    std::string strValue;
    std::string strName;
    bool bCached;
    std::string strCachedValue;
};

TEST_F(BrowserClientTest, ResponsesCacheTheSimpleFormOfTheirSetCookieHeaders)
{
    const std::vector<SCookieHeaderCase> vecCases = {
        {"set-cookie", "t=abc; Path=/", "t", true, "abc"},
        {"set-cookie", "u=abc", "u", false, ""},
        {"Set-Cookie", "v=abc; Path=/", "v", false, ""},
        {"set-cookie", "w=a=b; Path=/", "w", false, ""},
        {"set-cookie", "x=; Path=/", "x", false, ""},
        {"set-cookie", "vexord_web=deleted; Path=/; Secure; HttpOnly; SameSite=None", "vexord_web", true, "deleted"},
    };
    for (const SCookieHeaderCase& c : vecCases) {
        EXPECT_FALSE(spBrowser->EmitResourceResponse("https://page.test/", 200, {{c.strHeader, c.strValue}}));
        TKtvString<char> strValue = "unchanged";
        EXPECT_EQ(spClient->FindCookie(c.strName, strValue), c.bCached) << c.strValue;
        EXPECT_EQ(strValue, c.bCached ? c.strCachedValue : "unchanged") << c.strValue;
    }
    spBrowser->EmitResourceResponse("https://page.test/", 200, {{"set-cookie", "t=second; Path=/"}});
    TKtvString<char> strValue;
    EXPECT_TRUE(spClient->FindCookie("t", strValue));
    EXPECT_EQ(strValue, "second") << "a later response replaces the value";
    EXPECT_FALSE(spClient->FindCookie("T", strValue)) << "names are exact";
}

TEST_F(BrowserClientTest, CookiesArriveOnTheIoThreadWhileTheOwnerReadsThem)
{
    std::thread io([&] {
        for (int i = 0; i < 200; ++i)
            spBrowser->EmitResourceResponse("https://page.test/", 200,
                                            {{"set-cookie", "n" + std::to_string(i % 7) + "=v; Path=/"}});
    });
    TKtvString<char> strValue;
    for (int i = 0; i < 200; ++i)
        spClient->FindCookie("n3", strValue);
    io.join();
    EXPECT_TRUE(spClient->FindCookie("n6", strValue));
}

} // namespace
} // namespace KetraGaming::CEFBrowser
