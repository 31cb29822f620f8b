// The players tab's rows from a tournament record of the real tournaments table: places, chips, prizes and
// projections in both directions, the five sort orders, the bounded paid places, the hero's item and its tag.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/mtt/CTalvekLobbyMttSpecificPlayersListDataProvider.h"
#include "client/tests/lobby/mtt/support/CMttListsSuite.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/CLayoutParams.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/tests/table/seats/support/CFakeHUDService.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvclienttest {
namespace {

using Players = CTalvekLobbyMttSpecificPlayersListDataProvider;

// The three players (A leads) and ten paid places: 1, 2 and 3 alone, 4 to 10 as one entry.
constexpr const char* PLAYERS = R"([[5000, -1, "A", 1], [3000, -1, "B", 2], [1000, -1, "C", 3]])";
// This is a bare "prizes" member without the braces around it, so that tests can join further
// fields to it. The descriptions are what the projection column shows, and a range such as 4 to 10
// gives the same text to all seven of its places.
constexpr const char* PRIZES = R"("prizes": [
    {"first": 1, "last": 1, "prize": {"value": 500, "description": "P1"}},
    {"first": 2, "last": 2, "prize": {"value": 300, "description": "P2"}},
    {"first": 3, "last": 3, "prize": {"value": 200, "description": "P3"}},
    {"first": 4, "last": 10, "prize": {"value": 50, "description": "P4-10"}}])";

// Each test makes a provider on m_owner, hands it a record with Take and reads the rows back. A
// player is stored as chips, finishing place or -1 while still playing, alias, place by chips, and
// optionally a map with the bounties and the level.
class PlayersListDataProviderTest : public CMttListsSuite {
protected:
    // The closing empty row adds one to GetCount, so tests that compare counts with the players or
    // paid places pass false.
    std::shared_ptr<Players> Make(bool bEmptyRow = true)
    {
        auto spProvider = std::make_shared<Players>(&m_owner);
        EXPECT_TRUE(spProvider->Initialize(
            &Definitions(Players::DEF_PREFIX, Players::CHILD_KEYS.data(), Players::CHILDREN, bEmptyRow),
            Players::DEF_PREFIX));
        return spProvider;
    }
    // The tournament pushed, its record taken as the view keeps it, and handed to the provider.
    void Take(Players& provider, const std::string& strMore, const std::string& strPlayers)
    {
        Push(7, strMore, strPlayers);
        m_record = Record(7);
        // The provider works on m_record itself through this pointer and sorts its players in
        // place. The record therefore has to outlive the provider's use of it, and a test can
        // change the stored order from outside.
        provider.SetDataStoragePointer(&m_record);
    }
    // The aliases of the rows in row order.
    static std::vector<std::string> RowAliases(Players& provider)
    {
        std::vector<std::string> vec;
        for (int n = 0; n < provider.GetCount(); ++n) {
            const CKtvVariant item = provider.GetItem(n);
            // Paid places without a player and the empty row have no alias to give, so they are
            // left out and the result can be shorter than GetCount.
            if (item.GetType() == CKtvVariant::Type::VECTOR && item.AsVector().size() > 2)
                vec.push_back(item.AsVector()[2]->AsString().c_str());
        }
        return vec;
    }
    // The aliases of the record's players in their stored order.
    std::vector<std::string> StoredAliases() const
    {
        std::vector<std::string> vec;
        for (const auto& spPlayer : m_record.GetFromMap("players")->AsVector())
            vec.push_back(spPlayer->AsVector()[2]->AsString().c_str());
        return vec;
    }
    std::string Chips(int64_t llChips)
    {
        // The expected text goes through the chips rounding helper first, so the tests don't
        // depend on how a particular stack is rounded.
        return Credits(ktvpokerlib::CKtvPokerLibHelpersCollection::RoundChipsStackSizeValue(llChips), 1);
    }

    CKtvVariant m_record;
};

