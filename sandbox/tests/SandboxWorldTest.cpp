// The sandbox's default world, each test on a sandbox of its own started with it (its pacing made instant): the
// lobby's lists come from the world file, a cash table takes one buy-in and plays a hand whose pots and stacks
// add up, and the nine-seat sit-and-go is played by the scripted players and one test client to one winner. A bad
// world file is refused by start with its first error.

#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "sandbox/support/CSandboxXmppClient.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ktvsandbox {
namespace {

using std::chrono::milliseconds;
// The limit for one message, not for a whole test: Next() starts it again with each message, so a
// long game may run far beyond it as long as messages keep coming.
constexpr milliseconds kWorldWait{20000};
// The login and the first two addPlayer requests of the tournament test have to fit in this time,
// because they expect the answers given before the start. A larger value makes that test wait
// longer for its table.
constexpr int kTournamentStartsIn = 4;  // seconds
using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// Malformed text gives a null Json, which callers test where it matters. The returned owner holds
// the whole tree, so a const cJSON* taken from it by JsonAt is valid only while the owner lives.
Json ParseJson(const std::string& text) { return Json(cJSON_Parse(text.c_str()), &cJSON_Delete); }

// The unformatted print makes two trees comparable as strings whatever the whitespace of their
// sources, though the order of the members still counts. A null item prints as an empty string,
// and the buffer cJSON allocated is released with cJSON_free.
std::string PrintJson(const cJSON* item) {
  std::unique_ptr<char, decltype(&cJSON_free)> text(cJSON_PrintUnformatted(item), &cJSON_free);
  return text ? text.get() : "";
}

// A file that cannot be opened reads as an empty string, so in SetUp it shows up as a failed parse
// of the world.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Walks down one object key at a time. cJSON answers a lookup in null with null, so a missing link
// anywhere on the path gives null instead of a crash; Num, Text and Sum accept that null.
const cJSON* JsonAt(const cJSON* item, std::initializer_list<const char*> path) {
  for (const char* key : path) item = cJSON_GetObjectItemCaseSensitive(item, key);
  return item;
}

// A missing or non-numeric item becomes -1, which lets an expectation fail with a readable value.
// valuedouble is read because valueint is limited to the range of int; whole numbers stay exact up
// to 2^53.
long long Num(const cJSON* item) { return cJSON_IsNumber(item) ? static_cast<long long>(item->valuedouble) : -1; }
// An index outside the array gives -1 as well, since cJSON returns null for it. That covers a seat
// that is still -1 because it has not been learned.
long long NumAt(const cJSON* array, int index) { return Num(cJSON_GetArrayItem(array, index)); }
std::string Text(const cJSON* item) { return cJSON_IsString(item) ? item->valuestring : ""; }
std::string TextAt(const cJSON* array, int index) { return Text(cJSON_GetArrayItem(array, index)); }
// The entries of a message's "tags" decide how the tests sort it: index 0 is the kind, such as
// "buyin", and index 1 the sub-tag, such as "ok". Without that entry, or for a null body, the
// result is empty and matches no kind.
std::string Tag(const cJSON* body, int index) {
  const cJSON* tag = cJSON_GetArrayItem(JsonAt(body, {"tags"}), index);
  return cJSON_IsString(tag) ? tag->valuestring : "";
}

// A null or empty array sums to 0, while an element that is not a number counts as -1 through Num.
long long Sum(const cJSON* array) {
  long long total = 0;
  const cJSON* item = nullptr;
  cJSON_ArrayForEach(item, array) total += Num(item);
  return total;
}

// The command goes through the shell, and extra is appended unquoted so that it can carry both
// options and redirections. Paths inside it must therefore be quoted by the caller. The result is
// that of std::system, 0 when the script succeeded.
int RunSandboxScript(const std::string& script, const std::string& stateDir, const std::string& extra) {
  const std::string command =
      "'" + CSandboxState::SandboxDir() + "/" + script + "' --state-dir '" + stateDir + "' " + extra;
  return std::system(command.c_str());
}

// The process id keeps test processes running side by side out of each other's folders. Within one
// process the same name gives the same folder again, with whatever it already holds.
std::string Folder(const std::string& name) {
  const std::string dir = std::string(KTV_SANDBOX_SCRATCH_DIR) + "/world-" + name + "-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  return dir;
}

// Earlier content is replaced, which the bad-world test needs as it rewrites one file for each
// case. The stream closes on return, so the file is complete before a script reads it.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
}

// Each test gets a folder, a sandbox and a logged-in hero of its own. The world member stays the
// very tree the sandbox's file was printed from, changes included, so tests take their expected
// values from it instead of repeating numbers.
class SandboxWorldTest : public ::testing::Test {
 protected:
  // The order matters: the world is changed before it is written, written before the script
  // starts, and the state file is loaded only after the script has succeeded, because control and
  // hero are built from it.
  void SetUp() override {
    dir = Folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    world = ParseJson(ReadText(CSandboxState::SandboxDir() + "/world/default.json"));
    ASSERT_TRUE(world) << "the default world is JSON";
    // The tree takes ownership of the item put in, so it is not freed here. The hero's timeout of
    // 60000 ms is longer than kWorldWait, so a test stuck waiting for a message gives up first.
    cJSON_ReplaceItemInObjectCaseSensitive(
        world.get(), "pacing",
        cJSON_Parse(R"({"stepMs":0,"handEndMs":0,"heroTimeoutMs":60000,"fillStepMs":0})"));
    // The tournament starts soon after the sandbox, once the test has registered.
    cJSON_ReplaceItemInObjectCaseSensitive(cJSON_GetArrayItem(JsonAt(world.get(), {"tournaments"}), 0), "startsInSec",
                                           cJSON_CreateNumber(kTournamentStartsIn));
    const std::string file = dir + "/world.json";
    WriteText(file, PrintJson(world.get()));
    // Taken before the script runs, so it is no later than the sandbox's own start and can serve
    // as the lower bound for the tournament's start time.
    started = static_cast<long long>(time(nullptr));
    ASSERT_EQ(RunSandboxScript("start", dir, "--users 1 --world '" + file + "' >'" + dir + "/start.out' 2>&1"), 0)
        << ReadText(dir + "/start.out");
    // Set only after a successful start, so that TearDown does not run the stop script for a
    // sandbox that did not come up.
    running = true;
    state = CSandboxState::Load(dir + "/state.json");
    control = std::make_unique<CSandboxControl>(state);
    hero = std::make_unique<CSandboxXmppClient>(CSandboxXmppClient::UserOptions(state, 0, "world"));
    ASSERT_TRUE(hero->Connect(kWorldWait)) << "error " << hero->LastError();
  }
  // GoogleTest runs this even when an assertion in SetUp failed, so hero and control may still be
  // null here; reset() accepts that. The connections are closed before the sandbox they lead to is
  // stopped.
  void TearDown() override {
    hero.reset();
    control.reset();
    if (running) RunSandboxScript("stop", dir, ">/dev/null 2>&1");
  }

