// The operator page's frame on the scripted engine: showing and its refusals, the close handshake both ways, the
// control's close and block messages, 4106, the session cookie (at a login page and when the view goes), the
// title, a page's new window (the system browser's, https only), the privacy-consent script, the layouts per
// orientation and the stop-loading report that stays off.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/tests/ui/operator/support/COperatorPageFixture.h"
#include "client/ui/operator/COperatorWebUIView.h"
#include "client/ui/operator/IPrivacyConsentService.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/events/CEventListener.h"
#include "pokerlib/tests/support/CRecordingApp.h"

namespace {

using Str = TKtvString<char>;
using Ctrl = COperatorWebViewCtrl;
using View = COperatorWebUIView;
constexpr const char* VIEW_PAGE = "https://www.operator.example/account?session=1";

// Two-element lists are indexed by orientation, portrait first and landscape second. With
// avatarVisible [false, true] the avatar shows in landscape only. "login" has a portrait entry
// alone, so a login page in landscape finds no layout to apply.
constexpr const char* DEFINITIONS = R"({"cfg": {"avatarPlacementSet": 3, "avatarVisible": [false, true],
    "layouts": {"default": [{"operatorWebUIViewNavigationBar": {"tag": {"seen": "portrait"}}},
                            {"operatorWebUIViewNavigationBar": {"tag": {"seen": "landscape"}}}],
                "login": [{"operatorWebUIViewNavigationBar": {"tag": {"seen": "login portrait"}}}]}}})";

// Puts a complete operator page on the stage (container, web control, navigation bar with close
// button, header) and runs one view over it on the scripted engine. ShowPage brings the view to a
// loaded, bound page; tests then act as the page through PageCall, as the window through
// OnMessage, or as the engine through its emitted events. Effects are read from visibility, the
// engine's recorded calls and the recorder's messages. Posted messages must be drained with
// Messages or Settle before they are checked.
class OperatorWebUIViewTest : public ktvpokertest::COperatorPageFixture {
protected:
    void SetUp() override
    {
        COperatorPageFixture::SetUp();
        m_spContainer = libzarn::CFrameLayout::Create();
        m_spContainer->SetID(View::CONTAINER_ID);
        // The tag picks the entry "cfg" of m_definitions, which holds the avatar settings and
        // layouts.
        m_spContainer->SetTag(Json(R"({"configurationId": "cfg"})"));
        m_pStage->AddChild(m_spContainer, false);
        // These two message numbers are the ones the page may send here: the tests use 113192 to
        // close the view and 113193 to block or unblock it with a JSON text.
        m_spCtrl = std::dynamic_pointer_cast<Ctrl>(Ctrl::CreateWithInit(Json(
            R"({"id": "operatorWebUIViewCtrl", "allowedJSMessagesToHandle": {"113192": 1, "113193": 3}})")));
        m_spContainer->AddChild(m_spCtrl, false);
        m_spCtrl->Layout(0, 0, 320, 200);
        m_spClose = libzarn::CDisplayObject::Create();
        m_spClose->SetID("operatorWebUIViewButtonClose");
        // The bar and the header stand on the stage beside the container, and nothing hands them
        // to the view directly. The IDs are what ties them to it, so they must match exactly.
        m_spBar = libzarn::CFrameLayout::Create();
        m_spBar->SetID("operatorWebUIViewNavigationBar");
        m_spBar->AddChild(m_spClose, false);
        m_spHeader = libzarn::CTextField::Create();
        m_spHeader->SetID("operatorWebUIViewTextHeader");
        m_pStage->AddChild(m_spBar, false);
        m_pStage->AddChild(m_spHeader, false);
        m_definitions.Copy(Json(DEFINITIONS).AsMap());
        m_spView = std::make_shared<View>();
        ASSERT_TRUE(m_spView->Create(m_spContainer, &m_definitions));
        // The view sees each message before the recorder does, so a drained recorder means a view done with it.
        m_pWindow->UnregisterWindowMessageCallback(m_spRecorder);
        m_pWindow->RegisterWindowMessageCallback(m_spView);
        m_pWindow->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        m_pWindow->UnregisterWindowMessageCallback(m_spView);
        m_spView.reset();
        // The orientation is set on the device class and would carry over into the next test. 0 is
        // landscape, which the tests that never set it expect.
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        COperatorPageFixture::TearDown();
    }
    // Shown on the page, its browser made, the page loaded and bound.
    void ShowPage(Ctrl::eViewType eType = Ctrl::VIEW_TYPE_OPERATOR_PAGE)
    {
        // The type and the address are set before Show because showing acts on both: a login page,
        // for one, sends its sign-out cookie. Show(true) is asserted, so this helper may only be
        // called while the view is hidden.
        m_spView->SetViewType(eType);
        m_spView->SetUrl(VIEW_PAGE);
        ASSERT_TRUE(m_spView->Show(true));
        Pump(); // the browser
        Pump(); // its page
        ASSERT_TRUE(m_spCtrl->IsViewCreated());
        // The scripted frame shows what it was navigated to.
        ASSERT_TRUE(m_engine->LastBrowser()->Navigate("main", VIEW_PAGE));
        m_engine->LastBrowser()->EmitLoadEnd("main", 200);
        m_engine->BindingsReady();
    }
    void ReturnCode(int nCode)
    {
        // 113194 is the message the close button posts to the page; this plays the page's answer
        // to it. Settle then lets the view act on the code and deliver what it posts in turn.
        PageCall("ketraPokerPostMessageRequestReturnCodeHandler", {I(113194), I(nCode)});
        Settle();
    }
    // What the view posts while it handles a message is queued behind the first drain's marker: two drains see it.
    std::vector<ktvpokertest::CSenderRecorder::SMessage> Settle()
    {
        Messages();
        return Messages();
    }
    // Drains the window's messages and keeps only their ids, so that number and order can be
    // compared in one step.
    std::vector<int> Ids()
    {
        std::vector<int> vec;
        for (const auto& m : Messages())
            vec.push_back(m.nId);
        return vec;
    }

