// The lobby's single-view container over recording child views, the real pager strip, the real user settings
// table and the client configuration: which view a showing opens, the start-up parameter, show-parameter merging,
// the show, close and refresh ids, failed creation, hiding and showing again, the notices, the main menu's clicks
// and touch area, and the last visited view in the settings.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/lobby/container/CLobbySDIContainerMainMenuDataProvider.h"
#include "client/tests/lobby/container/support/CContainerDatabase.h"
#include "client/tests/lobby/container/support/CFakeChildView.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/startup/IKtvPokerValidUserStartupService.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvclienttest::CContainerDatabase;
using ktvclienttest::CFakeChildView;
using ktvpokertest::CViewHarnessModule;

namespace {

// These ids must agree with SDI_DEFINITIONS: 120001 stands in messagesRefreshAvailableViews,
// 120011 in view 2's messagesToShow, and 120013 and 120014 in view 13's show and close lists.
// Changing one side alone makes the posts miss their view.
constexpr int REFRESH_ID = 120001;
constexpr int SHOW_CASH_ID = 120011;
constexpr int SDI_SHOW_IDENTITY_ID = 120013;
constexpr int CLOSE_IDENTITY_ID = 120014;
// In no list of the definitions, so the container itself has no use for it and it can only be
// consumed by a child view.
constexpr int CHILD_CONSUMED_ID = 120050;

// The tag's configurationId picks the "sdiConfig" block of the definitions. The tests look the
// objects up by these ids: clicks must come from sdiMainMenu, and child views are hosted in
// sdiPageView.
constexpr const char* SDI_TREE = R"({"type": "framelayout", "id": "sdi", "width": 320, "height": 240,
    "tag": {"configurationId": "sdiConfig"}, "children": [
        {"type": "framelayout", "id": "sdiMainMenuContainer", "width": 320, "height": 30, "children": [
            {"type": "pagerstrip", "id": "sdiMainMenu", "width": 320, "height": 30}]},
        {"type": "framelayout", "id": "sdiPageView", "width": 320, "height": 200}]})";

// Main menu: 1, 2, 5 (while "vortan" is configured), 12; outside it: 13. Entries of no or an unknown type are
// left out.
constexpr const char* SDI_DEFINITIONS = R"({
  "sdiConfig": {
    "settingsKeyStoreMainMenuLastVisitedViewValue": "lastView",
    "messagesRefreshAvailableViews": [120001],
    "mainMenuDataProviderPrefix": "menu",
    "mainMenuExtraTouchAreaData": [{"originalHeightValue": 20, "extendedHeightValue": 40},
        {"originalHeightValue": 30, "extendedHeightValue": 50, "originalTopMarginValue": 1,
         "extendedTopMarginValue": 4}],
    "supportedViews": [
      {"viewType": 1, "availableInMainMenu": true, "menuTitleLangId": "menu.zentrix", "messagesToShow": [120010]},
      {"viewType": 2, "availableInMainMenu": true, "viewShowData": {"tab": "all", "sort": "stakes"},
       "messagesToShow": [120011], "bannerVisible": true, "avatarVisible": [true, false], "avatarPlacementSet": 3},
      {"viewType": 5, "availableInMainMenu": true, "availabilityFilter": [
        {"storageType": 2, "storageKey": "vortan", "compareResult": true, "keyMustExists": true}]},
      {"viewType": 17, "availableInMainMenu": true},
      {"availableInMainMenu": true},
      {"viewType": 12, "availableInMainMenu": true, "settingsStoreValue": "settingsPage", "bannerVisible": [true]},
      {"viewType": 13, "settingsStoreValue": "identity", "messagesToShow": [120013], "messagesToClose": [120014],
       "viewCreationData": {"pageContainerDefPrefix": "identityPage"}}]},
  "menuDataProviderConfig": {"colors": {"itemNormal": 4286611584, "itemSelected": 4294901760},
    "childrenPatterns": {"landscape": {"text": "0", "extraTouchArea": "1"}}},
  "menuDataProviderItemLandscape": {"type": "group", "width": 80, "height": 30, "children": [
    {"type": "text", "width": 80, "height": 20, "text": "layout"}, {"type": "group", "width": 80, "height": 10}]}
})";

// Answers from a plain flag that a test may flip at any time. The flag is read on each call, so a
// container that already exists sees the change.
class CSdiValidUserStartup : public ktvpokerlib::IKtvPokerValidUserStartupService {
public:
    bool IsActivated() override { return bActivated; }
    bool bActivated = false;
};

