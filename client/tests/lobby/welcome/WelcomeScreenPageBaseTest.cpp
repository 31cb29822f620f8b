// The welcome page base over definition faces on a headless stage: which creations fail, the ratio-range lists it
// keeps, the progress of a page change over a record, the channels, the bookmark title and the close button.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "client/lobby/welcome/CTalvekWelcomeScreenPageBase.h"
#include "client/tests/lobby/welcome/support/CWelcomeTestDefinitions.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvpokertest::CViewHarnessModule;
using BasePage = CTalvekWelcomeScreenPageBase;

namespace {

constexpr const char* BASE_PAGE_HOST = R"({"type": "framelayout", "id": "host", "width": 320, "height": 240})";

// A test calls Make() with the ratio ranges it needs, starts a page change, feeds it progress
// ratios by hand and reads alpha or position from the objects. No timer is involved, so each step
// depends only on the ratios passed before it.
class WelcomeScreenPageBaseTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(BASE_PAGE_HOST));
    }
    void TearDown() override
    {
        // The page's objects live on the harness's stage, so the page is released first.
        m_upPage.reset();
        m_upHarness.reset();
        // These overrides are static and would carry over into later tests. Type 0 is the desktop,
        // and orientation 0 picks the landscape face.
        libzarn::CDevice::SetDeviceTypeForTesting(0);
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
    }
    // A page over the faces with the ranges given for the full page's configuration; null when Create fails.
    BasePage* Make(const std::string& strRanges = "", const std::string& strParams = kParams)
    {
        // strRanges is text for members of the page's configuration, without braces; the outer
        // braces are added here.
        m_definitions = CViewHarnessModule::Definitions("{" + ktvclienttest::welcome::WithExclude(
                                                                  ktvclienttest::welcome::FaceDefinitions(strRanges), false) + "}");
        m_upPage = std::make_unique<BasePage>();
        // The prefixes have to be known before Create, which uses them to find the configurations
        // and faces and fails without them.
        m_upPage->SetCreationParams(Json(strParams));
        // A page that could not be created is dropped, so the caller sees null and m_upPage never
        // holds a half-built page.
        if (!m_upPage->Create(m_upHarness->Find("host"), &m_definitions))
            m_upPage.reset();
        return m_upPage.get();
    }
    // Parses any JSON value, not just a map, by placing it under the key "v" of an object and
    // reading it back.
    static CKtvVariant Json(const std::string& strJson)
    {
        CKtvObject object = CViewHarnessModule::Definitions(R"({"v": )" + strJson + "}");
        CKtvVariant value;
        object.GetParameter("v", value);
        return value;
    }
    // The root belongs to the face of the current orientation, so it is asked for anew on each
    // use.
    libzarn::IDisplayObject* Root() { return m_upPage->GetPageContainerDisplayObjectPtr().get(); }
    // In the faces used here 0 is the main background, 1 the fake background and 3 the close
    // button.
    libzarn::IDisplayObject* Part(int nIndex) { return Root()->GetChildAt(nIndex).get(); }
    // One landscape list with a single record for the bookmark-touch page that becomes visible.
    static std::string Visible(const std::string& strRecord)
    {
        // Only the landscape list is filled, since the tests that use it run with the desktop
        // type. The result is a bare member for Make(), not a JSON document.
        return R"("ratioRangesAnimationPageChangeByBookmarkTouchPageBecomesVisible": {"landscape": [)" + strRecord + "]}";
    }

    // Default arguments are looked up in the complete class, so Make() can use this although it is
    // declared further down.
    static inline const std::string kParams =
        R"({"prefixPageBaseDefId": "pb", "prefixPageBookmarkDefId": "bm", "pageTitleLangId": "page.title"})";
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<BasePage> m_upPage;
};

