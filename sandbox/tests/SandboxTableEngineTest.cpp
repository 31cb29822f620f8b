// The game service's table engine, played by a bare XMPP client as the hero: the canonical hand message for
// message, the checks on the hero's requests, the time-out, dealing from the seed, sit-and-goes to their end,
// scenarios side by side, the answers to the table requests and the control calls. Each test gives its
// scenarios their own owner, table id and hand-id range.

#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "sandbox/support/CSandboxXmppClient.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace ktvsandbox {
namespace {

using std::chrono::milliseconds;
// This is the limit for one wait and not for a whole test: a helper that skips messages starts a
// fresh ten seconds for each one it reads.
constexpr milliseconds kEngineWait{10000};
using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// Text that is not JSON gives a null pointer, which the helpers below accept. The tree dies with
// the returned object, so in At(Parse(x).get(), ...) the result holds just until the end of that
// full expression and has to be printed or compared inside it.
Json Parse(const std::string& text) { return Json(cJSON_Parse(text.c_str()), &cJSON_Delete); }

// Gives the compact text of an item, so that a test can compare a part of a message with a plain
// string, for example "[1,2,1000]". cJSON returns no text for a null item, which becomes "" here:
// a path that is not in the message fails the comparison instead of crashing the test.
std::string Print(const cJSON* item) {
  std::unique_ptr<char, decltype(&cJSON_free)> text(cJSON_PrintUnformatted(item), &cJSON_free);
  return text ? text.get() : "";
}

// Compares by content: the order of the keys in an object does not matter, the order in an array
// does, and an extra or absent key on either side makes the two differ. Text that does not parse
// equals nothing, not even itself.
bool SameJson(const std::string& left, const std::string& right) {
  Json a = Parse(left), b = Parse(right);
  return a && b && cJSON_Compare(a.get(), b.get(), true);
}

// Fills in placeholders or breaks a good script in one place. The map applies its keys in sorted
// order, each to every occurrence in the text as it then stands, so a value put in by an earlier
// key can still be changed by a later one. A key that does not occur is passed over silently, and
// a key must not be empty.
std::string Replace(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& [key, value] : values) {
    // The search goes on behind the inserted value, so a value that contains its own key, such as
    // "name":"Alva" growing into "name":"Alva","hud":..., is not replaced again without end.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
      text.replace(at, key.size(), value);
    }
  }
  return text;
}

// Walks down nested objects by key. cJSON answers a lookup in a null item with null, so a path
// that breaks off anywhere yields null and no step needs its own check. The result points into the
// caller's tree and must not outlive it.
const cJSON* At(const cJSON* item, std::initializer_list<const char*> path) {
  for (const char* key : path) item = cJSON_GetObjectItemCaseSensitive(item, key);
  return item;
}

// The three-seat sit-and-go table of the canonical hand; @TID@, @HID@, @SNG@, @PACING@ and @HANDS@ are filled in.
constexpr const char* kThreeSeats = R"({"hero":"@HERO@","kind":"sng","instance":null,"seed":@SEED@,
 "join":{"sngId":@SNG@},
 "tournament":{"id":@SNG@,"name":"Sandbox Turbo","buyIn":500,"seats":3,"startStack":150000,
               "levels":[[1000,2000,0,99]],"prizes":["22.50","13.50"]},
 "table":{"tableId":@TID@,"jid":"t@TID@@game.localhost/1","handJid":"h{hid}@game.localhost/@TID@",
          "firstHid":@HID@,"heroSeat":1,"actSec":15},
 "players":[{"seat":0,"name":"Alva","avatar":3},{"seat":1,"hero":true},{"seat":2,"name":"Bruno","avatar":7}],
 "pacing":@PACING@, "hands":@HANDS@, "afterScript":"@AFTER@"})";

// In the turn lists "1:hero" marks the place where the engine waits for the client, and expectHero
// holds what the client is to do there, in order. A raise is written as the total for the street:
// "raise:6000" belongs to the client's bet of 5000, as 1000 already lie there as the small blind.
// The second hand sets no cards and no dealer.
constexpr const char* kCanonicalHands = R"([
 {"dealer":0,"cards":{"0":"QsJs","1":"AhKh"},"board":"Kd8s2hQc3s",
  "pre":["0:call","1:hero","2:fold","0:call"],"flop":["1:hero","0:bet:7000","1:hero"],
  "turn":["1:hero","0:check"],"river":["1:hero","0:check"],
  "expectHero":["raise:6000","check","call","check","check"]},
 {"pre":["1:hero","2:fold"],"expectHero":["fold"]}])";

// The hero on seat 1 of kThreeSeats folds or checks whatever comes, by policy.
constexpr const char* kPolicyHands = R"([])";

// The control starts, watches and stops scenarios over HTTP while the hero client plays them over
// XMPP. The two are joined by the owner, under which the scenarios are started, and by the set of
// instances, which decides what the reading helpers hand on. A test has to put its instance into
// that set before it reads the first message that carries it.
class SandboxTableEngineTest : public ::testing::Test {
 protected:
  // The order matters: the control and the client are built from the loaded state, and the owner
  // must be known before the hero connects, since it is also the hero's XMPP resource.
  void SetUp() override {
    state = CSandboxState::Load();
    control = std::make_unique<CSandboxControl>(state);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps the owners of two runs of the same test apart, so that stopping the
    // tables of one run leaves those of the other alone.
    owner = std::string(info->name()) + "-" + std::to_string(getpid());
    hero = Client(0, owner);
  }
  void TearDown() override {
    // The pointers are checked because googletest calls TearDown even when SetUp threw half way.
    // The tables are stopped before the client is drained, since a running table would keep
    // sending and the quiet spell awaited below might not come.
    if (control) control->StopTables(owner);
    // Messages still on their way when a client leaves would be handed to another resource of the same user.
    if (hero) {
      // Each message read starts the 200 ms anew, so the loop ends after the first 200 ms of
      // silence.
      while (hero->WaitForMessage(milliseconds(200))) {
      }
    }
  }

  // The user is an index into state.users, and the resource tells several connections of one user
  // apart. A failed connect is recorded without stopping the test, and the client is returned all
  // the same, so the failure shows up here first and again in the first read that times out.
  std::unique_ptr<CSandboxXmppClient> Client(size_t user, const std::string& resource) {
    auto client = std::make_unique<CSandboxXmppClient>(CSandboxXmppClient::UserOptions(state, user, resource));
    EXPECT_TRUE(client->Connect(kEngineWait)) << "error " << client->LastError();
    return client;
  }

  // Builds a three-seat script in which every id comes from the table id: table 2003 gets the
  // sit-and-go 2003 and the first hand 2003001. A block of a thousand hand ids per table keeps the
  // hand addresses of different tests apart. By default nothing is paced and the scenario ends
  // with its last scripted hand.
  std::string Script(int tid, const std::string& hands, const std::string& pacing = R"({"stepMs":0,"handEndMs":0})",
                     const std::string& after = "end", int seed = 0, size_t user = 0) const {
    // The map runs in sorted order, so the hands go in before the ids, and an "@TID@" inside a
    // hands text would be filled in as well.
    return Replace(kThreeSeats, {{"@HERO@", state.users[user].jid},
                                 {"@TID@", std::to_string(tid)},
                                 {"@HID@", std::to_string(tid * 1000 + 1)},
                                 {"@SNG@", std::to_string(tid)},
                                 {"@PACING@", pacing},
                                 {"@HANDS@", hands},
                                 {"@AFTER@", after},
                                 {"@SEED@", std::to_string(seed)}});
  }

  // The script is placed in the request as raw JSON and not as a quoted string, so a caller can
  // also pass something that is no object. The id returned is what TableState and ContinueTable
  // ask for. A refused script surfaces as a std::runtime_error.
  std::string Start(const std::string& script) {
    return control->StartTable("{\"owner\":" + CSandboxControl::Quote(owner) + ",\"script\":" + script + "}");
  }

  // The next message of this test's tables. Tests share the sandbox's users, and the server hands a message
  // whose resource has just gone to another resource of the same user, so other tests' tables are skipped.
  SSandboxMessage Next(CSandboxXmppClient& client) {
    for (;;) {
      auto message = client.WaitForMessage(kEngineWait);
      // Throwing ends the test at the first message that does not come, even from deep inside a
      // helper, where an ASSERT would leave just the helper.
      if (!message) throw std::runtime_error("no message from the engine in time");
      Json body = Parse(message->body);
      const cJSON* instance = At(body.get(), {"payLoad", "instance"});
      // Messages of a hand have no "instance" field. They name it as the first element of "p", as
      // in ["sg000501",1,0].
      if (!cJSON_IsString(instance)) instance = cJSON_GetArrayItem(At(body.get(), {"payLoad", "p"}), 0);
      // A message that names no instance at all, such as "sngupdate" or a lobby list, cannot be
      // assigned to a test and is handed on. One that names an instance not entered in the set is
      // dropped, even if it is the one the test is waiting for.
      if (!cJSON_IsString(instance) || instances.count(instance->valuestring)) return *message;
    }
  }

  // Joins the sit-and-go as the client does and answers the table's "hello": returns the table's address.
  std::string JoinAndHello(CSandboxXmppClient& client, int sng, const std::string& instance, int tid = 0) {
    // Zero means that the table has the id of the sit-and-go, as Script sets it up. The canonical
    // hand passes both, 501 and 1001.
    tid = tid ? tid : sng;
    // This must come before the request: Next drops messages of instances it does not know, and
    // the "init" would be lost.
    instances.insert(instance);
    client.Send(state.jids.at("tourctrljid"), "{\"action\":\"joinSNGQueues\",\"params\":{\"sngids\":[" +
                                                  std::to_string(sng) + "],\"instance\":\"" + instance +
                                                  "\",\"buyInType\":\"real\"}}");
    // The very next message has to be the table's "init". Scripts with a queueFill send queue
    // counts first, so their tests join by hand and skip to the "hello".
    const SSandboxMessage init = Next(client);
    EXPECT_TRUE(SameJson(init.body, "{\"tags\":[\"hello\",\"init\"],\"payLoad\":{\"instance\":\"" + instance +
                                        "\",\"tid\":" + std::to_string(tid) + "}}"))
        << init.body;
    // The table's address is taken from the sender of its "init", not put together from the id, so
    // the greeting also shows that the address can be answered.
    client.Send(init.from, "{\"action\":\"hello\",\"params\":{\"tid\":" + std::to_string(tid) + ",\"instance\":\"" +
                               instance + "\",\"onestep\":true,\"capas\":[\"manualtb\"]}}");
    const SSandboxMessage ok = Next(client);
    EXPECT_TRUE(SameJson(ok.body, "{\"tags\":[\"hello\",\"ok\"],\"payLoad\":{\"instance\":\"" + instance +
                                      "\",\"tid\":" + std::to_string(tid) + "}}"))
        << ok.body;
    return init.from;
  }

  // Reads messages until one of the kind arrives (earlier ones are returned in skipped).
  SSandboxMessage NextOfKind(CSandboxXmppClient& client, const std::string& kind,
                             std::vector<SSandboxMessage>* skipped = nullptr) {
    // The limit applies to each message, so a table that keeps sending other kinds keeps this loop
    // going. When the messages stop, the exception from Next ends it.
    for (;;) {
      SSandboxMessage message = Next(client);
      Json body = Parse(message.body);
      // The first tag alone decides, so "hello" matches both ["hello","init"] and ["hello","ok"],
      // and "buyin" matches an acceptance as well as an error. Callers that care compare the whole
      // body afterwards.
      const cJSON* tag = cJSON_GetArrayItem(At(body.get(), {"tags"}), 0);
      if (cJSON_IsString(tag) && kind == tag->valuestring) return message;
      if (skipped) skipped->push_back(message);
    }
  }

  // Plays the hero's turns: answers each of the hero's pturns with the next verb, until "leave" comes.
  void PlayHero(CSandboxXmppClient& client, const std::vector<std::string>& verbs, std::vector<std::string>* kinds);