// Fixture whose container is made on first use, so that a test can first change the settings,
// services, definitions or start-up parameters.
class LobbySDIContainerTest : public ktvclienttest::CAppFrameworkSuite {
protected:
    // Also called directly by the tests that loop over a table, to give each case a new database,
    // harness and factories. m_startup and m_spShared are not renewed here, so what a case leaves
    // in them carries over to the next.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDatabase = std::make_shared<CContainerDatabase>();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // Every other service is reported as absent, so the container under test gets just
            // this one.
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerValidUserStartupService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerValidUserStartupService*>(&m_startup);
            // The pointer went through void*, so it had to be cast to the interface type first:
            // the caller can only cast it back to that same type. It points into the fixture,
            // which stays the owner.
            return true;
        });
        // View 17 of the definitions gets no factory on purpose of the menu counts: with "vortan"
        // absent the menu is 1, 2, 12 and has three entries.
        for (int nType : {1, 2, 5, 12, 13}) {
            // nType is captured by value because the factory runs long after the loop variable is
            // gone. m_spShared is read through this when a view is made, so all views write to one
            // log.
            CLobbySDIContainer::RegisterChildViewFactory(nType, [this, nType] {
                return std::make_unique<CFakeChildView>(nType, m_spShared);
            });
        }
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(SDI_TREE));
        // Kept in a member because Bind gets its address. A test that wants other definitions must
        // assign them before its first call of Container().
        m_definitions = CViewHarnessModule::Definitions(SDI_DEFINITIONS);
    }
    void TearDown() override
    {
        // The fixture lets go of the container before the harness, since the container is bound to
        // objects of the harness's tree.
        m_spContainer.reset();
        m_upHarness.reset();
        CLobbySDIContainer::ResetChildViewFactories();
        CKtvPokerLibApplicationFactory::Reset();
        // The start-up parameters sit on the application object, not in the fixture, so a
        // targetLobbyPage left there could reach the next test or table case.
        ms_pApp->m_varAppStartupParameters = CKtvVariant();
    }

    // Made after the settings and services a test sets up: the container looks them up when it is made.
    CLobbySDIContainer& Container()
    {
        if (!m_spContainer) {
            m_spContainer = std::make_shared<CLobbySDIContainer>();
            // EXPECT rather than ASSERT, because an ASSERT returns without a value and so cannot
            // be used in a function that returns a reference.
            EXPECT_TRUE(m_upHarness->Bind(m_spContainer, "sdi", &m_definitions));
        }
        return *m_spContainer;
    }
    // Null when no view of this type has been created or its creation failed. The call itself
    // makes the container if there is none yet.
    CFakeChildView* View(int nType)
    {
        // The downcast holds because every factory that SetUp registers makes a CFakeChildView. A
        // null pointer stays null through it.
        return static_cast<CFakeChildView*>(Container().GetCreatedChildView(nType));
    }
    // "lastView" is the key that settingsKeyStoreMainMenuLastVisitedViewValue names in
    // SDI_DEFINITIONS; the two must stay the same.
    void Store(const CKtvVariant& value) { m_spDatabase->m_settings.SetValue("lastView", value); }
    // Gives a missing value and a value that is not text their own marker strings, so one string
    // comparison covers all three outcomes.
    std::string Stored()
    {
        CKtvVariant value;
        if (!m_spDatabase->m_settings.GetValue("lastView", value))
            return "<none>";
        return value.GetType() == CKtvVariant::Type::STRING ? std::string(value.AsString()) : "<other>";
    }
    // Lets view 5 pass its availabilityFilter, which wants the key to exist and to compare as
    // true. Erasing the key again filters the view out.
    void EnableVortan() { m_spDatabase->m_mapValues["vortan"] = CKtvVariant(true); }
    // The selection is a zero-based position among the available entries, not a view type.
    // Position 2 is view 12 normally, but view 5 once EnableVortan was called, which moves view 12
    // to position 3.
    void ClickMenu(int nSelection)
    {
        CKtvVariant payload;
        payload.AddToMap("selection", nSelection);
        m_upHarness->Post("sdiMainMenu", CLobbySDIContainer::ZRM_ITEM_SELECTED_CLICKED, payload);
        // Pumping here means that the click has been handled when the helper returns. A failed
        // ASSERT leaves only the helper; the calling test runs on with the failure recorded.
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Pumps before returning, so the next line of a test can check the result. A target is named
    // only where the message has to come from a certain object.
    void Post(int nId, const CKtvVariant& payload = CKtvVariant(), const std::string& strTarget = "")
    {
        m_upHarness->Post(strTarget, nId, payload);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Keeps the order in which the harness recorded the posts, so tests can compare the sequence
    // of notices and not just their presence.
    std::vector<int> Notices()
    {
        std::vector<int> vec;
        for (const CViewHarnessModule::SPosted& posted : m_upHarness->Posted()) {
            // Selects by id range, both ends included. This depends on the container's notice ids
            // lying between these two constants; a notice numbered outside them would go unseen by
            // the tests.
            if (posted.nId >= CLobbySDIContainer::GM_KTVPOKER_SDI_CONTAINER_CHILD_CHANGED &&
                posted.nId <= CLobbySDIContainer::GM_KTVPOKER_SDI_CONTAINER_CHILD_VIEW_CHANGED)
                vec.push_back(posted.nId);
        }
        return vec;
    }
    // Definitions yields an object, so the text is wrapped under a key and taken out again. That
    // allows any JSON value: {"sort": "name"} is parsed as {"v": {"sort": "name"}}.
    static CKtvVariant Json(const char* pszJson)
    {
        CKtvObject object = CViewHarnessModule::Definitions(std::string(R"({"v": )") + pszJson + "}");
        CKtvVariant value;
        object.GetParameter("v", value);
        return value;
    }
    // Returns a copy of the current layout, so it must be called again after each click to see a
    // changed height or margin.
    libzarn::CLayoutParams MenuLayout() { return *m_upHarness->Find("sdiMainMenu")->GetLayoutParams(); }

    std::shared_ptr<CContainerDatabase> m_spDatabase;
    // Starts inactive, the state in which a start-up page is applied and visited views are written
    // to the settings.
    CSdiValidUserStartup m_startup;
    // Common to all fake views: their call log, the types whose creation fails, the ids they
    // consume and the count of destroyed views. It outlives single views, so it still tells about
    // one that is gone.
    std::shared_ptr<CFakeChildView::SShared> m_spShared = std::make_shared<CFakeChildView::SShared>();
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    // Empty until the first Container() call.
    std::shared_ptr<CLobbySDIContainer> m_spContainer;
};

// Each row leaves out one thing that Create needs, against a complete row that succeeds.
TEST_F(LobbySDIContainerTest, CreateNeedsTheObjectItsIdAndItsConfigurationBlock)
{
    struct SCase {
        const char* pszWhat;
        const char* pszTree;
        bool bDefinitions;
        bool bExpected;
    } const cases[] = {
        {"complete", R"({"type": "group", "id": "c1", "tag": {"configurationId": "sdiConfig"}})", true, true},
        {"no definitions", R"({"type": "group", "id": "c2", "tag": {"configurationId": "sdiConfig"}})", false, false},
        {"no id", R"({"type": "group", "tag": {"configurationId": "sdiConfig"}})", true, false},
        {"no configuration id", R"({"type": "group", "id": "c3"})", true, false},
        {"unknown block", R"({"type": "group", "id": "c4", "tag": {"configurationId": "other"}})", true, false},
    };
    for (const SCase& test : cases) {
        std::shared_ptr<libzarn::IDisplayObject> spObject = m_upHarness->Build(test.pszTree);
        ASSERT_TRUE(spObject) << test.pszWhat;
        // A new container for each row, so that no state from an earlier Create can influence the
        // result.
        CLobbySDIContainer container;
        EXPECT_EQ(container.Create(spObject, test.bDefinitions ? &m_definitions : nullptr), test.bExpected)
            << test.pszWhat;
    }
    CLobbySDIContainer container;
    EXPECT_FALSE(container.Create(nullptr, &m_definitions));
    EXPECT_FALSE(container.Show(true)) << "not created: no stage";
}

// A stored name is used only if it is text and belongs to a view now available in the main menu;
// otherwise the first entry, view 1, opens. The number 2 is therefore refused although a view of
// type 2 exists.
TEST_F(LobbySDIContainerTest, FirstShowingOpensTheStoredMainMenuViewOrTheFirstEntry)
{
    struct SCase {
        const char* pszWhat;
        CKtvVariant stored;
        bool bVortan;
        int nExpected;
    } const cases[] = {
        {"nothing stored", CKtvVariant(), false, 1},
        {"built-in name", CKtvVariant("cashGame"), false, 2},
        {"built-in name of a filtered view", CKtvVariant("vortan20"), false, 1},
        {"built-in name of an available view", CKtvVariant("vortan20"), true, 5},
        {"own store value", CKtvVariant("settingsPage"), false, 12},
        {"store value of a view outside the main menu", CKtvVariant("identity"), false, 1},
        {"unknown text", CKtvVariant("../../etc"), false, 1},
        {"empty text", CKtvVariant(""), false, 1},
        {"a number", CKtvVariant(2), false, 1},
        {"a map", Json(R"({"cashGame": 1})"), false, 1},
    };
    for (const SCase& test : cases) {
        // A container keeps its child views and its current view, so a first showing can be tested
        // only on a newly made one.
        SetUp();
        // NONE marks the row without a stored value: the key must really be missing there, not
        // present with an empty value.
        if (test.stored.GetType() != CKtvVariant::Type::NONE)
            Store(test.stored);
        if (test.bVortan)
            EnableVortan();
        ASSERT_TRUE(Container().Show(true)) << test.pszWhat;
        EXPECT_EQ(Container().GetCurrentChildViewType(), test.nExpected) << test.pszWhat;
        ASSERT_TRUE(View(test.nExpected)) << test.pszWhat;
        EXPECT_TRUE(View(test.nExpected)->GetVisible()) << test.pszWhat;
        // The child has to be placed in the page area of the tree, not just be created and
        // visible.
        EXPECT_EQ(View(test.nExpected)->HostId(), "sdiPageView") << test.pszWhat;
        TearDown();
    }
}

TEST_F(LobbySDIContainerTest, TheStartupTargetPageIsStoredOnceAndWaitsForTheValidUserStartup)
{
    // Without this, view 5 would be filtered out and "vortan20" would lead to the first entry
    // instead.
    EnableVortan();
    Store(CKtvVariant("cashGame"));
    ms_pApp->m_varAppStartupParameters = Json(R"({"targetLobbyPage": "vortan20"})");
    // While the service is active the parameter is held back and the stored "cashGame" decides, so
    // view 2 opens.
    m_startup.bActivated = true;
    ASSERT_TRUE(Container().Show(true));
    EXPECT_EQ(Container().GetCurrentChildViewType(), 2) << "the parameter waits";
    ClickMenu(0);
    EXPECT_EQ(Container().GetCurrentChildViewType(), 1);
    EXPECT_EQ(Stored(), "cashGame") << "nothing is written while the start-up service is active";

    // The same container goes on from here, which shows that the flag is asked again at each
    // showing and not remembered from the first one.
    m_startup.bActivated = false;
    // Hiding first is needed, because Show(true) on a visible container does nothing. The next
    // showing then writes the parameter to the settings and opens view 5 from there.
    ASSERT_TRUE(Container().Show(false));
    ASSERT_TRUE(Container().Show(true));
    EXPECT_EQ(Container().GetCurrentChildViewType(), 5);
    EXPECT_EQ(Stored(), "vortan20");

    // Puts another value over the one that the parameter wrote. If the parameter were applied a
    // second time, "vortan20" and view 5 would come back.
    Store(CKtvVariant("cashGame"));
    ASSERT_TRUE(Container().Show(false));
    ASSERT_TRUE(Container().Show(true));
    EXPECT_EQ(Container().GetCurrentChildViewType(), 2) << "applied once";
}

// Length and content are treated differently: 100 characters are cut to 64 and stored, but a
// single control or non-ASCII byte rejects the whole text, so "sng" is not stored from "sng\nmtt"
// and the old value stays.
TEST_F(LobbySDIContainerTest, TheStartupTargetPageIsStoredOnlyAsShortPrintableText)
{
    struct SCase {
        const char* pszWhat;
        CKtvVariant param;
        std::string strExpected;
    } const cases[] = {
        {"long text is cut", CKtvVariant(std::string(100, 'a').c_str()), std::string(64, 'a')},
        {"64 bytes kept", CKtvVariant(std::string(64, 'b').c_str()), std::string(64, 'b')},
        {"control character", CKtvVariant("sng\nmtt"), "before"},
        {"high byte", CKtvVariant("sng\xc3\xa9"), "before"},
        {"a number", CKtvVariant(3), "before"},
        {"empty", CKtvVariant(""), "before"},
    };
    for (const SCase& test : cases) {
        SetUp();
        Store(CKtvVariant("before"));
        CKtvVariant params;
        params.AddToMap("targetLobbyPage", test.param);
        ms_pApp->m_varAppStartupParameters = params;
        // Reading the last visited view is enough to take over the parameter; the container is
        // never shown here. The result is -1 because neither "before" nor the rows of letters name
        // a view.
        EXPECT_EQ(Container().GetMainMenuLastVisitedChildViewTypeFromSettings(), -1) << test.pszWhat;
        EXPECT_EQ(Stored(), test.strExpected) << test.pszWhat;
        TearDown();
    }
}

// The request's map is laid over the configured viewShowData: "sort" changes from "stakes" to
// "name", "extra" is added and "tab" stays. The configured data must not be altered by this, which
// the later showings check.
TEST_F(LobbySDIContainerTest, ShowParametersOfARequestAreMergedForThatShowingOnly)
{
    ASSERT_TRUE(Container().Show(true));
    EXPECT_FALSE(Container().ShowChildView(1)) << "already current";
    // Marks the end of the log so far, so that only the calls made by the switch are compared.
    const size_t nLog = m_spShared->vecLog.size();
    Post(SHOW_CASH_ID, Json(R"({"sort": "name", "extra": 1})"));
    EXPECT_EQ(Container().GetCurrentChildViewType(), 2);
    EXPECT_EQ(View(2)->ShowParams(), Json(R"({"tab": "all", "sort": "name", "extra": 1})"));
    // The new view is created before the old one is hidden. A failing creation can thus leave the
    // old view standing.
    EXPECT_EQ(std::vector<std::string>(m_spShared->vecLog.begin() + static_cast<long>(nLog), m_spShared->vecLog.end()),
              (std::vector<std::string>{"2 creation", "2 create", "1 hide", "2 show"}));

    // Unlike ShowChildView, which refuses the current view, a show id runs its show step again,
    // here with the configured parameters alone.
    Post(SHOW_CASH_ID);
    EXPECT_EQ(m_spShared->vecLog.back(), "2 show") << "a show id shows the current view again";
    EXPECT_EQ(View(2)->ShowParams(), Json(R"({"tab": "all", "sort": "stakes"})"));

    Post(SHOW_CASH_ID, CKtvVariant("not a map"));
    EXPECT_EQ(View(2)->ShowParams(), Json(R"({"tab": "all", "sort": "stakes"})")) << "other kinds are dropped";

    // View 13 has no viewShowData, so there is no map to merge into and even plain text is taken
    // as it is. For view 2 the same kind of payload was dropped.
    Post(SDI_SHOW_IDENTITY_ID, CKtvVariant("text"));
    EXPECT_EQ(View(13)->ShowParams(), CKtvVariant("text")) << "replaces empty show data";
    EXPECT_EQ(View(13)->CreationParams(), Json(R"({"pageContainerDefPrefix": "identityPage"})"));
    // Position 1 is view 2. Coming back by a click must not bring back parameters from an earlier
    // request.
    ClickMenu(1);
    EXPECT_EQ(View(2)->ShowParams(), Json(R"({"tab": "all", "sort": "stakes"})"));
}

TEST_F(LobbySDIContainerTest, AShowIdWhileHiddenOpensTheContainerOnThatView)
{
    // Makes and binds the container without showing it, so that it is there to receive the posted
    // id.
    Container();
    Post(SDI_SHOW_IDENTITY_ID, Json(R"({"alias": "two"})"));
    EXPECT_TRUE(Container().GetVisible());
    EXPECT_TRUE(m_upHarness->Find("sdi")->GetVisible());
    EXPECT_EQ(Container().GetCurrentChildViewType(), 13);
    EXPECT_FALSE(View(1)) << "the last visited view is not made";
    EXPECT_EQ(View(13)->ShowParams(), Json(R"({"alias": "two"})"));
    EXPECT_TRUE(m_upHarness->Find("sdiMainMenuContainer")->GetVisible());
    // The notices about the child come before the one about the container itself, since the view
    // is opened as part of the showing.
    EXPECT_EQ(Notices(), (std::vector<int>{CLobbySDIContainer::GM_KTVPOKER_SDI_CONTAINER_CHILD_VIEW_SHOWN,
                                           CLobbySDIContainer::GM_KTVPOKER_SDI_CONTAINER_CHILD_VIEW_CHANGED,
                                           CLobbySDIContainer::GM_KTVPOKER_SDI_CONTAINER_SHOWN}));
    EXPECT_EQ(Stored(), "<none>") << "a view outside the main menu is not stored";

    // Drops the notices of the opening, so that the next check sees only those that the close id
    // causes.
    m_upHarness->ClearPosted();
    // Nothing was stored, so going back ends at the first entry, view 1. Being a main-menu view,
    // it is then stored and gives the main-menu notice instead of the general one.
    Post(CLOSE_IDENTITY_ID);
    EXPECT_EQ(Container().GetCurrentChildViewType(), 1);
    EXPECT_FALSE(View(13)->GetVisible());
    EXPECT_EQ(Notices(), (std::vector<int>{CLobbySDIContainer::GM_KTVPOKER_SDI_CONTAINER_CHILD_VIEW_SHOWN,
                                           CLobbySDIContainer::GM_KTVPOKER_SDI_CONTAINER_MAIN_MENU_VIEW_CHANGED}));
    EXPECT_EQ(Stored(), "zentrix");
    Post(CLOSE_IDENTITY_ID);
    EXPECT_EQ(Container().GetCurrentChildViewType(), 1) << "a close id of another view changes nothing";
}

// Without a main-menu view to go back to, a close id closes the view: the area shows no view (so it wants the
// banner and the badge again) until a show id opens the same view once more.
TEST_F(LobbySDIContainerTest, ACloseIdWithNoMainMenuViewToGoBackToClosesTheView)
{
    // Must run before the first Container() call. Banner and avatar are set to false so that the
    // view's own answer differs from the true that is given when no view is current.
    m_definitions = CViewHarnessModule::Definitions(R"({"sdiConfig": {"supportedViews": [
        {"viewType": 13, "messagesToShow": [120013], "messagesToClose": [120014], "bannerVisible": false,
         "avatarVisible": false}]}})");
    Container();
    Post(SDI_SHOW_IDENTITY_ID);
    ASSERT_EQ(Container().GetCurrentChildViewType(), 13);
    // Kept to check later that the second show id opens this very object and not a new one.
    CFakeChildView* pView = View(13);
    ASSERT_TRUE(pView && pView->GetVisible());
    EXPECT_FALSE(Container().ShouldAvatarBeShownForTheCurrentView());

    m_upHarness->ClearPosted();
    Post(CLOSE_IDENTITY_ID);
    EXPECT_FALSE(pView->GetVisible()) << "the close id closes it";
    EXPECT_EQ(Container().GetCurrentChildViewType(), -1);
    EXPECT_TRUE(Container().GetVisible()) << "the area stays";
    EXPECT_TRUE(Container().ShouldBannerBeShownForTheCurrentView());
    EXPECT_TRUE(Container().ShouldAvatarBeShownForTheCurrentView());
    EXPECT_EQ(Notices(), (std::vector<int>{CLobbySDIContainer::GM_KTVPOKER_SDI_CONTAINER_CHILD_VIEW_SHOWN}))
        << "the lobby places its banner and badge again";

    Post(CLOSE_IDENTITY_ID);
    EXPECT_EQ(Container().GetCurrentChildViewType(), -1) << "no view: nothing to close";
    Post(SDI_SHOW_IDENTITY_ID);
    EXPECT_EQ(Container().GetCurrentChildViewType(), 13);
    EXPECT_EQ(View(13), pView) << "the same view again";
    EXPECT_TRUE(pView->GetVisible());
}