  // The next message, parsed; throws when none comes in time.
  std::pair<SSandboxMessage, Json> Next() {
    // Failures are thrown because a gtest ASSERT can only be used in a function returning void.
    // The exception ends the test as failed, and TearDown still runs.
    auto message = hero->WaitForMessage(kWorldWait);
    if (!message) throw std::runtime_error("no message from the world in time");
    Json body = ParseJson(message->body);
    if (!body) throw std::runtime_error("a message that is not JSON: " + message->body);
    return {*message, std::move(body)};
  }

  // Reads messages until one with these tags comes (an empty sub-tag matches any).
  std::pair<SSandboxMessage, Json> NextOfKind(const std::string& kind, const std::string& sub = "") {
    // Messages read on the way are dropped for good, so successive calls must name their messages
    // in the order of arrival. Waiting for a later message first would lose the earlier one.
    for (;;) {
      auto next = Next();
      if (Tag(next.second.get(), 0) == kind && (sub.empty() || Tag(next.second.get(), 1) == sub)) return next;
    }
  }

  // The engine's id of the world table the hero's join with this instance opened.
  std::string TableOf(const std::string& instance) {
    // The first table with the instance wins, so a test that opens several tables gives each join
    // an instance of its own. The type is checked first because strings are compared only when the
    // table has one.
    Json answer = ParseJson(control->Call("GET", "/_sandbox/game/world"));
    const cJSON* table = nullptr;
    cJSON_ArrayForEach(table, JsonAt(answer.get(), {"tables"})) {
      const cJSON* name = JsonAt(table, {"instance"});
      if (cJSON_IsString(name) && instance == name->valuestring) return JsonAt(table, {"id"})->valuestring;
    }
    throw std::runtime_error("no world table of instance " + instance);
  }

  // Joins as the client does and answers the table's "hello"; returns the table's address.
  std::string JoinAndHello(const std::string& service, const std::string& request) {
    // The table speaks first: its "hello"/"init" brings the tid and instance, which are sent back
    // to the address it came from, and "hello"/"ok" closes the exchange. Callers may then read
    // what follows, such as the cash table's "onestep"/"buyin" offer.
    hero->Send(state.jids.at(service), request);
    auto [init, body] = NextOfKind("hello", "init");
    const long long tid = Num(JsonAt(body.get(), {"payLoad", "tid"}));
    const std::string instance = JsonAt(body.get(), {"payLoad", "instance"})->valuestring;
    hero->Send(init.from, "{\"action\":\"hello\",\"params\":{\"tid\":" + std::to_string(tid) + ",\"instance\":\"" +
                              instance + "\",\"onestep\":true}}");
    NextOfKind("hello", "ok");
    return init.from;
  }

  // The hero's simple policy: check, else call up to the limit, else fold. Answers one pturn when it is the
  // hero's; returns the verb sent or "" when the message was no turn of the hero's.
  std::string Act(const SSandboxMessage& message, const cJSON* body, long long callLimit) {
    // The hero's own turn is recognised by four entries in d, the last being the list of options.
    // A pturn with another count is ignored, so callers can pass every message through here.
    const cJSON* d = JsonAt(body, {"payLoad", "d"});
    if (Tag(body, 0) != "pturn" || cJSON_GetArraySize(d) != 4) return "";
    // Fold remains when no check is offered and the call costs more than the limit. With a limit
    // of 20, a call of 20 is made and one of 21 is folded.
    std::string verb = "fold";
    long long cost = 0;
    const cJSON* option = nullptr;
    cJSON_ArrayForEach(option, cJSON_GetArrayItem(d, 3)) {
      const long long code = NumAt(option, 0);
      if (code == 1) verb = "check";
      // The comma joins both assignments under the one condition, so the cost is taken over only
      // together with the call. A check already found is not replaced by a call.
      if (code == 2 && verb != "check" && NumAt(option, 1) <= callLimit) verb = "call", cost = NumAt(option, 1);
    }
    const long long hid = Num(JsonAt(body, {"payLoad", "hid"}));
    // The turn's aid, at index 9 of the c block, and its hid go back with the answer and tie it to
    // this turn. The resume test compares the same aid across a dropped stream.
    const long long aid = NumAt(JsonAt(body, {"payLoad", "c"}), 9);
    hero->Send(message.from, "{\"action\":\"" + verb + "\",\"params\":{\"aid\":" + std::to_string(aid) +
                                 ",\"cost\":" + std::to_string(cost) + ",\"hid\":" + std::to_string(hid) + "}}");
    // Counts answers sent, so that a test can show the hero really played.
    ++actions;
    return verb;
  }

  // Every recorded hand: the stacks after it add up to those before it, and the pots paid out what went in.
  static void ExpectHandsAddUp(const cJSON* record, long long total) {
    // A negative total skips the comparison with a fixed sum, as the cash tests want; tournaments
    // pass seats times starting stack. Stacks of 100 and 200 before a hand may end as 150 and 150,
    // both 300. A record without hands checks nothing, so a test that needs one asserts it
    // beforehand.
    const cJSON* hand = nullptr;
    cJSON_ArrayForEach(hand, JsonAt(record, {"hands"})) {
      SCOPED_TRACE(PrintJson(hand));
      EXPECT_EQ(Sum(JsonAt(hand, {"start"})), Sum(JsonAt(hand, {"end"})));
      EXPECT_EQ(Num(JsonAt(hand, {"contributed"})), Num(JsonAt(hand, {"awarded"})));
      if (total >= 0) {
        EXPECT_EQ(Sum(JsonAt(hand, {"start"})), total);
      }
    }
  }

  std::string dir;
  bool running = false;
  long long started = 0;
  // The deleter has to be named because a unique_ptr with a function pointer as deleter has no
  // default constructor.
  Json world{nullptr, &cJSON_Delete};
  CSandboxState state;
  std::unique_ptr<CSandboxControl> control;
  std::unique_ptr<CSandboxXmppClient> hero;
  int actions = 0;
};