  // The aid and the hid name the turn being answered and are copied from its pturn. The cost is
  // what the action adds to the chips already in front of the player: a small blind of 1000 that
  // bets 5000 has 6000 there afterwards. The verb goes in without escaping.
  static std::string Action(const std::string& verb, long long hid, long aid, long long cost) {
    return "{\"action\":\"" + verb + "\",\"params\":{\"aid\":" + std::to_string(aid) +
           ",\"cost\":" + std::to_string(cost) + ",\"hid\":" + std::to_string(hid) + "}}";
  }

  CSandboxState state;
  std::unique_ptr<CSandboxControl> control;
  std::unique_ptr<CSandboxXmppClient> hero;
  // Used for three things: the scenarios, the answer rules some tests add, and the resource of the
  // test's XMPP clients. TearDown stops the tables under this name and no others.
  std::string owner;
  std::set<std::string> instances;  // of this test's scenarios
};

// One row of the canonical hand: nullptr means "as in the row above".
struct SRow {
  // The first and sole tag of the message. It also decides whether the hero's cards are in "p" and
  // which street the message reports.
  const char* kind;
  // One code per seat: 1 while the player is in the hand and 3 after a fold. The time-out test
  // shows a 4 for a hero folded by the clock.
  const char* statuses;
  const char* balances;
  // What each seat has put in on the current street. The values go back to zero when the flop, the
  // turn or the river comes, as the chips then move to the pots.
  const char* mots;
  // Changes when a street closes and not with each bet: 14000 on the flop is 6000 + 6000 + 2000
  // from before it.
  const char* pots;
  // This column and the next hold bare text, and CanonicalBody adds the quotes. The others hold
  // ready JSON.
  const char* board;
  const char* shown;
  // Unlike the six columns before it, this one is not carried on: a null here means that this very
  // message has no "d".
  const char* d;       // nullptr: no "d"
  const char* client;  // the hero's answer to this pturn: "verb:cost", or nullptr
};

// Shared by the turn and the river because nothing changes between them: both players check, so
// the pot stays at 28000 and the hero's stack at 137000. The parts are the seat, the seconds, the
// turn mode and the options: 0 folds, 1 checks, and 3 bets between 2000 and 137000 with four
// suggested amounts.
const char* const kHeroTurnLater = "[1,15,0,[[0],[1],[3,2000,137000,[2000,14000,28000,137000]]]]";
// A row's place gives its aid: the first row is aid 1 and the hero's first turn, the sixth row, is
// aid 6, so a row added in the middle moves all later ones. The first row has to fill all six
// carried columns. The chips add up: the hero pays 6000 and 7000, ends the betting with 137000 and
// wins 28000, which makes 165000, and the three stacks together are still 450000.
const SRow kCanonical[] = {
    {"init", "[1,1,1]", "[150000,150000,150000]", "[0,0,0]", "[]", "", "", nullptr, nullptr},
    {"blinds", nullptr, "[150000,149000,148000]", "[0,1000,2000]", nullptr, nullptr, nullptr, "[[[0,1000,2000]],1,2]",
     nullptr},
    {"deal", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"pturn", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "[0,15,0]", nullptr},
    {"act", nullptr, "[148000,149000,148000]", "[2000,1000,2000]", nullptr, nullptr, nullptr, "[0,2,2000]", nullptr},
    {"pturn", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     "[1,15,0,[[0],[2,1000],[3,3000,149000,[3000,4000,7000,149000]]]]", "bet:5000"},
    {"act", nullptr, "[148000,144000,148000]", "[2000,6000,2000]", nullptr, nullptr, nullptr, "[1,3,5000]", nullptr},
    {"pturn", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "[2,15,0]", nullptr},
    {"act", "[1,1,3]", nullptr, nullptr, nullptr, nullptr, nullptr, "[2,0,0]", nullptr},
    {"pturn", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "[0,15,0]", nullptr},
    {"act", nullptr, "[144000,144000,148000]", "[6000,6000,2000]", nullptr, nullptr, nullptr, "[0,2,4000]", nullptr},
    {"flop", nullptr, nullptr, "[0,0,0]", "[[14000]]", "Kd8s2h", nullptr, "[[[6000,6000,2000]],-1,1000]", nullptr},
    {"pturn", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     "[1,15,0,[[0],[1],[3,2000,144000,[2000,7000,14000,144000]]]]", "check:0"},
    {"act", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "[1,1,0]", nullptr},
    {"pturn", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "[0,15,0]", nullptr},
    {"act", nullptr, "[137000,144000,148000]", "[7000,0,0]", nullptr, nullptr, nullptr, "[0,3,7000]", nullptr},
    {"pturn", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     "[1,15,0,[[0],[2,7000],[3,14000,144000,[14000,17500,28000,144000]]]]", "call:7000"},
    {"act", nullptr, "[137000,137000,148000]", "[7000,7000,0]", nullptr, nullptr, nullptr, "[1,2,7000]", nullptr},
    {"turn", nullptr, nullptr, "[0,0,0]", "[[28000]]", "Kd8s2hQc", nullptr, "[[[7000,7000,0]],-1,1000]", nullptr},
    {"pturn", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kHeroTurnLater, "check:0"},
    {"act", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "[1,1,0]", nullptr},
    {"pturn", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "[0,15,0]", nullptr},
    {"act", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "[0,1,0]", nullptr},
    {"river", nullptr, nullptr, nullptr, nullptr, "Kd8s2hQc3s", nullptr, "[[[0,0,0]],-1,1000]", nullptr},
    {"pturn", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kHeroTurnLater, "check:0"},
    {"act", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "[1,1,0]", nullptr},
    {"pturn", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "[0,15,0]", nullptr},
    {"act", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "[0,1,0]", nullptr},
    {"showcards", nullptr, nullptr, nullptr, nullptr, nullptr, "QsJs|AhKh|", "[[[0,0,0]]]", nullptr},
    {"finished", nullptr, "[137000,165000,148000]", nullptr, nullptr, nullptr, nullptr,
     R"([0,0,[[[1,28000]]],[[13000,13000,2000]],[],[[1,"Pair of Kings"],[0,"Pair of Queens"]],[[1,"KhKdAhQc8s"]]])",
     nullptr},
};

// The row supplies what belongs to this message alone, its tag and its "d". The table's state
// comes from the carried row, which the caller has already brought up to date. None of the carried
// columns may be null here, as they are joined as plain strings.
std::string CanonicalBody(const SRow& row, const SRow& carried, int aid, int street) {
  // The hero's hole cards are the fourth element of "p" and are there from the "deal" on. The two
  // messages before it have just the instance, the seat and a zero.
  const bool cards = std::string(row.kind) != "init" && std::string(row.kind) != "blinds";
  // The positions in "c" matter to the other tests, which read it by index: 1 holds the statuses,
  // 2 the balances, 8 the dealer's seat and 9 the aid. The street stands at 13.
  std::string c = std::string("[\"Alva|player1|Bruno\",") + carried.statuses + "," + carried.balances + "," +
                  carried.mots + "," + carried.pots + ",\"" + carried.shown + "\",\"\",\"" + carried.board + "\",0," +
                  std::to_string(aid) + ",2,0,0," + std::to_string(street) + ",[3,0,7],2000,0,1000,0]";
  // The payload object stays open here. The hand and table ids are appended at the end, and the
  // two closing braces there end the payload and the message.
  std::string payload = std::string("{\"p\":[\"sg000501\",1,0") + (cards ? ",\"AhKh\"" : "") + "],\"c\":" + c;
  if (row.d) payload += std::string(",\"d\":") + row.d;
  return "{\"tags\":[\"" + std::string(row.kind) + "\"],\"payLoad\":" + payload + ",\"hid\":700001,\"tid\":1001}}";
}

// Plays the first hand in full and compares every message with the table above, so a change to the
// order, the count or any field of the messages shows up at the row where it begins.
TEST_F(SandboxTableEngineTest, CanonicalHandMessageForMessage) {
  // The three ids are made different on purpose for this test: sit-and-go 501, table 1001 and hand
  // 700001. With Script's own numbers the sit-and-go and the table would share one id, and a
  // message that swapped them would still compare equal.
  const std::string id = Start(Replace(Script(1001, kCanonicalHands), {{"\"firstHid\":1001001", "\"firstHid\":700001"},
                                                                       {"\"sngId\":1001", "\"sngId\":501"}}));
  // Starting a script does not seat anyone: the scenario waits in its queue until the hero joins.
  EXPECT_EQ(control->TableState(id).phase, "queued");
  JoinAndHello(*hero, 501, "sg000501", 1001);

  // Holds the last value seen in each carried column. It begins as a copy of the first row, which
  // leaves none of them null.
  SRow carried = kCanonical[0];
  int street = 0;
  for (size_t i = 0; i < std::size(kCanonical); ++i) {
    const SRow& row = kCanonical[i];
    SCOPED_TRACE("message " + std::to_string(i + 1) + " " + row.kind);
    // Pairs each carried column with the row's own value. A null leaves the column as the rows
    // before have set it, so after "act" with [144000,144000,148000] the flop expects the same
    // balances without repeating them.
    for (auto [field, value] : {std::pair{&carried.statuses, row.statuses},
                                {&carried.balances, row.balances},
                                {&carried.mots, row.mots},
                                {&carried.pots, row.pots},
                                {&carried.board, row.board},
                                {&carried.shown, row.shown}}) {
      if (value) *field = value;
    }
    const std::string kind = row.kind;
    // The street goes to 1, 2 and 3 with the board cards and to 4 at the showdown. Every other
    // kind keeps the value, so "finished" still reports 4 here.
    street = kind == "flop" ? 1 : kind == "turn" ? 2 : kind == "river" ? 3 : kind == "showcards" ? 4 : street;
    const SSandboxMessage message = Next(*hero);
    EXPECT_EQ(message.from, "h700001@game.localhost/1001");
    const std::string expected = CanonicalBody(row, carried, static_cast<int>(i + 1), street);
    // An ASSERT, because after one wrong message the rows and the messages are out of step: later
    // comparisons would mean nothing, and the hero would answer turns that are not open.
    ASSERT_TRUE(SameJson(message.body, expected)) << message.body << "\nexpected " << expected;
    if (row.client) {
      const std::string answer = row.client;
      // Splits the answer at the colon: "bet:5000" becomes the verb "bet" and the cost 5000. A row
      // that answers therefore needs both parts, hence "check:0".
      const size_t colon = answer.find(':');
      hero->Send(message.from, Action(answer.substr(0, colon), 700001, static_cast<long>(i + 1),
                                      std::stoll(answer.substr(colon + 1))));
    }
  }
  // After the hand's end the next hand opens from the next hand address, the button moved on.
  const SSandboxMessage next = Next(*hero);
  EXPECT_EQ(next.from, "h700002@game.localhost/1001");
  Json body = Parse(next.body);
  EXPECT_EQ(Print(At(body.get(), {"tags"})), "[\"init\"]");
  EXPECT_EQ(Print(At(body.get(), {"payLoad", "hid"})), "700002");
  // Position 8 is the dealer's seat. The second scripted hand names no dealer, so the step from
  // seat 0 to seat 1 is the engine's own.
  EXPECT_EQ(Print(cJSON_GetArrayItem(At(body.get(), {"payLoad", "c"}), 8)), "1");
  // The new hand opens with the stacks the last one left, before its blinds are taken.
  EXPECT_EQ(Print(cJSON_GetArrayItem(At(body.get(), {"payLoad", "c"}), 2)), "[137000,165000,148000]");
  // An empty list means that none of the hero's requests was refused or logged as wrong during the
  // hand.
  EXPECT_TRUE(control->TableState(id).errorKinds.empty()) << control->TableState(id).json;
}

