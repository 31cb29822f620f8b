// The intervention page's view on the scripted engine: creation from the container's tag, one web view and one
// browser for every page shown, hiding onto a blank page, the messages that hide it, the page's new windows and
// the "event:" addresses.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/tests/ui/operator/support/COperatorPageFixture.h"
#include "client/ui/jurisdiction/CRGInterventionWebView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "pokerlib/displayobject/webview/CPokerWebView.h"

namespace {

using Str = TKtvString<char>;
using RGView = CRGInterventionWebView;

// Runs one intervention view against the scripted engine. SetUp builds it from a container whose
// tag names a definition, and ShowPage takes it as far as a loaded page with its bindings made.
// From there the tests play the page, the window or a direct caller, and judge the result by
// visibility, the engine's recorded calls and m_vecOpened. The stage, window, recorder and engine
// come from the base fixture.
class RGInterventionWebViewTest : public ktvpokertest::COperatorPageFixture {
protected:
    void SetUp() override
    {
        COperatorPageFixture::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        ASSERT_NE(pCreator, nullptr);
        // Registered before any view is created, because the view builds its web view from a
        // definition that names only a type.
        pCreator->Register(ktvpokerlib::CPokerWebView::TYPE_NAME, ktvpokerlib::CPokerWebView::CreateWithInit);
        m_spContainer = Container(R"({"webCtrlDefId": "rgWeb"})");
        // "rgWeb" makes a real web view and names the page function that closes it. "notAWebView"
        // is a valid definition of another type, for the case where Create succeeds and Show
        // fails.
        m_definitions.Copy(Json(R"({"rgWeb": {"type": "webview", "id": "rgWebView", "width": 300, "height": 200,
                                              "jsFuncNameCloseWebView": "closeRG"},
                                    "notAWebView": {"type": "framelayout", "id": "frame"}})")
                               .AsMap());
        m_spView = std::make_shared<RGView>();
        // The opener only records, so no real browser starts. It captures this, so the view must
        // not outlive the fixture.
        m_spView->SetSystemUrlOpener([this](const Str& strUrl) {
            m_vecOpened.push_back(std::string(strUrl));
            return true;
        });
        ASSERT_TRUE(m_spView->Create(m_spContainer, &m_definitions));
        // As the lobby does: the view hears its window's messages, before the recorder.
        m_pWindow->UnregisterWindowMessageCallback(m_spRecorder);
        m_pWindow->RegisterWindowMessageCallback(m_spView);
        m_pWindow->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        // The view leaves the window and is released before the base fixture tears down what it
        // runs on.
        m_pWindow->UnregisterWindowMessageCallback(m_spView);
        m_spView.reset();
        COperatorPageFixture::TearDown();
    }
    // Each call puts another container with the same ID on the stage. A null pszTag leaves the tag
    // unset, which differs from a tag without the expected key.
    std::shared_ptr<libzarn::CFrameLayout> Container(const char* pszTag)
    {
        auto spContainer = libzarn::CFrameLayout::Create();
        spContainer->SetID(RGView::CONTAINER_ID);
        if (pszTag)
            spContainer->SetTag(Json(pszTag));
        m_pStage->AddChild(spContainer, false);
        return spContainer;
    }
    // The page shown and loaded, its bindings made.
    void ShowPage(const std::string& strUrl)
    {
        // The address comes first, since Show refuses without one. A failed ASSERT in this helper
        // leaves only the helper; the calling test goes on.
        m_spView->SetUrl(strUrl.c_str());
        ASSERT_TRUE(m_spView->Show(true));
        Pump();
        Pump();
        // The engine is scripted: asking it to load an address does not move the frame, so the
        // navigation, the load end and the bindings are played by hand, in the order a page would
        // bring them.
        ASSERT_TRUE(m_engine->LastBrowser()->Navigate("main", strUrl));
        m_engine->LastBrowser()->EmitLoadEnd("main", 200);
        m_engine->BindingsReady();
    }

    std::shared_ptr<libzarn::CFrameLayout> m_spContainer;
    CKtvObject m_definitions;
    std::shared_ptr<RGView> m_spView;
    std::vector<std::string> m_vecOpened;
};