TEST_F(WelcomeScreenPageBaseTest, CreateFailsOnEveryMissingPrefixConfigurationOrFace)
{
    struct SCase {
        const char* pszWhat;
        const char* pszParams;
        bool bExpected;
    } const cases[] = {
        {"complete (no portrait needed on the desktop)", R"({"prefixPageBaseDefId": "pb", "prefixPageBookmarkDefId": "bm"})", true},
        {"no parameters", R"({})", false},
        {"no base prefix", R"({"prefixPageBookmarkDefId": "bm"})", false},
        {"empty base prefix", R"({"prefixPageBaseDefId": "", "prefixPageBookmarkDefId": "bm"})", false},
        {"no bookmark prefix", R"({"prefixPageBaseDefId": "pb"})", false},
        {"a prefix of the wrong kind", R"({"prefixPageBaseDefId": 7, "prefixPageBookmarkDefId": "bm"})", false},
        {"bookmark configuration missing", R"({"prefixPageBaseDefId": "pb", "prefixPageBookmarkDefId": "none"})", false},
        {"page configuration without its face", R"({"prefixPageBaseDefId": "nf", "prefixPageBookmarkDefId": "bm"})", false},
        {"bookmark configuration without its face", R"({"prefixPageBaseDefId": "pb", "prefixPageBookmarkDefId": "nf"})", false},
        {"patterns without a landscape map", R"({"prefixPageBaseDefId": "pb", "prefixPageBookmarkDefId": "bm",
            "prefixPageDefId": "bad"})", false},
        {"a configuration without children patterns",
         R"({"prefixPageBaseDefId": "pb", "prefixPageBookmarkDefId": "bm", "prefixPageDefId": "pbLandscape"})", true},
        {"content configuration found: its patterns are read",
         R"({"prefixPageBaseDefId": "pb", "prefixPageBookmarkDefId": "bm", "prefixPageDefId": "ds"})", true},
    };
    // The prefixes of the page base and the bookmark are required, each with a configuration and a
    // face. The content prefix may be left out, but patterns found through it must have a
    // landscape map.
    for (const SCase& test : cases)
        EXPECT_EQ(Make("", test.pszParams) != nullptr, test.bExpected) << test.pszWhat;

    // A page of its own with complete parameters, and m_definitions still filled by the last
    // Make(), so that in each call exactly one argument is missing.
    BasePage page;
    page.SetCreationParams(Json(kParams));
    EXPECT_FALSE(page.Create(nullptr, &m_definitions)) << "no container";
    EXPECT_FALSE(page.Create(m_upHarness->Find("host"), nullptr)) << "no definitions";
}

TEST_F(WelcomeScreenPageBaseTest, OffTheDesktopThePortraitFacesAreRequiredAndFollowTheOrientation)
{
    // Type 2 counts as not being a desktop. The usual faces have no portrait patterns, so the
    // creation that succeeds on the desktop fails here.
    libzarn::CDevice::SetDeviceTypeForTesting(2);
    EXPECT_EQ(Make(), nullptr) << "no portrait patterns";

    // Both orientations get patterns and a face, with different ids to tell them apart. The
    // pattern "0" names the first child, the button, as the close button.
    m_definitions = CViewHarnessModule::Definitions(R"({
      "pbConfiguration": {"childrenPatterns": {"landscape": {"buttonClose": "0"}, "portrait": {"buttonClose": "0"}}},
      "pbLandscape": {"type": "framelayout", "id": "wide", "children": [{"type": "button"}]},
      "pbPortrait": {"type": "framelayout", "id": "tall", "children": [{"type": "button"}]},
      "bmConfiguration": {"childrenPatterns": {"landscape": {}, "portrait": {}}},
      "bmLandscape": {"type": "framelayout"}, "bmPortrait": {"type": "framelayout"}})");
    BasePage page;
    page.SetCreationParams(Json(kParams));
    libzarn::CDevice::SetDeviceOrientationForTesting(1);
    ASSERT_TRUE(page.Create(m_upHarness->Find("host"), &m_definitions));
    EXPECT_STREQ(page.GetPageContainerDisplayObjectPtr()->GetID(), "tall");
    // The page is told nothing of the change: the getter looks at the device's orientation on each
    // call and returns the matching face.
    libzarn::CDevice::SetDeviceOrientationForTesting(0);
    EXPECT_STREQ(page.GetPageContainerDisplayObjectPtr()->GetID(), "wide");
}