// Every case takes the same good script and breaks it in one respect, then looks for a piece of
// the error text, so the test proves which check fired and not just that something was refused.
TEST_F(SandboxTableEngineTest, BadScriptsAnswer400WithTheFirstError) {
  const std::string good = Script(2002, kCanonicalHands);
  struct Case {
    std::string script;
    const char* error;  // a piece of the answer's error
  };
  // If a search text no longer occurs in the script, Replace leaves the script good, it is
  // accepted and the case fails, so edits to the canonical hands or the seats show up here. Some
  // texts occur twice, such as "2:fold" or "0:check" at the end of a list, and then the first
  // place decides the answer. 9223372036854775808 is one more than an int64 can hold.
  const Case cases[] = {
      {Replace(good, {{"\"0:call\",\"1:hero\"", "\"2:call\",\"1:hero\""}}), "seat 0 is to act"},
      {Replace(good, {{"\"0:check\"]", "\"0:check\",\"1:hero\"]"}}), "not to act"},
      {Replace(good, {{"\"seats\":3", "\"seats\":11"}}), "2 to 10 seats"},
      {Replace(good, {{"0:bet:7000", "0:bet:9223372036854775808"}}), "int64"},
      {Replace(good, {{"2:fold", "2:muck"}}), "unknown verb"},
      {Replace(good, {{"\"kind\":\"sng\"", "\"kind\":\"poker\""}}), "kind must be"},
      {Replace(good, {{"\"kind\":\"sng\"", "\"kind\":\"zentrix\""}}), "lottery"},
      {Replace(good, {{"\"startStack\":150000", "\"startStack\":-5"}}), "startStack"},
      {Replace(good, {{"\"name\":\"Alva\"", "\"name\":\"Alva\",\"hud\":{\"vpip\":101}"}}), "hud.vpip"},
      {Replace(good, {{"\"name\":\"Alva\"", "\"name\":\"Alva\",\"hud\":{\"pfr\":\"12\"}"}}), "hud.pfr"},
      {Replace(good, {{"\"expectHero\":[\"fold\"]}", "\"expectHero\":[\"fold\"],\"tour\":{}}"}}), "tour must be a list"},
      {Replace(good, {{"\"expectHero\":[\"fold\"]}", "\"expectHero\":[\"fold\"],\"tour\":[{\"at\":\"flop\",\"tags\":[\"bounties\"]}]}"}}),
       "at must be"},
      {Replace(good, {{"\"expectHero\":[\"fold\"]}",
                       "\"expectHero\":[\"fold\"],\"tour\":[{\"at\":\"end\",\"from\":\"lobby\",\"tags\":[\"bounties\"]}]}"}}),
       "from must be"},
      {Replace(good, {{"\"expectHero\":[\"fold\"]}", "\"expectHero\":[\"fold\"],\"tour\":[{\"at\":\"end\",\"tags\":[]}]}"}}),
       "tags must be"},
      {Replace(good, {{"\"expectHero\":[\"fold\"]}",
                       "\"expectHero\":[\"fold\"],\"tour\":[{\"at\":\"end\",\"tags\":[\"bounties\"],\"payLoad\":[1]}]}"}}),
       "payLoad must be"},
      {Replace(good, {{"\"expectHero\":[\"fold\"]}", "\"expectHero\":[\"fold\"],\"rabbitHunt\":\"yes\"}"}}),
       "rabbitHunt must be true or false"},
      {"[1,2]", "script must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    try {
      Start(c.script);
      // Reached when Start returns, that is, when the broken script was taken. A non-fatal failure
      // lets the remaining cases run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("HTTP 400"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
  }
  // Start wraps its script in a valid request, so it cannot send a body that is broken as a whole.
  // This call goes to the address directly.
  EXPECT_THROW(control->Call("POST", "/_sandbox/game/tables", "not json"), std::runtime_error);
  // StopTables returns how many scenarios it stopped. Zero shows that a refused script leaves no
  // half-made scenario behind.
  EXPECT_EQ(control->StopTables(owner), 0) << "nothing was started";
}

// Hands that let the player hunt: one won before the flop, one on the flop, one that reaches the showdown.
constexpr const char* kRabbitHuntHands = R"([
 {"dealer":0,"board":"2c7d9hJsQd","pre":["0:fold","1:hero"],"expectHero":["fold"],"rabbitHunt":true},
 {"board":"3c8d4hTsKd","pre":["1:hero","2:call","0:check"],"flop":["2:bet:4000","0:fold","1:hero"],
  "expectHero":["call","fold"],"rabbitHunt":true},
 {"board":"5c6d7hAsAd","pre":["2:call","0:call","1:hero"],"flop":["0:check","1:hero","2:check"],
  "turn":["0:check","1:hero","2:check"],"river":["0:check","1:hero","2:check"],
  "expectHero":["check","check","check","check"],"rabbitHunt":true}])";

// With "rabbitHunt" set, the "finished" message of a hand that ended early also carries the board
// cards nobody saw. Three hands cover the cases: no street dealt, the flop dealt, and all five
// cards dealt.
TEST_F(SandboxTableEngineTest, AHandEndedBeforeTheRiverSendsTheBoardItDidNotReach) {
  const std::string id = Start(Script(2021, kRabbitHuntHands));
  JoinAndHello(*hero, 2021, "sg002021");
  // The hero's answers for all three hands in one row: a fold in the first, a call and a fold in
  // the second, and four checks in the third, one for each street.
  const std::vector<std::string> verbs = {"fold", "call", "fold", "check", "check", "check", "check"};
  // One entry per hand, in order. The board 2c7d9hJsQd of the first hand is split into three, one
  // and one cards. In the second hand the flop was played, so its list stays empty and just the
  // turn and the river are named. The null stands for the showdown, where the field must be absent
  // altogether.
  const char* const expected[] = {R"({"flop":["2c","7d","9h"],"turn":["Js"],"river":["Qd"]})",
                                  R"({"flop":[],"turn":["Ts"],"river":["Kd"]})", nullptr};
  size_t next = 0;
  for (const char* rabbit : expected) {
    SCOPED_TRACE(rabbit ? rabbit : "the showdown");
    for (;;) {
      const SSandboxMessage message = Next(*hero);
      Json body = Parse(message.body);
      const std::string kind = cJSON_GetArrayItem(At(body.get(), {"tags"}), 0)->valuestring;
      const cJSON* d = At(body.get(), {"payLoad", "d"});
      // Every seat's turn is sent to the hero, but a bot's "d" has three elements and the hero's
      // has a fourth, the options. The count tells them apart without knowing the seat.
      if (kind == "pturn" && cJSON_GetArraySize(d) == 4) {
        ASSERT_LT(next, verbs.size());
        const std::string verb = verbs[next++];
        // The second option is the check or the call. A call reads [2,amount], so its price comes
        // from the message and the test needs no arithmetic on blinds and bets. A check has no
        // amount, and it is not asked for one.
        const cJSON* call = cJSON_GetArrayItem(cJSON_GetArrayItem(d, 3), 1);
        const long long cost =
            verb == "call" ? static_cast<long long>(cJSON_GetArrayItem(call, 1)->valuedouble) : 0;
        // The hand id is read as a double and cast, because cJSON cuts valueint off at the range
        // of an int.
        hero->Send(message.from, Action(verb, static_cast<long long>(At(body.get(), {"payLoad", "hid"})->valuedouble),
                                        cJSON_GetArrayItem(At(body.get(), {"payLoad", "c"}), 9)->valueint, cost));
      }
      if (kind != "finished") continue;
      const cJSON* hunt = At(body.get(), {"payLoad", "rabbithunt"});
      if (rabbit)
        EXPECT_TRUE(hunt && SameJson(Print(hunt), rabbit)) << message.body;
      else
        EXPECT_EQ(hunt, nullptr) << message.body;
      break;
    }
  }
  // Passing a state to wait for makes the call return once the scenario is there. Without the wait
  // the test could look before the last hand has been closed.
  const SSandboxTableState ended = control->TableState(id, "ended", kEngineWait);
  EXPECT_EQ(ended.phase, "ended");
  EXPECT_TRUE(ended.errorKinds.empty()) << ended.json;
}

// Sends one bad request after another during a single open turn. The engine has to log each under
// its kind, answer none, and leave the turn as it was, which the valid call at the end proves.
TEST_F(SandboxTableEngineTest, HeroRequestChecksLandInErrorsAndChangeNothing) {
  const std::string hands = R"([{"dealer":0,"pre":["0:fold","1:hero","2:check"],"flop":["1:hero","2:check"],
    "turn":["1:hero","2:check"],"river":["1:hero","2:check"],"expectHero":["call","check","check","check"],
    "pause":["flop"]}])";
  const std::string id = Start(Script(2003, hands, R"({"stepMs":0,"handEndMs":0})", "policy:checkfold"));
  JoinAndHello(*hero, 2003, "sg002003");
  // Hand 1: dealer 0, the hero is the small blind and acts second before the flop.
  SSandboxMessage pturn;
  for (;;) {
    // Seat 0 acts first and its turn is also sent to the hero, so turns are read until one names
    // seat 1.
    pturn = NextOfKind(*hero, "pturn");
    if (Print(cJSON_GetArrayItem(At(Parse(pturn.body).get(), {"payLoad", "d"}), 0)) == "1") break;
  }
  // The state supplies the hand id and the aid of the open turn, from which the wrong requests
  // below are derived.
  SSandboxTableState before = control->TableState(id, "hero", kEngineWait);
  ASSERT_EQ(before.waiting, "hero");
  const long aid = before.aid;
  const long long hid = before.hid;
  const std::string handJid = pturn.from;
  // Has the shape of this table's hand addresses, but the table has not reached that hand: with
  // hand 2003001 open it is h2003006.
  const std::string otherHand = "h" + std::to_string(hid + 5) + "@game.localhost/2003";

  struct Case {
    std::string to;
    std::string body;
    const char* kind;
  };
  // The hero has 1000 of the big blind's 2000 in and so owes exactly 1000: 999 is short, and a
  // check is not allowed. A raise must add at least 3000, the missing 1000 plus a raise of 2000,
  // so 2000 is too little, and 999999999 is more than the stack. The malformed cases have no
  // usable params: wrong types, absent fields, negative numbers, or numbers too large for an id.
  const Case cases[] = {
      {handJid, Action("call", hid + 1, aid, 1000), "wrongHand"},
      {handJid, Action("call", hid, aid + 7, 1000), "wrongAid"},
      {handJid, Action("call", hid, aid, 999), "illegal"},
      {handJid, Action("check", hid, aid, 0), "illegal"},
      {handJid, Action("bet", hid, aid, 2000), "illegal"},
      {handJid, Action("bet", hid, aid, 999999999), "illegal"},
      {handJid, "not json", "malformed"},
      {handJid, "{\"action\":\"call\"}", "malformed"},
      {handJid, "{\"action\":\"call\",\"params\":[1]}", "malformed"},
      {handJid, "{\"action\":\"call\",\"params\":{\"hid\":\"x\",\"aid\":1,\"cost\":1}}", "malformed"},
      {handJid, "{\"action\":\"call\",\"params\":{\"hid\":1e300,\"aid\":1,\"cost\":1}}", "malformed"},
      {handJid, "{\"action\":\"call\",\"params\":{\"hid\":1,\"aid\":-1,\"cost\":-5}}", "malformed"},
      {handJid, "{\"action\":\"call\",\"params\":{\"hid\":99999999999999999999999,\"aid\":1}}", "malformed"},
      {handJid, "{\"action\":\"raise\",\"params\":{}}", "malformed"},
  };
  std::vector<std::string> kinds;
  // The requests go out back to back, as no answer comes to wait for. The list of kinds must match
  // in order as well as in content.
  for (const Case& c : cases) {
    hero->Send(c.to, c.body);
    kinds.push_back(c.kind);
  }
  // An address of this table's range that is no hand of it is left to the rules.
  hero->Send(otherHand, Action("call", hid, aid, 1000));
  SSandboxTableState after = control->TableState(id);
  // A refused request sends no message, so the log has to be polled. Hand 99 is not going to come,
  // which turns each call into a wait of up to 100 ms followed by a fresh state. A hundred rounds
  // give about ten seconds.
  for (int i = 0; i < 100 && after.errorKinds.size() < kinds.size(); ++i) {
    after = control->TableState(id, "hand:99", milliseconds(100));
  }
  // Exact equality also covers the request to the other hand's address, which must not appear in
  // this table's errors.
  EXPECT_EQ(after.errorKinds, kinds) << after.json;
  // The same aid and the same "waiting" show that fourteen refusals neither used up the turn nor
  // passed it on.
  EXPECT_EQ(after.aid, aid);
  EXPECT_EQ(after.waiting, "hero");
  EXPECT_FALSE(hero->WaitForMessage(milliseconds(200)).has_value()) << "a refused request is not answered";

  // The right call goes through; the same once more is "twice"; while paused on the flop it is nobody's turn.
  hero->Send(handJid, Action("call", hid, aid, 1000));
  const SSandboxMessage act = NextOfKind(*hero, "act");
  // The elements are the seat, the code of the action and the chips added: seat 1 calls for 1000.
  EXPECT_EQ(Print(At(Parse(act.body).get(), {"payLoad", "d"})), "[1,2,1000]");
  // Repeats an answer that has already been taken. Its hand and aid were right a moment ago, so it
  // is told apart from "wrongAid" and logged as "twice".
  hero->Send(handJid, Action("call", hid, aid, 1000));
  // The hero would act first on the flop. The scripted pause holds the hand before that turn
  // opens, which gives a stretch in which no turn is open.
  ASSERT_EQ(control->TableState(id, "pause:flop", kEngineWait).waiting, "pause:flop");
  hero->Send(handJid, Action("check", hid, aid + 1, 0));
  // Two more errors are due than the list holds so far, because the expected kinds are added after
  // this loop.
  for (int i = 0; i < 100 && after.errorKinds.size() < kinds.size() + 2; ++i) {
    after = control->TableState(id, "hand:99", milliseconds(100));
  }
  kinds.push_back("twice");
  kinds.push_back("notTurn");
  EXPECT_EQ(after.errorKinds, kinds) << after.json;
  EXPECT_NE(after.phase, "ended") << "the component keeps answering";
}

