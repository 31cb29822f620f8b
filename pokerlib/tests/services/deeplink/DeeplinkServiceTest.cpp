// The deep-link service: request ids, the per-view order of answers, the response records on the event path and
// the configured broadcasts, stopped services, bounded queues and the life-cycle answers.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/deeplink/CKtvDeeplinkService.h"
#include "pokerlib/tests/support/TBroadcastRecorder.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {
namespace {

using Service = ktvpokertest::TBroadcastRecorder<CKtvDeeplinkService>;

CKtvVariant DeeplinkJson(const char* pszText)
{
    CKtvVariant value;
    dbread::ParseJsonText(pszText, value);
    return value;
}

// The server message record of an answer, as the connection posts it (108996).
CKtvVariant Answer(const char* pszDataJson)
{
    auto spRecord = std::make_shared<CKtvVariant>();
    spRecord->AddToMap("data", DeeplinkJson(pszDataJson));
    spRecord->AddToMap("tag", TKtvString<char>("getdeeplink"));
    return CKtvVariant(spRecord);
}

// Stands in for the connection with a request sink and records both ways out of the service:
// m_vecEvents gets the events, the recorder in service the broadcasts. Answers are fed in by
// calling OnMessage directly.
class DeeplinkServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink is kept outside the fixture and captures this, so TearDown has to clear it
        // before the fixture is gone. It records the request before it returns the result, so a
        // send made to fail is listed in m_vecSent too.
        pokerapi::helpers::SetRequestSink([this](const CKtvObject& request, const TKtvString<char>& strTo, bool) {
            std::lock_guard<std::mutex> lock(m_mutex);
            CKtvVariant params;
            request.GetParameter("params", params);
            m_vecSent.push_back(std::string(strTo.c_str()) + " " + KtvJsonStringify(params, false).c_str());
            return m_bSendSucceeds.load();
        });
        m_spEvents = libzarn::CEventListener::Create(IKtvDeeplinkService::EVENT_DEEPLINK_SERVICE_RESPONSE_RECEIVED,
                                                      [this](libzarn::IEvent* pEvent) {
                                                          // Copied, because the event hands over only a
                                                          // pointer to the record and the tests read it after
                                                          // the dispatch.
                                                          m_vecEvents.push_back(
                                                              *static_cast<CKtvVariant*>(pEvent->GetUserData()));
                                                      });
    }
    void TearDown() override { pokerapi::helpers::SetRequestSink({}); }
    void Start(const char* pszConfig = "{}")
    {
        ASSERT_TRUE(service.InitializeService(DeeplinkJson(pszConfig)));
        ASSERT_TRUE(service.StartService());
        service.AddEventListener(m_spEvents);
    }
    std::vector<std::string> Sent()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecSent;
    }
    static std::string JsonOf(const CKtvVariant& value) { return KtvJsonStringify(value, false).c_str(); }

    Service service;
    std::atomic<bool> m_bSendSucceeds{true};
    std::mutex m_mutex;
    std::vector<std::string> m_vecSent;
    std::vector<CKtvVariant> m_vecEvents;
    std::shared_ptr<libzarn::CEventListener> m_spEvents;
};

TEST_F(DeeplinkServiceTest, IdsRiseByOneAndAFailedSendStillUsesItsId)
{
    Start();
    // The id counter moves on even when the send fails: with a first id of n, the failed call uses
    // n + 1 but returns -1, and the next gets n + 2. GetPendingRequestIds then lists n and n + 2.
    const int64_t llFirst = service.RequestDeeplinkData("lobby", CKtvVariant());
    ASSERT_GT(llFirst, 0);
    m_bSendSucceeds = false;
    EXPECT_EQ(-1, service.RequestDeeplinkData("lobby", CKtvVariant()));
    m_bSendSucceeds = true;
    EXPECT_EQ(llFirst + 2, service.RequestDeeplinkData("lobby", CKtvVariant()));
    EXPECT_EQ((std::vector<int64_t>{llFirst, llFirst + 2}), service.GetPendingRequestIds("lobby"))
        << "the failed request stored nothing";
    ASSERT_FALSE(Sent().empty());
    EXPECT_EQ("statusjid {\"clientid\":\"\",\"trackingid\":\"\",\"view\":\"lobby\"}", Sent()[0]);
    EXPECT_EQ(-1, service.RequestDeeplinkData("", CKtvVariant())) << "an empty view";
}

