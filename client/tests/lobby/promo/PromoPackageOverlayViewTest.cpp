// The promotion package overlay on a headless stage over a fake package service and promotions helper, a fixed
// clock and a juggler the test advances: the timeline's marks, bars and today marker, item statuses, selection
// with its tween, the details panel and its button, and when the asset group is loaded and unloaded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/lobby/promo/CTalvekLobbyPromoPackageOverlayView.h"
#include "client/tests/lobby/promo/support/CPromoPackageFakes.h"
#include "client/tests/lobby/promo/support/CPromoPackageTestDefinitions.h"
#include "framework/animation/CJuggler.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using ktvclienttest::promo::CFakePackageService;
using ktvclienttest::promo::CFakePromotionItem;
using ktvclienttest::promo::CFakePromotionsHelper;
using ktvclienttest::promo::CScopedPackageServices;
using ktvpokerlib::CDateTimeUtil;
using ktvpokertest::CViewHarnessModule;
using Overlay = CTalvekLobbyPromoPackageOverlayView;

namespace {

// Seconds, the unit of the periods and of the fixed clock. The juggler counts milliseconds
// instead, so a delay configured as 5 takes AdvanceTime calls adding up to 5000.
constexpr uint64_t DAY = 86400;
// Exactly midnight UTC (20815 whole days), so D0 + n * DAY is also a midnight and D0 + 3600 still
// falls on the same calendar day. The mark tests depend on both.
constexpr uint64_t D0 = 1798416000; // 2026-12-28 00:00 UTC

// The overlay with a juggler of the test's own and a jurisdiction answer the test sets.
class CTestOverlay : public Overlay {
public:
    // Stands still until a test calls AdvanceTime, so tweens and delayed asset work happen at
    // exact, repeatable moments.
    libzarn::CJuggler juggler;
    // Has to be set before Show(true): the overlay takes the answer when it is shown and compares
    // it with that of the previous showing to decide whether a loaded group can stay.
    bool bMonetary = true;

protected:
    // The overridden method is const but hands out a mutable juggler, hence the cast. The views
    // here are created non-const, so changing the juggler through the pointer is well defined.
    libzarn::IJuggler* GetDelayJuggler() const override { return const_cast<libzarn::CJuggler*>(&juggler); }
    bool IsJurisdictionMonetary() const override { return bMonetary; }
};

// Definitions parses an object, so the text is wrapped under "v" and taken out again. That lets a
// caller pass any JSON value, such as the array of texture records further down.
CKtvVariant DefinitionJson(const std::string& strJson)
{
    CKtvObject object = CViewHarnessModule::Definitions(R"({"v": )" + strJson + "}");
    CKtvVariant value;
    object.GetParameter("v", value);
    return value;
}

class PromoPackageOverlayViewTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The clock is fixed before any view exists, at day 5 plus one hour: inside the default
    // package and its first item. If an assertion fails here, gtest skips the test body but still
    // runs TearDown, which therefore can't assume that a view was made.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CDateTimeUtil::SetFixedTime(static_cast<int64_t>(D0 + 5 * DAY + 3600));
        m_upServices = std::make_unique<CScopedPackageServices>(&m_package, &m_helper);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        // The types go in before the host tree is built from its definition.
        ktvclienttest::promo::RegisterPackageTypes();
        ASSERT_TRUE(m_upHarness->Build(ktvclienttest::promo::HOST_TREE));
        // Tests look up PromoItem2 while the default package has two items, so the definitions
        // have to hold more item sets than that package fills.
        m_definitions = CViewHarnessModule::Definitions(ktvclienttest::promo::OverlayDefinitions(3));
        // Two months are enough: the default package runs from Dec 28 to Jan 27, 30 days later.
        m_localizer.Labels({{"common.text.monthAbbrev.month1", "Jan"}, {"common.text.monthAbbrev.month12", "Dec"}});
        // The default split is thirds: item 0 covers days 0 to 10 of 30 and item 1 days 20 to 30,
        // with a gap between them. The fraction checks are computed from these numbers.
        Package(D0, D0 + 30 * DAY, {{D0, D0 + 10 * DAY}, {D0 + 20 * DAY, D0 + 30 * DAY}});
    }
    // Teardown runs in the reverse order of use: the view is hidden and released while its stage
    // and services still exist, then the harness goes, then the services. The clock is reset last
    // so that the fixed time doesn't leak into other tests.
    void TearDown() override
    {
        if (m_spView)
            m_spView->Show(false);
        m_spView.reset();
        m_upHarness.reset();
        m_upServices.reset();
        CDateTimeUtil::Reset();
    }
    // The package with the items' periods; each item gets a title and "promotionId" "p<i>".
    void Package(uint64_t nStart, uint64_t nEnd, const std::vector<std::pair<uint64_t, uint64_t>>& vecPeriods,
                 const std::string& strExtra = "", const std::string& strItemExtra = "")
    {
        m_package.nStart = nStart;
        m_package.nEnd = nEnd;
        // Several tests pass a second "assets" key in strExtra and expect its group name and delay
        // to take effect, so they count on the later duplicate winning in the parser.
        m_package.params = DefinitionJson(R"({"pkg": {"assets": {"groupName": "groupA", "textures": {"all": []}})" + strExtra + "}}");
        // The fake lives as long as the fixture, and table-driven tests call this once per case;
        // without the clear, items would pile up.
        m_package.vecItems.clear();
        for (size_t n = 0; n < vecPeriods.size(); ++n) {
            CFakePackageService::SItem item;
            item.nStart = vecPeriods[n].first;
            item.nEnd = vecPeriods[n].second;
            // The item index ends up in both the id and the title, so a test can tell which item
            // was used: "p0" in a posted payload, "Item 0" in the details. The decoration colour
            // 4278190335 is 0xFF0000FF, opaque blue in ARGB.
            item.params = DefinitionJson(R"({"promotionId": "p)" + std::to_string(n) + R"(", "pkg": {"textTextFieldTitle": "Item )" +
                               std::to_string(n) + R"(", "colorDecoration": 4278190335)" + strItemExtra + "}}");
            m_package.vecItems.push_back(std::move(item));
        }
    }
    // Returns a bound but still hidden overlay, so the caller decides when to call Show. The
    // reference is valid only until the next Make, which destroys the view.
    CTestOverlay& Make()
    {
        // A new overlay builds its own tree: the one of the view before goes.
        if (m_spView)
            m_spView->Show(false);
        m_spView.reset();
        m_upHarness->Stage()->Lock();
        // Find returns one object at a time, so the loop runs until no "ov" is left. A leftover
        // tree would be found first, and the checks would then read the previous view's objects.
        // The stage stays locked while its tree changes.
        while (auto spOld = m_upHarness->Find("ov"))
            spOld->RemoveFromParent(false);
        m_upHarness->Stage()->Unlock();
        m_spView = std::make_shared<CTestOverlay>();
        // The parameters come before the binding because creation needs the prefix. "ov" is the
        // prefix Find puts before each suffix, and "pkg" is the key Package writes under. Child
        // "1" of an item, the banner header, is where the tests read the status text and colour.
        m_spView->SetCreationParams(DefinitionJson(R"({"pageContainerDefPrefix": "ov", "servicePropsKey": "pkg",
            "glowFilterDataSelectedItem": {"filter": "glow", "filter_data": {}},
            "itemChildrenPatterns": {"landscape": {"imageBanner": "0", "textBannerHeader": "1",
                "textBannerTitle": "2", "textBannerDescription": "3", "imageDecorativeLines": ["4"]}}})"));
        // EXPECT rather than ASSERT, since gtest's fatal assertions work only in functions
        // returning void. A failed binding is recorded and the test goes on.
        EXPECT_TRUE(m_upHarness->Bind(m_spView, "host", &m_definitions));
        return *m_spView;
    }
    std::shared_ptr<libzarn::IDisplayObject> Find(const std::string& strSuffix) { return m_upHarness->Find("ov" + strSuffix); }
    // A missing object is reported as a failure besides returning false, so
    // EXPECT_FALSE(Visible(...)) can't pass just because a name is misspelled or the object was
    // not built.
    bool Visible(const std::string& strSuffix)
    {
        auto spObject = Find(strSuffix);
        EXPECT_TRUE(spObject) << strSuffix;
        return spObject && spObject->GetVisible();
    }
    // The suffix must name an existing object. One that is not a text field gives "?", which makes
    // the comparison fail with a readable message.
    std::string Text(const std::string& strSuffix)
    {
        auto* pField = static_cast<libzarn::ITextField*>(Find(strSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? pField->GetText().c_str() : "?";
    }
    // Hands the click straight to the overlay's handler, without hit testing on the stage. Hidden
    // objects can therefore be clicked too, which the details button test uses to show that the
    // handler itself refuses.
    void Click(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
    {
        ASSERT_TRUE(spObject);
        m_spView->OnMessage(spObject.get(), Overlay::ZRM_LCLICK_END, CKtvVariant());
    }
    // Pumps first so that queued messages are delivered before they are read. The pump also lets
    // the overlay act on its own delayed message, so state checked after this call may differ from
    // state checked before it.
    std::vector<CViewHarnessModule::SPosted> Posted(int nId)
    {
        EXPECT_TRUE(m_upHarness->Pump());
        return m_upHarness->Posted(nId);
    }

    // The fakes are declared before the services that point at them, and so outlive them when the
    // fixture's members are destroyed in reverse order.
    CFakePackageService m_package;
    CFakePromotionsHelper m_helper;
    std::unique_ptr<CScopedPackageServices> m_upServices;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CTestOverlay> m_spView;
};

TEST_F(PromoPackageOverlayViewTest, CreateNeedsTheHostThePrefixAndThePackageService)
{
    struct SCase {
        const char* pszWhat;
        const char* pszParams;
        bool bExpected;
    } const cases[] = {
        {"prefix", R"({"pageContainerDefPrefix": "ov", "servicePropsKey": "pkg"})", true},
        {"empty prefix", R"({"pageContainerDefPrefix": "", "servicePropsKey": "pkg"})", false},
        {"no prefix", R"({"servicePropsKey": "pkg"})", false},
    };
    for (const SCase& test : cases) {
        Overlay view;
        view.SetCreationParams(DefinitionJson(test.pszParams));
        EXPECT_EQ(view.Create(m_upHarness->Find("host"), &m_definitions), test.bExpected) << test.pszWhat;
        // Expected to fail in each case: after a success because the view is already created, and
        // after a refusal because the parameters are still unusable.
        EXPECT_FALSE(view.Create(m_upHarness->Find("host"), &m_definitions)) << "created once: " << test.pszWhat;
    }
    // Reuses the parameters of the first case, which succeeded above, so the missing package
    // service is the only thing left that can make Create fail.
    m_upServices = std::make_unique<CScopedPackageServices>(nullptr, &m_helper);
    Overlay view;
    view.SetCreationParams(DefinitionJson(cases[0].pszParams));
    EXPECT_FALSE(view.Create(m_upHarness->Find("host"), &m_definitions)) << "without a package service";
}

TEST_F(PromoPackageOverlayViewTest, ThePackageContainerCreatesTheOverlayAsChildSixteen)
{
    // Resetting first keeps the result independent of what an earlier test may have left in this
    // static table.
    CLobbySDIContainer::ResetChildViewFactories();
    ASSERT_TRUE(CLobbySDIContainer::HasChildViewFactory(CLobbySDIContainer::SDI_CHILD_VIEW_PROMO_PACKAGE));
}

TEST_F(PromoPackageOverlayViewTest, ShowingNeedsThePackageParameterAndValidAssets)
{
    struct SCase {
        const char* pszWhat;
        const char* pszPackage;
        bool bShown;
    } const cases[] = {
        {"assets of the package", R"({"pkg": {"assets": {"groupName": "g", "textures": {}}}})", true},
        {"assets without a group", R"({"pkg": {"assets": {"groupName": "", "textures": {}}}})", false},
        {"assets without textures", R"({"pkg": {"assets": {"groupName": "g"}}})", false},
        {"no parameter under the key", R"({"other": {}})", false},
    };
    for (const SCase& test : cases) {
        m_package.params = DefinitionJson(test.pszPackage);
        CTestOverlay& view = Make();
        // Whatever binding the view posted is delivered and dropped here, so the counts below
        // belong to Show alone.
        ASSERT_TRUE(m_upHarness->Pump());
        m_upHarness->ClearPosted();
        EXPECT_EQ(view.Show(true), test.bShown) << test.pszWhat;
        EXPECT_EQ(view.GetVisible(), test.bShown) << test.pszWhat;
        // When the overlay is shown, exactly one message must arrive; two would fail as well as
        // none.
        EXPECT_EQ(Posted(Overlay::GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_VIEW_SHOWN).size() == 1, test.bShown) << test.pszWhat;
        if (test.bShown) {
            EXPECT_TRUE(Visible("")) << test.pszWhat;
            EXPECT_TRUE(view.Show(false));
            EXPECT_EQ(Posted(Overlay::GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_VIEW_HIDDEN).size(), 1u) << test.pszWhat;
            EXPECT_FALSE(Visible("")) << test.pszWhat;
        }
        // The view goes before the harness that holds its stage. The next case then starts from a
        // newly built host tree.
        m_spView.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->Build(ktvclienttest::promo::HOST_TREE));
    }
}

TEST_F(PromoPackageOverlayViewTest, TimelineMarksShowEveryDateUnlessTheyOverlap)
{
    // What one item shows on the timeline: a marker and a date for each end. Marker and date are
    // separate because a crowded end can keep its marker and lose only its date.
    struct SMark {
        bool bStartMarker, bStartDate, bEndMarker, bEndDate;
    };
    // Days are compared by calendar date, not by instant: starts at D0 and D0 + 3600 count as the
    // same day, and only item 0 keeps its mark. With an end on day 10 and a start on day 11, both
    // markers stay but the end's date gives way to the start's.
    struct SCase {
        const char* pszWhat;
        std::vector<std::pair<uint64_t, uint64_t>> periods;
        std::vector<SMark> expected;
    } const cases[] = {
        {"distinct distant days", {{D0, D0 + 10 * DAY}, {D0 + 20 * DAY, D0 + 30 * DAY}},
         {{true, true, true, true}, {true, true, true, true}}},
        {"the same start day: only the lower item's start", {{D0, D0 + 10 * DAY}, {D0 + 3600, D0 + 20 * DAY}},
         {{true, true, true, true}, {false, false, true, true}}},
        {"an end one day before the next start hides the end's date",
         {{D0, D0 + 10 * DAY}, {D0 + 11 * DAY, D0 + 30 * DAY}},
         {{true, true, true, false}, {true, true, true, true}}},
    };
    for (const SCase& test : cases) {
        Package(D0, D0 + 30 * DAY, test.periods);
        CTestOverlay& view = Make();
        ASSERT_TRUE(view.Show(true)) << test.pszWhat;
        for (size_t n = 0; n < test.expected.size(); ++n) {
            const std::string i = std::to_string(n);
            const SMark& mark = test.expected[n];
            EXPECT_EQ(Visible("IndicatorPromoStart" + i), mark.bStartMarker) << test.pszWhat << " item " << n;
            // A date is checked only under a visible marker; with the marker hidden, the state of
            // the text is left open.
            if (mark.bStartMarker) {
                EXPECT_EQ(Visible("TextIndicatorPromoStart" + i), mark.bStartDate) << test.pszWhat << " item " << n;
            }
            EXPECT_EQ(Visible("IndicatorPromoEnd" + i), mark.bEndMarker) << test.pszWhat << " item " << n;
            if (mark.bEndMarker) {
                EXPECT_EQ(Visible("TextIndicatorPromoEnd" + i), mark.bEndDate) << test.pszWhat << " item " << n;
            }
        }
        EXPECT_FALSE(Visible("PromoItem2")) << "a set beyond the package's items: " << test.pszWhat;
        EXPECT_FALSE(Visible("PromoItemTimeline2")) << test.pszWhat;
        view.Show(false);
    }
    // Read after the last case, whose first item starts at D0. The month comes from the label set
    // up for month 12.
    EXPECT_EQ(Text("TextIndicatorPromoStart0"), "Dec 28");
}

TEST_F(PromoPackageOverlayViewTest, BarsAndMarkersSitAtTheirFractionsOfThePackage)
{
    CTestOverlay& view = Make();
    ASSERT_TRUE(view.Show(true));
    // Worked from the 30-day package: item 0 ends at 10/30, item 1 starts at 20/30 and ends at
    // 30/30, and the clock at day 5 plus one hour gives (5 + 1/24) / 30, about 0.168.
    struct SCase {
        const char* pszSuffix;
        float fLeft; // share of the parent's width, as a "%" margin of a definition holds it
        float fWidth; // below 0: not checked
    } const cases[] = {
        {"PromoItemTimeline0", 0.0f, 1.0f / 3.0f},
        {"PromoItemTimeline1", 2.0f / 3.0f, 1.0f / 3.0f},
        {"IndicatorPromoEnd0", 1.0f / 3.0f, -1.0f},
        {"IndicatorPromoEnd1", 1.0f, -1.0f},
        {"IndicatorToday", (5.0f + 1.0f / 24.0f) / 30.0f, -1.0f},
    };
    for (const SCase& test : cases) {
        libzarn::CLayoutParams* pParams = Find(test.pszSuffix)->GetLayoutParams();
        ASSERT_TRUE(pParams) << test.pszSuffix;
        // The mode is checked along with the value, because 0.333 means a third of the parent only
        // when the margin is a percentage.
        EXPECT_EQ(pParams->m_nMarginModeLeft, libzarn::CLayoutParams::MARGIN_PERCENT_OF_PARENT) << test.pszSuffix;
        // The tolerance of 0.0001 is about 259 seconds of a 30-day package, fine enough to notice
        // if the extra hour of the today marker were dropped.
        EXPECT_NEAR(pParams->m_fMarginValueLeft, test.fLeft, 0.0001f) << test.pszSuffix;
        if (test.fWidth >= 0.0f) {
            EXPECT_EQ(pParams->m_nWidth, libzarn::CLayoutParams::FRACTION_OF_PARENT) << test.pszSuffix;
            EXPECT_NEAR(pParams->m_fWidthFraction, test.fWidth, 0.0001f) << test.pszSuffix;
        }
    }
    EXPECT_TRUE(Visible("IndicatorToday"));
    EXPECT_EQ(Find("PromoItemTimeline0")->GetColor().m_uARGB, 0xFF0000FFu) << "the item's decoration colour";
}

TEST_F(PromoPackageOverlayViewTest, TodayAndStatusesFollowTheClock)
{
    // Item 0 runs from day 0 to day 10, the package to day 30. Day 15 separates the two rules: the
    // item is finished, yet the today marker still shows because the package is running.
    struct SCase {
        const char* pszWhat;
        int64_t nNow;
        bool bToday;
        uint32_t uColor0;
    } const cases[] = {
        {"before the package: coming in its default colour", static_cast<int64_t>(D0 - 5 * DAY), false, 0xFFCCCCCC},
        {"inside the first item: live", static_cast<int64_t>(D0 + DAY), true, 0xFFFFFFFF},
        {"after the first item: finished", static_cast<int64_t>(D0 + 15 * DAY), true, 0xFF777777},
        {"after the package", static_cast<int64_t>(D0 + 31 * DAY), false, 0xFF777777},
    };
    CTestOverlay& view = Make();
    ASSERT_TRUE(view.Show(true));
    for (const SCase& test : cases) {
        CDateTimeUtil::SetFixedTime(test.nNow);
        // One showing serves all the cases: this call alone has to pick up the new time, with no
        // hide and show in between.
        view.UpdateUIDynamicElements();
        EXPECT_EQ(Visible("IndicatorToday"), test.bToday) << test.pszWhat;
        auto spStatus = libzarn::CDisplayObject::GetChildByIndexPattern(Find("PromoItem0").get(), "1");
        ASSERT_TRUE(spStatus);
        EXPECT_EQ(spStatus->GetColor().m_uARGB, test.uColor0) << test.pszWhat;
    }
}

TEST_F(PromoPackageOverlayViewTest, ConfiguredStatusTextsAndColoursReplaceTheDefaultsUntilHidden)
{
    // The item starts on day 10 and the clock stands at day 5, so its status is "coming". The
    // configured 4294901760 is 0xFFFF0000, opaque red.
    Package(D0, D0 + 30 * DAY, {{D0 + 10 * DAY, D0 + 20 * DAY}},
            R"(, "textItemStatusComing": "Soon", "colorItemStatusComing": 4294901760)");
    CTestOverlay& view = Make();
    ASSERT_TRUE(view.Show(true));
    // Kept across the hide and the second showing, so the last check reads the very same text
    // object and not a rebuilt one.
    auto spStatus = libzarn::CDisplayObject::GetChildByIndexPattern(Find("PromoItem0").get(), "1");
    auto* pField = static_cast<libzarn::ITextField*>(spStatus->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    EXPECT_EQ(std::string(pField->GetText().c_str()), "Soon");
    EXPECT_EQ(spStatus->GetColor().m_uARGB, 0xFFFF0000u);
    view.Show(false);
    // The second showing gets parameters without a status colour. With the old ones it would
    // simply read red again, and the restored default would not be visible.
    m_package.params = DefinitionJson(R"({"pkg": {"assets": {"groupName": "groupA", "textures": {}}}})");
    ASSERT_TRUE(view.Show(true));
    EXPECT_EQ(spStatus->GetColor().m_uARGB, 0xFFCCCCCCu) << "the hide restored the default colours";
}

TEST_F(PromoPackageOverlayViewTest, AZeroOrInvertedPeriodHidesTheTimelineWithoutDividing)
{
    // The first two packages have no positive length, so no fraction can be computed. The third is
    // valid but one day long, with items reaching from 5 days before it to 5 days after it and
    // from 0 to UINT64_MAX; their positions have to be clamped.
    struct SCase {
        const char* pszWhat;
        uint64_t nStart, nEnd;
        std::vector<std::pair<uint64_t, uint64_t>> periods;
    } const cases[] = {
        {"one instant", D0, D0, {{D0, D0}, {D0, D0}}},
        {"inverted", D0 + DAY, D0, {{D0 + DAY, D0}}},
        {"items outside and inverted", D0, D0 + DAY, {{D0 + 5 * DAY, D0 - 5 * DAY}, {0, UINT64_MAX}}},
    };
    for (const SCase& test : cases) {
        Package(test.nStart, test.nEnd, test.periods);
        CTestOverlay& view = Make();
        ASSERT_TRUE(view.Show(true)) << test.pszWhat;
        // Only a package whose end is after its start has a timeline. Since the periods are
        // unsigned, subtracting an inverted pair would wrap to a huge length instead of going
        // negative.
        const bool bValid = test.nEnd > test.nStart;
        EXPECT_EQ(Visible("PromoItemTimeline0"), bValid) << test.pszWhat;
        // Hidden in the valid case too: the clock is at day 5 and that package ends on day 1.
        EXPECT_FALSE(Visible("IndicatorToday")) << test.pszWhat;
        // The layout values are checked even where the objects are hidden, so no margin or width
        // may be left outside 0 to 1.
        for (const char* pszSuffix : {"PromoItemTimeline0", "PromoItemTimeline1", "IndicatorPromoStart0", "IndicatorPromoEnd0"}) {
            libzarn::CLayoutParams* pParams = Find(pszSuffix)->GetLayoutParams();
            EXPECT_GE(pParams->m_fMarginValueLeft, 0.0f) << test.pszWhat << " " << pszSuffix;
            EXPECT_LE(pParams->m_fMarginValueLeft, 1.0f) << test.pszWhat << " " << pszSuffix;
            EXPECT_GE(pParams->m_fWidthFraction, 0.0f) << test.pszWhat << " " << pszSuffix;
            EXPECT_LE(pParams->m_fWidthFraction, 1.0f) << test.pszWhat << " " << pszSuffix;
        }
        EXPECT_TRUE(Visible("PromoItem0")) << "the items stay: " << test.pszWhat;
        view.Show(false);
    }
}

TEST_F(PromoPackageOverlayViewTest, TheScaleHasOneUnitPerConfiguredDaysWithinItsBounds)
{
    // The count is rounded to the nearest unit: 30 days in units of 7 is 4.29 and gives 4, while
    // 15.5 days in units of 1 gives 16. Empty and negative spans give 0, and 400 is the upper
    // bound. A unit of 0 days must not divide by zero, and one of INT64_MAX days must not overflow
    // when turned into seconds.
    struct SCase {
        int64_t nSpan;
        int64_t nUnitDays;
        int nUnits;
    } const cases[] = {
        {30 * static_cast<int64_t>(DAY), 7, 4},
        {30 * static_cast<int64_t>(DAY), 1, 30},
        {31 * static_cast<int64_t>(DAY) / 2, 1, 16},
        {0, 1, 0},
        {-5, 1, 0},
        {INT64_MAX, 1, 400},
        {1000 * static_cast<int64_t>(DAY), 0, 400},
        {30 * static_cast<int64_t>(DAY), INT64_MAX, 0},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(Overlay::TimelineUnits(test.nSpan, test.nUnitDays), test.nUnits) << test.nSpan << " / " << test.nUnitDays;
}

TEST_F(PromoPackageOverlayViewTest, ClickingAnItemSelectsItAndClickingItAgainBringsTheTimelinesBack)
{
    CTestOverlay& view = Make();
    ASSERT_TRUE(view.Show(true));
    auto spItem = Find("PromoItem0");
    // Child "0" is the item's banner, the object that gets the glow filter; the scaling applies to
    // the whole item.
    auto spBanner = libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), "0");
    Click(spItem);
    EXPECT_EQ(view.GetSelectedItem(), 0);
    EXPECT_TRUE(Visible("ItemDetailsContainer"));
    EXPECT_FALSE(Visible("ContainerTimelines"));
    EXPECT_FALSE(Visible("TextInfoTip"));
    EXPECT_EQ(Text("ItemDetailsTextPromoName"), "Item 0");
    EXPECT_TRUE(spBanner->GetFilter()) << "the selected banner glows";
    // Partway through the tween the item has grown but not finished. The next 200 ms bring the
    // total to 300, by which time it has reached 1.1.
    view.juggler.AdvanceTime(100);
    EXPECT_GT(spItem->GetScaleX(), 1.0f);
    view.juggler.AdvanceTime(200);
    EXPECT_NEAR(spItem->GetScaleX(), 1.1f, 0.001f);

    // Moving the selection straight from one item to another has to undo the first one completely:
    // the glow goes at once, the scale through a tween that is over after 300 ms.
    Click(Find("PromoItem1"));
    EXPECT_EQ(view.GetSelectedItem(), 1);
    EXPECT_FALSE(spBanner->GetFilter()) << "the old banner lost its glow";
    view.juggler.AdvanceTime(300);
    EXPECT_NEAR(spItem->GetScaleX(), 1.0f, 0.001f);
    // A second click on the selected item clears the selection; -1 stands for no item. The details
    // panel and the timelines are never visible together in these checks.
    Click(Find("PromoItem1"));
    EXPECT_EQ(view.GetSelectedItem(), -1);
    EXPECT_FALSE(Visible("ItemDetailsContainer"));
    EXPECT_TRUE(Visible("ContainerTimelines"));
    EXPECT_TRUE(Visible("TextInfoTip"));
}

TEST_F(PromoPackageOverlayViewTest, NoTweenTimeSelectsWithoutScaling)
{
    // A tween time of 0 turns off the scaling altogether and not just the animation: the scale is
    // still 1 after a full second. The selection and its z-order apply regardless.
    Package(D0, D0 + 30 * DAY, {{D0, D0 + 10 * DAY}}, R"(, "timeTweenItemSelect": 0, "localZOrderSelected": 5)");
    CTestOverlay& view = Make();
    ASSERT_TRUE(view.Show(true));
    Click(Find("PromoItem0"));
    view.juggler.AdvanceTime(1000);
    EXPECT_EQ(view.GetSelectedItem(), 0);
    EXPECT_FLOAT_EQ(Find("PromoItem0")->GetScaleX(), 1.0f);
    EXPECT_EQ(Find("PromoItem0")->GetLocalZOrder(), 5);
}

TEST_F(PromoPackageOverlayViewTest, TheDetailsButtonPostsAViewIdOrOpensAnActivePromotion)
{
    // In the refused cases the promotion is active, yet no button appears: an item with a refused
    // id doesn't fall back to opening its promotion. The id 4294967296 is 2^32, which would become
    // 0 if cut to 32 bits, so the range has to be checked before narrowing.
    struct SCase {
        const char* pszWhat;
        const char* pszItemExtra;
        bool bPromotionActive;
        int nExpectedId; // 0: nothing posted
        bool bButton;
    } const cases[] = {
        {"a view id with its parameter", R"(, "messageIdViewDetails": 210290, "messageParamViewDetails": {"page": 3})",
         true, 210290, true},
        {"the lobby's destroy id is refused", R"(, "messageIdViewDetails": 108196)", true, 0, false},
        {"a table-opening id is refused", R"(, "messageIdViewDetails": 111192)", true, 0, false},
        {"an id beyond int is refused", R"(, "messageIdViewDetails": 4294967296)", true, 0, false},
        {"an active promotion", "", true, Overlay::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_ITEM, true},
        {"an inactive promotion", "", false, 0, false},
    };
    for (const SCase& test : cases) {
        Package(D0, D0 + 30 * DAY, {{D0, D0 + 10 * DAY}}, "", test.pszItemExtra);
        // The key has to equal the "promotionId" that Package gives to item 0; that is how the
        // overlay's item and the helper's promotion meet.
        m_helper.mapItems["p0"] = std::make_shared<CFakePromotionItem>();
        m_helper.mapItems["p0"]->bActive = test.bPromotionActive;
        CTestOverlay& view = Make();
        ASSERT_TRUE(view.Show(true)) << test.pszWhat;
        Click(Find("PromoItem0"));
        EXPECT_EQ(Visible("ItemDetailsButtonView"), test.bButton) << test.pszWhat;
        // What the showing posted reaches the stage first.
        ASSERT_TRUE(m_upHarness->Pump());
        m_upHarness->ClearPosted();
        // Clicked even when the button is hidden, to check that nothing is posted by the handler
        // itself and not merely that the button is out of sight.
        Click(Find("ItemDetailsButtonView"));
        std::vector<int> vecIds;
        for (const CViewHarnessModule::SPosted& posted : Posted(0)) {
            // Leaves out the overlay's own asset message and ids up to 100000, so the comparison
            // sees only what the click caused.
            if (posted.nId != Overlay::GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_DELAYED_ASSETS && posted.nId > 100000)
                vecIds.push_back(posted.nId);
        }
        EXPECT_EQ(vecIds, test.nExpectedId ? std::vector<int>{test.nExpectedId} : std::vector<int>{}) << test.pszWhat;
        const auto vecPosted = m_upHarness->Posted(test.nExpectedId);
        // The emptiness check keeps front() from being called on an empty vector when the
        // expectation above has already failed.
        if (test.nExpectedId == 210290 && !vecPosted.empty()) {
            EXPECT_EQ(vecPosted.front().payload.AsMap().at("page")->AsInt(), 3);
        }
        if (test.nExpectedId == Overlay::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_ITEM && !vecPosted.empty()) {
            EXPECT_EQ(std::string(vecPosted.front().payload.AsMap().at("showProviderItem")->AsString().c_str()), "p0");
        }
        view.Show(false);
    }
}

TEST_F(PromoPackageOverlayViewTest, RefusedDetailsIdsAreTheOnesThatAct)
{
    // The ids are picked one by one, with allowed neighbours in the second list: 111191 and 111198
    // lie just outside 111192 to 111197, and 111269 is allowed although 111268 and 111271 are
    // refused. Widening a range by one would fail here.
    for (int64_t nId : {108196, 108197, 208293, 109000, 109002, 111192, 111195, 111197, 111253, 111268, 111271, 210200, 210256})
        EXPECT_TRUE(Overlay::IsRefusedDetailsMessageId(nId)) << nId;
    for (int64_t nId : {210290, 110255, 111191, 111198, 111266, 111269, 111274, 111276})
        EXPECT_FALSE(Overlay::IsRefusedDetailsMessageId(nId)) << nId;
}

TEST_F(PromoPackageOverlayViewTest, TheCloseButtonPostsTheOverlayEvent)
{
    CTestOverlay& view = Make();
    ASSERT_TRUE(view.Show(true));
    // The showing posts messages of its own; they are delivered and cleared before the click.
    ASSERT_TRUE(m_upHarness->Pump());
    m_upHarness->ClearPosted();
    Click(Find("ButtonClose"));
    EXPECT_EQ(Posted(Overlay::GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_EVENT).size(), 1u);
}

TEST_F(PromoPackageOverlayViewTest, TheAssetGroupStaysAcrossShowingsAndIsUnloadedNowOrAfterItsDelay)
{
    const std::string strDelayed = R"(, "assets": {"groupName": "groupA", "textures": {"all": []}, "delayAssetsUnloading": 5,
                                      "keepAssetsOnLogout": true})";
    Package(D0, D0 + 30 * DAY, {{D0, D0 + 10 * DAY}}, strDelayed);
    CTestOverlay& view = Make();
    ASSERT_TRUE(view.Show(true));
    ASSERT_TRUE(view.Show(false));
    // Despite its name, the pending flag also covers a waiting unload. The group name stays set
    // until the unload has really run.
    EXPECT_TRUE(view.IsAssetsLoadPending()) << "the unload waits for its delay";
    EXPECT_EQ(std::string(view.GetAssetsGroupName().c_str()), "groupA");

    ASSERT_TRUE(view.Show(true));
    EXPECT_FALSE(view.IsAssetsLoadPending()) << "the same group and jurisdiction: kept, the unload cancelled";
    ASSERT_TRUE(view.Show(false));
    // One millisecond short of the configured 5 seconds nothing may be posted; the next step
    // completes 5000. The delay counts from the second hide, because showing the overlay again
    // cancelled the first one.
    view.juggler.AdvanceTime(4999);
    EXPECT_TRUE(Posted(Overlay::GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_DELAYED_ASSETS).empty());
    view.juggler.AdvanceTime(1);
    EXPECT_EQ(Posted(Overlay::GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_DELAYED_ASSETS).size(), 1u) << "posted, not run, by the juggler";
    // The order matters: the juggler only posts the message, and the pump inside Posted above
    // delivers it to the overlay, which then unloads.
    EXPECT_TRUE(view.GetAssetsGroupName().empty()) << "unloaded on the message thread";
}

