// A Dutch player's cash buy-in end to end against the sandbox's HTTPS service: the buy-in popup waits for the
// jurisdiction service's reality-check request, the answer (109100) makes the popup ask its host (110280) for the
// NL reality check, which shows the answer, closes after 3 s and marks the request complied (109102), and the
// buy-in button is enabled. The test hands the service's broadcasts to the popups as the windows would. No player
// logs in: the service posts the token's player id and session token, which the route does not check.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/services/jurisdiction/support/CJurisdictionTestService.h"
#include "pokerlib/tests/ui/buyin/support/CCashBuyInPopupFixture.h"
#include "pokerlib/tests/ui/compliance/support/RealityCheckLayouts.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace {

using namespace std::chrono_literals;
using Jurisdiction = ktvpokerlib::IKtvPokerJurisdictionService;
using ktvsandbox::CSandboxControl;
using ktvpokertest::Json;

// The buy-in views' database, with the Dutch player's token and the poker API's address in place of the fake's.
class CDutchDatabase : public ktvpokerlib::IKtvPokerAppDB {
public:
    // Shares the inner database with the fixture, so changes a test makes there are seen through
    // this one as well.
    explicit CDutchDatabase(std::shared_ptr<ktvpokertest::CBuyInDatabase> spInner) : m_spInner(std::move(spInner)) {}
    // Answers two interface ids from its own members and passes the others on. Ids are compared by
    // content, so the caller's string need not be the same pointer.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The cast to the interface comes before the conversion to void*, because the caller will
        // take the pointer back as exactly that interface and a void* cannot adjust it.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_token);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBAppConfigTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(&m_config);
            return true;
        }
        // The inner database decides here, including the result for an id it does not know.
        return m_spInner->QueryAppDBTable(pszIID, ppTable);
    }
    // From here on the calls are plain forwarding, so the answers and the counters stay those of
    // the inner database.
    TKtvString<char> GetNextUniqueInstance(bool bSitAndGo) override { return m_spInner->GetNextUniqueInstance(bSitAndGo); }
    int64_t GetLoggedInTime() override { return m_spInner->GetLoggedInTime(); }
    int64_t GetNextFlashNotificationId() override { return m_spInner->GetNextFlashNotificationId(); }
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override
    {
        return m_spInner->OnMessage(pSender, nId, payload);
    }
    bool IsZenTrixEnabled() override { return m_spInner->IsZenTrixEnabled(); }
    bool IsSngEnabled() override { return m_spInner->IsSngEnabled(); }
    bool IsSngTypeEnabled(const TKtvString<char>& strGameType) override { return m_spInner->IsSngTypeEnabled(strGameType); }
    bool IsVortanEnabled() override { return m_spInner->IsVortanEnabled(); }

    std::shared_ptr<ktvpokertest::CBuyInDatabase> m_spInner;
    // Handed out by address, as is the config table, so both pointers are good only while this
    // database lives.
    ktvpokertest::CPlayerTokenData m_token;
    ktvpokertest::CFakeAppConfigTable m_config;
};