// The message opens a hidden container just as Show(true) does, so the stored "settingsPage" leads
// to view 12.
TEST_F(LobbySDIContainerTest, TheShowChildViewMessageOpensTheLastVisitedView)
{
    Store(CKtvVariant("settingsPage"));
    Container();
    Post(CLobbySDIContainer::ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW);
    EXPECT_TRUE(Container().GetVisible());
    EXPECT_EQ(Container().GetCurrentChildViewType(), 12);
    // Sent from the page area, as an event of the child shown there. The container answers with
    // its own notice, which carries the menu position.
    Post(CLobbySDIContainer::GM_KTVPOKER_SDI_CONTAINER_EVENT, CKtvVariant(), "sdiPageView");
    const std::vector<CViewHarnessModule::SPosted> vecChanged =
        m_upHarness->Posted(CLobbySDIContainer::GM_KTVPOKER_SDI_CONTAINER_CHILD_CHANGED);
    // Has to stop the test on a wrong count, because the next line reads element 0.
    ASSERT_EQ(vecChanged.size(), 1u);
    // The available entries are 1, 2 and 12, so view 12 is at position 2. With "vortan" enabled it
    // would be 3.
    EXPECT_EQ(vecChanged[0].payload.AsInt(), 2) << "main-menu position of view 12";
}