// A record is kept if its range is exactly two numbers with 0 <= start < end <= 1 and its channel
// is an integer not below 0. Both limits are allowed, so [0, 1] passes, while [0.5, 0.5] has no
// length and is refused.
TEST_F(WelcomeScreenPageBaseTest, RatioRangesOutsideZeroToOneOrWithoutAChannelAreRefused)
{
    struct SCase {
        const char* pszWhat;
        const char* pszRecord;
        bool bKept;
    } const cases[] = {
        {"empty stretch", R"({"channel": 8, "range": [0.5, 0.5]})", false},
        {"starts below 0", R"({"channel": 8, "range": [-0.1, 0.4]})", false},
        {"ends above 1", R"({"channel": 8, "range": [0.3, 1.2]})", false},
        {"reversed", R"({"channel": 8, "range": [0.6, 0.2]})", false},
        {"three values", R"({"channel": 8, "range": [0.1, 0.2, 0.3]})", false},
        {"texts", R"({"channel": 8, "range": ["0", "1"]})", false},
        {"no channel", R"({"range": [0, 1]})", false},
        {"negative channel", R"({"channel": -1, "range": [0, 1]})", false},
        {"channel of the wrong kind", R"({"channel": "8", "range": [0, 1]})", false},
        {"not a map", R"(8)", false},
        {"the whole change", R"({"channel": 8, "range": [0, 1]})", true},
        {"an unknown transition", R"({"channel": 8, "range": [0, 1], "transition": "noSuchEasing"})", true},
    };
    for (const SCase& test : cases) {
        // A refused record does not make Create fail; it is just left out of the list.
        ASSERT_TRUE(Make(Visible(test.pszRecord))) << test.pszWhat;
        // Index 1 holds the landscape list. The reference points into the page and is valid until
        // the next Make().
        const auto& landscape = m_upPage->GetRatioRanges(BasePage::LIST_BOOKMARK_TOUCH_VISIBLE)[1];
        // Also guards the access to the first element below, which exists only for a kept record.
        ASSERT_EQ(!landscape.empty(), test.bKept) << test.pszWhat;
        if (test.bKept) {
            // An unknown transition name still leaves a function that can be called, so progress
            // need not check for an empty one.
            EXPECT_TRUE(landscape[0].fnTransition) << test.pszWhat;
            EXPECT_FLOAT_EQ(landscape[0].fRangeLength, 1.0f) << test.pszWhat;
        }
    }
}

// For the range 0.2 to 0.6 a ratio is mapped to (ratio - 0.2) / 0.4 before easing. 0.4 therefore
// gives 0.5 and the alpha EaseIn(0.5), while 0.1 lies before the range and changes nothing.
TEST_F(WelcomeScreenPageBaseTest, ProgressOverARecordEasesInsideItsStretchAndCompletesAStretchCrossedInOneStep)
{
    ASSERT_TRUE(Make(Visible(R"({"channel": 8, "range": [0.2, 0.6], "transition": "easeIn"})")));
    // Neither 0 nor 1, so an alpha the channel left alone can be told from one it set to the
    // beginning or the end.
    const float fSentinel = 0.3f;
    m_upPage->OnAnimationStartedPageChangeByBookmarkTouch(true, true);
    struct SStep {
        float fRatio;
        float fExpected; // the sentinel: the channel was left alone
    } const steps[] = {
        {0.1f, fSentinel},
        {0.4f, static_cast<float>(libzarn::CTweenTransitions::EaseIn(0.5))},
    };
    for (const SStep& step : steps) {
        Root()->SetAlpha(fSentinel);
        m_upPage->OnAnimationProgressPageChangeByBookmarkTouch(true, true, false, step.fRatio);
        EXPECT_FLOAT_EQ(Root()->GetAlpha(), step.fExpected) << step.fRatio;
    }

    // Starting again forgets the ratio reached above, so the stretch counts as not yet passed.
    m_upPage->OnAnimationStartedPageChangeByBookmarkTouch(true, true);
    m_upPage->OnAnimationProgressPageChangeByBookmarkTouch(true, true, false, 0.1f);
    Root()->SetAlpha(fSentinel);
    // From 0.1 to 0.9 no step falls inside 0.2 to 0.6. The channel must still be brought to its
    // end value, or the object would stay half faded after a slow frame.
    m_upPage->OnAnimationProgressPageChangeByBookmarkTouch(true, true, false, 0.9f);
    EXPECT_EQ(Root()->GetAlpha(), 1.0f) << "a jump over the whole stretch";
    Root()->SetAlpha(fSentinel);
    // The last ratio, 0.9, is already beyond 0.6, so the channel is finished and does not
    // overwrite what others set since.
    m_upPage->OnAnimationProgressPageChangeByBookmarkTouch(true, true, false, 0.95f);
    EXPECT_EQ(Root()->GetAlpha(), fSentinel) << "a stretch already passed";
}

