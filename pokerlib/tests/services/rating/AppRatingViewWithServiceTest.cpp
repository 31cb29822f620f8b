// The custom rating view reaching the real app rating service by its interface id: the questionnaire address it
// keeps, the stars it submits stored as the player's answer, and the verdict that closes it or offers the
// questionnaire.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "framework/displayobj/CDisplayObject.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/services/rating/support/CRatingServiceFixture.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CRecordingApp.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/rating/support/RatingViewDefinition.h"
#include "pokerlib/ui/rating/CKtvCustomAppRatingView.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using ktvpokerlib::CKtvCustomAppRatingView;
using Rating = ktvpokerlib::IKtvAppRatingService;

// The view finds m_service through the query SetUp gives the factory, while user input goes in
// through the harness and takes effect when Pump delivers it. What the service broadcasts is only
// kept by its recorder; a test has to carry it to the view with DeliverVerdict.
class AppRatingViewWithServiceTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The clock is pinned before the service is initialized, so times the service reads
        // through this utility do not depend on the day of the run.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(1800000000);
        m_spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // Any other interface id gets false and leaves ppService untouched. The cast to Rating
        // comes before the pointer turns into void*, because the receiver can only cast back to
        // the type that was stored. The lambda holds this fixture, so TearDown must reset the
        // factory before the fixture goes.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, Rating::IID) != 0)
                return false;
            *ppService = static_cast<Rating*>(&m_service);
            return true;
        });
        // The questionnaire address set here is the one ALowRatingOffersTheServicesQuestionnaire
        // expects to see opened, so the two must change together.
        ASSERT_TRUE(m_service.InitializeService(ktvpokertest::Json(R"({"appRatingService": {
            "messagesListForGoodMomentLogicActivation": [5555],
            "defaults": {"hasCustomRating": true, "minLoginsCount": 1,
                         "urlCustomRatingQuestionnaire": "https://survey.example/q"}}})")));
        ASSERT_TRUE(m_service.StartService());
        // The activation waits on the fixture's own juggler; advancing by the delay the service
        // itself reports runs it without real waiting.
        m_service.m_spJuggler->AdvanceTime(m_service.GetActivationDelay());
        m_localizer.Labels({{"appCustomRatingView.text.scene0", "Do you like {0}?"},
                            {"appCustomRatingView.text.scene1", "Rate {0} in the {1}"},
                            {"appCustomRatingView.text.scene2", "Tell us how to make {0} better"}});
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(ktvpokertest::RatingViewDefinition()), nullptr);
        m_spView = std::make_shared<CKtvCustomAppRatingView>();
        ASSERT_TRUE(m_upHarness->Bind(m_spView, "rate", nullptr));
    }
    void TearDown() override
    {
        // The view and the harness are released before the service they talk to is destroyed, and
        // the factory is reset last because its query points into this fixture.
        m_spView.reset();
        m_upHarness.reset();
        m_service.DestroyService();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // The pointer is borrowed and must not be kept past the harness.
    libzarn::IDisplayObject* Object(const std::string& strSuffix) const
    {
        return m_upHarness->Find("rate" + strSuffix).get();
    }
    // A failed ASSERT in a helper leaves only the helper, so the test that called it goes on.
    void Click(const std::string& strSuffix)
    {
        m_upHarness->Post("rate" + strSuffix, 514);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The press and release handlers run on a separate thread, which is joined before Pump, so
    // both have returned when the test's thread delivers what they caused. Calling them directly
    // needs the concrete CDisplayObject, hence the checked cast.
    void TouchYes()
    {
        auto* pYes = dynamic_cast<libzarn::CDisplayObject*>(Object("ButtonYes"));
        ASSERT_NE(pYes, nullptr);
        std::thread input([pYes] {
            CKtvVariant pointer = ktvpokertest::Json(R"({"xstage": 225, "ystage": 210})");
            pYes->OnLClick(pointer);
            pYes->OnLClickEnd(pointer);
        });
        input.join();
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The service's verdict, delivered to the view as the window would.
    void DeliverVerdict()
    {
        // Only the last kept broadcast is passed on, and it must be the submitted verdict. The
        // emptiness check comes first because back() on an empty vector is undefined.
        const auto vecOutcomes = m_service.WaitFor(0, {});
        ASSERT_FALSE(vecOutcomes.empty());
        ASSERT_EQ(Rating::ZRM_KTVPOKERLIB_APP_RATING_SUBMITTED, vecOutcomes.back().nId);
        m_upHarness->Post("", vecOutcomes.back().nId, vecOutcomes.back().payload);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Reads appRatingDataStorage, then macos, then customRatingValue. Without a macos record the
    // result is -1, which no star count equals.
    int StoredStars()
    {
        CKtvVariant root;
        m_spDatabase->m_settings.GetValue("appRatingDataStorage", root);
        const CKtvVariant* pRecord = ktvpokerlib::dbread::Find(root, "macos");
        return pRecord ? ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(*pRecord, "customRatingValue")) : -1;
    }

    std::shared_ptr<ktvpokertest::CRatingDatabase> m_spDatabase = std::make_shared<ktvpokertest::CRatingDatabase>();
    ktvpokertest::CTestRatingService m_service;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CRecordingApp m_app;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<CKtvCustomAppRatingView> m_spView;
};

TEST_F(AppRatingViewWithServiceTest, AGoodRatingIsStoredAndClosesTheView)
{
    ASSERT_TRUE(m_spView->Show(true));
    // The rating buttons count from 0, so RatingButton3 means 4 stars and RatingButton0 means 1.
    Click("RatingButton3");
    TouchYes();
    // The stars are checked before the verdict is delivered: storing them belongs to the submit,
    // not to the view's reaction.
    EXPECT_EQ(4, StoredStars());
    DeliverVerdict();
    EXPECT_FALSE(m_spView->GetVisible()) << "no system rating here: the view closes";
    EXPECT_FALSE(m_service.IsStarted()) << "answered for this login";
}

TEST_F(AppRatingViewWithServiceTest, ALowRatingOffersTheServicesQuestionnaire)
{
    ASSERT_TRUE(m_spView->Show(true));
    Click("RatingButton0");
    TouchYes();
    EXPECT_EQ(1, StoredStars());
    DeliverVerdict();
    ASSERT_TRUE(m_spView->GetVisible());
    // The same button has a second meaning now: the first touch submitted the star, this one
    // accepts the questionnaire.
    TouchYes();
    EXPECT_EQ(m_app.Opened(), std::vector<std::string>{"https://survey.example/q"});
}

} // namespace