TEST_F(SandboxWorldTest, LobbyListsComeFromTheWorld) {
  struct SCase {
    const char* service;
    const char* action;
    std::vector<std::pair<std::string, std::string>> answers;  // tags of the answers it gets
  };
  // Each request is sent only after the answers to the one before it were read, and the answers
  // are listed in the order they arrive. The cash games request brings the tournament's rules too,
  // as a separate message.
  const SCase cases[] = {
      {"statusjid", "getcashgames", {{"getcashgames", "ok"}, {"trnupdate", "rules"}}},
      {"statusjid", "getsngs", {{"getsngs", "ok"}}},
      {"statusjid", "getjpsngs", {{"getjpsngs", "ok"}}},
      {"tourctrljid", "refreshSNGQueues", {{"sngupdate", "players"}, {"notify", "sngqueue"}}},
      {"cgctrljid", "refreshQueues", {{"notify", "queue"}}},
  };
  // Keeps the parsed bodies alive to the end of the test, since the rows, rules and queue pointers
  // below point into them.
  std::map<std::string, Json> last;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.action);
    hero->Send(state.jids.at(c.service), std::string("{\"action\":\"") + c.action + "\"}");
    for (const auto& [kind, sub] : c.answers) {
      auto [message, body] = NextOfKind(kind, sub);
      // The kind "notify" comes for two requests, so the later body replaces the earlier one.
      // operator[] could not be used, as Json has no default constructor.
      last.insert_or_assign(kind, std::move(body));
    }
  }
  // The cash games, in the file's order.
  const cJSON* rows = JsonAt(last.at("getcashgames").get(), {"payLoad", "cashgames"});
  // Equal counts are asserted first because the loop below pairs the rows with the file's games by
  // position and reads their strings without a null check.
  ASSERT_EQ(cJSON_GetArraySize(rows), cJSON_GetArraySize(JsonAt(world.get(), {"cashGames"})));
  int index = 0;
  const cJSON* game = nullptr;
  cJSON_ArrayForEach(game, JsonAt(world.get(), {"cashGames"})) {
    const cJSON* row = cJSON_GetArrayItem(rows, index++);
    const long long bb = NumAt(JsonAt(game, {"blinds"}), 1);
    EXPECT_EQ(NumAt(row, 0), Num(JsonAt(game, {"id"})));
    EXPECT_STREQ(cJSON_GetArrayItem(row, 1)->valuestring, JsonAt(game, {"name"})->valuestring);
    // The variant, game and betting structure the lobby's cash filters ask for.
    EXPECT_EQ(TextAt(row, 2), "trad");
    EXPECT_EQ(TextAt(row, 3), "HoldEm");
    EXPECT_EQ(TextAt(row, 4), "NL");
    EXPECT_EQ(NumAt(row, 5), NumAt(JsonAt(game, {"blinds"}), 0));
    EXPECT_EQ(NumAt(row, 6), bb);
    // The buy-in limits follow from the big blind: blinds of 1 and 2 give 40 here and 200 in the
    // next column. The cash hand test finds the same limits in the table's own offer.
    EXPECT_EQ(NumAt(row, 7), 20 * bb);
    EXPECT_EQ(NumAt(row, 8), 100 * bb);
  }
  // The sit-and-go queues: the lobby's 2, 6 and 9 seats, with the players already waiting.
  std::map<long long, const cJSON*> sngs;
  // The queues are matched by id, not by position, so their order in the answer does not matter. A
  // queue missing from the answer makes at() throw below and fails the test.
  cJSON_ArrayForEach(game, JsonAt(last.at("getsngs").get(), {"payLoad", "games"})) sngs[Num(JsonAt(game, {"sngId"}))] = game;
  std::set<long long> seats;
  cJSON_ArrayForEach(game, JsonAt(world.get(), {"sitAndGos"})) {
    const cJSON* listed = sngs.at(Num(JsonAt(game, {"id"})));
    EXPECT_EQ(Num(JsonAt(listed, {"queued"})), Num(JsonAt(game, {"waiting"})));
    EXPECT_EQ(Num(JsonAt(listed, {"rules", "minimumPlayers"})), Num(JsonAt(game, {"seats"})));
    EXPECT_EQ(Num(JsonAt(listed, {"rules", "buyIn"})), Num(JsonAt(game, {"buyIn"})));
    // The type and game the sit-and-go list filters on.
    EXPECT_EQ(Text(JsonAt(listed, {"rules", "type"})), "SNG");
    EXPECT_EQ(Text(JsonAt(listed, {"rules", "game"})), "HoldEm");
    // The tags a tournament ticket must fit to pay the queue.
    EXPECT_EQ(PrintJson(JsonAt(listed, {"rules", "tournamentTags"})), PrintJson(JsonAt(game, {"tags"})));
    seats.insert(Num(JsonAt(game, {"seats"})));
  }
  // Comparing whole sets fails for an extra table size as well as for a missing one.
  EXPECT_EQ(seats, (std::set<long long>{2, 6, 9}));
  // The tournament starts the file's seconds after the sandbox did.
  const cJSON* tournament = cJSON_GetArrayItem(JsonAt(world.get(), {"tournaments"}), 0);
  const cJSON* rules = JsonAt(last.at("trnupdate").get(), {"payLoad", "rules"});
  EXPECT_EQ(Num(JsonAt(rules, {"trid"})), Num(JsonAt(tournament, {"id"})));
  EXPECT_STREQ(JsonAt(rules, {"tournamentStatus"})->valuestring, "NOT_STARTED");
  const long long startsIn = Num(JsonAt(tournament, {"startsInSec"}));
  // The exact start of the sandbox is unknown, so the time is held between two bounds, with one
  // second of slack below. If started is 1000 and the delay 4, the time must be at least 1003, and
  // at most 1014 when checked at 1010.
  EXPECT_GE(Num(JsonAt(rules, {"time"})), started + startsIn - 1);
  EXPECT_LE(Num(JsonAt(rules, {"time"})), static_cast<long long>(time(nullptr)) + startsIn);
  EXPECT_TRUE(cJSON_IsArray(JsonAt(last.at("getjpsngs").get(), {"payLoad", "games"})));
}