// With a time bank, the hero's pturn is followed by a "manualtb" offer; the hero's "manualtb" for the open turn is
// answered by the same pturn in turn mode 1 with the bank's seconds and the same aid, once; a spent bank offers
// nothing more and refuses the request; a refused request changes nothing and the turn is answered as before.
TEST_F(SandboxTableEngineTest, ManualTimeBankGrantsTheBankOnceAsATurnInModeOne) {
  const std::string hands = R"([{"dealer":0,"pre":["0:fold","1:hero","2:check"],"flop":["1:hero","2:check"],
    "turn":["1:hero","2:check"],"river":["1:hero","2:check"],"expectHero":["call","check","check","check"]}])";
  const std::string id = Start(Replace(Script(2006, hands), {{"\"actSec\":15", "\"actSec\":15,\"timeBank\":30"}}));
  JoinAndHello(*hero, 2006, "sg002006");
  SSandboxMessage pturn;
  for (;;) {
    pturn = NextOfKind(*hero, "pturn");
    if (Print(cJSON_GetArrayItem(At(Parse(pturn.body).get(), {"payLoad", "d"}), 0)) == "1") break;
  }
  // The open turn is kept as the measure for what follows: the offer and the granted turn have to
  // repeat its state, and the granted turn its options as well.
  const Json turnBody = Parse(pturn.body);
  // Read with Next and not NextOfKind, because the offer must follow the turn directly.
  const SSandboxMessage offer = Next(*hero);
  EXPECT_EQ(offer.from, pturn.from);
  Json offerBody = Parse(offer.body);
  EXPECT_EQ(Print(At(offerBody.get(), {"tags"})), "[\"manualtb\"]") << offer.body;
  for (const char* key : {"p", "c", "hid", "tid"})
    EXPECT_EQ(Print(At(offerBody.get(), {"payLoad", key})), Print(At(turnBody.get(), {"payLoad", key}))) << key;
  const SSandboxTableState before = control->TableState(id, "hero", kEngineWait);
  ASSERT_EQ(before.waiting, "hero");
  const long long hid = before.hid;
  const long aid = before.aid;
  // Builds the request for the bank. It names the turn by hand and aid as an action does, but has
  // no cost.
  const auto bank = [](long long h, long a) {
    return "{\"action\":\"manualtb\",\"params\":{\"aid\":" + std::to_string(a) + ",\"hid\":" + std::to_string(h) + "}}";
  };
  struct Case {
    std::string body;
    const char* kind;
  };
  // These come while the bank is still full, and the valid request below must succeed after them:
  // a refused request may not spend the bank.
  const Case refused[] = {
      {bank(hid + 1, aid), "wrongHand"},
      {bank(hid, aid + 3), "wrongAid"},
      {"{\"action\":\"manualtb\",\"params\":{\"hid\":1}}", "malformed"},
      {"{\"action\":\"manualtb\"}", "malformed"},
  };
  std::vector<std::string> kinds;
  for (const Case& c : refused) {
    hero->Send(pturn.from, c.body);
    kinds.push_back(c.kind);
  }
  hero->Send(pturn.from, bank(hid, aid));
  const SSandboxMessage granted = Next(*hero);
  Json grantedBody = Parse(granted.body);
  std::string wanted = Print(At(turnBody.get(), {"payLoad", "d"}));
  // The expected turn is the first one with a new beginning: 15 seconds in mode 0 become 30
  // seconds in mode 1, and the options stay. This relies on the compact print, which has no blanks
  // inside the prefix that is cut off.
  wanted.replace(0, std::string("[1,15,0,").size(), "[1,30,1,");
  EXPECT_EQ(Print(At(grantedBody.get(), {"tags"})), "[\"pturn\"]") << granted.body;
  EXPECT_EQ(Print(At(grantedBody.get(), {"payLoad", "d"})), wanted);
  EXPECT_EQ(Print(At(grantedBody.get(), {"payLoad", "c"})), Print(At(turnBody.get(), {"payLoad", "c"})))
      << "the same turn, the same aid";
  // A second request for the same turn is refused as "twice", while the call after it, with the
  // same aid, is accepted. Taking the bank does not count as answering the turn.
  hero->Send(pturn.from, bank(hid, aid));
  kinds.push_back("twice");
  hero->Send(pturn.from, Action("call", hid, aid, 1000));
  EXPECT_EQ(Print(At(Parse(NextOfKind(*hero, "act").body).get(), {"payLoad", "d"})), "[1,2,1000]");

  // The flop's turn: the bank is spent, so no offer comes before the hero's check is answered.
  std::vector<SSandboxMessage> skipped;
  // After the call the big blind's turn comes first, so its message is passed over until seat 1 is
  // to act on the flop.
  for (;;) {
    pturn = NextOfKind(*hero, "pturn");
    if (Print(cJSON_GetArrayItem(At(Parse(pturn.body).get(), {"payLoad", "d"}), 0)) == "1") break;
  }
  const SSandboxTableState flop = control->TableState(id, "hero", kEngineWait);
  // The aid and the hand are right this time, but the bank is empty, so the request is "illegal"
  // and not "twice". The check that follows must work as if nothing had been asked.
  hero->Send(pturn.from, bank(flop.hid, flop.aid));
  kinds.push_back("illegal");
  hero->Send(pturn.from, Action("check", flop.hid, flop.aid, 0));
  NextOfKind(*hero, "act", &skipped);
  // Between the turn and the answer to the check nothing may arrive. Both an offer and a second
  // grant would land in the skipped messages and fail the test.
  for (const SSandboxMessage& message : skipped) ADD_FAILURE() << "before the act: " << message.body;

  SSandboxTableState after = control->TableState(id);
  for (int i = 0; i < 100 && after.errorKinds.size() < kinds.size(); ++i)
    after = control->TableState(id, "hand:99", milliseconds(100));
  EXPECT_EQ(after.errorKinds, kinds) << after.json;
  std::vector<std::string> grants;
  const Json log = Parse(after.json);
  const cJSON* entry = nullptr;
  // The state's log has entries of many kinds. The ones about the bank are picked out and compared
  // as printed text, so the order of their fields counts too.
  cJSON_ArrayForEach(entry, At(log.get(), {"log"})) {
    const cJSON* kind = cJSON_GetObjectItemCaseSensitive(entry, "kind");
    if (cJSON_IsString(kind) && std::string(kind->valuestring) == "timeBank") grants.push_back(Print(entry));
  }
  // A single entry, with the hand and aid of the first turn, shows that the bank was granted once
  // and for which turn.
  EXPECT_EQ(grants, std::vector<std::string>{"{\"kind\":\"timeBank\",\"hid\":" + std::to_string(hid) +
                                              ",\"aid\":" + std::to_string(aid) + ",\"seconds\":30}"})
      << after.json;
}

// The hero does not answer at all. The engine has to fold for it, mark the seat differently from a
// chosen fold, and recognise the answer that comes afterwards.
TEST_F(SandboxTableEngineTest, TimeOutFoldsTheHeroAndALateRequestIsRefused) {
  // The table still tells the client 15 seconds, but heroTimeoutMs makes the engine act after 300
  // ms, so the test need not sit through the real time.
  const std::string id =
      Start(Script(2004, kPolicyHands, R"({"stepMs":0,"handEndMs":0,"heroTimeoutMs":300})", "policy:checkfold"));
  JoinAndHello(*hero, 2004, "sg002004");
  SSandboxMessage act;
  long long hid = 0;
  long aid = 0;
  std::string handJid;
  for (;;) {
    const SSandboxMessage message = NextOfKind(*hero, "pturn");
    Json body = Parse(message.body);
    // The hands come from the policy, not from a script, so the test cannot count turns. It takes
    // the first one with options, which is the hero's.
    if (cJSON_GetArraySize(At(body.get(), {"payLoad", "d"})) == 4) {
      hid = static_cast<long long>(At(body.get(), {"payLoad", "hid"})->valuedouble);
      aid = cJSON_GetArrayItem(At(body.get(), {"payLoad", "c"}), 9)->valueint;
      handJid = message.from;
      break;
    }
  }
  act = NextOfKind(*hero, "act");
  Json body = Parse(act.body);
  EXPECT_EQ(Print(At(body.get(), {"payLoad", "d"})), "[1,0,0]") << "folded for the hero";
  // Reads the hero's entry in the statuses: 4 for a fold by the clock, where the canonical hand
  // has 3 for a fold a player chose.
  EXPECT_EQ(cJSON_GetArrayItem(cJSON_GetArrayItem(At(body.get(), {"payLoad", "c"}), 1), 1)->valueint, 4);
  // The request names the right hand and the right aid, and just its time has passed. That makes
  // it "late", where an answer to a turn the hero had already answered is "twice".
  hero->Send(handJid, Action("fold", hid, aid, 0));
  // This local state hides the fixture's member of the same name for the rest of the test.
  SSandboxTableState state = control->TableState(id);
  for (int i = 0; i < 100 && state.errorKinds.empty(); ++i)
    state = control->TableState(id, "hand:99", milliseconds(100));
  EXPECT_EQ(state.errorKinds, std::vector<std::string>{"late"}) << state.json;
}

// The hands are not scripted, so the cards come from the seed alone. Two tables with seed 7 must
// give the hero the same cards and one with seed 8 different ones. The table id differs every
// time, which shows that it has no part in the deal.
TEST_F(SandboxTableEngineTest, TheSeedDecidesTheDeal) {
  // Three scenarios, one after another, with the hero's hole cards of hand 1 read from the deal.
  auto heroCards = [&](int tid, int seed) {
    const std::string id = Start(Script(tid, kPolicyHands, R"({"stepMs":0,"handEndMs":0})", "policy:checkfold", seed));
    JoinAndHello(*hero, tid, "sg00" + std::to_string(tid));
    const SSandboxMessage deal = NextOfKind(*hero, "deal");
    // The scenario is stopped and its remaining messages are read away before the next one starts.
    // Its instance stays in the set, so Next would otherwise hand leftovers of the old table to
    // the new scenario.
    control->StopTables(owner);
    while (hero->WaitForMessage(milliseconds(100))) {
    }
    // The fourth element of "p" in the "deal" is the hero's pair of cards.
    return Print(cJSON_GetArrayItem(At(Parse(deal.body).get(), {"payLoad", "p"}), 3));
  };
  const std::string first = heroCards(2005, 7);
  EXPECT_EQ(heroCards(2006, 7), first);
  EXPECT_NE(heroCards(2007, 8), first);
}

