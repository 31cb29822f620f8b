// The casino games service against the sandbox's HTTPS service: the games-list request, the parse of its answer
// on the work thread (native games, tags, duplicates), the category order, a refused list, a late answer, the
// free-spins notices and the configuration rules.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/tests/app/support/CTestGameModule.h"
#include "pokerlib/tests/services/cip/support/CCIPServiceFixture.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokertest {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
using Str = TKtvString<char>;

class CIPServiceSandboxTest : public CCIPServiceFixture {};

Strings Texts(const std::vector<Str>& vec)
{
    Strings out;
    for (const Str& s : vec)
        out.emplace_back(s.c_str());
    return out;
}

// One games array and what the service must answer for it. vecOrdered holds the game ids expected
// for pszCategory, in order; an empty vecCategories also means that GetGamesCategoriesList is
// expected to return false.
struct SParseCase {
    const char* pszName;
    const char* pszGames;
    const char* pszCategory;
    Strings vecOrdered;
    Strings vecCategories;
    bool bAvailable;
};

TEST_F(CIPServiceSandboxTest, TheListIsParsedIntoGamesCategoriesAndTheirOrder)
{
    // The inputs are chosen so that a wrong rule changes the result. In the third case a has x
    // with 2 and then 1: were the 1 taken, a and b would tie and the id order would put a first,
    // so b before a shows that 2 counted. In the fifth, c is sent before a with the same order 1
    // and still comes after it. In the last, 'B' (0x42) sorts before 'a' (0x61), and the entry
    // without a gameid adds no category z.
    const SParseCase cases[] = {
        {"a native game without its module is dropped", R"([{"gameid": "nat1", "gameplatform": "native",
            "tags": [["slots", 1]]}])",
         "slots", {}, {}, false},
        {"the lower order comes first", R"([{"gameid": "a", "tags": [["slots", 5]]},
            {"gameid": "b", "tags": [["slots", -1]]}])",
         "slots", {"b", "a"}, {"slots"}, true},
        {"only the first matching tag of a game counts", R"([{"gameid": "a", "tags": [["x", 2], ["x", 1]]},
            {"gameid": "b", "tags": [["x", 1]]}])",
         "x", {"b", "a"}, {"x"}, true},
        {"tags that are not pairs add nothing", R"([{"gameid": "a", "tags": [["x"], ["x", 1, 2], ["y", 3]]}])", "x",
         {}, {"y"}, true},
        {"equal orders keep the game-id order", R"([{"gameid": "c", "tags": [["t", 1]]},
            {"gameid": "a", "tags": [["t", 1]]}, {"gameid": "b", "tags": [["t", 0]]}])",
         "t", {"b", "a", "c"}, {"t"}, true},
        {"a later duplicate replaces the record, its categories stay", R"([{"gameid": "a", "tags": [["old", 1]]},
            {"gameid": "a", "tags": [["new", 1]]}])",
         "old", {}, {"new", "old"}, true},
        {"categories in byte order", R"([{"gameid": "a", "tags": [["b", 1], ["B", 1]]},
            {"gameid": "b", "tags": [["a", 1]]}, {"fullname": "no id", "tags": [["z", 1]]}])",
         "b", {"a"}, {"B", "a", "b"}, true},
    };
    for (const SParseCase& c : cases) {
        CRecordingCIPService& service = StartedWith(c.pszGames);
        EXPECT_EQ(c.vecOrdered, Ids(service.GetShortGamesListByCategoryOrdered(c.pszCategory))) << c.pszName;
        std::vector<Str> vecCategories;
        EXPECT_EQ(!c.vecCategories.empty(), service.GetGamesCategoriesList(vecCategories)) << c.pszName;
        EXPECT_EQ(c.vecCategories, Texts(vecCategories)) << c.pszName;
        EXPECT_EQ(c.bAvailable, service.IsAvailable()) << c.pszName;
        // Read without a further wait, so the free-spins request has to be recorded by the time
        // 109012 arrives. The dropped native game shows that it is made even when no game remains.
        EXPECT_EQ(Strings{"freespins"}, service.Requests()) << c.pszName << ": asked after every parse";
    }
}

