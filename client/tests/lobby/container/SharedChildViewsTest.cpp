// The settings and promotions views as the single-view container's child views over the real container and a
// recording main-menu view: creation from the container's parameters and the definitions, the tree built in the
// page view, the player's closing that returns the container to its last main-menu view, and the views hiding
// on their own without asking the container.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/lobby/container/CTalvekLobbyCombinedPromoView.h"
#include "client/lobby/container/CTalvekLobbySettingsTabbedView.h"
#include "client/tests/lobby/container/support/CFakeChildView.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvclienttest::CFakeChildView;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;
using Settings = CTalvekLobbySettingsTabbedView;
using Promotions = CTalvekLobbyCombinedPromoView;

namespace {

// The first two ids must equal entries of "messagesToShow" in SharedViewsDefinitions, 210318 for
// view type 12 and 110310 for type 10, because posting them is how the tests make the container
// switch views. 108992 stands in none of the configured lists, so a view that hides on it does so
// without a configured close message.
constexpr int SHOW_SETTINGS_ID = 210318;
constexpr int SHOW_PROMOTIONS_ID = 110310;
constexpr int DISCONNECTED_ID = 108992;

// The tag's "configurationId" must name the key under which SharedViewsDefinitions stores the
// container's configuration, "sdiConfig". Container() binds the container to "sdi", and the inner
// "sdiPageView" is the parent the tests expect for each page built by a view.
constexpr const char* SHARED_VIEWS_TREE = R"({"type": "framelayout", "id": "sdi", "width": 320, "height": 240,
    "tag": {"configurationId": "sdiConfig"}, "children": [
        {"type": "framelayout", "id": "sdiPageView", "width": 320, "height": 240}]})";

// A page named after its root, with touchable groups of those suffixes.
std::string Page(const std::string& strRoot, std::initializer_list<const char*> suffixes)
{
    // Child ids are the root's id plus the suffix: Page("stv", {"ButtonClose"}) gives a root "stv"
    // with one child "stvButtonClose". The tests compose the same ids to click objects, so a
    // renamed root or suffix has to be changed there too.
    std::string str = R"({"type": "framelayout", "id": ")" + strRoot + R"(", "layout_size": [320, 240], "children": [)";
    // Empty before the first group and a comma from then on, so the list stays valid JSON for no
    // suffix, one or several.
    const char* pszSeparator = "";
    for (const char* pszSuffix : suffixes) {
        str += std::string(pszSeparator) + R"({"type": "group", "id": ")" + strRoot + pszSuffix +
               R"(", "width": 20, "height": 20, "touchable": true})";
        pszSeparator = ",";
    }
    return str + "]}";
}

// The container's configuration with both views, their pages in both orientations and the blocks they read.
std::string SharedViewsDefinitions(const char* pszSettingsCreation, const char* pszPromotionsCreation, bool bPromotionsBlock = true)
{
    // The creation arguments are spliced in as raw JSON, so they must be complete values; "{}"
    // stands for a view without parameters. Type 1 is the one view marked for the main menu, which
    // makes it the view the container starts with and returns to. "notABlock" is a number so that
    // a configuration id can name an entry that exists but is no map. Without bPromotionsBlock
    // only "defCombinedPromoViewConfig" goes; the "promoTabs" entries stay, so a failure points at
    // the block alone.
    return R"({"sdiConfig": {"supportedViews": [
        {"viewType": 1, "availableInMainMenu": true},
        {"viewType": 12, "messagesToShow": [210318], "messagesToClose": [210319], "viewCreationData": )" +
           std::string(pszSettingsCreation) + R"(},
        {"viewType": 10, "messagesToShow": [110310, 110311], "messagesToClose": [110294], "viewCreationData": )" +
           pszPromotionsCreation + R"(}]},
      "settingsBlock": {"tabCtrlConfiguration": {"prefixDef": "settingsTab",
                                                 "childrenPatterns": [{}, {"itemBackground": "0"}]}},
      "settingsTabItemLandscape": {"type": "framelayout", "layout_size": [40, 20]},
      "settingsTabNavigationItemLandscape": {"type": "framelayout", "layout_size": [20, 20]},
      "notABlock": 5,)" +
           (bPromotionsBlock ? R"("defCombinedPromoViewConfig": {"pages": [], "dataProviderDataPrefix": "promoTabs"},)" : "") +
           R"("promoTabsLandscapeTabItem": {"type": "framelayout", "layout_size": [40, 20]},
      "promoTabsLandscapeTabNavigationItem": {"type": "framelayout", "layout_size": [20, 20]},
      "promoTabsLandscapeTabItemRenderData": {"childrenPatterns": {"itemBackground": "0"}},)" +
           R"("settingsPageLandscape": )" + Page("stv", {"ButtonClose"}) + R"(,
      "settingsPagePortrait": )" + Page("stvp", {"ButtonClose"}) + R"(,
      "promoPageLandscape": )" +
           Page("cpv", {"ButtonClose", "OuterQuad", "ExcludedFromPromotionsText", "ButtonOther"}) + "}";
}

