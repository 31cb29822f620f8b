// The blinds tab's rows from a tournament record of the real tournaments table: the levels from the first level
// played, blinds without a big blind, antes, level lengths in minutes and seconds with their exceptions, and the
// current level's colour.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/mtt/CTalvekLobbyMttSpecificBlindsListDataProvider.h"
#include "client/tests/lobby/mtt/support/CMttListsSuite.h"

namespace ktvclienttest {
namespace {

using Blinds = CTalvekLobbyMttSpecificBlindsListDataProvider;

// Pushes tournament records into the shared table and checks the rows a blinds list provider
// builds from them. A test creates a provider with Make, hands it a record with Take, and then
// fetches row objects by index and compares their texts or colours. Row indexes start at 0 while
// level numbers start at 1, so the expected values keep the two apart. The record lives in the
// fixture because the provider is given its address, and a later Take overwrites that same object.
class BlindsListDataProviderTest : public CMttListsSuite {
protected:
    // With bEmptyRow the definitions carry one more row type, and the provider then lists an extra
    // row after the last level, so 15 levels count as 16. A failed Initialize is reported, but the
    // provider is still returned.
    std::shared_ptr<Blinds> Make(bool bEmptyRow)
    {
        auto spProvider = std::make_shared<Blinds>(&m_owner);
        EXPECT_TRUE(spProvider->Initialize(
            &Definitions(Blinds::DEF_PREFIX, Blinds::CHILD_KEYS.data(), Blinds::CHILDREN, bEmptyRow),
            Blinds::DEF_PREFIX));
        return spProvider;
    }
    // Levels n = 1 .. count with blinds 10n / 20n and ante n.
    static std::string Levels(int nCount)
    {
        std::string strLevels;
        for (int n = 1; n <= nCount; ++n)
            strLevels += std::string(n > 1 ? ", " : "") + R"({"sb": )" + std::to_string(10 * n) + R"(, "bb": )" +
                         std::to_string(20 * n) + R"(, "profile": {"ante": )" + std::to_string(n) + "}}";
        return "[" + strLevels + "]";
    }
    // Pushes go to tournament 9, the id Record(9) reads back. The provider is given the pointer
    // again after the copy is renewed, although the address stays the same.
    void Take(Blinds& provider, const std::string& strMore)
    {
        Push(9, strMore);
        m_record = Record(9);
        provider.SetDataStoragePointer(&m_record);
    }

