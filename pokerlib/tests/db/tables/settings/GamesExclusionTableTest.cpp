// The games-exclusion rules: types, ids and filters under the player's jurisdiction, a given one and "ALL"; the
// order of rules and jurisdiction; rules that outlive the configuration that held them.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "pokerlib/db/tables/settings/CKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;

namespace {

const char* const RULES = R"({
  "ALL": {"0": {"all": false}, "2": {"all": true}, "1": {"ids": [90], "filters": [{"speed": "turbo"}]}},
  "DE": {"0": {"ids": [5, 7]}, "1": {"filters": [{"speed": "slow", "seats": 6}, 3, {"tags": ["a", "b"]},
                                                  {"tags": []}]},
         "2": {"all": false}},
  "FR": {"3": {"all": true}, "0": {"all": true}}
})";

class GamesExclusionTableTest : public ::testing::Test {
protected:
    void Load(const char* pszRules = RULES, const char* pszJurisdiction = "DE")
    {
        const CKtvVariant rules = Json(pszRules);
        m_table.UpdateExclusionsData(&rules);
        m_table.SetCurrentJurisdiction(pszJurisdiction);
    }
    CKtvPokerGamesExclusionByJurisdictionHelperTable m_table;
};

TEST_F(GamesExclusionTableTest, WithoutRulesEverythingIsActive)
{
    m_table.SetCurrentJurisdiction("DE");
    for (int nType = 0; nType < 4; ++nType) {
        const auto eType = static_cast<ePokerTableTypes>(nType);
        EXPECT_TRUE(m_table.IsGameTypeActive(eType));
        EXPECT_TRUE(m_table.IsGameActive(eType, 5));
        EXPECT_TRUE(m_table.IsGameTypeActiveByJurisdiction("FR", eType));
    }
    EXPECT_TRUE(m_table.IsGameActiveByFilterValue(Json(R"({"tableType":1,"speed":"turbo"})")));
    const CKtvVariant notAMap = Json("[1]");
    m_table.UpdateExclusionsData(&notAMap);
    m_table.UpdateExclusionsData(nullptr);
    EXPECT_TRUE(m_table.IsGameTypeActive(POKER_TABLE_TYPE_SNG));
}

struct SGameCase {
    const char* pszJurisdiction; // null: the player's
    int nType;
    uint64_t nGameId;
    bool bActive;
};

TEST_F(GamesExclusionTableTest, TypesAndIdsUnderTheJurisdictionAndAll)
{
    Load();
    const SGameCase cases[] = {
        {nullptr, 0, 0, true},     // "ALL" false for cash games, no own "all"
        {nullptr, 0, 5, false},    // own ids
        {nullptr, 0, 6, true},
        {nullptr, 2, 0, false},    // own false, common true: the common block's true wins
        {nullptr, 1, 90, false},   // common ids
        {nullptr, 1, 91, true},
        {nullptr, 3, 1, true},
        {"FR", 0, 0, false},       // own "all"
        {"FR", 0, 6, false},
        {"FR", 3, 0, false},
        {"FR", 0, 0, false},
        {"FR", 1, 90, false},      // "ALL" applies under every jurisdiction
        {"IT", 0, 5, true},        // DE's ids are not IT's
        {"", 2, 0, false},         // no own block, "ALL" still
    };
    for (const SGameCase& c : cases) {
        const auto eType = static_cast<ePokerTableTypes>(c.nType);
        if (!c.pszJurisdiction) {
            EXPECT_EQ(m_table.IsGameActive(eType, c.nGameId), c.bActive) << c.nType << " " << c.nGameId;
            if (c.nGameId == 0) {
                EXPECT_EQ(m_table.IsGameTypeActive(eType), c.bActive) << c.nType;
            }
        } else {
            EXPECT_EQ(m_table.IsGameActiveByJurisdiction(c.pszJurisdiction, eType, c.nGameId), c.bActive)
                << c.pszJurisdiction << " " << c.nType << " " << c.nGameId;
        }
    }
}