TEST_F(CIPServiceSandboxTest, TheRecordKeepsWhatTheServerSentAndOnlyExactNativeIsNative)
{
    libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager();
    // Registered before the service starts, because a native game whose module is unknown is
    // dropped during the parse and natReg would then be missing below.
    ASSERT_EQ(0, pModules->RegisterGameModule("natReg", [] { return std::make_shared<ktvtest::CTestGameModule>(); }));
    CRecordingCIPService& service = StartedWith(R"([
        {"gameid": "web1", "gameplatform": "Native", "fullname": "Web One", "keepaspectratio": true,
         "resolutions": [[800, 600]], "tags": [["home", 1]], "orientation": "landscape", "new": true},
        {"gameid": "natReg", "gameplatform": "native"}])");
    ktvpokerlib::IKtvPokerCIPService::SGameData game;
    ASSERT_TRUE(service.GetGameData("web1", game));
    EXPECT_TRUE(game.m_bWebGame) << "\"Native\" is not \"native\"";
    EXPECT_EQ("Web One", std::string(game.m_strFullName.c_str()));
    EXPECT_TRUE(game.m_bKeepAspectRatio);
    ASSERT_EQ(1u, ktvpokerlib::dbread::VectorSize(&game.m_varResolutions));
    EXPECT_EQ(600, ktvpokerlib::dbread::Int(
                       ktvpokerlib::dbread::At(*ktvpokerlib::dbread::At(game.m_varResolutions, 0), 1)));
    EXPECT_EQ("landscape", std::string(game.m_strOrientation.c_str()));
    EXPECT_TRUE(game.m_bNew);
    EXPECT_TRUE(service.IsGameNew("web1"));
    // game still holds web1's values, with m_bWebGame and m_bNew both true, so the two false
    // results also show that a successful read overwrites the earlier record.
    ASSERT_TRUE(service.GetGameData("natReg", game));
    EXPECT_FALSE(game.m_bWebGame);
    EXPECT_FALSE(game.m_bNew);
    EXPECT_FALSE(service.IsGameNew("unknown"));
    EXPECT_FALSE(service.GetGameData("unknown", game));
    // The module manager belongs to the process-wide CBoss instance, so the registration would
    // otherwise outlive this test and make natReg known to later ones.
    pModules->UnregisterGameModule("natReg");

    // Only web1 carries the home tag, so each call adds one entry. A caller that reuses a vector
    // has to clear it first.
    std::vector<ktvpokerlib::IKtvPokerCIPService::SGameData> vecGames;
    ASSERT_TRUE(service.GetGamesListByCategoryOrdered("home", vecGames));
    ASSERT_TRUE(service.GetGamesListByCategoryOrdered("home", vecGames));
    EXPECT_EQ(2u, vecGames.size()) << "each call appends";
}

TEST_F(CIPServiceSandboxTest, TheRequestCarriesThePlayerAndTheTokenAsCompactJson)
{
    StartedWith("[]");
    const auto vecRequests = control.HttpRequests({{"method", "POST"}, {"path", ListPath()}}, 1, 10s);
    ASSERT_EQ(1u, vecRequests.size());
    EXPECT_EQ("application/json", vecRequests[0].headers.at("Content-Type"));
    // Compared as text, which fixes more than the values: ketratoken comes before playerid, there
    // are no spaces, and the player id is a quoted string rather than a number.
    EXPECT_EQ("{\"ketratoken\":\"session-token\",\"playerid\":\"4711\"}", vecRequests[0].body);
}