    // Take passes this by address, so it has to outlive that call and cannot be a local there.
    CKtvVariant m_record;
};

TEST_F(BlindsListDataProviderTest, RowsStartAtTheFirstLevelPlayed)
{
    struct SCase {
        const char* pszFirst; // the "firstPlayedLevel" entry, "" for none
        bool bEmptyRow;
        int nCount;
        const char* pszFirstRow;
    };
    // With 20 levels and a start at 6 there are 20 - 6 + 1 = 15 rows, or 16 with the empty row. A
    // start at 20 leaves one level plus the empty row, hence 2. 4294967295 is the largest unsigned
    // 32-bit value: it has to count as past the end, and must not turn into -1 and be taken for
    // absent as -3 is.
    const SCase cases[] = {
        {"", false, 20, "1"},
        {R"(, "firstPlayedLevel": 6)", false, 15, "6"},
        {R"(, "firstPlayedLevel": 6)", true, 16, "6"},
        // 0 and below count as absent.
        {R"(, "firstPlayedLevel": 0)", false, 20, "1"},
        {R"(, "firstPlayedLevel": -3)", false, 20, "1"},
        {R"(, "firstPlayedLevel": 20)", true, 2, "20"},
        // Past the last level: nothing to list, and no empty row either.
        {R"(, "firstPlayedLevel": 21)", true, 0, nullptr},
        {R"(, "firstPlayedLevel": 4294967295)", true, 0, nullptr},
    };
    for (const SCase& c : cases) {
        auto spProvider = Make(c.bEmptyRow);
        Take(*spProvider, std::string(R"("levels": )") + Levels(20) + c.pszFirst);
        EXPECT_EQ(spProvider->GetCount(), c.nCount) << c.pszFirst;
        // Without a listed row there is no index 0 to compare.
        if (!c.pszFirstRow)
            continue;
        const auto spRow = spProvider->GetDisplayObject(0, nullptr);
        EXPECT_EQ(Shown(spRow, Blinds::TEXT_LEVEL_NO), c.pszFirstRow) << c.pszFirst;
        // The blinds are derived from the level the row shows, not from its index: a first row
        // showing level 6 must read 60 / 120.
        const int nLevel = std::stoi(c.pszFirstRow);
        EXPECT_EQ(Shown(spRow, Blinds::TEXT_BLINDS), Credits(10 * nLevel, 4) + "/" + Credits(20 * nLevel, 4))
            << c.pszFirst;
    }
    // The last regular row shows the last level; the empty row follows it.
    auto spProvider = Make(true);
    Take(*spProvider, std::string(R"("levels": )") + Levels(20) + R"(, "firstPlayedLevel": 6)");
    // Starting at level 6, row 14 shows level 6 + 14 = 20. Row 15 is the empty one, told apart by
    // view type 1, and row 16 is past the end and yields no object.
    EXPECT_EQ(Shown(spProvider->GetDisplayObject(14, nullptr), Blinds::TEXT_LEVEL_NO), "20");
    EXPECT_EQ(spProvider->GetItemViewType(15), 1);
    EXPECT_FALSE(spProvider->GetDisplayObject(16, nullptr));
}

TEST_F(BlindsListDataProviderTest, BlindsAntesAndLengths)
{
    auto spProvider = Make(false);
    // Of the four exceptions only [3, 15] is usable. An entry without a length, one that is not a
    // list and one whose length is text must leave the default standing, so the first two rows
    // still read 12m.
    Take(*spProvider, R"("levels": [{"sb": 100}, {"sb": 100, "bb": 200, "profile": {"ante": 0}},
        {"bb": 50, "profile": {"ante": 25}}, {"sb": 5, "bb": 10, "profile": {"ante": 1}}],
        "levelExceptions": [[3, 15], [1], "not a list", [2, "x"]])");
    // The value counts as minutes here, because the provider has not been switched to seconds.
    spProvider->SetDefaultLevelUpTime(12);
    struct SCase {
        int nRow;
        std::string strBlinds, strAnte, strLength;
    };
    // An absent big blind is shown as a dash behind the small one, while an absent small blind
    // blanks the whole text even though a big blind of 50 is given. An ante of 0 reads the same as
    // no ante.
    const std::vector<SCase> cases = {
        {0, Credits(100, 4) + "/ -", "-", "12m"},
        {1, Credits(100, 4) + "/" + Credits(200, 4), "-", "12m"},
        // No small blind: no blinds; the exception [3, 15] is the third row's.
        {2, "-", Credits(25, 4), "15m"},
        {3, Credits(5, 4) + "/" + Credits(10, 4), Credits(1, 4), "12m"},
    };
    for (const SCase& c : cases) {
        const auto spRow = spProvider->GetDisplayObject(c.nRow, nullptr);
        EXPECT_EQ(Shown(spRow, Blinds::TEXT_BLINDS), c.strBlinds) << c.nRow;
        EXPECT_EQ(Shown(spRow, Blinds::TEXT_ANTE), c.strAnte) << c.nRow;
        EXPECT_EQ(Shown(spRow, Blinds::TEXT_MINUTES), c.strLength) << c.nRow;
    }
    // The exception follows the row, not the level it shows.
    Take(*spProvider, R"("levels": [{"sb": 1}, {"sb": 2}, {"sb": 3}, {"sb": 4}, {"sb": 5}], "firstPlayedLevel": 2,
        "levelExceptions": [[3, 15]])");
    // Row 2 is the third row and shows level 2 + 2 = 4, and it takes the exception for 3. Level 3
    // itself sits in row 1 and keeps the default of 12 minutes, which also has to survive the
    // second Take.
    EXPECT_EQ(Shown(spProvider->GetDisplayObject(2, nullptr), Blinds::TEXT_LEVEL_NO), "4");
    EXPECT_EQ(Shown(spProvider->GetDisplayObject(2, nullptr), Blinds::TEXT_MINUTES), "15m");
    EXPECT_EQ(Shown(spProvider->GetDisplayObject(1, nullptr), Blinds::TEXT_MINUTES), "12m");
}

TEST_F(BlindsListDataProviderTest, LengthsInSeconds)
{
    struct SCase {
        int nSeconds;
        const char* pszShown;
    };
    // Up to 90 the length stays in seconds, and from 91 it turns into minutes with at most one
    // decimal: 91 / 60 = 1.516 gives 1.5m, 150 / 60 gives 2.5m, and 120 drops the decimal. A
    // negative length has no meaning and reads n/a.
    const SCase cases[] = {{90, "90s"}, {120, "2m"}, {150, "2.5m"}, {91, "1.5m"}, {-1, "n/a"}};
    auto spProvider = Make(false);
    Take(*spProvider, R"("levels": [{"sb": 1}])");
    spProvider->SetLevelUnitsInSeconds(true);
    for (const SCase& c : cases) {
        // The default changes without a new Take, so a row fetched afterwards has to use the value
        // set last.
        spProvider->SetDefaultLevelUpTime(c.nSeconds);
        EXPECT_EQ(Shown(spProvider->GetDisplayObject(0, nullptr), Blinds::TEXT_MINUTES), c.pszShown) << c.nSeconds;
    }
}

TEST_F(BlindsListDataProviderTest, TheCurrentLevelsRowAlone)
{
    auto spProvider = Make(false);
    Take(*spProvider, std::string(R"("levels": )") + Levels(5));
    // Fetches the rows anew on each call, so a change of the selected row shows up in the colours.
    auto colors = [&] {
        std::vector<uint32_t> vec;
        for (int n = 0; n < spProvider->GetCount(); ++n)
            vec.push_back(ColorOf(spProvider->GetDisplayObject(n, nullptr), Blinds::TEXT_LEVEL_NO));
        return vec;
    };
    EXPECT_EQ(colors(), std::vector<uint32_t>(5, COLOR_DEFAULT));
    // The argument is a row index, so 2 colours the third of the five rows.
    spProvider->SetSelectedRow(2);
    EXPECT_EQ(colors(), (std::vector<uint32_t>{COLOR_DEFAULT, COLOR_DEFAULT, COLOR_SELECTED, COLOR_DEFAULT,
                                               COLOR_DEFAULT}));
    // Without a record or without levels nothing is listed.
    spProvider->SetDataStoragePointer(nullptr);
    EXPECT_EQ(spProvider->GetCount(), 0);
    // Levels given as text instead of a list count as no levels, even with row 2 still selected
    // from before.
    Take(*spProvider, R"("levels": "none")");
    EXPECT_EQ(spProvider->GetCount(), 0);
    EXPECT_FALSE(spProvider->GetDisplayObject(0, nullptr));
}

} // namespace
} // namespace ktvclienttest