// Tournaments seeded for one player go with its login lists after the world's own, until a seed takes them away.
TEST_F(SandboxWorldTest, SeededTournamentsGoWithThePlayersLoginListsAfterTheWorldsOwn) {
  const std::string player = state.users.at(0).jid;
  // The trid must differ from the world's own tournament, because a seed that repeats that id is
  // among the refused ones.
  const std::string seed = R"({"trid":7901,"tname":"Seeded","tournamentTags":["cupseries"],"buyIn":500})";
  // Bad seeds are refused with a clear error, and leave what the player had.
  const std::string bad[] = {
      "{\"player\":" + CSandboxControl::Quote(player + "/res") + ",\"tournaments\":[]}",
      R"({"player":"nobody","tournaments":[]})",
      "{\"player\":" + CSandboxControl::Quote(player) + ",\"tournaments\":[{\"trid\":\"7901\"}]}",
      "{\"player\":" + CSandboxControl::Quote(player) + ",\"tournaments\":[{\"trid\":" +
          std::to_string(Num(JsonAt(cJSON_GetArrayItem(JsonAt(world.get(), {"tournaments"}), 0), {"id"}))) + "}]}",
      "{\"player\":" + CSandboxControl::Quote(player) + ",\"tournaments\":{}}",
  };
  // The bodies vary one thing each: a player with a resource, the player "nobody", a trid given as
  // a string, the trid of the world's own tournament, and an object in place of the list. Call
  // reports a refusal by throwing.
  for (const std::string& body : bad) {
    EXPECT_THROW(control->Call("POST", "/_sandbox/game/world/tournaments", body), std::runtime_error) << body;
  }
  Json answer = ParseJson(control->Call("POST", "/_sandbox/game/world/tournaments",
                                        "{\"player\":" + CSandboxControl::Quote(player) +
                                            ",\"tournaments\":[" + seed + "]}"));
  EXPECT_EQ(Num(JsonAt(answer.get(), {"tournaments"})), 1);
  // The trids of the tournament updates between the cash games' list and the answer to a later request.
  const auto listed = [&] {
    // The second request serves as an end mark: once its answer is read, the updates that belong
    // to the list have all been collected. Without it, a tournament that is no longer listed could
    // only be noticed by a timeout.
    hero->Send(state.jids.at("statusjid"), R"({"action":"getcashgames"})");
    NextOfKind("getcashgames", "ok");
    hero->Send(state.jids.at("statusjid"), R"({"action":"getjpsngs"})");
    std::vector<long long> trids;
    for (;;) {
      auto [message, body] = Next();
      if (Tag(body.get(), 0) == "getjpsngs") return trids;
      if (Tag(body.get(), 0) == "trnupdate") {
        trids.push_back(Num(JsonAt(body.get(), {"payLoad", "trid"})));
        if (trids.back() == 7901) {
          // The seed is parsed and printed again so that both sides have the same format; the
          // rules must reach the client with nothing added, dropped or reordered.
          EXPECT_EQ(PrintJson(JsonAt(body.get(), {"payLoad", "rules"})), PrintJson(ParseJson(seed).get()));
        }
      }
    }
  };
  const long long own = Num(JsonAt(cJSON_GetArrayItem(JsonAt(world.get(), {"tournaments"}), 0), {"id"}));
  // Vectors are compared, so the order counts: the world's own tournament first, then the seeded
  // one. It also shows that none of the refused bodies left a tournament behind.
  EXPECT_EQ(listed(), (std::vector<long long>{own, 7901}));
  EXPECT_EQ(listed(), (std::vector<long long>{own, 7901})) << "a seed holds for every list";
  // A seed replaces the player's former one, so an empty list takes the tournament away.
  control->Call("POST", "/_sandbox/game/world/tournaments",
                "{\"player\":" + CSandboxControl::Quote(player) + ",\"tournaments\":[]}");
  EXPECT_EQ(listed(), (std::vector<long long>{own}));
}

// The player counts of the cash games by id, from the next pools message that reaches the client.
std::map<long long, long long> NextPools(CSandboxXmppClient& client) {
  for (;;) {
    auto message = client.WaitForMessage(kWorldWait);
    if (!message) throw std::runtime_error("no pools message in time");
    Json body = ParseJson(message->body);
    // A body that is not JSON is skipped too, since Tag gives an empty string for a null body.
    if (Tag(body.get(), 0) != "cgupdate" || Tag(body.get(), 1) != "pools") continue;
    // An id may occur once in a message: emplace reports a repeated one and the expectation fails.
    // An entry beginning with 5, 2, 1 is stored as 3 players for game 5.
    std::map<long long, long long> counts;
    const cJSON* entry = nullptr;
    cJSON_ArrayForEach(entry, JsonAt(body.get(), {"payLoad"})) {
      EXPECT_EQ(cJSON_GetArraySize(entry), 5) << message->body;
      // The lobby shows the first two counts summed.
      EXPECT_TRUE(counts.emplace(NumAt(entry, 0), NumAt(entry, 1) + NumAt(entry, 2)).second) << message->body;
    }
    return counts;
  }
}

TEST_F(SandboxWorldTest, CashRowsCountTheScriptedPlayersAndTheHeroWhileItIsSeated) {
  // Another connection of the player holds the lobby's list while the hero sits down and leaves.
  CSandboxXmppClient lobby(CSandboxXmppClient::UserOptions(state, 0, "lobby"));
  ASSERT_TRUE(lobby.Connect(kWorldWait)) << "error " << lobby.LastError();
  std::map<long long, long long> scripted;
  const cJSON* game = nullptr;
  cJSON_ArrayForEach(game, JsonAt(world.get(), {"cashGames"})) {
    scripted[Num(JsonAt(game, {"id"}))] = cJSON_GetArraySize(JsonAt(game, {"players"}));
  }
  // Asks for the list, checks its seats against the world by position, and returns the counts from
  // the pools message that comes after it. Reading both in this order keeps an older pools message
  // from being taken for the answer.
  auto askList = [&] {
    lobby.Send(state.jids.at("statusjid"), R"({"action":"getcashgames","params":{}})");
    for (;;) {
      auto message = lobby.WaitForMessage(kWorldWait);
      if (!message) throw std::runtime_error("no cash games in time");
      Json body = ParseJson(message->body);
      if (Tag(body.get(), 0) != "getcashgames") continue;
      const cJSON* row = nullptr;
      int index = 0;
      cJSON_ArrayForEach(row, JsonAt(body.get(), {"payLoad", "cashgames"})) {
        const cJSON* listed = cJSON_GetArrayItem(JsonAt(world.get(), {"cashGames"}), index++);
        EXPECT_EQ(NumAt(row, 9), Num(JsonAt(listed, {"seats"}))) << "the seats of the game";
      }
      return NextPools(lobby);
    }
  };
  ASSERT_EQ(askList(), scripted) << "the counts follow the list, which sets them back to nothing";

  // The map is sorted, so this is the lowest id, while the big blind below is read from the first
  // game in the file. Both describe one game as long as the file lists its lowest id first.
  const long long gameId = scripted.begin()->first;
  const long long bb = NumAt(JsonAt(cJSON_GetArrayItem(JsonAt(world.get(), {"cashGames"}), 0), {"blinds"}), 1);
  JoinAndHello("cgctrljid", "{\"action\":\"jointables\",\"params\":{\"games\":[" + std::to_string(gameId) +
                                "],\"instance\":\"cg000004\"}}");
  auto [offer, offerBody] = NextOfKind("onestep", "buyin");
  // Fifty big blinds lie inside the table's range of 20 to 100.
  hero->Send(offer.from, "{\"action\":\"buyin\",\"params\":{\"amount\":" + std::to_string(50 * bb) + "}}");
  NextOfKind("buyin", "ok");
  // An update sent because a seat changed names just the changed game, whereas the one after a
  // list names them all. Hence a map with a single entry is expected here and the full map from
  // askList().
  EXPECT_EQ(NextPools(lobby), (std::map<long long, long long>{{gameId, scripted.at(gameId) + 1}}))
      << "the hero's seat is counted once it has bought in";
  std::map<long long, long long> seated = scripted;
  ++seated.at(gameId);
  EXPECT_EQ(askList(), seated) << "a list asked for while the hero sits counts it";

  hero->Send(offer.from, R"({"action":"leave"})");
  NextOfKind("leave");
  EXPECT_EQ(NextPools(lobby), (std::map<long long, long long>{{gameId, scripted.at(gameId)}}))
      << "the hero's seat is no longer counted once it has left";
  EXPECT_EQ(askList(), scripted);
}