// Joins the cash buy-in popup's harness to a real jurisdiction service and listener pool that talk
// to the sandbox. The service's results are recorded, not delivered: a test waits for them with
// WaitFor and passes each on with Deliver, which keeps the order of events under its control.
class RealityCheckBuyInSandboxTest : public ktvpokertest::CCashBuyInPopupFixture {
protected:
    // The circle progress bars of the NL popup: their program before the framework comes up, their type after.
    static void SetUpTestSuite()
    {
        // The registration has to precede the base's set-up, and it must happen once per process
        // even if the suite is set up again, as when the tests are repeated.
        static std::once_flag s_once;
        std::call_once(s_once, [] { ktvpokerlib::CCircleProgressBar::RegisterGPUProgram(); });
        CCashBuyInPopupFixture::SetUpTestSuite();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // Skips the registration if there is no creator or the type is already known to it.
        if (pCreator && !pCreator->IsObjectRegisteredByType(ktvpokerlib::CCircleProgressBar::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CCircleProgressBar::TYPE_NAME,
                               ktvpokerlib::CCircleProgressBar::CreateWithInit);
    }
    void SetUp() override
    {
        // Runs before the replacements below, so that this fixture's database is the one in force
        // afterwards.
        CCashBuyInPopupFixture::SetUp();
        // Lets the HTTPS client verify the sandbox's certificate against the sandbox's own CA
        // file.
        CKtvHttpListener2::SetGlobalCABundleFile(m_state.caFile);
        // The process id separates parallel runs and the counter separates tests in one process:
        // with process 4711 the owners are "rcbuyin-4711-1", then "rcbuyin-4711-2". The owner is
        // part of the route's path, so one test never gets another's answer.
        static std::atomic<int> s_nRun{0};
        m_strOwner = "rcbuyin-" + std::to_string(getpid()) + "-" + std::to_string(++s_nRun);
        // Must match the entry in mandatoryRealityCheckBeforeBuyIn below, which is what makes the
        // check mandatory for this player.
        m_spDutch->m_token.m_strJurisdiction = "NL";
        m_spDutch->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        // The address ends in a slash and the service's relative path follows it. For the owner
        // "rcbuyin-4711-1" a request goes to "/t/rcbuyin-4711-1/poker/token/getrcinfo" under the
        // sandbox's base, the path that Answer registers.
        m_spDutch->m_config.m_values.AsMap()["pokercapi"] =
            std::make_shared<CKtvVariant>(TKtvString<char>(m_state.httpsBase + "/t/" + m_strOwner + "/"));
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDutch);
        // The pool is ready before the query below can hand it out.
        ASSERT_TRUE(m_pool.InitializeService(CKtvVariant()));
        // The query looks at m_spService on each call, so it can be installed before the service
        // exists. Until then, and again after TearDown has reset it, a request for the
        // jurisdiction service returns false.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) == 0)
                *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&m_pool);
            else if (std::strcmp(pszIID, Jurisdiction::IID) == 0 && m_spService)
                *ppService = static_cast<Jurisdiction*>(m_spService.get());
            else
                return false;
            return true;
        });
        // Created only now, when the database, the pool and the query it may need are in place.
        m_spService = std::make_unique<ktvpokertest::CRecordingJurisdictionService>();
        CKtvVariant block;
        ktvpokerlib::dbread::ParseJsonText("{\"jurisdictionService\": {\"mandatoryRealityCheckBeforeBuyIn\": [\"NL\"]}}",
                                           block);
        // The configuration has to be read before the service starts.
        ASSERT_TRUE(m_spService->InitializeService(block));
        ASSERT_TRUE(m_spService->StartService());
        // Put on the same stage as the buy-in popup, so one harness serves both and records the
        // messages of both.
        ASSERT_NE(m_upHarness->Build(ktvpokertest::RealityCheckNlPopupLayout()), nullptr);
    }
    // Releases the users before what they use: the popups, then the service, then the pool. The
    // sandbox's routes are removed by owner, which leaves those of other runs alone, and the base
    // comes last.
    void TearDown() override
    {
        m_spNlPopup.reset();
        m_spPopup.reset();
        m_spService.reset();
        m_pool.DestroyService();
        m_control.Call("DELETE", "/_sandbox/http/routes?owner=" + m_strOwner);
        CCashBuyInPopupFixture::TearDown();
    }
    // Registers the sandbox's reply for this test's owner; it has to be called before the popup
    // sends its request. The members are inserted as raw JSON, so a caller can give only a body or
    // an HTTP status as well.
    void Answer(const std::string& strMembers)
    {
        m_control.Call("POST", "/_sandbox/http/routes",
                       "{\"routes\":[{\"owner\":" + CSandboxControl::Quote(m_strOwner) +
                           ",\"method\":\"POST\",\"path\":" +
                           CSandboxControl::Quote("/t/" + m_strOwner + "/poker/token/getrcinfo") + "," + strMembers +
                           "}]}");
    }
    std::string NlText(const char* pszSuffix) const
    {
        auto* pField = dynamic_cast<libzarn::CTextField*>(
            m_upHarness->Find(std::string("realityCheckNlOriginPopup") + pszSuffix).get());
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }

    // Declared before m_control, which is constructed from it.
    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    CSandboxControl m_control{m_state};
    std::string m_strOwner;
    // Can use m_spDatabase in its initialiser because the base class is fully constructed before
    // these members.
    std::shared_ptr<CDutchDatabase> m_spDutch = std::make_shared<CDutchDatabase>(m_spDatabase);
    ktvpokerlib::CHttpListenerPoolService m_pool;
    std::unique_ptr<ktvpokertest::CRecordingJurisdictionService> m_spService;
    // Empty until a test opens the reality check; one that never does needs no clean-up of its
    // own.
    std::shared_ptr<ktvpokertest::CHeldRealityCheckNlPopup> m_spNlPopup;
};