TEST_F(LobbySDIContainerTest, ARefreshKeepsAnAvailableViewAndReplacesAFilteredOne)
{
    EnableVortan();
    ASSERT_TRUE(Container().Show(true));
    ClickMenu(1);
    Post(REFRESH_ID);
    EXPECT_EQ(Container().GetCurrentChildViewType(), 2);
    EXPECT_EQ(m_spShared->vecLog.back(), "2 show") << "shown again with fresh show parameters";

    // With "vortan" enabled the menu is 1, 2, 5, 12, so this opens view 5 and also makes it the
    // stored view.
    ClickMenu(2);
    EXPECT_EQ(Container().GetCurrentChildViewType(), 5);
    // The filter demands that the key exists, so view 5 drops out at the next refresh, and the
    // stored name cannot be used as a fallback either.
    m_spDatabase->m_mapValues.erase("vortan");
    Post(REFRESH_ID);
    EXPECT_EQ(Container().GetCurrentChildViewType(), 1) << "the stored view is gone too: the first entry";
    EXPECT_FALSE(View(5)->GetVisible());
    EXPECT_TRUE(View(5)) << "created views stay";
    EXPECT_EQ(Container().GetMainMenuCount(), 3);
}

TEST_F(LobbySDIContainerTest, AFailedCreateDestroysTheViewAndChangesNothing)
{
    m_spShared->setFailingCreate = {2};
    ASSERT_TRUE(Container().Show(true));
    ClickMenu(1);
    EXPECT_EQ(Container().GetCurrentChildViewType(), 1);
    EXPECT_TRUE(View(1)->GetVisible());
    EXPECT_FALSE(View(2));
    // The view that could not be created was destroyed, not kept half made; View(2) is therefore
    // null.
    EXPECT_EQ(m_spShared->nDestroyed, 1);
    // The failed view is not stored as last visited, so the setting still names view 1.
    EXPECT_EQ(Stored(), "zentrix");
    // A failure is not remembered: the next click calls the factory again.
    m_spShared->setFailingCreate.clear();
    ClickMenu(1);
    EXPECT_EQ(Container().GetCurrentChildViewType(), 2) << "the next request tries again";
}

