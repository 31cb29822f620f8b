// The history page hosted on a harness stage the way a games-selector page hosts it: its tree from the definitions,
// the tabs with and without an enabled export service, the tab buttons, hiding and showing, and a second stage.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/lobby/history/CLobbyHistoryViewPageBase.h"
#include "client/lobby/history/ILobbyHistoryViewPageTabView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/services/export/IKtvPokerHandHistoryExportService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace historypageunit {
namespace {

using Page = CLobbyHistoryViewPageBase;

// Records what the page asks of a tab.
class CRecordingTabView : public ILobbyHistoryViewPageTabView {
public:
    // Notes the message before deciding on it, so consumed and refused messages are both recorded.
    // 0 means handled, -1 not handled.
    int OnMessage(libzarn::IDisplayObject*, int nMessageId, const CKtvVariant&) override
    {
        m_vecMessages.push_back(nMessageId);
        return nMessageId == m_nConsumed ? 0 : -1;
    }
    // The raw pointer is kept only to compare it with the stage's object; the view does not own
    // the container.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject*) override
    {
        m_pContainer = spContainer.get();
        return true;
    }
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override
    {
        m_bVisible = bShow;
        return true;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}
    // Both parameter sets are kept as received, so a test can look for the keys it gave to the
    // page.
    void SetCreationParams(const CKtvVariant& params) override { m_varCreation = params; }
    void SetShowParams(const CKtvVariant& params) override { m_varShow = params; }

    libzarn::IDisplayObject* m_pContainer = nullptr;
    bool m_bVisible = false;
    CKtvVariant m_varCreation;
    CKtvVariant m_varShow;
    std::vector<int> m_vecMessages;
    // The test that wants a message consumed sets this to its id; the starting value is a negative
    // placeholder.
    int m_nConsumed = -2;
};

// Swaps the real tabs for recording ones, so the page's own logic runs without their content.
class CTestPage : public Page {
public:
    // The new view is handed to the caller. The map keeps a plain pointer for the tests and
    // deletes nothing, so an entry is of use only while the page keeps that view. Other tab ids
    // get null.
    ILobbyHistoryViewPageTabView* CreateTabView(int eTab) override
    {
        if (eTab != eLobbyHistoryViewTabHandHistory && eTab != eLobbyHistoryViewTabDownloadRequests)
            return nullptr;
        auto* pView = new CRecordingTabView();
        m_mapViews[eTab] = pView;
        return pView;
    }
    std::map<int, CRecordingTabView*> m_mapViews;
};

// Only IsExporterEnabled has an answer that the tests vary; the other methods return fixed values
// to satisfy the interface.
class CFakeExportService : public ktvpokerlib::IKtvPokerHandHistoryExportService {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    bool IsExporterEnabled() override { return m_bEnabled; }
    bool m_bEnabled = true;
};

// The tests give the page just the prefix "hh156Page"; the definition's key adds "Landscape" to it
// and the child ids begin with it, so renaming one part means renaming them all. The header takes
// the top 40 of the 400 units and the tab container the remaining 360.
constexpr const char* DEFINITIONS = R"({"hh156PageLandscape": {"type": "group", "id": "hh156Page", "width": 400,
    "height": 400, "children": [
    {"type": "group", "id": "hh156PageTabButtonsHeader", "width": 400, "height": 40, "children": [
        {"type": "checkbox2frame", "id": "hh156PageHandHistoryTabButton", "width": 100, "height": 40},
        {"type": "checkbox2frame", "id": "hh156PageDownloadRequestsTabButton", "x": 100, "width": 100, "height": 40}]},
    {"type": "group", "id": "hh156PageTabViewContainer", "y": 40, "width": 400, "height": 360}]}})";

class LobbyHistoryViewPageBaseTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        ktvpokertest::CFrameworkSuite::SetUp();
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(DEFINITIONS);
    }
    // The page goes before the harness because its objects live on the harness's stage. The
    // factory is reset because the installed service query captures this fixture and must not be
    // called after it is gone.
    void TearDown() override
    {
        m_upPage.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // bService decides whether the export service can be found at all, bEnabled what it answers
    // when asked. The method returns void because the ASSERT macros need that. On return the page
    // is created but not shown.
    void Make(bool bService, bool bEnabled)
    {
        m_service.m_bEnabled = bEnabled;
        // The query is in place before the page exists, so the page cannot miss it. The id is
        // compared by content, not by address. The pointer is cast to the interface before it is
        // stored as void*, since the type is lost there and the reader can only take it back as
        // that interface.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this, bService](const char* pszIID, void** ppService) {
            if (!bService || std::strcmp(pszIID, ktvpokerlib::IKtvPokerHandHistoryExportService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerHandHistoryExportService*>(&m_service);
            return true;
        });
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The layout's tab buttons are of this type, so it has to be registered before the first
        // Show builds them. The check allows Make to run more than once, as the first test does.
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CCheckBox2Frame::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CCheckBox2Frame::TYPE_NAME, &ktvpokerlib::CCheckBox2Frame::CreateWithInit);
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "group", "id": "hh156Host", "width": 400, "height": 400})"));
        m_upPage = std::make_unique<CTestPage>();
        CKtvVariant creation;
        // The prefix has to be set before Create, which refuses without it. The marker means
        // nothing to the page and only shows that creation parameters reach the tabs.
        creation.AddToMap("pageContainerDefPrefix", "hh156Page");
        creation.AddToMap("marker", 156);
        m_upPage->SetCreationParams(creation);
        ASSERT_TRUE(m_upPage->Create(m_upHarness->Find("hh156Host"), &m_definitions));
        // Set before the first Show, so that the tab shown then has received them.
        CKtvVariant show;
        show.AddToMap("externalParams", 7);
        m_upPage->SetShowParams(show);
    }
    libzarn::IDisplayObject* Object(const char* pszId) const { return m_upHarness->Find(pszId).get(); }
    // Null means that the page never asked for this tab, which is how a test tells a missing tab
    // from a hidden one.
    CRecordingTabView* View(int eTab) const
    {
        const auto it = m_upPage->m_mapViews.find(eTab);
        return it == m_upPage->m_mapViews.end() ? nullptr : it->second;
    }

    CFakeExportService m_service;
    // The page receives this object's address in Create but builds its layout at the first Show,
    // so the definitions have to outlive Make.
    CKtvObject m_definitions;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::unique_ptr<CTestPage> m_upPage;
};