TEST_F(RGInterventionWebViewTest, CreationNeedsTheContainersWebViewDefinition)
{
    // The key must hold a non-empty string that names an entry of the definitions. The number 5 is
    // refused like an absent key, and "missing" is well formed but has no entry.
    const struct {
        const char* pszTag; // null: no tag
        bool bCreated;
    } rows[] = {
        {nullptr, false},
        {R"({"other": 1})", false},
        {R"({"webCtrlDefId": ""})", false},
        {R"({"webCtrlDefId": 5})", false},
        {R"({"webCtrlDefId": "missing"})", false},
        {R"({"webCtrlDefId": "rgWeb"})", true},
    };
    for (const auto& row : rows) {
        RGView view;
        EXPECT_EQ(view.Create(Container(row.pszTag), &m_definitions), row.bCreated) << (row.pszTag ? row.pszTag : "none");
    }
    // A null container or an empty definition map gives false as well.
    EXPECT_FALSE(RGView().Create(nullptr, &m_definitions));
    CKtvObject empty;
    EXPECT_FALSE(RGView().Create(Container(R"({"webCtrlDefId": "rgWeb"})"), &empty));

    RGView frameView;
    // Create does not look at the definition's type. The mismatch shows up at Show, which returns
    // false and leaves the view invisible.
    ASSERT_TRUE(frameView.Create(Container(R"({"webCtrlDefId": "notAWebView"})"), &m_definitions));
    frameView.SetUrl("https://rg.example/a");
    EXPECT_FALSE(frameView.Show(true)) << "the definition makes no web view";
    EXPECT_FALSE(frameView.GetVisible());
}

TEST_F(RGInterventionWebViewTest, EveryPageShowsInTheSameWebViewAndAPageCloseLeavesABlankPage)
{
    EXPECT_FALSE(m_spView->Show(true)) << "no address yet";
    ShowPage("https://rg.example/first");
    ktvpokerlib::CPokerWebView* pWebView = m_spView->GetWebView();
    ASSERT_NE(pWebView, nullptr);
    EXPECT_TRUE(m_spView->GetVisible());
    EXPECT_TRUE(m_spContainer->GetVisible());
    // The view is still visible here: a second Show(true) returns true and loads the new address
    // into the existing browser.
    ShowPage("https://rg.example/second");
    EXPECT_EQ(m_spView->GetWebView(), pWebView);
    EXPECT_EQ(m_engine->m_backend.Browsers().size(), 1u);
    EXPECT_EQ(Calls("LoadURL").back(), "https://rg.example/second");

    // The page's own close function: the view hides on its window's thread.
    PageCall("closeRG", {});
    // The page's call only posts the hide, so the window's messages are drained first; the pump
    // then lets the blank page reach the engine.
    Messages();
    Pump();
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_FALSE(pWebView->GetVisible());
    EXPECT_FALSE(m_spContainer->GetVisible());
    // Hiding clears the address, so the next show needs SetUrl again.
    EXPECT_TRUE(m_spView->GetUrl().empty());
    EXPECT_EQ(Calls("LoadURL").back(), "about:blank");
    EXPECT_TRUE(pWebView->IsViewCreated()) << "the browser stays for the next page";

    ShowPage("https://rg.example/third");
    EXPECT_EQ(m_engine->m_backend.Browsers().size(), 1u);
    EXPECT_EQ(Calls("LoadURL").back(), "https://rg.example/third");
    EXPECT_TRUE(m_spView->GetVisible());
}

TEST_F(RGInterventionWebViewTest, DisconnectionAndADisplayObjectsRequestHideTheView)
{
    ShowPage("https://rg.example/a");
    // The result is -1 whether or not the view acted, so visibility is what tells the cases apart.
    // A null sender is ignored, a display object hides the view, and repeating the request on the
    // hidden view changes nothing.
    EXPECT_EQ(m_spView->OnMessage(nullptr, RGView::GM_KTVPOKER_RG_INTERVENTION_VIEW, CKtvVariant()), -1);
    EXPECT_TRUE(m_spView->GetVisible()) << "no sending display object";
    EXPECT_EQ(m_spView->OnMessage(m_spContainer.get(), RGView::GM_KTVPOKER_RG_INTERVENTION_VIEW, CKtvVariant()), -1);
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_EQ(m_spView->OnMessage(m_spContainer.get(), RGView::GM_KTVPOKER_RG_INTERVENTION_VIEW, CKtvVariant()), -1);

    ShowPage("https://rg.example/b");
    // Unlike the request above, the disconnection acts without a sender.
    EXPECT_EQ(m_spView->OnMessage(nullptr, RGView::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant()), -1)
        << "passed on to the other receivers";
    EXPECT_FALSE(m_spView->GetVisible());
}

