// Request-to-answer round trips through the sandbox (client -> XMPP server -> game service and back) with a
// bare gloox client, with one request in flight and with 32: median and 99th-percentile latency and
// messages per second. The baseline the client's own connection is measured against. Starts and stops a
// sandbox of its own.

#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "sandbox/support/CSandboxXmppClient.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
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