TEST_F(LobbySDIContainerTest, HidingAndShowingAgainReusesTheChildren)
{
    ASSERT_TRUE(Container().Show(true));
    EXPECT_FALSE(Container().Show(true));
    ASSERT_TRUE(Container().Show(false));
    EXPECT_FALSE(m_upHarness->Find("sdi")->GetVisible());
    // While hidden, the container has neither menu entries nor a current view. Both are set up
    // again by the next showing.
    EXPECT_EQ(Container().GetMainMenuCount(), 0);
    EXPECT_EQ(Container().GetCurrentChildViewType(), -1);
    ASSERT_TRUE(Container().Show(true));
    // There is no second "1 creation": the view made for the first showing is hidden and shown
    // again.
    EXPECT_EQ(m_spShared->vecLog,
              (std::vector<std::string>{"1 creation", "1 create", "1 show", "1 hide", "1 show"}));
    // Show was called directly, so its notices are still waiting. The refused second Show(true)
    // adds none, which leaves two SHOWN for three calls.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_upHarness->Posted(CLobbySDIContainer::GM_KTVPOKER_SDI_CONTAINER_HIDDEN).size(), 1u);
    EXPECT_EQ(m_upHarness->Posted(CLobbySDIContainer::GM_KTVPOKER_SDI_CONTAINER_SHOWN).size(), 2u);
}

