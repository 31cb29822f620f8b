// The start-up messages service on a test juggler and a fixed clock: what a start broadcasts, arrivals with and
// without payloads, groups of alternatives, the time-out, follow-ups newest first, a stop by logout and restarts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/startup/CKtvPokerValidUserStartupService.h"
#include "pokerlib/tests/support/TBroadcastRecorder.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokerlib {
namespace {

using Service = ktvpokertest::TBroadcastRecorder<CKtvPokerValidUserStartupService>;
// 109030 opens the broadcasts of a start that has something to wait for, and 109031 closes them
// once the waiting is over. A start with nothing to wait for sends 109031 alone, and a stop by
// logout leaves 109031 out.
constexpr int kStarted = 109030;
constexpr int kFinished = 109031;

CKtvVariant StartupJson(const char* pszText)
{
    CKtvVariant value;
    dbread::ParseJsonText(pszText, value);
    return value;
}

// The juggler and the fixed clock are set statically, so they outlive a single service and must be
// moved together through Advance. Broadcasts reads the service that Make built last, so Make has
// to come first.
class ValidUserStartupServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKtvPokerDBScheduler::SetJuggler(spJuggler);
        CDateTimeUtil::SetFixedTime(llNow);
    }
    void TearDown() override
    {
        // The service goes while its juggler is still set. The two static settings are then undone
        // so that the next test does not inherit them.
        spService.reset();
        CKtvPokerDBScheduler::SetJuggler(nullptr);
        CDateTimeUtil::SetFixedTime(0);
    }
    Service& Make(const std::string& strWaitMessages)
    {
        // The new service replaces the previous one, so a reference from an earlier Make dangles.
        // The loops over cases therefore take a fresh reference in each round.
        spService = std::make_unique<Service>();
        // The argument is pasted in as raw JSON, which lets a case pass malformed entries or a
        // bare 7. An ASSERT would not compile here, because the method returns a value.
        EXPECT_TRUE(spService->InitializeService(
            StartupJson(("{\"userStartupService\":{\"waitMessages\":" + strWaitMessages + "}}").c_str())));
        return *spService;
    }
    void Advance(int64_t llSeconds)
    {
        // The clock moves before the juggler, so a callback fired by AdvanceTime already reads the
        // new time. The juggler counts in milliseconds: Advance(9) moves it by 9000.
        llNow += llSeconds;
        CDateTimeUtil::SetFixedTime(llNow);
        spJuggler->AdvanceTime(llSeconds * 1000);
    }
    // The broadcasts so far as "id" or "id payload".
    std::vector<std::string> Broadcasts()
    {
        std::vector<std::string> vec;
        // A count and a wait of zero take what has been recorded so far. The record is not emptied
        // by reading, so later calls return the earlier broadcasts too.
        for (const auto& outcome : spService->WaitFor(0, std::chrono::milliseconds(0))) {
            // Only a map is printed as a payload; an outcome with a value of another kind shows up
            // as its bare id.
            const bool bPayload = outcome.payload.GetType() == CKtvVariant::Type::MAP;
            vec.push_back(std::to_string(outcome.nId) +
                          (bPayload ? " " + std::string(KtvJsonStringify(outcome.payload, false).c_str()) : ""));
        }
        return vec;
    }

    std::shared_ptr<libzarn::CJuggler> spJuggler = std::make_shared<libzarn::CJuggler>();
    int64_t llNow = 1'700'000'000;
    std::unique_ptr<Service> spService;
};

TEST_F(ValidUserStartupServiceTest, AnArrivalSendsItsFollowUpsThenFinishes)
{
    // An entry is the awaited message id, the payload it must carry (null accepts any), the
    // time-out in seconds and the follow-ups. Each follow-up is a list of an id and an optional
    // payload.
    Service& service = Make("[[500, null, 10, [[600, {\"a\": 1}], [601]]]]");
    ASSERT_TRUE(service.StartService());
    EXPECT_TRUE(service.IsActivated());
    EXPECT_FALSE(service.StartService()) << "a second start while waiting";
    // The cast only supplies a sender that is not null. The return value is -1 for the counted
    // message further down as well, so only IsActivated tells the two apart.
    EXPECT_EQ(-1, service.OnMessage(reinterpret_cast<libzarn::IDisplayObject*>(&service), 500, CKtvVariant()))
        << "messages from display objects do not count";
    EXPECT_TRUE(service.IsActivated());
    EXPECT_EQ(-1, service.OnMessage(nullptr, 500, StartupJson("{\"any\": true}")));
    EXPECT_FALSE(service.IsActivated());
    EXPECT_EQ((std::vector<std::string>{"109030", "600 {\"a\":1}", "601", "109031"}), Broadcasts());
    // Twenty seconds go well past the entry's 10, so a time-out left running would add a second
    // 109031.
    Advance(20);
    EXPECT_EQ(4u, Broadcasts().size()) << "the time-out went with the wait";
}

TEST_F(ValidUserStartupServiceTest, WithoutArrivalsOnlyTheTimeOutFinishes)
{
    Service& service = Make("[[500, null, 10, [[600, {\"a\": 1}]]]]");
    ASSERT_TRUE(service.StartService());
    Advance(9);
    EXPECT_TRUE(service.IsActivated());
    Advance(1);
    EXPECT_FALSE(service.IsActivated());
    // The follow-up 600 is missing because its message never came: a time-out ends the wait but
    // does not stand in for the arrival.
    EXPECT_EQ((std::vector<std::string>{"109030", "109031"}), Broadcasts());
}