TEST_F(SandboxWorldTest, CashHandIsPlayedToItsEndWithOneBuyInAndPotsAndStacksAddingUp) {
  const cJSON* game = cJSON_GetArrayItem(JsonAt(world.get(), {"cashGames"}), 0);
  const long long gameId = Num(JsonAt(game, {"id"}));
  const long long bb = NumAt(JsonAt(game, {"blinds"}), 1);
  JoinAndHello("cgctrljid", "{\"action\":\"jointables\",\"params\":{\"games\":[" + std::to_string(gameId) +
                                "],\"instance\":\"cg000001\"}}");
  auto [offer, offerBody] = NextOfKind("onestep", "buyin");
  const cJSON* range = JsonAt(offerBody.get(), {"payLoad", "realbuyrange"});
  ASSERT_EQ(NumAt(range, 0), 20 * bb);
  ASSERT_EQ(NumAt(range, 1), 100 * bb);
  // The popup's confirmation sent twice buys in once.
  const std::string buyIn = "{\"action\":\"onestep\",\"params\":{\"option\":\"real\",\"amount\":" +
                            std::to_string(100 * bb) + "}}";
  hero->Send(offer.from, buyIn);
  hero->Send(offer.from, buyIn);

  // Two confirmations were sent, so one "ok" and one other answer must come back; the loop counts
  // them while the hand is being played.
  int oks = 0, refusals = 0;
  long long firstHid = 0;
  for (bool done = false; !done;) {
    auto [message, body] = Next();
    const std::string kind = Tag(body.get(), 0), sub = Tag(body.get(), 1);
    if (kind == "buyin") (sub == "ok" ? oks : refusals) += 1;
    // Remembers the hid of the first hand dealt, to be matched with the first hand in the table's
    // record.
    if (kind == "init" && firstHid == 0) firstHid = Num(JsonAt(body.get(), {"payLoad", "hid"}));
    Act(message, body.get(), 10 * bb);
    // A finished hand alone does not end the loop: the refusal must have been read too. If it
    // comes only after the first hand, the hero plays on to the end of another.
    done = kind == "finished" && refusals > 0;
  }
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(refusals, 1);
  hero->Send(offer.from, R"({"action":"leave"})");
  NextOfKind("leave");

  const std::string id = TableOf("cg000001");
  Json table = ParseJson(control->TableState(id, "ended", kWorldWait).json);
  const cJSON* record = JsonAt(table.get(), {"world"});
  // Asserted because the checks below read the first hand, and ExpectHandsAddUp would pass on an
  // empty list.
  ASSERT_GE(cJSON_GetArraySize(JsonAt(record, {"hands"})), 1) << PrintJson(table.get());
  // The printed array shows amount and count at once: with a big blind of 2 it must be exactly
  // [200].
  EXPECT_EQ(PrintJson(JsonAt(record, {"buyIns"})), "[" + std::to_string(100 * bb) + "]");
  const cJSON* first = cJSON_GetArrayItem(JsonAt(record, {"hands"}), 0);
  EXPECT_EQ(Num(JsonAt(first, {"hid"})), firstHid);
  // With a big blind of 2 and scripted stacks of 150 and 80, the first hand must start with 200 +
  // 150 + 80 = 430 chips.
  long long seated = 100 * bb;
  const cJSON* player = nullptr;
  cJSON_ArrayForEach(player, JsonAt(game, {"players"})) seated += Num(JsonAt(player, {"stack"}));
  EXPECT_EQ(Sum(JsonAt(first, {"start"})), seated) << "the first hand holds the buy-in and the players' stacks";
  ExpectHandsAddUp(record, -1);
  std::vector<std::string> errors;
  cJSON_ArrayForEach(player, JsonAt(table.get(), {"errors"})) errors.push_back(JsonAt(player, {"kind"})->valuestring);
  EXPECT_EQ(errors, std::vector<std::string>{"twice"}) << "only the second buy-in was refused";
}

TEST_F(SandboxWorldTest, CashTableNumbersOfEndedTablesAreTakenAgain) {
  const long long gameId = Num(JsonAt(cJSON_GetArrayItem(JsonAt(world.get(), {"cashGames"}), 0), {"id"}));
  std::set<long long> tids;
  // A tid is the game's id times 100 plus a number from 1 to 99. For game 5 the joins get 501 to
  // 599, and the last two get numbers already in the set, which therefore stays at 99.
  for (int join = 1; join <= 101; ++join) {
    const std::string instance = "cg" + std::to_string(100000 + join);
    hero->Send(state.jids.at("cgctrljid"), "{\"action\":\"jointables\",\"params\":{\"games\":[" +
                                               std::to_string(gameId) + "],\"instance\":\"" + instance + "\"}}");
    auto [init, body] = NextOfKind("hello", "init");
    tids.insert(Num(JsonAt(body.get(), {"payLoad", "tid"})));
    // The hero leaves before the next join, so the table has ended and its number can be given out
    // again.
    hero->Send(init.from, R"({"action":"leave"})");
    NextOfKind("leave");
  }
  // Ninety-nine numbers per game; the 100th and 101st joins take the first ones again.
  EXPECT_EQ(tids.size(), 99u);
  // Together with the count of 99 distinct values, the lowest and highest show that each number in
  // the range was used.
  EXPECT_EQ(*tids.begin(), gameId * 100 + 1);
  EXPECT_EQ(*tids.rbegin(), gameId * 100 + 99);
}

