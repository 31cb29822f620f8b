// The identity creation view as the single-view container's child view over the real container, the real
// player profile table and a recording main-menu view: creation from the container's parameters, the tree built
// in the page view, the alias to replace from the show parameters, and the player's closing that returns the
// container to its last main-menu view.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/lobby/container/CTalvekLobbyIdentityCreateView.h"
#include "client/tests/lobby/container/support/CFakeChildView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/buyin/support/CLimitedTokenData.h"
#include "pokerlib/tests/ui/lobby/account/support/CIdentityViewsFixture.h"

using ktvclienttest::CFakeChildView;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;
using Child = CTalvekLobbyIdentityCreateView;

namespace {

// Must equal the number in messagesToShow of view type 13 in Definitions. Posting it is how the
// tests make the container show the identity view.
constexpr int SHOW_IDENTITY_ID = 111255;

// The tag leads the container to the sdiConfig section of the definitions. The inner sdiPageView
// is the host in which a child view's tree is built.
constexpr const char* TREE = R"({"type": "framelayout", "id": "sdi", "width": 320, "height": 240,
    "tag": {"configurationId": "sdiConfig"}, "children": [
        {"type": "framelayout", "id": "sdiPageView", "width": 320, "height": 240}]})";

// The view's tree as the bundle gives it, its objects named after its root "idv".
std::string IdentityPage()
{
    // The literal stops inside the id, so the suffix completes it: group("ButtonCancel") yields
    // idvButtonCancel. Returning a std::string also makes the joining with + below possible.
    const auto group = [](const char* pszSuffix) {
        return std::string(R"({"type": "group", "id": "idv)") + pszSuffix +
               R"(", "width": 20, "height": 20, "touchable": true})";
    };
    return R"({"type": "framelayout", "id": "idv", "layout_size": [320, 240], "children": [
        {"type": "ktvpokeravatar", "id": "idvAvatar", "width": 40, "height": 40},
        {"type": "editbox", "id": "idvAliasInput", "width": 100, "height": 20},
        {"type": "text", "id": "idvInfoText", "width": 300, "height": 30},
        {"type": "listview", "id": "idvAvatarsList", "layout_size": [200, 120]}, )" +
           group("ButtonSubmit") + "," + group("ButtonCancel") + "," + group("ButtonClose") + "," +
           group("ButtonShuffle") + "," + group("SelectedAvatarContainer") + "," + group("InfoContainer") + "," +
           group("AliasSuggestionContainer") + "]}";
}

// pszCreation becomes the value of viewCreationData and must be a whole JSON object, "{}" for a
// view without parameters. The prefix identityPage leads to the key identityPageLandscape. Type 1
// is the one view marked for the main menu, so it is the one to return to.
std::string Definitions(const char* pszCreation)
{
    return R"({"sdiConfig": {"supportedViews": [
        {"viewType": 1, "availableInMainMenu": true},
        {"viewType": 13, "messagesToShow": [111255], "messagesToClose": [210314], "viewCreationData": )" +
           std::string(pszCreation) + R"(}]},
      "identityPageLandscape": )" +
           IdentityPage() + "," + ktvpokertest::AvatarGridDefinitions() + "}";
}

// The client configuration, the real user settings and player profile tables, token data with a limit.
class CChildViewDatabase : public ktvpokertest::CConfigAppDatabase {
public:
    // Answers for three tables itself and leaves other ids to the configuration database. The ids
    // are compared as text, not by address.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The cast to the interface has to come before the pointer turns into void*, since the
        // caller takes the address for that interface and a derived object's address may differ
        // from it. The tables are members, so the pointer is good only as long as this database
        // lives.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBPlayerProfileTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBPlayerProfileTable*>(&m_profile);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_token);
            return true;
        }
        return CConfigAppDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    ktvpokerlib::CKtvCommonDBUserSettingsTable m_settings;
    // Public so that SetUp can fill the profile directly, before anything queries it.
    ktvpokerlib::CKtvPokerDBPlayerProfileTable m_profile;
    ktvpokertest::CLimitedTokenData m_token;
};

