// The last-played games setting: a game moves to the front without a duplicate, a sixth game pushes the oldest
// out, a stored list of any shape is read kind-checked and cut to five, and bad names or ids store nothing.

#include <gtest/gtest.h>

#include <string>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/mtt/CKtvLastPlayedGamesRecord.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"

namespace {

using ktvpokerlib::CKtvLastPlayedGamesRecord;
using ktvpokertest::CScriptedTableState;

// Flattens the list into one string, so a single comparison checks order, length and the kind of
// each id. Numbers print bare, strings in quotes, and an id that is missing or of another kind as
// "?". The entries {"gameId":7} and {"gameId":"7"} give 7,"7", which keeps a number apart from a
// string with the same digits.
std::string Ids(const CKtvVariant& list)
{
    std::string strOut;
    for (size_t i = 0; i < ktvpokerlib::dbread::VectorSize(&list); ++i) {
        const CKtvVariant* pEntry = ktvpokerlib::dbread::At(list, i);
        const CKtvVariant* pId = ktvpokerlib::dbread::Find(*pEntry, "gameId");
        const std::string strId = ktvpokerlib::dbread::IsNumber(pId) ? std::to_string(ktvpokerlib::dbread::Int64(pId))
                                  : pId && pId->GetType() == CKtvVariant::Type::STRING
                                      ? "\"" + std::string(pId->AsString().c_str()) + "\""
                                      : "?";
        strOut += (i ? "," : "") + strId;
    }
    return strOut;
}

TEST(LastPlayedGamesRecordTest, GameMovesToTheFrontOfAListOfAtMostFive)
{
    struct SCase {
        const char* pszName;
        const char* pszStored; // null: no setting yet
        int32_t nGame;
        const char* pszIds;
    };
    // The last case starts with four entries and ends with three: 7.0 counts as game 7 and gives
    // way to the new front entry, the string "7" stays, and of the two entries that would print as
    // "?" one is left. In the longer list, game 2 leaves its place before the cut, so 1,3,4,5
    // follow it.
    const SCase aCases[] = {
        {"first game", nullptr, 7, "7"},
        {"not a list", R"({"gameId":3})", 7, "7"},
        {"reorder without a duplicate", R"([{"gameId":3,"time":1},{"gameId":7,"time":1},{"gameId":9,"time":1}])", 7,
         "7,3,9"},
        {"a sixth game pushes the oldest out",
         R"([{"gameId":1},{"gameId":2},{"gameId":3},{"gameId":4},{"gameId":5}])", 6, "6,1,2,3,4"},
        {"a longer list is cut",
         R"([{"gameId":1},{"gameId":2},{"gameId":3},{"gameId":4},{"gameId":5},{"gameId":6},{"gameId":7}])", 2,
         "2,1,3,4,5"},
        {"ids of other kinds are kept but never matched", R"([{"gameId":"7"},{"gameId":[7]},7,{"gameId":7.0}])", 7,
         "7,\"7\",?"},
    };
    for (const SCase& c : aCases) {
        ktvpokertest::CFakeUserSettingsTable settings;
        if (c.pszStored)
            settings.Set("lastPlayedCG", CScriptedTableState::Parse(c.pszStored));
        // The fourth argument is the time of play. It has to come back in the front entry's
        // "time", which is checked below at index 0.
        EXPECT_TRUE(CKtvLastPlayedGamesRecord::Store(&settings, "lastPlayedCG", c.nGame, 1700000000)) << c.pszName;
        CKtvVariant list;
        ASSERT_TRUE(settings.GetValue("lastPlayedCG", list)) << c.pszName;
        EXPECT_EQ(Ids(list), c.pszIds) << c.pszName;
        EXPECT_EQ(ktvpokerlib::dbread::UInt64(ktvpokerlib::dbread::Find(*ktvpokerlib::dbread::At(list, 0), "time")),
                  1700000000u)
            << c.pszName;
    }
}

TEST(LastPlayedGamesRecordTest, BadNamesAndIdsStoreNothing)
{
    struct SCase {
        const char* pszName;
        int32_t nGame;
    };
    // A zero or negative game id is refused even under a valid setting name, and a null name is
    // refused without being read.
    for (const SCase& c : {SCase{"short", 7}, SCase{nullptr, 7}, SCase{"lastPlayedCG", 0}, SCase{"lastPlayedCG", -3}}) {
        ktvpokertest::CFakeUserSettingsTable settings;
        EXPECT_FALSE(CKtvLastPlayedGamesRecord::Store(&settings, c.pszName, c.nGame, 1)) << c.nGame;
        CKtvVariant list;
        EXPECT_FALSE(settings.GetValue("lastPlayedCG", list));
    }
    // A missing settings table is answered with false, so the caller needs no check of its own
    // first.
    EXPECT_FALSE(CKtvLastPlayedGamesRecord::Store(nullptr, "lastPlayedCG", 7, 1));
}

} // namespace