    std::shared_ptr<libzarn::CFrameLayout> m_spContainer;
    // Held by the fixture too, so that tests can name it as a sender and still question it after
    // the view is gone.
    std::shared_ptr<Ctrl> m_spCtrl;
    std::shared_ptr<libzarn::CDisplayObject> m_spClose;
    std::shared_ptr<libzarn::CFrameLayout> m_spBar;
    std::shared_ptr<libzarn::CTextField> m_spHeader;
    CKtvObject m_definitions;
    std::shared_ptr<View> m_spView;
};

TEST_F(OperatorWebUIViewTest, ShowingNeedsAnAddressAndAControlAndHappensOnce)
{
    EXPECT_FALSE(m_spView->Show(true)) << "no address";
    EXPECT_TRUE(Ids().empty());
    EXPECT_FALSE(m_spContainer->GetVisible() && m_spView->GetVisible());

    // A container without a web control, and even null definitions, are accepted by Create; only
    // Show finds that there is nothing to show. A null container already fails at Create.
    auto spBare = libzarn::CFrameLayout::Create();
    spBare->SetID("bareContainer");
    m_pStage->AddChild(spBare, false);
    View bare;
    ASSERT_TRUE(bare.Create(spBare, nullptr));
    bare.SetUrl(VIEW_PAGE);
    EXPECT_FALSE(bare.Show(true)) << "no operator web view";
    EXPECT_FALSE(View().Create(nullptr, nullptr));

    ShowPage();
    EXPECT_TRUE(m_spView->GetVisible());
    EXPECT_TRUE(m_spContainer->GetVisible());
    EXPECT_TRUE(m_spBar->GetVisible());
    EXPECT_EQ(m_spView->GetAvatarPlacementSetValue(), 3);
    EXPECT_TRUE(m_spView->ShouldAvatarBeShown()) << "landscape is the second entry";
    // Showing a visible view returns false, loads nothing and posts nothing: after two calls there
    // is still a single shown message.
    const size_t nLoads = Calls("LoadURL").size();
    EXPECT_FALSE(m_spView->Show(true));
    Pump();
    EXPECT_EQ(Calls("LoadURL").size(), nLoads) << "the second show does not reload";
    EXPECT_EQ(Ids(), (std::vector<int>{View::GM_KTVPOKER_OPERATOR_WEB_UI_VIEW_SHOWN}));
}