class IdentityCreateChildViewTest : public ktvclienttest::CAppFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The device type is a static setting that outlasts the test, so TearDown sets it back to
        // 0.
        libzarn::CDevice::SetDeviceTypeForTesting(libzarn::IDevice::DEVICE_TYPE_DESKTOP);
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The creator belongs to the process-wide CBoss, so an earlier test may have registered
        // the avatar type already. It must be known before the identity page, which contains an
        // avatar, is built.
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME, &ktvpokerlib::CKtvPokerAvatar::CreateWithInit);
        // The profile has the aliases ann and bob. A later test expects avatar 502 for bob from
        // this data.
        m_spDatabase->m_profile.Update(
            Json(ktvpokertest::IdentityProfile({"ann", "bob"}, "601,602,603", "", "", 3, 0).c_str()),
            "getplayerprofile");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // Type 1 gets a fake view that shares m_spShared with the fixture. Type 13 gets no factory
        // here, so the container creates the real identity view. The factory captures the fixture
        // and must be removed in TearDown.
        CLobbySDIContainer::RegisterChildViewFactory(1, [this] { return std::make_unique<CFakeChildView>(1, m_spShared); });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(TREE));
    }
    // The container is released while the stage, the factories and the database still exist, and
    // those are taken away after it.
    void TearDown() override
    {
        m_spContainer.reset();
        m_upHarness.reset();
        CLobbySDIContainer::ResetChildViewFactories();
        CKtvPokerLibApplicationFactory::Reset();
        libzarn::CDevice::SetDeviceTypeForTesting(0);
    }
    // Uses EXPECT and not ASSERT, because gtest's fatal assertions return without a value and this
    // function returns a reference. After the pump the container is at its main-menu view, type 1.
    CLobbySDIContainer& Container(const char* pszCreation = R"({"pageContainerDefPrefix": "identityPage"})")
    {
        m_definitions = CViewHarnessModule::Definitions(Definitions(pszCreation));
        m_spContainer = std::make_shared<CLobbySDIContainer>();
        EXPECT_TRUE(m_upHarness->Bind(m_spContainer, "sdi", &m_definitions));
        EXPECT_TRUE(m_spContainer->Show(true));
        Pump();
        return *m_spContainer;
    }
    void Pump() { ASSERT_TRUE(m_upHarness->Pump()); }
    // Tests leave the target empty for messages that belong to no object and give an id for a
    // click, as with idvButtonCancel. The pump means the effects can be checked as soon as this
    // returns.
    void Post(const std::string& strTarget, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        m_upHarness->Post(strTarget, nId, payload);
        Pump();
    }
    // Null as long as the container has not created the view, which is what the test without a
    // prefix relies on.
    Child* Identity() { return dynamic_cast<Child*>(m_spContainer->GetCreatedChildView(Child::VIEW_TYPE)); }

    ktvpokertest::CFakeTextureServices m_services;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<CChildViewDatabase> m_spDatabase = std::make_shared<CChildViewDatabase>();
    std::shared_ptr<CFakeChildView::SShared> m_spShared = std::make_shared<CFakeChildView::SShared>();
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    // Declared last, so it would also be destroyed before the harness and the definitions it was
    // bound with.
    std::shared_ptr<CLobbySDIContainer> m_spContainer;
};