// "settingsBlock" is a key of the definitions, while "settingsPage" is only the start of one: the
// pages are stored as "settingsPageLandscape" and "settingsPagePortrait".
constexpr const char* SETTINGS_CREATION = R"({"configurationId": "settingsBlock", "pageContainerDefPrefix": "settingsPage"})";
// No configuration id here: the promotions view is created without one, and its block stands under
// a fixed key of the definitions.
constexpr const char* PROMOTIONS_CREATION = R"({"pageContainerDefPrefix": "promoPage"})";

// A stub without state that gives the service query something to hand out. The fixture keeps it as
// a member and passes its address, so whoever receives it does not own it.
class CPromotions : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
};

// Each test gets the harness and the factories from SetUp, then calls Container() for a container
// showing the fake main-menu view. A test that needs several containers resets m_spContainer
// before calling Container() again, since that call also replaces the definitions the previous one
// was bound with.
class SharedChildViewsTest : public ktvclienttest::CAppFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        OfferPromotions(true);
        // Only type 1 is replaced by a fake; the settings and promotions views remain the real
        // classes, as the casts in Created() require. The factory captures the fixture, so
        // TearDown has to drop it before the fixture is destroyed.
        CLobbySDIContainer::RegisterChildViewFactory(1, [this] { return std::make_unique<CFakeChildView>(1, m_spShared); });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(SHARED_VIEWS_TREE));
    }
    void TearDown() override
    {
        // The container goes first, while the stage and the objects it was bound to still exist in
        // the harness. The factories and the service query are cleared afterwards because both
        // hold lambdas that point into this fixture, and the next test runs with a new one.
        m_spContainer.reset();
        m_upHarness.reset();
        CLobbySDIContainer::ResetChildViewFactories();
        CKtvPokerLibApplicationFactory::SetServiceQuery({});
        CKtvPokerLibApplicationFactory::Reset();
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
    }
    void OfferPromotions(bool bOffer)
    {
        if (!bOffer) {
            // An empty query offers no service at all, which is the state the row "promotions
            // without the service" needs.
            CKtvPokerLibApplicationFactory::SetServiceQuery({});
            return;
        }
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // Ids are compared by content, not by address. An unknown id returns false and leaves
            // the output pointer as it was.
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_promotions);
            return true;
        });
    }
    void Container(const char* pszSettings = SETTINGS_CREATION, const char* pszPromotions = PROMOTIONS_CREATION)
    {
        // Bind receives the address of the definitions, so they are kept in a member that lives as
        // long as the fixture and not in a local of this function.
        m_definitions = CViewHarnessModule::Definitions(SharedViewsDefinitions(pszSettings, pszPromotions));
        m_spContainer = std::make_shared<CLobbySDIContainer>();
        ASSERT_TRUE(m_upHarness->Bind(m_spContainer, "sdi", &m_definitions));
        ASSERT_TRUE(m_spContainer->Show(true));
        Pump();
        // Every test starts from the main-menu view, so a later return to type 1 is a real change
        // back and the container has a last view to return to.
        ASSERT_EQ(m_spContainer->GetCurrentChildViewType(), 1);
    }
    // The ASSERT macros return from the function they stand in, so the helpers using them return
    // void.
    void Pump() { ASSERT_TRUE(m_upHarness->Pump()); }
    void Post(const std::string& strTarget, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        // An empty target makes the message a broadcast; an id such as "stvButtonClose" addresses
        // that object. Pumping right after lets the caller check the outcome on the next line.
        m_upHarness->Post(strTarget, nId, payload);
        Pump();
    }
    // As a view posts a request to its own stage: the stage is the message's target.
    void PostToStage(int nId, const CKtvVariant& payload = CKtvVariant())
    {
        m_upHarness->Stage()->PostFrameworkMessage(nId, payload);
        Pump();
    }
    bool Shown(const char* pszId) const
    {
        // An object that is not found counts as not shown. A false result therefore does not tell
        // a hidden tree from one that was never built; tests that care also check Find.
        const std::shared_ptr<libzarn::IDisplayObject> spObject = m_upHarness->Find(pszId);
        return spObject && spObject->GetVisible();
    }
    // Gives nullptr both when the container has not created the view and when the created one is
    // of another class. The pointer belongs to the container and ends with it.
    template <typename TView>
    TView* Created()
    {
        return dynamic_cast<TView*>(m_spContainer->GetCreatedChildView(TView::VIEW_TYPE));
    }

    // Members are destroyed in reverse order, so the container goes before the definitions it was
    // bound with, and those before the harness. Keep that order when adding members.
    CPromotions m_promotions;
    std::shared_ptr<ktvpokertest::CConfigAppDatabase> m_spDatabase = std::make_shared<ktvpokertest::CConfigAppDatabase>();
    std::shared_ptr<CFakeChildView::SShared> m_spShared = std::make_shared<CFakeChildView::SShared>();
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CLobbySDIContainer> m_spContainer;
};