TEST_F(RealityCheckBuyInSandboxTest, ADutchCashBuyInWaitsForTheRealityCheckAndGoesAheadOnceItIsShown)
{
    // The labels determine the texts compared below: {0} takes the minutes, and "h" follows the
    // hours.
    m_localizer.Labels({{"realityCheck.popup.timePlayed", "Played {0} min"}, {"units.h", "h"}});
    // The times are seconds. The daily limit of 7200 is shown as 7200 / 3600 = 2.0h, and the
    // duration of 3599 as 59 min, because the incomplete sixtieth minute is cut off and not
    // rounded up.
    Answer(R"("json": {"status": "ok", "limits": {"session": {"daily": {"limit": 7200, "remaining": 1800}}},
              "rcinfo": {"duration": 3599}})");
    MakePopup();
    m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
    // This id ties the whole exchange together: the service's result, the popup's message to its
    // host and the final permission must all carry or accept it.
    const int64_t llId = m_spPopup->GetComplianceRequestId();
    ASSERT_GT(llId, 0) << "the popup asked for the reality check";
    EXPECT_FALSE(BuyInEnabled()) << "the buy-in waits for it";

    // Waits for the service's network answer to arrive. The result of interest is the second one
    // recorded, at index 1.
    const auto vecOutcomes = m_spService->WaitFor(2);
    ASSERT_EQ(2u, vecOutcomes.size());
    ASSERT_EQ(Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED, vecOutcomes[1].nId);
    ASSERT_EQ(llId, vecOutcomes[1].payload.AsInt64());
    // The popup learns of the answer only through this call, and only then posts its request to
    // the host.
    EXPECT_EQ(0, Deliver("", vecOutcomes[1].nId, vecOutcomes[1].payload));
    ASSERT_EQ(1u, PostedCount(Popup::ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST));
    // The host uses the id from the message, so the test takes it from there and not from the
    // popup directly.
    const int64_t llAsked = m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST)[0].payload.AsInt64();
    EXPECT_EQ(llId, llAsked);

    // The host opens the NL reality check for the request, as the lobby and the tables do on 110280.
    m_spNlPopup = std::make_shared<ktvpokertest::CHeldRealityCheckNlPopup>();
    // The popup is bound to the layout built in SetUp and takes no definitions.
    ASSERT_TRUE(m_upHarness->Bind(m_spNlPopup, "realityCheckNlOriginPopup", nullptr));
    ASSERT_TRUE(m_spNlPopup->ShowView(llAsked, false));
    EXPECT_EQ("2.0h", NlText("TextDailySessionLimit"));
    EXPECT_EQ("Played 59 min", NlText("TextCurrentSession"));
    // Time is advanced by hand through the popup's juggler: after 2999 ms it is still open, and
    // one more makes 3000 and closes it. The test thus pins the exact limit without really
    // waiting.
    m_spNlPopup->m_spJuggler->AdvanceTime(2999);
    EXPECT_TRUE(m_spNlPopup->GetVisible());
    m_spNlPopup->m_spJuggler->AdvanceTime(1);
    EXPECT_FALSE(m_spNlPopup->GetVisible()) << "closed after 3 s";
    EXPECT_EQ(1u, PostedCount(ktvpokerlib::CRealityCheckNlOriginPopup::ZRM_KTVPOKERLIB_REALITY_CHECK_NL_BUYIN_CLOSED));

    // WaitFor gives the whole record and not only what is new, so the completed result is the
    // third, at index 2.
    const auto vecAfter = m_spService->WaitFor(3);
    ASSERT_EQ(3u, vecAfter.size());
    ASSERT_EQ(Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED, vecAfter[2].nId);
    // Completion is delivered by hand like the earlier result, and the button is enabled only
    // after the popup has received it.
    EXPECT_EQ(0, Deliver("", vecAfter[2].nId, vecAfter[2].payload));
    EXPECT_TRUE(BuyInEnabled()) << "the buy-in goes ahead";
    // Asks the service as well as the button: 0 means allowed, where a refusal is -1 as in the
    // next test.
    EXPECT_EQ(0, m_spService->IsBuyInAllowed(llId));
}

TEST_F(RealityCheckBuyInSandboxTest, AFailedRealityCheckKeepsTheBuyInRefused)
{
    // The HTTP status is 503 although the body says "ok", so the reply must count as a failure
    // despite its text.
    Answer(R"("status": 503, "json": {"status": "ok"})");
    MakePopup();
    m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
    const int64_t llId = m_spPopup->GetComplianceRequestId();
    ASSERT_GT(llId, 0);
    // The failure takes the place that the started result has in the other test, again at index 1.
    const auto vecOutcomes = m_spService->WaitFor(2);
    ASSERT_EQ(2u, vecOutcomes.size());
    EXPECT_EQ(Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED, vecOutcomes[1].nId);
    // Delivering the failure makes the popup post the request for a message box, which is counted
    // next.
    EXPECT_EQ(0, Deliver("", vecOutcomes[1].nId, vecOutcomes[1].payload));
    EXPECT_EQ(1u, PostedCount(Popup::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX)) << "the generic error is shown";
    // The service still refuses a buy-in asked for without a request id.
    EXPECT_EQ(-1, m_spService->IsBuyInAllowed(0));
}

} // namespace