// The rows depend on each other: the first moves to view 2, so every ignored payload must leave 2
// in place, and the last one returns to view 1. A text "0" or a bare 0 read as position 0 would
// show up as view 1.
TEST_F(LobbySDIContainerTest, MainMenuClicksOutsideTheMenuAreConsumedAndIgnored)
{
    ASSERT_TRUE(Container().Show(true));
    libzarn::IDisplayObject* pStrip = m_upHarness->Find("sdiMainMenu").get();
    struct SCase {
        const char* pszWhat;
        CKtvVariant payload;
        int nExpected;
    } const cases[] = {
        {"second item", Json(R"({"selection": 1})"), 2},
        {"past the end", Json(R"({"selection": 3})"), 2},
        {"negative", Json(R"({"selection": -1})"), 2},
        {"huge", Json(R"({"selection": 9223372036854775807})"), 2},
        {"text", Json(R"({"selection": "0"})"), 2},
        {"no selection", Json(R"({})"), 2},
        {"not a map", CKtvVariant(0), 2},
        {"first item", Json(R"({"selection": 0})"), 1},
    };
    for (const SCase& test : cases) {
        // Called directly instead of posted, because the return value is checked as well. Bad
        // payloads count as consumed too, since they do come from the main menu.
        EXPECT_EQ(Container().OnMessage(pStrip, CLobbySDIContainer::ZRM_ITEM_SELECTED_CLICKED, test.payload),
                  libzarn::IWindowMessageCallback::MESSAGE_CONSUMED)
            << test.pszWhat;
        EXPECT_EQ(Container().GetCurrentChildViewType(), test.nExpected) << test.pszWhat;
    }
    // The same id and a valid selection from another object must be left alone, so the current
    // view stays 1.
    EXPECT_EQ(Container().OnMessage(m_upHarness->Find("sdiPageView").get(),
                                    CLobbySDIContainer::ZRM_ITEM_SELECTED_CLICKED, Json(R"({"selection": 1})")),
              libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON)
        << "only the main menu's clicks";
    EXPECT_EQ(Container().GetCurrentChildViewType(), 1);
}

TEST_F(LobbySDIContainerTest, MessagesReachEveryCreatedChildUntilOneConsumesThem)
{
    m_spShared->setConsumed = {CHILD_CONSUMED_ID};
    ASSERT_TRUE(Container().Show(true));
    ClickMenu(1);
    // Views 1 and 2 both exist now and both are hidden, yet messages still have to reach them.
    ASSERT_TRUE(Container().Show(false));
    EXPECT_EQ(Container().OnMessage(nullptr, CHILD_CONSUMED_ID, CKtvVariant()),
              libzarn::IWindowMessageCallback::MESSAGE_CONSUMED);
    // View 1 is asked first and consumes the id. Had view 2 been asked too, its entry would be the
    // last in the log.
    EXPECT_EQ(m_spShared->vecLog.back(), "1 message 120050") << "ascending types, hidden or not, the first wins";
    EXPECT_EQ(Container().OnMessage(nullptr, CHILD_CONSUMED_ID + 1, CKtvVariant()),
              libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON);
}

