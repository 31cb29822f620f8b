// The sandbox's HTTPS services serve routes that tests add at run time, exactly as given, record every
// request, answer unknown paths with 404, and keep their control interface closed to callers without the token.

#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace ktvsandbox {
namespace {

// Gives each test a control client and an owner and path of its own. The sandbox is shared with
// other tests, so whatever a test leaves behind there is visible to the next one.
class SandboxHttpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side from using the same route or
    // deleting each other's.
    owner = "https-" + std::to_string(getpid());
    path = "/capi/1.0/test/" + owner;
  }
  // Runs after a failed assertion too, and removes the routes by owner, so a test need not clean
  // up its own. It also runs after tests that added none, and Call throws on any answer but 200,
  // so the deletion has to succeed with nothing to delete.
  void TearDown() override { control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner); }

  // Must stay above control, which is built from it: members are initialised in the order of
  // declaration. With no running sandbox Load throws here, before SetUp.
  CSandboxState state = CSandboxState::Load();
  CSandboxControl control{state};
  std::string owner;
  std::string path;
};

TEST_F(SandboxHttpsTest, RouteAddedAtRunTimeIsServedAsGivenAndRecorded) {
  // Picks characters that a careless server would change: the two bytes C3 A9 are one UTF-8
  // letter, and the markup signs and escaped quotes would show any second escaping. The document
  // is JSON itself but travels as a string inside the route, so it is quoted once more below.
  const std::string document = "{\"text\":\"caf\xC3\xA9 <&> \\\"q\\\"\",\"n\":1}";
  control.Call("POST", "/_sandbox/http/routes",
               "{\"routes\":[{\"owner\":" + CSandboxControl::Quote(owner) + ",\"method\":\"GET\",\"path\":" +
                   CSandboxControl::Quote(path) + ",\"body\":" + CSandboxControl::Quote(document) + "}]}");

  // The route was added without a query, so this also shows that the query takes no part in
  // matching the path.
  EXPECT_EQ(control.Call("GET", path + "?ketratoken=abc"), document);

  // Asks the sandbox to hold the answer until one matching request is recorded, for 5 seconds at
  // most. The path contains the process id, so requests of other processes do not match.
  const std::string records = control.Call("GET", "/_sandbox/http/requests?path=" + path + "&min=1&timeoutMs=5000");
  EXPECT_NE(records.find("\"query\":\"ketratoken=abc\""), std::string::npos) << records;
}

TEST_F(SandboxHttpsTest, BonusInformationAnswersOnlyASandboxPlayersOwnToken) {
  ASSERT_FALSE(state.users.empty());
  const SSandboxUser& player = state.users.back();
  // A sandbox user's password serves as the player's token.
  const std::string ok = control.Call("POST", "/poker/token/getnlbonusinfo",
                                      "{\"playerid\":" + CSandboxControl::Quote(player.username) +
                                          ",\"ketratoken\":" + CSandboxControl::Quote(player.password) + "}");
  EXPECT_NE(ok.find("\"status\":\"ok\""), std::string::npos) << ok;
  EXPECT_NE(ok.find("\"newbonusblock\":false"), std::string::npos) << ok;
  const std::string wrong = control.Call("POST", "/poker/token/getnlbonusinfo",
                                         "{\"playerid\":" + CSandboxControl::Quote(player.username) +
                                             ",\"ketratoken\":\"guess\"}");
  // Call returns only on HTTP 200, so a wrong token is refused inside a normal answer. The
  // malformed bodies below are refused by HTTP status instead and make Call throw.
  EXPECT_NE(wrong.find("INVALID_TOKEN"), std::string::npos) << wrong;
  // In order: no body, JSON that is not an object, a missing token, and a player id that is a
  // number.
  for (const char* body : {"", "[]", "{\"playerid\":\"player1\"}", "{\"playerid\":1,\"ketratoken\":\"x\"}"}) {
    try {
      control.Call("POST", "/poker/token/getnlbonusinfo", body);
      // FAIL returns from the whole test, so the remaining bodies are not tried after the first
      // one that is answered.
      FAIL() << "a malformed body was answered: " << body;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("HTTP 400"), std::string::npos) << error.what();
    }
  }
}

