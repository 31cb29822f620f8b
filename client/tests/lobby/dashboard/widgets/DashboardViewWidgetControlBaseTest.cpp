// The widget control bases on a headless stage: the configuration from the provider's data or a definition
// parameter, the page built inside the tile area, touchability and the click message, the refresh on the own
// provider's data report, and the promotion base's opt-in marker.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlPromotionsBase.h"
#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderPromotionsBase.h"
#include "client/tests/services/dashboard/support/CDashboardTestSupport.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using namespace ktvclienttest::dashboard;
using ktvpokertest::CViewHarnessModule;

namespace {

// Runs the widget control bases on a harness stage and checks what they build, show and post. The
// fixture brings up the dashboard world, then the stage with two tiles, and keeps the page
// definitions. A test makes a provider from a piece of control data, gives it to a control,
// creates the control on a tile and shows it, in that order. After that it hands messages straight
// to OnMessage and reads the return value, the posted messages or the objects on the stage. Pages
// share the id "w", so tests that build several detach the old page first.
constexpr int OPEN_LINK = 209200;

// tile1 is where the controls build by default. tile2 serves as an object outside the page for the
// click test and as a second place to build a page.
constexpr const char* HOST_TREE = R"({"type": "framelayout", "id": "host", "width": 400, "height": 200, "children": [
    {"type": "framelayout", "id": "tile1", "width": 200, "height": 100},
    {"type": "framelayout", "id": "tile2", "width": 200, "height": 100, "x": 200}]})";

// A page is looked up by its prefix plus "Landscape", so prefix "w" leads to "wLandscape" and its
// root "w", and the opt-in marker is the child "wOptInContentContainer". The other two entries are
// parameters for "configurationId": the first leads to page "v", the second has a click message
// but no prefix. OPEN_LINK is written out here and in the test cases as 209200, so these change
// together.
constexpr const char* DEFINITIONS = R"({
    "wLandscape": {"type": "framelayout", "id": "w", "width": 200, "height": 100, "children": [
        {"type": "framelayout", "id": "wOptInContentContainer", "width": 20, "height": 20}]},
    "vLandscape": {"type": "framelayout", "id": "v", "width": 200, "height": 100},
    "widgetFromDefinitions": {"pageContainerDefPrefix": "v", "clickMessageId": 209200,
                              "clickMessageParam": {"linkId": "fromDefs"}},
    "noPrefixHere": {"clickMessageId": 5}})";

// Counts the refreshes of its objects.
class CCountingControl : public CDashboardViewWidgetControlBase {
public:
    // Tests set this back to 0 right before the step they measure, since showing the widget counts
    // too.
    int nUpdates = 0;

protected:
    void UpdateWidgetControlUI() override
    {
        // The base still runs after the count, so this control refreshes like a plain one.
        ++nUpdates;
        CDashboardViewWidgetControlBase::UpdateWidgetControlUI();
    }
};

class CPromotionProvider : public CDashboardWidgetProviderPromotionsBase {
public:
    bool IsPromotionNeedsDynamicActivationByUser() override { return bWaiting; }
    // Starts as waiting, so the first showing finds the opt-in open. Changing it tells nobody; the
    // control notices only when it refreshes.
    bool bWaiting = true;
};

class DashboardViewWidgetControlBaseTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The world comes up before the harness and goes down after it.
        m_upWorld = std::make_unique<CScopedDashboardWorld>();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(HOST_TREE));
        // Kept in the fixture because Create takes its address, which must stay valid while a test
        // runs.
        m_definitions = CViewHarnessModule::Definitions(DEFINITIONS);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the stage goes while the world it was built in still stands.
        m_upHarness.reset();
        m_upWorld.reset();
    }
    // A provider of id 3 whose entry holds the control data.
    template <typename TProvider = CTestProvider>
    std::unique_ptr<TProvider> Provider(const std::string& strControlData)
    {
        auto upProvider = std::make_unique<TProvider>();
        // The control data is pasted in as raw JSON, so a case can also pass something that is no
        // object, such as the plain string "w" with its quotes.
        const CKtvVariant entry = CViewHarnessModule::DefinitionValue(
            R"({"widgetType": 5, "tileArea": 1, "widgetControlData": )" + strControlData + "}");
        // The id 3 is what GetWidgetProviderId returns later and what a data report must carry to
        // count as the own one. EXPECT is used because ASSERT can't stand in a function that
        // returns a value.
        EXPECT_TRUE(upProvider->Initialize(3, &entry)) << strControlData;
        return upProvider;
    }
    bool CreateOn(CDashboardViewWidgetControlBase& control, IKtvPokerDashboardViewServiceWidgetProvider* pProvider,
                  const char* pszTile = "tile1")
    {
        // The provider has to be set before Create, which takes the configuration from it and
        // fails without one. It is passed as a raw pointer, so the test keeps ownership.
        control.SetWidgetProvider(pProvider);
        return control.Create(m_upHarness->Find(pszTile), &m_definitions);
    }
    std::vector<CViewHarnessModule::SPosted> Posted(int nId)
    {
        // Messages are queued, so the stage is pumped before the record is read. The record is
        // then cleared for every id, and the next call returns just what was posted in between.
        EXPECT_TRUE(m_upHarness->Pump());
        auto vecPosted = m_upHarness->Posted(nId);
        m_upHarness->ClearPosted();
        return vecPosted;
    }

    std::unique_ptr<CScopedDashboardWorld> m_upWorld;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
};

