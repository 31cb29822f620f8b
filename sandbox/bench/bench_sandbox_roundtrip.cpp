// Request-to-answer round trips through the sandbox (client -> XMPP server -> game service and back) with a
// bare gloox client, with one request in flight and with 32: median and 99th-percentile latency and
// messages per second. The baseline the client's own connection is measured against. And the table engine's
// answer to a hero's request against the same request answered by a plain rule, on alternate turns: the engine's
// checks and state must not slow the component every test shares. Starts and stops a sandbox of its own.

#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "sandbox/support/CSandboxXmppClient.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using namespace ktvsandbox;
using Clock = std::chrono::steady_clock;

const std::string kStateDir = KTV_SANDBOX_BENCH_STATE_DIR;
const std::string kRequest = R"({"action":"bench","params":{"instance":"cg000001","tid":4242}})";
const std::string kAnswer =
    R"({"tags":["bench","ok"],"payLoad":{"tid":4242,"seats":[{"n":1,"name":"Ann","stack":1500},)"
    R"({"n":2,"name":"Bo","stack":2250},{"n":3,"name":"Cy","stack":980}],"pot":120,"street":"flop"}})";

std::unique_ptr<CSandboxXmppClient> g_client;
std::string g_statusJid;
std::string g_handJid;  // the paused scenario's hand address
const std::string kRuleHandJid = "h1@game.localhost/bench";
const std::string kStatus = R"({"action":"status","params":{"hid":4242001}})";

// A three-seat sit-and-go whose first hand pauses after the deal, so "status" is answered the same way each time.
const std::string kScript = R"({"hero":"@HERO@","kind":"sng","instance":null,"join":{"sngId":4242},
 "tournament":{"id":4242,"name":"Bench","seats":3,"startStack":150000,"levels":[[1000,2000,0,99]]},
 "table":{"tableId":4242,"jid":"t4242@game.localhost/1","handJid":"h{hid}@game.localhost/4242","firstHid":4242001,
          "heroSeat":1},
 "players":[{"seat":0,"name":"Alva"},{"seat":1,"hero":true},{"seat":2,"name":"Bruno"}],
 "pacing":{"stepMs":0,"handEndMs":0},
 "hands":[{"dealer":0,"pre":["0:fold","1:hero","2:check"],"flop":["1:hero","2:check"],
   "turn":["1:hero","2:check"],"river":["1:hero","2:check"],"expectHero":["call"],"pause":["deal"]}],
 "afterScript":"policy:checkfold"})";

int Script(const std::string& name, const std::string& extra = "") {
  const std::string command =
      "'" + CSandboxState::SandboxDir() + "/" + name + "' --state-dir '" + kStateDir + "' " + extra;
  return std::system(command.c_str());
}

double Percentile(std::vector<double>& sorted, double p) {
  const size_t index = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
  return sorted[index];
}

void BM_SandboxRoundTrip(benchmark::State& state) {
  const auto inFlight = static_cast<size_t>(state.range(0));
  std::deque<Clock::time_point> sent;  // answers come back in request order
  std::vector<double> latencies;
  auto send = [&] {
    sent.push_back(Clock::now());
    g_client->Send(g_statusJid, kRequest);
  };
  while (sent.size() < inFlight) send();
  const auto start = Clock::now();
  for (auto _ : state) {
    if (!g_client->WaitForMessage(std::chrono::seconds(10))) {
      state.SkipWithError("no answer within 10 s");
      break;
    }
    latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent.front()).count());
    sent.pop_front();
    send();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  while (!sent.empty() && g_client->WaitForMessage(std::chrono::seconds(10))) sent.pop_front();
  if (latencies.empty()) return;
  std::sort(latencies.begin(), latencies.end());
  state.counters["median_us"] = Percentile(latencies, 0.5);
  state.counters["p99_us"] = Percentile(latencies, 0.99);
  state.counters["msgs_per_s"] = static_cast<double>(latencies.size()) / seconds;
}
BENCHMARK(BM_SandboxRoundTrip)->Arg(1)->Arg(32)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