TEST_F(PlayersListDataProviderTest, RowsShowPlayersAndEveryPaidPlaceInBothDirections)
{
    struct SCase {
        bool bAscending;
        int nRow;
        const char* pszPosition;
        const char* pszName;
        int64_t llChips; // 0: hidden
        const char* pszProjection;
    };
    // Ascending row n holds place n + 1 and descending row n holds place 10 - n, so descending row
    // 6 is place 4 and row 7 is place 3. Places 4 to 10 have a prize but no player, which gives
    // them a projection without a name or chips.
    const SCase cases[] = {
        {true, 0, "1", "A", 5000, "P1"},   {true, 2, "3", "C", 1000, "P3"},
        {true, 3, "4", "-", 0, "P4-10"},   {true, 9, "10", "-", 0, "P4-10"},
        {false, 0, "10", "-", 0, "P4-10"}, {false, 6, "4", "-", 0, "P4-10"},
        {false, 7, "3", "C", 1000, "P3"},  {false, 8, "2", "B", 3000, "P2"},
        {false, 9, "1", "A", 5000, "P1"},
    };
    auto spProvider = Make();
    Take(*spProvider, PRIZES, PLAYERS);
    // Ten places for three players, and the closing empty row.
    EXPECT_EQ(spProvider->GetCount(), 11);
    // The row after the ten places, index 10, has a view type of its own because it is built from
    // the empty row's definition.
    EXPECT_EQ(spProvider->GetItemViewType(10), 1);
    EXPECT_EQ(spProvider->GetItemViewType(9), 0);
    for (const SCase& c : cases) {
        // Turning the direction on the same provider is enough; the record isn't handed over again
        // between the cases.
        spProvider->SetSortParameters(Players::SORT_BY_CHIPS, c.bAscending);
        const auto spRow = spProvider->GetDisplayObject(c.nRow, nullptr);
        ASSERT_TRUE(spRow) << c.nRow;
        const std::string strWhere = std::string(c.bAscending ? "ascending row " : "descending row ") +
                                     std::to_string(c.nRow);
        EXPECT_EQ(Shown(spRow, Players::TEXT_POSITION), c.pszPosition) << strWhere;
        EXPECT_EQ(Shown(spRow, Players::TEXT_NAME), c.pszName) << strWhere;
        EXPECT_EQ(Shown(spRow, Players::TEXT_CHIPS), c.llChips ? Chips(c.llChips) : "-") << strWhere;
        EXPECT_EQ(Shown(spRow, Players::TEXT_PROJECTION), c.pszProjection) << strWhere;
        EXPECT_EQ(ColorOf(spRow, Players::TEXT_POSITION), COLOR_DEFAULT) << strWhere;
    }
    // With 11 rows the last index is 10. An index on either side of the range gives no object.
    EXPECT_FALSE(spProvider->GetDisplayObject(11, nullptr));
    EXPECT_FALSE(spProvider->GetDisplayObject(-1, nullptr));
}

TEST_F(PlayersListDataProviderTest, FinishedPlayersAndTheEndOfTheTournament)
{
    auto spProvider = Make();
    // B has no chips and a finishing place of 2, while C still plays with 1000. By chips the rows
    // are A, C, B, so B stands in the last row although its position reads 2.
    Take(*spProvider, std::string(PRIZES) + R"(, "mysteryProgressive": true, "tournamentTags": ["bounty"])",
         R"([[5000, -1, "A", 1, {"bounties": 250, "mpko": {"level": 3}}], [0, 2, "B", 2, {"bounties": 0}],
             [1000, -1, "C", 3]])");
    // Running: B finished second (last by chips) shows its prize in the chips column, no projection, in the
    // finished colour.
    auto spRow = spProvider->GetDisplayObject(2, nullptr);
    EXPECT_EQ(Shown(spRow, Players::TEXT_CHIPS), "P2");
    EXPECT_EQ(Shown(spRow, Players::TEXT_POSITION), "2");
    EXPECT_EQ(Shown(spRow, Players::TEXT_PROJECTION), "-");
    EXPECT_EQ(ColorOf(spRow, Players::TEXT_NAME), COLOR_FINISHED);
    // A bounty of 0 leaves the text empty, and without a level in the player's map the level image
    // is hidden.
    EXPECT_EQ(Shown(spRow, Players::TEXT_BOUNTY), "");
    EXPECT_EQ(Shown(spRow, Players::IMAGE_BOUNTY_LEVEL), "-");
    spRow = spProvider->GetDisplayObject(0, nullptr);
    EXPECT_EQ(Shown(spRow, Players::TEXT_BOUNTY), Euro(250, 1));
    EXPECT_EQ(Shown(spRow, Players::CONTAINER_BOUNTY_LEVEL), "+");
    EXPECT_EQ(Shown(spRow, Players::IMAGE_BOUNTY_LEVEL), "+");
    // While the projection column is there, the chips column has weight 0. It gets weight 1 once
    // the tournament has ended, to fill the room that becomes free.
    EXPECT_EQ(spRow->GetChildAt(Players::CONTAINER_CHIPS)->GetLayoutParams()->m_fWeight, 0.0f);
    // Ended: the projection column goes, the chips take its room, the level icons go.
    m_owner.bEnded = true;
    // The row filled while the tournament ran is passed in to be used again. Whatever the running
    // state showed or set on it, the layout weight included, has to be set anew.
    spRow = spProvider->GetDisplayObject(0, spRow);
    EXPECT_EQ(Shown(spRow, Players::CONTAINER_PROJECTION), "-");
    EXPECT_EQ(Shown(spRow, Players::CONTAINER_BOUNTY_LEVEL), "-");
    EXPECT_EQ(spRow->GetChildAt(Players::CONTAINER_CHIPS)->GetLayoutParams()->m_fWeight, 1.0f);
    EXPECT_EQ(Shown(spRow, Players::TEXT_CHIPS), Chips(5000));
}