TEST_F(RGInterventionWebViewTest, ANewWindowOfThePageOpensInTheSystemBrowserOnly)
{
    ShowPage("https://rg.example/a");
    // False tells the engine to make no window; the address goes to the opener instead, and the
    // browser count stays at one.
    EXPECT_FALSE(m_engine->LastBrowser()->RequestWindow("main", "https://help.example/more"));
    EXPECT_EQ(m_vecOpened, (std::vector<std::string>{"https://help.example/more"}));
    EXPECT_EQ(m_engine->m_backend.Browsers().size(), 1u);
    EXPECT_TRUE(m_spView->GetVisible());
}

TEST_F(RGInterventionWebViewTest, EventAddressesCloseTheViewOrOpenTheirLinks)
{
    // Each "url" parameter with a value is opened in order, and other names or a bare "url" are
    // skipped. A second "?" or a second "=" in a pair opens nothing: "url=a=b" gives false and an
    // empty list. The prefix counts only at the start of the address, so an https address
    // containing it is left alone.
    const struct {
        const char* pszUrl; // null: a null address
        bool bActed;
        std::vector<std::string> vecOpened;
        bool bHides;
    } rows[] = {
        {"event:openLinkExternal?url=https://a.example/&url=https://b.example/", true,
         {"https://a.example/", "https://b.example/"}, false},
        {"event:openLinkExternal?url=https://a.example/&x=1&url", true, {"https://a.example/"}, false},
        {"event:openLinkExternal?x=https://a.example/", false, {}, false},
        {"event:openLinkExternal", false, {}, false},
        {"event:openLinkExternal?url=a?b", false, {}, false},
        {"event:openLinkExternal?url=a=b", false, {}, false},
        {"event:somethingElse", false, {}, false},
        {"https://rg.example/event:closeKetraWebView", false, {}, false},
        {"event:", false, {}, false},
        {nullptr, false, {}, false},
        {"event:closeKetraWebView", true, {}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszUrl ? row.pszUrl : "null");
        // Each row starts from a visible view and an empty list, so no row depends on the one
        // before.
        ShowPage("https://rg.example/a");
        m_vecOpened.clear();
        // True means the address was acted on, not that the view hid: opening links returns true
        // and keeps the page.
        EXPECT_EQ(m_spView->HandleUrlWithSpecificEvent(row.pszUrl), row.bActed);
        EXPECT_EQ(m_vecOpened, row.vecOpened);
        EXPECT_EQ(m_spView->GetVisible(), !row.bHides);
    }
}

} // namespace

namespace {

TEST_F(RGInterventionWebViewTest, AnExternalLinkGoesToTheApplicationsOpenerAndTheViewStays)
{
    std::vector<std::string> vecLinks;
    // The opener is set on the factory, not on this view, and holds a reference to the local
    // vecLinks. It has to be taken off again before the test returns.
    CKtvPokerLibApplicationFactory::SetAppLinkOpener([&vecLinks](const Str& strLink, bool bDeepLink) {
        vecLinks.push_back(std::string(strLink) + (bDeepLink ? " deep" : " plain"));
    });
    ShowPage("https://rg.example/a");
    // The third pair has an empty link. It must not reach the opener, which is why only two
    // entries are expected.
    for (const auto& [pszLink, bDeep] : {std::pair{"promo-42", true}, std::pair{"https://help.example/", false},
                                         std::pair{"", true}}) {
        // The request lives for one pass of the loop and is passed by address, so it has to be
        // handled within the dispatch.
        ktvpokerlib::CKtvWebViewBase::SExternalLinkRequest request{pszLink, bDeep};
        m_spView->GetWebView()->DispatchEventWith(
            ktvpokerlib::CKtvWebViewBase::EVENT_WEBVIEW_OPEN_EXTERNAL_LINK_REQUESTED, false, &request);
    }
    EXPECT_EQ(vecLinks, (std::vector<std::string>{"promo-42 deep", "https://help.example/ plain"}));
    EXPECT_TRUE(m_spView->GetVisible());
    CKtvPokerLibApplicationFactory::SetAppLinkOpener(nullptr);
}

} // namespace