TEST_F(SandboxWorldTest, CashTableDealsWithoutTheHeroWhileItSitsOut) {
  const cJSON* game = cJSON_GetArrayItem(JsonAt(world.get(), {"cashGames"}), 0);
  const long long bb = NumAt(JsonAt(game, {"blinds"}), 1);
  JoinAndHello("cgctrljid", "{\"action\":\"jointables\",\"params\":{\"games\":[" +
                                std::to_string(Num(JsonAt(game, {"id"}))) + "],\"instance\":\"cg000002\"}}");
  auto [offer, offerBody] = NextOfKind("onestep", "buyin");
  hero->Send(offer.from, "{\"action\":\"buyin\",\"params\":{\"amount\":" + std::to_string(50 * bb) + "}}");
  NextOfKind("buyin", "ok");
  struct SCase {
    const char* request;
    const char* answer;
    long long heroStatus;  // of the hero's seat in a hand dealt after the answer
  };
  // The order is needed: the second case sits the hero in again after the first has sat it out.
  const SCase cases[] = {{R"({"action":"sitout","params":{"sitoutmode":1}})", "sitout", 4},
                         {R"({"action":"sitin"})", "sitin", 1}};
  bool answering = true;  // the hero answers its turns only while it sits in
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.request);
    hero->Send(offer.from, c.request);
    answering = false;
    // -1 means the request is not yet answered, 0 that it is, and then each "init" adds one. The
    // checks wait for 2, because the first "init" after the answer may belong to a hand that was
    // already being dealt.
    int initsAfterAnswer = -1;
    bool heroTurn = false;
    long long heroSeat = -1, balanceAtInit = -1;
    for (bool done = false; !done;) {
      auto [message, body] = Next();
      const std::string kind = Tag(body.get(), 0);
      const cJSON* block = JsonAt(body.get(), {"payLoad", "c"});
      if (kind == c.answer && Tag(body.get(), 1) == "ok") initsAfterAnswer = 0, answering = c.heroStatus != 4;
      // The increment stands last in the condition, so hands dealt before the answer are not
      // counted.
      if (kind == "init" && initsAfterAnswer >= 0 && ++initsAfterAnswer == 2) {
        // A hand dealt wholly after the answer.
        heroSeat = NumAt(JsonAt(body.get(), {"payLoad", "p"}), 1);
        // In the c block, list 1 holds the status and list 2 the balance of each seat, both
        // indexed by the seat number read from p.
        EXPECT_EQ(NumAt(cJSON_GetArrayItem(block, 1), static_cast<int>(heroSeat)), c.heroStatus);
        balanceAtInit = NumAt(cJSON_GetArrayItem(block, 2), static_cast<int>(heroSeat));
      }
      // The same test for the hero's turn as in Act, noted here because Act is not called while
      // the hero sits out.
      if (initsAfterAnswer == 2 && kind == "pturn" && cJSON_GetArraySize(JsonAt(body.get(), {"payLoad", "d"})) == 4) {
        heroTurn = true;
      }
      if (initsAfterAnswer == 2 && kind == "finished") {
        if (c.heroStatus == 4) {
          EXPECT_FALSE(heroTurn) << "no turn for a hero who sits out";
          EXPECT_EQ(NumAt(cJSON_GetArrayItem(block, 2), static_cast<int>(heroSeat)), balanceAtInit)
              << "a hero who sits out pays no blinds";
        }
        done = true;
      }
      if (answering) Act(message, body.get(), 10 * bb);
    }
  }
  Json table = ParseJson(control->TableState(TableOf("cg000002")).json);
  EXPECT_EQ(cJSON_GetArraySize(JsonAt(table.get(), {"errors"})), 0) << PrintJson(JsonAt(table.get(), {"errors"}));
  ExpectHandsAddUp(JsonAt(table.get(), {"world"}), -1);
}