TEST_F(OperatorWebUIViewTest, TheCloseButtonAsksThePageAndItsAnswerDecides)
{
    // The codes 1 and 5 keep the view open, while 0 and -1 let it close.
    const struct {
        int nCode;
        bool bStays;
    } rows[] = {{1, true}, {5, true}, {0, false}, {-1, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nCode);
        ShowPage();
        // Messages left from showing are delivered before the recorder is cleared, so that they
        // cannot turn up among those of the close.
        Settle();
        m_spRecorder->Clear();
        m_engine->m_backend.ClearCalls();
        // The click is consumed (0) but only hides the bar and asks the page. The view itself
        // stays until a return code arrives.
        EXPECT_EQ(m_spView->OnMessage(m_spClose.get(), View::ZRM_LCLICK_END, CKtvVariant()), 0);
        EXPECT_TRUE(m_spView->GetVisible()) << "the page answers first";
        EXPECT_FALSE(m_spBar->GetVisible()) << "the bar waits hidden";
        Pump();
        // Exactly one script may run: the post of 113194 with an empty payload.
        EXPECT_EQ(Calls("ExecuteJavaScript"),
                  (std::vector<std::string>{std::string(Ctrl::MakePostMessageScript(113194, CKtvVariant()))}));
        ReturnCode(row.nCode);
        EXPECT_EQ(m_spView->GetVisible(), row.bStays);
        std::vector<std::string> vecSeen;
        for (const auto& m : Settle()) {
            // Senders are checked as well as ids: the closed message names the control as its
            // sender, the unblocking names none and must carry a boolean false.
            if (m.nId == View::ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_CLOSED && m.pSender == m_spCtrl.get())
                vecSeen.push_back("closed");
            if (m.nId == View::ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_BLOCK_STATE && !m.pSender &&
                !m.payload.AsMap().at("block")->AsBool())
                vecSeen.push_back("unblocked");
            if (m.nId == View::GM_KTVPOKER_OPERATOR_WEB_UI_VIEW_HIDDEN)
                vecSeen.push_back("hidden");
        }
        // A closing view posts these three in this order; a view that stays posts none of them.
        const std::vector<std::string> vecExpected =
            row.bStays ? std::vector<std::string>() : std::vector<std::string>({"closed", "unblocked", "hidden"});
        EXPECT_EQ(vecSeen, vecExpected);
        // A view that stayed has to be closed before the next row, because ShowPage fails on a
        // visible one.
        if (row.bStays) {
            // The page closes the view itself later through its whitelist.
            PageCall("ketraPokerHandleJSMessage", {I(113192), S("")});
            Settle();
            EXPECT_FALSE(m_spView->GetVisible());
        }
    }
}

TEST_F(OperatorWebUIViewTest, WithoutANavigationBarTheCloseButtonHidesAtOnce)
{
    // The bar goes after Create, so its absence is noticed later than creation. The button is put
    // straight on the stage, since it left together with the bar.
    m_pStage->RemoveChild(m_spBar.get(), false);
    m_pStage->AddChild(m_spClose, false);
    ShowPage();
    // With no bar the page is not asked: the view is hidden as soon as OnMessage returns, without
    // any return code.
    EXPECT_EQ(m_spView->OnMessage(m_spClose.get(), View::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_EQ(m_spView->OnMessage(m_spClose.get(), View::ZRM_LCLICK_END, CKtvVariant()), -1) << "hidden: passed on";
}

TEST_F(OperatorWebUIViewTest, OnlyTheControlClosesAndBlocksAndOnlyABooleanBlockCounts)
{
    ShowPage();
    // The bar's state carries over from row to row, so an ignored message shows as no change. true
    // hides the bar and the string "false" leaves it hidden; the boolean false shows it again, and
    // after that 1, a missing key and an array leave it visible.
    const struct {
        const char* pszJson;
        bool bBarVisible;
    } blocks[] = {
        {R"({"block": true})", false}, {R"({"block": "false"})", false}, {R"({"block": false})", true},
        {R"({"block": 1})", true},     {R"({"other": true})", true},     {"[true]", true},
    };
    for (const auto& row : blocks) {
        PageCall("ketraPokerHandleJSMessage", {I(113193), S(row.pszJson)});
        Messages();
        EXPECT_EQ(m_spBar->GetVisible(), row.bBarVisible) << row.pszJson;
    }
    // A close request from the button, not the control, is passed on with -1. The same holds for a
    // return code without a sender, although -1 from the control would close the view.
    EXPECT_EQ(m_spView->OnMessage(m_spClose.get(), View::ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_CLOSE, CKtvVariant()), -1);
    EXPECT_EQ(m_spView->OnMessage(nullptr, Ctrl::ZRM_KTVPOKERLIB_WEB_VIEW_POST_MESSAGE_RESULT, CKtvVariant(-1)), -1);
    EXPECT_TRUE(m_spView->GetVisible());

    // This setting outlasts a block: the unblocking that follows would otherwise bring the bar
    // back.
    m_spView->ShowNavigationBar(false);
    EXPECT_FALSE(m_spBar->GetVisible());
    PageCall("ketraPokerHandleJSMessage", {I(113193), S(R"({"block": false})")});
    Messages();
    EXPECT_FALSE(m_spBar->GetVisible()) << "told not to show it";
    // With the control as its sender the same message is consumed and hides the view.
    EXPECT_EQ(m_spView->OnMessage(m_spCtrl.get(), View::ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_CLOSE, CKtvVariant()), 0);
    EXPECT_FALSE(m_spView->GetVisible());
}

TEST_F(OperatorWebUIViewTest, TheWebViewMessageGivesTheLoginDataToThePage)
{
    // Text after "json:" is passed on whole, with its quotes escaped for the script string.
    // Otherwise the text must have exactly two parts around one semicolon: "a;b" runs the event,
    // while "a;b;c" and "ab" run no script.
    const struct {
        const char* pszText;
        const char* pszEventData; // null: no event
    } rows[] = {
        {"json:{\"u\":1}", "{\\\"u\\\":1}"},
        {"a;b", "a"},
        {"a;b;c", nullptr},
        {"ab", nullptr},
    };
    ShowPage();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszText);
        m_engine->m_backend.ClearCalls();
        // The message is passed on with -1 in every row, even when the login data was used, so the
        // scripts are the only evidence.
        EXPECT_EQ(m_spView->OnMessage(nullptr, View::ZRM_WEB_VIEW_MESSAGE, CKtvVariant(row.pszText)), -1);
        Pump();
        const auto scripts = Calls("ExecuteJavaScript");
        if (!row.pszEventData) {
            EXPECT_TRUE(scripts.empty());
            continue;
        }
        ASSERT_EQ(scripts.size(), 1u);
        EXPECT_NE(scripts[0].find(Ctrl::AUTO_LOGIN_EVENT), std::string::npos);
        EXPECT_NE(scripts[0].find(row.pszEventData), std::string::npos) << scripts[0];
    }
}