TEST_F(PromoPackageOverlayViewTest, AnotherGroupOrJurisdictionUnloadsTheOldGroupAndLoadsHalfASecondLater)
{
    struct SCase {
        const char* pszWhat;
        const char* pszSecondGroup;
        bool bSecondMonetary;
        bool bReload;
    } const cases[] = {
        {"same group and jurisdiction", "groupA", true, false},
        {"another group", "groupB", true, true},
        {"the jurisdiction changed", "groupA", false, true},
    };
    for (const SCase& test : cases) {
        // The 60-second delay keeps the first group loaded through the hide, so the second showing
        // has to choose between keeping and replacing it.
        Package(D0, D0 + 30 * DAY, {{D0, D0 + 10 * DAY}},
                R"(, "assets": {"groupName": "groupA", "textures": {"all": []}, "delayAssetsUnloading": 60})");
        CTestOverlay& view = Make();
        ASSERT_TRUE(view.Show(true)) << test.pszWhat;
        ASSERT_TRUE(view.Show(false)) << test.pszWhat;
        Package(D0, D0 + 30 * DAY, {{D0, D0 + 10 * DAY}},
                std::string(R"(, "assets": {"groupName": ")") + test.pszSecondGroup +
                    R"(", "textures": {"all": []}, "delayAssetsUnloading": 60})");
        view.bMonetary = test.bSecondMonetary;
        ASSERT_TRUE(view.Show(true)) << test.pszWhat;
        EXPECT_EQ(view.IsAssetsLoadPending(), test.bReload) << test.pszWhat;
        // The new name is in place as soon as the overlay is shown, before the delayed load has
        // run.
        EXPECT_EQ(std::string(view.GetAssetsGroupName().c_str()), test.pszSecondGroup) << test.pszWhat;
        if (test.bReload) {
            // Loading uses the same delayed message as unloading: the juggler posts it, the pump
            // in Posted delivers it, and only then is nothing pending.
            view.juggler.AdvanceTime(Overlay::RELOAD_DELAY_MS);
            EXPECT_EQ(Posted(Overlay::GM_KTVPOKER_PROMO_PACKAGE_OVERLAY_DELAYED_ASSETS).size(), 1u) << test.pszWhat;
            EXPECT_FALSE(view.IsAssetsLoadPending()) << test.pszWhat;
        }
        view.Show(false);
        // Messages stay recorded across cases, so the count of one in the next case needs an empty
        // record.
        m_upHarness->ClearPosted();
    }
}