// Nine players; the hero wins three all-ins and the tournament.
constexpr const char* kNineToTourwin = R"({"hero":"@HERO@","kind":"sng","instance":null,
 "join":{"sngId":@TID@,"queueFill":[1,4,8,9],"fillStepMs":0},
 "tournament":{"id":@TID@,"name":"Sandbox Turbo","buyIn":500,"seats":9,"startStack":150000,
   "levels":[[1000,2000,0,1],[1500,3000,0,1],[2500,5000,500,99]],"prizes":["22.50","13.50","9.00"]},
 "table":{"tableId":@TID@,"jid":"t@TID@@game.localhost/1","handJid":"h{hid}@game.localhost/@TID@",
          "firstHid":@HID@,"heroSeat":4,"actSec":15},
 "players":[{"seat":0,"name":"Alva","avatar":3},{"seat":1,"name":"Bruno","avatar":7},{"seat":2,"name":"Cora"},
   {"seat":3,"name":"Dag"},{"seat":4,"hero":true},{"seat":5,"name":"Edda"},{"seat":6,"name":"Finn"},
   {"seat":7,"name":"Greta"},{"seat":8,"name":"Hugo"}],
 "pacing":{"stepMs":0,"handEndMs":0},
 "hands":[
  {"dealer":0,"cards":{"4":"AsAh","5":"3c4h","6":"5s6h","7":"8d3s","8":"Tc4c"},"board":"2c7d9hJsKd",
   "pre":["3:fold","4:hero","5:allin","6:call","7:call","8:call","0:fold","1:fold","2:fold","4:hero"],
   "expectHero":["call","call"],"pause":["deal"]},
  {"cards":{"4":"AsAh","1":"3c4h","2":"5s6h","3":"8d3s"},"board":"2c7d9hJsKd",
   "pre":["4:hero","0:fold","1:allin","2:call","3:allin","4:hero"],"expectHero":["call","call"]},
  {"cards":{"4":"AsAh","0":"3c4h"},"board":"2c7d9hJsKd","pre":["4:hero","0:call"],"expectHero":["allin"],
   "pause":["tourend"]}],
 "afterScript":"end"})";

// Records the kind of every message it reads, the closing "leave" included, and answers the hero's
// turns along the way. An ASSERT in here leaves this function and not the test, so callers check
// the recorded kinds or the scenario's end afterwards.
void SandboxTableEngineTest::PlayHero(CSandboxXmppClient& client, const std::vector<std::string>& verbs,
                                      std::vector<std::string>* kinds) {
  size_t next = 0;
  for (;;) {
    const std::optional<SSandboxMessage> message = Next(client);
    Json body = Parse(message->body);
    const std::string kind = cJSON_GetArrayItem(At(body.get(), {"tags"}), 0)->valuestring;
    kinds->push_back(kind);
    if (kind == "leave") return;
    const cJSON* d = At(body.get(), {"payLoad", "d"});
    if (kind != "pturn" || cJSON_GetArraySize(d) != 4) continue;
    ASSERT_LT(next, verbs.size());
    const long long hid = static_cast<long long>(At(body.get(), {"payLoad", "hid"})->valuedouble);
    const int aid = cJSON_GetArrayItem(At(body.get(), {"payLoad", "c"}), 9)->valueint;
    // Each option starts with its code: 2 is a call followed by its price, 3 a bet followed by the
    // least and the most allowed. "bet" takes the most and so puts the whole stack in. Any other
    // verb costs nothing.
    const cJSON* options = cJSON_GetArrayItem(d, 3);
    long long cost = 0;
    const std::string verb = verbs[next++];
    const cJSON* option = nullptr;
    cJSON_ArrayForEach(option, options) {
      const int code = cJSON_GetArrayItem(option, 0)->valueint;
      if (verb == "call" && code == 2) cost = static_cast<long long>(cJSON_GetArrayItem(option, 1)->valuedouble);
      if (verb == "bet" && code == 3) cost = static_cast<long long>(cJSON_GetArrayItem(option, 2)->valuedouble);
    }
    client.Send(message->from, "{\"action\":\"" + verb + "\",\"params\":{\"aid\":" + std::to_string(aid) +
                                   ",\"cost\":" + std::to_string(cost) + ",\"hid\":" + std::to_string(hid) + "}}");
  }
}

// Takes a nine-player sit-and-go from the queue to the win. The hero's aces beat four players in
// the first hand and three in the second, which leaves one opponent for the third.
TEST_F(SandboxTableEngineTest, NinePlayerSitAndGoToTourwin) {
  const std::string script =
      Replace(kNineToTourwin, {{"@HERO@", state.users[0].jid}, {"@TID@", "2008"}, {"@HID@", "2008001"}});
  const std::string id = Start(script);
  // The join is written out here because the queue is reported first. The instance has to be
  // entered by hand, as JoinAndHello would have done.
  instances.insert("sg002008");
  hero->Send(state.jids.at("tourctrljid"),
             R"({"action":"joinSNGQueues","params":{"sngids":[2008],"instance":"sg002008","buyInType":"real"}})");
  std::vector<SSandboxMessage> fill;
  const SSandboxMessage init = NextOfKind(*hero, "hello", &fill);
  // One "sngupdate" for each step of the queueFill 1, 4, 8, 9. The last reports the nine players
  // with which the table opens.
  ASSERT_EQ(fill.size(), 4u);
  EXPECT_TRUE(SameJson(fill[3].body, R"({"tags":["sngupdate","players"],"payLoad":{"sngid":2008,"queued":9}})"));
  hero->Send(init.from, R"({"action":"hello","params":{"tid":2008,"instance":"sg002008"}})");
  // The pause holds the hand after the deal, so no turn is open until the test lets the scenario
  // go on.
  ASSERT_EQ(control->TableState(id, "pause:deal", kEngineWait).waiting, "pause:deal") << "hand 1 is dealt";
  control->ContinueTable(id, "deal");
  // The pause has been left, so the same request no longer fits the scenario and is an error, not
  // a second push.
  EXPECT_THROW(control->ContinueTable(id, "deal"), std::runtime_error) << "no longer paused there";

  std::vector<std::string> kinds;
  // Two calls in each of the first two hands, since the hero acts before the all-ins and again
  // after them, and one bet of the whole stack in the last.
  PlayHero(*hero, {"call", "call", "call", "call", "bet"}, &kinds);
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.back(), "leave");
  // One table update for each of the three hands.
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "tupdate"), 3);
  const SSandboxTableState paused = control->TableState(id, "pause:tourend", kEngineWait);
  EXPECT_EQ(paused.waiting, "pause:tourend");
  // The log keeps the messages sent as strings inside its own JSON, so their quotes are escaped
  // there and the search text needs the backslashes. The place is 1 and the prize is the first in
  // the script's list.
  EXPECT_NE(paused.json.find(R"(\"errorcode\":\"TOURWIN\",\"phs\":[\"1\",\"22.50\",\"-\"])"), std::string::npos)
      << paused.json;
  control->ContinueTable(id, "tourend");
  const SSandboxTableState ended = control->TableState(id, "ended", kEngineWait);
  EXPECT_EQ(ended.phase, "ended");
  EXPECT_TRUE(ended.errorKinds.empty()) << ended.json;
  // The client's final leave after the end is ignored.
  hero->Send(init.from, R"({"action":"leave","params":{"tid":2008,"instance":"sg002008"}})");
  EXPECT_FALSE(hero->WaitForMessage(milliseconds(300)).has_value());
}

// The hero calls an all-in with 7c2d against a pair of aces, and the board KsQh9c4d3s gives it
// nothing. It loses its whole stack in the first hand.
TEST_F(SandboxTableEngineTest, SitAndGoToEliminatedInThirdPlace) {
  const std::string hands = R"([{"dealer":0,"cards":{"1":"7c2d","0":"AsAd"},"board":"KsQh9c4d3s",
    "pre":["0:allin","1:hero","2:fold"],"expectHero":["call"]}])";
  const std::string id = Start(Script(2009, hands));
  JoinAndHello(*hero, 2009, "sg002009");
  std::vector<std::string> kinds;
  PlayHero(*hero, {"call"}, &kinds);
  const SSandboxTableState ended = control->TableState(id, "ended", kEngineWait);
  EXPECT_EQ(ended.phase, "ended");
  EXPECT_TRUE(ended.errorKinds.empty()) << ended.json;
  // Third of three players, while the script pays two prizes, so the place is followed by dashes
  // instead of an amount.
  EXPECT_NE(ended.json.find(R"(\"errorcode\":\"ELIMINATED\",\"phs\":[\"3\",\"-\",\"-\"])"), std::string::npos)
      << ended.json;
}

// The same losing hand as in the test before, but at a table whose multiplier is drawn first. What
// is new lies between the join and the greeting: the queue notice, the draw in the "init", and the
// request for an extra.
TEST_F(SandboxTableEngineTest, AMultiplierSitAndGoFromTheJoinToTheEnd) {
  const std::string hands = R"([{"dealer":0,"cards":{"1":"7c2d","0":"AsAd"},"board":"KsQh9c4d3s",
    "pre":["0:allin","1:hero","2:fold"],"expectHero":["call"]}])";
  const std::string lottery = R"(,"lottery":{"lotteryDetails":{"background":7,"eliminationOrder":[0,1],
    "modeList":[{"value":1000},{"value":400}],"totalPrizes":{"value":400,"prizes":[{"prize":{"value":400},
    "first":1,"last":1}]},"totalIntroTime":9000},"zentboost":{"animationtime":1500,"prizeid":2},
    "extraAnswer":{"tags":["jpsngextra","error"],"payLoad":{"errorcode":"EXTRA_NOT_ALLOWED"}}}})";
  std::string script = Replace(Script(2012, hands), {{"\"kind\":\"sng\"", "\"kind\":\"zentrix\""},
                                                    {"\"join\":{\"sngId\":2012}",
                                                     "\"join\":{\"sngId\":2012,\"queueFill\":[3],\"queueNotify\":true}"}});
  // The last brace of the script is cut off and the lottery part added before it. That part ends
  // with a brace of its own, which closes the script again.
  script = script.substr(0, script.rfind('}')) + lottery;
  const std::string id = Start(script);
  instances.insert("zt002012");
  hero->Send(state.jids.at("tourctrljid"),
             R"({"action":"joinSNGQueues","params":{"sngids":[2012],"instance":"zt002012","buyInType":"ticket",)"
             R"("ticketId":77,"disableExtra":true}})");
  std::vector<SSandboxMessage> fill;
  const SSandboxMessage init = NextOfKind(*hero, "hello", &fill);
  // One queue count for the single fill step and, because of queueNotify, one waiting-list notice.
  // The notice shows 3 of 3 players.
  ASSERT_EQ(fill.size(), 2u);
  EXPECT_TRUE(SameJson(fill[1].body, R"({"tags":["notify","sngqueue"],"payLoad":{"instance":"zt002012",)"
                                     R"("queues":[[2012,3,3]]}})"))
      << fill[1].body;
  // The draw travels in the payload of the "init", beside the instance and the table id: the list
  // of multipliers, the flags and the animation's values.
  Json body = Parse(init.body);
  EXPECT_EQ(cJSON_GetArraySize(At(body.get(), {"payLoad", "lotteryDetails", "modeList"})), 2);
  EXPECT_TRUE(cJSON_IsTrue(At(body.get(), {"payLoad", "lotteryactive"})));
  EXPECT_EQ(At(body.get(), {"payLoad", "lotteryrunning"})->valueint, 0);
  EXPECT_TRUE(SameJson(Print(At(body.get(), {"payLoad", "zentboost"})), R"({"animationtime":1500,"prizeid":2})"))
      << init.body;
  // Sent before the hello. The scripted extraAnswer comes back with the instance added, and the
  // table does not start until the hello below.
  hero->Send(init.from, R"({"action":"jpsngextra","params":{"tid":2012,"instance":"zt002012","extra":false}})");
  // The extra multiplier is asked for while the draw plays, before the table greets.
  const SSandboxMessage extra = NextOfKind(*hero, "jpsngextra");
  EXPECT_TRUE(SameJson(extra.body, R"({"tags":["jpsngextra","error"],"payLoad":{"instance":"zt002012",)"
                                   R"("errorcode":"EXTRA_NOT_ALLOWED"}})"))
      << extra.body;
  // The draw has shown its multiplier: the table greets, and the first hand starts.
  hero->Send(init.from, R"({"action":"hello","params":{"tid":2012,"instance":"zt002012"}})");
  std::vector<std::string> kinds;
  PlayHero(*hero, {"call"}, &kinds);
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.back(), "leave");
  const SSandboxTableState ended = control->TableState(id, "ended", kEngineWait);
  EXPECT_TRUE(ended.errorKinds.empty()) << ended.json;
  // This entry is the log's own record of the join and not a message kept as a string, so its
  // quotes are not escaped here.
  EXPECT_NE(ended.json.find(R"("kind":"queueJoin","buyInType":"ticket","ticketId":77,"disableExtra":true)"),
            std::string::npos)
      << ended.json;
}

