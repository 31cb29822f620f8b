// The custom app rating view in the view harness: the rating buttons, the three scenes the service's verdict
// leads to, the Yes and No actions, https-only questionnaire addresses, the shown and hidden notices and the frames
// the window draws of each scene.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeAppRatingService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CRecordingApp.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/rating/support/RatingViewDefinition.h"
#include "pokerlib/ui/rating/CKtvCustomAppRatingView.h"

using ktvpokerlib::CKtvCustomAppRatingView;
using ktvpokertest::Json;
using Rating = ktvpokerlib::IKtvAppRatingService;

namespace {

using ktvpokertest::RATING_BUTTONS;
using ktvpokertest::RatingViewDefinition;

// Drives the view from outside and reads the result back from the view, its display objects and
// the fakes. SetUp answers service queries with the fake and builds the display objects, and a
// test then calls MakeView before the other helpers. Input takes two routes: Click posts a message
// and pumps it, while TouchYes calls the button directly from another thread. Verdict stands in
// for the service's answer, so a test can check the state between submitting and being answered.
class CustomAppRatingViewTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The lambda reads m_bWithService on each query, so a test can withdraw the service after
        // SetUp has run. The cast to Rating comes before the pointer becomes a void*, because the
        // receiver can only cast back to the interface it asked for.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (!m_bWithService || std::strcmp(pszIID, Rating::IID) != 0)
                return false;
            *ppService = static_cast<Rating*>(&m_service);
            return true;
        });
        // The tests expect {0} to become "Test Poker" and {1} "App Store", so scene1 must read
        // "Rate Test Poker in the App Store".
        m_localizer.Labels({{"appCustomRatingView.text.scene0", "Do you like {0}?"},
                            {"appCustomRatingView.text.scene1", "Rate {0} in the {1}"},
                            {"appCustomRatingView.text.scene2", "Tell us how to make {0} better"}});
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(RatingViewDefinition()), nullptr);
    }
    void TearDown() override
    {
        // The view goes before the harness it is bound to. Reset comes before the fixture ends
        // because the service query holds this.
        m_spView.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    void MakeView()
    {
        m_spView = std::make_shared<CKtvCustomAppRatingView>();
        // The id "rate" is the prefix that Object, Click and TouchYes put before each suffix, so
        // the empty suffix means the container itself.
        ASSERT_TRUE(m_upHarness->Bind(m_spView, "rate", nullptr));
    }
    libzarn::IDisplayObject* Object(const std::string& strSuffix) const
    {
        // The raw pointer owns nothing; it is meant for use at once, while the harness keeps the
        // object.
        return m_upHarness->Find("rate" + strSuffix).get();
    }
    std::string Text() const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Object("Text")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    bool YesEnabled() const { return Object("ButtonYes")->GetEnabled(); }
    void Click(const std::string& strSuffix)
    {
        // Post only queues the message, and Pump delivers it. The view has therefore handled the
        // click when this helper returns.
        m_upHarness->Post("rate" + strSuffix, 514);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // A touch that ends on Yes, on a thread of its own as the window's render thread handles input.
    void TouchYes()
    {
        auto* pYes = dynamic_cast<libzarn::CDisplayObject*>(Object("ButtonYes"));
        ASSERT_NE(pYes, nullptr);
        // The join ensures that both calls have finished before Pump handles, on the test's
        // thread, whatever they queued.
        std::thread input([pYes] {
            CKtvVariant pointer = Json(R"({"xstage": 225, "ystage": 210})");
            pYes->OnLClick(pointer);
            pYes->OnLClickEnd(pointer);
        });
        input.join();
        ASSERT_TRUE(m_upHarness->Pump());
    }
    void Verdict(const char* pszJson)
    {
        m_upHarness->Post("", Rating::ZRM_KTVPOKERLIB_APP_RATING_SUBMITTED, Json(pszJson));
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Button indexes start at 0 and ratings at 1, so OpenAndRate(3) chooses rating 4. A failed
    // assertion leaves this helper only, and the calling test goes on.
    void OpenAndRate(int nButton)
    {
        ASSERT_TRUE(m_spView->Show(true));
        Click("RatingButton" + std::to_string(nButton));
    }
    size_t Posted(int nId)
    {
        // Pumping first lets notices still in the queue be counted. It is an EXPECT because a
        // fatal assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(m_upHarness->Pump());
        return m_upHarness->Posted(nId).size();
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CFakeAppRatingService m_service;
    ktvpokertest::CRecordingApp m_app;
    bool m_bWithService = true;
    // Declared after the fakes, the harness and view are destroyed before them even if TearDown
    // has not emptied these pointers.
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<CKtvCustomAppRatingView> m_spView;
};

TEST_F(CustomAppRatingViewTest, CreateNeedsAContainerWithAnIdOnAStage)
{
    auto spView = std::make_shared<CKtvCustomAppRatingView>();
    EXPECT_FALSE(spView->Create(nullptr, nullptr));
    auto spLoose = libzarn::CDisplayObject::Create();
    EXPECT_FALSE(spView->Create(spLoose, nullptr)) << "not on a stage";
    // A view whose Create was refused must refuse to open as well.
    EXPECT_FALSE(spView->Show(true));
    MakeView();
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_FALSE(Object("")->GetVisible());
    // The verdict is one that an open view would react to, so -1 here comes from the view being
    // closed.
    EXPECT_EQ(m_spView->OnMessage(nullptr, Rating::ZRM_KTVPOKERLIB_APP_RATING_SUBMITTED,
                                  Json(R"({"isGoodRating": true})")),
              -1)
        << "a closed view consumes nothing";
}

TEST_F(CustomAppRatingViewTest, ARatingButtonSelectsItselfAndTheLowerOnesAndEnablesYes)
{
    MakeView();
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_FALSE(YesEnabled()) << "no rating yet";
    EXPECT_EQ(Text(), "Do you like Test Poker?");
    // The order goes downwards on purpose. Button 3 selects 0 to 3 and gives rating 4; button 1
    // must then clear 2 and 3 and give rating 2, which an upward order would not check.
    for (const int nButton : {3, 1}) {
        Click("RatingButton" + std::to_string(nButton));
        EXPECT_EQ(m_spView->GetRating(), nButton + 1);
        for (int nIndex = 0; nIndex < RATING_BUTTONS; ++nIndex) {
            EXPECT_EQ(Object("RatingButton" + std::to_string(nIndex))->GetSelectedState(), nIndex <= nButton)
                << "button " << nIndex << " after a click on " << nButton;
        }
        EXPECT_TRUE(YesEnabled());
    }
}

// Every verdict the service may give, with and without a questionnaire address.
TEST_F(CustomAppRatingViewTest, TheVerdictLeadsToTheStoreRatingTheQuestionnaireOrTheClose)
{
    // nScene and pszText are read only when bOpen is true. The flags must be real booleans: the
    // string "yes" and the array [true] both close the view. A good rating without the system
    // rating closes too, even with a valid address, rather than falling back to the questionnaire.
    struct SCase {
        const char* pszVerdict;
        const char* pszUrl;
        bool bOpen;
        int nScene;
        const char* pszText;
    } const cases[] = {
        {R"({"isGoodRating": true, "systemRatingAllowed": true})", "", true, 1, "Rate Test Poker in the App Store"},
        {R"({"isGoodRating": true, "systemRatingAllowed": false})", "", false, 0, ""},
        {R"({"isGoodRating": true})", "https://survey.example/q", false, 0, ""},
        {R"({"isGoodRating": true, "systemRatingAllowed": "yes"})", "", false, 0, ""},
        {R"({"isGoodRating": false})", "https://survey.example/q", true, 2, "Tell us how to make Test Poker better"},
        {R"({"isGoodRating": false, "systemRatingAllowed": true})", "", false, 0, ""},
        {R"({"isGoodRating": false})", "http://survey.example/q", false, 0, ""},
        {R"({"isGoodRating": false})", "javascript:alert(1)", false, 0, ""},
        {R"({"ratingValue": 4})", "https://survey.example/q", false, 0, ""},
        {R"({"isGoodRating": [true]})", "https://survey.example/q", false, 0, ""},
        {R"([1, 2])", "https://survey.example/q", false, 0, ""},
    };
    MakeView();
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszVerdict) + " " + c.pszUrl);
        m_service.SetUrl(c.pszUrl);
        // One view serves all cases, so earlier notices are cleared to make the count at the end
        // belong to this case alone.
        m_upHarness->ClearPosted();
        OpenAndRate(2);
        // Yes has not been pressed here: the open view acts on the verdict itself, whether or not
        // it submitted a rating.
        Verdict(c.pszVerdict);
        EXPECT_EQ(m_spView->GetVisible(), c.bOpen);
        EXPECT_EQ(Object("")->GetVisible(), c.bOpen);
        if (c.bOpen) {
            EXPECT_EQ(m_spView->GetScene(), c.nScene);
            EXPECT_FALSE(Object("RatingValuesContainer")->GetVisible());
            EXPECT_TRUE(YesEnabled());
            EXPECT_EQ(Text(), c.pszText);
            // A handled click on button 0 would change the rating to 1. It must stay 3, from
            // button 2.
            EXPECT_EQ(m_spView->OnMessage(Object("RatingButton0"), 514, CKtvVariant()), -1)
                << "rating buttons act in the first scene only";
            EXPECT_EQ(m_spView->GetRating(), 3);
            // Cases that stay open are closed by hand, so both outcomes end with exactly one
            // hidden notice and a closed view for the next case.
            ASSERT_TRUE(m_spView->Show(false));
        }
        EXPECT_EQ(Posted(CKtvCustomAppRatingView::ZRM_KTVPOKERLIB_CUSTOM_APP_RATING_VIEW_HIDDEN), 1u);
    }
    EXPECT_EQ(m_service.Dismissed(), 0) << "only No dismisses";
}