// Creates the view directly, without a container, so the result of Create itself can be checked.
TEST_F(IdentityCreateChildViewTest, CreateNeedsTheHostTheDefinitionsAndThePrefix)
{
    m_definitions = CViewHarnessModule::Definitions(Definitions("{}"));
    const std::shared_ptr<libzarn::IDisplayObject> spHost = m_upHarness->Find("sdiPageView");
    // bHost and bDefinitions choose between the real argument and null. In the three cases with a
    // faulty prefix both are present, so the prefix alone decides.
    struct SCase {
        const char* pszWhat;
        const char* pszCreation;
        bool bHost;
        bool bDefinitions;
        bool bCreated;
    } const cases[] = {
        {"complete", R"({"pageContainerDefPrefix": "identityPage"})", true, true, true},
        {"no prefix", "{}", true, true, false},
        {"empty prefix", R"({"pageContainerDefPrefix": ""})", true, true, false},
        {"prefix not a text", R"({"pageContainerDefPrefix": 7})", true, true, false},
        {"no host", R"({"pageContainerDefPrefix": "identityPage"})", false, true, false},
        {"no definitions", R"({"pageContainerDefPrefix": "identityPage"})", true, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Child view;
        view.SetCreationParams(Json(c.pszCreation));
        EXPECT_EQ(view.Create(c.bHost ? spHost : nullptr, c.bDefinitions ? &m_definitions : nullptr), c.bCreated);
        if (c.bCreated) {
            EXPECT_FALSE(view.Create(spHost, &m_definitions)) << "created once";
        }
    }
    // The layout is found under the prefix, but the avatar grid's definitions that Definitions
    // adds are absent, so a valid prefix is not enough.
    CKtvObject noGrid = CViewHarnessModule::Definitions(R"({"identityPageLandscape": {"type": "group", "id": "x"}})");
    Child view;
    view.SetCreationParams(Json(R"({"pageContainerDefPrefix": "identityPage"})"));
    EXPECT_FALSE(view.Create(spHost, &noGrid)) << "the avatar grid does not initialise";
}

TEST_F(IdentityCreateChildViewTest, WithoutThePrefixTheContainerCannotShowTheView)
{
    // The container itself still binds and shows without trouble. The failure appears when the
    // message asks for the view, and it leaves neither a child view nor a tree behind.
    Container("{}");
    Post("", SHOW_IDENTITY_ID);
    EXPECT_NE(m_spContainer->GetCurrentChildViewType(), Child::VIEW_TYPE);
    EXPECT_EQ(Identity(), nullptr);
    EXPECT_EQ(m_upHarness->Find("idv"), nullptr);
}

TEST_F(IdentityCreateChildViewTest, AShownAliasIsReplacedAndThePlayersClosingReturnsToTheLastView)
{
    Container();
    ASSERT_EQ(m_spContainer->GetCurrentChildViewType(), 1);
    // The payload is the alias to replace. It has to be one from the profile for the avatar check
    // below to find 502.
    Post("", SHOW_IDENTITY_ID, CKtvVariant("bob"));
    ASSERT_EQ(m_spContainer->GetCurrentChildViewType(), Child::VIEW_TYPE);
    // The pointer is used again after the closing, as the container keeps the hidden view and
    // shows the same object the next time.
    Child* pView = Identity();
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(pView->GetVisible());
    ASSERT_NE(m_upHarness->Find("idv"), nullptr) << "the tree is built in the page view";
    EXPECT_EQ(m_upHarness->Find("idv")->GetParent(), m_upHarness->Find("sdiPageView").get());
    EXPECT_TRUE(m_upHarness->Find("idv")->GetVisible());
    EXPECT_EQ(pView->GetReplaceAlias(), "bob");
    EXPECT_EQ(pView->GetCurrentAvatarId(), 502) << "bob's avatar";

    // Empties the record so that the hide request found below must come from the click on cancel.
    m_upHarness->ClearPosted();
    Post("idvButtonCancel", libzarn::ZRM_LCLICK_END);
    EXPECT_FALSE(m_upHarness->Posted(Child::GM_KTVPOKER_IDENTITY_CREATE_VIEW_HIDE).empty());
    EXPECT_EQ(m_spContainer->GetCurrentChildViewType(), 1) << "back to the last main-menu view";
    EXPECT_FALSE(pView->GetVisible());

    // Shown for a new identity: nothing to replace; the view hiding on its own asks nothing of the container.
    Post("", SHOW_IDENTITY_ID);
    // Shown without a payload this time, so the "bob" of the earlier showing must be gone.
    EXPECT_EQ(pView->GetReplaceAlias(), "");
    EXPECT_TRUE(pView->GetVisible());
    m_upHarness->ClearPosted();
    Post("", Child::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    EXPECT_TRUE(m_upHarness->Posted(Child::GM_KTVPOKER_IDENTITY_CREATE_VIEW_HIDE).empty());
}

} // namespace