TEST_F(SandboxWorldTest, NineSeatSitAndGoIsPlayedToOneWinner) {
  const cJSON* game = nullptr;
  // When no game has nine seats the loop runs out and leaves game null, which the assertion after
  // it catches.
  cJSON_ArrayForEach(game, JsonAt(world.get(), {"sitAndGos"})) {
    if (Num(JsonAt(game, {"seats"})) == 9) break;
  }
  ASSERT_NE(game, nullptr);
  const long long sngId = Num(JsonAt(game, {"id"}));
  const long long stack = Num(JsonAt(game, {"startStack"}));
  struct SCase {
    const char* name;
    const char* instance;
    bool leaveAtFirstTurn;  // else the hero plays until it is out or has won
  };
  const SCase cases[] = {{"played by the hero", "sg000001", false}, {"left by the hero", "sg000002", true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tableJid =
        JoinAndHello("tourctrljid", "{\"action\":\"joinSNGQueues\",\"params\":{\"sngids\":[" +
                                        std::to_string(sngId) + "],\"instance\":\"" + c.instance +
                                        "\",\"buyInType\":\"real\"}}");
    std::string heroPlace;
    for (bool left = false; !left;) {
      auto [message, body] = Next();
      const std::string kind = Tag(body.get(), 0);
      if (kind == "finished") {
        const cJSON* balances = cJSON_GetArrayItem(JsonAt(body.get(), {"payLoad", "c"}), 2);
        // Checked after every hand the hero sees, not just at the end: with a starting stack of
        // 1500 the balances must add up to 13500 each time.
        EXPECT_EQ(Sum(balances), 9 * stack) << "the stacks after a hand hold every chip";
      }
      if (kind == "leave") {
        const cJSON* phs = JsonAt(body.get(), {"payLoad", "phs"});
        // The place is sent as a string and only in a "leave" that carries phs, so it is compared
        // with the record only in the case where the hero plays to its end.
        if (phs) heroPlace = cJSON_GetArrayItem(phs, 0)->valuestring;
        left = true;
      } else if (c.leaveAtFirstTurn && kind == "pturn" && cJSON_GetArraySize(JsonAt(body.get(), {"payLoad", "d"})) == 4) {
        hero->Send(tableJid, R"({"action":"leave"})");
      } else if (!c.leaveAtFirstTurn) {
        // The hero calls up to 40 percent of a starting stack, 600 of 1500, and folds to more.
        // Multiplying before dividing keeps the integer result from being rounded early.
        Act(message, body.get(), 4 * stack / 10);
      }
    }
    Json table = ParseJson(control->TableState(TableOf(c.instance), "ended", kWorldWait).json);
    const cJSON* record = JsonAt(table.get(), {"world"});
    ExpectHandsAddUp(record, 9 * stack);
    std::map<long long, std::string> places;
    const cJSON* place = nullptr;
    cJSON_ArrayForEach(place, JsonAt(record, {"places"})) {
      EXPECT_TRUE(places.emplace(Num(JsonAt(place, {"place"})), JsonAt(place, {"name"})->valuestring).second)
          << "place " << Num(JsonAt(place, {"place"})) << " is given once";
      if (cJSON_IsTrue(JsonAt(place, {"hero"})) && !c.leaveAtFirstTurn) {
        EXPECT_EQ(std::to_string(Num(JsonAt(place, {"place"}))), heroPlace) << "the hero was told its place";
      }
    }
    // Nine distinct whole numbers with lowest 1 and highest 9 leave no gap, so every place has
    // been given exactly once.
    ASSERT_EQ(places.size(), 9u) << PrintJson(record);
    EXPECT_EQ(places.begin()->first, 1);
    EXPECT_EQ(places.rbegin()->first, 9);
    EXPECT_STREQ(JsonAt(record, {"winner"})->valuestring, places.at(1).c_str());
    std::set<std::string> names;
    for (const auto& [number, name] : places) names.insert(name);
    EXPECT_EQ(names.size(), 9u) << "every player finished once";
    EXPECT_EQ(cJSON_GetArraySize(JsonAt(table.get(), {"errors"})), 0)
        << "every hero request was taken: " << PrintJson(table.get());
  }
  // Guards against a game that ran to its end without the hero answering a single turn.
  EXPECT_GT(actions, 0);
}

TEST_F(SandboxWorldTest, SitAndGoResumesAfterTheHerosStreamIsDroppedAtItsTurn) {
  const cJSON* game = cJSON_GetArrayItem(JsonAt(world.get(), {"sitAndGos"}), 1);
  const long long seats = Num(JsonAt(game, {"seats"}));
  const long long stack = Num(JsonAt(game, {"startStack"}));
  const std::string tableJid =
      JoinAndHello("tourctrljid", "{\"action\":\"joinSNGQueues\",\"params\":{\"sngids\":[" +
                                      std::to_string(Num(JsonAt(game, {"id"}))) +
                                      "],\"instance\":\"sg000003\",\"buyInType\":\"real\"}}");
  int turns = 0;
  long long droppedAid = -1, resumedAid = -1;
  for (bool left = false; !left;) {
    auto [message, body] = Next();
    const bool heroTurn = Tag(body.get(), 0) == "pturn" && cJSON_GetArraySize(JsonAt(body.get(), {"payLoad", "d"})) == 4;
    const long long aid = NumAt(JsonAt(body.get(), {"payLoad", "c"}), 9);
    left = Tag(body.get(), 0) == "leave";
    // The second turn is left unanswered on purpose: the continue at the end of this block skips
    // Act, so the turn is still open when the hero returns and must be the third one seen.
    if (heroTurn && ++turns == 2) {
      // The stream goes while the table waits for the hero; the hero comes back and asks for the table's state.
      droppedAid = aid;
      control->DropStream(hero->FullJid(), "");
      // The end of the old stream is awaited before connecting, so that the new login is not
      // mistaken for the connection being dropped.
      ASSERT_TRUE(hero->WaitForDisconnect(kWorldWait));
      ASSERT_TRUE(hero->Connect(kWorldWait)) << "error " << hero->LastError();
      // The login's buy-ins name the table, at the hand it waits in, so that the client keeps it open.
      hero->Send(state.jids.at("statusjid"), R"({"action":"getbuyins","params":{}})");
      auto [buyIns, buyInsBody] = NextOfKind("getbuyins", "ok");
      const cJSON* entries = JsonAt(buyInsBody.get(), {"payLoad", "buyins"});
      ASSERT_EQ(cJSON_GetArraySize(entries), 1) << PrintJson(buyInsBody.get());
      const cJSON* entry = cJSON_GetArrayItem(entries, 0);
      const long long tid = Num(JsonAt(body.get(), {"payLoad", "tid"}));
      const long long hid = Num(JsonAt(body.get(), {"payLoad", "hid"}));
      EXPECT_EQ(TextAt(entry, 0), "sg000003");
      EXPECT_EQ(NumAt(entry, 3), 2) << "a sit-and-go table";
      EXPECT_EQ(NumAt(entry, 4), tid);
      EXPECT_EQ(NumAt(entry, 5), Num(JsonAt(game, {"id"})));
      EXPECT_EQ(NumAt(entry, 6), hid);
      EXPECT_EQ(TextAt(entry, 7), tableJid);
      EXPECT_EQ(TextAt(entry, 8), message.from) << "the hand's address";
      EXPECT_EQ(NumAt(entry, 11), Num(JsonAt(game, {"id"})));
      // Two addresses are used: the table is told that the hero is back, and the hand, which sent
      // the open turn, is asked for its status by hid.
      hero->Send(tableJid, R"({"action":"imback"})");
      hero->Send(message.from, "{\"action\":\"status\",\"params\":{\"hid\":" +
                                   std::to_string(Num(JsonAt(body.get(), {"payLoad", "hid"}))) + "}}");
      continue;
    }
    if (heroTurn && turns == 3) resumedAid = aid;
    if (!left) Act(message, body.get(), 4 * stack / 10);
  }
  // Without a third turn resumedAid would still be -1 and the comparison below would say nothing
  // about resuming.
  ASSERT_GE(turns, 3) << "the hero was still in after the drop";
  EXPECT_EQ(resumedAid, droppedAid) << "the turn that was open at the drop is offered again";
  Json table = ParseJson(control->TableState(TableOf("sg000003"), "ended", kWorldWait).json);
  const cJSON* record = JsonAt(table.get(), {"world"});
  ExpectHandsAddUp(record, seats * stack);
  EXPECT_EQ(cJSON_GetArraySize(JsonAt(record, {"places"})), seats);
  EXPECT_EQ(cJSON_GetArraySize(JsonAt(table.get(), {"errors"})), 0) << "each hero action was taken once: "
                                                                 << PrintJson(JsonAt(table.get(), {"errors"}));
}

TEST_F(SandboxWorldTest, AQueueRefreshEndsWithTheQueueTheHeroWaitsIn) {
  // The sandbox again, its players joining a queue only a minute apart: the hero waits in it.
  cJSON_ReplaceItemInObjectCaseSensitive(
      world.get(), "pacing", cJSON_Parse(R"({"stepMs":0,"handEndMs":0,"heroTimeoutMs":60000,"fillStepMs":60000})"));
  const std::string file = dir + "/slow-queue.json";
  WriteText(file, PrintJson(world.get()));
  // The old connection is closed before the script starts the sandbox again in the same folder.
  // State, control and hero must then be rebuilt from the new state file; running stays true, so
  // TearDown stops the new sandbox.
  hero.reset();
  ASSERT_EQ(RunSandboxScript("start", dir, "--users 1 --world '" + file + "' >'" + dir + "/start.out' 2>&1"), 0)
      << ReadText(dir + "/start.out");
  state = CSandboxState::Load(dir + "/state.json");
  control = std::make_unique<CSandboxControl>(state);
  hero = std::make_unique<CSandboxXmppClient>(CSandboxXmppClient::UserOptions(state, 0, "world"));
  ASSERT_TRUE(hero->Connect(kWorldWait)) << "error " << hero->LastError();
  const std::string sngId = std::to_string(Num(JsonAt(cJSON_GetArrayItem(JsonAt(world.get(), {"sitAndGos"}), 1), {"id"})));
  struct SCase {
    const char* when;
    bool join;            // the hero joins the queue first
    std::string notice;   // the payload of the refresh's last message
  };
  // The case without a queue comes first, as nothing here takes the hero out of a queue again. For
  // queue id 6 the second notice is {"instance":"sg000010","queues":[[6,0,0,2]]}, compared as
  // exact text.
  const SCase cases[] = {{"in no queue", false, R"({"instance":"","queues":[]})"},
                         {"in the queue", true, R"({"instance":"sg000010","queues":[[)" + sngId + R"(,0,0,2]]})"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.when);
    if (c.join) {
      // JoinAndHello cannot be used: with players joining a minute apart the table does not open
      // within kWorldWait, so no "hello" would come.
      hero->Send(state.jids.at("tourctrljid"), "{\"action\":\"joinSNGQueues\",\"params\":{\"sngids\":[" + sngId +
                                                   "],\"instance\":\"sg000010\",\"buyInType\":\"real\"}}");
      // Recorded, the join has been taken: the game service records a stanza and offers it in one step.
      ASSERT_EQ(control->GameRequests({{"from", hero->FullJid()}, {"action", "joinSNGQueues"}}, 1, kWorldWait).size(),
                1u);
      EXPECT_EQ(control->TableState(TableOf("sg000010")).phase, "queued");
    }
    hero->Send(state.jids.at("tourctrljid"), R"({"action":"refreshSNGQueues","params":{}})");
    auto [message, body] = NextOfKind("notify", "sngqueue");
    EXPECT_EQ(PrintJson(JsonAt(body.get(), {"payLoad"})), c.notice);
  }
}

TEST_F(SandboxWorldTest, TournamentStartsForItsRegisteredHeroAndIsPlayedToOneWinner) {
  const cJSON* tournament = cJSON_GetArrayItem(JsonAt(world.get(), {"tournaments"}), 0);
  const long long seats = Num(JsonAt(tournament, {"seats"}));
  const long long stack = Num(JsonAt(tournament, {"startStack"}));
  const std::string trid = std::to_string(Num(JsonAt(tournament, {"id"})));
  const std::string addPlayer = "{\"action\":\"addPlayer\",\"params\":{\"trid\":" + trid +
                                ",\"instance\":\"tt" + trid + "\",\"buyInType\":\"real\"}}";
  struct SCase {
    const char* when;
    const char* answer;     // sub-tag of the addPlayer answer
    const char* errorcode;  // of an error
  };
  // The cases depend on their order: the first registers the hero, the second repeats the request
  // while the tournament has not started, and the third sends it once more after the start.
  const SCase cases[] = {{"before the start", "ok", nullptr},
                         {"registered already", "error", "ALREADY_REGISTERED"},
                         {"after the start", "error", "REGISTRATION_CLOSED"}};
  std::string tableJid;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.when);
    // The table's "hello" is the sign that the tournament has started, so it is awaited before the
    // late request is sent. Its sender is kept as the address for the hero's answer after the
    // loop.
    if (std::string(c.when) == "after the start") {
      auto [init, body] = NextOfKind("hello", "init");
      EXPECT_STREQ(JsonAt(body.get(), {"payLoad", "instance"})->valuestring, ("tt" + trid).c_str());
      tableJid = init.from;
    }
    hero->Send(state.jids.at("tourctrljid"), addPlayer);
    auto [message, body] = NextOfKind("addPlayer");
    EXPECT_EQ(Tag(body.get(), 1), c.answer);
    EXPECT_EQ(std::to_string(Num(JsonAt(body.get(), {"payLoad", "trid"}))), trid);
    if (c.errorcode) {
      EXPECT_STREQ(JsonAt(body.get(), {"payLoad", "errorcode"})->valuestring, c.errorcode);
    }
  }
  hero->Send(tableJid, "{\"action\":\"hello\",\"params\":{\"instance\":\"tt" + trid + "\"}}");
  for (bool left = false; !left;) {
    auto [message, body] = Next();
    if (Tag(body.get(), 0) == "init") {
      EXPECT_EQ(NumAt(JsonAt(body.get(), {"payLoad", "c"}), 10), 1) << "a tournament table";
    }
    // A "leave" without phs does not end the loop; the hero plays on until the one that reports
    // its place.
    left = Tag(body.get(), 0) == "leave" && JsonAt(body.get(), {"payLoad", "phs"});
    if (!left) Act(message, body.get(), 4 * stack / 10);
  }
  Json table = ParseJson(control->TableState(TableOf("tt" + trid), "ended", kWorldWait).json);
  const cJSON* record = JsonAt(table.get(), {"world"});
  ExpectHandsAddUp(record, seats * stack);
  EXPECT_EQ(cJSON_GetArraySize(JsonAt(record, {"places"})), seats);
  EXPECT_TRUE(cJSON_IsString(JsonAt(record, {"winner"})));
  EXPECT_EQ(cJSON_GetArraySize(JsonAt(table.get(), {"errors"})), 0) << PrintJson(JsonAt(table.get(), {"errors"}));
}