TEST_F(PlayersListDataProviderTest, SortKeysAndDirections)
{
    // The table keeps players in alias order: that is the order ties keep.
    const std::string strPlayers = R"([
        [300, -1, "A", 3, {"bounties": 0, "mpko": {"level": 0}}],
        [300, -1, "B", 3, {"bounties": 30, "mpko": {"level": 2}}],
        [900, -1, "C", 1, {"bounties": 10, "mpko": {"level": 1}}],
        [100, -1, "D", 4, {"bounties": -5, "mpko": {"level": -3}}],
        [500, -1, "e", 2, "not a map"]])";
    struct SCase {
        int nKey;
        bool bAscending;
        std::vector<std::string> rows;
    };
    // Ascending by chips means by place, so the largest stack comes first: 900, 500, then A and B
    // tied at 300, then 100. Descending mirrors the whole list, ties included, and gives B before
    // A. The rising order starts with the smallest stack but keeps A before B, so it is not the
    // same as descending.
    const std::vector<SCase> cases = {
        {Players::SORT_BY_CHIPS, true, {"C", "e", "A", "B", "D"}},
        {Players::SORT_BY_CHIPS, false, {"D", "B", "A", "e", "C"}},
        {Players::SORT_BY_ALIAS, true, {"A", "B", "C", "D", "e"}},
        {Players::SORT_BY_ALIAS, false, {"e", "D", "C", "B", "A"}},
        // Players without a bounty (0, negative, none) stay at the bottom both ways, in the table's order.
        {Players::SORT_BY_BOUNTY, true, {"C", "B", "A", "D", "e"}},
        {Players::SORT_BY_BOUNTY, false, {"B", "C", "e", "D", "A"}},
        // Level 0 and negative levels count as none.
        {Players::SORT_BY_LEVEL, true, {"C", "B", "A", "D", "e"}},
        {Players::SORT_BY_LEVEL, false, {"B", "C", "e", "D", "A"}},
        {Players::SORT_BY_CHIPS_RISING, true, {"D", "A", "B", "e", "C"}},
    };
    // For the bounty order, descending stores A, D, e, C, B and reads the rows from the end, which
    // gives B, C, e, D, A. The string in place of e's map counts as no bounty and no level.
    for (const SCase& c : cases) {
        auto spProvider = Make(false);
        // The order is set before there is a record, so the rows can only come out right if the
        // provider sorts when the record is handed over.
        spProvider->SetSortParameters(c.nKey, c.bAscending);
        Take(*spProvider, "", strPlayers);
        EXPECT_EQ(RowAliases(*spProvider), c.rows) << "key " << c.nKey << (c.bAscending ? " ascending" : " descending");
    }
}