TEST_F(CustomAppRatingViewTest, YesSubmitsTheRatingOnceAndWaitsForTheVerdict)
{
    MakeView();
    OpenAndRate(3);
    TouchYes();
    EXPECT_EQ(m_service.Submitted(), std::vector<int>{4});
    EXPECT_FALSE(YesEnabled());
    EXPECT_TRUE(m_spView->GetVisible());
    // TouchYes calls the button's handlers even while it is disabled, so this shows that a
    // repeated touch submits nothing.
    TouchYes();
    EXPECT_EQ(m_service.Submitted(), std::vector<int>{4}) << "a second touch waits for a new choice";
    // Choosing again while the verdict is pending enables Yes, and button 4 then submits 5 as a
    // second entry.
    Click("RatingButton4");
    EXPECT_TRUE(YesEnabled());
    TouchYes();
    EXPECT_EQ(m_service.Submitted(), (std::vector<int>{4, 5}));
    Verdict(R"({"isGoodRating": true, "systemRatingAllowed": false})");
    EXPECT_FALSE(m_spView->GetVisible());
}

TEST_F(CustomAppRatingViewTest, YesOnTheSecondSceneActsAndCloses)
{
    MakeView();
    m_service.SetUrl("https://survey.example/q?id=7");
    OpenAndRate(4);
    TouchYes();
    Verdict(R"({"isGoodRating": true, "systemRatingAllowed": true})");
    // The same button now acts for its scene: it asks for the system rating instead of submitting
    // again, and closes the view without waiting for an answer.
    TouchYes();
    EXPECT_EQ(m_service.SystemRatings(), 1);
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_TRUE(m_app.Opened().empty());

    OpenAndRate(0);
    EXPECT_EQ(m_spView->GetScene(), 0) << "every opening starts over";
    EXPECT_EQ(m_spView->GetRating(), 1);
    TouchYes();
    Verdict(R"({"isGoodRating": false})");
    TouchYes();
    // The address must arrive whole, including its query part.
    EXPECT_EQ(m_app.Opened(), std::vector<std::string>{"https://survey.example/q?id=7"});
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_EQ(m_service.Dismissed(), 0);
}