TEST_F(OperatorWebUIViewTest, TheSessionCookieAddressReplacesTheHostAsText)
{
    // The query is cut and the public host replaced by the other one, as plain text: the dots do
    // not match "wwwXopYexample", and "a+(b" is no pattern. An empty replacement leaves the host
    // as it is. Inserted text is not searched again, so replacing "a" by "aa" in "aa" gives "aaaa"
    // and ends.
    const struct {
        const char* pszUrl;
        const char* pszPublic;
        const char* pszAuth;
        const char* pszExpected;
    } rows[] = {
        {"https://h/p?q", "", "", "https://h/p"},
        {"https://h/p", "", "", "https://h/p"},
        {"https://www.op.example/a?x=www.op.example", "www.op.example", "auth.op.example", "https://auth.op.example/a"},
        {"https://wwwXopYexample/a", "www.op.example", "auth.op.example", "https://wwwXopYexample/a"},
        {"https://a+(b/x", "a+(b", "c", "https://c/x"},
        {"https://www.op.example/", "www.op.example", "", "https://www.op.example/"},
        {"https://aa/", "a", "aa", "https://aaaa/"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(std::string(View::SessionCookieUrl(row.pszUrl, row.pszPublic, row.pszAuth)), row.pszExpected)
            << row.pszUrl;
}

TEST_F(OperatorWebUIViewTest, ALoginPageSignsTheOperatorOutFirstAndTheViewSignsOutAsItGoes)
{
    ShowPage(Ctrl::VIEW_TYPE_LOGIN_PAGE);
    // Showing a login page has already sent one sign-out cookie, whose value is the text
    // "deleted".
    auto cookies = m_engine->m_backend.CookieCalls();
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].strUrl, "https://auth.operator.example/account");
    EXPECT_EQ(cookies[0].cookie.name.ToString(), "vexord_web");
    EXPECT_EQ(cookies[0].cookie.value.ToString(), "deleted");
    // This empties the call list but not the cookie list, so the cookie from showing still counts
    // below.
    m_engine->m_backend.ClearCalls();
    // The view is taken off the window first, then the fixture's pointer is released, so that the
    // view really goes.
    m_pWindow->UnregisterWindowMessageCallback(m_spView);
    m_spView.reset();
    // The sign-out cookie and the browser's close come through the service's queue, which a loaded machine may
    // hand over a few turns later.
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        Pump();
        cookies = m_engine->m_backend.CookieCalls();
        // Both effects are awaited: the second cookie in all, one from showing and one from
        // leaving, and the browser's close. After ten seconds the loop gives up and the checks
        // below fail.
        if (cookies.size() >= 2 && !Calls("CloseBrowser").empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < tpEnd);
    ASSERT_EQ(cookies.size(), 2u);
    EXPECT_EQ(cookies[1].cookie.name.ToString(), "vexord_web");
    EXPECT_EQ(Calls("CloseBrowser").size(), 1u) << "the browser goes after the cookie";
    EXPECT_FALSE(m_spCtrl->IsViewCreated());
}