TEST_F(CIPServiceSandboxTest, ARefusedListEmptiesOnlyTheGamesTable)
{
    CRecordingCIPService& service = StartedWith(R"([{"gameid": "a", "tags": [["home", 1]]}])");
    Answer("\"json\": {\"errorcode\": 17}");
    ASSERT_TRUE(service.RequestServerGamesList());
    ktvpokerlib::IKtvPokerCIPService::SGameData game;
    // A refusal is not announced, so there is no broadcast to wait for. The table is polled
    // instead, at most 200 times 50 ms, about 10 s; the check after the loop decides the outcome.
    for (int i = 0; i < 200 && service.GetGameData("a", game); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(service.GetGameData("a", game));
    std::vector<Str> vecCategories;
    EXPECT_TRUE(service.GetGamesCategoriesList(vecCategories)) << "the categories stay";
    EXPECT_TRUE(service.IsAvailable()) << "the availability stays";
    EXPECT_EQ(std::vector<int>{109012}, service.Ids()) << "no announcement";
}

TEST_F(CIPServiceSandboxTest, AnAnswerToAnEarlierRequestIsIgnored)
{
    Answer(R"("delayMs": 1500, "json": {"games": [{"gameid": "late", "tags": [["home", 1]]}]})");
    CRecordingCIPService& service = Make();
    ASSERT_TRUE(service.StartService());
    // The route may be changed only after the first request has reached the sandbox; otherwise
    // that request could already get the new list and no late answer would exist to be ignored.
    ASSERT_EQ(1u, control.HttpRequests({{"method", "POST"}, {"path", ListPath()}}, 1, 10s).size());
    Answer(R"("json": {"games": [{"gameid": "new", "tags": [["home", 1]]}]})");
    ASSERT_TRUE(service.RequestServerGamesList());
    EXPECT_EQ(std::vector<int>{109012}, service.Ids(1));
    // The late answer has had its time once the delayed request is answered.
    std::this_thread::sleep_for(2500ms);
    // The wait of 2.5 s exceeds the 1.5 s delay, so the old answer has had time to arrive. Had it
    // been parsed, there would be a second 109012 and late would appear under home.
    EXPECT_EQ(std::vector<int>{109012}, service.Ids());
    EXPECT_EQ(Strings{"new"}, Ids(service.GetShortGamesListByCategoryOrdered("home")));
}

TEST_F(CIPServiceSandboxTest, NothingIsAnsweredBeforeTheStartOrAfterTheStop)
{
    CRecordingCIPService& service = StartedWith(R"([{"gameid": "a", "tags": [["home", 1]]}])");
    ASSERT_TRUE(service.StopService());
    // The vectors are filled beforehand to show that a refused call leaves the caller's data
    // alone, neither cleared nor extended.
    std::vector<Str> vecCategories{"kept"};
    EXPECT_FALSE(service.GetGamesCategoriesList(vecCategories));
    EXPECT_EQ(Strings{"kept"}, Texts(vecCategories));
    std::vector<ktvpokerlib::IKtvPokerCIPService::SGameEntry> vecShort{{"x", "y"}};
    EXPECT_FALSE(service.GetShortGamesListByCategoryOrdered("home", vecShort));
    EXPECT_EQ(1u, vecShort.size());
    EXPECT_FALSE(service.IsAvailable());
    EXPECT_FALSE(service.LaunchGame("a"));
}

struct SSpinsCase {
    const char* pszName;
    const char* pszEntries;
    uint32_t nA;
    uint32_t nB;
    uint32_t nOverall;
};

TEST_F(CIPServiceSandboxTest, FreeSpinsComeFromTheLatestNotice)
{
    // The notices go to one service in turn. In the first, a has amount 0, so the largest of 3, 10
    // and 5 is taken: 10 + 4 = 14. In the third, zz is not in the games list and its 9 is left out
    // of the sum of 7. In the last, 4294967295 + 2 would wrap to 1 in 32 bits; the sum stays at
    // the maximum instead.
    const SSpinsCase cases[] = {
        {"the largest possible count when the amount is 0",
         R"([{"gameid": "a", "spinamount": 0, "possiblecounts": [3, 10, 5]}, {"gameid": "b", "spinamount": 4}])", 10, 4,
         14},
        {"neither key gives 0", R"([{"gameid": "a"}, {"gameid": "b", "spinamount": 2}])", 0, 2, 2},
        {"an omitted game has none", R"([{"gameid": "b", "spinamount": 7}, {"gameid": "zz", "spinamount": 9}])", 0, 7,
         7},
        {"the sum saturates", R"([{"gameid": "a", "spinamount": 4294967295}, {"gameid": "b", "spinamount": 2}])",
         4294967295u, 2, 4294967295u},
    };
    CRecordingCIPService& service = StartedWith(R"([{"gameid": "a"}, {"gameid": "b"}])");
    uint32_t nCount = 99;
    EXPECT_FALSE(service.GetFreespinsCount("a", nCount)) << "no free spins at all yet";
    // Starts at 1 for the list's 109012 from StartedWith and is raised before each read below, so
    // the first case waits for two broadcasts. Its parity before that picks the payload's form: a
    // pointer for the first and third case, the plain record for the others.
    size_t nAnnounced = 1;
    for (const SSpinsCase& c : cases) {
        CKtvVariant message;
        ktvpokerlib::dbread::ParseJsonText(
            (std::string(R"({"data": {"tags": ["notify", "cipfreespins"], "payLoad": {"freespins": )") + c.pszEntries +
             "}}}")
                .c_str(),
            message);
        // Server messages reach the services as a pointer to their record; both forms are read.
        const CKtvVariant payload =
            nAnnounced % 2 ? CKtvVariant(std::make_shared<CKtvVariant>(message)) : message;
        EXPECT_EQ(0, service.OnMessage(nullptr, 108996, payload));
        EXPECT_EQ(109013, service.Ids(++nAnnounced).back()) << c.pszName;
        EXPECT_EQ(c.nOverall, service.GetOverallFreeSpinsCount()) << c.pszName;
        // A listed game that the notice omits is answered with true and 0, whereas zz is refused
        // even when the notice names it.
        ASSERT_TRUE(service.GetFreespinsCount("a", nCount)) << c.pszName;
        EXPECT_EQ(c.nA, nCount) << c.pszName;
        ASSERT_TRUE(service.GetFreespinsCount("b", nCount)) << c.pszName;
        EXPECT_EQ(c.nB, nCount) << c.pszName;
        EXPECT_FALSE(service.GetFreespinsCount("zz", nCount)) << c.pszName;
    }
    CKtvVariant other;
    ktvpokerlib::dbread::ParseJsonText(R"({"data": {"tags": ["notify", "other"], "payLoad": {}}})", other);
    EXPECT_EQ(0, service.OnMessage(nullptr, 108996, other));
    EXPECT_EQ(nAnnounced, service.Ids().size()) << "another notice changes nothing";
    EXPECT_EQ(-1, service.OnMessage(nullptr, 108995, other));
}

struct SInitCase {
    const char* pszName;
    const char* pszBlock;
    const char* pszCipEnabled;
    bool bInitialises;
    const char* pszModuleName;
};

TEST_F(CIPServiceSandboxTest, TheConfigurationDecidesWhetherTheServiceRuns)
{
    // Without a block the service initialises with an empty module name, but a block that is
    // present has to name the module. For cipEnabled a missing key lets the service run, an empty
    // list stops it, and one matching entry is enough, here the second.
    const SInitCase cases[] = {
        {"no block", "{}", nullptr, true, ""},
        {"disabled", R"({"cipService": {"enabled": false, "webGameModuleName": "w"}})", nullptr, false, ""},
        {"a block without a name", R"({"cipService": {"enabled": true}})", nullptr, false, ""},
        {"named", R"({"cipService": {"webGameModuleName": "w"}})", nullptr, true, "w"},
        {"an empty client-id list", "{}", "[]", false, ""},
        {"a client id that matches", "{}", R"(["nomatch", "poker_"])", true, ""},
    };
    CJurisdictionTestApp app;
    for (const SInitCase& c : cases) {
        if (c.pszCipEnabled)
            SetConfigJson("cipEnabled", c.pszCipEnabled);
        else
            spDatabase->m_config.m_values.AsMap().erase("cipEnabled");
        CRecordingCIPService& service = Make(c.pszBlock, c.bInitialises);
        EXPECT_EQ(std::string(c.pszModuleName), service.GetWebGameModuleName().c_str()) << c.pszName;
        EXPECT_EQ(c.bInitialises, service.StartService()) << c.pszName;
    }
}

struct SLimitCase {
    const char* pszLimits;
    int32_t nLimit;
};

TEST_F(CIPServiceSandboxTest, TheGamesLimitIsThePlayersJurisdictionsEntry)
{
    // SetUp gives the player the jurisdiction NL. The 3 for DK must therefore not be returned, and
    // both a 0 and a missing entry for NL give -1.
    const SLimitCase cases[] = {{R"({"NL": 1, "DK": 3})", 1}, {R"({"NL": 0})", -1}, {R"({"DK": 3})", -1}};
    Answer("\"json\": {\"games\": []}");
    for (const SLimitCase& c : cases) {
        SetConfigJson("cipGamesLimitByJurisdiction", c.pszLimits);
        CRecordingCIPService& service = Make();
        ASSERT_TRUE(service.StartService());
        EXPECT_EQ(c.nLimit, service.GetGamesLimitByJurisdiction()) << c.pszLimits;
        service.StopService();
        EXPECT_EQ(-1, service.GetGamesLimitByJurisdiction());
    }
}

} // namespace
} // namespace ktvpokertest