TEST_F(PromoPackageOverlayViewTest, LogoutAndDeactivationWhileHidden)
{
    // All three cases begin hidden with an unload 60 seconds away. Deactivation doesn't wait for
    // it, logout with keep drops it and leaves the group loaded, and logout without keep changes
    // nothing.
    struct SCase {
        const char* pszWhat;
        int nMessage;
        bool bKeep;
        bool bPendingAfter;
        bool bGroupAfter;
    } const cases[] = {
        {"deactivated: unloaded at once", 109045, false, false, false},
        {"logout with keep: the unload is cancelled", 108992, true, false, true},
        {"logout without keep: the unload still waits", 108992, false, true, true},
    };
    for (const SCase& test : cases) {
        Package(D0, D0 + 30 * DAY, {{D0, D0 + 10 * DAY}},
                std::string(R"(, "assets": {"groupName": "groupA", "textures": {"all": []}, "delayAssetsUnloading": 60,
                            "keepAssetsOnLogout": )") + (test.bKeep ? "true" : "false") + "}");
        CTestOverlay& view = Make();
        ASSERT_TRUE(view.Show(true)) << test.pszWhat;
        ASSERT_TRUE(view.Show(false)) << test.pszWhat;
        ASSERT_TRUE(view.IsAssetsLoadPending()) << test.pszWhat;
        // The message is sent directly with no sender, and the result is -1 even in the cases
        // where the overlay acts on it.
        EXPECT_EQ(view.OnMessage(nullptr, test.nMessage, CKtvVariant()), -1) << test.pszWhat;
        EXPECT_EQ(view.IsAssetsLoadPending(), test.bPendingAfter) << test.pszWhat;
        EXPECT_EQ(!view.GetAssetsGroupName().empty(), test.bGroupAfter) << test.pszWhat;
    }
}