TEST_F(OperatorWebUIViewTest, APagesNewWindowOpensInTheSystemBrowserOnlyForAnHttpsAddress)
{
    // Takes the place of the application and lists the addresses it is asked to open.
    ktvpokertest::CRecordingApp app;
    ShowPage();
    struct SCase {
        const char* pszUrl;
        bool bOpened;
    };
    // Only the https address is handed on. A file, a custom scheme and plain http are dropped, and
    // the page gets no window in any row.
    for (const SCase& c : {SCase{"https://www.operator.example/terms", true}, SCase{"file:///tmp/run.desktop", false},
                           SCase{"ketrapoker://cashier", false}, SCase{"http://www.operator.example/terms", false}}) {
        SCOPED_TRACE(c.pszUrl);
        // The list grows over the rows, so each one is measured against the count before it.
        const size_t nBefore = app.Opened().size();
        EXPECT_FALSE(m_engine->LastBrowser()->RequestWindow("main", c.pszUrl)) << "no window of the page's own";
        const std::vector<std::string> vecOpened = app.Opened();
        EXPECT_EQ(vecOpened.size(), nBefore + (c.bOpened ? 1 : 0));
        // Guards back() against an empty list when the count check above has already failed.
        if (c.bOpened && vecOpened.size() > nBefore) {
            EXPECT_EQ(vecOpened.back(), c.pszUrl);
        }
    }
}

TEST_F(OperatorWebUIViewTest, ThePageTitleFillsAnEmptyHeaderAndReachesTheViewsListeners)
{
    std::vector<std::string> vecTitles;
    // The listener is added to the view while the title comes from the control's browser, so this
    // also covers the view passing the event on. The title is copied at once, as the event only
    // lends a pointer to it.
    auto spListener = libzarn::CEventListener::Create(Ctrl::EVENT_WEBVIEW_TITLE_CHANGED, [&](libzarn::IEvent* pEvent) {
        vecTitles.push_back(static_cast<const Str*>(pEvent->GetUserData())->c_str());
    });
    m_spView->AddEventListener(spListener);
    ShowPage();
    m_engine->LastBrowser()->EmitTitle("Cashier");
    EXPECT_EQ(std::string(m_spHeader->GetText()), "Cashier");
    // Text set by the caller is kept when the next title arrives, yet the listeners still hear
    // that title.
    m_spView->SetHeaderText("Mine");
    m_engine->LastBrowser()->EmitTitle("Other");
    EXPECT_EQ(std::string(m_spHeader->GetText()), "Mine");
    EXPECT_EQ(vecTitles, (std::vector<std::string>{"Cashier", "Other"}));
}

// A consent service that answers from its two public fields, so a test can change the answers at
// any time. An empty m_strId means there is no tracking id.
class CFakePrivacyConsent : public IPrivacyConsentService {
public:
    bool IsActive() const override { return true; }
    std::map<Str, bool> GetConsentCategories() const override { return m_mapCategories; }
    bool GetTrackingId(Str& strId) const override
    {
        strId = m_strId;
        return !m_strId.empty();
    }
    std::map<Str, bool> m_mapCategories;
    Str m_strId;
};