// Bots follow the script, and a script can ask for what the rules do not allow. The engine then
// plays the nearest legal action, and the log says what it changed, so a script that has drifted
// can be found.
TEST_F(SandboxTableEngineTest, BotVerbsThatAreNotLegalAreCoercedAndLogged) {
  const std::string hands = R"([{"dealer":0,"pre":["0:check","1:hero","2:call"],
    "flop":["1:hero","2:bet:100","0:raise:99999999","1:hero","2:call"],"expectHero":["call","check","fold"]}])";
  const std::string id = Start(Script(2020, hands));
  JoinAndHello(*hero, 2020, "sg002020");
  const std::vector<std::string> verbs = {"call", "check", "fold"};
  std::vector<std::string> acts;  // the bots' "d"
  size_t next = 0;
  for (;;) {
    const SSandboxMessage message = Next(*hero);
    Json body = Parse(message.body);
    const std::string kind = cJSON_GetArrayItem(At(body.get(), {"tags"}), 0)->valuestring;
    const cJSON* d = At(body.get(), {"payLoad", "d"});
    if (kind == "finished") break;
    if (kind == "act" && cJSON_GetArrayItem(d, 0)->valueint != 1) acts.push_back(Print(d));
    if (kind != "pturn" || cJSON_GetArraySize(d) != 4) continue;
    ASSERT_LT(next, verbs.size());
    // The hero's one call is made from the small blind: 2000 less the 1000 already posted.
    const long long cost = verbs[next] == "call" ? 1000 : 0;
    hero->Send(message.from,
               Action(verbs[next++], static_cast<long long>(At(body.get(), {"payLoad", "hid"})->valuedouble),
                      cJSON_GetArrayItem(At(body.get(), {"payLoad", "c"}), 9)->valueint, cost));
  }
  // A check facing 2000 becomes a call, a call with nothing owed a check, a bet of 100 the minimum
  // of 2000, and a raise beyond the stack an all-in of 150000 - 2000 = 148000. The last act is a
  // proper call: 148000 less the 2000 just bet leaves 146000, and as that is the whole stack it is
  // reported with code 4.
  EXPECT_EQ(acts, (std::vector<std::string>{"[0,2,2000]", "[2,1,0]", "[2,3,2000]", "[0,4,148000]", "[2,4,146000]"}));
  const SSandboxTableState ended = control->TableState(id, "ended", kEngineWait);
  EXPECT_TRUE(ended.errorKinds.empty()) << ended.json;
  Json root = Parse(ended.json);
  std::vector<std::string> coerced;
  const cJSON* entry = nullptr;
  cJSON_ArrayForEach(entry, At(root.get(), {"log"})) {
    if (Print(At(entry, {"kind"})) == "\"coerced\"") coerced.push_back(At(entry, {"what"})->valuestring);
  }
  // Four entries for five acts, as the final call needed no change.
  EXPECT_EQ(coerced,
            (std::vector<std::string>{"check facing a bet -> call", "call with nothing to call -> check",
                                      "bet below the minimum -> the minimum 2000", "raise above the stack -> all-in"}));
}

// All four scenarios are started before any is joined, and all share the test's owner. Two heroes
// are the same user on different resources, so the engine has to tell its answers apart by
// connection and not just by user.
TEST_F(SandboxTableEngineTest, FourScenariosAtOnceStayApart) {
  std::vector<std::unique_ptr<CSandboxXmppClient>> heroes;
  std::vector<std::string> ids;
  for (int i = 0; i < 4; ++i) {
    const int tid = 2010 + i;
    // Two users, two resources each: the lobby test below needs users 2 and 3 to have no scenario of another test.
    const auto user = static_cast<size_t>(i % 2);
    heroes.push_back(Client(user, owner + "-" + std::to_string(i)));
    ids.push_back(Start(Script(tid, kPolicyHands, R"({"stepMs":0,"handEndMs":0})", "policy:checkfold", i, user)));
  }
  for (int i = 0; i < 4; ++i) JoinAndHello(*heroes[i], 2010 + i, "sg00201" + std::to_string(i));
  // Every hero folds its first turn; all messages it gets are its own table's.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const std::string tid = std::to_string(2010 + i);
    std::vector<std::string> kinds;
    for (;;) {
      // The set holds all four instances by now, so Next does not filter one table from another. A
      // message that reached the wrong hero would be returned here and fail the two checks below.
      const SSandboxMessage message = Next(*heroes[i]);
      EXPECT_NE(message.from.find(tid), std::string::npos) << message.from;
      Json body = Parse(message.body);
      EXPECT_EQ(Print(cJSON_GetArrayItem(At(body.get(), {"payLoad", "p"}), 0)), "\"sg00201" + std::to_string(i) + "\"");
      const cJSON* d = At(body.get(), {"payLoad", "d"});
      if (std::string(cJSON_GetArrayItem(At(body.get(), {"tags"}), 0)->valuestring) == "pturn" &&
          cJSON_GetArraySize(d) == 4) {
        heroes[i]->Send(message.from,
                        Action("fold", static_cast<long long>(At(body.get(), {"payLoad", "hid"})->valuedouble),
                               cJSON_GetArrayItem(At(body.get(), {"payLoad", "c"}), 9)->valueint, 0));
        break;
      }
    }
    // The other heroes leave their turns open while this one moves on. Reaching the second hand
    // shows that a waiting table does not hold up the others.
    EXPECT_EQ(control->TableState(ids[static_cast<size_t>(i)], "hand:2", kEngineWait).hand, 2);
  }
  for (const std::string& id : ids) EXPECT_TRUE(control->TableState(id).errorKinds.empty()) << id;
}

// The second owner's name begins with the first one's, so a comparison by prefix would stop both
// scenarios and fail here.
TEST_F(SandboxTableEngineTest, DeleteStopsOnlyItsOwnersScenarios) {
  const std::string mine = Start(Script(2014, kPolicyHands, R"({"stepMs":0,"handEndMs":0})", "policy:checkfold"));
  const std::string other =
      control->StartTable("{\"owner\":\"" + owner + "-other\",\"script\":" +
                          Script(2015, kPolicyHands, R"({"stepMs":0})", "policy:checkfold") + "}");
  EXPECT_EQ(control->StopTables(owner), 1);
  EXPECT_THROW(control->TableState(mine), std::runtime_error) << "forgotten";
  EXPECT_EQ(control->TableState(other).phase, "queued");
  // TearDown stops the tables of the test's own owner, so this one has to be stopped here.
  EXPECT_EQ(control->StopTables(owner + "-other"), 1);
  EXPECT_THROW(control->Call("DELETE", "/_sandbox/game/tables"), std::runtime_error) << "an owner is required";
}

// Works through the requests a client makes beside playing, all during one open turn of the hero.
// Their answers must leave that turn open.
TEST_F(SandboxTableEngineTest, TableRequestsAreAnswered) {
  const std::string id = Start(Script(2016, kPolicyHands, R"({"stepMs":0,"handEndMs":0})", "policy:checkfold"));
  const std::string table = JoinAndHello(*hero, 2016, "sg002016");
  // Wait for the hero's turn, then ask for the hand's state.
  SSandboxMessage pturn;
  std::vector<SSandboxMessage> before;
  for (;;) {
    pturn = NextOfKind(*hero, "pturn", &before);
    if (cJSON_GetArraySize(At(Parse(pturn.body).get(), {"payLoad", "d"})) == 4) break;
  }
  ASSERT_EQ(control->TableState(id, "hero", kEngineWait).waiting, "hero");
  const SSandboxTableState now = control->TableState(id);
  hero->Send(pturn.from, "{\"action\":\"status\",\"params\":{\"hid\":" + std::to_string(now.hid) + "}}");
  // Two messages answer the status request: the last message of the hand, brought up to date, and
  // then the open turn word for word.
  const SSandboxMessage last = Next(*hero);
  const SSandboxMessage again = Next(*hero);
  EXPECT_EQ(again.body, pturn.body) << "the open turn again";
  Json lastBody = Parse(last.body);
  EXPECT_EQ(Print(cJSON_GetArrayItem(At(lastBody.get(), {"payLoad", "c"}), 9)), std::to_string(now.aid))
      << "the last message with the current c";
  // A ping gets no answer. The next read expects the table update that belongs to "imback", so a
  // reply to the ping would show up there.
  hero->Send(pturn.from, "{\"action\":\"ping\",\"params\":{\"hid\":" + std::to_string(now.hid) + "}}");

  // The params object is left open so that a request can add a field of its own. Each caller
  // closes it.
  const std::string tableParams = "\"params\":{\"tid\":2016,\"instance\":\"sg002016\"";
  hero->Send(table, "{\"action\":\"imback\"," + tableParams + "}}");
  EXPECT_EQ(Print(At(Parse(Next(*hero).body).get(), {"tags"})), "[\"tupdate\"]");
  // Coming back repeats the hand's last message exactly as the status request did, since nothing
  // has been played in between.
  EXPECT_EQ(Next(*hero).body, last.body);
  hero->Send(table, "{\"action\":\"sitout\"," + tableParams + ",\"sitoutmode\":2}}");
  EXPECT_TRUE(
      SameJson(Next(*hero).body, R"({"tags":["sitout","ok"],"payLoad":{"instance":"sg002016","sitoutmode":2}})"));
  hero->Send(table, "{\"action\":\"sitin\"," + tableParams + "}}");
  EXPECT_TRUE(
      SameJson(Next(*hero).body, R"({"tags":["sitin","ok"],"payLoad":{"instance":"sg002016","sitoutmode":0}})"));
  hero->Send(state.jids.at("tourctrljid"),
             R"({"action":"joinSNGQueues","params":{"sngids":[],"instance":"sg002016"}})");
  EXPECT_TRUE(
      SameJson(Next(*hero).body, R"({"tags":["notify","sngqueue"],"payLoad":{"instance":"sg002016","queues":[]}})"));

  // The tournament's details on the monitor connection.
  SSandboxXmppOptions options = CSandboxXmppClient::UserOptions(state, 0, owner);
  // The monitor is the same user on another domain with a password of its own, hence the second
  // client. The subscription's answer names no instance and so passes the filter in Next.
  options.domain = state.domains.at("monitor");
  options.password = state.monitorPassword;
  CSandboxXmppClient monitor(options);
  ASSERT_TRUE(monitor.Connect(kEngineWait));
  monitor.Send(state.jids.at("monitorjid"), R"({"action":"details_subscribe","params":{"id":2016,"type":"SNG"}})");
  const SSandboxMessage details = Next(monitor);
  EXPECT_TRUE(SameJson(details.body, R"({"tags":["trnupdate"],"payLoad":{"trid":2016,"buyIn":500,"sb":1000,
      "bb":2000,"ante":0,"seats":3,"tname":"Sandbox Turbo","tournamentType":"SNG","running":true}})"))
      << details.body;

  hero->Send(table, "{\"action\":\"leave\"," + tableParams + "}}");
  EXPECT_TRUE(SameJson(Next(*hero).body, R"({"tags":["leave"],"payLoad":{"instance":"sg002016"}})"));
  const SSandboxTableState ended = control->TableState(id, "ended", kEngineWait);
  EXPECT_EQ(ended.phase, "ended");
  EXPECT_TRUE(ended.errorKinds.empty()) << ended.json;
  // The hero left in the middle of a hand with a turn open. Silence shows that the scenario does
  // not play on for it.
  EXPECT_FALSE(hero->WaitForMessage(milliseconds(300)).has_value()) << "a stopped scenario sends nothing more";
}