// The settings come either from the data itself or from the definition its "configurationId"
// names. Where both give a click message the definition wins: the fourth case has 7 in the data
// and 209200 in the definition, and expects 209200. A missing parameter, a missing or empty
// prefix, or a value of the wrong type makes Create fail.
TEST_F(DashboardViewWidgetControlBaseTest, TheConfigurationComesFromTheDataOrTheDefinitionItNames)
{
    struct SCase {
        const char* pszData;
        bool bCreated;
        const char* pszPrefix;
        int32_t nClickId;
    } const cases[] = {
        {R"({"pageContainerDefPrefix": "w", "clickMessageId": 209200})", true, "w", 209200},
        {R"({"pageContainerDefPrefix": "w"})", true, "w", 0},
        {R"({"configurationId": "widgetFromDefinitions"})", true, "v", 209200},
        {R"({"configurationId": "widgetFromDefinitions", "clickMessageId": 7})", true, "v", 209200},
        {R"({"configurationId": "missingParameter"})", false, "", 0},
        {R"({"configurationId": "noPrefixHere"})", false, "", 0},
        {R"({"configurationId": 12})", false, "", 0},
        {R"({"pageContainerDefPrefix": ""})", false, "", 0},
        {R"({"pageContainerDefPrefix": 4})", false, "", 0},
        {R"({})", false, "", 0},
        {R"("w")", false, "", 0},
    };
    for (const SCase& test : cases) {
        auto upProvider = Provider(test.pszData);
        CDashboardViewWidgetControlBase control;
        EXPECT_EQ(CreateOn(control, upProvider.get()), test.bCreated) << test.pszData;
        // After a failed Create the prefix is empty and the click id 0, even for "noPrefixHere",
        // whose definition does hold the click id 5.
        EXPECT_STREQ(control.GetPagePrefix().c_str(), test.pszPrefix) << test.pszData;
        EXPECT_EQ(control.GetClickMessageId(), test.nClickId) << test.pszData;
        // A second Create is refused whether the first one succeeded or not.
        EXPECT_FALSE(CreateOn(control, upProvider.get())) << "once: " << test.pszData;
        // The provider id is known from SetWidgetProvider on, so it is 3 for the failed cases as
        // well.
        EXPECT_EQ(control.GetWidgetProviderId(), 3);
    }
    CDashboardViewWidgetControlBase control;
    EXPECT_FALSE(control.Create(m_upHarness->Find("tile1"), &m_definitions)) << "without provider";
    EXPECT_EQ(control.GetWidgetProviderId(), 0);
    auto upProvider = Provider(R"({"pageContainerDefPrefix": "w"})");
    control.SetWidgetProvider(upProvider.get());
    EXPECT_FALSE(control.Create(nullptr, &m_definitions)) << "without container";
    EXPECT_FALSE(control.Show(true)) << "not created: no stage";
}

// A click id must be positive to make the root touchable and to be posted: both a missing one and
// -4 leave the tile passive.
TEST_F(DashboardViewWidgetControlBaseTest, AReleaseOnTheRootPostsTheClickMessageWhereConfigured)
{
    struct SCase {
        const char* pszData;
        bool bTouchable;
        bool bPosted;
        bool bThroughStage;
    } const cases[] = {
        {R"({"pageContainerDefPrefix": "w"})", false, false, false},
        {R"({"pageContainerDefPrefix": "w", "clickMessageId": -4})", false, false, false},
        {R"({"pageContainerDefPrefix": "w", "clickMessageId": 209200, "clickMessageParam": {"linkId": "cashier"}})", true,
         true, false},
        {R"({"pageContainerDefPrefix": "w", "clickMessageId": 209200, "clickMessageParam": {"linkId": "cashier"},
             "postClickMessageWithOwner": true})", true, true, true},
    };
    for (const SCase& test : cases) {
        auto upProvider = Provider(test.pszData);
        CDashboardViewWidgetControlBase control;
        ASSERT_TRUE(CreateOn(control, upProvider.get())) << test.pszData;
        EXPECT_EQ(control.OnMessage(nullptr, libzarn::ZRM_LCLICK_END, CKtvVariant()), -1) << "hidden";
        ASSERT_TRUE(control.Show(true));
        // Show returns true just when the visibility changes, so repeating it gives false.
        EXPECT_FALSE(control.Show(true)) << "unchanged";
        const std::shared_ptr<libzarn::IDisplayObject> spRoot = control.GetPageRoot();
        ASSERT_TRUE(spRoot) << test.pszData;
        EXPECT_EQ(spRoot, m_upHarness->Find("w")) << "built below the tile area";
        EXPECT_TRUE(spRoot->GetVisible());
        EXPECT_EQ(spRoot->GetTouchable(), test.bTouchable) << test.pszData;
        // Empties the record, so that the count below covers the two releases alone.
        Posted(OPEN_LINK);
        // The release on the root is consumed with 0 even where no click message is configured;
        // the other object's release is passed on with -1.
        EXPECT_EQ(control.OnMessage(spRoot.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0) << test.pszData;
        EXPECT_EQ(control.OnMessage(m_upHarness->Find("tile2").get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1)
            << "another object's release";
        const auto vecPosted = Posted(OPEN_LINK);
        // Both releases are covered by this count, so a post for tile2 would make it 2.
        ASSERT_EQ(vecPosted.size(), test.bPosted ? 1u : 0u) << test.pszData;
        if (test.bPosted) {
            // With "postClickMessageWithOwner" the message is addressed to the stage's id,
            // otherwise its target is empty.
            EXPECT_EQ(vecPosted[0].strTarget, test.bThroughStage ? std::string(m_upHarness->Stage()->GetID()) : "")
                << test.pszData;
            EXPECT_STREQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(vecPosted[0].payload, "linkId")).c_str(),
                         "cashier");
        }
        ASSERT_TRUE(control.Show(false));
        EXPECT_FALSE(spRoot->GetVisible());
        // Show(true) was called twice, yet the provider heard of one showing: the unchanged call
        // is not reported.
        EXPECT_EQ(upProvider->nShown, 1);
        EXPECT_EQ(upProvider->nHidden, 1);
        // The page is kept in the tile area for the next showing.
        m_upHarness->Stage()->Lock();
        // The next case builds another root with the id "w", and Find must not meet this one. The
        // tree is changed under the stage's lock.
        spRoot->RemoveFromParent(false);
        m_upHarness->Stage()->Unlock();
    }
}