TEST_F(OperatorWebUIViewTest, ThePrivacyScriptCarriesTheAcceptedCategoriesEscaped)
{
    CFakePrivacyConsent consent;
    EXPECT_TRUE(View::PrivacyConsentScript(consent).empty());
    // Only accepted categories are listed, so "none" is left out. The list is JSON inside a script
    // string, which is why its quotes appear escaped.
    consent.m_mapCategories = {{"ads", true}, {"stats", true}, {"none", false}};
    EXPECT_EQ(std::string(View::PrivacyConsentScript(consent)),
              "window.localStorage.setItem(\"optinCategories\", \"[\\\"ads\\\",\\\"stats\\\"]\");\n");
    // The quote in this name is escaped twice, first for the JSON list and then for the script
    // string, and so cannot end either of them early.
    consent.m_mapCategories = {{"a\"); evil(); (\"", true}};
    consent.m_strId = "id\"</script>";
    const std::string strScript = View::PrivacyConsentScript(consent).c_str();
    // Compares the first line only; the tracking id follows on a line of its own.
    EXPECT_EQ(strScript.substr(0, strScript.find('\n') + 1),
              R"js(window.localStorage.setItem("optinCategories", "[\"a\\\"); evil(); (\\\"\"]");)js" "\n");
    // A "</" in the script could close a surrounding script element, so the slash and the angle
    // brackets are escaped too.
    EXPECT_EQ(strScript.find("</"), std::string::npos) << strScript;
    EXPECT_NE(strScript.find("window.localStorage.setItem(\"af_id\", \"id\\\"\\u003c\\/script\\u003e\");\n"),
              std::string::npos)
        << strScript;

    // Through the view: the service is looked up at creation and the script runs as a page starts loading.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&consent](const char* pszIID, void** ppService) {
        // Other interfaces are answered with false, as not provided.
        if (std::string(pszIID) != IPrivacyConsentService::IID)
            return false;
        *ppService = static_cast<IPrivacyConsentService*>(&consent);
        return true;
    });
    consent.m_mapCategories = {{"ads", true}};
    consent.m_strId.clear();
    // Created a second time on purpose: SetUp's Create ran before the service could be found.
    ASSERT_TRUE(m_spView->Create(m_spContainer, &m_definitions));
    ShowPage();
    // Drops the scripts of the first page, so that only the next navigation can supply the one
    // looked for.
    m_engine->m_backend.ClearCalls();
    ASSERT_TRUE(m_engine->LastBrowser()->Navigate("main", "https://www.operator.example/next"));
    Pump();
    const auto scripts = Calls("ExecuteJavaScript");
    EXPECT_NE(std::find(scripts.begin(), scripts.end(), std::string(View::PrivacyConsentScript(consent))),
              scripts.end());
    // The query refers to the local consent object and must not outlive it.
    CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
}

TEST_F(OperatorWebUIViewTest, LayoutsApplyPerViewTypeAndOrientation)
{
    // The orientation picks the entry and the view type picks the list. Login in landscape has no
    // entry and does not fall back to the default list.
    const struct {
        int nOrientation;
        Ctrl::eViewType eType;
        const char* pszSeen; // null: nothing applied
    } rows[] = {
        {0, Ctrl::VIEW_TYPE_OPERATOR_PAGE, "landscape"},
        {1, Ctrl::VIEW_TYPE_OPERATOR_PAGE, "portrait"},
        {1, Ctrl::VIEW_TYPE_LOGIN_PAGE, "login portrait"},
        {0, Ctrl::VIEW_TYPE_LOGIN_PAGE, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszSeen ? row.pszSeen : "none");
        // The tag is cleared so that a layout applied by an earlier row cannot pass for this
        // one's.
        m_spBar->SetTag(CKtvVariant());
        libzarn::CDevice::SetDeviceOrientationForTesting(row.nOrientation);
        m_spView->SetViewType(row.eType);
        m_spView->ApplyObjectProperties(libzarn::CDevice::GetInstance()->GetDeviceOrientation());
        const CKtvVariant& tag = m_spBar->GetTag();
        if (!row.pszSeen) {
            EXPECT_NE(tag.GetType(), CKtvVariant::Type::MAP);
            continue;
        }
        ASSERT_EQ(tag.GetType(), CKtvVariant::Type::MAP);
        EXPECT_EQ(std::string(tag.AsMap().at("seen")->AsString()), row.pszSeen);
    }
    // Nothing is applied again here: the avatar answer follows the device's orientation at the
    // time of the call.
    libzarn::CDevice::SetDeviceOrientationForTesting(1);
    EXPECT_FALSE(m_spView->ShouldAvatarBeShown()) << "portrait is the first entry";
}

TEST_F(OperatorWebUIViewTest, ALoginPageThatStopsLoadingReportsNothing)
{
    ShowPage(Ctrl::VIEW_TYPE_LOGIN_PAGE);
    // The end of loading is reported after the page is already shown and bound; none of the ids
    // received since may be the page-loaded one.
    m_engine->LastBrowser()->EmitLoadingState(false);
    for (const int nId : Ids())
        EXPECT_NE(nId, View::ZRM_KTVPOKERLIB_OPERATOR_PAGE_LOADED);
}

} // namespace