TEST_F(LobbySDIContainerTest, TheCurrentViewDecidesBannerAvatarAndTheMenuTouchArea)
{
    CLobbySDIContainer& container = Container();
    // Before any showing there is no current view, and the answer is yes for both. A current view
    // without a bannerVisible entry, such as view 1, gives no banner.
    EXPECT_TRUE(container.ShouldBannerBeShownForTheCurrentView());
    EXPECT_TRUE(container.ShouldAvatarBeShownForTheCurrentView());
    EXPECT_EQ(container.GetAvatarPlacementSetValueForTheCurrentView(), 0);
    ASSERT_TRUE(container.Show(true));
    // View 2's avatarVisible of [true, false] gives false here, so the second element, the one for
    // landscape, is in force. View 12's one-element bannerVisible therefore leaves its banner at
    // false.
    struct SCase {
        int nSelection;
        bool bBanner;
        bool bAvatar;
        int nPlacement;
        int nHeight;
        int nTopMargin;
    } const cases[] = {
        {1, true, false, 3, 50, 4},
        {0, false, true, 0, 30, 1},
        // A one-element array sets portrait only.
        {2, false, true, 0, 30, 1},
    };
    for (const SCase& test : cases) {
        ClickMenu(test.nSelection);
        EXPECT_EQ(container.ShouldBannerBeShownForTheCurrentView(), test.bBanner) << test.nSelection;
        EXPECT_EQ(container.ShouldAvatarBeShownForTheCurrentView(), test.bAvatar) << test.nSelection;
        EXPECT_EQ(container.GetAvatarPlacementSetValueForTheCurrentView(), test.nPlacement) << test.nSelection;
        // The second element of mainMenuExtraTouchAreaData applies: view 2 has the banner, so the
        // menu takes the extended 50 and 4. The views without it get back the original 30 and 1.
        EXPECT_EQ(MenuLayout().m_nHeight, test.nHeight) << test.nSelection;
        EXPECT_EQ(MenuLayout().m_nMarginTop, test.nTopMargin) << test.nSelection;
        EXPECT_EQ(container.GetMainMenuDataProvider()->IsExtraTouchAreaEnabled(), test.bBanner) << test.nSelection;
    }
}

// The order of the rows matters: the last two write nothing, so they find the "zentrix" that the
// row for view 1 has stored before them.
TEST_F(LobbySDIContainerTest, TheLastVisitedViewRoundTripsThroughTheSettings)
{
    EnableVortan();
    ASSERT_TRUE(Container().Show(true));
    struct SCase {
        int nType;
        const char* pszStored;
        int nReadBack;
    } const cases[] = {
        {2, "cashGame", 2}, {5, "vortan20", 5}, {12, "settingsPage", 12}, {1, "zentrix", 1},
        // Outside the main menu, or not available: nothing is written.
        {13, "zentrix", 1}, {3, "zentrix", 1},
    };
    for (const SCase& test : cases) {
        Container().StoreMainMenuLastVisitedChildViewTypeInSettings(test.nType);
        EXPECT_EQ(Stored(), test.pszStored) << test.nType;
        EXPECT_EQ(Container().GetMainMenuLastVisitedChildViewTypeFromSettings(), test.nReadBack) << test.nType;
    }
}

TEST_F(LobbySDIContainerTest, WithoutUserSettingsTheFirstEntryOpensAndNothingIsStored)
{
    // Has to come before the container is made, because it looks the settings up at that moment.
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    ASSERT_TRUE(Container().Show(true));
    EXPECT_EQ(Container().GetCurrentChildViewType(), 1);
    EXPECT_EQ(Container().GetMainMenuLastVisitedChildViewTypeFromSettings(), -1);
    // Changing views must go on working when there is nowhere to store the last visited one.
    ClickMenu(1);
    EXPECT_EQ(Container().GetCurrentChildViewType(), 2);
}

TEST_F(LobbySDIContainerTest, WithoutMainMenuEntriesNothingIsShownAndTheMenuIsHidden)
{
    // Removes the factories that SetUp registered, so view 13 is configured but cannot be made.
    CLobbySDIContainer::ResetChildViewFactories();
    CKtvObject definitions = CViewHarnessModule::Definitions(
        R"({"sdiConfig": {"settingsKeyStoreMainMenuLastVisitedViewValue": "lastView",
            "supportedViews": [{"viewType": 13, "messagesToShow": [120013]}]}})");
    // A container of its own with its own definitions; Container() is not called in this test.
    auto spContainer = std::make_shared<CLobbySDIContainer>();
    ASSERT_TRUE(m_upHarness->Bind(spContainer, "sdi", &definitions));
    // Showing succeeds even with no view to open: the area becomes visible, but no view is
    // current.
    ASSERT_TRUE(spContainer->Show(true));
    EXPECT_EQ(spContainer->GetCurrentChildViewType(), -1);
    EXPECT_FALSE(m_upHarness->Find("sdiMainMenuContainer")->GetVisible());
    // The id is in view 13's messagesToShow, but since no view comes of it, the message counts as
    // not handled.
    EXPECT_EQ(spContainer->OnMessage(nullptr, SDI_SHOW_IDENTITY_ID, CKtvVariant()),
              libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON);
    EXPECT_EQ(spContainer->GetCurrentChildViewType(), -1) << "a type without a class gives no view";
    EXPECT_FALSE(spContainer->GetMainMenuDataProvider()) << "no provider prefix";
}

// Index pattern "0" is the same path that childrenPatterns gives for "text". Returns null if the
// item has no such child, which the caller checks first.
libzarn::ITextField* TextOf(const std::shared_ptr<libzarn::IDisplayObject>& spItem)
{
    std::shared_ptr<libzarn::IDisplayObject> spText = libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), "0");
    return spText ? static_cast<libzarn::ITextField*>(spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                  : nullptr;
}

// Pattern "1" is the path configured for extraTouchArea. The item must have a second child, as
// menuDataProviderItemLandscape gives it.
bool TouchAreaShown(const std::shared_ptr<libzarn::IDisplayObject>& spItem)
{
    return libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), "1")->GetVisible();
}

