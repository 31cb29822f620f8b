// End-to-end checks of the sandbox with a bare gloox client: a large request and its scripted answer
// travel byte-identical, pushes and delays keep their order, floods arrive numbered and in order and a push of
// several megabytes passes the XMPP server, presences are recorded, and scripted drops
// end the client's stream the way the script says. Each test scripts rules only for its own resource, and every
// message it waits for carries its owner name: other programs' sessions of the same player are pushed to meanwhile,
// and a message for a session that has gone (a previous test's) goes to the player's other sessions.

#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "sandbox/support/CSandboxXmppClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>

namespace ktvsandbox {
namespace {

using std::chrono::milliseconds;
constexpr milliseconds kSmokeWait{10000};
// A message of several megabytes through the XMPP server on a loaded machine.
constexpr milliseconds kLargeWait{90000};

// About 2.6 KB of JSON holding everything an XML stream must escape or carry as multi-byte UTF-8.
std::string LargeJson(const std::string& action, const std::string& tagsOrParams) {
  std::string items;
  for (int i = 0; items.size() < 2500; ++i) {
    if (!items.empty()) items += ",";
    items += "{\"n\":" + std::to_string(i) +
             ",\"text\":\"\\\"quoted\\\" <tag attr='x'> & &amp; ]]> caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x82\xA1\"}";
  }
  return "{" + tagsOrParams + ",\"" + action + "\":[" + items + "]}";
}

class SandboxSmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state = CSandboxState::Load();
    control = std::make_unique<CSandboxControl>(state);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    owner = std::string(info->name()) + "-" + std::to_string(getpid());
    client = std::make_unique<CSandboxXmppClient>(CSandboxXmppClient::UserOptions(state, 0, owner));
    ASSERT_TRUE(client->Connect(kSmokeWait)) << "error " << client->LastError();
    EXPECT_EQ(client->LastCertStatus(), gloox::CertOk);
  }
  void TearDown() override {
    if (control) control->RemoveGameRules(owner);
  }
  std::string Jid(const std::string& key) const { return state.jids.at(key); }
  // The next message whose body names this test's owner; the others are skipped.
  std::optional<SSandboxMessage> WaitForOwnMessage(milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
      auto received =
          client->WaitForMessage(std::chrono::duration_cast<milliseconds>(deadline - now) + milliseconds(1));
      if (!received || received->body.find(owner) != std::string::npos) return received;
    }
    return std::nullopt;
  }

  CSandboxState state;
  std::unique_ptr<CSandboxControl> control;
  std::unique_ptr<CSandboxXmppClient> client;
  std::string owner;
};

TEST_F(SandboxSmokeTest, LargeRequestAndScriptedAnswerTravelByteIdentical) {
  const std::string action = "smoke-" + owner;
  const std::string request = LargeJson("params", "\"action\":" + CSandboxControl::Quote(action));
  const std::string answer = LargeJson("payLoad", "\"tags\":[" + CSandboxControl::Quote(action) + ",\"ok\"]");
  ASSERT_GT(request.size(), 2500u);
  control->AddGameRules("[{\"owner\":" + CSandboxControl::Quote(owner) + ",\"action\":" +
                        CSandboxControl::Quote(action) + ",\"from\":" + CSandboxControl::Quote(client->FullJid()) +
                        ",\"answers\":[{\"body\":" + CSandboxControl::Quote(answer) + "}]}]");

  client->Send(Jid("statusjid"), request);

  const auto received = WaitForOwnMessage(kSmokeWait);
  ASSERT_TRUE(received.has_value());
  EXPECT_EQ(received->from, Jid("statusjid"));
  EXPECT_EQ(received->body, answer);
  const auto records = control->GameRequests({{"from", client->FullJid()}, {"action", action}}, 1, kSmokeWait);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].body, request);
  EXPECT_EQ(records[0].to, Jid("statusjid"));
  EXPECT_EQ(records[0].kind, "message");
}

TEST_F(SandboxSmokeTest, PushOvertakesADelayedAnswer) {
  const std::string action = "slow-" + owner;
  const std::string late = "{\"tags\":[" + CSandboxControl::Quote("late-" + owner) + ",\"ok\"],\"payLoad\":{}}";
  const std::string notice = "{\"tags\":[" + CSandboxControl::Quote("notify-" + owner) + "],\"payLoad\":{}}";
  control->AddGameRules("[{\"owner\":" + CSandboxControl::Quote(owner) + ",\"action\":" +
                        CSandboxControl::Quote(action) + ",\"from\":" + CSandboxControl::Quote(client->FullJid()) +
                        ",\"delayMs\":300,\"answers\":[{\"json\":" + late + "}]}]");
  client->Send(Jid("cgctrljid"), "{\"action\":" + CSandboxControl::Quote(action) + ",\"params\":{}}");
  ASSERT_EQ(control->GameRequests({{"from", client->FullJid()}, {"action", action}}, 1, kSmokeWait).size(), 1u);
  control->PushMessage(client->FullJid(), "notify", notice);

  const auto first = WaitForOwnMessage(kSmokeWait);
  const auto second = WaitForOwnMessage(kSmokeWait);
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(first->from, Jid("notifyjid"));
  EXPECT_EQ(first->body, notice);
  EXPECT_EQ(second->from, Jid("cgctrljid"));
  EXPECT_EQ(second->body, late);
}