// A user who is not the scenario's hero greets its table. The engine must note it and stay out of
// the way, so that an ordinary answer rule can still reply.
TEST_F(SandboxTableEngineTest, AnotherUsersRequestIsRefusedAndLeftToTheRules) {
  const std::string id = Start(Script(2017, kPolicyHands, R"({"stepMs":0,"handEndMs":0})", "policy:checkfold"));
  auto stranger = Client(1, owner);
  const std::string table = "t2017@game.localhost/1";
  // The rule is tied to the stranger's full address, so it cannot answer a client of another test.
  control->AddGameRules("[{\"owner\":" + CSandboxControl::Quote(owner) +
                        ",\"action\":\"hello\",\"from\":" + CSandboxControl::Quote(stranger->FullJid()) +
                        ",\"answers\":[{\"json\":{\"tags\":[\"hello\",\"error\"],\"payLoad\":{}}}]}]");
  stranger->Send(table, R"({"action":"hello","params":{"tid":2017}})");
  const SSandboxMessage answer = Next(*stranger);
  EXPECT_EQ(answer.body, R"({"tags":["hello","error"],"payLoad":{}})") << "the rule still answers";
  EXPECT_EQ(control->TableState(id).errorKinds, std::vector<std::string>{"foreignSender"});
  // The stranger's greeting has not moved the scenario on: it still waits for its hero to join.
  EXPECT_EQ(control->TableState(id).phase, "queued");
  // TearDown stops tables but does not remove rules, so a test that adds some has to take them
  // back.
  control->RemoveGameRules(owner);
}

TEST_F(SandboxTableEngineTest, ACashHeroPlaysWithWhatItBuysInFor) {
  const std::string cash = Replace(R"({"hero":"@HERO@","kind":"cash","instance":null,
    "join":{"cashGameId":2022,"buyIn":[2000,10000]},
    "table":{"tableId":2022,"jid":"t2022@game.localhost/1","handJid":"h{hid}@game.localhost/2022",
             "firstHid":2022001,"heroSeat":1,"blinds":[50,100]},
    "players":[{"seat":0,"name":"Alva","stack":10000},{"seat":1,"hero":true,"stack":2000}],
    "pacing":{"stepMs":0,"handEndMs":0},
    "hands":[{"dealer":0,"pre":["0:fold"],"pause":["end"]}],"afterScript":"end"})",
                                   {{"@HERO@", state.users[0].jid}});
  // A cash table seats its hero one way only.
  EXPECT_THROW(Start(Replace(cash, {{"\"buyIn\":[2000,10000]", "\"buyIn\":[2000,10000],\"autoSeat\":true"}})),
               std::runtime_error);
  // The range runs from the least to the most, so the two amounts the other way round are refused.
  EXPECT_THROW(Start(Replace(cash, {{"\"buyIn\":[2000,10000]", "\"buyIn\":[10000,2000]"}})), std::runtime_error);
  // The tickets a buy-in offers are objects with a whole ticket id.
  for (const char* tickets : {R"("tickets":[{"ticketid":0}])", R"("tickets":[{"ticketid":"7"}])", R"("tickets":[7])",
                              R"("tickets":{"ticketid":7})"})
    EXPECT_THROW(Start(Replace(cash, {{"\"buyIn\":[2000,10000]", std::string("\"buyIn\":[2000,10000],") + tickets}})),
                 std::runtime_error)
        << tickets;
  const std::string id = Start(cash);
  instances.insert("cg2022");
  hero->Send(state.jids.at("cgctrljid"), R"({"action":"jointables","params":{"games":[2022],"instance":"cg2022"}})");
  const SSandboxMessage init = NextOfKind(*hero, "hello");
  hero->Send(init.from, R"({"action":"hello","params":{"tid":2022,"instance":"cg2022"}})");
  EXPECT_TRUE(SameJson(Next(*hero).body, R"({"tags":["hello","ok"],"payLoad":{"instance":"cg2022","tid":2022}})"));
  EXPECT_TRUE(SameJson(Next(*hero).body,
                       R"({"tags":["onestep","buyin"],"payLoad":{"instance":"cg2022","realbuyrange":[2000,10000]}})"));
  // Without autoSeat the table holds here until the hero has bought in, and no hand is dealt
  // before that.
  EXPECT_EQ(control->TableState(id, "buyin", kEngineWait).waiting, "buyin");

  // Too much is refused and changes nothing; then the hero buys in for 6000.
  const auto oneStep = [](long long amount) {
    return R"({"action":"onestep","params":{"amount":)" + std::to_string(amount) +
           R"(,"instance":"cg2022","option":"real","tid":2022}})";
  };
  // One more than the range allows. The scenario answers with an error and keeps waiting, so the
  // buy-in below still goes through.
  hero->Send(init.from, oneStep(10001));
  EXPECT_TRUE(SameJson(Next(*hero).body,
                       R"({"tags":["buyin","error"],"payLoad":{"instance":"cg2022","errorcode":"BUYIN_OUT_OF_RANGE"}})"));
  hero->Send(init.from, oneStep(6000));
  EXPECT_TRUE(SameJson(Next(*hero).body, R"({"tags":["buyin","ok"],"payLoad":{"instance":"cg2022","amount":6000,"result":{"taken":6000}}})"));
  const SSandboxMessage seated = Next(*hero);
  // The script gives the hero a stack of 2000. The 6000 bought in for replace it, in this update
  // as well as in the first hand.
  EXPECT_EQ(Print(cJSON_GetArrayItem(At(Parse(seated.body).get(), {"payLoad", "d"}), 3)), "[10000,6000]")
      << seated.body;
  const SSandboxMessage first = NextOfKind(*hero, "init");
  EXPECT_EQ(Print(cJSON_GetArrayItem(At(Parse(first.body).get(), {"payLoad", "c"}), 2)), "[10000,6000]");
  // A second buy-in while the hand is played is refused.
  ASSERT_EQ(control->TableState(id, "pause:end", kEngineWait).waiting, "pause:end");
  hero->Send(init.from, oneStep(6000));
  // The messages of the running hand lie between the request and its answer and are passed over.
  const SSandboxMessage twice = NextOfKind(*hero, "buyin");
  EXPECT_TRUE(SameJson(twice.body,
                       R"({"tags":["buyin","error"],"payLoad":{"instance":"cg2022","errorcode":"ALREADY_BOUGHT_IN"}})"));
  control->ContinueTable(id, "end");
  const SSandboxTableState ended = control->TableState(id, "ended", kEngineWait);
  EXPECT_EQ(ended.phase, "ended");
  // Both refused buy-ins are answered to the client and also logged: the amount out of range as
  // "illegal" and the second buy-in as "twice".
  EXPECT_EQ(ended.errorKinds, (std::vector<std::string>{"illegal", "twice"})) << ended.json;
}

// A tournament's table after the registration: with "openNotice" its "hello"/"init" is the tournament's start as a
// registered player gets it (the table type and the tournament), without it the table's greeting only.
TEST_F(SandboxTableEngineTest, ATournamentsRegistrationOpensItsTableWithTheStartNoticeWhenTheScriptAsks) {
  // Just the hero is filled in here. The join part and the table id stay as placeholders for the
  // cases below, and "@TID@001" turns 2036 into the first hand 2036001.
  const std::string mtt = Replace(R"({"hero":"@HERO@","kind":"mtt","instance":null,@JOIN@
    "tournament":{"id":@TID@,"name":"Sandbox Sunday","buyIn":1000,"seats":2,"startStack":10000,
                  "levels":[[100,200,0,99]],"prizes":["50.00"]},
    "table":{"tableId":@TID@,"jid":"t@TID@@game.localhost/1","handJid":"mh{hid}@game.localhost/@TID@",
             "firstHid":@TID@001,"heroSeat":1},
    "players":[{"seat":0,"name":"Alva"},{"seat":1,"hero":true}],
    "pacing":{"stepMs":0,"handEndMs":0},"hands":[{"dealer":0,"pre":["0:fold"],"pause":["end"]}],"afterScript":"end"})",
                                  {{"@HERO@", state.users[0].jid}});
  // The flag has to be a real true or false. The number 1 is refused.
  EXPECT_THROW(Start(Replace(mtt, {{"@JOIN@", R"("join":{"openNotice":1},)"}, {"@TID@", "2036"}})),
               std::runtime_error);
  struct Case {
    const char* join;
    int tid;
    std::string init;
  };
  // The empty join leaves the part out of the script altogether, so the second case also shows
  // that such a tournament needs none.
  for (const Case& c : {Case{R"("join":{"openNotice":true},)", 2036,
                             R"({"tags":["hello","init"],"payLoad":{"instance":"tt2036","tid":2036,"tabletype":1,)"
                             R"("refid":2036}})"},
                        Case{"", 2037, R"({"tags":["hello","init"],"payLoad":{"instance":"tt2037","tid":2037}})"}}) {
    const std::string tid = std::to_string(c.tid);
    const std::string id = Start(Replace(mtt, {{"@JOIN@", c.join}, {"@TID@", tid}}));
    instances.insert("tt" + tid);
    hero->Send(state.jids.at("tourctrljid"), R"({"action":"addPlayer","params":{"trid":)" + tid +
                                                 R"(,"instance":"tt)" + tid + R"(","buyInType":"real"}})");
    const SSandboxMessage init = NextOfKind(*hero, "hello");
    EXPECT_TRUE(SameJson(init.body, c.init)) << init.body;
    EXPECT_EQ(init.from, "t" + tid + "@game.localhost/1");
    hero->Send(init.from, R"({"action":"hello","params":{"tid":)" + tid + R"(,"instance":"tt)" + tid + R"("}})");
    // The "hello" of the "init" has been read already, so the next message of that kind is the
    // table's answer.
    EXPECT_TRUE(SameJson(NextOfKind(*hero, "hello").body,
                         R"({"tags":["hello","ok"],"payLoad":{"instance":"tt)" + tid + R"(","tid":)" + tid + "}}"));
    EXPECT_EQ(control->TableState(id, "pause:end", kEngineWait).waiting, "pause:end");
    EXPECT_TRUE(control->TableState(id).errorKinds.empty()) << control->TableState(id).json;
  }
}

