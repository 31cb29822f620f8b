// The jurisdiction service's reality-check requests against the sandbox's HTTPS service: the mandatory check's
// answers and failures, the marks and releases of its entries, a logout during a request, the periodic request on
// the juggler, answers completing while other threads ask, and the jurisdiction tickets of the token service.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/tests/services/jurisdiction/support/CJurisdictionServiceFixture.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokerlib {
namespace {

using namespace std::chrono_literals;
using ktvsandbox::CSandboxControl;
using Ids = std::vector<int>;

// NL stands second in the list, so a match on the first entry alone would not pass.
constexpr const char* kMandatoryNL = "{\"mandatoryRealityCheckBeforeBuyIn\": [\"DK\", \"NL\"]}";
// The duration of 3599 is read back from the stored answer by the first test.
constexpr const char* kOkAnswer =
    "{\"status\": \"ok\", \"limits\": {\"session\": {\"daily\": {\"limit\": 7200, \"remaining\": 3600}}}, "
    "\"rcinfo\": {\"duration\": 3599}}";

// Gives each test its own address in the sandbox and points the service at it, so that routes and
// recorded requests of different tests stay apart. A test calls Answer first, then Started, and
// follows the service's broadcasts with WaitFor or Ids.
class JurisdictionServiceSandboxTest : public ktvpokertest::CJurisdictionServiceFixture {
protected:
    void SetUp() override
    {
        CKtvHttpListener2::SetGlobalCABundleFile(state.caFile);
        // The process id separates test programs running at the same time, and the counter
        // separates repeated runs of one test within a process.
        static std::atomic<int> s_nRun{0};
        owner = "rc-" + std::to_string(getpid()) + "-" + std::to_string(++s_nRun) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        CJurisdictionServiceFixture::SetUp();
        SetConfig("pokercapi", CKtvVariant(TKtvString<char>(state.httpsBase + "/t/" + owner)));
        SetJurisdiction("NL");
    }
    void TearDown() override
    {
        CJurisdictionServiceFixture::TearDown();
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
    }
    // The service appends /poker/token/getrcinfo to the configured address, so the route has to be
    // registered under the joined path.
    std::string Path() const { return "/t/" + owner + "/poker/token/getrcinfo"; }
    // The answer of every request from now on, given as the route's members.
    void Answer(const std::string& strMembers)
    {
        // The owner's earlier routes are removed first, so that a test calling Answer repeatedly
        // has just the newest answer in force.
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
        control.Call("POST", "/_sandbox/http/routes",
                     "{\"routes\":[{\"owner\":" + CSandboxControl::Quote(owner) + ",\"method\":\"POST\",\"path\":" +
                         CSandboxControl::Quote(Path()) + "," + strMembers + "}]}");
    }
    // Uses EXPECT_TRUE because the ASSERT macros return without a value and do not compile in a
    // function that returns a reference.
    ktvpokertest::CRecordingJurisdictionService& Started(const std::string& strJurisdictionJson)
    {
        auto& service = Make(strJurisdictionJson);
        EXPECT_TRUE(service.StartService());
        return service;
    }
    static int64_t PayloadOf(const ktvpokertest::CRecordingJurisdictionService::SOutcome& outcome)
    {
        return outcome.payload.AsInt64();
    }

    ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    CSandboxControl control{state};
    std::string owner;
};

TEST_F(JurisdictionServiceSandboxTest, ABuyInWaitsForItsAnswerAndIsAllowedOnceTheAnswerIsOk)
{
    // The delay of 1.5 seconds leaves time to see the request pending before its answer arrives.
    Answer(std::string("\"delayMs\": 1500, \"json\": ") + kOkAnswer);
    auto& service = Started(kMandatoryNL);
    // IsBuyInAllowed gives 0 for allowed, 1 while an answer is still needed and -1 for refused. Id
    // 0 belongs to no request, so it shows the general state.
    EXPECT_EQ(1, service.IsBuyInAllowed(0));
    const int64_t nId = service.RequestBuyInAllowance();
    ASSERT_GT(nId, 0);
    EXPECT_EQ(1, service.IsBuyInAllowed(nId)) << "the answer is still on its way";
    EXPECT_FALSE(service.GetRealityCheckResponseData(nId));
    // The first broadcast is 109051 from the start of the service, so the answer's own broadcast
    // is the second one, at index 1. Its payload is the request's id.
    const auto vecOutcomes = service.WaitFor(2);
    ASSERT_EQ(2u, vecOutcomes.size());
    EXPECT_EQ(109100, vecOutcomes[1].nId);
    EXPECT_EQ(nId, PayloadOf(vecOutcomes[1]));
    EXPECT_EQ(0, service.IsBuyInAllowed(nId));
    EXPECT_EQ(1, service.IsBuyInAllowed(nId + 1000)) << "another id still needs its own request";
    const std::shared_ptr<CKtvVariant> spAnswer = service.GetRealityCheckResponseData(nId);
    ASSERT_TRUE(spAnswer);
    EXPECT_EQ(3599, dbread::Int(dbread::Find(*dbread::Find(*spAnswer, "rcinfo"), "duration")));

    const auto vecRequests = control.HttpRequests({{"method", "POST"}, {"path", Path()}}, 1, 10s);
    ASSERT_EQ(1u, vecRequests.size());
    EXPECT_EQ("application/json", vecRequests[0].headers.at("Content-Type"));
    const CKtvObject body = KtvJsonParse(vecRequests[0].body.c_str());
    // Exactly two parameters: anything more in the body would fail here even if both expected
    // values were right.
    EXPECT_EQ(2u, body.GetParameters().size());
    TKtvString<char> strValue;
    EXPECT_TRUE(body.GetParameter("playerid", strValue) && strValue == "4711");
    EXPECT_TRUE(body.GetParameter("ketratoken", strValue) && strValue == "session-token");
    EXPECT_EQ(std::string::npos, vecRequests[0].body.find(' ')) << "a compact body";
}

TEST_F(JurisdictionServiceSandboxTest, ABuyInEntryStaysAfterItsMarksAndGoesWithItsRelease)
{
    Answer(std::string("\"json\": ") + kOkAnswer);
    auto& service = Started(kMandatoryNL);
    const int64_t nId = service.RequestBuyInAllowance();
    ASSERT_EQ(2u, service.WaitFor(2).size());
    EXPECT_TRUE(service.MarkRealityCheckRequestComplianceCompleted(nId));
    // Marking again succeeds and sends 109102 a second time, which is why four broadcasts are
    // awaited below. The unknown id is refused and adds none.
    EXPECT_TRUE(service.MarkRealityCheckRequestComplianceCompleted(nId));
    EXPECT_FALSE(service.MarkRealityCheckRequestComplianceCompleted(nId + 1000));
    const auto vecOutcomes = service.WaitFor(4);
    ASSERT_EQ(4u, vecOutcomes.size());
    EXPECT_EQ((Ids{109051, 109100, 109102, 109102}), service.Ids());
    EXPECT_EQ(nId, PayloadOf(vecOutcomes[3]));
    EXPECT_EQ(0, service.IsBuyInAllowed(nId));

    // Message 109103 releases the entry, although OnMessage answers -1. With the entry gone the id
    // counts as never asked, so the buy-in goes from 0 back to 1 and a further mark fails.
    EXPECT_EQ(-1, service.OnMessage(nullptr, 109103, CKtvVariant(static_cast<long long>(nId))));
    EXPECT_FALSE(service.HasRequest(nId));
    EXPECT_EQ(1, service.IsBuyInAllowed(nId));
    EXPECT_FALSE(service.MarkRealityCheckRequestComplianceCompleted(nId));
}

struct SFailureCase {
    const char* pszName;
    const char* pszRoute;
};

TEST_F(JurisdictionServiceSandboxTest, EveryFailureRefusesEveryBuyInUntilTheNextStop)
{
    // Only the lower-case text "ok" in a complete, successful reply counts. An ok body does not
    // help when the status is 500 or when the transfer ends 40 bytes short.
    const SFailureCase cases[] = {
        {"status error", "\"json\": {\"status\": \"error\"}"},
        {"status OK in capitals", "\"json\": {\"status\": \"OK\"}"},
        {"status not a text", "\"json\": {\"status\": 1}"},
        {"no status", "\"json\": {\"limits\": {}}"},
        {"an array", "\"json\": [\"ok\"]"},
        {"not JSON", "\"body\": \"status ok\""},
        {"empty body", "\"body\": \"\""},
        {"HTTP 500 with an ok body", "\"status\": 500, \"json\": {\"status\": \"ok\"}"},
        {"HTTP 204", "\"status\": 204, \"body\": \"\""},
        {"connection reset", "\"reset\": true, \"body\": \"x\""},
        {"truncated body", "\"shortBy\": 40, \"json\": {\"status\": \"ok\"}"},
    };
    for (const SFailureCase& c : cases) {
        Answer(c.pszRoute);
        auto& service = Started(kMandatoryNL);
        const int64_t nId = service.RequestBuyInAllowance();
        ASSERT_GT(nId, 0) << c.pszName;
        const auto vecOutcomes = service.WaitFor(2);
        ASSERT_EQ(2u, vecOutcomes.size()) << c.pszName;
        EXPECT_EQ(109101, vecOutcomes[1].nId) << c.pszName;
        EXPECT_EQ(nId, PayloadOf(vecOutcomes[1])) << c.pszName;
        // A failure blocks more than its own request: id 0, the failed id and one never requested
        // are all refused. The casts give the braced list a single element type, which the loop
        // needs to deduce it.
        for (int64_t nAsked : {0LL, static_cast<long long>(nId), static_cast<long long>(nId) + 1})
            EXPECT_EQ(-1, service.IsBuyInAllowed(nAsked)) << c.pszName;
        EXPECT_TRUE(service.HasRequest(nId)) << "a buy-in entry outlives its failure: " << c.pszName;
        EXPECT_EQ(1u, service.LogLines().size()) << c.pszName;
        // Stopping clears the refusal: after the restart the same id gives 1, an answer is needed,
        // instead of -1.
        service.StopService();
        ASSERT_TRUE(service.StartService());
        EXPECT_EQ(1, service.IsBuyInAllowed(nId)) << c.pszName;
    }
}

TEST_F(JurisdictionServiceSandboxTest, ALogoutDuringARequestAbortsItWithoutAMessage)
{
    // Four seconds is long enough for the stop below to arrive while the answer is still
    // outstanding.
    Answer(std::string("\"delayMs\": 4000, \"json\": ") + kOkAnswer);
    auto& service = Started(kMandatoryNL);
    const int64_t nId = service.RequestBuyInAllowance();
    ASSERT_GT(nId, 0);
    // Waits until the sandbox has the request, so the stop interrupts a running transfer and not
    // one that has yet to be sent.
    ASSERT_EQ(1u, control.HttpRequests({{"method", "POST"}, {"path", Path()}}, 1, 10s).size());
    EXPECT_TRUE(service.StopService());
    EXPECT_FALSE(service.HasRequest(nId));
    // Only the broadcast of the start is there. An abort treated as a failure would add 109101 and
    // a log line.
    EXPECT_EQ(Ids{109051}, service.Ids(1, 1500ms)) << "the aborted transfer ends silently";
    EXPECT_TRUE(service.LogLines().empty());
}

TEST_F(JurisdictionServiceSandboxTest, AReleaseDuringARequestAbortsItWithoutAMessage)
{
    Answer(std::string("\"delayMs\": 4000, \"json\": ") + kOkAnswer);
    auto& service = Started(kMandatoryNL);
    const int64_t nId = service.RequestBuyInAllowance();
    // As with the logout, the request must have reached the sandbox before the release, or nothing
    // would be in flight to abort.
    ASSERT_EQ(1u, control.HttpRequests({{"method", "POST"}, {"path", Path()}}, 1, 10s).size());
    service.OnMessage(nullptr, 109103, CKtvVariant(static_cast<long long>(nId)));
    EXPECT_FALSE(service.HasRequest(nId));
    EXPECT_EQ(Ids{109051}, service.Ids(1, 1500ms));
    // A failed request would leave -1 here; after a release the player may simply ask again.
    EXPECT_EQ(1, service.IsBuyInAllowed(0)) << "a release is not a failure";
}

TEST_F(JurisdictionServiceSandboxTest, APeriodicRequestGoesOutAFullPeriodAfterTheStartAndIsAnnounced)
{
    Answer(std::string("\"json\": ") + kOkAnswer);
    auto& service = Started("{\"periodicRealityCheckRequest\": {\"NL\": {\"interval\": 15, \"messages\": "
                            "{\"success\": 120001}}}}");
    // The interval is in minutes: 15 * 60000 is 900000 ms. After 899999 ms nothing may have gone
    // out, and the one further millisecond below completes the period.
    service.m_spJuggler->AdvanceTime(15 * 60000 - 1);
    EXPECT_EQ(Ids{109051}, service.Ids(1, 300ms));
    service.m_spJuggler->AdvanceTime(1);
    const auto vecOutcomes = service.WaitFor(2);
    ASSERT_EQ(2u, vecOutcomes.size());
    // The id comes from the "success" entry of the configuration, not from the 109100 used for
    // buy-ins.
    EXPECT_EQ(120001, vecOutcomes[1].nId);
    const int64_t nId = PayloadOf(vecOutcomes[1]);
    ASSERT_TRUE(service.GetRealityCheckResponseData(nId));
    EXPECT_EQ(0, service.IsBuyInAllowed(0)) << "NL has no mandatory check here";
    EXPECT_TRUE(service.MarkRealityCheckRequestComplianceCompleted(nId));
    // A buy-in entry would accept a second mark. Here the first one removes the entry, so the
    // second fails and 109102 appears just once in the list below.
    EXPECT_FALSE(service.MarkRealityCheckRequestComplianceCompleted(nId)) << "a periodic entry goes with its mark";
    EXPECT_EQ((Ids{109051, 120001, 109102}), service.Ids(3));
}

TEST_F(JurisdictionServiceSandboxTest, APeriodicFailureIsAnnouncedWithTheDefaultErrorIdAndForgotten)
{
    Answer("\"json\": {\"status\": \"error\"}");
    // No error id is configured, so the failure is announced as 110325. NL is also on the
    // mandatory list, since without that the refusal checked at the end could not show.
    auto& service = Started("{\"mandatoryRealityCheckBeforeBuyIn\": [\"NL\"], \"periodicRealityCheckRequest\": "
                            "{\"NL\": {\"interval\": 1, \"messages\": {\"success\": 120001}}}}");
    service.m_spJuggler->AdvanceTime(60000);
    const auto vecOutcomes = service.WaitFor(2);
    ASSERT_EQ(2u, vecOutcomes.size());
    EXPECT_EQ(110325, vecOutcomes[1].nId);
    // Unlike a failed buy-in request, a failed periodic one leaves no entry behind.
    EXPECT_FALSE(service.HasRequest(PayloadOf(vecOutcomes[1])));
    EXPECT_EQ(-1, service.IsBuyInAllowed(0)) << "a periodic failure also refuses the buy-ins";
}

TEST_F(JurisdictionServiceSandboxTest, AnswersCompleteWhileOtherThreadsAsk)
{
    Answer(std::string("\"delayMs\": 50, \"json\": ") + kOkAnswer);
    auto& service = Started(kMandatoryNL);
    std::vector<int64_t> vecIds;
    for (int i = 0; i < 6; ++i)
        vecIds.push_back(service.RequestBuyInAllowance());
    std::atomic<bool> bStop{false};
    std::vector<std::thread> vecAskers;
    for (int t = 0; t < 4; ++t) {
        vecAskers.emplace_back([&] {
            while (!bStop) {
                for (int64_t nId : vecIds) {
                    const int nAnswer = service.IsBuyInAllowed(nId);
                    // Either value is right, depending on whether this id's answer has arrived
                    // yet; -1 would mean that a request had failed.
                    EXPECT_TRUE(nAnswer == 0 || nAnswer == 1);
                    // The result is not looked at: the call is there to read the stored answers
                    // while others are being written.
                    service.GetRealityCheckResponseData(nId);
                }
            }
        });
    }
    // Seven broadcasts: one from the start and one for each of the six requests.
    const auto vecOutcomes = service.WaitFor(7);
    // The askers are stopped and joined before the assertion below. A failed ASSERT returns at
    // once, and destroying a thread that is still joinable ends the whole program.
    bStop = true;
    for (std::thread& asker : vecAskers)
        asker.join();
    ASSERT_EQ(7u, vecOutcomes.size());
    for (int64_t nId : vecIds)
        EXPECT_EQ(0, service.IsBuyInAllowed(nId)) << nId;
}

// The token service's tickets with a jurisdiction: "T<n>-<CC>" names it in player n's token.
TEST_F(JurisdictionServiceSandboxTest, TheTokenServiceGivesAJurisdictionTicketItsJurisdiction)
{
    struct STicketCase {
        const char* pszTicket;
        const char* pszJurisdiction;  // null: refused
    };
    // A ticket without a suffix is valid and has an empty jurisdiction. The prefix L with a
    // jurisdiction is refused, and so is a country code in lower case.
    const STicketCase cases[] = {{"T1-NL", "NL"}, {"T2-FR", "FR"}, {"T1", ""}, {"L1-NL", nullptr}, {"T1-nl", nullptr}};
    for (const STicketCase& c : cases) {
        CKtvHttpListener2 listener;
        std::mutex mutex;
        std::condition_variable cv;
        bool bDone = false;
        std::string strAnswer;
        listener.SetHttpRequestCompleteCallback([&](CKtvHttpListener2* pListener, int) {
            std::lock_guard<std::mutex> lock(mutex);
            // The body is copied inside the callback and under the lock, so it is complete by the
            // time the waiting thread sees bDone.
            strAnswer.assign(pListener->GetResponseData().begin(), pListener->GetResponseData().end());
            bDone = true;
            cv.notify_all();
        });
        // An error also sets bDone, so a broken transfer ends the wait at once instead of after
        // ten seconds.
        listener.SetHttpRequestErrorCallback([&](CKtvHttpListener2*, int, int) {
            std::lock_guard<std::mutex> lock(mutex);
            bDone = true;
            cv.notify_all();
        });
        ASSERT_TRUE(listener.HttpPost((state.httpsBase + "/platform/gettoken").c_str(),
                                      TKtvString<char>(std::string("{\"ticket\":\"") + c.pszTicket + "\"}"),
                                      nullptr));
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers an answer that arrives before the wait begins, when the
        // notification has already passed.
        ASSERT_TRUE(cv.wait_for(lock, 10s, [&] { return bDone; })) << c.pszTicket;
        CKtvVariant answer;
        dbread::ParseJsonText(TKtvString<char>(strAnswer), answer);
        const CKtvVariant* pToken = dbread::Find(answer, "tokendata");
        if (!c.pszJurisdiction) {
            EXPECT_EQ("INVALID_TICKET", std::string(dbread::String(dbread::Find(answer, "errorcode")).c_str()))
                << c.pszTicket;
            // A refused ticket has no token to look into, so the checks below are skipped.
            continue;
        }
        ASSERT_TRUE(pToken) << c.pszTicket;
        EXPECT_EQ(c.pszJurisdiction, std::string(dbread::String(dbread::Find(*pToken, "jurisdiction")).c_str()))
            << c.pszTicket;
    }
}

} // namespace
} // namespace ktvpokerlib