TEST_F(LobbySDIContainerTest, MainMenuItemsShowTitlesSelectionAndTheTouchArea)
{
    ktvpokertest::CScopedDefaultLocalizer localizer;
    // Only view 1 has a menuTitleLangId. The other entries have no title to set, so they keep the
    // "layout" text of their item definition.
    localizer.Labels({{"menu.zentrix", "Zentrix"}});
    ASSERT_TRUE(Container().Show(true));
    std::shared_ptr<CLobbySDIContainerMainMenuDataProvider> spProvider = Container().GetMainMenuDataProvider();
    ASSERT_TRUE(spProvider);
    EXPECT_EQ(spProvider->GetCount(), 3);
    // The three entries have positions 0 to 2; the position on either side of that range gives no
    // item.
    EXPECT_FALSE(spProvider->GetDisplayObject(-1, nullptr));
    EXPECT_FALSE(spProvider->GetDisplayObject(3, nullptr));
    struct SCase {
        int nClick;
        int nPosition;
        const char* pszText;
        // The colours are the configured numbers in hex: itemSelected 4294901760 is 0xFFFF0000 and
        // itemNormal 4286611584 is 0xFF808080.
        uint32_t uColor;
        // Follows the current view, not the item: with view 2 current, selected and unselected
        // items alike show the touch area.
        bool bTouchArea;
    } const cases[] = {
        {0, 0, "Zentrix", 0xFFFF0000, false},
        {0, 1, "layout", 0xFF808080, false},
        {1, 0, "Zentrix", 0xFF808080, true},
        {1, 1, "layout", 0xFFFF0000, true},
        {2, 2, "layout", 0xFFFF0000, false},
    };
    for (const SCase& test : cases) {
        ClickMenu(test.nClick);
        std::shared_ptr<libzarn::IDisplayObject> spItem = spProvider->GetDisplayObject(test.nPosition, nullptr);
        ASSERT_TRUE(spItem) << test.nPosition;
        ASSERT_TRUE(TextOf(spItem));
        EXPECT_EQ(std::string(TextOf(spItem)->GetText()), test.pszText) << test.nClick << " " << test.nPosition;
        EXPECT_EQ(TextOf(spItem)->GetFontColor().m_uARGB, test.uColor) << test.nClick << " " << test.nPosition;
        EXPECT_EQ(TouchAreaShown(spItem), test.bTouchArea) << test.nClick << " " << test.nPosition;
        std::shared_ptr<libzarn::IDisplayObject> spAgain = spProvider->GetDisplayObject(test.nPosition, spItem);
        EXPECT_EQ(spAgain, spItem) << "a recycled item is filled in place";
    }
}

// The definition names are built from the prefix: "m" leads to mDataProviderConfig,
// mDataProviderItemLandscape and mDataProviderItemPortrait. The landscape layout is needed on both
// device types tried here, the portrait one only on type 2.
TEST_F(LobbySDIContainerTest, MainMenuProviderNeedsItsConfigurationAndLayouts)
{
    constexpr const char* ITEM = R"({"type": "group", "width": 10, "height": 10})";
    const std::string strConfig = R"("mDataProviderConfig": {"colors": {"itemNormal": 4278190335}})";
    struct SCase {
        const char* pszWhat;
        std::string strDefinitions;
        const char* pszPrefix;
        int nDeviceType;
        bool bExpected;
    } const cases[] = {
        {"desktop without portrait", "{" + strConfig + R"(, "mDataProviderItemLandscape": )" + ITEM + "}", "m", 0, true},
        {"touch device without portrait", "{" + strConfig + R"(, "mDataProviderItemLandscape": )" + ITEM + "}", "m", 2,
         false},
        {"touch device with portrait", "{" + strConfig + R"(, "mDataProviderItemLandscape": )" + ITEM +
                                           R"(, "mDataProviderItemPortrait": )" + ITEM + "}", "m", 2, true},
        {"no landscape", "{" + strConfig + R"(, "mDataProviderItemPortrait": )" + ITEM + "}", "m", 0, false},
        {"empty landscape", "{" + strConfig + R"(, "mDataProviderItemLandscape": {}})", "m", 0, false},
        {"no configuration", std::string(R"({"mDataProviderItemLandscape": )") + ITEM + "}", "m", 0, false},
        {"configuration not a map", std::string(R"({"mDataProviderConfig": 3, "mDataProviderItemLandscape": )") + ITEM + "}",
         "m", 0, false},
        {"empty prefix", "{" + strConfig + R"(, "DataProviderItemLandscape": )" + ITEM + "}", "", 0, false},
    };
    for (const SCase& test : cases) {
        libzarn::CDevice::SetDeviceTypeForTesting(test.nDeviceType);
        CKtvObject definitions = CViewHarnessModule::Definitions(test.strDefinitions);
        CLobbySDIContainerMainMenuDataProvider provider(nullptr);
        EXPECT_EQ(provider.Initialize(&definitions, test.pszPrefix), test.bExpected) << test.pszWhat;
        if (test.bExpected) {
            // 4278190335 is 0xFF0000FF. The configuration has no itemSelected, so the selected
            // colour takes the normal one.
            EXPECT_EQ(provider.GetNormalColor().m_uARGB, 0xFF0000FFu) << "itemNormal colours both";
            EXPECT_EQ(provider.GetSelectedColor().m_uARGB, 0xFF0000FFu);
            EXPECT_EQ(provider.GetCount(), 0);
        }
    }
    // The device type is set for the whole process, so it must be put back for later tests. The
    // loop uses only EXPECT, so this line is reached even after a failed case.
    libzarn::CDevice::SetDeviceTypeForTesting(0);
    CLobbySDIContainerMainMenuDataProvider provider(nullptr);
    EXPECT_FALSE(provider.Initialize(nullptr, "m"));
}

} // namespace