// A plain TEST, since the fixture would start a working sandbox first and this test needs one that
// fails to start.
TEST(SandboxWorldFileTest, StartRefusesABadWorldWithItsFirstError) {
  struct SCase {
    const char* name;
    const char* world;
    const char* error;
  };
  // Each error is a part of the text start must print. The short queue shows the count: of three
  // seats one is the hero's, so two scripted players must be named, but only "B" is.
  const SCase cases[] = {
      {"not JSON", "{", "cannot read the world"},
      {"twice", R"({"cashGames":[{"id":5,"name":"A","blinds":[1,2],"seats":2,
                                  "players":[{"seat":0,"name":"B","stack":9}]}],
                    "tournaments":[{"id":5,"name":"T","seats":2,"startStack":10,"startsInSec":60,"players":["C"],
                                    "levels":[[1,2,0,9]]}]})",
       "game id 5 is given twice"},
      {"tournament without levels", R"({"tournaments":[{"id":7,"name":"T","seats":2,"startStack":10,"startsInSec":60,
                                                        "players":["C"]}]})",
       "tournaments[0]: tournament.levels must be a list"},
      {"full table", R"({"cashGames":[{"id":5,"name":"A","blinds":[1,2],"seats":2,
                         "players":[{"seat":0,"name":"B","stack":9},{"seat":1,"name":"C","stack":9}]}]})",
       "a free seat for the hero"},
      {"short queue", R"({"sitAndGos":[{"id":6,"name":"S","seats":3,"startStack":10,"players":["B"],
                          "levels":[[1,2,0,9]]}]})",
       "must name 2 distinct scripted players"},
      {"blinds", R"({"cashGames":[{"id":5,"name":"A","blinds":[3,2],"seats":2,
                                   "players":[{"seat":0,"name":"B","stack":9}]}]})",
       "the small blind is above the big blind"},
  };
  const std::string dir = Folder("bad");
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(dir + "/world.json", c.world);
    EXPECT_NE(RunSandboxScript("start", dir, "--world '" + dir + "/world.json' >'" + dir + "/start.out' 2>&1"), 0);
    // The script's output is searched for the message, so paths or other text around it do not
    // matter.
    EXPECT_NE(ReadText(dir + "/start.out").find(c.error), std::string::npos) << ReadText(dir + "/start.out");
    EXPECT_FALSE(std::filesystem::exists(dir + "/state.json")) << "nothing was started";
  }
}

}  // namespace
}  // namespace ktvsandbox