TEST_F(SandboxHttpsTest, LeaderboardsAnswerASeededPlayersOwnTokenOnly) {
  ASSERT_FALSE(state.users.empty());
  const SSandboxUser& player = state.users.back();
  // Members without the surrounding braces, so that each request can add its own after them.
  const std::string credentials = "\"playerid\":" + CSandboxControl::Quote(player.username) +
                                  ",\"ketratoken\":" + CSandboxControl::Quote(player.password);
  // The seed holds the list of boards and, under "details", the full answer for each board by its
  // id.
  control.Call("POST", "/_sandbox/leaderboards/seed",
               "{\"playerid\":" + CSandboxControl::Quote(player.username) +
                   ",\"leaderboards\":[{\"id\":\"w1\",\"name\":\"W\"}],\"nextupdate\":4102444800,"
                   "\"details\":{\"w1\":{\"leaderboard\":{\"id\":\"w1\",\"updated\":7,\"players\":[]},\"position\":1}}}");
  const std::string list = control.Call("POST", "/poker/leaderboard/myleaderboards", "{" + credentials + "}");
  // Compares the whole text: the seeded members come back unchanged and in order, behind the
  // status.
  EXPECT_EQ(list, "{\"status\":\"ok\",\"leaderboards\":[{\"id\":\"w1\",\"name\":\"W\"}],\"nextupdate\":4102444800}");
  const std::string details =
      control.Call("POST", "/poker/leaderboard/get", "{" + credentials + ",\"leaderboardid\":\"w1\"}");
  EXPECT_NE(details.find("\"updated\":7"), std::string::npos) << details;
  EXPECT_NE(details.find("\"position\":1"), std::string::npos) << details;
  // "w2" was never seeded. The credentials are right, so only the board can be the reason for the
  // refusal.
  const std::string missing =
      control.Call("POST", "/poker/leaderboard/get", "{" + credentials + ",\"leaderboardid\":\"w2\"}");
  EXPECT_NE(missing.find("LEADERBOARD_NOT_FOUND"), std::string::npos) << missing;
  // One body serves both routes, although only the second needs the board id.
  for (const char* path : {"/poker/leaderboard/myleaderboards", "/poker/leaderboard/get"}) {
    const std::string wrong = control.Call("POST", path,
                                           "{\"playerid\":" + CSandboxControl::Quote(player.username) +
                                               ",\"ketratoken\":\"guess\",\"leaderboardid\":\"w1\"}");
    // A refusal must not give away the seeded board, not even by repeating the id from the
    // request.
    EXPECT_EQ(wrong.find("w1"), std::string::npos) << path << ": " << wrong;
    EXPECT_NE(wrong.find("INVALID_TOKEN"), std::string::npos) << path << ": " << wrong;
    try {
      control.Call("POST", path, "[]");
      FAIL() << "a malformed body was answered on " << path;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("HTTP 400"), std::string::npos) << error.what();
    }
  }
  // A seed of the wrong shape is refused and leaves the player's boards as they were.
  EXPECT_THROW(control.Call("POST", "/_sandbox/leaderboards/seed",
                            "{\"playerid\":" + CSandboxControl::Quote(player.username) + ",\"leaderboards\":[1]}"),
               std::runtime_error);
  // list was read before the refused seed, so equality shows that nothing of that seed was
  // applied.
  EXPECT_EQ(control.Call("POST", "/poker/leaderboard/myleaderboards", "{" + credentials + "}"), list);
  // Ends on a seed without boards, since the account is shared with other tests.
  control.Call("POST", "/_sandbox/leaderboards/seed", "{\"playerid\":" + CSandboxControl::Quote(player.username) + "}");
}