TEST_F(PlayersListDataProviderTest, OnlyBountyAndLevelOrdersSortAgainOnADirectionSwitch)
{
    struct SCase {
        int nKey;
        bool bSortsAgain;
    };
    // Chips and alias orders can be turned round by reading the same list from its other end.
    // Bounty and level orders can't, since players without a value must stay at the bottom in both
    // directions, so those need a new sort.
    const SCase cases[] = {{Players::SORT_BY_CHIPS, false}, {Players::SORT_BY_ALIAS, false},
                           {Players::SORT_BY_BOUNTY, true}, {Players::SORT_BY_LEVEL, true},
                           {Players::SORT_BY_CHIPS_RISING, false}};
    for (const SCase& c : cases) {
        auto spProvider = Make(false);
        // A has more chips but the smaller bounty and level. The stored order after sorting is A,
        // B for all keys but the rising one, which gives B, A.
        Take(*spProvider, "", R"([[300, -1, "A", 1, {"bounties": 5, "mpko": {"level": 1}}],
                                  [200, -1, "B", 2, {"bounties": 9, "mpko": {"level": 4}}]])");
        // A key that sorts nothing first, so that the key under test sorts when it comes.
        EXPECT_TRUE(spProvider->SetSortParameters(99, true));
        EXPECT_TRUE(spProvider->SetSortParameters(c.nKey, true));
        // This is the order the key under test produced, kept for comparison before the record is
        // disturbed.
        const std::vector<std::string> sorted = StoredAliases();
        // Stored out of order behind the provider's back: only a new sort puts it right.
        auto& vecPlayers = m_record.GetFromMap("players")->AsVector();
        std::swap(vecPlayers[0], vecPlayers[1]);
        // Setting the same key and direction again reports no change and doesn't sort. Setting the
        // other direction reports a change for all five keys, whether or not it sorts.
        EXPECT_FALSE(spProvider->SetSortParameters(c.nKey, true));
        EXPECT_TRUE(spProvider->SetSortParameters(c.nKey, false));
        std::vector<std::string> expected = sorted;
        // For a key that doesn't sort again, the swap made above is still there. For bounty and
        // level the new sort has undone it, since the stored list again runs from the lower value
        // to the higher one.
        if (!c.bSortsAgain)
            std::swap(expected[0], expected[1]);
        EXPECT_EQ(StoredAliases(), expected) << "key " << c.nKey;
    }
}

TEST_F(PlayersListDataProviderTest, PaidPlacesAreBoundedAndLookedUpByNumber)
{
    struct SCase {
        const char* pszPrizes;
        int nPlaces;
        std::vector<std::string> projections; // rows 0 to 2 ascending
    };
    // An entry with 0 at either end, with its ends reversed or without a prize adds no places. A
    // negative start is cut off instead, so -4 to 1 leaves place 1. In the overlapping pair, place
    // 2 keeps Y and the wider range fills places 1 and 3 with X.
    const std::vector<SCase> cases = {
        {R"([{"first": 0, "last": 3, "prize": {"description": "X"}}])", 0, {"-", "-", "-"}},
        {R"([{"first": 1, "last": 0, "prize": {"description": "X"}}])", 0, {"-", "-", "-"}},
        {R"([{"first": 3, "last": 1, "prize": {"description": "X"}}])", 0, {"-", "-", "-"}},
        {R"([{"first": 1, "last": 3}, "not a map"])", 0, {"-", "-", "-"}},
        {R"([{"first": 1, "last": 2147483647, "prize": {"description": "X"}}])", 100000, {"X", "X", "X"}},
        // A place nobody pays stays without a prize; the others keep theirs.
        {R"([{"first": 3, "last": 5, "prize": {"description": "X"}}])", 5, {"-", "-", "X"}},
        {R"([{"first": 2, "last": 2, "prize": {"description": "Y"}},
             {"first": 1, "last": 3, "prize": {"description": "X"}}])", 3, {"X", "Y", "X"}},
        {R"([{"first": -4, "last": 1, "prize": {"description": "X"}}])", 1, {"X", "-", "-"}},
    };
    for (const SCase& c : cases) {
        auto spProvider = Make(false);
        Take(*spProvider, std::string(R"("prizes": )") + c.pszPrizes, PLAYERS);
        // A range up to 2147483647 is cut at 100000, so a huge number in a record can't set the
        // size of the list.
        EXPECT_EQ(spProvider->GetPrizePlaces().GetCount(), c.nPlaces) << c.pszPrizes;
        // There is a row for each player and for each paid place, so the larger number counts.
        // With no paid places the three players are still listed.
        EXPECT_EQ(spProvider->GetCount(), std::max(3, c.nPlaces)) << c.pszPrizes;
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(Shown(spProvider->GetDisplayObject(n, nullptr), Players::TEXT_PROJECTION), c.projections[n])
                << c.pszPrizes << " row " << n;
    }
    // "placesPaid" above the least bound raises it.
    auto spProvider = Make(false);
    Take(*spProvider,
         R"("placesPaid": 200000, "prizes": [{"first": 1, "last": 2147483647, "prize": {"description": "X"}}])",
         PLAYERS);
    // The range in the record runs far beyond both numbers, so 200000 can only come from the
    // raised bound.
    EXPECT_EQ(spProvider->GetPrizePlaces().GetCount(), 200000);
}