TEST_F(LobbyHistoryViewPageBaseTest, WithoutAnEnabledExportServiceOnlyTheHandHistoryTabExists)
{
    // A service that is absent and one that is present but disabled must lead to the same single
    // tab.
    const struct {
        const char* pszName;
        bool bService;
        bool bEnabled;
    } cases[] = {{"no service", false, false}, {"exporter disabled", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each round gets a new page and stage, so the check that nothing is built yet holds in
        // the second round too.
        Make(c.bService, c.bEnabled);
        EXPECT_EQ(m_upPage->GetPageContainerDispObject(), nullptr) << "nothing is built before the first showing";
        ASSERT_TRUE(m_upPage->Show(true));
        EXPECT_EQ(m_upPage->GetPageContainerDispObject(), Object("hh156Page"));
        EXPECT_TRUE(Object("hh156Page")->GetVisible());
        // With a single tab there is nothing to switch between, so the row of buttons is hidden.
        EXPECT_FALSE(Object("hh156PageTabButtonsHeader")->GetVisible());
        ASSERT_NE(View(Page::eLobbyHistoryViewTabHandHistory), nullptr);
        EXPECT_EQ(View(Page::eLobbyHistoryViewTabDownloadRequests), nullptr);
        CRecordingTabView* pHands = View(Page::eLobbyHistoryViewTabHandHistory);
        EXPECT_TRUE(pHands->m_bVisible);
        EXPECT_EQ(pHands->m_pContainer, Object("hh156PageTabViewContainer"));
        EXPECT_EQ(m_upPage->GetPagesContainerObj(), Object("hh156PageTabViewContainer"));
        EXPECT_TRUE(pHands->m_varCreation.KeyExists("marker"));
        EXPECT_TRUE(pHands->m_varShow.KeyExists("externalParams"));
    }
}

TEST_F(LobbyHistoryViewPageBaseTest, TabButtonsSwitchTabsAndTheActiveTabSurvivesHiding)
{
    Make(true, true);
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_TRUE(Object("hh156PageTabButtonsHeader")->GetVisible());
    CRecordingTabView* pHands = View(Page::eLobbyHistoryViewTabHandHistory);
    CRecordingTabView* pDownloads = View(Page::eLobbyHistoryViewTabDownloadRequests);
    ASSERT_NE(pDownloads, nullptr);
    EXPECT_TRUE(pHands->m_bVisible);
    EXPECT_FALSE(pDownloads->m_bVisible);
    EXPECT_TRUE(Object("hh156PageHandHistoryTabButton")->GetSelectedState());
    // The message goes straight to the page with the button as its source, without a pointer click
    // on the stage. 0 says the page handled it.
    EXPECT_EQ(m_upPage->OnMessage(Object("hh156PageDownloadRequestsTabButton"), libzarn::ZRM_LCLICK_END, {}), 0);
    EXPECT_FALSE(pHands->m_bVisible);
    EXPECT_TRUE(pDownloads->m_bVisible);
    EXPECT_FALSE(Object("hh156PageHandHistoryTabButton")->GetSelectedState());
    EXPECT_TRUE(Object("hh156PageDownloadRequestsTabButton")->GetSelectedState());

    // Hiding switches off the active tab's view and the page's container, but the page remembers
    // which tab was active.
    EXPECT_TRUE(m_upPage->Show(false));
    EXPECT_FALSE(pDownloads->m_bVisible);
    EXPECT_FALSE(Object("hh156Page")->GetVisible());
    EXPECT_TRUE(m_upPage->Show(true));
    EXPECT_TRUE(pDownloads->m_bVisible) << "the tab active when hidden comes back";
    EXPECT_FALSE(pHands->m_bVisible);
    // The result tells whether the visibility changed, so false here is not an error.
    EXPECT_FALSE(m_upPage->Show(true)) << "a second showing changes nothing";
    EXPECT_EQ(m_upPage->GetActiveTab(), Page::eLobbyHistoryViewTabDownloadRequests);
}

TEST_F(LobbyHistoryViewPageBaseTest, MessagesGoToTheTabsOnlyWhileShown)
{
    Make(true, true);
    // Before the first showing there are no tabs to ask, so the page answers -1.
    EXPECT_EQ(m_upPage->OnMessage(nullptr, 4108, {}), -1);
    ASSERT_TRUE(m_upPage->Show(true));
    // The download tab is not the active one here, hand history being shown first. The page still
    // has to offer it the message and return its 0.
    View(Page::eLobbyHistoryViewTabDownloadRequests)->m_nConsumed = 210204;
    EXPECT_EQ(m_upPage->OnMessage(nullptr, 210204, {}), 0);
    EXPECT_EQ(m_upPage->OnMessage(nullptr, 4108, {}), -1);
    // Neither tab consumes this message, so it must be the last one recorded by both.
    for (int eTab : {Page::eLobbyHistoryViewTabHandHistory, Page::eLobbyHistoryViewTabDownloadRequests})
        EXPECT_EQ(View(eTab)->m_vecMessages.back(), 4108) << "the hidden tab sees what the page is passed too";
}

TEST_F(LobbyHistoryViewPageBaseTest, CreateRefusesWhatItCannotBuildFrom)
{
    // Make has already created the fixture's page, so another Create with the same valid arguments
    // must fail.
    Make(false, false);
    EXPECT_FALSE(m_upPage->Create(m_upHarness->Find("hh156Host"), &m_definitions)) << "created already";
    // A separate page without creation parameters. The refusals below must leave it usable,
    // because the same object is created successfully further down.
    CTestPage page;
    EXPECT_FALSE(page.Create(m_upHarness->Find("hh156Host"), &m_definitions)) << "no prefix";
    CKtvVariant creation;
    creation.AddToMap("pageContainerDefPrefix", "hh156Missing");
    page.SetCreationParams(creation);
    // The prefix is set by now, so each call fails for its one null argument alone.
    EXPECT_FALSE(page.Create(nullptr, &m_definitions));
    EXPECT_FALSE(page.Create(m_upHarness->Find("hh156Host"), nullptr));
    // Create accepts a prefix that has no definition; the absence shows only after Show, as a null
    // container and messages answered with -1.
    ASSERT_TRUE(page.Create(m_upHarness->Find("hh156Host"), &m_definitions));
    EXPECT_TRUE(page.Show(true)) << "a missing layout still shows, with nothing in it";
    EXPECT_EQ(page.GetPageContainerDispObject(), nullptr);
    EXPECT_EQ(page.OnMessage(nullptr, 4108, {}), -1);
}

} // namespace
} // namespace historypageunit