TEST_F(SandboxHttpsTest, CasinoGamesAnswerASeededPlayersOwnTokenOnly) {
  // Player 104: its casino is seeded here and by no other test.
  ASSERT_GT(state.users.size(), 103u);
  // Index 103 is the 104th user, so 104 users are the fewest that pass the check above.
  const SSandboxUser& player = state.users.at(103);
  const std::string credentials = "\"playerid\":" + CSandboxControl::Quote(player.username) +
                                  ",\"ketratoken\":" + CSandboxControl::Quote(player.password);
  const std::string list = "/poker/token/getcipgamelist";
  const std::string launcher = "/poker/token/getcipgamelauncher";
  const std::string seedPath = "/_sandbox/casino/seed";
  // Has to come before the seed. It also relies on the last seed of this test, which takes the
  // casino away, when the test is repeated against the same sandbox.
  const std::string unseeded = control.Call("POST", list, "{" + credentials + "}");
  EXPECT_NE(unseeded.find("NO_CASINO_GAMES"), std::string::npos) << "no casino until seeded: " << unseeded;
  // The two games cover both ways to launch: "slot1" has no entry under "launchers", "own" has
  // one.
  control.Call("POST", seedPath,
               "{\"playerid\":" + CSandboxControl::Quote(player.username) +
                   ",\"games\":[{\"gameid\":\"slot1\",\"tags\":[[\"home\",1]]},{\"gameid\":\"own\"}],"
                   "\"launchers\":{\"own\":{\"ticket\":\"\",\"url\":\"https://x.example/?q\"}}}");
  EXPECT_EQ(control.Call("POST", list, "{" + credentials + "}"),
            "{\"status\":\"ok\",\"games\":[{\"gameid\":\"slot1\",\"tags\":[[\"home\",1]]},{\"gameid\":\"own\"}]}");
  // A game without answer fields of its own starts the sandbox's game page with its id; the page is served.
  const std::string started = control.Call("POST", launcher, "{" + credentials + ",\"gameid\":\"slot1\"}");
  const std::string page = state.httpsBase + "/web/casino-game.html?gameid=slot1";
  // Quote adds the closing quote as well, so the address must end right after the game id.
  EXPECT_NE(started.find("\"url\":" + CSandboxControl::Quote(page)), std::string::npos) << started;
  // This check and the next work together: the first finds the member with a text value, the
  // second rules out that the text is empty.
  EXPECT_NE(started.find("\"ticket\":\""), std::string::npos) << started;
  EXPECT_EQ(started.find("\"ticket\":\"\""), std::string::npos) << "a ticket is never empty by default: " << started;
  EXPECT_NE(control.Call("GET", "/web/casino-game.html?gameid=slot1").find("homeurl"), std::string::npos);
  // Fields given in the seed win over the defaults, even the empty ticket.
  EXPECT_EQ(control.Call("POST", launcher, "{" + credentials + ",\"gameid\":\"own\"}"),
            "{\"status\":\"ok\",\"ticket\":\"\",\"url\":\"https://x.example/?q\"}");
  // An unseeded id, an id that is a number and no id at all end alike. With valid credentials
  // these are answered as an unknown game and not with HTTP 400.
  for (const char* game : {"\"gameid\":\"other\"", "\"gameid\":7", "\"none\":1"}) {
    const std::string missing = control.Call("POST", launcher, "{" + credentials + "," + game + "}");
    EXPECT_NE(missing.find("GAME_NOT_FOUND"), std::string::npos) << game << ": " << missing;
  }
  for (const std::string& path : {list, launcher}) {
    const std::string wrong = control.Call("POST", path,
                                           "{\"playerid\":" + CSandboxControl::Quote(player.username) +
                                               ",\"ketratoken\":\"guess\",\"gameid\":\"slot1\"}");
    // The request names "slot1" itself, so this also catches an answer that echoes it.
    EXPECT_EQ(wrong.find("slot1"), std::string::npos) << path << ": " << wrong;
    EXPECT_NE(wrong.find("INVALID_TOKEN"), std::string::npos) << path << ": " << wrong;
    for (const char* body : {"", "[]", "{\"playerid\":1,\"ketratoken\":\"x\"}"}) {
      try {
        control.Call("POST", path, body);
        FAIL() << "a malformed body was answered on " << path << ": " << body;
      } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("HTTP 400"), std::string::npos) << error.what();
      }
    }
  }
  // A seed of the wrong shape is refused and leaves the player's games as they were; a seed without games
  // takes the casino away again.
  const std::string seeded = control.Call("POST", list, "{" + credentials + "}");
  // The last case has a valid but empty game list next to launchers of the wrong type. Were the
  // seed applied piece by piece, it would wipe the games before being refused, and the comparison
  // below would show it.
  for (const char* members : {",\"games\":[1]", ",\"games\":{}", ",\"games\":[],\"launchers\":[]"}) {
    EXPECT_THROW(control.Call("POST", seedPath,
                              "{\"playerid\":" + CSandboxControl::Quote(player.username) + members + "}"),
                 std::runtime_error)
        << members;
  }
  EXPECT_EQ(control.Call("POST", list, "{" + credentials + "}"), seeded);
  control.Call("POST", seedPath, "{\"playerid\":" + CSandboxControl::Quote(player.username) + "}");
  EXPECT_NE(control.Call("POST", list, "{" + credentials + "}").find("NO_CASINO_GAMES"), std::string::npos);
}