// A flood arrives whole and in order, each message numbered; a message of several megabytes passes the XMPP server
// byte-identical; a flood without a count the service takes is refused before anything is sent.
TEST_F(SandboxSmokeTest, AFloodArrivesNumberedInOrderAndAMessageOfSeveralMegabytesPassesWhole) {
  constexpr int kFlood = 2000;
  const std::string floodTag = "{\"tags\":[" + CSandboxControl::Quote("flood-" + owner) + "],\"payLoad\":{\"n\":\"";
  control->FloodMessages(client->FullJid(), "notify", floodTag + "{n}-{n}\"}}", kFlood);
  for (int n = 0; n < kFlood; ++n) {
    const auto received = WaitForOwnMessage(kSmokeWait);
    ASSERT_TRUE(received.has_value()) << "message " << n;
    ASSERT_EQ(received->body, floodTag + std::to_string(n) + "-" + std::to_string(n) + "\"}}");
    EXPECT_EQ(received->from, Jid("notifyjid"));
  }
  const std::string large = "{\"tags\":[" + CSandboxControl::Quote("large-" + owner) + "],\"payLoad\":\"" +
                            std::string(6 * 1024 * 1024, 'x') + "\"}";
  control->PushMessage(client->FullJid(), "notify", large);
  const auto received = WaitForOwnMessage(kLargeWait);
  ASSERT_TRUE(received.has_value());
  EXPECT_EQ(received->body.size(), large.size());
  EXPECT_TRUE(received->body == large);
  for (const char* count : {"0", "100001", "2.5", "\"3\""}) {
    EXPECT_THROW(control->Call("POST", "/_sandbox/game/flood",
                               "{\"to\":" + CSandboxControl::Quote(client->FullJid()) + ",\"body\":" +
                                   CSandboxControl::Quote("refused-" + owner) + ",\"count\":" + count + "}"),
                 std::runtime_error)
        << count;
  }
  EXPECT_FALSE(WaitForOwnMessage(milliseconds(300)).has_value()) << "a refused flood sent nothing";
}

TEST_F(SandboxSmokeTest, DirectedPresenceIsRecorded) {
  client->SendPresence(Jid("mscounterjid"), true);
  const auto records = control->GameRequests({{"from", client->FullJid()}, {"kind", "presence"}}, 1, kSmokeWait);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].to, Jid("mscounterjid"));
  EXPECT_EQ(records[0].type, "available");
}

TEST_F(SandboxSmokeTest, AnEchoingAnswerCarriesTheRequestsParamsOverItsOwnPayload) {
  const std::string action = "echo-" + owner;
  const std::string rule = "{\"owner\":" + CSandboxControl::Quote(owner) +
                           ",\"action\":" + CSandboxControl::Quote(action) +
                           ",\"from\":" + CSandboxControl::Quote(client->FullJid()) +
                           ",\"answers\":[{\"json\":{\"tags\":[" + CSandboxControl::Quote(action) +
                           ",\"ok\"],\"payLoad\":{\"kept\":1,\"alias\":\"rule\"}}," + "\"echoParams\":true}]}";
  control->AddGameRules("[" + rule + "]");
  struct Case {
    const char* what;
    std::string params;   // the request's "params", as JSON text, or empty for none
    std::string payload;  // the answer's payLoad
  } const cases[] = {
      {"params win over the rule's keys", "{\"alias\":\"caf\u00e9 ann\",\"avatarid\":7}",
       "{\"kept\":1,\"alias\":\"caf\xC3\xA9 ann\",\"avatarid\":7}"},
      {"no params", "", "{\"kept\":1,\"alias\":\"rule\"}"},
      {"params that are no object", "[1,2]", "{\"kept\":1,\"alias\":\"rule\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    client->Send(Jid("statusjid"), "{\"action\":" + CSandboxControl::Quote(action) +
                                       (c.params.empty() ? "" : ",\"params\":" + c.params) + "}");
    const auto received = WaitForOwnMessage(kSmokeWait);
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->body,
              "{\"tags\":[" + CSandboxControl::Quote(action) + ",\"ok\"],\"payLoad\":" + c.payload + "}");
  }
  // An echo needs a JSON answer whose payLoad is an object.
  for (const char* answer : {"{\"body\":\"x\",\"echoParams\":true}", "{\"json\":{\"payLoad\":[]},\"echoParams\":true}",
                             "{\"json\":{},\"echoParams\":\"yes\"}"}) {
    SCOPED_TRACE(answer);
    EXPECT_THROW(
        control->AddGameRules("[{\"owner\":" + CSandboxControl::Quote(owner) + ",\"answers\":[" + answer + "]}]"),
        std::runtime_error);
  }
}