// Adds the account's profile table to the players tests. The record doesn't say which player is
// the hero, so the provider has to match the names in this table with the aliases that play.
class PlayersListHeroTest : public PlayersListDataProviderTest {
protected:
    // A "getplayerprofile" answer: the nickname, the aliases and the expired profiles as text.
    void Profile(const std::string& strNickname, const std::string& strAliases, const std::string& strExpired)
    {
        // The arguments are pasted into the JSON text as they are. The nickname is put in quotes
        // here, while the aliases and the expired profiles must already be comma-separated arrays,
        // or empty for none.
        m_profile.Update(ktvpokertest::CViewHarnessModule::DefinitionValue(
                             R"({"profile": [[")" + strNickname + R"(", 1], [)" + strAliases +
                             R"(], 0, 0, [[], [], []], [[], [], [], []], [)" + strExpired + "]]}"),
                         "getplayerprofile");
    }

    ktvpokerlib::CKtvPokerDBPlayerProfileTable m_profile;
};

TEST_F(PlayersListHeroTest, TheHeroIsFoundByNicknameAliasOrAStillValidProfile)
{
    struct SCase {
        const char* pszWhat;
        std::string strNickname, strAliases, strExpired;
        const char* pszHero; // null: no item
    };
    // These two times stand on either side of the limit. A profile counts while its end lies after
    // the current time, so NOON + 1 still finds A and NOON itself finds nobody.
    const std::string strValidUntilNow = std::to_string(NOON);
    const std::string strValidAfterNow = std::to_string(NOON + 1);
    // The nickname comes before the aliases, so B is found although C plays too. Among the aliases
    // the profile's own order counts: Y doesn't play, so C is taken, ahead of A with the larger
    // stack.
    const std::vector<SCase> cases = {
        {"nickname", "B", R"(["C", 2])", "", "B"},
        {"first alias that plays", "Z", R"(["Y", 2], ["C", 3], ["A", 4])", "", "C"},
        {"profile valid a second longer", "Z", "", R"(["A", 1, )" + strValidAfterNow + "]", "A"},
        {"profile expiring now", "Z", "", R"(["A", 1, )" + strValidUntilNow + "]", nullptr},
        {"nobody", "Z", R"(["Y", 2])", "", nullptr},
    };
    for (const SCase& c : cases) {
        auto spProvider = Make();
        Take(*spProvider, PRIZES, PLAYERS);
        // The table is shared by all cases, so each round writes nickname, aliases and expired
        // profiles together and leaves nothing of the round before.
        Profile(c.strNickname, c.strAliases, c.strExpired);
        const auto spHero = spProvider->SetupExternalItemForHeroPlayer(&m_profile, nullptr, false, 0);
        if (!c.pszHero) {
            EXPECT_FALSE(spHero) << c.pszWhat;
            continue;
        }
        ASSERT_TRUE(spHero) << c.pszWhat;
        EXPECT_EQ(Shown(spHero, Players::TEXT_NAME), c.pszHero) << c.pszWhat;
    }
}

TEST_F(PlayersListHeroTest, TheHeroItemShowsItsStandingInItsOwnColourOnly)
{
    auto spProvider = Make();
    Take(*spProvider, PRIZES, PLAYERS);
    Profile("C", "", "");
    // The list is turned to descending first, to show that the hero's item doesn't take its
    // position from the row it would have there.
    spProvider->SetSortParameters(Players::SORT_BY_CHIPS, false);
    spProvider->SetSelectedAlias("C");
    constexpr uint32_t HERO = 0xFF0000AA;
    // The colour passed in differs from the configured ones, so the checks below can tell where a
    // colour came from.
    const auto spHero = spProvider->SetupExternalItemForHeroPlayer(&m_profile, nullptr, true, HERO);
    ASSERT_TRUE(spHero);
    // Third by chips whatever the list's direction, with its own prize.
    EXPECT_EQ(Shown(spHero, Players::TEXT_POSITION), "3");
    EXPECT_EQ(Shown(spHero, Players::TEXT_PROJECTION), "P3");
    EXPECT_EQ(ColorOf(spHero, Players::TEXT_NAME), HERO);
    // The list's own row of the hero afterwards: the configured selected colour.
    const auto spRow = spProvider->GetDisplayObject(7, nullptr);
    EXPECT_EQ(Shown(spRow, Players::TEXT_NAME), "C");
    EXPECT_EQ(ColorOf(spRow, Players::TEXT_NAME), COLOR_SELECTED);
    EXPECT_EQ(ColorOf(spProvider->GetDisplayObject(8, nullptr), Players::TEXT_NAME), COLOR_DEFAULT);
    // The given item is the one filled.
    EXPECT_EQ(spProvider->SetupExternalItemForHeroPlayer(&m_profile, spRow, false, 0), spRow);
    EXPECT_FALSE(spProvider->SetupExternalItemForHeroPlayer(nullptr, nullptr, false, 0));
}