// All cases are read at ratio 0.25 over the whole range. Reversed, that is 1 - 0.25 = 0.75. The
// two backgrounds are scaled by the main background's alpha of 0.8, giving 0.8 * 0.25 = 0.2, so a
// translucent background never becomes more opaque than it was.
TEST_F(WelcomeScreenPageBaseTest, ChannelsSetTheirObjectsAlphaReversedAndScaledByTheSavedBackground)
{
    struct SCase {
        const char* pszWhat;
        const char* pszRecord;
        int nPart; // -1 the page root, -2 the bookmark root
        float fBackground;
        float fExpected;
    } const cases[] = {
        {"page root reversed at a quarter", R"({"channel": 8, "range": [0, 1], "reverseRatio": true})", -1, 1.0f, 0.75f},
        {"bookmark root", R"({"channel": 9, "range": [0, 1]})", -2, 1.0f, 0.25f},
        {"close button", R"({"channel": 4, "range": [0, 1]})", 3, 1.0f, 0.25f},
        {"main background by its saved alpha", R"({"channel": 0, "range": [0, 1]})", 0, 0.8f, 0.2f},
        {"fake background by the main background's alpha", R"({"channel": 10, "range": [0, 1]})", 1, 0.8f, 0.2f},
    };
    for (const SCase& test : cases) {
        ASSERT_TRUE(Make(Visible(test.pszRecord))) << test.pszWhat;
        // Set before the change starts, because the channels scale by the saved alpha and not by
        // the one they change themselves.
        Part(0)->SetAlpha(test.fBackground);
        m_upPage->OnAnimationStartedPageChangeByBookmarkTouch(true, true);
        m_upPage->OnAnimationProgressPageChangeByBookmarkTouch(true, true, false, 0.25f);
        // The negative marks stand for objects that are not children of the page root; the
        // bookmark has a root of its own.
        libzarn::IDisplayObject* pObject = test.nPart == -1   ? Root()
                                           : test.nPart == -2 ? m_upPage->GetPageBookmarkDisplayObjectPtr().get()
                                                              : Part(test.nPart);
        EXPECT_NEAR(pObject->GetAlpha(), test.fExpected, 1e-5) << test.pszWhat;
    }
}

TEST_F(WelcomeScreenPageBaseTest, ATransitionAnsweringNaNGivesZeroAlpha)
{
    // Registered under a name of its own, so the record can pick it like any built-in transition.
    libzarn::CTweenTransitions::Register("welcomeTestNaN", [](double) { return std::numeric_limits<double>::quiet_NaN(); });
    ASSERT_TRUE(Make(Visible(R"({"channel": 8, "range": [0, 1], "transition": "welcomeTestNaN"})")));
    m_upPage->OnAnimationStartedPageChangeByBookmarkTouch(true, true);
    m_upPage->OnAnimationProgressPageChangeByBookmarkTouch(true, true, false, 0.5f);
    // NaN compares unequal to everything, so this would fail if the value reached the object's
    // alpha.
    EXPECT_EQ(Root()->GetAlpha(), 0.0f);
}

// The offset is value * progress * stage width: 0.5 * 0.5 gives a quarter of the width, or 80 on a
// stage 320 wide. It is negative when going forward, and the main background's x is added, so 10
// there gives 90 going back.
TEST_F(WelcomeScreenPageBaseTest, ChannelElevenSlidesTheFakeBackgroundByTheStageWidthOneWayOrTheOther)
{
    const int nWidth = m_upHarness->Stage()->GetWidth();
    ASSERT_GT(nWidth, 0);
    struct SCase {
        const char* pszWhat;
        const char* pszValue;
        bool bForward;
        int nMainX;
        int64_t nExpected;
    } const cases[] = {
        {"forward", "0.5", true, 0, -static_cast<int64_t>(nWidth * 0.25)},
        {"back", "0.5", false, 0, static_cast<int64_t>(nWidth * 0.25)},
        {"from the main background's x", "0.5", false, 10, static_cast<int64_t>(nWidth * 0.25) + 10},
        {"a huge value stays within eight stage widths", "1e30", false, 0, static_cast<int64_t>(nWidth) * 8},
        {"a huge negative value too", "-1e30", false, 0, -static_cast<int64_t>(nWidth) * 8},
        {"an integer value does nothing", "1", false, 0, 77},
    };
    for (const SCase& test : cases) {
        ASSERT_TRUE(Make(Visible(std::string(R"({"channel": 11, "range": [0, 1], "value": )") + test.pszValue + "}")))
            << test.pszWhat;
        Part(0)->SetPosX(test.nMainX);
        m_upPage->OnAnimationStartedPageChangeByBookmarkTouch(true, test.bForward);
        // Placed after the start, so that 77 remains only if the progress call writes no position,
        // as with the integer value, which is not taken for a floating one.
        Part(1)->SetPosX(77);
        m_upPage->OnAnimationProgressPageChangeByBookmarkTouch(true, test.bForward, false, 0.5f);
        EXPECT_EQ(Part(1)->GetPosX(), test.nExpected) << test.pszWhat;
    }
}