TEST_F(GamesExclusionTableTest, FiltersMatchOnSharedKeysThatAllAgree)
{
    Load();
    struct SCase {
        const char* pszGame;
        bool bActive;
    } cases[] = {
        {R"({"speed":"slow"})", false},                         // the shared key agrees; "seats" is not looked at
        {R"({"speed":"slow","seats":6})", false},
        {R"({"speed":"slow","seats":9})", true},                // a shared key disagrees
        {R"({"speed":"Slow"})", true},                          // exact, case-sensitive
        {R"({"other":1})", true},                               // no shared key
        {R"({"tags":["b","z","a"]})", false},                   // every listed value is in the game's list
        {R"({"tags":["a"]})", true},
        {R"({"tags":[]})", true},                               // an empty list never agrees
        {R"({"speed":"turbo"})", false},                        // "ALL"'s filter
        {R"({"tableType":1,"speed":"turbo"})", false},
        {R"({"tableType":0,"speed":"slow"})", true},            // the filters of another type
        {R"({"tableType":2})", false},                          // the type check first
    };
    for (const auto& c : cases) {
        // The described game's type is the table type 1 unless it says otherwise.
        CKtvVariant game = Json(c.pszGame);
        if (!game.GetFromMap("tableType"))
            game.AddToMap("tableType", 1);
        EXPECT_EQ(m_table.IsGameActiveByFilterValue(game), c.bActive) << c.pszGame;
    }
    // A game without a type is always active.
    EXPECT_TRUE(m_table.IsGameActiveByFilterValue(Json(R"({"speed":"turbo"})")));
    EXPECT_TRUE(m_table.IsGameActiveByFilterValue(Json("[1,2]")));
    // Another jurisdiction's filters, never the player's.
    EXPECT_TRUE(m_table.IsGameActiveByFilterValueByJurisdiction("FR", Json(R"({"tableType":1,"speed":"slow"})")));
    EXPECT_FALSE(m_table.IsGameActiveByFilterValueByJurisdiction("FR", Json(R"({"tableType":1,"speed":"turbo"})")));
}

TEST_F(GamesExclusionTableTest, JurisdictionBeforeTheRulesHasNoEffectAndResetKeepsAll)
{
    m_table.SetCurrentJurisdiction("FR");
    const CKtvVariant rules = Json(RULES);
    m_table.UpdateExclusionsData(&rules);
    // Set before the rules: only "ALL" applies.
    EXPECT_TRUE(m_table.IsGameTypeActive(POKER_TABLE_TYPE_CASH));
    EXPECT_FALSE(m_table.IsGameTypeActive(POKER_TABLE_TYPE_SNG));
    m_table.SetCurrentJurisdiction("FR");
    EXPECT_FALSE(m_table.IsGameTypeActive(POKER_TABLE_TYPE_CASH));
    m_table.Reset();
    EXPECT_TRUE(m_table.IsGameTypeActive(POKER_TABLE_TYPE_CASH));
    EXPECT_FALSE(m_table.IsGameTypeActive(POKER_TABLE_TYPE_SNG));
}

TEST_F(GamesExclusionTableTest, RulesDeliveredAgainApplyToThePlayersJurisdictionAndOutliveTheirSource)
{
    Load(R"({"DE":{"0":{"all":false}}})");
    EXPECT_TRUE(m_table.IsGameTypeActive(POKER_TABLE_TYPE_CASH));
    {
        // A second download of the configuration: the same jurisdiction, new rules.
        CKtvVariant rules = Json(R"({"DE":{"0":{"all":true}}})");
        m_table.UpdateExclusionsData(&rules);
        rules.GetFromMap("DE")->GetFromMap("0")->AddToMap("all", false);
    }
    // The table's copy holds: the source changed and went away.
    EXPECT_FALSE(m_table.IsGameTypeActive(POKER_TABLE_TYPE_CASH));
}

TEST_F(GamesExclusionTableTest, ReadersOnOtherThreadsWhileTheRulesAreReplaced)
{
    Load();
    std::atomic<bool> bStop{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!bStop.load()) {
                m_table.IsGameActive(POKER_TABLE_TYPE_CASH, 5);
                m_table.IsGameActiveByFilterValue(Json(R"({"tableType":1,"speed":"slow"})"));
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        const CKtvVariant rules = Json(i % 2 ? RULES : R"({"DE":{"0":{"ids":[5]}}})");
        m_table.UpdateExclusionsData(&rules);
        m_table.SetCurrentJurisdiction(i % 3 ? "DE" : "FR");
        if (i % 7 == 0)
            m_table.Reset();
    }
    bStop.store(true);
    for (std::thread& reader : readers)
        reader.join();
}

} // namespace