TEST_F(SandboxHttpsTest, RealityCheckAnswersASeededPlayersOwnTokenAndCountsTheTimeOfAnUnseededOne) {
  // Player 108: its reality check is seeded here and by no other test.
  ASSERT_GT(state.users.size(), 107u);
  const SSandboxUser& player = state.users.at(107);
  // A complete object, braces included, because this route needs no further members.
  const std::string credentials = "{\"playerid\":" + CSandboxControl::Quote(player.username) +
                                  ",\"ketratoken\":" + CSandboxControl::Quote(player.password) + "}";
  const std::string path = "/poker/token/getrcinfo";
  const std::string seedPath = "/_sandbox/realitycheck/seed";
  const std::string unseeded = control.Call("POST", path, credentials);
  // Stops right before the number, which depends on the time counted so far.
  EXPECT_NE(unseeded.find("\"status\":\"ok\",\"limits\":{},\"rcinfo\":{\"duration\":"), std::string::npos)
      << unseeded;
  // Written without spaces because the comparison below is on the exact text. It goes into the
  // seed as a JSON object, not as a quoted string.
  const std::string answer = "{\"status\":\"ok\",\"limits\":{\"session\":{\"daily\":{\"limit\":7200}}}}";
  control.Call("POST", seedPath, "{\"playerid\":" + CSandboxControl::Quote(player.username) + ",\"answer\":" + answer + "}");
  EXPECT_EQ(control.Call("POST", path, credentials), answer);
  const std::string wrong = control.Call("POST", path,
                                         "{\"playerid\":" + CSandboxControl::Quote(player.username) +
                                             ",\"ketratoken\":\"guess\"}");
  // Both the seeded and the counted answer contain "limits", so its absence shows that neither
  // slipped through.
  EXPECT_EQ(wrong.find("limits"), std::string::npos) << wrong;
  EXPECT_NE(wrong.find("INVALID_TOKEN"), std::string::npos) << wrong;
  for (const char* body : {"", "[]", "{\"playerid\":1,\"ketratoken\":\"x\"}"}) {
    try {
      control.Call("POST", path, body);
      FAIL() << "a malformed body was answered: " << body;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("HTTP 400"), std::string::npos) << error.what();
    }
  }
  // A seed of the wrong shape is refused and leaves the answer as it was; a seed without an answer takes it away.
  EXPECT_THROW(control.Call("POST", seedPath,
                            "{\"playerid\":" + CSandboxControl::Quote(player.username) + ",\"answer\":[1]}"),
               std::runtime_error);
  EXPECT_EQ(control.Call("POST", path, credentials), answer);
  control.Call("POST", seedPath, "{\"playerid\":" + CSandboxControl::Quote(player.username) + "}");
  // The seeded answer has no "rcinfo", so finding it proves that the counted answer is back.
  EXPECT_NE(control.Call("POST", path, credentials).find("\"rcinfo\":{\"duration\":"), std::string::npos);
}

TEST_F(SandboxHttpsTest, UnknownPathIsNotFound) {
  try {
    // This test adds no route, and TearDown has removed those that an earlier test in this process
    // added under the same path.
    control.Call("GET", path);
    FAIL() << "an unknown path was answered";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("HTTP 404"), std::string::npos) << error.what();
  }
}

TEST_F(SandboxHttpsTest, ControlInterfaceRefusesAWrongToken) {
  // A copy in which only the token differs: address and CA stay valid, so the refusal can only be
  // about the token. The fixture's own client keeps the right one for TearDown.
  CSandboxState intruder = state;
  intruder.controlToken = "guess";
  CSandboxControl wrong(intruder);
  try {
    // An empty rule list adds nothing to the shared sandbox even if the call were accepted.
    wrong.Call("POST", "/_sandbox/game/rules", "{\"rules\":[]}");
    FAIL() << "the control interface accepted a wrong token";
  } catch (const std::runtime_error& error) {
    // Other failures throw the same type, a lost connection for example, so the status in the
    // message is what counts.
    EXPECT_NE(std::string(error.what()).find("HTTP 403"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace ktvsandbox