TEST_F(DeeplinkServiceTest, AnswersCompleteTheOldestRequestOfTheirViewWithTheirRecord)
{
    Start();
    // Of the two cashier requests the second alone has custom data, so the records show by more
    // than the id which request an answer took.
    const int64_t llFirst = service.RequestDeeplinkData("cashier", CKtvVariant());
    const int64_t llSecond = service.RequestDeeplinkData("cashier", DeeplinkJson("{\"from\":\"table\"}"));
    const int64_t llOther = service.RequestDeeplinkData("promo", CKtvVariant());
    struct SCase {
        const char* pszData;
        std::string strRecord;
    };
    const std::string strLink = "{\"link\":\"https://l.example/c\",\"view\":\"cashier\"}";
    // An answer names just its view, not a request id, so the service takes that view's oldest:
    // the first cashier answer gets llFirst, the second llSecond and its custom data, and promo is
    // counted on its own. An error without errorcode becomes UNHANDLED, one with a code keeps it,
    // and custom data that was null is left out of the record.
    const SCase cases[] = {
        {"{\"tags\":[\"getdeeplink\",\"ok\"],\"payLoad\":{\"view\":\"cashier\",\"link\":\"https://l.example/c\"}}",
         "{\"deeplink\":" + strLink + ",\"id\":" + std::to_string(llFirst) + "}"},
        {"{\"tags\":[\"getdeeplink\",\"error\"],\"payLoad\":{\"view\":\"cashier\"}}",
         "{\"customData\":{\"from\":\"table\"},\"error\":\"UNHANDLED\",\"id\":" + std::to_string(llSecond) + "}"},
        {"{\"tags\":[\"getdeeplink\",\"error\"],\"payLoad\":{\"view\":\"promo\",\"errorcode\":\"NO_VIEW\"}}",
         "{\"error\":\"NO_VIEW\",\"id\":" + std::to_string(llOther) + "}"},
    };
    for (const SCase& c : cases) {
        m_vecEvents.clear();
        EXPECT_EQ(0, service.OnMessage(nullptr, 108996, Answer(c.pszData))) << c.pszData;
        ASSERT_EQ(1u, m_vecEvents.size()) << c.pszData;
        EXPECT_EQ(c.strRecord, JsonOf(m_vecEvents[0]));
    }
    // The event is not the only way out: for a view without configured broadcasts each answer is
    // also broadcast once, with the same record and in the order of the answers.
    const auto outcomes = service.WaitFor(0, std::chrono::milliseconds(0));
    ASSERT_EQ(3u, outcomes.size());
    for (size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(CKtvDeeplinkService::ZRM_KTVPOKERLIB_DEEPLINK_RECEIVED, outcomes[i].nId);
        EXPECT_EQ(cases[i].strRecord, JsonOf(outcomes[i].payload));
    }
    // Nothing pending any more: a further answer, or one without a view, completes nothing and is consumed.
    m_vecEvents.clear();
    // 0 means that the message was consumed, even if no request was waiting; -1 means that it is
    // not one for this service, here because of a foreign tag or a payload that is a number
    // instead of a record.
    EXPECT_EQ(0, service.OnMessage(nullptr, 108996, Answer(cases[0].pszData)));
    EXPECT_EQ(0, service.OnMessage(nullptr, 108996, Answer("{\"tags\":[\"getdeeplink\",\"ok\"],\"payLoad\":{}}")));
    EXPECT_EQ(-1, service.OnMessage(nullptr, 108996, Answer("{\"tags\":[\"other\",\"ok\"],\"payLoad\":{}}")));
    EXPECT_EQ(-1, service.OnMessage(nullptr, 108996, CKtvVariant(5)));
    EXPECT_TRUE(m_vecEvents.empty());
    EXPECT_EQ(3u, service.WaitFor(0, std::chrono::milliseconds(0)).size());
}