TEST_F(ValidUserStartupServiceTest, PayloadsGroupsAndOrderDecideTheFollowUps)
{
    struct SCase {
        const char* pszName;
        const char* pszConfig;
        std::vector<std::pair<int, const char*>> vecMessages; // id, payload JSON (null: none)
        std::vector<std::string> vecExpected;
        bool bActivatedAfter;
    };
    // In the group case 502 settles the whole group, so 701 is sent and the later 501 no longer
    // adds 700; 503 has no follow-ups and just ends the wait. In the last case [520, null] lacks a
    // time-out and is dropped, and of the follow-ups 7, [] and [722] only the last is usable.
    const SCase cases[] = {
        {"a payload must be equal", "[[500, {\"k\": 1}, 30, [[600]]]]",
         {{500, "{\"k\": 2}"}, {500, "{\"k\": 1}"}}, {"109030", "600", "109031"}, false},
        {"a mismatch keeps waiting", "[[500, {\"k\": 1}, 30, [[600]]]]", {{500, "{\"k\": 2}"}}, {"109030"}, true},
        {"group members are alternatives", "[[[501, null, 30, [[700]]], [502, null, 30, [[701]]]], [503, null, 30]]",
         {{502, nullptr}, {501, nullptr}, {503, nullptr}}, {"109030", "701", "109031"}, false},
        {"newest first", "[[510, null, 30, [[710]]], [511, null, 30, [[711]]]]", {{510, nullptr}, {511, nullptr}},
         {"109030", "711", "710", "109031"}, false},
        {"short and malformed entries are skipped", "[[520, null], [], \"x\", [521, null, 30, [7, [], [722]]]]",
         {{520, nullptr}, {521, nullptr}}, {"109030", "722", "109031"}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        Service& service = Make(c.pszConfig);
        ASSERT_TRUE(service.StartService());
        for (const auto& [nId, pszPayload] : c.vecMessages)
            service.OnMessage(nullptr, nId, pszPayload ? StartupJson(pszPayload) : CKtvVariant());
        EXPECT_EQ(c.vecExpected, Broadcasts());
        EXPECT_EQ(c.bActivatedAfter, service.IsActivated());
        // The time-out that a mismatch cancelled runs again.
        Advance(31);
        // The longest wait in the table is 30 s, so after 31 s the mismatch case is over too. The
        // other cases were inactive before the clock moved.
        EXPECT_FALSE(service.IsActivated());
    }
}

TEST_F(ValidUserStartupServiceTest, ALogoutSendsWhatArrivedWithoutFinishing)
{
    Service& service = Make("[[500, null, 30, [[600]]], [501, null, 30, [[601]]]]");
    ASSERT_TRUE(service.StartService());
    service.OnMessage(nullptr, 500, CKtvVariant());
    EXPECT_TRUE(service.StopService());
    EXPECT_FALSE(service.StopService());
    // The stop sends 600, whose message had arrived, but neither 601 nor the closing 109031.
    EXPECT_EQ((std::vector<std::string>{"109030", "600"}), Broadcasts());
    Advance(60);
    EXPECT_EQ(2u, Broadcasts().size()) << "no time-out after the stop";
    // The next login waits again from the start.
    ASSERT_TRUE(service.StartService());
    EXPECT_TRUE(service.IsActivated());
}

TEST_F(ValidUserStartupServiceTest, NothingToWaitForFinishesAtOnce)
{
    // An empty list, a time-out of zero or less and a value that is no list all leave nothing to
    // wait for. The start still succeeds, but 109030 is not sent.
    for (const char* pszConfig : {"[]", "[[500, null, 0]]", "[[500, null, -5]]", "7"}) {
        SCOPED_TRACE(pszConfig);
        Service& service = Make(pszConfig);
        EXPECT_TRUE(service.StartService());
        EXPECT_FALSE(service.IsActivated());
        EXPECT_EQ((std::vector<std::string>{"109031"}), Broadcasts());
    }
    // A service initialized with an empty variant, so without any userStartupService section, also
    // finishes at once with one broadcast.
    Service service;
    EXPECT_TRUE(service.InitializeService(CKtvVariant()));
    EXPECT_TRUE(service.StartService());
    EXPECT_EQ(1u, service.WaitFor(1, std::chrono::milliseconds(0)).size());
}

TEST_F(ValidUserStartupServiceTest, TheTimeOutFollowsTheLongestWaitStillOpen)
{
    // The wait first runs to 40 s for the sake of 500. When 500 arrives at 5 s only the 10 s entry
    // is open, and its time counts from the start, so 5 s remain rather than 10.
    Service& service = Make("[[500, null, 40, [[600]]], [501, null, 10, [[601]]]]");
    ASSERT_TRUE(service.StartService());
    Advance(5);
    service.OnMessage(nullptr, 500, CKtvVariant());
    EXPECT_TRUE(service.IsActivated());
    Advance(5);
    EXPECT_FALSE(service.IsActivated()) << "10 s from the start, once the 40 s entry arrived";
    EXPECT_EQ((std::vector<std::string>{"109030", "600", "109031"}), Broadcasts());
}

} // namespace
} // namespace ktvpokerlib