TEST_F(WelcomeScreenPageBaseTest, AnIntermediatePageReachingTheEndStartsTheNextOneAfresh)
{
    // The intermediate list is separate from the one for the page becoming visible; the third
    // argument of the progress call, true here, selects it.
    ASSERT_TRUE(Make(R"("ratioRangesAnimationIntermediatePageChangeByBookmarkTouch": {"landscape": [
        {"channel": 9, "range": [0, 1]}]})"));
    m_upPage->OnAnimationStartedPageChangeByBookmarkTouch(true, true);
    m_upPage->OnAnimationProgressPageChangeByBookmarkTouch(true, true, true, 0.5f);
    EXPECT_FLOAT_EQ(m_upPage->GetLastRatio(), 0.5f);
    // Reaching 1 sets the last ratio back to 0. If it stayed at 1, the range 0 to 1 would count as
    // passed, and the 0.3 below, sent without a new start, would leave the bookmark's alpha alone.
    m_upPage->OnAnimationProgressPageChangeByBookmarkTouch(true, true, true, 1.0f);
    EXPECT_EQ(m_upPage->GetLastRatio(), 0.0f);
    m_upPage->OnAnimationProgressPageChangeByBookmarkTouch(true, true, true, 0.3f);
    EXPECT_NEAR(m_upPage->GetPageBookmarkDisplayObjectPtr()->GetAlpha(), 0.3f, 1e-5);
}

TEST_F(WelcomeScreenPageBaseTest, AChangeShowsTheFakeBackgroundUntilItFinishes)
{
    ASSERT_TRUE(Make());
    // No ranges are configured, so what is seen here comes from start and finish themselves: the
    // fake background is made visible but fully transparent, and hidden again at the end.
    m_upPage->OnAnimationStartedPageChangeBySwipe(true, false);
    EXPECT_TRUE(Part(1)->GetVisible());
    EXPECT_EQ(Part(1)->GetAlpha(), 0.0f);
    m_upPage->OnAnimationFinishedPageChangeBySwipe(true, false);
    EXPECT_FALSE(Part(1)->GetVisible());
}

TEST_F(WelcomeScreenPageBaseTest, ShowingSetsTheBookmarkTitleAndTheCloseButtonAsksToClose)
{
    ktvpokertest::CScopedDefaultLocalizer localizer;
    ASSERT_TRUE(Make());
    libzarn::IDisplayObject* pTitle = m_upPage->GetPageBookmarkDisplayObjectPtr()->GetChildAt(0).get();
    // The result -1 means the click was not taken and 0 that it was. Before Show(true) even the
    // close button is refused.
    EXPECT_EQ(m_upPage->OnMessage(Part(3), BasePage::ZRM_LCLICK_END, CKtvVariant()), -1) << "hidden";
    EXPECT_TRUE(m_upPage->Show(true));
    EXPECT_TRUE(pTitle->GetVisible());
    auto* pField = static_cast<libzarn::ITextField*>(pTitle->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    // The title must be a text field, and the next line dereferences the pointer.
    ASSERT_TRUE(pField);
    EXPECT_EQ(std::string(pField->GetTextLangId()), "page.title");
    EXPECT_EQ(m_upPage->OnMessage(Part(0), BasePage::ZRM_LCLICK_END, CKtvVariant()), -1) << "not the close button";
    EXPECT_EQ(m_upPage->OnMessage(Part(3), BasePage::ZRM_LCLICK_END, CKtvVariant()), 0);
    // The close request is posted, not sent at once, so it shows up in the record after pumping.
    // Exactly one is expected, as the two refused clicks must not have posted any.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_upHarness->Posted(BasePage::GM_KTVPOKER_WELCOME_SCREEN_CLOSED).size(), 1u);

    // Without "pageTitleLangId" the page can still be created and shown, but the title object is
    // hidden.
    ASSERT_TRUE(Make("", R"({"prefixPageBaseDefId": "pb", "prefixPageBookmarkDefId": "bm"})"));
    m_upPage->Show(true);
    EXPECT_FALSE(m_upPage->GetPageBookmarkDisplayObjectPtr()->GetChildAt(0)->GetVisible()) << "no title id";
}

} // namespace