double TimedAnswer(const std::string& to) {
  const auto sent = Clock::now();
  g_client->Send(to, kStatus);
  if (!g_client->WaitForMessage(std::chrono::seconds(10))) return -1;
  return std::chrono::duration<double, std::micro>(Clock::now() - sent).count();
}

void BM_TableEngineVersusRule(benchmark::State& state) {
  std::vector<double> engine, rule;
  for (auto _ : state) {
    const double a = TimedAnswer(g_handJid);
    const double b = TimedAnswer(kRuleHandJid);
    if (a < 0 || b < 0) {
      state.SkipWithError("no answer within 10 s");
      break;
    }
    engine.push_back(a);
    rule.push_back(b);
  }
  if (engine.empty()) return;
  std::sort(engine.begin(), engine.end());
  std::sort(rule.begin(), rule.end());
  state.counters["engine_median_us"] = Percentile(engine, 0.5);
  state.counters["rule_median_us"] = Percentile(rule, 0.5);
  state.counters["x_rule_median"] = Percentile(engine, 0.5) / Percentile(rule, 0.5);  // goal <= 1.5
  state.counters["x_rule_p99"] = Percentile(engine, 0.99) / Percentile(rule, 0.99);   // goal <= 2
}
BENCHMARK(BM_TableEngineVersusRule)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Starts the scenario, joins it as its hero and waits at its pause; returns the hand address and the answer the
// engine gives to "status" there, which the rule repeats.
std::string OpenPausedTable(CSandboxControl& control, const CSandboxState& sandbox) {
  std::string script = kScript;
  script.replace(script.find("@HERO@"), 6, sandbox.users[0].jid);
  const std::string id = control.StartTable("{\"owner\":\"bench\",\"script\":" + script + "}");
  g_client->Send(sandbox.jids.at("tourctrljid"),
                 R"({"action":"joinSNGQueues","params":{"sngids":[4242],"instance":"sg004242"}})");
  const auto init = g_client->WaitForMessage(std::chrono::seconds(10));
  if (!init) throw std::runtime_error("the table did not open");
  g_client->Send(init->from, R"({"action":"hello","params":{"tid":4242,"instance":"sg004242"}})");
  std::optional<SSandboxMessage> last;
  for (int i = 0; i < 4; ++i) last = g_client->WaitForMessage(std::chrono::seconds(10));  // ok, init, blinds, deal
  if (!last || control.TableState(id, "pause:deal", std::chrono::seconds(10)).waiting != "pause:deal") {
    throw std::runtime_error("the table did not reach its pause");
  }
  g_handJid = last->from;
  return last->body;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (Script("start", "--users 1") != 0) {
    std::cerr << "could not start the sandbox\n";
    return 1;
  }
  int status = 0;
  try {
    const CSandboxState sandbox = CSandboxState::Load(kStateDir + "/state.json");
    CSandboxControl(sandbox).AddGameRules("[{\"action\":\"bench\",\"answers\":[{\"body\":" +
                                          CSandboxControl::Quote(kAnswer) + "}]}]");
    g_statusJid = sandbox.jids.at("statusjid");
    g_client = std::make_unique<CSandboxXmppClient>(CSandboxXmppClient::UserOptions(sandbox, 0, "bench"));
    if (!g_client->Connect(std::chrono::seconds(10))) throw std::runtime_error("the client could not log in");
    CSandboxControl control(sandbox);
    const std::string deal = OpenPausedTable(control, sandbox);
    control.AddGameRules("[{\"action\":\"status\",\"to\":" + CSandboxControl::Quote(kRuleHandJid) +
                         ",\"answers\":[{\"body\":" + CSandboxControl::Quote(deal) + "}]}]");
    benchmark::RunSpecifiedBenchmarks();
    g_client.reset();
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    status = 1;
  }
  benchmark::Shutdown();
  Script("stop");
  return status;
}