TEST_F(PromoPackageOverlayViewTest, ConfiguredSizesAreBounded)
{
    // A delay of 1 counts as none and 2 is the smallest one kept; the top is 3600 seconds, and
    // negative values become 0. Keeping assets on logout needs a delay: in the first case it is
    // asked for but reads false because the delay fell to 0.
    struct SCase {
        const char* pszAssets;
        int64_t nDelay;
        bool bKeep;
    } const cases[] = {
        {R"("delayAssetsUnloading": 1, "keepAssetsOnLogout": true)", 0, false},
        {R"("delayAssetsUnloading": 2, "keepAssetsOnLogout": true)", 2, true},
        {R"("delayAssetsUnloading": 9000000000000, "keepAssetsOnLogout": true)", 3600, true},
        {R"("delayAssetsUnloading": -7)", 0, false},
    };
    for (const SCase& test : cases) {
        // Reading the parameters needs neither Create nor a showing, so a bare view is enough.
        Overlay view;
        ASSERT_TRUE(view.ReadAssetsParameters(DefinitionJson(std::string(R"({"groupName": "g", "textures": {}, )") + test.pszAssets + "}")));
        EXPECT_EQ(view.GetUnloadDelaySeconds(), test.nDelay) << test.pszAssets;
        EXPECT_EQ(view.GetKeepAssetsOnLogout(), test.bKeep) << test.pszAssets;
    }
}