TEST_F(DeeplinkServiceTest, ConfiguredViewsAreBroadcastWithTheLinkInsteadOfTheEvent)
{
    Start("{\"deeplinkService\":{\"messagesBroadcastByDeeplinkId\":{\"bonus\":[210001,210002],\"none\":[]}}}");
    // Two requests, because the two answers below each take one: the first with a link, the second
    // without.
    const int64_t llId = service.RequestDeeplinkData("bonus", CKtvVariant());
    service.RequestDeeplinkData("bonus", CKtvVariant());
    service.OnMessage(nullptr, 108996,
                      Answer("{\"tags\":[\"getdeeplink\",\"ok\"],\"payLoad\":{\"view\":\"bonus\",\"link\":\"u1\"}}"));
    // Without a link nothing is broadcast, yet the request is taken.
    service.OnMessage(nullptr, 108996, Answer("{\"tags\":[\"getdeeplink\",\"ok\"],\"payLoad\":{\"view\":\"bonus\"}}"));
    EXPECT_TRUE(service.GetPendingRequestIds("bonus").empty());
    // Configured views are broadcast after a stop too, without a request.
    ASSERT_TRUE(service.StopService());
    // No request is attached here, so the payload expected below has the url alone, without id or
    // deeplink.
    service.OnMessage(nullptr, 108996,
                      Answer("{\"tags\":[\"getdeeplink\",\"ok\"],\"payLoad\":{\"view\":\"bonus\",\"link\":\"u2\"}}"));
    EXPECT_TRUE(m_vecEvents.empty());
    const auto outcomes = service.WaitFor(0, std::chrono::milliseconds(0));
    const std::string strFirst = "{\"deeplink\":{\"link\":\"u1\",\"view\":\"bonus\"},\"id\":" + std::to_string(llId) +
                                 ",\"url\":\"u1\"}";
    // Two ids for the first link, none for the answer without one, two for the link after the
    // stop: 2 + 0 + 2 = 4. Within an answer the ids follow the configured order, 210001 before
    // 210002.
    ASSERT_EQ(4u, outcomes.size());
    EXPECT_EQ(210001, outcomes[0].nId);
    EXPECT_EQ(210002, outcomes[1].nId);
    EXPECT_EQ(strFirst, JsonOf(outcomes[0].payload));
    EXPECT_EQ(strFirst, JsonOf(outcomes[1].payload));
    EXPECT_EQ(210001, outcomes[2].nId);
    EXPECT_EQ("{\"url\":\"u2\"}", JsonOf(outcomes[2].payload));
}

TEST_F(DeeplinkServiceTest, AStoppedServiceSendsNothingForLateAnswersAndRefusesRequests)
{
    Start();
    service.RequestDeeplinkData("lobby", CKtvVariant());
    ASSERT_TRUE(service.StopService());
    EXPECT_FALSE(service.StopService());
    EXPECT_EQ(-1, service.RequestDeeplinkData("lobby", CKtvVariant()));
    // The answer is still consumed although the service is stopped, but the request that was
    // waiting gives neither event nor broadcast. This differs from a configured view, which is
    // broadcast after a stop as well.
    EXPECT_EQ(0, service.OnMessage(nullptr, 108996,
                                   Answer("{\"tags\":[\"getdeeplink\",\"ok\"],\"payLoad\":{\"view\":\"lobby\"}}")));
    EXPECT_TRUE(m_vecEvents.empty());
    EXPECT_TRUE(service.WaitFor(0, std::chrono::milliseconds(0)).empty());
}

TEST_F(DeeplinkServiceTest, EachViewKeepsOnlyItsNewestRequests)
{
    Start();
    std::vector<int64_t> vecIds;
    // No answer arrives, so the requests pile up. Three more than the limit are sent: indices 0 to
    // 2 drop out, index 3 is the oldest left, and the number pending stays at
    // MAX_PENDING_PER_VIEW.
    for (size_t i = 0; i < CKtvDeeplinkService::MAX_PENDING_PER_VIEW + 3; ++i)
        vecIds.push_back(service.RequestDeeplinkData("silent", CKtvVariant()));
    const std::vector<int64_t> vecPending = service.GetPendingRequestIds("silent");
    ASSERT_EQ(CKtvDeeplinkService::MAX_PENDING_PER_VIEW, vecPending.size());
    EXPECT_EQ(vecIds[3], vecPending.front()) << "the oldest went";
    EXPECT_EQ(vecIds.back(), vecPending.back());
}

TEST(DeeplinkServiceLifeTest, InitialisedOnceAndStartedOnlyAfterIt)
{
    // Uses the plain service without the fixture's sink, as no request is sent. The order is
    // initialise, start, destroy; a repeated initialise or start is refused, and destroying goes
    // back to the beginning, so a start fails until the next initialise.
    CKtvDeeplinkService service;
    EXPECT_FALSE(service.StartService());
    EXPECT_TRUE(service.InitializeService(CKtvVariant()));
    EXPECT_FALSE(service.InitializeService(CKtvVariant()));
    EXPECT_TRUE(service.StartService());
    EXPECT_FALSE(service.StartService());
    service.DestroyService();
    EXPECT_FALSE(service.StartService());
    EXPECT_TRUE(service.InitializeService(CKtvVariant())) << "destroyed, it may be set up again";
}

} // namespace
} // namespace ktvpokerlib