TEST_F(PlayersListDataProviderTest, TheHudTagShowsForATaggedAliasOnly)
{
    // The service isn't passed to the provider at all, so this object has to be alive while the
    // rows are filled.
    ktvpokertest::CFakeHUDService hud;
    // B has a tag of 3 and C has a note with tag 0, while A has no entry. Only B's row shows the
    // image, so the tag decides and not the presence of a note. Row 5 is a paid place without a
    // player to look up.
    hud.m_mapNotes["B"] = {"note", 3};
    hud.m_mapNotes["C"] = {"note", 0};
    auto spProvider = Make();
    Take(*spProvider, PRIZES, PLAYERS);
    EXPECT_EQ(Shown(spProvider->GetDisplayObject(0, nullptr), Players::IMAGE_HUD_TAG), "-");
    EXPECT_EQ(Shown(spProvider->GetDisplayObject(1, nullptr), Players::IMAGE_HUD_TAG), "+");
    EXPECT_EQ(Shown(spProvider->GetDisplayObject(2, nullptr), Players::IMAGE_HUD_TAG), "-");
    EXPECT_EQ(Shown(spProvider->GetDisplayObject(5, nullptr), Players::IMAGE_HUD_TAG), "-");
}

TEST_F(PlayersListDataProviderTest, DefinitionsAndOrientations)
{
    const char* const* ppKeys = Players::CHILD_KEYS.data();
    Players provider(&m_owner);
    // Initialize reports failure when it gets no definitions or finds none under the prefix it was
    // given.
    EXPECT_FALSE(provider.Initialize(nullptr, Players::DEF_PREFIX));
    EXPECT_FALSE(provider.Initialize(&Definitions(Players::DEF_PREFIX, ppKeys, Players::CHILDREN, true), ""));
    EXPECT_FALSE(provider.Initialize(&Definitions("other", ppKeys, Players::CHILDREN, true), Players::DEF_PREFIX));
    // The desktop needs no portrait row; another device does.
    EXPECT_TRUE(provider.Initialize(&Definitions(Players::DEF_PREFIX, ppKeys, Players::CHILDREN, true),
                                    Players::DEF_PREFIX));
    // The device type is global to the process, so it is set back to 0 below; otherwise the checks
    // after it would run as another device.
    libzarn::CDevice::SetDeviceTypeForTesting(2);
    EXPECT_FALSE(provider.Initialize(&Definitions(Players::DEF_PREFIX, ppKeys, Players::CHILDREN, true),
                                     Players::DEF_PREFIX));
    // The last argument adds the portrait rows, and with them the same call succeeds on this
    // device.
    EXPECT_TRUE(provider.Initialize(&Definitions(Players::DEF_PREFIX, ppKeys, Players::CHILDREN, true, true),
                                    Players::DEF_PREFIX));
    libzarn::CDevice::SetDeviceTypeForTesting(0);
    // Portrait: its own rows, and no empty row since only landscape has one.
    libzarn::CDevice::SetDeviceOrientationForTesting(1);
    auto spProvider = std::make_shared<Players>(&m_owner);
    EXPECT_TRUE(spProvider->Initialize(&Definitions(Players::DEF_PREFIX, ppKeys, Players::CHILDREN, true, true),
                                       Players::DEF_PREFIX));
    libzarn::CDevice::SetDeviceOrientationForTesting(0);
    Take(*spProvider, PRIZES, PLAYERS);
    EXPECT_EQ(spProvider->GetCount(), 10);
    EXPECT_EQ(Shown(spProvider->GetDisplayObject(0, nullptr), Players::TEXT_NAME), "A");
    // Changing to landscape reports true and brings the empty row, from 10 rows to 11. The same
    // orientation a second time is no change and reports false.
    EXPECT_TRUE(spProvider->NotifyOrientationChanged(2));
    EXPECT_FALSE(spProvider->NotifyOrientationChanged(2));
    EXPECT_EQ(spProvider->GetCount(), 11);
    // Without an owner there is nothing to list.
    Players orphan(nullptr);
    // This provider was neither initialised nor given a record, and asking for its count must
    // still work and give 0.
    EXPECT_EQ(orphan.GetCount(), 0);
}

} // namespace
} // namespace ktvclienttest