TEST_F(CustomAppRatingViewTest, AnAddressRemovedSinceTheLastOpeningIsNotOffered)
{
    MakeView();
    m_service.SetUrl("https://survey.example/q");
    OpenAndRate(0);
    ASSERT_TRUE(m_spView->Show(false));
    // The address changes while the view is closed. A view that kept the one from its first
    // opening would still show the questionnaire after the bad verdict.
    m_service.SetUrl("");
    OpenAndRate(0);
    TouchYes();
    Verdict(R"({"isGoodRating": false})");
    EXPECT_FALSE(m_spView->GetVisible()) << "no questionnaire without an address now";
    EXPECT_TRUE(m_app.Opened().empty());
}

TEST_F(CustomAppRatingViewTest, NoDismissesTheRatingButDeclinesTheQuestionnaireOnly)
{
    // A null verdict means No is pressed in the first scene, before anything is submitted. The
    // other two rows reach the store and questionnaire scenes first.
    struct SCase {
        const char* pszVerdict;
        int nDismissed;
    } const cases[] = {{nullptr, 1}, {R"({"isGoodRating": true, "systemRatingAllowed": true})", 1},
                       {R"({"isGoodRating": false})", 0}};
    MakeView();
    m_service.SetUrl("https://survey.example/q");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszVerdict ? c.pszVerdict : "first scene");
        // The fake's count runs on through the loop, so each case compares the difference.
        const int nBefore = m_service.Dismissed();
        OpenAndRate(1);
        if (c.pszVerdict) {
            TouchYes();
            Verdict(c.pszVerdict);
        }
        Click("ButtonNo");
        EXPECT_FALSE(m_spView->GetVisible());
        EXPECT_EQ(m_service.Dismissed() - nBefore, c.nDismissed);
    }
    EXPECT_TRUE(m_app.Opened().empty());
}