TEST_F(SharedChildViewsTest, CreateNeedsTheHostTheDefinitionsTheBlocksAndThePrefix)
{
    const std::shared_ptr<libzarn::IDisplayObject> spHost = m_upHarness->Find("sdiPageView");
    const std::shared_ptr<libzarn::IDisplayObject> spNoId = m_upHarness->Build(R"({"type": "group"})");
    // The creation parameters inside these definitions are empty because no container takes part
    // in this test: each row hands its own parameters straight to the view.
    CKtvObject complete = CViewHarnessModule::Definitions(SharedViewsDefinitions("{}", "{}"));
    CKtvObject noPromotionsBlock = CViewHarnessModule::Definitions(SharedViewsDefinitions("{}", "{}", false));
    // Each failing row differs from the complete row of its view in one condition, so a wrong
    // result names its cause. bHostId matters only when bHost is true.
    struct SCase {
        const char* pszWhat;
        bool bSettings;
        const char* pszCreation;
        bool bHost;
        bool bHostId;
        CKtvObject* pDefinitions;
        bool bService;
        bool bCreated;
    } const cases[] = {
        {"settings", true, SETTINGS_CREATION, true, true, &complete, true, true},
        {"settings without a configuration id", true, R"({"pageContainerDefPrefix": "settingsPage"})", true, true,
         &complete, true, false},
        {"settings with an empty configuration id", true,
         R"({"configurationId": "", "pageContainerDefPrefix": "settingsPage"})", true, true, &complete, true, false},
        {"settings with a missing block", true, R"({"configurationId": "nope", "pageContainerDefPrefix": "settingsPage"})",
         true, true, &complete, true, false},
        {"settings with a block that is no map", true,
         R"({"configurationId": "notABlock", "pageContainerDefPrefix": "settingsPage"})", true, true, &complete, true,
         false},
        {"settings without a prefix", true, R"({"configurationId": "settingsBlock"})", true, true, &complete, true,
         false},
        {"settings with a prefix that is no text", true, R"({"configurationId": "settingsBlock", "pageContainerDefPrefix": 3})",
         true, true, &complete, true, false},
        {"settings without a host", true, SETTINGS_CREATION, false, true, &complete, true, false},
        {"settings on a host without an id", true, SETTINGS_CREATION, true, false, &complete, true, false},
        {"settings without definitions", true, SETTINGS_CREATION, true, true, nullptr, true, false},
        {"promotions", false, PROMOTIONS_CREATION, true, true, &complete, true, true},
        {"promotions without the service", false, PROMOTIONS_CREATION, true, true, &complete, false, false},
        {"promotions without their block", false, PROMOTIONS_CREATION, true, true, &noPromotionsBlock, true, false},
        {"promotions without a prefix", false, "{}", true, true, &complete, true, false},
        {"promotions with an empty prefix", false, R"({"pageContainerDefPrefix": ""})", true, true, &complete, true,
         false},
        {"promotions without a host", false, PROMOTIONS_CREATION, false, true, &complete, true, false},
        {"promotions on a host without an id", false, PROMOTIONS_CREATION, true, false, &complete, true, false},
        {"promotions without definitions", false, PROMOTIONS_CREATION, true, true, nullptr, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Set anew for every row, so the row without the service does not affect the rows after
        // it.
        OfferPromotions(c.bService);
        std::unique_ptr<ILobbySDIContainerChildView> upView;
        if (c.bSettings)
            upView = std::make_unique<Settings>();
        else
            upView = std::make_unique<Promotions>();
        upView->SetCreationParams(Json(c.pszCreation));
        // No host gives nullptr; a host with an id gives the page view; otherwise the group built
        // without an id is used.
        const std::shared_ptr<libzarn::IDisplayObject> spUsed = !c.bHost ? nullptr : c.bHostId ? spHost : spNoId;
        EXPECT_EQ(upView->Create(spUsed, c.pDefinitions), c.bCreated);
        if (c.bCreated) {
            // The second call gets the valid host and the same definitions, so its refusal can
            // only come from the view having been created already.
            EXPECT_FALSE(upView->Create(spHost, c.pDefinitions)) << "created once";
        }
    }
    EXPECT_EQ(Settings().GetPopupLayoutType(), 1);
}

TEST_F(SharedChildViewsTest, WithoutItsParametersTheContainerCannotShowAView)
{
    struct SCase {
        const char* pszWhat;
        const char* pszSettings;
        const char* pszPromotions;
        int nShowId;
        int nType;
        const char* pszRoot;
    } const cases[] = {
        {"settings without a configuration id", R"({"pageContainerDefPrefix": "settingsPage"})", PROMOTIONS_CREATION,
         SHOW_SETTINGS_ID, Settings::VIEW_TYPE, "stv"},
        {"promotions without a prefix", SETTINGS_CREATION, "{}", SHOW_PROMOTIONS_ID, Promotions::VIEW_TYPE, "cpv"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Container(c.pszSettings, c.pszPromotions);
        Post("", c.nShowId);
        // Any type but the requested one passes; the next two checks make sure that neither a view
        // nor its tree is left behind by the failed attempt.
        EXPECT_NE(m_spContainer->GetCurrentChildViewType(), c.nType);
        EXPECT_EQ(m_spContainer->GetCreatedChildView(c.nType), nullptr);
        EXPECT_EQ(m_upHarness->Find(c.pszRoot), nullptr);
        m_spContainer.reset();
    }
}

TEST_F(SharedChildViewsTest, ThePlayersClosingReturnsToTheLastViewAndHidingOnItsOwnAsksNothing)
{
    struct SCase {
        const char* pszWhat;
        int nShowId;
        int nType;
        int nHideId;
        const char* pszRoot;
        const char* pszCloseObject;
    } const cases[] = {
        {"settings close button", SHOW_SETTINGS_ID, Settings::VIEW_TYPE, Settings::GM_KTVPOKER_SETTINGS_VIEW_HIDE,
         "stv", "stvButtonClose"},
        {"promotions close button", SHOW_PROMOTIONS_ID, Promotions::VIEW_TYPE,
         Promotions::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE, "cpv", "cpvButtonClose"},
        {"promotions outer area", SHOW_PROMOTIONS_ID, Promotions::VIEW_TYPE,
         Promotions::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE, "cpv", "cpvOuterQuad"},
        {"promotions excluded text", SHOW_PROMOTIONS_ID, Promotions::VIEW_TYPE,
         Promotions::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE, "cpv", "cpvExcludedFromPromotionsText"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Container();
        Post("", c.nShowId);
        ASSERT_EQ(m_spContainer->GetCurrentChildViewType(), c.nType);
        ILobbySDIContainerChildView* pView = m_spContainer->GetCreatedChildView(c.nType);
        ASSERT_NE(pView, nullptr);
        EXPECT_TRUE(pView->GetVisible());
        ASSERT_NE(m_upHarness->Find(c.pszRoot), nullptr) << "the tree is built in the page view";
        EXPECT_EQ(m_upHarness->Find(c.pszRoot)->GetParent(), m_upHarness->Find("sdiPageView").get());
        EXPECT_TRUE(Shown(c.pszRoot));

        // Another object of the view asks nothing.
        m_upHarness->ClearPosted();
        Post(std::string(c.pszRoot) + "ButtonOther", libzarn::ZRM_LCLICK_END);
        EXPECT_TRUE(m_upHarness->Posted(c.nHideId).empty());
        EXPECT_TRUE(pView->GetVisible());

        // The one click covers the whole path: the view posts its hide request, the container goes
        // back to type 1, and the view and its tree end up hidden.
        Post(c.pszCloseObject, libzarn::ZRM_LCLICK_END);
        EXPECT_FALSE(m_upHarness->Posted(c.nHideId).empty());
        EXPECT_EQ(m_spContainer->GetCurrentChildViewType(), 1) << "back to the last main-menu view";
        EXPECT_FALSE(pView->GetVisible());
        EXPECT_FALSE(Shown(c.pszRoot));

        // Shown again from the same tree; a logout hides it without asking the container.
        Post("", c.nShowId);
        // pView still points at the view created by the first request, so this also shows that the
        // container kept it and did not make another.
        EXPECT_TRUE(pView->GetVisible());
        m_upHarness->ClearPosted();
        Post("", DISCONNECTED_ID);
        EXPECT_FALSE(pView->GetVisible());
        EXPECT_FALSE(Shown(c.pszRoot));
        EXPECT_TRUE(m_upHarness->Posted(c.nHideId).empty());
        m_spContainer.reset();
    }
}

TEST_F(SharedChildViewsTest, ThePromotionsViewKeepsTheItemItIsAskedToShow)
{
    Container();
    Post("", SHOW_PROMOTIONS_ID);
    Promotions* pView = Created<Promotions>();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetRequestedItem(), "");
    struct SCase {
        const char* pszWhat;
        int nId;
        const char* pszPayload;
        const char* pszItem;
    } const cases[] = {
        {"an item", Promotions::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_ITEM, R"({"showProviderItem": "weekly"})",
         "weekly"},
        {"an id that is no text", Promotions::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_ITEM, R"({"showProviderItem": 5})",
         "weekly"},
        {"no map", Promotions::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_ITEM, R"("daily")", "weekly"},
        {"the daily specials", Promotions::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW, "{}", "dailyspecials"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // The daily-specials request comes from a view on the stage (the welcome screen's button, the page's header
        // button); the item requests are broadcasts.
        if (c.nId == Promotions::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW)
            PostToStage(c.nId, Json(c.pszPayload));
        else
            Post("", c.nId, Json(c.pszPayload));
        EXPECT_EQ(pView->GetRequestedItem(), c.pszItem);
        EXPECT_TRUE(pView->GetVisible());
    }

    // The hide request hides the view on its own; the daily specials show it again, on their page.
    m_upHarness->ClearPosted();
    Post("", Promotions::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE);
    EXPECT_FALSE(pView->GetVisible());
    EXPECT_EQ(m_spContainer->GetCurrentChildViewType(), 1);
    // The record includes the message the test itself posted, so one entry means the view added
    // none; a view that asked the container again would make it two.
    EXPECT_EQ(m_upHarness->Posted(Promotions::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE).size(), 1u)
        << "the request itself, not posted again by the view";
    PostToStage(Promotions::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW);
    EXPECT_EQ(m_spContainer->GetCurrentChildViewType(), Promotions::VIEW_TYPE);
    EXPECT_TRUE(pView->GetVisible());
    EXPECT_TRUE(Shown("cpv"));
}

TEST_F(SharedChildViewsTest, AnOrientationChangeBindsTheTreeOfTheNewOrientation)
{
    Container();
    Post("", SHOW_SETTINGS_ID);
    Settings* pView = Created<Settings>();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Shown("stv"));
    libzarn::CStage* pStage = m_upHarness->Stage();
    // The view's orientation methods are called directly here, so the test holds the stage's lock
    // around them. It is released before Shown and Pump are used.
    pStage->Lock();
    pView->OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation(1));
    pStage->Unlock();
    EXPECT_FALSE(Shown("stv")) << "hidden while the orientation changes";
    pStage->Lock();
    // The view is told of the new orientation and binds its tree again, but the stage still has
    // the set it was given, so the view comes back on "stv".
    pView->OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(1), pStage);
    pStage->Unlock();
    Pump();
    EXPECT_TRUE(pView->GetVisible());
    EXPECT_TRUE(Shown("stv")) << "a stage keeps the set it has";
    // The definitions do contain a portrait page with the root "stvp", so its absence shows that
    // it was not built, not that it could not be.
    EXPECT_EQ(m_upHarness->Find("stvp"), nullptr);
    // The close button of the bound tree still asks the container.
    Post("stvButtonClose", libzarn::ZRM_LCLICK_END);
    EXPECT_FALSE(m_upHarness->Posted(Settings::GM_KTVPOKER_SETTINGS_VIEW_HIDE).empty());
    EXPECT_EQ(m_spContainer->GetCurrentChildViewType(), 1);
}

} // namespace