TEST_F(SandboxSmokeTest, ARelativeAnswerNamesItsTimesFromTheMomentItIsSent) {
  const std::string action = "relative-" + owner;
  const std::string rule = "{\"owner\":" + CSandboxControl::Quote(owner) +
                           ",\"action\":" + CSandboxControl::Quote(action) +
                           ",\"from\":" + CSandboxControl::Quote(client->FullJid()) +
                           ",\"answers\":[{\"relativeTimes\":true,\"json\":{\"tags\":[" +
                           CSandboxControl::Quote(action) + "],\"payLoad\":{\"start\":\"{now-600}\","
                           "\"days\":[\"{week+72000}\",\"{week}\"],\"kept\":\"at {now}\",\"later\":\"{never}\"}}}]}";
  control->AddGameRules("[" + rule + "]");
  const long long before = static_cast<long long>(std::time(nullptr));
  client->Send(Jid("statusjid"), "{\"action\":" + CSandboxControl::Quote(action) + "}");
  const auto received = WaitForOwnMessage(kSmokeWait);
  const long long after = static_cast<long long>(std::time(nullptr));
  ASSERT_TRUE(received.has_value());
  std::smatch match;
  ASSERT_TRUE(std::regex_match(received->body, match,
                               std::regex(R"(\{"tags":\[".*"\],"payLoad":\{"start":(\d+),"days":\[(\d+),(\d+)\],)"
                                          R"("kept":"at \{now\}","later":"\{never\}"\}\})")))
      << received->body;
  const long long start = std::stoll(match[1]);
  const long long evening = std::stoll(match[2]);
  const long long monday = std::stoll(match[3]);
  EXPECT_GE(start, before - 600);
  EXPECT_LE(start, after - 600);
  // 00:00 UTC of this week's Monday (1970-01-01, day 0, was a Thursday), and 20:00 UTC of that day.
  EXPECT_EQ(((monday / 86400) + 3) % 7, 0) << monday;
  EXPECT_EQ(monday % 86400, 0) << monday;
  EXPECT_LE(monday, before);
  EXPECT_GT(monday + 604800, after);
  EXPECT_EQ(evening, monday + 72000);
  // Relative times need a JSON answer of their own, no echo.
  for (const char* answer : {"{\"body\":\"x\",\"relativeTimes\":true}", "{\"json\":{},\"relativeTimes\":1}",
                             "{\"json\":{},\"relativeTimes\":true,\"echoParams\":true}"}) {
    SCOPED_TRACE(answer);
    EXPECT_THROW(
        control->AddGameRules("[{\"owner\":" + CSandboxControl::Quote(owner) + ",\"answers\":[" + answer + "]}]"),
        std::runtime_error);
  }
}

TEST_F(SandboxSmokeTest, UnscriptedRequestIsRecordedButNotAnswered) {
  client->Send(Jid("hudjid"), "not json at all");
  const auto records = control->GameRequests({{"from", client->FullJid()}, {"to", "hud"}}, 1, kSmokeWait);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].body, "not json at all");
  EXPECT_EQ(records[0].action, "");
  // Other tests' sessions of the same player may push to every resource meanwhile: only an answer from the
  // service asked counts.
  const auto deadline = std::chrono::steady_clock::now() + milliseconds(200);
  for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
    const auto received =
        client->WaitForMessage(std::chrono::duration_cast<milliseconds>(deadline - now) + milliseconds(1));
    if (!received) break;
    EXPECT_NE(received->from.rfind(Jid("hudjid"), 0), 0u) << "answered: " << received->body;
  }
}

TEST_F(SandboxSmokeTest, ScriptedDropsEndTheStreamAsScripted) {
  struct Case {
    const char* drop;  // the rule's "drop" object
    gloox::ConnectionError error;
    gloox::StreamError streamError;  // checked for stream errors only
  };
  const Case cases[] = {
      {R"({"condition":"system-shutdown"})", gloox::ConnStreamError, gloox::StreamErrorSystemShutdown},
      {R"({"condition":"conflict","text":"replaced"})", gloox::ConnStreamError, gloox::StreamErrorConflict},
      {R"({})", gloox::ConnStreamClosed, gloox::StreamErrorUndefined},
  };
  const std::string action = "drop-" + owner;
  const std::string bye = "bye " + owner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    control->RemoveGameRules(owner);
    control->AddGameRules("[{\"owner\":" + CSandboxControl::Quote(owner) + ",\"action\":" +
                          CSandboxControl::Quote(action) + ",\"from\":" + CSandboxControl::Quote(client->FullJid()) +
                          ",\"answers\":[{\"body\":" + CSandboxControl::Quote(bye) + "}],\"drop\":" + c.drop + "}]");
    if (!client->LoggedIn()) {
      ASSERT_TRUE(client->Connect(kSmokeWait));
    }
    client->Send(Jid("statusjid"), "{\"action\":" + CSandboxControl::Quote(action) + ",\"params\":{}}");

    const auto answer = WaitForOwnMessage(kSmokeWait);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->body, bye);
    ASSERT_TRUE(client->WaitForDisconnect(kSmokeWait));
    EXPECT_EQ(client->LastError(), c.error);
    if (c.error == gloox::ConnStreamError) {
      EXPECT_EQ(client->LastStreamError(), c.streamError);
    }
  }
}

}  // namespace
}  // namespace ktvsandbox