TEST_F(CustomAppRatingViewTest, ALostConnectionClosesTheViewAndPassesTheMessageOn)
{
    MakeView();
    OpenAndRate(2);
    // The opening's own notices were pumped by the click and are cleared here, so the later counts
    // cover only the disconnect and the reopening.
    m_upHarness->ClearPosted();
    // The view closes itself yet returns -1, leaving the message for other handlers.
    EXPECT_EQ(m_spView->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant()), -1);
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_EQ(Posted(CKtvCustomAppRatingView::ZRM_KTVPOKERLIB_CUSTOM_APP_RATING_VIEW_HIDDEN), 1u);
    EXPECT_FALSE(m_spView->Show(false)) << "already closed";
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_EQ(Posted(CKtvCustomAppRatingView::ZRM_KTVPOKERLIB_CUSTOM_APP_RATING_VIEW_SHOWN), 1u);
}

TEST_F(CustomAppRatingViewTest, WithoutTheServiceYesDoesNothing)
{
    // Set before the view exists, so no query it makes can find the service.
    m_bWithService = false;
    MakeView();
    OpenAndRate(2);
    TouchYes();
    // Yes stays enabled because nothing was submitted; after a real submission it would be
    // disabled until a new choice.
    EXPECT_TRUE(YesEnabled());
    EXPECT_TRUE(m_spView->GetVisible());
    EXPECT_TRUE(m_service.Submitted().empty());
}

TEST_F(CustomAppRatingViewTest, OnlyHttpsAddressesCanBeOpened)
{
    struct SCase {
        const char* pszUrl;
        // The scheme matches in any letter case but must be exactly https, so "httpsx" fails.
        // Something must follow the slashes, and a space at the start or inside the address
        // refuses it.
        bool bOpenable;
    } const cases[] = {
        {"https://survey.example/q", true}, {"HTTPS://survey.example/", true}, {"https://", false},
        {"http://survey.example/q", false}, {"file:///etc/passwd", false},     {"", false},
        {" https://survey.example", false}, {"https://a b", false},            {"httpsx://a", false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CKtvCustomAppRatingView::IsOpenableUrl(c.pszUrl), c.bOpenable) << c.pszUrl;
    }
}

TEST_F(CustomAppRatingViewTest, TheWindowDrawsTheRatingRowOnlyInTheFirstScene)
{
    // These colours and the two sampled points must agree with what RatingViewDefinition draws:
    // red at (20, 220) for the view, green at (15, 145) for the rating row.
    const std::array<uint8_t, 3> green{0, 200, 0};
    const std::array<uint8_t, 3> red{200, 0, 0};
    MakeView();
    m_service.SetUrl("https://survey.example/q");
    struct SStep {
        const char* pszWhat;
        bool bShown;
        bool bRow;
    };
    const auto expect = [&](const SStep& step) {
        std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        ASSERT_TRUE(frame.has_value()) << "no frame was presented";
        // Comparing the match with a flag checks both ways: a closed view must not leave red
        // behind, just as an open one must show it.
        EXPECT_EQ(frame->Rgb(20, 220) == red, step.bShown) << step.pszWhat;
        EXPECT_EQ(frame->Rgb(15, 145) == green, step.bRow) << step.pszWhat;
    };
    expect({"closed", false, false});
    OpenAndRate(3);
    expect({"rating scene", true, true});
    TouchYes();
    Verdict(R"({"isGoodRating": false})");
    // Red without green proves that the row alone is gone while the view is still drawn.
    expect({"questionnaire scene", true, false});
    TouchYes();
    expect({"closed after the questionnaire", false, false});
}

} // namespace