TEST_F(PromoPackageOverlayViewTest, TextureRecordsPassTheJurisdictionFiltersAndOnlyBundledOrSecureFiles)
{
    // With both flags set in a non-monetary jurisdiction the record is taken, so "nonMonetaryOnly"
    // outweighs "monetaryOnly". The two lists work in opposite ways: "jurisdictions" takes a
    // record only on a match, while "excludeCountries" drops it only on a match. An atlas address
    // is held to the same rule as the file, so one bad address rejects the whole record.
    struct SCase {
        const char* pszWhat;
        const char* pszRecord;
        bool bMonetary;
        bool bTaken;
    } const cases[] = {
        {"a bundled file", R"({"id": "t1", "file": "app:/a.png"})", true, true},
        {"an https file", R"({"id": "t1", "file": "https://cdn.example/a.png"})", true, true},
        {"an http file", R"({"id": "t1", "file": "http://cdn.example/a.png"})", true, false},
        {"a local path", R"({"id": "t1", "file": "/etc/passwd"})", true, false},
        {"an http atlas", R"({"id": "t1", "file": "app:/a.png", "atlas": "http://x/a.atlas"})", true, false},
        {"no id", R"({"file": "app:/a.png"})", true, false},
        {"non-monetary only, monetary jurisdiction", R"({"id": "t1", "file": "app:/a", "nonMonetaryOnly": true})", true, false},
        {"non-monetary only, other jurisdiction", R"({"id": "t1", "file": "app:/a", "nonMonetaryOnly": true})", false, true},
        {"monetary only, other jurisdiction", R"({"id": "t1", "file": "app:/a", "monetaryOnly": true})", false, false},
        {"both flags", R"({"id": "t1", "file": "app:/a", "monetaryOnly": true, "nonMonetaryOnly": true})", false, true},
        {"listed jurisdictions without the player's", R"({"id": "t1", "file": "app:/a", "jurisdictions": ["DK"]})", true, false},
        {"excluded countries without the player's", R"({"id": "t1", "file": "app:/a", "excludeCountries": ["DK"]})", true, true},
    };
    for (const SCase& test : cases) {
        CTestOverlay view;
        view.bMonetary = test.bMonetary;
        // The jurisdiction answer is taken by a showing: an empty group with one empty texture list.
        view.SetCreationParams(DefinitionJson(R"({"pageContainerDefPrefix": "ov", "servicePropsKey": "pkg"})"));
        ASSERT_TRUE(view.Create(m_upHarness->Find("host"), &m_definitions));
        m_package.params = DefinitionJson(R"({"pkg": {"assets": {"groupName": "g", "textures": {}}}})");
        // The showing also sets the group name "g", which the fill step writes into each record it
        // takes; the check on "group" below depends on it.
        ASSERT_TRUE(view.Show(true));
        std::vector<std::shared_ptr<CKtvVariant>> vecOut;
        view.FillTexturesListForLoad(DefinitionJson(std::string("[") + test.pszRecord + "]"), vecOut);
        EXPECT_EQ(vecOut.size() == 1, test.bTaken) << test.pszWhat;
        if (!vecOut.empty()) {
            EXPECT_EQ(std::string(vecOut.front()->AsMap().at("group")->AsString().c_str()), "g") << test.pszWhat;
        }
        view.Show(false);
    }
}

TEST_F(PromoPackageOverlayViewTest, MarksResolveOnlyOverTheItemsThatHaveSets)
{
    // The fake reports 100000 items while its list holds two and the tree has only a few sets. The
    // overlay has to stop at the sets it has, and the marks of the two real items must still come
    // out right.
    m_package.nItemsCount = 100000;
    CTestOverlay& view = Make();
    ASSERT_TRUE(view.Show(true));
    EXPECT_TRUE(Visible("PromoItem0"));
    EXPECT_TRUE(Visible("IndicatorPromoStart1"));
}

} // namespace