// Follows one user with a cash table and a sit-and-go through the lobby: the lists before the
// join, the queue while it fills, both tables in the buy-ins, and last who gets these lists and
// what goes before them.
TEST_F(SandboxTableEngineTest, LobbyListsAnswerOnlyARunningScenariosHero) {
  // Users 2 and 3 belong to this test alone: the lists name every running scenario of the user.
  auto lobbyHero = Client(2, owner);
  const std::string cash = Replace(R"({"hero":"@HERO@","kind":"cash","instance":null,
    "join":{"cashGameId":2018,"autoSeat":true},
    "table":{"tableId":2018,"jid":"t2018@game.localhost/1","handJid":"h{hid}@game.localhost/2018",
             "firstHid":2018001,"heroSeat":1,"blinds":[5,10],"name":"Bellatrix"},
    "players":[{"seat":0,"name":"Alva","stack":1000},{"seat":1,"hero":true,"stack":1000}],
    "hands":[],"afterScript":"policy:checkfold"})",
                                   {{"@HERO@", state.users[2].jid}});
  const std::string cashId = Start(cash);
  Start(Replace(Script(2019, kPolicyHands, R"({"stepMs":0,"handEndMs":0})", "policy:checkfold", 0, 2),
                {{"\"sngId\":2019", "\"sngId\":2019,\"queueFill\":[2,3]"}}));
  const std::string status = state.jids.at("statusjid");

  lobbyHero->Send(status, R"({"action":"getcashgames","params":{}})");
  EXPECT_TRUE(SameJson(Next(*lobbyHero).body, R"({"tags":["getcashgames","ok"],"payLoad":{"cashgames":[
      [2018,"Bellatrix","trad","HoldEm","NL",5,10,200,1000,0,"",0]]}})"));
  lobbyHero->Send(status, R"({"action":"getsngs","params":{}})");
  // The count of queued players is left open, as it is the part that changes once the hero has
  // joined.
  const std::string sngs = R"({"tags":["getsngs","ok"],"payLoad":{"games":[{"sngId":2019,"playing":0,"queued":@Q@,
      "rules":{"type":"SNG","game":"HoldEm","buyIn":500,"minimumPlayers":3,"stack":150000,"tname":"Sandbox Turbo",
      "tournamentType":"sng","ctrljid":"tourctrl@game.localhost"}}]}})";
  // Nobody queues before the hero's join: the fill steps 2 and 3 start with it.
  EXPECT_TRUE(SameJson(Next(*lobbyHero).body, Replace(sngs, {{"@Q@", "0"}})));

  // The queue fills after the join; a refresh tells the count again, and the list agrees.
  lobbyHero->Send(state.jids.at("tourctrljid"),
                  R"({"action":"joinSNGQueues","params":{"sngids":[2019],"instance":"sg002019"}})");
  instances.insert("sg002019");
  EXPECT_TRUE(
      SameJson(Next(*lobbyHero).body, R"({"tags":["sngupdate","players"],"payLoad":{"sngid":2019,"queued":2}})"));
  EXPECT_TRUE(
      SameJson(Next(*lobbyHero).body, R"({"tags":["sngupdate","players"],"payLoad":{"sngid":2019,"queued":3}})"));
  NextOfKind(*lobbyHero, "hello");
  lobbyHero->Send(state.jids.at("tourctrljid"), R"({"action":"refreshSNGQueues","params":{}})");
  EXPECT_TRUE(
      SameJson(Next(*lobbyHero).body, R"({"tags":["sngupdate","players"],"payLoad":{"sngid":2019,"queued":3}})"));
  // Past its queue the hero waits in none: the waiting-list notice that ends the answer names no queue.
  const std::optional<SSandboxMessage> notice = lobbyHero->WaitForMessage(kEngineWait);
  // Read straight from the client because Next would drop this notice: its instance is a string
  // that the test has not entered in the set.
  ASSERT_TRUE(notice.has_value());
  EXPECT_TRUE(SameJson(notice->body, R"({"tags":["notify","sngqueue"],"payLoad":{"instance":"","queues":[]}})"))
      << notice->body;

  // The cash hero joins its table and is seated without a buy-in.
  lobbyHero->Send(state.jids.at("cgctrljid"),
                  R"({"action":"jointables","params":{"games":[2018],"instance":"cg2018"}})");
  instances.insert("cg2018");
  const SSandboxMessage init = NextOfKind(*lobbyHero, "hello");
  EXPECT_TRUE(SameJson(init.body, R"({"tags":["hello","init"],"payLoad":{"instance":"cg2018","tid":2018}})"));
  // With autoSeat the table has seated the hero at the join. The cash test with a buy-in range
  // waits for the amount at this point.
  EXPECT_EQ(control->TableState(cashId).phase, "seated");

  // The buy-ins name both open tables, so that a login after a lost stream keeps them: instance, table type,
  // table id, game id, running hand, addresses and, for the sit-and-go, its id.
  lobbyHero->Send(status, R"({"action":"getbuyins","params":{}})");
  EXPECT_TRUE(SameJson(NextOfKind(*lobbyHero, "getbuyins").body, R"({"tags":["getbuyins","ok"],"payLoad":{"buyins":[
      ["cg2018",0,0,0,2018,2018,0,"t2018@game.localhost/1","",0,0,0],
      ["sg002019",0,0,2,2019,2019,0,"t2019@game.localhost/1","",0,0,2019]]}})"));

  // Another user's list request is left to the rules, which have none for it here.
  auto stranger = Client(3, owner);
  for (const char* action : {"getsngs", "getbuyins"}) {
    stranger->Send(status, std::string(R"({"action":")") + action + R"(","params":{}})");
    // Waits until the service has recorded the request. The silence checked next then means that
    // it was left unanswered and not that it was still on its way.
    EXPECT_EQ(control->GameRequests({{"from", stranger->FullJid()}, {"action", action}}, 1, kEngineWait).size(), 1u);
    EXPECT_FALSE(stranger->WaitForMessage(milliseconds(300)).has_value()) << action;
  }

  // A rule written for one connection of the hero goes before the scenarios' lists; the hero's other connection
  // still gets the scenarios' list.
  auto second = Client(2, owner + "-rules");
  // The rule is bound to the second connection and good for one request. Its empty list differs
  // from the scenarios' list, so the answer shows which of the two replied.
  control->AddGameRules(R"([{"owner":")" + owner + R"(","from":")" + second->FullJid() +
                        R"(","action":"getsngs","times":1,"answers":[{"json":{"tags":["getsngs","ok"],
                        "payLoad":{"games":[]}}}]}])");
  second->Send(status, R"({"action":"getsngs","params":{}})");
  EXPECT_TRUE(SameJson(Next(*second).body, R"({"tags":["getsngs","ok"],"payLoad":{"games":[]}})"));
  lobbyHero->Send(status, R"({"action":"getsngs","params":{}})");
  Json list = Parse(Next(*lobbyHero).body);
  // The first connection asks after the rule was added and still sees the running sit-and-go.
  EXPECT_EQ(Print(At(cJSON_GetArrayItem(At(list.get(), {"payLoad", "games"}), 0), {"sngId"})), "2019");
  // TearDown drains the fixture's hero and no other client, so the tables are stopped and the two
  // extra connections emptied here.
  control->StopTables(owner);
  control->RemoveGameRules(owner);
  while (second->WaitForMessage(milliseconds(200))) {
  }
  while (lobbyHero->WaitForMessage(milliseconds(200))) {
  }
}

TEST_F(SandboxTableEngineTest, ACashScenariosLobbyFlagsMakeItsRowLevelled) {
  // Player 34 belongs to this test alone: its lobby list names only this scenario.
  auto lobbyHero = Client(33, owner);
  const std::string cash = Replace(R"({"hero":"@HERO@","kind":"cash","instance":null,
    "join":{"cashGameId":2034,"autoSeat":true},
    "table":{"tableId":2034,"jid":"t2034@game.localhost/1","handJid":"h{hid}@game.localhost/2034",
             "firstHid":2034001,"heroSeat":1,"blinds":[5,10],"name":"Levelled",@FLAGS@},
    "players":[{"seat":0,"name":"Alva","stack":1000},{"seat":1,"hero":true,"stack":1000}],
    "hands":[],"afterScript":"policy:checkfold"})",
                                   {{"@HERO@", state.users[33].jid}});
  // Refused are a negative number, a number written as a string, and 2147483648, one more than a
  // signed 32-bit integer can hold.
  for (const char* bad : {R"("lobbyFlags":-1)", R"("lobbyFlags":"4")", R"("lobbyFlags":2147483648)"}) {
    EXPECT_THROW(Start(Replace(cash, {{"@FLAGS@", bad}})), std::exception) << bad;
  }
  Start(Replace(cash, {{"@FLAGS@", R"("lobbyFlags":4)"}}));
  lobbyHero->Send(state.jids.at("statusjid"), R"({"action":"getcashgames","params":{}})");
  // Two columns differ from the plain cash row in the lobby test: the third reads "vortan" instead
  // of "trad", and the last carries the flags, 4 instead of 0.
  EXPECT_TRUE(SameJson(Next(*lobbyHero).body, R"({"tags":["getcashgames","ok"],"payLoad":{"cashgames":[
      [2034,"Levelled","vortan","HoldEm","NL",5,10,200,1000,0,"",4]]}})"));
}

// A cash table the hero sat at in an earlier session: it needs no join, greets the hero at once with the seat (its
// table type and cash game), and every connection of the hero finds it in its buy-ins until one takes the table up.
TEST_F(SandboxTableEngineTest, ACashSeatFromAnEarlierSessionGreetsTheHeroAndIsListedUntilAConnectionTakesItUp) {
  // Player 122 belongs to this test alone.
  auto first = Client(121, owner);
  // The instance is part of this script, while the other cash scripts have null there and take it
  // from the hero's join. Here no join takes place that could supply one.
  const std::string cash = R"({"hero":")" + state.users[121].jid + R"(","kind":"cash","instance":@INSTANCE@,
    "join":@JOIN@,
    "table":{"tableId":2040,"jid":"t2040@game.localhost/1","handJid":"h{hid}@game.localhost/2040",
             "firstHid":2040001,"heroSeat":1,"blinds":[5,10],"name":"Held"},
    "players":[{"seat":0,"name":"Alva","stack":1000},{"seat":1,"hero":true,"stack":1000}],
    "pacing":{"stepMs":0,"handEndMs":0},"hands":[{"dealer":0,"pre":["0:fold"],"pause":["deal"]}],"afterScript":"end"})";
  const std::string seated = R"({"cashGameId":2040,"autoSeat":true,"seatedBefore":true})";
  // Each case breaks one condition of an earlier seat: no instance, a buy-in range instead of
  // autoSeat, and a "seatedBefore" that is a number.
  for (const auto& [instance, join] : std::vector<std::pair<std::string, std::string>>{
           {"null", seated},
           {R"("held2040")", R"({"cashGameId":2040,"buyIn":[200,1000],"seatedBefore":true})"},
           {R"("held2040")", R"({"cashGameId":2040,"autoSeat":true,"seatedBefore":1})"}}) {
    EXPECT_THROW(Start(Replace(cash, {{"@INSTANCE@", instance}, {"@JOIN@", join}})), std::runtime_error) << join;
  }
  // Entered before the start, because the table greets the hero at once and Next would drop the
  // greeting of an unknown instance.
  instances.insert("held2040");
  const std::string id = Start(Replace(cash, {{"@INSTANCE@", R"("held2040")"}, {"@JOIN@", seated}}));
  const SSandboxMessage init = NextOfKind(*first, "hello");
  EXPECT_TRUE(SameJson(init.body, R"({"tags":["hello","init"],"payLoad":{"instance":"held2040","tid":2040,)"
                                  R"("tabletype":0,"refid":2040}})"))
      << init.body;
  EXPECT_EQ(init.from, "t2040@game.localhost/1");

  const std::string status = state.jids.at("statusjid");
  const std::string listed = R"({"tags":["getbuyins","ok"],"payLoad":{"buyins":[
      ["held2040",0,0,0,2040,2040,0,"t2040@game.localhost/1","",0,0,0]]}})";
  auto second = Client(121, owner + "-second");
  // Asking does not take the table up: the second connection gets the same list as the first,
  // although the first has already been greeted.
  for (CSandboxXmppClient* connection : {first.get(), second.get()}) {
    connection->Send(status, R"({"action":"getbuyins","params":{}})");
    EXPECT_TRUE(SameJson(NextOfKind(*connection, "getbuyins").body, listed));
  }

  // The second connection takes the table up: its hello is answered and the hand is dealt; the first connection's
  // buy-ins no longer name the table (no rule answers them here).
  second->Send(init.from, R"({"action":"hello","params":{"tid":2040,"instance":"held2040"}})");
  EXPECT_TRUE(SameJson(NextOfKind(*second, "hello").body,
                       R"({"tags":["hello","ok"],"payLoad":{"instance":"held2040","tid":2040}})"));
  EXPECT_EQ(control->TableState(id, "pause:deal", kEngineWait).waiting, "pause:deal");
  first->Send(status, R"({"action":"getbuyins","params":{}})");
  // Two requests are expected because this connection already asked once above. When both are
  // recorded, the last one has been received.
  EXPECT_EQ(control->GameRequests({{"from", first->FullJid()}, {"action", "getbuyins"}}, 2, kEngineWait).size(), 2u);
  std::optional<SSandboxMessage> answer;
  // Other messages may still arrive on this connection, so silence is not required. Just a list of
  // buy-ins would be wrong.
  while ((answer = first->WaitForMessage(milliseconds(300))))
    EXPECT_EQ(answer->body.find("getbuyins"), std::string::npos) << answer->body;
  EXPECT_TRUE(control->TableState(id).errorKinds.empty()) << control->TableState(id).json;
}

}  // namespace
}  // namespace ktvsandbox