TEST_F(DashboardViewWidgetControlBaseTest, OnlyTheOwnProvidersDataReportRefreshesAVisibleWidget)
{
    auto upProvider = Provider(R"({"pageContainerDefPrefix": "w"})");
    CCountingControl control;
    ASSERT_TRUE(CreateOn(control, upProvider.get()));
    struct SCase {
        const char* pszWhat;
        bool bVisible;
        CKtvVariant payload;
        int nUpdates;
    };
    CKtvVariant own, other, text;
    // A report matches by the number 3, the id Provider gives out. The text "3" is no match.
    own.AddToMap("id", 3);
    other.AddToMap("id", 4);
    text.AddToMap("id", "3");
    const SCase cases[] = {
        {"own id while hidden", false, own, 0}, {"another id", true, other, 0},
        {"an id as text", true, text, 0},       {"own id", true, own, 1},
    };
    for (const SCase& test : cases) {
        // Showing refreshes by itself, so the counter is cleared after it and not before.
        control.Show(test.bVisible);
        control.nUpdates = 0;
        EXPECT_EQ(control.OnMessage(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED, test.payload), -1)
            << "every control sees it: " << test.pszWhat;
        EXPECT_EQ(control.nUpdates, test.nUpdates) << test.pszWhat;
    }
    // The last case left the widget visible, and Show(true) would then change nothing and refresh
    // nothing.
    control.Show(false);
    control.nUpdates = 0;
    control.Show(true);
    EXPECT_EQ(control.nUpdates, 1) << "the next showing refreshes anyway";
}

TEST_F(DashboardViewWidgetControlBaseTest, ThePromotionWidgetShowsItsOptInMarkerWhileTheOptInIsAwaited)
{
    auto upProvider = Provider<CPromotionProvider>(R"({"pageContainerDefPrefix": "w"})");
    ASSERT_TRUE(upProvider->StartProvider());
    CDashboardWidgetControlPromotionsBase control;
    ASSERT_TRUE(CreateOn(control, upProvider.get()));
    ASSERT_TRUE(control.Show(true));
    const std::shared_ptr<libzarn::IDisplayObject> spMarker = m_upHarness->Find("wOptInContentContainer");
    ASSERT_TRUE(spMarker);
    EXPECT_TRUE(spMarker->GetVisible());
    // The marker stays as it is until the report with the provider's id makes the control ask
    // again.
    upProvider->bWaiting = false;
    CKtvVariant own;
    own.AddToMap("id", 3);
    control.OnMessage(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED, own);
    EXPECT_FALSE(spMarker->GetVisible()) << "opted in: hidden after the data report";

    // A provider without the promotions interface never shows the marker.
    m_upHarness->Stage()->Lock();
    // Both pages have a marker of the same id, so the first page leaves the stage before the
    // second is built and searched.
    control.GetPageRoot()->RemoveFromParent(false);
    m_upHarness->Stage()->Unlock();
    auto upPlain = Provider(R"({"pageContainerDefPrefix": "w"})");
    CDashboardWidgetControlPromotionsBase plainControl;
    ASSERT_TRUE(CreateOn(plainControl, upPlain.get(), "tile2"));
    ASSERT_TRUE(plainControl.Show(true));
    const std::shared_ptr<libzarn::IDisplayObject> spPlainMarker = m_upHarness->Find("wOptInContentContainer");
    ASSERT_TRUE(spPlainMarker);
    EXPECT_FALSE(spPlainMarker->GetVisible());
}

} // namespace
